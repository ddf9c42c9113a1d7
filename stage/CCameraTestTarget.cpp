#include "stage/CCameraTestTarget.h"

#include "core/libdef.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CSceneFields.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace
{
// The list is built on the first call, so a target can register whenever it is constructed. It
// holds plain pointers and owns nothing; the destructor takes each one out.
std::vector<CCameraTestTarget*>& Live()
{
    static std::vector<CCameraTestTarget*> live;
    return live;
}

bool NoEvent()
{
    return false;
}
bool NoLock()
{
    return false;
}
bool NoBoss()
{
    return false;
}
int NoEnemies()
{
    return 0;
}
bool NoFarEnemy(const glm::vec3&, bool, float&, glm::vec3&)
{
    return false;
}
// The wrapper is needed because Find returns the derived pointer, and a function of that type
// can't be assigned to FindTarget. Null stays null in the conversion.
CCameraTarget* FindTestTarget(int followId)
{
    return CCameraTestTarget::Find(followId);
}
} // namespace

glm::vec3 CCameraTarget::CamVectorFromRollZ(const glm::vec3& v) const
{
    // With a roll of 90 the offset (0, 1.8, 0) becomes (-1.8, 0, 0): up turns to -x. z is left
    // alone.
    const float r = glm::radians(CamRollZ());
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

CCameraTarget* (*CCameraWorld::FindTarget)(int) = FindTestTarget;
bool (*CCameraWorld::IsEvent)() = NoEvent;
bool (*CCameraWorld::IsFieldLockCollision)() = NoLock;
bool (*CCameraWorld::IsBossChara)() = NoBoss;
int (*CCameraWorld::EnemyNum)() = NoEnemies;
bool (*CCameraWorld::FarEnemyDistanceX)(const glm::vec3&, bool, float&, glm::vec3&) = NoFarEnemy;

void CCameraWorld::Reset()
{
    FindTarget = FindTestTarget;
    IsEvent = NoEvent;
    IsFieldLockCollision = NoLock;
    IsBossChara = NoBoss;
    EnemyNum = NoEnemies;
    FarEnemyDistanceX = NoFarEnemy;
}

CCameraTestTarget::CCameraTestTarget()
{
    Live().push_back(this);
}

// A copy must register itself too, or Find would miss cloned targets. It takes over the settings
// and nodes; speed, rolls and the other state fields start at their defaults, and the mesh is
// built anew on its first draw.
CCameraTestTarget::CCameraTestTarget(const CCameraTestTarget& other)
    : engine::Cloneable<CCameraTestTarget>(other), CCameraTarget(other), m_Id(other.m_Id), m_bControl(other.m_bControl),
      m_WalkMinX(other.m_WalkMinX), m_WalkMaxX(other.m_WalkMaxX), m_WalkSpeed(other.m_WalkSpeed),
      m_Height(other.m_Height), m_bDraw(other.m_bDraw), m_Color(other.m_Color), m_Nodes(other.m_Nodes)
{
    Live().push_back(this);
}

CCameraTestTarget::~CCameraTestTarget()
{
    std::erase(Live(), this);
}

CCameraTestTarget* CCameraTestTarget::Find(int followId)
{
    for (CCameraTestTarget* t : Live())
    {
        // Disabled targets and those waiting to be destroyed stay in the list until their
        // destructor runs, so they are skipped here. Among the rest the earliest constructed match
        // wins.
        if (!t->IsActiveAndEnabled() || t->IsDestroyRequested())
            continue;
        if (followId == -1 ? t->m_bControl : t->m_Id == followId)
            return t;
    }
    return nullptr;
}

std::unique_ptr<engine::Component> CCameraTestTarget::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto t = std::make_unique<CCameraTestTarget>();
    CSceneFields f(fields, "CCameraTestTarget");
    f.Int("m_Id", t->m_Id)
        .Bool("m_bControl", t->m_bControl)
        .Float("m_WalkMinX", t->m_WalkMinX)
        .Float("m_WalkMaxX", t->m_WalkMaxX)
        .Float("m_WalkSpeed", t->m_WalkSpeed)
        .Float("m_Height", t->m_Height)
        .Bool("m_bDraw", t->m_bDraw)
        .Vec4("m_Color", t->m_Color);
    if (!f.Ok(error))
        return nullptr;
    // The nodes depend on the height just read, so they are set after the fields check out. A
    // height of 1.8 puts the hip at 0.99 and the head at 1.8; by index, hip is 0 and head is 1.
    t->m_Nodes = {{"hip", {0.0f, t->m_Height * 0.55f, 0.0f}}, {"head", {0.0f, t->m_Height, 0.0f}}};
    return t;
}

glm::vec3 CCameraTestTarget::CamPosition() const
{
    const engine::Transform* t = GetTransform();
    return t ? t->GetPosition() : glm::vec3(0.0f);
}

bool CCameraTestTarget::CamBodyNodePos(std::string_view name, glm::vec3& out) const
{
    for (const auto& [n, offset] : m_Nodes)
        if (n == name)
        {
            out = CamPosition() + CamVectorFromRollZ(offset);
            return true;
        }
    return false;
}

bool CCameraTestTarget::CamBodyNodePos(int index, glm::vec3& out) const
{
    if (index < 0 || index >= static_cast<int>(m_Nodes.size()))
        return false;
    out = CamPosition() + CamVectorFromRollZ(m_Nodes[static_cast<size_t>(index)].second);
    return true;
}

bool CCameraTestTarget::CamFloatFloorOffset(float& offsetY) const
{
    // The offset is written even when the result is false, so callers must go by the return value.
    offsetY = m_FloatFloorOffsetY;
    return m_bOnFloatFloor;
}

void CCameraTestTarget::Update()
{
    // A standing target returns before m_Speed is touched, so a speed set from outside stays in
    // place.
    if (m_WalkSpeed == 0.0f)
        return;
    engine::Transform* t = GetTransform();
    const float dt = lib::libdef::GetDeltaTimeCount();
    glm::vec3 p = t->GetPosition();
    // The facing also decides the walking direction: m_Roll 0 goes towards +x, 180 towards -x.
    const float dir = std::abs(m_Roll) > 90.0f ? -1.0f : 1.0f;
    p.x += dir * m_WalkSpeed * dt;
    // Stopping at the limit and turning happen in one step. With a limit of 8, speed 0.2 and one
    // tick, 7.9 would become 8.1; it is held at 8 and m_Roll becomes 180.
    if (p.x > m_WalkMaxX)
    {
        p.x = m_WalkMaxX;
        m_Roll = 180.0f;
    }
    else if (p.x < m_WalkMinX)
    {
        p.x = m_WalkMinX;
        m_Roll = 0.0f;
    }
    // Worked out after the turn, so the camera already reads the new direction in that frame. It
    // is per tick and therefore not scaled by dt.
    m_Speed.x = (std::abs(m_Roll) > 90.0f ? -1.0f : 1.0f) * m_WalkSpeed;
    t->SetPosition(p);
}

void CCameraTestTarget::LateUpdate()
{
    if (!m_bDraw)
        return;
    // The mesh is built once, so later changes to m_Height or m_Color don't show in the figure.
    if (!m_Mesh)
    {
        // body and head, feet at the origin, wound clockwise as seen from -z
        const float w = 0.19f * m_Height, hb = m_Height * 0.72f, hw = 0.14f * m_Height;
        const glm::vec4 body = m_Color, head = glm::mix(m_Color, glm::vec4(1.0f), 0.45f);
        // Vertices 0 to 3 are the body and 4 to 7 the head, with a gap of 0.04 between them. At
        // height 1.8 the body ends at 1.296 and the head spans 1.336 to 1.8.
        const glm::vec3 v[8] = {{-w, hb, 0},        {w, hb, 0},        {-w, 0, 0},           {w, 0, 0},
                                {-hw, m_Height, 0}, {hw, m_Height, 0}, {-hw, hb + 0.04f, 0}, {hw, hb + 0.04f, 0}};
        const glm::vec2 uv[8] = {};
        const glm::vec4 c[8] = {body, body, body, body, head, head, head, head};
        const int32_t idx[12] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
        m_Mesh = std::make_shared<engine::Mesh>();
        m_Mesh->SetVertices(v);
        m_Mesh->SetUVs(uv);
        m_Mesh->SetColors(c);
        m_Mesh->SetTriangles(idx);
        m_Mesh->RecalculateBounds();
        m_Material = engine::Material::FromShaderName(engine::Shader::UNLIT_TRANSPARENT);
    }
    const engine::Transform* t = GetTransform();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t->GetPosition());
    // Rotating after the translation in this order turns the figure about its feet, matching the
    // offsets from CamVectorFromRollZ.
    m = glm::rotate(m, glm::radians(m_RollZ), glm::vec3(0.0f, 0.0f, 1.0f));
    engine::Graphics::DrawMesh(m_Mesh, m, m_Material, GetGameObject()->GetLayer());
}
