#include "menus/hub/CSkillTreeMenu.h"

#include "anim/CMotGfxCore.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/CPanuComponents.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"
#include "mission/CSceneLoader.h"

#include <algorithm>

void CSkillTreeMenu::Term()
{
    TermScreenScene("skilltreemenu", "skilltreemenu");
}

void CSkillTreeMenu::BindBoard(engine::GameObject* nodeContent, CPanuScroller* scroller, engine::RectTransform* content,
                               CSkillTreeNodeManager* manager)
{
    m_NodeContent = nodeContent;
    m_Scroller = scroller;
    m_ContentRect = content;
    m_TreeNodeManager = manager;
    if (nodeContent)
        m_DefTreeNodePosZ = nodeContent->GetTransform().GetLocalPosition().z;
    if (manager)
    {
        manager->SetMenu(this);
        manager->SetNodeContent(nodeContent);
    }
}

float CSkillTreeMenu::BaseScrollOffset() const
{
    return m_ContentRect ? -0.5f * m_ContentRect->GetSize().x : 0.0f;
}

void CSkillTreeMenu::SetCamMode(int mode)
{
    m_CamMode = static_cast<eCAMMODE>(mode);
    m_UnknownNodeColor = mode == NORMAL ? UNKNOWN_NORMAL : UNKNOWN_ZOOMOUT;
}

void CSkillTreeMenu::_SetZoomCameraAnim(bool bOut)
{
    const glm::vec3 p = m_NodeContent ? m_NodeContent->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
    m_TreeNodeAnimStartPos = p;
    m_TreeNodeAnimEndPos = glm::vec3(p.x, p.y, m_DefTreeNodePosZ + (bOut ? ZOOMOUT_DEPTH : NORMAL_DEPTH));
}

void CSkillTreeMenu::SetZoomCameraAnim(bool bOut, bool bFix)
{
    _SetZoomCameraAnim(bOut);
    m_BgAnimStartPos = m_BgAnimEndPos = m_ScrollCenter;
    if (bFix)
    {
        m_TreeNodeAnimStartPos = m_TreeNodeAnimEndPos;
        if (m_NodeContent)
            m_NodeContent->GetTransform().SetLocalPosition(m_TreeNodeAnimEndPos);
        return;
    }
    m_AnimTime = 0.0f;
    m_AnimTimeMax = ZOOM_TIME;
    m_CursorMoveType = ANIM;
}

void CSkillTreeMenu::SetCursorMoveAnim(int skillId, bool bLink, float time)
{
    CSkillTreeNode* node = m_TreeNodeManager ? m_TreeNodeManager->GetNode(skillId) : nullptr;
    m_BgAnimStartPos = m_ScrollCenter;
    if (node != nullptr)
    {
        m_BgAnimEndPos = glm::vec3(-node->m_BasePos.x, -node->m_BasePos.y, m_ScrollCenter.z);
        if (bLink)
            m_BgAnimEndPos.y = CMotGfxCore::ms_BaseScale * 18.0f - node->m_BasePos.y;
    }
    else
        m_BgAnimEndPos = m_ScrollCenter; // no node: the view stays, the zoom still returns
    _SetZoomCameraAnim(false);
    m_AnimTime = 0.0f;
    m_AnimTimeMax = time;
    m_CursorMoveType = ANIM;
}

bool CSkillTreeMenu::AnimUpdate()
{
    bool end = false;
    m_AnimTime += lib::libdef::GetDeltaTimeCount();
    if (m_AnimTime >= m_AnimTimeMax)
    {
        m_AnimTime = m_AnimTimeMax;
        m_CursorMoveType = PAD;
        m_TreeNodeAnimStartPos = m_TreeNodeAnimEndPos;
        m_BgAnimStartPos = m_BgAnimEndPos;
        end = true;
    }
    if (m_NodeContent)
        m_NodeContent->GetTransform().SetLocalPosition(
            lib::libdef::InterBrk(m_TreeNodeAnimStartPos, m_TreeNodeAnimEndPos, m_AnimTime, m_AnimTimeMax));
    m_ScrollCenter = lib::libdef::InterBrk(m_BgAnimStartPos, m_BgAnimEndPos, m_AnimTime, m_AnimTimeMax);
    return end;
}

void CSkillTreeMenu::ClearAnim()
{
    m_CursorMoveType = PAD;
    m_AnimTime = m_AnimTimeMax;
    m_TreeNodeAnimStartPos = m_TreeNodeAnimEndPos;
    m_BgAnimStartPos = m_BgAnimEndPos;
}

void CSkillTreeMenu::AddPos(const glm::vec3& pos)
{
    m_ScrollCenter += pos;
    if (CPanuScroller* s = m_Scroller.Get())
    {
        m_ScrollCenter.x = std::clamp(m_ScrollCenter.x, s->Min.x, std::max(s->Min.x, s->Max.x));
        m_ScrollCenter.y = std::clamp(m_ScrollCenter.y, s->Min.y, std::max(s->Min.y, s->Max.y));
    }
}

void CSkillTreeMenu::UpdateTreeNodeScroll()
{
    glm::vec3 step(0.0f);
    for (int a = 0; a < 2; ++a)
    {
        const float lim = CURSOR_LIMIT[a];
        if (m_Cursor[a] < -lim)
        {
            step[a] = m_Cursor[a] + lim;
            m_Cursor[a] = -lim;
        }
        else if (m_Cursor[a] > lim)
        {
            step[a] = m_Cursor[a] - lim;
            m_Cursor[a] = lim;
        }
    }
    AddPos(step);
}

void CSkillTreeMenu::BuildEditSkillLinkLine()
{
    if (m_EditLinkLineMesh.m_TriNum == 0)
    {
        m_EditLinkLineMesh.Alloc(20, CShaderManager::DEFAULT);
        m_EditLinkLineMesh.SetLayer(11);
        m_EditLinkLineMesh.SetRenderQueue(3201);
    }
    m_EditLinkLineMesh.Clear();
    const CSkillParamData row = CGameManager::SkillParam().Get(m_CurrentLinkSkillId);
    CSkillTreeNode* node = m_TreeNodeManager ? m_TreeNodeManager->GetNodeFromIdx(row.m_Idx) : nullptr;
    if (row.m_Id < 0 || node == nullptr)
        return;
    const glm::vec3 s = node->GetGameObject()->GetTransform().GetPosition();
    const glm::vec3 a0 = s - glm::vec3(0.0f, 20.0f, 0.0f);
    const glm::vec3 a2(0.0f, 0.0f, s.z);
    const glm::vec3 a1 = a0 + 0.5f * (a2 - a0) - glm::vec3(0.0f, 64.0f, 0.0f);
    glm::vec3 prev = a0;
    for (int i = 1; i <= CSkillTreeNodeManager::LINK_SEGMENTS; ++i)
    {
        const glm::vec3 q = lib::libdef::BSPLINE(a0, a1, a2, static_cast<float>(i) / 9.0f);
        const glm::vec3 d = q - prev;
        const float len = glm::length(d);
        const glm::vec3 side = glm::cross(len > 0.0f ? d / len : d, glm::vec3(0.0f, 0.0f, -1.0f));
        const size_t v = static_cast<size_t>(4 * (i - 1));
        const glm::vec3 pts[4] = {prev + 0.85f * side, prev - 0.85f * side, q + 0.85f * side, q - 0.85f * side};
        for (size_t k = 0; k < 4; ++k)
        {
            m_EditLinkLineMesh.m_Vertices[v + k] = pts[k];
            m_EditLinkLineMesh.m_Colors[v + k] = EDIT_LINK_COLOR;
            m_EditLinkLineMesh.m_UV[v + k] = glm::vec2(0.0f);
        }
        prev = q;
    }
}

void CSkillTreeMenu::RenderEditSkillLinkLine()
{
    if (m_Mode != LINK)
        return;
    BuildEditSkillLinkLine();
    m_EditLinkLineMesh.Render();
}

void CSkillTreeMenu::OnNodeButton(int skillId)
{
    m_CurrentSkillId = skillId;
}
