/*
 * Switches scene objects off by difficulty, mission or game flag, and pushes a rigid body once.
 * The FromSceneFields methods all go through Read, so a field of the wrong type gives an error
 * text and a null component. The table filters act in Awake, the single-mission filter and the
 * push in Start; nothing here checks again later, so a flag or mission that changes afterwards has
 * no effect on an object already decided.
 */
#include "mission/CFieldObjectFilters.h"

#include "core/CGameManager.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "mission/CFieldFields.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using field_fields::Read;
using field_fields::Vec3;
// A table that may be absent (null or missing) or empty: the two mean different things.
std::optional<std::vector<int>> Table(const nlohmann::json& j, const char* key)
{
    // Keeps a missing table apart from an empty one, because Awake lets the first pass and the
    // second match nothing. A value that is not a list of numbers throws, which Read catches.
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return it->get<std::vector<int>>();
}

bool Contains(const std::vector<int>& tbl, int v)
{
    return std::find(tbl.begin(), tbl.end(), v) != tbl.end();
}
} // namespace

std::unique_ptr<engine::Component> CFieldDifficultObject::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldDifficultObject>("CFieldDifficultObject", j, error, [](CFieldDifficultObject& c, const nlohmann::json& js) {
        c.m_DifficultTbl = Table(js, "m_DifficultTbl");
    });
}

void CFieldDifficultObject::Awake()
{
    if (!m_DifficultTbl)
        return;
    // Without a game manager the difficulty counts as 0, so a table of 1 and 2 switches the object
    // off and one holding 0 keeps it.
    const int difficult = CGameManager::GetInstance() ? CGameManager::GameData().GetDifficult() : 0;
    if (!Contains(*m_DifficultTbl, difficult))
        GetGameObject()->SetActive(false);
}

std::unique_ptr<engine::Component> CFieldObjectMissionActive::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldObjectMissionActive>("CFieldObjectMissionActive", j, error,
                                           [](CFieldObjectMissionActive& c, const nlohmann::json& js) {
                                               c.m_MissionId = js.value("m_MissionId", 0);
                                               c.m_NotFlag = js.value("m_NotFlag", -1);
                                           });
}

void CFieldObjectMissionActive::Start()
{
    // A negative m_NotFlag ends the test before any flag is read. Without a game manager the flag
    // counts as clear, and only the mission decides.
    const bool flag = m_NotFlag >= 0 && CGameManager::GetInstance() && CGameManager::GameData().GetFlag(m_NotFlag);
    // This only ever switches off: a match leaves the object in the state it already had.
    if (CSceneManager::GetMissionId() != m_MissionId || flag)
        GetGameObject()->SetActive(false);
}

std::unique_ptr<engine::Component> CFieldObjectMissionActiveList::FromSceneFields(const nlohmann::json& j,
                                                                                  std::string& error)
{
    return Read<CFieldObjectMissionActiveList>("CFieldObjectMissionActiveList", j, error,
                                               [](CFieldObjectMissionActiveList& c, const nlohmann::json& js) {
                                                   c.m_MissionIdTbl = Table(js, "m_MissionIdTbl");
                                               });
}

void CFieldObjectMissionActiveList::Awake()
{
    // Sets the state both ways, so a match also switches on an object that was inactive. An empty
    // table matches no mission and switches it off.
    GetGameObject()->SetActive(!m_MissionIdTbl || Contains(*m_MissionIdTbl, CSceneManager::GetMissionId()));
}

std::unique_ptr<engine::Component> CFieldRigidBodyStartAddForce::FromSceneFields(const nlohmann::json& j,
                                                                                 std::string& error)
{
    return Read<CFieldRigidBodyStartAddForce>("CFieldRigidBodyStartAddForce", j, error,
                                              [](CFieldRigidBodyStartAddForce& c, const nlohmann::json& js) {
                                                  // A missing vector reads as zero, so giving only
                                                  // m_AddForceMax rolls each axis between 0 and that
                                                  // value.
                                                  c.m_AddForceMin = Vec3(js, "m_AddForceMin");
                                                  c.m_AddForceMax = Vec3(js, "m_AddForceMax");
                                              });
}

void CFieldRigidBodyStartAddForce::Start()
{
    engine::RigidBody* body = GetGameObject()->GetComponent<engine::RigidBody>();
    if (!body)
        return;
    // This generator is shared, so adding or reordering rolls changes the numbers that later
    // callers draw.
    engine::Random& r = engine::Random::Global();
    // Rolled x, y, z in that order.
    const float x = r.Range(m_AddForceMin.x, m_AddForceMax.x);
    const float y = r.Range(m_AddForceMin.y, m_AddForceMax.y);
    const float z = r.Range(m_AddForceMin.z, m_AddForceMax.z);
    body->AddImpulse(glm::vec3(x, y, z));
}
