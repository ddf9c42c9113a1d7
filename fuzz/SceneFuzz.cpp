// Feeds text to the scene loader as a scene file and as a template tree, with the engine's and the
// game's components registered, so their field readers see every mutation. Each input gets a world of its own, dropped
// afterwards. A crash, a sanitizer report or a refusal without a reason is a finding.
#include "app/GameRoot.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/UIComponents.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bSetUp = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Content::SetRoot(GAME_CONTENT_DIR); // templates a scene names
        engine::RegisterRenderComponents();
        engine::RegisterEffectComponents();
        engine::RegisterUIComponents();
        engine::RegisterAudioComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        return true;
    }();
    (void)s_bSetUp;
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    {
        engine::World world;
        engine::Scene* scene = world.CreateScene("fuzz");
        std::string error;
        if (!engine::SceneFile::BuildScene(doc, *scene, error) && error.empty())
        {
            std::fprintf(stderr, "scene fuzz: a refused scene gave no reason\n");
            std::abort();
        }
        error.clear();
        if (!engine::SceneFile::BuildObject(doc, scene, nullptr, error) && error.empty())
        {
            std::fprintf(stderr, "scene fuzz: a refused object tree gave no reason\n");
            std::abort();
        }
    }
    engine::Template::ClearCache();
    return 0;
}
