/*
 * Calls the static factories of CGIndScreenManager and checks the markers they return: numbers,
 * texts, exclamations, arrows, landing areas, flags and gauges. The fixture points the manager's
 * hang hook at its own canvas, so markers get a parent without a field, and a test can answer for
 * a character through ms_CharaInfo. What a factory sets is checked straight after the call;
 * counts, destruction, the text band and the canvas camera need a Frame() first. Hooks and
 * switches are shared state, so TearDown puts them back.
 */
#include "HudFixture.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndNumber.h"
#include "hud/CGIndScreenManager.h"
#include "stage/CCamera.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using ID = CGIndScreenManager::eINDID;

namespace
{
// The HUD scene and a stand-in field canvas (a copy of the screen-canvas template) that the
// markers hang under.
class ScreenManagerTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        // The manager is looked up only after a frame has run on the loaded scene.
        Frame();
        m_Manager = CGIndScreenManager::Instance();
        ASSERT_NE(m_Manager, nullptr);
        m_Canvas = Template::Instantiate(CGIndScreenManager::GetScreenCanvasTemplate(), nullptr);
        ASSERT_NE(m_Canvas, nullptr);
        // Both hooks are saved before anything replaces them. The character hook is not changed
        // here, but the exclamation test sets its own.
        m_SavedHang = CGIndScreenManager::ms_SetFieldScreenCanvasChild;
        m_SavedInfo = CGIndScreenManager::ms_CharaInfo;
        CGIndScreenManager::ms_SetFieldScreenCanvasChild = [this](Transform* t) {
            t->SetParent(&m_Canvas->GetTransform(), true);
        };
    }
    void TearDown() override
    {
        // The hang hook captures this fixture and would outlive it if left in place.
        CGIndScreenManager::ms_SetFieldScreenCanvasChild = m_SavedHang;
        CGIndScreenManager::ms_CharaInfo = m_SavedInfo;
        // The switches are reset here and not in the tests, because a failed ASSERT leaves a test
        // body at once and would skip a reset at its end.
        CGameManager::ms_bEnablePadControl = false;
        CGameManager::Instance()->m_bUI = true;
        HudTest::TearDown();
    }
    // Gives null both for a missing object and for one without the component, so one ASSERT_NE on
    // the result covers both.
    static CGIndNumber* Num(GameObject* go) { return go ? go->GetComponent<CGIndNumber>() : nullptr; }
    // Each object in the list must still exist and carry a CGIndNumber; the pointers are plain and
    // are followed without a check.
    static int Marked(const std::vector<GameObject*>& objs)
    {
        int n = 0;
        for (GameObject* go : objs)
            n += Num(go)->m_bDestroy ? 1 : 0;
        return n;
    }
    CGIndScreenManager* m_Manager = nullptr;
    GameObject* m_Canvas = nullptr;
    std::function<void(Transform*)> m_SavedHang;
    std::function<CGIndScreenManager::sCharaInfo(const CChara*)> m_SavedInfo;
};

TEST_F(ScreenManagerTest, NumbersShowTheMagnitudeRedForDamageBlueForHealing)
{
    struct Case
    {
        int num;
        const char* text;
        glm::vec4 color;
    };
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0.45f, 1, 1);
    // Zero counts as damage and is red. The sign picks the colour and is then dropped, so 25 and
    // -25 both read 25.
    for (const Case& c : {Case{0, "0", red}, Case{25, "25", blue}, Case{-25, "25", red}})
    {
        GameObject* go = CGIndScreenManager::CreateNum(glm::vec3(0.0f), c.num);
        ASSERT_NE(Num(go), nullptr) << c.num;
        EXPECT_EQ(Num(go)->GetText()->GetText(), c.text) << c.num;
        EXPECT_EQ(Num(go)->GetText()->GetColor(), c.color) << c.num;
        EXPECT_EQ(Num(go)->m_Type, CGIndNumber::eTYPE::NUM);
        EXPECT_EQ(go->GetTransform().GetParent(), &m_Canvas->GetTransform()) << "hangs under the field's canvas";
    }
}

TEST_F(ScreenManagerTest, CullCountsFromTheFirstFrameAndMarksTheOldestOfItsTypeOnly)
{
    for (const bool pad : {false, true})
    {
        CGameManager::ms_bEnablePadControl = pad;
        // The two passes check both limits: 7 numbers against 5 without the pad, 12 against 10
        // with it.
        const int limit = pad ? 10 : 5;
        // a multi-hit: every number of one frame appears, none counted yet
        std::vector<GameObject*> first;
        for (int i = 0; i < limit + 2; ++i)
            first.push_back(CGIndScreenManager::CreateNum(glm::vec3(0.0f), -10));
        const GameObject* text = CGIndScreenManager::CreateString(glm::vec3(0.0f), "ABC", glm::vec4(1.0f));
        EXPECT_EQ(Marked(first), 0);
        Frame();
        // The counters are brought up to date by the frame, not by the factory, which is why the
        // burst above could pass the limit unmarked.
        EXPECT_EQ(CGIndNumber::ms_NumberNum, limit + 2);
        EXPECT_EQ(CGIndNumber::ms_StringNum, 1);
        // counted now: the next marks the oldest (ties in creation order) down to the limit
        GameObject* later = CGIndScreenManager::CreateNum(glm::vec3(0.0f), -1);
        // Without the pad, 7 are counted against 5, so two are marked. The new number is not in
        // the count yet and is left alone.
        EXPECT_TRUE(Num(first[0])->m_bDestroy);
        EXPECT_TRUE(Num(first[1])->m_bDestroy);
        EXPECT_EQ(Marked(first), 2);
        EXPECT_FALSE(Num(later)->m_bDestroy);
        EXPECT_FALSE(text->GetComponent<CGIndNumber>()->m_bDestroy) << "texts are culled apart";
        // a marked number is not marked twice; the next oldest goes
        Frame();
        // Without the pad: 7 old ones less the 2 marked plus the new one make 6, one over the
        // limit, so the next call marks just one more.
        EXPECT_EQ(CGIndNumber::ms_NumberNum, limit + 1);
        CGIndScreenManager::CreateNum(glm::vec3(0.0f), -1);
        EXPECT_TRUE(Num(first[2])->m_bDestroy);
        EXPECT_FALSE(Num(first[3])->m_bDestroy);
        // all of them end with their animation; the counts go back to zero
        Frame(120);
        // 120 frames outlast the animation of every number. The second pass relies on starting
        // from zero again.
        EXPECT_EQ(CGIndNumber::ms_NumberNum, 0);
        EXPECT_EQ(CGIndNumber::ms_StringNum, 0);
        EXPECT_TRUE(CGIndNumber::LiveNumbers().empty());
    }
}

TEST_F(ScreenManagerTest, NumberLivesAsLongAsItsAnimation)
{
    GameObject* go = CGIndScreenManager::CreateNum(glm::vec3(0.0f), -3);
    // The object destroys itself during the loop, so it is watched through a weak reference; the
    // plain pointer would be left dangling.
    WeakRef<GameObject> ref(go);
    int frames = 0;
    // The bound of 200 turns a number that never ends into a failure instead of an endless loop.
    while (ref.Get() && frames < 200)
    {
        Frame();
        ++frames;
    }
    // the clip is 0.75 s: 45 ticks, then the frame that sees it ended
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 47);
}

TEST_F(ScreenManagerTest, TextBandIsAsWideAsItsGlyphsAndAsHighAsTheTemplates)
{
    // The font scene is loaded before the text is made, because the band is measured from real
    // glyph widths.
    ASSERT_NE(m_World.GetSceneManager().LoadScene("fontmanager"), nullptr);
    Frame();
    GameObject* go = CGIndScreenManager::CreateString(glm::vec3(0.0f), "ABCD", glm::vec4(0.2f, 0.5f, 1, 1));
    ASSERT_NE(Num(go), nullptr);
    auto* bg = go->GetTransform().Find("bg")->GetGameObject()->GetComponent<RectTransform>();
    // The height is read before the frame that sizes the band, so it is still the template's; only
    // the width may change.
    const float height = bg->m_SizeDelta.y;
    Frame();
    const Text* t = Num(go)->GetText();
    const float width = Text::MeasureWidth(t->m_Font, "ABCD") * t->m_FontScale;
    // Without this check, a missing font could let the width comparison pass as zero against zero.
    EXPECT_GT(width, 0.0f);
    EXPECT_NEAR(bg->m_SizeDelta.x, width, 0.01f);
    EXPECT_EQ(bg->m_SizeDelta.y, height);
    auto* black = go->GetTransform().Find("bg_black")->GetGameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(black->m_SizeDelta, bg->m_SizeDelta);
    // The colour given to CreateString goes to the band; the letters stay white.
    EXPECT_EQ(Num(go)->GetBgImage()->GetColor(), glm::vec4(0.2f, 0.5f, 1, 1));
    EXPECT_EQ(t->GetColor(), glm::vec4(1.0f));
}

TEST_F(ScreenManagerTest, StatusAndAttackTexts)
{
    // These three effects have no text, and the factory answers null for them without creating a
    // marker.
    EXPECT_EQ(CGIndScreenManager::CreateAddEftString(glm::vec3(0.0f), CEquipData::eADDEFF::NONE), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateAddEftString(glm::vec3(0.0f), CEquipData::eADDEFF::VAMPIRE), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateAddEftString(glm::vec3(0.0f), CEquipData::eADDEFF::LIFERECOVER), nullptr);
    GameObject* up = CGIndScreenManager::CreateAddEftString(glm::vec3(0.0f), CEquipData::eADDEFF::DUALATKUP);
    ASSERT_NE(up, nullptr);
    // The text is compared with the string table's entry, so rewording the entry does not break
    // the test.
    EXPECT_EQ(Num(up)->GetText()->GetText(), CGameManager::StringParam().GetString(511));
    EXPECT_EQ(Num(up)->GetBgImage()->GetColor(), glm::vec4(0.3f, 0.5f, 1, 1));
    GameObject* crit =
        CGIndScreenManager::CreateAttackInfoString(glm::vec3(0.0f), CGIndScreenManager::eATKINFOSTRING::OVERKILL);
    ASSERT_NE(crit, nullptr);
    EXPECT_EQ(Num(crit)->GetText()->GetText(), CGameManager::StringParam().GetString(629));
    EXPECT_EQ(crit->GetTransform().GetLocalScale(), glm::vec3(0.75f));
    // The cast gives a value for which the factory has no text, and the answer must be null again.
    EXPECT_EQ(CGIndScreenManager::CreateAttackInfoString(glm::vec3(0.0f),
                                                         static_cast<CGIndScreenManager::eATKINFOSTRING>(6)),
              nullptr);
}

TEST_F(ScreenManagerTest, BossExclamationIsTheLargeOneAndBindsItsCharacter)
{
    int dummy = 0;
    CChara* chara = reinterpret_cast<CChara*>(&dummy); // never read: the seam answers for it
    struct Case
    {
        bool boss, attacking;
        const char* name;
    };
    for (const Case& c : {Case{true, true, "ind_exclamation_large"}, Case{false, false, "ind_exclamation"}})
    {
        // The hook is set anew on each pass because the lambda refers to that pass's case.
        CGIndScreenManager::ms_CharaInfo = [&](const CChara*) {
            return CGIndScreenManager::sCharaInfo{77, c.boss, c.attacking};
        };
        // The id asked for is the same in both cases; the boss flag alone makes the factory take
        // the large template.
        GameObject* go = CGIndScreenManager::CreateExclamation(chara, glm::vec3(1, 2, 3), ID::EXCLAMATION);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetName(), c.name);
        const auto* e = go->GetComponent<CGIndExclamation>();
        EXPECT_EQ(e->m_UniqueId, 77u);
        EXPECT_EQ(e->m_bAttackCheck, c.attacking);
        EXPECT_EQ(e->m_Offset, glm::vec3(1, 2, 3));
    }
    GameObject* loose = CGIndScreenManager::CreateExclamation(nullptr, glm::vec3(0.0f), ID::EXCLAMATION);
    ASSERT_NE(loose, nullptr);
    // An id of 0 marks an exclamation that is bound to no character.
    EXPECT_EQ(loose->GetComponent<CGIndExclamation>()->m_UniqueId, 0u);
}

TEST_F(ScreenManagerTest, FieldExitArrowByTheTriggersZAngle)
{
    struct Case
    {
        float z;
        glm::vec3 offset;
    };
    // At 0 and 180 the arrow goes up and to one side, at 270 straight up, at 90 straight down. Any
    // other angle, here 45, leaves it on the trigger.
    for (const Case& c : {Case{0, {-1.65f, 2.25f, 0}}, Case{180, {1.65f, 2.25f, 0}}, Case{270, {0, 4, 0}},
                          Case{90, {0, -4, 0}}, Case{45, {0, 0, 0}}})
    {
        GameObject* trigger = GameObject::Create("trigger", m_Scene);
        trigger->GetTransform().SetPosition({10, 20, 30});
        trigger->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, c.z))));
        GameObject* arrow = CGIndScreenManager::CreateFieldChange(&trigger->GetTransform());
        ASSERT_NE(arrow, nullptr) << c.z;
        // For 180 degrees this gives (11.65, 22.25, 30).
        const glm::vec3 want = glm::vec3(10, 20, 30) + c.offset;
        EXPECT_LT(glm::distance(arrow->GetComponent<CGIndFieldChange>()->m_Pos, want), 1e-4f) << c.z;
        // This is the angle of the rotation between the two. A quaternion and its negative are the
        // same rotation, so an equal pair can give about 0 or about 360, and both are accepted.
        const float angle = glm::degrees(glm::angle(arrow->GetTransform().GetRotation() *
                                                    glm::inverse(trigger->GetTransform().GetRotation())));
        EXPECT_TRUE(angle < 0.01f || angle > 359.99f) << c.z << ": turned like the trigger";
    }
}

TEST_F(ScreenManagerTest, UiSwitchOffCreatesNoMarkersButArrowsAndPlainCopies)
{
    CGameManager::Instance()->m_bUI = false;
    EXPECT_EQ(CGIndScreenManager::CreateNum(glm::vec3(0.0f), -5), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateString(glm::vec3(0.0f), "x", glm::vec4(1.0f)), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateExclamation(nullptr, glm::vec3(0.0f), ID::EXCLAMATION), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateLandingArea(glm::vec3(0.0f), 60, 0, false), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateAttention(glm::vec3(0.0f), "a"), nullptr);
    EXPECT_EQ(CGIndScreenManager::CreateFlag(glm::vec3(0.0f), 1), nullptr);
    GameObject* trigger = GameObject::Create("trigger", m_Scene);
    // The arrow is still made with the UI off, and so is a copy from Create, which does not look
    // at the switch; the check belongs to the marker factories above.
    EXPECT_NE(CGIndScreenManager::CreateFieldChange(&trigger->GetTransform()), nullptr);
    EXPECT_NE(CGIndScreenManager::Create(ID::FLAG, glm::vec3(0.0f)), nullptr);
}

TEST_F(ScreenManagerTest, CreateRefusesEmptySlotsAndIdsOutsideTheTable)
{
    // Emptying slot 0 leaves ENEMYGUAGE without a template, so Create must answer null instead of
    // reading the first entry of an empty list.
    m_Manager->m_IndTemplateArray[0].clear();
    EXPECT_EQ(CGIndScreenManager::Create(ID::ENEMYGUAGE, glm::vec3(0.0f)), nullptr);
    // 9 and -1 lie past either end of the table and must be refused before it is indexed.
    EXPECT_EQ(CGIndScreenManager::Create(static_cast<ID>(9), glm::vec3(0.0f)), nullptr);
    EXPECT_EQ(CGIndScreenManager::Create(static_cast<ID>(-1), glm::vec3(0.0f)), nullptr);
    GameObject* flag = CGIndScreenManager::Create(ID::FLAG, glm::vec3(4, 5, 6));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetTransform().GetPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(flag->GetTransform().GetParent(), nullptr) << "a plain copy stays at the scene root";
}

TEST_F(ScreenManagerTest, DestoryGaugeRemovesOneGaugeOfTheCharacterAtATime)
{
    int a = 0, b = 0;
    const auto* charaA = reinterpret_cast<const CChara*>(&a); // compared, never read
    const auto* charaB = reinterpret_cast<const CChara*>(&b);
    std::vector<GameObject*> gauges;
    for (auto [id, who] : {std::pair{ID::ENEMYGUAGE, charaA}, std::pair{ID::ENEMYGUAGE_OFFSCREEN, charaA},
                           std::pair{ID::ENEMYGUAGE, charaB}})
    {
        GameObject* go = CGIndScreenManager::Create(id, glm::vec3(0.0f));
        ASSERT_NE(go, nullptr);
        // The two gauge kinds have unrelated components here, so the character is set through
        // whichever one the copy carries.
        if (auto* g = go->GetComponent<CGIndEnemyGauge>())
            g->SetChara(who);
        else
            go->GetComponent<CGIndEnemyGaugeOffScreen>()->SetChara(who);
        gauges.push_back(go);
    }
    EXPECT_EQ(gauges[0]->GetTransform().GetParent(), CGIndWorldCanvas::Instance()->GetTransform());
    EXPECT_EQ(gauges[1]->GetTransform().GetParent(), CGIndScreenCanvas::Instance()->GetTransform());
    // The gauges are in the list although the test never adds them.
    ASSERT_EQ(m_Manager->GetGaugeList().size(), 3u);
    // The result tells whether nothing was left to remove: two calls each take one of the
    // character's two gauges and return false, the third finds none and returns true. A caller
    // clearing a character repeats the call until it gets true.
    EXPECT_FALSE(CGIndScreenManager::DestoryGauge(charaA));
    EXPECT_FALSE(CGIndScreenManager::DestoryGauge(charaA));
    EXPECT_TRUE(CGIndScreenManager::DestoryGauge(charaA));
    EXPECT_EQ(m_Manager->GetGaugeList().size(), 1u);
    int none = 0;
    // A character that never had a gauge gives true at once, and the other character's gauge
    // stays.
    EXPECT_TRUE(CGIndScreenManager::DestoryGauge(reinterpret_cast<const CChara*>(&none)));
    // a gauge destroyed by other means leaves the list by itself
    GameObject::Destroy(gauges[2]);
    Frame();
    EXPECT_TRUE(m_Manager->GetGaugeList().empty());
    // The pointer is stale by now, so RemoveGaugeList has to cope with an address that is no
    // longer in the list.
    m_Manager->RemoveGaugeList(gauges[2]); // not there: nothing
}

TEST_F(ScreenManagerTest, MarkersKeepWhatTheFactoryGaveThem)
{
    GameObject* area = CGIndScreenManager::CreateLandingArea({1, 0, 2}, 60, 20, true);
    ASSERT_NE(area, nullptr);
    const auto* la = area->GetComponent<CGIndLandingArea>();
    EXPECT_EQ(la->m_Pos, glm::vec3(1, 0, 2));
    EXPECT_EQ(la->m_Time, 60.0f);
    EXPECT_EQ(la->m_Delay, 20.0f);
    EXPECT_TRUE(la->m_bGroundFit);
    // The area is laid back by 70 degrees about x; the angles come in radians and are converted
    // for the comparison.
    const glm::vec3 tilt = glm::degrees(glm::eulerAngles(area->GetTransform().GetRotation()));
    EXPECT_NEAR(tilt.x, -70.0f, 0.01f);
    GameObject* flag = CGIndScreenManager::CreateFlag({0, 1, 0}, 7);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetComponent<CGIndFlag>()->m_Id, 7);
    GameObject* att = CGIndScreenManager::CreateAttention({0, 0, 0}, "Lever");
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(att->GetComponent<CGIndAttention>()->m_Name, "Lever");
    // they all die with the field's canvas
    GameObject::Destroy(m_Canvas);
    // The reference is taken before the frame that carries out the destruction, while the flag can
    // still be addressed.
    WeakRef<GameObject> gone(flag);
    Frame();
    EXPECT_EQ(gone.Get(), nullptr);
}
} // namespace

// The world canvas is drawn through the game camera the field brings, and with it.
TEST_F(ScreenManagerTest, TheWorldCanvasFollowsTheGameCamera)
{
    CGIndWorldCanvas* wc = CGIndWorldCanvas::GetInstance();
    ASSERT_NE(wc, nullptr);
    engine::Canvas* canvas = wc->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetWorldCamera(), nullptr) << "no field, no game camera";
    engine::GameObject* cam = engine::GameObject::Create("camera", m_Scene);
    auto* cc = cam->AddComponent<engine::CameraComponent>();
    cam->AddComponent<CCamera>();
    // The canvas takes up the camera during a frame, so the check has to wait for one.
    Frame();
    EXPECT_EQ(canvas->GetWorldCamera(), cc);
    EXPECT_TRUE(canvas->IsDrawn());
    cc->SetEnabled(false);
    // No frame runs after the switch, so IsDrawn must look at the camera's present state and not
    // at one stored earlier.
    EXPECT_FALSE(canvas->IsDrawn()) << "off with its camera";
}
