#include "core/data/CCharaParam.h"

#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

const std::string& CCharaParamData::GetName() const
{
    // Names exist in two languages only, so every language other than JP gets the US text; the
    // gauge name has five columns.
    return CDataLink::Language() == CConfigData::JP ? m_NameJP : m_NameUS;
}

const std::string& CCharaParamData::GetGaugeName() const
{
    return SelectTextColumn(CDataLink::Language(), m_GaugeNameJP, m_GaugeNameUS, m_GaugeNameSP, m_GaugeNameGM,
                            m_GaugeNameFR);
}

// Writes the same six stats as LvUp at level 1, but leaves level, money and everything else in the
// record alone.
void CCharaParamData::SetupDefaultStaus(CCharaData& data) const
{
    data.m_Hp = m_Hp;
    data.m_Atk = m_Atk;
    data.m_Def = m_Def;
    data.m_Tec = m_Tec;
    data.m_Luc = m_Luc;
    data.m_Min = m_Min;
}

void CCharaParamData::LvUp(CCharaData& data, int lv) const
{
    // Stats are rebuilt from the row's base rather than added to the record, so repeating a call
    // cannot stack growth. Levels count from 1: with m_Hp 100 and m_LvUpHp 10, level 1 gives 100
    // and level 5 gives 100 + 4 * 10 = 140. Stat gains already in the record are overwritten.
    const int n = lv - 1;
    data.m_Lv = lv;
    data.m_Hp = m_Hp + n * m_LvUpHp;
    data.m_Atk = m_Atk + n * m_LvUpAtk;
    data.m_Def = m_Def + n * m_LvUpDef;
    data.m_Tec = m_Tec + n * m_LvUpTec;
    data.m_Luc = m_Luc + n * m_LvUpLuc;
    data.m_Min = m_Min + n * m_LvUpMin;
    // Money is assigned too, replacing what the record held; at level 1 it becomes 0.
    data.m_Money = n * m_Money;
}

// With bEquip false the record keeps its equipment and body and head ids, while stats, experience,
// capacity, sex and counters are still reset.
void CCharaParamData::SetupCharaData(CCharaData& data, bool bEquip, int lv) const
{
    LvUp(data, lv);
    // Experience restarts at 0 whatever the level, so a record set up at level 20 also has a total
    // of 0.
    data.m_Exp = 0;
    data.m_TotalExp = 0;
    data.m_Capa = 0;
    // Only the exact resource code "human000" yields MAN; any other code, even an empty one,
    // yields WOMAN.
    data.m_Sex = m_ResCode == "human000" ? CCharaData::MAN : CCharaData::WOMAN;
    if (bEquip)
    {
        const CEquipParam& equip = CDataLink::Tables().m_EquipParam;
        auto fill = [&equip](CEquipData& slot, int id) {
            // Clearing first removes the old piece, so an id of 0 or less leaves the slot empty
            // without a table lookup.
            slot = CEquipData();
            if (id > 0)
            {
                equip.Get(id).SetupEquipData(slot);
            }
        };
        data.m_AvatarBodyId = m_DefBody;
        data.m_AvatarHeadId = m_DefHead;
        fill(data.m_WeaponL[0], m_DefWeaponL);
        fill(data.m_WeaponL[1], 0);
        fill(data.m_WeaponR[0], m_DefWeaponR);
        fill(data.m_WeaponR[1], 0);
        fill(data.m_WeaponWaistL, m_DefWeaponWaistL);
        fill(data.m_WeaponWaistR, m_DefWeaponWaistR);
        fill(data.m_Exceed, m_DefExceed);
        data.m_Armor = CEquipData();
        data.m_Acces1 = CEquipData();
        data.m_Acces2 = CEquipData();
        // Must follow the weapon fills, so that the type is updated from the new weapons and not
        // the previous ones.
        data.UpdateEquipWeaponType();
    }
    data.m_CountTbl.fill(0);
}

// Pairs each column name with the member it fills; a new column needs its own line here.
void CCharaParamData::ReadRow(CTableRow& r)
{
    r.String("m_Code", m_Code);
    r.String("m_ResCode", m_ResCode);
    r.String("m_NameJP", m_NameJP);
    r.String("m_NameUS", m_NameUS);
    r.String("m_GaugeNameJP", m_GaugeNameJP);
    r.String("m_GaugeNameUS", m_GaugeNameUS);
    r.String("m_GaugeNameSP", m_GaugeNameSP);
    r.String("m_GaugeNameGM", m_GaugeNameGM);
    r.String("m_GaugeNameFR", m_GaugeNameFR);
    r.Int("m_Id", m_Id);
    r.Int("m_MatType", m_MatType);
    r.Int("m_Weight", m_Weight);
    r.Int("m_SSEnemy", m_SSEnemy);
    r.Int("m_Hp", m_Hp);
    r.Int("m_Spa", m_Spa);
    r.Int("m_Spirit", m_Spirit);
    r.Int("m_Atk", m_Atk);
    r.Int("m_Def", m_Def);
    r.Int("m_Tec", m_Tec);
    r.Int("m_Luc", m_Luc);
    r.Int("m_Min", m_Min);
    r.Int("m_LvUpHp", m_LvUpHp);
    r.Int("m_LvUpAtk", m_LvUpAtk);
    r.Int("m_LvUpDef", m_LvUpDef);
    r.Int("m_LvUpTec", m_LvUpTec);
    r.Int("m_LvUpLuc", m_LvUpLuc);
    r.Int("m_LvUpMin", m_LvUpMin);
    r.Int("m_DefAtkElement", m_DefAtkElement);
    r.Int("m_DefAtkAddEff", m_DefAtkAddEff);
    r.Int("m_AntiFight", m_AntiFight);
    r.Int("m_AntiShot", m_AntiShot);
    r.Int("m_AntiMin", m_AntiMin);
    r.Int("m_AntiFire", m_AntiFire);
    r.Int("m_AntiIce", m_AntiIce);
    r.Int("m_AntiElectric", m_AntiElectric);
    r.Int("m_AntiShine", m_AntiShine);
    r.Int("m_AntiBurn", m_AntiBurn);
    r.Int("m_AntiFreeze", m_AntiFreeze);
    r.Int("m_AntiParalysis", m_AntiParalysis);
    r.Int("m_AntiPoison", m_AntiPoison);
    r.Int("m_AntiDeath", m_AntiDeath);
    r.Int("m_AntiBlindness", m_AntiBlindness);
    r.Int("m_AntiSleep", m_AntiSleep);
    r.Int("m_AntiConf", m_AntiConf);
    r.Int("m_AntiVampire", m_AntiVampire);
    r.Int("m_AntiAtkDown", m_AntiAtkDown);
    r.Int("m_AntiTecDown", m_AntiTecDown);
    r.Int("m_AntiDefDown", m_AntiDefDown);
    r.Int("m_DefBody", m_DefBody);
    r.Int("m_DefHead", m_DefHead);
    r.Int("m_DefWeaponL", m_DefWeaponL);
    r.Int("m_DefWeaponR", m_DefWeaponR);
    r.Int("m_DefWeaponWaistL", m_DefWeaponWaistL);
    r.Int("m_DefWeaponWaistR", m_DefWeaponWaistR);
    r.Int("m_DefExceed", m_DefExceed);
    r.Int("m_Item1", m_Item1);
    r.Int("m_Item1Drop", m_Item1Drop);
    r.Int("m_Item2", m_Item2);
    r.Int("m_Item2Drop", m_Item2Drop);
    r.Int("m_Item3", m_Item3);
    r.Int("m_Item3Drop", m_Item3Drop);
    r.Int("m_ItemRnd", m_ItemRnd);
    r.Int("m_ItemRndDrop", m_ItemRndDrop);
    r.Int("m_ItemNoneDrop", m_ItemNoneDrop);
    r.Int("m_CapaItemNum", m_CapaItemNum);
    r.Int("m_LifeItemNum", m_LifeItemNum);
    r.Int("m_MoneyNum", m_MoneyNum);
    r.Int("m_Money", m_Money);
    r.Int("m_Exp", m_Exp);
    r.Int("m_FirstAppMission", m_FirstAppMission);
    r.Float("m_TorchLightFilterMin", m_TorchLightFilterMin);
    r.Float("m_TorchLightFilterRange", m_TorchLightFilterRange);
    r.Float("m_TorchLightFilterHeadMin", m_TorchLightFilterHeadMin);
    r.Float("m_TorchLightFilterHeadRange", m_TorchLightFilterHeadRange);
    r.Float("m_EditScale", m_EditScale);
    r.Float("m_EditOffset", m_EditOffset);
    // The random group indexes the game manager's ten group lists.
    if (m_ItemRnd < -1 || m_ItemRnd > 9)
    {
        // Both ends are allowed: -1 and 9 pass, -2 and 10 fail. The test comes after the reads
        // because it needs the parsed value.
        r.Fail("m_ItemRnd", "must be -1 or 0..9");
    }
}

// Callers recognise a failed lookup by the code "none", so a real row must not use that code.
CCharaParamData CCharaParam::Missing()
{
    CCharaParamData row;
    row.m_Code = "none";
    return row;
}

CCharaParamData CCharaParam::Get(const std::string& code) const
{
    const int idx = GetIdx(code);
    return idx >= 0 ? m_Param[static_cast<size_t>(idx)] : Missing();
}

CCharaParamData CCharaParam::GetFromIdx(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : Missing();
}

// Linear search that returns the first match, so a later row with a duplicate code is never found
// by code.
int CCharaParam::GetIdx(const std::string& code) const
{
    for (size_t i = 0; i < m_Param.size(); ++i)
    {
        if (m_Param[i].m_Code == code)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CCharaParam::GetIdxFromCode(const std::string& code) const
{
    // An empty code is rejected before the search, so it cannot match a row whose own code is
    // empty.
    return code.empty() ? -1 : GetIdx(code);
}

std::string CCharaParam::GetCode(int idx) const
{
    // An index out of range gives "none", not an empty string.
    return GetFromIdx(idx).m_Code;
}

std::string CCharaParam::GetResCode(const std::string& code)
{
    const CCharaParamData row = CDataLink::Tables().m_CharaParam.Get(code);
    return row.m_Code != "none" ? row.m_ResCode : std::string();
}

std::string CCharaParam::GetName(const std::string& code)
{
    const CGameTables& tables = CDataLink::Tables();
    const CCharaParamData row = tables.m_CharaParam.Get(code);
    // The text is returned by value because row is a local copy, and a reference into it would not
    // outlive this call.
    return row.m_Code == "none" ? tables.m_StringParam.GetString(CStringParam::NONE) : row.GetName();
}

std::string CCharaParam::GetGaugeName(const std::string& code)
{
    const CGameTables& tables = CDataLink::Tables();
    const CCharaParamData row = tables.m_CharaParam.Get(code);
    return row.m_Code == "none" ? tables.m_StringParam.GetString(CStringParam::NONE) : row.GetGaugeName();
}

bool CCharaParam::LoadText(std::string_view text, std::string& error)
{
    if (!LoadTableText(FILE, text, m_Param, error, ROW_MAX))
    {
        return false;
    }
    if (m_Param.size() < 2)
    {
        error = std::string(FILE) + ": needs rows 0 and 1, the player's base rows";
        // Dropping the rows keeps a table that is too short from being used: later lookups find
        // nothing and return the "none" row.
        m_Param.clear();
        return false;
    }
    return true;
}
