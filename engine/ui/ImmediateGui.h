#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Texture;
struct UIDrawList;

// A small immediate-mode UI for developer tools: what is called in a frame is drawn that frame
// over the canvases, and answers the touches (or the mouse) of that frame. Its space is screen
// pixels with the origin at the top-left corner and y down. The calls of a frame fill one draw list,
// started again by the first call of the next frame, so a tool that stops calling stops drawing.
namespace Gui
{
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A finger that moves further than this from where it went down drags; one that does not taps.
constexpr float TAP_SLOP = 8.0f;
// The strip at the right of a scroll view that holds its bar.
constexpr float SCROLLBAR_WIDTH = 16.0f;

// Shows the part of `view` (content coordinates) at `scroll` inside `position` until
// EndScrollView: what is drawn in between is moved by the scroll and cut to `position`. A drag
// inside scrolls the content with the finger, a drag on the bar at its right edge moves the
// bar. Returns the scroll position, kept within the content.
glm::vec2 BeginScrollView(const Rect& position, glm::vec2 scroll, const Rect& view);
void EndScrollView();

// One column of rows of equal height filling `position`, the row `selected` highlighted (-1:
// none). Returns the row tapped this frame, else `selected`.
int SelectionGrid(const Rect& position, int selected, const std::vector<std::string>& labels);
// Whether the last SelectionGrid call was tapped (also on the row it had selected).
bool WasGridTapped();

// A textured rectangle on the screen; `source` is the part of the texture in texture coordinates
// (0..1, origin at the bottom-left), tinted by color. A null texture is plain white.
void DrawTexture(const Rect& screen, const std::shared_ptr<Texture>& texture, const Rect& source,
                 const glm::vec4& color);

// This frame's drawing (screen pixels, origin bottom-left, as the UI draws).
const UIDrawList& FrameDrawList();
// Whether screenPoint (the touches' space: origin bottom-left, y up) is on a scroll view or a
// grid drawn this frame or the one before: touches that begin there are the tool's, not the
// canvases'.
bool IsOver(glm::vec2 screenPoint);
// Forgets every press and the drawing (tests, and a world that starts again).
void Reset();
} // namespace Gui

} // namespace engine
