#pragma once

#include "engine/render/ImageEffect.h"

#include <array>
#include <vector>

namespace engine
{

// Colour correction by one curve per channel and a saturation. A curve maps a channel's value
// (0..1) to a new one, straight between its points (sorted by x; flat before the first and after
// the last). Parameter: "saturation" (0 grey, 1 unchanged, above 1 stronger). Scene keys "red",
// "green", "blue": arrays of [x, y] points.
class ColorCurvesEffect : public Cloneable<ColorCurvesEffect, ImageEffect>
{
public:
    static constexpr const char* SHADER = "Engine/ImageEffect/ColorCurves";
    ColorCurvesEffect();
    ColorCurvesEffect(const ColorCurvesEffect& other);

    // channel 0 red, 1 green, 2 blue; false (nothing changes) for another channel, no points, or a
    // point outside 0..1.
    bool SetCurve(int channel, std::vector<glm::vec2> points);
    const std::vector<glm::vec2>& GetCurve(int channel) const { return m_Curves[static_cast<size_t>(channel)]; }
    // The curve's value at x.
    static float Evaluate(const std::vector<glm::vec2>& curve, float x);

    bool IsNeutral() const override;
    uint32_t FoldParts() const override;
    void Fold(RenderTexture& source, ImageComposite& composite) override;
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;

protected:
    bool ReadOwnField(const std::string& key, const nlohmann::json& value, std::string& error, bool& bHandled) override;

private:
    void RebuildTable();
    std::array<std::vector<glm::vec2>, 3> m_Curves;
    std::shared_ptr<Texture> m_Table;
    bool m_bIdentity = true; // every curve's table maps each value to itself
};

} // namespace engine
