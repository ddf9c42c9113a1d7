#pragma once

#include "engine/scene/Component.h"
#include "mission/CItemGroundInstance.h"

// An item (material or recovery item) on the ground; it lights its surroundings in the dark.
class CItemInstance : public engine::Cloneable<CItemInstance, CItemGroundInstance>
{
public:
    int m_ItemId = 0;
    int m_Element = 0;
    bool m_bMissionTarget = false;

    void Awake() override;
    void OnDestroy() override;

protected:
    void Collect(CItemTaker& target) override;
};
