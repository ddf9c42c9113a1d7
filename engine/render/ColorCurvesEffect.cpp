/*
 * Turns three lists of curve points into a 256 by 1 RGB lookup texture, which the fragment shader
 * reads once per colour channel before it applies the saturation. The points are the source and
 * the table is derived from them: SetCurve, which scene loading also goes through, checks and
 * sorts the points and then rebuilds the table. Fold passes the table and the saturation on to a
 * composite, and OnRenderImage leaves its drawing to RenderFolded.
 */
#include "engine/render/ColorCurvesEffect.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
// The luminance is taken after the curves, so saturation 0 shows the grey of the curved colour.
// Above 1, mix extrapolates away from that grey. Alpha passes through unchanged.
const char* FS = R"(uniform sampler2D _CurveTex;
uniform float _Saturation;
float Curve(float v, int channel)
{
    // texel centres: 0 maps to the first, 1 to the last
    return texture(_CurveTex, vec2(clamp(v, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0, 0.5))[channel];
}
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 o = vec3(Curve(c.r, 0), Curve(c.g, 1), Curve(c.b, 2));
    float lum = dot(o, vec3(0.2126, 0.7152, 0.0722));
    o_Color = vec4(mix(vec3(lum), o, _Saturation), c.a);
}
)";
} // namespace

ColorCurvesEffect::ColorCurvesEffect() : Cloneable<ColorCurvesEffect, ImageEffect>(SHADER, FS)
{
    DeclareFloat("saturation", 1.0f);
    for (auto& c : m_Curves)
        c = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    RebuildTable();
}

ColorCurvesEffect::ColorCurvesEffect(const ColorCurvesEffect& other)
    : Cloneable<ColorCurvesEffect, ImageEffect>(other), m_Curves(other.m_Curves)
{
    RebuildTable(); // a table of its own, so the copy's curves can change apart
}

float ColorCurvesEffect::Evaluate(const std::vector<glm::vec2>& curve, float x)
{
    if (curve.empty())
        return x;
    if (x <= curve.front().x)
        return curve.front().y;
    // Needs points sorted by x. Two points may share an x and make a step: with (0,0), (0.5,0.2),
    // (0.5,0.8), (1,1), x = 0.5 stops at the second point and gives 0.2, while x = 0.75 runs from
    // the third and gives 0.9.
    for (size_t i = 1; i < curve.size(); ++i)
        if (x <= curve[i].x)
        {
            const glm::vec2 a = curve[i - 1], b = curve[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    return curve.back().y;
}

bool ColorCurvesEffect::SetCurve(int channel, std::vector<glm::vec2> points)
{
    if (channel < 0 || channel > 2 || points.empty())
        return false;
    // The test is written as a negated "in range" so that a NaN coordinate, which fails every
    // comparison, is refused too.
    for (const glm::vec2& p : points)
        if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f))
            return false;
    // Stable, so points with the same x keep their given order, which decides the direction of a
    // step.
    std::stable_sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    m_Curves[static_cast<size_t>(channel)] = std::move(points);
    RebuildTable();
    return true;
}

void ColorCurvesEffect::RebuildTable()
{
    std::vector<uint8_t> pixels(256 * 3);
    m_bIdentity = true;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const float v = Evaluate(m_Curves[static_cast<size_t>(c)], static_cast<float>(i) / 255.0f);
            const uint8_t b = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            pixels[static_cast<size_t>(i * 3 + c)] = b;
            // Identity is judged on the rounded bytes, so a curve that strays by less than half a
            // level still counts as unchanged.
            m_bIdentity = m_bIdentity && b == i;
        }
    m_Table = Texture::FromPixels(256, 1, TextureFormat::RGB24, pixels.data(), pixels.size());
    m_Table->SetWrapMode(WrapMode::Clamp);
    m_Table->SetFilterMode(FilterMode::Bilinear);
    m_Table->m_Name = "colour curves";
    // The table is a new texture after each rebuild, so the material has to be pointed at it
    // again.
    m_Material->SetTexture("_CurveTex", m_Table);
}

bool ColorCurvesEffect::IsNeutral() const
{
    return m_bIdentity && GetFloat("saturation") == 1.0f;
}

uint32_t ColorCurvesEffect::FoldParts() const
{
    return ImageComposite::CURVES;
}

void ColorCurvesEffect::Fold(RenderTexture&, ImageComposite& composite)
{
    composite.parts |= ImageComposite::CURVES;
    // curves that leave every level as it is cost no lookup
    composite.curves = m_bIdentity ? nullptr : m_Table;
    composite.saturation = GetFloat("saturation");
}

void ColorCurvesEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

bool ColorCurvesEffect::ReadOwnField(const std::string& key, const nlohmann::json& value, std::string& error,
                                     bool& bHandled)
{
    const char* names[3] = {"red", "green", "blue"};
    const auto it = std::find(std::begin(names), std::end(names), key);
    // A key that is no curve is not an error: it returns true with bHandled false.
    bHandled = it != std::end(names);
    if (!bHandled)
        return true;
    std::vector<glm::vec2> points;
    bool ok = value.is_array() && !value.empty();
    for (size_t i = 0; ok && i < value.size(); ++i)
    {
        const nlohmann::json& p = value[i];
        ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
        if (ok)
            points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    // The position in names is the channel number, so the two orders must match. SetCurve adds the
    // range check, and on failure the old curve stays.
    if (!ok || !SetCurve(static_cast<int>(it - std::begin(names)), std::move(points)))
    {
        error = "\"" + key + "\" must be an array of [x, y] points, each in 0..1";
        return false;
    }
    return true;
}

} // namespace engine
