/*
 * Builds the nodes of the skill board from the skill table, refreshes them when the skill data
 * changes, and draws the lines between them. Setup has to be called repeatedly: each call builds
 * one slice of rows until m_bInit is set, and no line is drawn before that. Nodes are added in
 * table order, so a row index is also an index into m_NodeList, which the chain and line code
 * depends on. Positions are measured on a frame after the nodes were made. The lines are rebuilt
 * from the nodes' current positions on each LateUpdate while the manager is enabled.
 */
#include "menus/hub/CSkillTreeNodeManager.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndNowLoading.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNode.h"

#include <algorithm>
#include <cmath>

namespace
{
using CAT = CSkillParamData::eCATEGORY;

const CSkillParam& Table()
{
    return CGameManager::SkillParam();
}

// Turns a direction by a quarter in the board plane, giving the offset for a line's width: (1, 0,
// 0) becomes (0, 1, 0).
glm::vec3 Side(const glm::vec3& d)
{
    return glm::cross(d, glm::vec3(0.0f, 0.0f, -1.0f));
}

// A zero vector stays zero instead of being divided by its length. Two points in the same place
// then give a line without width and not invalid numbers.
glm::vec3 Normalized(const glm::vec3& v)
{
    const float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f);
}

// The slice a pass builds: a twentieth of the table, and at least one row so that a short
// table is built too.
int SliceSize(int rows)
{
    return std::max(1, rows / CSkillTreeNodeManager::INIT_DIV);
}
} // namespace

void CSkillTreeNodeManager::SetMenu(CSkillTreeMenu* menu)
{
    m_Menu = menu;
}

void CSkillTreeNodeManager::Awake()
{
    m_TemplateList.assign(NUM, engine::WeakRef<engine::GameObject>());
    for (const std::string& n : m_SkillTypeIconSpriteNames)
        m_SkillTypeIconSpriteArray.push_back(engine::Sprite::Load(n));
    for (const std::string& n : m_SkillNodeSpriteNames)
        m_SkillNodeSpriteArray.push_back(engine::Sprite::Load(n));
    const int layer = GetGameObject() ? GetGameObject()->GetLayer() : 0;
    m_ConectLineMesh.Alloc(CONNECT_TRI, CShaderManager::DEFAULT);
    m_ConectLineMesh.SetLayer(layer);
    m_ConectLineMesh.SetRenderQueue(3201);
    m_LinkLineMesh.Alloc(LINK_TRI, CShaderManager::DEFAULT);
    m_LinkLineMesh.SetLayer(layer);
    m_LinkLineMesh.SetRenderQueue(3050);
    m_NodeList.clear();
    // m_EndI is the exclusive end of the slice that Setup builds next. SliceSize gives at least 1,
    // so an empty table needs its 0 set separately.
    m_EndI = SliceSize(Table().GetNum());
    if (Table().GetNum() == 0)
        m_EndI = 0;
    if (CGIndNowLoading* loading = CGIndNowLoading::GetInstance())
        loading->SetForceDisp(true);
}

void CSkillTreeNodeManager::Start()
{
    FindTemplate();
}

// The screen switches the manager off before its first frame: the template is looked for when the
// building starts too.
void CSkillTreeNodeManager::FindTemplate()
{
    // Does nothing once a template is held, so it can be called again freely. The path is resolved
    // from the topmost parent, not from this object. If nothing is found, Create makes plain
    // objects instead.
    if (!m_NodeTemplate && !m_NodeTemplatePath.empty() && GetGameObject())
    {
        engine::Transform* root = &GetGameObject()->GetTransform();
        while (root->GetParent())
            root = root->GetParent();
        if (engine::Transform* t = root->Find(m_NodeTemplatePath))
            m_NodeTemplate = t->GetGameObject();
    }
}

// Builds one slice per call and does nothing more than a due measurement once m_bInit is set.
// Measuring comes before that check, so the last slice is still measured by a later call.
void CSkillTreeNodeManager::Setup()
{
    MeasureIfDue();
    if (m_bInit)
        return;
    FindTemplate();
    const CSkillParam& table = Table();
    const int rows = table.GetNum();
    for (; m_StartI < m_EndI && m_StartI < rows; ++m_StartI)
    {
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(m_StartI)];
        // Only top rows take a new line, 70 below the one before. A child keeps y at 0 because
        // Create adds its parent's position, which puts it on the parent's line.
        const bool top = row.m_ParentId == 0;
        float y = 0.0f;
        int side = 1;
        // Top boosts have a line counter of their own, which starts at the line of the attack
        // skills. With five top rows ahead of the first attack row, boosts go to -350, then -420.
        // This needs the attack rows to come before the boost rows in the table.
        if (row.m_Category == static_cast<int>(CAT::STATUSBOOST))
        {
            side = -1;
            if (top)
                y = -70.0f * static_cast<float>(m_AttackCategoryCnt++);
        }
        else
        {
            if (row.m_Category == static_cast<int>(CAT::ATTACK) && m_AttackCategoryCnt == 0)
                m_AttackCategoryCnt = m_Cnt;
            // Odd categories grow to the right and even ones to the left: category 3 gets +240 and
            // category 4 gets -240. As the offset is relative to the parent, each further level
            // moves another 240 outwards.
            side = row.m_Category % 2 != 0 ? 1 : -1;
            if (top)
                y = -70.0f * static_cast<float>(m_Cnt++);
        }
        m_NodeList.emplace_back(CreateNode(glm::vec3(static_cast<float>(side) * 240.0f, y, 0.0f), row, side));
    }
    if (m_EndI >= rows)
    {
        // Runs once, with the last slice. The scan stops at the first unlearned row, so i reaches
        // rows only if all are learned; an empty table counts as such.
        int i = 0;
        while (i < rows && CSkillData::_IsLearn(table.m_Param[static_cast<size_t>(i)]))
            ++i;
        if (i == rows)
            m_bSkillLeanAll = true;
        m_bInit = true;
    }
    else
        m_EndI = std::min(rows, m_EndI + SliceSize(rows));
    // Each slice moves the measurement on, to a frame later than its own.
    m_MeasureFrame = engine::Time::FrameCount();
}

void CSkillTreeNodeManager::Update()
{
    MeasureIfDue();
}

void CSkillTreeNodeManager::MeasureIfDue()
{
    // -1 means that nothing is waiting. The comparison is strict, so nodes are not measured in the
    // frame that created them.
    if (m_MeasureFrame >= 0 && engine::Time::FrameCount() > m_MeasureFrame)
        Measure();
}

void CSkillTreeNodeManager::Measure()
{
    m_MeasureFrame = -1;
    for (auto& ref : m_NodeList)
    {
        CSkillTreeNode* node = ref.Get();
        if (node == nullptr)
            continue;
        // board coordinates: the node's place under the scroll content at the starting scroll
        glm::vec3 p = node->GetGameObject()->GetTransform().GetLocalPosition();
        // The stored position lies slightly further from the origin than the transform: a y of
        // -700 is kept as -702.45. HitRect tests against this stored value. The culling index is
        // derived from it too, so both have to be set together.
        p.y += p.y * 0.0035f;
        node->m_BasePos = p;
        node->m_CullingIdx = CalcCullingIdx(glm::vec2(p));
    }
}

// The new object goes under the node content even when a parent node is given; the parent only
// supplies the starting position. With a parent at (240, -140) and pos (240, 0), the node lands at
// (480, -140).
engine::GameObject* CSkillTreeNodeManager::Create(eINDID, const glm::vec3& pos, engine::Transform* parent)
{
    engine::GameObject* content = m_NodeContent.Get();
    if (content == nullptr && GetGameObject())
        content = GetGameObject();
    if (parent == nullptr && content)
        parent = &content->GetTransform();
    engine::GameObject* go = nullptr;
    if (m_NodeTemplate)
        go = engine::GameObject::Instantiate(*m_NodeTemplate.Get(), content ? &content->GetTransform() : nullptr);
    else
        go = engine::GameObject::Create("skillnode", content ? &content->GetTransform() : nullptr);
    // A copy of an inactive template would stay hidden, so it is switched on here. CreateNode may
    // hide it again for its status.
    if (!go->IsActiveSelf())
        go->SetActive(true);
    // a direct child of the node content, placed relative to its parent node
    glm::vec3 base(0.0f);
    if (parent && content && parent != &content->GetTransform())
        base = parent->GetLocalPosition();
    go->GetTransform().SetLocalPosition(base + pos);
    // a UI copy would take its template's anchored place at the next layout
    if (engine::RectTransform* rect = go->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(glm::vec2(base + pos));
    return go;
}

CSkillTreeNode* CSkillTreeNodeManager::CreateNode(const glm::vec3& pos, const CSkillParamData& param, int ofs)
{
    // The parent is looked up among the nodes built so far, so a parent row must come before its
    // children in the table. Otherwise the content is returned and the child is placed as if it
    // had no parent.
    engine::Transform* parent = GetNodeTransform(param.m_ParentId);
    engine::GameObject* go = Create(NODE, pos, parent);
    go->SetName("skillnode_" + Table().GetFromIdx(param.m_Idx).m_NodeName);
    CSkillTreeNode* node = go->GetComponent<CSkillTreeNode>();
    if (node == nullptr)
        node = go->AddComponent<CSkillTreeNode>();
    // The text, marker and icon steps below use the cached parts, so they are looked up before any
    // of those run.
    node->FindParts();
    node->m_SkillId = param.m_Id;
    node->m_Idx = param.m_Idx;
    node->m_Offset = ofs;
    node->m_Status = static_cast<CSkillTreeNode::eNODEDISPSTATUS>(GetNodeDispStatus(param.m_Idx));
    node->m_EditStatus = CSkillTreeNode::DEFAULT;
    node->m_Category = param.m_Category;
    if (engine::Button* button = go->GetComponent<engine::Button>())
    {
        const int id = node->m_SkillId;
        // The listener holds a weak reference and the plain skill id. A click after the manager is
        // gone does nothing, and no node pointer can go stale in it.
        engine::WeakRef<CSkillTreeNodeManager> self(this);
        button->AddListener([self, id] {
            if (self)
                self->OnClick_SkillNode(id);
        });
    }
    // A skill that cannot be learned yet is hidden whole, and an unknown one shows its frame
    // without name and icon. A learned one shows both, unless its new-learn flag is still set.
    switch (node->m_Status)
    {
    case CSkillTreeNode::NOLEARNING: go->SetActive(false); break;
    case CSkillTreeNode::UNKNOWN: _SetTreeNodeText(*node, false); break;
    default: _SetTreeNodeText(*node, !CGameManager::SkillData().GetNewLearnFlag(param.m_Idx)); break;
    }
    // Must come before UpdateMotGfx below, which paints from the validity set here.
    CSkillTreeNode::UpdateNode(*node, param);
    if (node->m_NameText)
        node->m_NameText->SetText(":" + param.m_NodeName);
    if (node->m_IconImage)
        node->m_IconImage->m_Sprite = GetIconSprite(std::to_string(param.m_Category));
    node->m_bTop = param.m_ParentId == 0;
    node->UpdateMotGfx();
    return node;
}

// A skill is offered as UNKNOWN once its parent is learned or if it has none. In a chain of three
// with only the first learned, the results are LEARN, UNKNOWN and NOLEARNING.
int CSkillTreeNodeManager::GetNodeDispStatus(int skillidx) const
{
    const CSkillParamData row = Table().GetFromIdx(skillidx);
    if (CSkillData::_IsLearn(row))
        return CSkillTreeNode::LEARN;
    if (row.m_ParentId == 0 || CGameManager::SkillData().IsLearnFromIdx(row.m_ParentIdx))
        return CSkillTreeNode::UNKNOWN;
    return CSkillTreeNode::NOLEARNING;
}

// Searches the whole list. Id 0 stands for "no skill" and gives null without a search, so callers
// can pass an absent parent or link directly.
CSkillTreeNode* CSkillTreeNodeManager::GetNode(int skillId) const
{
    if (skillId == 0)
        return nullptr;
    for (const auto& ref : m_NodeList)
        if (ref && ref->m_SkillId == skillId)
            return ref.Get();
    return nullptr;
}

// Works because Setup adds exactly one entry per row, in row order. Reordering or skipping entries
// there would make this return the wrong node. Rows not built yet give null.
CSkillTreeNode* CSkillTreeNodeManager::GetNodeFromIdx(int idx) const
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeList.size()))
        return nullptr;
    return m_NodeList[static_cast<size_t>(idx)].Get();
}

// Falls back to the node content for a top row, whose parent id is 0, and gives null if there is
// no content either.
engine::Transform* CSkillTreeNodeManager::GetNodeTransform(int skillId) const
{
    if (CSkillTreeNode* node = GetNode(skillId))
        return &node->GetGameObject()->GetTransform();
    return m_NodeContent ? &m_NodeContent->GetTransform() : nullptr;
}

void CSkillTreeNodeManager::SetNodeFlag(int skillId, bool flag)
{
    // The flag is written first, because the refresh reads validity back from the skill data.
    CGameManager::SkillData().SetFlag(skillId, flag);
    UpdateTreeNode(skillId);
}

// Refreshes a node together with its chain: first the node, then its parents up to the root, then
// its children downwards. All of them are updated before the first is painted.
void CSkillTreeNodeManager::UpdateTreeNode(int skillId)
{
    CSkillTreeNode* node = GetNode(skillId);
    if (node == nullptr)
        return;
    const CSkillParam& table = Table();
    m_TmpNodes.clear();
    // Returns false only when the chain is full, which ends both walks. A row without a node
    // returns true, so the walk goes on past it. The limit also stops a chain that loops back on
    // itself, and the warning is given once per manager.
    auto visit = [&](CSkillTreeNode* n) {
        if (n == nullptr)
            return true;
        if (static_cast<int>(m_TmpNodes.size()) >= CHAIN_MAX)
        {
            if (!m_bLoggedChain)
                engine::Log::Warning("CSkillTreeNodeManager: a chain longer than " + std::to_string(CHAIN_MAX) +
                                     " nodes is cut at skill " + std::to_string(skillId));
            m_bLoggedChain = true;
            return false;
        }
        CSkillTreeNode::UpdateNode(*n, table.GetFromIdx(n->m_Idx));
        m_TmpNodes.push_back(n);
        return true;
    };
    visit(node);
    const int rows = table.GetNum();
    bool more = true;
    // An index outside the table ends the walk. The child walk starts again from the node itself
    // and is skipped if the limit was already reached.
    for (int i = table.GetFromIdx(node->m_Idx).m_ParentIdx; more && i >= 0 && i < rows;
         i = table.m_Param[static_cast<size_t>(i)].m_ParentIdx)
        more = visit(GetNodeFromIdx(i));
    for (int i = table.GetFromIdx(node->m_Idx).m_ChildIdx; more && i >= 0 && i < rows;
         i = table.m_Param[static_cast<size_t>(i)].m_ChildIdx)
        more = visit(GetNodeFromIdx(i));
    for (CSkillTreeNode* n : m_TmpNodes)
        n->UpdateMotGfx();
}

// Nodes that are not enabled keep their old state. They still pass through UpdateMotGfx, which
// returns early when the colour is unchanged.
void CSkillTreeNodeManager::UpdateTreeNodeAll()
{
    const CSkillParam& table = Table();
    for (auto& ref : m_NodeList)
        if (ref && ref->IsEnabled())
            CSkillTreeNode::UpdateNode(*ref.Get(), table.GetFromIdx(ref->m_Idx));
    for (auto& ref : m_NodeList)
        if (ref)
            ref->UpdateMotGfx();
}

void CSkillTreeNodeManager::SetLink(int baseSkillId, int linkSkillId)
{
    CSkillData& skill = CGameManager::SkillData();
    // The old target has to be read before the new link replaces it, or its marker could not be
    // corrected.
    const int old = skill.GetLinkSkillId(baseSkillId);
    skill.SetLinkSkillId(baseSkillId, linkSkillId);
    if (CSkillTreeNode* n = GetNode(old))
    {
        // Counted after the change, so the old target shows only the boosts it still has. If one
        // of two moves away it shows "01"; if the only one does, both markers go off.
        const int num = skill.GetBoostSkillLinkNum(old);
        n->ShowLink(num > 0);
        n->ShowCount(num > 0, num);
    }
    bool a = false;
    if (CSkillTreeNode* n = GetNode(baseSkillId))
    {
        // Reads the link back from the skill data instead of assuming that it was set. The markers
        // of both ends follow this result. For a link id of 0 there is no target node, and only
        // the boost's marker is switched off.
        a = skill.GetLinkSkillIdFromIdx(n->m_Idx) != 0;
        n->ShowLink(a);
    }
    if (CSkillTreeNode* n = GetNode(linkSkillId))
    {
        n->ShowLink(a);
        n->ShowCount(a, skill.GetBoostSkillLinkNum(linkSkillId));
    }
}

// LINKEDIT turns the link marker on even if no link exists yet, and makes BuildLines draw the link
// at half opacity. Going back to DEFAULT does not turn the marker off; that takes SetLink or an
// UpdateNode.
void CSkillTreeNodeManager::SetTreeNodeEditStatus(int skillId, int status)
{
    CSkillTreeNode* node = GetNode(skillId);
    if (node == nullptr)
        return;
    node->m_EditStatus = static_cast<CSkillTreeNode::eEDITSTATUS>(status);
    if (status == CSkillTreeNode::LINKEDIT)
        node->ShowLink(true);
}

void CSkillTreeNodeManager::SetTreeNodeText(int skillId, bool bEnable)
{
    if (CSkillTreeNode* node = GetNode(skillId))
        _SetTreeNodeText(*node, bEnable);
}

void CSkillTreeNodeManager::_SetTreeNodeText(CSkillTreeNode& node, bool bEnable)
{
    node.ShowNameAndIcon(bEnable);
}

// The code is the category number as text, so category 3 looks for "skill_icon_3". A sprite that
// was not loaded gives null.
std::shared_ptr<engine::Sprite> CSkillTreeNodeManager::GetIconSprite(const std::string& code) const
{
    const std::string name = "skill_icon_" + code;
    for (const auto& s : m_SkillTypeIconSpriteArray)
        if (s && s->m_Name == name)
            return s;
    return nullptr;
}

std::shared_ptr<engine::Sprite> CSkillTreeNodeManager::GetNodeSprite(const std::string& code) const
{
    for (const auto& s : m_SkillNodeSpriteArray)
        if (s && s->m_Name == code)
            return s;
    return nullptr;
}

// Packs a cell of 400 by 250 into one number, with the row in the thousands. (480, -702.45) falls
// into column 1 and row -2, giving -1999. Cutting towards zero makes the cells around the origin
// twice as wide and high as the others.
int CSkillTreeNodeManager::CalcCullingIdx(const glm::vec2& pos)
{
    return static_cast<int>(std::trunc(pos.x * 0.0025f)) + 1000 * static_cast<int>(std::trunc(pos.y * 0.004f));
}

void CSkillTreeNodeManager::OnClick_SkillNode(int skillId)
{
    if (m_Menu)
        m_Menu->OnNodeButton(skillId);
}

void CSkillTreeNodeManager::LateUpdate()
{
    if (IsEnabled())
        RenderConnectLine();
}

void CSkillTreeNodeManager::EnsureQuads(CMesh& mesh, int quads)
{
    // A quad is two triangles. At least doubling the size keeps growth rare: with room for 100
    // quads and 101 needed, 400 triangles are allocated, enough for 200. Layer and queue are read
    // before Alloc and set again after it.
    const int have = mesh.m_TriNum / 2;
    if (quads <= have)
        return;
    // more lines than the mesh holds: a mesh twice as large, same look
    const int layer = mesh.m_Layer;
    const int queue = mesh.m_Material ? mesh.m_Material->RenderQueue() : CMesh::RENDER_QUEUE;
    mesh.Alloc(std::max(quads, have * 2) * 2, mesh.m_ShaderType);
    mesh.SetLayer(layer);
    mesh.SetRenderQueue(queue);
}

// Quad q owns vertices 4q to 4q + 3: two at the start of the line in ca, two at its end in cb, so
// the colour blends along it. The index is not checked, so EnsureQuads must have made room before.
void CSkillTreeNodeManager::WriteQuad(CMesh& mesh, int q, const glm::vec3& a0, const glm::vec3& a1, const glm::vec3& b0,
                                      const glm::vec3& b1, const glm::vec4& ca, const glm::vec4& cb)
{
    const size_t v = static_cast<size_t>(4 * q);
    mesh.m_Vertices[v] = a0;
    mesh.m_Vertices[v + 1] = a1;
    mesh.m_Vertices[v + 2] = b0;
    mesh.m_Vertices[v + 3] = b1;
    mesh.m_Colors[v] = mesh.m_Colors[v + 1] = ca;
    mesh.m_Colors[v + 2] = mesh.m_Colors[v + 3] = cb;
    for (size_t i = 0; i < 4; ++i)
        mesh.m_UV[v + i] = glm::vec2(0.0f);
}

void CSkillTreeNodeManager::BuildLines()
{
    // Reset before the early return, so a board still being built reports no quads.
    m_ConnectQuads = m_LinkQuads = 0;
    MeasureIfDue();
    if (!m_bInit)
        return;
    const CSkillParam& table = Table();
    const CSkillData& skill = CGameManager::SkillData();
    const int rows = std::min(table.GetNum(), static_cast<int>(m_NodeList.size()));
    auto pos = [](CSkillTreeNode* n) { return n->GetGameObject()->GetTransform().GetPosition(); };

    // count first, so a mesh too small grows before anything is written
    int connect = 0, link = 0;
    // The conditions here must stay as wide as those of the drawing loop. The result may be too
    // high, since a line whose node or target is missing is counted but not drawn; too low would
    // write past the mesh.
    for (int i = 0; i < rows; ++i)
    {
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(i)];
        if (row.m_ParentId != 0 && skill.IsLearnFromIdx(row.m_Idx))
            ++connect;
        if (row.m_Category == static_cast<int>(CAT::STATUSBOOST) && skill.GetLinkSkillIdFromIdx(row.m_Idx) != 0)
            link += LINK_SEGMENTS;
    }
    EnsureQuads(m_ConectLineMesh, connect);
    EnsureQuads(m_LinkLineMesh, link);
    m_ConectLineMesh.Clear();
    m_LinkLineMesh.Clear();

    for (int i = 0; i < rows; ++i)
    {
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(i)];
        CSkillTreeNode* node = GetNodeFromIdx(row.m_Idx);
        if (node == nullptr)
            continue;
        if (row.m_ParentId != 0 && skill.IsLearnFromIdx(row.m_Idx))
        {
            CSkillTreeNode* parent = GetNodeFromIdx(table.GetFromIdx(row.m_ParentIdx).m_Idx);
            if (parent != nullptr)
            {
                const glm::vec3 n = pos(node), p = pos(parent);
                const glm::vec3 d = Normalized(p - n), s = Side(d);
                // The line stops 88 short of each node's centre to leave the frames free. For
                // nodes 240 apart it runs from 88 to 152, and the side offset of 1.5 each way
                // makes it 3 wide.
                const glm::vec3 p0 = n + 88.0f * d, p1 = p - 88.0f * d;
                const glm::vec4 col = node->GetColor();
                // Each end is coloured by the flag of its own skill: the child's category colour
                // if set, grey if not. When only one of the two is set, the line fades between
                // them.
                WriteQuad(m_ConectLineMesh, m_ConnectQuads++, p0 + 1.5f * s, p0 - 1.5f * s, p1 + 1.5f * s,
                          p1 - 1.5f * s, skill._GetFlag(row.m_Idx) ? col : CSkillTreeNode::GREY,
                          skill._GetFlag(row.m_ParentIdx) ? col : CSkillTreeNode::GREY);
            }
        }
        const int linkId =
            row.m_Category == static_cast<int>(CAT::STATUSBOOST) ? skill.GetLinkSkillIdFromIdx(row.m_Idx) : 0;
        if (linkId == 0)
            continue;
        const int targetIdx = table.FindIdx(linkId);
        CSkillTreeNode* target = GetNodeFromIdx(targetIdx);
        if (targetIdx < 0 || target == nullptr)
        {
            // a slot naming a skill the table lacks: no line, said once
            if (m_LoggedLinkIds.insert(linkId).second)
                engine::Log::Warning("CSkillTreeNodeManager: skill " + std::to_string(row.m_Id) +
                                     " is linked to skill " + std::to_string(linkId) + ", which the table lacks");
            continue;
        }
        // Both ends start 20 below the node centres, and the middle point lies 64 below the
        // halfway mark, so the curve hangs down. Ends at (0, -20) and (240, -20) give a middle
        // point of (120, -84).
        const glm::vec3 a0 = pos(node) - glm::vec3(0.0f, 20.0f, 0.0f);
        const glm::vec3 a2 = pos(target) - glm::vec3(0.0f, 20.0f, 0.0f);
        const glm::vec3 a1 = a0 + 0.5f * (a2 - a0) - glm::vec3(0.0f, 64.0f, 0.0f);
        const glm::vec4 col(0.9f, 0.9f, 0.9f, node->m_EditStatus == CSkillTreeNode::LINKEDIT ? 0.5f : 1.0f);
        glm::vec3 prev = a0;
        // Each piece begins where the one before ended, so the curve has no gaps. The number of
        // pieces must equal the LINK_SEGMENTS added per link in the counting loop.
        for (int k = 1; k <= LINK_SEGMENTS; ++k)
        {
            const glm::vec3 q = lib::libdef::BSPLINE(a0, a1, a2, static_cast<float>(k) / LINK_SEGMENTS);
            const glm::vec3 s = Side(Normalized(q - prev));
            WriteQuad(m_LinkLineMesh, m_LinkQuads++, prev + 0.85f * s, prev - 0.85f * s, q + 0.85f * s, q - 0.85f * s,
                      col, col);
            prev = q;
        }
    }
}

void CSkillTreeNodeManager::RenderConnectLine()
{
    if (!m_bInit)
        return;
    // The meshes are refilled before they are rendered, so both show the flags, links and node
    // positions of this frame.
    BuildLines();
    m_ConectLineMesh.Render();
    m_LinkLineMesh.Render();
}
