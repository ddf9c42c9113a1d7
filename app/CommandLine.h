#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One weapon of --weapons: an equipment id and the element its piece carries (0 none, 1 fire,
// 2 ice, 3 electric, 4 shine).
struct sWeaponPick
{
    int m_Id = 0;
    int m_Element = 0;
};

// What the game's flags ask of a run.
struct Options
{
    bool m_bHeadless = false;
    bool m_bNoDraw = false;  // headless frames without drawing or GPU work (replays, long plays)
    long long m_Frames = -1; // run until closed
    std::string m_DataDir;
    std::string m_ContentDir = GAME_CONTENT_DIR;
    bool m_bSeed = false;
    uint32_t m_Seed = 0;
    std::string m_InputScript;
    std::string m_RecordInput;    // the devices' input written as a script at the end
    std::string m_Screenshot;     // PNG written after the last frame
    std::string m_Scene;          // an extra scene loaded beside the first one (showcases, tools)
    bool m_bFrameStats = false;   // a log line a second, and each frame's times by phase summed up at the end
    std::string m_FrameStatsFile; // the frames' times by phase as CSV, written at the end
    bool m_bPhysicsDebug = false; // colliders drawn as lines
    bool m_bDebugMenu = false;    // the developer menu, shown and hidden with SELECT while R2 is held
    std::string m_TraceChara;     // the controlled character's place every 60 frames, written at the end
    std::string m_TraceEnemies;   // the enemies' life and action every 30 frames, written at the end
    std::string m_TraceBosses;    // the bosses' life, part lives, AI type, action and step every 30 frames
    std::string m_TraceFraming;   // the player's head and feet in the picture every 10 frames
    std::string m_TraceScript;    // every event-script command call, written at the end
    std::string m_TraceHits;      // every hit a character takes: frame, attack id, victim, life
    std::string m_TraceAI;        // every AI state and action-type change of the AI-driven characters
    std::string m_TraceStates;    // every character's state changes and the camera's scripted views
    // The player's weapons for the run in place of the saved ones: right and left of slot 0, then
    // of slot 1 (empty: the saved ones).
    std::vector<sWeaponPick> m_Weapons;
    std::string m_TraceField;     // the field gimmicks' prompts, presses, steps and volume events, written at the end
    std::string m_TraceHud;       // HUD steps, combat-log lines, dialog answers and the clock, written at the end
    std::string m_TraceMission;   // the mission flow's step and status changes by frame and its end
    std::string m_TraceScreens;   // status changes, screen steps, dialogs, saves and bookings by frame
    long long m_Mission = -1;     // after start-up, this mission (a mission-table row) instead of the title
    bool m_bMissionDemo = false;  // that mission starts with its start demo
};

// "R,L[,R2,L2]", each an equipment id with an optional ":element"; false with a message.
bool ParseWeaponPicks(const std::string& text, std::vector<sWeaponPick>& out, std::string& error);

// One flag of the command line. A new flag is one more row in CommandLineFlags().
struct sCommandLineFlag
{
    const char* m_Name;
    const char* m_Value;           // the value's name in the usage ("N", "FILE"); null for a switch
    bool m_bOptionalValue = false; // the value may be left out (the next word then starts with '-')
    // Takes the value (empty for a switch); false with a message naming the flag and the value.
    std::function<bool(Options&, const std::string& value, std::string& error)> m_Set;
};
const std::vector<sCommandLineFlag>& CommandLineFlags();

enum class eCommandLine
{
    RUN,
    HELP, // --help or -h: print the usage and exit 0
    BAD,  // print the error and the usage and exit 2
};
eCommandLine ParseCommandLine(int argc, const char* const* argv, Options& opt, std::string& error);
std::string UsageText();

// What the flags name must be usable before a run starts, not found out at its end: the content
// folder, outputs that can be written, no file named twice, a screenshot name ending ".png" and a
// screenshot only where the run draws.
bool CheckCommandLinePaths(const Options& opt, std::string& error);

// A data folder that cannot hold saves is said once, at start (a warning: the game still runs);
// false then.
bool CheckDataFolder();
