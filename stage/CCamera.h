#pragma once

#include "stage/CParamAnim.h"
#include "stage/CShake.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h" // GetComponent in GetEffect
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class CShimmerFilter;

namespace engine
{
class CameraComponent;
class GameObject;
class ImageEffect;
class VignettingEffect;
class TiltShiftEffect;
} // namespace engine

class CCameraTarget;

// The game camera, on the main 3D camera. Every frame it decides where the camera stands: it
// follows a character with a smoothed, screen-aware rate and soft offsets, holds still, plays a
// camera clip or glides to a goal. It owns the three shakes, the one-shot effects and the
// post-effect animations, and recomputes the frustum planes and billboard matrix that the puppet
// renderer and the culling read. The field is 2.5D: the camera never turns by itself.
class CCamera : public engine::Cloneable<CCamera>
{
public:
    // A frustum plane: points p with dot(m_Normal, p) + m_Distance >= 0 are inside.
    struct sPlane
    {
        glm::vec3 m_Normal{0.0f};
        float m_Distance = 0.0f;
    };
    using CamPlaneArray = std::array<sPlane, 6>;

    // Scoped: FIX is also a FLAG bit.
    enum class eSTATE : int
    {
        FIX = 0,
        FIELD = 1,
        ANIM = 2,
        TARGETMOVE = 3,
        MOVE = 4,
        VERSUS = 5,
        FIELD2 = 6,
    };
    enum FLAG : int
    {
        WARP = 1,
        FIX = 2, // snap to the goal every frame while set
        NCLIP = 4,
        NDIROFFSET = 8,
        LATEUPDATE = 16,
    };
    enum eTGTMOVETYPE : int
    {
        NORMAL = 0,
        BRK = 1,
        ACC = 2,
    };
    enum ePGCAMTYPE : int
    {
        NONE = 0,
        CRT = 1,
        DESTROYATK = 2,
        LOOCKNODE = 3,
        SLOWZOOM = 4,
        SNIPE = 5,
        SLOWZOOMOUT = 6,
        ZOOMIN = 7,
    };

    // The vignetting effect's parameters that an instance drives, and their timed straight change.
    struct sVignettingParam
    {
        float m_Vignetting = 0.0f;
        float m_BlurredCorners = 0.0f;
        float m_BlureDistance = 0.0f;
        float m_ChromaticAberration = 0.0f;
        static sVignettingParam Lerp(const sVignettingParam& a, const sVignettingParam& b, float k);
    };
    class CVignettingAnim : public CParamAnim<sVignettingParam>
    {
    public:
        using sParam = sVignettingParam;
        enum eFLAG : int
        {
            VIGNETTING = 1,
            BLURREDCORNERS = 2,
            BLUREDISTANCE = 4,
            CHROMATICABERRATION = 8,
        };

        CVignettingAnim(CCamera* camera, int flag);
        sParam GetNowParam() const;
        void SetAnim(eTYPE type, const sParam& start, const sParam& end, float time);
        void DefaultAnim(float time);
        void Update();
        void Clear();

        CCamera* m_Camera;
        int m_Flag;
        bool m_bDefault = false;

    private:
        void Write(const sParam& p) const;
    };

    // The tilt-shift effect's blur area and maximum blur size, and their timed straight change.
    struct sTiltShiftParam
    {
        float m_BlurArea = 0.0f;
        float m_MaxBlurSize = 0.0f;
        static sTiltShiftParam Lerp(const sTiltShiftParam& a, const sTiltShiftParam& b, float k);
    };
    class CTiltShiftHdrAnim : public CParamAnim<sTiltShiftParam>
    {
    public:
        using sParam = sTiltShiftParam;

        explicit CTiltShiftHdrAnim(CCamera* camera);
        sParam GetNowParam() const;
        bool IsEnable() const;
        void Enable();
        void SetAnim(eTYPE type, const sParam& start, const sParam& end, float time);
        void DefaultAnim(float time);
        void Update();
        void Clear();

        CCamera* m_Camera;

    private:
        void Write(const sParam& p) const;
        void SetEnabled(bool bEnable) const;
    };

    // The CCamera of the engine's main camera, cached; null when the main camera carries none.
    // Without any main camera, the first CCamera in the scenes. Main thread only.
    static CCamera* GetCamera();
    static engine::WeakRef<CCamera> ms_MainCamera;

    static int orFLG(int& data, int flag) { return data |= flag; }
    static int andFLG(int& data, int flag) { return data &= flag; }
    static int xorFLG(int& data, int flag) { return data ^= flag; }
    static int clrFLG(int& data, int flag) { return data &= ~flag; }
    static int tstFLG(int data, int flag) { return data & flag; }

    // Field of view of every state change and reset.
    static constexpr float DEFAULT_FOV = 11.4f;

    engine::WeakRef<engine::CameraComponent> m_Camera;
    eSTATE m_State = eSTATE::FIELD;
    int m_Flag = WARP;
    int m_FollowId = -1;
    glm::vec3 m_FieldCameraOffset{0.0f, 1.5f, -30.0f};
    glm::vec3 m_FieldCrtCameraOffset{2.25f, 3.0f, -2.25f};
    glm::vec3 m_FieldCameraRotOffset{30.0f, 315.0f, 0.0f}; // kept with the camera; nothing reads it
    glm::vec3 m_FieldCameraZoom{0.0f};
    glm::vec3 m_FieldCameraZoom2{0.0f};
    float m_FieldCameraZoom2Time = 0.0f;
    glm::vec3 m_ClipMin{-100.0f};
    glm::vec3 m_ClipMax{100.0f};
    glm::vec3 m_BaseLockClipMin{-100.0f};
    glm::vec3 m_BaseLockClipMax{100.0f};
    glm::vec3 m_LockClipMin{-100.0f};
    glm::vec3 m_LockClipMax{100.0f};
    CShake m_Shake;
    CShake m_EnvShake;
    CShake m_ShakeRotZ; // its offset is Euler angles, degrees
    std::string m_PlayAnimName;
    float m_FloatCollOffset = 0.0f;
    float m_PlayerDirOffset = 0.0f;
    float m_PlayerTgtYOffset = 0.0f;
    float m_StateFieldTmpRateReturnTime = 0.0f;
    float m_StateFieldTmpRate = 0.05f;
    // Left, right, bottom, top, near, far. Replaced by a new array every frame, so a holder of the
    // old one keeps a consistent set; null until the first pass.
    std::shared_ptr<const CamPlaneArray> m_CamPlane;
    glm::mat4 m_BuildboardMtx{1.0f};
    // The projection the planes are cut from when the object has no engine camera.
    glm::mat4 m_ProjectionMtx;
    // A second camera whose object is switched off when the camera is created (by name).
    std::string m_CharaPreRenderCamName;
    engine::WeakRef<engine::VignettingEffect> m_Vignetting;
    bool m_bVignetting = false;
    std::string m_ShimmerWorldCameraObjectName;
    engine::WeakRef<engine::GameObject> m_ShimmerWorldCameraObject;
    // The heat-shimmer filter on the camera's own object, found when the camera is created.
    engine::WeakRef<CShimmerFilter> m_CShimmerFilter;
    CShimmerFilter* ShimmerFilter() const { return m_CShimmerFilter.Get(); }
    std::unique_ptr<CVignettingAnim> m_VignettingAnim;
    std::unique_ptr<CVignettingAnim> m_ChromaticAberrationAnim;
    std::unique_ptr<CTiltShiftHdrAnim> m_TiltShiftHdrAnim;
    ePGCAMTYPE m_PGCameraType = NONE;
    float m_PGCameraCounter = 0.0f;
    float m_PGCameraTime = 0.0f;
    int m_PGCameraParam0 = 0;
    uint32_t m_PGCameraParam1 = 0;
    glm::vec3 m_PGCameraParamVec{0.0f};
    eTGTMOVETYPE m_TgtMoveType = NORMAL;
    float m_TgtMoveTime = 0.0f;
    float m_TgtMoveTimeMax = 0.0f;
    glm::vec3 m_TgtMoveOffset{0.0f};
    bool m_bTgtMoveDirOffect = false;
    glm::vec3 m_TgtMoveStartPos{0.0f};
    float m_Aspect = 0.5625f;

    CCamera();
    CCamera(const CCamera& other);
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
    ~CCamera() override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Reset();
    void SetState(eSTATE state);
    CCameraTarget* GetFollowChara() const;
    void SetTargetMove(eTGTMOVETYPE type, const glm::vec3& offset, float time, bool bDirOffset);
    void SetMove(eTGTMOVETYPE type, const glm::vec3& pos, float time);
    bool IsMove() const { return m_State == eSTATE::MOVE && m_TgtMoveTime < m_TgtMoveTimeMax; }
    void PlayAnim(const std::string& animName);
    void StopAnim();
    bool IsAnimEnd() const;
    void SetFieldCameraZoom2(const glm::vec3& zoom, float time);
    void ClearFieldCameraZoom2();
    glm::vec3 CalcZommPos(const glm::vec3& tmpZoom) const;
    glm::vec3 CalcNormalCamera(CCameraTarget* chara, float rate, bool bDirOffset);
    void UpdateLockClip();
    void UpdateAspect();

    // One-shot effects and post effects.
    void SetPGCameraType(ePGCAMTYPE type, float time);
    void SetPGCameraParam(int param0, uint32_t param1);
    void SetPGCameraParamVec(const glm::vec3& vec);
    void ClearPGCamera();
    void EnablePostEffect(bool enable);
    void EnableBaseMenuPostEffect(bool enable, const glm::vec4& col);
    void EnableMonoPostFilter(bool enable, const glm::vec4& color);
    void EnableBlurePostEffect(bool enable);
    void EnableTitlePostEffect();

    // The per-frame pass (the ordinary update, or the late one with LATEUPDATE).
    void UpdateCamera();
    // Recomputes the planes and the billboard matrix from the object's transform.
    void UpdateCameraMatrices();
    // The six planes of a view-projection matrix (clip z from -w to w).
    static CamPlaneArray CalcFrustumPlanes(const glm::mat4& viewProj);
    // Whether a cube of that edge centred at pos is (at least partly) inside the planes.
    static bool IsBoxInPlanes(const CamPlaneArray& planes, const glm::vec3& pos, float edge);

    // The image effect of that kind on the camera's object, or null.
    template <class T>
    T* GetEffect() const
    {
        return GetComponent<T>();
    }

private:
    void UpdateField();
    void UpdateTargetMove();
    void UpdateMove();
    float CalcFieldRate(CCameraTarget* ch, float dt);
    glm::vec3 CalcPGCameraGoal(CCameraTarget* ch, float& rate);
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    void SetFov(float fov);
};
