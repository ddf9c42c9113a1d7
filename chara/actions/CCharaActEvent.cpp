// The states the field, the mission flow and the scripts put characters in: the carried flights of
// the auto-move zones, the re-pop, the respawn, the opening poses of each weapon set and the nine
// short event states that stage characters.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CWeapon.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndBulletGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using WS = CCharaData::eEQUIPWEAPONTYPE;
using EFT = CEffectManager::eEFTID;

constexpr float GRAVITY = -0.00786f;
constexpr float DEG2RAD = 0.017453292f;
// The float zone: rise speed, the drift toward the zone's centre and the float after leaving it.
constexpr float FLOAT_RISE = 0.075f, FLOAT_DRIFT_RATE = 17.5f, FLOAT_AFTER = 30.0f;
// The move zone: the flight's speed range and how the lever bends it. The speed changes by its
// step each tick (one frame at 60 a second), as the speeds it feeds move by ticks.
constexpr float MOVE_SPD = 0.125f, MOVE_SPD_MIN = 0.1f, MOVE_SPD_MAX = 0.2f, MOVE_SPD_STEP = 0.01f,
                MOVE_BEND = 0.045f, MOVE_MIN_FLIGHT = 16.0f;
// Ticks the move zone's slow rise lasts before the flight along the zone's angle begins.
constexpr float AUTOMOVE_TAKEOFF = 32.0f;

// Length of this frame in ticks, 1 at 60 frames a second. Timers and speed steps multiplied by it
// run alike at any frame rate.
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

bool Held(const CChara& c, ePAD bit)
{
    return CChara::tstFLG(c.m_Pad.normal, bit) != 0;
}

// Leaves the ground for a scripted flight.
void Lift(CChara& c)
{
    // Tested before SetFloat, while the flag still tells whether the character stood on the
    // ground. One already in the air gets no take-off offset.
    if (!c.tstPRGFLG(PRG::FLOAT))
        c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
    c.SetFloat();
}

// The start of an event row: posture and clip; the speeds the row does not name are 0.
void EventStart(CChara& c, int actFlag, const char* clip, bool aiWarpOff)
{
    c.setACTFLG(actFlag);
    if (c.tstACTFLG(ACT::FLOAT))
        c.SetFloat();
    if (aiWarpOff)
        c.orNOTFLG(NOT::AIWARP);
    c.PlayAnim(clip, 1.0f, 0.0f);
    // Clears the speeds last, so a state that wants its own, such as the dive of ActEvent2, must
    // set them after this call. The same goes for m_FloatDirXSpd, which ActEvent5 and ActEvent6
    // put back to 0.
    c.ResetSpdAll();
    c.m_FloatDirXSpd = 1.0f;
}

// A looping row: at the clip's end the state starts over.
bool LoopAtClipEnd(CChara& c, A self)
{
    // Goes through NextAction instead of replaying the clip, so the state's step 0, with its flags
    // and speeds, runs again on each round.
    if (c.IsAnimEnd(0))
        c.NextAction(self);
    return true;
}

bool KamaeAtClipEnd(CChara& c)
{
    if (c.IsAnimEnd(0))
        c.NextAction(A::KAMAE);
    return true;
}

// Whoever hides the trails must show them again: ActEvent7 does so just before it hands over to
// KAMAE.
void TrailsDraw(CChara& c, bool draw)
{
    c.SetWeaponLocusDraw(HAND::LEFT, draw);
    c.SetWeaponLocusDraw(HAND::RIGHT, draw);
    // The default weapon's blade (the one a missing clip falls back to) trails too; a character
    // has one only when both of its default parts are there.
    if (c.MotGfx(CChara::eMOTGFXTYPE::DST_WEAPON_L))
        if (CMotGfx2* r = c.MotGfx(CChara::eMOTGFXTYPE::DST_WEAPON_R))
            if (CWeapon* w = r->GetComponent<CWeapon>())
                w->SetLocusDraw(draw);
}
} // namespace

// ---------------------------------------------------------------- auto-move

bool CChara::ActAutoMove()
{
    // The zone's type picks the flight. Any other value moves nothing and simply holds the state.
    if (m_AutoMoveType == 1)
        ActAutoMove_FLOAT();
    else if (m_AutoMoveType == 0)
        ActAutoMove_MOVE();
    return true;
}

// Carries the character up at a steady speed while it drifts to the middle of the zone, keeps it
// rising for a while after it has left, then turns the state into a fall.
void CChara::ActAutoMove_FLOAT()
{
    switch (m_ActStep)
    {
    case 0:
    {
        Lift(*this);
        setACTFLG(ACT::FLOAT | ACT::ATTACK);
        orNOTFLG(NOT::TAKEON);
        setATKFLG(0);
        SetWeaponDefaultAnim();
        PlayAnim("automove_float", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        m_ScripteTmp[0] = 0;
        m_ScripteFTmp[0] = 0.0f;
        // Toward the zone's centre along X; level with it counts as behind.
        const float dx = m_AutoMoveBoxPos.x - GetPos().x;
        // X speeds count along the facing, so the test is mirrored for a reversed character. With
        // the centre 4 ahead, b is -0.001 and the drift 0.0175 forward; with it behind, both signs
        // flip and the character drifts backward.
        const bool behind = IsRev() ? dx >= 0.0f : dx <= 0.0f;
        const float b = behind ? 0.001f : -0.001f;
        SetXSpd(-FLOAT_DRIFT_RATE * b, 0.0f);
        m_ScripteFTmp[1] = b;
        m_FloatDirXSpd = 1.0f;
        SetYSpd(FLOAT_RISE, 0.0f);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        return;
    }
    case 1:
        // The flag in m_ScripteTmp[0] lets the brake start only once. The band is 0.2 wide and the
        // drift covers 0.0175 a tick, so ordinary frames cannot step over it.
        if (m_ScripteTmp[0] == 0 && std::abs(GetPos().x - m_AutoMoveBoxPos.x) <= 0.1f)
        {
            m_XAcc = m_ScripteFTmp[1]; // the drift stops after 17.5 ticks
            m_ScripteTmp[0] = 1;
        }
        if (IsAnimEnd(0))
            PlayAnim("automove_float_1", 1.0f, 0.0f);
        // The rise has no time limit of its own; it goes on for as long as the zone keeps
        // PRG::AUTOMOVE set.
        if (!tstPRGFLG(PRG::AUTOMOVE))
            m_ActStep = 2;
        return;
    case 2:
        if (IsAnimEnd(0))
            PlayAnim("automove_float_1", 1.0f, 0.0f);
        // Counts the ticks since the zone was left. The rise of 0.075 still runs, so 30 ticks add
        // about 2.25 in height.
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= FLOAT_AFTER)
            m_ActStep = 3;
        return;
    default:
        clrNOTFLG(NOT::TAKEON);
        setACTFLG(ACT::FLOAT);
        // The state numbers are written directly and not through NextAction, so the flags, speeds
        // and clip of the fall have to be set here as well.
        m_ActNo = m_ActNoOld = eACT::FALL;
        // Keeps the rise it had and only adds gravity, so the character slows over about 10 ticks
        // before it drops, without a jolt.
        SetYSpd(m_YSpd, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        PlayAnim("fall", 1.0f, 0.0f);
        m_FloatJumpNum = 0;
        return;
    }
}

// Lifts the character slowly, flies it along the zone's angle with the lever changing speed and
// height, then levels it out and lets it fall.
void CChara::ActAutoMove_MOVE()
{
    switch (m_ActStep)
    {
    case 0:
        Lift(*this);
        setACTFLG(ACT::FLOAT | ACT::ATTACK);
        orNOTFLG(NOT::TAKEON);
        setATKFLG(0);
        SetWeaponDefaultAnim();
        PlayAnim("automove", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        SetXSpd(0.0f, 0.0f);
        // Over the 32 ticks of the take-off this climbs about 1.1 and slows from 0.05 to 0.018.
        SetYSpd(0.05f, -0.001f);
        m_ActTakeOnRev = eACT::AUTOMOVE;
        m_ActStep = 1;
        return;
    case 1:
        if (!IsActionTime(AUTOMOVE_TAKEOFF))
            return;
        // Tilts the body to the line of flight, mirrored for a reversed character. Step 2 turns it
        // back to the floor's roll when the flight ends.
        SetBaseRot(IsRev() ? -m_AutoMoveAngle : m_AutoMoveAngle);
        // The three slots hold, in order, the flight speed, its change per tick and the ticks
        // flown so far.
        m_ScripteFTmp[0] = MOVE_SPD;
        m_ScripteFTmp[1] = 0.0f;
        m_ScripteFTmp[2] = 0.0f;
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
    {
        // Both conditions are needed: a zone flag that drops early does not end the flight until
        // more than 16 ticks have been flown.
        if (m_ScripteFTmp[2] > MOVE_MIN_FLIGHT && !tstPRGFLG(PRG::AUTOMOVE))
        {
            PlayAnim("automove_1", 1.0f, 0.0f);
            SetBaseRot(GetFloorRoll(false));
            // The forward speed of the last flight frame is kept and only braked, so the character
            // glides out while the closing clip plays.
            m_XAcc = -0.002f;
            SetYSpd(0.0f, 0.0f);
            m_ActStep = 3;
            return;
        }
        float& spd = m_ScripteFTmp[0];
        float& step = m_ScripteFTmp[1];
        // There is no neutral: without BACK the speed always climbs, from 0.125 to the 0.2 limit
        // in about 8 ticks.
        step = Held(*this, ePAD::BACK) ? -MOVE_SPD_STEP : MOVE_SPD_STEP;
        // The step at the end of a frame may carry the speed past a limit, say 0.195 to 0.205.
        // Clamping before the speed is used keeps the flight itself within 0.1 to 0.2.
        if (spd < MOVE_SPD_MIN || spd > MOVE_SPD_MAX)
        {
            spd = std::clamp(spd, MOVE_SPD_MIN, MOVE_SPD_MAX);
            step = 0.0f;
        }
        // The sign turns the climb around for a reversed character: at 30 degrees and 0.2, one
        // facing forward gets 0.173 ahead and 0.1 up, a reversed one 0.173 ahead and 0.1 down, so
        // both follow the same line.
        const float a = (IsRev() ? -m_AutoMoveAngle : m_AutoMoveAngle) * DEG2RAD;
        m_XSpd = std::cos(a) * spd;
        m_YSpd = std::sin(a) * spd;
        m_FloatDirXSpd = 1.0f;
        spd += step * Dt();
        // The vertical speed is worked out afresh each frame, so the bend does not add up: a climb
        // of 0.1 becomes 0.145 while UP is held and returns to 0.1 on release. UP and DOWN
        // together cancel out.
        if (Held(*this, ePAD::UP))
            m_YSpd += MOVE_BEND;
        if (Held(*this, ePAD::DOWN))
            m_YSpd -= MOVE_BEND;
        m_ScripteFTmp[2] += Dt();
        return;
    }
    case 3:
        if (!IsAnimEnd(0))
            return;
        clrNOTFLG(NOT::TAKEON);
        setACTFLG(ACT::FLOAT);
        m_FloatDirXSpd = 1.0f;
        SetYSpd(0.0f, GRAVITY);
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 4;
        return;
    default: return; // the landing keeps the state; on the ground the locomotion takes over
    }
}

// ---------------------------------------------------------------- re-pop and respawn

bool CChara::ActRePop()
{
    NextAction(eACT::KAMAE);
    return true;
}

// Lies down for 60 ticks, gets up, and on the last frame of the wake-up queues the tutorial if it
// is due and returns to KAMAE.
bool CChara::ActRespawn()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::WAKEUP);
        PlayAnim("down", 1.0f, 0.0f);
        PlaySE(eSoundID::SHOCK, false);
        CSoundManager::PlaySE(eSoundID::VREVIVAL, GetPos(), 0.5f, false, false, true);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(60.0f))
            return true;
        setACTFLG(ACT::STAND | ACT::WAKEUP);
        PlayAnim("wakeup", 1.0f, 0.0f);
        PlayVoice(eVOICEID::WAKEUP);
        m_ActStep = 2;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        // The tutorial concerns a limited number of respawns, so it is skipped when they are
        // unlimited or no scene manager exists. The flag in the game data keeps it from being
        // queued a second time.
        if (const CSceneManager* sm = CSceneManager::GetInstance();
            sm && sm->m_RespawnNum != CSceneManager::RESPAWN_UNLIMITED)
        {
            CGameData& gd = CGameManager::GameData();
            if (!gd.GetFlag(CGameFlags::eFLAG::TUTORIAL_RESPAWN) && CSceneManager::PlayTutorial())
            {
                CSceneManager::AddTutorial(CStringParam::eSTRING::TUTORIAL_TITLE_RESPAWN_1);
                gd.SetFlag(CGameFlags::eFLAG::TUTORIAL_RESPAWN, true);
            }
        }
        m_Muteki = 120.0f; // two seconds to get clear
        NextAction(eACT::KAMAE);
        return true;
    }
}

// ---------------------------------------------------------------- opening poses

bool CChara::ActStartup1()
{
    const WS set = Param().m_EquipWeaponType;
    const int rightWeapon = RightWeaponMotGfxType();
    const int leftWeapon = eMOTGFXTYPE::WEAPON_L + 2 * Param().m_CurrentWeaponSlot;
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::STAND | ACT::ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        // The long sword gets no attack window; its pose only plays reload sounds in the switch
        // below.
        if (set == WS::LONGSWORD)
            SetWeaponDefaultAnim();
        else
        {
            // The pose runs the window bookkeeping without a sphere.
            setATKFLG(ATK::POW_W);
            SetAttackTime(43.0f, 45.0f);
            if (set == WS::ARROW)
                PlayMotGfxAnim(leftWeapon, "shot1", 1.0f, 0.0f, false);
            else
                SetWeaponDefaultAnim();
        }
        m_ActStep = 1;
        return true;
    }
    switch (set)
    {
    case WS::SHURIKEN:
        // Each step can be passed only in order, so "close" always follows "open", and the pose
        // cannot end before step 3 even if its clip is already over.
        if (m_ActStep == 1 && IsActionTime(6.0f))
        {
            PlayMotGfxAnim(rightWeapon, "open", 1.0f, 0.0f, false);
            m_ActStep = 2;
        }
        if (m_ActStep == 2 && IsActionTime(145.0f))
        {
            PlayMotGfxAnim(rightWeapon, "close", 1.0f, 0.0f, false);
            m_ActStep = 3;
        }
        return m_ActStep == 3 ? KamaeAtClipEnd(*this) : true;
    case WS::ARROW:
        if (m_ActStep == 1 && IsActionTime(14.0f))
            m_ActStep = 2;
        if (m_ActStep == 2)
        {
            // Until tick 65 the bow's "shot1_2" clip is started again whenever the weapon's
            // current clip ends. With no left weapon the replay is skipped, but the ticks still
            // move the pose on.
            if (IsActionTime(65.0f))
                m_ActStep = 3;
            else if (const CMotGfx2* w = MotGfx(leftWeapon); w && w->IsAnimEnd(0))
                PlayMotGfxAnim(leftWeapon, "shot1_2", 1.0f, 0.0f, false);
        }
        if (m_ActStep == 3 && IsActionTime(117.0f))
        {
            PlayMotGfxAnim(leftWeapon, "close", 1.0f, 0.0f, false);
            m_ActStep = 4;
        }
        return m_ActStep == 4 ? KamaeAtClipEnd(*this) : true;
    case WS::LONGSWORD:
    {
        static constexpr float RELOADS[] = {12.0f, 41.0f, 76.0f};
        // The step doubles as the index, step 1 reading entry 0. The range test must stay first,
        // as step 4 would read past the table. These are sound and shake alone; the magazine is
        // not touched.
        if (m_ActStep >= 1 && m_ActStep <= 3 && IsActionTime(RELOADS[m_ActStep - 1]))
        {
            PlaySE(eSoundID::RELOAD, false);
            SHAKE_S();
            ++m_ActStep;
        }
        return m_ActStep == 4 ? KamaeAtClipEnd(*this) : true;
    }
    default:
        // For the remaining weapon sets the end of the clip counts only from tick 60 on.
        if (m_ActStep == 1 && IsActionTime(60.0f))
            m_ActStep = 2;
        return m_ActStep == 2 ? KamaeAtClipEnd(*this) : true;
    }
}

bool CChara::ActStartup2()
{
    return true; // held until something else replaces it
}

// ---------------------------------------------------------------- event states

bool CChara::ActEvent1()
{
    if (m_ActStep == 0)
    {
        EventStart(*this, ACT::FLOAT | ACT::ATTACK, "event1", true);
        m_ActStep = 1;
        return true;
    }
    return LoopAtClipEnd(*this, eACT::EVENT1);
}

bool CChara::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        EventStart(*this, ACT::FLOAT | ACT::ATTACK, "event1", true);
        // A dive forward and down.
        SetXSpd(0.32f, 0.0f);
        // Equal speeds ahead and down make a dive of 45 degrees with no acceleration.
        SetYSpd(-0.32f, 0.0f);
        // Names itself for the landing, so that step 1 is still running when PRG::FLOAT clears and
        // can play the impact.
        m_ActTakeOnRev = eACT::EVENT2;
        m_ActStep = 1;
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(ACT::STAND | ACT::ATTACK);
        orPRGFLG(PRG::FITFLOOR);
        PlayAnim("backstep_1", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        CEffectManager::Create(EFT::GROUND_BREAK, GetPos(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PlaySE(eSoundID::DOWN, false);
        m_ActStep = 2;
        return true;
    default: return KamaeAtClipEnd(*this);
    }
}

bool CChara::ActEvent3()
{
    if (m_ActStep == 0)
    {
        EventStart(*this, ACT::STAND | ACT::ATTACK, "event3", true);
        m_ActStep = 1;
        return true;
    }
    return LoopAtClipEnd(*this, eACT::EVENT3);
}

bool CChara::ActEvent4()
{
    if (m_ActStep == 0)
    {
        EventStart(*this, ACT::STAND | ACT::ATTACK, "event4", true);
        m_ActStep = 1;
        return true;
    }
    return KamaeAtClipEnd(*this);
}

bool CChara::ActEvent5()
{
    if (m_ActStep == 0)
    {
        EventStart(*this, ACT::STAND | ACT::ATTACK, "event5", false);
        m_FloatDirXSpd = 0.0f;
        m_ActStep = 1;
        return true;
    }
    return LoopAtClipEnd(*this, eACT::EVENT5);
}

bool CChara::ActEvent6()
{
    switch (m_ActStep)
    {
    case 0:
        EventStart(*this, ACT::STAND | ACT::ATTACK, "event6", false);
        m_FloatDirXSpd = 0.0f;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(180.0f))
            return true;
        // Only the fourth component changes, from 0.5 to 0 in 30 ticks. Started at 180, it is done
        // at 210, when the next step marks the character for removal; the two times have to be
        // changed together.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 30.0f,
                               0.0f, false);
        m_ActStep = 2;
        return true;
    default:
        if (IsActionTime(210.0f))
            orFLG(FLAG::DESTROY);
        return true;
    }
}

bool CChara::ActEvent7()
{
    switch (m_ActStep)
    {
    case 0:
        EventStart(*this, ACT::FLOAT | ACT::ATTACK, "event7", false);
        TrailsDraw(*this, false);
        // Has to follow EventStart, which zeroes the speeds. The character drops from rest under
        // gravity.
        SetYSpd(0.0f, GRAVITY);
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ActTakeOnRev = eACT::EVENT7;
        m_ActStep = 1;
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        PlayAnim("event7_1", 1.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        EFT_GroundBreak(GetPos(), true);
        PlaySE(eSoundID::DOWN, false);
        m_ActStep = 2;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        TrailsDraw(*this, true);
        NextAction(eACT::KAMAE);
        return true;
    }
}

bool CChara::ActEvent8()
{
    switch (m_ActStep)
    {
    case 0:
        if (!IsSquad())
            PlaySE(eSoundID::JUMP, false);
        PlayJumpVoice();
        setACTFLG(ACT::FLOAT);
        SetFloat();
        PlayAnim("jump", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetTakeOnOffset(FOOT_OFFSET, false);
        // Gravity uses this up in about 27 ticks, which makes the jump roughly 2.9 high.
        SetYSpd(0.215f, GRAVITY);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        return true;
    case 1:
        if (IsAnimEnd(0))
        {
            PlayAnim("fall", 1.0f, 0.0f);
            m_ActStep = 2;
        }
        return true;
    default: return true; // the landing ends it
    }
}

bool CChara::ActEvent9()
{
    if (m_ActStep == 0)
    {
        // Captured: the screen turns grey and blurred.
        CCameraHelper::EnableMonoPostEffect(true, glm::vec4(0.5686275f, 0.5686275f, 0.5686275f, 1.0f));
        CCameraHelper::EnableBlurePostEffect(true);
        CCameraHelper::SetTorchLightFilterBaseRate(0.75f);
        setACTFLG(ACT::STAND | ACT::DAMAGE);
        orNOTFLG(NOT::GAUGE);
        PlayAnim("event9", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        SetXSpd(0.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        CGIndBulletGauge::SetEnabled(false);
        m_ActStep = 1;
        return true;
    }
    // Replays the clip directly, not through NextAction, so the screen effects and flags of step 0
    // are set just once.
    if (IsAnimEnd(0))
        PlayAnim("event9", 1.0f, 0.0f);
    return true;
}
