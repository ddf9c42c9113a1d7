#include "engine/platform/Screen.h"

#include "engine/platform/Window.h"

#include <algorithm>
#include <atomic>

namespace engine
{

namespace
{
// Atomics: workers may read the size while the main thread changes it.
std::atomic<int> s_Width{Screen::DEFAULT_WIDTH};
std::atomic<int> s_Height{Screen::DEFAULT_HEIGHT};
std::atomic<bool> s_bFullScreen{false};
} // namespace

namespace Screen
{
int Width()
{
    return s_Width.load();
}

int Height()
{
    return s_Height.load();
}

bool IsFullScreen()
{
    return s_bFullScreen.load();
}

void SetResolution(int width, int height, bool fullscreen)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    s_Width.store(width);
    s_Height.store(height);
    s_bFullScreen.store(fullscreen);
    if (Window::IsOpen())
    {
        // The window reports its real drawable size back through OnWindowResized.
        Window::SetSize(width, height, fullscreen);
    }
}

Rect FitAspect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {0, 0, std::max(areaWidth, 0), std::max(areaHeight, 0)};
    // compare areaW / areaH with pictureW / pictureH without rounding
    const long long wide = static_cast<long long>(areaWidth) * pictureHeight;
    const long long tall = static_cast<long long>(areaHeight) * pictureWidth;
    Rect r{0, 0, areaWidth, areaHeight};
    if (wide > tall)
        r.w = static_cast<int>((static_cast<long long>(areaHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
    else if (wide < tall)
        r.h = static_cast<int>((static_cast<long long>(areaWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
    r.x = (areaWidth - r.w) / 2;
    r.y = (areaHeight - r.h) / 2;
    return r;
}

void OnWindowResized(int width, int height)
{
    s_Width.store(std::max(width, 1));
    s_Height.store(std::max(height, 1));
}
} // namespace Screen

} // namespace engine
