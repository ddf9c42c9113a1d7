#pragma once

#include "engine/render/ImageEffect.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine
{
class Material;
class Shader;
class Texture;
} // namespace engine

// Zoom blur around a screen point on the game camera: ramps up, holds and ramps down. An image
// effect of the camera's chain while it is on.
class CRadialBlur : public engine::Cloneable<CRadialBlur, engine::ImageEffect>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        START = 0,
        LOOP = 1,
        END = 2,
    };
    static constexpr const char* SHADER = "Hidden/RadialBlur";

    std::shared_ptr<engine::Shader> m_Shader;
    float m_BlurStrength = 2.0f;
    float m_BlurWidth = 0.0f;
    float m_BlurWidthRate = 0.0f;
    float m_CenterX = 0.5f, m_CenterY = 0.5f;
    float m_Time = 0.0f;
    float m_StartTime = 0.0f, m_LoopTime = 0.0f, m_EndTime = 0.0f;
    eSTEP m_Step = NONE;

    CRadialBlur();
    // strength is not used: the shader keeps m_BlurStrength.
    void SetBlur(const glm::vec2& center, float strength, float startTime, float loopTime, float endTime);
    void SetWidth(float width) { m_BlurWidthRate = width; }
    void Clear();
    // The blur's material; null without a shader.
    engine::Material* GetMaterial();
    // Writes the shader parameters for a frame of the given size (pixels).
    void ApplyParams(float screenW, float screenH);
    // One frame of the ramp by dt ticks (Update uses the tick count of the frame).
    void Step(float dt);

    void Start() override;
    void Update() override;
    void OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination) override;

    // The blur on the game camera's object, or null.
    static CRadialBlur* GetGameCameraBlur();
    // The screen point (pixels) of a world position through the game camera; false without one.
    static bool GameCameraScreenPoint(const glm::vec3& world, glm::vec2& out);
};

// Tinted monochrome look on the game camera.
class CMonoFilter : public engine::Cloneable<CMonoFilter, engine::ImageEffect>
{
public:
    enum eSHADER : int
    {
        MONO = 0,
    };
    static constexpr const char* SHADER = "Hidden/Mono";
    std::shared_ptr<engine::Shader> m_Sahder;
    glm::vec4 m_Color{1.0f};
    float m_Rate = 1.0f;

    CMonoFilter();
    void OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination) override;
    // Folds into the camera chain's final pass; at rate 0 it costs nothing.
    bool IsNeutral() const override { return m_Rate <= 0.0f; }
    uint32_t FoldParts() const override { return engine::ImageComposite::MONO; }
    void Fold(engine::RenderTexture& source, engine::ImageComposite& composite) override;
};

// Hands a layer texture (heat shimmer, glow) drawn by a companion camera to its material as
// "_Tex"; without one the frame passes unchanged.
class CLayerTextureFilter : public engine::ImageEffect
{
public:
    std::shared_ptr<engine::Shader> m_Sahder;
    std::shared_ptr<engine::Texture> m_LayerTexture;

    void OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination) override;

protected:
    CLayerTextureFilter(const char* shaderName, const char* fragmentSource);
};

class CShimmerFilter : public engine::Cloneable<CShimmerFilter, CLayerTextureFilter>
{
public:
    static constexpr const char* SHADER = "Hidden/Shimmer";
    CShimmerFilter();
};

class CGlowGUI3D : public engine::Cloneable<CGlowGUI3D, CLayerTextureFilter>
{
public:
    static constexpr const char* SHADER = "Hidden/GlowComposite";
    CGlowGUI3D();
};
