/*
 * Checks how a locale name becomes a language, first by parsing names directly, then through the
 * environment variables that GetSystemLanguage reads. The second test changes the real process
 * environment, so a guard object saves it and restores it on exit. An override set in code wins
 * over the variables until it is cleared.
 */
#include "engine/base/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace engine;

namespace
{
// Sets the locale variables for one test and puts the old values back.
class LocaleEnv
{
public:
    LocaleEnv()
    {
        for (int i = 0; i < 3; ++i)
        {
            const char* value = std::getenv(NAMES[i]);
            // Copied because a later setenv may invalidate the pointer from getenv. An unset
            // variable is kept as nullopt, apart from one set to an empty string.
            m_Saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~LocaleEnv()
    {
        for (int i = 0; i < 3; ++i)
        {
            // Null makes Set remove the variable, so one that was unset does not come back as
            // empty.
            Set(NAMES[i], m_Saved[i] ? m_Saved[i]->c_str() : nullptr);
        }
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
        {
            // The 1 lets setenv replace an existing value.
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }

private:
    static constexpr const char* NAMES[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_Saved[3];
};
} // namespace

TEST(SystemLanguage, ParsesLocaleNames)
{
    struct Case
    {
        const char* locale;
        SystemLanguage language;
    };
    // Territory, codeset and modifier do not matter, nor does letter case. C, POSIX and the empty
    // name mean English; a language without its own entry gives Other.
    const Case cases[] = {
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"fr", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"es-MX", SystemLanguage::Spanish},
        {"en_US.UTF-8", SystemLanguage::English},
        {"EN", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},
        {"zh_CN.GB2312", SystemLanguage::Chinese},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"nl_NL", SystemLanguage::Other},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParseLocaleLanguage(c.locale), c.language) << c.locale;
    }
}

TEST(SystemLanguage, VariablesInPrecedenceAndOverride)
{
    LocaleEnv env;
    // Clears the locale of the machine running the test, which would otherwise decide the results.
    LocaleEnv::Set("LC_ALL", nullptr);
    LocaleEnv::Set("LC_MESSAGES", nullptr);
    LocaleEnv::Set("LANG", nullptr);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::English);
    LocaleEnv::Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::German);
    LocaleEnv::Set("LC_MESSAGES", "fr_FR");
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
    LocaleEnv::Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Japanese);
    // An empty LC_ALL counts as unset, so LC_MESSAGES with fr_FR decides again.
    LocaleEnv::Set("LC_ALL", "");
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);

    SetSystemLanguageOverride(SystemLanguage::Spanish);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Spanish);
    // The guard restores only variables, so the override has to be cleared here.
    SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
}
