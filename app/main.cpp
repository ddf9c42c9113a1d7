// The game executable: a window (or headless), the first scene with the game manager, and frames
// until the window closes or the frame count runs out.
#include "core/CGameManager.h"
#include "app/GameRoot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct Options
{
    bool m_bHeadless = false;
    long long m_Frames = -1; // run until closed
    std::string m_DataDir;
    std::string m_ContentDir = GAME_CONTENT_DIR;
    bool m_bSeed = false;
    uint32_t m_Seed = 0;
    std::string m_InputScript;
    std::string m_RecordInput; // the devices' input written as a script at the end
    std::string m_Screenshot; // PNG written after the last frame
    std::string m_Scene;      // an extra scene loaded beside the first one (showcases, tools)
    bool m_bFrameStats = false; // a log line a second: draw calls, triangles, vertices, CPU time
};

void Usage()
{
    std::fputs("usage: game [--headless] [--frames N] [--data-dir DIR] [--content-dir DIR] [--seed N]\n"
               "            [--screenshot FILE.png] [--scene NAME] [--input-script FILE]\n"
               "            [--record-input FILE] [--frame-stats]\n",
               stderr);
}

bool ParseNumber(const char* text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

bool Parse(int argc, char** argv, Options& opt)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (arg == "--headless")
            opt.m_bHeadless = true;
        else if (arg == "--frames" && hasValue && ParseNumber(argv[++i], n) && n >= 0)
            opt.m_Frames = n;
        else if (arg == "--data-dir" && hasValue)
            opt.m_DataDir = argv[++i];
        else if (arg == "--content-dir" && hasValue)
            opt.m_ContentDir = argv[++i];
        else if (arg == "--seed" && hasValue && ParseNumber(argv[++i], n))
        {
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
        else if (arg == "--frame-stats")
            opt.m_bFrameStats = true;
        else if (arg == "--help" || arg == "-h")
            return false;
        else
        {
            std::fprintf(stderr, "game: bad argument '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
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
    if (!opt.m_DataDir.empty())
        engine::Storage::SetPersistentDataPath(opt.m_DataDir);
    engine::Content::SetRoot(opt.m_ContentDir);
    engine::Random::Global().Seed(opt.m_bSeed ? opt.m_Seed
                                              : static_cast<uint32_t>(std::chrono::steady_clock::now()
                                                                          .time_since_epoch()
                                                                          .count()));

    if (!opt.m_InputScript.empty())
    {
        std::string error;
        auto script = engine::InputScript::Load(opt.m_InputScript, error);
        if (!script)
        {
            engine::Log::Error("game: input script " + error);
            return 2;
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
    std::string deviceError;
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::Create(1280, 720, opt.m_bHeadless, &deviceError);
    if (!device)
    {
        if (!opt.m_bHeadless || !opt.m_Screenshot.empty())
        {
            engine::Log::Error("game: no GL device (" + deviceError + ")");
            return 1;
        }
        engine::Log::Warning("game: running without drawing (" + deviceError + ")");
    }

    int rc = 0;
    {
        engine::World world;
        engine::RegisterRenderComponents();
        RegisterGameComponents();
        if (device)
            engine::SceneRendering::Install(world, [] { engine::UIRenderer::DrawCanvases(); });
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
            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            engine::FrameStatsReporter frameStats;
            for (long long frame = 0; opt.m_Frames < 0 || frame < opt.m_Frames; ++frame)
            {
                float dt = 1.0f / 60.0f;
                if (!opt.m_bHeadless)
                {
                    if (!engine::Window::PumpEvents())
                        break;
                    const auto now = Clock::now();
                    // A stall (a dragged window, a debugger) must not become one huge step.
                    dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                    last = now;
                }
                engine::Input::NewFrame();
                const auto stepStart = Clock::now();
                world.Step(dt);
                if (opt.m_bFrameStats)
                    frameStats.AddFrame(engine::Graphics::LastFrameStats(),
                                        std::chrono::duration<double>(Clock::now() - stepStart).count(), dt);
                if (device)
                    device->Present();
                if (!opt.m_bHeadless)
                    engine::Window::SwapBuffers();
            }
            if (!opt.m_Screenshot.empty() && !device->SaveScreenshot(opt.m_Screenshot))
            {
                engine::Log::Error("game: cannot write the screenshot " + opt.m_Screenshot);
                rc = 1;
            }
        }
    }
    device.reset();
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
    return rc;
}
