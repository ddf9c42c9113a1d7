// evsasm: event-script sources to compiled assets and back.
//   evsasm SRC.evs.txt -o OUT.evs        assemble
//   evsasm --disasm IN.evs [-o OUT.txt]  disassemble (to stdout without -o)
//   evsasm --compare SRC.evs.txt IN.evs  assemble and compare with committed bytes
//   evsasm --roundtrip SRC.evs.txt       assemble, disassemble, reassemble: the bytes must agree
#include "EvsAsm.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace
{
bool ReadFile(const std::string& path, std::string& out)
{
    // Binary mode keeps the bytes unchanged on platforms that translate line ends, which parsing
    // and comparing depend on.
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    // Copies up to the end of the file, NUL bytes included; an empty file succeeds with an empty
    // string.
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}
bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open also leaves the stream in a failed state and makes the write do nothing, so
    // this one test covers both.
    return static_cast<bool>(f);
}
int Usage()
{
    std::cerr << "usage: evsasm SRC -o OUT | --disasm IN [-o OUT] | --compare SRC IN | --roundtrip SRC\n";
    // Bad arguments exit with 2, which keeps them apart from the 1 of a failed operation.
    return 2;
}
bool AssembleFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::string text, error;
    if (!ReadFile(path, text))
    {
        std::cerr << path << ": cannot read\n";
        return false;
    }
    // The path goes in as the file name for messages, so error already begins with it and is
    // printed as it stands.
    if (!evsasm::Assemble(text, path, bytes, error))
    {
        std::cerr << error << "\n";
        return false;
    }
    return true;
}
bool ParseFile(const std::string& path, evs::sAsset& asset)
{
    std::string raw;
    if (!ReadFile(path, raw))
    {
        std::cerr << path << ": cannot read\n";
        return false;
    }
    int word = -1;
    std::string cause;
    // Parse takes unsigned bytes, while the file was read as char. The pointer is a view into raw,
    // which has to outlive the call.
    const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
    if (!evs::Parse(std::span<const uint8_t>(p, raw.size()), evsasm::ToolLimits(), asset, word, cause))
    {
        std::cerr << path << ": word " << word << ": " << cause << "\n";
        return false;
    }
    return true;
}
} // namespace

// Each mode is recognized by its argument count together with the place of its option, and returns
// from its own block. What matches none of them falls through to the usage text.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--roundtrip")
    {
        std::vector<uint8_t> first, second;
        if (!AssembleFile(args[1], first))
            return 1;
        evs::sAsset asset;
        int word = -1;
        std::string cause, error;
        // Assemble has already put these bytes through the same parser with the same limits; this
        // call is made to get the asset for Disassemble.
        if (!evs::Parse(first, evsasm::ToolLimits(), asset, word, cause))
            return 1;
        const std::string text = evsasm::Disassemble(asset);
        if (!evsasm::Assemble(text, "(disassembly)", second, error))
        {
            // The text is printed after the error because the line number in it refers to the
            // disassembly, which exists in no file.
            std::cerr << error << "\n" << text;
            return 1;
        }
        // Bytes are compared, not text: comments, spacing and spellings such as \n for \x0a are
        // lost on the way and may differ.
        if (first != second)
        {
            std::cerr << args[1] << ": the disassembly reassembles to other bytes\n" << text;
            return 1;
        }
        // Which opcodes the source has, so a test can ask for every one of them.
        bool seen[evs::OP_MAX + 1] = {};
        // Steps by whole commands, so operand words are not mistaken for opcodes. The array has
        // OP_MAX + 1 places because opcode numbers index it directly.
        for (size_t pc = 0; pc < asset.m_Words.size(); pc += static_cast<size_t>(evs::OP_TABLE[asset.m_Words[pc]].Words()))
            seen[asset.m_Words[pc]] = true;
        int ops = 0;
        for (bool b : seen)
            ops += b ? 1 : 0;
        std::cout << args[1] << ": " << asset.m_Words.size() << " words reassemble byte for byte; " << ops << " of "
                  << evs::OP_MAX << " opcodes\n";
        return 0;
    }
    if (args.size() == 3 && args[0] == "--compare")
    {
        std::vector<uint8_t> bytes;
        if (!AssembleFile(args[1], bytes))
            return 1;
        std::string committed;
        if (!ReadFile(args[2], committed))
        {
            std::cerr << args[2] << ": cannot read\n";
            return 1;
        }
        // Size and content are both compared, so a committed file that is merely longer or shorter
        // fails as well.
        if (std::string(bytes.begin(), bytes.end()) != committed)
        {
            std::cerr << args[2] << ": differs from what " << args[1] << " assembles to\n";
            return 1;
        }
        std::cout << args[2] << ": matches its source\n";
        return 0;
    }
    if ((args.size() == 2 || args.size() == 4) && args[0] == "--disasm")
    {
        evs::sAsset asset;
        if (!ParseFile(args[1], asset))
            return 1;
        const std::string text = evsasm::Disassemble(asset);
        if (args.size() == 4)
        {
            // Checked after the input has been parsed, so an unreadable input is reported ahead of
            // a wrong option.
            if (args[2] != "-o")
                return Usage();
            return WriteFile(args[3], text.data(), text.size()) ? 0 : 1;
        }
        std::cout << text;
        return 0;
    }
    // Tested last because the first argument is a free path here; three arguments starting with
    // --compare have been taken above.
    if (args.size() == 3 && args[1] == "-o")
    {
        std::vector<uint8_t> bytes;
        if (!AssembleFile(args[0], bytes))
            return 1;
        return WriteFile(args[2], bytes.data(), bytes.size()) ? 0 : 1;
    }
    return Usage();
}
