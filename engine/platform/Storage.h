#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Whole files in the persistent data folder (or anywhere, by full path).
namespace Storage
{
// The folder for saved data: the path set here wins, then the environment
// variable GAME_DATA_DIR, then SDL's preference path for the game.
void SetPersistentDataPath(std::string path);
std::string PersistentDataPath();
// Set at start when the data folder was found unusable and the player told so: a save that then
// fails is expected, not a new fault.
void SetDataFolderRefused(bool refused);
bool DataFolderRefused();

// Reads a whole regular file. False (and out untouched) when it is missing or unreadable.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* error);

// Past the file-size limit the kernel sends SIGXFSZ, which by default kills the process. Ignored,
// the write fails with EFBIG instead and is reported. Call it at start, before anything (a sound
// back end sizing shared memory, a driver's cache) writes; a handler someone else set is left alone.
void IgnoreFileSizeSignal();
// Writes "<path>.tmp" beside the target, flushes it to disk and renames it over
// the target, so the old file stays whole until the new one is. On failure the
// temporary file is removed, the old file is left as it was, and the reason is
// put in *error. A write past the process's file-size limit fails here too: the
// file-size signal is ignored at each write unless a handler is set. A target that exists must be a
// regular file (a link, a device, a pipe or a folder is refused and left alone); whatever is at
// "<path>.tmp" is removed first without being followed (a folder there is refused). A failed
// flush of the folder after the rename is reported: the new file is in place
// but may not be on disk yet.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// WriteFileAtomic for a file written a piece at a time (rows as they come): the same temporary, the
// same checks, and the target replaced only by Commit. Destroyed before Commit, the temporary is
// removed and the target left as it was. A failed write is kept and reported by Commit.
class AtomicFileWriter
{
public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();
    bool Open(const std::string& path, std::string* error = nullptr);
    bool IsOpen() const { return m_Fd >= 0; }
    void Write(std::string_view text);
    bool Commit(std::string* error = nullptr);

private:
    static constexpr size_t BUFFER_BYTES = 64 * 1024;
    void Drain();
    std::string m_Path;
    std::string m_Tmp;
    std::string m_Buffer;
    std::string m_Failure;
    int m_Fd = -1;
};
// Removes the "<path>.tmp" that a write stopped part-way (a kill, a power cut) may have left, or
// anything else in its place but a folder (a link goes, its target stays). Call it only while no
// write of that path can be running. True when none is left.
bool RemoveLeftoverTemp(const std::string& path);

// The steps of WriteFileAtomic, for fault injection in tests.
enum class WriteStep
{
    Open,
    Write,
    Flush,
    Close,
    Rename,
    FolderFlush,
};
// What a fault hook answers for a step: run it (0), fail it with that errno value, or for a write,
// take only part of the bytes (SHORT_WRITE).
constexpr int SHORT_WRITE = -1;
// Asked before every step of every WriteFileAtomic while set; null (the default) runs every step.
// Not thread-safe: set it while no write runs.
using WriteFaultHook = int (*)(WriteStep step, void* user);
void SetWriteFaultHook(WriteFaultHook hook, void* user);

// Creates the folder and its parents; true when it already exists.
bool CreateDirectories(const std::string& path);
bool DirectoryExists(const std::string& path);
// True for a regular file (not for a folder).
bool FileExists(const std::string& path);
// base + "/" + name with exactly one separator; name is not interpreted.
std::string JoinPath(std::string_view base, std::string_view name);
} // namespace Storage

} // namespace engine
