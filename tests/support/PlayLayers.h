#pragma once

#include "anim/RegisterAnimComponents.h"
#include "bosses/RegisterBossComponents.h"
#include "chara/RegisterCharaComponents.h"
#include "core/RegisterCoreComponents.h"
#include "enemies/RegisterEnemyComponents.h"
#include "hud/RegisterHudComponents.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/RegisterStageComponents.h"

// The component types and seams of every folder below the menus and the screens, in the order the
// composition root registers them. The menus' and the screens' tests link their own library and
// these, never each other nor the composition root; each registers its own folder after this.
inline void RegisterPlayLayers()
{
    RegisterCoreComponents();
    RegisterAnimComponents();
    RegisterStageComponents();
    RegisterCharaComponents();
    RegisterEnemyComponents();
    RegisterBossComponents();
    RegisterMissionComponents();
    RegisterHudComponents();
}
