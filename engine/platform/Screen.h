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
}

} // namespace engine
