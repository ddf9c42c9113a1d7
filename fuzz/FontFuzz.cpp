// Feeds text to the baked font description reader and to the kerning reader. A crash, a sanitizer
// report or a refusal without a reason is a finding.
#include "anim/CFontParam.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    std::string fontError, kerningError;
    const bool bFont = CFontParam::FromJson(doc, "fuzz.json", &fontError) != nullptr;
    const bool bKerning = CFontKerningParam::FromJson(doc, "fuzz.kerning.json", &kerningError) != nullptr;
    if ((!bFont && fontError.empty()) || (!bKerning && kerningError.empty()))
    {
        std::fprintf(stderr, "font fuzz: a refused table gave no reason\n");
        std::abort();
    }
    return 0;
}
