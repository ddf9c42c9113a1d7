// A long scripted play of the character test field: writes an input script that walks, jumps and
// fights for LONG frames, then runs the game on it three times at once: for SHORT frames, and twice
// for LONG frames. Fails when a run exits non-zero or logs an error, when the long run's peak resident
// memory exceeds the short run's by more than MARGIN_KB, when the two long runs end apart (their
// traces differ) or when the short run's trace is not the start of the long one's.
//   long_play MARGIN_KB SHORT LONG WORK GAME ARGS...
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One cycle of ten seconds: run right into the soldiers swinging, hop over, sub attack, run back
// left with a jump and a flurry, then stand.
void WriteScript(const std::string& path, long long frames)
{
    std::vector<std::pair<long long, std::string>> lines;
    auto key = [&](long long f, const char* name, bool down) {
        if (f < frames)
            lines.emplace_back(f, std::to_string(f) + " key " + name + (down ? " down\n" : " up\n"));
    };
    auto tap = [&](long long f, const char* name, int hold) {
        key(f, name, true);
        key(f + hold, name, false);
    };
    for (long long c = 20; c + 600 <= frames + 600; c += 600)
    {
        key(c, "Right", true);
        key(c + 90, "Right", false);
        for (int i = 0; i < 8; ++i)
            tap(c + 100 + i * 15, "J", 3);
        tap(c + 230, "Space", 12);
        key(c + 232, "Right", true);
        key(c + 260, "Right", false);
        tap(c + 280, "K", 4);
        key(c + 320, "Left", true);
        tap(c + 350, "Space", 10);
        key(c + 420, "Left", false);
        for (int i = 0; i < 6; ++i)
            tap(c + 430 + i * 12, "J", 3);
        tap(c + 520, "Space", 20);
    }
    // In frame order, so the parser has nothing to warn of.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ofstream out(path);
    out << "# written by long_play: walk, jump and fight, in cycles of 600 frames\n";
    for (const auto& line : lines)
        out << line.second;
}

struct Run
{
    pid_t pid = -1;
    long long frames = 0;
    std::string trace, log;
    long peakKb = -1;
    int status = 0;
};

pid_t Start(char** command, const std::string& script, const std::string& work, Run& run, const std::string& tag)
{
    run.trace = work + "/trace_" + tag + ".txt";
    run.log = work + "/log_" + tag + ".txt";
    const std::string frames = std::to_string(run.frames);
    const std::string data = work + "/data_" + tag;
    std::vector<std::string> extra = {"--frames", frames, "--input-script", script, "--trace-enemies", run.trace,
                                      "--data-dir", data};
    std::vector<char*> argv;
    for (char** a = command; *a; ++a)
        argv.push_back(*a);
    for (std::string& e : extra)
        argv.push_back(e.data());
    argv.push_back(nullptr);
    std::remove(run.trace.c_str());
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int fd = ::open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
        {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
    {
        std::fputs("usage: long_play MARGIN_KB SHORT LONG WORK GAME ARGS...\n", stderr);
        return 2;
    }
    const long margin = std::atol(argv[1]);
    const long long shortFrames = std::atoll(argv[2]);
    const long long longFrames = std::atoll(argv[3]);
    const std::string work = argv[4];
    char** command = argv + 5;
    if (shortFrames <= 0 || longFrames <= shortFrames)
    {
        std::fputs("long_play: SHORT must be positive and LONG larger\n", stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(work, ec);
    if (!std::filesystem::is_directory(work))
    {
        std::fprintf(stderr, "long_play: cannot make the folder %s\n", work.c_str());
        return 1;
    }
    const std::string script = work + "/long_play.txt";
    WriteScript(script, longFrames);

    const auto began = std::chrono::steady_clock::now();
    Run runs[3];
    runs[0].frames = shortFrames;
    runs[1].frames = runs[2].frames = longFrames;
    const char* tags[3] = {"short", "long_a", "long_b"};
    for (int i = 0; i < 3; ++i)
    {
        runs[i].pid = Start(command, script, work, runs[i], tags[i]);
        if (runs[i].pid < 0)
        {
            std::perror("long_play: fork");
            return 1;
        }
    }
    bool ok = true;
    for (Run& run : runs)
    {
        rusage usage{};
        if (wait4(run.pid, &run.status, 0, &usage) != run.pid)
            return 1;
        run.peakKb = usage.ru_maxrss;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (int i = 0; i < 3; ++i)
    {
        const Run& run = runs[i];
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        {
            std::fprintf(stderr, "long_play: the %s run (%lld frames) failed (status %d); its log: %s\n", tags[i],
                         run.frames, run.status, run.log.c_str());
            ok = false;
        }
        const std::string log = ReadAll(run.log);
        if (const size_t at = log.find("[E]"); at != std::string::npos)
        {
            const size_t end = log.find('\n', at);
            std::fprintf(stderr, "long_play: the %s run logged an error: %s\n", tags[i],
                         log.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
            ok = false;
        }
    }
    const std::string traceShort = ReadAll(runs[0].trace);
    const std::string traceA = ReadAll(runs[1].trace);
    const std::string traceB = ReadAll(runs[2].trace);
    if (traceA.empty())
    {
        std::fputs("long_play: the long run traced nothing\n", stderr);
        ok = false;
    }
    if (traceA != traceB)
    {
        std::fputs("long_play: the two long runs of one script end apart (their traces differ)\n", stderr);
        ok = false;
    }
    if (traceA.compare(0, traceShort.size(), traceShort) != 0)
    {
        std::fputs("long_play: the short run's trace is not the start of the long one's\n", stderr);
        ok = false;
    }
    const long grown = runs[1].peakKb - runs[0].peakKb;
    std::printf("long_play: peak RSS %ld KB at %lld frames, %ld KB and %ld KB at %lld frames (%+ld KB, margin %ld); "
                "%.1f s for the three runs side by side; the last trace line: %s\n",
                runs[0].peakKb, shortFrames, runs[1].peakKb, runs[2].peakKb, longFrames, grown, margin, seconds,
                traceA.empty() ? "" : traceA.substr(traceA.rfind('\n', traceA.size() - 2) + 1).c_str());
    if (grown > margin)
    {
        std::fprintf(stderr, "long_play: memory grew by %ld KB over the long run\n", grown);
        ok = false;
    }
    return ok ? 0 : 1;
}
