#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole-file reader.
class CFileLoader
{
public:
    // The file's bytes, or nothing when no file exists at path.
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
};
