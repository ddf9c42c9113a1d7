#pragma once

namespace engine
{

// The current resolution in pixels. The window sets it when it opens and when it
// changes size; without a window (headless) it is 1280 x 720 until set.
namespace Screen
{
constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;

int Width();
int Height();
bool IsFullScreen();
// Sizes below 1 are raised to 1. Resizes the window when one is open.
void SetResolution(int width, int height, bool fullscreen);

// Called by the window with its drawable size; changes no window.
void OnWindowResized(int width, int height);

// The largest rectangle of a picture's aspect centred in an area (bars on two sides when the
// aspects differ): where a frame is shown in a window, and where window input lands on it.
struct Rect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};
Rect FitAspect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
} // namespace Screen

} // namespace engine
