#pragma once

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

    class CNoiseAnim
    {
    public:
        enum eTYPE : int
        {
            NONE = 0,
            NORMAL = 1,
        };
        struct sParam
        {
            float m_GrainIntensityMin = 0.0f;
            float m_GrainIntensityMax = 0.0f;
            float m_GrainSize = 0.0f;
            float m_ScratchMin = 0.0f;
            float m_ScratchMax = 0.0f;
        };

        explicit CNoiseAnim(CCameraGUI3D* camera);
        sParam GetNowParam() const;
        void SetAnim(eTYPE type, const sParam& start, const sParam& end, float time);
        void DefaultAnim(float time);
        void SetScratchParam(float min, float max);
        void Clear();
        void Update();

        CCameraGUI3D* m_Camera;
        eTYPE m_Type = NONE;
        float m_Time = 0.0f;
        float m_TimeMax = 0.0f;
        sParam m_Start, m_End, m_Base;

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
