#pragma once

#include "core/CMemoryStream.h"
#include "core/data/CEquipData.h"

#include <glm/vec4.hpp>

#include <array>
#include <string>

class CSkillData;

// The stat and equipment record of a character; the player's one is saved (626 bytes).
class CCharaData
{
public:
    enum eCONST : int
    {
        LVMAX = 99,
        CAPA = 20000,
    };
    enum class eEQUIPWEAPONTYPE
    {
        NONE = 0,
        GUNANDSWORD = 1,
        DUALSWORD = 2,
        LONGSWORD = 3,
        DUALWIELD = 4,
        ARROW = 5,
        SHURIKEN = 6,
    };
    enum class eEQUIPMENTSLOT
    {
        WEAPONL = 0,
        WEAPONR = 1,
        ARMOR = 2,
        ACCES1 = 3,
        ACCES2 = 4,
        AVATARBODY = 5,
        AVATARACCES1 = 6,
        AVATARACCES2 = 7,
        EXCEED = 8,
        NUM = 9,
    };
    enum eSEXTYPE : int
    {
        ANY = 0,
        MAN = 1,
        WOMAN = 2,
    };
    enum class eLVPOLICY
    {
        BLANCE = 0,
        ATTACK = 1,
        TECHNIQUE = 2,
        DEFENSE = 3,
        SPECIAL = 4,
        NUM = 5,
    };
    enum eCOUNTLIST : int
    {
        SWORDATKNUM = 0,
        GUNATKNUM = 1,
        LONGSWORDATKNUM = 2,
        ARROWATKNUM = 3,
        OFFSETNUM = 4,
        ENEMYDESTROYNUM = 5,
        BOSSDESTROYNUM = 6,
        SSENEMYDESTROYNUM = 7,
        ITEMGETNUM = 8,
        BURNHITNUM = 9,
        FREEZEHITNUM = 10,
        PARALYSISHITNUM = 11,
        POISONHITNUM = 12,
        DEATHHITNUM = 13,
        BLINDNESSHITNUM = 14,
        SLEEPHITNUM = 15,
        CONFHITNUM = 16,
        VAMPIREHITNUM = 17,
        ATKDOWNHITNUM = 18,
        TECDOWNHITNUM = 19,
        DEFDOWNHITNUM = 20,
        ATKUPNUM = 21,
        TECUPNUM = 22,
        DEFUPNUM = 23,
        COUNT_NUM = 24,
    };
    static constexpr int WEAPONSLOT_NUM = 2;

    // One text of a status panel as the menus show it; the menus copy it into their UI texts.
    struct sPanelText
    {
        std::string m_Text;
        glm::vec4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    // The stat panel: level, experience to the next level and the six totals with their change marks.
    struct sStatusPanel0
    {
        sPanelText LvNoText, NextNoText, HpNoText, AtkNoText, DefNoText, TecNoText, LucNoText, MinNoText;
        sPanelText HpPlusText, AtkPlusText, DefPlusText, TecPlusText, LucPlusText, MinPlusText;
    };
    // The resistance panel: fight, shot, fire, ice, electric, shine, burn, freeze, paralysis, death.
    struct sStatusPanel1
    {
        std::array<sPanelText, 10> No;
        std::array<sPanelText, 10> Plus;
    };

    int m_Hp = 0;
    int m_Atk = 0;
    int m_Def = 0;
    int m_Tec = 0;
    int m_Luc = 0;
    int m_Min = 0;
    int m_Money = 0;
    int m_Lv = 0;
    int m_Exp = 0;
    int m_TotalExp = 0;
    int m_Capa = 0;
    int m_Sex = 0;
    int m_VoiceType = 0;
    int m_CurrentWeaponSlot = 0;
    eLVPOLICY m_LvPolicy = eLVPOLICY::BLANCE;
    eEQUIPWEAPONTYPE m_EquipWeaponType = eEQUIPWEAPONTYPE::NONE;
    int m_AvatarHeadId = 0;
    int m_AvatarBodyId = 0;
    int m_AvatarAccesId1 = 0;
    int m_AvatarAccesId2 = 0;
    // Weapon set 0 and weapon set 1. The equipment records always exist (empty until set up), so a
    // record read from a save never needs a set-up first.
    std::array<CEquipData, WEAPONSLOT_NUM> m_WeaponL{};
    std::array<CEquipData, WEAPONSLOT_NUM> m_WeaponR{};
    CEquipData m_WeaponWaistL;
    CEquipData m_WeaponWaistR;
    CEquipData m_Armor;
    CEquipData m_Acces1;
    CEquipData m_Acces2;
    CEquipData m_Exceed;
    std::array<int, COUNT_NUM> m_CountTbl{};

    CCharaData() = default;

    void Copy(const CCharaData& src);
    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);

    void UpdateEquipWeaponType();
    eEQUIPWEAPONTYPE ExpectEquipWeaponType() const;
    bool IsCorrectEquip(int slot);
    bool IsEquipExceed() const { return m_Exceed.m_BaseEquipId > 0; }
    // A slot of the player's record; current -1 means its weapon set in hand. Null for avatar slots.
    static CEquipData* GetEquipData(eEQUIPMENTSLOT slot, int current);

    int CalcNextExp() const { return m_Lv >= LVMAX ? 0 : m_Lv * m_Lv * 50; }
    void AddCapacity(int add);
    void AddHp(int add) { m_Hp += add; }
    void AddAtk(int add) { m_Atk += add; }
    void AddDef(int add) { m_Def += add; }
    void AddTec(int add) { m_Tec += add; }
    void AddLuc(int add) { m_Luc += add; }
    void AddMin(int add) { m_Min += add; }
    void IncCountTbl(eCOUNTLIST type);
    int GetCountTbl(eCOUNTLIST type) const;
    std::string GetSexCode() const { return m_Sex == MAN ? "man" : "woman"; }

    int GetTotalHp(const CSkillData* skill, int num) const;
    int GetTotalAtk(const CSkillData* skill, int num) const;
    int GetTotalTec(const CSkillData* skill, int num) const;
    int GetTotalDef(const CSkillData* skill, int num) const;
    int GetTotalLuc(const CSkillData* skill, int num) const;
    int GetTotalMin(const CSkillData* skill, int num) const;
    int GetAtk(const CSkillData* skill, int num) const;
    int GetTec(const CSkillData* skill, int num) const;
    int GetLuc(const CSkillData* skill, int num) const;
    static int CalcAcssBoost(const CSkillData* skill, int param, int num);
    float CalcAcssItemParam(const CSkillData* skill, int type) const;
    int GetAcssItemNum(int type) const;
    static int _GetEquipWeaponParam(const CEquipData& equip, int addParam);
    int GetEquipWeaponParam(int addParam) const;

    int GetTotalAntiFight() const;
    int GetTotalAntiShot() const;
    int GetTotalAntiMin() const;
    int GetTotalAntiFire() const;
    int GetTotalAntiIce() const;
    int GetTotalAntiElectric() const;
    int GetTotalAntiShine() const;
    int GetTotalAntiBurn() const;
    int GetTotalAntiFreeze() const;
    int GetTotalAntiParalysis() const;
    int GetTotalAntiPoison() const;
    int GetTotalAntiDeath() const;
    int GetTotalAntiBlindness() const;
    int GetTotalAntiSleep() const;
    int GetTotalAntiConf() const;
    int GetTotalAntiVampire() const;
    int GetTotalAntiAtkDown() const;
    int GetTotalAntiTecDown() const;
    int GetTotalAntiDefDown() const;

    // Marks a change from value1 to value2: red "[-n]" for a loss, blue "[+n]" for a gain, white and
    // empty when equal. Both texts take the colour; only textPlus takes the text.
    static void ParamChangeColor(sPanelText& textNo, sPanelText& textPlus, int value1, int value2);
    // This record is the worn state, preview the candidate; skill adds its HP, DEF, LUC and MIN skills.
    void SetMotGfxStatus0(sStatusPanel0& panel, const CSkillData* skill, const CCharaData& preview) const;
    void SetMotGfxStatus1(sStatusPanel1& panel, const CCharaData& preview) const;

private:
    int Slot() const;
    // The two weapons in hand, the armour and both accessories.
    std::array<const CEquipData*, 5> WornPieces() const;
    int SumAnti(int (CEquipData::*get)() const) const;
    int SumWorn(int CEquipData::*field) const;
    int AccessorySum(int CEquipData::*field) const;
    void ClampAfterRead();
};
