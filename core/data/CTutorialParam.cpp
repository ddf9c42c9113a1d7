/*
 * Loads tutorial texts that come in an A and a B variant per language, and picks one by the
 * player's language and control type. The B text is used only for a nonzero control type, and a B
 * text of "-" sends the choice back to A.
 */
#include "core/data/CTutorialParam.h"

#include "core/data/CDataLink.h"

const std::string& CTutorialParamData::GetTutorial() const
{
    const CConfigData::eLANGUAGE language = CDataLink::Language();
    const std::string& a =
        SelectTextColumn(language, m_TutorialJP_A, m_TutorialUS_A, m_TutorialSP_A, m_TutorialGM_A, m_TutorialFR_A);
    const std::string& b =
        SelectTextColumn(language, m_TutorialJP_B, m_TutorialUS_B, m_TutorialSP_B, m_TutorialGM_B, m_TutorialFR_B);
    CGameDataLink* game = CDataLink::GameData();
    // With no game data linked the control type counts as 0, which selects A.
    const int controlType = game != nullptr ? game->GetControlType() : 0;
    if (controlType == 0 || b == "-")
    {
        return a;
    }
    return b;
}

// Columns that GetTutorial does not use, such as the PR and _PC ones, are still read here: Finish
// would reject the row for any key not asked for. A row lacking one of these columns fails to
// load.
void CTutorialParamData::ReadRow(CTableRow& r)
{
    r.String("m_FieldCode", m_FieldCode);
    r.String("m_TutorialJP_A", m_TutorialJP_A);
    r.String("m_TutorialJP_B", m_TutorialJP_B);
    r.String("m_TutorialUS_A", m_TutorialUS_A);
    r.String("m_TutorialUS_B", m_TutorialUS_B);
    r.String("m_TutorialSP_A", m_TutorialSP_A);
    r.String("m_TutorialSP_B", m_TutorialSP_B);
    r.String("m_TutorialGM_A", m_TutorialGM_A);
    r.String("m_TutorialGM_B", m_TutorialGM_B);
    r.String("m_TutorialFR_A", m_TutorialFR_A);
    r.String("m_TutorialFR_B", m_TutorialFR_B);
    r.String("m_TutorialPR_A", m_TutorialPR_A);
    r.String("m_TutorialPR_B", m_TutorialPR_B);
    r.String("m_TutorialJP_A_PC", m_TutorialJP_A_PC);
    r.String("m_TutorialJP_B_PC", m_TutorialJP_B_PC);
    r.String("m_TutorialUS_A_PC", m_TutorialUS_A_PC);
    r.String("m_TutorialUS_B_PC", m_TutorialUS_B_PC);
    r.String("m_TutorialSP_A_PC", m_TutorialSP_A_PC);
    r.String("m_TutorialSP_B_PC", m_TutorialSP_B_PC);
    r.String("m_TutorialGM_A_PC", m_TutorialGM_A_PC);
    r.String("m_TutorialGM_B_PC", m_TutorialGM_B_PC);
    r.String("m_TutorialFR_A_PC", m_TutorialFR_A_PC);
    r.String("m_TutorialFR_B_PC", m_TutorialFR_B_PC);
    r.String("m_TutorialPR_A_PC", m_TutorialPR_A_PC);
    r.String("m_TutorialPR_B_PC", m_TutorialPR_B_PC);
    r.Int("m_Flag", m_Flag);
}
