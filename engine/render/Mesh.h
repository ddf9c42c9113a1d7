#pragma once

#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine
{

// The six indices of the quad whose first corner is vertex v (corners v..v+3 in the order
// top-left, top-right, bottom-left, bottom-right): two triangles, the first three, then the last three.
inline void WriteQuadIndices(int32_t* t, int32_t v)
{
    t[0] = v;
    t[1] = v + 1;
    t[2] = v + 2;
    t[3] = v + 1;
    t[4] = v + 2;
    t[5] = v + 3;
}

struct Color32
{
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A dynamic triangle mesh. Streams are copied in; each goes to the GPU again only when it was
// set since the last draw. uv and colour streams are optional (uv 0, colour white when empty);
// when present they must have as many entries as there are vertices, and every index must name
// a vertex, or the mesh is not drawn (logged once).
class Mesh
{
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void SetVertices(std::span<const glm::vec3> vertices);
    void SetUVs(std::span<const glm::vec2> uvs);
    void SetColors(std::span<const glm::vec4> colors);
    void SetColors32(std::span<const Color32> colors);
    void SetTriangles(std::span<const int32_t> indices);
    void Clear();

    const std::vector<glm::vec3>& Vertices() const { return m_Vertices; }
    const std::vector<glm::vec2>& UVs() const { return m_UVs; }
    const std::vector<glm::vec4>& Colors() const { return m_Colors; }
    const std::vector<Color32>& Colors32() const { return m_Colors32; }
    const std::vector<int32_t>& Triangles() const { return m_Indices; }
    size_t VertexCount() const { return m_Vertices.size(); }
    size_t IndexCount() const { return m_Indices.size(); }

    // The box around every vertex (all of them, used by an index or not). SetVertices recomputes
    // it too; SetBounds replaces it until the vertices are set again.
    void RecalculateBounds();
    const Bounds& GetBounds() const { return m_Bounds; }
    void SetBounds(const Bounds& bounds) { m_Bounds = bounds; }

    // True when the streams agree and every index is in range.
    bool IsValid() const;

    std::string m_Name;

    // Engine-internal: binds the vertex array, uploading what changed; false when nothing can be drawn.
    bool Bind();

private:
    enum : uint32_t
    {
        DIRTY_POS = 1,
        DIRTY_UV = 2,
        DIRTY_COLOR = 4,
        DIRTY_INDEX = 8,
        DIRTY_ALL = 15,
    };

    std::vector<glm::vec3> m_Vertices;
    std::vector<glm::vec2> m_UVs;
    std::vector<glm::vec4> m_Colors;
    std::vector<Color32> m_Colors32;
    std::vector<int32_t> m_Indices;
    Bounds m_Bounds;
    uint32_t m_Dirty = DIRTY_ALL;
    mutable int m_ValidState = -1; // -1 unknown, 0 invalid, 1 valid

    uint32_t m_Generation = 0;
    uint32_t m_Vao = 0;
    uint32_t m_Buffers[4] = {0, 0, 0, 0};
    size_t m_Capacity[4] = {0, 0, 0, 0};
    bool m_bLoggedInvalid = false;
};

} // namespace engine
