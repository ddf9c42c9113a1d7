#pragma once

#include "stage/CCamera.h"
#include "stage/CCameraGUI3D.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine
{
class Camera;
class GameObject;
class RectTransform;
} // namespace engine

// Null-safe facade over the game camera, the GUI camera and the torch-light filter: each operation looks its target up
// when called and does nothing, or answers a neutral value, when it is missing, so callers need no checks of their own.
class CCameraHelper
{
public:
    // Camera state and movement.
    static void orFLG(int flag);
    static void clrFLG(int flag);
    static void Reset();
    static void SetState(CCamera::eSTATE state);
    static void ClearPGCamera();
    static void SetPGCameraType(CCamera::ePGCAMTYPE type, float time);
    static CCamera::ePGCAMTYPE GetPGCameraType();
    static void SetPGCameraParam(int param0, uint32_t param1);
    static void SetPGCameraParamVec(const glm::vec3& vec);
    static void PlayAnim(const std::string& animName);
    static void StopAnim();
    static bool IsAnimEnd();
    static void SetFollowId(int id);
    static void SetPos(const glm::vec3& pos);
    static void SetRot(const glm::quat& rot);
    static void SetFov(float fov);
    static void SetBackGroundColor(const glm::vec4& col);

    // Post effects. EnablePostEffect also switches the GUI camera's film noise off (for true too).
    static void EnablePostEffect(bool enable);
    static void EnableNoiseEffect(bool enable);
    // -1 switches the game camera's reverb zone off; any other value switches it on (always the cave room).
    static void SetReverbZone(int reverb);
    static void EnableBaseMenuPostEffect(bool enable, const glm::vec4& col);
    static void EnableMonoPostEffect(bool enable, const glm::vec4& color);
    static void EnableBlurePostEffect(bool enable);
    static void EnableTitlePostEffect();
    static void ClearTiltShiftHdr();
    using VignettingParam = CCamera::CVignettingAnim::sParam;
    static void VignettingDefaultAnim(float time);
    static void VignettingSetAnim(CCamera::CVignettingAnim::eTYPE type, const VignettingParam& start,
                                  const VignettingParam& end, float time);
    static VignettingParam VignettingGetDefaultParam();
    static VignettingParam VignettingGetNowParam();
    static void ChromaticAberrationDefaultAnim(float time);
    static void ChromaticAberrationSetAnim(CCamera::CVignettingAnim::eTYPE type, const VignettingParam& start,
                                           const VignettingParam& end, float time);
    static VignettingParam ChromaticAberrationGetDefaultParam();
    static VignettingParam ChromaticAberrationGetNowParam();
    using NoiseParam = CCameraGUI3D::CNoiseAnim::sParam;
    static void NoiseDefaultAnim(float time);
    static void NoiseSetAnim(CCameraGUI3D::CNoiseAnim::eTYPE type, const NoiseParam& start, const NoiseParam& end,
                             float time);
    static NoiseParam NoiseGetDefaultParam();
    static NoiseParam NoiseGetNowParam();
    static void SetNoiseScratchParam(float min, float max);
    static void SetShimmerWorldCameraObjectActive(bool bActive);

    // Shake of the game camera at a world point: full strength up to 10 units from the followed
    // character, falling to half just below 15, none from 15 on; unscaled without a followed character.
    static void SetShakePlayerDistRate(const glm::vec3& center, const glm::vec3& shake, const glm::vec3& startdeg,
                                       const glm::vec3& adddeg, const glm::vec3& subrate, float time);

    // GUI camera and screen helpers.
    static void SetGUIType(CCameraGUI3D::eTYPE type);
    static void SetGUI3DPos(const glm::vec3& camPos);
    static float CalcUIExpandRate();
    static engine::CameraComponent* GetCamera2D();
    static engine::CameraComponent* GetUICamera();
    // pos as the game camera sees it, in the local space of rt's parent rectangle; (0, 0) without
    // rt, its parent, or a game camera (logged once).
    static glm::vec2 _CalcWorldToCanvas(engine::RectTransform* rt, const glm::vec3& pos, const engine::Camera* cam);
    static void CalcWorldToCanvas(engine::RectTransform* rt, const glm::vec3& pos, const engine::Camera* cam);

    // Radial blur on the game camera centred on a world point, unless the followed character is 15
    // or more away from it (or there is none).
    static void SetBlurPlayerDistRate(const glm::vec3& center, float strength, float startTime, float loopTime,
                                      float endTime, float width);
    static void ClearBlur();
    static void SetShimmerFilterEnable(bool bEnable);

    // Torch-light filter. Lights and the base rate change only while the filter is enabled.
    static void AddTorchLightFilter(engine::GameObject* obj, float min, float range);
    static void RemoveTorchLightFilter(engine::GameObject* obj);
    static void SetTorchLightFilterBaseRate(float rate);
    static void EnableTorchLightFilter(bool enable);
    // No light objects, base rate 0.7, then the filter and its late half off.
    static void ClearTorchLightFilter();
    // Rebuilds the darkness grid (bInit: the first, full build); works on a disabled filter too.
    static void UpdateTorchLightFilter(bool bInit);

    // The first GUI camera in the loaded scenes, searched anew on every call.
    static CCameraGUI3D* FindGUICamera();
};
