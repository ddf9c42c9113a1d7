// Facing, the world positions and angles of puppet nodes, and the ground under a point.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

#include <cmath>
#include <string>

namespace
{
constexpr float RAD2DEG = 57.29578f;
constexpr float CAST_LENGTH = 99999.0f;
constexpr uint32_t GROUND_MASK = (1u << CGameManager::FIELD) | (1u << CGameManager::FIELDFLOAT);

bool Delta(float a, float b)
{
    return lib::libdef::IsDelta(a, b);
}
glm::quat Euler(float x, float y, float z)
{
    return engine::Transform::EulerToQuat(glm::vec3(x, y, z));
}
glm::vec3 Translation(const glm::mat4& m)
{
    return glm::vec3(m[3]);
}
// One vector serves the ground searches and IsGroundHit, so a loop over it must not start another
// cast, which would refill it under the loop.
std::vector<engine::RaycastHit>& Hits()
{
    static std::vector<engine::RaycastHit> hits; // main thread only; reused between casts
    return hits;
}
} // namespace

// Tells whether point lies on the floor's side of from. The floor is towards -y at roll 0, +x at
// 90, +y at 180 and -x at 270: at roll 90, a point at x 5 seen from x 3 passes and one at x 1
// fails. An equal coordinate passes. A roll in between, as during a gravity change, gives false.
bool CChara::IsFloorSide(const glm::vec3& point, const glm::vec3& from, float rollZ)
{
    if (Delta(rollZ, 0.0f))
        return point.y <= from.y;
    if (Delta(rollZ, 180.0f))
        return point.y >= from.y;
    if (Delta(rollZ, 90.0f))
        return point.x >= from.x;
    if (Delta(rollZ, 270.0f))
        return point.x <= from.x;
    return false;
}

// ---- Facing ----

void CChara::SetRoll(float roll)
{
    const bool upright = Delta(m_RollZ, 0.0f) || Delta(m_RollZ, 180.0f);
    GetTransform()->SetRotation(upright ? Euler(0.0f, roll, m_RollZ) : Euler(roll, 0.0f, m_RollZ));
}

// Compares x at rolls 0 and 180, y at 90 and 270. The angles swap between opposite rolls: a roll
// of 180 already points the right vector to -x, so facing +x takes another 180 about y. A tie
// counts as the lower side, and a roll in between leaves the rotation alone.
void CChara::RollTargetPos(const glm::vec3& pos)
{
    const glm::vec3 p = GetPos();
    engine::Transform* t = GetTransform();
    if (Delta(m_RollZ, 0.0f))
        t->SetRotation(Euler(0.0f, pos.x > p.x ? 0.0f : 180.0f, m_RollZ));
    else if (Delta(m_RollZ, 180.0f))
        t->SetRotation(Euler(0.0f, pos.x > p.x ? 180.0f : 0.0f, m_RollZ));
    else if (Delta(m_RollZ, 90.0f))
        t->SetRotation(Euler(pos.y > p.y ? 180.0f : 0.0f, 0.0f, m_RollZ));
    else if (Delta(m_RollZ, 270.0f))
        t->SetRotation(Euler(pos.y > p.y ? 0.0f : 180.0f, 0.0f, m_RollZ));
}

bool CChara::IsFrontVector(const glm::vec3& pos) const
{
    // The angle is 90 degrees or less; a zero difference normalises to zero, which counts as 90.
    const float dx = pos.x - GetPos().x;
    const glm::vec3 facing = GetTransform()->GetRight();
    const float d = dx > 0.0f ? facing.x : dx < 0.0f ? -facing.x : 0.0f;
    // The tolerance lets a facing square to the x axis count as front, where rounding can leave
    // facing.x slightly below zero.
    return d >= -1e-6f;
}

bool CChara::IsLockArea() const
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (!sm)
        return false;
    const float x = GetPos().x;
    return sm->m_LockAreaMin.x <= x && x <= sm->m_LockAreaMax.x;
}

void CChara::SetForceUpdate()
{
    if (CMotGfx2* body = Body())
        body->SetForceUpdate(true);
}

// ---- Feet and nodes ----

glm::vec3 CChara::GetFootPos() const
{
    glm::vec3 p = GetPos();
    // While floating, the position sits m_TakeOnOffsetY from the feet along the character's own
    // up, so the offset is turned by the roll and taken off. At roll 0 with an offset of 2, y 10
    // gives feet at y 8.
    if (tstPRGFLG(PRG_FLAG::FLOAT))
    {
        const glm::vec3 o = CalcVectorFromRollZ(glm::vec3(0.0f, m_TakeOnOffsetY, 0.0f));
        p.x -= o.x;
        p.y -= o.y;
    }
    return p;
}

glm::vec3 CChara::GetNodePos(int type, std::string_view name) const
{
    const CMotGfx2* mg = MotGfx(type);
    const int idx = mg ? mg->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
    // Without a puppet idx is -1, so the first test also keeps GetDraw off a null pointer. A
    // puppet that is not drawn counts as not found.
    if (idx < 0 || !mg->GetDraw())
        return GetPos();
    return Translation(mg->GetWorldMatrix(idx));
}

// Unlike the lookup by name, this tests neither the index nor whether the body is drawn; idx has
// to be a valid node.
glm::vec3 CChara::GetNodePosFromIdx(int idx) const
{
    const CMotGfx2* body = Body();
    return body ? Translation(body->GetWorldMatrix(idx)) : GetPos();
}

// The angle is in radians, and callers scale it by RAD2DEG. A missing body is logged as a missing
// node, and both give 0.
float CChara::GetNodeRot(std::string_view name) const
{
    const CMotGfx2* body = Body();
    const int idx = body ? body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
    if (idx < 0)
    {
        engine::Log::Info("GetNodeRot:" + std::string(name) + " Not Found");
        return 0.0f;
    }
    return lib::libdef::Matrix2AngleZ(body->GetWorldMatrix(idx));
}

float CChara::GetNodeRotFromIdx(int idx) const
{
    const CMotGfx2* body = Body();
    return body ? lib::libdef::Matrix2AngleZ(body->GetWorldMatrix(idx)) : 0.0f;
}

// Converts to degrees and adjusts for facing: a node at 30 degrees gives -30 when IsRev holds and
// 210 otherwise. The result is not wrapped.
float CChara::GetNodeRotEftAngle(std::string_view name) const
{
    const float a = GetNodeRot(name) * RAD2DEG;
    return IsRev() ? -a : a + 180.0f;
}

float CChara::GetNodeRotEftAngleFromIdx(int idx) const
{
    const float a = GetNodeRotFromIdx(idx) * RAD2DEG;
    return IsRev() ? -a : a + 180.0f;
}

glm::vec3 CChara::GetNearDamageCollPos(const glm::vec3& pos) const
{
    const CMotGfx2* body = Body();
    if (!body)
        return GetPos();
    glm::vec3 best = GetPos();
    // Compared with squared distances, so it stands for about 99999.9 units. With no enabled
    // collision nearer than that, the character's own position is returned.
    float bestD = 9.99998e9f;
    for (const auto& c : m_DamageCollision)
    {
        if (!c->m_bEnable)
            continue;
        const glm::vec3 p = glm::vec3(body->GetWorldMatrix(c->m_NodeIdx) * glm::vec4(c->m_Offset, 1.0f));
        const glm::vec3 d = p - pos;
        const float dd = glm::dot(d, d);
        if (dd < bestD)
        {
            bestD = dd;
            best = p;
        }
    }
    return best;
}

glm::vec3 CChara::GetTorchLightFliterHeadPos()
{
    return GetNodePos(eMOTGFXTYPE::BODY, NODE_HEAD);
}

// ---- Ground ----

glm::vec3 CChara::_GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal, const glm::vec3& down, float rollZ)
{
    // On a miss this value stands and pos comes back unchanged; the normal is then the roll's up,
    // for example (-1, 0, 0) at roll 90.
    normal = glm::vec3(Euler(0.0f, 0.0f, rollZ) * glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 result = pos;
    const bool side = Delta(rollZ, 90.0f) || Delta(rollZ, 270.0f);
    float best = 99999.9f;
    engine::Physics::RaycastAll(pos, down, CAST_LENGTH, Hits(), GROUND_MASK, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : Hits())
    {
        if (!IsFloorSide(h.m_Point, pos, rollZ))
            continue;
        const float d = side ? std::abs(pos.x - h.m_Point.x) : std::abs(pos.y - h.m_Point.y);
        if (!(d < best))
            continue;
        best = d;
        result = h.m_Point;
        const float l = glm::length(h.m_Normal);
        // A zero normal stays zero, where dividing by its length would give NaN.
        normal = l > 0.0f ? h.m_Normal / l : glm::vec3(0.0f);
    }
    return result;
}

// Takes gravity as plain -y whatever the character's roll, and passes the hit's normal on without
// normalising it. A miss gives pos and straight up.
glm::vec3 CChara::_GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal)
{
    normal = glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 result = pos;
    float best = 99999.9f;
    engine::Physics::RaycastAll(pos, glm::vec3(0.0f, -1.0f, 0.0f), CAST_LENGTH, Hits(), GROUND_MASK,
                                engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : Hits())
    {
        const float d = std::abs(pos.y - h.m_Point.y);
        if (h.m_Point.y > pos.y || !(d < best))
            continue;
        best = d;
        result = h.m_Point;
        normal = h.m_Normal;
    }
    return result;
}

glm::vec3 CChara::GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal) const
{
    return _GetGroundPosAndNormal(pos, normal, CalcVectorFromRollZ(glm::vec3(0.0f, -1.0f, 0.0f)), m_RollZ);
}

glm::vec3 CChara::GetGroundPos(const glm::vec3& pos) const
{
    glm::vec3 normal;
    return GetGroundPosAndNormal(pos, normal);
}

glm::vec3 CChara::GetNodeGroundPos(std::string_view name) const
{
    return GetGroundPos(GetNodePos(eMOTGFXTYPE::BODY, name));
}

glm::vec3 CChara::GetNodeGroundPosAndNormal(std::string_view name, glm::vec3& normal) const
{
    return GetGroundPosAndNormal(GetNodePos(eMOTGFXTYPE::BODY, name), normal);
}

// Without checkTs any field hit on the floor's side will do. The cast collects all hits, so
// checkTs is found even behind other ground.
bool CChara::IsGroundHit(const glm::vec3& pos, const engine::GameObject* checkTs) const
{
    engine::Physics::RaycastAll(pos, CalcVectorFromRollZ(glm::vec3(0.0f, -1.0f, 0.0f)), CAST_LENGTH, Hits(),
                                GROUND_MASK, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : Hits())
        if ((!checkTs || h.GetGameObject() == checkTs) && IsFloorSide(h.m_Point, pos, m_RollZ))
            return true;
    return false;
}
