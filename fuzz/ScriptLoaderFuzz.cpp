// Event-script assets from outside: every input is loaded; an accepted one must disassemble into a
// source that assembles back to the same bytes, and must run 600 frames and a skip pass with no
// field (the do-nothing world) without a fault.
#include "FuzzSetup.h"
#include "EvsAsm.h"

#include "core/libdef.h"
#include "engine/base/Log.h"
#include "mission/CEventScripte.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bReady = [] {
        engine::Log::SetConsoleEnabled(false);
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true; // one tick a frame
        return fuzzsetup::LinkTables();
    }();
    if (!s_bReady)
        std::abort();
    const std::span<const uint8_t> bytes(data, size);
    CEventScripte script("fuzz");
    if (!script.LoadTextAsset(bytes, "fuzz"))
        return 0;
    evs::sAsset asset;
    int word = -1;
    std::string cause;
    if (!evs::Parse(bytes, CEventScripte::CurrentLimits(), asset, word, cause))
        std::abort(); // the interpreter took what the checker refuses
    std::vector<uint8_t> again;
    std::string error;
    if (!evsasm::Assemble(evsasm::Disassemble(asset), "fuzz", again, error) ||
        again != std::vector<uint8_t>(bytes.begin(), bytes.end()))
    {
        std::fprintf(stderr, "disassembly does not reassemble: %s\n", error.c_str());
        std::abort();
    }
    script.Start();
    for (int i = 0; i < 600 && script.IsActive(); ++i)
        script.Update();
    script.Skip();
    return 0;
}
