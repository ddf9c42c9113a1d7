/*
 * Logs through the static Log calls and reads the result back by two routes: LogCapture, which
 * collects lines while it is alive, and the captured stderr text of the console. The sinks, the
 * console switch and the error count are shared by the whole process, so tests put back what they
 * change and compare counts by difference.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;

TEST(Log, CaptureSeesOnlyLinesOfItsLifetime)
{
    Log::Info("before any capture");
    LogCapture outer;
    Log::Info("first");
    {
        LogCapture inner;
        Log::Warning("second");
        Log::Error("third");
        // Captures nest: the inner one takes nothing away from the outer, which lists the same two
        // lines below.
        EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"second", "third"}));
    }
    Log::Info("fourth");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_FALSE(outer.Contains("before"));
    EXPECT_EQ(outer.Entries()[1].first, LogLevel::Warning);
}

TEST(Log, ContainsCountAndClear)
{
    LogCapture capture;
    Log::Info(
        "SetFontNodeString:name\xE3\x81\xAF\xE5\xAD\x98\xE5\x9C\xA8\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93");
    Log::Info("item not found");
    Log::Info("item not found");
    EXPECT_TRUE(capture.Contains("\xE3\x81\xAF\xE5\xAD\x98\xE5\x9C\xA8"));
    EXPECT_EQ(capture.Count("not found"), 2u);
    EXPECT_EQ(capture.Count("absent"), 0u);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    Log::Info("after clear");
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(Log, ConsoleLineHasPrefixAndCanBeSwitchedOff)
{
    testing::internal::CaptureStderr();
    Log::Warning("careful");
    Log::SetConsoleEnabled(false);
    Log::Error("hidden");
    Log::SetConsoleEnabled(true);
    Log::Error("shown");
    // A line logged while the console is off is dropped, not held back until it is on again.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[W] careful\n[E] shown\n");
}

TEST(Log, LinesFromManyThreadsArriveWhole)
{
    // Keeps a thousand lines out of the test output.
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    constexpr int THREADS = 4;
    constexpr int LINES = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i)
            {
                Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    // Joining first means every thread has finished logging before the lines are read.
    for (auto& thread : threads)
    {
        thread.join();
    }
    Log::SetConsoleEnabled(true);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * LINES));
    for (int t = 0; t < THREADS; ++t)
    {
        // A torn or mixed line would break this text and lower its thread's count below 250.
        EXPECT_EQ(capture.Count("thread " + std::to_string(t) + " line "), static_cast<size_t>(LINES));
    }
}

TEST(Log, SinkThatLogsDoesNotDeadlock)
{
    LogCapture capture;
    // The line logged from inside a sink reaches the console but no sink, so the capture holds
    // "outer" alone and the call cannot recurse.
    const int id = Log::AddSink([](LogLevel, std::string_view message) {
        if (message == "outer")
        {
            Log::Info("from sink");
        }
    });
    testing::internal::CaptureStderr();
    Log::Info("outer");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::RemoveSink(id);
    EXPECT_NE(err.find("[I] from sink"), std::string::npos);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"outer"}));
}

TEST(Log, LinesArePrintableAndErrorsCounted)
{
    LogCapture capture;
    // Other tests log errors too, so only the difference counts.
    const int errorsBefore = Log::ErrorCount();
    // text valid UTF-8 passes; control bytes and broken sequences are shown as escapes
    Log::Error("bad json: \x1b[2J\x01\xff\xc3 ok\t\xE3\x81\xAF end\n");
    Log::Warning("not an error");
    ASSERT_EQ(capture.Lines().size(), 2u);
    // The \xc3 is a lead byte with no continuation after it, hence escaped; tab, newline and the
    // complete three-byte sequence pass unchanged.
    EXPECT_EQ(capture.Lines()[0], "bad json: \\x1b[2J\\x01\\xff\\xc3 ok\t\xE3\x81\xAF end\n");
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
}
