/*
 * Loads sprites by name into a cache and turns an image into triangles for the UI draw list.
 * Populate takes the object's rectangle, world matrix and canvas group alpha, then either narrows
 * a single quad for the straight fills or builds a fan of triangles round the centre for the
 * radial one. Both ways make their corners with the same vertex lambda, so a partial fill crops
 * the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"
#include "engine/base/AssetRelease.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace engine
{

namespace
{
std::map<std::string, std::shared_ptr<Sprite>>& SpriteCache()
{
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    // The comma expression runs the registration once, when the cache is first used, and gives the
    // static its value.
    static const bool s_Released = (RegisterAssetCache([] { return ReleaseUnshared(cache); }), true);
    (void)s_Released;
    return cache;
}
} // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& name)
{
    auto& cache = SpriteCache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    std::vector<uint8_t> bytes;
    std::string error;
    std::shared_ptr<Sprite> sprite;
    if (Content::ReadBytes("ui/sprites/" + name + ".png", bytes, &error))
    {
        if (auto tex = Texture::FromPng(bytes.data(), bytes.size(), &error))
        {
            tex->m_Name = name;
            // Clamping keeps filtering at the picture's border from blending in the opposite edge.
            tex->SetWrapMode(WrapMode::Clamp);
            sprite = std::make_shared<Sprite>();
            sprite->m_Name = name;
            sprite->m_PixelSize = {static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
            sprite->m_Texture = std::move(tex);
        }
    }
    if (!sprite)
        Log::Error("sprite \"" + name + "\": " + error);
    // a missing sprite is remembered too, so it is reported once
    cache[name] = sprite;
    return sprite;
}

void Sprite::ClearCache()
{
    SpriteCache().clear();
}

void Image::SetFillAmount(float amount)
{
    // std::clamp would let NaN through, so values that are not finite become 0; that includes
    // positive infinity.
    m_FillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::Populate(UIDrawList& list) const
{
    const GameObject* go = GetGameObject();
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt)
        return;
    glm::vec4 color = m_Color;
    color.a *= CanvasGroup::EffectiveAlpha(go);
    // Clamped again because the field is public and can be set without SetFillAmount.
    const float fill = std::clamp(m_FillAmount, 0.0f, 1.0f);
    if (color.a <= 0.0f || (m_FillMethod != FillMethod::None && fill <= 0.0f))
        return;

    const glm::vec4 r = rt->GetRect();
    const glm::mat4 m = go->GetTransform().GetLocalToWorldMatrix();
    const glm::vec4 uvr = m_Sprite ? m_Sprite->m_UV : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const std::shared_ptr<Texture> tex = m_Sprite ? m_Sprite->m_Texture : nullptr;
    // a local point of the rectangle to a vertex; uv follows the position across the rectangle
    auto vertex = [&](glm::vec2 p) {
        UIVertex v;
        v.position = glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
        // The position as a fraction of the rectangle: x 25 in a width of 100 from 0 gives 0.25.
        // The tiny minimum avoids dividing by zero when a side has no length.
        const glm::vec2 f((p.x - r.x) / std::max(r.z, 1e-6f), (p.y - r.y) / std::max(r.w, 1e-6f));
        v.uv = {uvr.x + (uvr.z - uvr.x) * f.x, uvr.y + (uvr.w - uvr.y) * f.y};
        v.color = color;
        return v;
    };
    auto quad = [&](glm::vec2 mn, glm::vec2 mx) {
        const UIVertex a = vertex(mn), b = vertex({mn.x, mx.y}), c = vertex(mx), d = vertex({mx.x, mn.y});
        list.AddTriangle(tex, a, b, c, m_Material);
        list.AddTriangle(tex, a, c, d, m_Material);
    };

    glm::vec2 mn(r.x, r.y);
    glm::vec2 mx(r.x + r.z, r.y + r.w);
    switch (m_FillMethod)
    {
    case FillMethod::None: quad(mn, mx); return;
    case FillMethod::Horizontal:
        // Origin 1 keeps the right edge and moves the left one: a width of 200 from x 0 at fill
        // 0.25 covers 150 to 200.
        if (m_FillOrigin == 1)
            mn.x = mx.x - r.z * fill;
        else
            mx.x = mn.x + r.z * fill;
        quad(mn, mx);
        return;
    case FillMethod::Vertical:
        if (m_FillOrigin == 1)
            mn.y = mx.y - r.w * fill;
        else
            mx.y = mn.y + r.w * fill;
        quad(mn, mx);
        return;
    case FillMethod::Radial360: break;
    }

    // Radial: a fan from the centre, broken at the corners so every edge stays straight. Angles
    // run in the rectangle stretched to a square, so the filled area follows the amount.
    constexpr float PI = std::numbers::pi_v<float>;
    const glm::vec2 c = (mn + mx) * 0.5f;
    const glm::vec2 extent = (mx - mn) * 0.5f;
    const glm::vec2 half(1.0f);
    // The start angles follow the origins bottom, right, top, left. The mask keeps the index
    // within the table, so origin 5 acts as 1.
    const float start = std::array<float, 4>{-PI / 2, 0.0f, PI / 2, PI}[static_cast<size_t>(m_FillOrigin & 3)];
    const float dir = m_bFillClockwise ? -1.0f : 1.0f;
    const float sweep = fill * 2.0f * PI;
    // Follows a ray from the centre to the side of a square reaching 1 each way, then stretches it
    // to the rectangle. At 45 degrees the ray is 1.414 long and ends at (1, 1), the rectangle's
    // corner. The huge value stands for a side the ray runs parallel to.
    auto boundary = [&](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return c + d * std::min(tx, ty) * extent;
    };
    std::vector<float> steps{0.0f};
    const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                   std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    for (float ca : cornerAngles)
    {
        // how far along the sweep this corner lies
        float off = (ca - start) * dir;
        off = std::fmod(off, 2.0f * PI);
        // fmod keeps the sign of its input, so a corner behind the start is moved a full turn
        // ahead.
        if (off < 0.0f)
            off += 2.0f * PI;
        // Only corners strictly inside the sweep are added, as both ends are in the list anyway.
        // From the bottom, clockwise at fill 0.5, the corners at 45 and 135 degrees split the 180
        // degree sweep into three triangles.
        if (off > 0.0f && off < sweep)
            steps.push_back(off);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    const UIVertex centre = vertex(c);
    for (size_t i = 0; i + 1 < steps.size(); ++i)
    {
        if (steps[i + 1] - steps[i] <= 0.0f)
            continue;
        list.AddTriangle(tex, centre, vertex(boundary(start + dir * steps[i])),
                         vertex(boundary(start + dir * steps[i + 1])), m_Material);
    }
}

} // namespace engine
