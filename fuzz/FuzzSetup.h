#pragma once

#include "core/data/CGameTables.h"

// What the slot fuzzer and the corpus maker share: the built-in tables linked as the game links them.
namespace fuzzsetup
{
// Loads the built-in tables once and links them; false (with a message on stderr) when they cannot be read.
bool LinkTables();
} // namespace fuzzsetup
