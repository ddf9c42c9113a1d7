/*
 * Checks the stored screen size, the fitting of a picture into a window, and a window's life from
 * opening to closing. Window and Screen are static and shared between tests, so the tests that
 * open a window hold a VideoDriver that cleans up after them. Both of those may be skipped, since
 * whether a window opens depends on the machine.
 */
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace engine;

namespace
{
// Picks SDL's video driver for one test through the environment. It must exist before
// Window::Open, as SDL reads the variable when video starts. A null driver changes nothing there
// but still gets the cleanup.
class VideoDriver
{
public:
    explicit VideoDriver(const char* driver)
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
        {
            // Copied, because setenv may invalidate the text that getenv points to.
            m_Old = old;
        }
        if (driver)
        {
            setenv("SDL_VIDEODRIVER", driver, 1);
        }
    }
    ~VideoDriver()
    {
        // Opening a window changes the screen size, so the default is put back after closing for
        // tests that expect 1280 by 720.
        Window::Close();
        Screen::SetResolution(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT, false);
        m_Old ? setenv("SDL_VIDEODRIVER", m_Old->c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> m_Old;
};
} // namespace

TEST(Screen, HeadlessResolution)
{
    ASSERT_FALSE(Window::IsOpen());
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    Screen::SetResolution(960, 540, false);
    EXPECT_EQ(Screen::Width(), 960);
    EXPECT_EQ(Screen::Height(), 540);
    // Sizes below 1 are raised to 1 on each axis.
    Screen::SetResolution(0, -3, true);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    EXPECT_TRUE(Screen::IsFullScreen());
    Screen::SetResolution(1280, 720, false);
}

TEST(Window, OpenWithoutGlFailsCleanly)
{
    VideoDriver driver("dummy");
    std::string error;
    if (Window::Open("test", 320, 240, &error))
    {
        GTEST_SKIP() << "the dummy video driver gave a GL context here";
    }
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Window::IsOpen());
    EXPECT_EQ(Window::NativeHandle(), nullptr);
    // Everything stays safe to call without a window.
    Window::Clear(0, 0, 0, 1);
    Window::SwapBuffers();
    EXPECT_TRUE(Window::PumpEvents());
    Window::Close();
}

TEST(Window, OpenPumpAndClose)
{
    VideoDriver driver(nullptr);
    std::string error;
    if (!Window::Open("test", 320, 240, &error))
    {
        GTEST_SKIP() << "no display: " << error;
    }
    ASSERT_TRUE(Window::IsOpen());
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 240);
    std::string second;
    // One window at a time: the second call fails with a message.
    EXPECT_FALSE(Window::Open("again", 320, 240, &second));
    EXPECT_FALSE(second.empty());

    Window::Clear(0.2f, 0.3f, 0.4f, 1.0f);
    Window::SwapBuffers();

    int seen = 0;
    int removed = 0;
    // The hook holds a reference to a local, so its id is kept to remove it before the test
    // returns.
    const int id = Window::AddEventHook([&seen](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT)
        {
            ++seen;
        }
    });
    const int other = Window::AddEventHook([&removed](const SDL_Event&) { ++removed; });
    // Removed before the first pump, so any count at all would mean it was still called.
    Window::RemoveEventHook(other);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    EXPECT_TRUE(Window::PumpEvents());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(removed, 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Window::PumpEvents());
    // Nothing new is queued here, so the false comes from the earlier request.
    EXPECT_FALSE(Window::PumpEvents()) << "the close request stays";
    Window::RemoveEventHook(id);
    Window::Close();
    EXPECT_FALSE(Window::IsOpen());
}

TEST(Screen, FitAspectCentresThePictureBetweenBars)
{
    using R = Screen::Rect;
    // The smaller ratio sets the scale. For 1000x400 that is 400/720, which makes the width 711
    // and leaves 289 for two bars, so the left one is 144 after rounding down.
    const struct
    {
        int pw, ph, aw, ah;
        R want;
    } cases[] = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},  // same aspect: all of it
        {1280, 720, 640, 480, {0, 60, 640, 360}},   // 4:3 window: bars above and below
        {1280, 720, 1000, 400, {144, 0, 711, 400}}, // wide window: bars left and right
        {1280, 720, 0, 480, {0, 0, 0, 480}},        // nothing to fit into
    };
    for (const auto& c : cases)
    {
        const R r = Screen::FitAspect(c.pw, c.ph, c.aw, c.ah);
        EXPECT_EQ(r, c.want) << c.aw << "x" << c.ah << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}
