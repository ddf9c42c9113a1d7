// The finisher and throw triggers: each picks a victim, writes the pending requests of both
// characters, and places the victim in front of the attacker. The action check of the same frame
// takes the requests before anything else.
#include "chara/CChara.h"

#include "chara/CCharaHelper.h"
#include "chara/CCharaManager.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneManager.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using PRG = CChara::PRG_FLAG;
using ACT = CChara::ACT_FLAG;

// Both victim searches get this distance as their range.
constexpr float REACH = 1.5f;
// One of these bits on the attacker is enough to stop both triggers before the pad is read.
constexpr int BUSY_PRG = PRG::DAMAGE | PRG::TAKEONREV | PRG::FALLREV | PRG::COLLIDERTAKEON;

// Compared with a tolerance, so a small rounding difference in roll does not part the pair, while
// rolls of 0 and 180 do not match.
bool SameRoll(const CChara& a, const CChara& b)
{
    return lib::libdef::IsDelta(a.m_RollZ, b.m_RollZ);
}

// Neither shielded from damage nor held in a forced damage reaction.
bool Damageable(const CChara& c)
{
    return !c.tstNOTFLG(CChara::NOT_FLAG::DAMAGE) &&
           !(c.tstPRGFLG(PRG::DAMAGE) && c.tstDMGFLG(CChara::DMG_FLAG::DMGREV));
}

// Does nothing when the character has no transform or no child of that name, so callers need not
// check first.
void DeactivateChild(CChara& c, const char* name)
{
    if (engine::Transform* t = c.GetTransform() ? c.GetTransform()->Find(name) : nullptr)
        t->GetGameObject()->SetActive(false);
}

// Bookkeeping shared by both triggers, on both characters.
void Pair(CChara& attacker, CChara& victim, A attackAct, A damageAct)
{
    // Once this is set, both triggers return at their first test, so the attacker cannot start a
    // second pair while the request is pending.
    attacker.m_ThrowActReq = attackAct;
    attacker.ClearCombo();
    attacker.ClearCommand();
    attacker.m_Sleep = attacker.m_SleepRev = 0.0f;
    attacker.ClerarDmgAddKeyframe();
    // The unique ids are crossed: the attacker keeps the victim as the last one it hit, and the
    // victim keeps the attacker as the last one that hit it.
    attacker.m_LastAtkUniqueId = victim.m_UniqueId;
    victim.ClerarDmgAddKeyframe();
    victim.m_LastDmgUniqueId = attacker.m_UniqueId;
    // While this is pending, both filters reject the victim, so another attacker cannot claim it
    // as well.
    victim.m_ThrowDmgActReq = damageAct;
    victim.m_Sleep = victim.m_SleepRev = 0.0f;
}

// The pair's delayed effects would play over the finisher or throw.
void DropDelayedEffects(CChara& attacker, CChara& victim)
{
    attacker.m_DelayEffectList.clear();
    victim.m_DelayEffectList.clear();
}

// 0.5 in front of the attacker, facing it.
void PlaceInFront(const CChara& attacker, CChara& victim)
{
    const engine::Transform* at = attacker.GetTransform();
    engine::Transform* vt = victim.GetTransform();
    if (!at || !vt)
        return;
    // The offset lies on the local x axis and turns with the attacker. From x = 3, a yaw of 0
    // gives a target of 3.5 and a yaw of 180 gives 2.5.
    const glm::vec3 target = attacker.GetPos() + at->GetRotation() * glm::vec3(0.5f, 0.0f, 0.0f);
    // The move is given as a displacement: with the target at 3.5 and the victim at 4.2, it is
    // -0.7.
    victim.AddPos(target - victim.GetPos(), false, false);
    const float yaw = engine::Transform::QuatToEuler(at->GetRotation()).y;
    // Half a turn from the attacker's yaw makes the two face each other. The attacker's roll is
    // copied too, so both keep the same up direction.
    vt->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw + 180.0f, attacker.m_RollZ)));
}

// Ends freeze and sleep on the victim, which could otherwise hold it during its reaction. The
// forced take-on is left out for an airborne attacker, so the victim is not put down in the middle
// of an air action.
void Release(CChara& victim, bool attackerAirborne)
{
    victim.ClearAddEffFreeze();
    victim.ClearAddEffSleep();
    if (!attackerAirborne)
        victim.ForceTakeOn(true);
}
} // namespace

void CChara::DestroyAttackExec()
{
    if (m_ThrowActReq != eACT::NONE || tstPRGFLG(BUSY_PRG) || IsDestroyAttack() ||
        tstNOTFLG(NOT_FLAG::DESTROYATTACK) || IsAddEffFreeze() || IsAddEffSleep())
        return;
    const bool pressB = TstPad(m_Pad.trigger, ePAD::B);
    const bool pressX = TstPad(m_Pad.trigger, ePAD::X);
    if (!pressB && !pressX)
        return;
    // A finisher may follow a running attack once its window has ended or it has hit.
    if (tstPRGFLG(PRG::ACTIVE) &&
        !(tstACTFLG(ACT::ATTACK) && tstPRGFLG(PRG::ATTACKEND | PRG::HIT | PRG::GHIT)))
        return;
    // Taken once and reused for the filter, the choice of action and the release, so these agree
    // on whether this is the air or the ground version.
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    auto filter = [this, airborne](CChara* c) {
        if (!c->m_bAI || c->m_bBack || !c->m_bCharaColl)
            return false;
        // A victim must share the attacker's state: a grounded attacker (false) rejects one in
        // free movement (true). Characters with m_DestroyAttackAlways skip this match.
        if (!c->m_DestroyAttackAlways && c->IsFreeMove() != airborne)
            return false;
        if (c->tstFLG(FLAG::DEAD | FLAG::DESTROY | FLAG::ACTREQ) || !c->tstFLG(FLAG::DESTROYATKCHANCE))
            return false;
        // m_DestroyAttack holds the number of the finisher played on this victim and is cast to an
        // action below. Zero means it has none, so it must be rejected here.
        return c->m_ThrowDmgActReq == eACT::NONE && SameRoll(*this, *c) && Damageable(*c) && c->m_DestroyAttack != 0;
    };
    float angle = 0.0f;
    glm::vec3 pos(0.0f);
    int idx = -1;
    CChara* victim = CCharaManager::GetNearCharaDmgCollFromDistRange(this, REACH, 180.0f, angle, pos, idx, filter);
    if (!victim)
        return;
    // B works only for the exceed finisher, which bosses are exempt from. If both buttons are
    // pressed and its conditions hold, it wins over X; if they fail, X still gives the victim's
    // own finisher, and B alone gives nothing.
    const bool exceed = pressB && tstPRGFLG(PRG::EXCEED) && !victim->m_bBoss &&
                        IsValidSkillType(CSkillParamData::EXCEEDDESTROY);
    if (!exceed && !pressX)
        return;
    eACT act;
    if (exceed)
        act = airborne ? eACT::FEXCEEDDESTROY : eACT::EXCEEDDESTROY;
    else
    {
        act = static_cast<eACT>(victim->m_DestroyAttack);
        switch (act)
        {
        case eACT::DESTROYATTACK16:
            // The finisher plays on character 100; without it, on the victim that was found.
            if (CChara* main = GetObjectFromId(100))
            {
                victim = main;
                // Of the three characters 100 to 102, just the one that plays the finisher stays
                // active.
                CCharaHelper::SetActive(100, true);
                CCharaHelper::SetActive(101, false);
                CCharaHelper::SetActive(102, false);
            }
            break;
        case eACT::DESTROYATTACK20:
            if ((victim->m_CodeTypeIndex >= 2 && victim->m_CodeTypeIndex <= 4) ||
                CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
            {
                // The child is switched off before the attacker's forced take-on, and the pair is
                // placed after both.
                DeactivateChild(*victim, "coll");
                ForceTakeOn(true);
            }
            break;
        case eACT::DESTROYATTACK23:
            DeactivateChild(*victim, "coll0");
            DeactivateChild(*victim, "coll1");
            ForceTakeOn(true);
            break;
        default: break;
        }
    }
    // Comes after the switch because the victim may have been replaced there. The requests, the
    // target id and the placement must go to the same character.
    Pair(*this, *victim, act, exceed ? eACT::EXCEEDDESTROYDAMAGE : eACT::DESTROYDAMAGE);
    m_DestroyAttackTargetId = victim->m_Id;
    // A victim with this flag stays where it stands, and its rotation is left alone too.
    if (!victim->m_bDestroyDamageNotMove)
        PlaceInFront(*this, *victim);
    Release(*victim, airborne);
    DropDelayedEffects(*this, *victim);
    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::DESTROYATTACK, 0);
    PlaySE(eSoundID::DESTORYATK, false);
    CCombatEvalManager::AddDANum();
    CSoundManager::PlaySE(eSoundID::VDESTORYATK, GetPos(), 0.5f, false, false, true);
}

void CChara::ThrowExec()
{
    // Unlike the finisher, a throw has no exception for a running attack: PRG::DEFAULT must be set
    // and a dash rules it out.
    if (!m_bThrowAction || m_ThrowActReq != eACT::NONE || tstACTFLG(ACT::DASH) || tstPRGFLG(BUSY_PRG) ||
        IsAddEffFreeze() || IsAddEffSleep() || !tstPRGFLG(PRG::DEFAULT))
        return;
    if (!TstPad(m_Pad.normal, ePAD::FORWARD) || !TstPad(m_Pad.trigger, ePAD::X))
        return;
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    auto filter = [this, airborne](CChara* c) {
        if (c->m_bNotTDown || !c->m_bAI || !c->m_bCharaColl || c->tstFLG(FLAG::DEAD | FLAG::ACTREQ))
            return false;
        if (c->m_ThrowDmgActReq != eACT::NONE || !SameRoll(*this, *c))
            return false;
        // A grounded attacker also rejects the floating pose. For an airborne one that bit is left
        // out, since the victim then has to be in the air itself.
        int pose = ACT::DOWN | ACT::DOWNB | ACT::THROW | ACT::TDOWN;
        if (!airborne)
            pose |= ACT::FLOAT;
        if (c->tstACTFLG(pose) || (c->tstPRGFLG(PRG::FLOAT) != 0) != airborne)
            return false;
        return Damageable(*c);
    };
    float angle = 0.0f;
    // The angle passed to the search is narrower in the air, 40 against 90 on the ground.
    CChara* victim = CCharaManager::GetNearCharaFromDistRange(this, REACH, airborne ? 40.0f : 90.0f, angle, filter);
    if (!victim)
        return;
    const eACT act = airborne ? eACT::THROW2 : eACT::THROW1;
    // Nothing has been written to either character yet, so a throw the skills do not allow leaves
    // both as they were.
    if (!IsSkillValidAttackAct(act))
        return;
    Pair(*this, *victim, act, airborne ? eACT::TDOWN2 : eACT::TDOWN1);
    PlaceInFront(*this, *victim);
    Release(*victim, airborne);
    DropDelayedEffects(*this, *victim);
    // Throws are reported to the combat evaluation for character 0 alone.
    if (m_Id == 0)
        CCombatEvalManager::EnableThrow();
}
