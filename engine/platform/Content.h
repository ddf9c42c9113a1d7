#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Read-only game content ("tables/chara.json") under one root folder. Names are
// relative, '/'-separated and checked, so a name from data can never reach a file
// outside the root.
namespace Content
{
// Set once at start-up (the app and the tests pass the content folder).
void SetRoot(std::string root);
const std::string& Root();

// False for an empty name, an absolute one, a backslash, a NUL, an empty,
// "." or ".." segment, or when no root is set.
bool Resolve(std::string_view name, std::string& outPath);
bool ReadText(std::string_view name, std::string& out, std::string* error = nullptr);
bool ReadBytes(std::string_view name, std::vector<uint8_t>& out, std::string* error = nullptr);
} // namespace Content

} // namespace engine
