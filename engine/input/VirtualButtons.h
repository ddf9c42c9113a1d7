#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine
{

// The on-screen button registry. An on-screen control registers its name while it lives, presses
// it while a finger holds it and releases it on lifting; game code can release a name at once.
// A name also reads as down while a keyboard key or pad button bound to it is held, so the
// keyboard and pads drive the same buttons as the touch screen. Main thread only.
class VirtualButtons
{
public:
    // The names the game's controls use.
    static const std::array<std::string_view, 10>& Names();

    static void Register(std::string_view name);
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);

    static void Press(std::string_view name);
    static void Release(std::string_view name);
    // Held by an on-screen control (or the script), not counting devices.
    static bool IsPressed(std::string_view name);
    // Held by an on-screen control or by a bound device control.
    static bool IsDown(std::string_view name);

    static void Reset();
};

} // namespace engine
