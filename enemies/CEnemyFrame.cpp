/*
 * Holds the helpers that enemy kinds share: registering table rows and collision spheres, testing
 * the home area, placing ground effects and staging deaths. The functions keep no state of their
 * own; they act on the character passed in and on the global managers. BlowApart and BossBlast are
 * whole endings that raise DESTROY themselves. BeginDestroyDamage only opens a death, so the
 * calling body has to advance its own steps and raise the flag later.
 */
#include "enemies/CEnemyFrame.h"

#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <string>

namespace enemy_frame
{
void AddAttackOperators(CChara& chara, std::span<const sOperatorRow> rows)
{
    for (const sOperatorRow& r : rows)
        chara.AddAttackOperator(r.button, r.lever, r.act_flag, r.actno, r.cancel);
}

void AddBodySpheres(CChara& chara, std::span<const sSphere> spheres)
{
    for (const sSphere& s : spheres)
        chara.SetBodyCollision(s.node, s.radius, s.offset);
}

void AddDamageSpheres(CChara& chara, std::span<const sSphere> spheres)
{
    for (const sSphere& s : spheres)
        chara.SetDamageCollision(s.node, s.radius, s.offset);
}

void AddAttackSpheres(CChara& chara, std::span<const sSphere> spheres)
{
    for (const sSphere& s : spheres)
        chara.SetAttackCollision(s.node, s.radius, s.offset);
}

void SetCodeTypeIndex(CChara& chara, std::span<const std::string_view> codes)
{
    const std::string& code = chara.m_BaseParam.m_Code;
    // An empty code leaves m_CodeTypeIndex as it was, and so does a code that is not in the list.
    if (code.empty())
        return;
    for (size_t i = 0; i < codes.size(); ++i)
        if (code == codes[i])
        {
            chara.m_CodeTypeIndex = static_cast<int>(i);
            return;
        }
}

bool OutsideHome(const CChara& chara, const CChara& target, eHomeMeasure measure)
{
    // Both switches must be on for the area to count; otherwise nobody is ever outside.
    if (!chara.m_bActiveRange || !chara.m_bAIActiveRange)
        return false;
    const glm::vec3 home = chara.m_DefaultArrangementPos + chara.m_ActiveRangeOffset;
    const auto outside = [&](const glm::vec3& p) {
        // PLANE leaves out depth. With home at the origin and a radius of 5, the point (3, 3, 4)
        // is about 4.2 away in the plane and inside, but about 5.8 away in full and outside.
        const float d = measure == eHomeMeasure::PLANE ? glm::length(glm::vec2(p) - glm::vec2(home))
                                                       : glm::length(p - home);
        return d > chara.m_ActiveRangeRadius;
    };
    // One of the two being out is enough. Standing exactly on the radius still counts as inside.
    return outside(target.GetPos()) || outside(chara.GetPos());
}

void SmokeFoot(CChara& chara)
{
    chara.CreateEffectAtChara(CEffectManager::SMOKE_FOOT);
}

void SmokeDownUnder(CChara& chara, std::string_view node)
{
    CEffectManager::Create(CEffectManager::SMOKE_DOWN, chara.GetNodeGroundPos(node),
                           chara.GetTransform()->GetRotation());
}

void GroundBreakAt(CChara& chara, const glm::vec3& pos)
{
    glm::vec3 normal;
    const glm::vec3 ground = chara.GetGroundPosAndNormal(pos, normal);
    // Without its depth part the normal tilts the effect only within the x-y plane.
    normal.z = 0.0f;
    CEffectManager::Create(CEffectManager::GROUND_BREAK, ground,
                           lib::libdef::Normal2Quaternion(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void GroundBreak(CChara& chara)
{
    GroundBreakAt(chara, chara.GetPos());
}

void GroundBreakUnder(CChara& chara, std::string_view node)
{
    GroundBreakAt(chara, chara.GetNodePos(node));
}
void BlowApart(CChara& chara, glm::vec3 blastAt, std::span<const char* const> parts)
{
    chara.SetBossBreakDamageExplosion(blastAt);
    // An empty list breaks nothing. The 0 stands where CChara_FinishTarget passes the finisher's
    // id.
    for (const char* node : parts)
        chara.BreakParts(node, 0);
    if (CShotManager* shots = CShotManager::GetInstance())
        shots->ClearFromTargetCharaUniqueId(chara.m_UniqueId);
    chara.orFLG(CChara::FLAG::DESTROY);
}

void BossBlast(CChara& chara, const glm::vec3& at)
{
    // This quaternion is the identity, so the explosion ignores the way the character faces.
    CEffectManager::Create(CEffectManager::EXPLOSION_B, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CGIndPlayerGauge::SetShake();
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0.0f, 0.525f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                              glm::vec3(0.0f, 0.95f, 0.0f), 90.0f);
    CSoundManager::SetSeInstanceVolume(0.35f);
    chara.PlaySE(eSoundID::EXPLOSION2, false);
    // The item drops at the blast point, which need not be the character's own position.
    chara.DirectDropItem(at);
    if (CShotManager* shots = CShotManager::GetInstance())
        shots->ClearFromTargetCharaUniqueId(chara.m_UniqueId);
    chara.orFLG(CChara::FLAG::DESTROY);
}

void BeginDestroyDamage(CChara& chara)
{
    // Its own effects and shots are cleared first, so that nothing the death creates afterwards is
    // swept away with them.
    CEffectManager::ClearCharaUniqueIdInstance(chara.m_UniqueId);
    if (CShotManager* shots = CShotManager::GetInstance())
        shots->ClearCharaUniqueIdInstance(chara.m_UniqueId);
    chara.setACTFLG(CChara::ACT_FLAG::STAND | CChara::ACT_FLAG::DAMAGE | CChara::ACT_FLAG::TDOWN);
    // Takes it out of body and damage collision while the death plays.
    chara.orNOTFLG(CChara::NOT_FLAG::BODY | CChara::NOT_FLAG::DAMAGE);
    chara.PlayAnimNotBaseMtxUpdate("destroydamage", 1.0f, 0.0f);
    chara.ResetSpdAll();
}

} // namespace enemy_frame
