#include "engine/base/Utf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace engine;

namespace
{
// Converts from a heap buffer of exactly the given size, so a read past the
// end shows up under AddressSanitizer.
std::u16string ConvertExact(const char* bytes, size_t size)
{
    std::unique_ptr<char[]> buf(new char[size]);
    std::memcpy(buf.get(), bytes, size);
    return Utf8ToUtf16(std::string_view(buf.get(), size));
}
} // namespace

TEST(Utf, ValidTextRoundTrips)
{
    struct Case
    {
        const char* utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE3\x81\x82\xEE\x80\x80", u"\u3042\uE000"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case
    {
        const char* bytes;
        size_t size;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xC3", 1, u"\uFFFD"},         // truncated at the end
        {"\xE3\x81", 2, u"\uFFFD"},     // truncated three-byte sequence
        {"\xF0\x9F\x98", 3, u"\uFFFD"}, // truncated four-byte sequence
        {"a\xFF"
         "b",
         3, u"a\uFFFDb"},                                     // never a lead byte
        {"\x80z", 2, u"\uFFFDz"},                             // stray continuation
        {"\xC0\xAF", 2, u"\uFFFD\uFFFD"},                     // overlong
        {"\xE0\x80\xAF", 3, u"\uFFFD\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", 3, u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", 4, u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE3\x81"
         "a",
         3, u"\uFFFDa"},                         // interrupted sequence
        {"a\0b", 3, std::u16string(u"a\0b", 3)}, // NUL is a character
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ConvertExact(c.bytes, c.size), c.expected) << testing::PrintToString(std::string(c.bytes, c.size));
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters)
{
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(u"\xD800"), fffd);
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00"
                          "a"),
              fffd + "a");
    EXPECT_EQ(Utf16ToUtf8(u"a\xD83D"), "a" + fffd);
    EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xD83D\xDE00"), fffd + "\xF0\x9F\x98\x80");
}
