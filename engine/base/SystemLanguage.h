#pragma once

#include <optional>
#include <string_view>

namespace engine
{

enum class SystemLanguage
{
    Unknown,
    English,
    Japanese,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Korean,
    Chinese,
    Other
};

// The user's language from LC_ALL, LC_MESSAGES, then LANG (the first one set);
// English for "C", "POSIX" or nothing set. The override, when set, wins.
SystemLanguage GetSystemLanguage();
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);

// Maps one locale name ("ja_JP.UTF-8", "fr", "de-DE") to its language.
SystemLanguage ParseLocaleLanguage(std::string_view locale);

} // namespace engine
