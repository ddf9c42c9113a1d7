/*
 * Reads a whole file into memory; a missing file and a failed read both give nothing.
 */
#include "core/CFileLoader.h"

#include "engine/platform/Storage.h"

std::optional<std::vector<uint8_t>> CFileLoader::LoadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!engine::Storage::FileExists(path) || !engine::Storage::ReadFile(path, bytes))
        return std::nullopt;
    return bytes;
}
