#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One tutorial hint, worded for control type A and B in each language. Users index m_Param directly.
class CTutorialParamData
{
public:
    std::string m_FieldCode;
    std::string m_TutorialJP_A, m_TutorialJP_B;
    std::string m_TutorialUS_A, m_TutorialUS_B;
    std::string m_TutorialSP_A, m_TutorialSP_B;
    std::string m_TutorialGM_A, m_TutorialGM_B;
    std::string m_TutorialFR_A, m_TutorialFR_B;
    std::string m_TutorialPR_A, m_TutorialPR_B;
    // Desktop wordings; no operation reads them.
    std::string m_TutorialJP_A_PC, m_TutorialJP_B_PC, m_TutorialUS_A_PC, m_TutorialUS_B_PC;
    std::string m_TutorialSP_A_PC, m_TutorialSP_B_PC, m_TutorialGM_A_PC, m_TutorialGM_B_PC;
    std::string m_TutorialFR_A_PC, m_TutorialFR_B_PC, m_TutorialPR_A_PC, m_TutorialPR_B_PC;
    int m_Flag = 0;

    // The hint of the configured language for the game's control type; "-" as the B text means "as A".
    const std::string& GetTutorial() const;
    void ReadRow(CTableRow& r);
};

// The tutorial hints. A row's index is saved: a shown hint sets game flag 700 + index.
class CTutorialParam
{
public:
    static constexpr int FLAG_START = 700;
    static constexpr size_t ROW_MAX = 50; // flags 700..749; the trigger flags start at 750

    std::vector<CTutorialParamData> m_Param;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
    }
    static constexpr const char* FILE = "tables/tutorial.json";
};
