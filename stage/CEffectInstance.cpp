/*
 * Runs the life of one created effect and answers whether an object tree is still playing. Each
 * Update first decides by lifetime or by IsEnd whether the effect is over, then applies the
 * character link and the ground, writes the position and finally releases the effect. The static
 * list ms_All holds the instances in play; Awake and Unpark enter them, OnDestroy and Park remove
 * them. The manager's bulk operations walk that list, so an instance must leave it before it is
 * freed or pooled.
 */
#include "stage/CEffectInstance.h"

#include "core/libdef.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectCharaLink.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <cmath>

namespace
{
float Wrap360(float a)
{
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
glm::vec3 Wrap360(const glm::vec3& e)
{
    // Wraps each axis on its own.
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}
} // namespace

void CEffectInstance::Awake()
{
    // The search prevents a double entry, since Unpark calls Awake by hand on an instance that has
    // been awake before.
    if (std::find(ms_All.begin(), ms_All.end(), this) == ms_All.end())
        ms_All.push_back(this);
}

void CEffectInstance::OnDestroy()
{
    // The list holds raw pointers, so this entry must go before the instance does. For a parked
    // instance there is nothing to remove.
    ms_All.erase(std::remove(ms_All.begin(), ms_All.end(), this), ms_All.end());
    // A crystal fragment is also a light of the darkness filter.
    if (m_Id == CEffectManager::MAPOBJCRYSTALFRAGMAENT)
        CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

void CEffectInstance::Unpark()
{
    // A reused copy must not inherit anything from its last use, so a field added to the class
    // needs its default here as well. CEffectManager::Create sets the id and fills the component
    // list afterwards.
    m_Id = -1;
    m_TimeEndType = NONE;
    m_Time = -1.0f;
    m_DestroyEftId = -1;
    m_CharaUniqueId = 0;
    m_LinkMotGfxType = 0;
    m_LinkNodeName.reset();
    m_LinkOffsetPos = glm::vec3(0.0f);
    m_LinkOffsetRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    m_LinkFlag = 0;
    m_LinkActionId = 0;
    m_ComponentList.clear();
    m_bBurst = false;
    Awake();
}

void CEffectInstance::Park()
{
    // Once off the list, a parked copy is passed over by the manager's bulk operations.
    ms_All.erase(std::remove(ms_All.begin(), ms_All.end(), this), ms_All.end());
}

void CEffectInstance::SetMotGfxNodeLink(uint32_t charaUniqueId, int linkMotGfxType, const std::string& linkNodeName,
                                        const glm::vec3& ofs, const glm::quat& rot, int flag)
{
    // A character id of 0 means no link. The flags replace the old ones, and with ACTIONID the
    // caller must also set m_LinkActionId, which isn't touched here.
    m_CharaUniqueId = charaUniqueId;
    m_LinkMotGfxType = linkMotGfxType;
    m_LinkNodeName = linkNodeName;
    m_LinkOffsetPos = ofs;
    m_LinkOffsetRot = rot;
    m_LinkFlag = flag;
}

void CEffectInstance::SetParticleLoop(engine::GameObject* obj, bool bLoop)
{
    if (!obj)
        return;
    // Only objects with a particle system are changed, but the walk goes on through those without
    // one.
    if (auto* ps = obj->GetComponent<engine::ParticleSystem>())
        ps->SetLoop(bLoop);
    for (engine::Transform* child : obj->GetTransform().GetChildren())
        SetParticleLoop(child->GetGameObject(), bLoop);
}

void CEffectInstance::SetParticleLoopAll(bool bLoop)
{
    SetParticleLoop(GetGameObject(), bLoop);
}

namespace
{
CEffectInstance::sComponent ComponentsOf(engine::GameObject* obj)
{
    CEffectInstance::sComponent c;
    c.m_Object = obj;
    c.m_EftEmitter = obj->GetComponent<CEffectEmitter>();
    c.m_Particle = obj->GetComponent<engine::ParticleSystem>();
    // With a trail on the object, the same animation player is stored both here and in
    // m_Animation.
    if (obj->GetComponent<engine::TrailRenderer>())
        c.m_TrailRendererAnim = obj->GetComponent<engine::AnimationPlayer>();
    c.m_Animator = obj->GetComponent<engine::Animator>();
    c.m_Animation = obj->GetComponent<engine::AnimationPlayer>();
    return c;
}
} // namespace

void CEffectInstance::MakeComponetList(engine::GameObject* obj, std::vector<sComponent>& list)
{
    if (!obj)
        return;
    sComponent c = ComponentsOf(obj);
    // An object with nothing to play is finished from the start, so IsEnd never asks it and looks
    // only at its children.
    c.m_bEnd = !c.m_Particle && !c.m_Animator && !c.m_Animation && !c.m_TrailRendererAnim && !c.m_EftEmitter;
    list.push_back(c);
    for (engine::Transform* child : obj->GetTransform().GetChildren())
        MakeComponetList(child->GetGameObject(), list);
}

int CEffectInstance::FindComponent(const engine::GameObject* obj, const std::vector<sComponent>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_Object.Get() == obj)
            return static_cast<int>(i);
    // Objects added after the list was built, such as an emitter's copies, aren't found; IsEnd
    // then looks up their components directly.
    return -1;
}

bool CEffectInstance::IsRunning(const sComponent& c)
{
    // An emitter counts as running for as long as it exists, because it destroys its own object
    // when its work is done.
    if (c.m_EftEmitter)
        return true;
    if (c.m_Particle && c.m_Particle->IsAlive(false))
        return true;
    if (c.m_TrailRendererAnim && c.m_TrailRendererAnim->IsPlaying())
        return true;
    // Only layer 0 is asked, and a normalized time of 1 means that the state has played through
    // once.
    if (c.m_Animator && c.m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime < 1.0f)
        return true;
    return c.m_Animation && c.m_Animation->IsPlaying();
}

bool CEffectInstance::IsEnd(engine::GameObject* obj, std::vector<sComponent>* list)
{
    // An inactive object ends the walk here, so its children can't keep the effect alive.
    if (!obj || !obj->IsActiveSelf())
        return true;
    bool running = false;
    const int idx = list ? FindComponent(obj, *list) : -1;
    if (idx >= 0)
    {
        sComponent& rec = (*list)[static_cast<size_t>(idx)];
        // m_bEnd latches: a part that has once stopped isn't asked again, even if it restarts. It
        // covers this object alone, so the children are still walked below.
        if (!rec.m_bEnd)
        {
            running = IsRunning(rec);
            if (!running)
                rec.m_bEnd = true;
        }
    }
    else
        running = IsRunning(ComponentsOf(obj));
    if (running)
        return false;
    for (engine::Transform* child : obj->GetTransform().GetChildren())
        if (!IsEnd(child->GetGameObject(), list))
            return false;
    return true;
}

void CEffectInstance::Update()
{
    engine::GameObject* go = GetGameObject();
    bool ended = false;
    // 1. Lifetime.
    if (m_Time != -1.0f)
    {
        // The value -1 means no time limit. While a limit runs, IsEnd isn't consulted, so an
        // effect that finishes early stays until its time is up.
        m_Time -= lib::libdef::GetDeltaTimeCount();
        if (m_Time < 0.0f)
        {
            if (m_TimeEndType == LOOP_OFF)
            {
                // Clearing the limit hands the decision to IsEnd from the next update on, so
                // particles already in the air can fade out.
                m_Time = -1.0f;
                SetParticleLoop(go, false);
            }
            else
                ended = true;
        }
    }
    else
        ended = IsEnd(go, &m_ComponentList);

    engine::Transform& t = go->GetTransform();
    glm::vec3 pos = t.GetPosition();
    // 2. Link to a character.
    if (m_CharaUniqueId != 0)
    {
        const CEffectCharaLink* link = CEffectCharaLink::Get();
        sEffectChara chara;
        // The effect ends when its character is gone, or when a flagged condition holds: the
        // action differs from the stored one, or a damage bit is set.
        if (!link || !link->Find(m_CharaUniqueId, chara))
            ended = true;
        else if (((m_LinkFlag & ACTIONID) && m_LinkActionId != chara.m_ActionId) ||
                 ((m_LinkFlag & DAMAGE) && (chara.m_ActFlag & CEffectCharaLink::ACTFLG_DAMAGE_MASK)))
            ended = true;
        else if (m_LinkNodeName)
        {
            glm::vec3 node;
            // If the node isn't found the effect keeps its position but still takes on the
            // rotation below. The offset is added along the world axes.
            if (link->GetNodePos(m_CharaUniqueId, m_LinkMotGfxType, *m_LinkNodeName, node))
                pos = node + m_LinkOffsetPos;
            // The angles are added axis by axis, not combined as quaternions: a character yaw of
            // -90 wraps to 270, and an offset yaw of 30 makes it 300.
            const glm::vec3 e = Wrap360(engine::Transform::QuatToEuler(chara.m_Rotation)) +
                                Wrap360(engine::Transform::QuatToEuler(m_LinkOffsetRot));
            t.SetRotation(engine::Transform::EulerToQuat(e));
            if (m_LinkFlag & SCALE)
                t.SetLocalScale(chara.m_LocalScale);
        }
    }
    // 3. Ground.
    if (m_LinkFlag & GROUND)
    {
        glm::vec3 ground;
        if (const CEffectCharaLink* link = CEffectCharaLink::Get())
            if (link->GetGroundPos(pos + glm::vec3(0.0f, 1.0f, 0.0f), ground))
                pos = ground;
    }
    // Written even when the effect is ending, because the follow-up effect is created at this
    // position.
    t.SetPosition(pos);
    // 4. End.
    if (ended)
    {
        // The follow-up is created before the release, while this object's transform is still in
        // place and before this copy could be taken from the pool.
        if (m_DestroyEftId != CEffectManager::NONE)
            CEffectManager::Create(m_DestroyEftId, t.GetPosition(), t.GetRotation());
        CEffectManager::Release(this);
    }
}
