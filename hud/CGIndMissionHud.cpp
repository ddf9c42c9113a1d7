/*
 * Passes mission start and mission end on to the separate HUD indicators through their static
 * calls.
 */
#include "hud/CGIndMissionHud.h"

#include "hud/CGIndButtonInfo.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCombatEval.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndLevelUp.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndPlayerDying.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndSkillGet.h"
#include "hud/CGIndSpItemGet.h"
#include "hud/CGIndTutorial.h"

void CGIndMissionHud::OnMissionStart()
{
    if (CGIndPlayerDying::GetInstance())
        CGIndPlayerDying::SetEnable(true);
    if (CGIndExtra::GetInstance())
        CGIndExtra::DisableCond();
}

void CGIndMissionHud::OnMissionEnd()
{
    if (CGIndPlayerGauge::GetInstance())
        CGIndPlayerGauge::Clear();
    if (CGIndPlayerDying::GetInstance())
        CGIndPlayerDying::SetEnable(false);
    CGIndLevelUp::Clear();
    CGIndExtra::Clear();
    // The banners' calls test for their instance themselves, so a banner that does not exist is
    // simply passed over.
    CGIndMissionTitle::Clear();
    CGIndMissionClear::Clear();
    CGIndFieldName::Clear();
    // These two banners have no Clear; SetEnable(false) does its work, as it also sets their step
    // to -1 and hides the base.
    CGIndEmergency::SetEnable(false);
    CGIndEnemyContact::SetEnable(false);
    CGIndCaption::ClearCaption();
    CGIndCombatEval::SetEnable(false);
    CGIndButtonInfo::Clear();
    CGIndTutorial::ClearTutorialList();
    CGIndInfoMessage::Clear();
    CGIndSkillGet::Clear();
    CGIndSpItemGet::Clear();
}
