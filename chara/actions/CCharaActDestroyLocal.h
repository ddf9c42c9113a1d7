#pragma once

// What the finisher bodies share beyond the common frame: the postures, the close-up and node
// cameras, effects at a point with a turn and a scale, the victim looked up again.
#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

#include <string_view>

namespace destroy_frame
{
constexpr float GRAVITY = -0.00786f;
constexpr int GROUND = CChara::ACT_FLAG::THROW | CChara::ACT_FLAG::ATTACK | CChara::ACT_FLAG::STAND;
constexpr int AIR = CChara::ACT_FLAG::THROW | CChara::ACT_FLAG::ATTACK | CChara::ACT_FLAG::FLOAT;
constexpr float UNTIL_CHANGED = 99999.0f;

inline glm::quat RotationOf(const CChara& c)
{
    const engine::Transform* t = c.GetTransform();
    return t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

inline glm::quat Euler(float x, float y, float z)
{
    return engine::Transform::EulerToQuat(glm::vec3(x, y, z));
}

inline void CloseUp(float ticks)
{
    CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::DESTROYATK, ticks);
}

// The node camera's parameters on node of k's body puppet; the followed character is left alone.
inline void NodeCameraParam(const CChara& k, std::string_view node, const glm::vec3& ofs, float ticks)
{
    const CMotGfx2* body = k.Body();
    const int idx = body ? body->GetNodeIndexFromName(node, lib::libdef::MakeHash(node)) : -1;
    CCameraHelper::SetPGCameraParam(idx, 0);
    CCameraHelper::SetPGCameraParamVec(ofs);
    CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::LOOCKNODE, ticks);
    CCameraHelper::orFLG(CCamera::WARP);
}

// Follows k and frames its node at once.
inline void NodeCamera(const CChara& k, std::string_view node, const glm::vec3& ofs, float ticks)
{
    CCameraHelper::SetFollowId(k.m_Id);
    NodeCameraParam(k, node, ofs, ticks);
}

inline void CameraReset()
{
    CCameraHelper::ClearPGCamera();
    CCameraHelper::SetFollowId(-1);
}

inline CEffectInstance* Effect(int id, const glm::vec3& pos, const glm::quat& rot, float scale = 1.0f)
{
    CEffectInstance* e = CEffectManager::Create(id, pos, rot);
    if (e && scale != 1.0f)
        e->GetTransform()->SetLocalScale(glm::vec3(scale));
    return e;
}

// The victim by the unique id the start recorded; null once it is gone.
inline CChara* Victim(const CChara& c)
{
    return CChara::GetObjectFromUniqueId(c.m_LastAtkUniqueId);
}
// The victim by its id (the start may have made another character the victim).
inline CChara* Target(const CChara& c)
{
    return CChara::GetObjectFromId(c.m_DestroyAttackTargetId);
}

// The tick mark a body times its later steps from.
inline void Mark(CChara& c)
{
    c.m_ScripteFTmp[0] = c.m_ActionTime;
}
inline bool Since(const CChara& c, float ticks)
{
    return c.IsActionTime(c.m_ScripteFTmp[0] + ticks);
}

inline bool Landed(const CChara& c)
{
    return !c.tstPRGFLG(CChara::PRG_FLAG::FLOAT);
}

inline void Hide(CChara& c, bool hidden)
{
    if (hidden)
        c.SetForceUpdate();
    if (CMotGfx2* body = c.Body())
        body->SetDraw(!hidden);
}

// The end into KAMAE after 30 ticks of invincibility, leaving the camera as it is.
inline bool End(CChara& c)
{
    return c.DestroyAttackEnd();
}
} // namespace destroy_frame
