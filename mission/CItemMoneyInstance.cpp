/*
 * Runs the money's own part of the pickup life: the upward pop, a delayed take-off and the payout.
 * SetMoveStatus and IsFlightReady share m_Delay. Physics goes off in whichever of them finds the
 * delay run out, so delayed money keeps falling and bouncing until then.
 */
#include "mission/CItemMoneyInstance.h"

#include "core/CGameManager.h"
#include "core/data/CEquipParam.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "hud/CGIndCommandLine.h"
#include "mission/CItemManager.h"
#include "mission/CItemTaker.h"
#include "mission/CSceneManager.h"
#include "stage/CSoundManager.h"

void CItemMoneyInstance::Awake()
{
    CItemGroundInstance::Awake();
    // Pops out of the beaten enemy.
    engine::Random& rnd = engine::Random::Global();
    const float x = rnd.Range(-1.5f, 1.5f);
    const float y = rnd.Range(4.0f, 8.0f);
    Body()->AddImpulse(glm::vec3(x, y, 0.0f));
}

void CItemMoneyInstance::SetMoveStatus()
{
    m_Status = eSTATUS_MOVE;
    if (m_Delay <= 0.0f)
        SetPhysics(false);
    CItemManager::SetParentManager(GetGameObject());
}

bool CItemMoneyInstance::IsFlightReady(float dt)
{
    if (m_Delay <= 0.0f)
        return true;
    // With a delay of 2 and a dt of 1, the first call leaves 1, the second reaches 0 and turns
    // physics off, and the third answers true.
    m_Delay -= dt;
    if (m_Delay <= 0.0f)
        SetPhysics(false);
    return false;
}

void CItemMoneyInstance::Collect(CItemTaker& target)
{
    CSoundManager::PlaySE(CSoundManager::eID::ITEMGET, GetTransform()->GetPosition());
    const float rate = target.MoneyRate();
    // The cast drops the fraction: 15 at a rate of 1.5 is 22.5, so 22 is added and shown.
    const int add = static_cast<int>(static_cast<float>(m_Money) * rate);
    CGameManager::GameData().AddMoney(add);
    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::MONEY, add);
    CSceneManager::TraceLine("money " + std::to_string(add) + " taken after " +
                             std::to_string(static_cast<int>(m_Time)) + " idle ticks");
    CItemManager::PlayTutorialOnce(CGameFlags::eFLAG::TUTORIAL_MONEY,
                                   {CStringParam::TUTORIAL_TITLE_MONEY_1, CStringParam::TUTORIAL_TITLE_MONEY_2});
}
