#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// Input read from a text file, frame by frame, for tests and replays. One command a line:
//   FRAME COMMAND ARGS...      FRAME is the frame index (0 = first), or +N after the previous line
//   key NAME down|up           a keyboard key by SDL name ("Space", "Left", "J")
//   pad BUTTON down|up         pad 0: a b x y back guide start leftstick rightstick
//                              leftshoulder rightshoulder dpup dpdown dpleft dpright
//   padaxis AXIS VALUE         pad 0: leftx lefty rightx righty (-1..1), lefttrigger righttrigger (0..1)
//   axis NAME VALUE            a named axis held at VALUE until changed (0 clears)
//   button NAME down|up        an on-screen button pressed or released by name
//   touch ID down X Y | touch ID move X Y | touch ID up
//   tap X Y                    a touch that begins on this frame and lifts on the next
//   click PATH                 a tap on the centre of the UI object at PATH ("root/child/...") as
//                              it stands on this frame; an object not there is an error
//   screenshot FILE.png        writes the picture of this frame once it is drawn
// Screen positions are pixels from the bottom-left corner, on the screen. '#' starts a comment.
// Names, values and positions out of range are refused; lines out of frame order are warned of.
class InputScript
{
public:
    enum class Kind
    {
        Key,
        PadButton,
        PadAxis,
        Axis,
        Button,
        TouchDown,
        TouchMove,
        TouchUp,
        Click,
        Screenshot,
    };
    struct Event
    {
        int64_t m_Frame = 0;
        Kind m_Kind = Kind::Key;
        int m_Code = 0; // scancode, pad button or axis, touch id
        std::string m_Name; // axis, button, UI path or picture file
        bool m_bDown = false;
        float m_Value = 0.0f;
        glm::vec2 m_Position{0.0f};
        int m_Line = 0;
    };

    // False with "line N: ..." in error; nothing is kept from a text that does not parse.
    static std::shared_ptr<InputScript> Parse(std::string_view text, std::string& error);
    // Reads a regular file of at most MAX_FILE_BYTES; a device, a pipe, a folder or a larger file is
    // refused with the reason in error.
    static std::shared_ptr<InputScript> Load(const std::string& path, std::string& error);
    static constexpr long long MAX_FILE_BYTES = 16 * 1024 * 1024;

    const std::vector<Event>& Events() const { return m_Events; }
    // "0 seed N", which a recording starts with: the seed the recorded run was played with.
    bool HasSeed() const { return m_bSeed; }
    uint32_t Seed() const { return m_Seed; }
    int64_t LastFrame() const { return m_Events.empty() ? -1 : m_Events.back().m_Frame; }
    // What parsed but looks like a mistake ("line N: ..."), for the caller to log.
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

    // Feeds every event of that frame into Input. Called by Input::NewFrame.
    void Apply(int64_t frame);

    // Where a click lands: the screen centre of the UI object at a path, or false with the reason.
    // The UI sets it when it registers (input sits below the UI and cannot look for objects).
    using ClickTarget = bool (*)(std::string_view path, glm::vec2& screenPoint, std::string& why);
    static void SetClickTarget(ClickTarget target) { ms_ClickTarget = target; }

    // The pictures asked for by the frames played so far, in order; the caller writes them once the
    // frame is drawn. Taking them empties the list.
    std::vector<std::string> TakeScreenshots() { return std::exchange(m_Screenshots, {}); }
    bool HasScreenshots() const;

private:
    std::vector<Event> m_Events; // sorted by frame, then file order
    std::vector<std::string> m_Warnings;
    std::vector<std::string> m_Screenshots;
    size_t m_Next = 0;
    bool m_bSeed = false;
    uint32_t m_Seed = 0;
    static inline ClickTarget ms_ClickTarget = nullptr;
};

} // namespace engine
