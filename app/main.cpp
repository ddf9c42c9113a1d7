// The game executable: a window (or headless), the first scene with the game manager, and frames
// until the window closes or the frame count runs out.
#include "app/CharaTrace.h"
#include "app/CommandLine.h"
#include "app/FramePhaseTable.h"
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/FramePhases.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/platform/Content.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Storage.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRenderer.h"
#include "hud/CHudTrace.h"
#include "hud/CScreenTrace.h"
#include "mission/CEventScripte.h"
#include "mission/CFieldTrace.h"
#include "mission/CSceneManager.h"
#include "screens/CDebugMenu.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <memory>
#include <string>

namespace
{
// volatile sig_atomic_t is the type a signal handler may write while the main loop reads it.
// Signal numbers are positive, so 0 can stand for no signal yet.
volatile std::sig_atomic_t g_StopSignal = 0;

// The handler just stores the number, since very little may be called inside a signal handler. The
// frame loop does the logging and the orderly end.
void OnStopSignal(int signal)
{
    g_StopSignal = signal;
}

// The game manager makes a new game's data when its start-up ends, a few frames in, which puts the
// saved weapons back: the picks are applied again then, before any field makes the player.
std::vector<sWeaponPick> g_Picks;
// The hook that stood before PickAgainAtStartUp put its own in place.
void (*g_StartUpDone)() = nullptr;

// Wraps the start-up hook: the old one is saved and called first, then the picks are applied over
// the new game's data. The picks live in a global because the lambda captures nothing. Call this
// once, after RegisterGameComponents has set the hook; a second call would save the wrapper as its
// own predecessor, and it would then call itself without end.
void PickAgainAtStartUp(const std::vector<sWeaponPick>& picks)
{
    g_Picks = picks;
    g_StartUpDone = CGameManager::ms_Hooks.m_StartUpDone;
    CGameManager::ms_Hooks.m_StartUpDone = [] {
        if (g_StartUpDone)
            g_StartUpDone();
        std::string error;
        ApplyWeaponPicks(g_Picks, error); // checked before the run started
    };
}
} // namespace

// Runs in three stages: options, script, seed, window, device and sound; then the world and its
// frames in an inner block; then the shutdown. It returns 0 for a good run, 2 for a bad command
// line, input script or weapon pick, and 1 when something else failed, a logged error included.
// Inside the inner block failures set rc and do not return, so that the shutdown below still runs.
int main(int argc, char** argv)
{
    // From the start: a file-size limit must fail a write (which is reported), not kill the game
    // while a sound back end or a driver writes before the first save.
    engine::Storage::IgnoreFileSizeSignal();
    Options opt;
    std::string argError;
    switch (ParseCommandLine(argc, argv, opt, argError))
    {
    case eCommandLine::HELP: std::fputs(UsageText().c_str(), stdout); return 0;
    case eCommandLine::BAD:
        std::fprintf(stderr, "game: %s\n", argError.c_str());
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    case eCommandLine::RUN: break;
    }
    // Tested before a window, a device or the world exists, so a refusal here has nothing to undo.
    if (!CheckCommandLinePaths(opt, argError))
    {
        engine::Log::Error("game: " + argError);
        return 2;
    }
    // Stopped from outside (Ctrl+C, a kill), a run ends its frame and writes what it was asked to.
    // SDL leaves a handler set before it alone, so windowed and headless runs stop alike.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Without a folder on the command line, storage keeps its own default path.
    if (!opt.m_DataDir.empty())
        engine::Storage::SetPersistentDataPath(opt.m_DataDir);
    engine::Content::SetRoot(opt.m_ContentDir);

    std::shared_ptr<engine::InputScript> script; // kept for the pictures its lines ask for
    if (!opt.m_InputScript.empty())
    {
        std::string error;
        script = engine::InputScript::Load(opt.m_InputScript, error);
        if (!script)
        {
            engine::Log::Error("game: input script " + error);
            return 2;
        }
        for (const std::string& warning : script->Warnings())
            engine::Log::Warning("game: input script " + opt.m_InputScript + ": " + warning);
        // A negative m_Frames means no limit, so nothing can come too late. With 600 frames the
        // run plays 0 to 599, and an event at 600 is the first to be warned about. One warning
        // speaks for the lines after it too, hence the break.
        if (opt.m_Frames >= 0)
            for (const auto& e : script->Events())
                if (e.m_Frame >= opt.m_Frames)
                {
                    engine::Log::Warning("game: input script " + opt.m_InputScript + ": line " +
                                         std::to_string(e.m_Line) + ": frame " + std::to_string(e.m_Frame) +
                                         " comes after the run's last frame " + std::to_string(opt.m_Frames - 1) +
                                         "; it and the lines after it are not played");
                    break;
                }
        engine::Input::SetScript(script);
    }
    // The seed given wins, then the one a recording was made with; else one is picked and said, so
    // the run can be repeated.
    uint32_t seed = opt.m_Seed;
    // m_bSeed tells whether a seed was given, so no value of m_Seed has to stand for none.
    if (!opt.m_bSeed && script && script->HasSeed())
    {
        seed = script->Seed();
        engine::Log::Info("game: seed " + std::to_string(seed) + " from the input script");
    }
    else if (!opt.m_bSeed)
    {
        // The cast keeps the low 32 bits of the clock's count. The message prints the value after
        // the cast, which is the number that repeats the run.
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        engine::Log::Info("game: seed " + std::to_string(seed) + " (picked; --seed " + std::to_string(seed) +
                          " repeats it)");
    }
    // Seeded before the world exists, so random numbers drawn while the first scene loads already
    // follow the seed.
    engine::Random::Global().Seed(seed);
    if (!opt.m_RecordInput.empty())
        engine::InputRecorder::Start();

    if (!opt.m_bHeadless)
    {
        std::string error;
        if (!engine::Window::Open("game", 1280, 720, &error))
        {
            engine::Log::Error("game: cannot open a window (" + error + "); try --headless");
            return 1;
        }
        // Events pumped from the window reach the input system through this hook. A headless run
        // has no window and skips it.
        engine::Window::AddEventHook(&engine::Input::HandleEvent);
        engine::Input::InitGamepads();
    }
    // Made only now: a run that could not open its window leaves no folder behind.
    engine::Storage::SetDataFolderRefused(!CheckDataFolder());

    // Headless runs draw off-screen when they can; without GL they still run, they only cannot draw.
    // Drawing only reads the game's state, so a run without it steps the same frames.
    std::string deviceError;
    // Declared outside the world's block so that the device outlives the world, whose rendering
    // uses it; it is released by hand after that block.
    std::unique_ptr<engine::RenderDevice> device;
    if (opt.m_bNoDraw)
        engine::Log::Info("game: running without drawing (--no-draw)");
    else
        device = engine::RenderDevice::Create(1280, 720, opt.m_bHeadless, &deviceError);
    if (!device && !opt.m_bNoDraw)
    {
        // A windowed run needs a device, and so does a headless one that was asked for a
        // screenshot; both stop here. Other headless runs go on with a warning and just step the
        // game.
        if (!opt.m_bHeadless || !opt.m_Screenshot.empty())
        {
            engine::Log::Error("game: no GL device (" + deviceError + ")");
            return 1;
        }
        engine::Log::Warning("game: running without drawing (" + deviceError + ")");
    }
    if (device && !opt.m_Screenshot.empty())
        device->KeepFramesReadable(true); // the run's screenshot is read after its last swap
    // Said once at the start, because the frame loop passes over the script's pictures silently
    // when there is no device.
    if (!device && script && script->HasScreenshots())
        engine::Log::Warning("game: input script " + opt.m_InputScript +
                             ": this run does not draw, so its screenshot lines write nothing");

    // Headless runs mix into memory through the loopback device; a window plays on the sound device.
    engine::Audio::Open(opt.m_bHeadless ? engine::Audio::Output::Loopback : engine::Audio::Output::Device);

    int rc = 0;
    {
        // The world lives in this block so that it is destroyed, with its components, before the
        // device, the sound and the window are shut down below.
        engine::World world;
        // Component types are registered before LoadScene, because scene files name them. The
        // start mission and title settings also have to be in place before the game manager's
        // start-up ends.
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        SetStartMission(static_cast<int>(opt.m_Mission), opt.m_bMissionDemo);
        SetStartWithoutTitle(!opt.m_Scene.empty());
        // Drawing is hooked into the world just when there is a device. The callback puts the
        // canvas drawing under the UI phase in the frame timings.
        if (device)
            engine::SceneRendering::Install(world, [] {
                engine::FramePhases::Scope ui(engine::FramePhase::UI);
                engine::UIRenderer::DrawCanvases();
            });
        // A chain of start-up steps: the first that fails sets rc and skips the others, and the
        // frames run in the last else. The weapon picks branch is never taken: its comma
        // expression calls PickAgainAtStartUp and then yields false, so the chain moves on to the
        // scene asked for.
        if (!world.GetSceneManager().LoadScene("main"))
        {
            engine::Log::Error("game: the first scene \"main\" could not be loaded");
            rc = 1;
        }
        else if (CGameManager* gm = CGameManager::GetInstance(); !gm || !gm->IsContentReady())
        {
            engine::Log::Error("game: the built-in content could not be read; not starting");
            rc = 1;
        }
        else if (std::string pickError; !ApplyWeaponPicks(opt.m_Weapons, pickError))
        {
            engine::Log::Error("game: " + pickError);
            rc = 2;
        }
        else if (!opt.m_Weapons.empty() && (PickAgainAtStartUp(opt.m_Weapons), false))
        {
        }
        else if (!opt.m_Scene.empty() && !world.GetSceneManager().LoadScene(opt.m_Scene))
        {
            // This scene is loaded after "main", so the game manager is already there when it
            // comes up.
            engine::Log::Error("game: the scene \"" + opt.m_Scene + "\" could not be loaded");
            rc = 1;
        }
        else
        {
            if (opt.m_bDebugMenu)
                engine::GameObject::Create("DebugMenu")->AddComponent<CDebugMenuHost>();
            if (opt.m_bPhysicsDebug)
            {
                engine::Physics::SetDebugDrawEnabled(true);
                // The scene may bring a debug view of its own; a second one is not added.
                if (!world.FindObjectOfType<engine::PhysicsDebugView>())
                    engine::GameObject::Create("PhysicsDebug")->AddComponent<engine::PhysicsDebugView>();
            }
            using Clock = std::chrono::steady_clock;
            // A recording or a replay steps 1/60 s a frame at 60 frames a second, the step a headless
            // replay takes, so a recording replays at the speed it was played. Otherwise a window
            // without vertical sync is held to the display's rate rather than spinning.
            const bool bFixedStep = opt.m_bHeadless || !opt.m_RecordInput.empty() || engine::Input::IsScripted();
            // Headless runs go as fast as they can. A window with a fixed step is paced even with
            // vertical sync: on a 144 Hz display, steps of 1/60 s would otherwise play at 2.4
            // times the speed.
            const bool bPaced = !opt.m_bHeadless && (bFixedStep || !engine::Window::HasVsync());
            // Headless implies a fixed step, so the refresh rate is asked for just when a window
            // is open.
            engine::FramePacer pacer(bFixedStep ? 60.0 : engine::Window::RefreshRate());
            auto last = Clock::now();
            engine::FrameStatsReporter frameStats;
            engine::FramePhaseLog phaseLog;
            // Rows go to the file as frames end; only the numbers for the summary stay in memory.
            engine::Storage::AtomicFileWriter statsFile;
            if (opt.m_bFrameStats)
            {
                // Phase timing and the classifier, which looks types up by name, are switched on
                // for stats runs alone.
                engine::FramePhases::SetEnabled(true);
                world.SetPhaseClassifier(&FramePhaseOf);
                std::string csvError;
                if (!opt.m_FrameStatsFile.empty())
                {
                    if (statsFile.Open(opt.m_FrameStatsFile, &csvError))
                        statsFile.Write(engine::FramePhaseLog::CsvHeader());
                    else
                    {
                        engine::Log::Error("game: cannot write the frame stats " + opt.m_FrameStatsFile + ": " +
                                           csvError);
                        // The run goes on without the file. statsFile stays closed, so the IsOpen
                        // tests below skip the rows and the commit, while the summary is still
                        // logged.
                        rc = 1;
                    }
                }
            }
            // These traces gather text in memory. They exist in every run but are fed only when
            // their option names a file; hitTrace is not even made without its option.
            CharaTrace trace;
            EnemyTrace enemyTrace;
            BossTrace bossTrace;
            FramingTrace framingTrace;
            StateTrace stateTrace;
            AITrace aiTrace;
            std::optional<HitTrace> hitTrace;
            if (!opt.m_TraceHits.empty())
                hitTrace.emplace();
            // The stream traces work through static pointers to these local streams. The world
            // outlives the streams, so the pointers have to be cleared before this block ends, or
            // a component writing during its destruction would use a dead stream.
            std::ostringstream scriptTrace;
            if (!opt.m_TraceScript.empty())
                CEventScripte::ms_Trace = &scriptTrace;
            std::ostringstream hudTrace;
            if (!opt.m_TraceHud.empty())
                CHudTrace::ms_Trace = &hudTrace;
            std::ostringstream fieldTrace;
            if (!opt.m_TraceField.empty())
                CFieldTrace::ms_Trace = &fieldTrace;
            std::ostringstream missionTrace;
            if (!opt.m_TraceMission.empty())
                CSceneManager::ms_Trace = &missionTrace;
            std::ostringstream screenTrace;
            if (!opt.m_TraceScreens.empty())
                CScreenTrace::ms_Trace = &screenTrace;
            pacer.Start(last);
            // A negative m_Frames runs without end. A signal or a closed window leaves by break,
            // so the traces and stats below are still written.
            for (long long frame = 0; opt.m_Frames < 0 || frame < opt.m_Frames; ++frame)
            {
                if (g_StopSignal != 0)
                {
                    engine::Log::Info("game: stopped by signal " + std::to_string(g_StopSignal));
                    break;
                }
                float dt = 1.0f / 60.0f;
                const auto frameStart = Clock::now();
                engine::FramePhases::BeginFrame();
                engine::FramePhases::Enter(engine::FramePhase::Input);
                if (!opt.m_bHeadless)
                {
                    // A closed window ends the run before this frame steps, so the traces end with
                    // the frame before it.
                    if (!engine::Window::PumpEvents())
                        break;
                    const auto now = Clock::now();
                    // A stall (a dragged window, a debugger) must not become one huge step.
                    if (!bFixedStep)
                        dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                    // Moved on in fixed-step runs too, though dt is then not taken from it. In a
                    // free run a frame of 16 ms gives dt 0.016, while a stall of half a second
                    // gives 0.1 and the rest of that time is dropped.
                    last = now;
                }
                if (device && !opt.m_bHeadless)
                    device->MatchScreenSize(); // the window may have changed size
                // Comes after the window's events were pumped and before the step, so the world
                // sees this frame's input. It also runs without a window, where a script can
                // supply the input.
                engine::Input::NewFrame();
                engine::FramePhases::Leave();
                const auto stepStart = Clock::now();
                // The hit trace gets the frame number before the step; the traces after it are
                // called once the step is done and see its result.
                if (hitTrace)
                    hitTrace->BeforeFrame(frame);
                world.Step(dt);
                if (!opt.m_TraceChara.empty())
                    trace.AfterFrame(frame);
                if (!opt.m_TraceEnemies.empty())
                    enemyTrace.AfterFrame(frame);
                if (!opt.m_TraceBosses.empty())
                    bossTrace.AfterFrame(frame);
                if (!opt.m_TraceFraming.empty())
                    framingTrace.AfterFrame(frame);
                if (!opt.m_TraceStates.empty())
                    stateTrace.AfterFrame(frame);
                if (!opt.m_TraceAI.empty())
                    aiTrace.AfterFrame(frame);
                // Covers the world's step and the trace calls, but not sound, presenting or the
                // wait.
                const double stepSeconds = std::chrono::duration<double>(Clock::now() - stepStart).count();
                // Switch trades Sound for Present without closing it first, so the single Leave
                // after the swap ends the pair.
                engine::FramePhases::Enter(engine::FramePhase::Sound);
                engine::Audio::Update(dt);
                engine::FramePhases::Switch(engine::FramePhase::Present);
                // The frame is read before it is presented: a frame drawn into the window is gone
                // with its swap.
                if (script)
                    for (const std::string& file : script->TakeScreenshots())
                        if (device && !device->SaveScreenshot(file))
                        {
                            // A picture that cannot be written does not stop the run; it shows in
                            // the exit code.
                            engine::Log::Error("game: cannot write the screenshot " + file + " of frame " +
                                               std::to_string(frame));
                            rc = 1;
                        }
                if (device)
                    device->Present();
                else
                    engine::Graphics::EndFrame(); // without drawing, the frame's draw submissions are dropped here
                if (!opt.m_bHeadless)
                    engine::Window::SwapBuffers();
                engine::FramePhases::Leave();
                if (opt.m_bFrameStats)
                {
                    // The frame's time is measured from frameStart, so it includes events, traces
                    // and the swap. The pacer's wait comes later and does not count.
                    phaseLog.Add(engine::FramePhases::EndFrame(),
                                 std::chrono::duration<double>(Clock::now() - frameStart).count());
                    // Add has just stored this frame, so its row is the last one: after the first
                    // frame the count is 1 and row 0 is written.
                    if (statsFile.IsOpen())
                        statsFile.Write(phaseLog.CsvRow(phaseLog.FrameCount() - 1));
                    frameStats.AddFrame(engine::Graphics::LastFrameStats(), stepSeconds, dt);
                }
                if (bPaced)
                    pacer.Wait();
            }
            // Must run while CSceneManager::ms_Trace is still set and before missionTrace is read
            // below, or the last frame's lines would be lost.
            CSceneManager::TraceLastFrame();
            if (opt.m_bFrameStats)
            {
                engine::Log::Info("frame stats by phase:\n" + phaseLog.Summary());
                std::string csvError;
                // A file that could not be opened was already reported before the first frame and
                // is skipped here.
                if (statsFile.IsOpen() && !statsFile.Commit(&csvError))
                {
                    engine::Log::Error("game: cannot write the frame stats " + opt.m_FrameStatsFile + ": " + csvError);
                    rc = 1;
                }
            }
            // Shared by the writes below. A trace that cannot be written sets rc and the next ones
            // are still tried, so one bad path does not cost the other files.
            std::string traceError;
            if (!opt.m_TraceChara.empty() && !engine::Storage::WriteFileAtomic(opt.m_TraceChara, trace.Text().data(),
                                                                               trace.Text().size(), &traceError))
            {
                engine::Log::Error("game: cannot write the character trace " + opt.m_TraceChara + ": " + traceError);
                rc = 1;
            }
            if (!opt.m_TraceEnemies.empty() &&
                !engine::Storage::WriteFileAtomic(opt.m_TraceEnemies, enemyTrace.Text().data(),
                                                  enemyTrace.Text().size(), &traceError))
            {
                engine::Log::Error("game: cannot write the enemy trace " + opt.m_TraceEnemies + ": " + traceError);
                rc = 1;
            }
            if (!opt.m_TraceBosses.empty() &&
                !engine::Storage::WriteFileAtomic(opt.m_TraceBosses, bossTrace.Text().data(), bossTrace.Text().size(),
                                                  &traceError))
            {
                engine::Log::Error("game: cannot write the boss trace " + opt.m_TraceBosses + ": " + traceError);
                rc = 1;
            }
            if (!opt.m_TraceFraming.empty() &&
                !engine::Storage::WriteFileAtomic(opt.m_TraceFraming, framingTrace.Text().data(),
                                                  framingTrace.Text().size(), &traceError))
            {
                engine::Log::Error("game: cannot write the framing trace " + opt.m_TraceFraming + ": " + traceError);
                rc = 1;
            }
            if (!opt.m_TraceStates.empty() &&
                !engine::Storage::WriteFileAtomic(opt.m_TraceStates, stateTrace.Text().data(),
                                                  stateTrace.Text().size(), &traceError))
            {
                engine::Log::Error("game: cannot write the state trace " + opt.m_TraceStates + ": " + traceError);
                rc = 1;
            }
            if (!opt.m_TraceAI.empty() &&
                !engine::Storage::WriteFileAtomic(opt.m_TraceAI, aiTrace.Text().data(), aiTrace.Text().size(),
                                                  &traceError))
            {
                rc = 1;
                engine::Log::Error("game: cannot write the AI trace " + opt.m_TraceAI + ": " + traceError);
            }
            // hitTrace holds a value exactly when its option named a file, so it serves as the
            // test here.
            if (hitTrace && !engine::Storage::WriteFileAtomic(opt.m_TraceHits, hitTrace->Text().data(),
                                                              hitTrace->Text().size(), &traceError))
            {
                engine::Log::Error("game: cannot write the hit trace " + opt.m_TraceHits + ": " + traceError);
                rc = 1;
            }
            // Clearing the pointer stops further lines but leaves the text in scriptTrace, which
            // is written out further down.
            CEventScripte::ms_Trace = nullptr;
            CHudTrace::ms_Trace = nullptr;
            if (!opt.m_TraceHud.empty())
            {
                // str() returns a new copy at each call, so one is kept here for both the data
                // pointer and the size.
                const std::string text = hudTrace.str();
                if (!engine::Storage::WriteFileAtomic(opt.m_TraceHud, text.data(), text.size(), &traceError))
                {
                    engine::Log::Error("game: cannot write the HUD trace " + opt.m_TraceHud + ": " + traceError);
                    rc = 1;
                }
            }
            CFieldTrace::ms_Trace = nullptr;
            if (!opt.m_TraceField.empty())
            {
                const std::string text = fieldTrace.str();
                if (!engine::Storage::WriteFileAtomic(opt.m_TraceField, text.data(), text.size(), &traceError))
                {
                    engine::Log::Error("game: cannot write the field trace " + opt.m_TraceField + ": " + traceError);
                    rc = 1;
                }
            }
            CScreenTrace::ms_Trace = nullptr;
            if (!opt.m_TraceScreens.empty())
            {
                const std::string text = screenTrace.str();
                if (!engine::Storage::WriteFileAtomic(opt.m_TraceScreens, text.data(), text.size(), &traceError))
                {
                    engine::Log::Error("game: cannot write the screen trace " + opt.m_TraceScreens + ": " + traceError);
                    rc = 1;
                }
            }
            // Cleared whether or not the trace was asked for, as with the others; the stream is
            // read after that, when no more lines can come in.
            CSceneManager::ms_Trace = nullptr;
            if (!opt.m_TraceMission.empty())
            {
                const std::string text = missionTrace.str();
                if (!engine::Storage::WriteFileAtomic(opt.m_TraceMission, text.data(), text.size(), &traceError))
                {
                    engine::Log::Error("game: cannot write the mission trace " + opt.m_TraceMission + ": " + traceError);
                    rc = 1;
                }
            }
            if (!opt.m_TraceScript.empty())
            {
                const std::string text = scriptTrace.str();
                if (!engine::Storage::WriteFileAtomic(opt.m_TraceScript, text.data(), text.size(), &traceError))
                {
                    engine::Log::Error("game: cannot write the script trace " + opt.m_TraceScript + ": " + traceError);
                    rc = 1;
                }
            }
            if (!opt.m_Screenshot.empty() && !device->SaveScreenshot(opt.m_Screenshot))
            {
                engine::Log::Error("game: cannot write the screenshot " + opt.m_Screenshot);
                rc = 1;
            }
        }
    }
    // The world is gone by now and the window is still open, which is the order a GL device needs,
    // since its context belongs to the window.
    device.reset();
    // The mixer's totals are read before Close shuts the sound down.
    if (engine::Audio::IsLoopback())
    {
        const engine::Audio::MixStats mix = engine::Audio::Stats();
        engine::Log::Info("audio: mixed " + std::to_string(mix.m_Frames) + " frames, peak " +
                          std::to_string(mix.m_Peak));
    }
    engine::Audio::Close();
    // This is reached even when the start-up chain above failed, so the input up to that point is
    // kept. With seed 42 the file opens with the line "0 seed 42", followed by what the recorder
    // gathered.
    if (!opt.m_RecordInput.empty())
    {
        // The seed goes first, so the recording replays the same run without a --seed.
        const std::string text = "0 seed " + std::to_string(seed) + "\n" + engine::InputRecorder::Stop();
        std::string error;
        if (!engine::Storage::WriteFileAtomic(opt.m_RecordInput, text.data(), text.size(), &error))
        {
            engine::Log::Error("game: cannot write the input record " + opt.m_RecordInput + ": " + error);
            rc = 1;
        }
    }
    engine::Input::ShutdownGamepads();
    // A headless run never opened a window, so there may be none to close.
    if (engine::Window::IsOpen())
        engine::Window::Close();
    // Broken content is logged and played around; the run still has to say that it went wrong.
    if (rc == 0 && engine::Log::ErrorCount() > 0)
    {
        // Reached when no step above set rc, so an earlier code of 1 or 2 is kept. A run that
        // played to its end but logged one error still returns 1.
        std::fprintf(stderr, "game: %d error(s) were logged\n", engine::Log::ErrorCount());
        rc = 1;
    }
    return rc;
}
