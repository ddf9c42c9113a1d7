#include "screens/CMissionFaild.h"

#include "mission/CSceneLoader.h"

void CMissionFaild::Term()
{
    TermScreenScene("missionfaild", "missionfaild");
}
