/*
 * Forwards the mission flow's calls to the character, its manager, the helper and the shot
 * manager, and keeps no state of its own. Queries about the player start from the currently
 * controlled character and return a fallback when there is none. ReqCharactor does more than
 * forward: it builds a marker object, fills it and starts its data request, after which
 * SetupRequest and IsSetupAll pass the rest on to the manager.
 */
#include "chara/CCharaSceneLink.h"

#include "chara/CChara.h"
#include "chara/CCharaHelper.h"
#include "chara/CCharaManager.h"
#include "chara/CCharaRequest.h"
#include "chara/actions/CShotManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

void CCharaSceneLink::ReqCharactor(const std::string& name, int id, int ctrlMode, int aiType)
{
    engine::GameObject* go = engine::GameObject::Create("Request_" + name);
    CCharaRequest* req = go->AddComponent<CCharaRequest>();
    req->SetCode(name);
    req->m_Id = id;
    // Replaces the marker's default of 1. Projectiles skip characters that share their m_No, so
    // this number decides whose shots can hit the character.
    req->m_No = 0;
    req->m_ControlMode = static_cast<CChara::eCONTROLMODE>(ctrlMode);
    req->m_AIType = static_cast<CChara::eAITYPE>(aiType);
    // Must come after the fields are set: AddDataBase returns at once while the code is empty, and
    // IsAdvent and the manager work from what the marker holds at this moment.
    req->AddDataBase();
}
bool CCharaSceneLink::SetupRequest() { return CCharaManager::SetupRequest(); }
bool CCharaSceneLink::IsSetupAll() { return CCharaManager::IsSetupAll(); }
void CCharaSceneLink::ClearDataBase() { CCharaManager::ClearDataBase(); }
void CCharaSceneLink::DeleteCharaAll() { CCharaManager::DeleteCharaAll(); }
void CCharaSceneLink::InitFieldParam() { CCharaManager::InitFieldParam(); }
void CCharaSceneLink::SetupFieldChange() { CCharaManager::SetupFieldChange(); }
void CCharaSceneLink::ClearFloorTransform() { CCharaManager::ClearFloorTransformFormTransfrom(nullptr); }
void CCharaSceneLink::ClearShots() { CShotManager::Clear(); }
void CCharaSceneLink::EnableUpdate() { CChara::EnableUpdate(); }
void CCharaSceneLink::DisableUpdate() { CChara::DisableUpdate(); }
void CCharaSceneLink::EnableMainUpdate() { CChara::EnableMainUpdate(); }
void CCharaSceneLink::DisableMainUpdate() { CChara::DisableMainUpdate(); }
void CCharaSceneLink::OnControl() { CChara::OnControl(); }
void CCharaSceneLink::OffControl() { CChara::OffControl(); }
void CCharaSceneLink::OffAdsorbItem() { CChara::OffAdsorbItem(); }

bool CCharaSceneLink::GetPlayer(glm::vec3& pos, float& rollY)
{
    const CChara* c = CChara::GetControlChara();
    // Both outputs keep the caller's values when this returns false.
    if (!c)
        return false;
    pos = c->GetPos();
    // glm returns radians, while callers receive degrees.
    rollY = glm::degrees(glm::eulerAngles(c->GetGameObject()->GetTransform().GetRotation()).y);
    return true;
}
int CCharaSceneLink::GetPlayerLife()
{
    const CChara* c = CChara::GetControlChara();
    // Zero also covers the case of no controlled character, so it does not by itself mean a death.
    return c ? c->m_Life : 0;
}
int CCharaSceneLink::GetPlayerAct()
{
    const CChara* c = CChara::GetControlChara();
    return c ? static_cast<int>(c->m_ActNo) : -1;
}
bool CCharaSceneLink::IsPlayerDash() { return GetPlayerAct() == static_cast<int>(CChara::eACT::DASH); }
float CCharaSceneLink::GetPlayerRollZ()
{
    const CChara* c = CChara::GetControlChara();
    return c ? c->m_RollZ : 0.0f;
}
void CCharaSceneLink::SetUpright()
{
    CChara* c = CChara::GetControlChara();
    if (!c)
        return;
    // The target is cleared along with the current roll, so no difference between them remains to
    // be turned through.
    c->m_RollZ = 0.0f;
    c->m_TargetRollZ = 0.0f;
    // The facing is kept: the yaw of the current rotation.
    engine::Transform& t = c->GetGameObject()->GetTransform();
    // Stays in radians, as angleAxis expects.
    const float yaw = glm::eulerAngles(t.GetRotation()).y;
    t.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}
void CCharaSceneLink::SetDefaultKamae(int id, const glm::vec3& pos, float roll, bool bFloat)
{
    CCharaHelper::SetDefaultKamae(id, pos, roll, bFloat);
}
void CCharaSceneLink::ActNoReq(int id, int act) { CCharaHelper::ActNoReq(id, static_cast<CChara::eACT>(act)); }
void CCharaSceneLink::SetActive(int id, bool b) { CCharaHelper::SetActive(id, b); }
bool CCharaSceneLink::IsActive(int id) { return CCharaHelper::GetActive(id); }
void CCharaSceneLink::InitPad(int id) { CCharaHelper::InitPad(id); }
void CCharaSceneLink::SetSquadFade(int id, const glm::vec4& from, const glm::vec4& to, float time, bool active)
{
    // The helper takes one more number than this interface offers; it is fixed at zero here.
    CCharaHelper::SetSquadFade(id, from, to, time, 0.0f, active);
}
float CCharaSceneLink::GetNearEnemyDistance()
{
    const CChara* c = CChara::GetControlChara();
    // With no controlled character the distance is huge, so a test for a near enemy fails.
    return c ? CChara::GetNearCharaDistance(1, c->GetPos(), true) : 1.0e9f;
}
bool CCharaSceneLink::GetSSEnemyDist(float& d) { return CCharaManager::GetSSEnemyDist(d); }
int CCharaSceneLink::GetAreaEnemyNum() { return CCharaManager::GetAreaNum(1, nullptr); }
