#include "mission/CAttentionEmitter.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CFieldTrace.h"
#include "mission/CSceneCharaLink.h"
#include "stage/CCamera.h"

bool CAttentionEmitter::IsInView(const glm::vec3& pos)
{
    const CCamera* cam = CCamera::GetCamera();
    return cam && cam->m_CamPlane && CCamera::IsBoxInPlanes(*cam->m_CamPlane, pos, VIEW_BOX);
}

void CAttentionEmitter::Update()
{
    if (!m_Parent)
        return;
    const glm::vec3 base = m_Parent->GetPosition();
    const glm::vec3 p = base + m_Offset;
    if (!IsInView(p))
    {
        if (m_WaitAttention > 0.0f)
        {
            m_WaitAttention -= lib::libdef::GetDeltaTimeCount();
            if (m_WaitAttention <= 0.0f)
                m_bAttention = false;
        }
        else if (m_bAttention)
            m_WaitAttention = REARM_TIME;
        return;
    }
    if (m_bAttention)
        return;
    glm::vec3 player(0.0f);
    float roll = 0.0f;
    // the distance is the gimmick's own; the offset only places the marker
    if (!CSceneCharaLink::Get().GetPlayer(player, roll) || glm::distance(player, base) >= RANGE)
        return;
    CFieldTrace::Line("attention \"" + m_Name + "\"");
    if (ms_Create)
        ms_Create(p, m_Name);
    else
        CGIndScreenManager::CreateAttention(p, m_Name);
    m_bAttention = true;
}
