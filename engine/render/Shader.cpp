/*
 * Keeps the registry of named shaders, built-in ones included, and turns their source into GL
 * programs on demand. Register and Find compile nothing; that waits for Use, which builds the
 * program once per device generation, records its uniforms and samplers, and makes it current. The
 * uniform and sampler lists are filled only there, so Use has to succeed before they are read. A
 * shader on the standard vertex stage can also yield a variant that reads its main texture from a
 * texture array, made by editing the fragment source as text.
 */
#include "engine/render/Shader.h"

#include "engine/render/GpuGeneration.h"
#include "engine/render/RenderLog.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <mutex>

namespace engine
{

namespace
{

// With _MainTex_ST = (2, 2, 0.5, 0), a uv of (0.25, 0.5) becomes (1, 1). A change here has to be
// repeated in UNLIT_LAYER_VS, or array variants will draw differently.
const char* const UNLIT_VS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 _MatrixMVP;
uniform vec4 _MainTex_ST; // texture scale (xy) and offset (zw): a scrolled texture moves by its offset
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
)";

// The standard stage with the texture-array layer of each vertex handed on unchanged.
const char* const UNLIT_LAYER_VS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in float a_Layer;
uniform mat4 _MatrixMVP;
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
flat out float v_Layer;
void main()
{
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Layer = a_Layer;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
)";

// The fragment stage reading _MainTex from a texture array instead; empty when the source reads
// _MainTex in any other way than texture(_MainTex, uv). The texels, filter and wrap of a layer
// are those of the texture it copies, so every fragment comes out the same.
std::string ArrayFragmentSource(const std::string& fs)
{
    // Matched as exact text, spacing included: a source that declares the sampler differently, or
    // twice, gets no variant.
    const std::string decl = "uniform sampler2D _MainTex;";
    const size_t at = fs.find(decl);
    if (at == std::string::npos || fs.find(decl, at + 1) != std::string::npos)
        return {};
    std::string out = fs.substr(0, at) +
                      "uniform sampler2DArray _MainTexArray;\n"
                      "flat in float v_Layer;\n"
                      "vec4 _MainTexLayer(vec2 uv) { return texture(_MainTexArray, vec3(uv, v_Layer)); }" +
                      fs.substr(at + decl.size());
    const std::string read = "texture(_MainTex,";
    // texture(_MainTex, v_UV) becomes _MainTexLayer( v_UV). The helper's own
    // texture(_MainTexArray, ...) does not match, because the comma is part of the search text.
    for (size_t p = out.find(read); p != std::string::npos; p = out.find(read, p))
        out.replace(p, read.size(), "_MainTexLayer(");
    // Whatever still mentions _MainTex, such as textureSize(_MainTex, 0), would refer to a sampler
    // that is no longer declared, so the source is turned down. Both accepted names are 13
    // characters long.
    for (size_t p = out.find("_MainTex"); p != std::string::npos; p = out.find("_MainTex", p + 1))
        if (out.compare(p, 13, "_MainTexArray") != 0 && out.compare(p, 13, "_MainTexLayer") != 0)
            return {};
    return out;
}

const char* const UNLIT_FS = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color * _Color;
}
)";

// Declares no _MainTex, so ArrayFragmentSource returns an empty string for it and no array variant
// is made.
const char* const SOLID_FS = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
out vec4 o_Color;
void main()
{
    o_Color = v_Color * _Color;
}
)";

// The mutex guards both maps. Entries are not removed, so a registered shader stays alive even
// when no material holds it.
struct Registry
{
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    std::unordered_map<std::string, bool> missingLogged;
};

ShaderDesc Builtin(const char* fs, BlendMode blend, DepthTest test, bool write, CullMode cull, int queue)
{
    ShaderDesc d;
    d.vertexSource = UNLIT_VS;
    d.fragmentSource = fs;
    d.blend = blend;
    d.depthTest = test;
    d.bDepthWrite = write;
    d.cull = cull;
    d.renderQueue = queue;
    // White leaves the product in the fragment stage unchanged; an unset uniform would read 0 and
    // draw black or nothing.
    d.defaults = {{"_Color", glm::vec4(1.0f)}};
    return d;
}

Registry& GetRegistry()
{
    // Never deleted, so no static destructor releases GL programs at process exit. The
    // initialisation of a local static is thread-safe, which matters because callers get here
    // before they take the mutex.
    static Registry* registry = [] {
        auto* r = new Registry();
        auto add = [r](const char* name, ShaderDesc d) {
            r->shaders.emplace(name, std::make_shared<Shader>(name, std::move(d)));
        };
        add(Shader::UNLIT_TEXTURE,
            Builtin(UNLIT_FS, BlendMode::None, DepthTest::LessEqual, true, CullMode::Back, 2000));
        add(Shader::UNLIT_TRANSPARENT,
            Builtin(UNLIT_FS, BlendMode::Alpha, DepthTest::LessEqual, false, CullMode::Off, 3000));
        add(Shader::UNLIT_ADDITIVE,
            Builtin(UNLIT_FS, BlendMode::Additive, DepthTest::LessEqual, false, CullMode::Off, 3000));
        add(Shader::SOLID_COLOR, Builtin(SOLID_FS, BlendMode::Alpha, DepthTest::Always, false, CullMode::Off, 3000));
        return r;
    }();
    return *registry;
}

// Returns 0 with the reason in log on failure; otherwise the caller owns the shader object and
// deletes it.
uint32_t Compile(GLenum kind, const std::string& source, const std::string& name, std::string& log)
{
    const uint32_t shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        log = "Shader '" + name + "': " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
              " stage does not compile: " + buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::shared_ptr<Shader> Shader::Register(const std::string& name, ShaderDesc desc)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    if (it != r.shaders.end())
    {
        // Replacing deletes a program already built on the live device, so registering an existing
        // name then needs the GL context current on this thread.
        it->second->Replace(std::move(desc));
        return it->second;
    }
    auto shader = std::make_shared<Shader>(name, std::move(desc));
    r.shaders.emplace(name, shader);
    return shader;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    if (it != r.shaders.end())
        return it->second;
    // operator[] adds a false entry on the first miss, so the error is written then and skipped
    // afterwards.
    if (!r.missingLogged[name])
        renderlog::Error("Shader not found: " + name);
    r.missingLogged[name] = true;
    return nullptr;
}

bool Shader::Exists(const std::string& name)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.shaders.count(name) != 0;
}

Shader::Shader(std::string name, ShaderDesc desc) : m_Name(std::move(name)), m_Desc(std::move(desc))
{
    // A stage that scales and offsets its texture coordinates leaves them as they are unless a
    // material says otherwise (an unset uniform would read 0 and squash every texture to a point).
    const bool bReadsST = m_Desc.vertexSource.find("_MainTex_ST") != std::string::npos;
    // The array variant is built from a copied description that may already hold this default; the
    // check keeps it from being added twice.
    const bool bHasDefault = std::any_of(m_Desc.defaults.begin(), m_Desc.defaults.end(),
                                         [](const auto& d) { return d.first == "_MainTex_ST"; });
    if (bReadsST && !bHasDefault)
        m_Desc.defaults.emplace_back("_MainTex_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
}

Shader::~Shader()
{
    Release();
}

void Shader::Release()
{
    // A program of an earlier generation went with its device; only its number is forgotten.
    if (m_Program && m_Generation == gpu::LiveGeneration())
        glDeleteProgram(m_Program);
    m_Program = 0;
    m_Uniforms.clear();
    m_Samplers.clear();
}

void Shader::Replace(ShaderDesc desc)
{
    Release();
    // The variant was made from the old source. Pointers that MainTextureArrayVariant returned
    // earlier are invalid from here on.
    m_ArrayVariant.reset();
    m_bArrayVariantTried = false;
    m_Desc = std::move(desc);
    m_bFailed = false;
    // 0 never equals a live generation, so the next Use compiles the new source. It is reset after
    // Release, which compares the old value.
    m_Generation = 0;
}

bool Shader::Use()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return false;
    if (m_Generation != live)
    {
        m_Program = 0;
        m_Uniforms.clear();
        m_Samplers.clear();
        m_bFailed = false;
        m_Generation = live;
        std::string log;
        const uint32_t vs = Compile(GL_VERTEX_SHADER, m_Desc.vertexSource, m_Name, log);
        // Skipped when the vertex stage failed, so log keeps that first error.
        const uint32_t fs = vs ? Compile(GL_FRAGMENT_SHADER, m_Desc.fragmentSource, m_Name, log) : 0;
        if (vs && fs)
        {
            m_Program = glCreateProgram();
            glAttachShader(m_Program, vs);
            glAttachShader(m_Program, fs);
            // Attribute bindings take effect at linking, so they come before glLinkProgram. They
            // give sources without layout qualifiers the engine's stream numbers; names a shader
            // lacks are ignored.
            glBindAttribLocation(m_Program, 0, "a_Position");
            glBindAttribLocation(m_Program, 1, "a_UV");
            glBindAttribLocation(m_Program, 2, "a_Color");
            glBindAttribLocation(m_Program, 3, "a_Layer");
            glLinkProgram(m_Program);
            GLint ok = 0;
            glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
            if (!ok)
            {
                char buffer[2048] = {};
                glGetProgramInfoLog(m_Program, sizeof buffer - 1, nullptr, buffer);
                log = "Shader '" + m_Name + "': does not link: " + buffer;
                glDeleteProgram(m_Program);
                m_Program = 0;
            }
        }
        // GL keeps an attached shader until its program is deleted, so the stages can be let go at
        // once, whether or not linking worked.
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        if (m_Program)
        {
            GLint count = 0;
            glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
            for (GLint i = 0; i < count; ++i)
            {
                char buffer[256] = {};
                GLint size = 0;
                GLenum type = 0;
                glGetActiveUniform(m_Program, static_cast<GLuint>(i), sizeof buffer - 1, nullptr, &size, &type, buffer);
                std::string uniformName = buffer;
                // GL reports an array uniform as name[0]; cutting at the bracket lets FindUniform
                // find it by its plain name.
                if (const size_t bracket = uniformName.find('['); bracket != std::string::npos)
                    uniformName.resize(bracket);
                Uniform u;
                u.location = glGetUniformLocation(m_Program, uniformName.c_str());
                u.type = type;
                if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_ARRAY)
                    m_Samplers.emplace_back(uniformName, u);
                // Moves the name away, so the sampler entry above has to copy it first.
                m_Uniforms.emplace(std::move(uniformName), u);
            }
        }
        else
        {
            // Holds until Replace or a new generation, so a broken shader logs its error once and
            // not at every Use.
            m_bFailed = true;
            renderlog::Error(log);
        }
    }
    if (m_bFailed)
        return false;
    glUseProgram(m_Program);
    return true;
}

Shader* Shader::MainTextureArrayVariant()
{
    if (!m_bArrayVariantTried)
    {
        // Set before the attempt, so an unsuitable shader has its source searched only once.
        m_bArrayVariantTried = true;
        // Another vertex stage would not write the v_Layer that the rewritten fragment stage
        // reads.
        std::string fs = m_Desc.vertexSource == UNLIT_VS ? ArrayFragmentSource(m_Desc.fragmentSource) : std::string();
        if (!fs.empty())
        {
            ShaderDesc desc = m_Desc;
            desc.vertexSource = UNLIT_LAYER_VS;
            desc.fragmentSource = std::move(fs);
            // Owned here and not registered, so Find does not return it under its longer name.
            m_ArrayVariant = std::make_unique<Shader>(m_Name + " (texture array)", std::move(desc));
        }
    }
    return m_ArrayVariant.get();
}

const Shader::Uniform* Shader::FindUniform(const std::string& name) const
{
    // The result points into m_Uniforms and is valid only until the next Release or rebuild clears
    // the map.
    auto it = m_Uniforms.find(name);
    return it == m_Uniforms.end() ? nullptr : &it->second;
}

} // namespace engine

namespace engine
{
// MainTextureArrayVariant compares the text and not the pointer, so a description holding an
// unedited copy of this source still qualifies for a variant.
const char* Shader::StandardVertexSource()
{
    return UNLIT_VS;
}
} // namespace engine
