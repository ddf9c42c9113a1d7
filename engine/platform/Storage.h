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

// Reads a whole regular file. False (and out untouched) when it is missing or unreadable.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* error);

// Writes "<path>.tmp" beside the target, flushes it to disk and renames it over
// the target, so the old file stays whole until the new one is. On failure the
// temporary file is removed, the old file is left as it was, and the reason is
// put in *error.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// Creates the folder and its parents; true when it already exists.
bool CreateDirectories(const std::string& path);
bool DirectoryExists(const std::string& path);
// True for a regular file (not for a folder).
bool FileExists(const std::string& path);
// base + "/" + name with exactly one separator; name is not interpreted.
std::string JoinPath(std::string_view base, std::string_view name);
} // namespace Storage

} // namespace engine
