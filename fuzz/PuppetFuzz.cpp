// Feeds text to the puppet reader in both its forms: the runtime asset and the editable twin. A
// crash, a sanitizer report or a refusal without a reason is a finding.
#include "anim/CMotGfxData.h"
#include "anim/MotGfxJson.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bQuiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)s_bQuiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string runtimeError;
    const bool bRuntime = CMotGfxData::FromJson("fuzz", text, &runtimeError) != nullptr;
    CMotGfxData editable;
    MotGfxJson::sEditableExtra extra;
    std::string editableError;
    const bool bEditable = MotGfxJson::Parse("fuzz.edit", text, true, editable, &extra, &editableError);
    if ((!bRuntime && runtimeError.empty()) || (!bEditable && editableError.empty()))
    {
        std::fprintf(stderr, "puppet fuzz: a refused puppet gave no reason\n");
        std::abort();
    }
    return 0;
}
