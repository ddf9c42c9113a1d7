#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{

class Material;
class Texture;

struct UIVertex
{
    glm::vec3 position{0.0f}; // screen pixels, origin bottom-left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Triangles with one texture, drawn in order.
struct UIDrawBatch
{
    std::shared_ptr<Texture> texture;   // null: plain white
    std::vector<UIVertex> vertices;     // three per triangle
    std::shared_ptr<Material> material; // null: the UI's own; else drawn with it, the texture as its main one
};

// What the UI asks to draw this frame, in draw order. The UI logic fills it without touching
// the GPU; UIRenderer draws it, and tests read it. While a clip rectangle is pushed (a scroll
// view's viewport), triangles are cut to it: what lies outside is not drawn.
struct UIDrawList
{
    std::vector<UIDrawBatch> batches;

    // Screen rectangles (min x, min y, max x, max y), each the intersection with the one below it.
    void PushClip(glm::vec2 min, glm::vec2 max);
    void PopClip();
    bool IsClipping() const { return !clips.empty(); }

    void AddTriangle(const std::shared_ptr<Texture>& texture, const UIVertex& a, const UIVertex& b, const UIVertex& c,
                     const std::shared_ptr<Material>& material = nullptr);
    size_t TriangleCount() const
    {
        size_t n = 0;
        for (const auto& b : batches)
            n += b.vertices.size() / 3;
        return n;
    }
    void Clear()
    {
        batches.clear();
        clips.clear();
    }

private:
    void Emit(const std::shared_ptr<Texture>& texture, const UIVertex& a, const UIVertex& b, const UIVertex& c,
              const std::shared_ptr<Material>& material);

    std::vector<glm::vec4> clips;
};

} // namespace engine
