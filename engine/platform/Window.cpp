#include "engine/platform/Window.h"

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <utility>
#include <vector>

namespace engine
{

namespace
{
SDL_Window* s_Window = nullptr;
SDL_GLContext s_Context = nullptr;
bool s_bQuit = false;
int s_NextHookId = 1;
std::vector<std::pair<int, Window::EventHook>> s_Hooks;

void SetError(std::string* error, const std::string& text)
{
    if (error)
    {
        *error = text;
    }
}

// Keeps every shared library loaded so far (the GL driver and what it pulled in) loaded until
// exit. Closing the window unloads the driver, and a leak report then shows the driver's frames
// as an unknown module, which no suppression by library name can match.
void PinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
            {
                // RTLD_NOLOAD: only marks a library that is loaded; the handle stays open on purpose.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

void UpdateScreenSize()
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(s_Window, &w, &h);
    Screen::OnWindowResized(w, h);
}
} // namespace

bool Window::Open(const std::string& title, int width, int height, std::string* error)
{
    if (s_Window)
    {
        SetError(error, "a window is already open");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        SetError(error, std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Without a reachable display SDL falls back on a driver that shows nothing (offscreen,
    // dummy); a run that asked for a window would then play unseen. Only a driver chosen by name
    // (SDL_VIDEODRIVER, as the tests do) is taken.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strstr(asked, driver) != nullptr))
    {
        SetError(error, "the game needs a display for its window and none is reachable");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    s_Window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 1,
                         height > 0 ? height : 1, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s_Window)
    {
        SetError(error, std::string("cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s_Context = SDL_GL_CreateContext(s_Window);
    if (!s_Context)
    {
        SetError(error, std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(s_Window);
        s_Window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(s_Window, s_Context);
    PinLoadedLibraries();
    if (SDL_GL_SetSwapInterval(1) != 0)
    {
        Log::Info("vertical sync is not available");
    }
    s_bQuit = false;
    UpdateScreenSize();
    return true;
}

bool Window::IsOpen()
{
    return s_Window != nullptr;
}

void Window::Close()
{
    if (!s_Window)
    {
        return;
    }
    SDL_GL_MakeCurrent(s_Window, nullptr);
    SDL_GL_DeleteContext(s_Context);
    SDL_DestroyWindow(s_Window);
    s_Context = nullptr;
    s_Window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            s_bQuit = true;
        }
        else if (event.type == SDL_WINDOWEVENT && s_Window && event.window.windowID == SDL_GetWindowID(s_Window))
        {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                s_bQuit = true;
            }
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                UpdateScreenSize();
            }
        }
        // A copy, so a hook may add or remove hooks while it runs.
        const auto hooks = s_Hooks;
        for (const auto& hook : hooks)
        {
            hook.second(event);
        }
    }
    return !s_bQuit;
}

int Window::AddEventHook(EventHook hook)
{
    const int id = s_NextHookId++;
    s_Hooks.emplace_back(id, std::move(hook));
    return id;
}

void Window::RemoveEventHook(int id)
{
    for (auto it = s_Hooks.begin(); it != s_Hooks.end(); ++it)
    {
        if (it->first == id)
        {
            s_Hooks.erase(it);
            return;
        }
    }
}

void Window::SwapBuffers()
{
    if (s_Window)
    {
        SDL_GL_SwapWindow(s_Window);
    }
}

bool Window::HasVsync()
{
    return s_Window && SDL_GL_GetSwapInterval() != 0;
}

int Window::RefreshRate()
{
    SDL_DisplayMode mode{};
    const int display = s_Window ? SDL_GetWindowDisplayIndex(s_Window) : 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    {
        return mode.refresh_rate;
    }
    return 60;
}

void Window::Clear(float r, float g, float b, float a)
{
    // GL calls without a current context abort inside libepoxy.
    if (!s_Context)
    {
        return;
    }
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::SetSize(int width, int height, bool fullscreen)
{
    if (!s_Window)
    {
        return;
    }
    if (fullscreen)
    {
        SDL_SetWindowFullscreen(s_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        SDL_SetWindowFullscreen(s_Window, 0);
        SDL_SetWindowSize(s_Window, width, height);
    }
    UpdateScreenSize();
}

SDL_Window* Window::NativeHandle()
{
    return s_Window;
}

} // namespace engine
