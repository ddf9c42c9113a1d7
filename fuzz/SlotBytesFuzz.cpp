// Feeds bytes straight to the record reader, without files or a game: every input is read as a title
// slot record and as the live record; a crash, a sanitizer report, a wrong-size save or a record whose
// own save does not read back the same is a finding. Inputs of a wrong size are also read fitted to
// the full layout, so the reader sees every mutation.
#include "FuzzSetup.h"

#include "core/CGameData.h"
#include "core/data/CDataLink.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct Records
{
    Records()
    {
        engine::Log::SetConsoleEnabled(false);
        if (!fuzzsetup::LinkTables())
            std::abort();
        m_Live = std::make_unique<CGameData>();
        CDataLink::SetGameData(m_Live.get());
        m_Live->Init(false);
        m_NewGame = std::make_unique<CGameData>(*m_Live);
        m_Blank = std::make_unique<CGameData>();
        m_Blank->Init(true);
        m_Slot = std::make_unique<CGameData>(*m_Blank);
    }
    // The live record (linked, as in the game) and a title slot record, each reset from its pristine
    // copy before every input.
    std::unique_ptr<CGameData> m_Live, m_NewGame, m_Blank, m_Slot;
};

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "slot bytes fuzz: %s\n", what);
    std::abort();
}

// Reads bytes into record; what it accepts must save the full layout and read that save back the same.
void ReadAndRoundTrip(CGameData& record, const std::vector<uint8_t>& bytes, CGameData& scratch)
{
    if (!record.LoadGameData(bytes))
        return;
    const std::vector<uint8_t> saved = record.SaveGameData();
    if (saved.size() != static_cast<size_t>(CGameData::GetGameDataSize(CGameData::VERSION)) &&
        record.m_Ver > CGameData::VERSION_OLD_MAX)
        Finding("a loaded record saved a wrong size");
    // A save that is the input itself reads back as the input did: the second round would only repeat
    // the first (this keeps most inputs to one read and one write).
    if (saved == bytes)
        return;
    scratch = record;
    if (!scratch.LoadGameData(saved))
        Finding("a record's own save was refused");
    if (scratch.SaveGameData() != saved)
        Finding("a record's own save did not read back the same");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Records r;
    static CGameData scratch;
    std::vector<uint8_t> bytes(data, data + size);
    if (!CGameData::CheckGameDataSize(size))
        bytes.resize(static_cast<size_t>(CGameData::GetGameDataSize(CGameData::VERSION)), 0);
    // The check code is never tested by the game, so its low bit picks the record: a title slot
    // record, or the live one as when the player takes the slot up.
    if (bytes[4] & 1)
    {
        *r.m_Live = *r.m_NewGame;
        ReadAndRoundTrip(*r.m_Live, bytes, scratch);
    }
    else
    {
        *r.m_Slot = *r.m_Blank;
        ReadAndRoundTrip(*r.m_Slot, bytes, scratch);
    }
    return 0;
}
