/*
 * Turns content names into paths under one root folder and reads the files there. Both public
 * readers go through one private Read, which tests for a root, resolves the name and hands the
 * path to Storage, with a separate message for each step that fails. The root is a plain static
 * without a lock, so set it before reading starts and do not change it while another thread reads.
 */
#include "engine/platform/Content.h"

#include "engine/platform/Storage.h"

namespace engine
{

namespace
{
std::string s_Root;

bool IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
    {
        return false;
    }
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // equal to the size, and finds an empty segment.
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Quotes a name for a message; an unsafe name may hold bytes not fit to print.
std::string Quoted(std::string_view name)
{
    std::string text = "'";
    for (char c : name)
    {
        // The cast keeps bytes from 0x80 up, such as UTF-8, from comparing as negative where char
        // is signed and becoming '?'.
        text.push_back((static_cast<unsigned char>(c) < 0x20) ? '?' : c);
    }
    text.push_back('\'');
    return text;
}

bool Read(std::string_view name, std::vector<uint8_t>& out, std::string* error)
{
    std::string path;
    // Resolve fails without a root too; testing it first gives that case its own message.
    if (s_Root.empty())
    {
        if (error)
        {
            *error = "cannot read content " + Quoted(name) + ": no content root is set";
        }
        return false;
    }
    if (!Content::Resolve(name, path))
    {
        if (error)
        {
            *error = "cannot read content " + Quoted(name) + ": not a valid content name";
        }
        return false;
    }
    std::string reason;
    if (!Storage::ReadFile(path, out, &reason))
    {
        if (error)
        {
            *error = "cannot read content " + Quoted(name) + ": " + reason;
        }
        return false;
    }
    return true;
}
} // namespace

namespace Content
{
void SetRoot(std::string root)
{
    s_Root = std::move(root);
}

const std::string& Root()
{
    return s_Root;
}

bool Resolve(std::string_view name, std::string& outPath)
{
    if (s_Root.empty() || !IsSafeName(name))
    {
        return false;
    }
    outPath = Storage::JoinPath(s_Root, name);
    return true;
}

bool ReadText(std::string_view name, std::string& out, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!Read(name, bytes, error))
    {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadBytes(std::string_view name, std::vector<uint8_t>& out, std::string* error)
{
    return Read(name, out, error);
}
} // namespace Content

} // namespace engine
