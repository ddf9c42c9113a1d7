/*
 * Fills in the default options and moves them to and from the save bytes. One routine names the
 * fields once for writing, reading and measuring, and the stream's mode decides which happens, so
 * the three can't drift apart. The display language comes from the system, with US for a language
 * that has no case.
 */
#include "core/CConfigData.h"

#include "engine/base/SystemLanguage.h"

void CConfigData::DefaultSetting()
{
    m_SeVol = 6;
    m_BgmVol = 3;
    m_VoiceVol = 10;
    m_ControlType = 0;
    m_Language = GetSystemLanguage();
    m_VoiceLanguage = JP;
    m_Vibration = 1;
}

CConfigData::eLANGUAGE CConfigData::GetSystemLanguage()
{
    switch (engine::GetSystemLanguage())
    {
    case engine::SystemLanguage::French: return FRENCH;
    case engine::SystemLanguage::German: return GERMAN;
    case engine::SystemLanguage::Japanese: return JP;
    case engine::SystemLanguage::Spanish: return SPANISH;
    default: return US;
    }
}

void CConfigData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    // This order is the saved layout: six four-byte values, 24 bytes. m_ControlType is left out,
    // so a load keeps its old value.
    stream.ReadorWrite(m_SeVol, type);
    stream.ReadorWrite(m_BgmVol, type);
    stream.ReadorWrite(m_VoiceVol, type);
    stream.ReadorWrite(m_Language, type);
    stream.ReadorWrite(m_VoiceLanguage, type);
    stream.ReadorWrite(m_Vibration, type);
}

std::vector<uint8_t> CConfigData::SaveData()
{
    lib::CMemoryStream stream;
    SaveReadorWrite(stream, lib::CMemoryStream::WRITE);
    return stream.ToBytes();
}

void CConfigData::LoadData(const std::vector<uint8_t>& data)
{
    lib::CMemoryStream stream(data);
    SaveReadorWrite(stream, lib::CMemoryStream::READ);
}

int CConfigData::GetGameDataSize()
{
    lib::CMemoryStream stream;
    SaveReadorWrite(stream, lib::CMemoryStream::SIZE);
    return stream.GetTotalSize();
}
