/*
 * Drives the CSaveLoad facade against real files in a throwaway folder. The fixture sets the data
 * and content paths, builds the root scene that supplies the facade, and resets the live game
 * data, so each test starts without slot files. A save takes the live record; a load just fills a
 * buffer for its slot, which the caller then hands to LoadGameData. Requests have finished when
 * they return here, so the tests read the slot's result directly after them.
 */
#include "CoreRoot.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using SL = CSaveLoad;

namespace
{
// The game's root scene (game manager, save facade) with the slot files in a temporary folder.
class SaveLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp fills in the X characters in place.
        char pattern[] = "/tmp/saveload_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        engine::Storage::SetPersistentDataPath(m_Dir);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_NE(CreateCoreRoot(m_World), nullptr);
        ASSERT_NE(CSaveLoad::GetInstance(), nullptr);
        // The live record is reached through the game manager, so it can be reset only once the
        // scene exists.
        CGameManager::GameData().Init(false);
    }
    void TearDown() override
    {
        // The path is global; resetting it keeps later tests from using a folder that is about to
        // be deleted.
        engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    // Spelled out by hand instead of calling MakeFileName, so a change to the real file names
    // makes the tests fail.
    std::string Slot(int n) const { return m_Dir + "/userdata/Data" + std::to_string(n) + ".dat"; }

    // Creates the parent folder first, as a test may place a file before any save has made it.
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) const
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        engine::Storage::ReadFile(path, bytes);
        return bytes;
    }

    std::string m_Dir;
    engine::World m_World;
};
} // namespace

TEST_F(SaveLoadTest, FileNames)
{
    EXPECT_EQ(SL::MakeFileName(SL::DATA0), m_Dir + "/userdata/Data0.dat");
    EXPECT_EQ(SL::MakeFileName(SL::DATA2), m_Dir + "/userdata/Data2.dat");
    // Slots are 0 to 2; an id outside them gives an empty name and not a path.
    EXPECT_EQ(SL::MakeFileName(3), "");
    EXPECT_EQ(SL::MakeFileName(-1), "");
}

TEST_F(SaveLoadTest, RoundTripOfAPlayedGameThroughASlot)
{
    CGameData& live = CGameManager::GameData();
    live.SetFlag(2600, true);
    live.SetVal(77, 31337);
    live.AddMoney(123456);
    live.m_ItemData.AddItem(CGameManager::ItemParam().m_Param.at(0).m_Id, 0, 42);
    live.m_EquipData.m_Data[10].m_BaseEquipId = 10601;
    // Selects the skill set that the next line changes. SkillDataSlot() later finds the 7 only if
    // this number was saved and restored along with the set.
    live.m_CurrentSkillDataSlotNo = 2;
    live.m_SkillData2.m_LinkSkillId[3] = 7;
    live.m_PlayTime = 987654;

    // The folder must not exist yet, so that the first save has to create it.
    ASSERT_FALSE(fs::exists(m_Dir + "/userdata"));
    // The return value is the slot number, not success; the outcome comes from GetResult.
    EXPECT_EQ(SL::SaveReq(SL::DATA1, false), 1);
    EXPECT_EQ(SL::GetResult(1), SL::SUCCESS);
    // A save has a fixed size, which loading relies on to recognise it.
    EXPECT_EQ(fs::file_size(Slot(1)), 81746u);
    EXPECT_FALSE(fs::exists(Slot(0)));
    EXPECT_FALSE(fs::exists(Slot(1) + ".tmp"));

    EXPECT_EQ(SL::LoadReq(SL::DATA1), 1);
    ASSERT_EQ(SL::GetResult(1), SL::SUCCESS);
    const std::vector<uint8_t>* buffer = SL::GetLoadBuffer(1);
    ASSERT_NE(buffer, nullptr);
    // The bytes go into a separate record, so the values checked below cannot come from the live
    // one.
    CGameData slot;
    slot.Init(true);
    ASSERT_TRUE(slot.LoadGameData(*buffer));
    EXPECT_TRUE(slot.GetFlag(2600));
    EXPECT_EQ(slot.GetVal(77), 31337);
    EXPECT_EQ(slot.GetMoeny(), 123456);
    EXPECT_EQ(slot.m_EquipData.m_Data[10].m_BaseEquipId, 10601);
    EXPECT_EQ(slot.SkillDataSlot().m_LinkSkillId[3], 7);
    EXPECT_EQ(slot.m_PlayTime, 987654);
    // Saving the loaded record again and comparing bytes covers the fields that are not checked
    // one by one.
    EXPECT_EQ(slot.SaveGameData(), live.SaveGameData());

    // A second save replaces the file whole.
    live.AddMoney(1);
    EXPECT_EQ(SL::SaveReq(SL::DATA1, false), 1);
    EXPECT_EQ(ReadFile(Slot(1)), live.SaveGameData());
}

TEST_F(SaveLoadTest, OnlyTheTwoKnownSizesLoad)
{
    const std::vector<uint8_t> good = CGameManager::GameData().SaveGameData();
    // Slot 0 holds a good save throughout; nothing done to slot 2 may reach it.
    ASSERT_EQ(SL::SaveReq(SL::DATA0, false), 0);
    ASSERT_EQ(SL::LoadReq(SL::DATA0), 0);
    struct Case
    {
        size_t size;
        SL::eRESULT expect;
    };
    // The size must match exactly: one byte less or more than 81746 fails, and so do an empty and
    // an oversized file.
    for (const Case& c : {Case{63814, SL::SUCCESS}, Case{81746, SL::SUCCESS}, Case{81745, SL::FAILD},
                          Case{81747, SL::FAILD}, Case{0, SL::FAILD}, Case{1000000, SL::FAILD}})
    {
        std::vector<uint8_t> bytes(c.size, 0x5A);
        // The minimum keeps the copy inside both buffers. At 63814 the file is the start of a good
        // save; at 1000000 it is a whole save followed by 0x5A filler.
        std::copy_n(good.begin(), std::min(c.size, good.size()), bytes.begin());
        WriteFile(Slot(2), bytes);
        EXPECT_EQ(SL::LoadReq(SL::DATA2), 2);
        EXPECT_EQ(SL::GetResult(2), c.expect) << c.size;
        const std::vector<uint8_t>* buffer = SL::GetLoadBuffer(2);
        if (c.expect == SL::SUCCESS)
        {
            ASSERT_NE(buffer, nullptr);
            // The buffer holds the file's bytes unchanged; nothing is unpacked until LoadGameData.
            EXPECT_EQ(*buffer, bytes);
        }
        else
        {
            // A failed load never hands out the bytes of an earlier one.
            EXPECT_EQ(buffer, nullptr) << c.size;
        }
    }
    fs::remove(Slot(2));
    EXPECT_EQ(SL::LoadReq(SL::DATA2), 2);
    // A missing file ends like one of the wrong size: FAILD and no buffer.
    EXPECT_EQ(SL::GetResult(2), SL::FAILD);
    EXPECT_EQ(SL::GetLoadBuffer(2), nullptr);
    // Untouched slots and other ids.
    EXPECT_EQ(SL::GetResult(0), SL::SUCCESS);
    ASSERT_NE(SL::GetLoadBuffer(0), nullptr);
    // Slot 0 still has the buffer from its load at the start, so results and buffers are kept per
    // slot.
    EXPECT_EQ(*SL::GetLoadBuffer(0), good);
    // NONE stands both for a slot without a request, such as 1, and for ids that do not exist.
    EXPECT_EQ(SL::GetResult(1), SL::NONE);
    EXPECT_EQ(SL::GetResult(3), SL::NONE);
    EXPECT_EQ(SL::GetResult(-1), SL::NONE);
    EXPECT_EQ(SL::GetLoadBuffer(3), nullptr);
    EXPECT_EQ(SL::GetLoadBuffer(-1), nullptr);
    EXPECT_TRUE(SL::IsDoneAll());
    EXPECT_FALSE(SL::IsNoAccess(0));
}

TEST_F(SaveLoadTest, AFailedSaveReportsFaildAndKeepsThePreviousFile)
{
    ASSERT_EQ(SL::SaveReq(SL::DATA0, false), 0);
    const std::vector<uint8_t> before = ReadFile(Slot(0));
    ASSERT_EQ(before.size(), 81746u);

    // The temporary file cannot be created: a folder stands in its place.
    fs::create_directories(Slot(0) + ".tmp");
    // Changes the live record, so that the bytes would differ from the earlier file if the failed
    // save had reached it.
    CGameManager::GameData().AddMoney(500);
    engine::LogCapture log;
    // The slot number comes back even when the save fails, so it cannot be used as a success test.
    EXPECT_EQ(SL::SaveReq(SL::DATA0, false), 0);
    EXPECT_EQ(SL::GetResult(0), SL::FAILD);
    EXPECT_TRUE(log.Contains("[SaveData Error]"));
    EXPECT_EQ(ReadFile(Slot(0)), before);
    fs::remove_all(Slot(0) + ".tmp");
    // The same slot saves again once the obstacle is gone, so an earlier failure does not stick.
    EXPECT_EQ(SL::SaveReq(SL::DATA0, false), 0);
    EXPECT_EQ(SL::GetResult(0), SL::SUCCESS);

    // The folder cannot be created: a file stands in its place.
    fs::remove_all(m_Dir + "/userdata");
    std::ofstream(m_Dir + "/userdata") << "x";
    EXPECT_EQ(SL::SaveReq(SL::DATA1, false), 1);
    EXPECT_EQ(SL::GetResult(1), SL::FAILD);
}

TEST_F(SaveLoadTest, AutoSaveWritesTheCurrentSlot)
{
    SL::SetCurrentSaveDataType(SL::DATA2);
    EXPECT_EQ(SL::GetCurrentSaveDataType(), SL::DATA2);
    // AutoSaveReq takes no slot; the type set above decides the file, and its number is returned.
    EXPECT_EQ(SL::AutoSaveReq(), 2);
    EXPECT_EQ(SL::GetResult(2), SL::SUCCESS);
    EXPECT_TRUE(fs::exists(Slot(2)));
    EXPECT_FALSE(fs::exists(Slot(0)));
}

TEST_F(SaveLoadTest, SlotTexts)
{
    const CStringParam& strings = CGameManager::StringParam();
    const std::string time = strings.GetString(CStringParam::SAVEDATA_TIME);
    const std::string console = strings.GetString(CStringParam::SAVEDATA_PLAYTIME_CONSOLE);
    struct TimeCase
    {
        int playTime;
        std::string text;
    };
    // The play time counts 3600 units to a second, 216000 to a minute and 12960000 to an hour.
    // Parts of a second are dropped, so 3599 shows as zero, and 1295996400 is 359999 seconds, or
    // 99:59:59.
    for (const TimeCase& c : {TimeCase{1295996400, "99:59:59"}, TimeCase{3599, "00:00:00"}, TimeCase{3600, "00:00:01"},
                              TimeCase{12960000 + 216000 * 2 + 3600 * 3, "01:02:03"}})
        EXPECT_EQ(SL::GetPlayTimeString(c.playTime, false), time + c.text) << c.playTime;
    EXPECT_EQ(SL::GetPlayTimeString(0, true), console + "00:00:00");
    // the label is a word and the clock follows it after a space ("Play Time 00:06:50")
    ASSERT_FALSE(time.empty());
    EXPECT_EQ(time.back(), ' ');
    const std::string lv = strings.GetString(CStringParam::SAVEDATA_LV);
    // The level is padded to two digits.
    EXPECT_EQ(SL::GetLvString(5), lv + "05");
    EXPECT_EQ(SL::GetLvString(99), lv + "99");

    const CMissionParam& missions = CGameManager::MissionParam();
    CGameData slot;
    slot.Init(true);
    // With no mission scored yet, the text is the name of mission 1 without the clear word.
    EXPECT_EQ(SL::GetClearMissionString(slot), missions.GetName(1, true));
    for (int id : {1, 2, 3})
        slot.m_MissionScoreBoard.SetMissionParam(0, id, 10, 1);
    const std::string clear = strings.GetString(CStringParam::SAVEDATA_CLEAR);
    CConfigData& config = CGameManager::ConfigData();
    config.SetLanguage(CConfigData::US);
    // Missions 1 to 3 have scores and the text names the last, 3. US puts a space between the name
    // and the clear word, while JP joins them directly.
    EXPECT_EQ(SL::GetClearMissionString(slot), missions.GetName(3, true) + " " + clear);
    config.SetLanguage(CConfigData::JP);
    EXPECT_EQ(SL::GetClearMissionString(slot), missions.GetName(3, true) + clear);
    // The CLEARSAVE flag takes precedence: the mission scores are still there, but the fixed text
    // replaces the mission name.
    slot.SetFlag(CGameFlags::eFLAG::CLEARSAVE, true);
    EXPECT_EQ(SL::GetClearMissionString(slot), strings.GetString(CStringParam::SAVEDATA_CLEARDATA_NAME));
}
