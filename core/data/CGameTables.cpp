/*
 * Loads the tables one after another in a single && chain, strings first; the first Load to return
 * false stops the chain, and later tables stay unloaded.
 */
#include "core/data/CGameTables.h"

bool CGameTables::LoadAll(std::string& error)
{
    return m_StringParam.Load(error) && m_CharaParam.Load(error) && m_SkillParam.Load(error) &&
           m_FieldParam.Load(error) && m_ItemParam.Load(error) && m_EquipParam.Load(error) &&
           m_MissionParam.Load(error) && m_MissionBonusParam.Load(error) && m_CommuParam.Load(error) &&
           m_DemoParam.Load(error) && m_TutorialParam.Load(error) && m_JournalParam.Load(error) &&
           m_ZonePointParam.Load(error) && m_WaveLevelParam.Load(error);
}
