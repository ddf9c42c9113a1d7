// The game's flags: what a run is asked to do, and what is refused before it starts.
#include "app/CommandLine.h"
#include "engine/base/Log.h"
#include "engine/platform/Storage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Runs the parser as main would, with a program name in front. The pointers are collected after
// the insert, because inserting moves the strings they point to.
eCommandLine Parse(std::vector<std::string> args, Options& opt, std::string& error)
{
    args.insert(args.begin(), "game");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), opt, error);
}

// A fresh folder for files the checks look at.
std::string Scratch(const char* name)
{
    // The process id keeps test runs side by side apart, and the name keeps tests apart. Removing
    // the folder first clears what an earlier run with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("game_cli_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
} // namespace

TEST(CommandLine, FlagsAndTheirValues)
{
    Options opt;
    std::string error;
    ASSERT_EQ(Parse({"--headless", "--frames", "600", "--seed", "7", "--data-dir", "d", "--scene", "chara_test",
                     "--trace-chara", "t.txt", "--physics-debug", "--frame-stats", "phases.csv"},
                    opt, error),
              eCommandLine::RUN)
        << error;
    EXPECT_TRUE(opt.m_bHeadless);
    EXPECT_EQ(opt.m_Frames, 600);
    // That a seed was given is kept apart from its value.
    EXPECT_TRUE(opt.m_bSeed);
    EXPECT_EQ(opt.m_Seed, 7u);
    EXPECT_EQ(opt.m_DataDir, "d");
    EXPECT_EQ(opt.m_Scene, "chara_test");
    EXPECT_EQ(opt.m_TraceChara, "t.txt");
    EXPECT_TRUE(opt.m_bPhysicsDebug);
    EXPECT_TRUE(opt.m_bFrameStats);
    EXPECT_EQ(opt.m_FrameStatsFile, "phases.csv") << "its file may follow it";
    EXPECT_FALSE(opt.m_bNoDraw);
}

TEST(CommandLine, HelpAndRefusals)
{
    // A value that begins with two dashes is taken for the next flag, so --data-dir is refused as
    // having none. "-1" does count as a value and fails later, on its range. --frame-stats can do
    // without its file: followed by --headless it still runs. Help is also recognised after other
    // flags.
    struct Case
    {
        std::vector<std::string> args;
        eCommandLine result;
        const char* error; // a part of the message
    } cases[] = {
        {{"--help"}, eCommandLine::HELP, ""},
        {{"--frames", "5", "-h"}, eCommandLine::HELP, ""},
        {{"--data-dir", "--headless"}, eCommandLine::BAD, "--data-dir needs a value (got the flag --headless)"},
        {{"--screenshot", "--frames", "3"}, eCommandLine::BAD, "--screenshot needs a value"},
        {{"--scene"}, eCommandLine::BAD, "--scene needs a value"},
        {{"--seed", "-1"}, eCommandLine::BAD, "'-1' is out of range"},
        {{"--frames", "ten"}, eCommandLine::BAD, "'ten' is not a whole number"},
        {{"--fast"}, eCommandLine::BAD, "bad argument '--fast'"},
        {{"--no-draw", "--screenshot", "x.png"}, eCommandLine::BAD, "--screenshot needs drawing"},
        {{"--frame-stats", "--headless"}, eCommandLine::RUN, ""},
    };
    for (const Case& k : cases)
    {
        Options opt;
        std::string error;
        EXPECT_EQ(Parse(k.args, opt, error), k.result) << k.args[0];
        // An empty expected text is found at position 0, so this line constrains just the cases
        // that name a message.
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
        if (k.result == eCommandLine::BAD)
        {
            EXPECT_TRUE(opt.m_DataDir.empty()) << "a refused value is not taken";
        }
    }
}

// The weapon picks: two or four ids, each with an optional element; a bad item names itself.
TEST(CommandLine, WeaponPicks)
{
    // An item is an id with an optional element after a colon, 0 when left out: "10006:4" gives
    // {10006, 4} and "10608" gives {10608, 0}. Element 4 is accepted and 5 is out of range. The id
    // 0 is allowed as an item. "10000,,10600,1" has four items, so its count is right and the
    // empty second one is what gets refused.
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, int>> picks; // empty: refused
        const char* error;
    } cases[] = {
        {"10000,10600", {{10000, 0}, {10600, 0}}, ""},
        {"10006:4,10607:3,0,10608", {{10006, 4}, {10607, 3}, {0, 0}, {10608, 0}}, ""},
        {"10000", {}, "names 1 weapons"},
        {"10000,10600,10601", {}, "names 3 weapons"},
        {"10000,gun", {}, "'gun' is not a whole number"},
        {"10000:5,10600", {}, "'5' is out of range"},
        {"10000,,10600,1", {}, "'' is not a whole number"},
    };
    for (const Case& k : cases)
    {
        Options opt;
        std::string error;
        const eCommandLine r = Parse({"--weapons", k.text}, opt, error);
        // An empty pick list doubles as the expected refusal, so the picks are compared further
        // down for accepted texts alone.
        EXPECT_EQ(r, k.picks.empty() ? eCommandLine::BAD : eCommandLine::RUN) << k.text << ": " << error;
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
        std::vector<std::pair<int, int>> got;
        for (const sWeaponPick& w : opt.m_Weapons)
            got.emplace_back(w.m_Id, w.m_Element);
        if (!k.picks.empty())
        {
            EXPECT_EQ(got, k.picks) << k.text;
        }
    }
}

TEST(CommandLine, TheUsageNamesEveryFlag)
{
    const std::string usage = UsageText();
    // Searching backwards from position 0 can match nowhere else, so this asks whether the text
    // starts with these words.
    EXPECT_EQ(usage.rfind("usage: game", 0), 0u);
    // The loop goes over the parser's own flag table, so a flag added there without a bracketed
    // entry in the usage text fails here.
    for (const sCommandLineFlag& f : CommandLineFlags())
        EXPECT_NE(usage.find(std::string("[") + f.m_Name), std::string::npos) << f.m_Name;
}

TEST(CommandLine, PathsThatCannotWorkAreRefusedBeforeTheRun)
{
    const std::string dir = Scratch("paths");
    const std::string file = dir + "/plain.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a case looks at it.
    std::ofstream(file) << "x";
    struct Case
    {
        const char* what;
        Options opt;
        const char* error; // empty: accepted
    };
    auto with = [&](auto set) {
        Options o;
        set(o);
        return o;
    };
    // Paths are compared by the place they name, not by spelling: "t.txt" and "./t.txt" clash,
    // with or without a folder in front. The ending of a screenshot is matched without regard to
    // case, so shot.PNG passes. An output file need not exist yet, but its folder must.
    const Case cases[] = {
        {"all distinct", with([&](Options& o) {
             o.m_TraceChara = dir + "/a.txt";
             o.m_TraceEnemies = dir + "/b.txt";
             o.m_Screenshot = dir + "/shot.PNG";
         }),
         ""},
        {"one trace file", with([&](Options& o) {
             o.m_TraceChara = dir + "/t.txt";
             o.m_TraceEnemies = dir + "/./t.txt";
         }),
         "--trace-chara and --trace-enemies name the same file"},
        {"one trace file, relative", with([&](Options& o) {
             o.m_TraceChara = "t.txt";
             o.m_TraceEnemies = "./t.txt";
         }),
         "name the same file"},
        {"script recorded over", with([&](Options& o) {
             o.m_InputScript = file;
             o.m_RecordInput = file;
         }),
         "the output would replace the script"},
        {"screenshot not png", with([&](Options& o) { o.m_Screenshot = dir + "/x.jpg"; }), "does not end in .png"},
        {"screenshot without extension", with([&](Options& o) { o.m_Screenshot = dir + "/x"; }),
         "does not end in .png"},
        {"content is a file", with([&](Options& o) { o.m_ContentDir = file; }), "is a file, not a folder"},
        {"content missing", with([&](Options& o) { o.m_ContentDir = dir + "/none"; }), "does not exist"},
        {"output folder missing", with([&](Options& o) { o.m_RecordInput = dir + "/none/rec.txt"; }), "cannot write"},
    };
    for (const Case& k : cases)
    {
        std::string error;
        // The expected result comes from the message: an empty one means the paths are accepted,
        // so the two must change together.
        EXPECT_EQ(CheckCommandLinePaths(k.opt, error), *k.error == '\0') << k.what << ": " << error;
        EXPECT_NE(error.find(k.error), std::string::npos) << k.what << ": " << error;
    }
}

TEST(CommandLine, ADataFolderThatIsAFileIsReportedAsAFile)
{
    const std::string dir = Scratch("data");
    const std::string file = dir + "/saves";
    std::ofstream(file) << "x";
    engine::Storage::SetPersistentDataPath(file);
    {
        // Each capture has a block of its own, so the second half cannot be satisfied by a message
        // from the first.
        engine::LogCapture log;
        CheckDataFolder();
        EXPECT_TRUE(log.Contains("the data folder " + file + " is a file, not a folder"));
        EXPECT_FALSE(log.Contains("does not exist"));
    }
    engine::Storage::SetPersistentDataPath(dir + "/new");
    {
        engine::LogCapture log;
        CheckDataFolder();
        EXPECT_TRUE(log.Contains("made the data folder"));
    }
    // The path is static state that outlives this test, so the scratch folder must not stay set
    // for the tests that follow.
    engine::Storage::SetPersistentDataPath("");
}
