// The game's components run in the order table's order, whatever order they were made in.
#include "anim/CMotGfxManager.h"
#include "app/ComponentOrder.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "core/CInputManager.h"
#include "core/CTimeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/OnScreenButton.h"
#include "mission/CSceneManager.h"
#include "screens/CResult.h"
#include "stage/CCamera.h"
#include "stage/CEffectInstance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// A character type the table does not name: it runs on its base's row.
class CTestPlayer : public CChara
{
};
// A type on no row: after every row.
class Unlisted : public engine::Component
{
};
} // namespace

TEST(ComponentOrder, TheWorldRunsTheGameTypesInTheTablesOrderWhateverTheirCreationOrder)
{
    engine::World::SetOrderTable(&ComponentOrderOf);
    engine::World world;
    // Inactive, so no component wakes: their set-up needs the whole game, their order does not.
    engine::GameObject* holder = engine::GameObject::Create("holder");
    holder->SetActive(false);
    std::map<const engine::Component*, std::string> label;
    auto add = [&](std::unique_ptr<engine::Component> c, std::string name) {
        label[holder->AddComponent(std::move(c))] = std::move(name);
    };
    // Made from the end of the frame to its start.
    add(std::make_unique<Unlisted>(), "unlisted");
    add(std::make_unique<CResult>(), "result");
    add(std::make_unique<CMotGfxManager>(), "puppets");
    add(std::make_unique<CCamera>(), "camera");
    add(std::make_unique<CEffectInstance>(), "effect");
    add(std::make_unique<CShotInstance>(), "shot");
    add(std::make_unique<CCharaManager>(), "chara manager");
    add(std::make_unique<CTestPlayer>(), "player");
    add(std::make_unique<CChara>(), "enemy");
    add(std::make_unique<CSceneManager>(), "scene manager");
    add(std::make_unique<CInputManager>(), "input");
    add(std::make_unique<engine::OnScreenButton>(), "on-screen button");
    add(std::make_unique<CTimeManager>(), "time");

    std::vector<std::string> order;
    for (const engine::Component* c : world.GetComponentsInOrder())
        order.push_back(label.at(c));
    // The two characters share their base's row, so they keep their creation order.
    EXPECT_EQ(order, (std::vector<std::string>{"time", "on-screen button", "input", "scene manager", "player", "enemy",
                                               "chara manager", "shot", "effect", "camera", "puppets", "result",
                                               "unlisted"}));
}
