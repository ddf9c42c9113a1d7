#include "engine/platform/Storage.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine
{

namespace
{
std::mutex s_PathMutex;
std::string s_OverridePath;
std::string s_PrefPath;

std::string ErrnoText(int err)
{
    return std::generic_category().message(err);
}

void SetError(std::string* error, std::string text)
{
    if (error)
    {
        *error = std::move(text);
    }
}

Storage::WriteFaultHook s_FaultHook = nullptr;
void* s_FaultUser = nullptr;

// 0 to run the step, else the errno to fail it with (or SHORT_WRITE).
int Fault(Storage::WriteStep step)
{
    return s_FaultHook ? s_FaultHook(step, s_FaultUser) : 0;
}

// Past the file-size limit the kernel sends SIGXFSZ, which by default kills the process: ignored, the
// write fails with EFBIG and the save reports it. Looked at before every write (saves are rare); a
// handler someone else set is left alone.
void IgnoreFileSizeSignal()
{
    struct sigaction old = {};
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

// Full-length write; write() may take only part of the buffer.
bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        size_t chunk = size;
        if (const int fault = Fault(Storage::WriteStep::Write); fault == Storage::SHORT_WRITE)
            chunk = std::max<size_t>(1, size / 2);
        else if (fault != 0)
        {
            errno = fault;
            return false;
        }
        const ssize_t n = ::write(fd, data, chunk);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. The rename has happened either way; false tells the caller the
// new file may not have reached the disk.
bool SyncParentFolder(const std::string& path, std::string& failure)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    // A folder that cannot be opened for reading (write-only rights) cannot be flushed at all: the
    // rename stands as the file system keeps it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const int fault = Fault(Storage::WriteStep::FolderFlush);
    const bool ok = fault == 0 && ::fsync(fd) == 0;
    if (!ok)
        failure = "cannot flush the folder '" + folder + "': " + ErrnoText(fault != 0 ? fault : errno);
    ::close(fd);
    return ok;
}
} // namespace

namespace Storage
{
void SetPersistentDataPath(std::string path)
{
    std::lock_guard<std::mutex> lock(s_PathMutex);
    s_OverridePath = std::move(path);
}

std::string PersistentDataPath()
{
    std::lock_guard<std::mutex> lock(s_PathMutex);
    if (!s_OverridePath.empty())
    {
        return s_OverridePath;
    }
    const char* env = std::getenv("GAME_DATA_DIR");
    if (env && *env)
    {
        return env;
    }
    if (s_PrefPath.empty())
    {
        char* pref = SDL_GetPrefPath("game", "game");
        if (pref)
        {
            s_PrefPath = pref;
            SDL_free(pref);
            while (s_PrefPath.size() > 1 && s_PrefPath.back() == '/')
            {
                s_PrefPath.pop_back();
            }
        }
        else
        {
            Log::Error(std::string("no persistent data folder: ") + SDL_GetError() + "; using the current folder");
            s_PrefPath = ".";
        }
    }
    return s_PrefPath;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    return ReadFile(path, out, nullptr);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, "cannot open '" + path + "': " + ErrnoText(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        SetError(error, "'" + path + "' is not a regular file");
        return false;
    }
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            const int err = errno;
            ::close(fd);
            SetError(error, "cannot read '" + path + "': " + ErrnoText(err));
            return false;
        }
        if (n == 0)
        {
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    out.swap(data);
    return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error)
{
    if (path.empty())
    {
        SetError(error, "cannot write a file with an empty path");
        return false;
    }
    if (size > 0 && data == nullptr)
    {
        SetError(error, "cannot write '" + path + "': no data");
        return false;
    }
    IgnoreFileSizeSignal();
    const std::string tmp = path + ".tmp";
    const int openFault = Fault(WriteStep::Open);
    const int fd = openFault != 0 ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // Nothing was created, so there is nothing to remove.
        SetError(error, "cannot create '" + tmp + "': " + ErrnoText(openFault != 0 ? openFault : errno));
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size))
    {
        failure = "cannot write '" + tmp + "': " + ErrnoText(errno);
    }
    else if (const int fault = Fault(WriteStep::Flush); fault != 0 || ::fsync(fd) != 0)
    {
        failure = "cannot flush '" + tmp + "': " + ErrnoText(fault != 0 ? fault : errno);
    }
    // The descriptor is closed even when the close is to report a fault.
    const int closeFault = Fault(WriteStep::Close);
    if ((::close(fd) != 0 || closeFault != 0) && failure.empty())
    {
        failure = "cannot close '" + tmp + "': " + ErrnoText(closeFault != 0 ? closeFault : errno);
    }
    if (failure.empty())
    {
        const int fault = Fault(WriteStep::Rename);
        if (fault != 0 || ::rename(tmp.c_str(), path.c_str()) != 0)
            failure = "cannot replace '" + path + "': " + ErrnoText(fault != 0 ? fault : errno);
    }
    if (!failure.empty())
    {
        ::unlink(tmp.c_str());
        SetError(error, std::move(failure));
        return false;
    }
    if (!SyncParentFolder(path, failure))
    {
        SetError(error, "'" + path + "' is written but " + failure);
        return false;
    }
    return true;
}

bool RemoveLeftoverTemp(const std::string& path)
{
    if (path.empty())
        return true;
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp, ec)))
        std::filesystem::remove(tmp, ec);
    return !std::filesystem::exists(std::filesystem::symlink_status(tmp, ec));
}

void SetWriteFaultHook(WriteFaultHook hook, void* user)
{
    s_FaultHook = hook;
    s_FaultUser = user;
}

bool CreateDirectories(const std::string& path)
{
    if (path.empty())
    {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string JoinPath(std::string_view base, std::string_view name)
{
    while (base.size() > 1 && base.back() == '/')
    {
        base.remove_suffix(1);
    }
    while (!name.empty() && name.front() == '/')
    {
        name.remove_prefix(1);
    }
    if (base.empty())
    {
        return std::string(name);
    }
    if (name.empty())
    {
        return std::string(base);
    }
    std::string joined(base);
    if (joined.back() != '/')
    {
        joined.push_back('/');
    }
    joined.append(name);
    return joined;
}
} // namespace Storage

} // namespace engine
