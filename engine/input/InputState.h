#pragma once

#include "engine/input/Input.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine
{

// Engine-internal: the raw device state behind Input.
struct InputState
{
    struct PadState
    {
        std::array<bool, static_cast<size_t>(PadButton::Count)> m_Buttons{};
        std::array<float, static_cast<size_t>(PadAxis::Count)> m_Axes{};
        // went down since the last frame began / went down before this frame began: a tap
        // shorter than a frame still reads as held for the frame that sees it
        std::array<bool, static_cast<size_t>(PadButton::Count)> m_Pressed{};
        std::array<bool, static_cast<size_t>(PadButton::Count)> m_Latched{};
        bool Button(size_t b) const { return m_Buttons[b] || m_Latched[b]; }
    };
    struct Finger
    {
        int m_Id = 0;
        glm::vec2 m_Position{0.0f};
        glm::vec2 m_PrevPosition{0.0f};
        bool m_bNew = true;          // not yet reported as began
        bool m_bUp = false;          // lifted
        bool m_bReportedEnd = false; // its end was reported; dropped at the next frame
    };

    static InputState& Get();

    // Held now, or went down since the frame before this one began (a tap inside one frame).
    bool Key(int scancode) const { return m_Keys.count(scancode) != 0 || m_KeysLatched.count(scancode) != 0; }
    bool KeyHeld(int scancode) const { return m_Keys.count(scancode) != 0; }
    // Turns the presses seen since the last frame began into this frame's latches.
    void LatchPresses();
    Finger* FindFinger(int id);
    void ResetDevices();

    int64_t m_FrameIndex = -1;
    std::set<int> m_Keys;
    std::set<int> m_KeysPressed; // went down since the last frame began
    std::set<int> m_KeysLatched; // went down before this frame began
    std::map<int, PadState> m_Pads;
    std::map<std::string, float, std::less<>> m_AxisOverrides;
    std::vector<Finger> m_Fingers; // in the order they came down
    std::vector<Touch> m_Touches;  // this frame's snapshot
    std::shared_ptr<InputScript> m_Script;
    int m_MouseFinger = -1; // the touch id the mouse button holds, -1 when up
    bool m_bTouchScreenSeen = false;
    bool m_bApplyingScript = false; // the script feeds this frame's changes
};

} // namespace engine
