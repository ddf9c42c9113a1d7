/*
 * Collects vertices one at a time and draws them with a single call when the batch ends. The
 * functions share one state: SetPass, Begin, Color, TexCoord and Vertex just fill it on the CPU,
 * while End picks the target, applies the pass, uploads matrices and vertices and draws.
 * BeginCamera and EndCamera bracket a camera's render and decide the target and starting matrices
 * for the draws between them. The GPU buffers are made at the first draw that needs them and again
 * when the device generation changes.
 */
#include "engine/render/Immediate.h"

#include "engine/render/FrameStats.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <vector>

namespace engine::Immediate
{

namespace
{

struct Vertex3
{
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Main thread only, like all drawing.
struct State
{
    // A copy of the material: parameters changed on the caller's material after SetPass don't
    // reach the draw until SetPass runs again.
    std::optional<Material> pass;
    bool bInBegin = false;
    PrimitiveKind kind = PrimitiveKind::Triangles;
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
    std::vector<Vertex3> vertices;
    glm::mat4 modelView{1.0f};
    glm::mat4 projection{1.0f};
    // The camera's view alone, kept apart from modelView so that End can take it back out to get
    // the model matrix.
    glm::mat4 view{1.0f};
    glm::ivec4 pixelRect{0};
    RenderTexture* target = nullptr;
    bool bInCamera = false;
    std::vector<std::pair<glm::mat4, glm::mat4>> stack;
    uint32_t generation = 0;
    uint32_t vao = 0;
    uint32_t vbo = 0;
    size_t capacity = 0;
};

State& S()
{
    static State state;
    return state;
}

GLenum ToGL(PrimitiveKind kind)
{
    switch (kind)
    {
    case PrimitiveKind::Triangles: return GL_TRIANGLES;
    case PrimitiveKind::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveKind::Lines: return GL_LINES;
    case PrimitiveKind::LineStrip: return GL_LINE_STRIP;
    }
    return GL_TRIANGLES;
}

// Triangles to add to the statistics: 7 vertices make 2 as a list and 5 as a strip; lines count as
// 0.
int Primitives(PrimitiveKind kind, int n)
{
    switch (kind)
    {
    case PrimitiveKind::Triangles: return n / 3;
    case PrimitiveKind::TriangleStrip: return n >= 3 ? n - 2 : 0;
    default: return 0;
    }
}

// Leaves the vertex array and buffer bound, creating them when there are none for the live
// generation. False when no generation is live.
bool EnsureBuffers(State& s)
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return false;
    if (s.generation != live || s.vao == 0)
    {
        s.generation = live;
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        // The new buffer has no storage yet, so the next upload has to allocate instead of writing
        // into it.
        s.capacity = 0;
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                              reinterpret_cast<void*>(offsetof(Vertex3, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                              reinterpret_cast<void*>(offsetof(Vertex3, uv)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                              reinterpret_cast<void*>(offsetof(Vertex3, color)));
    }
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    return true;
}

glm::ivec2 CurrentViewSize(const State& s)
{
    if (s.bInCamera)
        return {s.pixelRect.z, s.pixelRect.w};
    return RenderDevice::MainSize();
}

} // namespace

bool SetPass(const Material& material)
{
    State& s = S();
    if (!material.GetShader())
    {
        // Drops the earlier pass too, so later draws don't go on with a material that was not
        // asked for.
        s.pass.reset();
        return false;
    }
    s.pass = material;
    return true;
}

void Begin(PrimitiveKind kind)
{
    State& s = S();
    s.bInBegin = true;
    s.kind = kind;
    s.vertices.clear();
}

void Color(const glm::vec4& color)
{
    S().color = color;
}

void TexCoord(const glm::vec2& uv)
{
    S().uv = uv;
}

// Takes the colour and texture coordinate current at this moment. The matrices are read at End, so
// changing one between two vertices affects the whole batch. Outside Begin the point is dropped.
void Vertex(const glm::vec3& position)
{
    State& s = S();
    if (s.bInBegin)
        s.vertices.push_back({position, s.uv, s.color});
}

void End()
{
    State& s = S();
    if (!s.bInBegin)
        return;
    s.bInBegin = false;
    if (s.vertices.empty())
        return;
    if (!s.pass)
    {
        renderlog::Once("immediate-no-pass", "Immediate: drawing without a pass; set one with Material::SetPass");
        return;
    }
    RenderDevice* device = RenderDevice::Current();
    if (!device || !EnsureBuffers(s))
        return;
    // Bound again on every draw: the caller may have drawn elsewhere since the camera began.
    if (s.bInCamera && s.target)
    {
        if (!s.target->Bind())
            return;
        glViewport(s.pixelRect.x, s.pixelRect.y, s.pixelRect.z, s.pixelRect.w);
    }
    else
    {
        if (!device->MainTarget().Bind())
            return;
        glViewport(0, 0, device->Width(), device->Height());
    }
    // Makes the shader current, which the glUniform calls below need: they write to the program in
    // use.
    if (!s.pass->Apply())
        return;
    Shader& shader = *s.pass->GetShader();
    if (const Shader::Uniform* u = shader.FindUniform("_MatrixMVP"))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(s.projection * s.modelView));
    // After MultMatrix(M) on a camera's matrices modelView is view * M, so multiplying by
    // inverse(view) gives back M.
    if (const Shader::Uniform* u = shader.FindUniform("_MatrixM"))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(glm::inverse(s.view) * s.modelView));
    // Bound again because the upload and the draw use whatever is bound now, and the calls since
    // the first check may have changed it.
    EnsureBuffers(s);
    const size_t bytes = s.vertices.size() * sizeof(Vertex3);
    if (bytes > s.capacity)
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), s.vertices.data(), GL_STREAM_DRAW);
        s.capacity = bytes;
    }
    else
    {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.vertices.data());
    }
    const int n = static_cast<int>(s.vertices.size());
    glDrawArrays(ToGL(s.kind), 0, n);
    FrameStats& stats = Graphics::MutableStats();
    ++stats.drawCalls;
    stats.triangles += Primitives(s.kind, n);
    stats.vertices += n;
}

void PushMatrix()
{
    State& s = S();
    s.stack.emplace_back(s.modelView, s.projection);
}

void PopMatrix()
{
    State& s = S();
    if (s.stack.empty())
        return;
    s.modelView = s.stack.back().first;
    s.projection = s.stack.back().second;
    s.stack.pop_back();
}

void LoadIdentity()
{
    S().modelView = glm::mat4(1.0f);
}

void MultMatrix(const glm::mat4& m)
{
    State& s = S();
    // Multiplied on the right, so the newest matrix acts on a vertex first.
    s.modelView = s.modelView * m;
}

void LoadProjectionMatrix(const glm::mat4& m)
{
    S().projection = m;
}

void LoadPixelMatrix()
{
    State& s = S();
    const glm::ivec2 size = CurrentViewSize(s);
    s.modelView = glm::mat4(1.0f);
    s.view = glm::mat4(1.0f);
    // For an 800 x 600 view, pixel (400, 300) lands on (0, 0) and (800, 600) on (1, 1).
    s.projection = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
}

const glm::mat4& ModelViewMatrix()
{
    return S().modelView;
}

const glm::mat4& ProjectionMatrix()
{
    return S().projection;
}

void BeginCamera(RenderTexture* target, const glm::ivec4& pixelRect, const glm::mat4& view, const glm::mat4& projection)
{
    State& s = S();
    s.bInCamera = true;
    s.target = target;
    s.pixelRect = pixelRect;
    s.view = view;
    s.modelView = view;
    s.projection = projection;
    s.stack.clear();
}

void EndCamera()
{
    State& s = S();
    s.bInCamera = false;
    s.target = nullptr;
    s.view = glm::mat4(1.0f);
    s.modelView = glm::mat4(1.0f);
    s.projection = glm::mat4(1.0f);
    s.stack.clear();
}

void ReleaseDeviceObjects()
{
    State& s = S();
    // Handles from another generation are just forgotten: in the live context the same numbers
    // could belong to other objects.
    if (s.vao && s.generation == gpu::LiveGeneration())
    {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vbo);
    }
    s.vao = 0;
    s.vbo = 0;
    s.capacity = 0;
    s.generation = 0;
    // Releases the copy's hold on its shader and textures.
    s.pass.reset();
}

} // namespace engine::Immediate
