#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// Film grain and scratches, new every frame (drawn from the frame number, so a run repeats).
// Parameters: "grainIntensityMin", "grainIntensityMax" (each frame's grain strength is drawn from
// this range; 0.1 moves a pixel by up to a tenth of full brightness), "grainSize" (pixels per grain),
// "scratchIntensityMin", "scratchIntensityMax" (the range of the scratches' brightness; 0 for none).
class NoiseGrainEffect : public Cloneable<NoiseGrainEffect, ImageEffect>
{
public:
    static constexpr const char* SHADER = "Engine/ImageEffect/NoiseGrain";
    NoiseGrainEffect();
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;

    // A value in 0..1 from a frame number and a stream number; the same numbers give the same value.
    static float FrameRandom(int64_t frame, uint32_t stream);
};

} // namespace engine
