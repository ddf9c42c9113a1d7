// The game executable: a window (or headless), the first scene with the game manager, and frames
// until the window closes or the frame count runs out.
#include "app/CharaTrace.h"
#include "app/FramePhaseTable.h"
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/base/FramePhases.h"
#include "engine/audio/Audio.h"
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

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{
struct Options
{
    bool m_bHeadless = false;
    bool m_bNoDraw = false; // headless frames without drawing or GPU work (replays, long plays)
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
    std::string m_TraceChara;     // the controlled character's place every 60 frames, written at the end
    std::string m_TraceEnemies;   // the enemies' life and action every 30 frames, written at the end
};

void Usage()
{
    std::fputs(
        "usage: game [--headless] [--no-draw] [--frames N] [--data-dir DIR] [--content-dir DIR] [--seed N]\n"
        "            [--screenshot FILE.png] [--scene NAME] [--input-script FILE]\n"
        "            [--record-input FILE] [--trace-chara FILE] [--trace-enemies FILE] [--frame-stats [FILE.csv]] [--physics-debug]\n",
        stderr);
}

// A whole number within lo..hi, or false with a message naming the flag, the value and the range.
bool ParseNumber(const std::string& flag, const char* text, long long lo, long long hi, long long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    const bool bNumber = end && end != text && *end == '\0';
    if (bNumber && errno != ERANGE && out >= lo && out <= hi)
        return true;
    std::fprintf(stderr, "game: %s '%s' is %s; it takes a whole number from %lld to %lld\n", flag.c_str(), text,
                 bNumber ? "out of range" : "not a whole number", lo, hi);
    return false;
}

constexpr const char* VALUE_FLAGS[] = {"--frames",      "--data-dir",     "--content-dir",  "--seed",
                                       "--screenshot",  "--scene",        "--input-script", "--record-input",
                                       "--trace-chara", "--trace-enemies"};

bool Parse(int argc, char** argv, Options& opt)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!hasValue && std::find(std::begin(VALUE_FLAGS), std::end(VALUE_FLAGS), arg) != std::end(VALUE_FLAGS))
        {
            std::fprintf(stderr, "game: %s needs a value\n", arg.c_str());
            return false;
        }
        long long n = 0;
        if (arg == "--headless")
            opt.m_bHeadless = true;
        else if (arg == "--no-draw")
            opt.m_bHeadless = opt.m_bNoDraw = true;
        else if (arg == "--frames")
        {
            // a trillion frames is centuries at 60 a second
            if (!ParseNumber(arg, argv[++i], 0, 1000000000000LL, n))
                return false;
            opt.m_Frames = n;
        }
        else if (arg == "--data-dir" && hasValue)
            opt.m_DataDir = argv[++i];
        else if (arg == "--content-dir" && hasValue)
            opt.m_ContentDir = argv[++i];
        else if (arg == "--seed")
        {
            if (!ParseNumber(arg, argv[++i], 0, UINT32_MAX, n))
                return false;
            opt.m_bSeed = true;
            opt.m_Seed = static_cast<uint32_t>(n);
        }
        else if (arg == "--screenshot" && hasValue)
            opt.m_Screenshot = argv[++i];
        else if (arg == "--scene" && hasValue)
            opt.m_Scene = argv[++i];
        else if (arg == "--input-script" && hasValue)
            opt.m_InputScript = argv[++i];
        else if (arg == "--record-input" && hasValue)
            opt.m_RecordInput = argv[++i];
        else if (arg == "--trace-chara" && hasValue)
            opt.m_TraceChara = argv[++i];
        else if (arg == "--trace-enemies" && hasValue)
            opt.m_TraceEnemies = argv[++i];
        else if (arg == "--frame-stats")
        {
            opt.m_bFrameStats = true;
            if (hasValue && argv[i + 1][0] != '-')
                opt.m_FrameStatsFile = argv[++i];
        }
        else if (arg == "--physics-debug")
            opt.m_bPhysicsDebug = true;
        else if (arg == "--help" || arg == "-h")
            return false;
        else
        {
            std::fprintf(stderr, "game: bad argument '%s'\n", arg.c_str());
            return false;
        }
    }
    if (opt.m_bNoDraw && !opt.m_Screenshot.empty())
    {
        std::fputs("game: --screenshot needs drawing; it cannot go with --no-draw\n", stderr);
        return false;
    }
    return true;
}

volatile std::sig_atomic_t g_StopSignal = 0;

void OnStopSignal(int signal)
{
    g_StopSignal = signal;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

// What the flags name must be usable before a run starts, not found out at its end.
bool CheckPaths(const Options& opt)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(opt.m_ContentDir, ec))
    {
        engine::Log::Error("game: the content folder " + opt.m_ContentDir + " does not exist");
        return false;
    }
    if (!opt.m_InputScript.empty() && !opt.m_RecordInput.empty() && SameFile(opt.m_InputScript, opt.m_RecordInput))
    {
        engine::Log::Error("game: --input-script and --record-input name the same file " + opt.m_RecordInput +
                           "; the recording would replace the script");
        return false;
    }
    for (const std::string* path :
         {&opt.m_RecordInput, &opt.m_Screenshot, &opt.m_TraceChara, &opt.m_TraceEnemies, &opt.m_FrameStatsFile})
    {
        if (path->empty())
            continue;
        if (std::filesystem::is_directory(*path, ec) || ::access(FolderOf(*path).c_str(), W_OK | X_OK) != 0 ||
            (std::filesystem::exists(*path, ec) && ::access(path->c_str(), W_OK) != 0))
        {
            engine::Log::Error("game: cannot write " + *path);
            return false;
        }
    }
    return true;
}

// A data folder that cannot hold saves is said once, at start; the game still runs.
void CheckDataFolder()
{
    const std::string dir = engine::Storage::PersistentDataPath();
    if (dir.empty())
    {
        engine::Log::Warning("game: there is no data folder; nothing will be saved");
        return;
    }
    const bool bExisted = engine::Storage::DirectoryExists(dir);
    if (!bExisted && !engine::Storage::CreateDirectories(dir))
        engine::Log::Warning("game: the data folder " + dir +
                             " does not exist and cannot be made; nothing will be saved");
    else if (::access(dir.c_str(), W_OK | X_OK) != 0)
        engine::Log::Warning("game: the data folder " + dir + " cannot be written; nothing will be saved");
    else if (!bExisted)
        engine::Log::Info("game: made the data folder " + dir);
}
} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!Parse(argc, argv, opt))
    {
        Usage();
        return 2;
    }
    if (!CheckPaths(opt))
        return 2;
    // Stopped from outside (Ctrl+C, a kill), a run ends its frame and writes what it was asked to.
    // SDL leaves a handler set before it alone, so windowed and headless runs stop alike.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    if (!opt.m_DataDir.empty())
        engine::Storage::SetPersistentDataPath(opt.m_DataDir);
    CheckDataFolder();
    engine::Content::SetRoot(opt.m_ContentDir);
    engine::Random::Global().Seed(
        opt.m_bSeed ? opt.m_Seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    if (!opt.m_InputScript.empty())
    {
        std::string error;
        auto script = engine::InputScript::Load(opt.m_InputScript, error);
        if (!script)
        {
            engine::Log::Error("game: input script " + error);
            return 2;
        }
        for (const std::string& warning : script->Warnings())
            engine::Log::Warning("game: input script " + opt.m_InputScript + ": " + warning);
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
        engine::Input::SetScript(std::move(script));
    }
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
        engine::Window::AddEventHook(&engine::Input::HandleEvent);
        engine::Input::InitGamepads();
    }

    // Headless runs draw off-screen when they can; without GL they still run, they only cannot draw.
    // Drawing only reads the game's state, so a run without it steps the same frames.
    std::string deviceError;
    std::unique_ptr<engine::RenderDevice> device;
    if (opt.m_bNoDraw)
        engine::Log::Info("game: running without drawing (--no-draw)");
    else
        device = engine::RenderDevice::Create(1280, 720, opt.m_bHeadless, &deviceError);
    if (!device && !opt.m_bNoDraw)
    {
        if (!opt.m_bHeadless || !opt.m_Screenshot.empty())
        {
            engine::Log::Error("game: no GL device (" + deviceError + ")");
            return 1;
        }
        engine::Log::Warning("game: running without drawing (" + deviceError + ")");
    }

    // Headless runs mix into memory through the loopback device; a window plays on the sound device.
    engine::Audio::Open(opt.m_bHeadless ? engine::Audio::Output::Loopback : engine::Audio::Output::Device);

    int rc = 0;
    {
        engine::World world;
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        if (device)
            engine::SceneRendering::Install(world, [] {
                engine::FramePhases::Scope ui(engine::FramePhase::UI);
                engine::UIRenderer::DrawCanvases();
            });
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
        else if (!opt.m_Scene.empty() && !world.GetSceneManager().LoadScene(opt.m_Scene))
        {
            engine::Log::Error("game: the scene \"" + opt.m_Scene + "\" could not be loaded");
            rc = 1;
        }
        else
        {
            if (opt.m_bPhysicsDebug)
            {
                engine::Physics::SetDebugDrawEnabled(true);
                if (!world.FindObjectOfType<engine::PhysicsDebugView>())
                    engine::GameObject::Create("PhysicsDebug")->AddComponent<engine::PhysicsDebugView>();
            }
            using Clock = std::chrono::steady_clock;
            // A recording or a replay steps 1/60 s a frame at 60 frames a second, the step a headless
            // replay takes, so a recording replays at the speed it was played. Otherwise a window
            // without vertical sync is held to the display's rate rather than spinning.
            const bool bFixedStep = opt.m_bHeadless || !opt.m_RecordInput.empty() || engine::Input::IsScripted();
            const bool bPaced = !opt.m_bHeadless && (bFixedStep || !engine::Window::HasVsync());
            engine::FramePacer pacer(bFixedStep ? 60.0 : engine::Window::RefreshRate());
            auto last = Clock::now();
            engine::FrameStatsReporter frameStats;
            engine::FramePhaseLog phaseLog;
            if (opt.m_bFrameStats)
            {
                engine::FramePhases::SetEnabled(true);
                world.SetPhaseClassifier(&FramePhaseOf);
            }
            CharaTrace trace;
            EnemyTrace enemyTrace;
            pacer.Start(last);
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
                    if (!engine::Window::PumpEvents())
                        break;
                    const auto now = Clock::now();
                    // A stall (a dragged window, a debugger) must not become one huge step.
                    if (!bFixedStep)
                        dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                    last = now;
                }
                if (device && !opt.m_bHeadless)
                    device->MatchScreenSize(); // the window may have changed size
                engine::Input::NewFrame();
                engine::FramePhases::Leave();
                const auto stepStart = Clock::now();
                world.Step(dt);
                if (!opt.m_TraceChara.empty())
                    trace.AfterFrame(frame);
                if (!opt.m_TraceEnemies.empty())
                    enemyTrace.AfterFrame(frame);
                const double stepSeconds = std::chrono::duration<double>(Clock::now() - stepStart).count();
                engine::FramePhases::Enter(engine::FramePhase::Sound);
                engine::Audio::Update(dt);
                engine::FramePhases::Switch(engine::FramePhase::Present);
                if (device)
                    device->Present();
                else
                    engine::Graphics::EndFrame(); // without drawing, the frame's draw submissions are dropped here
                if (!opt.m_bHeadless)
                    engine::Window::SwapBuffers();
                engine::FramePhases::Leave();
                if (opt.m_bFrameStats)
                {
                    phaseLog.Add(engine::FramePhases::EndFrame(),
                                 std::chrono::duration<double>(Clock::now() - frameStart).count());
                    frameStats.AddFrame(engine::Graphics::LastFrameStats(), stepSeconds, dt);
                }
                if (bPaced)
                    pacer.Wait();
            }
            if (opt.m_bFrameStats)
            {
                engine::Log::Info("frame stats by phase:\n" + phaseLog.Summary());
                const std::string csv = phaseLog.Csv();
                std::string csvError;
                if (!opt.m_FrameStatsFile.empty() &&
                    !engine::Storage::WriteFileAtomic(opt.m_FrameStatsFile, csv.data(), csv.size(), &csvError))
                {
                    engine::Log::Error("game: cannot write the frame stats " + opt.m_FrameStatsFile + ": " + csvError);
                    rc = 1;
                }
            }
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
            if (!opt.m_Screenshot.empty() && !device->SaveScreenshot(opt.m_Screenshot))
            {
                engine::Log::Error("game: cannot write the screenshot " + opt.m_Screenshot);
                rc = 1;
            }
        }
    }
    device.reset();
    if (engine::Audio::IsLoopback())
    {
        const engine::Audio::MixStats mix = engine::Audio::Stats();
        engine::Log::Info("audio: mixed " + std::to_string(mix.m_Frames) + " frames, peak " +
                          std::to_string(mix.m_Peak));
    }
    engine::Audio::Close();
    if (!opt.m_RecordInput.empty())
    {
        const std::string text = engine::InputRecorder::Stop();
        std::string error;
        if (!engine::Storage::WriteFileAtomic(opt.m_RecordInput, text.data(), text.size(), &error))
        {
            engine::Log::Error("game: cannot write the input record " + opt.m_RecordInput + ": " + error);
            rc = 1;
        }
    }
    engine::Input::ShutdownGamepads();
    if (engine::Window::IsOpen())
        engine::Window::Close();
    // Broken content is logged and played around; the run still has to say that it went wrong.
    if (rc == 0 && engine::Log::ErrorCount() > 0)
    {
        std::fprintf(stderr, "game: %d error(s) were logged\n", engine::Log::ErrorCount());
        rc = 1;
    }
    return rc;
}
