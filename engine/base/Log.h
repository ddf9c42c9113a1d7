#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

// The engine's log. Every function may be called from any thread; a line is
// written whole (never interleaved with another thread's line).
namespace Log
{
using Sink = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// Every line is written as printable text: control characters other than tab and newline, and
// bytes that are not UTF-8, become "\xNN".
std::string Printable(std::string_view text);
// Error lines written since the start.
int ErrorCount();

// Console output (stderr, "[I] "/"[W] "/"[E] " prefixes). On by default.
void SetConsoleEnabled(bool enabled);
bool IsConsoleEnabled();

// A sink receives every line after it is added. Sinks are called under the
// log lock: they must be quick, and a line they log themselves goes to the
// console only.
int AddSink(Sink sink);
void RemoveSink(int id);
} // namespace Log

// Records every line written while it is alive (any thread). Several captures
// may be alive at once; each sees the lines written during its own lifetime.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    std::vector<std::pair<LogLevel, std::string>> Entries() const;
    // True when some line contains the text.
    bool Contains(std::string_view text) const;
    // Number of lines that contain the text.
    size_t Count(std::string_view text) const;
    void Clear();

private:
    void Add(LogLevel level, std::string_view message);

    mutable std::mutex m_Mutex;
    std::vector<std::pair<LogLevel, std::string>> m_Entries;
    int m_SinkId = 0;
};

} // namespace engine
