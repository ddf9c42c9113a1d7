/*
 * Keeps named parameter values in three small lists and sends them to a shader's uniforms when a
 * draw needs them. The setters just change the lists; ApplyWith does the GPU part in a fixed
 * order: program and render state, shader defaults, floats, vectors, then textures. Names are
 * matched at that moment, so a value the shader has no uniform for is kept but not sent.
 * SharesParametersWith compares two materials' lists to tell whether one draw can serve both.
 */
#include "engine/render/Material.h"

#include "engine/render/GLState.h"
#include "engine/render/Immediate.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine
{

namespace
{

// Replaces the value in place when the name is present, so a name occurs once per list; SameList
// counts on that.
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

// The pointer goes into the list itself and may dangle after a later Put.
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
    case GL_FLOAT: glUniform1f(u.location, v.x); break;
    case GL_FLOAT_VEC2: glUniform2f(u.location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(u.location, v.x, v.y, v.z); break;
    case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(v)); break;
    // Truncates toward zero: 2.9 is sent as 2.
    case GL_INT: glUniform1i(u.location, static_cast<int>(v.x)); break;
    default: break;
    }
}

} // namespace

Material::Material(std::shared_ptr<Shader> shader) : m_Shader(std::move(shader)) {}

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
    // The same list as SetColor, so for one name the later of the two calls wins.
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

// Tells whether a value was set here, even a null texture; shader defaults don't count.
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
    return m_Shader && ApplyWith(*m_Shader, 0);
}

namespace
{
// True when both lists hold the same names with equal values, in any order. Each name of a must be
// in b, and equal counts then rule out extras in b: {x} against {x, y} gives 1 and 2, so false.
// The skipped name is left out on both sides, whether one, both or neither has it.
template <typename T>
bool SameList(const std::vector<std::pair<std::string, T>>& a, const std::vector<std::pair<std::string, T>>& b,
              bool (*same)(const T&, const T&), const char* skip = nullptr)
{
    size_t counted = 0;
    for (const auto& [name, value] : a)
    {
        if (skip && name == skip)
            continue;
        const T* other = Get(b, name);
        if (!other || !same(value, *other))
            return false;
        ++counted;
    }
    size_t others = b.size();
    if (skip && Get(b, skip))
        --others;
    return counted == others;
}

template <typename T>
bool SameBits(const T& a, const T& b)
{
    // Compares bits, not numbers: 0.0 and -0.0 differ, while two NaNs with the same bits are
    // equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameTexture(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b)
{
    return a == b;
}
} // namespace

bool Material::SharesParametersWith(const Material& other) const
{
    if (this == &other)
        return true;
    // A parameter left unset differs from one set to the shader's default. Name and render queue
    // are not compared.
    return m_Shader == other.m_Shader && SameList(m_Floats, other.m_Floats, &SameBits<float>) &&
           SameList(m_Vectors, other.m_Vectors, &SameBits<glm::vec4>) &&
           SameList(m_Textures, other.m_Textures, &SameTexture, MAIN_TEXTURE);
}

bool Material::ApplyWith(Shader& shader, uint32_t mainTextureArray) const
{
    if (!shader.Use())
        return false;
    gpu::ApplyRenderState(shader.Desc());

    // A program keeps its uniform values between draws, so defaults are sent again for names this
    // material doesn't set; otherwise an earlier material's value would stay.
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
    // Sent after the floats, so a name in both lists ends up with the vector.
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
        glActiveTexture(GL_TEXTURE0 + unit);
        if (u.type == GL_SAMPLER_2D_ARRAY)
            glBindTexture(GL_TEXTURE_2D_ARRAY, name == Shader::MAIN_TEXTURE_ARRAY ? mainTextureArray : 0);
        else
        {
            const auto* entry = Get(m_Textures, name);
            Texture* t = entry && *entry ? entry->get() : Texture::White().get();
            glBindTexture(GL_TEXTURE_2D, t->NativeHandle());
        }
        glUniform1i(u.location, unit);
        ++unit;
    }
    // Later texture binds that don't choose a unit go to unit 0 again.
    glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace engine
