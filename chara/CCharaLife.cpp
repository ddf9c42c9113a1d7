// Life: every change is pending until the life update folds it in once a frame, and only there does
// a character die, keep its last point or open its finisher chance. The same update runs
// regeneration, the boost refill, super armour, the SP gauge and the end of exceed mode. The damage
// reaction turns this frame's hit into an action, with its knock-back speeds, facing and voice.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaVoiceData.h"
#include "core/CInputManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipParam.h"
#include "core/data/CSkillData.h"
#include "core/libdef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}



int PlayerAcssNum(int type)
{
    CGameDataLink* game = CDataLink::GameData();
    return game ? game->CharaData().GetAcssItemNum(type) : 0;
}

} // namespace

void CChara::AddLife(int add, bool bLog, bool bDisp, const glm::vec3& pos)
{
    // Invincibility refuses damage but lets healing through, while a cleared mission refuses both.
    if ((add < 0 && m_Muteki > 0.0f) || CSceneManager::IsMissionClear())
        return;
    // Several calls in one frame simply add up, so a heal and a hit can cancel out before FoldLife
    // looks at the result.
    m_AddLife += add;
    if (bLog && add < 0 && m_Id == 0)
    {
        CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::MYDAMAGE, -add);
        CGIndPlayerGauge::PlayDamageAnim();
    }
    if (bDisp)
    {
        // The number is drawn at one of five depths, 1 to 5 units nearer along z, so that numbers
        // raised at the same spot need not lie in one plane.
        const int n = engine::Random::Global().Range(0, 5);
        CGIndScreenManager::CreateNum(pos + glm::vec3(0.0f, 0.0f, -1.0f - static_cast<float>(n)), add);
    }
}

void CChara::InitLife(bool bAlive)
{
    const int total = GetTotalHp();
    m_Life = total;
    // A revival starts with 30 % of the total, 300 of 1000, where a normal start is full.
    if (bAlive)
    {
        orFLG(FLAG::ALIVE);
        m_Life = static_cast<int>(static_cast<float>(total) * 0.3f);
    }
    m_BoostCounter = 0.0f;
    // Pending life must go as well, or the next fold would apply damage from before the reset to
    // the fresh life.
    m_AddLife = m_JointAddLife = 0;
    m_Sp = m_AddSp = 0.0f;
    m_SuperArmAddDmg = 0;
    m_SkillAutoRecoverPool = 0.0f;
    m_BoostNum = m_SkillBoostMax;
    // This has to be asked before the loop below wipes the slots, which are what tells whether an
    // effect is running.
    if (m_AddEffectDescArray[0].m_DamageAddEffect != CEquipData::eADDEFF::NONE ||
        m_AddEffectDescArray[1].m_DamageAddEffect != CEquipData::eADDEFF::NONE)
        ClearAddEffectEft();
    for (sAddEffectDesc& d : m_AddEffectDescArray)
    {
        d.m_DamageAddEffect = CEquipData::eADDEFF::NONE;
        d.m_DamageAddEffectCounter = 0.0f;
        d.m_bClear = false;
    }
    // UpdateLife returns at once while DEAD is set, and a leftover DEATH would kill again at the
    // next fold.
    clrFLG(FLAG::DEAD | FLAG::DESTROYATKCHANCE | FLAG::DEATH);
    // A ridden body gets -1, armour that never breaks. Otherwise the skill adds 20 % of total HP
    // to the base value, and a result of 0 means no armour.
    if (m_bRide)
        m_SuperArmMaxDmg = -1;
    else
        m_SuperArmMaxDmg = m_BaseParam.GetSpa() + (IsValidSkillType(CSkillParamData::SUPERARMOUR)
                                                       ? static_cast<int>(static_cast<float>(total) * 0.2f)
                                                       : 0);
    CGIndPlayerGauge::SetAddEftIcon();
}

void CChara::UpdateLife()
{
    if (tstFLG(FLAG::DEAD))
        return;
    const bool cleared = CSceneManager::IsMissionClear();
    const float dt = Dt();
    if (!cleared)
    {
        // The order matters: life handed over by joined bodies comes first, then regeneration, and
        // then one fold takes them all, so healing earned this frame can offset a hit of the same
        // frame.
        if (m_JointAddLife != 0)
        {
            m_AddLife += m_JointAddLife;
            m_JointAddLife = 0;
        }
        if (ms_bControl)
        {
            UpdateLifeGauges(dt);
        }
        if (m_AddLife != 0 || tstFLG(FLAG::DEATH))
            FoldLife();
    }
    // The gauge is updated even after the mission is cleared, when life itself is frozen.
    UpdateSp(cleared, dt);
}

void CChara::UpdateLifeGauges(float dt)
{
    if (m_SuperArmAddDmg != 0)
    {
        // Capping at the maximum marks the armour as full, which DamageReaction tests with a plain
        // comparison. With a maximum of 0 or -1 the pending amount is discarded uncounted.
        if (m_SuperArmMaxDmg >= 1)
            m_SuperArmNowDmg = std::clamp(m_SuperArmNowDmg + m_SuperArmAddDmg, 0, m_SuperArmMaxDmg);
        m_SuperArmAddDmg = 0;
    }
    // Both regenerations pause while the ACTIVE flag is set; their pools keep what they have
    // gathered.
    if (!tstPRGFLG(PRG_FLAG::ACTIVE))
    {
        // 0.016666 as written: each heals its amount just over once per 60 ticks.
        const int lv = m_SkillAutoRecoverLv;
        if (lv > 0)
        {
            if (m_Life < GetTotalHp())
            {
                m_SkillAutoRecoverPool += dt * 0.016666f * static_cast<float>(lv);
                while (m_SkillAutoRecoverPool >= static_cast<float>(lv))
                {
                    AddLife(lv, false, true, GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f));
                    m_SkillAutoRecoverPool -= static_cast<float>(lv);
                }
            }
            else
                m_SkillAutoRecoverPool = 0.0f;
        }
        const int n = Param().GetAcssItemNum(static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_REGENE));
        if (n >= 1)
        {
            // Each accessory is worth 2 points, multiplied by ACCBOOST + 1: three of them with
            // ACCBOOST 2 heal 6 * 3 = 18 at a time. This pool also fills at full life, where the
            // fold cuts the excess off.
            int v = 2 * n;
            const int b = GetSkillTotalParam(CSkillParamData::ACCBOOST);
            if (b >= 1)
                v *= b + 1;
            m_AcssAutoRecoverPool += static_cast<float>(v) * dt * 0.016666f;
            while (m_AcssAutoRecoverPool >= static_cast<float>(v))
            {
                AddLife(v);
                m_AcssAutoRecoverPool -= static_cast<float>(v);
            }
        }
    }
    if (m_BoostNum < m_SkillBoostMax)
    {
        // Every boost comes back at once, 120 ticks after landing.
        if (m_BoostCounter <= 0.0f)
        {
            // Standing on the floor only starts the timer. Once it runs, taking off again does not
            // stop it.
            if (!tstPRGFLG(PRG_FLAG::FLOAT))
                m_BoostCounter = 60.0f;
        }
        else
        {
            m_BoostCounter -= 0.5f * dt;
            if (m_BoostCounter <= 0.0f)
            {
                m_BoostNum = m_SkillBoostMax;
                if (m_Id == 0)
                    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::BOOSTRECOVER, 0);
            }
        }
    }
}

int CChara::GetMinLife()
{
    // Plain damage leaves a boss or a squad member at 1 life, the value FoldLife takes as a boss's
    // finisher chance; only the DEATH flag takes them to 0.
    if (m_bBoss || IsSquad())
        return 1;
    // Mercy: while the player wears it, no enemy dies of plain damage; the fatal hit opens the
    // overkill window once instead.
    if (m_No != 0 && PlayerAcssNum(static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_MERCY)) >= 1)
    {
        // This query also changes state, and it needs the life and the pending sum as they were
        // before the fold. The sum is made in 64 bits, so a huge pending value cannot wrap around.
        if (static_cast<int64_t>(m_Life) + m_AddLife <= 0 && !tstFLG(FLAG::OVERKILL))
        {
            m_OverKill = 360.0f;
            orFLG(FLAG::OVERKILL);
        }
        return 1;
    }
    return 0;
}

void CChara::FoldLife()
{
    const int total = GetTotalHp();
    // DEATH bypasses the minimum life and any healing still pending.
    if (tstFLG(FLAG::DEATH))
        m_Life = m_AddLife = 0;
    else
    {
        const int m = GetMinLife();
        const int old = m_Life;
        const int64_t sum = static_cast<int64_t>(m_Life) + m_AddLife;
        // The minimum is applied first and the total last, so the total wins if they conflict.
        // With life 100 and -150 pending the result is 0, or 1 when the minimum is 1; +500 on a
        // total of 400 gives 400.
        m_Life = static_cast<int>(std::min<int64_t>(std::max<int64_t>(sum, m), total));
        m_AddLife = 0;
        if (m_Life > 0)
        {
            if (m_ControlMode == PAD)
            {
                using F = CGIndCommuMessage::eCHECKFLAG;
                // The share before the fold is compared with the share after it, so a message is
                // raised only when a threshold is crossed. Falling from 32 % to 28 % raises the 30
                // % one; staying at 28 % raises nothing.
                const float p0 =
                    total == 0 ? 0.0f
                               : std::clamp(static_cast<float>(old) / static_cast<float>(total), 0.0f, 1.0f);
                const float p1 = GetLifePercent(1.0f);
                if (p0 <= 0.3f && 0.3f < p1)
                    CGIndCommuMessage::SetCheckFlag(F::LIFERECOVER);
                else if (p0 > 0.3f && 0.3f >= p1)
                {
                    if (CGIndCommuMessage::SetCheckFlag(F::LIFE30PAR))
                        CSoundManager::PlaySE(CSoundManager::eID::VLIFE10, GetPos(), 0.5f, false, false);
                }
                else if (p0 > 0.5f && 0.5f >= p1)
                {
                    if (CGIndCommuMessage::SetCheckFlag(F::LIFE50PAR))
                        CSoundManager::PlaySE(CSoundManager::eID::VLIFE50, GetPos(), 0.5f, false, false);
                }
            }
            // A boss qualifies only when held at exactly 1 life, others at 15 % or less. The flag
            // is decided anew at each fold that leaves life, so healing above the limit closes the
            // chance again.
            const bool chance = m_bBoss ? m_Life == 1 : GetLifePercent(1.0f) <= 0.15f;
            if (chance && m_DestroyAttack != 0)
                orFLG(FLAG::DESTROYATKCHANCE);
            else
                clrFLG(FLAG::DESTROYATKCHANCE);
        }
    }
    // Both paths meet here, the forced death and ordinary damage. DEAD makes UpdateLife return
    // early from the next frame on.
    if (m_Life == 0)
    {
        if (m_ControlMode != AI)
            CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, 60.0f);
        orFLG(FLAG::DEAD);
    }
    UpdateLifeCallback();
}

void CChara::UpdateSp(bool cleared, float dt)
{
    // Gains made during exceed mode are thrown away so they cannot prolong it, while a negative
    // amount still goes through below.
    if (tstPRGFLG(PRG_FLAG::EXCEED) && m_AddSp > 0.0f)
        m_AddSp = 0.0f;
    else if (m_AddSp != 0.0f)
    {
        const float old = m_Sp;
        m_Sp += m_AddSp;
        m_AddSp = 0.0f;
        if (m_Sp < 0.0f)
            m_Sp = 0.0f;
        if (m_Sp >= SP_MAX)
        {
            m_Sp = SP_MAX;
            // The effect and sound mark the moment the gauge fills; further gains at the maximum
            // stay silent.
            if (old < SP_MAX)
            {
                CreateBodyEffect(CEffectManager::CHARGEEND, 0);
                CSoundManager::PlaySE(CSoundManager::eID::CHARGE, GetPos(), 1.0f, false, false);
            }
        }
    }
    // The drain waits while the game holds control back, unless the mission is cleared, and also
    // during the exceed move itself.
    if (!(ms_bControl || cleared) || !tstPRGFLG(PRG_FLAG::EXCEED) || tstPRGFLG(PRG_FLAG::EXCEEDMOVE))
        return;
    // A full exceed drains at three quarters of the speed, so the same gauge lasts a third longer.
    m_Sp -= m_bExceedFull ? 0.75f * dt : dt;
    if (m_Sp > 0.0f)
        return;
    CSoundManager::PlaySE(CSoundManager::eID::VEXCEEDEND, GetPos(), 0.5f, false, true);
    ExceedLookOff();
    CSoundManager::PlaySE(CSoundManager::eID::EXCEEDEND, GetPos(), 1.0f, false, true);
    CSoundManager::ClearCharaUniqueIdSeInstance(CSoundManager::eID::EXCEEDLOOP, m_UniqueId);
    clrPRGFLG(PRG_FLAG::EXCEED | PRG_FLAG::EXCEED2);
    // The last step may overshoot below zero, so the gauge is set back to exactly 0.
    m_Sp = 0.0f;
}

void CChara::SetJointAddLife(int id)
{
    // Several bodies may hand over in one frame; the shared body folds the sum.
    if (CChara* c = GetObjectFromId(id))
        c->m_JointAddLife += m_AddLife;
}

CChara::eACT CChara::CheckDamage()
{
    auto resetStun = [this]
    {
        m_DmgAddKeyframeTimeIndex = -1;
        m_DmgAddKeyframeTime = 0.0f;
    };
    eACT act = eACT::NONE;
    // A frozen but living character skips the normal reaction. Only the hit flagged by
    // m_bFreezeDamage gives an action; later hits have their flags cleared below and show nothing.
    // A dead one takes the normal path, so that it can still fall.
    if (IsAddEffFreeze() && !IsDead())
    {
        m_DelayEffectList.clear();
        if (m_bFreezeDamage)
        {
            if (tstPRGFLG(PRG_FLAG::FLOAT))
            {
                // Fixed launch speeds, so the angle of the hit plays no part: they equal 0.065
                // back and 0.195 up, both taken at 45 degrees.
                m_XSpd = -0.04596194f, m_XAcc = 0.0f;
                m_YSpd = 0.13788581f, m_YAcc = -0.00686f;
                act = eACT::FDAMAGE;
            }
            else
            {
                m_XSpd = m_XAcc = m_DSpd = m_DAcc = 0.0f;
                act = eACT::DAMAGE;
            }
            m_ActNoOld = eACT::NONE;
        }
        m_bFreezeDamage = false;
        resetStun();
        clrPRGFLG(PRG_FLAG::DAMAGE | PRG_FLAG::GUARD);
    }
    else
    {
        if (!tstPRGFLG(PRG_FLAG::DAMAGE))
            return eACT::NONE;
        act = DamageReaction();
        if (act == eACT::NONE)
            return eACT::NONE;
    }
    if (act != eACT::NONE)
    {
        // A reaction interrupts whatever was under way, so the combo step, the queued commands and
        // the delayed effects are dropped and cannot resume after it.
        m_DamageCounter = 0;
        m_ComboActNo = eACT::NONE;
        ClearCommand();
        m_DelayEffectList.clear();
        PlayDamageVoice(act);
        clrPRGFLG(PRG_FLAG::TAKEONREV | PRG_FLAG::FALLREV | PRG_FLAG::COLLIDERTAKEON);
    }
    return act;
}

CChara::eACT CChara::DamageReaction()
{
    auto resetStun = [this]
    {
        m_DmgAddKeyframeTimeIndex = -1;
        m_DmgAddKeyframeTime = 0.0f;
    };
    auto shake = [this]
    {
        m_Shake.SetShake(glm::vec3(0.15f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 0.0f),
                         glm::vec3(0.95f, 0.0f, 0.0f), 6.0f);
    };
    // The flags are kept before they are cleared, because the choice of action below still has to
    // know whether the hit was guarded. Clearing them this early uses the hit up even when the
    // function returns without a reaction.
    const int prior = m_PrgFlag;
    clrPRGFLG(PRG_FLAG::DAMAGE | PRG_FLAG::GUARD);
    CheckDamageCallback();
    // Hits taken in the air launch less and less, down to 35 %; sonic hits keep their angle.
    const float a = tstDMGFLG(DMG_FLAG::SONIC)
                        ? m_DmgAngle
                        : m_DmgAngle * std::clamp((10.0f - static_cast<float>(m_DmgFHit)) / 10.0f, 0.35f, 1.0f);

    const bool dead = IsDead();
    // A living ridden body only shakes; no hit moves it or changes its action.
    if (m_bRide && !dead)
    {
        shake();
        resetStun();
        return eACT::NONE;
    }
    // Death, DMGREV and REFLECT skip this filter, so neither armour nor a graze can suppress them.
    if (!dead && !tstDMGFLG(DMG_FLAG::DMGREV | DMG_FLAG::REFLECT))
    {
        const bool reeling = tstACTFLG(ACT_FLAG::DAMAGE | ACT_FLAG::DOWN | ACT_FLAG::DOWNB) != 0;
        bool none = false;
        if (tstDMGFLG(DMG_FLAG::GRAZE))
            none = !(reeling && tstPRGFLG(PRG_FLAG::FLOAT));
        else if (tstPRGFLG(PRG_FLAG::ATKSPARM))
        {
            shake();
            none = true;
        }
        else if (!reeling && m_SuperArmMaxDmg != 0)
        {
            // Armour that is unbreakable or not yet full absorbs the reaction, though not the
            // damage, which AddLife has already queued separately.
            if (m_SuperArmMaxDmg == -1 || m_SuperArmNowDmg < m_SuperArmMaxDmg)
                none = true;
            else
            {
                // The armour is full: it breaks, and the reaction holds longer.
                m_SuperArmNowDmg = 0;
                m_SuperArmCounter = 0.0f;
                m_DmgAddKeyframeTimeIndex = 1;
                // The hold is 180 for enemies and 120 for the player's side, and it survives only
                // if the hit does not launch, since a launch resets it further down.
                m_DmgAddKeyframeTime = m_No != 0 ? 180.0f : 120.0f;
            }
        }
        else if (reeling && m_SuperArmMaxDmg == -1)
            none = true;
        if (none)
        {
            resetStun();
            return eACT::NONE;
        }
    }

    using D = DMG_FLAG;
    eACT act = eACT::DAMAGE;
    bool launch = false;
    bool back = false;
    const float c = std::cos(glm::radians(a));
    const float s = std::sin(glm::radians(a));
    // The angle splits the launch into its two axes: UKI at 45 degrees gives -0.125 * 0.707 =
    // -0.088 along x and 0.195 * 0.707 = 0.138 upwards. At 0 degrees there is no lift at all.
    auto fly = [&](float x, float y)
    {
        m_XSpd = c * x, m_XAcc = 0.0f;
        m_YSpd = s * y, m_YAcc = -0.00686f;
        act = eACT::FDAMAGE;
        launch = true;
    };
    auto push = [&](float d, float acc)
    {
        m_DSpd = d, m_DAcc = acc;
    };
    auto pow3 = [this](float w, float m, float st)
    {
        // The weakest flag wins when several are set, and the strong value is the fallback, so
        // callers check first that one of the three is present.
        return tstDMGFLG(D::POW_W) ? w : tstDMGFLG(D::POW_M) ? m : st;
    };
    // The order of this chain is the priority. A guard beats everything, and a dead enemy goes
    // straight to DEAD, while a dead character of side 0 can still be launched by the hit that
    // killed it.
    if (prior & PRG_FLAG::GUARD)
        act = eACT::GUARD;
    else if (dead && m_No != 0)
        act = eACT::DEAD;
    else if (tstDMGFLG(D::DMGREV))
    {
        act = m_AtkTDmgActRev;
        m_AtkTDmgActRev = eACT::NONE;
    }
    else if (tstDMGFLG(D::FOIUCHI))
        fly(-0.115f, 0.115f);
    else if (tstDMGFLG(D::UKI))
        fly(-0.125f, 0.195f);
    else if (tstDMGFLG(D::KIRI))
        fly(-0.125f, 0.225f);
    else if (tstDMGFLG(D::KIRI2))
        fly(-0.225f, 0.225f);
    else if (tstDMGFLG(D::DMGFLOORUKI))
        fly(-0.15f, 0.3f);
    else if (tstDMGFLG(D::BUTT | D::TATAB | D::TATA))
        fly(-0.45f, 0.45f);
    else if (tstDMGFLG(D::REFLECT))
    {
        m_XAcc = 0.0f;
        if (tstPRGFLG(PRG_FLAG::FLOAT))
        {
            // The same speeds as UKI at 45 degrees, fixed so that a reflect in the air ignores the
            // angle of the hit.
            m_XSpd = -0.088388346f;
            m_YSpd = 0.13788581f, m_YAcc = -0.00686f;
            act = eACT::FREFLECTDAMAGE;
            launch = true;
        }
        else
        {
            m_XSpd = 0.0f;
            push(-0.16f, 0.0065f);
            act = eACT::REFLECTDAMAGE;
        }
    }
    else
    {
        m_XSpd = m_XAcc = 0.0f;
        const bool power = tstDMGFLG(D::POW_W | D::POW_M | D::POW_S) != 0;
        if (dead)
            act = eACT::DEAD;
        else if (tstDMGFLG(D::BACK))
        {
            // From behind: pushed forward, facing kept.
            act = eACT::BDAMAGE;
            back = true;
            if (power)
                push(pow3(0.09f, 0.11f, 0.16f), -0.0065f);
        }
        else if (power)
            push(pow3(-0.08f, -0.11f, -0.16f), 0.0065f);
    }

    // This comes after the speeds are chosen because it cancels them. The vertical speed is left
    // alone, so a launch with NBACK goes straight up.
    if (tstDMGFLG(D::NBACK))
        m_XSpd = m_XAcc = m_DSpd = m_DAcc = 0.0f;
    m_ActNoOld = eACT::NONE;
    if (launch)
        resetStun();
    if (!tstACTFLG(ACT_FLAG::DAMAGE | ACT_FLAG::DOWN | ACT_FLAG::DOWNB | ACT_FLAG::WAKEUP))
        m_bOiuchiDamage = false;
    // The character is turned to the direction of the hit, except when guarding or struck from
    // behind. On a floor or ceiling, a roll of 0 or 180, the direction turns about y; on a wall it
    // has to turn about x.
    if (act != eACT::GUARD && !back)
        if (engine::Transform* t = GetTransform())
        {
            const bool floorOrCeiling = lib::libdef::IsDelta(m_RollZ, 0.0f) || lib::libdef::IsDelta(m_RollZ, 180.0f);
            t->SetRotation(engine::Transform::EulerToQuat(floorOrCeiling ? glm::vec3(0.0f, m_DmgDir, m_RollZ)
                                                                         : glm::vec3(m_DmgDir, 0.0f, m_RollZ)));
        }
    return act;
}

void CChara::PlayDamageVoice(eACT act)
{
    if (m_ControlMode != PAD)
        return;
    // The upper bound is exclusive, so r is 1 to 10 and the two lines of a pair are equally
    // likely. Death outranks the kind of reaction.
    const int r = engine::Random::Global().Range(1, 11);
    eVOICEID id;
    if (IsDead())
        id = eVOICEID::DOWN;
    else if (act == eACT::FDAMAGE)
        id = r <= 5 ? eVOICEID::DMG_S1 : eVOICEID::DMG_S2;
    else
        id = r <= 5 ? eVOICEID::DMG_W1 : eVOICEID::DMG_W2;
    PlayVoice(id);
}

void CChara::PlayVoice(eVOICEID id)
{
    const CCharaVoiceData* bank = m_VoiceData.Get();
    const size_t i = static_cast<size_t>(id);
    // A missing bank, an index past its end or an empty entry just means silence, so a character
    // need not have every line.
    if (!bank || i >= bank->m_VoiceData.size() || bank->m_VoiceData[i].empty())
        return;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(bank->m_VoiceData[i]);
    if (!clip)
        return;
    engine::AudioSource* src = m_VoiceSource.Get();
    // The source is found or added on first use and then remembered, so later lines share it.
    if (!src)
    {
        engine::GameObject* go = GetGameObject();
        if (!go)
            return;
        src = go->GetComponent<engine::AudioSource>();
        if (!src)
            src = go->AddComponent<engine::AudioSource>();
        m_VoiceSource = src;
    }
    // One voice at a time: a new line cuts the last one off.
    src->SetClip(std::move(clip));
    src->Play();
}

void CChara::StopVoice()
{
    // A character without a voice bank has nothing to stop, and one that has not spoken yet may
    // have no source.
    if (!m_VoiceData.Get())
        return;
    if (engine::AudioSource* src = m_VoiceSource.Get())
        src->Stop();
}
