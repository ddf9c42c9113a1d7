#pragma once

#include "core/data/CCharaParam.h"
#include "core/data/CCommuParam.h"
#include "core/data/CDemoParam.h"
#include "core/data/CEquipParam.h"
#include "core/data/CFieldParam.h"
#include "core/data/CItemParam.h"
#include "core/data/CJournalParam.h"
#include "core/data/CMissionParam.h"
#include "core/data/CSkillParam.h"
#include "core/data/CStringParam.h"
#include "core/data/CTutorialParam.h"
#include "core/data/CWaveLevelParam.h"
#include "core/data/CZonePointParam.h"

#include <string>

// Every read-only data table of the game, loaded from content/tables/ at start-up.
struct CGameTables
{
    CCharaParam m_CharaParam;
    CSkillParam m_SkillParam;
    CFieldParam m_FieldParam;
    CItemParam m_ItemParam;
    CEquipParam m_EquipParam;
    CMissionParam m_MissionParam;
    CMissionBonusParam m_MissionBonusParam;
    CCommuParam m_CommuParam;
    CDemoParam m_DemoParam;
    CStringParam m_StringParam;
    CTutorialParam m_TutorialParam;
    CJournalParam m_JournalParam;
    CZonePointParam m_ZonePointParam;
    CWaveLevelParam m_WaveLevelParam;

    // Loads every table; on the first bad one returns false with an error naming the file, the row
    // and the field. The game must not start then.
    bool LoadAll(std::string& error);
};
