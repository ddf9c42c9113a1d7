/*
 * Checks the pad helpers for menus: stepping a cursor, scrolling a list through a window, sizing a
 * scroll bar and driving a drop-down. Tests write the pad record themselves, call the helper as a
 * menu would each frame, and compare cursor, window offset and return value. The trigger holds
 * fresh presses and rep the held repeats, and much of the behaviour turns on that difference: at
 * the end of a clipped list a repeat stops, while a fresh press wraps. Page scrolls and the
 * drop-down run over several frames, so there the helper calls alternate with Frame.
 */
#include "HudFixture.h"
#include "anim/CMotGfx.h"
#include "core/CInputManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndHelper.h"
#include "hud/CPanuUtil.h"

#include <functional>
#include <optional>

using namespace engine;
using LC = CGIndHelper::CListCursor;

namespace
{
// The cursor helpers read an input manager that reads no device: the test writes its pad record.
class CursorHelperTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Input = GameObject::Create("InputManager", m_Scene)->AddComponent<CInputManager>();
        // Disabled, the manager does not update and leaves the record written by Pad as it is.
        m_Input->SetEnabled(false);
    }
    // This frame's pad: what went down (trigger) and what repeats (a press repeats at once).
    void Pad(ePAD trigger, ePAD rep)
    {
        m_Input->m_Pad.trigger = trigger;
        // A fresh press is added to the repeats, since the single steps read rep and use trigger
        // only to tell a new press from a held one.
        m_Input->m_Pad.rep = rep | trigger;
    }
    void Release() { Pad(ePAD::NONE, ePAD::NONE); }
    CInputManager* m_Input = nullptr;
};

// One frame of input and what the cursor shows after it.
struct Step
{
    ePAD trigger;
    ePAD rep;
    bool changed;
    int cursor;
};

TEST_F(CursorHelperTest, CursorStepsPageJumpsAndRankLookups)
{
    const ePAD D = ePAD::DOWN, U = ePAD::UP, N = ePAD::NONE, RD = ePAD::R_DOWN, RU = ePAD::R_UP;
    struct Case
    {
        const char* what;
        int start, min, max;
        bool clip;
        bool page; // UpdateUpDownPageCursor with a page of 11, else UpdateUpDownCursor
        eSoundID se;
        std::vector<Step> steps;
    };
    // Where max is below min the range shrinks to min: from 5, DOWN lands on 3 and reports a
    // change, and the next DOWN wraps 3 onto itself and reports none. Page jumps clamp first and
    // wrap only from the end: 22 + 11 = 33 becomes 30, and one more jump gives 0. Upwards, 5 - 11
    // becomes 0, and the next jump gives 30.
    const Case cases[] = {
        {"clip: a held DOWN stops at the end, a fresh press wraps",
         2, 0, 2, true, false, eSoundID::CURSOR,
         {{N, D, false, 2}, {N, D, false, 2}, {D, D, true, 0}, {N, D, true, 1}}},
        {"clip: a held UP stops at the top, a fresh one wraps to the end",
         1, 0, 2, true, false, eSoundID::CURSOR, {{N, U, true, 0}, {N, U, false, 0}, {U, U, true, 2}}},
        {"no clip: held repeats cycle", 2, 0, 2, false, false, eSoundID::CURSOR,
         {{N, D, true, 0}, {N, D, true, 1}, {N, D, true, 2}, {N, D, true, 0}}},
        {"minus before plus", 1, 0, 2, false, false, eSoundID::CURSOR, {{U | D, U | D, true, 0}}},
        {"max below min counts as min", 5, 3, 1, false, false, eSoundID::CURSOR, {{D, D, true, 3}, {D, D, false, 3}}},
        {"silent steps still report the change", 0, 0, 4, false, false, eSoundID::NONE, {{D, D, true, 1}}},
        {"nothing pressed", 1, 0, 2, false, false, eSoundID::CURSOR, {{N, N, false, 1}}},
        {"page down: 11, 22, 30, then round to 0", 0, 0, 30, false, true, eSoundID::CURSOR,
         {{RD, N, true, 11}, {RD, N, true, 22}, {RD, N, true, 30}, {RD, N, true, 0}}},
        {"page up: to the top, then round to the end", 5, 0, 30, false, true, eSoundID::CURSOR,
         {{RU, N, true, 0}, {RU, N, true, 30}}},
        {"page jumps take no repeats", 5, 0, 30, false, true, eSoundID::CURSOR, {{N, RD, false, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cursor is passed by reference and carried through the steps, so each expected value
        // builds on the one before.
        int cursor = c.start;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& s = c.steps[i];
            Pad(s.trigger, s.rep);
            const bool changed = c.page ? CGIndHelper::UpdateUpDownPageCursor(cursor, c.min, c.max, 11, c.se)
                                        : CGIndHelper::UpdateUpDownCursor(cursor, c.min, c.max, c.se, c.clip);
            EXPECT_EQ(changed, s.changed) << "step " << i;
            EXPECT_EQ(cursor, s.cursor) << "step " << i;
        }
    }
    // left and right step the same way
    int cursor = 0;
    // A fresh LEFT at 0 wraps to 3 although clipping is on.
    Pad(ePAD::LEFT, ePAD::LEFT);
    EXPECT_TRUE(CGIndHelper::UpdateLeftRightCursor(cursor, 0, 3, eSoundID::CURSOR, true));
    EXPECT_EQ(cursor, 3);

    std::vector<std::shared_ptr<Sprite>> six(6, std::make_shared<Sprite>()), seven(7);
    // The vector starts with null pointers; distinct sprites are needed so that the checks below
    // can tell which index was returned.
    for (auto& s : seven)
        s = std::make_shared<Sprite>();
    // Six sprites are too few and give null even for a valid rank. Ranks are matched by exact case
    // and in full, S being the first of seven and F the last.
    EXPECT_EQ(CGIndHelper::GetRankSprite(six, "S"), nullptr);
    EXPECT_EQ(CGIndHelper::GetRankSprite(seven, "s"), nullptr);
    EXPECT_EQ(CGIndHelper::GetRankSprite(seven, "SS"), nullptr);
    EXPECT_EQ(CGIndHelper::GetRankSprite(seven, "F"), seven[6]);
    EXPECT_EQ(CGIndHelper::GetRankSprite(seven, "S"), seven[0]);
}

TEST_F(CursorHelperTest, ListCursorPlacesStepsAndPages)
{
    LC lc;
    lc.Init(5, 20, eSoundID::CURSOR);
    // SetCursor puts the entry on the top row of the window when it can. With 20 entries and 5
    // rows the offset ends at 20 - 5 = 15, so 18 lands on row 3, while 4 gets offset 4 and row 0.
    lc.SetCursor(18);
    EXPECT_EQ(lc.GetDispCursor(), 3);
    EXPECT_EQ(lc.GetOffset(), 15);
    lc.SetCursor(4);
    EXPECT_EQ(lc.GetDispCursor(), 0);
    EXPECT_EQ(lc.GetOffset(), 4);

    // single steps: the window follows at its last row, and a held DOWN stops at the list's end
    lc.SetCursor(19);
    Pad(ePAD::NONE, ePAD::DOWN);
    EXPECT_FALSE(lc.Update());
    EXPECT_EQ(lc.GetCursor(), 19);
    // The repeat alone was refused at 19; with the trigger set the cursor goes round to 0.
    Pad(ePAD::DOWN, ePAD::DOWN);
    EXPECT_TRUE(lc.Update());
    EXPECT_EQ(lc.GetCursor(), 0);
    Pad(ePAD::NONE, ePAD::UP);
    EXPECT_FALSE(lc.Update()) << "a held UP at the top stays";
    Pad(ePAD::UP, ePAD::UP);
    EXPECT_TRUE(lc.Update());
    // The wrap upwards lands on entry 19, which is offset 15 plus row 4.
    EXPECT_EQ(lc.GetDispCursor(), 4);
    EXPECT_EQ(lc.GetOffset(), 15);

    // a page scroll of one full window takes 16 ticks; unclamped, the cursor keeps its row
    auto page = [&](ePAD p) {
        Pad(p, ePAD::NONE);
        // Update tells whether the press started a scroll. The pad is released straight after, or
        // the updates in the loop would read the same press again.
        const bool began = lc.Update();
        Release();
        int ticks = 0;
        while (lc.IsPageScroll() && ticks < 100)
        {
            // The scroll moves on through Update while Frame advances the time, so each tick needs
            // both; the cap keeps an endless scroll from hanging the test.
            Frame();
            lc.Update();
            ++ticks;
        }
        // -1 marks a press that started nothing, which keeps it apart from a scroll of 0 ticks.
        return began ? ticks : -1;
    };
    lc.Init(5, 20, eSoundID::CURSOR);
    lc.SetCursor(2); // row 0, offset 2
    Pad(ePAD::NONE, ePAD::DOWN);
    lc.Update(); // row 1
    EXPECT_EQ(page(ePAD::R_DOWN), 16);
    EXPECT_EQ(lc.GetOffset(), 7);
    EXPECT_EQ(lc.GetDispCursor(), 1);
    // The offset goes 2, 7, 12 in full pages of 5. The next page would reach 17 and is held at 15,
    // so it travels only 3 rows: 16 x 3 / 5 = 9.6, which takes 10 ticks.
    EXPECT_EQ(page(ePAD::R_DOWN), 16);
    EXPECT_EQ(lc.GetOffset(), 12);
    EXPECT_EQ(lc.GetDispCursor(), 1);
    // clamped at the end: the last row of the last page, 3 rows of travel in 48 / 5 ticks
    EXPECT_EQ(page(ePAD::R_DOWN), 10);
    EXPECT_EQ(lc.GetOffset(), 15);
    EXPECT_EQ(lc.GetDispCursor(), 4);
    EXPECT_EQ(page(ePAD::R_DOWN), -1) << "nothing below the last row";
    // clamped at the top: row 0
    lc.SetCursor(3); // row 0, offset 3
    Pad(ePAD::NONE, ePAD::DOWN);
    lc.Update();
    lc.Update(); // row 2
    // From offset 3 a full page up would reach -2, so the offset stops at 0 and the cursor goes
    // from row 2 to row 0 instead of keeping its row.
    EXPECT_GT(page(ePAD::R_UP), 0);
    EXPECT_EQ(lc.GetOffset(), 0);
    EXPECT_EQ(lc.GetDispCursor(), 0);
    EXPECT_EQ(page(ePAD::R_UP), -1) << "nothing above the first row";

    // one entry: nothing moves
    lc.Init(5, 1, eSoundID::CURSOR);
    for (ePAD p : {ePAD::DOWN, ePAD::UP, ePAD::R_DOWN, ePAD::R_UP})
    {
        // Set as trigger and repeat at once, the press could wrap, but with one entry it would
        // come back to 0, so no change is reported.
        Pad(p, p);
        EXPECT_FALSE(lc.Update());
        EXPECT_EQ(lc.GetCursor(), 0);
    }
}

TEST_F(CursorHelperTest, ListShorterThanItsWindowShrinksTheWindow)
{
    LC lc;
    lc.Init(5, 3, eSoundID::CURSOR);
    EXPECT_EQ(lc.GetDispNum(), 3);
    std::vector<int> seen;
    Pad(ePAD::DOWN, ePAD::DOWN);
    // DOWN held as a fresh press over three entries goes 1, 2, round to 0, then 1; with the window
    // cut to 3 rows the offset has nowhere to move.
    for (int i = 0; i < 4; ++i)
    {
        lc.Update();
        seen.push_back(lc.GetCursor());
        EXPECT_EQ(lc.GetOffset(), 0) << "the whole list is in view";
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // From entry 1 the first UP gives 0 and the second wraps to 2.
    Pad(ePAD::UP, ePAD::UP);
    lc.Update();
    lc.Update();
    EXPECT_EQ(lc.GetCursor(), 2) << "up from the top wraps to the last entry, not past it";
    EXPECT_EQ(lc.GetOffset(), 0);
    // Placed at the top of the window, entry 1 would need offset 1, but the largest offset is 3 -
    // 3 = 0, so the cursor row takes it up.
    lc.SetCursor(1);
    EXPECT_EQ(lc.GetOffset(), 0);
    EXPECT_EQ(lc.GetDispCursor(), 1);
}

TEST_F(CursorHelperTest, ScrollBarShortensTheThumbAndFollowsTheOffset)
{
    CMotGfx* mg = GameObject::Create("bar", m_Scene)->AddComponent<CMotGfx>();
    auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
    auto atlas = std::make_unique<CMotGfx::CTextureAtlas>();
    atlas->m_Name = "thumb";
    // The height of 100 is what the thumb's length and free travel are worked out from.
    atlas->m_Size = {10.0f, 100.0f};
    bank->m_TextureAtlasList.push_back(std::move(atlas));
    mg->m_TextureAtlasBnk.push_back(std::move(bank));
    auto node = std::make_unique<CMotGfx::CMotGfxNode>();
    node->m_Name = "thumb_node";
    node->m_Param.m_AtlasName = "thumb";
    node->m_Scale = glm::vec3(1.0f);
    mg->m_NodeList.push_back(std::move(node));
    mg->m_TextureAtlasHashList.clear(); // built by hand after the set-up: found through the banks
    // The node is owned through a unique_ptr in the list, so this pointer stays valid for the rest
    // of the test.
    CMotGfx::CMotGfxNode* n = mg->GetNodeFromName("thumb_node");
    ASSERT_NE(n, nullptr);

    LC lc;
    lc.Init(5, 25, eSoundID::NONE);
    lc.SetCursor(10); // offset 10 of 20
    // rate (25 - 5) / 40 x 0.8 = 0.4: the thumb keeps 60 %, and half its free travel is taken
    lc.UpdateScrollBar(mg, "thumb_node", 5, 40, 0.8f);
    EXPECT_FLOAT_EQ(n->m_Scale.y, 0.6f);
    // The free travel is 100 - 60 = 40 over 20 possible offsets, so offset 10 puts the thumb at
    // 20.
    EXPECT_FLOAT_EQ(n->m_Pos.y, 10.0f * (100.0f - 60.0f) / 20.0f);
    EXPECT_TRUE(n->m_bDirty);
    // a list that fits changes nothing
    n->m_Scale = glm::vec3(1.0f);
    n->m_Pos = glm::vec3(0.0f);
    // With 25 rows in view for 25 entries there is nothing to scroll, so the values reset above
    // must come back untouched.
    lc.UpdateScrollBar(mg, "thumb_node", 25, 40, 0.8f);
    EXPECT_FLOAT_EQ(n->m_Scale.y, 1.0f);
    EXPECT_FLOAT_EQ(n->m_Pos.y, 0.0f);
}

// The drop-down's pad control, on a list of three made the way engine/ui makes its rows.
TEST_F(CursorHelperTest, DropDownFromThePadPicksOrCancels)
{
    // Fixes the screen size before the canvas is laid out, so the layout does not depend on an
    // earlier test.
    Screen::SetResolution(1280, 720, false);
    Canvas* canvas = GameObject::Create("canvas", m_Scene)->AddComponent<Canvas>();
    canvas->Layout();
    GameObject::Create("events", m_Scene)->AddComponent<EventSystem>();
    auto rect = [](const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->m_AnchorMin = rt->m_AnchorMax = anchor;
        rt->m_SizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return go;
    };
    GameObject* ddo = rect("mode", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40});
    ddo->AddComponent<Image>();
    Dropdown* dd = ddo->AddComponent<Dropdown>();
    dd->m_Options = {"Easy", "Normal", "Hard"};
    rect("label", &ddo->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40})->AddComponent<Text>();
    // The list with its single item is the pattern from which the drop-down makes a row for each
    // option.
    GameObject* list = rect("list", &ddo->GetTransform(), {0.5f, 0.5f}, {0, -40}, {200, 120});
    GameObject* item = rect("item", &list->GetTransform(), {0.5f, 1.0f}, {0, -20}, {200, 40});
    item->AddComponent<Image>();
    item->AddComponent<Button>();
    rect("item_label", &item->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40})->AddComponent<Text>();
    Frame();

    struct Case
    {
        std::vector<ePAD> presses; // after the two frames the list takes to build
        int value;
        bool confirmed;
    };
    const ePAD A = CInputManager::GetOK(), B = CInputManager::GetCANCEL();
    // The list opens on value 1. Steps stop at the ends: two DOWNs give 2 and two UPs give 0,
    // where wrapping would have led back round to 0 and 2. Cancel after a DOWN gives back the
    // start value 1.
    for (const Case& c : {Case{{ePAD::DOWN, ePAD::DOWN, A}, 2, true}, Case{{ePAD::DOWN, B}, 1, false},
                          Case{{A}, 1, true}, Case{{ePAD::UP, ePAD::UP, A}, 0, true}})
    {
        SCOPED_TRACE(c.presses.size());
        // Starts from 0, so that the value 1 checked below can only have come from opening the
        // list.
        dd->SetValueWithoutNotify(0);
        int step = 0;
        std::optional<std::pair<int, bool>> finished;
        auto run = [&] {
            // The helper keeps its progress in step, which must live across the calls and start at
            // 0 for each case. The callback fills finished, so an empty optional means the list is
            // still in use.
            CPanuUtil::CursorDropDown(*dd, step, 1, [&](int v, bool ok) { finished = std::make_pair(v, ok); });
            Frame();
        };
        Release();
        for (int i = 0; i < 3; ++i)
            run(); // 0 opens the list on the start value, 1 and 2 wait
        ASSERT_TRUE(dd->IsExpanded());
        ASSERT_EQ(dd->GetValue(), 1);
        for (ePAD p : c.presses)
        {
            // The press lasts for one call and one frame, then is cleared, so each entry of the
            // case counts once.
            Pad(p, p);
            run();
            Release();
        }
        // The callback may come some frames after the last press, so a few more are allowed before
        // the check.
        for (int i = 0; i < 5 && !finished; ++i)
            run();
        ASSERT_TRUE(finished.has_value());
        EXPECT_EQ(finished->first, c.value);
        EXPECT_EQ(finished->second, c.confirmed);
        EXPECT_EQ(dd->GetValue(), c.value);
        EXPECT_FALSE(dd->IsExpanded());
        // The helper does not reset step: it rests at 5 after a pick and at 15 after a cancel,
        // which is why each case declares its own.
        EXPECT_EQ(step, c.confirmed ? 5 : 15) << "the step stays for the caller";
    }
}

} // namespace
