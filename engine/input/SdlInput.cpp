// The SDL side of Input: window events become raw device state.
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace engine
{

namespace
{
// Open pads are keyed by SDL's joystick instance id, which is also the pad id passed on to Input.
// A finger's entry is made on its down event and holds the small touch id Input knows it by.
struct SdlDevices
{
    std::map<SDL_JoystickID, SDL_GameController*> m_Controllers;
    std::map<SDL_FingerID, int> m_FingerIds;
    bool m_bInit = false;
};

SdlDevices& Devices()
{
    static SdlDevices d;
    return d;
}

// Returns the lowest id that no finger in the map holds: with 0 and 2 taken it gives 1. The
// mouse's id is not in the map, so a finger coming down has to lift the mouse's touch first.
int FreeTouchId()
{
    const auto& used = Devices().m_FingerIds;
    for (int id = 0;; ++id)
        if (std::none_of(used.begin(), used.end(), [id](const auto& kv) { return kv.second == id; }))
            return id;
}

// Window coordinates (y down) to the game's screen pixels (y up).
glm::vec2 WindowToScreen(Uint32 windowId, float x, float y)
{
    const glm::ivec2 screen = Input::GetScreenSize();
    int w = screen.x;
    int h = screen.y;
    // An unknown window leaves w and h at the game's own screen size.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &w, &h);
    // the frame is shown in the window at its own aspect (RenderDevice::Present)
    const Screen::Rect r = Screen::FitAspect(screen.x, screen.y, std::max(w, 1), std::max(h, 1));
    // At least 1, so an empty rectangle cannot cause a division by zero.
    const float rw = static_cast<float>(std::max(r.w, 1));
    const float rh = static_cast<float>(std::max(r.h, 1));
    // A 1280x720 screen shown at offset (0, 60) and size 640x360 maps window point (320, 240) to
    // (640, 360). Points beside the picture are not clamped and land outside the screen's range.
    return {(x - static_cast<float>(r.x)) / rw * static_cast<float>(screen.x),
            (static_cast<float>(r.y) + rh - y) / rh * static_cast<float>(screen.y)};
}

// SDL gives finger positions as fractions from 0 to 1 with y down: (0.25, 0.25) on a 1280x720
// screen becomes (320, 540).
glm::vec2 NormalizedToScreen(float x, float y)
{
    const glm::vec2 screen(Input::GetScreenSize());
    return {x * screen.x, (1.0f - y) * screen.y};
}

void OpenController(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    // The device index is only a place in SDL's current list and can shift, while the instance id
    // stays with the pad as long as it is connected.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    auto& d = Devices();
    // SDL also sends an added event for pads that InitGamepads has already opened. Opening one
    // again would raise SDL's reference count, and the single close would not free it.
    if (d.m_Controllers.count(id))
        return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc)
    {
        Log::Warning(std::string("game pad could not be opened: ") + SDL_GetError());
        return;
    }
    d.m_Controllers[id] = gc;
    // an entry with everything at rest, so PadCount sees the pad at once
    Input::SetPadAxis(id, PadAxis::LeftX, 0.0f);
    const char* name = SDL_GameControllerName(gc);
    Log::Info(std::string("game pad connected: ") + (name ? name : "unnamed"));
}

// Takes an instance id, which is what the removed event carries. An id that was never opened is
// ignored.
void CloseController(SDL_JoystickID id)
{
    auto& d = Devices();
    auto it = d.m_Controllers.find(id);
    if (it == d.m_Controllers.end())
        return;
    SDL_GameControllerClose(it->second);
    d.m_Controllers.erase(it);
    Input::RemovePad(id);
    Log::Info("game pad disconnected");
}

float AxisValue(Sint16 v)
{
    // The lowest Sint16, -32768, would come out just below -1 without the clamp; 16384 gives about
    // 0.5.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}
} // namespace

bool Input::InitGamepads()
{
    auto& d = Devices();
    if (d.m_bInit)
        return true;
    // SDL reads its built-in mapping database and SDL_GAMECONTROLLERCONFIG(_FILE) by itself.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::Warning(std::string("game pads unavailable: ") + SDL_GetError());
        return false;
    }
    // Until this is set, HandleEvent ignores added events.
    d.m_bInit = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
    return true;
}

void Input::ShutdownGamepads()
{
    auto& d = Devices();
    // CloseController erases the entry it closes, so taking the first one each time ends the loop.
    // The pads are closed before their subsystem quits.
    while (!d.m_Controllers.empty())
        CloseController(d.m_Controllers.begin()->first);
    // SDL counts starts and quits, so only a start that succeeded is undone.
    if (d.m_bInit)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    d.m_bInit = false;
}

void Input::HandleEvent(const SDL_Event& e)
{
    InputState& s = InputState::Get();
    auto& d = Devices();
    // Hot-plug is followed even during a replay, so a pad is ready when the script ends.
    switch (e.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        // Here the field is a device index, not an instance id as in the removed event.
        if (d.m_bInit)
            OpenController(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return;
    default: break;
    }
    // While a script is set, real keys, pads, fingers and mouse are dropped and cannot mix with
    // its input.
    if (s.m_Script)
        return;
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: SetKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            s.m_Keys.clear(); // a key let go in another window would stick otherwise
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Pads not opened here and axis numbers past PadAxis are skipped. The cast needs PadAxis
        // to number its axes as SDL does, and PadButton below likewise.
        if (d.m_Controllers.count(e.caxis.which) && e.caxis.axis < static_cast<Uint8>(PadAxis::Count))
            SetPadAxis(e.caxis.which, static_cast<PadAxis>(e.caxis.axis), AxisValue(e.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (d.m_Controllers.count(e.cbutton.which) && e.cbutton.button < static_cast<Uint8>(PadButton::Count))
            SetPadButton(e.cbutton.which, static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_FINGERDOWN:
    {
        s.m_bTouchScreenSeen = true;
        // The first finger ends a touch the mouse still holds, which also frees its id before
        // FreeTouchId runs. From then on the mouse starts no touches.
        if (s.m_MouseFinger >= 0)
        {
            TouchUp(s.m_MouseFinger);
            s.m_MouseFinger = -1;
        }
        const int id = FreeTouchId();
        d.m_FingerIds[e.tfinger.fingerId] = id;
        TouchDown(id, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION:
        if (auto it = d.m_FingerIds.find(e.tfinger.fingerId); it != d.m_FingerIds.end())
            TouchMove(it->second, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (auto it = d.m_FingerIds.find(e.tfinger.fingerId); it != d.m_FingerIds.end())
        {
            // The up event brings a last position, applied first so that the touch ends where the
            // finger left the screen.
            TouchMove(it->second, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
            TouchUp(it->second);
            d.m_FingerIds.erase(it);
        }
        break;
    // The mouse is one touch on machines without a touch screen. SDL's own mouse events made
    // from fingers are skipped, the fingers already count.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && !s.m_bTouchScreenSeen && e.button.button == SDL_BUTTON_LEFT &&
            s.m_MouseFinger < 0)
        {
            s.m_MouseFinger = FreeTouchId();
            TouchDown(s.m_MouseFinger, WindowToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the button holds a touch; a hovering mouse reports nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && s.m_MouseFinger >= 0)
            TouchMove(s.m_MouseFinger, WindowToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // If a finger has already ended the mouse's touch, the id is -1 and this release does
        // nothing.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && s.m_MouseFinger >= 0)
        {
            TouchUp(s.m_MouseFinger);
            s.m_MouseFinger = -1;
        }
        break;
    default: break;
    }
}

} // namespace engine
