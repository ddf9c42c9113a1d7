#include "engine/platform/Storage.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool Write(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr)
{
    return Storage::WriteFileAtomic(path, data.data(), data.size(), error);
}

std::vector<uint8_t> Read(const std::string& path)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(Storage::ReadFile(path, out)) << path;
    return out;
}

class EnvVar
{
public:
    EnvVar(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_Old = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { m_Old ? setenv(m_Name, m_Old->c_str(), 1) : unsetenv(m_Name); }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};
} // namespace

class StorageTest : public testing::Test
{
protected:
    TempFolder m_Temp;
};

TEST_F(StorageTest, WriteReadAndReplace)
{
    ASSERT_FALSE(m_Temp.Path().empty());
    const std::string path = m_Temp.File("Data0.dat");
    const std::vector<uint8_t> first = {0, 1, 2, 0, 255, 10, 13};
    std::string error;
    ASSERT_TRUE(Write(path, first, &error)) << error;
    EXPECT_EQ(Read(path), first);

    const std::vector<uint8_t> second = Bytes("shorter");
    ASSERT_TRUE(Write(path, second));
    EXPECT_EQ(Read(path), second);
    EXPECT_FALSE(Storage::FileExists(path + ".tmp"));

    ASSERT_TRUE(Storage::WriteFileAtomic(path, nullptr, 0));
    EXPECT_TRUE(Read(path).empty());
}

TEST_F(StorageTest, ReadFailsOnMissingFileOrFolderAndKeepsOutput)
{
    std::vector<uint8_t> out = {7};
    std::string error;
    EXPECT_FALSE(Storage::ReadFile(m_Temp.File("missing.dat"), out, &error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos);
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
    EXPECT_NE(error.find("Data1.dat.tmp"), std::string::npos) << error;
    EXPECT_EQ(Read(path), old);
    EXPECT_TRUE(Storage::DirectoryExists(path + ".tmp")) << "a folder it did not create must stay";
    std::filesystem::remove(path + ".tmp");

    // The parent is a regular file (refused even for root).
    const std::string blocker = m_Temp.File("blocker");
    ASSERT_TRUE(Write(blocker, old));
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
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string error;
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
    EXPECT_TRUE(Storage::CreateDirectories(nested));
    EXPECT_TRUE(Storage::DirectoryExists(nested));
    EXPECT_FALSE(Storage::FileExists(nested));

    const std::string file = Storage::JoinPath(nested, "Data0.dat");
    ASSERT_TRUE(Write(file, Bytes("x")));
    EXPECT_TRUE(Storage::FileExists(file));
    EXPECT_FALSE(Storage::DirectoryExists(file));
    EXPECT_FALSE(Storage::CreateDirectories(file));
    EXPECT_FALSE(Storage::CreateDirectories(file + "/below"));
    EXPECT_FALSE(Storage::CreateDirectories(""));
}

TEST(Storage, JoinPath)
{
    EXPECT_EQ(Storage::JoinPath("/data", "userdata"), "/data/userdata");
    EXPECT_EQ(Storage::JoinPath("/data/", "userdata"), "/data/userdata");
    EXPECT_EQ(Storage::JoinPath("/data//", "/userdata"), "/data/userdata");
    EXPECT_EQ(Storage::JoinPath("/", "userdata"), "/userdata");
    EXPECT_EQ(Storage::JoinPath("", "userdata"), "userdata");
    EXPECT_EQ(Storage::JoinPath("/data", ""), "/data");
    EXPECT_EQ(Storage::JoinPath("a", "b/c.dat"), "a/b/c.dat");
}

TEST_F(StorageTest, PersistentDataPathPrecedence)
{
    EnvVar xdg("XDG_DATA_HOME", m_Temp.Path().c_str());
    {
        EnvVar env("GAME_DATA_DIR", nullptr);
        Storage::SetPersistentDataPath("");
        const std::string pref = Storage::PersistentDataPath();
        EXPECT_TRUE(Storage::DirectoryExists(pref)) << pref;
        const std::string tail = "/game/game";
        ASSERT_GE(pref.size(), tail.size());
        EXPECT_EQ(pref.substr(pref.size() - tail.size()), tail) << "no trailing separator: " << pref;
    }
    {
        EnvVar env("GAME_DATA_DIR", "/from/env");
        EXPECT_EQ(Storage::PersistentDataPath(), "/from/env");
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
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail as a failure";
    EXPECT_EQ(Read(path), old);
    EXPECT_FALSE(Storage::FileExists(path + ".tmp"));
}
