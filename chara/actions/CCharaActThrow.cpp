// The throws on the ground and in the air, the thrown victims' flights, and the grab hold: a
// victim held by a grabbing enemy is stabbed in a rhythm until it mashes free or is let go.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"

#include <algorithm>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using DMG = CChara::DMG_FLAG;
using E = CEquipData::eADDEFF;
using S = CSkillParamData;

// Vertical accelerations given to SetYSpd. The victims' one is the weaker of the two, so from
// equal lift-off speeds a victim stays up longer than a falling thrower.
constexpr float GRAVITY = -0.00786f;
constexpr float THROWN_GRAVITY = -0.00686f;
// The grab's rhythm: the first stab at tick 21, the held stabs every 19 ticks from tick 41.
constexpr float GRAB_FIRST_STAB = 21.0f, GRAB_HOLD = 41.0f, GRAB_STAB_EVERY = 19.0f;
// Presses and held stabs add to one counter, m_ScripteTmp[0]. With no mashing the stabs alone end
// the hold: at one tick a frame they come at ticks 41, 60, 79 and so on, and the tenth at 41 + 9 *
// 19 = 212. A frame with a fresh press counts once, however many buttons went down in it.
constexpr int GRAB_FREE = 10; // stabs and presses that end the hold
constexpr float GRAB_HOLD_TICKS = 10.0f;

// The thrower's scripted view and shake; only a pad-controlled thrower moves the camera.
void ThrowCamera(const CChara& c, bool view)
{
    if (c.m_ControlMode != CChara::PAD)
        return;
    CCamera* cam = CCamera::GetCamera();
    if (!cam)
        return;
    if (view)
    {
        // Cleared before the new type and counters are written, so that the clear cannot undo
        // them.
        cam->ClearPGCamera();
        cam->m_PGCameraType = CCamera::DESTROYATK;
        cam->m_PGCameraCounter = 28.0f;
        cam->m_PGCameraTime = 0.0f;
        cam->m_Flag |= CCamera::WARP;
    }
    // Runs for both values of view. ActThrow1 calls at ticks 10 and 38, the ticks at which
    // ActTDown1 plays its two blows, so the shakes and the blows must be moved together.
    cam->m_Shake.SetShake(glm::vec3(0.0f, 0.325f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                          glm::vec3(0.0f, 0.85f, 0.0f), 30.0f);
}

// The victim's damage clip of the grab, held 10 ticks at its keyframe 2.
void GrabClip(CChara& c, bool baseMtx)
{
    // The keyframe hold is set before the clip starts, in the same order as in ActTDown1.
    c.m_DmgAddKeyframeTimeIndex = 2;
    c.m_DmgAddKeyframeTime = GRAB_HOLD_TICKS;
    // The start of the hold passes false and the stabs pass true.
    if (baseMtx)
        c.PlayAnim("damage", 1.0f, 0.0f);
    else
        c.PlayAnimNotBaseMtxUpdate("damage", 1.0f, 0.0f);
}
} // namespace

// The thrower's half of the ground throw, paired with ActTDown1. m_ActStep moves on at fixed ticks
// and nothing here touches the victim, so the two bodies agree through their shared tick numbers
// alone.
bool CChara::ActThrow1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::THROW);
        PlayAnimNotBaseMtxUpdate("throw1", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        ThrowCamera(*this, true);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(38.0f))
            return true;
        ThrowCamera(*this, false);
        m_ActStep = 3;
        // Falling through lets a clip that is already over at tick 38 end the state in this same
        // frame.
        [[fallthrough]];
    default:
        if (IsAnimEnd(0))
            NextAction(eACT::KAMAE);
        return true;
    }
}

// The victim's half of ActThrow1: it stands until tick 10, takes the first blow, and is launched
// at tick 38.
bool CChara::ActTDown1()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(ACT::STAND | ACT::DAMAGE | ACT::TDOWN);
        const CMotGfx2* body = Body();
        // Bodies without an "e_stand" clip, or no body at all, fall back to "stand".
        PlayAnimNotBaseMtxUpdate(body && body->IsAnimation("e_stand") ? "e_stand" : "stand", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 1;
        return true;
    }
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        m_DmgAddKeyframeTimeIndex = 2;
        // The 34 ticks outlast the 28 between this blow and the launch at tick 38, so the pose is
        // still held when "fdamage" replaces it.
        m_DmgAddKeyframeTime = 34.0f;
        PlayAnim("damage", 1.0f, 0.0f);
        PlayDamageSE(eSoundID::BLOW1, GetPos(), false);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(38.0f))
            return true;
        setACTFLG(ACT::FLOAT | ACT::DAMAGE);
        SetFloat();
        PlayAnim("fdamage", 1.0f, 0.0f);
        PlayDamageSE(eSoundID::BLOW1, GetPos(), false);
        m_ActTakeOnRev = eACT::NONE; // lands in DOWNB
        SetTakeOnOffset(FOOT_OFFSET, false);
        SetXSpd(-0.035f, 0.0f);
        SetYSpd(0.195f, THROWN_GRAVITY);
        m_ActStep = 3;
        return true;
    // After the launch there is nothing left to time; the landing takes the victim out of the
    // state.
    default: return true;
    }
}

// The thrower's half of the air throw, paired with ActTDown2. It glides level with the victim,
// lets go at tick 39 and falls once its own clip is over.
bool CChara::ActThrow2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::THROW);
        setATKFLG(ATK::POW_S);
        orNOTFLG(NOT::BODY);
        PlayAnimNotBaseMtxUpdate("throw2", 1.0f, 0.0f);
        SetXSpd(0.055f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 1;
        return true;
    case 1:
        // The same tick at which ActTDown2 flings the victim.
        if (!IsActionTime(39.0f))
            return true;
        PlayAttackVoice(0, false);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.04f, -0.01f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        // Up to here vertical speed and acceleration were both zero, so the thrower kept its
        // height. Gravity starts with the fall.
        SetYSpd(0.0f, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        m_ActStep = 3;
        return true;
    default: return true; // the landing ends it
    }
}

// The victim's half of ActThrow2: carried level until tick 27, lifted until tick 39, then flung
// and handed over to FDAMAGE.
bool CChara::ActTDown2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::FLOAT | ACT::DAMAGE);
        orNOTFLG(NOT::BODY);
        PlayAnim("fdamage", 1.0f, 0.0f);
        m_ActTakeOnRev = eACT::NONE;
        SetTakeOnOffsetY(0.31f, true);
        SetXSpd(-0.02f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(27.0f))
            return true;
        // At -0.01 a tick, the 12 ticks to the fling take 0.12 off 0.15, so the victim is still
        // rising when it is flung.
        SetYSpd(0.15f, -0.01f);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(39.0f))
            return true;
        // Flung at 0.45, 15 degrees up and back, able to bounce off a wall.
        SetXSpd(-0.4346666f, 0.0f);
        // The pair is 0.45 * cos 15 = 0.43467 and 0.45 * sin 15 = 0.11647. A change of angle or
        // strength has to change both.
        SetYSpd(0.11646856f, THROWN_GRAVITY);
        clrNOTFLG(NOT::BODY);
        orDMGFLG(DMG::BUTT);
        NextAction(eACT::FDAMAGE);
        return true;
    default: return true;
    }
}

// Looks the grabber up by the id of the last one to deal damage, where 0 stands for nobody. The
// result may be null, so ActTDmgRev1 asks anew on each call and keeps no pointer between frames.
CChara* CChara::Grabber() const
{
    return m_LastDmgUniqueId ? GetObjectFromUniqueId(m_LastDmgUniqueId) : nullptr;
}

void CChara::ActTDmgRev1_Damage(CChara& g)
{
    const int power = AddThrowDamage(0.5f);
    // An exceeding victim takes the damage above but gets no added effect.
    if (tstPRGFLG(PRG::EXCEED | PRG::EXCEED2))
        return;
    E kind = E::NONE;
    switch (g.m_CodeTypeIndex)
    {
    case 0: kind = E::VAMPIRE; break;
    case 1: kind = E::PARALYSIS; break;
    case 2: kind = E::CONF; break;
    case 3: kind = E::DEFDOWN; break;
    default: break;
    }
    // The vampire hold is never resisted.
    if (kind != E::NONE && kind != E::VAMPIRE)
    {
        int anti = 0;
        S::eTYPE skill = S::PARALYSISRESIST;
        AddEffectResist(kind, *this, anti, skill);
        // Resisted from 100 upwards, or with a skill total of 4 or more: 99 with a total of 3
        // still lets the effect through.
        if (anti >= 100 || GetSkillTotalParam(skill) > 3)
            return;
    }
    SetAddEffect(0, kind, power, &g, g.GetNodePos(NODE_HEAD), glm::vec3(0.0f), true, false);
}

// Steps 0 to 3 place the victim, deal the first stab, wait, and repeat the stabs. Any other step
// plays out the clip and leaves. A grabber that is gone or has changed its action sends the victim
// to step 4 from any of them.
bool CChara::ActTDmgRev1()
{
    CChara* g = Grabber();
    // ATTACK1 is accepted just until the first stab; from step 2 on the grabber must have moved on
    // to ATTACK2.
    const auto holding = [&g](bool grabToo) {
        return g && (g->m_ActNo == eACT::ATTACK2 || (grabToo && g->m_ActNo == eACT::ATTACK1));
    };
    const float dt = lib::libdef::GetDeltaTimeCount();
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::DAMAGE | ACT::TDOWN);
        GrabClip(*this, false);
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        ResetSpdAll();
        m_DSpd = m_DAcc = m_BSpd = m_BAcc = 0.0f;
        PlayDamageVoice(eACT::DAMAGE);
        SetWeaponDefaultAnim();
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        if (!g || !g->GetTransform() || !GetTransform())
        {
            m_ActStep = 4;
            return true;
        }
        {
            const engine::Transform* gt = g->GetTransform();
            // Half a unit along the grabber's own X axis, turned with its rotation, so the spot is
            // right for either facing and on slopes.
            const glm::vec3 at = g->GetPos() + gt->GetRotation() * glm::vec3(0.5f, 0.0f, 0.0f);
            AddPos(at - GetPos(), false, true); // a hold, not a walk: through the grabber
            const glm::vec3 e = engine::Transform::QuatToEuler(gt->GetRotation());
            // The half turn in yaw makes the victim face the grabber, while the roll is copied so
            // both stand on the same surface.
            GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, e.y + 180.0f, e.z)));
            ForceTakeOn(true);
        }
        m_ActStep = 1;
        return true;
    case 1:
        if (!holding(true))
        {
            m_ActStep = 4;
            return true;
        }
        if (!IsActionTime(GRAB_FIRST_STAB))
            return true;
        GrabClip(*this, true);
        PlaySE(eSoundID::SLASH1, false);
        ActTDmgRev1_Damage(*g);
        m_ScripteFTmp[0] = 0.0f;
        m_ScripteTmp[0] = 0;
        m_ActStep = 2;
        return true;
    case 2:
        if (!holding(false))
        {
            m_ActStep = 4;
            return true;
        }
        if (!IsActionTime(GRAB_HOLD))
            return true;
        // Starting at the full interval makes the first held stab fall at once, in this frame, and
        // not 19 ticks later.
        m_ScripteFTmp[0] = GRAB_STAB_EVERY;
        m_ScripteTmp[0] = 0;
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (!holding(false))
        {
            m_ActStep = 4;
            return true;
        }
        m_ScripteFTmp[0] += dt;
        // Mashing: any lever or button newly pressed counts.
        if ((m_Pad.trigger & (ePAD::LEVER | ePAD::BUTTON)) != ePAD::NONE)
            ++m_ScripteTmp[0];
        // The count is tested first, so a press that makes it ten frees the victim without a
        // further stab, and without the push given below.
        if (m_ScripteTmp[0] < GRAB_FREE && m_ScripteFTmp[0] >= GRAB_STAB_EVERY)
        {
            GrabClip(*this, true);
            ActTDmgRev1_Damage(*g);
            PlaySE(eSoundID::SLASH1, false);
            m_ScripteFTmp[0] = 0.0f;
            if (++m_ScripteTmp[0] >= GRAB_FREE)
            {
                // The last stab throws the victim off.
                m_FloatDirXSpd = 1.0f;
                SetXSpd(-0.125f, 0.005f);
            }
        }
        if (m_ScripteTmp[0] >= GRAB_FREE)
        {
            clrDMGFLG(DMG::DMGREV);
            m_ActStep = 4;
        }
        return true;
    default:
        // A victim killed by a stab stays in the hold and goes to DEAD here, once the clip has
        // ended.
        if (IsAnimEnd(0))
            NextAction(IsDead() ? eACT::DEAD : eACT::KAMAE);
        return true;
    }
}
