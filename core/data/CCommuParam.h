/*
 * Holds the mission radio messages: each record joins the mission, field, condition and flag
 * columns with the text and voice to use. The table is a plain list read by index.
 */
#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One radio message spoken during missions. A value: lookups copy it.
class CCommuParamData
{
public:
    // A scoped enum, whereas m_Cond is a plain int: comparing the two needs a cast.
    enum class eCOND
    {
        NONE = 0,
        SSENEMYDIST = 1,
        ATTACK = 2,
        DAMAGE = 3,
        SQUADGRAVITY = 4,
        FLOATCOLLDAMAGE = 5,
        LVUP = 6,
        ENEMYDESTROY = 7,
        DEAD = 8,
        LIFERECOVER = 9,
        LIFE50PAR = 10,
        LIFE30PAR = 11,
        BOSSLIFE30PAR = 12,
    };

    int m_MissionId = 0;
    std::string m_FieldCode;
    int m_Cond = 0;
    int m_CondParam = 0;
    int m_Flag = 0;
    int m_NotFlag = 0;
    int m_OnFlag = 0;
    int m_CharaId = 0;
    std::string m_MessageJP, m_MessageUS, m_MessageSP, m_MessageGM, m_MessageFR, m_MessagePR;
    int m_VoiceId = 0;

    const std::string& GetMessage() const;
    void ReadRow(CTableRow& r);
};

class CCommuParam
{
public:
    std::vector<CCommuParamData> m_Param;

    // Returns a copy, so a string reference from GetMessage must not outlive it.
    CCommuParamData GetFromIdx(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        // The last argument is the row limit, here 65536.
        return LoadTableText(FILE, text, m_Param, error, 65536);
    }
    static constexpr const char* FILE = "tables/commu.json";
};
