#pragma once

#include <map>
#include <string>
#include <vector>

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

// Every 30 frames each boss's life, the lives of its parts (damage spheres with a life of their
// own, in list order; "x" for a broken one; a run of three or more equal ones once with its count),
// its AI type, action and step, and for a boss with cells how many of them are out, one line each
// in registry order (for the carrier also its stage number and a digit a turret slot: 0 both
// turrets up, 1 the base-1 one lost, 2 the base-2 one lost, 3 both), or a line saying none is there;
// then each of the carrier's turrets, its life, action, step and facing in whole degrees
// ("--trace-bosses FILE").
class BossTrace
{
public:
    static constexpr long long INTERVAL = 30;

    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// Every action-state change of every character, in registry order within a frame (the frame, its id
// and code, the new state), a line when one leaves the game, and every change of the camera's
// scripted view: the state log a scripted fight or finisher is checked against ("--trace-states
// FILE").
class StateTrace
{
public:
    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    struct sSeen
    {
        int m_Act = 0;
        int m_Id = 0;
        std::string m_Code;
        bool m_bHere = false;
    };
    std::string m_Text;
    std::map<unsigned int, sSeen> m_Seen; // by unique id: ordered, so the leavers' lines repeat
    int m_Camera = -1;
};

// Every change of an AI-driven character's AI state or of the action type its turn carries out, in
// registry order within a frame (the frame, its id and code, the state, the type): how the AI of a
// replayed fight decided ("--trace-ai FILE").
class AITrace
{
public:
    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::map<unsigned int, std::pair<int, int>> m_Seen; // by unique id: state, type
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
    static constexpr long long SCRIPTED_VIEW_RETURN = 40; // frames

    void AfterFrame(long long frame);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
    long long m_LastScriptedView = -1000; // the last frame a scripted camera view ran
};

// Every hit a character takes, one line each in the order they land: the frame, the attacker's
// code and the attack id, the victim's code and list id, and its life after the hit ("--trace-hits
// FILE"). Listens while it lives.
class HitTrace
{
public:
    HitTrace();
    ~HitTrace();
    HitTrace(const HitTrace&) = delete;
    HitTrace& operator=(const HitTrace&) = delete;

    // Before the step of frame (0 = the first): the frame the next hits are logged under.
    void BeforeFrame(long long frame) { m_Frame = frame + 1; }
    const std::string& Text() const { return m_Text; }

private:
    long long m_Frame = 0;
    std::string m_Text;
};

// The player's weapons of --weapons put in the game data's record in place of the saved ones:
// right and left of slot 0, then of slot 1, each an equipment id (0 empty) with its element.
// False with a message when an id is no weapon of the equipment table.
struct sWeaponPick;
bool ApplyWeaponPicks(const std::vector<sWeaponPick>& picks, std::string& error);
