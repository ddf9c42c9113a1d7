/*
 * Registers mission component types with the engine's registry by name, then fills static hooks on
 * the record and HUD classes with functions that reach the mission's managers. Once it has run, a
 * HUD class can read or change mission state by calling its own hook. Hooks that read a scene
 * manager field look the manager up when they are called and fall back to a neutral value when
 * there is none. Others are plain pointers to static functions of the managers and the loader.
 */
#include "mission/RegisterMissionComponents.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "engine/scene/ComponentRegistry.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndCombatEval.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CAnimObject.h"
#include "mission/CDemo.h"
#include "mission/CDemoNamePlate.h"
#include "mission/CField.h"
#include "mission/CFieldAttentionObject.h"
#include "mission/CFieldBlockView.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CFieldObjectFilters.h"
#include "mission/CItemGassCrystalRequest.h"
#include "mission/CItemManager.h"
#include "mission/CItemTekuTekuRequest.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"

void RegisterMissionComponents()
{
    using engine::ComponentRegistry;
    // Two forms of registration are used. The template form names only the type, while the other
    // passes a FromSceneFields function that builds the component from its scene data. A type that
    // takes settings from the scene has to be registered with its function, or those settings
    // would never reach it.
    ComponentRegistry::Register<CSceneLoader>("CSceneLoader");
    ComponentRegistry::Register("CDemo", &CDemo::FromSceneFields);
    ComponentRegistry::Register<CDemoNamePlate>("CDemoNamePlate");
    ComponentRegistry::Register<CDemoRecIndicator>("CDemoRecIndicator");
    ComponentRegistry::Register<CAnimObject>("CAnimObject");
    ComponentRegistry::Register("CFieldAttentionObject", &CFieldAttentionObject::FromSceneFields);
    ComponentRegistry::Register<CCombatEvalManager>("CCombatEvalManager");
    ComponentRegistry::Register("CField", &CField::FromSceneFields);
    ComponentRegistry::Register("CFieldBlockView", &CFieldBlockView::FromSceneFields);
    ComponentRegistry::Register<CFieldLocator>("CFieldLocator");
    ComponentRegistry::Register("CFieldFloatColl", &CFieldFloatColl::FromSceneFields);
    ComponentRegistry::Register("CFieldDifficultObject", &CFieldDifficultObject::FromSceneFields);
    ComponentRegistry::Register("CFieldObjectMissionActive", &CFieldObjectMissionActive::FromSceneFields);
    ComponentRegistry::Register("CFieldObjectMissionActiveList", &CFieldObjectMissionActiveList::FromSceneFields);
    ComponentRegistry::Register("CFieldRigidBodyStartAddForce", &CFieldRigidBodyStartAddForce::FromSceneFields);
    ComponentRegistry::Register("CItemManager", &CItemManager::FromSceneFields);
    ComponentRegistry::Register("CItemGassCrystalRequest", &CItemGassCrystalRequest::FromSceneFields);
    ComponentRegistry::Register("CItemTekuTekuRequest", &CItemTekuTekuRequest::FromSceneFields);
    // The instance is fetched inside the function and not captured, so the hook follows whichever
    // scene manager exists at the time of the call. With none, the mission id reads as 0.
    CDataLink::ms_RunningMissionId = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_MissionId : 0;
    };
    sBannerMission::ms_MissionId = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_MissionId : 0;
    };
    sBannerMission::ms_WaveNo = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_Wave.m_WaveNo : 0;
    };
    sBannerMission::ms_ResetAreaEval = &CCombatEvalManager::ResetAreaEval;
    // The fallback here is -1 and not 0, so a caller can tell "no scene manager" from index 0. The
    // minimap's index hook below keeps the same rule.
    sBannerMission::ms_FieldIdx = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_FieldIdx : -1;
    };
    CGIndScreenManager::ms_SetFieldScreenCanvasChild = &CSceneManager::SetFieldScreenCanvasChild;
    // PlayTutorial decides whether a tutorial may be shown; when it returns false no page is
    // added. Otherwise the two pages are added in order, title 1 before title 2. The casts turn
    // the HUD's own constants into string ids.
    CGIndCommuMessage::ms_StartSsEnemyTutorial = [] {
        if (!CSceneManager::PlayTutorial())
            return;
        CSceneManager::AddTutorial(static_cast<CStringParam::eSTRING>(CGIndCommuMessage::TUTORIAL_TITLE_SSENEMY_1));
        CSceneManager::AddTutorial(static_cast<CStringParam::eSTRING>(CGIndCommuMessage::TUTORIAL_TITLE_SSENEMY_2));
    };
    CGIndMinMap::ms_CurrentFieldName = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_FieldName : std::string();
    };
    CGIndMinMap::ms_CurrentFieldIdx = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_FieldIdx : -1;
    };
    CGIndNowLoading::ms_LoadNum = &CSceneLoader::GetNum;
    CGIndCombatEval::ms_AddAreaScoreTotal = &CCombatEvalManager::AddAreaScoreTotal;
    CGIndCombatEval::ms_CalcAreaRank = &CCombatEvalManager::CalcAreaRank;
    CGIndCombatEval::ms_CalcAreaScore = &CCombatEvalManager::CalcAreaScore;
    // the wave mission's next wave: its number, the rate added each wave and the best wave reached
    CGIndCombatEval::ms_NextWave = [] {
        CSceneManager* sm = CSceneManager::GetInstance();
        if (!sm)
            return 0;
        // Wave number and rate go up together, one step for each call, so this must be called once
        // per wave. The caller gets the new rate, not the wave number.
        ++sm->m_Wave.m_WaveNo;
        ++sm->m_AddItemGetRate;
        // The stored best only rises. Moving from wave 4 to 5 with a best of 4 stores 5, while a
        // best of 9 is left at 9. The manager is tested first because GameData is reached through
        // it.
        if (CGameManager::GetInstance() && CGameManager::GameData().m_CheckWaveNo < sm->m_Wave.m_WaveNo)
            CGameManager::GameData().m_CheckWaveNo = sm->m_Wave.m_WaveNo;
        return sm->m_AddItemGetRate;
    };
    CGIndExtra::ms_SetTimeBonus = [](int time) { CCombatEvalManager::SetTimeBonus(time); };
    CGIndExtra::ms_AddEndContentItemGetRate = [](int rate) { CSceneManager::AddEndContentItemGetRate(rate); };
    CGIndExtra::ms_GetEndContentItemGetRate = [] { return CSceneManager::GetEndContentItemGetRate(); };
    CGIndExtra::ms_FieldName = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_FieldName : std::string();
    };
    CGIndPlayerGauge::ms_RespawnNum = [] {
        const CSceneManager* sm = CSceneManager::GetInstance();
        return sm ? sm->m_RespawnNum : 0;
    };
}
