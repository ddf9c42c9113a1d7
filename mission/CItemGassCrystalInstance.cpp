/*
 * Drives a crystal through a state machine stepped by Update. An idle one waits for the controlled
 * character's hip to come near; then a big one bursts and the others take off. A flying one sits
 * out its delay, backs away, turns and is collected, which pays the reward and starts the trail
 * fade that ends in destruction. m_Time has two uses: it runs down as the delay in flight and up
 * after collection. Target chooses whom both the flight and the fade follow.
 */
#include "mission/CItemGassCrystalInstance.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndCommandLine.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CItemTaker.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectInstance.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr float REACT_SQ = 2.25f; // a resting crystal reacts to the hip within 1.5 units
constexpr float GET_SQ = 0.49f;   // collected within 0.7 units of the hip
// Negative, so the crystal first moves away from its target until the acceleration lifts the speed
// above zero.
constexpr float START_SPD = -0.4f;
constexpr float START_ACC = 0.001f;
constexpr float ACC_ACC = 0.001f;
constexpr float ACC_MAX = 0.02f;
constexpr float SPD_MAX = 0.6f;
constexpr float TRAIL_FADE = 0.015f;
const glm::vec4 FLASH_END(0.5f, 0.5f, 0.5f, 0.5f);

// Walks the whole subtree with its own stack, so trails on nested children are found too.
std::vector<engine::TrailRenderer*> Trails(engine::GameObject* go)
{
    std::vector<engine::TrailRenderer*> out;
    std::vector<engine::GameObject*> open{go};
    while (!open.empty())
    {
        engine::GameObject* o = open.back();
        open.pop_back();
        for (engine::TrailRenderer* t : o->GetComponents<engine::TrailRenderer>())
            out.push_back(t);
        for (engine::Transform* child : o->GetTransform().GetChildren())
            open.push_back(child->GetGameObject());
    }
    return out;
}
} // namespace

void CItemGassCrystalInstance::Awake()
{
    m_Status = eSTATUS_IDLE;
    m_UniqueId = 0;
    m_Spd = 0.0f;
    m_Acc = START_ACC;
    m_Time = 0.0f;
    // Only a template prepared as a big crystal gets the big light: the manager sets the kind later.
    if (m_Id == CItemManager::CAPA_B)
        CCameraHelper::AddTorchLightFilter(GetGameObject(), 50.0f, 200.0f);
    else
        CCameraHelper::AddTorchLightFilter(GetGameObject(), 30.0f, 160.0f);
}

void CItemGassCrystalInstance::OnDestroy()
{
    CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

void CItemGassCrystalInstance::SetMoveStatus()
{
    // m_Time is left alone, so a start delay that was already set still holds the crystal in
    // place.
    m_Status = eSTATUS_MOVE;
    m_Spd = START_SPD;
    CItemManager::SetParentManager(GetGameObject());
}

void CItemGassCrystalInstance::SetUniqueId(unsigned int uniqueId, int recover)
{
    m_Flag |= UNIQUEID;
    m_UniqueId = uniqueId;
    m_Recover = recover;
}

CItemTaker* CItemGassCrystalInstance::Target() const
{
    return (m_Flag & UNIQUEID) ? CItemTaker::FromUniqueId(m_UniqueId) : CItemTaker::Control();
}

void CItemGassCrystalInstance::Update()
{
    if (!CSceneManager::IsActive() && !CSceneManager::IsEvent())
        return;
    const float dt = lib::libdef::GetDeltaTimeCount();
    engine::Transform* t = GetTransform();
    switch (m_Status)
    {
    case eSTATUS_IDLE:
    {
        const CItemTaker* player = CItemTaker::Control();
        if (!player || !player->HasBody())
            return;
        const glm::vec3 d = player->HipPos() - t->GetPosition();
        if (glm::dot(d, d) >= REACT_SQ)
            return;
        if (m_Id == CItemManager::CAPA_B)
            Burst();
        else
            SetMoveStatus();
        CSoundManager::PlaySE(CSoundManager::eID::ITEMGET, t->GetPosition());
        return;
    }
    case eSTATUS_MOVE:
    {
        // The update that uses up the delay still returns, so with a dt of 1 a delay of 10 holds
        // for ten updates and the crystal moves on the eleventh.
        if (m_Time > 0.0f)
        {
            m_Time -= dt;
            return;
        }
        CItemTaker* target = Target();
        if (!target)
        {
            // A crystal meant for one character is of no use once that character is gone, so it is
            // destroyed. One meant for the player goes back to rest and can react again.
            if (m_Flag & UNIQUEID)
                engine::GameObject::Destroy(GetGameObject());
            else
                m_Status = eSTATUS_IDLE;
            return;
        }
        if (!target->HasBody())
            return; // waits in the air
        const glm::vec3 hip = target->HipPos();
        glm::vec3 dir = hip - t->GetPosition();
        // A crystal exactly on the hip has no direction, and normalizing a zero vector would give
        // an invalid position, so it takes the x axis.
        if (dir == glm::vec3(0.0f))
            dir = glm::vec3(1.0f, 0.0f, 0.0f);
        // The acceleration itself grows. With a dt of 1 from a fresh start it reaches ACC_MAX
        // after 19 updates, when the speed has risen from -0.4 to about -0.19; the speed passes
        // zero about ten updates later and the crystal turns back.
        m_Acc = std::min(m_Acc + ACC_ACC * dt, ACC_MAX);
        m_Spd = std::min(m_Spd + m_Acc * dt, SPD_MAX);
        t->SetPosition(t->GetPosition() + glm::normalize(dir) * (m_Spd * dt));
        const glm::vec3 left = hip - t->GetPosition();
        // Only on its way back: the burst away starts close to the target.
        if (m_Spd > 0.0f && glm::dot(left, left) < GET_SQ)
            Collect(*target);
        return;
    }
    case eSTATUS_EXIT:
    {
        m_Time += dt;
        // Without a visible trail the crystal goes on the first update here. A trail 0.3 wide
        // takes about 20 ticks to shrink away.
        if (!FadeTrails(dt))
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        // The fading trails stay on the moving hip; without a target they fade where the crystal
        // was.
        if (const CItemTaker* target = Target())
            t->SetPosition(target->HipPos());
        return;
    }
    // The object has to outlive the burst, because the effect triggered there plays on it.
    case eSTATUS_B_EXIT:
        if (CEffectInstance::IsEnd(GetGameObject(), nullptr))
            engine::GameObject::Destroy(GetGameObject());
        return;
    }
}

void CItemGassCrystalInstance::Burst()
{
    engine::Random& rnd = engine::Random::Global();
    const glm::vec3 pos = GetTransform()->GetPosition();
    // The small ones spread up to one unit each way in x and y at the big crystal's depth. They
    // carry index -1 as they have no marker of their own. Each is worth CAPACITY_ADD, so ten of
    // them give 20 in all.
    for (int i = 0; i < BURST_NUM; ++i)
    {
        const float x = rnd.Range(-1.0f, 1.0f);
        const float y = rnd.Range(-1.0f, 1.0f);
        CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, pos + glm::vec3(x, y, 0.0f), -1, true, BURST_DELAY);
    }
    // Recorded at once: the big crystal does not come back when the field is entered again.
    CSceneManager::AddGetGassCrystalIdx(m_Idx);
    CEffectHitTrigger::Trigger(GetGameObject());
    m_Status = eSTATUS_B_EXIT;
    CSceneManager::TraceLine("big crystal " + std::to_string(m_Idx) + " bursts into " + std::to_string(BURST_NUM));
}

void CItemGassCrystalInstance::Collect(CItemTaker& target)
{
    CSceneManager::AddGetGassCrystalIdx(m_Idx);
    CCombatEvalManager::EnableRecoveredGassCrystal();
    CEffectHitTrigger::Trigger(GetGameObject());
    // A dead target gets no life, but the crystal has already been recorded and still fades out
    // below.
    if (m_Id == CItemManager::LIFE_S && !target.IsDead())
    {
        CSoundManager::PlaySE(CSoundManager::eID::LIFERECOVER, target.Pos());
        const int total = target.TotalHp();
        int add = 0;
        int percent = 10;
        if (m_Flag & UNIQUEID)
        {
            // A targeted crystal gives the fixed amount from SetUniqueId, so its percentage has to
            // be worked out for the message. Otherwise it gives a tenth, rounded down: a total of
            // 255 gives 25, reported as 10 percent.
            add = m_Recover;
            percent = CalcRecoverPercent(m_Recover, total);
        }
        else
            add = total / 10;
        target.AddLife(add, false, true, target.FootPos());
        target.Flash(glm::vec4(1.0f, 0.85f, 0.85f, 0.5f), FLASH_END);
        if (target.IsFirst())
            CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::LIFERECOVER, percent);
    }
    else if (m_Id == CItemManager::CAPA_S)
    {
        CSoundManager::PlaySE(CSoundManager::eID::CAPACITY, target.Pos());
        // In this mission the capacity goes to the game manager's character data, not to the
        // character that took the crystal.
        if (CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
            CGameManager::CharaData().AddCapacity(CAPACITY_ADD);
        else
            target.AddCapacity(CAPACITY_ADD);
        target.Flash(glm::vec4(0.85f, 0.85f, 1.0f, 0.5f), FLASH_END);
        CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::CAPACITY, CAPACITY_ADD);
        if (CItemTaker::IsControl())
            CItemManager::PlayTutorialOnce(
                CGameFlags::eFLAG::TUTORIAL_GASSCRYSTAL,
                {CStringParam::TUTORIAL_TITLE_GASSCRYSTAL_1, CStringParam::TUTORIAL_TITLE_GASSCRYSTAL_2});
    }
    // The delay can leave m_Time below zero, so it restarts here to count from collection.
    m_Time = 0.0f;
    m_Status = eSTATUS_EXIT;
    CSceneManager::TraceLine("crystal " + std::to_string(static_cast<int>(m_Id)) + " marker " + std::to_string(m_Idx) +
                             " taken");
}

int CItemGassCrystalInstance::CalcRecoverPercent(int recover, int totalHp)
{
    // A character without HP shows the minimum rather than a division by zero.
    if (totalHp <= 0)
        return 1;
    // The fraction is cut off: 30 of 400 gives 7, and 1 of 500 would give 0 but is raised to 1.
    return std::max(1, static_cast<int>(static_cast<float>(recover) / static_cast<float>(totalHp) * 100.0f));
}

bool CItemGassCrystalInstance::FadeTrails(float dt)
{
    bool bVisible = false;
    for (engine::TrailRenderer* trail : Trails(GetGameObject()))
    {
        if (trail->m_StartWidth > 0.0f)
            trail->m_StartWidth = std::max(0.0f, trail->m_StartWidth - TRAIL_FADE * dt);
        // Gathered over the whole loop, since returning at the first visible trail would leave the
        // later ones unshrunk.
        bVisible = bVisible || trail->m_StartWidth > 0.0f;
    }
    return bVisible;
}
