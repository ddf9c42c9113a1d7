/*
 * Builds a string from a pattern by copying plain text and replacing numbered placeholders with
 * formatted arguments. Format scans the pattern and hands each placeholder's argument and format
 * text to AppendArg, which picks the integer, fixed or shortest writer. The helpers append
 * straight to the one output string. Nothing here reports an error: what cannot be read or
 * formatted ends up in the output as it was written.
 */
#include "engine/base/Format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine
{

namespace
{
// Longer digit counts are treated as a bad pattern rather than a huge string.
constexpr int MAX_PRECISION = 99;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void AppendUnsigned(std::string& out, uint64_t value, int minDigits)
{
    // The largest 64-bit value has 20 digits, so 24 characters suffice. Padding goes directly to
    // out: 7 with 3 digits gives "007".
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    const int len = static_cast<int>(res.ptr - buf);
    if (len < minDigits)
    {
        out.append(static_cast<size_t>(minDigits - len), '0');
    }
    out.append(buf, res.ptr);
}

void AppendSigned(std::string& out, int64_t value, int minDigits)
{
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0)
    {
        out.push_back('-');
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
        // counterpart does not fit the signed type. The sign is not counted as a digit: -1 with 4
        // digits gives "-0001".
        magnitude = 0 - magnitude;
    }
    AppendUnsigned(out, magnitude, minDigits);
}

bool AppendNonFinite(std::string& out, double value)
{
    if (std::isnan(value))
    {
        out.append("NaN");
        return true;
    }
    if (std::isinf(value))
    {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

void AppendShortest(std::string& out, const char* buf, const char* end)
{
    for (const char* p = buf; p != end; ++p)
    {
        // Makes the exponent upper case, so 1e20 reads "1E+20".
        out.push_back(*p == 'e' ? 'E' : *p);
    }
}

// Fixed decimals, midpoints rounded away from zero (2.5 -> "3"), from the
// exact decimal expansion so that 1.005 (really 1.00499...) gives "1.00".
void AppendFixed(std::string& out, double value, int decimals)
{
    // Every double's fraction has at most 1074 decimal digits, so this is exact.
    constexpr int EXACT = 1080;
    // Room for a sign, up to 309 integer digits, the dot and the fraction. Being thread_local
    // keeps it off the stack and separate for each thread.
    static thread_local char buf[310 + 2 + EXACT];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, EXACT);
    if (res.ec != std::errc())
    {
        out.append("NaN");
        return;
    }
    const char* begin = buf;
    const bool bNegative = *begin == '-';
    if (bNegative)
    {
        ++begin;
    }
    const char* dot = begin;
    while (*dot != '.')
    {
        ++dot;
    }
    std::string digits(begin, dot);
    digits.append(dot + 1, static_cast<size_t>(decimals));
    // The expansion is exact, so the first dropped digit alone decides the rounding.
    if (dot[1 + decimals] >= '5')
    {
        size_t k = digits.size();
        // Carries through trailing nines. 9.996 with 2 decimals has the digits "999", which become
        // "000" and then "1000" with the inserted 1. The count of integer digits is taken
        // afterwards, so this prints as "10.00".
        while (k > 0 && digits[k - 1] == '9')
        {
            digits[--k] = '0';
        }
        if (k == 0)
        {
            digits.insert(digits.begin(), '1');
        }
        else
        {
            ++digits[k - 1];
        }
    }
    // The sign is that of the value before rounding, so -0.001 with 2 decimals gives "-0.00".
    if (bNegative)
    {
        out.push_back('-');
    }
    const size_t intDigits = digits.size() - static_cast<size_t>(decimals);
    out.append(digits, 0, intDigits);
    if (decimals > 0)
    {
        out.push_back('.');
        out.append(digits, intDigits, std::string::npos);
    }
}

template <typename T>
void AppendFloat(std::string& out, T value, int decimals)
{
    if (AppendNonFinite(out, static_cast<double>(value)))
    {
        return;
    }
    if (decimals >= 0)
    {
        AppendFixed(out, static_cast<double>(value), decimals);
        return;
    }
    char buf[64];
    // Runs on T itself, because the shortest text depends on the type: 0.1f gives "0.1", but
    // widened to double it would give "0.10000000149011612".
    const auto res = std::to_chars(buf, buf + sizeof(buf), value);
    AppendShortest(out, buf, res.ptr);
}

// Appends one argument under a format ("", "D", "D4", "F", "F2").
// Returns false for a format this argument does not support.
bool AppendArg(std::string& out, const FormatArg& arg, std::string_view spec)
{
    if (arg.m_Kind == FormatArg::Kind::STRING)
    {
        // Strings ignore the format, as the game's formatting has always done.
        out.append(arg.m_String);
        return true;
    }
    char type = 0;
    int precision = -1;
    if (!spec.empty())
    {
        // Clearing this bit turns a lower case ASCII letter into upper case, so "d3" works like
        // "D3".
        type = static_cast<char>(spec[0] & ~0x20);
        if (type != 'D' && type != 'F')
        {
            return false;
        }
        if (spec.size() > 1)
        {
            std::string_view digits = spec.substr(1);
            if (digits.size() > 2)
            {
                return false;
            }
            // Precision leaves -1 only when digits are given, which keeps "F" (2 decimals by
            // default) apart from "F0" (none).
            precision = 0;
            for (char c : digits)
            {
                if (!IsDigit(c))
                {
                    return false;
                }
                precision = precision * 10 + (c - '0');
            }
            if (precision > MAX_PRECISION)
            {
                return false;
            }
        }
    }

    const bool bInteger = arg.m_Kind == FormatArg::Kind::INT || arg.m_Kind == FormatArg::Kind::UINT;
    if (type == 'D' || (type == 0 && bInteger))
    {
        // D is for integers; a float or double is refused and its placeholder stays in the text.
        if (!bInteger)
        {
            return false;
        }
        const int digits = precision < 0 ? 1 : precision;
        if (arg.m_Kind == FormatArg::Kind::INT)
        {
            AppendSigned(out, arg.m_Int, digits);
        }
        else
        {
            AppendUnsigned(out, arg.m_UInt, digits);
        }
        return true;
    }

    // A value of -1 asks for the shortest text that reads back as the same number.
    const int decimals = type == 'F' ? (precision < 0 ? 2 : precision) : -1;
    // Integers under F are written as digits plus zeros, so 5 with "F2" gives "5.00". Not going
    // through double keeps large values exact.
    if (bInteger)
    {
        if (arg.m_Kind == FormatArg::Kind::INT)
        {
            AppendSigned(out, arg.m_Int, 1);
        }
        else
        {
            AppendUnsigned(out, arg.m_UInt, 1);
        }
        if (decimals > 0)
        {
            out.push_back('.');
            out.append(static_cast<size_t>(decimals), '0');
        }
        return true;
    }
    if (arg.m_Kind == FormatArg::Kind::FLOAT)
    {
        // The argument was widened to double for storage; casting back restores the original float
        // and with it the short text.
        AppendFloat(out, static_cast<float>(arg.m_Double), decimals);
    }
    else
    {
        AppendFloat(out, arg.m_Double, decimals);
    }
    return true;
}
} // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    const size_t n = pattern.size();
    size_t i = 0;
    while (i < n)
    {
        const char c = pattern[i];
        if (c == '}')
        {
            // "}}" is one brace; a lone one is kept as it stands.
            i += (i + 1 < n && pattern[i + 1] == '}') ? 2 : 1;
            out.push_back('}');
            continue;
        }
        if (c != '{')
        {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{')
        {
            out.push_back('{');
            i += 2;
            continue;
        }

        // Placeholder: '{' digits [spaces] [':' format] '}'.
        size_t j = i + 1;
        size_t index = 0;
        bool bValid = j < n && IsDigit(pattern[j]);
        while (j < n && IsDigit(pattern[j]))
        {
            // Stops the index growing after seven significant digits, so a long run of digits
            // cannot overflow and wrap round to a valid index.
            if (index < 1000000)
            {
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            }
            ++j;
        }
        while (j < n && pattern[j] == ' ')
        {
            ++j;
        }
        std::string_view spec;
        if (bValid && j < n && pattern[j] == ':')
        {
            const size_t specStart = ++j;
            // Stopping at '{' lets a later placeholder survive an unclosed one: in "{0:{1}" the
            // text "{0:" is copied and {1} is still replaced.
            while (j < n && pattern[j] != '}' && pattern[j] != '{')
            {
                ++j;
            }
            spec = pattern.substr(specStart, j - specStart);
        }
        if (!bValid || j >= n || pattern[j] != '}')
        {
            // Not a placeholder: keep the brace and read on after it.
            out.push_back('{');
            ++i;
            continue;
        }
        const size_t end = j + 1;
        const size_t mark = out.size();
        // The index is checked first, so args is never read out of range. With two arguments,
        // "{5}" comes out as "{5}".
        if (index >= args.size() || !AppendArg(out, args.begin()[index], spec))
        {
            // Cutting back to the mark ensures that nothing from a refused argument stands before
            // the copied placeholder.
            out.resize(mark);
            out.append(pattern.substr(i, end - i));
        }
        i = end;
    }
    return out;
}

} // namespace engine
