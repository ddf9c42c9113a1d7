/*
 * Walks a sorted draw list and joins runs of neighbouring meshes into single draws. RunEnd finds
 * where a run stops and leaves its distinct textures in the shared Merge object; DrawRun reads
 * them from there, so it must follow the RunEnd call for the same run. It gathers the meshes in
 * CPU vectors, uploads them and issues one draw. Runs of one item, and runs DrawRun declines, are
 * drawn mesh by mesh in DrawItems. The GL objects belong to one device generation and are made
 * again when that changes.
 */
#include "engine/render/DrawMerging.h"

#include "engine/render/FrameStats.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureArrays.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

namespace engine::gpu
{

namespace
{

// POS to LAYER serve both as vertex attribute locations and as indices into Merge::buffers, so
// their order must agree with the sizes in EnsureBuffers and with the shaders' inputs. INDEX is a
// buffer only.
enum Stream
{
    POS,
    UV,
    COLOR,
    LAYER,
    INDEX,
    STREAM_NUM,
};

// The merged streams, kept between frames so a warm frame allocates nothing. Main thread only.
struct Merge
{
    uint32_t generation = 0;
    uint32_t vao = 0;
    uint32_t buffers[STREAM_NUM] = {};
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<float> layers;
    std::vector<uint32_t> indices;
    std::vector<std::shared_ptr<Texture>> textures; // the run's distinct main textures
    // Parallel to textures: entry i is the layer value written to the vertices that use
    // textures[i].
    std::vector<float> textureLayers;
};

Merge& M()
{
    static Merge merge;
    return merge;
}

// Float colours only: bytes are normalised by the GPU, and a copy made here might round apart.
bool Mergeable(const DrawItem& item)
{
    return item.mesh->IndexCount() > 0 && item.mesh->Colors32().empty() && item.mesh->IsValid();
}

std::shared_ptr<Texture> MainOf(const DrawItem& item)
{
    std::shared_ptr<Texture> t = item.material->MainTexture();
    return t ? t : Texture::White();
}

// One past the last item of the run that starts at begin; fills m.textures with its main textures.
size_t RunEnd(std::span<const DrawItem> items, size_t begin, Merge& m)
{
    const DrawItem& head = items[begin];
    m.textures.clear();
    m.textures.push_back(MainOf(head));
    if (!Mergeable(head))
        return begin + 1;
    Shader* shader = head.material->GetShader().get();
    if (!shader)
        return begin + 1;
    // Without an array variant of the shader, the run can hold one main texture only.
    const bool bArray = shader->MainTextureArrayVariant() != nullptr;
    size_t j = begin + 1;
    for (; j < items.size(); ++j)
    {
        const DrawItem& it = items[j];
        // The matrices must match bit for bit, because the merged draw uploads the head's matrix
        // for the whole run.
        if (!Mergeable(it) || std::memcmp(it.matrix, head.matrix, sizeof(glm::mat4)) != 0 ||
            !it.material->SharesParametersWith(*head.material))
            break;
        std::shared_ptr<Texture> t = MainOf(it);
        // A texture already listed needs no new layer: main textures A, B, A make a run of three
        // with two layers.
        if (std::find(m.textures.begin(), m.textures.end(), t) != m.textures.end())
            continue;
        // Stops the run instead of skipping the item, since drawing a later mesh ahead of this one
        // would change the order.
        if (!bArray || !ArrayCompatible(*m.textures[0], *t) || m.textures.size() == MAX_ARRAY_LAYERS)
            break;
        m.textures.push_back(std::move(t));
    }
    return j;
}

bool EnsureBuffers(Merge& m)
{
    const uint32_t live = LiveGeneration();
    if (m.generation == live && m.vao)
        return true;
    // Names from an earlier generation are overwritten, not deleted, because they belonged to a
    // device that is no longer live.
    m.generation = live;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(STREAM_NUM, m.buffers);
    glBindVertexArray(m.vao);
    const int sizes[LAYER + 1] = {3, 2, 4, 1};
    for (int s = POS; s <= LAYER; ++s)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m.buffers[s]);
        glEnableVertexAttribArray(static_cast<GLuint>(s));
        // The vertex array remembers which buffer each attribute reads. Upload later replaces the
        // storage but keeps the buffer name, so this setup is needed once per generation.
        glVertexAttribPointer(static_cast<GLuint>(s), sizes[s], GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.buffers[INDEX]);
    return true;
}

template <typename T>
void Upload(GLenum target, uint32_t buffer, const std::vector<T>& data)
{
    glBindBuffer(target, buffer);
    // A fresh store each time: the driver need not wait for an earlier draw from the old one.
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

void SetMatrices(const Shader& shader, const glm::mat4& viewProjection, const glm::mat4& matrix)
{
    if (const Shader::Uniform* u = shader.FindUniform("_MatrixMVP"))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(viewProjection * matrix));
    if (const Shader::Uniform* u = shader.FindUniform("_MatrixM"))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(matrix));
}

// Draws items[begin, end) as one; false when it cannot (no array), and nothing was drawn.
bool DrawRun(std::span<const DrawItem> items, size_t begin, size_t end, const glm::mat4& viewProjection, Merge& m,
             FrameStats& stats)
{
    const DrawItem& head = items[begin];
    Shader* shader = head.material->GetShader().get();
    uint32_t array = 0;
    const bool bLayered = m.textures.size() > 1;
    if (bLayered)
    {
        // Not null here: RunEnd adds a second texture only when the shader has this variant.
        shader = shader->MainTextureArrayVariant();
        array = TextureArrayFor(m.textures, m.textureLayers);
        // Leaves before any GL draw or count, so the caller can still draw the run one by one.
        if (!array)
            return false;
    }
    m.positions.clear();
    m.uvs.clear();
    m.colors.clear();
    m.layers.clear();
    m.indices.clear();
    for (size_t i = begin; i < end; ++i)
    {
        const Mesh& mesh = *items[i].mesh;
        // Indices are relative to their own mesh, so they are shifted by the vertices gathered
        // before it. After a mesh of 4 vertices, index 2 of the next becomes 6.
        const auto base = static_cast<uint32_t>(m.positions.size());
        const size_t n = mesh.VertexCount();
        m.positions.insert(m.positions.end(), mesh.Vertices().begin(), mesh.Vertices().end());
        // A mesh without UVs or colours gets zeros or white, so that all streams stay equally long
        // and later meshes keep their own values.
        if (mesh.UVs().empty())
            m.uvs.resize(m.uvs.size() + n, glm::vec2(0.0f));
        else
            m.uvs.insert(m.uvs.end(), mesh.UVs().begin(), mesh.UVs().end());
        if (mesh.Colors().empty())
            m.colors.resize(m.colors.size() + n, glm::vec4(1.0f));
        else
            m.colors.insert(m.colors.end(), mesh.Colors().begin(), mesh.Colors().end());
        if (bLayered)
        {
            const std::shared_ptr<Texture> t = MainOf(items[i]);
            // Always found, since RunEnd listed the main texture of each item it took into the
            // run.
            const size_t at =
                static_cast<size_t>(std::find(m.textures.begin(), m.textures.end(), t) - m.textures.begin());
            m.layers.resize(m.layers.size() + n, m.textureLayers[at]);
        }
        for (int32_t index : mesh.Triangles())
            m.indices.push_back(base + static_cast<uint32_t>(index));
    }
    if (!head.material->ApplyWith(*shader, array))
        return true; // the shader does not work: nothing of the run draws, as one by one
    EnsureBuffers(m);
    // Must be bound before the uploads: the element buffer binding is part of the vertex array,
    // and EnsureBuffers binds nothing when the buffers already exist.
    glBindVertexArray(m.vao);
    Upload(GL_ARRAY_BUFFER, m.buffers[POS], m.positions);
    Upload(GL_ARRAY_BUFFER, m.buffers[UV], m.uvs);
    Upload(GL_ARRAY_BUFFER, m.buffers[COLOR], m.colors);
    if (bLayered)
    {
        Upload(GL_ARRAY_BUFFER, m.buffers[LAYER], m.layers);
        // Switched for each draw because the enable flag stays in the vertex array, and a run with
        // one texture uploads no layers.
        glEnableVertexAttribArray(LAYER);
    }
    else
        glDisableVertexAttribArray(LAYER);
    Upload(GL_ELEMENT_ARRAY_BUFFER, m.buffers[INDEX], m.indices);
    SetMatrices(*shader, viewProjection, *head.matrix);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.batches;
    // Counts the draws saved: a run of five meshes adds 4.
    stats.merged += static_cast<int>(end - begin - 1);
    stats.triangles += static_cast<int64_t>(m.indices.size() / 3);
    stats.vertices += static_cast<int64_t>(m.positions.size());
    return true;
}

} // namespace

void DrawItems(std::span<const DrawItem> items, const glm::mat4& viewProjection, bool bMerge, FrameStats& stats)
{
    Merge& m = M();
    const Material* applied = nullptr;
    bool bAppliedOk = false;
    for (size_t i = 0; i < items.size();)
    {
        // RunEnd returns at least i + 1, so the loop always advances.
        const size_t end = bMerge ? RunEnd(items, i, m) : i + 1;
        // When DrawRun declines, i has not moved and the loop below draws the same items singly.
        if (end - i > 1 && DrawRun(items, i, end, viewProjection, m, stats))
        {
            applied = nullptr; // the merged draw applied its own program
            i = end;
            continue;
        }
        for (; i < end; ++i)
        {
            const DrawItem& item = items[i];
            // Neighbours with the same material apply it once. A failed Apply is remembered as
            // well, so the following items of that material are skipped without another try.
            if (item.material != applied)
            {
                applied = item.material;
                bAppliedOk = item.material->Apply();
            }
            if (!bAppliedOk || !item.mesh->Bind())
                continue;
            SetMatrices(*item.material->GetShader(), viewProjection, *item.matrix);
            const auto count = static_cast<GLsizei>(item.mesh->IndexCount());
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.batches;
            stats.triangles += count / 3;
            stats.vertices += static_cast<int64_t>(item.mesh->VertexCount());
        }
    }
    // Unbound so that later element buffer bindings cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
    m.textures.clear(); // holds no texture past the draw
}

void ReleaseMergeBuffers()
{
    Merge& m = M();
    // Names are deleted only on the device that made them; on another one the same numbers could
    // be different objects.
    if (m.vao && m.generation == LiveGeneration())
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(STREAM_NUM, m.buffers);
    }
    m.vao = 0;
    std::fill(std::begin(m.buffers), std::end(m.buffers), 0u);
    m.generation = 0;
    m.textures.clear();
}

} // namespace engine::gpu
