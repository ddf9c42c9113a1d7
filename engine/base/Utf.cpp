/*
 * Converts between UTF-8 and UTF-16 one code point at a time, putting U+FFFD in place of malformed
 * input instead of failing. Utf8ToUtf16 loops over DecodeUtf8 and splits large values into
 * surrogate pairs; Utf16ToUtf8 joins the pairs and leaves the encoding to AppendUtf8.
 */
#include "engine/base/Utf.h"

namespace engine
{

namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}
} // namespace

char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    if (pos >= text.size())
    {
        pos = text.size();
        return REPLACEMENT;
    }
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
    {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    // The allowed range of the second byte rules out overlongs, surrogates and
    // values above U+10FFFF in one check.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so valid
    // multi-byte leads begin at C2. The rejected ones consume just themselves.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        extra = 1;
        cp = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        extra = 2;
        cp = lead & 0x0F;
        // After E0 a second byte below A0 would encode a value under U+0800, which fits two bytes;
        // after ED one above 9F would give a surrogate.
        if (lead == 0xE0)
        {
            lo = 0xA0;
        }
        else if (lead == 0xED)
        {
            hi = 0x9F;
        }
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        extra = 3;
        cp = lead & 0x07;
        // After F0 a second byte below 90 would stay under U+10000; after F4 one above 8F would
        // pass U+10FFFF.
        if (lead == 0xF0)
        {
            lo = 0x90;
        }
        else if (lead == 0xF4)
        {
            hi = 0x8F;
        }
    }
    else
    {
        return REPLACEMENT;
    }
    for (int i = 0; i < extra; ++i)
    {
        if (pos >= text.size())
        {
            return REPLACEMENT;
        }
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (i == 0 ? (c < lo || c > hi) : !IsContinuation(c))
        {
            // The offending byte is not consumed, so it starts the next character: E2 82 41 gives
            // U+FFFD and then "A".
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        cp = REPLACEMENT;
    }
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
    {
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000)
        {
            // U+1F600 gives v = 0xF600, whose upper ten bits make D83D and lower ten DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t cp = text[i];
        // The length is tested before the next unit is read, so a high surrogate at the very end
        // counts as a lone one.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate is turned into U+FFFD by AppendUtf8.
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace engine
