/*
 * Holds the state of one game and turns it into save bytes and back. A single field walk,
 * SaveReadorWrite, serves writing, reading and measuring, so its order is the file format. Loading
 * checks the byte count and version first, gives the tail fields new-game values when the file has
 * none, runs the walk, clamps what was read, and then converts older records to the current
 * version. Progress marks are bit arrays reached through range-checked helpers, several of them
 * keyed by a row's position in a data table rather than by its id.
 */
#include "core/CGameData.h"

#include "core/data/CGameTables.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace
{
// Bit no lives in word no / 32 at position no % 32: number 37 is bit 5 of word 1. A number outside
// the array reads as not set, so a failed lookup that yields a negative index needs no check by
// the caller.
template <size_t N>
bool TestBit(const std::array<int32_t, N>& bits, int no)
{
    if (no < 0 || no >= static_cast<int>(N * 32))
        return false;
    return (static_cast<uint32_t>(bits[static_cast<size_t>(no / 32)]) & (1u << (no % 32))) != 0;
}

// Works on an unsigned copy of the word, so that bit 31, the sign bit of the stored value, is
// handled like the others. A number outside the array is ignored.
template <size_t N>
void SetBit(std::array<int32_t, N>& bits, int no, bool on)
{
    if (no < 0 || no >= static_cast<int>(N * 32))
        return;
    uint32_t w = static_cast<uint32_t>(bits[static_cast<size_t>(no / 32)]);
    w = on ? (w | (1u << (no % 32))) : (w & ~(1u << (no % 32)));
    bits[static_cast<size_t>(no / 32)] = static_cast<int32_t>(w);
}

// No element count goes into the stream: N itself is part of the save layout, and changing an
// array's size moves everything behind it.
template <size_t N>
void ReadorWriteArray(lib::CMemoryStream& stream, std::array<int32_t, N>& values, lib::CMemoryStream::eTYPE type)
{
    for (int32_t& v : values)
        stream.ReadorWrite(v, type);
}

const CGameTables& Tables()
{
    return CDataLink::Tables();
}
} // namespace

CGameData::CGameData() = default;

// Both modes set up the character from table row 0 and reset the score board, the equipment and
// the tail. The temporary mode leaves flags, skills, items, money and options as they are; the
// full one starts a new game.
void CGameData::Init(bool bTmpInit)
{
    const CGameTables& tables = Tables();
    tables.m_CharaParam.GetFromIdx(0).SetupCharaData(m_CharaData, true, 1);
    m_MissionScoreBoard.Init();
    if (bTmpInit)
    {
        m_EquipData.Init();
    }
    else
    {
        m_HaveSeenEnemyFlag.fill(0);
        m_Flag.fill(0);
        m_Val.fill(0);
        m_DemoFlag.fill(0);
        m_BuildWeaponFlag.fill(0);
        m_FieldFlag.fill(0);
        m_MissionPlayNum.fill(0);
        m_MissionClearNum.fill(0);
        m_NewMissionFlag.fill(0);
        m_NewClearMissionFlag.fill(0);

        m_CharaData.m_Sex = 2;
        m_CharaData.m_AvatarHeadId = 300;
        m_CharaData.m_AvatarBodyId = 700;
        m_CharaData.m_AvatarAccesId1 = 0;
        m_CharaData.m_AvatarAccesId2 = 0;
        m_CharaData.m_VoiceType = 1;

        const CEquipParam& equip = tables.m_EquipParam;
        equip.Get(10600).SetupEquipData(m_CharaData.m_WeaponL[0]);
        equip.Get(10000).SetupEquipData(m_CharaData.m_WeaponR[0]);
        // The remaining slots are filled from equipment id 0, so nothing from an earlier game
        // stays in them.
        for (CEquipData* slot : {&m_CharaData.m_WeaponL[1], &m_CharaData.m_WeaponR[1], &m_CharaData.m_WeaponWaistL,
                                 &m_CharaData.m_WeaponWaistR, &m_CharaData.m_Exceed})
            equip.Get(0).SetupEquipData(*slot);
        m_CharaData.UpdateEquipWeaponType();

        m_ConfigData.DefaultSetting();

        m_CurrentSkillDataSlotNo = 0;
        m_SkillData.Init(m_SkillData);
        m_ItemData.Init();
        m_EquipData.Init();
        // The capacity is the cost of the starting skills, so it can only be worked out after
        // m_SkillData has been set up.
        m_CharaData.m_Capa = m_SkillData.CalcTotalCost();

        // Marks the two starting weapons, 10000 and 10600, and pieces 500 and 700 as built from
        // the beginning.
        for (int id : {10000, 10600, 500, 700})
            SetBuildWeaponFlag(id);
        // Mission marks are kept by table index, not by mission id, hence the lookup of mission 1.
        const int firstMission = tables.m_MissionParam.GetIdxFromId(1);
        SetNewMissionFlag(firstMission, false);
        SetNewClearMissionFlag(firstMission);

        m_Money = 0;
        m_ExceedLv = 0;
        m_CounterAttackCount = 0;
        m_CounterAttackRemainingTime = -1.0f;
        m_CounterAttackMinusTime = 0;
        m_PlayTime = 0;
        m_Difficult = NORMAL;
        m_BaseMenuStep = START;
    }
    InitTail();
}

// Sets the fields that exist only in the newer layout's tail. Init ends with it, and LoadGameData
// calls it for a file that brings no tail.
void CGameData::InitTail()
{
    // The control type in force comes from the live game's options (this record's when none is linked).
    CGameDataLink* live = CDataLink::GameData();
    m_ControlType = (live != nullptr ? live->ConfigData() : m_ConfigData).m_ControlType;
    m_CheckWaveNo = 0;
    for (int i = 1; i < SKILLDATASLOT_MAX; ++i)
    {
        // SkillDataSlot() chooses by the current slot number, so the loop steps that number
        // through the presets and returns it to 0 afterwards. Slot 0 is m_SkillData itself, which
        // is not reset here.
        m_CurrentSkillDataSlotNo = i;
        SkillDataSlot().Init(m_SkillData);
    }
    m_CurrentSkillDataSlotNo = 0;
}

void CGameData::SetFlag(int no, bool flag)
{
    SetBit(m_Flag, no, flag);
}
bool CGameData::GetFlag(int no) const
{
    return TestBit(m_Flag, no);
}

void CGameData::SetVal(int no, int val)
{
    // A number out of range is dropped here and reads as 0 in GetVal.
    if (no >= 0 && no < VAL_NUM)
        m_Val[static_cast<size_t>(no)] = val;
}

int CGameData::GetVal(int no) const
{
    return no >= 0 && no < VAL_NUM ? m_Val[static_cast<size_t>(no)] : 0;
}

void CGameData::SetHaveSeenEnemyFlag(const std::string& code, bool flag)
{
    // The mark belongs to the row's position in the character table. Reordering that table would
    // make existing saves point at other enemies.
    SetHaveSeenEnemyFlagFromIdx(Tables().m_CharaParam.GetIdx(code), flag);
}

bool CGameData::IsHaveSeenEnemyFlag(const std::string& code) const
{
    return IsHaveSeenEnemyFlagFromIdx(Tables().m_CharaParam.GetIdx(code));
}

void CGameData::SetHaveSeenEnemyFlagFromIdx(int no, bool flag)
{
    SetBit(m_HaveSeenEnemyFlag, no, flag);
}
bool CGameData::IsHaveSeenEnemyFlagFromIdx(int no) const
{
    return TestBit(m_HaveSeenEnemyFlag, no);
}
void CGameData::SetDemoFlag(int no)
{
    SetBit(m_DemoFlag, no, true);
}
bool CGameData::GetDemoFlag(int no) const
{
    return TestBit(m_DemoFlag, no);
}
void CGameData::SetBuildWeaponFlag(int id)
{
    // Takes an equipment id but stores the bit by table row, so an id can be renumbered without
    // touching this array as long as its row stays put.
    SetBit(m_BuildWeaponFlag, Tables().m_EquipParam.GetIdxFromId(id), true);
}
bool CGameData::GetBuildWeaponFlag(int id) const
{
    return TestBit(m_BuildWeaponFlag, Tables().m_EquipParam.GetIdxFromId(id));
}
void CGameData::SetFieldFlag(int no)
{
    SetBit(m_FieldFlag, no, true);
}
bool CGameData::GetFieldFlag(int no) const
{
    return TestBit(m_FieldFlag, no);
}
void CGameData::SetNewMissionFlag(int no, bool enable)
{
    SetBit(m_NewMissionFlag, no, enable);
}
bool CGameData::GetNewMissionFlag(int no) const
{
    return TestBit(m_NewMissionFlag, no);
}
void CGameData::SetNewClearMissionFlag(int no)
{
    SetBit(m_NewClearMissionFlag, no, true);
}
bool CGameData::GetNewClearMissionFlag(int no) const
{
    return TestBit(m_NewClearMissionFlag, no);
}

void CGameData::IncMissionPlayNum(int type)
{
    // Stops at INT_MAX, because one more increment would be signed overflow.
    if (type >= 0 && type < MISSIONTYPE_NUM && m_MissionPlayNum[static_cast<size_t>(type)] < INT_MAX)
        ++m_MissionPlayNum[static_cast<size_t>(type)];
}

int CGameData::GetMissionPlayNum(int type) const
{
    return type >= 0 && type < MISSIONTYPE_NUM ? m_MissionPlayNum[static_cast<size_t>(type)] : 0;
}

void CGameData::IncMissionClearNum(int type)
{
    if (type >= 0 && type < MISSIONTYPE_NUM && m_MissionClearNum[static_cast<size_t>(type)] < INT_MAX)
        ++m_MissionClearNum[static_cast<size_t>(type)];
}

int CGameData::GetMissionClearNum(int type) const
{
    if (type == -1)
    {
        // Type -1 asks for types 0 and 1 together. The counts come from the save unclamped, so the
        // sum is made in 64 bits and then limited: INT_MAX plus 1 gives INT_MAX.
        const int64_t sum = static_cast<int64_t>(m_MissionClearNum[0]) + m_MissionClearNum[1];
        return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    }
    return type >= 0 && type < MISSIONTYPE_NUM ? m_MissionClearNum[static_cast<size_t>(type)] : 0;
}

void CGameData::AddMoney(int add)
{
    // Adding in 64 bits lets the limit act before anything can overflow. Spending more than there
    // is ends at 0: 100 with -250 added gives 0.
    const int64_t sum = static_cast<int64_t>(m_Money) + add;
    m_Money = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, MONEY_MAX));
}

CSkillData& CGameData::GetSkillDataFromSlot(int slotNo)
{
    switch (slotNo)
    {
    case 1: return m_SkillData1;
    case 2: return m_SkillData2;
    case 3: return m_SkillData3;
    case 4: return m_SkillData4;
    // Slot 0 and every unknown number fall back to the main skill data, so the returned reference
    // is always valid.
    default: return m_SkillData;
    }
}

CSkillData& CGameData::SkillDataSlot()
{
    return GetSkillDataFromSlot(m_CurrentSkillDataSlotNo);
}

const CSkillData& CGameData::SkillDataSlot() const
{
    // The cast only reuses the switch above; nothing is changed, and the result is const again.
    return const_cast<CGameData*>(this)->GetSkillDataFromSlot(m_CurrentSkillDataSlotNo);
}

lib::CMemoryStream& CGameData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type, int checkVer)
{
    using T = lib::CMemoryStream;
    // The version must stay first, since LoadGameData reads it from the first four bytes before
    // the walk starts. Fields up to m_BaseMenuStep form the old layout: inserting one among them
    // would break every existing save.
    stream.ReadorWrite(m_Ver, type);
    stream.ReadorWrite(m_CheckCode, type);
    m_ConfigData.SaveReadorWrite(stream, type);
    m_SkillData.SaveReadorWrite(stream, type);
    m_ItemData.SaveReadorWrite(stream, type);
    m_EquipData.SaveReadorWrite(stream, type);
    m_CharaData.SaveReadorWrite(stream, type);
    m_MissionScoreBoard.SaveReadorWrite(stream, type);
    m_DebugData.SaveReadorWrite(stream, type);
    ReadorWriteArray(stream, m_HaveSeenEnemyFlag, type);
    ReadorWriteArray(stream, m_Flag, type);
    ReadorWriteArray(stream, m_Val, type);
    ReadorWriteArray(stream, m_DemoFlag, type);
    ReadorWriteArray(stream, m_BuildWeaponFlag, type);
    ReadorWriteArray(stream, m_FieldFlag, type);
    ReadorWriteArray(stream, m_MissionPlayNum, type);
    ReadorWriteArray(stream, m_MissionClearNum, type);
    ReadorWriteArray(stream, m_NewMissionFlag, type);
    ReadorWriteArray(stream, m_NewClearMissionFlag, type);
    stream.ReadorWrite(m_Money, type);
    stream.ReadorWrite(m_ExceedLv, type);
    stream.ReadorWrite(m_CounterAttackCount, type);
    stream.ReadorWrite(m_CounterAttackRemainingTime, type);
    stream.ReadorWrite(m_CounterAttackMinusTime, type);
    stream.ReadorWrite(m_PlayTime, type);
    stream.ReadorWrite(m_Difficult, type);
    stream.ReadorWrite(m_BaseMenuStep, type);
    // The text language always follows the system; the saved one is carried, never used.
    if (type == T::READ)
        m_ConfigData.SetLanguage(CConfigData::GetSystemLanguage());

    // When measuring, the caller names the layout. When writing or reading, the record's own m_Ver
    // decides, and on a read it has just come from the stream.
    const int ver = type == T::SIZE ? checkVer : m_Ver;
    bool bTail = ver > VERSION_OLD_MAX;
    if (bTail && type == T::READ && stream.IsEnd())
    {
        // A version-1-sized file that claims a newer version is a version-1 file.
        m_Ver = 1;
        bTail = false;
    }
    if (bTail)
    {
        // This is the control type in force. The options object has its own, which its walk does
        // not save.
        stream.ReadorWrite(m_ControlType, type);
        stream.ReadorWrite(m_CheckWaveNo, type);
        stream.ReadorWrite(m_CurrentSkillDataSlotNo, type);
        m_SkillData1.SaveReadorWrite(stream, type);
        m_SkillData2.SaveReadorWrite(stream, type);
        m_SkillData3.SaveReadorWrite(stream, type);
        m_SkillData4.SaveReadorWrite(stream, type);
    }
    // Runs after the tail because it also checks the control type and the preset slot.
    if (type == T::READ)
        ClampAfterRead();
    return stream;
}

// Saved values become indexes, loop bounds and arithmetic: keep them where the code can use them.
void CGameData::ClampAfterRead()
{
    auto warn = [](const std::string& what, long long value, const std::string& now) {
        engine::Log::Warning("game data: saved " + what + " " + std::to_string(value) + " " + now);
    };
    if (m_Money < 0 || m_Money > MONEY_MAX)
    {
        warn("money", m_Money, "clamped to 0.." + std::to_string(MONEY_MAX));
        m_Money = std::clamp(m_Money, 0, MONEY_MAX);
    }
    if (m_PlayTime < 0 || m_PlayTime > PLAYTIME_MAX)
    {
        warn("play time", m_PlayTime, "clamped to 0.." + std::to_string(PLAYTIME_MAX));
        m_PlayTime = std::clamp(m_PlayTime, 0, PLAYTIME_MAX);
    }
    if (m_Difficult < EASY || m_Difficult >= DIFFICULT_NUM)
    {
        warn("difficulty", m_Difficult, "set to NORMAL");
        m_Difficult = NORMAL;
    }
    if (m_BaseMenuStep != START && m_BaseMenuStep != MENU)
    {
        warn("base menu step", m_BaseMenuStep, "set to MENU");
        m_BaseMenuStep = MENU;
    }
    // NaN or infinity would spread through any time arithmetic; -1 is the value a new game starts
    // with.
    if (!std::isfinite(m_CounterAttackRemainingTime))
    {
        engine::Log::Warning("game data: saved counter-attack time is not a number, set to -1");
        m_CounterAttackRemainingTime = -1.0f;
    }
    if (m_ControlType < CONTROLTYPE_A || m_ControlType >= CONTROLTYPE_NUM)
    {
        warn("control type", m_ControlType, "set to 0");
        m_ControlType = CONTROLTYPE_A;
    }
    if (m_CurrentSkillDataSlotNo < 0 || m_CurrentSkillDataSlotNo >= SKILLDATASLOT_MAX)
    {
        warn("skill preset slot", m_CurrentSkillDataSlotNo, "set to 0");
        m_CurrentSkillDataSlotNo = 0;
    }
    // The score cache drives loops over its entries.
    using V = CGameFlags::eVAL;
    // The size is repaired before the step, because the step is checked against it. A saved size
    // of 9 with step 3 becomes size 0, and step 3 is then too large and becomes 0 as well.
    const int scoreNum = GetVal(V::SCORE_NUM);
    if (scoreNum < 0 || scoreNum > 4)
    {
        warn("score cache size", scoreNum, "set to 0");
        SetVal(V::SCORE_NUM, 0);
    }
    const int flushStep = GetVal(V::SCOREFLUSHSTEP);
    if (flushStep < 0 || flushStep > GetVal(V::SCORE_NUM))
    {
        warn("score flush step", flushStep, "set to 0");
        SetVal(V::SCOREFLUSHSTEP, 0);
    }
}

std::vector<uint8_t> CGameData::SaveGameData()
{
    lib::CMemoryStream stream;
    // Reserves the full layout's size up front, so the buffer need not grow while the fields are
    // written.
    stream.Reserve(static_cast<size_t>(GetGameDataSize(VERSION)));
    SaveReadorWrite(stream, lib::CMemoryStream::WRITE, VERSION);
    return stream.TakeBytes();
}

bool CGameData::LoadGameData(const std::vector<uint8_t>& data)
{
    const uint64_t size = data.size();
    const uint64_t oldSize = static_cast<uint64_t>(GetGameDataSize(1));
    const uint64_t fullSize = static_cast<uint64_t>(GetGameDataSize(VERSION));
    // Refused before any member changes, so the current game stays as it was. This also ensures
    // that the four version bytes read below exist.
    if (size < oldSize)
    {
        engine::Log::Warning("game data: " + std::to_string(size) + " bytes are too few for a save, not loaded");
        return false;
    }
    // Puts the version together lowest byte first: 0x65, 0, 0, 0 gives 101.
    const int32_t ver =
        static_cast<int32_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                             static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
    // The tail is read only when the version asks for it and the bytes go on past the old layout.
    const bool bTail = ver > VERSION_OLD_MAX && size > oldSize;
    // A file that stops partway through the tail is refused too, still before anything is changed.
    // Bytes beyond the full size are not a reason to refuse.
    if (bTail && size < fullSize)
    {
        engine::Log::Warning("game data: " + std::to_string(size) + " bytes end inside the version " +
                             std::to_string(ver) + " layout, not loaded");
        return false;
    }
    // The old layout has no tail: give it a new game's, never the one of the game played before.
    if (!bTail)
        InitTail();

    lib::CMemoryStream stream(data);
    SaveReadorWrite(stream, lib::CMemoryStream::READ, VERSION);
    // Goes by m_Ver and not the ver read above, since the walk sets m_Ver to 1 for a file that
    // claims a tail it does not have. The conversions need the loaded data, so they follow the
    // walk.
    if (m_Ver <= VERSION_OLD_MAX)
        ConvertVersion1();
    else if (m_Ver == 101)
        ConvertVersion101();
    // A write takes its layout from m_Ver: left at an old version, the record would be saved again
    // without its tail.
    if (m_Ver < VERSION)
    {
        m_Ver = VERSION;
        engine::Log::Info("セーブデータが[" + std::to_string(VERSION) + "]になりました");
    }
    return true;
}

void CGameData::ConvertVersion1()
{
    // Version 1 had no seen-enemy marks: an enemy counts as seen once its first mission is cleared.
    const std::vector<CCharaParamData>& rows = Tables().m_CharaParam.m_Param;
    // The position in the table is also the bit number of the seen mark. Rows without a first
    // mission, 0 or less, get no mark here.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int mission = rows[i].m_FirstAppMission;
        if (mission > 0 && m_MissionScoreBoard.IsMissionClear(mission))
            SetHaveSeenEnemyFlagFromIdx(static_cast<int>(i), true);
    }
    engine::Log::Info("セーブデータコンバート[1.0.1]");
}

void CGameData::ConvertVersion101()
{
    // Version 101 had the long swords at 11000-11004 and the exceed units at 13000-13008; they are now
    // at 10800-10804 and 11000-11008 on the same rows, so only the owned pieces' ids move.
    auto renumber = [](CEquipData& e) {
        // 11003 becomes 10803 and 13005 becomes 11005. The new exceed ids overlap the old sword
        // ids, so each piece may pass through only once: a second pass would turn 11000-11004 into
        // swords. The else and the raised version number both guard against that.
        if (e.m_BaseEquipId >= 11000 && e.m_BaseEquipId <= 11004)
            e.m_BaseEquipId -= 200;
        else if (e.m_BaseEquipId >= 13000 && e.m_BaseEquipId <= 13008)
            e.m_BaseEquipId -= 2000;
    };
    // The owned list and the character's slots hold separate copies of the equipment data, so both
    // have to be renumbered.
    for (CEquipData& e : m_EquipData.m_Data)
        renumber(e);
    CCharaData& c = m_CharaData;
    for (CEquipData* e : {&c.m_WeaponL[0], &c.m_WeaponL[1], &c.m_WeaponR[0], &c.m_WeaponR[1], &c.m_WeaponWaistL,
                          &c.m_WeaponWaistR, &c.m_Armor, &c.m_Acces1, &c.m_Acces2, &c.m_Exceed})
        renumber(*e);
    // A mission that raised the exceed level could not fit the first unit then (11000 was a long
    // sword): the slot gets the unit it was owed.
    using FLAG = CGameFlags::eFLAG;
    const CEquipParamData unit = Tables().m_EquipParam.Get(11000);
    // The unit is given only when a level was earned, the flag is not set and no exceed unit is
    // fitted. Comparing the id confirms that the table really returned row 11000. Setting the flag
    // afterwards keeps it to one time.
    if (m_ExceedLv > 0 && !GetFlag(FLAG::EXCEEDUNIT) && !c.IsEquipExceed() && unit.m_Id == 11000)
    {
        unit.SetupEquipData(c.m_Exceed);
        SetBuildWeaponFlag(11000);
        SetFlag(FLAG::EXCEEDUNIT, true);
    }
    engine::Log::Info("セーブデータコンバート[1.0.2]");
}

int CGameData::GetGameDataSize(int checkVer)
{
    // Runs the walk in measuring mode over a fresh record, so the live game is not involved and
    // the sizes follow the field list by themselves.
    auto measure = [](int ver) {
        auto scratch = std::make_unique<CGameData>();
        lib::CMemoryStream stream;
        scratch->SaveReadorWrite(stream, lib::CMemoryStream::SIZE, ver);
        return stream.GetTotalSize();
    };
    // Each layout is measured once and remembered for the rest of the run. checkVer merely chooses
    // between the two results.
    static const int s_Full = measure(VERSION);
    static const int s_Old = measure(1);
    return checkVer > VERSION_OLD_MAX ? s_Full : s_Old;
}

bool CGameData::CheckGameDataSize(uint64_t size)
{
    // Demands an exact match with one of the two layouts, which is stricter than LoadGameData:
    // that also takes a file longer than the full layout.
    return size == static_cast<uint64_t>(GetGameDataSize(VERSION)) || size == static_cast<uint64_t>(GetGameDataSize(1));
}
