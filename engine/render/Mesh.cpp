/*
 * Holds a triangle mesh in CPU arrays and mirrors it into one vertex array with four buffers. The
 * setters copy their data, mark the stream dirty and forget the cached validity; nothing reaches
 * the GPU until Bind, which checks the mesh, creates the buffers for a new device generation and
 * uploads the dirty streams. Streams may be set in any order, since their sizes are compared in
 * IsValid and not in the setters. When Bind returns true the vertex array is left bound for the
 * caller's draw.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GpuGeneration.h"
#include "engine/render/RenderLog.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine
{

namespace
{

enum Stream
{
    POS = 0,
    UV = 1,
    COLOR = 2,
    INDEX = 3,
};

// Grows a buffer to fit and writes the data; reuses the storage when it is big enough.
void Upload(GLenum target, uint32_t buffer, size_t& capacity, const void* data, size_t bytes)
{
    // Bound even when there is nothing to write: glVertexAttribPointer in Bind records the buffer
    // bound here.
    glBindBuffer(target, buffer);
    if (bytes > capacity)
    {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
        capacity = bytes;
    }
    else if (bytes > 0)
    {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

} // namespace

Mesh::~Mesh()
{
    // Names from another generation may belong to other objects in the live context, so they are
    // not deleted.
    if (m_Vao && m_Generation == gpu::LiveGeneration())
    {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(4, m_Buffers);
    }
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices)
{
    m_Vertices.assign(vertices.begin(), vertices.end());
    m_Dirty |= DIRTY_POS;
    m_ValidState = -1;
    RecalculateBounds();
}

void Mesh::SetUVs(std::span<const glm::vec2> uvs)
{
    m_UVs.assign(uvs.begin(), uvs.end());
    m_Dirty |= DIRTY_UV;
    m_ValidState = -1;
}

void Mesh::SetColors(std::span<const glm::vec4> colors)
{
    m_Colors.assign(colors.begin(), colors.end());
    // One colour format at a time: both feed attribute 2, and IsValid would check a stale list
    // against the new vertex count.
    m_Colors32.clear();
    m_Dirty |= DIRTY_COLOR;
    m_ValidState = -1;
}

void Mesh::SetColors32(std::span<const Color32> colors)
{
    m_Colors32.assign(colors.begin(), colors.end());
    m_Colors.clear();
    m_Dirty |= DIRTY_COLOR;
    m_ValidState = -1;
}

void Mesh::SetTriangles(std::span<const int32_t> indices)
{
    m_Indices.assign(indices.begin(), indices.end());
    m_Dirty |= DIRTY_INDEX;
    m_ValidState = -1;
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_UVs.clear();
    m_Colors.clear();
    m_Colors32.clear();
    m_Indices.clear();
    m_Bounds = Bounds();
    m_Dirty = DIRTY_ALL;
    m_ValidState = -1;
}

void Mesh::RecalculateBounds()
{
    if (m_Vertices.empty())
    {
        m_Bounds = Bounds();
        return;
    }
    // Starts from a vertex, not from zero, so the box of (2, 0, 0) and (5, 1, 0) doesn't reach
    // back to the origin.
    glm::vec3 mn = m_Vertices[0], mx = m_Vertices[0];
    for (const glm::vec3& v : m_Vertices)
    {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    m_Bounds = Bounds::FromMinMax(mn, mx);
}

// The answer is cached: -1 unknown, 0 bad, 1 good. UVs and colours may be missing but otherwise
// need one entry per vertex, and indices come in threes: with 4 vertices, 0 1 2 2 3 0 passes and
// an index of 4 fails.
bool Mesh::IsValid() const
{
    if (m_ValidState < 0)
    {
        const size_t n = m_Vertices.size();
        bool ok = (m_UVs.empty() || m_UVs.size() == n) && (m_Colors.empty() || m_Colors.size() == n) &&
                  (m_Colors32.empty() || m_Colors32.size() == n) && m_Indices.size() % 3 == 0;
        if (ok)
            ok = std::all_of(m_Indices.begin(), m_Indices.end(),
                             [n](int32_t i) { return i >= 0 && static_cast<size_t>(i) < n; });
        m_ValidState = ok ? 1 : 0;
    }
    return m_ValidState == 1;
}

bool Mesh::Bind()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0 || m_Indices.empty())
        return false;
    if (!IsValid())
    {
        // Logged once until a Bind finds the mesh valid again, so a bad mesh doesn't fill the log
        // with a line per draw.
        if (!m_bLoggedInvalid)
            renderlog::Error("Mesh '" + m_Name + "': streams disagree or an index is out of range; not drawn");
        m_bLoggedInvalid = true;
        return false;
    }
    m_bLoggedInvalid = false;
    if (m_Generation != live || m_Vao == 0)
    {
        m_Generation = live;
        glGenVertexArrays(1, &m_Vao);
        glGenBuffers(4, m_Buffers);
        // The new buffers have no storage and no data, so capacities go to zero and all streams
        // are marked for upload.
        std::fill(std::begin(m_Capacity), std::end(m_Capacity), 0);
        m_Dirty = DIRTY_ALL;
        glBindVertexArray(m_Vao);
        // The index buffer binding is stored in the vertex array, so this has to follow
        // glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[INDEX]);
    }
    else
    {
        glBindVertexArray(m_Vao);
    }
    if (m_Dirty & DIRTY_POS)
    {
        Upload(GL_ARRAY_BUFFER, m_Buffers[POS], m_Capacity[POS], m_Vertices.data(),
               m_Vertices.size() * sizeof(glm::vec3));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    }
    if (m_Dirty & DIRTY_UV)
    {
        if (m_UVs.empty())
        {
            glDisableVertexAttribArray(1);
            glVertexAttrib2f(1, 0.0f, 0.0f);
        }
        else
        {
            Upload(GL_ARRAY_BUFFER, m_Buffers[UV], m_Capacity[UV], m_UVs.data(), m_UVs.size() * sizeof(glm::vec2));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
        }
    }
    if (m_Dirty & DIRTY_COLOR)
    {
        if (!m_Colors.empty())
        {
            Upload(GL_ARRAY_BUFFER, m_Buffers[COLOR], m_Capacity[COLOR], m_Colors.data(),
                   m_Colors.size() * sizeof(glm::vec4));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
        }
        else if (!m_Colors32.empty())
        {
            Upload(GL_ARRAY_BUFFER, m_Buffers[COLOR], m_Capacity[COLOR], m_Colors32.data(),
                   m_Colors32.size() * sizeof(Color32));
            glEnableVertexAttribArray(2);
            // Bytes are normalized: 255 reads as 1.0 and 51 as 0.2. The float format uses the same
            // buffer and attribute, so the pointer is set again with each colour upload.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Color32), nullptr);
        }
        else
        {
            glDisableVertexAttribArray(2);
        }
    }
    if (m_Dirty & DIRTY_INDEX)
        Upload(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[INDEX], m_Capacity[INDEX], m_Indices.data(),
               m_Indices.size() * sizeof(int32_t));
    // The early returns above leave the marks set, so a change made while the mesh can't be drawn
    // is uploaded later.
    m_Dirty = 0;
    // A disabled colour array reads the current generic attribute, which is not part of the
    // vertex array state: set it every time so another mesh's draw cannot leave it changed.
    if (m_Colors.empty() && m_Colors32.empty())
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    if (m_UVs.empty())
        glVertexAttrib2f(1, 0.0f, 0.0f);
    return true;
}

} // namespace engine
