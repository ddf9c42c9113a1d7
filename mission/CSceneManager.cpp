#include "mission/CSceneManager.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndMissionHud.h"
#include "mission/CField.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CItemManager.h"
#include "stage/CCamera.h"
#include "stage/CSoundManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

#include <algorithm>

void CSceneManager::InitScene()
{
    CGameManager* gm = CGameManager::Instance();
    if (!gm)
        return;
    gm->m_bNpc = true;
    gm->mb_MissionClear = false;
    CGIndMissionHud::OnMissionStart();
}

void CSceneManager::TermScene()
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    if (sm->m_bField)
    {
        // Collected crystals come back in the next play-through; pickups in flight go now.
        sm->ClearGetGassCrystalList();
        CItemManager::DeleteAll();
    }
    CGIndMissionHud::OnMissionEnd();
    CGameManager::SetPause(false);
}

void CSceneManager::Update()
{
    lib::libdef::m_bNextGetDeltaTimeCountNormal = lib::libdef::m_bNextGetDeltaTimeCountNormalPrev;
    lib::libdef::m_bNextGetDeltaTimeCountNormalPrev = false;
    UpdateEventScripts();
}

bool CSceneManager::StartEvent(const std::string& id, bool bPlayedEvent)
{
    CSceneManager* sm = GetInstance();
    const CField* field = GetField();
    const CField::sScriptAsset* asset = field ? field->GetEventScripte(id) : nullptr;
    if (!sm || !asset)
    {
        engine::Log::Warning("StartEvent " + id + " Not Found");
        return false;
    }
    sm->m_EventScripte.Free();
    if (!sm->m_EventScripte.LoadTextAsset(asset->m_Bytes, asset->m_Name))
        return false;
    sm->m_EventScripte.Start();
    if (bPlayedEvent && !IsPlayedEvent(id))
        sm->m_PlayedEventList.push_back(id);
    sm->m_bEvent = true;
    CEventScripte::World().SetControl(false);
    return true;
}

bool CSceneManager::StartJobEvent(const std::string& id)
{
    CSceneManager* sm = GetInstance();
    const CField* field = GetField();
    const CField::sScriptAsset* asset = field ? field->GetEventScripte(id) : nullptr;
    if (!sm || !asset)
    {
        engine::Log::Warning("StartJobEvent " + id + " Not Found");
        return false;
    }
    sm->m_JobEventScripte.Free();
    sm->m_bJobEvent = sm->m_JobEventScripte.LoadTextAsset(asset->m_Bytes, asset->m_Name);
    if (sm->m_bJobEvent)
        sm->m_JobEventScripte.Start();
    return sm->m_bJobEvent;
}

void CSceneManager::UpdateEventScripts()
{
    if (m_bEvent && m_EventScripte.IsActive() && m_EventScripte.Update() == -1)
        m_bEvent = false;
    if (m_bJobEvent)
    {
        // An ended job starts again on the next frame, so a job that never waits runs once a frame.
        if (!m_JobEventScripte.IsActive())
            m_JobEventScripte.Start();
        m_JobEventScripte.Update();
    }
}

void CSceneManager::SetMissionClear()
{
    if (CSceneManager* sm = GetInstance())
    {
        sm->m_bMissionClear = true;
        sm->m_bMissionClearSkillGetDelay = 120.0f;
        engine::Log::Info("mission clear");
    }
}

void CSceneManager::SetFieldBgmType(int type)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_FieldBgmType = type;
}

void CSceneManager::TakeOverBattleBgm(int id, float fadeTime)
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    using CH = CSoundManager::eBGMCHANNEL;
    if (id == -1)
    {
        const CFieldParamData row = CDataLink::Tables().m_FieldParam.GetFromIdx(sm->m_FieldIdx);
        // The counter-attack mode plays the field's battle music in this first version.
        const int bgm = sm->m_FieldBgmType == FIELDBGM_COUNTERATTACK ? row.m_FieldBattleBgm : row.m_FieldBgm;
        CSoundManager::PlayBGM(CH::BGM_0, static_cast<CSoundManager::eBGM>(bgm), 1.0f, true, false, 120.0f);
        sm->m_bTakeOverBattleBgm = false;
        return;
    }
    CSoundManager::PlayBGM(CH::BGM_1, static_cast<CSoundManager::eBGM>(id), 1.0f, true, true, 120.0f);
    if (fadeTime > 0.0f)
        CSoundManager::StopBGMFade(CH::BGM_0, fadeTime, false);
    else
        CSoundManager::StopBGM(CH::BGM_0);
    sm->m_bTakeOverBattleBgm = true;
}

void CSceneManager::FieldChange(const std::string& name, const glm::vec3& ChangeCharaPos, bool bFloat)
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    sm->m_ChangeFieldName = name;
    sm->m_ChangeCharaPos = ChangeCharaPos;
    sm->m_bChangeFloat = bFloat;
    sm->m_bFieldChange = true;
    engine::Log::Info("FieldChange " + name);
}

void CSceneManager::InitEndContentEnemyLevel()
{
    m_EnemyLevelArray.assign(static_cast<size_t>(CDataLink::Tables().m_CharaParam.GetNum()), 1);
}

bool CSceneManager::AddEndContentEnemyLevelArray(const std::string& code)
{
    CSceneManager* sm = GetInstance();
    const int idx = CDataLink::Tables().m_CharaParam.GetIdx(code);
    if (!sm || idx < 0)
        return false;
    if (sm->m_EnemyLevelArray.size() != static_cast<size_t>(CDataLink::Tables().m_CharaParam.GetNum()))
        sm->InitEndContentEnemyLevel();
    int& lv = sm->m_EnemyLevelArray[static_cast<size_t>(idx)];
    lv = std::min(lv + 1, 99);
    return true;
}

int CSceneManager::GetEndContentEnemyLevel(const std::string& code)
{
    const CSceneManager* sm = GetInstance();
    const int idx = CDataLink::Tables().m_CharaParam.GetIdx(code);
    if (!sm || idx < 0 || static_cast<size_t>(idx) >= sm->m_EnemyLevelArray.size())
    {
        if (idx < 0)
            engine::Log::Warning("end content level: no character " + code + ": level 1");
        return 1;
    }
    return sm->m_EnemyLevelArray[static_cast<size_t>(idx)];
}

void CSceneManager::AwardEndContentItem() { engine::Log::Info("AwardEndContentItem"); }

bool CSceneManager::IsActive()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_bField && !sm->m_bEvent;
}

bool CSceneManager::IsMissionFaild()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_RespawnStep != eRESPAWNSTEP::NONE;
}

bool CSceneManager::AddRespawnNum(int add)
{
    CSceneManager* sm = GetInstance();
    if (!sm || sm->m_RespawnStep != eRESPAWNSTEP::NONE)
        return false;
    if (sm->m_RespawnNum != RESPAWN_UNLIMITED)
        sm->m_RespawnNum += add;
    if (sm->m_RespawnNum >= 0)
        return true;
    const bool canPay = CGameManager::GetInstance() && CGameManager::CharaData().m_Money >= 1000000;
    sm->m_RespawnStep =
        sm->m_MissionId == CGameManager::SPMISSIONID && canPay ? eRESPAWNSTEP::CONTINUE : eRESPAWNSTEP::INIT;
    return false;
}

bool CSceneManager::UpdateRespawnConitnue()
{
    CSceneManager* sm = GetInstance();
    if (!sm || sm->m_RespawnStep != eRESPAWNSTEP::CONTINUE_RESPAWN)
        return false;
    sm->m_RespawnStep = eRESPAWNSTEP::NONE;
    return true;
}

bool CSceneManager::IsEvent()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_bEvent;
}

bool CSceneManager::IsFieldLockCollision()
{
    const CSceneManager* sm = GetInstance();
    return sm && (sm->m_FieldLockCollisionNoTbl[0] != -1 || sm->m_FieldLockCollisionNoTbl[1] != -1);
}

bool CSceneManager::IsPlayedEvent(const std::string& id)
{
    const CSceneManager* sm = GetInstance();
    return sm &&
           std::find(sm->m_PlayedEventList.begin(), sm->m_PlayedEventList.end(), id) != sm->m_PlayedEventList.end();
}

bool CSceneManager::IsMissionClear()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_bMissionClear;
}

int CSceneManager::GetMissionId()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_MissionId : 0;
}

void CSceneManager::UpdateEndContentItem()
{
    if (GetMissionId() == CGameManager::SPMISSIONID)
        engine::Log::Info("end content item roll");
}

CMissionParamData::eTYPE CSceneManager::GetMissionType()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_MissionType : CMissionParamData::NONE;
}

void CSceneManager::SetEnablePause(bool enable)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_bEnablePause = enable;
}

namespace
{
// The field scene's root object "field" (or one named like the field).
engine::GameObject* FieldObject(const CSceneManager* sm)
{
    if (!sm || !sm->m_bField)
        return nullptr;
    engine::GameObject* field = engine::GameObject::Find("field");
    return field ? field : engine::GameObject::Find(sm->m_FieldName);
}
} // namespace

CField* CSceneManager::GetField()
{
    engine::GameObject* field = FieldObject(GetInstance());
    return field ? field->GetComponent<CField>() : nullptr;
}

void CSceneManager::SetParentFieldChara(engine::GameObject* obj)
{
    if (!obj)
        return;
    // The field's root holds "chara".
    if (engine::GameObject* field = FieldObject(GetInstance()))
        if (engine::Transform* chara = field->GetTransform().Find("chara"))
            obj->GetTransform().SetParent(chara, true);
}

void CSceneManager::SetEnableFieldLockCollision(int LeftorRight, int no, bool flag, bool camclip)
{
    engine::GameObject* field = FieldObject(this);
    if (!field || LeftorRight < 0 || LeftorRight > 1)
        return;
    const std::string name = "FieldLock_" + std::to_string(no);
    engine::Transform* lock = field->GetTransform().Find(name);
    if (!lock)
    {
        engine::Log::Warning("SetEnableFieldLockCollision:" + name + " not found");
        return;
    }
    lock->GetGameObject()->SetActive(flag);
    if (!flag)
    {
        m_FieldLockCollisionNoTbl[static_cast<size_t>(LeftorRight)] = -1;
        return;
    }
    if (CCamera* cam = CCamera::GetCamera())
    {
        const float x = lock->GetPosition().x;
        if (LeftorRight == 0)
        {
            if (camclip)
                cam->m_BaseLockClipMin.x = x + 6.0f;
            m_LockAreaMin.x = x;
        }
        else
        {
            if (camclip)
                cam->m_BaseLockClipMax.x = x - 6.0f;
            m_LockAreaMax.x = x;
        }
    }
    m_FieldLockCollisionNoTbl[static_cast<size_t>(LeftorRight)] = no;
}

void CSceneManager::AddFloatCollList(engine::Transform* ts)
{
    CFieldFloatColl* f = ts ? ts->GetGameObject()->GetComponent<CFieldFloatColl>() : nullptr;
    if (f && !GetFloatCollParamFromList(ts))
        m_FloatCollList.emplace_back(f);
}

void CSceneManager::RemoveFloatCollList(engine::Transform* ts)
{
    std::erase_if(m_FloatCollList, [ts](const engine::WeakRef<CFieldFloatColl>& r) {
        const CFieldFloatColl* f = r.Get();
        return !f || f->GetTransform() == ts;
    });
}

CFieldFloatColl* CSceneManager::GetFloatCollParamFromList(const engine::Transform* ts)
{
    if (!ts)
        return nullptr;
    for (const engine::WeakRef<CFieldFloatColl>& r : m_FloatCollList)
        if (CFieldFloatColl* f = r.Get(); f && f->GetTransform() == ts)
            return f;
    return nullptr;
}

bool CSceneManager::PlayTutorial()
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return false;
    if (sm->m_TutorialStep == eTUTORIALSTEP::NONE)
    {
        sm->m_TutorialStep = eTUTORIALSTEP::INIT;
        sm->ClearTutorial();
    }
    return true;
}

void CSceneManager::AddTutorial(CStringParam::eSTRING titleNo)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_TutorialList.push_back(titleNo);
}

void CSceneManager::ClearTutorial()
{
    m_TutorialCount = 0;
    m_TutorialList.clear();
}

void CSceneManager::ClearGetGassCrystalList()
{
    m_FieldGassCrystalIdx = 0;
    m_GetFieldGassCrystalList.clear();
}

int CSceneManager::GetGassCrystalIdx()
{
    CSceneManager* sm = GetInstance();
    return sm ? sm->m_FieldGassCrystalIdx++ : -1;
}

void CSceneManager::AddGetGassCrystalIdx(int idx)
{
    CSceneManager* sm = GetInstance();
    if (sm && idx != -1)
        sm->m_GetFieldGassCrystalList.push_back({sm->m_FieldIdx, idx});
}

bool CSceneManager::IsGetGassCrystalIdx(int fieldIdx, int idx)
{
    const CSceneManager* sm = GetInstance();
    return sm &&
           std::any_of(sm->m_GetFieldGassCrystalList.begin(), sm->m_GetFieldGassCrystalList.end(),
                       [&](const sGetGassCrystal& g) { return g.m_FieldIdx == fieldIdx && g.m_GassCrystalIdx == idx; });
}

int CSceneManager::GetFieldIdx()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_FieldIdx : 0;
}
