/*
 * Owns a uniquely named folder for as long as the object lives; if it cannot be made, Path() stays
 * empty and nothing is removed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        if (mkdtemp(pattern.data()))
        {
            m_Path = pattern;
        }
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_Path.empty())
        {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::filesystem::remove_all(m_Path, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};
