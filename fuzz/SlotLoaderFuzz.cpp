// Feeds bytes to the save-slot loader as the title screen does: the bytes become slot 0's file, the
// save facade loads it, and what it accepts is read into a slot record and into the live record.
// A crash, a sanitizer report or a broken round trip is a finding.
#include "FuzzSetup.h"

#include "core/CGameData.h"
#include "core/CSaveLoad.h"
#include "core/data/CDataLink.h"
#include "engine/base/Log.h"
#include "engine/platform/Storage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
struct Harness
{
    Harness()
    {
        engine::Log::SetConsoleEnabled(false);
        if (!fuzzsetup::LinkTables())
            std::abort();
        char pattern[] = "/tmp/slotfuzz_XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        m_Dir = pattern;
        engine::Storage::SetPersistentDataPath(m_Dir);
        engine::Storage::CreateDirectories(CSaveLoad::MakeFolderName());
        m_Live = std::make_unique<CGameData>();
        CDataLink::SetGameData(m_Live.get());
        m_Live->Init(false);
        m_NewGame = *m_Live;
        m_Blank = std::make_unique<CGameData>();
        m_Blank->Init(true);
    }

    ~Harness()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // A plain write: the loader is under test here, not the atomic writer (and fsync would be slow).
    void PutSlotFile(const uint8_t* data, size_t size) const
    {
        std::ofstream out(CSaveLoad::MakeFileName(CSaveLoad::DATA0), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::string m_Dir;
    std::unique_ptr<CGameData> m_Live;
    CGameData m_NewGame;
    std::unique_ptr<CGameData> m_Blank;
    CSaveLoad_PC m_Back;
};

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "slot fuzz: %s\n", what);
    std::abort();
}

// A record that took a load must save the full layout, and read back that save unchanged.
void CheckRoundTrip(CGameData& record)
{
    const std::vector<uint8_t> saved = record.SaveGameData();
    if (saved.size() != static_cast<size_t>(CGameData::GetGameDataSize(CGameData::VERSION)) &&
        record.m_Ver > CGameData::VERSION_OLD_MAX)
        Finding("a loaded record saved a wrong size");
    CGameData again = record;
    if (!again.LoadGameData(saved))
        Finding("a record's own save was refused");
    if (again.SaveGameData() != saved)
        Finding("a record's own save did not read back the same");
}

void LoadInto(CGameData& record, const std::vector<uint8_t>& bytes)
{
    if (record.LoadGameData(bytes))
        CheckRoundTrip(record);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness h;
    h.PutSlotFile(data, size);
    h.m_Back.LoadReq(CSaveLoad::DATA0, true);
    const std::vector<uint8_t>* buffer = h.m_Back.GetLoadBuffer(CSaveLoad::DATA0);
    const bool bAccepted = h.m_Back.GetResult(CSaveLoad::DATA0) == CSaveLoad::SUCCESS;
    if (bAccepted != (buffer != nullptr) || bAccepted != CGameData::CheckGameDataSize(size))
        Finding("the slot result disagrees with the size rule");
    if (buffer)
    {
        // The check code is never tested by the game, so its low bit picks the record: a title slot
        // record, or the live one as when the player takes the slot up.
        if ((*buffer)[4] & 1)
        {
            *h.m_Live = h.m_NewGame;
            LoadInto(*h.m_Live, *buffer);
        }
        else
        {
            CGameData slot = *h.m_Blank;
            LoadInto(slot, *buffer);
        }
    }
    else
    {
        // Most inputs have a wrong size: read them fitted to the full layout as well, so the record
        // reader sees every mutation.
        std::vector<uint8_t> fitted(data, data + size);
        fitted.resize(static_cast<size_t>(CGameData::GetGameDataSize(CGameData::VERSION)), 0);
        CGameData slot = *h.m_Blank;
        LoadInto(slot, fitted);
    }
    return 0;
}
