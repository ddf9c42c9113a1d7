#pragma once

#include "core/CMemoryStream.h"

#include <cstdint>
#include <vector>

// The player's options; the first chunk of every save file (24 bytes).
class CConfigData
{
public:
    enum eLANGUAGE : int
    {
        NONE = 0,
        JP = 1,
        US = 2,
        FRENCH = 3,
        GERMAN = 4,
        SPANISH = 5,
        NUM = 6,
    };

    static constexpr int VERSION = 100;

    int m_SeVol = 0;
    int m_BgmVol = 0;
    int m_VoiceVol = 0;
    eLANGUAGE m_Language = NONE;
    eLANGUAGE m_VoiceLanguage = NONE;
    int m_Vibration = 0;
    int m_Ver = VERSION;   // not saved
    int m_PadMainType = 0; // nothing sets it: the default axis names are always used
    int m_ControlType = 0; // as last chosen on the options screen; the game data holds the one in force

    CConfigData() = default;

    void DefaultSetting();
    static eLANGUAGE GetSystemLanguage();

    eLANGUAGE GetLanguage() const { return m_Language; }
    void SetLanguage(eLANGUAGE language) { m_Language = language; }
    int GetSeVol() const { return m_SeVol; }
    void SetSeVol(int vol) { m_SeVol = vol; }
    int GetBgmVol() const { return m_BgmVol; }
    void SetBgmVol(int vol) { m_BgmVol = vol; }
    int GetVoiceVol() const { return m_VoiceVol; }
    void SetVoiceVol(int vol) { m_VoiceVol = vol; }
    float GetSeVolRate() const { return static_cast<float>(m_SeVol) / 10.0f; }
    float GetBgmVolRate() const { return static_cast<float>(m_BgmVol) / 10.0f; }
    float GetVoiceVolRate() const { return static_cast<float>(m_VoiceVol) / 10.0f; }
    int GetVibration() const { return m_Vibration; }
    void SetVibration(int vibration) { m_Vibration = vibration; }

    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);
    std::vector<uint8_t> SaveData();
    void LoadData(const std::vector<uint8_t>& data);
    int GetGameDataSize();
};

// The developer block of the game data: no fields, saves nothing.
class CDebugData
{
public:
    void SaveReadorWrite(lib::CMemoryStream&, lib::CMemoryStream::eTYPE) {}
};
