/*
 * Checks the small HUD components that change an element's colour, place, scale or mesh. The tests
 * build an element, set the component's fields directly and then run frames, or step it by hand:
 * the scroller through UpdateDelta, the zero padding through ModifyMesh on a made-up vertex list.
 * The last test creates components from JSON through the registry instead, to show that layout
 * values reach the same fields.
 */
#include "HudFixture.h"
#include "core/CConfigData.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "hud/CPanuComponents.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
class UiComponentsTest : public HudTest
{
protected:
    // The starting position (100, 50, 0) is the base to which the layout components add their
    // offsets; the expected positions below are written as that base plus an offset.
    GameObject* Element(const std::string& name)
    {
        GameObject* go = GameObject::Create(name, m_Scene);
        go->AddComponent<RectTransform>();
        go->GetTransform().SetLocalPosition({100.0f, 50.0f, 0.0f});
        return go;
    }
    glm::vec3 Pos(GameObject* go) const { return go->GetTransform().GetLocalPosition(); }
    glm::vec3 Scale(GameObject* go) const { return go->GetTransform().GetLocalScale(); }
};

void ExpectVec(const glm::vec3& got, const glm::vec3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// White to red and back over a second.
void SetRedPulse(CPanuImageBlink* b)
{
    b->m_StartColor = glm::vec4(1.0f);
    b->m_EndColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    // Each key is a time and a blend between the two colours. The blend is 0 at both ends and 1 at
    // half a second, so green and blue fall to 0 and return while red stays 1.
    b->m_Curve.m_Keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
}

TEST_F(UiComponentsTest, BlinkersRunInPhaseOnTheirCurveAndAFlatCurveHoldsTheStart)
{
    GameObject* first = Element("first");
    Image* img1 = first->AddComponent<Image>();
    SetRedPulse(first->AddComponent<CPanuImageBlink>());
    // Half a second is half a cycle: if each blinker counted from its own creation, the two would
    // run in opposite phase.
    Frame(30);
    GameObject* second = Element("second");
    Image* img2 = second->AddComponent<Image>();
    SetRedPulse(second->AddComponent<CPanuImageBlink>());
    Frame();
    std::vector<float> greens;
    // Two full cycles, so that the second can be compared with the first and both extremes are
    // passed.
    for (int i = 0; i < 120; ++i)
    {
        Frame();
        EXPECT_NEAR(img1->m_Color.g, img2->m_Color.g, 1e-4f) << "made half a second apart, in phase";
        EXPECT_FLOAT_EQ(img1->m_Color.r, 1.0f);
        greens.push_back(img1->m_Color.g);
    }
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(greens[i], greens[i + 60], 1e-3f) << "one cycle a second";
    // A frame need not fall exactly on the curve's top or ends, hence the margin of 0.04.
    EXPECT_LT(*std::min_element(greens.begin(), greens.end()), 0.04f) << "red at the curve's top";
    EXPECT_GT(*std::max_element(greens.begin(), greens.end()), 0.96f) << "white at its ends";

    // under time scale 0 the colour holds
    Time::SetTimeScale(0.0f);
    const float held = img1->m_Color.g;
    Frame(10);
    EXPECT_FLOAT_EQ(img1->m_Color.g, held);
    // The time scale is global, and the cases below need time to run again.
    Time::SetTimeScale(1.0f);

    // a curve that spans no time (one key, or none) holds the start colour
    for (const std::vector<std::pair<float, float>>& keys :
         {std::vector<std::pair<float, float>>{{0.0f, 1.0f}}, std::vector<std::pair<float, float>>{}})
    {
        GameObject* flat = Element("flat");
        Image* img = flat->AddComponent<Image>();
        // Starting from clear black, white can only come from the blinker writing its start
        // colour.
        img->m_Color = glm::vec4(0.0f);
        CPanuImageBlink* b = flat->AddComponent<CPanuImageBlink>();
        SetRedPulse(b);
        // The single key has the value 1, which would give red if it were read as a blend. White
        // shows that the curve's length decides.
        b->m_Curve.m_Keys = keys;
        Frame(5);
        EXPECT_EQ(img->m_Color, glm::vec4(1.0f));
    }
    // nothing to colour: the blinker switches itself off
    GameObject* bare = Element("bare");
    EXPECT_FALSE(bare->AddComponent<CPanuImageBlink>()->IsEnabled());
}

TEST_F(UiComponentsTest, LanguageAndMultiLineLayoutFollowTheTextsRebuilds)
{
    CGameManager::ConfigData().SetLanguage(CConfigData::FRENCH);
    GameObject* go = Element("label");
    Text* text = go->AddComponent<Text>();
    text->SetText("Attaque");
    CPanuLanguageAutoAdjust* adj = go->AddComponent<CPanuLanguageAutoAdjust>();
    adj->m_French = 0.8f;
    adj->m_ScaleType = CPanuLanguageAutoAdjust::X;
    adj->m_FrenchOfsX = 5.0f;
    adj->m_FrenchOfsY = 2.0f;
    Frame();
    // On one line the French column applies: 100 + 5, 50 + 2, and a scale of 0.8 on x alone
    // because the scale type is X.
    ExpectVec(Pos(go), {105.0f, 52.0f, 0.0f});
    ExpectVec(Scale(go), {0.8f, 1.0f, 1.0f});
    text->SetText("Attaque\nlourde");
    Frame();
    // Two lines get a layout of their own, 12.6 and 3.9 off the base at 0.65 on all axes; the
    // French offsets and scale play no part in it.
    ExpectVec(Pos(go), {100.0f - 12.6f, 50.0f - 3.9f, 0.0f});
    ExpectVec(Scale(go), glm::vec3(0.65f));
    // a move by other code lasts until the text changes again
    go->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Frame();
    ExpectVec(Pos(go), {0.0f, 0.0f, 0.0f});
    // Back on one line the result is 105 and 52, not 5 and 2: offsets are added to the remembered
    // base, not to wherever the element was moved.
    text->SetText("Attaque");
    Frame();
    ExpectVec(Pos(go), {105.0f, 52.0f, 0.0f});
    // a language without its own column uses none
    CGameManager::ConfigData().SetLanguage(CConfigData::NONE);
    // Called by hand, because the text stays the same and the layout otherwise follows its
    // rebuilds.
    adj->AutoAdjust();
    ExpectVec(Pos(go), {100.0f, 50.0f, 0.0f});
    ExpectVec(Scale(go), glm::vec3(1.0f));

    GameObject* line = Element("material");
    Text* t2 = line->AddComponent<Text>();
    t2->SetText("Iron");
    CTextEffectMultiLineAutoAdjust* ml = line->AddComponent<CTextEffectMultiLineAutoAdjust>();
    // The extra x counts for one line and for two: 100 - 3 = 97, then 100 - 12.6 - 3 = 84.4.
    ml->SetAddX(-3.0f);
    Frame();
    ExpectVec(Pos(line), {97.0f, 50.0f, 0.0f});
    ExpectVec(Scale(line), glm::vec3(1.0f));
    t2->SetText("Iron\nOre");
    Frame();
    ExpectVec(Pos(line), {100.0f - 15.6f, 50.0f - 3.9f, 0.0f});
    ExpectVec(Scale(line), glm::vec3(0.65f));
}

TEST_F(UiComponentsTest, ScrollerSpringsBackClampsAndCoasts)
{
    GameObject* go = Element("scroll");
    CPanuScroller* s = go->AddComponent<CPanuScroller>();
    s->Min = {0.0f, 0.0f};
    s->Max = {100.0f, 0.0f};
    s->Mode = CPanuScroller::ElasticMode::Spring;

    // left at rest 50 past the bound: 12.7 back on the first frame, 0.04 off after eight, then on it
    s->Position = {150.0f, 0.0f, 0.0f};
    s->UpdateDelta();
    // A distance d is pulled back by d to the power 0.65. For 50 that is about 12.7, which leaves
    // the position near 137.3.
    EXPECT_NEAR(s->Position.x, 100.0f + 50.0f - 50.0f * std::pow(50.0f, -0.35f), 1e-3f);
    EXPECT_NEAR(150.0f - s->Position.x, 12.7f, 0.05f);
    for (int i = 0; i < 7; ++i)
        s->UpdateDelta();
    EXPECT_NEAR(s->Position.x - 100.0f, 0.04f, 0.01f);
    // From 0.04 off, the same pull would overshoot the bound, yet this step ends exactly on it.
    s->UpdateDelta();
    EXPECT_FLOAT_EQ(s->Position.x, 100.0f);
    // 0.5 past a bound with no room inside it: it ends alternating about 0.138 to either side
    s->Min.x = 100.0f;
    s->Position = {100.5f, 0.0f, 0.0f};
    // Below a distance of 1 the pull is larger than the distance itself. 0.5 is pulled by about
    // 0.64 and lands 0.14 beyond the bound; 0.138 is pulled by about 0.276 and so crosses to the
    // same distance on the other side, step after step.
    for (int i = 0; i < 6; ++i)
    {
        s->UpdateDelta();
        EXPECT_NEAR(std::abs(s->Position.x - 100.0f), 0.138f, 0.002f);
        EXPECT_EQ(s->Position.x < 100.0f, i % 2 == 0) << s->Position.x;
    }
    // overshooting into a range with room, it stays where it lands
    s->Min.x = 0.0f;
    s->Position = {100.5f, 0.0f, 0.0f};
    s->UpdateDelta();
    // 100.5 less about 0.64 is roughly 99.86, which lies inside 0 to 100, so the next step finds
    // nothing to pull.
    const float landed = s->Position.x;
    EXPECT_LT(landed, 100.0f);
    s->UpdateDelta();
    EXPECT_FLOAT_EQ(s->Position.x, landed);
    // held by a finger, nothing is pulled back
    s->Position = {150.0f, 0.0f, 0.0f};
    Input::TouchDown(1, {10.0f, 10.0f});
    // A frame has to take in the touch before UpdateDelta can see the finger.
    Frame();
    s->UpdateDelta();
    EXPECT_FLOAT_EQ(s->Position.x, 150.0f);
    Input::TouchUp(1);
    Frame();
    Frame();

    // clamp: a drag past the bound never shows
    s->Mode = CPanuScroller::ElasticMode::Clamp;
    s->Position = {90.0f, 0.0f, 0.0f};
    PointerEventData d;
    s->OnBeginDrag(d);
    d.m_Delta = {30.0f, 0.0f};
    s->OnDrag(d);
    s->UpdateDelta();
    // 90 + 30 would be 120; the step that applies the drag also cuts it to the maximum.
    EXPECT_FLOAT_EQ(s->Position.x, 100.0f);

    // a drag let go with (20, 0) pending coasts 20, 18, 16.2 ... and stops at 0.01
    s->Min = {-1000.0f, 0.0f};
    s->Max = {1000.0f, 0.0f};
    s->ElasticPower = 0.9f;
    s->Position = {0.0f, 0.0f, 0.0f};
    // The event still carries the (30, 0) of the previous drag. The first coasting step of 20
    // shows that beginning a drag adds none of it.
    s->OnBeginDrag(d);
    d.m_Delta = {20.0f, 0.0f};
    s->OnEndDrag(d);
    std::vector<float> steps;
    float last = 0.0f;
    // The first step runs whatever IsScroll says. A power of 20 shrinking by 0.9 a step passes
    // below 0.01 after 73 steps, well within the cap of 200.
    for (int i = 0; i < 200 && (i == 0 || s->IsScroll()); ++i)
    {
        s->UpdateDelta();
        steps.push_back(s->Position.x - last);
        last = s->Position.x;
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 20.0f, 1e-4f);
    EXPECT_NEAR(steps[1], 18.0f, 1e-4f);
    EXPECT_NEAR(steps[2], 16.2f, 1e-4f);
    EXPECT_FALSE(s->IsScroll());
    EXPECT_EQ(s->GetPower(), glm::vec3(0.0f));
    // The power is cut off near 0.01 and set to zero, so no tail of ever smaller moves follows.
    EXPECT_GT(steps.back(), 0.01f * 0.9f);
    const float rest = s->Position.x;
    s->UpdateDelta();
    EXPECT_FLOAT_EQ(s->Position.x, rest);
    // without raycasts the drag moves nothing
    s->blocksRaycasts = false;
    s->OnBeginDrag(d);
    s->OnDrag(d);
    s->UpdateDelta();
    EXPECT_FLOAT_EQ(s->Position.x, rest);
}

// Alphas of a mesh of one quad a character, as the zero padding leaves them (1 full, 0.5 dimmed).
std::vector<float> Padded(CTextEffectZeroPadding* z, Text* text, const std::string& s, size_t quads)
{
    text->SetText(s);
    // The vertices keep their default colour, whose alpha is 1, so a lower alpha afterwards is the
    // component's doing.
    std::vector<UIVertex> v(quads * 6);
    z->ModifyMesh(*text, v);
    std::vector<float> alphas;
    for (size_t q = 0; q < quads; ++q)
    {
        for (size_t k = 1; k < 6; ++k)
            EXPECT_EQ(v[q * 6 + k].color.a, v[q * 6].color.a) << "a quad's six vertices alike";
        // A dimmed alpha is 127/255, not quite 0.5. Turning it back into its byte and dividing by
        // 254 gives exactly 0.5, which the cases can compare with ==. Full alpha is picked out
        // first, since 255/254 is not 1.
        alphas.push_back(v[q * 6].color.a == 1.0f ? 1.0f : std::round(v[q * 6].color.a * 255.0f) / 254.0f);
    }
    return alphas;
}

TEST_F(UiComponentsTest, ZeroPaddingDimsTheLeadingZerosOnly)
{
    GameObject* go = Element("number");
    Text* text = go->AddComponent<Text>();
    CTextEffectZeroPadding* z = go->AddComponent<CTextEffectZeroPadding>();
    struct Case
    {
        std::string text;
        bool shadow;
        std::vector<float> alphas;
    };
    // Zeros are dimmed from the left until another character comes, and the last character stays
    // full, so 000 keeps its final zero. 0.5 stops at the point, and -05 starts with a minus and
    // dims nothing. With the shadow on, the mesh holds the text twice: 07 then has four quads, and
    // the zero is dimmed in both copies.
    for (const Case& c : {Case{"0", false, {1}}, Case{"007", false, {0.5f, 0.5f, 1}}, Case{"100", false, {1, 1, 1}},
                          Case{"0.5", false, {0.5f, 1, 1}}, Case{"000", false, {0.5f, 0.5f, 1}},
                          Case{"-05", false, {1, 1, 1}},
                          Case{"07", true, {0.5f, 1, 0.5f, 1}}, Case{"07", false, {0.5f, 1}}})
    {
        SCOPED_TRACE(c.text);
        z->m_bShadow = c.shadow;
        EXPECT_EQ(Padded(z, text, c.text, c.alphas.size()), c.alphas);
    }
    // 255 becomes 127
    text->SetText("05");
    std::vector<UIVertex> v(12);
    z->m_bShadow = false;
    z->ModifyMesh(*text, v);
    EXPECT_FLOAT_EQ(v[0].color.a, 127.0f / 255.0f);

    // quads that do not follow the characters (a space draws none): left as they are, logged once
    EXPECT_FALSE(z->HasLoggedMismatch());
    // Three characters but only two quads: a quad can no longer be matched to its character, so
    // even the leading zero stays full.
    EXPECT_EQ(Padded(z, text, "0 7", 2), (std::vector<float>{1, 1}));
    EXPECT_TRUE(z->HasLoggedMismatch());
    EXPECT_EQ(Padded(z, text, "00 7", 3), (std::vector<float>{1, 1, 1}));
}

} // namespace

namespace
{
// Layouts set these components' values in content files.
TEST(UiComponentsContentTest, LayoutsSetTheirValues)
{
    // There is no fixture here, so the types are registered by hand before the registry is asked
    // to create them.
    RegisterHudComponents();
    std::string error;
    auto sc = engine::ComponentRegistry::Create(
        "CPanuScroller", nlohmann::json::parse(R"({"mode": "spring", "min": [-5, -6], "max": [7, 8], "elasticPower": 0.8})"),
        error);
    ASSERT_NE(sc, nullptr) << error;
    const auto* s = dynamic_cast<CPanuScroller*>(sc.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Mode, CPanuScroller::ElasticMode::Spring);
    EXPECT_EQ(s->Min, glm::vec2(-5, -6));
    EXPECT_EQ(s->Max, glm::vec2(7, 8));
    EXPECT_FLOAT_EQ(s->ElasticPower, 0.8f);
    // An unknown mode is refused, not replaced by a default: nothing is created and the error
    // names the word.
    EXPECT_EQ(engine::ComponentRegistry::Create("CPanuScroller", nlohmann::json::parse(R"({"mode": "bounce"})"), error),
              nullptr);
    EXPECT_NE(error.find("bounce"), std::string::npos);
    auto bl = engine::ComponentRegistry::Create(
        "CPanuImageBlink", nlohmann::json::parse(R"({"endColor": [1, 0, 0, 1], "curve": [[0, 0], [0.5, 1]]})"), error);
    ASSERT_NE(bl, nullptr) << error;
    const auto* b = dynamic_cast<CPanuImageBlink*>(bl.get());
    // Keys are read as time first, then value: times 0 and 0.5 give a length of 0.5, not the 1 of
    // the values.
    EXPECT_FLOAT_EQ(b->m_Curve.Length(), 0.5f);
    EXPECT_EQ(b->m_EndColor, glm::vec4(1, 0, 0, 1));
    for (const char* name : {"CPanuLanguageAutoAdjust", "CPanuPlatformOffset", "CTextEffectMultiLineAutoAdjust",
                             "CTextEffectZeroPadding"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
}
} // namespace
