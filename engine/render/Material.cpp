#include "engine/render/Material.h"

#include "engine/render/GLState.h"
#include "engine/render/Immediate.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine
{

namespace
{

template <typename T>
void Put(std::vector<std::pair<std::string, T>>& list, const std::string& name, T value)
{
    for (auto& entry : list)
    {
        if (entry.first == name)
        {
            entry.second = std::move(value);
            return;
        }
    }
    list.emplace_back(name, std::move(value));
}

template <typename T>
const T* Get(const std::vector<std::pair<std::string, T>>& list, const std::string& name)
{
    for (const auto& entry : list)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

// Float parameters may feed vec uniforms and the other way round: the declared type decides.
void SetUniform(const Shader::Uniform& u, const glm::vec4& v)
{
    switch (u.type)
    {
    case GL_FLOAT:
        glUniform1f(u.location, v.x);
        break;
    case GL_FLOAT_VEC2:
        glUniform2f(u.location, v.x, v.y);
        break;
    case GL_FLOAT_VEC3:
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(u.location, 1, glm::value_ptr(v));
        break;
    case GL_INT:
        glUniform1i(u.location, static_cast<int>(v.x));
        break;
    default:
        break;
    }
}

} // namespace

Material::Material(std::shared_ptr<Shader> shader) : m_Shader(std::move(shader))
{
}

std::shared_ptr<Material> Material::FromShaderName(const std::string& shaderName)
{
    auto material = std::make_shared<Material>(Shader::Find(shaderName));
    material->m_Name = shaderName;
    return material;
}

int Material::RenderQueue() const
{
    if (m_RenderQueue != UNSET_QUEUE)
        return m_RenderQueue;
    return m_Shader ? m_Shader->RenderQueue() : 2000;
}

void Material::SetFloat(const std::string& name, float value)
{
    Put(m_Floats, name, value);
}

float Material::GetFloat(const std::string& name) const
{
    const float* v = Get(m_Floats, name);
    return v ? *v : 0.0f;
}

void Material::SetColor(const std::string& name, const glm::vec4& value)
{
    Put(m_Vectors, name, value);
}

glm::vec4 Material::GetColor(const std::string& name) const
{
    const glm::vec4* v = Get(m_Vectors, name);
    return v ? *v : glm::vec4(0.0f);
}

void Material::SetVector(const std::string& name, const glm::vec4& value)
{
    Put(m_Vectors, name, value);
}

glm::vec4 Material::GetVector(const std::string& name) const
{
    return GetColor(name);
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    Put(m_Textures, name, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const
{
    const auto* t = Get(m_Textures, name);
    return t ? *t : nullptr;
}

bool Material::HasProperty(const std::string& name) const
{
    return Get(m_Floats, name) || Get(m_Vectors, name) || Get(m_Textures, name);
}

bool Material::SetPass(int pass) const
{
    (void)pass; // one pass per shader
    return Immediate::SetPass(*this);
}

bool Material::Apply() const
{
    if (!m_Shader || !m_Shader->Use())
        return false;
    Shader& shader = *m_Shader;
    gpu::ApplyRenderState(shader.Desc());

    for (const auto& [name, value] : shader.Desc().defaults)
    {
        if (Get(m_Floats, name) || Get(m_Vectors, name))
            continue;
        if (const Shader::Uniform* u = shader.FindUniform(name))
            SetUniform(*u, value);
    }
    for (const auto& [name, value] : m_Floats)
    {
        if (const Shader::Uniform* u = shader.FindUniform(name))
            SetUniform(*u, glm::vec4(value, 0.0f, 0.0f, 0.0f));
    }
    for (const auto& [name, value] : m_Vectors)
    {
        if (const Shader::Uniform* u = shader.FindUniform(name))
            SetUniform(*u, value);
    }

    // One unit per sampler of the shader; a sampler the material leaves unset reads white, never
    // whatever an earlier draw left bound.
    int unit = 0;
    for (const auto& [name, u] : shader.Samplers())
    {
        const auto* entry = Get(m_Textures, name);
        Texture* t = entry && *entry ? entry->get() : Texture::White().get();
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, t->NativeHandle());
        glUniform1i(u.location, unit);
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace engine
