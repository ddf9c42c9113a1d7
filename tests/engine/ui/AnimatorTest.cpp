/*
 * Plays a controller loaded from test data on a small UI tree and checks states, posed values and
 * error messages. SetUp builds a panel with the Animator, a base with a CanvasGroup and a mark
 * below it, then starts the Animator by hand. Tests set triggers and move time on, either with
 * Advance for an exact number of seconds or with Frame for a step of the world's clock, and then
 * read the pose from the children. Controllers given as JSON text are checked separately, without
 * that tree.
 */
#include "UiTestWorld.h"

#include "engine/platform/Content.h"
#include "engine/scene/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace
{
class AnimatorTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        // The content root has to be set before Awake loads the controller by name. The cache is
        // cleared so that an entry from an earlier test can't stand in for the file under this
        // root.
        Content::SetRoot(GAME_TEST_DATA_DIR "/engine_ui");
        AnimatorController::ClearCache();
        m_Panel = GameObject::Create("panel", Root());
        m_Base = AddRect("base", m_Panel->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10})->GetGameObject();
        m_Group = m_Base->AddComponent<CanvasGroup>();
        m_Mark = GameObject::Create("mark", &m_Base->GetTransform());
        m_Animator = m_Panel->AddComponent<Animator>();
        m_Animator->m_ControllerName = "panel";
        // AddComponent already ran these callbacks, but at that time no controller name was set.
        // Running them again loads the controller and enters its default state.
        m_Animator->Awake();
        m_Animator->OnEnable();
    }
    void TearDown() override
    {
        // The time scale is global, and a test here sets it to zero. Left that way, it would
        // freeze scaled time for the tests that follow.
        Time::SetTimeScale(1.0f);
        UiTestWorld::TearDown();
    }
    // Both helpers read layer 0, the only one this controller has.
    bool InState(const char* name) const { return m_Animator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    float Normalized() const { return m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime; }

    GameObject* m_Panel = nullptr;
    GameObject* m_Base = nullptr;
    GameObject* m_Mark = nullptr;
    CanvasGroup* m_Group = nullptr;
    Animator* m_Animator = nullptr;
};
} // namespace

TEST_F(AnimatorTest, TriggersSwitchStatesAndClipsPoseChildren)
{
    ASSERT_NE(m_Animator->GetController(), nullptr);
    EXPECT_EQ(m_Animator->GetLayerCount(), 1);
    EXPECT_TRUE(InState("close"));
    EXPECT_FLOAT_EQ(m_Group->m_Alpha, 1.0f); // the close clip (its own file) starts opaque

    m_Animator->SetTrigger("open");
    // The switch and the time step happen in one call: 0.1 s into the 0.5 s open clip is 0.2.
    // Taking the transition uses up the trigger.
    m_Animator->Advance(0.1f);
    EXPECT_TRUE(InState("open"));
    EXPECT_NEAR(Normalized(), 0.2f, 1e-5f);
    EXPECT_NEAR(m_Group->m_Alpha, 0.2f, 1e-5f);
    EXPECT_FALSE(m_Mark->IsActiveSelf());
    EXPECT_NEAR(m_Base->GetComponent<RectTransform>()->GetAnchoredPosition().y, -80.0f, 1e-3f);
    EXPECT_FALSE(m_Animator->IsTriggerSet(Animator::StringToHash("open")));

    // "close" only leaves the loop: set early, it waits
    m_Animator->SetTrigger("close");
    // Adds up to 0.3 s of 0.5 s, so 0.6. The mark is switched on between the two samples.
    m_Animator->Advance(0.2f);
    EXPECT_TRUE(m_Mark->IsActiveSelf());
    EXPECT_TRUE(m_Animator->IsTriggerSet(Animator::StringToHash("close")));
    EXPECT_NEAR(Normalized(), 0.6f, 1e-5f);

    // the open clip hands over to the loop with the time left over
    m_Animator->ResetTrigger("close");
    // The total is now 0.75 s. The open clip takes 0.5 s, and the remaining 0.25 s goes into the
    // loop, which lasts 1 s, hence 0.25.
    m_Animator->Advance(0.45f);
    EXPECT_TRUE(InState("loop"));
    EXPECT_NEAR(Normalized(), 0.25f, 1e-4f);
    EXPECT_NEAR(m_Base->GetTransform().GetLocalScale().x, 1.5f, 1e-4f);
    m_Animator->Advance(1.0f);
    EXPECT_NEAR(Normalized(), 1.25f, 1e-4f); // a loop counts its rounds
    EXPECT_NEAR(m_Base->GetTransform().GetLocalScale().x, 1.5f, 1e-3f);

    m_Animator->SetTrigger(Animator::StringToHash("close"));
    // The trigger set by hash works like one set by name. The close clip has run to its end after
    // 0.2 s and holds its last pose, fully transparent.
    m_Animator->Advance(0.2f);
    EXPECT_TRUE(InState("close"));
    EXPECT_GE(Normalized(), 1.0f);
    EXPECT_NEAR(m_Group->m_Alpha, 0.0f, 1e-5f);

    // Play jumps straight to a normalized time without a trigger or an Advance. An unknown state
    // or layer returns false, and state info for a missing layer has hash 0.
    EXPECT_TRUE(m_Animator->Play("open", 0, 0.5f));
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    EXPECT_FALSE(m_Animator->Play("nope"));
    EXPECT_FALSE(m_Animator->Play("open", 3));
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(7).m_NameHash, 0);
}

TEST_F(AnimatorTest, EnablingStartsOverAndTimeModesFollowTheClock)
{
    m_Animator->SetTrigger("open");
    Frame();
    EXPECT_TRUE(InState("open"));
    m_Panel->SetActive(false);
    // Enabling again returns to the default state at time zero and forgets that the animator was
    // in open.
    m_Panel->SetActive(true);
    EXPECT_TRUE(InState("close"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);

    // paused: scaled time stands, unscaled time runs
    Time::SetTimeScale(0.0f);
    m_Animator->SetTrigger("open");
    // A frame of zero length still handles triggers, so the state changes while its time stays at
    // 0.
    Frame();
    EXPECT_TRUE(InState("open"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    m_Animator->m_UpdateMode = Animator::UpdateMode::UnscaledTime;
    Frame();
    // One unscaled frame of 1/60 s in the 0.5 s clip gives about 0.033.
    EXPECT_NEAR(Normalized(), (1.0f / 60.0f) / 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, BadControllersAreRefusedWithAReason)
{
    using json = nlohmann::json;
    // Each pair holds a controller text and a piece of the message it must produce. The last one
    // has a number for a name, so the JSON library's own type error has to come back as a message
    // too.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "layers"},
        {R"({"layers":[{"states":[]}]})", "needs states"},
        {R"({"layers":[{"states":[{"name":"a","next":"b"}]}]})", "no state \"b\""},
        {R"({"layers":[{"default":"x","states":[{"name":"a"}]}]})", "no default state"},
        {R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"trigger":"t","to":"zz"}]}]})", "transition"},
        {R"({"layers":[{"states":[{"name":"a","clip":"missing_clip"}]}]})", "missing_clip"},
        {R"({"clips":[{"name":"c","curves":[{"property":"wobble","keys":[[0,1]]}]}],"layers":[]})", "unknown property"},
        {R"({"clips":[{"name":"c","curves":[{"property":"alpha","keys":[]}]}],"layers":[]})", "keys"},
        {R"({"clips":[{"name":"c","curves":[{"property":"position","keys":[[0,3]]}]}],"layers":[]})", "fits"},
        {R"({"clips":[{"name":"c","curves":[{"property":"alpha","keys":[[-1,3]]}]}],"layers":[]})", "0 or more"},
        {R"({"layers":[{"states":[{"name":5}]}]})", "type"},
    };
    for (const auto& [text, want] : cases)
    {
        // A new string for each case, so that a message from the case before can't satisfy the
        // check.
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(json::parse(text), error), nullptr) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    EXPECT_EQ(AnimatorController::Load("no_such_panel", error), nullptr);
    EXPECT_FALSE(error.empty());
    // an animator without a controller poses nothing and reports no state
    Animator empty;
    // This animator lives on the stack with no game object and was never woken, so Advance has to
    // return before it needs either.
    empty.Advance(1.0f);
    EXPECT_EQ(empty.GetCurrentAnimatorStateInfo(0).m_NameHash, 0);
}
