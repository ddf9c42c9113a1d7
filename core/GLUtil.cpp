/*
 * Sends vertex lists to the engine's immediate-mode drawing. The public draw calls differ in
 * vertex type and primitive kind and share Emit, which limits the count, flips the texture
 * coordinate and issues the vertices between Begin and End. The pixel-space call wraps the 2D
 * strip in its own matrix scope.
 */
#include "core/GLUtil.h"

#include "engine/render/Immediate.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lib
{

namespace
{

size_t Count(size_t size, int vtxNum)
{
    // Zero and negative counts draw nothing; a negative one cast to size_t would turn huge and
    // select the full array.
    return vtxNum <= 0 ? 0 : std::min(size, static_cast<size_t>(vtxNum));
}

template <class V>
void Emit(std::span<const V> vertex, int vtxNum, engine::PrimitiveKind kind)
{
    const size_t n = Count(vertex.size(), vtxNum);
    engine::Immediate::Begin(kind);
    for (size_t i = 0; i < n; ++i)
    {
        const V& v = vertex[i];
        engine::Immediate::Color(v.color);
        // A stored v of 0.25, a quarter down from the top, becomes 0.75.
        engine::Immediate::TexCoord({v.uv.x, 1.0f - v.uv.y});
        if constexpr (std::is_same_v<V, GLUtil::sVertex2D>)
            engine::Immediate::Vertex({v.vertex.x, v.vertex.y, 0.0f});
        else
            engine::Immediate::Vertex(v.vertex);
    }
    engine::Immediate::End();
}

} // namespace

void GLUtil::DrawSpriteVertexLow(std::span<const sVertex3D> vertex, int vtxNum)
{
    Emit(vertex, vtxNum, engine::PrimitiveKind::TriangleStrip);
}

void GLUtil::DrawSpriteVertexLowTriangles(std::span<const sVertex3D> vertex, int vtxNum)
{
    Emit(vertex, vtxNum, engine::PrimitiveKind::Triangles);
}

void GLUtil::DrawSpriteVertexLow(std::span<const sVertex2D> vertex, int vtxNum)
{
    Emit(vertex, vtxNum, engine::PrimitiveKind::TriangleStrip);
}

void GLUtil::DrawSpriteVertex(std::span<const sVertex2D> vertex, int vtxNum)
{
    // The push must come before the pixel matrix is loaded, or the pop could not bring the
    // caller's matrices back.
    engine::Immediate::PushMatrix();
    engine::Immediate::LoadPixelMatrix();
    DrawSpriteVertexLow(vertex, vtxNum);
    engine::Immediate::PopMatrix();
}

glm::vec2 GLUtil::Rot2D(const glm::vec2& pos, float rot)
{
    const float c = std::cos(rot);
    const float s = std::sin(rot);
    // (1, 0) turned by half pi gives (0, 1), up to rounding.
    return {pos.x * c - pos.y * s, pos.y * c + pos.x * s};
}

} // namespace lib
