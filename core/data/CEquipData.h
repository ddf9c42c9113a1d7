#pragma once

#include "core/CMemoryStream.h"

#include <string>

// One owned piece of equipment, an instance of an equipment-table row. Saved as a 45-byte element.
class CEquipData
{
public:
    enum eELEMENT : int
    {
        NONE = 0,
        FIRE = 1,
        ICE = 2,
        ELEC = 3,
        SHINE = 4,
    };

    enum class eADDEFF
    {
        NONE = 0,
        BURN = 1,
        FREEZE = 2,
        PARALYSIS = 3,
        POISON = 4,
        DEATH = 5,
        BLINDNESS = 6,
        SLEEP = 7,
        CONF = 8,
        VAMPIRE = 9,
        ATKDOWN = 10,
        TECDOWN = 11,
        DEFDOWN = 12,
        ATKUP = 13,
        TECUP = 14,
        DEFUP = 15,
        LIFERECOVER = 16,
        DUALATKUP = 17,
        DUALTECUP = 18,
        NUM = 19,
    };

    static constexpr int ADDPARAM_NUM = 5;
    static constexpr int ADDEFFECT_MAX = 5;
    // A saved level above this would overflow the experience formula; a load clamps to it.
    static constexpr int LV_LIMIT = 999;

    int m_BaseEquipId = 0;
    int m_Hp = 0;
    int m_Atk = 0;
    int m_Def = 0;
    int m_Tec = 0;
    int m_Luc = 0;
    int m_Min = 0;
    int m_Element = 0;   // bits 0-7 element; bytes 1-3 add-parameter slots 0-2
    int m_AddEffect = 0; // bits 0-7 added effect; bytes 1-2 add-parameter slots 3-4
    int m_Lv = 1;
    int m_Exp = 0;
    bool m_New = false;

    CEquipData() = default;
    void Clear() { *this = CEquipData(); }
    void Copy(const CEquipData& src);

    static int ItemElement2EquipAddEff(int element);
    int GetElement() const { return m_Element & 0xff; }
    int GetAddEffect() const { return m_AddEffect & 0xff; }
    void SetElement(int element);
    void SetAddEffect(int addeff);
    int GetAddParam(int idx) const;
    void SetAddParam(int idx, int id);
    int GetAddEffectNum() const;
    bool IsAddEffectMax() const { return GetAddEffectNum() == ADDEFFECT_MAX; }
    int GetLvMax() const;
    bool IsLvMax() const { return m_Lv == GetLvMax(); }
    int CalcNextExp() const { return m_Lv * m_Lv * 50; }
    void UpdateLvUp();
    int GetRank() const;
    int GetEquipType() const;
    int GetWeaponType() const;
    int GetBulletNum() const;
    bool IsWeapon() const;
    void GetAtkAndTec(int& atk, int& tec) const;
    // Weapon mastery: both values times 1 + 0.065 lv in single precision, truncated toward zero.
    static void CalcWeaponMasteryLevel(int lv, int& atk, int& tec);
    int GetAtk() const;
    int GetTec() const;
    std::string GetName(bool bForce, bool bEnter) const;
    std::string GetComment() const;
    bool CheckItemElement(int elemnt) const;

    int GetAntiFight() const;
    int GetAntiShot() const;
    int GetAntiMin() const;
    int GetAntiFire() const;
    int GetAntiFrozen() const;
    int GetAntiElectric() const;
    int GetAntiShine() const;
    int GetAntiBurn() const;
    int GetAntiFreeze() const;
    int GetAntiParalysis() const;
    int GetAntiPoison() const;
    int GetAntiDeath() const;
    int GetAntiBlindness() const;
    int GetAntiSleep() const;
    int GetAntiConf() const;
    int GetAntiVampire() const;
    int GetAntiAtkDown() const;
    int GetAntiTecDown() const;
    int GetAntiDefDown() const;

    // True when a read clamped the saved level into 1..LV_LIMIT; the caller reports it, once for all
    // the records it reads (a corrupt file would otherwise log a line per record).
    bool SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);
    // One warning line for count records of a kind whose saved levels were clamped.
    static void WarnClampedLevels(const char* kind, int count);
};
