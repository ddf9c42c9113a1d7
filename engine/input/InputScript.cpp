/*
 * Turns script text into a list of timed input events and plays them frame by frame. Load reads a
 * bounded regular file and passes its text to Parse, which checks names, ranges and positions, so
 * a bad line fails with its number before anything plays; only a click's path has to wait until it
 * is played. Parse leaves the events sorted by frame, and Apply depends on that order as it moves
 * one cursor through the list. Device events go to Input's raw feeds, on-screen buttons to
 * VirtualButtons, and screenshots are only queued by name.
 */
#include "engine/input/InputScript.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/VirtualButtons.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <sstream>
#include <system_error>

namespace engine
{

namespace
{
// One script may not ask for more than this many frames; a typo such as 1e9 would otherwise
// make a replay that never reaches its input.
constexpr int64_t MAX_FRAME = 100000000;
// Touch ids a script may name; taps take ids above the largest one named.
constexpr int64_t MAX_TOUCH_ID = 999999999;
// The lowest id a tap can get; Parse starts higher when a touch line names an id of 1000000 or
// more.
constexpr int TAP_ID_BASE = 1000000;

// The index becomes an event's m_Code, which Apply casts back to the enum, so the name table must
// stay in enum order. Matching is case-sensitive, and -1 means no match.
int IndexOf(const char* const* names, size_t count, std::string_view name)
{
    for (size_t i = 0; i < count; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

// The whole string must be a number, so "1.5x" and "" fail. from_chars also reads "inf" and "nan";
// the isfinite test rejects them, which matters because a NaN would pass the later range checks.
bool ParseFloat(std::string_view s, float& out)
{
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// from_chars takes a minus sign but no plus, so "+3" fails here and Parse has to strip the plus of
// a relative frame first. A number too large for 64 bits fails instead of wrapping.
bool ParseInt(std::string_view s, int64_t& out)
{
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Goes through a stream to get short numbers: -1 and 1 give "-1..1", where std::to_string would
// print six decimals.
std::string Range(float lo, float hi)
{
    auto text = [](float v) {
        std::ostringstream o;
        o << v;
        return o.str();
    };
    return text(lo) + ".." + text(hi);
}

bool ParseDown(std::string_view s, bool& out)
{
    if (s == "down")
        out = true;
    else if (s == "up")
        out = false;
    else
        return false;
    return true;
}
} // namespace

// Stops at the first bad line, returning null with the reason in error. Events are gathered in
// file order; tap ids and the sort come only after the last line, because both need the whole
// script.
std::shared_ptr<InputScript> InputScript::Parse(std::string_view text, std::string& error)
{
    auto script = std::make_shared<InputScript>();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // The base for "+N" frames is the line before, not the largest frame so far: after frames 10
    // and 5, "+3" means 8, and both 5 and 8 draw a warning against 10.
    int64_t lastFrame = 0;
    int64_t latestFrame = 0; // the largest frame so far, and its line
    int latestLine = 0;
    int64_t largestTouchId = -1;
    std::vector<size_t> taps; // indices of tap downs; their ids are given at the end
    const glm::vec2 screen = Input::GetScreenSize();
    // Reads lineNo by reference, so the message names whichever line is current when it is called.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line))
    {
        ++lineNo;
        // A '#' starts a comment anywhere in the line, even inside a word, so no name or path can
        // contain one. Lines left empty are skipped but still counted.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty())
            continue;
        if (w.size() < 2)
            return fail("a frame and a command are needed");

        int64_t frame = 0;
        const bool bRelative = w[0][0] == '+';
        // A second sign does not get through: "++5" fails to parse, and "+-5" parses as -5 and is
        // refused as negative.
        if (!ParseInt(bRelative ? std::string_view(w[0]).substr(1) : std::string_view(w[0]), frame) || frame < 0)
            return fail("bad frame \"" + w[0] + "\"");
        // Checked before the sum, so a huge step cannot wrap past the limit.
        if (frame > MAX_FRAME - (bRelative ? lastFrame : 0))
            return fail("frame " + w[0] + " is too far");
        if (bRelative)
            frame += lastFrame;
        lastFrame = frame;
        if (frame < latestFrame)
            script->m_Warnings.push_back("line " + std::to_string(lineNo) + ": frame " + std::to_string(frame) +
                                         " comes before frame " + std::to_string(latestFrame) + " of line " +
                                         std::to_string(latestLine) + "; the events play in frame order");
        else
        {
            latestFrame = frame;
            latestLine = lineNo;
        }

        Event e;
        e.m_Frame = frame;
        e.m_Line = lineNo;
        const std::string& cmd = w[1];
        // Counts the arguments after the frame and the command, so need(2) means four words in
        // all.
        auto need = [&](size_t n) { return w.size() == n + 2; };
        // The edges count as on the screen: x may equal the full width and y the full height.
        auto onScreen = [&](glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; };
        const std::string screenRange = "x 0.." + std::to_string(static_cast<int>(screen.x)) + ", y 0.." +
                                        std::to_string(static_cast<int>(screen.y));
        if (cmd == "seed")
        {
            int64_t seed = 0;
            // The limit is the largest uint32_t, so the cast below loses nothing.
            if (!need(1) || !ParseInt(w[2], seed) || seed < 0 || seed > 4294967295LL)
                return fail("seed takes one whole number from 0 to 4294967295");
            if (frame != 0)
                return fail("the seed belongs on frame 0");
            if (script->m_bSeed)
                return fail("a second seed line");
            // The seed is kept on the script and makes no event, so Apply does not play it.
            script->m_bSeed = true;
            script->m_Seed = static_cast<uint32_t>(seed);
            continue;
        }
        if (cmd == "key")
        {
            // A hand-written name may hold spaces ("Left Shift"): every word between the command and
            // the last one.
            if (w.size() < 4 || !ParseDown(w.back(), e.m_bDown))
                return fail("key NAME down|up");
            std::string name = w[2];
            // Stops short of the last word, which is the state: "5 key Left Shift down" gives the
            // name "Left Shift".
            for (size_t i = 3; i + 1 < w.size(); ++i)
                name += " " + w[i];
            SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
            // The name is tried as written first, so underscores are turned into spaces only when
            // that finds no key.
            if (sc == SDL_SCANCODE_UNKNOWN)
            {
                // recorded names write their spaces as '_' ("Left_Shift")
                std::string spaced = name;
                std::replace(spaced.begin(), spaced.end(), '_', ' ');
                sc = SDL_GetScancodeFromName(spaced.c_str());
            }
            if (sc == SDL_SCANCODE_UNKNOWN)
                return fail("unknown key \"" + name + "\"");
            e.m_Kind = Kind::Key;
            e.m_Code = sc;
        }
        else if (cmd == "pad")
        {
            if (!need(2) || !ParseDown(w[3], e.m_bDown))
                return fail("pad BUTTON down|up");
            e.m_Code = IndexOf(PAD_BUTTON_NAMES, std::size(PAD_BUTTON_NAMES), w[2]);
            if (e.m_Code < 0)
                return fail("unknown pad button \"" + w[2] + "\"");
            e.m_Kind = Kind::PadButton;
        }
        else if (cmd == "padaxis")
        {
            if (!need(2) || !ParseFloat(w[3], e.m_Value))
                return fail("padaxis AXIS VALUE");
            e.m_Code = IndexOf(PAD_AXIS_NAMES, std::size(PAD_AXIS_NAMES), w[2]);
            if (e.m_Code < 0)
                return fail("unknown pad axis \"" + w[2] + "\"");
            const bool bTrigger = w[2] == "lefttrigger" || w[2] == "righttrigger";
            // Triggers rest at 0 and have no negative side, while sticks run from -1 to 1.
            const float lo = bTrigger ? 0.0f : -1.0f;
            if (e.m_Value < lo || e.m_Value > 1.0f)
                return fail("pad axis " + w[2] + " value " + w[3] + " is outside " + Range(lo, 1.0f));
            e.m_Kind = Kind::PadAxis;
        }
        else if (cmd == "axis")
        {
            if (!need(2) || !ParseFloat(w[3], e.m_Value))
                return fail("axis NAME VALUE");
            // Checked against the bindings in force now, so a custom axis table has to be set
            // before the script is parsed.
            if (!InputBindings::FindAxis(w[2]))
                return fail("unknown axis \"" + w[2] + "\"");
            if (e.m_Value < -1.0f || e.m_Value > 1.0f)
                return fail("axis " + w[2] + " value " + w[3] + " is outside -1..1");
            e.m_Kind = Kind::Axis;
            e.m_Name = w[2];
        }
        else if (cmd == "button")
        {
            if (!need(2) || !ParseDown(w[3], e.m_bDown))
                return fail("button NAME down|up");
            const auto& names = VirtualButtons::Names();
            if (std::find(names.begin(), names.end(), std::string_view(w[2])) == names.end())
                return fail("unknown on-screen button \"" + w[2] + "\"");
            e.m_Kind = Kind::Button;
            e.m_Name = w[2];
        }
        else if (cmd == "touch")
        {
            int64_t id = 0;
            if (w.size() < 4 || !ParseInt(w[2], id))
                return fail("touch ID down X Y | touch ID move X Y | touch ID up");
            if (id < 0 || id > MAX_TOUCH_ID)
                return fail("touch id " + w[2] + " is outside 0.." + std::to_string(MAX_TOUCH_ID));
            largestTouchId = std::max(largestTouchId, id);
            e.m_Code = static_cast<int>(id);
            // "touch 3 up" is four words and "touch 3 down 100 200" is six; an extra or missing
            // word falls through to the usage message.
            if (w[3] == "up" && need(2))
                e.m_Kind = Kind::TouchUp;
            else if ((w[3] == "down" || w[3] == "move") && need(4) && ParseFloat(w[4], e.m_Position.x) &&
                     ParseFloat(w[5], e.m_Position.y))
                e.m_Kind = w[3] == "down" ? Kind::TouchDown : Kind::TouchMove;
            else
                return fail("touch ID down X Y | touch ID move X Y | touch ID up");
            // A lift carries no position, so it is exempt. For the other two kinds the word count
            // was checked above, so w[4] and w[5] exist.
            if (e.m_Kind != Kind::TouchUp && !onScreen(e.m_Position))
                return fail("touch position " + w[4] + " " + w[5] + " is off the screen (" + screenRange + ")");
        }
        else if (cmd == "tap" || cmd == "click")
        {
            if (cmd == "click")
            {
                if (!need(1))
                    return fail("click PATH (one word, the object's path from its root)");
                e.m_Kind = Kind::Click;
                e.m_Name = w[2];
            }
            else
            {
                if (!need(2) || !ParseFloat(w[2], e.m_Position.x) || !ParseFloat(w[3], e.m_Position.y))
                    return fail("tap X Y");
                if (!onScreen(e.m_Position))
                    return fail("tap position " + w[2] + " " + w[3] + " is off the screen (" + screenRange + ")");
                e.m_Kind = Kind::TouchDown;
            }
            // Its lift comes a frame later, and a recording of it must read back.
            if (frame >= MAX_FRAME)
                return fail("frame " + w[0] + " is too far for a " + cmd);
            // One tap or click line becomes two events, a press and a lift one frame later, so the
            // finger is down for a frame. A tap on frame 10 lifts on frame 11.
            Event up = e;
            up.m_Kind = Kind::TouchUp;
            up.m_Frame = frame + 1;
            up.m_Name.clear(); // a lift is a lift, wherever it was: as a "touch ID up" line reads back
            up.m_Position = glm::vec2(0.0f);
            // An index is kept, not a pointer, because the vector may move its events as it grows.
            // The lift must directly follow its press, since the id pass below finds it at i + 1.
            taps.push_back(script->m_Events.size());
            script->m_Events.push_back(e);
            script->m_Events.push_back(up);
            continue;
        }
        else if (cmd == "screenshot")
        {
            if (!need(1))
                return fail("screenshot FILE.png");
            std::string ext = std::filesystem::path(w[2]).extension().string();
            // The lambda takes an unsigned char because tolower is undefined for negative values,
            // which a plain char can hold for non-ASCII bytes. Lowering the case lets "shot.PNG"
            // pass.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (ext != ".png")
                return fail("screenshot " + w[2] + " does not end in .png; the picture is written as PNG");
            e.m_Kind = Kind::Screenshot;
            e.m_Name = w[2];
        }
        else
        {
            return fail("unknown command \"" + cmd + "\"");
        }
        script->m_Events.push_back(std::move(e));
    }
    // Taps take ids no touch line uses, so a recording of a replayed tap replays again.
    int64_t nextTap = std::max<int64_t>(TAP_ID_BASE, largestTouchId + 1);
    // The last id used is nextTap plus the number of taps minus one. With 999999998 already named,
    // one tap still fits and two do not.
    if (!taps.empty() && nextTap + static_cast<int64_t>(taps.size()) - 1 > MAX_TOUCH_ID)
    {
        // Points the error at the first tap line, as the loop has left lineNo at the end of the
        // text.
        lineNo = script->m_Events[taps.front()].m_Line;
        return fail("no touch id is left for the taps: touch lines use ids up to " + std::to_string(largestTouchId) +
                    " and taps take the ones above, to " + std::to_string(MAX_TOUCH_ID));
    }
    // Must run before the sort, which can separate a press from its lift and makes the saved
    // indices stale. Each tap gets its own id, so taps on the same frame remain separate fingers.
    for (size_t i : taps)
    {
        script->m_Events[i].m_Code = static_cast<int>(nextTap);
        script->m_Events[i + 1].m_Code = static_cast<int>(nextTap++);
    }
    // Needed even for a script written in order: a tap on frame 10 adds its lift for frame 11
    // ahead of a following line for frame 10. The sort is stable so that events of one frame play
    // in the order they were written.
    std::stable_sort(script->m_Events.begin(), script->m_Events.end(),
                     [](const Event& a, const Event& b) { return a.m_Frame < b.m_Frame; });
    error.clear();
    return script;
}

// Opens without blocking because opening a pipe that has no writer would otherwise wait for one;
// the type check can then turn it down.
std::shared_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error)
{
    // Only a regular file of a bounded size is read: a device or a pipe could go on for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        error = path + ": cannot be read: " + std::generic_category().message(errno);
        return nullptr;
    }
    struct stat st;
    std::string text;
    // Asks about the open descriptor and not the path, so the file checked is the file read, even
    // if the path is replaced in between.
    if (::fstat(fd, &st) != 0)
        error = path + ": cannot be read: " + std::generic_category().message(errno);
    else if (S_ISDIR(st.st_mode))
        error = path + ": is a folder, not a script";
    else if (!S_ISREG(st.st_mode))
        error = path + ": is not a regular file";
    else if (st.st_size > MAX_FILE_BYTES)
        error = path + ": is " + std::to_string(st.st_size) + " bytes, larger than a script may be (" +
                std::to_string(MAX_FILE_BYTES) + ")";
    else
    {
        // Read to the limit and one byte past it, in case the file grows while it is read.
        char chunk[65536];
        for (;;)
        {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            // A read interrupted by a signal has failed without reading anything, so it is simply
            // tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                error = path + ": cannot be read: " + std::generic_category().message(errno);
                break;
            }
            if (n == 0)
                break;
            text.append(chunk, static_cast<size_t>(n));
            // Tested after each chunk, so text can exceed the limit by at most one chunk before
            // reading stops.
            if (text.size() > static_cast<size_t>(MAX_FILE_BYTES))
            {
                error = path + ": is larger than a script may be (" + std::to_string(MAX_FILE_BYTES) + " bytes)";
                break;
            }
        }
    }
    ::close(fd);
    // error doubles as the failure flag for the steps above, so the caller must pass it in empty.
    if (!error.empty())
        return nullptr;
    auto script = Parse(text, error);
    if (!script)
        error = path + ": " + error;
    return script;
}

// Plays each event once: m_Next only moves forward, so a repeated call for the same frame finds
// nothing more to do. Frames with no events need no special care, as the loop ends at the first
// event still in the future.
void InputScript::Apply(int64_t frame)
{
    // events of frames already passed (a script set late) are played at once, in order
    while (m_Next < m_Events.size() && m_Events[m_Next].m_Frame <= frame)
    {
        const Event& e = m_Events[m_Next++];
        switch (e.m_Kind)
        {
        case Kind::Key: Input::SetKey(e.m_Code, e.m_bDown); break;
        // Script pad events share the device id -1, which SDL does not give to an attached pad, so
        // they stay apart from real devices.
        case Kind::PadButton: Input::SetPadButton(-1, static_cast<PadButton>(e.m_Code), e.m_bDown); break;
        case Kind::PadAxis: Input::SetPadAxis(-1, static_cast<PadAxis>(e.m_Code), e.m_Value); break;
        case Kind::Axis: Input::SetAxisOverride(e.m_Name, e.m_Value); break;
        case Kind::Button:
            // Recorded here because this event goes to VirtualButtons and not through Input's raw
            // feeds. No coalesce key is given, so a press and a release within one frame both stay
            // in the recording.
            if (InputRecorder::IsRecording())
                InputRecorder::Record("button " + e.m_Name + (e.m_bDown ? " down" : " up"));
            if (e.m_bDown)
                VirtualButtons::Press(e.m_Name);
            else
                VirtualButtons::Release(e.m_Name);
            break;
        case Kind::TouchDown: Input::TouchDown(e.m_Code, e.m_Position); break;
        case Kind::TouchMove: Input::TouchMove(e.m_Code, e.m_Position); break;
        case Kind::TouchUp: Input::TouchUp(e.m_Code); break;
        case Kind::Click:
        {
            // The path is turned into a point only now, so the click lands where the target is on
            // this frame. The preset reason is what gets logged when no target function is set.
            glm::vec2 point{0.0f};
            std::string why = "no UI is set up to click";
            if (ms_ClickTarget && ms_ClickTarget(e.m_Name, point, why))
                Input::TouchDown(e.m_Code, point);
            else // a replay that clicks nothing has lost its way; the run must say so
                Log::Error("input script line " + std::to_string(e.m_Line) + ": frame " + std::to_string(frame) +
                           ": click " + e.m_Name + ": " + why);
            break;
        }
        // Only queues the file name; no picture is taken here.
        case Kind::Screenshot: m_Screenshots.push_back(e.m_Name); break;
        }
    }
}

// Looks at the whole script, including events already played, so the answer does not change as the
// replay goes on.
bool InputScript::HasScreenshots() const
{
    return std::any_of(m_Events.begin(), m_Events.end(), [](const Event& e) { return e.m_Kind == Kind::Screenshot; });
}

} // namespace engine
