#include "engine/platform/Thread.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <exception>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine
{

namespace
{
// Nice steps asked for a Highest thread. A real-time class is not used: a
// busy real-time worker can starve the rest of the machine.
constexpr int HIGHEST_NICE_BOOST = 10;

void RaisePriority(const std::string& name)
{
    // On Linux the nice value of a thread id applies to that thread alone.
    const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0)
    {
        return;
    }
    int wanted = current - HIGHEST_NICE_BOOST;
    if (wanted < -20)
    {
        wanted = -20;
    }
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), wanted) != 0)
    {
        Log::Info("thread '" + name + "' runs at normal priority (raising it was refused)");
    }
}

void Run(const std::function<void()>& body, ThreadPriority priority, const std::string& name)
{
    if (!name.empty())
    {
        // The kernel keeps at most 15 bytes of a thread name.
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
    }
    if (priority == ThreadPriority::Highest)
    {
        RaisePriority(name);
    }
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        Log::Error("thread '" + name + "' stopped on an exception: " + e.what());
    }
    catch (...)
    {
        Log::Error("thread '" + name + "' stopped on an unknown exception");
    }
}
} // namespace

Thread::Thread() = default;

Thread::Thread(std::function<void()> body, ThreadPriority priority, std::string name)
{
    if (body)
    {
        m_Thread =
            std::thread([body = std::move(body), priority, name = std::move(name)] { Run(body, priority, name); });
    }
}

Thread::~Thread()
{
    Join();
}

Thread::Thread(Thread&& other) noexcept : m_Thread(std::move(other.m_Thread)) {}

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other)
    {
        Join();
        m_Thread = std::move(other.m_Thread);
    }
    return *this;
}

void Thread::Join()
{
    if (!m_Thread.joinable())
    {
        return;
    }
    if (m_Thread.get_id() == std::this_thread::get_id())
    {
        // A worker cannot wait for itself; its owner joins it later.
        Log::Error("a thread tried to join itself");
        return;
    }
    m_Thread.join();
}

bool Thread::Joinable() const
{
    return m_Thread.joinable();
}

void AutoResetEvent::Set()
{
    // Notified under the lock: a waiter that wakes may destroy the event at once.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bSignaled = true;
    m_Cond.notify_one();
}

void AutoResetEvent::Wait()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Cond.wait(lock, [this] { return m_bSignaled; });
    m_bSignaled = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_Cond.wait_for(lock, timeout, [this] { return m_bSignaled; }))
    {
        return false;
    }
    m_bSignaled = false;
    return true;
}

} // namespace engine
