/*
 * Turns each log message into printable text, then hands it to stderr and to a list of registered
 * callbacks under one process-wide lock. Info, Warning and Error lead to Write, which counts
 * errors, converts the text once, prints it and calls the sinks in the order they were added. A
 * thread-local flag marks a thread that is running sinks, so a line logged from inside one takes a
 * short path without the lock. LogCapture joins the same list for its lifetime and keeps copies of
 * the lines under its own mutex.
 */
#include "engine/base/Log.h"

#include "engine/base/Utf.h"

#include <atomic>
#include <cstdio>

namespace engine
{

namespace
{
struct LogState
{
    // Guards the fields below. Write also holds it while a line goes to the sinks, so another
    // thread waits until that line is delivered.
    std::mutex mutex;
    bool bConsole = true;
    // Ids count up and are not reused after a removal, so a stale id cannot remove a later sink.
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State()
{
    // Never destroyed: threads and static destructors may still log at exit.
    static LogState* s_State = new LogState();
    return *s_State;
}

std::atomic<int> s_ErrorCount{0};

// Set while this thread runs the sinks, so a sink that logs cannot deadlock.
thread_local bool t_bInWrite = false;

const char* Prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Error: return "[E] ";
    case LogLevel::Info:
    default: return "[I] ";
    }
}

void WriteConsole(LogLevel level, std::string_view message)
{
    // Prefix, text and newline go out in one fwrite: a line logged inside a sink comes here
    // without taking the lock, and separate writes could mix with it.
    std::string line = Prefix(level);
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}
} // namespace

namespace Log
{
std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
    {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(text, pos);
        // The decoder answers U+FFFD both for broken input and for a real U+FFFD in the text.
        // Comparing the consumed bytes with EF BF BD tells them apart, so the real one is kept.
        const bool bBad = c == U'\uFFFD' && text.substr(start, pos - start) != "\xEF\xBF\xBD";
        if (!bBad && (c >= 0x20 || c == '\n' || c == '\t') && c != 0x7F && !(c >= 0x80 && c < 0xA0))
        {
            out.append(text.substr(start, pos - start));
            continue;
        }
        static const char HEX[] = "0123456789abcdef";
        // Each consumed byte is escaped on its own: U+0085, stored as C2 85, becomes "\xc2\x85".
        for (size_t i = start; i < pos; ++i)
        {
            const auto b = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 15];
        }
    }
    return out;
}

int ErrorCount()
{
    return s_ErrorCount.load();
}

void Write(LogLevel level, std::string_view rawMessage)
{
    // Counted ahead of the early returns, so errors are included even when nobody listens or when
    // a sink logs them.
    if (level == LogLevel::Error)
        s_ErrorCount.fetch_add(1);
    LogState& state = State();
    // Lines may quote content and files: control bytes and broken UTF-8 never reach a terminal.
    if (t_bInWrite)
    {
        // This thread already holds state.mutex, which is not recursive, so it must leave before
        // the lock below.
        WriteConsole(level, Printable(rawMessage));
        return;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.bConsole && state.sinks.empty())
        return; // nobody reads it (a fuzz run): not even made printable
    const std::string printable = Printable(rawMessage);
    const std::string_view message = printable;
    if (state.bConsole)
    {
        WriteConsole(level, message);
    }
    t_bInWrite = true;
    for (auto& sink : state.sinks)
    {
        sink.second(level, message);
    }
    t_bInWrite = false;
}

void Info(std::string_view message)
{
    Write(LogLevel::Info, message);
}

void Warning(std::string_view message)
{
    Write(LogLevel::Warning, message);
}

void Error(std::string_view message)
{
    Write(LogLevel::Error, message);
}

void SetConsoleEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bConsole = enabled;
}

bool IsConsoleEnabled()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.bConsole;
}

int AddSink(Sink sink)
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(int id)
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto it = state.sinks.begin(); it != state.sinks.end(); ++it)
    {
        if (it->first == id)
        {
            // Ids are unique, so the search ends here; going on would use an iterator that erase
            // has invalidated.
            state.sinks.erase(it);
            return;
        }
    }
}
} // namespace Log

LogCapture::LogCapture()
{
    // The lambda keeps a pointer to this object, so the object must stay at its address until the
    // destructor removes the sink.
    m_SinkId = Log::AddSink([this](LogLevel level, std::string_view message) { Add(level, message); });
}

LogCapture::~LogCapture()
{
    // After this returns no thread is inside our sink: removal takes the log lock.
    Log::RemoveSink(m_SinkId);
}

void LogCapture::Add(LogLevel level, std::string_view message)
{
    // Called with the log lock held, so the order is log lock, then m_Mutex. The readers below log
    // nothing while holding m_Mutex, which keeps that order from being reversed.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.emplace_back(level, std::string(message));
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> lines;
    lines.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
    {
        lines.push_back(entry.second);
    }
    return lines;
}

std::vector<std::pair<LogLevel, std::string>> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries;
}

bool LogCapture::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

size_t LogCapture::Count(std::string_view text) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t count = 0;
    for (const auto& entry : m_Entries)
    {
        // A line counts once however often the text occurs in it, and an empty text matches every
        // line.
        if (entry.second.find(text) != std::string::npos)
        {
            ++count;
        }
    }
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.clear();
}

} // namespace engine
