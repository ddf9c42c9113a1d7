/*
 * Checks how the option record picks its language from the system, which bytes its defaults save
 * to, and how stored volumes become rates. Each test builds its own CConfigData; those that call
 * DefaultSetting force a system language first, because the default language comes from it.
 */
#include "core/CConfigData.h"
#include "engine/base/SystemLanguage.h"

#include <gtest/gtest.h>

using engine::SystemLanguage;

namespace
{
// Ties the forced system language to a scope, so the destructor clears it again before the next
// case or test runs.
struct LanguageOverride
{
    explicit LanguageOverride(SystemLanguage language) { engine::SetSystemLanguageOverride(language); }
    ~LanguageOverride() { engine::SetSystemLanguageOverride(std::nullopt); }
};
} // namespace

TEST(ConfigData, SystemLanguageMapsToTheFourNamedOrUS)
{
    const std::pair<SystemLanguage, CConfigData::eLANGUAGE> cases[] = {
        {SystemLanguage::French, CConfigData::FRENCH}, {SystemLanguage::German, CConfigData::GERMAN},
        {SystemLanguage::Japanese, CConfigData::JP},   {SystemLanguage::Spanish, CConfigData::SPANISH},
        {SystemLanguage::English, CConfigData::US},    {SystemLanguage::Portuguese, CConfigData::US},
        {SystemLanguage::Italian, CConfigData::US},    {SystemLanguage::Unknown, CConfigData::US},
    };
    for (const auto& [system, expected] : cases)
    {
        LanguageOverride language(system);
        CConfigData config;
        config.DefaultSetting();
        EXPECT_EQ(config.GetLanguage(), expected) << static_cast<int>(system);
    }
}

TEST(ConfigData, DefaultChunkIsTwentyFourBytes)
{
    LanguageOverride language(SystemLanguage::German);
    CConfigData config;
    config.DefaultSetting();
    // Six little-endian 32-bit values. The first three are the volumes in tenths: 6, 3 and 10 come
    // back below as 0.6, 0.3 and 1.0.
    const std::vector<uint8_t> expected = {6, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(config.SaveData(), expected);
    EXPECT_EQ(config.GetGameDataSize(), 24);
    EXPECT_FLOAT_EQ(config.GetSeVolRate(), 0.6f);
    EXPECT_FLOAT_EQ(config.GetBgmVolRate(), 0.3f);
    EXPECT_FLOAT_EQ(config.GetVoiceVolRate(), 1.0f);

    CConfigData back;
    back.LoadData(expected);
    EXPECT_EQ(back.m_SeVol, 6);
    EXPECT_EQ(back.GetLanguage(), CConfigData::GERMAN);
    EXPECT_EQ(back.m_VoiceLanguage, CConfigData::JP);
    EXPECT_EQ(back.m_Ver, CConfigData::VERSION);
}

TEST(ConfigData, VolumesAreStoredUnchecked)
{
    CConfigData config;
    config.SetSeVol(0);
    // Above the 10 that gives a rate of 1.0, yet kept as it is: 12 becomes 1.2.
    config.SetBgmVol(12);
    EXPECT_EQ(config.GetSeVolRate(), 0.0f);
    EXPECT_FLOAT_EQ(config.GetBgmVolRate(), 1.2f);
}
