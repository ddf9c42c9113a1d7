/*
 * Spawns the broken pieces of a puppet as objects of their own, runs each through three states and
 * draws it as one quad. Create fills a piece and enters it in ms_List; OnDestroy takes it out
 * again, since the list holds raw pointers. In the first state Update counts m_Counter down, and a
 * ground contact in Touch resets it to a short rest. The piece then fades out in place and leaves
 * its item, unless ChangeExceedEnergy sends it to the player, where it vanishes without making
 * one.
 */
#include "chara/CCharaBreak.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CItemManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

std::vector<CCharaBreak*> CCharaBreak::ms_List;

namespace
{
constexpr float BASE_SCALE = CMotGfx2::ms_BaseScale;
constexpr int LAYER_FIELD = 8;
constexpr int LAYER_FIELDFLOAT = 23;
constexpr float MOVE_ACC = 0.05f;
constexpr float MOVE_MAX = 0.8f;
constexpr float FADE = 0.0666f;
} // namespace

CCharaBreak* CCharaBreak::Create(int itemId, int itemElement, std::shared_ptr<engine::Texture> texture,
                                 const glm::vec2& size, const glm::vec2& pivot, const std::array<glm::vec2, 4>& uv,
                                 const glm::mat4& mtx, unsigned int actionId, bool bMissionTarget)
{
    engine::GameObject* go = engine::GameObject::Create("CCharaBreak");
    auto* b = go->AddComponent<CCharaBreak>();
    b->m_ItemId = itemId;
    b->m_Element = itemElement;
    b->m_Size = size;
    b->m_Pivot = pivot;
    b->m_UV = uv;
    b->m_ActionId = actionId;
    b->m_bMissionTarget = bMissionTarget;
    // The node's matrix is split: its translation goes to the object, which physics then moves,
    // while its rotation and scale stay in m_localMtx. Draw multiplies the two, so a translation
    // left in both would count twice.
    go->GetTransform().SetPosition(glm::vec3(mtx[3]));
    glm::mat4 local = mtx;
    local[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Draw enlarges the corners by BASE_SCALE and this divides it out again, so a size of 2 by 1
    // spans 2 by 1 in the node's units. The minus turns y over: the corner at +h lands at -h.
    b->m_localMtx = local * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / BASE_SCALE, -1.0f / BASE_SCALE, 1.0f / BASE_SCALE));
    b->m_Mesh.Alloc(2, CShaderManager::DEFAULT);
    b->m_Mesh.SetLayer(go->GetLayer());
    b->m_Mesh.SetTexture(std::move(texture));
    ms_List.push_back(b);
    return b;
}

void CCharaBreak::Awake()
{
    engine::GameObject* go = GetGameObject();
    // Under the field's characters when the field has them; else it stays where it was made.
    if (engine::GameObject* chara = engine::GameObject::Find("field/chara"))
        go->GetTransform().SetParent(&chara->GetTransform(), true);
    m_RigidBody = go->AddComponent<engine::RigidBody>();
    m_RigidBody->SetUseGravity(true);
    m_RigidBody->SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y);
    engine::Random& rnd = engine::Random::Global();
    const float x = rnd.Range(-1.5f, 1.5f);
    const float y = rnd.Range(4.0f, 8.0f);
    m_RigidBody->AddImpulse(glm::vec3(x, y, 0.0f));
    m_BoxCollider = go->AddComponent<engine::BoxCollider>();
    m_BoxCollider->SetSize(glm::vec3(1.0f));
    go->SetLayer(LAYER);
    m_Counter = LIFE;
    m_Alpha = 1.0f;
    m_bHitGround = false;
    m_Spd = 0.0f;
    m_Step = eSTEP::MAIN;
    CCameraHelper::AddTorchLightFilter(go, 30.0f, 80.0f);
}

void CCharaBreak::OnDestroy()
{
    ms_List.erase(std::remove(ms_List.begin(), ms_List.end(), this), ms_List.end());
    CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

void CCharaBreak::Touch(const engine::Collision& c)
{
    // Contacts count only once the counter has fallen from 300 to 240. A piece already resting on
    // the field by then still lands, because OnCollisionStay comes here too.
    if (m_bHitGround || m_Counter > HITABLE || (c.m_Layer != LAYER_FIELD && c.m_Layer != LAYER_FIELDFLOAT))
        return;
    m_bHitGround = true;
    // The counter is set, not merely lowered: landing at 200 cuts the wait to 10 ticks, landing at
    // 3 stretches it to 10.
    m_Counter = LANDED;
    m_BoxCollider->SetEnabled(false);
    m_RigidBody->SetKinematic(true);
}

void CCharaBreak::Update()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    engine::Transform& t = GetGameObject()->GetTransform();
    switch (m_Step)
    {
    case eSTEP::MAIN:
        m_Counter -= dt;
        if (m_Counter <= 0.0f)
        {
            CEffectManager::Create(CEffectManager::PARTSDESTROY, t.GetPosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            m_Step = eSTEP::EXIT;
        }
        break;
    case eSTEP::EXIT:
        // At a dt of 1, fifteen ticks bring alpha from 1 to 0.001 and the sixteenth takes it below
        // 0, which ends the piece.
        m_Alpha -= FADE * dt;
        if (m_Alpha < 0.0f)
        {
            if (m_ItemId > 0)
                CItemManager::Create(m_ItemId, m_Element, t.GetPosition(), m_bMissionTarget);
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        break;
    case eSTEP::MOVE:
    {
        const CChara* player = CChara::GetControlChara();
        const CMotGfx2* body = player ? player->Body() : nullptr;
        if (!body)
            break; // nobody to fly to: it hangs where it is
        const glm::vec3 hip =
            player->m_NodeHipIdx >= 0 ? glm::vec3(body->GetWorldMatrix(player->m_NodeHipIdx)[3]) : player->GetPos();
        // From rest the speed reaches its cap of 0.8 after 16 ticks.
        m_Spd = std::min(m_Spd + MOVE_ACC * dt, MOVE_MAX);
        const glm::vec3 d = hip - t.GetPosition();
        const float len = glm::length(d);
        if (len > 0.0f)
            t.SetPosition(t.GetPosition() + d / len * (m_Spd * dt));
        const glm::vec3 left = hip - t.GetPosition();
        // The arrival radius equals the longest step at a dt of 1, so a piece that overshoots the
        // hip still ends within it.
        if (glm::dot(left, left) < MOVE_MAX * MOVE_MAX)
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        break;
    }
    }
    Draw();
}

void CCharaBreak::Draw()
{
    const float w = m_Size.x * BASE_SCALE * 0.5f;
    const float h = m_Size.y * BASE_SCALE * 0.5f;
    const glm::vec3 corners[4] = {{-w, h, 0.0f}, {w, h, 0.0f}, {-w, -h, 0.0f}, {w, -h, 0.0f}};
    // The vertices are worked out in world space here, so Render is given no matrix.
    const glm::mat4 m = GetGameObject()->GetTransform().GetLocalToWorldMatrix() * m_localMtx;
    for (int i = 0; i < 4; ++i)
    {
        m_Mesh.m_Vertices[i] = glm::vec3(m * glm::vec4(corners[i], 1.0f));
        m_Mesh.m_UV[i] = glm::vec2(m_UV[i].x, 1.0f - m_UV[i].y);
        m_Mesh.m_Colors[i] = glm::vec4(1.0f, 1.0f, 1.0f, m_Alpha);
    }
    m_Mesh.Render();
}

void CCharaBreak::ChangeExceedEnergy(unsigned int /*uniqueId*/, unsigned int actionId)
{
    for (CCharaBreak* b : ms_List)
    {
        if (b->m_ActionId != actionId)
            continue;
        // A piece that is already fading is called in too; it keeps the alpha it had, as MOVE
        // leaves that alone.
        b->m_BoxCollider->SetEnabled(false);
        b->m_RigidBody->SetKinematic(true);
        b->m_Step = eSTEP::MOVE;
    }
}
