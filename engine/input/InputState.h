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

    bool Key(int scancode) const { return m_Keys.count(scancode) != 0; }
    Finger* FindFinger(int id);
    void ResetDevices();

    int64_t m_FrameIndex = -1;
    std::set<int> m_Keys;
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
