#pragma once

#include "engine/input/Input.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Which device controls feed a named axis. Keys are SDL scancodes; a key or pad button gives
// -1 or +1, a pad axis gives its value times scale (pad-stick noise under the dead zone reads 0).
struct AxisBinding
{
    std::string m_Name;
    std::vector<int> m_NegativeKeys;
    std::vector<int> m_PositiveKeys;
    std::vector<PadButton> m_NegativeButtons;
    std::vector<PadButton> m_PositiveButtons;
    std::vector<PadAxis> m_PadAxes;
    float m_Scale = 1.0f;
};

// Which device controls hold a named button.
struct ButtonBinding
{
    std::string m_Name;
    std::vector<int> m_Keys;
    std::vector<PadButton> m_PadButtons;
};

class InputBindings
{
public:
    // Pad sticks read 0 below this magnitude, so a worn stick at rest does not creep.
    static constexpr float PAD_STICK_DEAD_ZONE = 0.1f;

    // The default keyboard and pad layout (written out in docs/controls.md).
    static void SetDefaults();
    static void SetAxes(std::vector<AxisBinding> axes);
    static void SetButtons(std::vector<ButtonBinding> buttons);
    static const std::vector<AxisBinding>& Axes();
    static const std::vector<ButtonBinding>& Buttons();
    static const AxisBinding* FindAxis(std::string_view name);
    static const ButtonBinding* FindButton(std::string_view name);
};

} // namespace engine
