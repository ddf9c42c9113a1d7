// The short form of the hit sounds, and the small and large shakes of the game camera.
#include "chara/CChara.h"

#include "stage/CCamera.h"

void CChara::PlaySE(eSoundID id, const glm::vec3& pos, float vol, bool bSameFrameCheck)
{
    PlaySE(id, pos, vol, false, bSameFrameCheck, 5.0f, 15.0f, true);
}

void CChara::SHAKE_S()
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0, 0.125f, 0), glm::vec3(0), glm::vec3(0, 45, 0), glm::vec3(0, 0.85f, 0), 12);
}

void CChara::SHAKE_L()
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0, 0.525f, 0), glm::vec3(0), glm::vec3(0, 45, 0), glm::vec3(0, 0.9f, 0), 60);
}
