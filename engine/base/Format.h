#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{

// One argument of Format. Converts implicitly from numbers and strings.
struct FormatArg
{
    enum class Kind
    {
        INT,
        UINT,
        FLOAT,
        DOUBLE,
        STRING
    };

    FormatArg(int v) : m_Kind(Kind::INT), m_Int(v) {}
    FormatArg(long v) : m_Kind(Kind::INT), m_Int(v) {}
    FormatArg(long long v) : m_Kind(Kind::INT), m_Int(v) {}
    FormatArg(unsigned v) : m_Kind(Kind::UINT), m_UInt(v) {}
    FormatArg(unsigned long v) : m_Kind(Kind::UINT), m_UInt(v) {}
    FormatArg(unsigned long long v) : m_Kind(Kind::UINT), m_UInt(v) {}
    FormatArg(float v) : m_Kind(Kind::FLOAT), m_Double(v) {}
    FormatArg(double v) : m_Kind(Kind::DOUBLE), m_Double(v) {}
    FormatArg(const char* v) : m_Kind(Kind::STRING), m_String(v ? v : "") {}
    FormatArg(const std::string& v) : m_Kind(Kind::STRING), m_String(v) {}
    FormatArg(std::string_view v) : m_Kind(Kind::STRING), m_String(v) {}

    Kind m_Kind;
    int64_t m_Int = 0;
    uint64_t m_UInt = 0;
    double m_Double = 0.0;
    std::string m_String;
};

// Composite formatting: "{0}", "{1:D3}" (at least 3 digits, "-0001" style for
// negatives), "{0:F2}" (fixed decimals), "{{" and "}}" for literal braces.
// A placeholder with a bad index or an unknown format is copied as it stands.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

} // namespace engine
