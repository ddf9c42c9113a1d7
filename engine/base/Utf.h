#pragma once

#include <string>
#include <string_view>

namespace engine
{

// UTF-8 <-> UTF-16. Malformed input never fails: each bad sequence (truncated,
// overlong, encoded surrogate, above U+10FFFF, lone surrogate) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Decodes one code point at text[pos] and advances pos (at least by one).
// Bad sequences yield U+FFFD and consume their longest valid prefix.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace engine
