/*
 * Drives a World one step at a time and checks the order of component callbacks, object lifetime,
 * transforms, lookup, scene loading and the clock. Recorder components append their callbacks to
 * the global g_Calls, and tests compare that list with the exact sequence expected, clearing it
 * once the setup callbacks have been logged. SceneTest owns the World that GameObject::Create puts
 * its objects into, so the fixture has to exist before an object is made. Activation calls back at
 * once, while destruction completes inside a later m_World.Step, so where a test places its steps
 * is part of what it checks.
 */
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace
{
// Shared by the recorders of a test. Tests compare it whole, so both the order and the number of
// entries count. It outlives each World, which is why SetUp empties it.
std::vector<std::string> g_Calls;

// Appends "<name>.<callback>" for every callback.
class Recorder : public Cloneable<Recorder>
{
public:
    // AddComponent passes its arguments on to this constructor, so the name is already set when
    // Awake logs it.
    explicit Recorder(std::string name = "r", int order = 0) : m_Name(std::move(name)), m_Order(order) {}
    void Awake() override { g_Calls.push_back(m_Name + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(m_Name + ".OnEnable"); }
    void Start() override { g_Calls.push_back(m_Name + ".Start"); }
    void Update() override { g_Calls.push_back(m_Name + ".Update"); }
    void FixedUpdate() override { g_Calls.push_back(m_Name + ".Fixed"); }
    void LateUpdate() override { g_Calls.push_back(m_Name + ".Late"); }
    void OnDisable() override { g_Calls.push_back(m_Name + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(m_Name + ".OnDestroy"); }
    std::string m_Name;
    int m_Order;
};

// Behaves exactly like Recorder but is a separate type, which lets tests mix two types on one
// place and look one of them up with FindObjectOfType.
class Other : public Recorder
{
public:
    using Recorder::Recorder;
};

// A recorder's place is the order it was given: the test's order table.
int PlaceOf(const Component& c)
{
    // The cast also matches Other, since it derives from Recorder. A component of another type
    // gets place 0, the same as a recorder created without an order.
    const auto* r = dynamic_cast<const Recorder*>(&c);
    return r ? r->m_Order : 0;
}

// Sets an order table for one test and puts the previous one back.
struct OrderTableScope
{
    // The old table is saved in the initializer list, before the body replaces it. The table is
    // static to World and not part of one instance, so without the destructor it would stay set
    // for later tests.
    explicit OrderTableScope(World::OrderTable table) : m_Previous(World::GetOrderTable())
    {
        World::SetOrderTable(table);
    }
    ~OrderTableScope() { World::SetOrderTable(m_Previous); }
    World::OrderTable m_Previous;
};

// Picks the Update entries out of g_Calls and keeps their order. The first step of a component
// also logs Start and Late, which would clutter an ordering check.
std::vector<std::string> Updates()
{
    std::vector<std::string> updates;
    for (const auto& c : g_Calls)
        if (c.ends_with(".Update"))
            updates.push_back(c);
    return updates;
}

class SceneTest : public ::testing::Test
{
protected:
    // The new m_World is already constructed here. Clearing drops whatever earlier tests left
    // behind, including callbacks logged while their worlds were torn down.
    void SetUp() override { g_Calls.clear(); }
    World m_World;
};
} // namespace

TEST_F(SceneTest, LifecycleRunsInFrameOrder)
{
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_Calls.clear();
    // The first step runs Start ahead of the first Update and makes no fixed step. The second one,
    // also 0.02 s long, runs one Fixed before Update, and Start is not repeated.
    m_World.Step(0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Late"}));
    g_Calls.clear();
    m_World.Step(0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Fixed", "a.Update", "a.Late"}));
}

TEST_F(SceneTest, TablePlaceThenCreationOrder)
{
    const OrderTableScope table(&PlaceOf);
    GameObject* go = GameObject::Create("a");
    // The places given are 10, 0, -5, 0 and 0. Sorting puts o1 first and late last, and the three
    // zeros stay in creation order: r1, r2, o2.
    go->AddComponent<Recorder>("late", 10);
    go->AddComponent<Recorder>("r1");
    go->AddComponent<Other>("o1", -5);
    go->AddComponent<Recorder>("r2");
    // Two types on one place run as they were created, whatever their names.
    go->AddComponent<Other>("o2");
    g_Calls.clear();
    m_World.Step(0.02f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"o1.Update", "r1.Update", "r2.Update", "o2.Update", "late.Update"}));
    // LateUpdate has to follow the same places as Update, so the same five names are expected
    // again with the other suffix.
    std::vector<std::string> lates;
    for (const auto& c : g_Calls)
        if (c.ends_with(".Late"))
            lates.push_back(c);
    EXPECT_EQ(lates, (std::vector<std::string>{"o1.Late", "r1.Late", "r2.Late", "o2.Late", "late.Late"}));
}

TEST_F(SceneTest, WithoutATableComponentsRunInCreationOrder)
{
    // A null table means no places at all. The orders 10 and -10 below would swap the two
    // components if PlaceOf were still consulted.
    const OrderTableScope table(nullptr);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Other>("z", 10);
    go->AddComponent<Recorder>("a", -10);
    g_Calls.clear();
    m_World.Step(0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"z.Update", "a.Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndWeakRefsEmptyAfterwards)
{
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    Recorder* rec = child->AddComponent<Recorder>("c");
    WeakRef<GameObject> parentRef(parent);
    WeakRef<Recorder> recRef(rec);
    // Gets Start and the first Update out of the way, so that the list compared at the end holds
    // nothing but the effects of the destroy.
    m_World.Step(0.0f);
    g_Calls.clear();

    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef);                    // still alive until the frame ends
    EXPECT_EQ(GameObject::Find("c"), nullptr); // but no longer found
    // The child goes down with its parent. The exact list also proves that the doomed component
    // gets no further Update in the step that removes it.
    m_World.Step(0.0f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

TEST_F(SceneTest, ChildDestroyedBeforeItsParentIsDestroyedOnce)
{
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    m_World.Step(0.0f);
    g_Calls.clear();
    // The child is now marked twice, once by itself and once through its parent. The callbacks
    // must still run a single time, and the root list must end up empty.
    GameObject::Destroy(child);
    GameObject::Destroy(parent);
    m_World.Step(0.0f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_TRUE(m_World.GetActiveScene()->GetRootObjects().empty());
}

TEST_F(SceneTest, DestroyInsideOwnCallbackIsSafe)
{
    struct SelfDestroy : Component
    {
        // Destroys the object whose component is running at that moment, so the World must keep
        // both alive until the callback has returned.
        void Update() override { GameObject::Destroy(GetGameObject()); }
    };
    GameObject* go = GameObject::Create("x");
    go->AddComponent<SelfDestroy>();
    WeakRef<GameObject> ref(go);
    // One step is enough: the destroy requested during Update is carried out before the same Step
    // returns.
    m_World.Step(0.0f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, ActiveFlagDrivesEnableAndUpdate)
{
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    m_World.Step(0.0f);
    g_Calls.clear();
    // The child's own flag stays on; it is inactive only through its parent. OnDisable comes once,
    // and the step that follows adds no Update.
    parent->SetActive(false);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    m_World.Step(0.0f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable"}));
    g_Calls.clear();
    // OnEnable runs inside SetActive, without waiting for a step, and Awake is not repeated for a
    // component that has already woken.
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(SceneTest, ComponentAddedToInactiveObjectWakesOnActivation)
{
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // No callback runs while the object is inactive, not even Awake, so code that adds components
    // this way can't rely on Awake having run.
    go->AddComponent<Recorder>("a");
    EXPECT_TRUE(g_Calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(SceneTest, ReparentKeepsOrDropsWorldPose)
{
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    a->GetTransform().SetLocalEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({1, 2, 3});

    // True keeps the world pose, so b's local position is recomputed relative to a, which is moved
    // and turned.
    b->GetTransform().SetParent(a->transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->GetTransform().GetPosition(), glm::vec3(1, 2, 3), 1e-4f)));
    // Detaching with the pose kept turns b's local position back into (1, 2, 3), the value the
    // next call needs as its input.
    b->GetTransform().SetParent(nullptr, true);
    // False keeps the local values and lets the world pose change. The turn takes (1, 2, 3) to (3,
    // 2, -1), and a's offset of 10 on x gives (13, 2, -1).
    b->GetTransform().SetParent(a->transform(), false);
    // local (1,2,3) turned 90 degrees about y: z goes to x
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->GetTransform().GetPosition(), glm::vec3(13, 2, -1), 1e-4f)));
    EXPECT_EQ(a->GetTransform().GetChildCount(), 1);
    // a cycle is refused
    a->GetTransform().SetParent(b->transform());
    EXPECT_EQ(a->GetTransform().GetParent(), nullptr);
}

TEST_F(SceneTest, EulerAnglesApplyZThenXThenY)
{
    Transform& t = GameObject::Create("t")->GetTransform();
    // The two orders give different answers here: y before x would leave forward at (1, 0, 0), so
    // the check can tell them apart.
    t.SetLocalEulerAngles({90, 90, 0});
    // x first turns +z to -y; y then leaves -y alone
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.GetForward(), glm::vec3(0, -1, 0), 1e-5f)));
    // The round trip uses three different non-zero angles, so mixed-up axes would show. The x
    // angle stays clear of 90 degrees, where y and z can no longer be told apart.
    const glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat({30, 40, 50}));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(e, glm::vec3(30, 40, 50), 1e-3f)));
}

TEST_F(SceneTest, FindByNameAndPathAndFirstComponent)
{
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* deep = GameObject::Create("x", a->transform());
    GameObject* x2 = GameObject::Create("x", root->transform());
    deep->AddComponent<Other>("deep");
    x2->AddComponent<Other>("second");

    EXPECT_EQ(GameObject::Find("x"), deep); // depth-first, a parent's subtree before its next sibling
    EXPECT_EQ(GameObject::Find("root/a/x"), deep);
    EXPECT_EQ(root->GetTransform().Find("a/x")->GetGameObject(), deep);
    EXPECT_EQ(root->GetTransform().Find("a/missing"), nullptr);
    EXPECT_EQ(m_World.FindObjectOfType<Other>()->m_Name, "deep");
    // Search by type skips objects that are inactive in the hierarchy. Switching off a hides deep
    // below it, and the next match in tree order is x2's component.
    a->SetActive(false);
    EXPECT_EQ(m_World.FindObjectOfType<Other>()->m_Name, "second");
}

TEST_F(SceneTest, InstantiateCopiesAnIndependentTree)
{
    GameObject* src = GameObject::Create("src");
    src->AddComponent<Recorder>("copy");
    GameObject::Create("child", src->transform());
    GameObject* copy = GameObject::Instantiate(*src);
    ASSERT_NE(copy, src);
    EXPECT_EQ(copy->GetTransform().GetChildCount(), 1);
    // Writing to the copy shows that the component was cloned and is not shared with the source.
    copy->GetComponent<Recorder>()->m_Name = "changed";
    EXPECT_EQ(src->GetComponent<Recorder>()->m_Name, "copy");
}

TEST_F(SceneTest, AsyncLoadsCompleteOnALaterFrameAndUnload)
{
    // The builder only describes how to fill the scene. It does not run at registration but when
    // the load completes, so level_root can't be found until then.
    m_World.GetSceneManager().Register(
        "level", [](Scene& s) { GameObject::Create("level_root", &s)->AddComponent<Recorder>("level"); });
    // With a delay of 3, two steps leave the operation pending and the third one builds the scene
    // and completes it.
    m_World.GetSceneManager().SetLoadDelayFrames(3);
    auto op = m_World.GetSceneManager().LoadSceneAsync("level");
    EXPECT_EQ(m_World.GetSceneManager().PendingCount(), 1);
    m_World.Step(0.0f);
    m_World.Step(0.0f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("level_root"), nullptr);
    m_World.Step(0.0f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->m_bSucceeded);
    EXPECT_EQ(m_World.GetSceneManager().PendingCount(), 0);
    EXPECT_NE(GameObject::Find("level_root"), nullptr);

    // True means that a loaded scene was found to unload. After the next step the scene and its
    // objects are gone, so the same call then returns false.
    EXPECT_TRUE(m_World.GetSceneManager().UnloadScene("level"));
    m_World.Step(0.0f);
    EXPECT_EQ(m_World.FindScene("level"), nullptr);
    EXPECT_EQ(GameObject::Find("level_root"), nullptr);
    EXPECT_FALSE(m_World.GetSceneManager().UnloadScene("level"));
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceWithALogLine)
{
    LogCapture log;
    // A failed load is done as well, so callers have to read m_bSucceeded and not just IsDone.
    // Nothing is queued, and no step is needed to see the result.
    auto op = m_World.GetSceneManager().LoadSceneAsync("no_such_scene");
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->m_bSucceeded);
    EXPECT_EQ(m_World.GetSceneManager().PendingCount(), 0);
    EXPECT_TRUE(log.Contains("no_such_scene"));
}

TEST_F(SceneTest, SceneFileBuildsTreeAndAwakesAfterwards)
{
    struct FindsChild : Component
    {
        // Looks for a child that the JSON lists after this component. It can only succeed if the
        // whole tree is built before the first Awake, and it finds the child although that one is
        // inactive.
        void Awake() override { m_bFound = GetTransform()->Find("kid") != nullptr; }
        bool m_bFound = false;
    };
    ComponentRegistry::Register<FindsChild>("FindsChild");
    const auto doc = nlohmann::json::parse(R"({"objects":[{"name":"top","position":[1,2,3],"layer":5,
        "components":[{"type":"FindsChild"}],"children":[{"name":"kid","active":false}]}]})");
    Scene* scene = m_World.CreateScene("file");
    std::string error;
    ASSERT_TRUE(SceneFile::BuildScene(doc, *scene, error)) << error;
    GameObject* top = scene->GetRootObjects().at(0);
    EXPECT_EQ(top->GetLayer(), 5);
    EXPECT_TRUE(top->GetComponent<FindsChild>()->m_bFound);
    EXPECT_FALSE(top->GetTransform().GetChild(0)->GetGameObject()->IsActiveSelf());

    // Refusals come back as false plus a message that names the culprit: the unknown type here,
    // and the quoted object name for the two-number scale below.
    const auto bad = nlohmann::json::parse(R"({"objects":[{"name":"b","components":[{"type":"Nope"}]}]})");
    EXPECT_FALSE(SceneFile::BuildScene(bad, *scene, error));
    EXPECT_NE(error.find("Nope"), std::string::npos);
    const auto badVec = nlohmann::json::parse(R"({"objects":[{"name":"v","scale":[1,2]}]})");
    EXPECT_FALSE(SceneFile::BuildScene(badVec, *scene, error));
    EXPECT_NE(error.find("\"v\""), std::string::npos);
    // Values of the wrong kind are refused, not thrown out of the loader.
    for (const char* text : {R"({"objects":[{"name":["x"]}]})", R"({"objects":[{"name":"l","layer":"5"}]})",
                             R"({"objects":[{"name":"l","layer":40}]})",
                             R"({"objects":[{"name":"t","components":[{"type":[1]}]}]})"})
    {
        // The four texts are valid JSON, so parse accepts them and the refusal has to come from
        // BuildScene. A layer of 40 is out of range, where 5 was accepted above.
        EXPECT_NO_THROW(EXPECT_FALSE(SceneFile::BuildScene(nlohmann::json::parse(text), *scene, error)) << text);
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(SceneTest, TimeScaleZeroStopsScaledTimeAndFixedSteps)
{
    GameObject::Create("a")->AddComponent<Recorder>("a");
    // One step at normal speed first, so that Start is over and the clock is running before time
    // is stopped.
    m_World.Step(1.0f / 60.0f);
    g_Calls.clear();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i)
        m_World.Step(1.0f / 60.0f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // At normal speed the five steps would add up to about 0.083 s, well over the 0.02 s that
    // brought a fixed step in the lifecycle test.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "a.Fixed"), 0);
    // Frames are counted even while time stands still: one before the pause plus five during it.
    EXPECT_EQ(Time::FrameCount(), 6);
}
