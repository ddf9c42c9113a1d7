#pragma once

#include "stage/CParamAnim.h"

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine
{
class CameraComponent;
class NoiseGrainEffect;
} // namespace engine

// The camera of the 3D GUI layer of menu screens (character and equipment previews, the skill
// tree): two framings and an animated film-noise effect. Whether the noise is on comes from its
// scene; the noise animations never switch it on.
class CCameraGUI3D : public engine::Cloneable<CCameraGUI3D>
{
public:
    enum eTYPE : int
    {
        NORMAL = 0,
        SKILL = 1,
    };

    // The film-noise effect's parameters, and their timed straight change.
    struct sNoiseParam
    {
        float m_GrainIntensityMin = 0.0f;
        float m_GrainIntensityMax = 0.0f;
        float m_GrainSize = 0.0f;
        float m_ScratchMin = 0.0f; // the scratch intensity range
        float m_ScratchMax = 0.0f;
        static sNoiseParam Lerp(const sNoiseParam& a, const sNoiseParam& b, float k);
    };
    class CNoiseAnim : public CParamAnim<sNoiseParam>
    {
    public:
        using sParam = sNoiseParam;

        explicit CNoiseAnim(CCameraGUI3D* camera);
        sParam GetNowParam() const;
        void SetAnim(eTYPE type, const sParam& start, const sParam& end, float time);
        void DefaultAnim(float time);
        void SetScratchParam(float min, float max);
        void Clear();
        void Update();

        CCameraGUI3D* m_Camera;

    private:
        void Write(const sParam& p) const;
    };

    std::unique_ptr<CNoiseAnim> m_NoiseAnim;
    glm::vec3 m_DefaultPos{0.0f};
    engine::WeakRef<engine::CameraComponent> m_Camera;

    CCameraGUI3D() = default;
    CCameraGUI3D(const CCameraGUI3D& other);
    ~CCameraGUI3D() override;

    void Awake() override;
    void Update() override;

    void Reset();
    void SetType(eTYPE type);
    // Screen height / width + 1 - 0.5625: 1 on a 16:9 screen, larger on taller ones.
    static float CalcUIExpandRate();
    // Switches the film noise off, whatever enable says.
    void EnablePostEffect(bool enable);
    engine::NoiseGrainEffect* GetNoise() const;
};
