/*
 * Implements one owned piece of equipment: its packed effect bytes, levelling, effective attack
 * and tec, display name and save format. Type, rank base and resistances are read from the
 * equipment table through m_BaseEquipId on each call, while level, experience, stats and effects
 * live in the record. The element and the added effect raise the level cap, so setting them
 * changes where UpdateLvUp stops. Weapon mastery is worked out on request in GetAtk and GetTec and
 * is not stored in the record.
 */
#include "core/data/CEquipData.h"

#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"

#include <algorithm>
#include <cmath>

namespace
{
const CEquipParamData& Row(int baseEquipId)
{
    return CDataLink::Tables().m_EquipParam.GetRef(baseEquipId);
}

// Slot idx lives in byte `shift / 8` of `word`; slots 0-2 in m_Element, 3-4 in m_AddEffect.
bool SlotPlace(int idx, bool& inElement, int& shift)
{
    if (idx < 0 || idx >= CEquipData::ADDPARAM_NUM)
    {
        return false;
    }
    inElement = idx < 3;
    // Byte 0 of each word is the element or the added effect itself, so slots start at byte 1: idx
    // 0, 1, 2 give shifts 8, 16, 24, and idx 3, 4 give 8, 16.
    shift = 8 * (inElement ? idx + 1 : idx - 2);
    return true;
}

constexpr int SHURIKENMST_VAL = 242;
constexpr float SHURIKENMST_NUM = 15000.0f;
} // namespace

void CEquipData::Copy(const CEquipData& src)
{
    const bool isNew = false; // the new mark is never copied
    *this = src;
    // Has to follow the assignment, which brings the source's mark along.
    m_New = isNew;
}

int CEquipData::ItemElement2EquipAddEff(int element)
{
    // Item codes 5..16 are added effects 1..12, so 5 gives BURN and 16 gives DEFDOWN. The plain
    // elements 1..4 and anything else give NONE.
    if (element < 5 || element > 16)
    {
        return static_cast<int>(eADDEFF::NONE);
    }
    return element - 4;
}

void CEquipData::SetElement(int element)
{
    // Replaces the low byte and keeps slots 0-2 above it. The element must lie in 0..255, since it
    // is not masked and higher bits would land in the slots.
    m_Element = static_cast<int>((static_cast<unsigned>(m_Element) & ~0xffu) | static_cast<unsigned>(element));
}

void CEquipData::SetAddEffect(int addeff)
{
    m_AddEffect = static_cast<int>((static_cast<unsigned>(m_AddEffect) & ~0xffu) | static_cast<unsigned>(addeff));
}

int CEquipData::GetAddParam(int idx) const
{
    bool inElement = false;
    int shift = 0;
    if (!SlotPlace(idx, inElement, shift))
    {
        return 0;
    }
    const unsigned word = static_cast<unsigned>(inElement ? m_Element : m_AddEffect);
    // With m_Element 0x00050301 the element is 1, slot 0 holds 3, slot 1 holds 5 and slot 2 is
    // empty.
    return static_cast<int>((word >> shift) & 0xffu);
}

void CEquipData::SetAddParam(int idx, int id)
{
    bool inElement = false;
    int shift = 0;
    if (!SlotPlace(idx, inElement, shift))
    {
        return;
    }
    int& target = inElement ? m_Element : m_AddEffect;
    // The old byte is cleared first, or its bits would mix with the new ones: 1 over 2 would read
    // as 3. An id of 0 empties the slot, and an id must fit in one byte.
    unsigned word = static_cast<unsigned>(target) & ~(0xffu << shift);
    word |= static_cast<unsigned>(id) << shift;
    target = static_cast<int>(word);
}

int CEquipData::GetAddEffectNum() const
{
    // The element, the added effect and each filled slot count as one: fire, burn and two filled
    // slots make 4.
    int num = (GetElement() != 0 ? 1 : 0) + (GetAddEffect() != 0 ? 1 : 0);
    for (int i = 0; i < ADDPARAM_NUM; ++i)
    {
        num += GetAddParam(i) != 0 ? 1 : 0;
    }
    return num;
}

int CEquipData::GetLvMax() const
{
    // A row cap of 20 becomes 25 with an element or an added effect, and 30 with both. The
    // add-parameter slots do not count.
    return Row(m_BaseEquipId).m_LvMax + (GetElement() != 0 ? 5 : 0) + (GetAddEffect() != 0 ? 5 : 0);
}

void CEquipData::UpdateLvUp()
{
    const int maxLv = GetLvMax();
    int lv = m_Lv;
    int exp = m_Exp;
    // At the cap nothing is touched, so the stats stay as stored and are not rebuilt from the row.
    if (lv == maxLv)
    {
        return;
    }
    // 64-bit: the need of a high level does not fit 32 bits.
    while (static_cast<long long>(exp) >= 50LL * lv * lv)
    {
        // Reaching the cap drops whatever experience is left over.
        if (lv + 1 == maxLv)
        {
            lv = maxLv;
            exp = 0;
            break;
        }
        if (lv >= LV_LIMIT)
        {
            break; // a cap the row cannot reach; stop instead of climbing forever
        }
        // Each level is paid for with its own need: 250 points at level 1 pay 50 to reach level 2,
        // then 200 to reach level 3 with 0 left. The level is below LV_LIMIT here, so the product
        // fits an int.
        exp -= 50 * lv * lv;
        ++lv;
    }
    m_Lv = lv;
    m_Exp = lv == maxLv ? 0 : exp;

    const CEquipParamData& row = Row(m_BaseEquipId);
    // Stats are rebuilt from the row and not added up level by level, so rounding does not pile
    // up: a gain of 150 at level 4 gives 3 * 150 / 100 = 4, where adding a truncated 1 per level
    // would give 3.
    const int n = lv - 1;
    // HP gains are whole points; the other gains are in hundredths.
    m_Hp = row.m_Hp + n * row.m_LvUpAddHp;
    m_Atk = row.m_Atk + (n * row.m_LvUpAddAtk) / 100;
    m_Def = row.m_Def + (n * row.m_LvUpAddDef) / 100;
    m_Tec = row.m_Tec + (n * row.m_LvUpAddTec) / 100;
    m_Luc = row.m_Luc + (n * row.m_LvUpAddLuc) / 100;
    m_Min = row.m_Min + (n * row.m_LvUpAddMin) / 100;
}

int CEquipData::GetRank() const
{
    return Row(m_BaseEquipId).m_BaseRank + (GetElement() != 0 ? 1 : 0) + (GetAddEffect() != 0 ? 1 : 0);
}

int CEquipData::GetEquipType() const
{
    return Row(m_BaseEquipId).m_Type;
}

int CEquipData::GetWeaponType() const
{
    return Row(m_BaseEquipId).m_WeaponType;
}

int CEquipData::GetBulletNum() const
{
    return Row(m_BaseEquipId).m_BulletNum;
}

bool CEquipData::IsWeapon() const
{
    switch (GetEquipType())
    {
    case CEquipParamData::SWORD:
    case CEquipParamData::GUN:
    case CEquipParamData::LONGSWORD:
    case CEquipParamData::ARROW:
    case CEquipParamData::SHURIKEN: return true;
    default: return false;
    }
}

namespace
{
// A float product beyond the int range would be undefined to convert; it saturates instead.
int TruncToInt(float value)
{
    // 2147483520 is the largest float below 2^31, so anything smaller on this side converts within
    // range.
    if (value >= 2147483520.0f)
    {
        return 2147483520;
    }
    if (value <= -2147483648.0f)
    {
        // Written as a subtraction because 2147483648 does not fit an int literal.
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}
} // namespace

void CEquipData::CalcWeaponMasteryLevel(int lv, int& atk, int& tec)
{
    if (lv == 0)
    {
        return; // exactly as they are, also beyond float precision
    }
    // At level 1 the factor is 1.065, so an attack of 150 becomes 159.75 and is cut to 159.
    const float x = 1.0f + 0.065f * static_cast<float>(lv);
    atk = TruncToInt(x * static_cast<float>(atk));
    tec = TruncToInt(x * static_cast<float>(tec));
}

void CEquipData::GetAtkAndTec(int& atk, int& tec) const
{
    CGameDataLink* game = CDataLink::GameData();
    const int type = GetEquipType();
    // Stays -1 for types without a level-based mastery; the level is then 0 and both values pass
    // through unchanged.
    int masteryType = -1;
    switch (type)
    {
    case CEquipParamData::SWORD: masteryType = CSkillParamData::SWORDMST; break;
    case CEquipParamData::GUN: masteryType = CSkillParamData::GUNMST; break;
    case CEquipParamData::LONGSWORD: masteryType = CSkillParamData::LONGSWORDMST; break;
    case CEquipParamData::ARROW: masteryType = CSkillParamData::ARROWMST; break;
    default: break;
    }
    // This type grows with a saved game value instead of a skill level, and only while the skill
    // is valid; otherwise both values stay as they came in.
    if (type == CEquipParamData::SHURIKEN)
    {
        if (game == nullptr ||
            !game->SkillData().IsValidSkillType(CSkillParamData::SHRIKENMST, CCharaData::eEQUIPWEAPONTYPE::NONE))
        {
            return;
        }
        const float g = static_cast<float>(game->GetVal(SHURIKENMST_VAL));
        // The bonus is linear: a value of 7500 gives 1.1625, so 100 becomes 116, and 15000 gives
        // 1.325.
        const float x = 1.0f + 0.325f * (g / SHURIKENMST_NUM);
        atk = static_cast<int>(static_cast<float>(atk) * x);
        tec = static_cast<int>(static_cast<float>(tec) * x);
        return;
    }
    int level = 0;
    if (masteryType >= 0 && game != nullptr)
    {
        level = game->SkillData().GetTotalParam(static_cast<CSkillParamData::eTYPE>(masteryType));
    }
    CalcWeaponMasteryLevel(level, atk, tec);
}

int CEquipData::GetAtk() const
{
    // Copies go in because GetAtkAndTec changes its arguments in place.
    int atk = m_Atk;
    int tec = m_Tec;
    GetAtkAndTec(atk, tec);
    return atk;
}

int CEquipData::GetTec() const
{
    int atk = m_Atk;
    int tec = m_Tec;
    GetAtkAndTec(atk, tec);
    return tec;
}

std::string CEquipData::GetName(bool /*bForce*/, bool bEnter) const
{
    const CGameTables& tables = CDataLink::Tables();
    const std::string name = tables.m_EquipParam.GetName(m_BaseEquipId, false, false);
    const bool japanese = CDataLink::Language() == CConfigData::JP;
    std::string prefix;
    const int a = GetAddEffect();
    const int e = GetElement();
    if (a != 0)
    {
        // Strings from 211 up name the added effects, directly after 207..210 for the four
        // elements. The effect comes before the element in the name.
        prefix += tables.m_StringParam.GetString(210 + a);
        if (!japanese)
        {
            prefix += " ";
        }
    }
    if (e != 0)
    {
        prefix += tables.m_StringParam.GetString(206 + e);
        if (!japanese)
        {
            prefix += " ";
        }
    }
    // Breaks the line between prefix and name only if the name has no break of its own and both
    // exceed 32 UTF-16 units. UTF-8 bytes would not do for the count, as one kana takes three.
    if ((a != 0 || e != 0) && bEnter && name.find('\n') == std::string::npos &&
        engine::Utf8ToUtf16(name).size() + engine::Utf8ToUtf16(prefix).size() > 32)
    {
        prefix += "\n";
    }
    return prefix + name;
}

std::string CEquipData::GetComment() const
{
    return CDataLink::Tables().m_EquipParam.GetComment(m_BaseEquipId);
}

bool CEquipData::CheckItemElement(int elemnt) const
{
    // Uses the same item codes as ItemElement2EquipAddEff: 7 asks for effect 3, PARALYSIS. Code 0
    // matches nothing, even on a piece without an element.
    if (elemnt >= 1 && elemnt <= 4)
    {
        return GetElement() == elemnt;
    }
    if (elemnt >= 5 && elemnt <= 16)
    {
        return GetAddEffect() == elemnt - 4;
    }
    return false;
}

// This and the resistance getters below return the table row's value alone; the piece's level and
// effects do not enter into it.
int CEquipData::GetAntiFight() const
{
    return Row(m_BaseEquipId).m_AntiFight;
}
int CEquipData::GetAntiShot() const
{
    return Row(m_BaseEquipId).m_AntiShot;
}
int CEquipData::GetAntiMin() const
{
    return Row(m_BaseEquipId).m_AntiMin;
}
int CEquipData::GetAntiFire() const
{
    return Row(m_BaseEquipId).m_AntiFire;
}
int CEquipData::GetAntiFrozen() const
{
    return Row(m_BaseEquipId).m_AntiFrozen;
}
int CEquipData::GetAntiElectric() const
{
    return Row(m_BaseEquipId).m_AntiElectric;
}
int CEquipData::GetAntiShine() const
{
    return Row(m_BaseEquipId).m_AntiShine;
}
int CEquipData::GetAntiBurn() const
{
    return Row(m_BaseEquipId).m_AntiBurn;
}
int CEquipData::GetAntiFreeze() const
{
    return Row(m_BaseEquipId).m_AntiFreeze;
}
int CEquipData::GetAntiParalysis() const
{
    return Row(m_BaseEquipId).m_AntiParalysis;
}
int CEquipData::GetAntiPoison() const
{
    return Row(m_BaseEquipId).m_AntiPoison;
}
int CEquipData::GetAntiDeath() const
{
    return Row(m_BaseEquipId).m_AntiDeath;
}
int CEquipData::GetAntiBlindness() const
{
    return Row(m_BaseEquipId).m_AntiBlindness;
}
int CEquipData::GetAntiSleep() const
{
    return Row(m_BaseEquipId).m_AntiSleep;
}
int CEquipData::GetAntiConf() const
{
    return Row(m_BaseEquipId).m_AntiConf;
}
int CEquipData::GetAntiVampire() const
{
    return Row(m_BaseEquipId).m_AntiVampire;
}
int CEquipData::GetAntiAtkDown() const
{
    return Row(m_BaseEquipId).m_AntiAtkDown;
}
int CEquipData::GetAntiTecDown() const
{
    return Row(m_BaseEquipId).m_AntiTecDown;
}
int CEquipData::GetAntiDefDown() const
{
    return Row(m_BaseEquipId).m_AntiDefDown;
}

void CEquipData::WarnClampedLevels(const char* kind, int count)
{
    // A count of 0 logs nothing, so callers can pass their total without testing it.
    if (count > 0)
        engine::Log::Warning(std::string(kind) + ": " + std::to_string(count) +
                             " saved equipment levels clamped to 1.." + std::to_string(LV_LIMIT));
}

bool CEquipData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    // The order and width of these calls are the save format: eleven ints and one bool make the 45
    // bytes. Reordering or inserting a field would misread existing saves.
    stream.ReadorWrite(m_BaseEquipId, type);
    stream.ReadorWrite(m_Hp, type);
    stream.ReadorWrite(m_Atk, type);
    stream.ReadorWrite(m_Def, type);
    stream.ReadorWrite(m_Tec, type);
    stream.ReadorWrite(m_Luc, type);
    stream.ReadorWrite(m_Min, type);
    stream.ReadorWrite(m_Element, type);
    stream.ReadorWrite(m_AddEffect, type);
    stream.ReadorWrite(m_Lv, type);
    stream.ReadorWrite(m_Exp, type);
    stream.ReadorWrite(m_New, type);
    // Only a read clamps. The saved stats are left alone even when the level changes.
    if (type == lib::CMemoryStream::READ && (m_Lv < 1 || m_Lv > LV_LIMIT))
    {
        m_Lv = std::clamp(m_Lv, 1, LV_LIMIT);
        return true;
    }
    return false;
}
