// Stat totals and the numbers of one hit: the critical roll, life damage, armour damage and the
// status-effect roll. Every step is single precision and truncates where the damage rules do,
// so a hit gives the same numbers on every build (the game code is built without contraction).
#include "chara/CChara.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipParam.h"
#include "core/data/CSkillData.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Toward zero; saturates instead of overflowing on absurd inputs.
int Trunc(float v)
{
    // This test has to come first: NaN fails both range comparisons below and would reach the
    // cast, where converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    // 2147483520 is the largest float below 2^31, so anything from there up returns INT_MAX and
    // the cast sees only values that fit an int.
    if (v >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The product runs over both slots, so effects stack or cancel: two ups give 1.44, one up and one
// down 0.84, two downs 0.49.
float StatusRate(const std::array<CChara::sAddEffectDesc, 2>& slots, CEquipData::eADDEFF up1, CEquipData::eADDEFF up2,
                 CEquipData::eADDEFF down)
{
    float rate = 1.0f;
    for (const CChara::sAddEffectDesc& slot : slots)
    {
        const CEquipData::eADDEFF k = slot.m_DamageAddEffect;
        if (k == up1 || k == up2)
            rate *= 1.2f;
        else if (k == down)
            rate *= 0.7f;
    }
    return rate;
}

// Without game data the difficulty reads as NORMAL, the setting for which CalcAttackPow applies no
// scaling.
int Difficulty()
{
    const CGameDataLink* game = CDataLink::GameData();
    return game != nullptr ? game->GetDifficult() : CGameData::NORMAL;
}

} // namespace

float CChara::GetAtkRate() const
{
    using E = CEquipData::eADDEFF;
    return StatusRate(m_AddEffectDescArray, E::ATKUP, E::DUALATKUP, E::ATKDOWN);
}

float CChara::GetTecRate() const
{
    using E = CEquipData::eADDEFF;
    return StatusRate(m_AddEffectDescArray, E::TECUP, E::DUALTECUP, E::TECDOWN);
}

float CChara::GetDefRate() const
{
    using E = CEquipData::eADDEFF;
    // DEFUP fills both "up" places; a slot is tested with one "or", so it still counts once, for
    // 1.2 and not 1.44.
    return StatusRate(m_AddEffectDescArray, E::DEFUP, E::DEFUP, E::DEFDOWN);
}

int CChara::GetTotalHp()
{
    return m_SkillAddHp + Param().GetTotalHp(m_SkillData, m_SkillAcssBoostNum);
}

// The rate covers the skill bonus as well, and the product is truncated once: a sum of 101 under
// one DEFDOWN is 70.7, so 70.
int CChara::GetTotalDef() const
{
    return Trunc(GetDefRate() *
                 static_cast<float>(m_SkillAddDef + Param().GetTotalDef(m_SkillData, m_SkillAcssBoostNum)));
}

// Scaled by the same DEFUP and DEFDOWN rate as GetTotalDef; there is no separate rate for this
// total.
int CChara::GetTotalMinDef() const
{
    return Trunc(GetDefRate() *
                 static_cast<float>(m_SkillAddMin + Param().GetTotalMin(m_SkillData, m_SkillAcssBoostNum)));
}

int CChara::GetTotalLuc() const
{
    return m_SkillAddLuc + Param().GetTotalLuc(m_SkillData, m_SkillAcssBoostNum);
}

int CChara::GetSkillTotalParam(CSkillParamData::eTYPE type) const
{
    return m_SkillData != nullptr ? m_SkillData->GetTotalParam(type) : 0;
}

// Pending life counts as life here: life 30 with 20 pending out of 200 at rate 100 returns 25. The
// clamp precedes the scaling, so the result stays between 0 and a positive rate.
float CChara::GetLifePercent(float rate)
{
    const int total = GetTotalHp();
    if (total == 0)
        return 0.0f; // no life to scale
    const float f = static_cast<float>(m_Life + m_AddLife) / static_cast<float>(total);
    return std::clamp(f, 0.0f, 1.0f) * rate;
}

float CChara::GetAntiElementRate(int element) const
{
    const CCharaData& p = Param();
    switch (static_cast<CEquipData::eELEMENT>(element))
    {
    case CEquipData::eELEMENT::FIRE: return static_cast<float>(m_BaseParam.m_AntiFire + p.GetTotalAntiFire());
    case CEquipData::eELEMENT::ICE: return static_cast<float>(m_BaseParam.m_AntiIce + p.GetTotalAntiIce());
    case CEquipData::eELEMENT::ELEC: return static_cast<float>(m_BaseParam.m_AntiElectric + p.GetTotalAntiElectric());
    case CEquipData::eELEMENT::SHINE: return static_cast<float>(m_BaseParam.m_AntiShine + p.GetTotalAntiShine());
    default: return 0.0f;
    }
}

// The result multiplies the target's defence, so 1 is neutral and a larger value means less
// damage. Resistance 20 against the attack type and 50 against the element give 1.2 * 1.5 = 1.8.
float CChara::CalcAntiPar(eATKTYPE type, int element, const CChara& target)
{
    const CCharaData& p = target.Param();
    int r = 0;
    switch (type)
    {
    case eATKTYPE::NORMAL: r = target.m_BaseParam.m_AntiFight + p.GetTotalAntiFight(); break;
    case eATKTYPE::SHOT: r = target.m_BaseParam.m_AntiShot + p.GetTotalAntiShot(); break;
    case eATKTYPE::EXCEED: r = target.m_BaseParam.m_AntiMin + p.GetTotalAntiMin(); break;
    }
    // A reeling target loses a positive resistance; a weakness stays.
    if (r >= 1 && target.tstACTFLG(ACT_FLAG::DAMAGE))
        r = 0;
    float m = (static_cast<float>(r) + 100.0f) / 100.0f;
    if (static_cast<CEquipData::eELEMENT>(element) != CEquipData::eELEMENT::NONE)
    {
        const float e = target.GetAntiElementRate(element);
        float f = (e + 100.0f) / 100.0f;
        // Zero counts as unprotected: an elemental hit on a target with no resistance to it scales
        // the factor by 0.7, and a resistance of -20 gives 0.8 * 0.7 = 0.56.
        if (e <= 0.0f)
            f *= 0.7f;
        m *= f;
    }
    return m;
}

bool CChara::CalcCritical(eATKTYPE type, int baseTec, int weaponTec, int skillAddTec, float tecRate, float acssRate,
                          const CChara& target)
{
    const float t =
        static_cast<float>(target.Param().GetTec(target.m_SkillData, target.m_SkillAcssBoostNum)) * target.GetTecRate();
    // Each CRITICALDEF level takes 15% off the chance. From level 7 the factor is negative and the
    // clamp below turns it into no critical at all.
    const float g = 0.15f * static_cast<float>(target.GetSkillTotalParam(CSkillParamData::CRITICALDEF));
    float a = static_cast<float>(baseTec + weaponTec + skillAddTec);
    float base = 3.0f;
    if (type == eATKTYPE::SHOT)
    {
        // The attacker's sum is quartered before the target's value is subtracted, so a shot with
        // 100 meets the target's full technique with only 25.
        a *= 0.25f;
        base = 1.0f;
    }
    // A melee sum of 40 against 20 gives (3 + 20) * 0.5 = 11.5, and a draw of 11 or more fails.
    // Without a surplus the base alone remains, 1.5 for melee and 0.5 for a shot; the latter
    // truncates to 0 unless the rates lift it to 1.
    const float chance =
        std::clamp((1.0f - g) * ((base + std::max(a - t, 0.0f)) * 0.5f) * tecRate * acssRate, 0.0f, 50.0f);
    return engine::Random::Global().Range(0, 100) < Trunc(chance);
}

// The steps run in a fixed order and truncate in between: base damage, hit-count damping, rates,
// difficulty, then guts. Swapping two of them changes the final number.
int CChara::CalcAttackPow(eATKTYPE type, int baseAtk, int weaponAtk, int skillAddAtk, int baseMin, int skillAddMin,
                          float atkRate, int element, float atkPowRate, int exceedFlags, bool backAttack,
                          CChara& target)
{
    // A hit without power leaves before the random draw and before the minimum of 1 at the end, so
    // it is the one case that returns 0.
    if (atkPowRate == 0.0f)
        return 0;
    const float atk = static_cast<float>(baseAtk + weaponAtk + skillAddAtk);
    const float def = static_cast<float>(target.GetTotalDef());
    const float m = CalcAntiPar(type, element, target);

    float p = atk;
    float d = def;
    // An EXCEED attack swaps in the Min pair on both sides and skips the two flag bonuses. For the
    // other types EXCEED2 is tested first, so it wins if both flags are set.
    if (type == eATKTYPE::EXCEED)
    {
        p = static_cast<float>(baseMin + skillAddMin);
        d = static_cast<float>(target.GetTotalMinDef());
    }
    else if (exceedFlags & PRG_FLAG::EXCEED2)
        p = atk * 1.5f;
    else if (exceedFlags & PRG_FLAG::EXCEED)
        p = atk * 1.25f;
    if (backAttack)
        p *= 1.25f;
    // The mission id comes from a callable that may be unset, hence the test before the call.
    if (target.m_No == 0 && CDataLink::ms_RunningMissionId &&
        CDataLink::ms_RunningMissionId() == CGameManager::SPMISSIONID)
        p *= 2.0f;

    // The spread always reads the plain attack against the full defence.
    const float s = (atk - def * m) * 0.5f * 0.03125f;
    const float r = engine::Random::Global().Range(0.0f, s);
    // Half of the scaled defence is subtracted, and 2r - s turns a draw from 0..s into a spread of
    // -s..s. Attack 200 against defence 100 at m = 1 gives s = 1.5625, so the base is 148 to 151.
    const int base = Trunc(p - 0.5f * m * d + (2.0f * r - s));

    // Each hit counted in m_DmgHit takes 5% off the damage; from 18 hits on it stays at a tenth.
    const float h = std::clamp(1.0f - 0.05f * static_cast<float>(target.m_DmgHit), 0.1f, 1.0f);
    int v = Trunc(static_cast<float>(base) * h);
    v = Trunc((atkRate * atkPowRate) * static_cast<float>(v));

    // EASY shifts both sides, 2.0 for targets with a nonzero m_No and 0.75 for m_No 0. HARD
    // changes only hits on m_No 0, by 1.5.
    const int difficult = Difficulty();
    if (target.m_No != 0 && difficult == CGameData::EASY)
        v = Trunc(static_cast<float>(v) * 2.0f);
    else if (target.m_No == 0 && difficult == CGameData::EASY)
        v = Trunc(static_cast<float>(v) * 0.75f);
    else if (target.m_No == 0 && difficult == CGameData::HARD)
        v = Trunc(static_cast<float>(v) * 1.5f);

    // Guts: the test counts pending life, the damping only the life already there.
    const float k = 0.2f + 0.1f * static_cast<float>(target.m_SkillGutsLv);
    if (target.GetLifePercent(1.0f) <= k)
    {
        const int total = target.GetTotalHp();
        // With k = 0.2, total 100 and life 10, lifeFrac is 0.5; a spirit of 60 then gives u = (100
        // - 30) / 100 = 0.7. The damping grows as life falls but never removes more than three
        // quarters.
        const float lifeFrac = total == 0 ? 0.0f : static_cast<float>(target.m_Life) / (k * static_cast<float>(total));
        const float spirit = static_cast<float>(target.m_BaseParam.GetSpirit());
        const float u = std::clamp((100.0f - spirit * (1.0f - lifeFrac)) / 100.0f, 0.25f, 1.0f);
        v = Trunc(static_cast<float>(v) * u);
    }
    // Defence can push the value to zero or below; a hit that has power still costs 1.
    return std::max(v, 1);
}

// Armour damage sets technique against technique and leaves out attack, defence, difficulty and
// hit count. With a = 100 and t = 40 the spread is 0.9375 around 80, so at rates of 1 the result
// is 79 or 80.
int CChara::CalcArmorAttackPow(eATKTYPE type, int element, int baseTec, int weaponTec, int skillAddTec, float tecRate,
                               float tecPowRate, const CChara& target)
{
    const float a = static_cast<float>(baseTec + weaponTec + skillAddTec);
    const float t = static_cast<float>(target.Param().GetTec(target.m_SkillData, target.m_SkillAcssBoostNum)) *
                    target.GetTecRate() * CalcAntiPar(type, element, target);
    const float s = (a - t) * 0.5f * 0.03125f;
    const float r = engine::Random::Global().Range(0.0f, s);
    return std::max(1, Trunc((a - 0.5f * t + (2.0f * r - s)) * tecRate * tecPowRate));
}

// Returns false for a kind without a resistance. The outputs then hold 0 and BURNRESIST, so the
// caller must check the result before it uses skill.
bool CChara::AddEffectResist(CEquipData::eADDEFF kind, const CChara& target, int& resist, CSkillParamData::eTYPE& skill)
{
    using E = CEquipData::eADDEFF;
    using S = CSkillParamData;
    const CCharaParamData& row = target.m_BaseParam;
    const CCharaData& p = target.Param();
    resist = 0;
    skill = S::BURNRESIST;
    switch (kind)
    {
    case E::BURN:
        resist = row.m_AntiBurn + p.GetTotalAntiBurn();
        skill = S::BURNRESIST;
        break;
    case E::FREEZE:
        resist = row.m_AntiFreeze + p.GetTotalAntiFreeze();
        skill = S::FREEZERESIST;
        break;
    case E::PARALYSIS:
        resist = row.m_AntiParalysis + p.GetTotalAntiParalysis();
        skill = S::PARALYSISRESIST;
        break;
    case E::POISON:
        resist = row.m_AntiPoison + p.GetTotalAntiPoison();
        skill = S::POISONRESIST;
        break;
    case E::DEATH:
        resist = row.m_AntiDeath + p.GetTotalAntiDeath();
        skill = S::DEATHRESIST;
        break;
    case E::BLINDNESS:
        resist = row.m_AntiBlindness + p.GetTotalAntiBlindness();
        skill = S::BLINDNESSRESIST;
        break;
    case E::SLEEP:
        resist = row.m_AntiSleep + p.GetTotalAntiSleep();
        skill = S::SLEEPRESIST;
        break;
    case E::CONF:
        resist = row.m_AntiConf + p.GetTotalAntiConf();
        skill = S::CONFRESIST;
        break;
    case E::VAMPIRE:
        resist = row.m_AntiVampire + p.GetTotalAntiVampire();
        skill = S::VAMPIRERESIST;
        break;
    case E::ATKDOWN:
        resist = row.m_AntiAtkDown + p.GetTotalAntiAtkDown();
        skill = S::ATKDOWNRESIST;
        break;
    case E::TECDOWN:
        resist = row.m_AntiTecDown + p.GetTotalAntiTecDown();
        skill = S::TECDOWNRESIST;
        break;
    case E::DEFDOWN:
        resist = row.m_AntiDefDown + p.GetTotalAntiDefDown();
        skill = S::DEFDOWNRESIST;
        break;
    default: return false;
    }
    return true;
}

float CChara::AddEffectResistRate(CEquipData::eADDEFF kind, const CChara& target)
{
    int resist = 0;
    CSkillParamData::eTYPE skill = CSkillParamData::BURNRESIST;
    const bool hasSkill = AddEffectResist(kind, target, resist, skill);
    const int lv = hasSkill ? target.GetSkillTotalParam(skill) : 0;
    // One skill level is worth 20 points: resistance 30 with level 2 gives 70, and five levels
    // alone reach 100, which CalcAddEffect treats as immunity.
    return std::clamp(static_cast<float>(resist) + 20.0f * static_cast<float>(lv), 0.0f, 100.0f);
}

CChara::eCALCADDEFFRESULT CChara::CalcAddEffect(CEquipData::eADDEFF kind, int luck, const CChara& target, bool forced)
{
    using E = CEquipData::eADDEFF;
    if (kind == E::NONE || target.tstPRGFLG(PRG_FLAG::EXCEED | PRG_FLAG::EXCEED2))
        return eCALCADDEFFRESULT::FALSE;

    const float b = kind == E::FREEZE || kind == E::BLINDNESS ? 12.0f : kind == E::DEATH ? 10.0f : 25.0f;
    const float R = AddEffectResistRate(kind, target);
    // Immunity is tested before forced, so even a forced effect fails at 100. A forced success
    // returns before the draw and uses up no random number.
    if (R >= 100.0f)
        return eCALCADDEFFRESULT::FALSE;
    if (forced)
        return eCALCADDEFFRESULT::TRUE;
    const int n = engine::Random::Global().Range(0, 100);
    const float chance = b * ((100.0f - R) / 100.0f);
    // Only a luck surplus counts, at 0.5% of the chance per point; a shortfall costs nothing. BURN
    // at resistance 20 has 20, and a surplus of 40 makes it 24.
    const double lucky = 1.0 + 0.005 * static_cast<double>(std::max(luck - target.GetTotalLuc(), 0));
    return static_cast<double>(n) < static_cast<double>(chance) * lucky ? eCALCADDEFFRESULT::TRUE
                                                                        : eCALCADDEFFRESULT::FALSE;
}

// atk and tec are read and rewritten in place; a weapon kind not listed leaves both as they came.
void CChara::CalcSkillWeaponMasteryLevel(int equipKind, int& atk, int& tec) const
{
    CSkillParamData::eTYPE skill;
    switch (equipKind)
    {
    case CEquipParamData::SWORD: skill = CSkillParamData::SWORDMST; break;
    case CEquipParamData::GUN: skill = CSkillParamData::GUNMST; break;
    case CEquipParamData::LONGSWORD: skill = CSkillParamData::LONGSWORDMST; break;
    case CEquipParamData::ARROW: skill = CSkillParamData::ARROWMST; break;
    case CEquipParamData::SHURIKEN:
    {
        if (!IsValidSkillType(CSkillParamData::SHRIKENMST))
            return;
        const CGameDataLink* game = CDataLink::GameData();
        const int c = game != nullptr ? game->GetVal(242) : 0;
        // SHURIKEN grows with a stored count instead of a skill level: half of SHURIKENMST_NUM
        // gives 1.1625 and the full number 1.325.
        const float x = 1.0f + 0.325f * (static_cast<float>(c) / static_cast<float>(CGameManager::SHURIKENMST_NUM));
        atk = Trunc(x * static_cast<float>(atk));
        tec = Trunc(x * static_cast<float>(tec));
        return;
    }
    default: return;
    }
    _CalcSkillWeaponMasteryLevel(GetSkillTotalParam(skill), atk, tec);
}

// One entry must match both the action and the equipped weapon type; an empty list gives false.
bool CChara::IsSkillValidAttackAct(eACT act) const
{
    for (const CSkillAddActParam& e : m_SkillAddActList)
        if (e.m_ActNo == act && CSkillParamData::IsEquipType(static_cast<CSkillParamData::eEQUIPTYPE>(e.m_EquipType),
                                                             Param().m_EquipWeaponType))
            return true;
    return false;
}
