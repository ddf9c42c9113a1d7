/*
 * Holds a character's base stats, equipment and counters, saves and loads them, and derives totals
 * and status-panel texts from them. A total is built from the base value, the worn pieces, a skill
 * boost on the accessories and the extra parameters of the weapons; the resistances are plain sums
 * over the worn pieces. Slot() decides which weapon pair is worn. m_EquipWeaponType is a cached
 * result of that pair, so UpdateEquipWeaponType() has to run after a weapon or the slot changes.
 * Equipment types and extra parameters are looked up in the tables of CDataLink.
 */
#include "core/data/CCharaData.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>

namespace
{
// The type is not read from the piece itself but from the table row of its base id.
int EquipType(const CEquipData& equip)
{
    return CDataLink::Tables().m_EquipParam.GetRef(equip.m_BaseEquipId).m_Type;
}

// These numbers are matched against m_TypeParam2 in the item table, so they must agree with the
// data. TEC comes before DEF here, unlike in the lists of members below.
enum ADDPARAM
{
    ADD_HP = 0,
    ADD_ATK = 1,
    ADD_TEC = 2,
    ADD_DEF = 3,
    ADD_LUC = 4,
    ADD_MIN = 5,
};
} // namespace

// Copies member by member: a new member has to be added here, and in SaveReadorWrite if it is to
// be saved.
void CCharaData::Copy(const CCharaData& src)
{
    m_Hp = src.m_Hp;
    m_Atk = src.m_Atk;
    m_Def = src.m_Def;
    m_Tec = src.m_Tec;
    m_Luc = src.m_Luc;
    m_Min = src.m_Min;
    m_Money = src.m_Money;
    m_Lv = src.m_Lv;
    m_Exp = src.m_Exp;
    m_TotalExp = src.m_TotalExp;
    m_Capa = src.m_Capa;
    m_Sex = src.m_Sex;
    m_VoiceType = src.m_VoiceType;
    m_CurrentWeaponSlot = src.m_CurrentWeaponSlot;
    m_LvPolicy = src.m_LvPolicy;
    m_EquipWeaponType = src.m_EquipWeaponType;
    m_AvatarHeadId = src.m_AvatarHeadId;
    m_AvatarBodyId = src.m_AvatarBodyId;
    m_AvatarAccesId1 = src.m_AvatarAccesId1;
    m_AvatarAccesId2 = src.m_AvatarAccesId2;
    for (int i = 0; i < WEAPONSLOT_NUM; ++i)
    {
        m_WeaponL[static_cast<size_t>(i)].Copy(src.m_WeaponL[static_cast<size_t>(i)]);
        m_WeaponR[static_cast<size_t>(i)].Copy(src.m_WeaponR[static_cast<size_t>(i)]);
    }
    m_WeaponWaistL.Copy(src.m_WeaponWaistL);
    m_WeaponWaistR.Copy(src.m_WeaponWaistR);
    m_Armor.Copy(src.m_Armor);
    m_Acces1.Copy(src.m_Acces1);
    m_Acces2.Copy(src.m_Acces2);
    m_Exceed.Copy(src.m_Exceed);
    m_CountTbl = src.m_CountTbl;
    // Works the type out again from the copied weapons, so a stale cached value in src does not
    // carry over.
    UpdateEquipWeaponType();
}

// One list of calls serves reading and writing, so its order is the layout of the saved data.
// Inserting, removing or swapping a call shifts everything that follows it in existing saves.
void CCharaData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    stream.ReadorWrite(m_Hp, type);
    stream.ReadorWrite(m_Atk, type);
    stream.ReadorWrite(m_Def, type);
    stream.ReadorWrite(m_Tec, type);
    stream.ReadorWrite(m_Luc, type);
    stream.ReadorWrite(m_Min, type);
    stream.ReadorWrite(m_Money, type);
    stream.ReadorWrite(m_Lv, type);
    stream.ReadorWrite(m_Exp, type);
    stream.ReadorWrite(m_TotalExp, type);
    stream.ReadorWrite(m_Capa, type);
    stream.ReadorWrite(m_Sex, type);
    stream.ReadorWrite(m_VoiceType, type);
    // Saved in the reverse of their declaration order.
    stream.ReadorWrite(m_EquipWeaponType, type);
    stream.ReadorWrite(m_LvPolicy, type);
    stream.ReadorWrite(m_CurrentWeaponSlot, type);
    stream.ReadorWrite(m_AvatarHeadId, type);
    stream.ReadorWrite(m_AvatarBodyId, type);
    stream.ReadorWrite(m_AvatarAccesId1, type);
    stream.ReadorWrite(m_AvatarAccesId2, type);
    int clamped = 0;
    // The order of this list is part of the layout too. The calls that return true are counted, so
    // that one warning can cover all ten pieces.
    for (CEquipData* piece : {&m_WeaponL[0], &m_WeaponL[1], &m_WeaponR[0], &m_WeaponR[1], &m_WeaponWaistL,
                              &m_WeaponWaistR, &m_Armor, &m_Acces1, &m_Acces2, &m_Exceed})
        clamped += piece->SaveReadorWrite(stream, type) ? 1 : 0;
    CEquipData::WarnClampedLevels("chara data", clamped);
    // The values are written without their number, so changing the table's length changes the
    // layout as well.
    for (int& count : m_CountTbl)
    {
        stream.ReadorWrite(count, type);
    }
    // Runs last, when every field has been read. Writing leaves the values as they are.
    if (type == lib::CMemoryStream::READ)
    {
        ClampAfterRead();
    }
}

// Saved values become indexes and arithmetic: keep them where the code can use them.
void CCharaData::ClampAfterRead()
{
    // The warnings are logged before the assignment, so they show the value that was in the save.
    if (m_CurrentWeaponSlot < 0 || m_CurrentWeaponSlot >= WEAPONSLOT_NUM)
    {
        engine::Log::Warning("chara data: saved weapon slot " + std::to_string(m_CurrentWeaponSlot) + " set to 0");
        m_CurrentWeaponSlot = 0;
    }
    if (m_Lv < 1 || m_Lv > LVMAX)
    {
        engine::Log::Warning("chara data: saved level " + std::to_string(m_Lv) + " clamped to 1.." +
                             std::to_string(LVMAX));
        m_Lv = std::clamp(m_Lv, 1, static_cast<int>(LVMAX));
    }
    // An enum read from a stream can hold a number that has no enumerator, so the check is made on
    // the int. SHURIKEN serves as the highest valid value; a type added after it needs this bound
    // moved.
    const int weaponType = static_cast<int>(m_EquipWeaponType);
    if (weaponType < 0 || weaponType > static_cast<int>(eEQUIPWEAPONTYPE::SHURIKEN))
    {
        engine::Log::Warning("chara data: saved weapon type " + std::to_string(weaponType) + " set to NONE");
        m_EquipWeaponType = eEQUIPWEAPONTYPE::NONE;
    }
    const int policy = static_cast<int>(m_LvPolicy);
    // NUM is a count and not a policy, so it is excluded here, while SHURIKEN above is included.
    if (policy < 0 || policy >= static_cast<int>(eLVPOLICY::NUM))
    {
        engine::Log::Warning("chara data: saved level policy " + std::to_string(policy) + " set to BLANCE");
        m_LvPolicy = eLVPOLICY::BLANCE;
    }
}

// Classifies the weapon pair of the current slot. The order of the tests matters: LONGSWORD and
// SHURIKEN look at the right hand alone and ARROW at the left alone, so a left ARROW with a right
// LONGSWORD counts as LONGSWORD. Pairs that match no test, such as a left SWORD with a right GUN,
// give NONE.
void CCharaData::UpdateEquipWeaponType()
{
    using E = CEquipParamData;
    const int l = EquipType(m_WeaponL[static_cast<size_t>(Slot())]);
    const int r = EquipType(m_WeaponR[static_cast<size_t>(Slot())]);
    if (l == E::GUN && r == E::SWORD)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::GUNANDSWORD;
    }
    else if (l == E::SWORD && r == E::SWORD)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::DUALSWORD;
    }
    else if (r == E::LONGSWORD)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::LONGSWORD;
    }
    else if (l == E::GUN && r == E::GUN)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::DUALWIELD;
    }
    else if (l == E::ARROW)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::ARROW;
    }
    else if (r == E::SHURIKEN)
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::SHURIKEN;
    }
    else
    {
        m_EquipWeaponType = eEQUIPWEAPONTYPE::NONE;
    }
}

// Tells which type the weapons point to, even if the pair is incomplete or does not match. One
// hand is enough for each test, so a left SWORD with a right GUN gives DUALSWORD, where
// UpdateEquipWeaponType gives NONE. It leaves the cached type alone and never returns NONE: two
// hands without a match end at GUNANDSWORD.
CCharaData::eEQUIPWEAPONTYPE CCharaData::ExpectEquipWeaponType() const
{
    using E = CEquipParamData;
    const int l = EquipType(m_WeaponL[static_cast<size_t>(Slot())]);
    const int r = EquipType(m_WeaponR[static_cast<size_t>(Slot())]);
    if (l == E::SWORD)
    {
        return eEQUIPWEAPONTYPE::DUALSWORD;
    }
    if (r == E::LONGSWORD)
    {
        return eEQUIPWEAPONTYPE::LONGSWORD;
    }
    if (r == E::GUN)
    {
        return eEQUIPWEAPONTYPE::DUALWIELD;
    }
    if (l == E::ARROW)
    {
        return eEQUIPWEAPONTYPE::ARROW;
    }
    if (r == E::SHURIKEN)
    {
        return eEQUIPWEAPONTYPE::SHURIKEN;
    }
    return eEQUIPWEAPONTYPE::GUNANDSWORD;
}

// Checks whether a slot holds a usable pair by making it current for a moment and classifying it.
// The object is changed during the call, so nothing else may read the slot or the type meanwhile.
bool CCharaData::IsCorrectEquip(int slot)
{
    if (slot < 0 || slot >= WEAPONSLOT_NUM)
    {
        return false;
    }
    const int kept = m_CurrentWeaponSlot;
    m_CurrentWeaponSlot = slot;
    UpdateEquipWeaponType();
    const bool correct = m_EquipWeaponType != eEQUIPWEAPONTYPE::NONE;
    // The slot must be restored before the second update, or the cached type would stay that of
    // the tested slot.
    m_CurrentWeaponSlot = kept;
    UpdateEquipWeaponType();
    return correct;
}

// Returns a pointer into the player's live data from CDataLink, whichever object it is called on.
// Changes made through it reach the player directly; after changing a weapon, the player's cached
// weapon type has to be updated.
CEquipData* CCharaData::GetEquipData(eEQUIPMENTSLOT slot, int current)
{
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        return nullptr;
    }
    CCharaData& player = game->CharaData();
    // -1 stands for the player's current weapon slot.
    if (current == -1)
    {
        current = player.Slot();
    }
    // Tested ahead of the switch, so a bad index gives null for armour and accessories too,
    // although they do not use it.
    if (current < 0 || current >= WEAPONSLOT_NUM)
    {
        return nullptr;
    }
    switch (slot)
    {
    case eEQUIPMENTSLOT::WEAPONL: return &player.m_WeaponL[static_cast<size_t>(current)];
    case eEQUIPMENTSLOT::WEAPONR: return &player.m_WeaponR[static_cast<size_t>(current)];
    case eEQUIPMENTSLOT::ARMOR: return &player.m_Armor;
    case eEQUIPMENTSLOT::ACCES1: return &player.m_Acces1;
    case eEQUIPMENTSLOT::ACCES2: return &player.m_Acces2;
    case eEQUIPMENTSLOT::EXCEED: return &player.m_Exceed;
    default: return nullptr;
    }
}

void CCharaData::AddCapacity(int add)
{
    // The sum is made in long long, so a large saved capacity plus add cannot overflow before it
    // is capped at CAPA.
    m_Capa = static_cast<int>(std::min<long long>(static_cast<long long>(m_Capa) + add, CAPA));
}

// A type outside the table is ignored here, and GetCountTbl reads it as 0.
void CCharaData::IncCountTbl(eCOUNTLIST type)
{
    if (type >= 0 && type < COUNT_NUM)
    {
        // saturates: a saved count may be anything
        int& count = m_CountTbl[static_cast<size_t>(type)];
        count += count < INT_MAX ? 1 : 0;
    }
}

int CCharaData::GetCountTbl(eCOUNTLIST type) const
{
    return type >= 0 && type < COUNT_NUM ? m_CountTbl[static_cast<size_t>(type)] : 0;
}

// The index for the weapon arrays. A number outside the range falls back to 0, so the callers can
// index without a check of their own.
int CCharaData::Slot() const
{
    return m_CurrentWeaponSlot >= 0 && m_CurrentWeaponSlot < WEAPONSLOT_NUM ? m_CurrentWeaponSlot : 0;
}

// The five pieces that count towards the worn sums. The weapons of the other slot, the waist
// weapons and m_Exceed are left out. The pointers lead into this object and must not outlive it.
std::array<const CEquipData*, 5> CCharaData::WornPieces() const
{
    return {&m_WeaponL[static_cast<size_t>(Slot())], &m_WeaponR[static_cast<size_t>(Slot())], &m_Armor, &m_Acces1,
            &m_Acces2};
}

// The member pointer picks the stat, so one loop serves HP, DEF, LUC and MIN.
int CCharaData::SumWorn(int CEquipData::*field) const
{
    int sum = 0;
    for (const CEquipData* piece : WornPieces())
    {
        sum += piece->*field;
    }
    return sum;
}

// Kept apart from SumWorn because the skill boost applies to the accessories' share alone.
int CCharaData::AccessorySum(int CEquipData::*field) const
{
    return m_Acces1.*field + m_Acces2.*field;
}

// Returns just the extra gained from the boost, not the boosted value: a tenth of param for each
// point of num, cut towards zero. With param 15 and num 3 that is 4.5, so 4. Without a skill the
// result is 0, even when num is given.
int CCharaData::CalcAcssBoost(const CSkillData* skill, int param, int num)
{
    if (skill == nullptr)
    {
        return 0;
    }
    // -1 asks for the skill's own ACCBOOST total; another number replaces it, and below 1 there is
    // no boost.
    if (num == -1)
    {
        num = skill->GetTotalParam(CSkillParamData::ACCBOOST);
    }
    if (num >= 1)
    {
        return static_cast<int>(static_cast<double>(param) * (static_cast<double>(num) * 0.1));
    }
    return 0;
}

// A factor that starts at 1 and grows by 0.1 for each ACCBOOST point and for each accessory of the
// given type. Two points and one matching accessory give about 1.3; a null skill leaves just the
// accessories.
float CCharaData::CalcAcssItemParam(const CSkillData* skill, int type) const
{
    float x = 1.0f;
    if (skill != nullptr)
    {
        const int a = skill->GetTotalParam(CSkillParamData::ACCBOOST);
        if (a >= 1)
        {
            x = static_cast<float>(a) * 0.1f + 1.0f;
        }
    }
    if (m_Acces1.GetWeaponType() == type)
    {
        x += 0.1f;
    }
    if (m_Acces2.GetWeaponType() == type)
    {
        x += 0.1f;
    }
    return x;
}

// Gives 0, 1 or 2.
int CCharaData::GetAcssItemNum(int type) const
{
    return (m_Acces1.GetWeaponType() == type ? 1 : 0) + (m_Acces2.GetWeaponType() == type ? 1 : 0);
}

// Adds up what the extra parameters of one weapon give to one stat. Each slot holds an id that
// leads to an item row, where m_TypeParam2 names the stat and m_TypeParam the amount. Two ATK rows
// of 5 and 3 give 8 for ADD_ATK.
int CCharaData::_GetEquipWeaponParam(const CEquipData& equip, int addParam)
{
    const CItemParam& items = CDataLink::Tables().m_ItemParam;
    int sum = 0;
    for (int slot = 0; slot < CEquipData::ADDPARAM_NUM; ++slot)
    {
        const int a = equip.GetAddParam(slot);
        // Ids below 1 stand for no parameter; looking them up would land on or before the start of
        // the block.
        if (a < 1)
        {
            continue;
        }
        const CItemParamData row = items.Get(CItemParam::ADDPARAMSTARTID + a);
        if (row.m_TypeParam2 == addParam)
        {
            sum += row.m_TypeParam;
        }
    }
    return sum;
}

// Counts the weapons of both slots, unlike WornPieces, so switching slots does not change this
// share.
int CCharaData::GetEquipWeaponParam(int addParam) const
{
    return _GetEquipWeaponParam(m_WeaponL[0], addParam) + _GetEquipWeaponParam(m_WeaponR[0], addParam) +
           _GetEquipWeaponParam(m_WeaponL[1], addParam) + _GetEquipWeaponParam(m_WeaponR[1], addParam);
}

// The accessories are already in the worn sum at face value; the boost adds its extra on top. With
// a base of 100, 40 worn of which 20 from accessories, and num 5, the total is 100 + 40 + 10 =
// 150, plus the weapons' extra parameters.
int CCharaData::GetTotalHp(const CSkillData* skill, int num) const
{
    return m_Hp + SumWorn(&CEquipData::m_Hp) + CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Hp), num) +
           GetEquipWeaponParam(ADD_HP);
}

// SumWorn does not fit here: the weapons' share comes from GetAtk(), while armour and accessories
// give their plain m_Atk.
int CCharaData::GetTotalAtk(const CSkillData* skill, int num) const
{
    const CEquipData& l = m_WeaponL[static_cast<size_t>(Slot())];
    const CEquipData& r = m_WeaponR[static_cast<size_t>(Slot())];
    return m_Atk + l.GetAtk() + r.GetAtk() + m_Armor.m_Atk + AccessorySum(&CEquipData::m_Atk) +
           CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Atk), num) + GetEquipWeaponParam(ADD_ATK);
}

// Built like GetTotalAtk, with the weapons' share from GetTec().
int CCharaData::GetTotalTec(const CSkillData* skill, int num) const
{
    const CEquipData& l = m_WeaponL[static_cast<size_t>(Slot())];
    const CEquipData& r = m_WeaponR[static_cast<size_t>(Slot())];
    return m_Tec + l.GetTec() + r.GetTec() + m_Armor.m_Tec + AccessorySum(&CEquipData::m_Tec) +
           CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Tec), num) + GetEquipWeaponParam(ADD_TEC);
}

// Weapons count with their plain m_Def here, so the worn sum covers all five pieces.
int CCharaData::GetTotalDef(const CSkillData* skill, int num) const
{
    return m_Def + SumWorn(&CEquipData::m_Def) + CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Def), num) +
           GetEquipWeaponParam(ADD_DEF);
}

int CCharaData::GetTotalLuc(const CSkillData* skill, int num) const
{
    return m_Luc + SumWorn(&CEquipData::m_Luc) + CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Luc), num) +
           GetEquipWeaponParam(ADD_LUC);
}

int CCharaData::GetTotalMin(const CSkillData* skill, int num) const
{
    return m_Min + SumWorn(&CEquipData::m_Min) + CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Min), num) +
           GetEquipWeaponParam(ADD_MIN);
}

// GetTotalAtk without the two weapons' own GetAtk(). The extra parameters of the weapons still
// count, so a new term in one of the two methods probably belongs in the other.
int CCharaData::GetAtk(const CSkillData* skill, int num) const
{
    return m_Atk + m_Armor.m_Atk + AccessorySum(&CEquipData::m_Atk) +
           CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Atk), num) + GetEquipWeaponParam(ADD_ATK);
}

// Differs from GetTotalTec by the GetTec() of the two weapons in hand.
int CCharaData::GetTec(const CSkillData* skill, int num) const
{
    return m_Tec + m_Armor.m_Tec + AccessorySum(&CEquipData::m_Tec) +
           CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Tec), num) + GetEquipWeaponParam(ADD_TEC);
}

// Leaves out the m_Luc of the two weapons in hand, which GetTotalLuc includes.
int CCharaData::GetLuc(const CSkillData* skill, int num) const
{
    return m_Luc + m_Armor.m_Luc + AccessorySum(&CEquipData::m_Luc) +
           CalcAcssBoost(skill, AccessorySum(&CEquipData::m_Luc), num) + GetEquipWeaponParam(ADD_LUC);
}

// Like SumWorn, but through a getter of each piece. The sum is not capped and holds no skill
// share; SetMotGfxStatus1 adds and limits what it displays.
int CCharaData::SumAnti(int (CEquipData::*get)() const) const
{
    int sum = 0;
    for (const CEquipData* piece : WornPieces())
    {
        sum += (piece->*get)();
    }
    return sum;
}

int CCharaData::GetTotalAntiFight() const
{
    return SumAnti(&CEquipData::GetAntiFight);
}
int CCharaData::GetTotalAntiShot() const
{
    return SumAnti(&CEquipData::GetAntiShot);
}
int CCharaData::GetTotalAntiMin() const
{
    return SumAnti(&CEquipData::GetAntiMin);
}
int CCharaData::GetTotalAntiFire() const
{
    return SumAnti(&CEquipData::GetAntiFire);
}
// Sums GetAntiFrozen. GetAntiFreeze is a separate value, summed by GetTotalAntiFreeze, and the two
// appear as separate entries on the panel.
int CCharaData::GetTotalAntiIce() const
{
    return SumAnti(&CEquipData::GetAntiFrozen);
}
int CCharaData::GetTotalAntiElectric() const
{
    return SumAnti(&CEquipData::GetAntiElectric);
}
int CCharaData::GetTotalAntiShine() const
{
    return SumAnti(&CEquipData::GetAntiShine);
}
int CCharaData::GetTotalAntiBurn() const
{
    return SumAnti(&CEquipData::GetAntiBurn);
}
int CCharaData::GetTotalAntiFreeze() const
{
    return SumAnti(&CEquipData::GetAntiFreeze);
}
int CCharaData::GetTotalAntiParalysis() const
{
    return SumAnti(&CEquipData::GetAntiParalysis);
}
int CCharaData::GetTotalAntiPoison() const
{
    return SumAnti(&CEquipData::GetAntiPoison);
}
int CCharaData::GetTotalAntiDeath() const
{
    return SumAnti(&CEquipData::GetAntiDeath);
}
int CCharaData::GetTotalAntiBlindness() const
{
    return SumAnti(&CEquipData::GetAntiBlindness);
}
int CCharaData::GetTotalAntiSleep() const
{
    return SumAnti(&CEquipData::GetAntiSleep);
}
int CCharaData::GetTotalAntiConf() const
{
    return SumAnti(&CEquipData::GetAntiConf);
}
int CCharaData::GetTotalAntiVampire() const
{
    return SumAnti(&CEquipData::GetAntiVampire);
}
int CCharaData::GetTotalAntiAtkDown() const
{
    return SumAnti(&CEquipData::GetAntiAtkDown);
}
int CCharaData::GetTotalAntiTecDown() const
{
    return SumAnti(&CEquipData::GetAntiTecDown);
}
int CCharaData::GetTotalAntiDefDown() const
{
    return SumAnti(&CEquipData::GetAntiDefDown);
}

// Marks the change from value1 to value2: red with a minus for a loss, blue with a plus for a
// gain. From 120 to 100 it shows "[-20]", from 100 to 120 "[+20]". The number's own text is left
// to the caller.
void CCharaData::ParamChangeColor(sPanelText& textNo, sPanelText& textPlus, int value1, int value2)
{
    glm::vec4 color(1.0f, 1.0f, 1.0f, 1.0f);
    std::string text;
    if (value2 < value1)
    {
        color = glm::vec4(1.0f, 0.33f, 0.33f, 1.0f);
        // Widened first, as the difference of two ints can exceed the int range.
        text = engine::Format("[-{0}]", {static_cast<long long>(value1) - value2});
    }
    else if (value1 < value2)
    {
        color = glm::vec4(0.3f, 0.5f, 1.0f, 1.0f);
        text = engine::Format("[+{0}]", {static_cast<long long>(value2) - value1});
    }
    // Written for equal values too: white and an empty text clear the mark left by an earlier
    // preview.
    textNo.m_Color = color;
    textPlus.m_Color = color;
    textPlus.m_Text = text;
}

// Fills the main stats of the panel. This object is the state to compare with, and preview the one
// whose totals are shown; level and experience come from this object.
void CCharaData::SetMotGfxStatus0(sStatusPanel0& panel, const CSkillData* skill, const CCharaData& preview) const
{
    CGameDataLink* game = CDataLink::GameData();
    // The accessory boost uses the game's own skill data, while the flat bonuses below come from
    // the skill argument. Either may be null and then adds nothing.
    const CSkillData* current = game != nullptr ? &game->SkillData() : nullptr;
    auto skillParam = [skill](CSkillParamData::eTYPE type) {
        return skill != nullptr ? skill->GetTotalParam(type) : 0;
    };

    panel.LvNoText.m_Text = engine::Format("{0:D2}", {m_Lv});
    panel.NextNoText.m_Text = engine::Format("{0:D6}", {CalcNextExp() - m_Exp});
    panel.HpNoText.m_Text =
        engine::Format("{0:D4}", {preview.GetTotalHp(current, -1) + skillParam(CSkillParamData::HPPLUS)});
    panel.AtkNoText.m_Text = engine::Format("{0:D3}", {preview.GetTotalAtk(current, -1)});
    panel.DefNoText.m_Text =
        engine::Format("{0:D3}", {preview.GetTotalDef(current, -1) + skillParam(CSkillParamData::DEFPLUS)});
    panel.TecNoText.m_Text = engine::Format("{0:D3}", {preview.GetTotalTec(current, -1)});
    panel.LucNoText.m_Text =
        engine::Format("{0:D3}", {preview.GetTotalLuc(current, -1) + skillParam(CSkillParamData::LUCPLUS)});
    panel.MinNoText.m_Text =
        engine::Format("{0:D3}", {preview.GetTotalMin(current, -1) + skillParam(CSkillParamData::MINPLUS)});

    // The flat skill bonuses would be the same on both sides, so the comparison leaves them out:
    // 500 against 520 differs by 20 with or without a bonus of 50.
    ParamChangeColor(panel.HpNoText, panel.HpPlusText, GetTotalHp(current, -1), preview.GetTotalHp(current, -1));
    ParamChangeColor(panel.AtkNoText, panel.AtkPlusText, GetTotalAtk(current, -1), preview.GetTotalAtk(current, -1));
    ParamChangeColor(panel.DefNoText, panel.DefPlusText, GetTotalDef(current, -1), preview.GetTotalDef(current, -1));
    ParamChangeColor(panel.TecNoText, panel.TecPlusText, GetTotalTec(current, -1), preview.GetTotalTec(current, -1));
    ParamChangeColor(panel.LucNoText, panel.LucPlusText, GetTotalLuc(current, -1), preview.GetTotalLuc(current, -1));
    ParamChangeColor(panel.MinNoText, panel.MinPlusText, GetTotalMin(current, -1), preview.GetTotalMin(current, -1));
}

namespace
{
// fight, shot, fire, ice, electric, shine, burn, freeze, paralysis, death
std::array<int, 10> PanelResists(const CCharaData& data)
{
    // The position is the index into the panel's No and Plus arrays. Entries 6 to 9 must stay
    // burn, freeze, paralysis and death, because SetMotGfxStatus1 pairs them with skill
    // resistances by index.
    return {data.GetTotalAntiFight(),     data.GetTotalAntiShot(),  data.GetTotalAntiFire(), data.GetTotalAntiIce(),
            data.GetTotalAntiElectric(),  data.GetTotalAntiShine(), data.GetTotalAntiBurn(), data.GetTotalAntiFreeze(),
            data.GetTotalAntiParalysis(), data.GetTotalAntiDeath()};
}
} // namespace

// Fills the resistance texts from preview, then colours them by comparing with this object.
void CCharaData::SetMotGfxStatus1(sStatusPanel1& panel, const CCharaData& preview) const
{
    static const CSkillParamData::eTYPE resists[4] = {CSkillParamData::BURNRESIST, CSkillParamData::FREEZERESIST,
                                                      CSkillParamData::PARALYSISRESIST, CSkillParamData::DEATHRESIST};
    const std::array<int, 10> mine = PanelResists(*this);
    const std::array<int, 10> theirs = PanelResists(preview);
    for (size_t i = 0; i < theirs.size(); ++i)
    {
        int shown = theirs[i];
        // Only the last four entries get a skill share; i - 6 maps 6 to 9 onto the table above.
        if (i >= 6)
        {
            // 80 with a skill share of 30 shows 100, not 110, and a negative sum shows 0.
            shown = std::clamp(shown + CSkillData::GetResistDispStatus(resists[i - 6]), 0, 100);
        }
        panel.No[i].m_Text = engine::Format("{0:D3}", {std::min(shown, 100)});
    }
    for (size_t i = 0; i < theirs.size(); ++i)
    {
        // Both sides are capped before comparing, so a change from 120 to 110 counts as 100
        // against 100 and shows no mark. The skill share is left out, being equal for both.
        ParamChangeColor(panel.No[i], panel.Plus[i], std::min(mine[i], 100), std::min(theirs[i], 100));
    }
}
