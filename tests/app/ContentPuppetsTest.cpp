// The built-in puppets against what the puppet player draws.
#include "anim/CMotGfx2.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A node whose draw priority lies outside the range a draw walks is never drawn (the soldier's
// gun-blade and the swords' hilts were lost so, leaving the muzzle floating beyond the fist).
TEST(ContentPuppets, EveryNodeDrawsAtAPriorityThePlayerWalks)
{
    const int prwMax = CMotGfx2().m_PrwMax;
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(GAME_CONTENT_DIR) + "/puppets"))
    {
        if (e.path().extension() != ".json")
            continue;
        std::ifstream in(e.path());
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || j.value("form", "") != "runtime" || !j.contains("nodes"))
            continue;
        ++files;
        for (const nlohmann::json& n : j["nodes"])
        {
            if (n.value("type", "") != "PRIM")
                continue;
            const int prw = n.at("param").value("prw", 0);
            EXPECT_TRUE(prw >= -1 && prw < prwMax)
                << e.path().filename().string() << " node " << n.value("name", "") << " priority " << prw;
        }
    }
    EXPECT_GT(files, 0);
}
