/*
 * Gates a spawn marker's way into a mission and later turns it into settings on a live character.
 * AddDataBase first takes the event name from the parent object, because IsAdvent reads it; only a
 * marker that passes gets its active state settled and its code handed to the character manager.
 * ApplyTo then copies the m_bActive left by that step. FromSceneFields fills a marker from JSON
 * and tests none of these conditions itself.
 */
#include "chara/CCharaRequest.h"

#include "chara/CCharaManager.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
bool GameFlag(int no)
{
    // Without game data every flag reads as unset, so a required flag blocks and a forbidding one
    // does not.
    const CGameDataLink* game = CDataLink::GameData();
    return game && game->GetFlag(no);
}
bool AllFlagsSet(const std::optional<std::vector<int>>& tbl)
{
    // No table and an empty table both pass, since all_of over nothing is true.
    return !tbl || std::all_of(tbl->begin(), tbl->end(), GameFlag);
}
bool Contains(const std::vector<int>& v, int x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}
} // namespace

void CCharaRequest::AddDataBase()
{
    // An empty code requests nothing, so a marker whose code is set later needs another call after
    // SetCode.
    if (m_Code.empty())
        return;
    const int missionId = CSceneManager::GetMissionId();
    // The number is padded to three digits, so mission 7 searches for "EV_007" anywhere in the
    // parent's name.
    const std::string ev = engine::Format("EV_{0:D3}", {missionId});
    if (engine::Transform* parent = GetTransform()->GetParent())
    {
        const std::string& name = parent->GetGameObject()->GetName();
        if (name.find(ev) != std::string::npos)
            m_EventName = name;
    }
    if (!IsAdvent())
        return;
    // Folds the active flags into the stored value. IsActive can only keep or lower it, so once
    // false it stays false through later calls.
    m_bActive = IsActive();
    if (CCharaManager::AddDataBase(m_Code))
        m_bDataBaseRequested = true;
}

bool CCharaRequest::IsAdvent() const
{
    const int missionId = CSceneManager::GetMissionId();
    // Mission 0 on the marker means no tie to a mission.
    if (m_MissionId != 0 && m_MissionId != missionId)
        return false;
    if (m_bFreeMissionOnly)
    {
        const CMissionParamData row = CDataLink::Tables().m_MissionParam.Get(missionId);
        // A row with id -1 does not reject the marker; another row must be of type FREE.
        if (row.m_Id != -1 && row.m_Type != CMissionParamData::FREE)
            return false;
    }
    if (m_bSSEnemy && !GameFlag(static_cast<int>(CGameFlags::eFLAG::SSENEMY_APP)))
        return false;
    if (!m_EventName.empty() && CSceneManager::IsPlayedEvent(m_EventName))
        return false;
    if (!AllFlagsSet(m_FlagTbl))
        return false;
    if (m_NotAdventFlag != -1 && GameFlag(m_NotAdventFlag))
        return false;
    if (m_AdventMissionIdTbl)
    {
        // A listed mission is accepted at once, without consulting the forbidden list. With {3,
        // 5}, mission 5 enters and mission 4 is refused below, while an empty list falls through
        // to the forbidden list.
        if (Contains(*m_AdventMissionIdTbl, missionId))
            return true;
        if (!m_AdventMissionIdTbl->empty())
            return false;
    }
    if (m_NotAdventMissionIdTbl && Contains(*m_NotAdventMissionIdTbl, missionId))
        return false;
    return true;
}

bool CCharaRequest::IsActive() const
{
    if (!AllFlagsSet(m_ActiveFlagTbl))
        return false;
    return m_bActive;
}

void CCharaRequest::ApplyTo(CChara& c) const
{
    c.m_Id = m_Id;
    c.m_No = m_No;
    c.m_AIType = m_AIType;
    c.m_bAI = m_bAI;
    c.m_ControlMode = m_ControlMode;
    c.m_TmpLv = m_Lv;
    c.m_bActive = m_bActive;
    c.m_bActiveRange = m_bActiveRange;
    c.m_ActiveRangeRadius = m_ActiveRangeRadius;
    c.m_ActiveRangeOffset = m_ActiveRangeOffset;
    c.m_AIActiveRange = m_AIActiveRange;
    c.m_DefaultAct = m_DefaultAct;
    c.m_bNotZFix = m_bNotZFix;
    c.m_bBack = m_bBack;
    c.m_bNotCharacterController = m_bNotCharacterController;
    c.m_bDirBodyExtrustion = m_bDirBodyExtrustion;
    c.m_bDeadNotDestory = m_bDeadNotDestory;
    c.m_bRide = m_bRide;
    c.m_bMissionTarget = m_bMissionTarget;
    c.m_bNotGetDown = m_bNotGetDown;
    c.m_RePopTimeMax = m_RePopTimeMax;
    // The flag that keeps the marker out is handed on to the character as well, with -1 for none.
    c.m_DestroyOnNotFlag = m_NotAdventFlag;
    c.m_bEventChara = IsEventChara();
    c.m_NameChangeCodeIdx = m_NameCode.empty() ? -1 : CDataLink::Tables().m_CharaParam.GetIdxFromCode(m_NameCode);
    // Zero leaves the character's own value in place.
    if (m_RenderQueueRev != 0)
        c.m_RenderQueueRev = m_RenderQueueRev;

    const engine::Transform* ct = c.GetTransform();
    c.m_DefaultArrangementPos = ct->GetPosition();
    c.m_DefaultArrangementRot = engine::Transform::QuatToEuler(ct->GetRotation());
    // Our Euler angles come out in 0..360; a negative one would be wrapped into that range.
    float z = engine::Transform::QuatToEuler(GetTransform()->GetRotation()).z;
    // fmod keeps the sign: -450 becomes -90 here and 270 after the correction below.
    z = std::fmod(z, 360.0f);
    if (z < 0.0f)
        z += 360.0f;
    c.m_DefaultRollZ = z;
    c.m_OldPos = ct->GetPosition();
}

// Returns null with error filled on failure; on success error is left untouched.
std::unique_ptr<engine::Component> CCharaRequest::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto r = std::make_unique<CCharaRequest>();
    try
    {
        // A missing key keeps the value already in out, which is how the member defaults survive.
        // A value of the wrong type throws and ends in the catch below.
        auto get = [&](const char* key, auto& out) {
            if (j.contains(key))
                out = j[key].get<std::remove_reference_t<decltype(out)>>();
        };
        // An empty array gives a present but empty table, which IsAdvent and IsActive treat like a
        // missing one.
        auto list = [&](const char* key, std::optional<std::vector<int>>& out) {
            if (j.contains(key))
                out = j[key].get<std::vector<int>>();
        };
        get("code", r->m_Code);
        get("nameCode", r->m_NameCode);
        get("id", r->m_Id);
        get("no", r->m_No);
        int mode = r->m_ControlMode;
        get("controlMode", mode);
        // Zero selects PAD and any other number selects AI.
        r->m_ControlMode = mode == 0 ? CChara::PAD : CChara::AI;
        int ai = static_cast<int>(r->m_AIType);
        get("aiType", ai);
        r->m_AIType = static_cast<CChara::eAITYPE>(ai);
        get("lv", r->m_Lv);
        get("ai", r->m_bAI);
        get("active", r->m_bActive);
        get("missionId", r->m_MissionId);
        int act = static_cast<int>(r->m_DefaultAct);
        get("defaultAct", act);
        // Checked before the cast: -1 is the lowest number accepted and ACT_NUM itself is refused.
        if (act < -1 || act >= CChara::ACT_NUM)
        {
            error = "CCharaRequest: defaultAct out of range";
            return nullptr;
        }
        r->m_DefaultAct = static_cast<CChara::eACT>(act);
        get("activeRange", r->m_bActiveRange);
        get("activeRangeRadius", r->m_ActiveRangeRadius);
        get("aiActiveRange", r->m_AIActiveRange);
        get("ssEnemy", r->m_bSSEnemy);
        get("freeMissionOnly", r->m_bFreeMissionOnly);
        get("notZFix", r->m_bNotZFix);
        get("back", r->m_bBack);
        get("deadNotDestory", r->m_bDeadNotDestory);
        get("ride", r->m_bRide);
        get("missionTarget", r->m_bMissionTarget);
        get("rePopTimeMax", r->m_RePopTimeMax);
        get("renderQueueRev", r->m_RenderQueueRev);
        get("notAdventFlag", r->m_NotAdventFlag);
        list("flagTbl", r->m_FlagTbl);
        list("adventMissionIdTbl", r->m_AdventMissionIdTbl);
        list("notAdventMissionIdTbl", r->m_NotAdventMissionIdTbl);
        list("activeFlagTbl", r->m_ActiveFlagTbl);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CCharaRequest: ") + e.what();
        return nullptr;
    }
    return r;
}
