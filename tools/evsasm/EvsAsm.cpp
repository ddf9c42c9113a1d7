/*
 * Turns event-script text into asset bytes and back. Assemble goes through the source line by
 * line: Tokenize splits a line, directives fill the header or the string pool, and a command is
 * looked up in the opcode table, whose operand kinds choose how each token is parsed. The finished
 * asset is serialized and then parsed again, so a script the loader refuses gives an error in
 * place of bytes. Disassemble works from a parsed asset and writes a header directive only where
 * the value differs from the one Assemble would derive. The default formulas and the string pool
 * rules therefore have to change in both functions together.
 */
#include "EvsAsm.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace evsasm
{

evs::sLimits ToolLimits() { return evs::sLimits{}; }

namespace
{
struct sToken
{
    std::string m_Text;
    // Keeps "12" in quotes apart from a bare 12, and lets an empty quoted string count as a token.
    bool m_bQuoted = false;
};

// Splits a line into tokens; false with a cause on a broken string.
bool Tokenize(std::string_view line, std::vector<sToken>& out, std::string& cause)
{
    size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        // Seen only between tokens: a '#' inside quotes is plain text, while one that touches a
        // bare token ends it, so "wait 120#x" gives "wait" and "120".
        if (c == '#')
            break;
        sToken t;
        if (c == '"')
        {
            t.m_bQuoted = true;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                const char d = line[i++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                if (d != '\\')
                {
                    t.m_Text += d;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unclosed string.
                if (i >= line.size())
                    break;
                const char e = line[i++];
                switch (e)
                {
                case '\\': t.m_Text += '\\'; break;
                case '"': t.m_Text += '"'; break;
                case 'n': t.m_Text += '\n'; break;
                case 't': t.m_Text += '\t'; break;
                case 'r': t.m_Text += '\r'; break;
                case 'x':
                {
                    if (i + 2 > line.size())
                    {
                        cause = "\\x needs two hex digits";
                        return false;
                    }
                    const std::string hex(line.substr(i, 2));
                    char* end = nullptr;
                    const long v = std::strtol(hex.c_str(), &end, 16);
                    // The end pointer two characters on means both were used. Zero is refused, so
                    // \x00 is an error.
                    if (end != hex.c_str() + 2 || v == 0)
                    {
                        cause = "bad \\x escape \\x" + hex;
                        return false;
                    }
                    // Exactly two digits belong to the escape, so \x41B gives "AB".
                    t.m_Text += static_cast<char>(v);
                    i += 2;
                    break;
                }
                default: cause = std::string("unknown escape \\") + e; return false;
                }
            }
            if (!closed)
            {
                cause = "string not closed";
                return false;
            }
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                t.m_Text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool ParseInt(const std::string& s, int32_t& v)
{
    if (s.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an old value would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    const long long x = std::strtoll(s.c_str(), &end, 10);
    // A non-NUL at end catches trailing text such as "12x" and also a lone "-", where nothing was
    // converted. The result is parsed wide so that values beyond 32 bits are refused, not wrapped;
    // v is left alone on failure.
    if (errno != 0 || *end != '\0' || x < INT32_MIN || x > INT32_MAX)
        return false;
    v = static_cast<int32_t>(x);
    return true;
}

bool ParseFixed(const std::string& s, int32_t& v)
{
    // strtod would also take exponents, hex, "inf" and "nan"; the character filter keeps the
    // source format to plain decimals.
    if (s.empty() || s == "." || (s.find_first_not_of("+-.0123456789") != std::string::npos))
        return false;
    errno = 0;
    char* end = nullptr;
    const double x = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0')
        return false;
    // Rounded, not truncated: most decimals have no exact double, and the product can land just
    // below the whole number meant.
    const double scaled = std::round(x * evs::FIX_SCALE);
    // The range is tested before the cast because converting an out-of-range double to int32_t is
    // undefined.
    if (!(scaled >= INT32_MIN && scaled <= INT32_MAX))
        return false;
    v = static_cast<int32_t>(scaled);
    return true;
}

// The phrases complete the message "operand N of NAME is ..., not ...", so each needs its article.
const char* KindName(evs::eKIND k)
{
    switch (k)
    {
    case evs::eKIND::INT: return "an integer";
    case evs::eKIND::TICKS: return "a whole number of ticks";
    case evs::eKIND::FIXED: return "a number";
    case evs::eKIND::BOOL:
    case evs::eKIND::NONZERO:
    case evs::eKIND::GTZERO: return "true, false or an integer";
    case evs::eKIND::STRING: return "a quoted string or $ordinal";
    case evs::eKIND::TEXT: return "a string table id";
    case evs::eKIND::COMMU: return "a radio message id";
    case evs::eKIND::FLAG: return "a flag number";
    case evs::eKIND::STATUS: return "a game status";
    case evs::eKIND::DEGREES: return "a whole number of degrees";
    }
    return "?";
}

// Returns the first equal entry and appends only when there is none, so repeated literals share
// one ordinal. With the pool {"a", "b", "a"}, "a" gives 0 and the last entry can be reached only
// as $2.
int32_t PoolIndex(std::vector<std::string>& pool, const std::string& s)
{
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i] == s)
            return static_cast<int32_t>(i);
    pool.push_back(s);
    return static_cast<int32_t>(pool.size() - 1);
}

std::string Quote(const std::string& s)
{
    static const char* hex = "0123456789abcdef";
    std::string q = "\"";
    for (char c : s)
    {
        // Made unsigned because a byte from 0x80 up may be a negative char, which would pass the
        // control character test and index hex out of range. Such bytes are written as they are.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
        {
            q += '\\';
            q += c;
        }
        else if (u < 0x20 || u == 0x7f)
        {
            q += "\\x";
            q += hex[u >> 4];
            q += hex[u & 15];
        }
        else
            q += c;
    }
    return q + "\"";
}

std::string FixedText(int32_t w)
{
    // Widened first, since negating INT32_MIN in 32 bits would overflow.
    const long long v = w;
    const long long a = v < 0 ? -v : v;
    // The sign comes from v, not from the quotient: -500 has the quotient 0 and must still read
    // "-0.5".
    std::string s = (v < 0 ? "-" : "") + std::to_string(a / 1000);
    long long frac = a % 1000;
    if (frac != 0)
    {
        std::string f = std::to_string(frac);
        // Leading zeros restore the place value before trailing ones are dropped: -1050 leaves 50,
        // which becomes "050", then "05", and the text is "-1.05".
        f = std::string(3 - f.size(), '0') + f;
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        s += "." + f;
    }
    return s;
}
} // namespace

// Builds a local asset and assigns out only at the very end, so a failed call leaves the caller's
// bytes as they were.
bool Assemble(std::string_view source, const std::string& fileName, std::vector<uint8_t>& out, std::string& error)
{
    evs::sAsset a;
    // Flags, not a special value, record which header fields were given, so that even an explicit
    // 0 overrides the default.
    bool ver = false, cmdNum = false, buffSize = false, strOffset = false;
    int commands = 0;
    std::vector<int> wordLine; // the source line of each word
    int lineNo = 0;
    auto fail = [&](const std::string& cause) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + cause;
        return false;
    };
    size_t pos = 0;
    // The test is <= so that the text after the last newline is handled too, even when it is
    // empty; without a further newline pos becomes size + 1 and ends the loop.
    while (pos <= source.size())
    {
        const size_t nl = source.find('\n', pos);
        const std::string_view line = source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
        ++lineNo;
        std::vector<sToken> toks;
        std::string cause;
        if (!Tokenize(line, toks, cause))
            return fail(cause);
        if (toks.empty())
            continue;
        const std::string& name = toks[0].m_Text;
        if (toks[0].m_bQuoted)
            return fail("a line starts with a command name, not a string");
        // Indexing is valid because a bare token has at least one character; the quoted case,
        // which may be empty, has been turned away above.
        if (name[0] == '.')
        {
            if (name == ".string")
            {
                if (toks.size() != 2 || !toks[1].m_bQuoted)
                    return fail(".string takes one quoted string");
                // Appended without looking for an equal entry, so duplicates keep their own
                // ordinals.
                a.m_Strings.push_back(toks[1].m_Text);
                continue;
            }
            if (name == ".nonul")
            {
                if (toks.size() != 1)
                    return fail(".nonul takes nothing");
                // Applies to whichever string is last when the whole source has been read,
                // including one added later by an operand.
                a.m_bLastStringHasNul = false;
                continue;
            }
            int32_t v = 0;
            if (toks.size() != 2 || toks[1].m_bQuoted || !ParseInt(toks[1].m_Text, v))
                return fail(name + " takes one integer");
            if (name == ".version")
                a.m_Header.m_Ver = v, ver = true;
            else if (name == ".cmdnum")
                a.m_Header.m_CmdNum = v, cmdNum = true;
            else if (name == ".cmdbuffsize")
                a.m_Header.m_CmdBuffSize = v, buffSize = true;
            else if (name == ".stringoffset")
                a.m_Header.m_StringOffset = v, strOffset = true;
            else
                return fail("unknown directive " + name);
            continue;
        }
        const evs::sOp* op = evs::FindOp(std::string_view(name));
        if (!op)
            return fail("unknown command " + name);
        // Words() counts the opcode word itself.
        const int operands = op->Words() - 1;
        if (static_cast<int>(toks.size()) - 1 != operands)
            return fail(name + " takes " + std::to_string(operands) + " operand" + (operands == 1 ? "" : "s") + ", " +
                        std::to_string(toks.size() - 1) + " given");
        a.m_Words.push_back(op->m_No);
        // Pushed in step with m_Words here and for every operand, so a word index is also an index
        // into wordLine.
        wordLine.push_back(lineNo);
        for (int k = 0; k < operands; ++k)
        {
            const sToken& t = toks[static_cast<size_t>(k) + 1];
            const evs::eKIND kind = op->Kind(k);
            int32_t v = 0;
            bool ok = false;
            switch (kind)
            {
            case evs::eKIND::STRING:
                // A quoted operand joins the pool at once. An ordinal is not compared with the
                // pool here, because later lines may still add entries.
                if (t.m_bQuoted)
                {
                    v = PoolIndex(a.m_Strings, t.m_Text);
                    ok = true;
                }
                else if (t.m_Text.size() > 1 && t.m_Text[0] == '$')
                    ok = ParseInt(t.m_Text.substr(1), v);
                break;
            case evs::eKIND::FIXED: ok = !t.m_bQuoted && ParseFixed(t.m_Text, v); break;
            case evs::eKIND::BOOL:
            case evs::eKIND::NONZERO:
            case evs::eKIND::GTZERO:
                if (!t.m_bQuoted && (t.m_Text == "true" || t.m_Text == "false"))
                {
                    v = t.m_Text == "true" ? 1 : 0;
                    ok = true;
                }
                else
                    ok = !t.m_bQuoted && ParseInt(t.m_Text, v);
                break;
            default: ok = !t.m_bQuoted && ParseInt(t.m_Text, v); break;
            }
            if (!ok)
                return fail("operand " + std::to_string(k + 1) + " of " + name + " is " + KindName(kind) + ", not " +
                            (t.m_bQuoted ? Quote(t.m_Text) : t.m_Text));
            a.m_Words.push_back(v);
            wordLine.push_back(lineNo);
        }
        ++commands;
    }
    const auto words = static_cast<int32_t>(a.m_Words.size());
    // Defaults for fields without a directive. A script of just "wait 120" has 1 command and 2
    // words, so the buffer size is 8 and the string offset 16 + 8 = 24.
    if (!ver)
        a.m_Header.m_Ver = 1;
    if (!cmdNum)
        a.m_Header.m_CmdNum = commands;
    if (!buffSize)
        a.m_Header.m_CmdBuffSize = 4 * words;
    if (!strOffset)
        a.m_Header.m_StringOffset = 16 + 4 * words;
    // Compared in whole words: with 2 words, a given size from 8 to 11 passes this test.
    if (a.m_Header.m_CmdBuffSize / 4 != words)
    {
        lineNo = 0;
        return fail(".cmdbuffsize " + std::to_string(a.m_Header.m_CmdBuffSize) + " does not hold the " +
                    std::to_string(words) + " words");
    }
    // An empty string without its NUL would take up no bytes, leaving nothing to read back.
    if (!a.m_bLastStringHasNul && (a.m_Strings.empty() || a.m_Strings.back().empty()))
    {
        lineNo = 0;
        return fail(".nonul needs a last string that is not empty");
    }
    // The bytes must load in the game: the loader's checks, with the line of the faulty word.
    std::vector<uint8_t> bytes = evs::Write(a);
    evs::sAsset check;
    int faultWord = -1;
    std::string cause;
    if (!evs::Parse(bytes, ToolLimits(), check, faultWord, cause))
    {
        // Maps the word the loader faulted to its source line, or to 0 when the fault is not tied
        // to a word of the script.
        lineNo = faultWord >= 0 && faultWord < static_cast<int>(wordLine.size()) ? wordLine[static_cast<size_t>(faultWord)]
                                                                                 : 0;
        return fail(cause);
    }
    out = std::move(bytes);
    return true;
}

// Needs an asset that has passed evs::Parse: opcodes and string ordinals are used as indexes
// without a check.
std::string Disassemble(const evs::sAsset& a)
{
    std::string s;
    const auto words = static_cast<int32_t>(a.m_Words.size());
    int commands = 0;
    for (size_t pc = 0; pc < a.m_Words.size(); pc += static_cast<size_t>(evs::OP_TABLE[a.m_Words[pc]].Words()))
        ++commands;
    if (a.m_Header.m_Ver != 1)
        s += ".version " + std::to_string(a.m_Header.m_Ver) + "\n";
    if (a.m_Header.m_CmdNum != commands)
        s += ".cmdnum " + std::to_string(a.m_Header.m_CmdNum) + "\n";
    if (a.m_Header.m_CmdBuffSize != 4 * words)
        s += ".cmdbuffsize " + std::to_string(a.m_Header.m_CmdBuffSize) + "\n";
    if (a.m_Header.m_StringOffset != 16 + 4 * words)
        s += ".stringoffset " + std::to_string(a.m_Header.m_StringOffset) + "\n";
    // The whole pool is declared ahead of the commands, which fixes each ordinal whatever the
    // order of use and keeps unused and duplicate entries.
    for (const std::string& str : a.m_Strings)
        s += ".string " + Quote(str) + "\n";
    if (!a.m_bLastStringHasNul)
        s += ".nonul\n";
    for (size_t pc = 0; pc < a.m_Words.size();)
    {
        const evs::sOp& op = evs::OP_TABLE[a.m_Words[pc]];
        s += op.m_Mnemonic;
        for (int k = 0; k + 1 < op.Words(); ++k)
        {
            const int32_t w = a.m_Words[pc + 1 + static_cast<size_t>(k)];
            s += ' ';
            switch (op.Kind(k))
            {
            case evs::eKIND::STRING:
            {
                size_t first = 0;
                // Repeats the lookup of PoolIndex. In {"a", "b", "a"} ordinal 0 is written as "a",
                // but ordinal 2 as $2, since the quoted text would assemble to 0.
                while (first < a.m_Strings.size() && a.m_Strings[first] != a.m_Strings[static_cast<size_t>(w)])
                    ++first;
                s += first == static_cast<size_t>(w) ? Quote(a.m_Strings[first]) : "$" + std::to_string(w);
                break;
            }
            case evs::eKIND::FIXED: s += FixedText(w); break;
            case evs::eKIND::BOOL:
            case evs::eKIND::NONZERO:
            // Only 1 and 0 become words; a 2 stays a number, as "true" would assemble to 1.
            case evs::eKIND::GTZERO: s += w == 1 ? "true" : w == 0 ? "false" : std::to_string(w); break;
            default: s += std::to_string(w); break;
            }
        }
        s += '\n';
        pc += static_cast<size_t>(op.Words());
    }
    return s;
}

} // namespace evsasm
