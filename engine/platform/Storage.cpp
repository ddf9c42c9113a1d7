/*
 * Reads whole files, replaces files through a temporary and a rename, and finds the folder for
 * saved data. WriteFileAtomic and AtomicFileWriter share one path: OpenTemp checks the target and
 * creates the temporary, WriteAll fills it, and FinishTemp flushes, closes, renames and then
 * flushes the parent folder. A failure before the rename removes the temporary; one after it
 * leaves the new file in place. The path settings share a mutex, the fault hook has none. The
 * temporary's name is fixed by the target's, so two writes of one path must not overlap.
 */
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
#include <utility>
#include <unistd.h>

namespace engine
{

namespace
{
std::mutex s_PathMutex;
std::string s_OverridePath;
// Filled on first need and then kept; the override and the environment variable are looked at
// before it on each call.
std::string s_PrefPath;
bool s_bDataFolderRefused = false;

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

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

// Full-length write; write() may take only part of the buffer.
bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        size_t chunk = size;
        // A short write still asks for at least one byte, so the request is never empty: 5 bytes
        // go out as 2, 1, 1, 1 if the hook answers SHORT_WRITE each time.
        if (const int fault = Fault(Storage::WriteStep::Write); fault == Storage::SHORT_WRITE)
            chunk = std::max<size_t>(1, size / 2);
        else if (fault != 0)
        {
            // Callers build their message from errno, so an injected fault sets it as a failed
            // write would.
            errno = fault;
            return false;
        }
        const ssize_t n = ::write(fd, data, chunk);
        if (n < 0)
        {
            // A signal came before any byte was taken, so the same bytes are asked for again.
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
    // The text is made before the close, which may change errno.
    if (!ok)
        failure = "cannot flush the folder '" + folder + "': " + ErrnoText(fault != 0 ? fault : errno);
    ::close(fd);
    return ok;
}
} // namespace

namespace Storage
{
void IgnoreFileSizeSignal()
{
    struct sigaction old = {};
    // Only the default action is replaced. SA_SIGINFO is tested first because sa_handler may share
    // storage with sa_sigaction and means nothing when that flag is set.
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

void SetPersistentDataPath(std::string path)
{
    std::lock_guard<std::mutex> lock(s_PathMutex);
    s_OverridePath = std::move(path);
}

void SetDataFolderRefused(bool refused)
{
    std::lock_guard<std::mutex> lock(s_PathMutex);
    s_bDataFolderRefused = refused;
}

bool DataFolderRefused()
{
    std::lock_guard<std::mutex> lock(s_PathMutex);
    return s_bDataFolderRefused;
}

// The result is a copy made under the lock, so a later SetPersistentDataPath does not change it in
// the caller's hands.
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
            // Stopping at one character keeps a path of "/" from becoming empty.
            while (s_PrefPath.size() > 1 && s_PrefPath.back() == '/')
            {
                s_PrefPath.pop_back();
            }
        }
        else
        {
            Log::Error(std::string("no persistent data folder: ") + SDL_GetError() + "; using the current folder");
            // Keeping the fallback means SDL is asked, and the error logged, only once.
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
    // Checked on the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        SetError(error, "'" + path + "' is not a regular file");
        return false;
    }
    std::vector<uint8_t> data;
    // The size is only a hint: the loop reads to the end of the file, so one that grows meanwhile,
    // or reports size 0 as many under /proc do, is still read whole.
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
            // Saved first, since the close may set errno itself.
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
    // The caller's vector changes only here, after the last read has succeeded; what it held
    // before is dropped.
    out.swap(data);
    return true;
}

namespace
{
// Only a regular file is replaced: a device, a pipe, a folder or a link named as the target is not
// turned into a file.
bool CheckTarget(const std::string& path, std::string& failure)
{
    struct stat st;
    // lstat looks at a link itself, so even a link to a regular file is refused. A failed lstat
    // passes, as it must for a target that does not exist yet.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    {
        failure = "'" + path + "' is " + KindOf(st.st_mode) + ", not a regular file; not replaced";
        return false;
    }
    return true;
}

// Makes "<path>.tmp" afresh: -1 with the reason in failure when it cannot.
int OpenTemp(const std::string& path, const std::string& tmp, std::string& failure)
{
    if (path.empty())
    {
        failure = "cannot write a file with an empty path";
        return -1;
    }
    Storage::IgnoreFileSizeSignal();
    if (!CheckTarget(path, failure))
        return -1;
    // A temporary left by a stopped write (or planted) is removed whatever it is; a link is unlinked,
    // not followed, and the new one is made exclusively so that nothing in its place is written
    // through.
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
        {
            failure = "cannot create '" + tmp + "': a folder is in its place";
            return -1;
        }
        // ENOENT means the file went away after the lstat, which is the result wanted here.
        if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
        {
            failure = "cannot remove the old '" + tmp + "': " + ErrnoText(errno);
            return -1;
        }
    }
    const int openFault = Fault(Storage::WriteStep::Open);
    const int fd = openFault != 0
                       ? -1
                       : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        failure = "cannot create '" + tmp + "': " + ErrnoText(openFault != 0 ? openFault : errno);
    return fd;
}

// Flushes and closes the temporary and renames it over the target; on any failure (one already in
// failure included) the temporary is removed and the target left as it was.
bool FinishTemp(const std::string& path, const std::string& tmp, int fd, std::string failure, std::string* error)
{
    // The flush must come before the rename, or a crash could leave the target's name on contents
    // that never reached the disk. After a failed write it is skipped, as the temporary is about
    // to go.
    if (failure.empty())
    {
        if (const int fault = Fault(Storage::WriteStep::Flush); fault != 0 || ::fsync(fd) != 0)
            failure = "cannot flush '" + tmp + "': " + ErrnoText(fault != 0 ? fault : errno);
    }
    // The descriptor is closed even when the close is to report a fault.
    const int closeFault = Fault(Storage::WriteStep::Close);
    // The first failure is the one reported; a close error counts only when nothing failed
    // earlier.
    if ((::close(fd) != 0 || closeFault != 0) && failure.empty())
    {
        failure = "cannot close '" + tmp + "': " + ErrnoText(closeFault != 0 ? closeFault : errno);
    }
    // Checked again because something else may have taken the target's place since OpenTemp, above
    // all during a long AtomicFileWriter run.
    if (failure.empty() && CheckTarget(path, failure))
    {
        const int fault = Fault(Storage::WriteStep::Rename);
        if (fault != 0 || ::rename(tmp.c_str(), path.c_str()) != 0)
            failure = "cannot replace '" + path + "': " + ErrnoText(fault != 0 ? fault : errno);
    }
    if (!failure.empty())
    {
        ::unlink(tmp.c_str());
        SetError(error, std::move(failure));
        return false;
    }
    // From here on false no longer means that the old file is still there: the rename is done and
    // is not undone.
    if (!SyncParentFolder(path, failure))
    {
        SetError(error, "'" + path + "' is written but " + failure);
        return false;
    }
    return true;
}
} // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error)
{
    // Null is allowed with size 0, which makes an empty file: WriteAll then never uses the
    // pointer.
    if (size > 0 && data == nullptr)
    {
        SetError(error, "cannot write '" + path + "': no data");
        return false;
    }
    const std::string tmp = path + ".tmp";
    std::string failure;
    const int fd = OpenTemp(path, tmp, failure);
    if (fd < 0)
    {
        // Nothing was created, so there is nothing to remove.
        SetError(error, std::move(failure));
        return false;
    }
    // No return on failure: FinishTemp still has to close the descriptor and remove the temporary.
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size))
        failure = "cannot write '" + tmp + "': " + ErrnoText(errno);
    return FinishTemp(path, tmp, fd, std::move(failure), error);
}

AtomicFileWriter::~AtomicFileWriter()
{
    // Commit sets m_Fd to -1, so after it nothing is closed or unlinked here. Without Commit,
    // buffered text is lost with the temporary.
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
        ::unlink(m_Tmp.c_str());
    }
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error)
{
    // Going on would lose the open descriptor and leave its temporary behind.
    if (m_Fd >= 0)
    {
        SetError(error, "'" + m_Path + "' is already being written");
        return false;
    }
    m_Path = path;
    m_Tmp = path + ".tmp";
    m_Failure.clear();
    m_Buffer.clear();
    m_Fd = OpenTemp(m_Path, m_Tmp, m_Failure);
    if (m_Fd < 0)
    {
        // Copied, not moved: a Commit made without checking Open's result can still give the
        // reason.
        SetError(error, m_Failure);
        return false;
    }
    return true;
}

void AtomicFileWriter::Write(std::string_view text)
{
    if (m_Fd < 0 || !m_Failure.empty())
        return;
    m_Buffer.append(text);
    // The buffer goes out whole, so it may exceed BUFFER_BYTES: 60000 bytes held plus a piece of
    // 10000 are drained as 70000.
    if (m_Buffer.size() >= BUFFER_BYTES)
        Drain();
}

void AtomicFileWriter::Drain()
{
    if (!m_Failure.empty() || m_Buffer.empty())
        return;
    if (!WriteAll(m_Fd, reinterpret_cast<const uint8_t*>(m_Buffer.data()), m_Buffer.size()))
        m_Failure = "cannot write '" + m_Tmp + "': " + ErrnoText(errno);
    // Emptied after a failure too; WriteAll does not tell how much was taken, so the rest could
    // not be resumed.
    m_Buffer.clear();
}

bool AtomicFileWriter::Commit(std::string* error)
{
    if (m_Fd < 0)
    {
        SetError(error, m_Failure.empty() ? "no file is being written" : m_Failure);
        return false;
    }
    Drain();
    // FinishTemp closes the descriptor, so the writer gives it up first. It can then be opened
    // again, and a second Commit reports that no file is being written.
    const int fd = std::exchange(m_Fd, -1);
    return FinishTemp(m_Path, m_Tmp, fd, std::exchange(m_Failure, {}), error);
}

bool RemoveLeftoverTemp(const std::string& path)
{
    if (path.empty())
        return true;
    const std::string tmp = path + ".tmp";
    // Anything but a folder goes; a link is removed itself, never what it points at.
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(tmp.c_str());
    // The answer comes from a fresh look, not from unlink's result: a folder in that place, or a
    // lookup refused for lack of rights, gives false.
    return ::lstat(tmp.c_str(), &st) != 0 && errno == ENOENT;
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
    // What stands at the path decides, since create_directories also returns false for a folder
    // that already exists. A file there gives false.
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
    // This follows links, so a link to a regular file counts here although WriteFileAtomic refuses
    // it as a target.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string JoinPath(std::string_view base, std::string_view name)
{
    // "data//" and "/a" give "data/a"; a base of "/" is kept, as it is the root and not a spare
    // separator.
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
    // Only a base of "/" still ends in a slash here, so "/" and "a" give "/a", not "//a".
    if (joined.back() != '/')
    {
        joined.push_back('/');
    }
    joined.append(name);
    return joined;
}
} // namespace Storage

} // namespace engine
