/*
 * Places the field markers (exclamation, attention, flag, landing area, exit arrow) on a canvas
 * and checks where they stand, when they show and when they go. The fixture hangs new markers
 * under its own canvas through a static hook, and the tests answer the markers' questions about
 * characters, ground and locks with lambdas. Expected places come from At, which projects a world
 * point with the camera helper, so a test compares world points and needs no screen numbers. A
 * marker may be destroyed at the end of a frame, so tests that expect this watch it through a
 * WeakRef.
 */
#include "HudFixture.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndNumber.h"
#include "hud/CGIndScreenManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTarget.h"
#include "stage/CFade.h"

using namespace engine;
using ID = CGIndScreenManager::eINDID;

namespace
{
// The HUD scene, a field canvas the markers hang under and a game camera looking down -z from
// (0, 0, 10), so that points in front of it land at distinct places on the canvas.
class FieldMarkerTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        GameObject* cam = GameObject::Create("camera", m_Scene);
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<CameraComponent>();
        cam->AddComponent<CCamera>();
        Frame();
        m_Canvas = Template::Instantiate(CGIndScreenManager::GetScreenCanvasTemplate(), nullptr);
        ASSERT_NE(m_Canvas, nullptr);
        // The hook is static and may already be set, so its old value is kept for TearDown to put
        // back.
        m_SavedHang = CGIndScreenManager::ms_SetFieldScreenCanvasChild;
        CGIndScreenManager::ms_SetFieldScreenCanvasChild = [this](Transform* t) {
            t->SetParent(&m_Canvas->GetTransform(), true);
        };
        m_SavedLock = CCameraWorld::IsFieldLockCollision;
        // This hook is a plain function pointer, so the lambda can't capture; that is why ms_bLock
        // is static, and why SetUp resets it for each test.
        CCameraWorld::IsFieldLockCollision = [] { return ms_bLock; };
        ms_bLock = false;
    }
    void TearDown() override
    {
        CGIndScreenManager::ms_SetFieldScreenCanvasChild = m_SavedHang;
        CCameraWorld::IsFieldLockCollision = m_SavedLock;
        // Some tests set these two with lambdas that refer to their local variables, which are
        // gone by now.
        CGIndExclamation::ms_FindChara = nullptr;
        CGIndLandingArea::ms_GroundPos = nullptr;
        HudTest::TearDown();
    }
    // Where a world point shows on the field canvas.
    glm::vec2 At(const glm::vec3& p)
    {
        // The probe has a RectTransform under the same canvas as the markers, so its result is in
        // the same space as their local positions.
        GameObject* probe = GameObject::Create("probe", &m_Canvas->GetTransform());
        auto* rt = probe->AddComponent<RectTransform>();
        const glm::vec2 v = CCameraHelper::_CalcWorldToCanvas(rt, p, nullptr);
        GameObject::Destroy(probe);
        return v;
    }
    static glm::vec2 Local(GameObject* go) { return glm::vec2(go->GetTransform().GetLocalPosition()); }
    // The visible part of a marker is its child "base"; hiding switches that child while the
    // marker itself stays active and goes on updating. The child must exist, as the result of Find
    // is used unchecked.
    static GameObject* Base(GameObject* go) { return go->GetTransform().Find("base")->GetGameObject(); }
    static inline bool ms_bLock = false;
    GameObject* m_Canvas = nullptr;
    std::function<void(Transform*)> m_SavedHang;
    bool (*m_SavedLock)() = nullptr;
};

TEST_F(FieldMarkerTest, ExclamationFollowsItsCharacterAndEndsWithTheAttackOrTheCharacter)
{
    struct Chara
    {
        bool alive = true, attacking = true;
        glm::vec3 node{1, 2, 0};
    } chara;
    // Answers for id 5 alone. A dead character looks the same to the marker as an unknown id:
    // false, with nothing written to out.
    CGIndExclamation::ms_FindChara = [&](uint32_t id, sExclamationChara& out) {
        if (id != 5 || !chara.alive)
            return false;
        out.m_bAttacking = chara.attacking;
        out.m_NodePos = chara.node;
        return true;
    };
    struct Case
    {
        bool attackingWhenBound;
        const char* ends; // "attack", "gone", "clip"
    };
    for (const Case& c : {Case{true, "attack"}, Case{false, "attack"}, Case{true, "gone"}})
    {
        // A fresh character for each case, since the previous one was moved and has stopped
        // attacking or died.
        chara = Chara{};
        chara.attacking = c.attackingWhenBound;
        GameObject* go = CGIndScreenManager::CreateExclamation(nullptr, glm::vec3(0.5f, 0, 0), ID::EXCLAMATION);
        ASSERT_NE(go, nullptr);
        auto* e = go->GetComponent<CGIndExclamation>();
        e->SetParam(5, c.attackingWhenBound);
        // go dangles once the marker is destroyed; the weak reference turns null instead.
        WeakRef<GameObject> mark(go);
        Frame();
        ASSERT_NE(mark.Get(), nullptr) << c.ends;
        // The mark stands one unit toward negative z from the node, plus the offset given at
        // creation: (1, 2, 0) becomes (1.5, 2, -1).
        EXPECT_LT(glm::distance(Local(go), At(chara.node + glm::vec3(0, 0, -1) + glm::vec3(0.5f, 0, 0))), 0.01f);
        chara.node = {-2, 1, 0};
        Frame();
        EXPECT_LT(glm::distance(Local(go), At(chara.node + glm::vec3(0.5f, 0, -1))), 0.01f) << "follows the node";
        if (std::string(c.ends) == "attack")
            chara.attacking = false;
        else
            chara.alive = false;
        Frame();
        Frame(); // destruction lands at the frame's end
        const bool gone = mark.Get() == nullptr;
        // an attack dropping ends only a mark made while attacking; one made idle lasts its clip
        EXPECT_EQ(gone, c.attackingWhenBound || std::string(c.ends) == "gone") << c.ends << c.attackingWhenBound;
        // Reached by the mark bound while idle, whose character stopped attacking but is still
        // there.
        if (!gone)
        {
            Frame(60);
            EXPECT_EQ(mark.Get(), nullptr) << "ends with its clip";
        }
    }
}

TEST_F(FieldMarkerTest, AttentionShowsItsNameOnItsPointUntilItsClipEnds)
{
    GameObject* go = CGIndScreenManager::CreateAttention({2, -1, 0}, "Lever");
    ASSERT_NE(go, nullptr);
    WeakRef<GameObject> mark(go);
    Frame();
    EXPECT_EQ(go->GetComponent<CGIndAttention>()->GetText()->GetText(), "Lever");
    EXPECT_LT(glm::distance(Local(go), At({2, -1, 0})), 0.01f);
    // Guards the comparison above, which would also hold if both places had stayed at zero.
    EXPECT_GT(glm::length(Local(go)), 1.0f) << "not at the screen centre";
    Frame(200);
    EXPECT_EQ(mark.Get(), nullptr);
}

TEST_F(FieldMarkerTest, FlagsSwitchedOffByIdOrMinusOneLeaveAndStay)
{
    GameObject* seven = CGIndScreenManager::CreateFlag({1, 0, 0}, 7);
    // A flag made with -1 answers to whichever id is switched, so switching 7 off takes this one
    // along and leaves 3 alone.
    GameObject* any = CGIndScreenManager::CreateFlag({-1, 0, 0}, -1);
    GameObject* other = CGIndScreenManager::CreateFlag({0, 1, 0}, 3);
    ASSERT_TRUE(seven && any && other);
    Frame();
    EXPECT_LT(glm::distance(Local(seven), At({1, 0, 0})), 0.01f);
    CGIndFlag::SetEanble(false, 7);
    Frame();
    auto step = [](GameObject* g) { return g->GetComponent<CGIndFlag>()->m_Step; };
    EXPECT_EQ(step(seven), CGIndFlag::eSTEP::EXIT);
    EXPECT_EQ(step(any), CGIndFlag::eSTEP::EXIT);
    EXPECT_EQ(step(other), CGIndFlag::eSTEP::MAIN);
    CGIndFlag::SetEanble(true, 7);
    // Long enough for the leaving clip to end, so the alpha below is its final value.
    Frame(60);
    EXPECT_EQ(step(seven), CGIndFlag::eSTEP::EXIT) << "no way back";
    WeakRef<GameObject> kept(seven);
    EXPECT_NE(kept.Get(), nullptr) << "a flag lives with its field";
    auto alpha = [](GameObject* g) { return g->GetTransform().Find("base")->GetGameObject()->GetComponent<CanvasGroup>()->m_Alpha; };
    EXPECT_NEAR(alpha(seven), 0.0f, 1e-4f) << "its leaving clip hid it";
    EXPECT_NEAR(alpha(other), 1.0f, 1e-4f);
    // switched off before its first frame: leaves in the first frame of its main step
    GameObject* late = CGIndScreenManager::CreateFlag({0, 0, 0}, 9);
    CGIndFlag::SetEanble(false, 9);
    Frame();
    EXPECT_EQ(step(late), CGIndFlag::eSTEP::EXIT);
}

TEST_F(FieldMarkerTest, LandingAreaHidesForItsDelayThenShowsForItsTime)
{
    struct Case
    {
        float time, delay;
        // The delay counts down in the very first frame, so a delay of 20 hides frames 1 to 19 and
        // shows from frame 20. With no delay the area shows from frame 1.
        int firstShownFrame, shownFrames; // 0: never shown
    };
    // hidden for the delay's ticks, then shown for the time's ticks, then gone
    for (const Case& c : {Case{60, 20, 20, 60}, Case{60, 0, 1, 60}, Case{0, 0, 0, 0}})
    {
        GameObject* go = CGIndScreenManager::CreateLandingArea({0, 1, 0}, c.time, c.delay, false);
        ASSERT_NE(go, nullptr);
        WeakRef<GameObject> area(go);
        int first = 0, shown = 0;
        // Frames count from 1 because 0 in first means not shown yet. The limit lies well above
        // the longest case, 20 + 60 ticks, and ends the loop if the area fails to go.
        for (int i = 1; i < 200; ++i)
        {
            Frame();
            // Must come before Base(go), since go is no longer valid once the area has been
            // destroyed.
            if (!area.Get())
                break;
            if (Base(go)->IsActiveSelf())
            {
                first = first ? first : i;
                ++shown;
            }
        }
        EXPECT_EQ(area.Get(), nullptr);
        EXPECT_EQ(first, c.firstShownFrame) << c.time << "/" << c.delay;
        EXPECT_EQ(shown, c.shownFrames) << c.time << "/" << c.delay;
    }
}

TEST_F(FieldMarkerTest, GroundFittedAreaStandsOnTheGroundOrItsRaisedPoint)
{
    bool ground = true;
    // The height is asked for again while the area lives, so changing ground between two frames
    // moves it.
    CGIndLandingArea::ms_GroundPos = [&](const glm::vec3& from, glm::vec3& out) {
        EXPECT_EQ(from, glm::vec3(1, 3, 0)) << "cast from one above the point";
        out = ground ? glm::vec3(1, -2, 0) : from;
        return ground;
    };
    GameObject* go = CGIndScreenManager::CreateLandingArea({1, 2, 0}, 60, 0, true);
    Frame();
    EXPECT_LT(glm::distance(Local(go), At({1, -2, 0})), 0.01f);
    ground = false;
    Frame();
    // With no ground below, the area stays at the raised start of the cast, (1, 3, 0), not at the
    // given point (1, 2, 0).
    EXPECT_LT(glm::distance(Local(go), At({1, 3, 0})), 0.01f);
}

TEST_F(FieldMarkerTest, ExitArrowHidesWhileLockedAndKeepsStillInAFade)
{
    GameObject* trigger = GameObject::Create("trigger", m_Scene);
    trigger->GetTransform().SetPosition({3, 0, 0});
    trigger->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, 45))));
    GameObject* go = CGIndScreenManager::CreateFieldChange(&trigger->GetTransform());
    ASSERT_NE(go, nullptr);
    Frame();
    EXPECT_TRUE(Base(go)->IsActiveSelf());
    EXPECT_LT(glm::distance(Local(go), At({3, 0, 0})), 0.01f);
    ms_bLock = true;
    Frame();
    EXPECT_FALSE(Base(go)->IsActiveSelf());
    // No frame runs between unlocking and the fade, so the arrow enters the fade still hidden.
    // Were the fade ignored, the next update would show it.
    ms_bLock = false;
    // a fade: nothing moves, nothing shows or hides
    GameObject* fadeGo = GameObject::Create("fade", m_Scene);
    fadeGo->AddComponent<Image>();
    fadeGo->AddComponent<CFade>();
    CFade::SetFade(CFade::NORMAL, glm::vec4(0, 0, 0, 0), glm::vec4(0, 0, 0, 1), 30, false);
    // The new point is taken during the fade but shows up on the canvas after it.
    go->GetComponent<CGIndFieldChange>()->SetPos({-3, 0, 0});
    Frame(5);
    EXPECT_FALSE(Base(go)->IsActiveSelf());
    EXPECT_LT(glm::distance(Local(go), At({3, 0, 0})), 0.01f);
    // Five frames of the 30 have run; 40 more carry the fade past its end before it is set to
    // NONE.
    Frame(40);
    CFade::SetFade(CFade::NONE, glm::vec4(0.0f), glm::vec4(0.0f), 0, false);
    // One frame applies both changes held back by the fade: the arrow shows again and stands at
    // the new point.
    Frame();
    EXPECT_TRUE(Base(go)->IsActiveSelf());
    EXPECT_LT(glm::distance(Local(go), At({-3, 0, 0})), 0.01f);
}
} // namespace
