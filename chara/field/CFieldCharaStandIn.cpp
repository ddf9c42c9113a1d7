#include "chara/field/CFieldCharaStandIn.h"

#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/World.h"
#include "mission/CField.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTestTarget.h"

#include <algorithm>
#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CFieldCharaStandIn::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto s = std::make_unique<CFieldCharaStandIn>();
    if (j.contains("field"))
    {
        if (!j["field"].is_string())
        {
            error = "CFieldCharaStandIn: field must be a string";
            return nullptr;
        }
        s->m_FieldName = j["field"].get<std::string>();
    }
    // Skill ids, barrier numbers (the field's "FieldLock_N"), the zone in field units and the time the
    // barriers stay up, each within what the game can use.
    constexpr double MAX_ID = 999999;
    constexpr double MAX_X = 100000;
    constexpr double MAX_TICKS = 60 * 60 * 60; // an hour
    auto fail = [&](const std::string& what) {
        error = "CFieldCharaStandIn: " + what;
        return nullptr;
    };
    std::string why;
    if (auto it = j.find("torchLight"); it != j.end())
    {
        if (!it->is_boolean())
            return fail("torchLight must be true or false");
        s->m_bTorchLight = it->get<bool>();
    }
    if (auto it = j.find("script"); it != j.end())
    {
        if (!it->is_boolean())
            return fail("script must be true or false");
        s->m_bScript = it->get<bool>();
    }
    if (!engine::JsonFields::GetListInRange(j, "skills", s->m_SkillIdList, 0, MAX_ID, why))
        return fail(why);
    if (auto it = j.find("exceed"); it != j.end())
    {
        const nlohmann::json& e = *it;
        if (!e.is_object() || !e.contains("unit"))
            return fail("exceed needs a unit (an equipment id)");
        if (!engine::JsonFields::GetInRange(e, "unit", s->m_ExceedUnitId, 1, MAX_ID, why) ||
            !engine::JsonFields::GetInRange(e, "lv", s->m_ExceedLv, 0, 99, why) ||
            !engine::JsonFields::GetInRange(e, "sp", s->m_StartSp, 0, CChara::SP_MAX, why))
            return fail("exceed " + why);
    }
    if (!engine::JsonFields::GetInRange(j, "respawns", s->m_RespawnNum, 0, CSceneManager::RESPAWN_INFINITY, why) ||
        !engine::JsonFields::GetInRange(j, "life", s->m_StartLife, 1, MAX_ID, why) ||
        !engine::JsonFields::GetInRange(j, "difficulty", s->m_Difficulty, 0, 2, why))
        return fail(why);
    if (auto it = j.find("lock"); it != j.end())
    {
        const nlohmann::json& l = *it;
        std::vector<int> barriers;
        std::vector<float> zone;
        if (!l.is_object() || !l.contains("barriers") || !l.contains("zone"))
            return fail("lock needs two barriers and a zone [min x, max x]");
        if (!engine::JsonFields::GetListInRange(l, "barriers", barriers, 0, MAX_ID, why) ||
            !engine::JsonFields::GetListInRange(l, "zone", zone, -MAX_X, MAX_X, why) ||
            !engine::JsonFields::GetInRange(l, "ticks", s->m_LockTicks, 0, MAX_TICKS, why))
            return fail("lock " + why);
        if (barriers.size() != 2 || zone.size() != 2 || zone[0] > zone[1])
            return fail("lock needs two barriers and a zone [min x, max x]");
        if (auto c = l.find("camClip"); c != l.end())
        {
            if (!c->is_boolean())
                return fail("lock \"camClip\" must be true or false");
            s->m_bLockCamClip = c->get<bool>();
        }
        s->m_LockNo = {barriers[0], barriers[1]};
        s->m_LockZoneMinX = zone[0];
        s->m_LockZoneMaxX = zone[1];
    }
    return s;
}

void CFieldCharaStandIn::Start()
{
    if (CSceneManager* sm = CSceneManager::GetInstance() ? CSceneManager::GetInstance() : CSceneManager::Instance())
    {
        sm->m_bField = true;
        sm->m_FieldName = m_FieldName;
        if (m_RespawnNum >= 0)
            sm->m_RespawnNum = sm->m_RespawnMax = m_RespawnNum;
    }

    CChara::DisableUpdate();
    CChara::DisableMainUpdate();
}

void CFieldCharaStandIn::GiveSkills()
{
    if (CGameDataLink* game = CDataLink::GameData(); game && !m_SkillIdList.empty())
    {
        CSkillData& skills = game->SkillData();
        for (int id : m_SkillIdList)
        {
            const int idx = CDataLink::Tables().m_SkillParam.FindIdx(id);
            if (idx < 0)
            {
                engine::Log::Warning("CFieldCharaStandIn: no skill " + std::to_string(id));
                continue;
            }
            skills.SetLearnFlag(idx, true);
            skills.SetFlag(id, true);
        }
    }
}

void CFieldCharaStandIn::GiveExceed()
{
    if (m_ExceedUnitId == 0 || !CGameManager::GetInstance())
        return;
    const CEquipParamData& row = CGameManager::EquipParam().GetRef(m_ExceedUnitId);
    if (row.m_WeaponType < 300 || row.m_WeaponType > 308)
    {
        engine::Log::Warning("CFieldCharaStandIn: equipment " + std::to_string(m_ExceedUnitId) +
                             " is no exceed unit: none fitted");
        return;
    }
    row.SetupEquipData(CGameManager::CharaData().m_Exceed);
    if (m_ExceedLv >= 0)
        CGameManager::GameData().m_ExceedLv = m_ExceedLv;
}

void CFieldCharaStandIn::UpdateLock()
{
    CSceneManager* sm = CSceneManager::GetInstance();
    const CChara* player = CChara::GetControlChara();
    if (m_LockNo[0] < 0 || m_LockNo[1] < 0 || !sm || !player)
        return;
    if (m_LockTime > 0.0f)
    {
        m_LockTime -= lib::libdef::GetDeltaTimeCount();
        if (m_LockTime <= 0.0f)
        {
            m_LockTime = 0.0f;
            for (int i = 0; i < 2; ++i)
                sm->SetEnableFieldLockCollision(i, m_LockNo[static_cast<size_t>(i)], false, false);
            ReleaseArenaCharas();
        }
        return;
    }
    const float x = player->GetPos().x;
    if (x < m_LockZoneMinX || x > m_LockZoneMaxX)
    {
        m_bLockArmed = true;
        return;
    }
    if (!m_bLockArmed)
        return;
    m_bLockArmed = false;
    m_LockTime = m_LockTicks;
    for (int i = 0; i < 2; ++i)
        sm->SetEnableFieldLockCollision(i, m_LockNo[static_cast<size_t>(i)], true, m_bLockCamClip);
    ShutInArenaCharas(*sm, false);
}

void CFieldCharaStandIn::ShutInArenaCharas(const CSceneManager& sm, bool bWithBack)
{
    // The enemies shut in with the player are the arena's fight, as an arena event's own would be;
    // those outside withdraw until the barriers fall. Those waiting in the background lane, when
    // taken too, count as an arena's lane characters do until they jump in.
    m_ArenaCharaUniqueIds.clear();
    m_ArenaForcedUniqueIds.clear();
    for (CChara* c : CChara::ms_ObjectList)
    {
        const float cx = c->GetPos().x;
        if (c->m_No != 1 || c->m_bEventChara || (c->m_bBack && !bWithBack) || cx <= sm.m_LockAreaMin.x ||
            cx >= sm.m_LockAreaMax.x)
            continue;
        c->m_bEventChara = true;
        m_ArenaCharaUniqueIds.push_back(c->m_UniqueId);
        if (c->m_bBack && !c->m_bForceNumCount)
        {
            c->m_bForceNumCount = true;
            m_ArenaForcedUniqueIds.push_back(c->m_UniqueId);
        }
    }
}

void CFieldCharaStandIn::ReleaseArenaCharas()
{
    auto listed = [](const std::vector<unsigned int>& ids, unsigned int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (CChara* c : CChara::ms_ObjectList)
    {
        if (listed(m_ArenaCharaUniqueIds, c->m_UniqueId))
            c->m_bEventChara = false;
        if (listed(m_ArenaForcedUniqueIds, c->m_UniqueId))
            c->m_bForceNumCount = false;
    }
    m_ArenaCharaUniqueIds.clear();
    m_ArenaForcedUniqueIds.clear();
}

void CFieldCharaStandIn::UpdateScriptArena()
{
    // The field's scripts raise and drop the barriers; the enemies inside when both stand are the
    // arena's, so the script's enemy count waits for them.
    CSceneManager* sm = CSceneManager::GetInstance();
    if (!sm)
        return;
    const bool closed = CSceneManager::IsFieldLockCollision();
    if (closed && !m_bScriptArenaClosed)
        ShutInArenaCharas(*sm, true);
    else if (!closed && m_bScriptArenaClosed)
        ReleaseArenaCharas();
    m_bScriptArenaClosed = closed;
}

void CFieldCharaStandIn::StartScripts()
{
    const CField* field = CSceneManager::GetField();
    if (!field)
    {
        engine::Log::Warning("CFieldCharaStandIn: " + m_FieldName + " has no field root for its scripts");
        return;
    }
    const int mission = CSceneManager::GetMissionId();
    if (const auto job = field->GetJobEventScripteName(mission))
        CSceneManager::StartJobEvent(*job);
    if (const auto start = field->GetStartEventScripteName(mission))
        CSceneManager::StartEvent(*start, true);
    else
        engine::Log::Warning("CFieldCharaStandIn: " + m_FieldName + " has no start script");
}

void CFieldCharaStandIn::Update()
{
    switch (m_Step)
    {
    case eSTEP::FIELDLOAD:
        // The field's puppets register with the animation manager: wait for the manager scenes.
        if (CSceneLoader::GetNum() > 0 || !engine::World::Current() ||
            !engine::World::Current()->FindObjectOfType<CMotGfxManager>())
            return;
        // A dark field, as a field row with the torch-light filter makes it in a mission.
        if (m_bTorchLight)
            CCameraHelper::EnableTorchLightFilter(true);
        CSceneLoader::LoadLevelAdditiveAsync(m_FieldName);
        m_Step = eSTEP::CHARAREQLOADING;
        return;
    case eSTEP::CHARAREQLOADING:
        if (CSceneLoader::GetNum() == 0)
            m_Step = eSTEP::CHARADATABASELOADING;
        return;
    case eSTEP::CHARADATABASELOADING:
        // The player reads the game's record at its set-up (its voice scene is asked for by the
        // record's voice): wait until the game manager's start-up has made it.
        if (const CGameManager* gm = CGameManager::GetInstance();
            gm && gm->GetMainStep() != CGameManager::MAINSTEP_MAIN)
            return;
        if (!CCharaManager::SetupRequest())
            return;
        GiveSkills(); // before the player reads them at set-up; the new game's record is made by now
        GiveExceed();
        // The new game's record came with its own difficulty: the field's replaces it.
        if (m_Difficulty >= 0 && CGameManager::GetInstance())
            CGameManager::GameData().SetDifficult(static_cast<CGameData::eDIFFICULT>(m_Difficulty));
        CChara::EnableUpdate();
        CCharaManager::InitFieldParam();
        CCharaManager::SetupFieldChange();
        m_Step = eSTEP::SETUPWAIT;
        return;
    case eSTEP::SETUPWAIT:
        if (!CCharaManager::IsSetupAll())
            return;
        CChara::EnableMainUpdate();
        CChara::OnControl();
        if (CChara* player = CChara::GetControlChara())
        {
            if (m_StartSp > 0.0f)
                player->m_Sp = m_StartSp;
            if (m_StartLife > 0)
                player->m_Life = std::min(m_StartLife, player->GetTotalHp());
        }
        // The field's camera stand-in would go on walking through the real characters: put it away.
        while (CCameraTestTarget* t = CCameraTestTarget::Find(-1))
            t->GetGameObject()->SetActive(false);
        engine::Log::Info("field " + m_FieldName + ": " + std::to_string(CChara::ms_ObjectList.size()) +
                          " characters set up");
        m_Step = eSTEP::MAIN;
        if (m_bScript)
            StartScripts();
        return;
    case eSTEP::MAIN:
        UpdateLock();
        if (m_bScript)
            UpdateScriptArena();
        // The characters' requests (a boss waking a partner or throwing out a cell), as the mission's
        // play steps carry them out.
        if (CSceneManager* sm = CSceneManager::GetInstance(); sm && !CGameManager::TstPause())
            sm->UpdateCharaActReqList();
        return;
    }
}
