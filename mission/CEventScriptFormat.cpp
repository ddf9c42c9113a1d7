/*
 * Turns the raw bytes of a compiled event script into checked words and strings, and back. Parse
 * works in a fixed order: header, command words, string pool, then a walk over the commands that
 * looks up each opcode with FindOp and tests its operands against the pool and the given limits.
 * The pool has to be read before the walk because string operands are ordinals into it. Write lays
 * an asset out in the same order without checking it.
 */
#include "mission/CEventScriptFormat.h"

#include <cstring>

namespace evs
{

const sOp* FindOp(int32_t op)
{
    if (op < 1 || op > OP_MAX)
        return nullptr;
    return &OP_TABLE[op];
}

const sOp* FindOp(std::string_view mnemonic)
{
    // Starts at 1 because row 0 has an empty mnemonic; an empty name therefore finds nothing
    // instead of the empty slot.
    for (int i = 1; i <= OP_MAX; ++i)
        if (mnemonic == OP_TABLE[i].m_Mnemonic)
            return &OP_TABLE[i];
    return nullptr;
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size())
    {
        const auto c = static_cast<uint8_t>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // 0xc0 and 0xc1 are left out since they could only start overlong two-byte forms, which is
        // why the overlong test below covers just the longer sequences.
        if (c >= 0xc2 && c <= 0xdf)
        {
            extra = 1;
            cp = c & 0x1f;
        }
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            cp = c & 0x0f;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
            return false;
        // The index of the sequence's last byte must lie inside the text, so a sequence cut off at
        // the end is refused before its bytes are read.
        if (i + static_cast<size_t>(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const auto cc = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

namespace
{
int32_t ReadLe(std::span<const uint8_t> b, size_t at)
{
    // Put together unsigned so that a top byte of 0x80 or more does not shift into a sign bit. The
    // caller makes sure that four bytes are there.
    const uint32_t v = static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                       (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
    return static_cast<int32_t>(v);
}

void WriteLe(std::vector<uint8_t>& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8)
        out.push_back(static_cast<uint8_t>(u >> s));
}

// The operand's fault, or empty.
std::string CheckOperand(const sOp& op, int operand, int32_t w, const sAsset& a, const sLimits& lim)
{
    // Only kinds that index a table or have a fixed range are tested; the others, such as INT or
    // FIXED, accept any word.
    switch (op.Kind(operand))
    {
    case eKIND::STRING:
        if (w < 0 || static_cast<size_t>(w) >= a.m_Strings.size())
            return "string " + std::to_string(w) + " outside the pool of " + std::to_string(a.m_Strings.size());
        break;
    case eKIND::FLAG:
        if (w < 0 || w >= lim.m_FlagNum)
            return "flag " + std::to_string(w) + " outside 0.." + std::to_string(lim.m_FlagNum - 1);
        break;
    case eKIND::STATUS:
        if (w < lim.m_StatusMin || w > lim.m_StatusMax)
            return "game status " + std::to_string(w) + " unknown";
        break;
    case eKIND::TEXT:
        if (w < 0 || w >= lim.m_TextNum)
            return "text id " + std::to_string(w) + " outside the string table";
        break;
    case eKIND::COMMU:
        if (w < 0 || w >= lim.m_CommuNum)
            return "message id " + std::to_string(w) + " outside the radio message table";
        break;
    default: break;
    }
    return {};
}
} // namespace

bool Parse(std::span<const uint8_t> bytes, const sLimits& limits, sAsset& out, int& faultWord, std::string& cause)
{
    out = sAsset{};
    faultWord = -1;
    // Every fault leaves through here, so the caller gets an empty asset along with the word and
    // the cause.
    auto fail = [&](int word, std::string why) {
        out = sAsset{};
        faultWord = word;
        cause = std::move(why);
        return false;
    };
    if (bytes.size() < 16)
        return fail(-1, "asset of " + std::to_string(bytes.size()) + " bytes has no header");
    sAsset a;
    a.m_Header = {ReadLe(bytes, 0), ReadLe(bytes, 4), ReadLe(bytes, 8), ReadLe(bytes, 12)};
    const int32_t size = a.m_Header.m_CmdBuffSize;
    // The sign is tested before the cast, which would turn a negative size into a huge one. The
    // subtraction cannot wrap, as at least 16 bytes are known to exist.
    if (size < 0 || static_cast<uint64_t>(size) > bytes.size() - 16)
        return fail(-1, "command stream of " + std::to_string(size) + " bytes does not fit the asset");
    // Rounds down: a size of 10 gives 2 words, and the pool then starts at byte 24, taking in the
    // 2 bytes left over.
    const size_t words = static_cast<size_t>(size) / 4;
    // The count is not read, but one the stream cannot hold (each command is a word at least) marks
    // an asset that is not what it says.
    if (a.m_Header.m_CmdNum < 0 || static_cast<uint64_t>(a.m_Header.m_CmdNum) > words)
        return fail(-1, "header command count " + std::to_string(a.m_Header.m_CmdNum) + " does not fit the " +
                            std::to_string(words) + "-word command stream");
    a.m_Words.resize(words);
    for (size_t i = 0; i < words; ++i)
        a.m_Words[i] = ReadLe(bytes, 16 + 4 * i);
    size_t at = 16 + 4 * words;
    while (at < bytes.size())
    {
        const void* nul = std::memchr(bytes.data() + at, 0, bytes.size() - at);
        // With no NUL left the string runs to the end of the asset, and the step past it ends the
        // loop.
        const size_t end = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data()) : bytes.size();
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), end - at);
        if (!IsValidUtf8(s))
            return fail(-1, "pool string " + std::to_string(a.m_Strings.size()) + " is not UTF-8");
        a.m_Strings.push_back(std::move(s));
        // Overwritten for each string, so the last one decides; Write needs it to give back the
        // same bytes.
        a.m_bLastStringHasNul = nul != nullptr;
        at = end + 1;
    }
    for (size_t pc = 0; pc < words;)
    {
        const sOp* op = FindOp(a.m_Words[pc]);
        if (!op)
            return fail(static_cast<int>(pc), "opcode " + std::to_string(a.m_Words[pc]) + " unknown");
        // Checked before the operands are read, since the loop below indexes the words without a
        // test of its own.
        if (pc + static_cast<size_t>(op->Words()) > words)
            return fail(static_cast<int>(pc), std::string(op->m_Mnemonic) + " needs " +
                                                  std::to_string(op->Words()) + " words, the stream ends first");
        for (int k = 0; k + 1 < op->Words(); ++k)
        {
            std::string why = CheckOperand(*op, k, a.m_Words[pc + 1 + static_cast<size_t>(k)], a, limits);
            // The fault names the operand's own word: for a dialog command at word 10, a bad first
            // string is reported at word 12.
            if (!why.empty())
                return fail(static_cast<int>(pc) + 1 + k, std::string(op->m_Mnemonic) + ": " + why);
        }
        pc += static_cast<size_t>(op->Words());
    }
    // The result is handed over only once every command has passed.
    out = std::move(a);
    return true;
}

std::vector<uint8_t> Write(const sAsset& a)
{
    std::vector<uint8_t> out;
    // The header goes out as stored, not worked out from the words, so whoever builds or edits an
    // asset must keep its count and size in step.
    WriteLe(out, a.m_Header.m_Ver);
    WriteLe(out, a.m_Header.m_CmdNum);
    WriteLe(out, a.m_Header.m_CmdBuffSize);
    WriteLe(out, a.m_Header.m_StringOffset);
    for (int32_t w : a.m_Words)
        WriteLe(out, w);
    for (size_t i = 0; i < a.m_Strings.size(); ++i)
    {
        out.insert(out.end(), a.m_Strings[i].begin(), a.m_Strings[i].end());
        if (i + 1 < a.m_Strings.size() || a.m_bLastStringHasNul)
            out.push_back(0);
    }
    return out;
}

} // namespace evs
