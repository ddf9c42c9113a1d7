#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{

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
    std::shared_ptr<Texture> texture; // null: plain white
    std::vector<UIVertex> vertices;   // three per triangle
};

// What the UI asks to draw this frame, in draw order. The UI logic fills it without touching
// the GPU; UIRenderer draws it, and tests read it.
struct UIDrawList
{
    std::vector<UIDrawBatch> batches;

    void AddTriangle(const std::shared_ptr<Texture>& texture, const UIVertex& a, const UIVertex& b, const UIVertex& c)
    {
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, {}});
        auto& v = batches.back().vertices;
        v.push_back(a);
        v.push_back(b);
        v.push_back(c);
    }
    size_t TriangleCount() const
    {
        size_t n = 0;
        for (const auto& b : batches)
            n += b.vertices.size() / 3;
        return n;
    }
    void Clear() { batches.clear(); }
};

} // namespace engine
