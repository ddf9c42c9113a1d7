#pragma once

#include "core/data/CSkillParam.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CMesh.h"

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
struct Sprite;
class Transform;
} // namespace engine
class CSkillTreeMenu;
class CSkillTreeNode;

// The skill board: one node per skill-table row, built a slice a frame when the screen opens,
// laid out as chains hanging off two columns, with the parent lines and the boosts' link lines
// drawn every frame. It keeps nothing of its own: all it shows comes from the table and the
// current preset, and it is built anew at each visit. Nodes are children of the screen's node
// content object, so they scroll and zoom with it.
class CSkillTreeNodeManager : public engine::Cloneable<CSkillTreeNodeManager>
{
public:
    enum eINDID : int
    {
        NODE = 0,
        NUM = 1,
    };
    static constexpr int INIT_DIV = 20;
    static constexpr int CHAIN_MAX = 100;
    static constexpr int CONNECT_TRI = 1024;
    static constexpr int LINK_TRI = 3000;
    static constexpr int LINK_SEGMENTS = 9;

    std::vector<engine::WeakRef<CSkillTreeNode>> m_NodeList;
    CMesh m_ConectLineMesh;
    CMesh m_LinkLineMesh;
    bool m_bSkillLeanAll = false;
    bool m_bInit = false;
    int m_StartI = 0;
    int m_EndI = 0;
    int m_Cnt = 0;
    int m_AttackCategoryCnt = 0;

    // Scene settings: the node template's path (under the scene root) and the sprite names.
    std::string m_NodeTemplatePath;
    std::vector<std::string> m_SkillTypeIconSpriteNames, m_SkillNodeSpriteNames;

    void SetMenu(CSkillTreeMenu* menu);
    void SetEnable(bool enable) { SetEnabled(enable); }
    // The object the nodes are children of, and the copied node (the screen binds both).
    void SetNodeContent(engine::GameObject* content) { m_NodeContent = content; }
    void SetNodeTemplate(engine::GameObject* templ) { m_NodeTemplate = templ; }

    // One building pass: a slice of rows; the node positions are measured a frame later (by the
    // next pass, the manager's update or the next line building, whichever comes first).
    void Setup();
    void MeasureIfDue();
    CSkillTreeNode* GetNode(int skillId) const;
    CSkillTreeNode* GetNodeFromIdx(int idx) const;
    engine::Transform* GetNodeTransform(int skillId) const;
    void SetNodeFlag(int skillId, bool flag);
    void UpdateTreeNode(int skillId);
    void UpdateTreeNodeAll();
    void SetLink(int baseSkillId, int linkSkillId);
    void SetTreeNodeEditStatus(int skillId, int status);
    void SetTreeNodeText(int skillId, bool bEnable);
    static void _SetTreeNodeText(CSkillTreeNode& node, bool bEnable);
    void SetTreeNodeTextVisibility(bool) {}
    engine::GameObject* Create(eINDID id, const glm::vec3& pos, engine::Transform* parent);
    CSkillTreeNode* CreateNode(const glm::vec3& pos, const CSkillParamData& param, int ofs);
    int GetNodeDispStatus(int skillidx) const;
    std::shared_ptr<engine::Sprite> GetIconSprite(const std::string& code) const;
    std::shared_ptr<engine::Sprite> GetNodeSprite(const std::string& code) const;
    static int CalcCullingIdx(const glm::vec2& pos);
    void OnClick_SkillNode(int skillId);
    // Rebuilds both line meshes from the nodes' world positions; Render also draws them.
    void BuildLines();
    void RenderConnectLine();
    // Quads written by the last BuildLines.
    int GetConnectQuadNum() const { return m_ConnectQuads; }
    int GetLinkQuadNum() const { return m_LinkQuads; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Measure();
    void FindTemplate();
    static void EnsureQuads(CMesh& mesh, int quads);
    static void WriteQuad(CMesh& mesh, int q, const glm::vec3& a0, const glm::vec3& a1, const glm::vec3& b0,
                          const glm::vec3& b1, const glm::vec4& ca, const glm::vec4& cb);

    engine::WeakRef<CSkillTreeMenu> m_Menu;
    engine::WeakRef<engine::GameObject> m_NodeContent, m_NodeTemplate;
    std::vector<engine::WeakRef<engine::GameObject>> m_TemplateList;
    std::vector<std::shared_ptr<engine::Sprite>> m_SkillTypeIconSpriteArray, m_SkillNodeSpriteArray;
    std::vector<CSkillTreeNode*> m_TmpNodes;
    std::set<int> m_LoggedLinkIds;
    bool m_bLoggedChain = false;
    int64_t m_MeasureFrame = -1; // frame after which the built nodes are measured
    int m_ConnectQuads = 0;
    int m_LinkQuads = 0;
};
