#include "mission/CDemo.h"

#include "mission/CSceneLoader.h"

void CDemo::Term()
{
    TermScreenScene("demo", m_CurrentDemoName);
}
