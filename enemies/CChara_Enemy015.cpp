/*
 * Walks a character that takes no part in fights between the ends of its home area, and plays its
 * scripted poses. When no type is set, UpdateAIAction_TYPE5 stores a goal in
 * m_AIEnemy015_AITargetPos; later updates turn towards it and walk until it is near. The idle,
 * walk and run bodies set the speeds that go with their clips. Several event bodies share
 * LoopAction or PoseThenHold, and those that end on a held pose keep returning true, so something
 * outside the body has to change the action.
 */
#include "enemies/CChara_Enemy015.h"

#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"

#include <array>
#include <cmath>
#include <string_view>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using AT = CChara::eACTIONTYPE;

// The order matters: the position in this list becomes m_CodeTypeIndex, so enemy015a gives 0 and
// enemy015d gives 3.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy015::CODE_ENEMY015A, CChara_Enemy015::CODE_ENEMY015B,
                                                   CChara_Enemy015::CODE_ENEMY015C, CChara_Enemy015::CODE_ENEMY015D};
// The walk is slow: the AI holds DIRLOCK with its lever, so the lever gives WALK and never RUN.
constexpr float WALK_SPD = 0.035f;
constexpr float RUN_START_SPD = 0.05f;
constexpr float RUN_START_ACC = 0.005f;
constexpr float RUN_SPD = 0.1f;
// Out of a run the stance slides on and eases out.
constexpr float RUN_END_ACC = -0.0025f;
// The gap between smoke puffs in a run, counted in the units of GetDeltaTimeCount.
constexpr float RUN_SMOKE = 13.0f;
constexpr float ARRIVED = 0.5f;
// EVENT4: the hold before the fade, and the fade's length before it leaves the field.
constexpr float EVENT4_FADE_AT = 180.0f;
constexpr float EVENT4_FADE = 30.0f;
// EVENT7 waits until the player is this near in x and y (depth ignored).
constexpr float EVENT7_NEAR = 4.0f;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
} // namespace

void CChara_Enemy015::SetupAtkOperator()
{
    // No rows and no spheres: buttons start nothing, it pushes nobody and nothing can hit it.
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

// ---- AI ----

bool CChara_Enemy015::UpdateAIAction()
{
    // The same routine runs whichever AI type is set.
    return UpdateAIAction_TYPE5();
}

bool CChara_Enemy015::UpdateAIAction_TYPE5()
{
    if (m_AI.m_ActionType == AT::NONE)
    {
        // The far end from where it stands now; the radius counts whether or not the home area is on.
        const glm::vec3 centre = m_DefaultArrangementPos + m_ActiveRangeOffset;
        // With the centre at x 10 and a radius of 6, standing at 8 sends it to 16 and standing at
        // 13 sends it to 4. Exactly on the centre it goes to the greater x.
        m_AIEnemy015_AITargetPos = centre;
        m_AIEnemy015_AITargetPos.x =
            GetPos().x <= centre.x ? centre.x + m_ActiveRangeRadius : centre.x - m_ActiveRangeRadius;
        // Gives a time limit between 60 and 180.
        m_AI.m_TimeOut = engine::Random::Global().Range(0.0f, 120.0f) + 60.0f;
        m_AI.SetActionType(AT::MOVE_S);
    }
    if (m_AI.m_ActionType != AT::MOVE_S)
        return true;
    glm::vec3 d = m_AIEnemy015_AITargetPos - GetPos();
    // Height is ignored, so a goal above or below the ground it walks on can still be reached.
    d.y = 0.0f;
    // The type is not cleared here. A new goal is picked only when an update finds it back at
    // NONE.
    if (glm::length(d) < ARRIVED)
        return false;
    if (!IsFrontVector(m_AIEnemy015_AITargetPos))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    if (!CCharaAI::MovePos(this, m_AIEnemy015_AITargetPos, ARRIVED, 0.0f, true, false))
        return false;
    m_Pad.normal |= ePAD::DIRLOCK;
    return true;
}

// ---- Idle and locomotion ----

bool CChara_Enemy015::ActKamae()
{
    if (m_ActStep == 0)
    {
        // FORWARD has to be read before the flags are replaced further down, or the end of a run
        // could no longer be told from plain standing.
        if (tstACTFLG(AF::FORWARD))
        {
            PlayAnim("run_end", 1.0f, 0.0f);
            SetXSpd(RUN_SPD, RUN_END_ACC);
        }
        else
        {
            PlayAnim("stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        setACTFLG(AF::STAND);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    // The restart finds the flags without FORWARD, so run_end is followed by stand.
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Enemy015::ActWalk()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::WALK | AF::STAND);
        PlayAnim("walk", 1.0f, 0.0f);
        SetXSpd(WALK_SPD, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::WALK);
    return false;
}

bool CChara_Enemy015::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run_start", 1.0f, 0.0f);
        SetXSpd(RUN_START_SPD, RUN_START_ACC);
        AddActStep(1);
        enemy_frame::SmokeFoot(*this);
        PlayFootSE();
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(RUN_SPD, 0.0f);
        enemy_frame::SmokeFoot(*this);
        PlayFootSE();
        // From here the slot counts time since the last puff. ActEvent4 keeps its fade start in
        // the same slot, so each use sets it before reading it.
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        return true;
    default:
        // Smoke follows this timer while the foot sound follows the clip, so the two need not
        // coincide.
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= RUN_SMOKE)
        {
            enemy_frame::SmokeFoot(*this);
            m_ScripteFTmp[0] = 0.0f;
        }
        // Only the clip is replayed. Restarting the action would go through run_start and its
        // lower speed again.
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            PlayFootSE();
        }
        return true; // the lever's release ends it
    }
}

// ---- Event poses ----

bool CChara_Enemy015::LoopAction(const char* clip)
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim(clip, 1.0f, 0.0f);
        ResetSpdAll();
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    // Restarting m_ActNo rather than a fixed action lets different events share this helper.
    NextAction(m_ActNo);
    return false;
}

bool CChara_Enemy015::PoseThenHold(const char* clip)
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim(clip, 1.0f, 0.0f);
        ResetSpdAll();
        AddActStep(1);
        return true;
    }
    // Step 2 means that the hold has begun; ActEvent4 relies on that number.
    if (m_ActStep == 1 && IsAnimEnd(0))
    {
        PlayAnim("event3_1", 1.0f, 0.0f);
        AddActStep(1);
    }
    return true;
}

bool CChara_Enemy015::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        PlayAnim("event1_1", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    // The first clip plays once, and from then on event1_2 is replayed each time a clip ends.
    if (IsAnimEnd(0))
        PlayAnim("event1_2", 1.0f, 0.0f);
    return true;
}

bool CChara_Enemy015::ActEvent2()
{
    return LoopAction("event2");
}

bool CChara_Enemy015::ActEvent3()
{
    return PoseThenHold("event3");
}

bool CChara_Enemy015::ActEvent4()
{
    // PoseThenHold owns steps 0 and 1 and leaves the step at 2, where the fade takes over. Adding
    // a step to it would upset this body.
    if (m_ActStep < 2)
        return PoseThenHold("event3");
    if (m_ActStep == 2)
    {
        if (!IsActionTime(EVENT4_FADE_AT))
            return true;
        // Only the fourth component changes, from 0.5 to 0; the other three stay at 0.5.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), EVENT4_FADE,
                               0.0f, true);
        // The real start is kept, not the constant, so a late frame still gets the whole fade:
        // begun at 181, it ends at 211.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    }
    if (m_ActStep == 3 && m_ActionTime >= m_ScripteFTmp[0] + EVENT4_FADE)
    {
        orFLG(FLAG::DESTROY);
        AddActStep(1);
    }
    return true;
}

bool CChara_Enemy015::ActEvent5()
{
    return LoopAction("event5");
}

bool CChara_Enemy015::ActEvent6()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event6", 1.0f, 0.0f); // the speeds it had carry on
        AddActStep(1);
        return true;
    }
    if (m_ActStep == 1 && IsAnimEnd(0))
    {
        // The turn waits until the clip has ended, so it happens once, just before the held pose.
        setACTFLG(AF::STAND_ATTACK);
        SetTargetRoll(GetControlChara());
        PlayAnim("event3_1", 1.0f, 0.0f);
        AddActStep(1);
    }
    return true;
}

bool CChara_Enemy015::ActEvent7()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (m_ActStep != 1)
        return true;
    if (IsAnimEnd(0))
        PlayAnim("stand", 1.0f, 0.0f);
    // Tested after the clip is replayed, so it goes on standing normally while control is off or
    // there is no player.
    if (!ms_bControl)
        return true;
    const CChara* player = GetControlChara();
    if (!player)
        return true;
    const glm::vec2 d = glm::vec2(player->GetPos()) - glm::vec2(GetPos());
    // An offset of 3 and 2 is about 3.6 away and ends the wait; 4 and 1 is about 4.1 and does not.
    if (glm::length(d) > EVENT7_NEAR)
        return true;
    PlayAnim("event3_1", 1.0f, 0.0f);
    AddActStep(1);
    return true;
}
