// The AI driver: the per-character state machine run from MakePad, the shared attacker slots, the
// choice of targets, the escape roll, the base action routine and the field-lock withdrawal of
// ordinary enemies. The AI only presses pad bits; the operator and check tables act on them.
#include "chara/CChara.h"
#include "chara/CCharaAILocal.h"

#include "chara/CCharaManager.h"
#include "core/CGameData.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using chara_ai::Press;
using AIACT = CChara::CCharaAI::eACT;
using ACTIONTYPE = CChara::eACTIONTYPE;
// UpdateAI uses this mask to enter its DAMAGE state, and GetNoDamageCharaIdx uses it to leave such
// characters out of the ranking.
constexpr int DAMAGE_POSE =
    CChara::ACT_FLAG::DAMAGE | CChara::ACT_FLAG::DOWN | CChara::ACT_FLAG::DOWNB | CChara::ACT_FLAG::TDOWN;

int Difficulty()
{
    const CGameDataLink* game = CDataLink::GameData();
    const int d = game != nullptr ? game->GetDifficult() : CGameData::NORMAL;
    // CheckEsc uses the result directly as a table index, so it has to stay within 0 to 2.
    return std::clamp(d, 0, 2);
}

} // namespace

// ---- Attacker slots ----

void CChara::SetAIAttackChara(CChara* chara)
{
    if (!chara)
        return;
    // Registering again is harmless: a character holds one slot at most, which is why
    // ClearAIAttackChara can stop at its first match. With no slot free, the table stays as it is.
    for (const auto& slot : ms_AIAttackChara)
        if (slot.Get() == chara)
            return;
    for (auto& slot : ms_AIAttackChara)
        if (!slot)
        {
            slot = chara;
            return;
        }
}

int CChara::GetAIAttackCharaNum()
{
    return static_cast<int>(
        std::count_if(ms_AIAttackChara.begin(), ms_AIAttackChara.end(), [](const auto& s) { return bool(s); }));
}

void CChara::ClearAIAttackChara(CChara* chara)
{
    for (auto& slot : ms_AIAttackChara)
        if (slot && slot.Get() == chara)
        {
            slot.Reset();
            return;
        }
}

int CChara::RANDAI(int max)
{
    return engine::Random::Global().Range(1, max + 1);
}

// ---- Targets ----

CChara* CChara::GetAIBaseTargetChara()
{
    // Only the base routine follows this switch. UpdateAI keeps using the controlled character for
    // its wake-up distance, ally spacing and escape roll.
    return IsAddEffConf() ? GetNearChara(this, false, false) : GetControlChara();
}

CChara* CChara::GetAITargetChara(glm::vec3& tgtVec, bool bYReset)
{
    CChara* c = GetControlChara();
    if (!c)
    {
        tgtVec = glm::vec3(0.0f);
        return nullptr;
    }
    tgtVec = c->GetPos() - GetPos();
    if (bYReset)
        tgtVec.y = 0.0f;
    return c;
}

// Ranks the able characters by distance to the target, 0 being the nearest. With allies at 2, 3
// and 5 the results are 0, 1 and 2. A missing target, or a character that the filters below drop,
// gives 9999, so a caller testing for a low rank treats it as last.
int CChara::GetNoDamageCharaIdx(CChara* chara, CChara* target)
{
    if (!target)
        return 9999;
    std::vector<CChara*> list;
    for (CChara* c : ms_ObjectList)
    {
        if (c == target || !c->m_bActive || c->m_ObjectType != eOBJTYPE::CHARA || c->m_No != 1)
            continue;
        if (c->tstACTFLG(DAMAGE_POSE) || c->IsAddEffSleep() || c->IsAddEffFreeze() || c->IsAddEffBlindness())
            continue;
        // m_TmpFVal is scratch space that the sort below reads; the next call overwrites it.
        c->m_TmpFVal = glm::distance(c->GetPos(), target->GetPos());
        list.push_back(c);
    }
    // By the distance itself: equal distances keep registry order.
    std::stable_sort(list.begin(), list.end(),
                     [](const CChara* a, const CChara* b) { return a->m_TmpFVal < b->m_TmpFVal; });
    const auto it = std::find(list.begin(), list.end(), chara);
    return it == list.end() ? 9999 : static_cast<int>(it - list.begin());
}

void CChara::SetNearAttackTargetRoll()
{
    float dist = 0.0f;
    CChara* c = CCharaManager::GetNearCharaFromDistRange(this, 9999.9f, 360.0f, dist,
                                                         [](CChara* t) { return t->tstACTFLG(ACT_FLAG::ATTACK) != 0; });
    SetTargetRoll(c);
}

bool CChara::IsAIReturnAction() const
{
    return m_No == 1 && m_AI.m_Act == AIACT::ACTION && m_AI.m_ActionType == ACTIONTYPE::RETURN;
}

// ---- The state machine ----

void CChara::UpdateAI()
{
    CChara* target = GetControlChara();
    if (!target)
        return;
    // These gates freeze the machine where it stands: no pad bit is pressed, and the state and its
    // timers resume unchanged later.
    if (m_No == 1)
    {
        if (target->IsDead())
            return;
        if (CSceneManager::IsFieldLockCollision() && !m_bEventChara && !m_bMissionTarget)
            return;
    }
    // This gate is passed once. After m_bAIActiveRange is set, walking out of range does not put
    // the character back to rest.
    if (m_bActiveRange && !m_bAIActiveRange)
    {
        // Converting to vec2 keeps x and y, so height counts towards the range and depth does not.
        const glm::vec2 d = glm::vec2(target->GetPos()) - glm::vec2(GetPos());
        // A hit wakes it at any distance.
        if (m_AIActiveRange > 0.0f && !m_bBack && glm::length(d) > m_AIActiveRange && m_Life == GetTotalHp())
            return;
        m_bAIActiveRange = true;
    }
    // MovePos reads this count for its standing distance, so it is refreshed before the action
    // runs.
    m_AI.m_BetweenNum = AICalcBetweenCharaNum(target);
    // A successful roll has already pressed the pad and set ESC; returning here keeps this frame's
    // action from adding its own bits.
    if (m_bEscAction && !m_bRide && !tstPRGFLG(PRG_FLAG::ACTIVE | PRG_FLAG::FLOAT) && m_AI.CheckEsc(this, target))
        return;
    // A damage request that is still pending counts as well, because the posture flags may not be
    // set yet. The test on m_Act makes this a single transition, which gives the attacker slot
    // back at once.
    if (m_AI.m_Act != AIACT::DAMAGE &&
        (tstACTFLG(DAMAGE_POSE) ||
         (tstFLG(FLAG::ACTREQ) && (m_ActNoReq == eACT::DAMAGE || m_ActNoReq == eACT::FDAMAGE))))
    {
        ClearAIAttackChara();
        m_AI.m_Act = AIACT::DAMAGE;
    }
    const float dt = lib::libdef::GetDeltaTimeCount();
    CCharaAI& ai = m_AI;
    switch (ai.m_Act)
    {
    case AIACT::WAITINIT:
    {
        const int level = Difficulty();
        ai.m_Wait =
            static_cast<float>(engine::Random::Global().Range(GetAIWaitTime(level, 0), GetAIWaitTime(level, 1)));
        ai.m_Act = AIACT::WAIT;
        // The new wait starts counting down in the same frame.
        [[fallthrough]];
    }
    case AIACT::WAIT:
        ai.m_Wait -= dt;
        if (ai.m_Wait <= 0.0f)
        {
            ai.m_Act = AIACT::ACTION;
            ai.m_ActionType = ACTIONTYPE::NONE;
            ai.m_bOneTimeEscStop = false;
            ai.m_TimeOut = 180.0f;
        }
        break;
    case AIACT::ACTION:
    {
        bool timedOut = false;
        // The budget is checked before the action runs, so the action still gets its last frame.
        // At a dt of 1, a budget of 180 ends on the 180th update. A value of zero or less means no
        // limit.
        if (ai.m_TimeOut > 0.0f)
        {
            ai.m_TimeOut -= dt;
            timedOut = ai.m_TimeOut <= 0.0f;
        }
        if (!UpdateAIAction() || timedOut)
            ai.m_Act = AIACT::ACTIVEWAIT;
        break;
    }
    case AIACT::GUARD: break;
    case AIACT::ESC:
        // An escape out of WAIT resumes the remaining wait; from another state a new wait is
        // drawn.
        if (!tstPRGFLG(PRG_FLAG::ACTIVE))
            ai.m_Act = ai.m_PrevAct == AIACT::WAIT ? AIACT::WAIT : AIACT::WAITINIT;
        break;
    case AIACT::DAMAGE:
    case AIACT::ACTIVEWAIT:
        // The slot is held until the action has finished, which keeps other base-routine attackers
        // waiting during the whole attack.
        if (!tstPRGFLG(PRG_FLAG::ACTIVE))
        {
            ClearAIAttackChara();
            ai.m_ActionType = ACTIONTYPE::NONE;
            ai.m_bOneTimeEscStop = false;
            ai.m_Act = AIACT::WAITINIT;
        }
        break;
    }
}

int CChara::GetAIWaitTime(int level, int idx)
{
    return base_ai_tbl[static_cast<size_t>(std::clamp(level, 0, 2))][static_cast<size_t>(std::clamp(idx, 0, 1))];
}

// ---- Escape ----

bool CChara::CCharaAI::CheckEsc(CChara* chara, CChara* target)
{
    if (m_bOneTimeEscStop || !target->tstACTFLG(ACT_FLAG::ATTACK) ||
        target->tstATKFLG(ATK_FLAG::GRAZE | ATK_FLAG::SONIC))
        return false;
    // These are the values ResetAttackParam writes, so no hit window is set yet. The attack id is
    // not recorded here, and the attack can still be rolled in a later frame.
    if (target->m_AttackTime == -9999.0f && target->m_AttackTimeEnd == -9999.0f)
        return false;
    // Each attack is rolled once.
    if (target->m_AttackId == m_EscCheckAttackId)
        return false;
    // Recorded before the facing test and the roll, so failing either one uses up the chance
    // against this attack.
    m_EscCheckAttackId = target->m_AttackId;
    if (!target->IsFront(chara))
        return false;
    glm::vec3 v = target->GetPos() - chara->GetPos();
    v.y = 0.0f;
    if (!chara->IsEsc(static_cast<float>(ms_EscTbl[static_cast<size_t>(Difficulty())]), v))
        return false;
    chara->ClearAIAttackChara();
    Press(*chara, ePAD::B);
    m_PrevAct = m_Act;
    m_Act = eACT::ESC;
    return true;
}

bool CChara::IsEsc(float par, const glm::vec3& playerVec)
{
    const float d = glm::length(playerVec);
    // The middle band raises the chance: par 40 at distance 5 becomes 60 and passes on rolls up to
    // 60, at 7.5 it stays 40, and beyond 8 it fails whatever the roll.
    if (d >= 4.0f && d <= 7.0f)
        par *= 1.5f;
    const int roll = engine::Random::Global().Range(1, 100);
    return par >= static_cast<float>(roll) && d <= 8.0f;
}

// ---- The base action routine ----

bool CChara::UpdateAIAction()
{
    // Returning true keeps UpdateAI in ACTION for another frame; returning false sends it to
    // ACTIVEWAIT.
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 v = target->GetPos() - GetPos();
    v.y = 0.0f;
    m_Pad.analogx = v.x;
    m_Pad.analogy = 0.0f;
    if (!IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    // A type is chosen only when none is set, so a plan in progress is not replaced. Distance 2.9
    // gives ATTACK_S, 3.0 gives MOVE_S.
    if (!tstPRGFLG(PRG_FLAG::ACTIVE) && m_AI.m_ActionType == ACTIONTYPE::NONE)
        m_AI.SetActionType(glm::length(v) < 3.0f ? ACTIONTYPE::ATTACK_S : ACTIONTYPE::MOVE_S);
    switch (m_AI.m_ActionType)
    {
    case ACTIONTYPE::MOVE_S:
    case ACTIONTYPE::MOVE_M:
    case ACTIONTYPE::MOVE_L:
        // With no ally between, it walks until within 2.5. One ally adds 2.5, so it stops at 5.0
        // instead.
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            m_AI.SetActionType(ACTIONTYPE::ATTACK_S);
        return true;
    case ACTIONTYPE::ATTACK_S:
    case ACTIONTYPE::ATTACK_M:
    case ACTIONTYPE::ATTACK_L:
        // Only the nearest able character may press X. The others press Y and end their action at
        // once.
        if (GetNoDamageCharaIdx(this, target) < 1)
        {
            // Only one base-routine attacker at a time.
            if (GetAIAttackCharaNum() > 0)
                return true;
            SetAIAttackChara(this);
            Press(*this, ePAD::X);
            return false;
        }
        Press(*this, ePAD::Y);
        return false;
    default: return true;
    }
}

// ---- Field-lock withdrawal ----

void CChara::UpdateNotEventChara()
{
    if (m_bEventChara || m_bMissionTarget)
        return;
    if (!((m_No != 0 && !m_bBoss) || m_BaseParam.m_SSEnemy != 0))
        return;
    using eTYPE = CColorAnim::eTYPE;
    CColorAnim& fade = m_ColorAnim[0];
    const glm::vec4 shown(0.5f);
    // One withdrawal runs through steps 0 to 3: fade out, wait for the lock to end, return home
    // while invisible, fade in.
    switch (m_DefaultArrangementPosWarpStep)
    {
    case 0:
        if (!CSceneManager::IsFieldLockCollision())
            return;
        m_bAI = false;
        m_bCharaColl = false;
        fade.SetAnim(eTYPE::NORMAL, shown, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 16.0f, 0.0f, true);
        m_DefaultArrangementPosWarpStep = 1;
        break;
    case 1:
        // Both conditions are needed: a short lock must not cut the fade-out off.
        if (fade.m_Type == eTYPE::NONE && !CSceneManager::IsFieldLockCollision())
            m_DefaultArrangementPosWarpStep = 2;
        break;
    case 2:
        if (fade.m_Type != eTYPE::NONE)
            return;
        fade.SetAnim(eTYPE::NORMAL, glm::vec4(0.0f), shown, 16.0f, 0.0f, true);
        m_bAI = true;
        m_bCharaColl = true;
        // The move happens while the fade-in starts from zero alpha, so the jump in position is
        // not seen.
        SetPos(m_DefaultArrangementPos);
        ActNoReq(m_DefaultAct);
        m_DefaultArrangementPosWarpStep = 3;
        break;
    case 3:
        // Step 0 looks for a lock again only after the fade-in is over.
        if (fade.m_Type == eTYPE::NONE)
            m_DefaultArrangementPosWarpStep = 0;
        break;
    default: break;
    }
}
