/*
 * Handles an item pickup on the ground: its torch-light filter lasts from Awake to OnDestroy, and
 * Collect passes the item to the character that reached it, then updates the counters, the
 * tutorial and the trace.
 */
#include "mission/CItemInstance.h"

#include "core/CGameManager.h"
#include "hud/CGIndExtra.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CItemManager.h"
#include "mission/CItemTaker.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"

void CItemInstance::Awake()
{
    CItemGroundInstance::Awake();
    CCameraHelper::AddTorchLightFilter(GetGameObject(), 30.0f, 160.0f);
}

void CItemInstance::OnDestroy()
{
    // Pairs with the AddTorchLightFilter call in Awake, so the filter is not left behind for a
    // destroyed object.
    CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

void CItemInstance::Collect(CItemTaker& target)
{
    if (m_bMissionTarget)
        CGIndExtra::AddItem(m_ItemId, m_Element);
    CItemManager::AddItem(m_ItemId, m_Element, &target);
    target.CountItemGet();
    CCombatEvalManager::EnableRecoveredItem();
    CItemManager::PlayTutorialOnce(CGameFlags::eFLAG::TUTORIAL_ITEM,
                                   {CStringParam::TUTORIAL_TITLE_ITEM_1, CStringParam::TUTORIAL_TITLE_ITEM_2});
    CSceneManager::TraceLine("item " + std::to_string(m_ItemId) + " taken after " +
                             std::to_string(static_cast<int>(m_Time)) + " idle ticks");
}
