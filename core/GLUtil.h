#pragma once

#include <glm/glm.hpp>
#include <span>

namespace lib
{

// Immediate-mode drawing of vertex lists. The ...Low calls draw with the material pass and the
// matrices the caller has set; they change neither. Texture v is stored from the top and flipped
// here.
class GLUtil
{
public:
    struct sVertex3D
    {
        glm::vec3 vertex{0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };
    struct sVertex2D
    {
        glm::vec2 vertex{0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };

    // The first vtxNum vertices as one triangle strip. A count beyond the array draws the array.
    static void DrawSpriteVertexLow(std::span<const sVertex3D> vertex, int vtxNum);
    // The first vtxNum vertices as separate triangles, three vertices each.
    static void DrawSpriteVertexLowTriangles(std::span<const sVertex3D> vertex, int vtxNum);
    // A triangle strip in the plane z = 0.
    static void DrawSpriteVertexLow(std::span<const sVertex2D> vertex, int vtxNum);
    // The same strip with positions in screen pixels (origin bottom-left); the matrices are restored.
    static void DrawSpriteVertex(std::span<const sVertex2D> vertex, int vtxNum);

    // pos turned counter-clockwise by rot radians.
    static glm::vec2 Rot2D(const glm::vec2& pos, float rot);
};

} // namespace lib
