/*
 * Gathers triangles into batches in drawing order and cuts them to the innermost clip rectangle.
 * AddTriangle passes on what lies inside, and runs the rest through ClipEdge once for each side
 * before Emit appends the pieces.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <array>

namespace engine
{

namespace
{
// Texture coordinates and colour are blended along with the position, so a cut glyph or image
// shows its remaining part unstretched.
UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t)
{
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = a.color + (b.color - a.color) * t;
    return v;
}

// Keeps the part of a convex polygon on the inner side of one edge of the rectangle: the axis
// (0 x, 1 y), the limit, and whether inside is below (max edge) or above (min edge) it.
size_t ClipEdge(const UIVertex* in, size_t n, UIVertex* out, int axis, float limit, bool bMax)
{
    const auto inside = [&](const UIVertex& v) { return bMax ? v.position[axis] <= limit : v.position[axis] >= limit; };
    size_t m = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const UIVertex& cur = in[i];
        const UIVertex& next = in[(i + 1) % n];
        const bool bCur = inside(cur);
        const bool bNext = inside(next);
        if (bCur)
            out[m++] = cur;
        // One end is inside and the other is not, so they differ on this axis and the divisor is
        // not zero. From 10 to 30 with the limit at 20, t is 0.5.
        if (bCur != bNext)
        {
            const float t = (limit - cur.position[axis]) / (next.position[axis] - cur.position[axis]);
            out[m++] = Lerp(cur, next, t);
        }
    }
    return m;
}
} // namespace

void UIDrawList::PushClip(glm::vec2 min, glm::vec2 max)
{
    glm::vec4 r(min, max);
    if (!clips.empty())
    {
        const glm::vec4& top = clips.back();
        // Rectangles that do not overlap leave a minimum above its maximum; no point meets both
        // limits, so nothing is drawn until the pop.
        r = {std::max(r.x, top.x), std::max(r.y, top.y), std::min(r.z, top.z), std::min(r.w, top.w)};
    }
    clips.push_back(r);
}

void UIDrawList::PopClip()
{
    if (!clips.empty())
        clips.pop_back();
}

void UIDrawList::Emit(const std::shared_ptr<Texture>& texture, const UIVertex& a, const UIVertex& b,
                      const UIVertex& c, const std::shared_ptr<Material>& material)
{
    // Only the last batch is compared: textures A, B, A make three batches, because merging the
    // two A's would change what covers what.
    if (batches.empty() || batches.back().texture != texture || batches.back().material != material)
        batches.push_back({texture, {}, material});
    auto& v = batches.back().vertices;
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
}

void UIDrawList::AddTriangle(const std::shared_ptr<Texture>& texture, const UIVertex& a, const UIVertex& b,
                             const UIVertex& c, const std::shared_ptr<Material>& material)
{
    if (clips.empty())
    {
        Emit(texture, a, b, c, material);
        return;
    }
    const glm::vec4& r = clips.back();
    const auto within = [&](const UIVertex& v) {
        return v.position.x >= r.x && v.position.x <= r.z && v.position.y >= r.y && v.position.y <= r.w;
    };
    if (within(a) && within(b) && within(c))
    {
        Emit(texture, a, b, c, material);
        return;
    }
    // a triangle cut by four edges has at most seven corners
    std::array<UIVertex, 8> p{a, b, c};
    std::array<UIVertex, 8> q{};
    size_t n = 3;
    // The buffers swap roles on each pass, and after four passes the result is back in p.
    n = ClipEdge(p.data(), n, q.data(), 0, r.x, false);
    n = ClipEdge(q.data(), n, p.data(), 0, r.z, true);
    n = ClipEdge(p.data(), n, q.data(), 1, r.y, false);
    n = ClipEdge(q.data(), n, p.data(), 1, r.w, true);
    // Fans out from the first corner: five corners give three triangles, none give nothing.
    for (size_t i = 1; i + 1 < n; ++i)
        Emit(texture, p[0], p[i], p[i + 1], material);
}

} // namespace engine
