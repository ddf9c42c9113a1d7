/*
 * Turns the program's arguments into an Options record and checks the paths it names. One table
 * ties each flag to the name of its value and to a setter; the parser and the usage text both walk
 * it, so a flag added there reaches both. Parsing stops at the first error and leaves a message
 * for the caller. The path check works on options already filled and changes nothing on disk; a
 * new flag that names a file also needs an entry in its list. The data folder check stands apart:
 * it may create the folder, and it logs warnings instead of handing back an error.
 */
#include "app/CommandLine.h"

#include "engine/base/Log.h"
#include "engine/platform/Storage.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{
// A whole number within lo..hi, or false with a message naming the flag, the value and the range.
bool ParseNumber(const std::string& flag, const std::string& text, long long lo, long long hi, long long& out,
                 std::string& error)
{
    // Digits with an optional minus only: strtoll alone would also take " 10" and "+10".
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // An empty text and a lone "-" both fail the size test. The characters go through unsigned
    // char because isdigit is undefined for negative values.
    const bool bDigits = text.size() > digits &&
                         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    char* end = nullptr;
    // strtoll sets errno only when it fails, so an old ERANGE left from an earlier call would make
    // a good number look out of range.
    errno = 0;
    out = bDigits ? std::strtoll(text.c_str(), &end, 10) : 0;
    const bool bNumber = bDigits && end && end != text.c_str() && *end == '\0';
    if (bNumber && errno != ERANGE && out >= lo && out <= hi)
        return true;
    // Tells the two failures apart. With the range 0 to 255, "300" is a number but out of range,
    // while "3x" is not a whole number. A number too large for long long also counts as out of
    // range, through ERANGE. By now out has been overwritten, even though the answer is false.
    error = flag + " '" + text + "' is " + (bNumber ? "out of range" : "not a whole number") +
            "; it takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
}

// A flag whose value is a plain string. An empty one names nothing (and an empty field means the
// flag was not given), so it is refused.
sCommandLineFlag Text(const char* name, const char* value, std::string Options::*field)
{
    // The setter keeps the name as a bare pointer, so the name must live as long as the table;
    // string literals do.
    return {name, value, false, [name, field](Options& o, const std::string& v, std::string& error) {
                if (v.empty())
                {
                    error = std::string(name) + " needs a value; it was given an empty one";
                    return false;
                }
                o.*field = v;
                return true;
            }};
}

// The null value name is what tells the parser to take no argument after the flag, and the usage
// text to show none.
sCommandLineFlag Switch(const char* name, bool Options::*field)
{
    return {name, nullptr, false, [field](Options& o, const std::string&, std::string&) {
                o.*field = true;
                return true;
            }};
}

// A value that is itself a flag means the value was left out ("--data-dir --headless").
bool LooksLikeFlag(const std::string& arg)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A single dash does not count: in "--frames -5" the value gets through, and ParseNumber
    // can then report it as out of range.
    return arg.rfind("--", 0) == 0 || arg == "-h";
}

std::string FolderOf(const std::string& path)
{
    // A bare file name has an empty parent path, and access would fail on an empty string, so the
    // current folder is named instead.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Compares the files themselves, so two names joined by a link count as one file. It can only
    // say yes for files that exist, hence the comparison of paths below.
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    // Files not made yet: compare where they would be ("t.txt" and "./t.txt" are one file).
    std::error_code ea, eb;
    // weakly_canonical resolves links in the part of the path that exists and tidies the rest, so
    // a file not made yet matches even when its folder is reached through a link.
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea).lexically_normal();
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb).lexically_normal();
    // If either path cannot be resolved, the two count as different files.
    return !ea && !eb && ca == cb;
}

bool EndsWithPng(const std::string& path)
{
    // The extension is the part from the last dot, so "shot.PNG" passes after lowering. A file
    // named just ".png" has no extension and is refused.
    const std::string ext = std::filesystem::path(path).extension().string();
    std::string lower(ext);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == ".png";
}
} // namespace

// Splits the text at commas and each item at its colon: "12:3,0" gives id 12 with element 3, then
// id 0 with element 0. The list is cleared first, so a repeated flag replaces the earlier picks;
// after a failure it may hold the items read so far.
bool ParseWeaponPicks(const std::string& text, std::vector<sWeaponPick>& out, std::string& error)
{
    out.clear();
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        // After a trailing comma, start equals the text's length, which substr allows; the item is
        // then empty and ParseNumber refuses it.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t colon = item.find(':');
        long long id = 0;
        long long element = 0;
        // Without a colon, substr(0, npos) takes the whole item and the element stays 0. With a
        // colon an element has to follow, so "12:" is refused.
        if (!ParseNumber("--weapons", item.substr(0, colon), 0, 99999, id, error) ||
            (colon != std::string::npos && !ParseNumber("--weapons", item.substr(colon + 1), 0, 4, element, error)))
            return false;
        out.push_back({static_cast<int>(id), static_cast<int>(element)});
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Hands come in pairs, so one or three items are refused; an empty hand has to be written as
    // 0.
    if (out.size() != 2 && out.size() != 4)
    {
        error = "--weapons '" + text + "' names " + std::to_string(out.size()) +
                " weapons; it takes R,L or R,L,R2,L2 (equipment ids, each with an optional :element 0 to 4)";
        return false;
    }
    return true;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order is the order of the usage text.
const std::vector<sCommandLineFlag>& CommandLineFlags()
{
    static const std::vector<sCommandLineFlag> flags = {
        Switch("--headless", &Options::m_bHeadless),
        {"--no-draw", nullptr, false,
         [](Options& o, const std::string&, std::string&) {
             // Running without drawing implies running headless, so code that tests only the
             // headless option needs no second test.
             o.m_bHeadless = o.m_bNoDraw = true;
             return true;
         }},
        {"--frames", "N", false,
         [](Options& o, const std::string& v, std::string& error) {
             // a trillion frames is centuries at 60 a second
             return ParseNumber("--frames", v, 0, 1000000000000LL, o.m_Frames, error);
         }},
        Text("--data-dir", "DIR", &Options::m_DataDir),
        Text("--content-dir", "DIR", &Options::m_ContentDir),
        {"--seed", "N", false,
         [](Options& o, const std::string& v, std::string& error) {
             // Read into a wider type first, so that the full unsigned 32-bit range can be checked
             // before the value is narrowed.
             long long n = 0;
             if (!ParseNumber("--seed", v, 0, UINT32_MAX, n, error))
                 return false;
             // Lets "--seed 0" be told from no seed at all; it is set only once the number has
             // been accepted.
             o.m_bSeed = true;
             o.m_Seed = static_cast<uint32_t>(n);
             return true;
         }},
        Text("--screenshot", "FILE.png", &Options::m_Screenshot),
        Text("--scene", "NAME", &Options::m_Scene),
        Text("--input-script", "FILE", &Options::m_InputScript),
        Text("--record-input", "FILE", &Options::m_RecordInput),
        Text("--trace-chara", "FILE", &Options::m_TraceChara),
        Text("--trace-enemies", "FILE", &Options::m_TraceEnemies),
        Text("--trace-bosses", "FILE", &Options::m_TraceBosses),
        Text("--trace-framing", "FILE", &Options::m_TraceFraming),
        Text("--trace-script", "FILE", &Options::m_TraceScript),
        Text("--trace-hits", "FILE", &Options::m_TraceHits),
        Text("--trace-states", "FILE", &Options::m_TraceStates),
        Text("--trace-ai", "FILE", &Options::m_TraceAI),
        {"--weapons", "R,L[,R2,L2]", false,
         [](Options& o, const std::string& v, std::string& error) { return ParseWeaponPicks(v, o.m_Weapons, error); }},
        Text("--trace-hud", "FILE", &Options::m_TraceHud),
        Text("--trace-field", "FILE", &Options::m_TraceField),
        Text("--trace-mission", "FILE", &Options::m_TraceMission),
        Text("--trace-screens", "FILE", &Options::m_TraceScreens),
        {"--mission", "IDX", false,
         [](Options& o, const std::string& v, std::string& error) {
             // a row of the mission table, which holds at most 256
             return ParseNumber("--mission", v, 0, 255, o.m_Mission, error);
         }},
        Switch("--demo", &Options::m_bMissionDemo),
        {"--frame-stats", "FILE.csv", true,
         [](Options& o, const std::string& v, std::string&) {
             // The file name may stay empty when the flag stands alone, so this switch is what
             // shows that the flag was given.
             o.m_bFrameStats = true;
             o.m_FrameStatsFile = v;
             return true;
         }},
        Switch("--physics-debug", &Options::m_bPhysicsDebug),
        Switch("--debug-menu", &Options::m_bDebugMenu),
    };
    return flags;
}

// Goes through the arguments from left to right, calling each flag's setter as it is met, so for a
// flag given twice the later value wins. Help ends parsing at once, before later arguments are
// looked at, but an error ahead of it is reported first. The options set up to that point stay
// set.
eCommandLine ParseCommandLine(int argc, const char* const* argv, Options& opt, std::string& error)
{
    const auto& flags = CommandLineFlags();
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return eCommandLine::HELP;
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const sCommandLineFlag& f) { return arg == f.m_Name; });
        if (flag == flags.end())
        {
            error = "bad argument '" + arg + "'";
            return eCommandLine::BAD;
        }
        std::string value;
        if (flag->m_bOptionalValue)
        {
            // An optional value is taken only if the next argument does not begin with a dash,
            // which is stricter than for a required value: here "-x" is left for the next turn of
            // the loop.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                value = argv[++i];
        }
        else if (flag->m_Value)
        {
            // A missing value is caught here, before the next flag could be swallowed as one:
            // "--scene --headless" ends with a message naming the flag found in the value's place.
            if (i + 1 >= argc || LooksLikeFlag(argv[i + 1]))
            {
                error =
                    arg + " needs a value" + (i + 1 < argc ? std::string(" (got the flag ") + argv[i + 1] + ")" : "");
                return eCommandLine::BAD;
            }
            value = argv[++i];
        }
        if (!flag->m_Set(opt, value, error))
            return eCommandLine::BAD;
    }
    // Rules between flags are checked after the loop, so the order in which the flags were given
    // does not matter.
    if (opt.m_bNoDraw && !opt.m_Screenshot.empty())
    {
        error = "--screenshot needs drawing; it cannot go with --no-draw";
        return eCommandLine::BAD;
    }
    // The parser takes only 0 to 255 as a mission, so a negative index means that none was given.
    if (opt.m_bMissionDemo && opt.m_Mission < 0)
    {
        error = "--demo plays a mission's start demo; it needs --mission IDX";
        return eCommandLine::BAD;
    }
    return eCommandLine::RUN;
}

std::string UsageText()
{
    std::string text = "usage: game";
    size_t column = text.size();
    for (const sCommandLineFlag& f : CommandLineFlags())
    {
        const std::string value = !f.m_Value           ? ""
                                  : f.m_bOptionalValue ? std::string(" [") + f.m_Value + "]"
                                                       : std::string(" ") + f.m_Value;
        const std::string item = std::string("[") + f.m_Name + value + "]";
        // Breaks the line before an item that would carry it past 100 characters, counting the
        // space in front. At column 90, "[--demo]" still fits (90 + 1 + 8 = 99), while "[--seed
        // N]" would reach 101 and moves down. The new line is indented by 11, the length of
        // "usage: game".
        if (column + 1 + item.size() > 100)
        {
            text += "\n           ";
            column = 11;
        }
        text += " " + item;
        column += 1 + item.size();
    }
    return text + "\n";
}

// Reports the first problem found. The file queries take an error code, so a path that cannot be
// examined counts as a failed test instead of throwing.
bool CheckCommandLinePaths(const Options& opt, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::exists(opt.m_ContentDir, ec) && !std::filesystem::is_directory(opt.m_ContentDir, ec))
    {
        error = "the content folder " + opt.m_ContentDir + " is a file, not a folder";
        return false;
    }
    if (!std::filesystem::is_directory(opt.m_ContentDir, ec))
    {
        error = "the content folder " + opt.m_ContentDir + " does not exist";
        return false;
    }
    // Every run starts from the first scene; a folder without it is not the game's content.
    if (!std::filesystem::is_regular_file(std::filesystem::path(opt.m_ContentDir) / "scenes/main.json", ec))
    {
        error = "the content folder " + opt.m_ContentDir + " holds no game content (there is no scenes/main.json)";
        return false;
    }
    if (!opt.m_Screenshot.empty() && !EndsWithPng(opt.m_Screenshot))
    {
        error = "--screenshot " + opt.m_Screenshot + " does not end in .png; the screenshot is written as PNG";
        return false;
    }
    // Every file a run reads or writes, by its flag: no two of them may be one file.
    const std::pair<const char*, const std::string*> files[] = {
        {"--input-script", &opt.m_InputScript},   {"--record-input", &opt.m_RecordInput},
        {"--screenshot", &opt.m_Screenshot},      {"--trace-chara", &opt.m_TraceChara},
        {"--trace-enemies", &opt.m_TraceEnemies}, {"--trace-bosses", &opt.m_TraceBosses}, {"--trace-framing", &opt.m_TraceFraming}, {"--trace-script", &opt.m_TraceScript},
        {"--trace-hits", &opt.m_TraceHits},       {"--trace-hud", &opt.m_TraceHud},
        {"--trace-states", &opt.m_TraceStates},   {"--trace-field", &opt.m_TraceField},
        {"--trace-ai", &opt.m_TraceAI},
        {"--trace-mission", &opt.m_TraceMission}, {"--trace-screens", &opt.m_TraceScreens},
        {"--frame-stats", &opt.m_FrameStatsFile}};
    // Compares each pair once and skips flags that were not given. The input script must stay
    // first in the list: a == 0 is how the message knows that a file being read would be
    // overwritten.
    for (size_t a = 0; a < std::size(files); ++a)
        for (size_t b = a + 1; b < std::size(files); ++b)
            if (!files[a].second->empty() && !files[b].second->empty() && SameFile(*files[a].second, *files[b].second))
            {
                error = std::string(files[a].first) + " and " + files[b].first + " name the same file " +
                        *files[b].second + "; " +
                        (a == 0 ? "the output would replace the script" : "one would replace the other");
                return false;
            }
    // Starts at 1 because entry 0, the input script, is only read and need not be writable.
    for (size_t k = 1; k < std::size(files); ++k)
    {
        const std::string& path = *files[k].second;
        if (path.empty())
            continue;
        // An output replaces only a regular file: a link, a device or a pipe in its place stays.
        const auto kind = std::filesystem::symlink_status(path, ec).type();
        // symlink_status reports a link itself, not its target. A path not found is a file still
        // to be made; a directory, or a path whose status could not be read, goes on to the test
        // below, which has its own message.
        if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular &&
            kind != std::filesystem::file_type::directory && kind != std::filesystem::file_type::none)
        {
            error = std::string(files[k].first) + " " + path +
                    " is not a regular file (a link, a device or a pipe); outputs replace only regular files";
            return false;
        }
        // Making a file takes write and search permission on its folder, and a file already there
        // must be writable as well. For "out/a.txt" without a folder "out", access fails and the
        // path is refused; the folder is not created.
        if (std::filesystem::is_directory(path, ec) || ::access(FolderOf(path).c_str(), W_OK | X_OK) != 0 ||
            (std::filesystem::exists(path, ec) && ::access(path.c_str(), W_OK) != 0))
        {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

// True when the folder exists, or could be made, and can be written. Each failure logs one warning
// and returns false, leaving it to the caller whether to go on without saving.
bool CheckDataFolder()
{
    const std::string dir = engine::Storage::PersistentDataPath();
    if (dir.empty())
    {
        engine::Log::Warning("game: there is no data folder; nothing will be saved");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
    {
        engine::Log::Warning("game: the data folder " + dir + " is a file, not a folder; nothing will be saved");
        return false;
    }
    // Noted before the folder is made, so that the message at the end appears only when this call
    // created it.
    const bool bExisted = engine::Storage::DirectoryExists(dir);
    if (!bExisted && !engine::Storage::CreateDirectories(dir))
    {
        engine::Log::Warning("game: the data folder " + dir +
                             " does not exist and cannot be made; nothing will be saved");
        return false;
    }
    // Needed even after the steps above, since a folder that was already there may be read-only.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
    {
        engine::Log::Warning("game: the data folder " + dir + " cannot be written; nothing will be saved");
        return false;
    }
    if (!bExisted)
        engine::Log::Info("game: made the data folder " + dir);
    return true;
}
