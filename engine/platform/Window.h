#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine
{

// The one game window with its OpenGL 3.3 core context. Main thread only.
class Window
{
public:
    using EventHook = std::function<void(const SDL_Event&)>;

    // Creates the window and its context and makes the context current.
    // False with the reason in *error when there is no display or no GL 3.3.
    static bool Open(const std::string& title, int width, int height, std::string* error);
    static bool IsOpen();
    static void Close();

    // Hands every pending event to each hook; false once the window was asked to close.
    static bool PumpEvents();
    static int AddEventHook(EventHook hook);
    static void RemoveEventHook(int id);

    static void SwapBuffers();
    // True when a swap waits for the display's vertical sync.
    static bool HasVsync();
    // The refresh rate of the window's display, 60 when it is not known.
    static int RefreshRate();
    static void Clear(float r, float g, float b, float a);

    // Used by Screen::SetResolution.
    static void SetSize(int width, int height, bool fullscreen);
    static SDL_Window* NativeHandle();
};

} // namespace engine
