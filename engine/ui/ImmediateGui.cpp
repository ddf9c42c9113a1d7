/*
 * Runs an immediate-mode GUI: callers issue their controls anew each frame, and a control adds its
 * triangles and reads the frame's touches within the same call. Sync notices a new frame by its
 * number, clears the draw list and sorts the touches into lasting presses and one-frame taps. Open
 * scroll views form a stack whose last offset shifts the controls inside, so begin and end calls
 * must pair up. GUI space runs downward from the top of the screen, and positions are flipped when
 * they become vertices or clips.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/base/Utf.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>

namespace engine::Gui
{

namespace
{
struct Press
{
    int m_Finger = 0;
    glm::vec2 m_Start{0.0f}; // GUI space
    glm::vec2 m_Pos{0.0f};
    glm::vec2 m_Delta{0.0f}; // since the frame before
    bool m_bMoved = false;   // went further than TAP_SLOP: a drag, never a tap
    bool m_bNew = true;      // began this frame, not yet claimed by a scroll view
    int m_View = -1;         // the scroll view (call order in its frame) it began on
    bool m_bBar = false;     // began on that view's bar
};

struct View
{
    Rect m_Position;
    glm::vec2 m_Offset{0.0f}; // content to GUI space
};

struct State
{
    int64_t m_Frame = -1;
    UIDrawList m_List;
    std::vector<Press> m_Presses;
    std::vector<glm::vec2> m_Taps; // GUI points of the touches that tapped this frame
    std::vector<View> m_Views;     // open scroll views, innermost last
    int m_ViewCount = 0;           // scroll views begun this frame
    bool m_bGridTapped = false;    // the last grid took a tap
    std::vector<Rect> m_Areas, m_LastAreas;
};

State& S()
{
    static State s;
    return s;
}

glm::vec2 ToGui(glm::vec2 screen)
{
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

// The first call of a frame starts its drawing and reads its touches.
void Sync()
{
    State& s = S();
    const int64_t now = Time::FrameCount();
    if (s.m_Frame == now)
        return;
    s.m_Frame = now;
    s.m_List.Clear();
    // The old areas are kept because IsOver may be asked before this frame's controls have all
    // been called.
    s.m_LastAreas = std::move(s.m_Areas);
    // A moved-from vector is valid but not sure to be empty, so it is cleared.
    s.m_Areas.clear();
    s.m_Views.clear();
    s.m_ViewCount = 0;
    s.m_Taps.clear();
    const std::vector<Touch>& touches = Input::GetTouches();
    // A finger that vanished without an end is dropped here and makes no tap.
    std::erase_if(s.m_Presses, [&](const Press& p) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.m_Finger; });
    });
    for (const Touch& t : touches)
    {
        const glm::vec2 gp = ToGui(t.position);
        auto it = std::find_if(s.m_Presses.begin(), s.m_Presses.end(),
                               [&](const Press& p) { return p.m_Finger == t.fingerId; });
        if (t.phase == TouchPhase::Began)
        {
            if (it != s.m_Presses.end())
                s.m_Presses.erase(it);
            Press p;
            p.m_Finger = t.fingerId;
            p.m_Start = p.m_Pos = gp;
            s.m_Presses.push_back(p);
            continue;
        }
        if (it == s.m_Presses.end())
            continue;
        // A press counts as new only in the frame it began, which is the one chance for a scroll
        // view to claim it.
        it->m_bNew = false;
        it->m_Delta = gp - it->m_Pos;
        it->m_Pos = gp;
        // The flag stays set, so a finger that wanders off and comes back to its start still makes
        // no tap.
        if (glm::length(gp - it->m_Start) > TAP_SLOP)
            it->m_bMoved = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        {
            if (t.phase == TouchPhase::Ended && !it->m_bMoved)
                s.m_Taps.push_back(gp);
            // The press is gone before this frame's controls look at it, so a tap has to be kept
            // separately as a bare point.
            s.m_Presses.erase(it);
        }
    }
}

glm::vec2 Offset()
{
    const State& s = S();
    // Each view's offset already includes those of the views around it, so the innermost one is
    // enough.
    return s.m_Views.empty() ? glm::vec2(0.0f) : s.m_Views.back().m_Offset;
}

UIVertex Vertex(glm::vec2 gui, glm::vec2 uv, const glm::vec4& color)
{
    UIVertex v;
    v.position = glm::vec3(gui.x, static_cast<float>(Screen::Height()) - gui.y, 0.0f);
    v.uv = uv;
    v.color = color;
    return v;
}

// r in GUI space; uv0 at the rectangle's bottom-left corner, uv1 at its top-right.
void Quad(const Rect& r, const std::shared_ptr<Texture>& texture, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color)
{
    const UIVertex bl = Vertex({r.x, r.y + r.height}, uv0, color);
    const UIVertex tl = Vertex({r.x, r.y}, {uv0.x, uv1.y}, color);
    const UIVertex tr = Vertex({r.x + r.width, r.y}, uv1, color);
    const UIVertex br = Vertex({r.x + r.width, r.y + r.height}, {uv1.x, uv0.y}, color);
    S().m_List.AddTriangle(texture, bl, tl, tr);
    S().m_List.AddTriangle(texture, bl, tr, br);
}

void Fill(const Rect& r, const glm::vec4& color)
{
    Quad(r, nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

// A line of text in the UI's first font, scaled to fit height, from (x, top).
void Label(const std::string& text, float x, float top, float height, const glm::vec4& color)
{
    const UIFontSource& src = Text::GetFontSource();
    if (!src.m_Glyph || src.m_LineHeight <= 0.0f)
        return;
    const std::shared_ptr<Texture> tex = src.m_Texture ? src.m_Texture(0) : nullptr;
    // Text is shrunk but never enlarged: a line height of 40 in a height of 20 gives scale 0.5,
    // while in a height of 60 it keeps its size and sits 10 below the top.
    const float s = std::min(1.0f, height / src.m_LineHeight);
    const float baseTop = top + (height - src.m_LineHeight * s) * 0.5f;
    float penX = x;
    for (char16_t c : Utf8ToUtf16(text))
    {
        UIGlyph g;
        if (!src.m_Glyph(0, c, g))
            continue;
        // A glyph without a size draws nothing but still moves the pen; a character the font lacks
        // does neither.
        if (g.m_Size.x > 0.0f && g.m_Size.y > 0.0f)
        {
            const Rect r{penX + g.m_Offset.x * s, baseTop + g.m_Offset.y * s, g.m_Size.x * s, g.m_Size.y * s};
            // the atlas is stored bottom row first
            Quad(r, tex, {g.m_UV.x, 1.0f - (g.m_UV.y + g.m_UVSize.y)}, {g.m_UV.x + g.m_UVSize.x, 1.0f - g.m_UV.y},
                 color);
        }
        penX += g.m_XAdvance * s;
    }
}

// The part of r (GUI space) inside the open scroll views.
Rect Visible(Rect r)
{
    for (const View& v : S().m_Views)
    {
        const float x0 = std::max(r.x, v.m_Position.x), y0 = std::max(r.y, v.m_Position.y);
        const float x1 = std::min(r.x + r.width, v.m_Position.x + v.m_Position.width);
        const float y1 = std::min(r.y + r.height, v.m_Position.y + v.m_Position.height);
        // Without an overlap the size becomes zero instead of negative.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return r;
}
} // namespace

// The scroll position is not stored here: the caller must keep the returned value and pass it in
// again next frame.
glm::vec2 BeginScrollView(const Rect& position, glm::vec2 scroll, const Rect& view)
{
    Sync();
    State& s = S();
    // A view is recognised from frame to frame only by its place in the call order, so that order
    // must hold while a finger is down.
    const int index = s.m_ViewCount++;
    const glm::vec2 maxScroll(std::max(0.0f, view.width - position.width),
                              std::max(0.0f, view.height - position.height));
    const bool bBar = maxScroll.y > 0.0f;
    const glm::vec2 outer = Offset();
    const Rect shown{position.x + outer.x, position.y + outer.y, position.width, position.height};
    const Rect bar{shown.x + shown.width - SCROLLBAR_WIDTH, shown.y, SCROLLBAR_WIDTH, shown.height};
    for (Press& p : s.m_Presses)
    {
        // The first view called under the finger claims the press and keeps it, even when the
        // finger later leaves the view.
        if (p.m_bNew && p.m_View < 0 && Visible(shown).Contains(p.m_Start))
        {
            p.m_View = index;
            p.m_bBar = bBar && bar.Contains(p.m_Start);
        }
        if (p.m_View != index || !p.m_bMoved)
            continue;
        // Movement on the bar is scaled up to the content: with 1000 of content in a height of
        // 200, 10 pixels of finger scroll 50.
        if (p.m_bBar)
            scroll.y += p.m_Delta.y * view.height / std::max(position.height, 1.0f);
        else
            scroll -= p.m_Delta; // the content follows the finger
    }
    // This also pulls back a scroll position left too large after the content shrank.
    scroll = glm::clamp(scroll, glm::vec2(0.0f), maxScroll);

    s.m_Areas.push_back(Visible(shown));
    Fill(shown, {0.05f, 0.05f, 0.08f, 0.8f});
    if (bBar)
    {
        const Rect track{shown.x + shown.width - SCROLLBAR_WIDTH, shown.y, SCROLLBAR_WIDTH, shown.height};
        Fill(track, {0.2f, 0.2f, 0.22f, 0.9f});
        // With 1000 of content in a height of 200 the thumb is 40 high; the minimum keeps it
        // visible for very long content.
        const float thumbH = std::max(12.0f, shown.height * position.height / view.height);
        // The thumb travels the track's height less its own: scroll 400 of at most 800 puts it 80
        // down a free 160. A bar exists only when maxScroll.y is above zero, so the division
        // holds.
        Fill({track.x + 2.0f, track.y + (shown.height - thumbH) * scroll.y / maxScroll.y, SCROLLBAR_WIDTH - 4.0f,
              thumbH},
             {0.65f, 0.65f, 0.7f, 0.95f});
    }
    const Rect clip = Visible(shown);
    // The clip goes in as screen corners, lower left first: on a screen 720 high, a top of 100 and
    // a height of 200 become y 420 to 620.
    s.m_List.PushClip({clip.x, static_cast<float>(Screen::Height()) - (clip.y + clip.height)},
                      {clip.x + clip.width, static_cast<float>(Screen::Height()) - clip.y});
    View v;
    v.m_Position = shown;
    v.m_Offset = outer + glm::vec2(position.x - view.x, position.y - view.y) - scroll;
    s.m_Views.push_back(v);
    return scroll;
}

void EndScrollView()
{
    Sync();
    State& s = S();
    // An unmatched call, or one whose view was begun in an earlier frame, finds the stack empty
    // and must not pop a clip.
    if (s.m_Views.empty())
        return;
    s.m_Views.pop_back();
    s.m_List.PopClip();
}

int SelectionGrid(const Rect& position, int selected, const std::vector<std::string>& labels)
{
    Sync();
    State& s = S();
    const glm::vec2 o = Offset();
    const Rect shown{position.x + o.x, position.y + o.y, position.width, position.height};
    // Cleared before the early return, so an empty grid does not report the tap of the grid before
    // it.
    s.m_bGridTapped = false;
    if (labels.empty())
        return selected;
    // Inside a scroll view the view has already recorded the area that can be touched.
    if (s.m_Views.empty())
        s.m_Areas.push_back(shown);
    const float rowH = shown.height / static_cast<float>(labels.size());
    const Rect visible = Visible(shown);
    s.m_bGridTapped = false;
    // Taps are tested against the visible part only, so rows scrolled out of sight cannot be
    // chosen. With rows 30 high, a tap 75 below the top picks row 2; the clamp covers the bottom
    // edge.
    for (const glm::vec2& tap : s.m_Taps)
        if (visible.Contains(tap))
        {
            selected = std::clamp(static_cast<int>((tap.y - shown.y) / rowH), 0, static_cast<int>(labels.size()) - 1);
            s.m_bGridTapped = true;
        }
    const float screenH = static_cast<float>(Screen::Height());
    for (size_t i = 0; i < labels.size(); ++i)
    {
        const Rect row{shown.x + 1.0f, shown.y + rowH * static_cast<float>(i) + 1.0f, shown.width - 2.0f, rowH - 2.0f};
        if (row.y > screenH || row.y + row.height < 0.0f || Visible(row).height <= 0.0f)
            continue; // nothing of it shows: a long list draws only its visible rows
        const bool bOn = static_cast<int>(i) == selected;
        Fill(row, bOn ? glm::vec4(0.2f, 0.45f, 0.85f, 0.95f) : glm::vec4(0.22f, 0.22f, 0.27f, 0.9f));
        Label(labels[i], row.x + 6.0f, row.y, row.height, glm::vec4(1.0f));
    }
    return selected;
}

bool WasGridTapped()
{
    // Speaks of the latest SelectionGrid call, so ask before the next grid is made.
    return S().m_bGridTapped;
}

void DrawTexture(const Rect& screen, const std::shared_ptr<Texture>& texture, const Rect& source,
                 const glm::vec4& color)
{
    Sync();
    const glm::vec2 o = Offset();
    // The source is in texture coordinates from the bottom left: x 0.25 with width 0.5 shows u
    // from 0.25 to 0.75. No area is recorded, so the picture does not keep touches from the
    // canvases.
    Quad({screen.x + o.x, screen.y + o.y, screen.width, screen.height}, texture, {source.x, source.y},
         {source.x + source.width, source.y + source.height}, color);
}

const UIDrawList& FrameDrawList()
{
    static const UIDrawList empty;
    const State& s = S();
    // If no control was called this frame, the stored list is an older frame's and must not be
    // drawn again.
    return s.m_Frame == Time::FrameCount() ? s.m_List : empty;
}

bool IsOver(glm::vec2 screenPoint)
{
    const State& s = S();
    const glm::vec2 p = ToGui(screenPoint);
    const int64_t now = Time::FrameCount();
    auto in = [&](const std::vector<Rect>& areas) {
        return std::any_of(areas.begin(), areas.end(), [&](const Rect& r) { return r.Contains(p); });
    };
    // the areas of the last frame that called, if it was this one or the one before
    if (s.m_Frame == now)
        return in(s.m_Areas) || in(s.m_LastAreas);
    return s.m_Frame == now - 1 && in(s.m_Areas);
}

void Reset()
{
    // The frame number returns to -1, so the next call syncs afresh. Fingers still down are
    // forgotten until they touch down again.
    S() = State{};
}

} // namespace engine::Gui
