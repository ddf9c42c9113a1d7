#pragma once

#include <string>

// The pad-controlled character's place every 60 frames of a run, one line each, with floats
// written so that they read back bit for bit: the record a replayed input script is checked
// against ("--trace-chara FILE").
class CharaTrace
{
public:
    static constexpr long long INTERVAL = 60;

    // After the step of frame (0 = the first): a line at frames 59, 119, ...
    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// Every 30 frames the pad-controlled character's life and action, then every enemy-side
// character's life, action and place, one line each in registry order, or a line saying none is
// left: the record a replayed fight is checked against ("--trace-enemies FILE").
class EnemyTrace
{
public:
    static constexpr long long INTERVAL = 30;

    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// Every 10 frames where the pad-controlled character's head and feet stand in the game camera's
// picture, as fractions of its width and height (0..1 is inside; y up), with its gravity roll, then
// the same for each active squad member with whether it is airborne: the record a framing check
// reads ("--trace-framing FILE").
class FramingTrace
{
public:
    static constexpr long long INTERVAL = 10;

    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};
