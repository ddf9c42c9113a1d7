/*
 * Keeps the look of one skill board node in step with the skill data. FindParts caches the child
 * parts, and the other methods skip those it did not find, so it has to run first. UpdateNode then
 * sets the markers, stores validity in m_IsValid and resets m_Color. UpdateMotGfx turns validity
 * and status into a frame colour, and remembers it in m_Color so that an unchanged node is not
 * painted again.
 */
#include "menus/hub/CSkillTreeNode.h"

#include "core/CGameManager.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/hub/CSkillTreeMenu.h"

namespace
{
// Looks at direct children only and returns the first with that name, or null.
engine::GameObject* Child(engine::GameObject* go, const char* name)
{
    for (engine::Transform* t : go->GetTransform().GetChildren())
        if (t->GetGameObject()->GetName() == name)
            return t->GetGameObject();
    return nullptr;
}

void SetShown(engine::GameObject* go, bool show)
{
    if (go != nullptr && go->IsActiveSelf() != show)
        go->SetActive(show);
}

using CAT = CSkillParamData::eCATEGORY;
} // namespace

const std::array<glm::vec4, 8> CSkillTreeNode::m_NodeColors{{
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.29f, 0.47f, 1.0f, 1.0f},
    {0.29f, 0.47f, 1.0f, 1.0f},
    {1.0f, 0.27f, 0.27f, 1.0f},
    {0.29f, 0.8f, 0.29f, 1.0f},
    {0.98f, 0.94f, 0.15f, 1.0f},
    {0.98f, 0.72f, 0.15f, 1.0f},
    {0.7f, 0.29f, 0.8f, 1.0f},
}};

void CSkillTreeNode::FindParts()
{
    engine::GameObject* go = GetGameObject();
    if (go == nullptr)
        return;
    m_NameObject = Child(go, "name");
    m_IconObject = Child(go, "icon");
    if (engine::GameObject* c = Child(go, "point"))
        m_PointText = c->GetComponent<engine::Text>();
    if (m_NameObject)
        m_NameText = m_NameObject->GetComponent<engine::Text>();
    if (m_IconObject)
        m_IconImage = m_IconObject->GetComponent<engine::Image>();
    if (engine::GameObject* c = Child(go, "node"))
        m_NodeImage = c->GetComponent<engine::Image>();
    m_PointTs = Child(go, "point_bg");
    m_LinkTs = Child(go, "link");
}

// A category outside the table falls back to the first colour, white.
glm::vec4 CSkillTreeNode::GetColor() const
{
    return m_Category >= 0 && m_Category < static_cast<int>(m_NodeColors.size())
               ? m_NodeColors[static_cast<size_t>(m_Category)]
               : m_NodeColors[0];
}

void CSkillTreeNode::ShowCount(bool show, int count)
{
    SetShown(m_PointTs.Get(), show);
    if (m_PointText)
    {
        SetShown(m_PointText->GetGameObject(), show);
        if (show)
            m_PointText->SetText(engine::Format("{0:D2}", {count}));
    }
}

void CSkillTreeNode::ShowLink(bool show)
{
    SetShown(m_LinkTs.Get(), show);
}

bool CSkillTreeNode::IsCountShown() const
{
    return m_PointTs && m_PointTs->IsActiveSelf();
}

bool CSkillTreeNode::IsLinkShown() const
{
    return m_LinkTs && m_LinkTs->IsActiveSelf();
}

void CSkillTreeNode::ShowNameAndIcon(bool show)
{
    SetShown(m_NameObject.Get(), show);
    SetShown(m_IconObject.Get(), show);
}

void CSkillTreeNode::UpdateNode(CSkillTreeNode& node, const CSkillParamData& param)
{
    const CSkillData& skill = CGameManager::SkillData();
    bool linked = false;
    int count = 0;
    // A boost is linked when it names a target; an attack skill is linked when at least one boost
    // points to it. Only the attack skill shows a number, so three boosts give "03".
    if (param.m_Category == static_cast<int>(CAT::STATUSBOOST))
        linked = skill.GetLinkSkillIdFromIdx(param.m_Idx) != 0;
    else if (param.m_Type == CSkillParamData::ATTACK)
    {
        count = skill.GetBoostSkillLinkNum(param.m_Id);
        linked = count > 0;
    }
    const bool showCount = linked && param.m_Type == CSkillParamData::ATTACK;
    SetShown(node.m_PointTs.Get(), showCount);
    if (node.m_PointText)
        SetShown(node.m_PointText->GetGameObject(), showCount);
    if (linked && node.m_PointText)
        node.m_PointText->SetText(engine::Format("{0:D2}", {count}));
    node.ShowLink(linked);
    node.m_IsValid = skill.IsValidFromIdx(node.m_Idx);
    // The zero alpha matches neither GREY nor a category colour, which makes the following
    // UpdateMotGfx paint even if the state is the same.
    node.m_Color = glm::vec4(0.0f);
}

void CSkillTreeNode::UpdateMotGfx()
{
    // Validity goes first: a valid node takes its category colour whatever its status. Of the
    // others, UNKNOWN has its own colour and the rest are grey.
    glm::vec4 target = GREY;
    if (m_IsValid)
        target = GetColor();
    else if (m_Status == UNKNOWN)
        target = CSkillTreeMenu::m_UnknownNodeColor;
    if (target == m_Color)
        return;
    if (m_NodeImage)
        m_NodeImage->SetColor(target);
    m_Color = target;
}

// The box is centred on m_BasePos, and scale changes its size but not its centre. At scale 0.5 it
// reaches 57.5 to each side and 20 up and down; a point exactly on the edge is outside.
bool CSkillTreeNode::HitRect(const glm::vec2& tgtPos, float scale) const
{
    return m_BasePos.x - 115.0f * scale < tgtPos.x && tgtPos.x < m_BasePos.x + 115.0f * scale &&
           m_BasePos.y - 40.0f * scale < tgtPos.y && tgtPos.y < m_BasePos.y + 40.0f * scale;
}
