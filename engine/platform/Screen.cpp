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
}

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

    void OnWindowResized(int width, int height)
    {
        s_Width.store(std::max(width, 1));
        s_Height.store(std::max(height, 1));
    }
}

} // namespace engine
