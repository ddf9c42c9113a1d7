#include "screens/CStaffRoll.h"

#include "mission/CSceneLoader.h"

void CStaffRoll::Term()
{
    TermScreenScene("staffroll", "staffroll");
}
