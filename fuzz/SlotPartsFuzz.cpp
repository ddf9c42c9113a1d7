// The record reader one part at a time: the first byte picks a part of the save (settings, skill
// preset, items, equipment, character, mission scores), the rest is that part's bytes. Parts are
// small, so this runs many times faster than reading whole saves and reaches the parts' own checks
// far more often. A crash, a sanitizer report, or a part whose own save does not read back the same
// is a finding.
#include "FuzzSetup.h"

#include "core/CGameData.h"
#include "core/CMemoryStream.h"
#include "core/data/CDataLink.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using Stream = lib::CMemoryStream;

[[noreturn]] void Finding(const char* what, int part)
{
    std::fprintf(stderr, "slot parts fuzz: part %d: %s\n", part, what);
    std::abort();
}

// Reads the bytes into a fresh copy of the part; what reads without running past the end must save
// bytes that read back into a part saving the same bytes again.
template <typename Part>
void RoundTrip(const Part& pristine, const uint8_t* data, size_t size, int index)
{
    Part part = pristine;
    Stream in(data, size);
    part.SaveReadorWrite(in, Stream::READ);
    if (in.IsReadOverrun())
        return;
    Stream out;
    part.SaveReadorWrite(out, Stream::WRITE);
    const std::vector<uint8_t> saved = out.TakeBytes();
    Part again = pristine;
    Stream reread(saved.data(), saved.size());
    again.SaveReadorWrite(reread, Stream::READ);
    if (reread.IsReadOverrun() || !reread.IsEnd())
        Finding("its own save did not read back whole", index);
    Stream out2;
    again.SaveReadorWrite(out2, Stream::WRITE);
    if (out2.TakeBytes() != saved)
        Finding("its own save did not read back the same", index);
}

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
    }
    std::unique_ptr<CGameData> m_Live;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Records r;
    if (size == 0)
        return 0;
    const CGameData& g = *r.m_Live;
    const int part = data[0] % 6;
    ++data;
    --size;
    switch (part)
    {
    case 0: RoundTrip(g.m_ConfigData, data, size, part); break;
    case 1: RoundTrip(g.m_SkillData, data, size, part); break;
    case 2: RoundTrip(g.m_ItemData, data, size, part); break;
    case 3: RoundTrip(g.m_EquipData, data, size, part); break;
    case 4: RoundTrip(g.m_CharaData, data, size, part); break;
    default: RoundTrip(g.m_MissionScoreBoard, data, size, part); break;
    }
    return 0;
}
