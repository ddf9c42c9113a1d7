#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine
{

class InputScript;

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

// One finger on the screen (or the mouse standing in for one). Positions are screen pixels
// with the origin at the bottom-left corner and y up, the space the UI works in.
struct Touch
{
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Game-pad controls in the standard controller layout (SDL's game-controller names).
enum class PadButton
{
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

enum class PadAxis
{
    LeftX,        // positive right
    LeftY,        // positive down
    RightX,       // positive right
    RightY,       // positive down
    TriggerLeft,  // 0..1
    TriggerRight, // 0..1
    Count,
};

// The names scripts and recordings give the pad controls, in enum order.
inline constexpr const char* PAD_BUTTON_NAMES[] = {"a",
                                                   "b",
                                                   "x",
                                                   "y",
                                                   "back",
                                                   "guide",
                                                   "start",
                                                   "leftstick",
                                                   "rightstick",
                                                   "leftshoulder",
                                                   "rightshoulder",
                                                   "dpup",
                                                   "dpdown",
                                                   "dpleft",
                                                   "dpright"};
inline constexpr const char* PAD_AXIS_NAMES[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(PAD_BUTTON_NAMES) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(PAD_AXIS_NAMES) == static_cast<size_t>(PadAxis::Count));

// The input state the game reads, one snapshot per frame. Devices (keyboard, game pads, touch
// screen, mouse) and the scripted source write raw state at any time; NewFrame turns it into the
// frame's touches. Axes and device buttons are read by name through the bindings (InputBindings.h).
// Main thread only.
class Input
{
public:
    // Called once per frame, after the platform's events were pumped and before the world steps.
    static void NewFrame();
    // Frames begun so far minus one: the index of the current frame (-1 before the first).
    static int64_t FrameIndex();

    // A named axis: the value of largest magnitude among its bound sources; 0 for an unknown name.
    static float GetAxisRaw(std::string_view name);
    // A device-bound button name (keyboard key or pad button held).
    static bool GetButton(std::string_view name);

    static int TouchCount();
    // A copy of touch index; a default touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& GetTouches();

    // Raw feeds: the SDL handler, the script and tests.
    static void SetKey(int scancode, bool bDown);
    static bool GetKey(int scancode);
    // pad: a device id (SDL instance id, or any id a test picks).
    static void SetPadButton(int pad, PadButton button, bool bDown);
    static void SetPadAxis(int pad, PadAxis axis, float value);
    static void RemovePad(int pad);
    static int PadCount();
    // A value for a named axis that holds until changed (scripts); 0 clears it.
    static void SetAxisOverride(std::string_view name, float value);
    // Touch ids are the caller's; they only need to be unique among the fingers down.
    static void TouchDown(int id, glm::vec2 screenPosition);
    static void TouchMove(int id, glm::vec2 screenPosition);
    static void TouchUp(int id);

    // SDL events from the window: keys, mouse, fingers, game-controller hot-plug, buttons and axes.
    // Device events are ignored while a script plays, so a replay cannot be disturbed.
    static void HandleEvent(const SDL_Event& event);
    // Opens SDL's game-controller subsystem and the pads already attached; false when SDL refuses.
    static bool InitGamepads();
    static void ShutdownGamepads();
    // The size touches are reported in: the screen resolution (Screen.h); window pixels scale to it.
    static glm::ivec2 GetScreenSize();

    // Plays a script from the next frame on; null stops it.
    static void SetScript(std::shared_ptr<InputScript> script);
    static bool IsScripted();

    // Forgets every device state, touch, override and the script (tests, a new run).
    static void Reset();
};

} // namespace engine
