/*
 * Drives the turrets mounted on a carrier: each turns towards the controlled character with a
 * damped speed and fires a laser, missiles or bullets, depending on its kind and the stage.
 * UpdateAIAction presses the attack button, ActAttack1 runs the timeline, and one of the three
 * Fire functions is called every frame until it reports that it is done. The carrier's body model
 * is the shared record of losses: a destroyed turret writes atlas overrides and node visibility
 * there through MarkSlot, and SlotState reads them back. Clearing a stage's slots also requests
 * the carrier's next action.
 */
#include "bosses/CCarrierTurret.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss014.h"
#include "bosses/CChara_Boss015.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <cmath>
#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using NOT = CChara::NOT_FLAG;
using PRG = CChara::PRG_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using ELEMENT = CEquipData::eELEMENT;
using ADDEFF = CEquipData::eADDEFF;
using FLAGS = CGameFlags;

constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float RAD2DEG = 57.29578f;
constexpr float DEG2RAD = 3.1415927f / 180.0f;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

glm::quat RollZ(float degrees)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, degrees));
}
} // namespace

// The leading number is the base, which decides the weapon: 1 fires the laser or, in a missile
// stage, missiles, and 2 fires bullets. It also decides which of the carrier's two node ranges the
// turret marks when it is lost.
const CCarrierTurret::sKind CChara_Boss014::KIND = {
    1, carrier_slots::BASE1_FIRST_ID, 1.0f, 115, 0.0f, 0.0f, carrier_slots::ATLAS_BASE1_BROKEN,
    {{420, 480}, {300, 420}, {240, 360}}};
const CCarrierTurret::sKind CChara_Boss015::KIND = {
    2, carrier_slots::BASE2_FIRST_ID, 0.7f, 90, 0.5f, 20.0f, carrier_slots::ATLAS_BASE2_BROKEN,
    {{240, 300}, {180, 240}, {120, 180}}};

carrier_slots::eSLOT carrier_slots::SlotState(const CMotGfx2& m, int b1, int b2, int k)
{
    // Visibility has to be tested before the atlases. MarkSlot leaves the broken atlas on the base
    // lost first when it hides the pair, so the other order would report a fully lost slot as half
    // lost. With b1 = 40, b2 = 60 and k = 2, the nodes are 42 and 62.
    if (!m.IsNodeVisibility(b1 + k) && !m.IsNodeVisibility(b2 + k))
        return eSLOT::LOST;
    if (!m.GetNodeOverriderAtlas(b1 + k).empty())
        return eSLOT::BASE1_LOST;
    if (!m.GetNodeOverriderAtlas(b2 + k).empty())
        return eSLOT::BASE2_LOST;
    return eSLOT::INTACT;
}

int CCarrierTurret::Slot() const
{
    // The ids of a kind run on from its first one, so first id + 3 is slot 3. An id outside the
    // range gives -1, for which MarkSlot leaves the carrier untouched.
    const int k = m_Id - m_Kind->m_FirstId;
    return k >= 0 && k < carrier_slots::SLOT_NUM ? k : -1;
}

// The value comes from the game data, not from the turret, so it can change during an attack.
// MarkSlot also uses it as the number of the first of the stage's two slots.
int CCarrierTurret::Stage()
{
    return CGameManager::GameData().GetVal(FLAGS::eVAL::BOSS013_ENEMYAPPNO);
}

float CCarrierTurret::AimAngle() const
{
    return engine::Transform::QuatToEuler(GetTransform()->GetRotation()).z;
}

// ---- Set-up ----

void CCarrierTurret::SetupAtkOperator()
{
    // Clearing first keeps a repeated set-up from adding the same row twice.
    m_AtkOperator.clear();
    AddAttackOperator(ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false);
    if (CMotGfx2* body = Body())
        body->SetViewClip(false);
    SetDamageCollision(NODE_MOVE, m_Kind->m_HitRadius, glm::vec3(0.0f));
    GetTransform()->SetRotation(RollZ(static_cast<float>(engine::Random::Global().Range(0, 360))));
    m_RenderQueueRev = m_Kind->m_RenderQueue;
}

// ---- The damped aim ----

void CCarrierTurret::UpdateAnySpd()
{
    if (!m_bAI)
        return;
    const float dt = Dt();
    if (m_CannonMoveInterval > 0.0f)
    {
        // The hold runs down by the frame time, and the frame that brings it to 0 or below already
        // turns again. With 2 left and frames of 1, the first frame stands still and the second
        // turns.
        m_CannonMoveInterval -= dt;
        if (m_CannonMoveInterval > 0.0f)
            return;
    }
    CChara* target = GetControlChara();
    if (!target)
        return;
    const glm::vec3 d = target->GetPos() - GetPos();
    if (d.x == 0.0f && d.y == 0.0f)
        return; // straight over it: no way to turn
    const float a0 = std::atan2(d.y, d.x);
    const glm::vec3 e = engine::Transform::QuatToEuler(GetTransform()->GetRotation());
    // atan2 gives radians while the Euler angles are in degrees, so the current angle is converted
    // for GapAngle and the result converted back.
    const float gap = lib::libdef::GapAngle(a0, e.z * DEG2RAD) * RAD2DEG;
    // This is the speed to settle at, in degrees per frame at 60 frames a second. During an attack
    // it is the kind's own value, and a value of 0 there eases the turret to a stop instead of
    // halting it at once.
    const float want = tstACTFLG(AF::ATTACK) ? m_Kind->m_AttackTurn : 1.0f;
    // The speed closes a part of its distance to the wanted one each frame: from 0 towards 1, a
    // frame of 1 brings it to TURN_DAMP. When the target changes sides, the old speed has to be
    // worked off before the turn reverses.
    if (gap > 0.0f)
        m_CannonMoveAngle += (want - m_CannonMoveAngle) * TURN_DAMP * dt;
    else if (gap < 0.0f)
        m_CannonMoveAngle += (-want - m_CannonMoveAngle) * TURN_DAMP * dt;
    // The speed is a frame's turn at 60 frames a second: a longer frame turns further.
    const float step = m_CannonMoveAngle * dt;
    // A step at least as large as the gap lands exactly on the target angle, which avoids
    // trembling around it: a gap of 0.4 with a step of 0.9 ends at a0. The speed itself is kept.
    const float z = std::abs(gap) <= std::abs(step) ? a0 * RAD2DEG : e.z + step;
    GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(e.x, e.y, z)));
}

// ---- AI ----

bool CCarrierTurret::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction() ||
           m_AI.m_ActionType != AT::NONE;
}

bool CCarrierTurret::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    // A reach of 0 or less means no limit. Otherwise the distance along x alone counts and must be
    // less than the reach: with 20, a target 19.9 away is attacked and one 20 away is not.
    if (!IsBusy() && (m_Kind->m_ReachX <= 0.0f || std::abs(target->GetPos().x - GetPos().x) < m_Kind->m_ReachX))
        m_AI.SetActionType(AT::ATTACK_S);
    // Once chosen, the attack is pressed on each call even if the target has since left the reach,
    // because the reach is tested just at the choice.
    if (m_AI.m_ActionType != AT::ATTACK_S)
        return true;
    m_Pad.normal |= ePAD::X;
    return false;
}

// ---- Action bodies ----

bool CCarrierTurret::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    // The stand clip is repeated by requesting KAMAE from within KAMAE.
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

// Has no end of its own: the clip is started again whenever it runs out and the result is true
// every time, so the turret stays here until another action is requested. ActEvent2 plays its clip
// once and goes on to KAMAE.
bool CCarrierTurret::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        orNOTFLG(NOT::AREANUM | NOT::GAUGE);
        PlayAnim("event1", 1.0f, 0.0f);
        AddActStep(1);
    }
    else if (IsAnimEnd(0))
        PlayAnim("event1", 1.0f, 0.0f);
    return true;
}

bool CCarrierTurret::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("event2", 1.0f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

// On the action clock, the sight and any charge effect start at 0, firing may begin at 60, step 2
// waits for 120 and the action ends at 240. The steps fall through, so a weapon that finishes late
// does not lose a further frame.
bool CCarrierTurret::ActAttack1()
{
    // Scratch slot 1 counts the time since the last shot. FireMissiles and FireBullets use the
    // same slot, so it has to be zeroed here before either runs.
    float& timer = m_ScripteFTmp[1];
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        // The sight is tied to this turret's unique id, by which DestoryCallback later removes it.
        if (CEffectInstance* e = EFT::Create(EFT::LASERSITE, GetNodePos(NODE_MOVE), IDENTITY))
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_CANNON_0, glm::vec3(0.0f), IDENTITY, 0);
        timer = 0.0f;
        // The stage picks the attack as it starts: a walk that moves the stage meanwhile leaves it be.
        m_bMissile = m_Kind->m_Base == 1 && IsMissileStage(Stage());
        if (m_Kind->m_Base == 1 && !m_bMissile)
        {
            const glm::vec3 muzzle = GetNodePos(NODE_CANNON_0);
            SE_CONVERGE(muzzle);
            if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, muzzle, GetTransform()->GetRotation()))
            {
                // The 60 ticks match the wait in FireLaser, so the charge ends as the ray appears.
                e->SetTime(60.0f, CEffectInstance::LOOP_OFF);
                e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_CANNON_0, glm::vec3(0.0f), IDENTITY, 0);
            }
        }
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!(m_Kind->m_Base == 2 ? FireBullets() : m_bMissile ? FireMissiles() : FireLaser()))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(120.0f))
            return true;
        // Base 1 stops turning for FIRE_HOLD from here; FireBullets starts the same hold itself
        // for base 2.
        if (m_Kind->m_Base == 1)
            m_CannonMoveInterval = FIRE_HOLD;
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsActionTime(240.0f))
            return true;
        NextAction(A::KAMAE);
        return true;
    }
}

bool CCarrierTurret::FireMissiles()
{
    float& timer = m_ScripteFTmp[1];
    if (!IsActionTime(60.0f))
        return false;
    if (IsActionTime(110.0f))
        return true;
    // The timer starts at 0 when firing opens at 60, so with frames of 1 the missiles leave at 80
    // and 100, and 110 ends the volley before a third. Subtracting 20 instead of zeroing carries
    // any excess over to the next shot.
    if (timer >= 20.0f)
    {
        if (CShotInstance* s = CShotManager::CreateInductorMech(this, ELEMENT::NONE, ADDEFF::NONE,
                                                                GetNodePos(NODE_CANNON_0), AimAngle(), 0.175f))
            s->m_bReflect = true;
        PlaySE(SE::MISSILE, false);
        timer -= 20.0f;
    }
    timer += Dt();
    return false;
}

// Fires once: it returns true in the call that creates the ray, and the caller then leaves the
// step. A ray that could not be created also counts as fired, so the attack does not hang.
bool CCarrierTurret::FireLaser()
{
    if (!IsActionTime(60.0f))
        return false;
    STOP_CONVERGE(0.0f);
    if (CShotInstance* s = CShotManager::CreateChargeRay(
            this, eWEAPONHANDTYPE::NONE, static_cast<ELEMENT>(m_BaseParam.GetDefAtkElement()),
            static_cast<ADDEFF>(m_BaseParam.GetDefAtkAddEff()), GetNodeGroundPos(NODE_CANNON_0), 0.0f, false, 0.75f,
            2.0f, false))
    {
        s->m_LinkFlag = CShotInstance::LINK_POS | CShotInstance::LINK_ROT;
        s->m_LinkMotGfxType = eMOTGFXTYPE::BODY;
        s->m_LinkNodeName = NODE_CANNON_0;
        // The link is applied straight away because the ray was created at the node's ground
        // position and has to sit on the cannon.
        s->UpdateLink();
    }
    return true;
}

bool CCarrierTurret::FireBullets()
{
    float& timer = m_ScripteFTmp[1];
    if (!IsActionTime(60.0f))
        return false;
    if (IsActionTime(120.0f))
    {
        m_CannonMoveInterval = FIRE_HOLD;
        return true;
    }
    // With frames of 1 the shots leave every 6 ticks from 66 to 114, nine in all, since the test
    // for 120 comes first. At most one shot leaves per call: a frame of 12 fires one on the next
    // call and leaves the other 6 owed to the call after.
    if (timer >= 6.0f)
    {
        engine::Random& rnd = engine::Random::Global();
        const float u = rnd.Range(-0.15f, 0.15f);
        const float w = rnd.Range(-0.15f, 0.15f);
        // Each bullet starts up to 0.15 off the muzzle in x and y, while its direction stays that
        // of the cannon.
        const glm::vec3 p = GetNodePos(NODE_CANNON_0) + glm::vec3(u, w, 0.0f);
        const glm::vec3 e = engine::Transform::QuatToEuler(GetTransform()->GetRotation());
        const glm::quat aim = RollZ(e.z);
        if (CShotInstance* s =
                CShotManager::Create(this, static_cast<ELEMENT>(m_BaseParam.GetDefAtkElement()),
                                     static_cast<ADDEFF>(m_BaseParam.GetDefAtkAddEff()), CShotManager::BULLET, p,
                                     IDENTITY, true))
        {
            s->GetGameObject()->GetTransform().SetRotation(aim);
            // The turret's rotation turns a vector along x into the flight direction, so a turret
            // rolled by 90 degrees shoots along y.
            s->m_Spd = GetTransform()->GetRotation() * glm::vec3(0.25f, 0.0f, 0.0f);
            s->SetWeaponAtkParam(eWEAPONHANDTYPE::NONE, this);
            // These values are written after SetWeaponAtkParam, so they stand whatever that call
            // fills in.
            s->m_AtkPowRate = 0.23f;
            s->m_TecPowRate = 0.23f;
            s->m_AtkAngle = 90.0f;
            s->m_AtkDir = e.y + 180.0f;
            s->m_AttackId = GetAttackId();
            s->m_Ref = 1;
            s->m_AtkFlag = ATK::POW_W | ATK::UKI | ATK::GRAZE;
            s->m_bIgnoreHitZPos = true;
            s->m_TimeMax = 120.0f;
        }
        EFT::Create(EFT::MUZUL_NORMAL, p, aim);
        PlaySE(SE::SHOT, GetPos(), 0.5f, false, false, 5.0f, 15.0f, true);
        timer -= 6.0f;
    }
    timer += Dt();
    return false;
}

bool CCarrierTurret::ActDead()
{
    // The blast, the sounds and the destroy flag belong to the first call alone; later calls just
    // keep the action alive.
    if (m_ActStep != 0)
        return true;
    glm::vec3 at = GetPos();
    if (CMotGfx2* body = Body())
    {
        const int move = body->GetNodeIndexFromName(NODE_MOVE, 0);
        // The fourth column of the world matrix is the node's position. Without a body or the
        // node, the blast falls back to the turret's own position.
        if (move >= 0)
            at = glm::vec3(body->GetWorldMatrix(move)[3]);
    }
    EFT::Create(EFT::EXPLOSION_S, at + glm::vec3(0.0f, 0.5f, 0.0f), IDENTITY);
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    CSoundManager::SetSeInstanceVolume(0.35f);
    PlaySE(SE::EXPLOSION1, false);
    CShotManager::ClearFromTargetCharaUniqueId(m_UniqueId);
    orFLG(FLAG::DESTROY);
    AddActStep(1);
    return true;
}

// ---- Destruction ----

void CCarrierTurret::DropRewards()
{
    const glm::vec3 p = GetNodePos(NODE_MOVE);
    DropDestoryGassCrystalFromPos(glm::vec3(p.x, p.y, 0.0f), 15.0f);
}

void CCarrierTurret::MarkSlot()
{
    CChara* carrier = GetObjectFromId(carrier_slots::CARRIER_ID);
    const int k = Slot();
    CMotGfx2* m = carrier ? carrier->Body() : nullptr;
    if (!m || k < 0)
        return;
    const int b1 = carrier->GetCannonBase1Idex();
    const int b2 = carrier->GetCannonBase2Idex();
    if (b1 < 0 || b2 < 0)
        return; // a carrier puppet without its slots (it logged so at its set-up)
    // With b1 = 40, b2 = 60 and slot 2, a base 2 turret has 62 as its own node and 42 as its
    // partner's.
    const int own = (m_Kind->m_Base == 1 ? b1 : b2) + k;
    const int partner = (m_Kind->m_Base == 1 ? b2 : b1) + k;
    // An empty atlas on the partner's node means that the partner has not been marked as lost. The
    // turret destroyed second finds it filled and takes the path that removes the slot.
    if (m->GetNodeOverriderAtlas(partner).empty())
    {
        // The partner still stands: only this base shows the loss.
        m->SetNodeOverrider(own, m, m_Kind->m_BrokenAtlas);
        return;
    }
    // Both turrets of the slot are gone: the slot goes and the hull behind it shows.
    const std::string hull = carrier_slots::NODE_HULL + std::to_string(k);
    m->SetNodeOverrider(m->GetNodeIndexFromName(hull, 0), m, carrier_slots::ATLAS_HULL_BROKEN);
    m->SetNodeVisibilityFromIdx(b1 + k, false);
    m->SetNodeVisibilityFromIdx(b2 + k, false);
    // The stage is cleared once its two base-1 slots are both gone, whichever was lost just now.
    const int v = Stage();
    // This has to follow the hiding above, or the slot lost just now would not count. Stage 2
    // looks at slots 2 and 3. A base-1 node is hidden here together with its partner, so both
    // turrets of each slot must be gone.
    if (!m->IsNodeVisibility(b1 + v) && !m->IsNodeVisibility(b1 + v + 1))
    {
        carrier->ActNoReq(A::EVENT1);
        CGameManager::GameData().SetFlag(FLAGS::eFLAG::BOSS013_ENEMYAPPOFF2, true);
    }
}

void CCarrierTurret::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    if (m_Kind->m_Base == 1)
    {
        // A turret can be destroyed in the middle of its charge, so the converge effect is stopped
        // here as well as in FireLaser.
        STOP_CONVERGE(0.0f);
        DropRewards();
    }
    // Base 1 drops its rewards before the slot is marked and base 2 after it, so for base 1 the
    // drop precedes any EVENT1 request to the carrier.
    MarkSlot();
    EFT::ClearCharaUniqueIdInstance(EFT::LASERSITE, m_UniqueId, false);
    if (m_Kind->m_Base == 2)
        DropRewards();
}
