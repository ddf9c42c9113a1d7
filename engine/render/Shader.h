#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

enum class BlendMode
{
    None,        // opaque: source replaces destination
    Alpha,       // src * a + dst * (1 - a)
    Additive,    // dst + src * a
    Subtractive, // dst - src * a
    Multiply,    // dst * src
};

enum class DepthTest
{
    Always, // no depth test
    Less,
    LessEqual,
};

enum class CullMode
{
    Off,
    Back,
    Front,
};

// What a shader is made of. GLSL 330 core. The engine binds the vertex streams at fixed
// locations: 0 vec3 position, 1 vec2 uv, 2 vec4 colour; and sets the uniforms
// mat4 _MatrixMVP (object to clip) and mat4 _MatrixM (object to world) when declared.
// Material parameters go to uniforms of the same name (float, vec4, sampler2D).
// Front faces wind clockwise on screen.
struct ShaderDesc
{
    std::string vertexSource;
    std::string fragmentSource;
    BlendMode blend = BlendMode::None;
    DepthTest depthTest = DepthTest::LessEqual;
    bool bDepthWrite = true;
    CullMode cull = CullMode::Back;
    int renderQueue = 2000;
    // Values for float and vec4 uniforms that a material leaves unset (a float reads .x).
    std::vector<std::pair<std::string, glm::vec4>> defaults;
};

// A named GPU program and its fixed-function state. Shaders are found by name in one registry;
// registering a name again replaces its description in place, so materials that hold the shader
// pick up the new one. Compiled on first use; compile errors are logged and the shader draws nothing.
class Shader
{
public:
    static std::shared_ptr<Shader> Register(const std::string& name, ShaderDesc desc);
    // nullptr (logged once per name) when no shader of that name is registered.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static bool Exists(const std::string& name);
    // The plain vertex stage for meshes of position, uv and colour (inputs 0, 1, 2; _MatrixMVP):
    // it hands the fragment stage vec2 v_UV and vec4 v_Color.
    static const char* StandardVertexSource();

    // The built-in engine shaders.
    static constexpr const char* UNLIT_TEXTURE = "Engine/Unlit/Texture";         // opaque, depth, back-face cull
    static constexpr const char* UNLIT_TRANSPARENT = "Engine/Unlit/Transparent"; // alpha blend, no depth write, no cull
    static constexpr const char* UNLIT_ADDITIVE = "Engine/Unlit/Additive";       // additive, no depth write, no cull
    static constexpr const char* SOLID_COLOR = "Engine/SolidColor"; // vertex colour x _Color, alpha blend, no depth

    explicit Shader(std::string name, ShaderDesc desc);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return m_Name; }
    const ShaderDesc& Desc() const { return m_Desc; }
    int RenderQueue() const { return m_Desc.renderQueue; }

    // Engine-internal: makes the program current (compiling if needed); false when it cannot be used.
    bool Use();
    struct Uniform
    {
        int location = -1;
        uint32_t type = 0; // the GL type enum
    };
    // Engine-internal: an active uniform of the linked program; nullptr when it has none of that name.
    const Uniform* FindUniform(const std::string& name) const;
    // Engine-internal: the program's sampler2D and sampler2DArray uniforms, in declaration order.
    const std::vector<std::pair<std::string, Uniform>>& Samplers() const { return m_Samplers; }
    void Replace(ShaderDesc desc);

    // Engine-internal: the same shader reading its main texture from layer a_Layer (vertex
    // stream 3) of the texture array _MainTexArray, so that meshes of different textures can be
    // drawn as one. Only for shaders on the standard vertex stage whose fragment stage reads
    // _MainTex through texture(_MainTex, ...) alone; nullptr for the others.
    Shader* MainTextureArrayVariant();
    static constexpr const char* MAIN_TEXTURE_ARRAY = "_MainTexArray";

private:
    void Release();

    std::string m_Name;
    ShaderDesc m_Desc;
    uint32_t m_Program = 0;
    uint32_t m_Generation = 0;
    bool m_bFailed = false;
    std::unordered_map<std::string, Uniform> m_Uniforms;
    std::vector<std::pair<std::string, Uniform>> m_Samplers;
    std::unique_ptr<Shader> m_ArrayVariant;
    bool m_bArrayVariantTried = false;
};

} // namespace engine
