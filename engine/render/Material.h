#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class Shader;
class Texture;

// A shader and the values of its parameters. Copying a material copies its values; textures and
// the shader are shared. The render queue comes from the shader until set here (opaque below
// 2500, transparent from 2500 on); changing the shader keeps a queue that was set.
class Material
{
public:
    static constexpr int QUEUE_TRANSPARENT = 2500;
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    Material() = default;
    explicit Material(std::shared_ptr<Shader> shader);
    // A material on the shader of that name; no shader (draws nothing) when it is not registered.
    static std::shared_ptr<Material> FromShaderName(const std::string& shaderName);

    const std::shared_ptr<Shader>& GetShader() const { return m_Shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_Shader = std::move(shader); }

    int RenderQueue() const;
    void SetRenderQueue(int queue) { m_RenderQueue = queue; }
    bool HasCustomRenderQueue() const { return m_RenderQueue != UNSET_QUEUE; }

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const; // 0 when unset
    void SetColor(const std::string& name, const glm::vec4& value);
    glm::vec4 GetColor(const std::string& name) const; // (0, 0, 0, 0) when unset
    void SetVector(const std::string& name, const glm::vec4& value);
    glm::vec4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MAIN_TEXTURE, std::move(texture)); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MAIN_TEXTURE); }

    // Makes this material the pass for immediate-mode drawing that follows (Immediate.h).
    // False when it has no usable shader.
    bool SetPass(int pass = 0) const;

    std::string m_Name;

    // Engine-internal: makes the shader current with its state and uploads every parameter.
    // The caller sets the matrices afterwards.
    bool Apply() const;
    // Engine-internal: Apply on another program of the same state (a shader's texture-array
    // variant), with the array bound to its _MainTexArray sampler.
    bool ApplyWith(Shader& shader, uint32_t mainTextureArray) const;
    // Engine-internal: true when both name the same shader and every parameter but the main
    // texture is the same (bit for bit), so that one draw can stand for both.
    bool SharesParametersWith(const Material& other) const;

private:
    static constexpr int UNSET_QUEUE = -1;
    std::shared_ptr<Shader> m_Shader;
    int m_RenderQueue = UNSET_QUEUE;
    // Colours and vectors share one list: both are vec4 uniforms.
    std::vector<std::pair<std::string, float>> m_Floats;
    std::vector<std::pair<std::string, glm::vec4>> m_Vectors;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> m_Textures;
};

} // namespace engine
