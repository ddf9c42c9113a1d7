#pragma once

#include "core/CConfigData.h"
#include "core/CGameFlags.h"
#include "core/CMemoryStream.h"
#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CMissionScoreBoard.h"
#include "core/data/CSkillData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The whole saved state of one play-through. The game manager owns the live one; the title makes one
// per slot to show and load. A save file is exactly one WRITE pass of SaveReadorWrite: the version-1
// layout up to m_BaseMenuStep, then the version-101 tail.
class CGameData : public CGameDataLink
{
public:
    static constexpr int MONEY_MAX = 99999999;
    static constexpr int SCORE_MAX = 99999999;
    // 99:59:59 in 1/3600 s.
    static constexpr int32_t PLAYTIME_MAX = 1295996400;
    static constexpr int SKILLDATASLOT_MAX = 5;
    // 102 has the layout of 101; a 101 slot holds the equipment ids from before the renumbering.
    static constexpr int VERSION = 102;
    // Versions up to this one end after m_BaseMenuStep.
    static constexpr int VERSION_OLD_MAX = 100;

    // Fixed underlying types: a saved number outside the names must still be a valid value.
    enum eDIFFICULT : int
    {
        EASY = 0,
        NORMAL = 1,
        HARD = 2,
        DIFFICULT_NUM = 3,
    };
    enum eCONTROLTYPE : int
    {
        CONTROLTYPE_A = 0,
        CONTROLTYPE_B = 1,
        CONTROLTYPE_NUM = 2,
    };
    enum eBASEMENUSTEP : int
    {
        START = 0,
        MENU = 1,
    };

    static constexpr int FLAG_WORDS = 256;
    static constexpr int VAL_NUM = 256;
    static constexpr int MARK_WORDS = 32;
    static constexpr int MISSIONTYPE_NUM = 2;

    CGameData();

    // bTmpInit false: a new game. True: a blank record for a slot to be read into.
    void Init(bool bTmpInit);

    void SetFlag(int no, bool flag);
    bool GetFlag(int no) const override;
    void SetFlag(CGameFlags::eFLAG no, bool flag) { SetFlag(static_cast<int>(no), flag); }
    bool GetFlag(CGameFlags::eFLAG no) const { return GetFlag(static_cast<int>(no)); }
    void SetVal(int no, int val) override;
    int GetVal(int no) const override;
    void SetVal(CGameFlags::eVAL no, int val) { SetVal(static_cast<int>(no), val); }
    int GetVal(CGameFlags::eVAL no) const { return GetVal(static_cast<int>(no)); }

    void SetHaveSeenEnemyFlag(const std::string& code, bool flag);
    bool IsHaveSeenEnemyFlag(const std::string& code) const;
    void SetHaveSeenEnemyFlagFromIdx(int no, bool flag);
    bool IsHaveSeenEnemyFlagFromIdx(int no) const;
    void SetDemoFlag(int no);
    bool GetDemoFlag(int no) const;
    void SetBuildWeaponFlag(int id);
    bool GetBuildWeaponFlag(int id) const;
    void SetFieldFlag(int no);
    bool GetFieldFlag(int no) const;
    void SetNewMissionFlag(int no, bool enable);
    bool GetNewMissionFlag(int no) const;
    void SetNewClearMissionFlag(int no);
    bool GetNewClearMissionFlag(int no) const;

    // Mission types KEY 0 and FREE 1; -1 sums the clears of both.
    void IncMissionPlayNum(int type);
    int GetMissionPlayNum(int type) const;
    void IncMissionClearNum(int type);
    int GetMissionClearNum(int type) const;

    int GetMoeny() const { return m_Money; }
    bool IsPay(int money) const { return m_Money >= money; }
    void AddMoney(int add);

    // An int so the data link can share it; compare with the eDIFFICULT names.
    int GetDifficult() const override { return m_Difficult; }
    void SetDifficult(eDIFFICULT difficult) { m_Difficult = difficult; }

    // The skill record of m_CurrentSkillDataSlotNo: 1..4 a preset, anything else the base record.
    CSkillData& SkillDataSlot();
    const CSkillData& SkillDataSlot() const;
    CSkillData& GetSkillDataFromSlot(int slotNo);

    lib::CMemoryStream& SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type, int checkVer);
    std::vector<uint8_t> SaveGameData();
    // Reads a save file and converts an older layout. Bytes too short for the layout they claim are
    // refused (false) and the record is left exactly as it was.
    bool LoadGameData(const std::vector<uint8_t>& data);
    // 81746 for VERSION, 63814 for any version up to 100.
    static int GetGameDataSize(int checkVer);
    static bool CheckGameDataSize(uint64_t size);
    bool IsGameDataVersion() const { return m_Ver <= VERSION; }

    // The data link: what the records and tables need of the live game.
    CConfigData& ConfigData() override { return m_ConfigData; }
    CCharaData& CharaData() override { return m_CharaData; }
    CSkillData& MainSkillData() override { return m_SkillData; }
    CSkillData& SkillData() override { return SkillDataSlot(); }
    CItemInvntory& ItemData() override { return m_ItemData; }
    CEquipInvntory& EquipData() override { return m_EquipData; }
    CMissionScoreBoard& MissionScoreBoard() override { return m_MissionScoreBoard; }
    int GetControlType() const override { return m_ControlType; }

    int m_Ver = VERSION;
    int m_CheckCode = 0; // saved and read; nothing sets or tests it
    CConfigData m_ConfigData;
    CSkillData m_SkillData;
    CItemInvntory m_ItemData;
    CEquipInvntory m_EquipData;
    CCharaData m_CharaData;
    CMissionScoreBoard m_MissionScoreBoard;
    CDebugData m_DebugData;
    std::array<int32_t, MARK_WORDS> m_HaveSeenEnemyFlag{};
    std::array<int32_t, FLAG_WORDS> m_Flag{};
    std::array<int32_t, VAL_NUM> m_Val{};
    std::array<int32_t, MARK_WORDS> m_DemoFlag{};
    std::array<int32_t, MARK_WORDS> m_BuildWeaponFlag{};
    std::array<int32_t, MARK_WORDS> m_FieldFlag{};
    std::array<int32_t, MISSIONTYPE_NUM> m_MissionPlayNum{};
    std::array<int32_t, MISSIONTYPE_NUM> m_MissionClearNum{};
    std::array<int32_t, MARK_WORDS> m_NewMissionFlag{};
    std::array<int32_t, MARK_WORDS> m_NewClearMissionFlag{};
    int32_t m_Money = 0;
    int32_t m_ExceedLv = 0;
    int32_t m_CounterAttackCount = 0;
    float m_CounterAttackRemainingTime = 0.0f; // ticks; -1 when none runs
    int32_t m_CounterAttackMinusTime = 0;
    int32_t m_PlayTime = 0;
    eDIFFICULT m_Difficult = EASY;
    eBASEMENUSTEP m_BaseMenuStep = START;
    // The version-101 tail.
    int32_t m_ControlType = 0;
    int32_t m_CheckWaveNo = 0;
    int32_t m_CurrentSkillDataSlotNo = 0;
    CSkillData m_SkillData1;
    CSkillData m_SkillData2;
    CSkillData m_SkillData3;
    CSkillData m_SkillData4;

private:
    // The tail's new-game values: control type from the options, checkpoint 0, fresh presets.
    void InitTail();
    void ClampAfterRead();
    void ConvertVersion1();
    void ConvertVersion101();
};
