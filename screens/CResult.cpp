#include "screens/CResult.h"

#include "mission/CSceneLoader.h"

void CResult::Term()
{
    TermScreenScene("result", "result");
}
