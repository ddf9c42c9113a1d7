/*
 * Pins down the save format of the game record and what loading does to old, damaged or newer
 * data. The fixture loads the real tables and links one live record through CDataLink; tests then
 * fill a record, save it to bytes, in some cases patch those bytes at a known offset, and load
 * them to compare. Two layouts matter throughout: 63814 bytes for versions 1 and 100, and 81746
 * bytes for 101 and 102. The offsets are positions in saved games, so changing an expected one
 * means changing the file format.
 */
#include "core/CGameData.h"
#include "core/data/CGameTables.h"
#include "engine/base/Log.h"
#include "engine/base/SystemLanguage.h"
#include "engine/platform/Content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace
{
int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t at)
{
    // Starts with the highest byte, so the one at the lowest address ends up in the low bits: 66
    // 00 00 00 reads as 0x66, or 102. An offset past the end throws through at().
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | bytes.at(at + static_cast<size_t>(i));
    return static_cast<int32_t>(v);
}

void WriteInt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    // The inverse of ReadInt. Going through uint32_t splits a negative value into its two's
    // complement bytes: -5 is written as FB FF FF FF.
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

template <class R>
std::vector<uint8_t> Chunk(R& record)
{
    // Uses the record's own serializer, so comparing a chunk proves where it lies in the save, not
    // that its inner layout is unchanged.
    lib::CMemoryStream s;
    record.SaveReadorWrite(s, lib::CMemoryStream::WRITE);
    return s.ToBytes();
}

// The built-in tables and a live game record linked as the game manager links them.
class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Order matters: the content root is set before the tables load, and both links are in
        // place before Init(false) sets up a new game. If the tables fail to load, the assertion
        // ends SetUp and the test body is skipped.
        engine::SetSystemLanguageOverride(engine::SystemLanguage::English);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(m_Tables.LoadAll(error)) << error;
        CDataLink::SetTables(&m_Tables);
        m_Live = std::make_unique<CGameData>();
        CDataLink::SetGameData(m_Live.get());
        m_Live->Init(false);
    }
    void TearDown() override
    {
        // Unlinked while the objects still exist: the fixture's members are destroyed after
        // TearDown, and CDataLink would otherwise be left pointing at them.
        CDataLink::SetGameData(nullptr);
        CDataLink::SetTables(nullptr);
        engine::SetSystemLanguageOverride(std::nullopt);
    }

    // A game with something in every part of the record.
    void Play(CGameData& gd) const
    {
        gd.SetFlag(19, true);
        // The last flag: 256 words of 32 bits end at number 8191. Value 255 below is likewise the
        // last of its block.
        gd.SetFlag(8191, true);
        gd.SetVal(5, -77);
        gd.SetVal(255, 1234);
        gd.AddMoney(4321);
        gd.m_ItemData.AddItem(m_Tables.m_ItemParam.m_Param.at(0).m_Id, 0, 7);
        gd.m_EquipData.m_Data[3].m_BaseEquipId = 10001;
        gd.m_EquipData.m_Data[3].m_Lv = 4;
        gd.m_CharaData.m_Lv = 12;
        gd.m_MissionScoreBoard.SetMissionParam(1, 1, 5000, 2);
        gd.SetHaveSeenEnemyFlagFromIdx(3, true);
        // Demo 1000 = 31 * 32 + 8, so it lands in word 31, bit 8.
        gd.SetDemoFlag(1000);
        gd.SetFieldFlag(4);
        gd.IncMissionPlayNum(0);
        gd.IncMissionClearNum(1);
        gd.m_PlayTime = 3600 * 125;
        gd.m_Difficult = CGameData::HARD;
        gd.m_BaseMenuStep = CGameData::MENU;
        gd.m_ControlType = 1;
        gd.m_CheckWaveNo = 40;
        // Makes SkillDataSlot() return m_SkillData3, which the round trip checks.
        gd.m_CurrentSkillDataSlotNo = 3;
        gd.m_SkillData3.m_SetFlag[1] = 0x55;
        gd.m_SkillData4.m_LinkSkillId[9] = 42;
        // 812.5 is exact in binary, so it can be compared with EXPECT_EQ.
        gd.m_CounterAttackRemainingTime = 812.5f;
    }

    // Declared before m_Live, and therefore destroyed after it.
    CGameTables m_Tables;
    std::unique_ptr<CGameData> m_Live;
};
} // namespace

TEST_F(GameDataTest, SizesAndTheStartOfAFreshRecord)
{
    // The longer layout adds 17932 bytes: three ints from 63814 on, then four skill blocks of 4480
    // bytes from 63826, ending at 81746.
    EXPECT_EQ(CGameData::GetGameDataSize(101), 81746);
    EXPECT_EQ(CGameData::GetGameDataSize(1), 63814);
    EXPECT_EQ(CGameData::GetGameDataSize(100), 63814);
    // The length must match a layout exactly; one byte more or less fails.
    for (uint64_t size : {0ull, 63813ull, 63815ull, 81745ull, 81747ull, 1ull << 33})
        EXPECT_FALSE(CGameData::CheckGameDataSize(size)) << size;
    EXPECT_TRUE(CGameData::CheckGameDataSize(63814));
    EXPECT_TRUE(CGameData::CheckGameDataSize(81746));

    CGameData fresh;
    // Saved without Init: a bare record already carries version 102 (0x66) in its first int and 0
    // in its second.
    const std::vector<uint8_t> bytes = fresh.SaveGameData();
    ASSERT_EQ(bytes.size(), 81746u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x66, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GameDataTest, LayoutOffsets)
{
    CGameData& gd = *m_Live;
    Play(gd);
    const std::vector<uint8_t> bytes = gd.SaveGameData();
    ASSERT_EQ(bytes.size(), 81746u);

    // Each chunk sits at its offset, byte for byte.
    struct ChunkCase
    {
        size_t offset;
        std::vector<uint8_t> chunk;
    };
    // The offsets follow from the chunk sizes: 24 bytes of options at 8 put the skills at 32, and
    // 4480 bytes of skills put the items at 4512. The last four entries belong to the tail that
    // the short layout lacks.
    const std::vector<ChunkCase> chunks = {
        {8, Chunk(gd.m_ConfigData)},
        {32, Chunk(gd.m_SkillData)},
        {4512, Chunk(gd.m_ItemData)},
        {40612, Chunk(gd.m_EquipData)},
        {52132, Chunk(gd.m_CharaData)},
        {52758, Chunk(gd.m_MissionScoreBoard)},
        {63826, Chunk(gd.m_SkillData1)},
        {63826 + 4480, Chunk(gd.m_SkillData2)},
        {63826 + 2 * 4480, Chunk(gd.m_SkillData3)},
        {63826 + 3 * 4480, Chunk(gd.m_SkillData4)},
    };
    for (const ChunkCase& c : chunks)
    {
        // Fatal, so that std::equal below cannot read past the end of the save.
        ASSERT_LE(c.offset + c.chunk.size(), bytes.size());
        EXPECT_TRUE(std::equal(c.chunk.begin(), c.chunk.end(), bytes.begin() + static_cast<long>(c.offset)))
            << "chunk at " << c.offset;
    }

    struct IntCase
    {
        size_t offset;
        int32_t value;
    };
    // Flag n sits in word n / 32, bit n % 32: flag 8191 is word 255, bit 31, which is the sign bit
    // and hence the cast. The 1024 bytes of flags from 61078 put the values at 62102, and their
    // 1024 bytes put the demo flags at 63126.
    const std::vector<IntCase> ints = {
        {0, CGameData::VERSION},
        {4, 0},
        {60950, 1 << 3},
        {61078 + 255 * 4, static_cast<int32_t>(0x80000000u)}, // flag 8191
        {61078, 1 << 19},                                     // CLEARSAVE
        {62102 + 5 * 4, -77},
        {62102 + 255 * 4, 1234},
        {63126 + 31 * 4, 1 << 8}, // demo 1000
        {63382, 1 << 4},
        {63510, 1},
        {63518 + 4, 1},
        {63782, 4321},
        {63790, 0},
        {63802, 3600 * 125},
        {63806, 2},
        {63810, 1},
        {63814, 1},
        {63818, 40},
        {63822, 3},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ReadInt(bytes, c.offset), c.value) << "offset " << c.offset;
    float remaining = 0.0f;
    // Copied out because 63794 is not a multiple of four, so a float pointer there could be
    // misaligned.
    std::memcpy(&remaining, &bytes[63794], 4);
    EXPECT_EQ(remaining, 812.5f);
}

TEST_F(GameDataTest, RoundTripOfAPlayedGame)
{
    Play(*m_Live);
    const std::vector<uint8_t> saved = m_Live->SaveGameData();

    CGameData slot;
    slot.Init(true);
    ASSERT_TRUE(slot.LoadGameData(saved));
    // Equal byte for byte only while the system language stays the same, since loading sets the
    // language anew from the system.
    EXPECT_EQ(slot.SaveGameData(), saved);
    EXPECT_TRUE(slot.GetFlag(CGameFlags::eFLAG::CLEARSAVE));
    EXPECT_EQ(slot.GetMoeny(), 4321);
    EXPECT_EQ(slot.m_SkillData3.m_SetFlag[1], 0x55);
    EXPECT_EQ(&slot.SkillDataSlot(), &slot.m_SkillData3);
    EXPECT_TRUE(slot.IsGameDataVersion());
}

TEST_F(GameDataTest, VersionOneIsConvertedAndGetsANewGameTail)
{
    // A version-1 game: the second key mission cleared, which is enemy002's first mission.
    CGameData old;
    old.Init(false);
    old.m_MissionScoreBoard.SetMissionParam(1, 2, 100, 1);
    old.AddMoney(99);
    // Saving follows m_Ver: with 1 here, the record is written in the short layout.
    old.m_Ver = 1;
    const std::vector<uint8_t> v1 = old.SaveGameData();
    ASSERT_EQ(v1.size(), 63814u);

    // The 81746-byte form of the same data that claims version 1, and a version-1-sized file claiming 101.
    std::vector<uint8_t> longV1 = v1;
    // If the filler were read as a tail, it would show up below, for instance as a wild
    // m_CheckWaveNo instead of 0.
    longV1.resize(81746, 0xAB);
    std::vector<uint8_t> shortV101 = v1;
    // Either sign of age is enough, a low version or the short length, so all three files must end
    // in the same state.
    WriteInt(shortV101, 0, 101);

    for (const std::vector<uint8_t>* file :
         std::initializer_list<const std::vector<uint8_t>*>{&v1, &longV1, &shortV101})
    {
        // The live record has played a game with a tail of its own: none of it may survive.
        Play(*m_Live);
        m_Live->m_ConfigData.m_ControlType = 0;
        engine::LogCapture log;
        ASSERT_TRUE(m_Live->LoadGameData(*file));
        EXPECT_TRUE(log.Contains("セーブデータコンバート[1.0.1]"));
        EXPECT_TRUE(log.Contains("セーブデータが[102]になりました"));
        EXPECT_EQ(m_Live->m_Ver, 102);
        EXPECT_EQ(m_Live->GetMoeny(), 99);
        // Play left 1, 40, 3, 0x55 and 42 in these five fields, so a value that is merely left
        // untouched fails here.
        EXPECT_EQ(m_Live->m_ControlType, 0);
        EXPECT_EQ(m_Live->m_CheckWaveNo, 0);
        EXPECT_EQ(m_Live->m_CurrentSkillDataSlotNo, 0);
        EXPECT_EQ(m_Live->m_SkillData3.m_SetFlag[1], old.m_SkillData3.m_SetFlag[1]) << "a new game's skills";
        EXPECT_EQ(m_Live->m_SkillData4.m_LinkSkillId[9], 0);
        const int enemy002 = m_Tables.m_CharaParam.GetIdx("enemy002");
        const int enemy003 = m_Tables.m_CharaParam.GetIdx("enemy003");
        EXPECT_TRUE(m_Live->IsHaveSeenEnemyFlagFromIdx(enemy002));
        EXPECT_FALSE(m_Live->IsHaveSeenEnemyFlagFromIdx(enemy003));
        EXPECT_EQ(m_Live->SaveGameData().size(), 81746u);
    }
}

// Version 101 numbered the long swords 11000-11004 and the exceed units 13000-13008; a 101 slot's
// pieces keep their rows under the new ids, and a slot whose first mission could not fit the unit
// gets it. A 102 slot's 11000 is already the unit.
TEST_F(GameDataTest, VersionOneHundredOneRenumbersLongSwordsAndExceedUnits)
{
    using FLAG = CGameFlags::eFLAG;
    struct Case
    {
        int ver;
        bool bFlag;
        int right, stock0, stock1, exceed;
        int wantRight, wantStock0, wantStock1, wantExceed;
        bool bWantFlag;
    };
    // Long swords move down by 200 (11004 to 10804) and units by 2000 (13008 to 11008). The new
    // unit ids start at 11000, where the old swords were, so each piece must be mapped once, from
    // its old id: sending 13000 through both steps would turn the unit into sword 10800. The
    // version 102 row shows that 11001 then stays as it is.
    const std::vector<Case> cases = {
        // a long sword in hand, another and a unit in stock, a unit worn: ids move, nothing is added
        {101, true, 11000, 11004, 13008, 13005, 10800, 10804, 11008, 11005, true},
        // the first mission played but no unit given: the unit arrives with its flag
        {101, false, 10000, 11001, 10600, 0, 10000, 10801, 10600, 11000, true},
        {102, false, 10000, 11001, 10600, 0, 10000, 11001, 10600, 0, false},
    };
    for (const Case& c : cases)
    {
        CGameData old;
        old.Init(false);
        old.m_Ver = c.ver;
        // A raised level with the flag clear is what earns the unit on loading; the fresh record
        // at the end of the test leaves the level alone and gets none.
        old.m_ExceedLv = 1;
        old.SetFlag(FLAG::EXCEEDUNIT, c.bFlag);
        old.m_CharaData.m_WeaponR[0].m_BaseEquipId = c.right;
        old.m_EquipData.m_Data[0].m_BaseEquipId = c.stock0;
        old.m_EquipData.m_Data[1].m_BaseEquipId = c.stock1;
        old.m_CharaData.m_Exceed.m_BaseEquipId = c.exceed;
        CGameData slot;
        slot.Init(true);
        engine::LogCapture log;
        ASSERT_TRUE(slot.LoadGameData(old.SaveGameData()));
        EXPECT_EQ(slot.m_Ver, CGameData::VERSION);
        EXPECT_EQ(log.Contains("セーブデータコンバート[1.0.2]"), c.ver == 101) << c.ver;
        EXPECT_EQ(slot.m_CharaData.m_WeaponR[0].m_BaseEquipId, c.wantRight) << c.ver;
        EXPECT_EQ(slot.m_EquipData.m_Data[0].m_BaseEquipId, c.wantStock0) << c.ver;
        EXPECT_EQ(slot.m_EquipData.m_Data[1].m_BaseEquipId, c.wantStock1) << c.ver;
        EXPECT_EQ(slot.m_CharaData.m_Exceed.m_BaseEquipId, c.wantExceed) << c.ver;
        EXPECT_EQ(slot.GetFlag(FLAG::EXCEEDUNIT), c.bWantFlag) << c.ver;
        // True for the second case alone: the build flag comes with a unit granted by this load,
        // not with one that was only renumbered.
        EXPECT_EQ(slot.GetBuildWeaponFlag(11000), !c.bFlag && c.bWantFlag) << c.ver;
    }
    // a game that never raised the exceed level is owed nothing
    CGameData fresh;
    fresh.Init(false);
    fresh.m_Ver = 101;
    CGameData slot;
    slot.Init(true);
    ASSERT_TRUE(slot.LoadGameData(fresh.SaveGameData()));
    EXPECT_FALSE(slot.m_CharaData.IsEquipExceed());
    EXPECT_FALSE(slot.GetFlag(CGameFlags::eFLAG::EXCEEDUNIT));
}

TEST_F(GameDataTest, ARecordBeingReadTouchesOnlyItself)
{
    // the title reads every slot into a record of its own while the live game is up
    CGameData old;
    old.Init(false);
    // Version 1 makes the load run the conversion as well as the plain read.
    old.m_Ver = 1;
    const std::vector<uint8_t> v1 = old.SaveGameData();
    // Marks on the live record, which CDataLink still points to. A conversion that wrote through
    // that link, and not to its own record, would disturb them.
    m_Live->m_SkillData.m_LearnFlag[0] = 0xd;
    m_Live->m_SkillData.m_NewLearnFlag[0] = 0x4;
    const std::vector<uint8_t> live = m_Live->SaveGameData();
    for (bool bTmpInit : {true, false})
    {
        CGameData slot;
        slot.Init(bTmpInit);
        ASSERT_TRUE(slot.LoadGameData(v1));
        EXPECT_EQ(m_Live->SaveGameData(), live);
        EXPECT_EQ(m_Live->m_SkillData.m_LearnFlag[0], 0xd);
    }
}

TEST_F(GameDataTest, ClampedEquipmentLevelsAreOneLinePerRecordKind)
{
    // Levels below 1 are raised to 1 and levels above LV_LIMIT lowered to it. The inventory
    // entries, the armor and the accessory cover both ends, including 0.
    for (CEquipData& e : m_Live->m_EquipData.m_Data)
        e.m_Lv = -5;
    m_Live->m_CharaData.m_Armor.m_Lv = 100000;
    m_Live->m_CharaData.m_Acces1.m_Lv = 0;
    const std::vector<uint8_t> bytes = m_Live->SaveGameData();
    CGameData slot;
    slot.Init(true);
    engine::LogCapture log;
    ASSERT_TRUE(slot.LoadGameData(bytes));
    // One line for the inventory however many entries it holds, and one for the character, whose
    // two pieces are counted in it.
    EXPECT_EQ(log.Count("saved equipment levels clamped"), 2u);
    EXPECT_TRUE(log.Contains("equipment inventory: " + std::to_string(m_Live->m_EquipData.m_Data.size()) + " saved"));
    EXPECT_TRUE(log.Contains("chara data: 2 saved"));
    EXPECT_EQ(slot.m_EquipData.m_Data.back().m_Lv, 1);
    EXPECT_EQ(slot.m_CharaData.m_Armor.m_Lv, CEquipData::LV_LIMIT);
}

TEST_F(GameDataTest, NewerVersionIsReadWholeAndReported)
{
    std::vector<uint8_t> bytes = m_Live->SaveGameData();
    // One above the current 102. The number is kept and nothing is converted, so a caller can
    // recognise such a save through IsGameDataVersion().
    WriteInt(bytes, 0, 103);
    CGameData slot;
    slot.Init(true);
    engine::LogCapture log;
    ASSERT_TRUE(slot.LoadGameData(bytes));
    EXPECT_EQ(slot.m_Ver, 103);
    EXPECT_FALSE(slot.IsGameDataVersion());
    EXPECT_FALSE(log.Contains("セーブデータコンバート"));
}

TEST_F(GameDataTest, BytesShorterThanTheirLayoutChangeNothing)
{
    Play(*m_Live);
    const std::vector<uint8_t> before = m_Live->SaveGameData();
    // Longer than the short layout but under 81746, and claiming 101. Unlike a file of exactly
    // 63814 bytes, it is refused.
    std::vector<uint8_t> tail101(70000, 0x11);
    WriteInt(tail101, 0, 101);
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>(3, 1), std::vector<uint8_t>(63813, 0), tail101})
    {
        EXPECT_FALSE(m_Live->LoadGameData(bad)) << bad.size();
        // Comparing the whole save shows that a refused load leaves no half-read record behind.
        EXPECT_EQ(m_Live->SaveGameData(), before) << bad.size();
    }
}

TEST_F(GameDataTest, WildValuesAreClampedOnLoad)
{
    std::vector<uint8_t> bytes = m_Live->SaveGameData();
    // NaN fails every ordered comparison, so a plain test against a lower and an upper bound would
    // not notice it. Loading turns it into -1, the value a new game has.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WriteInt(bytes, 63782, -5);             // money
    WriteInt(bytes, 63802, 2000000000);     // play time
    WriteInt(bytes, 63806, 7);              // difficulty
    WriteInt(bytes, 63810, -3);             // base menu step
    WriteInt(bytes, 63814, 9);              // control type
    WriteInt(bytes, 63822, 77);             // preset slot
    WriteInt(bytes, 62102 + 190 * 4, 1000); // score cache size
    WriteInt(bytes, 62102 + 205 * 4, 3);    // flush cursor
    std::memcpy(&bytes[63794], &nan, 4);

    CGameData slot;
    slot.Init(true);
    ASSERT_TRUE(slot.LoadGameData(bytes));
    EXPECT_EQ(slot.m_Money, 0);
    // Play time stops at its limit, but choices go back to a default and not to the nearest valid
    // one: difficulty 7 becomes NORMAL, not HARD, and preset 77 becomes 0.
    EXPECT_EQ(slot.m_PlayTime, CGameData::PLAYTIME_MAX);
    EXPECT_EQ(slot.m_Difficult, CGameData::NORMAL);
    EXPECT_EQ(slot.m_BaseMenuStep, CGameData::MENU);
    EXPECT_EQ(slot.m_ControlType, 0);
    EXPECT_EQ(slot.m_CurrentSkillDataSlotNo, 0);
    EXPECT_EQ(slot.GetVal(CGameFlags::eVAL::SCORE_NUM), 0);
    EXPECT_EQ(slot.GetVal(CGameFlags::eVAL::SCOREFLUSHSTEP), 0);
    EXPECT_EQ(slot.m_CounterAttackRemainingTime, -1.0f);
}

TEST_F(GameDataTest, LanguageFollowsTheSystemAfterEveryLoad)
{
    m_Live->m_ConfigData.SetLanguage(CConfigData::GERMAN);
    const std::vector<uint8_t> bytes = m_Live->SaveGameData();
    // Switched after saving: the file says GERMAN, the system says Japanese, and the system wins.
    engine::SetSystemLanguageOverride(engine::SystemLanguage::Japanese);
    CGameData slot;
    ASSERT_TRUE(slot.LoadGameData(bytes));
    EXPECT_EQ(slot.m_ConfigData.GetLanguage(), CConfigData::JP);
}

TEST_F(GameDataTest, NewGameValues)
{
    const CGameData& gd = *m_Live;
    for (int id : {10000, 10600, 500, 700})
        EXPECT_TRUE(gd.GetBuildWeaponFlag(id)) << id;
    EXPECT_FALSE(gd.GetBuildWeaponFlag(10001));
    EXPECT_FALSE(gd.GetBuildWeaponFlag(999999)); // not in the table
    // The mission flags take a table row, so the mission id 1 is converted first.
    const int first = m_Tables.m_MissionParam.GetIdxFromId(1);
    EXPECT_TRUE(gd.GetNewClearMissionFlag(first));
    EXPECT_FALSE(gd.GetNewMissionFlag(first));
    EXPECT_EQ(gd.m_CharaData.m_WeaponL[0].m_BaseEquipId, 10600);
    EXPECT_EQ(gd.m_CharaData.m_WeaponR[0].m_BaseEquipId, 10000);
    EXPECT_EQ(gd.m_CharaData.m_Sex, 2);
    EXPECT_EQ(gd.m_CharaData.m_AvatarHeadId, 300);
    EXPECT_EQ(gd.m_CounterAttackRemainingTime, -1.0f);
    EXPECT_EQ(gd.m_Difficult, CGameData::NORMAL);
    EXPECT_EQ(gd.m_ConfigData.GetSeVol(), 6);
}

TEST_F(GameDataTest, FlagsValuesCountersAndMoney)
{
    CGameData gd;
    gd.SetFlag(8191, true);
    EXPECT_EQ(static_cast<uint32_t>(gd.m_Flag[255]), 0x80000000u);
    // 256 * 32 = 8192 is the first number past the flags. Writes outside the range are dropped and
    // reads there give false, or 0 for values.
    gd.SetFlag(8192, true);
    gd.SetFlag(-1, true);
    EXPECT_FALSE(gd.GetFlag(8192));
    EXPECT_FALSE(gd.GetFlag(-1));
    gd.SetVal(256, 5);
    EXPECT_EQ(gd.GetVal(256), 0);
    EXPECT_EQ(gd.GetVal(-1), 0);
    gd.SetHaveSeenEnemyFlag("no such chara", true);
    EXPECT_FALSE(gd.IsHaveSeenEnemyFlag("no such chara"));
    gd.SetHaveSeenEnemyFlag("enemy001", true);
    EXPECT_TRUE(gd.IsHaveSeenEnemyFlag("enemy001"));

    struct MoneyCase
    {
        int start, add, expect;
    };
    // Money stays within 0 and 99999999. The last case would sum to 2247483646, beyond a 32-bit
    // int, and must still end at the cap and not wrap to a negative amount.
    for (const MoneyCase& c : {MoneyCase{3, -10, 0}, MoneyCase{99999999, 1, 99999999}, MoneyCase{5, 7, 12},
                               MoneyCase{99999999, 2147483647, 99999999}})
    {
        gd.m_Money = c.start;
        gd.AddMoney(c.add);
        EXPECT_EQ(gd.GetMoeny(), c.expect);
    }
    // The last case left the purse at the cap: a price equal to the money can be paid, one more
    // cannot.
    EXPECT_TRUE(gd.IsPay(99999999));
    EXPECT_FALSE(gd.IsPay(100000000));

    gd.IncMissionClearNum(0);
    gd.IncMissionClearNum(1);
    gd.IncMissionClearNum(1);
    gd.IncMissionClearNum(2); // no such type
    // Type -1 asks for the sum over the types: 1 + 2 = 3, with the call for type 2 ignored.
    EXPECT_EQ(gd.GetMissionClearNum(-1), 3);
    EXPECT_EQ(gd.GetMissionClearNum(1), 2);

    // Slots 1 to 4 are the extra presets, so 5 and -1 fall back to the base block, just as 0
    // selects it.
    for (int slot : {0, 5, -1})
    {
        gd.m_CurrentSkillDataSlotNo = slot;
        EXPECT_EQ(&gd.SkillDataSlot(), &gd.m_SkillData) << slot;
    }
    gd.m_CurrentSkillDataSlotNo = 2;
    EXPECT_EQ(&gd.SkillDataSlot(), &gd.m_SkillData2);
}
