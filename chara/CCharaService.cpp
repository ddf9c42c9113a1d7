// Services of the action bodies: howls, ground breaks, the HUD gauge snap, exclamation markers,
// the one-time tutorial triggers and the teleport.
#include "chara/CChara.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndBulletGauge.h"
#include "hud/CGIndPlayerHUD.h"
#include "hud/CGIndScreenManager.h"
#include "hud/CGIndTutorial.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace
{
glm::quat RotationOf(const CChara& c)
{
    const engine::Transform* t = c.GetTransform();
    // A character without a transform counts as unrotated; glm's constructor takes w first.
    return t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A trigger seen once per saved game; with mission 1 cleared its tutorial is marked as seen first.
void CheckTutorialTrigger(CGameFlags::eFLAG flag)
{
    if (!CGameManager::GetInstance())
        return;
    CGameData& game = CGameManager::GameData();
    // The flag set at the end makes this return on later calls, so the tutorial is marked at most
    // once per flag.
    if (game.GetFlag(flag))
        return;
    if (CGameManager::MissionScoreBoard().IsMissionClear(1))
        CGIndTutorial::SetTutorialLookFlag(static_cast<int>(flag));
    game.SetFlag(flag, true);
}
} // namespace

void CChara::_EFT_Howling(const std::string& node, const glm::vec3& ofs, int)
{
    SHAKE_L();
    const glm::quat rot = RotationOf(*this);
    // Created at the bare node position; the offset goes only into the link to the body node.
    if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::HOWLING, GetNodePos(node), rot))
        eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, ofs, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
}

void CChara::EFT_Howling(const std::string& node, const glm::vec3& ofs, int voiceId)
{
    _EFT_Howling(node, ofs, voiceId);
    // A voiceId of -1 means a howl without a voice.
    if (voiceId != -1)
        PlaySE(static_cast<eSoundID>(voiceId), false);
}

void CChara::EFT_Howling2(const std::string& node, const glm::vec3& ofs, int voiceId)
{
    _EFT_Howling(node, ofs, voiceId);
    // Plays at the node's position and passes voiceId on as it is, with no value reserved for
    // silence.
    CSoundManager::PlaySE(static_cast<eSoundID>(voiceId), GetNodePos(node), 1.0f, false, false, true);
}

CEffectInstance* CChara::EFT_GroundBreak(const glm::vec3& pos, bool bClearNormalZ)
{
    glm::vec3 normal;
    const glm::vec3 ground = GetGroundPosAndNormal(pos, normal);
    // Drops the depth part of the slope, so the effect tilts only within the x-y plane.
    if (bClearNormalZ)
        normal.z = 0.0f;
    glm::quat rot;
    // On a ceiling the normal is exactly opposite to up, and a turn from one to the other has no
    // single axis. The half turn about z is therefore given outright.
    if (std::abs(m_RollZ - 180.0f) < 0.01f && normal == glm::vec3(0.0f, -1.0f, 0.0f))
        rot = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    else
        rot = lib::libdef::Normal2Quaternion(normal, glm::vec3(0.0f, 1.0f, 0.0f));
    return CEffectManager::Create(CEffectManager::GROUND_BREAK, ground, rot);
}

void CChara::_EFT_GroundBreak(const std::string& node, bool bClearNormalZ)
{
    // The ground query starts one unit above the node, not at the node itself.
    EFT_GroundBreak(GetNodePos(node) + glm::vec3(0.0f, 1.0f, 0.0f), bClearNormalZ);
}

void CChara::ResetGaugePos()
{
    // The gauges belong to the pad-controlled character, so moving another one must not snap them.
    if (m_ControlMode != PAD)
        return;
    CGIndPlayerHUD::Warp();
    CGIndBulletGauge::Warp();
}

void CChara::SetExclamation(const glm::vec3& pos)
{
    CGIndScreenManager::CreateExclamation(this, pos, CGIndScreenManager::eINDID::EXCLAMATION);
}

void CChara::CheckTutorialOffset()
{
    CheckTutorialTrigger(CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_9);
}

void CChara::CheckTutorialNOffset()
{
    CheckTutorialTrigger(CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_10);
}

void CChara::SetPosHelper(const glm::vec3& pos)
{
    SetPos(pos);
    // Moved along with the position, so the jump does not look like a movement between two frames.
    // This and the position come before the physics, gauges and weapon are reset, so that those
    // start from the new place.
    m_OldPos = pos;
    PhysicsInit(true);
    ResetGaugePos();
    ResetWeapon();
}
