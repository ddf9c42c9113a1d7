#pragma once

// Set-up shared by the character benchmarks.
#include "chara/CCharaManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

namespace CharaBench
{
// The built-in content and its tables, with the console quiet.
inline void LoadContent(CGameTables& tables)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    std::string error;
    if (!tables.LoadAll(error))
        engine::Log::Error(error);
    CDataLink::SetTables(&tables);
}

// The character manager with both motion sets, on an object of its own.
inline CCharaManager* MakeManager()
{
    nlohmann::json fields;
    for (int i = 0; i < CCharaManager::MOTION_NUM; ++i)
    {
        fields["human000"].push_back("puppets/chara/human_m_motion.json");
        fields["human001"].push_back("puppets/chara/human_w_motion.json");
    }
    std::string error;
    return static_cast<CCharaManager*>(
        engine::GameObject::Create("CharaManager")->AddComponent(CCharaManager::FromSceneFields(fields, error)));
}

// CPU seconds of a clock (CLOCK_THREAD_CPUTIME_ID: the calling thread; CLOCK_PROCESS_CPUTIME_ID:
// every thread).
inline double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
} // namespace CharaBench
