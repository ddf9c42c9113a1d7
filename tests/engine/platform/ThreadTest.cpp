/*
 * Checks the thread wrapper and the auto-reset event with real threads: the start/done handshake,
 * one wake-up for each Set, joining on destruction and assignment, and logging of an exception
 * that leaves a thread's body. Long waits such as 10s only bound a failing run, while the short
 * ones give a wrong wake-up time to show.
 */
#include "engine/platform/Thread.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

using namespace engine;
using namespace std::chrono_literals;

namespace
{
// The start/done handshake the game's workers use: plain data, no locks, the
// events alone order the accesses.
struct Worker
{
    AutoResetEvent start;
    AutoResetEvent done;
    bool bEnd = false;
    int rounds = 0;
    int input = 0;
    long long sum = 0;
    Thread thread;

    void Run(const char* name)
    {
        thread = Thread(
            [this] {
                for (;;)
                {
                    start.Wait();
                    // Read only after start has been waited for, so Stop() must write bEnd before
                    // it sets the event. No round is counted and done is not set on the way out.
                    if (bEnd)
                    {
                        break;
                    }
                    ++rounds;
                    sum += input;
                    // Must come last: once done is set, the main thread reads rounds and writes
                    // the next input.
                    done.Set();
                }
            },
            ThreadPriority::Highest, name);
    }
    void Stop()
    {
        bEnd = true;
        start.Set();
        thread.Join();
    }
};
} // namespace

TEST(Thread, StartDoneHandshakeLosesNoWakeUp)
{
    Log::SetConsoleEnabled(false);
    Worker workers[2];
    workers[0].Run("anim worker 0 with a long name");
    workers[1].Run("anim worker 1");
    Log::SetConsoleEnabled(true);
    long long expected = 0;
    for (int round = 1; round <= 1000; ++round)
    {
        for (Worker& w : workers)
        {
            // Written before start is set, since the worker reads it as soon as it wakes.
            w.input = round;
            w.start.Set();
        }
        expected += round;
        for (Worker& w : workers)
        {
            ASSERT_TRUE(w.done.WaitFor(10s)) << "lost wake-up in round " << round;
            ASSERT_EQ(w.rounds, round);
        }
    }
    for (Worker& w : workers)
    {
        w.Stop();
        EXPECT_FALSE(w.thread.Joinable());
        // The sum of 1 to 1000, 500500. A lost or doubled round would change it.
        EXPECT_EQ(w.sum, expected);
    }
}

TEST(Thread, EventRemembersOneSetAndResets)
{
    AutoResetEvent event;
    EXPECT_FALSE(event.WaitFor(0ms));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(10ms)) << "two Sets must not count up";
    event.Set();
    event.Wait();
    EXPECT_FALSE(event.WaitFor(0ms));
}

TEST(Thread, SetWakesExactlyOneWaiter)
{
    AutoResetEvent event;
    AutoResetEvent woke;
    std::atomic<int> count{0};
    auto waiter = [&] {
        event.Wait();
        // Counted before woke is set, so the count is up to date once the main thread has seen the
        // event.
        ++count;
        woke.Set();
    };
    Thread a(waiter);
    Thread b(waiter);
    event.Set();
    ASSERT_TRUE(woke.WaitFor(10s));
    // Gives the second waiter 50 ms to show itself if one Set had released both.
    EXPECT_FALSE(woke.WaitFor(50ms));
    EXPECT_EQ(count.load(), 1);
    event.Set();
    ASSERT_TRUE(woke.WaitFor(10s));
    a.Join();
    b.Join();
    EXPECT_EQ(count.load(), 2);
}

TEST(Thread, DestructorAndMoveJoin)
{
    int value = 0;
    {
        Thread t([&value] {
            // The delay makes a missing join visible: value would still be 0 when it is checked
            // after the block.
            std::this_thread::sleep_for(20ms);
            value = 1;
        });
        EXPECT_TRUE(t.Joinable());
    }
    EXPECT_EQ(value, 1);

    int old = 0;
    Thread holder([&old] {
        std::this_thread::sleep_for(20ms);
        old = 1;
    });
    holder = Thread([] {});
    EXPECT_EQ(old, 1) << "assigning must join the thread it replaces";
    holder.Join();

    Thread moved(std::move(holder));
    EXPECT_FALSE(moved.Joinable());
    EXPECT_FALSE(Thread().Joinable());
    // An empty function starts no thread, so there is nothing to join.
    EXPECT_FALSE(Thread(std::function<void()>()).Joinable());
}

TEST(Thread, ExceptionInBodyIsLogged)
{
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    {
        // The temporary block ends the thread's life here. Its destructor joins, so the message
        // has been logged before the check below.
        Thread t([] { throw std::runtime_error("boom"); }, ThreadPriority::Normal, "thrower");
    }
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains("'thrower' stopped on an exception: boom"));
}
