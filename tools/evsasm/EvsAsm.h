#pragma once

// Event-script assembler and disassembler over the game's opcode table.
//
// Source: one command a line, its name and operands by whitespace ("wait 120",
// "caption -1 \"Hold on\""); '#' starts a comment. Operands by kind: integers; fixed-point reals
// (rounded to the nearest thousandth); whole ticks and degrees; booleans as true/false or any
// integer; strings quoted (\\ \" \n \t \xHH escapes) or as a pool ordinal "$3". Directives set what
// the defaults would otherwise give: ".version N", ".cmdnum N", ".cmdbuffsize N",
// ".stringoffset N", ".string \"text\"" (a pool entry, in order) and ".nonul" (the last string has
// no NUL).

#include "mission/CEventScriptFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace evsasm
{

// False with "file:line: cause" in error.
bool Assemble(std::string_view source, const std::string& fileName, std::vector<uint8_t>& out, std::string& error);

// A source that assembles back to exactly these bytes.
std::string Disassemble(const evs::sAsset& asset);

// What the assembler checks operands against: no tables, so only the fixed ranges.
evs::sLimits ToolLimits();

} // namespace evsasm
