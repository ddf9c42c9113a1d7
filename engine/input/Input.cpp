/*
 * Gathers device events into one shared InputState and answers the game's questions about axes,
 * buttons, keys and touches from it. The setters change that state at once and, while a recording
 * runs, many also write a matching text line. NewFrame belongs at the start of each frame: it runs
 * the script, latches the presses gathered since the last call and rebuilds the touch list.
 * GetAxisRaw and GetButton look up a name's binding and check it against the keys and every pad.
 */
#include "engine/input/Input.h"

#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL2/SDL_keyboard.h>

namespace engine
{

InputState& InputState::Get()
{
    static InputState state;
    return state;
}

namespace
{
float Strongest(float a, float b)
{
    // Keeps the sign and compares only the size. On a tie the earlier value stays: -1 against 1
    // gives -1.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

std::string Number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

std::string Position(glm::vec2 p)
{
    return Number(p.x) + " " + Number(p.y);
}
} // namespace

void Input::NewFrame()
{
    InputState& s = InputState::Get();
    // Advanced before the script runs, so Apply gets the index of the frame that is starting.
    ++s.m_FrameIndex;
    if (s.m_Script)
    {
        s.m_bApplyingScript = true;
        s.m_Script->Apply(s.m_FrameIndex);
        s.m_bApplyingScript = false;
    }
    // Comes after the script, so a press made during Apply counts for this frame and not the next.
    s.LatchPresses();

    // Touches reported as ended last frame are gone now.
    std::erase_if(s.m_Fingers, [](const InputState::Finger& f) { return f.m_bReportedEnd; });
    // Rebuilt from the fingers in the order they came down. Touch events that arrive later show in
    // this list only after the next call.
    s.m_Touches.clear();
    for (InputState::Finger& f : s.m_Fingers)
    {
        Touch t;
        t.fingerId = f.m_Id;
        t.position = f.m_Position;
        t.deltaPosition = f.m_Position - f.m_PrevPosition;
        if (f.m_bNew)
        {
            // a finger that lifted within the frame it came down still shows its beginning first
            t.phase = TouchPhase::Began;
            // Moves made before the first report are left out of the delta; the position is
            // already the latest one.
            t.deltaPosition = glm::vec2(0.0f);
            // Cleared so that a lift already marked in m_bUp shows next frame. A quick tap thus
            // gives Began, then Ended, and is then erased.
            f.m_bNew = false;
        }
        else if (f.m_bUp)
        {
            t.phase = TouchPhase::Ended;
            f.m_bReportedEnd = true;
        }
        else
        {
            t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // The next delta starts from the position reported now, so several moves between two
        // frames add up to one.
        f.m_PrevPosition = f.m_Position;
        s.m_Touches.push_back(t);
    }
}

int64_t Input::FrameIndex()
{
    return InputState::Get().m_FrameIndex;
}

// Starts from the override and lets the keys, then each pad's buttons and axes, replace it only
// when they are stronger. Sources are not added together: an override of 0.5 loses to a held key,
// and a key and a stick both at 1 give 1.
float Input::GetAxisRaw(std::string_view name)
{
    const InputState& s = InputState::Get();
    float value = 0.0f;
    if (auto it = s.m_AxisOverrides.find(name); it != s.m_AxisOverrides.end())
        value = it->second;
    const AxisBinding* b = InputBindings::FindAxis(name);
    // An override also works for a name that has no binding.
    if (!b)
        return value;
    float keys = 0.0f;
    for (int k : b->m_NegativeKeys)
        if (s.Key(k))
            keys -= 1.0f;
    for (int k : b->m_PositiveKeys)
        if (s.Key(k))
            keys += 1.0f;
    // Opposite keys cancel to 0, and two held keys on the same side are cut back to 1.
    value = Strongest(value, std::clamp(keys, -1.0f, 1.0f));
    for (const auto& [id, pad] : s.m_Pads)
    {
        float buttons = 0.0f;
        for (PadButton pb : b->m_NegativeButtons)
            if (pad.Button(static_cast<size_t>(pb)))
                buttons -= 1.0f;
        for (PadButton pb : b->m_PositiveButtons)
            if (pad.Button(static_cast<size_t>(pb)))
                buttons += 1.0f;
        value = Strongest(value, std::clamp(buttons, -1.0f, 1.0f));
        for (PadAxis a : b->m_PadAxes)
        {
            float v = pad.m_Axes[static_cast<size_t>(a)];
            // Triggers skip the dead zone. A stick inside it reads 0, while one outside keeps its
            // value without rescaling.
            const bool bStick = a != PadAxis::TriggerLeft && a != PadAxis::TriggerRight;
            if (bStick && std::fabs(v) < InputBindings::PAD_STICK_DEAD_ZONE)
                v = 0.0f;
            value = Strongest(value, v * b->m_Scale);
        }
    }
    return value;
}

// True as soon as one bound key or one bound button on any pad is down; a name without a binding
// is false.
bool Input::GetButton(std::string_view name)
{
    const InputState& s = InputState::Get();
    const ButtonBinding* b = InputBindings::FindButton(name);
    if (!b)
        return false;
    for (int k : b->m_Keys)
        if (s.Key(k))
            return true;
    for (const auto& [id, pad] : s.m_Pads)
        for (PadButton pb : b->m_PadButtons)
            if (pad.Button(static_cast<size_t>(pb)))
                return true;
    return false;
}

int Input::TouchCount()
{
    return static_cast<int>(InputState::Get().m_Touches.size());
}

Touch Input::GetTouch(int index)
{
    const auto& touches = InputState::Get().m_Touches;
    // A bad index gets a default Touch, so a caller with a stale count does not read past the
    // list.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        return Touch{};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::GetTouches()
{
    // This is the live list, which NewFrame clears and refills; copy it to keep touches across
    // frames.
    return InputState::Get().m_Touches;
}

void Input::SetKey(int scancode, bool bDown)
{
    InputState& s = InputState::Get();
    // Compares with the state before the change, so it must precede the update below. A repeated
    // down adds no line.
    if (InputRecorder::IsRecording() && s.KeyHeld(scancode) != bDown)
    {
        // names with spaces ("Left Shift") are written with '_' so a line splits into words
        std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        std::replace(name.begin(), name.end(), ' ', '_');
        if (!name.empty())
            InputRecorder::Record("key " + name + (bDown ? " down" : " up"));
    }
    if (bDown)
    {
        // A release erases the key from m_Keys at once, so the press is also noted here, where it
        // survives until NewFrame latches it. Repeats of a held key are not new presses.
        if (!s.KeyHeld(scancode))
            s.m_KeysPressed.insert(scancode);
        s.m_Keys.insert(scancode);
    }
    else
        s.m_Keys.erase(scancode);
}

bool Input::GetKey(int scancode)
{
    return InputState::Get().Key(scancode);
}

void Input::SetPadButton(int pad, PadButton button, bool bDown)
{
    // Count and above would index past the name table and the state arrays.
    if (button >= PadButton::Count)
        return;
    if (InputRecorder::IsRecording())
        InputRecorder::Record(std::string("pad ") + PAD_BUTTON_NAMES[static_cast<size_t>(button)] +
                              (bDown ? " down" : " up"));
    // The pad's entry is created by its first event, so no separate connect call is needed.
    InputState::PadState& p = InputState::Get().m_Pads[pad];
    const size_t b = static_cast<size_t>(button);
    // Only the change from up to down is a press. It stays noted after a release until
    // LatchPresses moves it on.
    if (bDown && !p.m_Buttons[b])
        p.m_Pressed[b] = true;
    p.m_Buttons[b] = bDown;
}

void Input::SetPadAxis(int pad, PadAxis axis, float value)
{
    // std::clamp would let a NaN through, so non-finite values are refused first.
    if (axis >= PadAxis::Count || !std::isfinite(value))
        return;
    const bool bTrigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    // Triggers run from 0 to 1, the other axes from -1 to 1.
    value = std::clamp(value, bTrigger ? 0.0f : -1.0f, 1.0f);
    float& slot = InputState::Get().m_Pads[pad].m_Axes[static_cast<size_t>(axis)];
    if (InputRecorder::IsRecording() && slot != value)
    {
        const std::string name = PAD_AXIS_NAMES[static_cast<size_t>(axis)];
        InputRecorder::Record("padaxis " + name + " " + Number(value), "padaxis " + name);
    }
    slot = value;
}

void Input::RemovePad(int pad)
{
    // Drops the pad's held buttons and axis values with it, so a stick pushed at that moment does
    // not keep steering.
    InputState::Get().m_Pads.erase(pad);
}

int Input::PadCount()
{
    return static_cast<int>(InputState::Get().m_Pads.size());
}

void Input::SetAxisOverride(std::string_view name, float value)
{
    InputState& s = InputState::Get();
    if (InputRecorder::IsRecording())
        InputRecorder::Record("axis " + std::string(name) + " " + Number(std::isfinite(value) ? value : 0.0f),
                              "axis " + std::string(name));
    // Zero, or a non-finite value, removes the entry, so the map holds only overrides that have an
    // effect.
    if (value == 0.0f || !std::isfinite(value))
    {
        if (auto it = s.m_AxisOverrides.find(name); it != s.m_AxisOverrides.end())
            s.m_AxisOverrides.erase(it);
        return;
    }
    s.m_AxisOverrides[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::TouchDown(int id, glm::vec2 screenPosition)
{
    InputState& s = InputState::Get();
    // FindFinger skips lifted fingers, so an id reused right after TouchUp starts a new finger
    // while the old one still has its Ended to report.
    if (s.FindFinger(id))
    {
        // the same id again before its lift was seen: treat as a move
        TouchMove(id, screenPosition);
        return;
    }
    if (InputRecorder::IsRecording())
        InputRecorder::Record("touch " + std::to_string(id) + " down " + Position(screenPosition));
    InputState::Finger f;
    f.m_Id = id;
    f.m_Position = f.m_PrevPosition = screenPosition;
    s.m_Fingers.push_back(f);
}

void Input::TouchMove(int id, glm::vec2 screenPosition)
{
    // A move for an id that is not down is ignored.
    if (InputState::Finger* f = InputState::Get().FindFinger(id))
    {
        if (InputRecorder::IsRecording() && f->m_Position != screenPosition)
            InputRecorder::Record("touch " + std::to_string(id) + " move " + Position(screenPosition),
                                  "touch " + std::to_string(id) + " move");
        f->m_Position = screenPosition;
    }
}

void Input::TouchUp(int id)
{
    if (InputState::Finger* f = InputState::Get().FindFinger(id))
    {
        if (InputRecorder::IsRecording())
            InputRecorder::Record("touch " + std::to_string(id) + " up");
        // Only marked here: NewFrame still has to report the end, and erases the finger one call
        // later.
        f->m_bUp = true;
    }
}

glm::ivec2 Input::GetScreenSize()
{
    return {Screen::Width(), Screen::Height()};
}

void Input::SetScript(std::shared_ptr<InputScript> script)
{
    InputState::Get().m_Script = std::move(script);
}

bool Input::IsScripted()
{
    return InputState::Get().m_Script != nullptr;
}

void Input::Reset()
{
    InputState& s = InputState::Get();
    s.ResetDevices();
    s.m_Script.reset();
    // NewFrame adds one before using it, so the first frame after a reset is 0.
    s.m_FrameIndex = -1;
    s.m_bTouchScreenSeen = false;
}

void InputState::LatchPresses()
{
    // Replaces last frame's latched keys. A moved-from container has unspecified contents, hence
    // the explicit clear.
    m_KeysLatched = std::move(m_KeysPressed);
    m_KeysPressed.clear();
    for (auto& [id, pad] : m_Pads)
    {
        pad.m_Latched = pad.m_Pressed;
        pad.m_Pressed.fill(false);
    }
}

void InputState::ResetDevices()
{
    m_Keys.clear();
    m_KeysPressed.clear();
    m_KeysLatched.clear();
    // open pads come back with their next event
    m_Pads.clear();
    m_AxisOverrides.clear();
    m_Fingers.clear();
    m_Touches.clear();
    m_MouseFinger = -1;
}

InputState::Finger* InputState::FindFinger(int id)
{
    for (Finger& f : m_Fingers)
        if (f.m_Id == id && !f.m_bUp)
            return &f;
    return nullptr;
}

} // namespace engine
