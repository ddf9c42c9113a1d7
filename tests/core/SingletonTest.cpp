/*
 * Exercises the scene-searching singleton base and the KorvoUtil helpers on small worlds built
 * inside each test. Instance searches the scene and keeps what it finds, while GetInstance only
 * returns what is already kept, so the order of these calls matters to the checks. The helpers are
 * tried on objects found by name and on an animator placed at an exact time.
 */
#include "core/KorvoUtil.h"
#include "core/Singleton.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{
class CProbe : public lib::Singleton<CProbe>
{
public:
    explicit CProbe(int id = 0) : m_Id(id) {}
    // Clears the kept pointer; otherwise GetInstance could go on returning a destroyed component.
    void OnDestroy() override { ClearInstance(); }
    int m_Id;
};

class Tag : public engine::Component
{
public:
    explicit Tag(int id = 0) : m_Id(id) {}
    int m_Id;
};
} // namespace

TEST(Singleton, FindsOnceCachesAndSearchesAgainAfterDestruction)
{
    engine::World world;
    engine::LogCapture log;
    EXPECT_EQ(CProbe::Instance(), nullptr);
    EXPECT_EQ(CProbe::Instance(), nullptr);
    // logged on every search while none exists
    EXPECT_EQ(log.Count("CProbe"
                        "\xE3\x81\xAF"),
              2u);
    EXPECT_TRUE(log.Contains("はシーンに含まれて居ません"));

    auto* first = engine::GameObject::Create("a")->AddComponent<CProbe>(1);
    engine::GameObject::Create("b")->AddComponent<CProbe>(2);
    EXPECT_EQ(CProbe::GetInstance(), nullptr); // no search yet
    EXPECT_EQ(CProbe::Instance(), first);
    EXPECT_EQ(CProbe::GetInstance(), first);

    engine::GameObject::Destroy(first->GetGameObject());
    // By the end of this step OnDestroy has run and the kept pointer is null, so the next Instance
    // searches again and finds the probe with id 2.
    world.Step(0.0f);
    EXPECT_EQ(CProbe::GetInstance(), nullptr);
    ASSERT_NE(CProbe::Instance(), nullptr);
    EXPECT_EQ(CProbe::Instance()->m_Id, 2);
}

TEST(KorvoUtil, BaseObjectAndComponentArray)
{
    engine::World world;
    auto* panel = engine::GameObject::Create("panel");
    // Without a child named "base" the result is null, not the panel itself.
    EXPECT_EQ(KorvoUtil::ui::GetBaseObject(panel->transform()), nullptr);
    auto* base = engine::GameObject::Create("base", panel->transform());
    EXPECT_EQ(KorvoUtil::ui::GetBaseObject(panel->transform()), base);

    // tree: base{ a(no tag) { b(1) }, a(2), c(3) }
    auto* a1 = engine::GameObject::Create("a", base->transform());
    engine::GameObject::Create("b", a1->transform())->AddComponent<Tag>(1);
    engine::GameObject::Create("a", base->transform())->AddComponent<Tag>(2);
    engine::GameObject::Create("c", base->transform())->AddComponent<Tag>(3);
    base->AddComponent<Tag>(99); // the base itself is never tested

    std::vector<Tag*> tags;
    // The result has one slot per name, in the order of the list, with null where no tagged object
    // is found. The search goes below direct children: "b" sits under the first "a".
    KorvoUtil::ui::GetComponentArray<Tag>(base, tags, {"a", "b", "missing", "a", "base"});
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[0]->m_Id, 2); // first "a" has no Tag, the later one fills the slot
    EXPECT_EQ(tags[1]->m_Id, 1);
    EXPECT_EQ(tags[2], nullptr);
    EXPECT_EQ(tags[3]->m_Id, 2); // the same name twice takes the same object
    EXPECT_EQ(tags[4], nullptr);

    // Old contents are discarded, so an empty list of names leaves none of the five earlier slots.
    KorvoUtil::ui::GetComponentArray<Tag>(base, tags, {});
    EXPECT_TRUE(tags.empty());
}

TEST(KorvoUtil, AnimatorNamesAndEnd)
{
    engine::World world;
    EXPECT_EQ(KorvoUtil::animator::open(), engine::Animator::StringToHash("open"));
    EXPECT_NE(KorvoUtil::animator::open(), KorvoUtil::animator::close());
    EXPECT_EQ(KorvoUtil::animator::loop(), engine::Animator::StringToHash("loop"));

    auto clip = std::make_shared<engine::AnimationClip>();
    clip->m_Name = "open";
    clip->m_Length = 1.0f;
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::Layer layer;
    engine::AnimatorController::State state;
    state.m_Name = "open";
    state.m_Hash = engine::Animator::StringToHash("open");
    state.m_Clip = clip;
    layer.m_States.push_back(state);
    controller->m_Layers.push_back(layer);

    auto* animator = engine::GameObject::Create("panel")->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // The start time is a fraction of the clip, and no step runs before the check. 0.999 is just
    // short of the end, while exactly 1.0 already counts as ended.
    ASSERT_TRUE(animator->Play("open", 0, 0.999f));
    EXPECT_FALSE(KorvoUtil::animator::IsEnd(animator, 0));
    ASSERT_TRUE(animator->Play("open", 0, 1.0f));
    EXPECT_TRUE(KorvoUtil::animator::IsEnd(animator, 0));
    EXPECT_FALSE(KorvoUtil::animator::IsEnd(nullptr, 0));
}
