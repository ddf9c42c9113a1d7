/*
 * Draws small icons as coverage bitmaps by asking, for many sample points, whether each lies
 * inside a shape. DrawIcon walks the pixels, maps each sample into a -1..1 square and passes it to
 * Inside, which picks a shape by index. Shapes are formulas on distance from the centre, or
 * polygons tested by edge crossings. Nothing is kept between calls except constant point tables,
 * so icons can be drawn in any order and at any size.
 */
#include "Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace fontbake
{

namespace
{

using Point = std::pair<float, float>;

// Even-odd rule, so a polygon inside another cuts a hole.
bool InPolygon(const Point* poly, size_t count, float x, float y)
{
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        // An edge counts only if its ends lie on opposite sides of y. That skips horizontal edges,
        // so yj - yi is never zero here, and counts a corner shared by a rising pair of edges
        // once.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

template <size_t N>
bool InPolygon(const std::array<Point, N>& poly, float x, float y)
{
    return InPolygon(poly.data(), N, x, y);
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    // Clamping t makes the ends round caps. The two ends must differ, as their squared distance is
    // the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + dx * t), y - (ay + dy * t));
}

std::array<Point, 10> Star(float outer, float inner)
{
    std::array<Point, 10> p;
    for (int i = 0; i < 10; ++i)
    {
        const float r = (i % 2 == 0) ? outer : inner;
        // Starts at 90 degrees and steps by 36, so point 0 of the 0.95 star is its top tip, at (0,
        // 0.90) after the shift.
        const float a = 3.14159265f * (0.5f + i * 0.2f);
        p[i] = {r * std::cos(a), r * std::sin(a) - 0.05f};
    }
    return p;
}

// x right, y up, both -1..1 across the icon square.
bool Inside(int index, float x, float y)
{
    const float r = std::hypot(x, y);
    const float box = std::max(std::abs(x), std::abs(y));
    static const std::array<Point, 3> TRI_OUT = {{{-0.92f, -0.72f}, {0.92f, -0.72f}, {0.0f, 0.88f}}};
    static const std::array<Point, 3> TRI_IN = {{{-0.52f, -0.5f}, {0.52f, -0.5f}, {0.0f, 0.4f}}};
    static const std::array<Point, 7> ARROW_UP = {{{-0.25f, -0.9f},
                                                   {0.25f, -0.9f},
                                                   {0.25f, 0.05f},
                                                   {0.7f, 0.05f},
                                                   {0.0f, 0.9f},
                                                   {-0.7f, 0.05f},
                                                   {-0.25f, 0.05f}}};
    static const auto STAR = Star(0.95f, 0.4f);
    switch (index)
    {
    case 0: // ring
        return r > 0.58f && r < 0.9f;
    case 1: // cross
        return r < 0.95f && std::min(SegmentDistance(x, y, -0.7f, -0.7f, 0.7f, 0.7f),
                                     SegmentDistance(x, y, -0.7f, 0.7f, 0.7f, -0.7f)) < 0.17f;
    case 2: // square outline
        return box > 0.55f && box < 0.82f;
    case 3: // triangle outline
        return InPolygon(TRI_OUT, x, y) && !InPolygon(TRI_IN, x, y);
    case 4: // disc
        return r < 0.85f;
    case 5: // filled square
        return box < 0.78f;
    case 6: // arrows: up, down, left, right
        return InPolygon(ARROW_UP, x, y);
    case 7: return InPolygon(ARROW_UP, x, -y);
    // The sample is turned, not the polygon: (-0.9, 0) becomes (0, 0.9), the arrow's tip.
    case 8: return InPolygon(ARROW_UP, -y, -x);
    case 9: return InPolygon(ARROW_UP, y, x);
    case 10: return InPolygon(STAR, x, y);
    case 11: // diamond
        return std::abs(x) + std::abs(y) < 0.92f;
    case 12: // plus
        return box < 0.88f && std::min(std::abs(x), std::abs(y)) < 0.2f;
    case 13: // stick: ring with a dot
        return (r > 0.65f && r < 0.92f) || r < 0.35f;
    case 14: // shoulder button: a pill outline
    {
        // Zero along the middle stretch, so d is the distance to a segment from -0.45 to 0.45.
        const float px = std::max(std::abs(x) - 0.45f, 0.0f);
        const float d = std::hypot(px, y);
        return d > 0.28f && d < 0.5f;
    }
    case 15: // heart
    {
        // Scaling the sample up shrinks the heart; the added 0.15 lowers it.
        const float hx = x * 1.15f, hy = y * 1.15f + 0.15f;
        const float a = hx * hx + hy * hy - 1.0f;
        return a * a * a - hx * hx * hy * hy * hy < 0.0f;
    }
    case 16: // filled triangle
        return InPolygon(TRI_OUT, x, y);
    default: return false;
    }
}

} // namespace

std::vector<uint8_t> DrawIcon(int index, int size)
{
    constexpr int SUB = 4; // 4 x 4 samples per pixel
    std::vector<uint8_t> out(static_cast<size_t>(size) * size, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            int hits = 0;
            for (int sy = 0; sy < SUB; ++sy)
                for (int sx = 0; sx < SUB; ++sx)
                {
                    const float x = ((px + (sx + 0.5f) / SUB) / size) * 2.0f - 1.0f;
                    // Row 0 is the top, so y is flipped. At size 8 the first sample is (-0.96875,
                    // 0.96875).
                    const float y = 1.0f - ((py + (sy + 0.5f) / SUB) / size) * 2.0f;
                    hits += Inside(index, x, y) ? 1 : 0;
                }
            // Rounds down: 8 hits of 16 give 127, and 16 give 255.
            out[static_cast<size_t>(py) * size + px] = static_cast<uint8_t>(hits * 255 / (SUB * SUB));
        }
    return out;
}

} // namespace fontbake
