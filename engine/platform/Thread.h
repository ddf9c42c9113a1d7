#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine
{

enum class ThreadPriority
{
    Normal,
    Highest
};

// A worker thread. Highest is a hint: the thread asks the system for more CPU
// priority and carries on at normal priority when that is refused.
// The destructor joins, so the owner outlives its worker.
class Thread
{
public:
    Thread();
    explicit Thread(std::function<void()> body, ThreadPriority priority = ThreadPriority::Normal,
                    std::string name = {});
    ~Thread();
    Thread(Thread&& other) noexcept;
    // Joins the current thread first.
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Join();
    bool Joinable() const;

private:
    std::thread m_Thread;
};

// Like a Win32 auto-reset event: Set wakes exactly one waiter and resets; a Set
// with nobody waiting stays signalled until the next Wait. Sets do not count up.
class AutoResetEvent
{
public:
    AutoResetEvent() = default;
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set();
    void Wait();
    // False when the time ran out with no Set.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bSignaled = false;
};

} // namespace engine
