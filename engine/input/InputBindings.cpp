/*
 * Keeps the tables that tie named axes and buttons to keys and pad controls, and looks names up in
 * them. The tables live in one function-local object that fills itself with the default layout on
 * first use, so callers need no setup call. Setters replace a whole table at a time, and lookups
 * hand out pointers straight into it.
 */
#include "engine/input/InputBindings.h"

#include <SDL2/SDL_scancode.h>

namespace engine
{

namespace
{
struct Tables
{
    std::vector<AxisBinding> m_Axes;
    std::vector<ButtonBinding> m_Buttons;
    bool m_bSet = false;
};

// The flag is raised before SetDefaults runs because SetDefaults reaches SetAxes and SetButtons,
// which call back in here; raised afterwards, the calls would recurse without end.
Tables& Get()
{
    static Tables t;
    if (!t.m_bSet)
    {
        t.m_bSet = true;
        InputBindings::SetDefaults();
    }
    return t;
}
} // namespace

void InputBindings::SetDefaults()
{
    using P = PadButton;
    using A = PadAxis;
    std::vector<AxisBinding> axes = {
        // cross pad: arrows and WASD, the pad's d-pad
        {"LeftRight",
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
         {P::DpadLeft},
         {P::DpadRight},
         {},
         1.0f},
        {"UpDown",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
         {SDL_SCANCODE_UP, SDL_SCANCODE_W},
         {P::DpadDown},
         {P::DpadUp},
         {},
         1.0f},
        // sticks keep the pad's own signs: x right, y down
        {"HorizontalAnalog_1", {}, {}, {}, {}, {A::LeftX}, 1.0f},
        {"VerticalAnalog_1", {}, {}, {}, {}, {A::LeftY}, 1.0f},
        {"HorizontalAnalog_R_1", {}, {}, {}, {}, {A::RightX}, 1.0f},
        {"VerticalAnalog_R_1", {}, {}, {}, {}, {A::RightY}, 1.0f},
        {"L2_1", {}, {}, {}, {}, {A::TriggerLeft}, 1.0f},
        {"R2_1", {}, {}, {}, {}, {A::TriggerRight}, 1.0f},
    };
    std::vector<ButtonBinding> buttons = {
        {"Fire1", {SDL_SCANCODE_J}, {P::X}},
        {"Fire2", {SDL_SCANCODE_K}, {P::Y}},
        {"Jump", {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}, {P::A}},
        {"Exceed", {SDL_SCANCODE_L, SDL_SCANCODE_BACKSPACE}, {P::B}},
        {"WeaponChange", {SDL_SCANCODE_TAB}, {P::RightShoulder}},
        {"Reflect", {SDL_SCANCODE_Q}, {}},
        {"Boost", {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}, {}},
        {"DownFloor", {SDL_SCANCODE_C}, {P::LeftShoulder}},
        {"Pause", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}, {P::Start}},
        {"Select", {SDL_SCANCODE_M}, {P::Back}},
    };
    SetAxes(std::move(axes));
    SetButtons(std::move(buttons));
}

// Swaps the whole axis table and leaves the buttons alone. If this is the first use, Get installs
// the defaults first, so the buttons still have their default layout. Pointers from an earlier
// FindAxis must not be used after this.
void InputBindings::SetAxes(std::vector<AxisBinding> axes)
{
    Tables& t = Get();
    t.m_Axes = std::move(axes);
}

void InputBindings::SetButtons(std::vector<ButtonBinding> buttons)
{
    Tables& t = Get();
    t.m_Buttons = std::move(buttons);
}

const std::vector<AxisBinding>& InputBindings::Axes()
{
    return Get().m_Axes;
}

const std::vector<ButtonBinding>& InputBindings::Buttons()
{
    return Get().m_Buttons;
}

// Linear search with an exact, case-sensitive match; with duplicate names the first entry wins.
// The pointer is good only until the axis table is next replaced.
const AxisBinding* InputBindings::FindAxis(std::string_view name)
{
    for (const AxisBinding& b : Get().m_Axes)
        if (b.m_Name == name)
            return &b;
    return nullptr;
}

const ButtonBinding* InputBindings::FindButton(std::string_view name)
{
    for (const ButtonBinding& b : Get().m_Buttons)
        if (b.m_Name == name)
            return &b;
    return nullptr;
}

} // namespace engine
