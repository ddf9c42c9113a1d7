#pragma once

// The mission flow's calls into the HUD as a whole.
namespace CGIndMissionHud
{
// Mission start: the low-life overlay follows the player again, the objective panel forgets its
// item objective.
void OnMissionStart();
// Mission end: every mission indicator is cleared at once, without its close animation.
void OnMissionEnd();
} // namespace CGIndMissionHud
