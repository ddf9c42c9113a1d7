#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "stage/CMesh.h"

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
class RectTransform;
} // namespace engine
class CPanuScroller;
class CSkillTreeNodeManager;

// The skill tree screen. Its scene "skilltreemenu" has a root object of the same name.
// The board view lives here: two zoom levels (the node content's depth), glides that bring a node
// to the middle of the view, and the scroll centre the drag scroller moves, clamped to its bounds.
class CSkillTreeMenu : public lib::Singleton<CSkillTreeMenu>
{
public:
    enum eCAMMODE : int
    {
        NORMAL = 0,
        ZOOMOUT = 1,
    };
    enum eCURSORMOVETYPE : int
    {
        PAD = 0,
        ANIM = 1,
    };
    enum eMODE : int
    {
        ONOFF = 0,
        LINK = 1,
    };
    static constexpr float NORMAL_DEPTH = 500.0f;
    static constexpr float ZOOMOUT_DEPTH = 3500.0f;
    static constexpr float ZOOM_TIME = 16.0f;
    static constexpr glm::vec2 CURSOR_LIMIT{3.0f, 1.8f};
    static constexpr glm::vec4 UNKNOWN_NORMAL{0.59f, 0.59f, 0.59f, 0.5f};
    static constexpr glm::vec4 UNKNOWN_ZOOMOUT{0.59f, 0.59f, 0.59f, 0.3f};
    static constexpr glm::vec4 EDIT_LINK_COLOR{1.0f, 0.35f, 0.35f, 1.0f};

    // The colour of nodes shown without their name (unlearned, parent learned); follows the zoom.
    static inline glm::vec4 m_UnknownNodeColor = UNKNOWN_NORMAL;

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // The board's parts: the node content (its depth is the zoom), the scroller and the scroll
    // content, whose width fixes where the board starts.
    void BindBoard(engine::GameObject* nodeContent, CPanuScroller* scroller, engine::RectTransform* content,
                   CSkillTreeNodeManager* manager);

    // View.
    float BaseScrollOffset() const;
    void SetCamMode(int mode);
    void _SetZoomCameraAnim(bool bOut);
    void SetZoomCameraAnim(bool bOut, bool bFix);
    void SetCursorMoveAnim(int skillId, bool bLink, float time);
    bool AnimUpdate();
    void ClearAnim();
    void AddPos(const glm::vec3& pos);
    void UpdateTreeNodeScroll();
    // The line from the boost being linked to the middle of the view, while linking.
    void RenderEditSkillLinkLine();
    void BuildEditSkillLinkLine();

    // A node was touched.
    void OnNodeButton(int skillId);

    eCAMMODE m_CamMode = ZOOMOUT;
    eCURSORMOVETYPE m_CursorMoveType = PAD;
    eMODE m_Mode = ONOFF;
    float m_AnimTime = 0.0f;
    float m_AnimTimeMax = 0.0f;
    glm::vec3 m_TreeNodeAnimStartPos{0.0f}, m_TreeNodeAnimEndPos{0.0f};
    glm::vec3 m_BgAnimStartPos{0.0f}, m_BgAnimEndPos{0.0f};
    glm::vec3 m_ScrollCenter{0.0f};
    float m_DefTreeNodePosZ = 0.0f;
    glm::vec3 m_Center{0.0f, 0.0f, -2.5f};
    glm::vec3 m_Cursor{0.0f, 0.0f, -2.5f};
    int m_CurrentSkillId = 0;
    int m_CurrentLinkSkillId = 0;
    CMesh m_EditLinkLineMesh;

    CSkillTreeNodeManager* GetNodeManager() const { return m_TreeNodeManager.Get(); }
    engine::GameObject* GetNodeContent() const { return m_NodeContent.Get(); }
    CPanuScroller* GetScroller() const { return m_Scroller.Get(); }

    void OnDestroy() override { ClearInstance(); }

private:
    engine::WeakRef<engine::GameObject> m_NodeContent;
    engine::WeakRef<CPanuScroller> m_Scroller;
    engine::WeakRef<engine::RectTransform> m_ContentRect;
    engine::WeakRef<CSkillTreeNodeManager> m_TreeNodeManager;
};
