// Runs a command twice, once with "--frames N" and once with "--frames 4N" appended, and fails when
// the second run's peak resident memory exceeds the first's by more than a margin: a run whose
// memory grows with its length runs out of it in the end.
//   peak_memory MARGIN_KB N COMMAND ARGS...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The child's peak resident memory in KB, or -1 when it did not run or did not exit 0.
long RunPeakKb(char** command, long long frames)
{
    const std::string framesText = std::to_string(frames);
    std::vector<char*> argv;
    for (char** a = command; *a; ++a)
        argv.push_back(*a);
    argv.push_back(const_cast<char*>("--frames"));
    argv.push_back(const_cast<char*>(framesText.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "peak_memory: %s --frames %lld failed (status %d)\n", argv[0], frames, status);
        return -1;
    }
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fputs("usage: peak_memory MARGIN_KB N COMMAND ARGS...\n", stderr);
        return 2;
    }
    const long margin = std::atol(argv[1]);
    const long long frames = std::atoll(argv[2]);
    const long shortRun = RunPeakKb(argv + 3, frames);
    const long longRun = RunPeakKb(argv + 3, frames * 4);
    if (shortRun < 0 || longRun < 0)
        return 1;
    std::printf("peak memory: %ld KB after %lld frames, %ld KB after %lld frames\n", shortRun, frames, longRun,
                frames * 4);
    if (longRun - shortRun > margin)
    {
        std::printf("memory grew by %ld KB, more than %ld KB\n", longRun - shortRun, margin);
        return 1;
    }
    return 0;
}
