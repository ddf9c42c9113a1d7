/*
 * Picks the user's language from a forced value or from the locale environment variables.
 * GetSystemLanguage looks at the atomic override first, then gives the first non-empty variable to
 * ParseLocaleLanguage, which cuts it down to a lower-case code and looks that up in a table.
 * Nothing is cached, so a new override shows at the next call.
 */
#include "engine/base/SystemLanguage.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace engine
{

namespace
{
// Lies outside the enum, whose values start at 0, so one atomic int holds both the choice and its
// absence.
constexpr int NO_OVERRIDE = -1;
std::atomic<int> s_Override{NO_OVERRIDE};

char Lower(char c)
{
    // ASCII only, so the result does not depend on the process's C locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

SystemLanguage ParseLocaleLanguage(std::string_view locale)
{
    // The language code ends at the territory, codeset or modifier.
    const size_t end = locale.find_first_of("_-.@");
    // Without a separator end is npos and the whole name is taken. "ja_JP.UTF-8" gives "ja";
    // "C.UTF-8" gives "c" and so English.
    std::string code(locale.substr(0, end));
    for (char& c : code)
    {
        c = Lower(c);
    }
    if (code.empty() || code == "c" || code == "posix")
    {
        return SystemLanguage::English;
    }
    struct Entry
    {
        const char* code;
        SystemLanguage language;
    };
    static const Entry ENTRIES[] = {
        {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese}, {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},  {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese}, {"ko", SystemLanguage::Korean},   {"zh", SystemLanguage::Chinese},
    };
    for (const Entry& entry : ENTRIES)
    {
        if (code == entry.code)
        {
            return entry.language;
        }
    }
    return SystemLanguage::Other;
}

SystemLanguage GetSystemLanguage()
{
    const int forced = s_Override.load();
    if (forced != NO_OVERRIDE)
    {
        return static_cast<SystemLanguage>(forced);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        // An empty variable counts as unset: an empty LC_ALL with LANG=de_DE still gives German.
        if (value && *value)
        {
            return ParseLocaleLanguage(value);
        }
    }
    return SystemLanguage::English;
}

void SetSystemLanguageOverride(std::optional<SystemLanguage> language)
{
    s_Override.store(language ? static_cast<int>(*language) : NO_OVERRIDE);
}

} // namespace engine
