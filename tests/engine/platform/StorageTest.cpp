/*
 * Exercises file reads, atomic replacement, folder creation, path joining, the choice of the
 * persistent data folder and the piece-by-piece writer against the real file system. The fixture
 * tests work inside a temporary folder of their own. Most write a known file, provoke a success or
 * a failure, then check the returned flag, the bytes now at the path and what is left at path +
 * ".tmp". Some change process-wide state (environment variables, the file-size limit, a signal
 * handler, the data path override), which has to be put back before the next test runs.
 */
#include "engine/platform/Storage.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Returns the result instead of asserting it, because many tests expect the write to fail.
bool Write(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr)
{
    return Storage::WriteFileAtomic(path, data.data(), data.size(), error);
}

// A failed read is recorded as a test failure, but the caller carries on with whatever is in out.
// ASSERT_TRUE cannot be used here: it returns without a value, which a non-void function does not
// allow.
std::vector<uint8_t> Read(const std::string& path)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(Storage::ReadFile(path, out)) << path;
    return out;
}

// Sets a variable for the lifetime of the object, or unsets it when value is null, and puts the
// earlier state back at the end. Objects for the same name must be destroyed in reverse order,
// which nested scopes ensure.
class EnvVar
{
public:
    EnvVar(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied before the change below, since setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
        {
            m_Old = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was not set at all, which is different from being set
    // to an empty string, so it is unset again.
    ~EnvVar() { m_Old ? setenv(m_Name, m_Old->c_str(), 1) : unsetenv(m_Name); }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* m_Name;
    std::optional<std::string> m_Old;
};
} // namespace

class StorageTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder and no test sees another's files.
    TempFolder m_Temp;
};

TEST_F(StorageTest, WriteReadAndReplace)
{
    // An empty path means the folder could not be made. File() would then give "/Data0.dat", so
    // the test stops before it writes to the root folder.
    ASSERT_FALSE(m_Temp.Path().empty());
    const std::string path = m_Temp.File("Data0.dat");
    // The zeros would expose code that treats the data as a C string, and 10 and 13 would expose
    // newline translation.
    const std::vector<uint8_t> first = {0, 1, 2, 0, 255, 10, 13};
    std::string error;
    ASSERT_TRUE(Write(path, first, &error)) << error;
    EXPECT_EQ(Read(path), first);

    const std::vector<uint8_t> second = Bytes("shorter");
    ASSERT_TRUE(Write(path, second));
    EXPECT_EQ(Read(path), second);
    EXPECT_FALSE(Storage::FileExists(path + ".tmp"));

    // A null pointer is accepted when the size is 0. The result is an existing file of no bytes,
    // not a removed one: Read() below reports a failure if the file is gone.
    ASSERT_TRUE(Storage::WriteFileAtomic(path, nullptr, 0));
    EXPECT_TRUE(Read(path).empty());
}

TEST_F(StorageTest, ReadFailsOnMissingFileOrFolderAndKeepsOutput)
{
    // The preset 7 shows that a failed read neither clears nor fills the output. It is checked
    // once, after both failing calls.
    std::vector<uint8_t> out = {7};
    std::string error;
    EXPECT_FALSE(Storage::ReadFile(m_Temp.File("missing.dat"), out, &error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos);
    // On Linux a folder can be opened for reading and fails only when it is read, so this is a
    // different path from the missing file above.
    EXPECT_FALSE(Storage::ReadFile(m_Temp.Path(), out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});
}

TEST_F(StorageTest, FailedWriteLeavesOldFileAlone)
{
    const std::string path = m_Temp.File("Data1.dat");
    const std::vector<uint8_t> old = Bytes("old save, byte for byte\n");
    ASSERT_TRUE(Write(path, old));

    // The temporary file cannot be created: a folder stands in its place.
    ASSERT_TRUE(Storage::CreateDirectories(path + ".tmp"));
    std::string error;
    EXPECT_FALSE(Write(path, Bytes("new"), &error));
    // The message names the temporary file, which is the one that could not be made, and not the
    // final path.
    EXPECT_NE(error.find("Data1.dat.tmp"), std::string::npos) << error;
    EXPECT_EQ(Read(path), old);
    EXPECT_TRUE(Storage::DirectoryExists(path + ".tmp")) << "a folder it did not create must stay";
    // remove() deletes a folder only when it is empty, so it would throw here if the failed write
    // had left something inside.
    std::filesystem::remove(path + ".tmp");

    // The parent is a regular file (refused even for root).
    const std::string blocker = m_Temp.File("blocker");
    ASSERT_TRUE(Write(blocker, old));
    // The text of the first failure is still in error. Without clearing it, the check for a
    // non-empty message would prove nothing about the second call.
    error.clear();
    EXPECT_FALSE(Write(blocker + "/Data2.dat", Bytes("new"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(blocker), old);
}

TEST_F(StorageTest, WriteThatFailsHalfwayRemovesTemporaryFile)
{
    const std::string path = m_Temp.File("Data2.dat");
    const std::vector<uint8_t> old = Bytes("previous contents");
    ASSERT_TRUE(Write(path, old));

    // A file-size limit makes write() fail after the temporary file exists.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. It is ignored before the limit is lowered,
    // so that a write past the limit returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not undo a lowered hard limit. With 4096 allowed and 100000 bytes to write,
    // the failure comes after the file was opened.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string error;
    // The result is kept and checked only after the limit and the handler are back. An ASSERT in
    // between would return early and leave the rest of the test run under the limit.
    const bool bWritten = Write(path, std::vector<uint8_t>(100000, 0xAB), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bWritten);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(path), old);
    EXPECT_FALSE(Storage::FileExists(path + ".tmp"));
}

TEST_F(StorageTest, DirectoriesAndExistence)
{
    const std::string nested = m_Temp.File("userdata/a/b");
    EXPECT_FALSE(Storage::DirectoryExists(nested));
    EXPECT_TRUE(Storage::CreateDirectories(nested));
    // Creating a folder that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(Storage::CreateDirectories(nested));
    EXPECT_TRUE(Storage::DirectoryExists(nested));
    EXPECT_FALSE(Storage::FileExists(nested));

    const std::string file = Storage::JoinPath(nested, "Data0.dat");
    ASSERT_TRUE(Write(file, Bytes("x")));
    EXPECT_TRUE(Storage::FileExists(file));
    EXPECT_FALSE(Storage::DirectoryExists(file));
    // Something already exists at this path, but it is a regular file, so it does not count as the
    // wanted folder. The next line tries to go below that file.
    EXPECT_FALSE(Storage::CreateDirectories(file));
    EXPECT_FALSE(Storage::CreateDirectories(file + "/below"));
    EXPECT_FALSE(Storage::CreateDirectories(""));
}

TEST(Storage, JoinPath)
{
    EXPECT_EQ(Storage::JoinPath("/data", "userdata"), "/data/userdata");
    EXPECT_EQ(Storage::JoinPath("/data/", "userdata"), "/data/userdata");
    // Separators on both sides of the seam shrink to one. The cases below keep the slash of the
    // root folder, and an empty part on either side adds no separator.
    EXPECT_EQ(Storage::JoinPath("/data//", "/userdata"), "/data/userdata");
    EXPECT_EQ(Storage::JoinPath("/", "userdata"), "/userdata");
    EXPECT_EQ(Storage::JoinPath("", "userdata"), "userdata");
    EXPECT_EQ(Storage::JoinPath("/data", ""), "/data");
    EXPECT_EQ(Storage::JoinPath("a", "b/c.dat"), "a/b/c.dat");
}

TEST_F(StorageTest, PersistentDataPathPrecedence)
{
    // Declared outside both blocks, so it holds for the whole test. It points the per-user data
    // folder into the test folder, so the folder made by default does not land in the user's real
    // one.
    EnvVar xdg("XDG_DATA_HOME", m_Temp.Path().c_str());
    {
        // Null unsets the variable for this block. A value from the caller's environment would
        // otherwise win over the default folder being tested.
        EnvVar env("GAME_DATA_DIR", nullptr);
        Storage::SetPersistentDataPath("");
        const std::string pref = Storage::PersistentDataPath();
        EXPECT_TRUE(Storage::DirectoryExists(pref)) << pref;
        const std::string tail = "/game/game";
        // If the path were shorter than the tail, the subtraction below would wrap around and
        // substr would throw.
        ASSERT_GE(pref.size(), tail.size());
        EXPECT_EQ(pref.substr(pref.size() - tail.size()), tail) << "no trailing separator: " << pref;
    }
    {
        EnvVar env("GAME_DATA_DIR", "/from/env");
        EXPECT_EQ(Storage::PersistentDataPath(), "/from/env");
        // The explicit path wins over the variable, and the variable over the default. Setting an
        // empty path drops the override, which also leaves none behind for later tests.
        Storage::SetPersistentDataPath("/from/flag");
        EXPECT_EQ(Storage::PersistentDataPath(), "/from/flag");
        Storage::SetPersistentDataPath("");
        EXPECT_EQ(Storage::PersistentDataPath(), "/from/env");
    }
}

TEST_F(StorageTest, AWritePastTheFileSizeLimitFailsInsteadOfKillingTheProcess)
{
    const std::string path = m_Temp.File("Data0.dat");
    const std::vector<uint8_t> old = Bytes("previous contents");
    ASSERT_TRUE(Write(path, old));
    // In a child with the signal at its default, as the game starts.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child's limit and signal changes end with it, so nothing is restored. It reports through
    // its exit code: 0 when the write failed with the expected message, 3 otherwise. _exit() skips
    // destructors and exit handlers, so the child does not remove the folder the parent still
    // checks.
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limited;
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        std::string error;
        const bool bWritten = Write(path, std::vector<uint8_t>(100000, 0xAB), &error);
        ::_exit(!bWritten && error.find("cannot write") != std::string::npos ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells death by a signal apart from a wrong result, which the next line reports through the
    // exit code.
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail as a failure";
    EXPECT_EQ(Read(path), old);
    EXPECT_FALSE(Storage::FileExists(path + ".tmp"));
}

// A link or a special file where the game writes: the temporary never writes through a link, a
// stale one goes whatever it is, and a target that is not a regular file is refused and left alone.
TEST_F(StorageTest, WritesFollowNoLinkAndReplaceNoSpecialFile)
{
    const std::string victim = m_Temp.File("outside.txt");
    const std::vector<uint8_t> kept = Bytes("not ours to write\n");
    ASSERT_TRUE(Write(victim, kept));

    const std::string path = m_Temp.File("Data1.dat");
    // The link stands where the temporary file will be made. Opening it in the ordinary way would
    // truncate and overwrite the file it points to.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    std::string error;
    ASSERT_TRUE(Write(path, Bytes("slot"), &error)) << error;
    EXPECT_EQ(Read(path), Bytes("slot"));
    EXPECT_EQ(Read(victim), kept) << "the planted link's target was written";
    // symlink_status looks at the link itself, so even a link with a missing target would count as
    // still there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));

    // Opening a pipe for writing normally waits for a reader, so a write that used this leftover
    // could hang instead of failing.
    ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0644), 0);
    ASSERT_TRUE(Write(path, Bytes("again"), &error)) << error;
    EXPECT_EQ(Read(path), Bytes("again"));

    struct Case
    {
        const char* name;
        // Returns void because the ASSERT macros inside the lambdas leave by a plain return. That
        // ends the lambda only, not the test.
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a pipe"},
        {"link", [&](const std::string& p) { ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0); }, "a symbolic link"},
        {"folder", [](const std::string& p) { ASSERT_TRUE(Storage::CreateDirectories(p)); }, "a folder"},
    };
    for (const Case& c : cases)
    {
        const std::string target = m_Temp.File(std::string("target_") + c.name);
        c.make(target);
        // The type is taken without following links and compared after the refused write, which
        // shows that the target was not replaced by a regular file.
        const auto before = std::filesystem::symlink_status(target).type();
        error.clear();
        EXPECT_FALSE(Write(target, Bytes("x"), &error)) << c.name;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".tmp"))) << c.name;
    }
    EXPECT_EQ(Read(victim), kept);
}

TEST_F(StorageTest, LeftoverTemporaryIsRemovedWhateverItIsButAFolder)
{
    const std::string victim = m_Temp.File("outside.txt");
    ASSERT_TRUE(Write(victim, Bytes("stays")));
    const std::string slot = m_Temp.File("Data1.dat");
    ASSERT_EQ(::symlink(victim.c_str(), (slot + ".tmp").c_str()), 0);
    // Takes the final path and works on the ".tmp" beside it. Only the link goes; the file it
    // points to keeps its contents, as the Read() below checks.
    EXPECT_TRUE(Storage::RemoveLeftoverTemp(slot));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(slot + ".tmp")));
    EXPECT_EQ(Read(victim), Bytes("stays"));

    ASSERT_EQ(::mkfifo((slot + ".tmp").c_str(), 0644), 0);
    EXPECT_TRUE(Storage::RemoveLeftoverTemp(slot));
    // A folder in that place makes the call return false and stays where it is.
    ASSERT_TRUE(Storage::CreateDirectories(slot + ".tmp"));
    EXPECT_FALSE(Storage::RemoveLeftoverTemp(slot));
    EXPECT_TRUE(Storage::DirectoryExists(slot + ".tmp"));
}

// A file written a piece at a time replaces the old one only when committed.
TEST_F(StorageTest, PieceByPieceWriterReplacesOnlyOnCommit)
{
    const std::string path = m_Temp.File("stats.csv");
    ASSERT_TRUE(Write(path, Bytes("old\n")));
    {
        Storage::AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Write("a,b\n");
        // While the writer is open, readers of the path still see the old contents.
        EXPECT_EQ(Read(path), Bytes("old\n"));
    }
    EXPECT_EQ(Read(path), Bytes("old\n")) << "a writer dropped before its commit replaced the file";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));

    Storage::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // Rows are 9 to 13 bytes long, from "0,0.5000" to "19999,0.5000" with the newline. Together
    // with the header that makes 248,896 bytes.
    std::string expected = "frame\n";
    writer.Write("frame\n");
    for (int i = 0; i < 20000; ++i) // past the writer's buffer several times
    {
        const std::string row = std::to_string(i) + ",0.5000\n";
        writer.Write(row);
        expected += row;
    }
    std::string error;
    ASSERT_TRUE(writer.Commit(&error)) << error;
    EXPECT_EQ(Read(path), Bytes(expected));
    // A successful commit also closes the writer.
    EXPECT_FALSE(writer.IsOpen());

    const std::string fifo = m_Temp.File("fifo.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Storage::AtomicFileWriter refused;
    // The refusal comes from Open(), before a caller has produced any data.
    EXPECT_FALSE(refused.Open(fifo, &error));
    EXPECT_NE(error.find("a pipe"), std::string::npos) << error;
}
