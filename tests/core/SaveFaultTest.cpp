// Saves of a played record with a fault at every step of the write, and saves killed part-way: the
// slot always holds the old save or the new one whole, a failure is reported as one, and no temp
// file outlives the next load.
#include "CoreRoot.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using SL = CSaveLoad;
using engine::Storage::WriteStep;

namespace
{
// Builds the root scene over a private temporary folder and prepares two images of one played
// record, m_Old and m_New. They have the same size but different bytes, so a slot's content has to
// be compared in full to tell which save it holds, and a mixture of both matches neither.
class SaveFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/savefault_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        // Both paths are set before the scene is built, so whatever it opens through them lies in
        // the temporary folder or in the game's content.
        engine::Storage::SetPersistentDataPath(m_Dir);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_NE(CreateCoreRoot(m_World), nullptr);
        CGameData& live = CGameManager::GameData();
        live.Init(false);
        // A played record: something in most parts of it.
        live.SetFlag(2600, true);
        live.SetVal(77, 31337);
        live.AddMoney(123456);
        live.m_ItemData.AddItem(CGameManager::ItemParam().m_Param.at(0).m_Id, 0, 42);
        live.m_EquipData.m_Data[10].m_BaseEquipId = 10601;
        live.m_SkillData2.m_LinkSkillId[3] = 7;
        live.m_PlayTime = 987654;
        // The old image is taken in the middle of the set-up; the money and play time changed
        // after it are what make the new image differ.
        m_Old = live.SaveGameData();
        live.AddMoney(1000);
        live.m_PlayTime += 3600;
        m_New = live.SaveGameData();
        ASSERT_NE(m_Old, m_New);
        ASSERT_EQ(m_Old.size(), m_New.size());
    }
    void TearDown() override
    {
        // The hook is global and its user pointer refers to a Plan on a test's stack. It is
        // cleared first, so that no later write calls into a Plan that no longer exists, even when
        // an ASSERT left the test early.
        engine::Storage::SetWriteFaultHook(nullptr, nullptr);
        engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_Dir, ec);
    }

    std::string Slot() const { return SL::MakeFileName(SL::DATA0); }
    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        // The return value is dropped, so callers notice a failed read by the bytes matching
        // neither save.
        engine::Storage::ReadFile(path, bytes);
        return bytes;
    }
    // Puts the slot back to the old save with the same atomic writer that is under test. The fault
    // hook must be off during this call, or the plan's steps would be used up here.
    void PutOld()
    {
        fs::create_directories(SL::MakeFolderName());
        ASSERT_TRUE(engine::Storage::WriteFileAtomic(Slot(), m_Old.data(), m_Old.size()));
    }

    std::string m_Dir;
    engine::World m_World;
    std::vector<uint8_t> m_Old, m_New;
};

// Fails the Nth step of the writes (counted from 1); a short write may be followed by a full disk.
struct Plan
{
    // Steps count from 1, so the default of 0 matches none and the plan merely records.
    int nth = 0;
    // Either an errno value or SHORT_WRITE.
    int fault = 0;
    bool bFullAfterShort = false;
    int steps = 0;
    bool bShortDone = false;
    std::vector<WriteStep> seen;

    // The writer calls this with each step it reaches. Returning 0 lets the step go ahead, any
    // other value is the fault to inject. It is static because the writer takes a plain function
    // with a user pointer, through which the Plan comes back.
    static int Hook(WriteStep step, void* user)
    {
        auto* p = static_cast<Plan*>(user);
        p->seen.push_back(step);
        // Each call counts, including a repeated Write after a short one, so step numbers match
        // those of a clean save only up to the first fault.
        if (++p->steps == p->nth)
        {
            // Error codes apply at any step, but a short write has a meaning at Write alone; at
            // another step nothing is injected and the save goes through normally.
            if (p->fault != engine::Storage::SHORT_WRITE)
                return p->fault;
            if (step == WriteStep::Write)
            {
                p->bShortDone = true;
                return engine::Storage::SHORT_WRITE;
            }
        }
        // Reached by the Write that follows the short one, when the writer tries to put down the
        // remaining bytes: Open passes, Write is cut short, and the second Write finds the disk
        // full.
        if (p->bShortDone && p->bFullAfterShort && step == WriteStep::Write)
            return ENOSPC;
        return 0;
    }
};
} // namespace

TEST_F(SaveFaultTest, AFaultAtAnyStepLeavesTheOldSaveOrTheNewOneWhole)
{
    // A clean save, to learn its steps.
    PutOld();
    Plan clean;
    engine::Storage::SetWriteFaultHook(&Plan::Hook, &clean);
    CSaveLoad_PC back;
    back.SaveBytes(SL::DATA0, m_New);
    ASSERT_EQ(back.GetResult(SL::DATA0), SL::SUCCESS);
    // The order is what protects the slot. The data is flushed before the rename, so the slot's
    // name never points to a file whose bytes are not yet on disk, and the folder is flushed last
    // to make the rename itself lasting.
    ASSERT_EQ(clean.seen, (std::vector<WriteStep>{WriteStep::Open, WriteStep::Write, WriteStep::Flush,
                                                   WriteStep::Close, WriteStep::Rename, WriteStep::FolderFlush}));

    struct Fault
    {
        int code;
        bool bFullAfterShort;
        const char* name;
    };
    const Fault faults[] = {{ENOSPC, false, "ENOSPC"},
                            {EIO, false, "EIO"},
                            {engine::Storage::SHORT_WRITE, false, "short write"},
                            {engine::Storage::SHORT_WRITE, true, "short write, then a full disk"}};
    // Four faults at each of the six steps make 24 saves, each starting from the old save in the
    // slot.
    for (const Fault& f : faults)
        for (int nth = 1; nth <= static_cast<int>(clean.seen.size()); ++nth)
        {
            const WriteStep step = clean.seen[static_cast<size_t>(nth - 1)];
            SCOPED_TRACE(std::string(f.name) + " at step " + std::to_string(nth));
            // The hook of the previous round goes off before PutOld, so that restoring the slot
            // neither fails nor counts as steps.
            engine::Storage::SetWriteFaultHook(nullptr, nullptr);
            PutOld();
            Plan plan;
            plan.nth = nth;
            plan.fault = f.code;
            plan.bFullAfterShort = f.bFullAfterShort;
            engine::Storage::SetWriteFaultHook(&Plan::Hook, &plan);
            // Capturing starts after PutOld, so the log holds just the messages of the save being
            // tested.
            engine::LogCapture log;
            back.SaveBytes(SL::DATA0, m_New);
            engine::Storage::SetWriteFaultHook(nullptr, nullptr);

            const std::vector<uint8_t> now = ReadFile(Slot());
            const bool bOld = now == m_Old;
            const bool bNew = now == m_New;
            EXPECT_TRUE(bOld || bNew) << "the slot holds " << now.size() << " bytes of neither save";
            EXPECT_FALSE(fs::exists(Slot() + ".tmp"));
            const bool bFailed = back.GetResult(SL::DATA0) == SL::FAILD;
            // The result code and the log must agree: a failure has to show in both, and a success
            // in neither.
            EXPECT_EQ(bFailed, log.Contains("[SaveData Error]"));
            // A short write alone is carried on; any other fault fails the save, and only a fault
            // after the rename may leave the new save in place.
            const bool bExpectFail = f.code != engine::Storage::SHORT_WRITE || (f.bFullAfterShort && step == WriteStep::Write);
            // For example, ENOSPC at step 1 must fail, a lone short write at step 2 must succeed,
            // and the short write with a full disk at step 1 injects nothing and must succeed too.
            EXPECT_EQ(bFailed, bExpectFail);
            if (!bFailed)
            {
                EXPECT_TRUE(bNew);
            }
            // The folder flush comes after the rename, when the slot already holds the new save,
            // so a failure there is exempt from this check.
            if (bFailed && step != WriteStep::FolderFlush)
            {
                EXPECT_TRUE(bOld);
            }
        }
}

TEST_F(SaveFaultTest, ALeftoverTempFileIsRemovedWhenTheSlotIsNextOpened)
{
    CSaveLoad_PC back;
    // Beside a good save, and alone.
    for (const bool bWithSave : {true, false})
    {
        if (bWithSave)
            PutOld();
        else
            fs::remove(Slot());
        fs::create_directories(SL::MakeFolderName());
        // The stream is a temporary that ends with this statement, so the file is closed before
        // the load looks at it.
        std::ofstream(Slot() + ".tmp", std::ios::binary) << "half a save";
        back.LoadReq(SL::DATA0, true);
        // The leftover goes away even when there is no save to load and the request itself fails.
        EXPECT_FALSE(fs::exists(Slot() + ".tmp")) << bWithSave;
        EXPECT_EQ(back.GetResult(SL::DATA0), bWithSave ? SL::SUCCESS : SL::FAILD);
        if (bWithSave)
        {
            ASSERT_NE(back.GetLoadBuffer(SL::DATA0), nullptr);
            EXPECT_EQ(*back.GetLoadBuffer(SL::DATA0), m_Old);
        }
    }
    // A folder of that name is not the writer's: it stays.
    fs::create_directories(Slot() + ".tmp");
    back.LoadReq(SL::DATA0, true);
    EXPECT_TRUE(fs::is_directory(Slot() + ".tmp"));
}

TEST_F(SaveFaultTest, ASaveLoopKilledAtRandomPointsNeverLeavesAHalfSave)
{
    // The slot is filled before the first fork, so it holds a whole save even if a child dies
    // before finishing one.
    PutOld();
    // The fixed seed repeats the same waits in each run, but where a kill falls in the write still
    // depends on scheduling.
    std::mt19937 random(38);
    std::uniform_int_distribution<int> wait(0, 15000); // microseconds
    int leftTemps = 0;
    for (int kill = 0; kill < 50; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // The child gets a copy of the parent's memory, with both images and the folder path. It
        // loops forever and never returns into the test framework, so it cannot run TearDown and
        // delete the folder under the parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves the two records in turn until killed.
            CSaveLoad_PC back;
            for (int i = 0;; ++i)
                back.SaveBytes(SL::DATA0, i % 2 ? m_Old : m_New);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the slot is read, or it could still be replacing the file
        // during the checks.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";

        const std::vector<uint8_t> now = ReadFile(Slot());
        EXPECT_TRUE(now == m_Old || now == m_New) << "the slot holds " << now.size() << " bytes of neither save";
        // Counted before the load below, which removes the leftover.
        leftTemps += fs::exists(Slot() + ".tmp") ? 1 : 0;
        CSaveLoad_PC back;
        back.LoadReq(SL::DATA0, true);
        ASSERT_EQ(back.GetResult(SL::DATA0), SL::SUCCESS);
        ASSERT_NE(back.GetLoadBuffer(SL::DATA0), nullptr);
        EXPECT_TRUE(*back.GetLoadBuffer(SL::DATA0) == m_Old || *back.GetLoadBuffer(SL::DATA0) == m_New);
        EXPECT_FALSE(fs::exists(Slot() + ".tmp"));
    }
    // How many kills fell inside a write (the load removed each leftover).
    RecordProperty("kills_leaving_a_temp_file", leftTemps);
}
