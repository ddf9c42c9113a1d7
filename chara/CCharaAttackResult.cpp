// One hit, frozen into a record and applied: the melee record, the victim's damage flags, and the
// steps of a hit on the victim and everywhere it is reported (life, armour, guard, critical and
// back stab, status, the reaction hand-over, hit-stop, effects, sounds, texts, camera, rumble,
// combat evaluation, part damage and money).
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/CInputManager.h"
#include "core/data/CEquipParam.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CItemManager.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using INFO = CGIndScreenManager::eATKINFOSTRING;

glm::quat EftRot(float yaw)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
}

// The local x axis in world space: where a character faces.
glm::vec3 Facing(const CChara& c)
{
    return c.GetTransform()->GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
} // namespace

// Reads the attacker's numbers at the moment of contact into one record, from which
// SetAttackResult works. The back-attack flag goes into CalcAttackPow, so it is set first. The
// critical is only noted here, as its doubling comes after the guard cut.
CChara::sAttackResultDesc CChara::SetupAttackResultDesc(CChara* t)
{
    sAttackResultDesc d;
    const float yaw = GetYaw();
    const CCharaData& p = Param();
    d.m_AtkType = m_AtkType;
    d.m_AttackId = m_AttackId;
    d.m_AtkFlag = m_AtkFlag;
    d.m_AtkFlag2 = m_AtkFlag2;
    // The victim looks away from the attacker while the attacker looks at the victim; a victim
    // with m_bDirFix cannot be taken from behind.
    d.m_bBackAttack = !t->IsFront(this) && IsFront(t) && !t->m_bDirFix;
    const int tec = p.GetTec(m_SkillData, m_SkillAcssBoostNum);
    d.m_bCrt = CalcCritical(m_AtkType, tec, m_WeaponTec, m_SkillAddTec, GetTecRate(),
                            p.CalcAcssItemParam(m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_CRTUPPER)),
                            *t);
    float powRate = m_AtkPowRate;
    if (p.m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::ARROW)
        powRate += WeaponCalcAddAtkPowRate(eWEAPONHANDTYPE::LEFT, t);
    d.m_AtkPow = CalcAttackPow(m_AtkType, p.GetAtk(m_SkillData, m_SkillAcssBoostNum), m_WeaponAtk, m_SkillAddAtk,
                               p.GetTotalMin(m_SkillData, m_SkillAcssBoostNum), m_SkillAddMin, GetAtkRate(),
                               m_WeaponElement, powRate, m_PrgFlag & (PRG_FLAG::EXCEED | PRG_FLAG::EXCEED2),
                               d.m_bBackAttack, *t);
    d.m_SpaPow =
        CalcArmorAttackPow(m_AtkType, m_WeaponElement, tec, m_WeaponTec, m_SkillAddTec, GetTecRate(), m_TecPowRate, *t);
    d.m_AtkAngle = m_AtkAngle;
    // m_AtkDir is relative to the attacker and becomes absolute here, without wrapping: 0 at yaw
    // 270 gives 450.
    d.m_AtkDir = m_AtkDir + yaw + 180.0f;
    d.m_AtkHitRev = m_AtkHitRev;
    d.m_AtkHitSeRev = m_AtkHitSeRev;
    d.m_bAtkStiffGap = true;
    d.m_AtkStiffGap = m_AtkStiffGap;
    // The first gets the HIT or GHIT flag, the second the credit for the hit; for a blow both are
    // the attacker.
    d.m_HitNoticeChara = this;
    d.m_UserChara = this;
    d.m_ActNo = m_ActNo;
    d.m_EftDirY = yaw + 180.0f;
    d.m_BSpd = m_AtkBSpdRev;
    d.m_BAcc = m_AtkBAccRev;
    d.m_BSpdDir = yaw;
    d.m_AddEff = static_cast<CEquipData::eADDEFF>(m_WeaponAddEff);
    d.m_Element = m_WeaponElement;
    d.m_AddEffResult = CalcAddEffect(d.m_AddEff, GetTotalLuc(), *t, tstATKFLG2(ATK_FLAG2::CALCFORCEADDEFF) != 0);
    d.m_AddEffReflectResult = eCALCADDEFFRESULT::FALSE;
    d.m_AtkHitEftRev = m_AtkHitEftRev;
    d.m_BasePowRate = m_AtkPowRate;
    return d;
}

// Translates attack flags into damage flags by the victim's state. Within each else-if chain the
// first match wins, so POW_W together with POW_S counts as POW_W. It also marks the victim for
// OIUCHICHECK, so a call has an effect beyond its result.
int CChara::MakeDmgFlag(int atk, int atk2, CChara* chara, CChara* t)
{
    using A = ATK_FLAG;
    using D = DMG_FLAG;
    int dmg = 0;
    if (atk & A::POW_W)
        dmg |= D::POW_W;
    else if (atk & A::POW_M)
        dmg |= D::POW_M;
    else if (atk & A::POW_S)
        dmg |= D::POW_S;
    if (atk & A::GRAZE)
        dmg |= D::GRAZE;
    if (atk & A::SONIC)
        dmg |= D::SONIC;
    if (atk & A::HIGH)
        dmg |= D::HIGH;
    else if (atk & A::MIDDLE)
        dmg |= D::MIDDLE;
    else if (atk & A::LOW)
        dmg |= D::LOW;
    if ((atk & A::NBACK) || t->m_bNotDamageNockBack)
        dmg |= D::NBACK;
    if (atk & A::SNAKE)
        dmg |= D::SNAKE;
    if (!t->m_bNotFloatDamage)
    {
        // A floating victim already in a damage act gets FOIUCHI from a plain blow but UKI from a
        // SONIC one. On the ground a plain blow sets no bit here, and TATA counts in the air
        // alone.
        const bool floating = t->tstPRGFLG(PRG_FLAG::FLOAT) != 0;
        if (atk & A::KIRI)
            dmg |= D::KIRI;
        else if (atk & A::KIRI2)
            dmg |= D::KIRI2;
        else if (atk & A::BUTT)
            dmg |= D::BUTT;
        else if (atk & A::TATAB)
            dmg |= D::TATAB;
        else if (floating && (atk & A::TATA))
            dmg |= D::TATA;
        else if (t->tstACTFLG(ACT_FLAG::DAMAGE) && floating && !(atk & A::SONIC))
            dmg |= D::FOIUCHI;
        else if (floating || (atk & A::UKI))
            dmg |= D::UKI;
    }
    // Both facing the same way means a blow from behind. Positions play no part, unlike in the
    // record's m_bBackAttack, and the bit stays unset when chara is null.
    if (chara && glm::dot(Facing(*chara), Facing(*t)) > 0.0f)
        dmg |= D::BACK;
    if ((atk & A::OIUCHI) && (atk2 & ATK_FLAG2::OIUCHICHECK) && t->tstACTFLG(ACT_FLAG::DOWN | ACT_FLAG::WAKEUP))
        t->m_bOiuchiDamage = true;
    return dmg;
}

// chara is the one that strikes and u the one credited; either may be null, so each use is
// guarded. The steps build on each other: guard, critical, life, armour, break, reaction, then the
// reports.
void CChara::SetAttackResult(sAttackResultDesc& desc, CChara* chara, CChara* v, const glm::vec3& hitPos)
{
    using P = PRG_FLAG;
    CChara* u = desc.m_UserChara;
    // Worked on as copies and written back at step 24, so the callback and the hook see the final
    // numbers.
    int atk = desc.m_AtkPow;
    int spa = desc.m_SpaPow;
    const bool shot = desc.m_AtkType == eATKTYPE::SHOT;
    // Taken before the hit changes anything: a victim already reeling gathers no armour damage.
    const bool reel = v->tstACTFLG(ACT_FLAG::DAMAGE | ACT_FLAG::DOWN | ACT_FLAG::DOWNB) != 0;

    // 1 to 4.
    int dmg = MakeDmgFlag(desc.m_AtkFlag, desc.m_AtkFlag2, chara, v);
    CSoundManager::SetSeInstanceVolume(0.35f);
    // Stored ahead of the BLAST return, so a push too counts once per window.
    v->SetAttackId(desc.m_AttackId);
    if (desc.m_AtkFlag & ATK_FLAG::BLAST)
    {
        v->m_BSpd = desc.m_BSpd;
        v->m_BAcc = desc.m_BAcc;
        v->m_BSpdDir = desc.m_BSpdDir;
        return;
    }

    // 5. Guard: a quarter, at least 1, before any doubling.
    const bool guard = v->tstACTFLG(ACT_FLAG::GUARD) ||
                       (v->IsValidSkillType(CSkillParamData::FRONTLINE) && !v->tstPRGFLG(P::ACTIVE | P::FLOAT) &&
                        !v->tstPRGFLG(P::DAMAGE) && !desc.m_bBackAttack);
    if (guard)
    {
        // 103 becomes 25, and 3 becomes 1 instead of 0, so a guarded hit still enters step 6.
        atk = std::max(atk / 4, 1);
        spa = std::max(spa / 4, 1);
    }

    // 6. A hit that does damage.
    bool backStab = false;
    // A negative power passes as well and reaches AddLife as a gain; with 0 the block is skipped
    // but the later steps still run.
    if (std::abs(atk) >= 1)
    {
        if (desc.m_bCrt)
        {
            // After the guard cut: a power of 2 becomes 1 and then 2, where doubling first would
            // end at 1.
            atk *= 2;
            spa *= 2;
            PlaySE(eSoundID::CRT, hitPos, 1.0f, true);
        }
        // Asked before m_PrevDmgCounter is set below, as IsBackStabSitff is false while that
        // counter runs. Together with a critical the armour damage grows 100 times.
        if (!shot && desc.m_bBackAttack && v->IsBackStabSitff())
        {
            spa *= 50;
            backStab = true;
        }
        // NOT_FLAG::ATTACKDAMAGE spares the life and leaves the counter alone; armour damage and
        // hit counts go on.
        if (!v->tstNOTFLG(NOT_FLAG::ATTACKDAMAGE))
        {
            // Full life before and dead after, in one hit, makes the one kill, so the sum is read
            // before AddLife.
            const int l0 = v->m_Life + v->m_AddLife;
            v->AddLife(-atk, true, true, hitPos);
            v->m_PrevDmgCounter = 30.0f;
            if (v->m_Id != 0 && v->IsDead() && l0 == v->GetTotalHp())
            {
                CCombatEvalManager::EnableOneKill();
                engine::Log::Info("one kill");
            }
        }
        if (!reel && !v->tstPRGFLG(P::ATKSPARM))
        {
            v->m_SuperArmAddDmg += spa;
            v->m_SuperArmCounter *= 0.5f;
        }
        // 5 for a shot with a rate up to 0.5, else 25. The attacker's share goes through
        // CalcAddSp, the victim's is taken as it is.
        const int s = (shot && desc.m_BasePowRate <= 0.5f) ? 5 : 25;
        if (u && u->Param().IsEquipExceed())
            u->m_AddSp = u->CalcAddSp(s);
        if (v->Param().IsEquipExceed())
            v->m_AddSp = static_cast<float>(s);
        if (u)
            u->AddHit(desc.m_AtkHitRev, v, shot);
        v->AddDmgHit(desc.m_AtkHitRev);
        if (v->m_No == 0)
            CGIndExtra::AddEndContentGetItemRate(-1);
        // CheckAttackCollision marked these spheres with the attack id; each loses the full power,
        // not a share.
        for (auto& c : v->m_DamageCollision)
            if (c->m_Life >= 1 && c->m_HitAttackId == desc.m_AttackId)
                c->m_Life -= atk;
    }

    // 7 and 8.
    auto breaks = [&] {
        // Stored and new armour damage together must reach the maximum: 70 + 30 breaks 100, 70 +
        // 29 does not. A maximum of 0 or -1 has no such limit, but a damage counter of 10 breaks
        // in either case.
        if (v->IsDead() || v->tstPRGFLG(P::ATKSPARM))
            return false;
        const int max = v->m_SuperArmMaxDmg;
        return (!reel && max != 0 && max != -1 && v->m_SuperArmNowDmg + v->m_SuperArmAddDmg >= max) ||
               v->m_DamageCounter >= 10;
    };
    const bool broke = breaks();
    // Has to come before SetAddEffect, or it could clear what this very hit puts on.
    v->ClearAddEffSleep();
    // A break goes through the guard, and a dead victim counts as unguarded.
    const bool guardHolds = guard && !broke;
    const bool unguarded = !guardHolds || v->IsDead();

    // 9. Status effect.
    if (unguarded &&
        (desc.m_AddEffResult == eCALCADDEFFRESULT::TRUE || (desc.m_AtkFlag2 & ATK_FLAG2::FORCEADDEFF)))
    {
        // Two slots split by value: 12 goes to slot 0, 13 to slot 1.
        const int slot = static_cast<int>(desc.m_AddEff) > 12 ? 1 : 0;
        v->SetAddEffect(slot, desc.m_AddEff, atk, u, hitPos, glm::vec3(0.0f), true, false);
    }

    // 10. The reaction the victim takes in its next post-collision check.
    if (!(desc.m_AtkFlag2 & ATK_FLAG2::NODAMAGEACT))
    {
        if (unguarded)
        {
            if (chara && chara->tstATKFLG(ATK_FLAG::DMGREV))
            {
                v->m_AtkTDmgActRev = chara->m_AtkDmgActRev;
                dmg |= DMG_FLAG::DMGREV;
            }
            v->m_DmgDir = desc.m_AtkDir;
            v->m_DmgAngle = desc.m_AtkAngle;
            v->m_DmgFlag = dmg;
            v->orPRGFLG(P::DAMAGE);
            v->clrPRGFLG(P::GUARD);
        }
        else if (!v->tstACTFLG(ACT_FLAG::GUARD))
        {
            // A guard by FRONTLINE has no guard act running, so it is asked for through the two
            // flags; a victim already in the act needs neither.
            engine::Log::Info("shotguard");
            v->orPRGFLG(P::DAMAGE | P::GUARD);
        }
    }

    // 11. Bookkeeping.
    if (chara)
        chara->m_LastAtkUniqueId = v->m_UniqueId;
    v->m_LastDmgUniqueId = u ? u->m_UniqueId : 0u;
    // Either flag halves the swing sound when UpdateAttackTime closes the last window.
    if (desc.m_HitNoticeChara)
        desc.m_HitNoticeChara->orPRGFLG(unguarded ? P::HIT : P::GHIT);

    // 12 and 13. Hit effect and sound.
    const glm::quat rot = EftRot(desc.m_EftDirY);
    // -1 means that the attack names no effect of its own; then shots, blows and slashes each have
    // theirs, with shots scattered by up to 0.25 on x and y.
    if (desc.m_AtkHitEftRev != -1)
        CEffectManager::CreateBurst(desc.m_AtkHitEftRev, hitPos, rot);
    else if (shot)
    {
        auto& rnd = engine::Random::Global();
        const float r1 = rnd.Range(-0.25f, 0.25f);
        const float r2 = rnd.Range(-0.25f, 0.25f);
        CEffectManager::CreateBurst(CEffectManager::HIT_SHOT1, hitPos + glm::vec3(r1, r2, 0.0f), rot);
    }
    else if (desc.m_AtkFlag & ATK_FLAG::BLOW)
        CEffectManager::CreateBurst(CEffectManager::HIT_BLOW1, hitPos, rot);
    else
        CEffectManager::CreateBurst(CEffectManager::HIT_SLASH1, hitPos, rot);
    v->PlayDamageSE(desc.m_AtkHitSeRev, hitPos, desc.m_bCrt);

    // 14. A life-recover hit shows and sounds, and reports nothing more.
    if (desc.m_AddEff != CEquipData::eADDEFF::LIFERECOVER)
    {
        // 15. Critical: hit-stop and the camera, unless the camera has played lately.
        int n = 0;
        if (desc.m_bCrt)
        {
            // One wait, shared by all characters, gates both hit-stop and camera. A shot or a wall
            // nearby drops the camera alone, and then the wait is not started, so the next
            // critical may still show it.
            const bool ready = ms_CrtCameraWaitTime <= 0.0f;
            bool c = false;
            if (chara)
            {
                if (ready)
                    chara->m_SleepRev = 10.0f;
                c = chara->tstPRGFLG(P::NEARKABE) != 0;
            }
            if (ready)
                v->m_SleepRev = 10.0f;
            if (!c && !v->tstPRGFLG(P::NEARKABE) && ready && !shot)
            {
                if (CCamera* cam = CCamera::GetCamera())
                {
                    cam->ClearPGCamera();
                    cam->m_PGCameraType = CCamera::CRT;
                    cam->m_PGCameraCounter = 15.0f;
                    cam->m_PGCameraTime = 0.0f;
                    cam->m_Flag |= CCamera::WARP;
                }
                ms_CrtCameraWaitTime = 600.0f;
                engine::Log::Info("ctr camera");
            }
            SHAKE_S();
            CEffectManager::Create(CEffectManager::HIT_CRITICAL, hitPos + CalcStringOffset(0), rot);
            CGIndScreenManager::CreateAttackInfoString(hitPos, INFO::CRITICAL);
            // n counts the texts so far; CalcStringOffset turns each further one to a new place
            // around the hit.
            n = 1;
        }

        // 16. The player hit.
        if (v->m_Id == 0)
        {
            if (!shot)
            {
                CGIndPlayerGauge::SetShake();
                SHAKE_L();
            }
            if (v->m_ControlMode != AI)
                CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, 10.0f);
            CCombatEvalManager::EnableDamge();
            CCombatEvalManager::AddAreaDamageNum();
        }

        // 17. The player hitting.
        if (u && u->m_Id == 0)
        {
            if (desc.m_bBackAttack)
            {
                // A back stab is a back attack that found the opening in step 6; if the armour
                // held, the REFLECT sound tells so.
                if (!backStab)
                {
                    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::BACKATK, 0);
                    CGIndScreenManager::CreateAttackInfoString(hitPos + CalcStringOffset(n), INFO::BACKATTACK);
                }
                else
                {
                    if (broke)
                    {
                        if (chara)
                            chara->m_SleepRev = 20.0f;
                        v->m_SleepRev = 20.0f;
                    }
                    else
                        PlaySE(eSoundID::REFLECT, hitPos, 1.0f, true);
                    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::BACKSTAB, 0);
                    CGIndScreenManager::CreateAttackInfoString(hitPos, INFO::BACKSTAB);
                    CGIndExtra::AddEndContentGetItemRate(5);
                }
                CCombatEvalManager::EnableBackAttack();
                ++n;
            }
            CCombatEvalManager::EnableFirstAttack(u->m_Id);
            CCombatEvalManager::EnableAttackActNo(static_cast<int>(desc.m_ActNo));
            CCombatEvalManager::AddHitNum();
        }

        // 18. Stiff gap: the reaction ends about when the attacker's animation does.
        CMotGfx2* cb = chara ? chara->Body() : nullptr;
        if (unguarded && desc.m_bAtkStiffGap && cb && desc.m_AtkStiffGap != -1.0f)
        {
            // With an attacker clip of 60 at time 20 and a gap of 0, 60 - 20 - 28 leaves 12; a
            // negative result becomes 0. FORCESTIFFGAP takes the gap as given. PlayAnim hands the
            // time to the victim's next clip on entry 0.
            float g = desc.m_AtkStiffGap;
            if (!chara->tstATKFLG2(ATK_FLAG2::FORCESTIFFGAP))
                g += cb->GetCurrentAnimationMaxTime(0) - cb->GetAnimationTime(0) - 28.0f;
            v->m_DmgAddKeyframeTimeIndex = 1;
            v->m_DmgAddKeyframeTime = std::max(g, 0.0f);
        }

        // 19 and 20. Resistance and overkill texts.
        const eATKRESULTSTATUS st = v->GetAtkResultStatus(desc.m_AtkType, desc.m_Element);
        if (st != eATKRESULTSTATUS::NORMAL)
        {
            CGIndScreenManager::CreateAttackInfoString(hitPos + CalcStringOffset(n),
                                                       st == eATKRESULTSTATUS::RESIST ? INFO::RESIST : INFO::WEEK);
            ++n;
        }
        if (v->tstFLG(FLAG::OVERKILL))
            CGIndScreenManager::CreateAttackInfoString(hitPos + CalcStringOffset(n), INFO::OVERKILL);

        // 21. A graze counts toward the break of an unarmoured AI victim.
        if (v->m_ControlMode == AI && !reel && !v->tstPRGFLG(P::ATKSPARM) && v->m_SuperArmMaxDmg == 0 &&
            (dmg & DMG_FLAG::GRAZE))
            ++v->m_DamageCounter;

        // 22. Break effects, with the counter as it now stands.
        if (breaks())
        {
            // The break is asked again because the graze above may have lifted the counter from 9
            // to 10. The time set here replaces that of the stiff gap.
            v->m_DmgAddKeyframeTimeIndex = 1;
            v->m_DmgAddKeyframeTime = 120.0f;
            if (chara)
                chara->m_SleepRev = 10.0f;
            v->m_SleepRev = 10.0f;
            v->clrDMGFLG(DMG_FLAG::GRAZE);
            v->PlaySE(eSoundID::GBREAK, true);
            CEffectManager::Create(CEffectManager::HIT_BREAK, hitPos, rot);
        }

        // 23. Gold rush.
        if (desc.m_AtkFlag2 & ATK_FLAG2::GOLDRUSH)
        {
            // Money 20 at level 3 gives 60 / 5 = 12 a piece, and a count of 5 gives 2 pieces; both
            // are at least 1.
            const int money = std::max(1, v->m_BaseParam.m_Money * v->Param().m_Lv / 5);
            const int count = std::max(1, v->m_BaseParam.m_MoneyNum / 2);
            auto& rnd = engine::Random::Global();
            for (int i = 0; i < count; ++i)
            {
                const float r1 = rnd.Range(-1.0f, 1.0f);
                const float r2 = rnd.Range(-1.0f, 1.0f);
                CItemManager::CreateMoney(money, hitPos + glm::vec3(r1, r2, 0.0f), true, 30.0f);
            }
        }
    }

    // 24.
    desc.m_AtkPow = atk;
    desc.m_SpaPow = spa;
    v->SetAttackResultDamageCallBack(desc, chara, v, hitPos);
    if (ms_OnHit)
        ms_OnHit(*v, desc);
}

CChara::eATKRESULTSTATUS CChara::GetAtkResultStatus(eATKTYPE atkType, int element) const
{
    // High values resist: 1.5 and up is RESIST, 0.5 and down is WEEK, and between them
    // SetAttackResult shows no text.
    const float par = CalcAntiPar(atkType, element, *this);
    if (par >= 1.5f)
        return eATKRESULTSTATUS::RESIST;
    if (par <= 0.5f)
        return eATKRESULTSTATUS::WEEK;
    return eATKRESULTSTATUS::NORMAL;
}

glm::vec3 CChara::CalcStringOffset(int num)
{
    // Steps of 30 degrees on a circle of radius 0.75: 0 gives (0.75, 0), 3 gives (0, 0.75).
    const float a = static_cast<float>(num) * 30.0f * 0.017453292f;
    // 0 down to -4: the range with 0 inclusive and -5 exclusive.
    const int z = -engine::Random::Global().Range(0, 5);
    return glm::vec3(0.75f * std::cos(a), 0.75f * std::sin(a), static_cast<float>(z));
}

void CChara::PlayDamageSE(eSoundID id, const glm::vec3& pos, bool bCrt)
{
    // Halved at a critical, where a damaging hit also plays the CRT sound at full volume.
    PlaySE(id, pos, bCrt ? 0.5f : 1.0f, true);
}
