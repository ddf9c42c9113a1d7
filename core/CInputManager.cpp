/*
 * Each Update samples the axes, touches and on-screen buttons into one bit mask, then compares it
 * with the previous frame's mask to derive presses, releases and repeats. MakeCrossPad feeds
 * MakeRowPad, which feeds UpdatePad, and the result stays in m_Pad, where the static queries read
 * it through the singleton. Vibration is a separate timed record that Update ages after the pad.
 */
#include "core/CInputManager.h"

#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "core/libdef.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualButtons.h"

#include <cmath>
#include <cstdio>

namespace
{
// Ties a virtual button's name to the pad bit it sets and to the on-screen button that lights up
// while it is down.
struct sScreenButton
{
    const char* m_Name;
    ePAD m_Pad;
    CVirtualJoystick::eBUTTONANMY m_Lit;
};

// Tested in this order each frame.
constexpr sScreenButton SCREEN_BUTTONS[] = {
    {"Boost", ePAD::R2, CVirtualJoystick::BOOST},     {"DownFloor", ePAD::R_DOWN, CVirtualJoystick::DOWNFALL},
    {"Reflect", ePAD::L2, CVirtualJoystick::REFLECT}, {"WeaponChange", ePAD::R, CVirtualJoystick::WEAPONCHANGE},
    {"Fire1", ePAD::X, CVirtualJoystick::ATTACK},     {"Fire2", ePAD::Y, CVirtualJoystick::SUBATTACK},
    {"Jump", ePAD::A, CVirtualJoystick::JUMP},        {"Exceed", ePAD::B, CVirtualJoystick::EXCEED},
    {"Pause", ePAD::PAUSE, CVirtualJoystick::PAUSE},  {"Select", ePAD::SELECT, CVirtualJoystick::SELECT},
};
} // namespace

bool CInputManager::IsPadTrigger(ePAD pad)
{
    // Without an instance the three pad queries answer false, so callers need no check of their
    // own.
    const CInputManager* im = Instance();
    return im && TstPad(im->m_Pad.trigger, pad);
}

bool CInputManager::IsPadNormal(ePAD pad)
{
    const CInputManager* im = Instance();
    return im && TstPad(im->m_Pad.normal, pad);
}

bool CInputManager::IsPadRepeat(ePAD pad)
{
    const CInputManager* im = Instance();
    return im && TstPad(im->m_Pad.rep, pad);
}

void CInputManager::SetVibration(eVIBRATIONTYPE type, float startValue, float endValue, int duration, float time)
{
    CInputManager* im = Instance();
    // A request is dropped when the player's vibration setting is 0; otherwise it replaces the one
    // in progress and its clock starts again from zero.
    if (!im || CGameManager::ConfigData().GetVibration() == 0)
        return;
    im->m_Vibration.m_Type = type;
    im->m_Vibration.m_StartValue = startValue;
    im->m_Vibration.m_EndValue = endValue;
    im->m_Vibration.m_Duration = duration;
    im->m_Vibration.m_Time = 0.0f;
    im->m_Vibration.m_MaxTime = time;
}

void CInputManager::Awake()
{
    ms_Instance = this;
}

void CInputManager::Update()
{
    UpdatePad();
    UpdateVibration();
}

float CInputManager::GetHorizontalAnalog() const
{
    return engine::Input::GetAxisRaw("HorizontalAnalog_1");
}

float CInputManager::GetVerticalAnalog() const
{
    return engine::Input::GetAxisRaw("VerticalAnalog_1");
}

float CInputManager::GetHorizontalAnalogR() const
{
    return engine::Input::GetAxisRaw("HorizontalAnalog_R_1");
}

float CInputManager::GetVerticalAnalogR() const
{
    return engine::Input::GetAxisRaw("VerticalAnalog_R_1");
}

float CInputManager::GetL2() const
{
    return engine::Input::GetAxisRaw("L2_1");
}

float CInputManager::GetR2() const
{
    return engine::Input::GetAxisRaw("R2_1");
}

ePAD CInputManager::MakeCrossPad()
{
    // Up is positive on this axis, the opposite of the analog stick below. The comparisons are
    // strict: with the threshold at 0.3, a value of 0.5 sets a direction and exactly 0.3 sets
    // none.
    ePAD w = ePAD::NONE;
    const float h = engine::Input::GetAxisRaw("LeftRight");
    const float v = engine::Input::GetAxisRaw("UpDown");
    if (h != 0.0f)
    {
        if (h > threshold)
            w |= ePAD::RIGHT;
        else if (h < -threshold)
            w |= ePAD::LEFT;
    }
    if (v != 0.0f)
    {
        if (v > threshold)
            w |= ePAD::UP;
        else if (v < -threshold)
            w |= ePAD::DOWN;
    }
    return w;
}

ePAD CInputManager::MakeRowPad()
{
    ePAD w = MakeCrossPad();

    // Only the frame in which the first touch begins sets this bit, so holding a finger down does
    // not keep it on.
    if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
        w |= ePAD::TOUCH;

    CVirtualJoystick* vj = CVirtualJoystick::GetInstance();
    for (const sScreenButton& b : SCREEN_BUTTONS)
    {
        if (!engine::VirtualButtons::IsDown(b.m_Name))
            continue;
        if (vj)
            vj->SetButtonColor(b.m_Lit);
        w |= b.m_Pad;
    }

    // Each stick component falls back to the pad's axis on its own when the on-screen stick
    // gives exactly 0 on it.
    float x = 0.0f;
    float y = 0.0f;
    if (vj)
    {
        x = vj->Analog().x;
        y = vj->Analog().y;
        // Tested before the fallback to the pad's axes, so moving a real pad's stick does not
        // light the on-screen one.
        if (x != 0.0f || y != 0.0f)
            vj->SetButtonColor(CVirtualJoystick::ANALOG);
        // The flip must come before the vertical fallback, because the pad's value already grows
        // downwards. An on-screen 0.8 becomes -0.8 and sets UP.
        y = -y; // the stick's y grows upwards, the pad's downwards
        if (x == 0.0f)
            x = GetHorizontalAnalog();
    }
    else
    {
        x = GetHorizontalAnalog();
    }
    if (y == 0.0f)
        y = GetVerticalAnalog();
    // The analog values are stored without the threshold: a tilt of 0.1 is kept here but sets no
    // direction bit.
    m_Pad.analogx = x;
    m_Pad.analogy = y;
    if (x != 0.0f)
    {
        if (x > threshold)
            w |= ePAD::RIGHT;
        else if (x < -threshold)
            w |= ePAD::LEFT;
    }
    if (y != 0.0f)
    {
        if (y < -threshold)
            w |= ePAD::UP;
        else if (y > threshold)
            w |= ePAD::DOWN;
    }

    // The right stick comes from the pad's axes alone, but its R_DOWN bit is shared with the
    // DownFloor button above.
    const float rx = GetHorizontalAnalogR();
    const float ry = GetVerticalAnalogR();
    m_Pad.r_analogx = rx;
    m_Pad.r_analogy = ry;
    if (std::fabs(rx) > threshold)
    {
        if (rx > threshold)
            w |= ePAD::R_RIGHT;
        else if (rx < -threshold)
            w |= ePAD::R_LEFT;
    }
    if (std::fabs(ry) > threshold)
    {
        if (ry < -threshold)
            w |= ePAD::R_UP;
        else if (ry > threshold)
            w |= ePAD::R_DOWN;
    }

    // The triggers are analog, so they count as pressed only past the threshold; Reflect and Boost
    // set the same two bits.
    if (GetL2() > threshold)
        w |= ePAD::L2;
    if (GetR2() > threshold)
        w |= ePAD::R2;
    return w;
}

void CInputManager::UpdatePad()
{
    // unscaled, so the repeat keeps its pace while the game is paused
    const float dt = lib::libdef::GetUnscaledTimeCount();
    sPAD& p = m_Pad;
    // The last mask has to be saved before the new one overwrites it, since every edge below is
    // worked out against it.
    p.old = p.normal;
    const ePAD w = MakeRowPad();
    p.low = p.normal = w;
    // If A was held and now A and B are, trigger and allt hold B and endt is empty. When A is then
    // let go, endt and allt hold A.
    p.trigger = w & ~p.old;
    p.endt = p.old & ~w;
    p.allt = w ^ p.old;
    if (w == ePAD::NONE)
    {
        // Only a frame with nothing held resets the repeat. Sliding straight from one button to
        // another keeps the hold time running.
        p.rep = ePAD::NONE;
        p.repCnt = 0.0f;
        p.repInterval = 0.0f;
    }
    else
    {
        p.repCnt += dt;
        // During the delay a repeat is just the first press, so IsPadRepeat can stand in for
        // IsPadTrigger in a menu.
        if (p.repCnt <= REPEAT_DELAY)
        {
            p.rep = p.trigger;
        }
        else
        {
            // At one tick per frame, the hold passes the delay of 10 on frame 11, where the
            // interval drops from 0 to -1 and fires. It is then set to 5 and reaches 0 on frame
            // 16, then 21.
            p.repInterval -= dt;
            if (p.repInterval > 0.0f)
            {
                p.rep = ePAD::NONE;
            }
            else
            {
                p.rep = p.normal;
                p.repInterval = REPEAT_INTERVAL;
            }
        }
    }
    if (engine::Input::IsScripted())
        TracePad();
}

void CInputManager::UpdateVibration()
{
    if (m_Vibration.m_Type == NONE)
        return;
    m_Vibration.m_Time += lib::libdef::GetUnscaledTimeCount();
    // A request with a time of 0 ends at its first update.
    if (m_Vibration.m_Time >= m_Vibration.m_MaxTime)
        m_Vibration.m_Type = NONE;
}

// A scripted run logs the pad whenever it changes, so a replay's result can be read off the log.
void CInputManager::TracePad()
{
    const sPAD& p = m_Pad;
    const sPAD& t = m_TracedPad;
    // The low, old and allt masks are not compared, so a change in those alone writes no line.
    if (p.normal == t.normal && p.trigger == t.trigger && p.endt == t.endt && p.rep == t.rep &&
        p.analogx == t.analogx && p.analogy == t.analogy && p.r_analogx == t.r_analogx && p.r_analogy == t.r_analogy)
        return;
    m_TracedPad = p;
    // Goes through int32_t to unsigned because the %X format expects an unsigned int.
    auto hex = [](ePAD v) { return static_cast<unsigned>(static_cast<int32_t>(v)); };
    char line[256];
    std::snprintf(line, sizeof line,
                  "pad %lld: normal 0x%06X trigger 0x%06X endt 0x%06X rep 0x%06X analog %.3f %.3f right %.3f %.3f",
                  static_cast<long long>(engine::Input::FrameIndex()), hex(p.normal), hex(p.trigger), hex(p.endt),
                  hex(p.rep), static_cast<double>(p.analogx), static_cast<double>(p.analogy),
                  static_cast<double>(p.r_analogx), static_cast<double>(p.r_analogy));
    engine::Log::Info(line);
}
