// Feeds text to the animator controller reader, the UI animation clip reader and the transform clip
// reader. A crash, a sanitizer report or a refusal without a reason is a finding; so is a transform
// clip that takes a file and then samples a value that is not a number.
#include "FuzzSetup.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/TransformClip.h"
#include "engine/ui/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "anim fuzz: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bSetUp = [] {
        engine::Log::SetConsoleEnabled(false);
        // A controller may name clips of the content folder.
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        return true;
    }();
    (void)s_bSetUp;
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    std::string error;
    if (!engine::AnimatorController::FromJson(doc, error) && error.empty())
        Finding("a refused controller gave no reason");
    error.clear();
    if (!engine::AnimationClip::FromJson(doc, error) && error.empty())
        Finding("a refused animation clip gave no reason");
    error.clear();
    auto clip = engine::TransformClip::FromJson(doc, "fuzz", error);
    if (!clip)
    {
        if (error.empty())
            Finding("a refused transform clip gave no reason");
        engine::AnimatorController::ClearCache();
        return 0;
    }
    for (const float t : {-1.0f, 0.0f, 0.25f, 1.0f, 1e6f})
    {
        const engine::TransformClip::Sample s = clip->Evaluate(t);
        if ((s.position && !std::isfinite(s.position->x)) || (s.fieldOfView && !std::isfinite(*s.fieldOfView)))
            Finding("a transform clip sampled a value that is not a number");
    }
    engine::AnimatorController::ClearCache();
    return 0;
}
