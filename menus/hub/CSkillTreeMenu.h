#pragma once

#include "core/Singleton.h"
#include "core/data/CCharaData.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"
#include "stage/CMesh.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CameraComponent;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
} // namespace engine
class CPanuScroller;
class CSkillTreeNode;
class CSkillTreeNodeManager;

// The skill tree screen: the level policy page it opens on, with the status panel (stats of the
// current preset and policy, capacity, preset number, the weapons of the current weapon set) and
// the tutorials; it cannot be left while the current preset costs more than the capacity, and its
// exit saves when something saved changed. Its scene "skilltreemenu" has a root object of the same
// name. The board view lives here too: two zoom levels (the node content's depth), glides that
// bring a node to the middle of the view, and the scroll centre the drag scroller moves, clamped
// to its bounds.
class CSkillTreeMenu : public lib::Singleton<CSkillTreeMenu>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        DEMO = 300,
        REMOVELINK = 301,
        REMOVEALLLINK = 302,
        NEWSKILLGET = 303,
        CAPAOVER = 304,
        REMOVEALLLINK2 = 305,
        COPY = 306,
        NODEBUTTON = 307,
    };
    enum eMENUTYPE : int
    {
        SET = 0,
        LVPOLICY = 1,
    };
    enum ePANEL : int
    {
        P_COMMON = 0,
        P_STATUS,
        P_MODE,
        P_BUTTON,
        P_CHIP,
        P_NODEBUTTON,
        P_CONTENT,
        P_NUM,
    };
    // Slots of the button bar, in binding order.
    enum eBUTTON : int
    {
        BTN_ZOOMIN = 0,
        BTN_ZOOMOUT,
        BTN_COPY,
        BTN_REMOVELINK,
        BTN_JOURNAL,
        BTN_BACK,
        BTN_NUM,
    };
    // Slots of the status panel's texts, in binding order.
    enum eSTATUSTEXT : int
    {
        LIST_TITLE_0 = 0,
        LIST_TITLE_3 = 3,
        LV_TEXT = 4,
        LV_NO_TEXT = 12,
        NEXT_NO_TEXT,
        HP_NO_TEXT,
        ATK_NO_TEXT,
        DEF_NO_TEXT,
        TEC_NO_TEXT,
        LUC_NO_TEXT,
        MIN_NO_TEXT,
        HP_PLUS = 20,
        STATUE_PLUS_0 = 26,
        STATUE_NO_TEXT_0 = 36,
        SKILL_SLOT_NO0 = 46,
        SKILL_SLOT_NO1,
        SKILL_CAPA_NO0,
        SKILL_CAPA_NO1,
        SKILL_WAP_LEFT,
        SKILL_WAP_RIGHT,
        SKILL_WAP_LEFT_WEP,
        SKILL_WAP_RIGHT_WEP,
        INFO_TEXT,
        BUTTON_INFO_TEXT,
        INFO_TEXT_SKILLTREE,
        STATUS_TEXT_NUM,
    };
    static constexpr int POLICY_NUM = 5;
    static constexpr glm::vec4 CAPAOVER_COLOR{1.0f, 0.33f, 0.33f, 1.0f};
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

    // Keys and a pad on the board: while the highlight is on a node, the directions walk to the
    // nearest shown node that way over the whole board, in view or not, and glide the view to it;
    // cancel takes the highlight to the button bar. True when this frame's input was used.
    bool UpdatePadBoard();
    // The shown node nearest from `from` in direction dir (board axes, y up), or null.
    CSkillTreeNode* NearestNode(const CSkillTreeNode& from, const glm::vec2& dir) const;
    // The shown node nearest the middle of the view, or null.
    CSkillTreeNode* NodeAtViewCentre() const;
    CPadNavigator& GetPadNavigator() { return m_PadNavi; }
    engine::GameObject* GetBoardCursor() const { return m_BoardCursor.Get(); }

    // Board page.
    void OnClick_SkillNodeButton0();
    void OnClick_SkillNodeButton1();
    void OnClick_SkillNoddeButton2();
    void OnClick_SkillNoddeButton3();
    void OnClick_SkillNoddeButton4();
    void OnClick_RemoveLink();
    void OnClick_Copy();
    bool UpdateCamModeNormal();
    bool UpdateCamModeZoomOut();
    void SetSkillSwitch(bool bLink);
    void SkillLinkSetup();
    bool SetLinkSkill();
    bool IsNewSkillGet() const;
    // The attack skill a new link starts at, by the current weapon combination.
    static int DefaultLinkTarget();
    // The nearest ancestor that switching skillId on would switch on although it cannot be learned
    // yet; 0 when there is none.
    int FindUnlearnableAncestor(int skillId) const;

    // Shell.
    void OnClick_Back();
    void OnClick_Journal();
    void OnClick_ZoomIn();
    void OnClick_ZoomOut();
    bool IsCapaOver() const;
    bool CheckTutorial();
    void SetButtonInteractable(bool zoomIn, bool zoomOut, bool copy, bool removeLink, bool journal);
    // Level policy page.
    void OnClick_BrainButton(int n);
    void LVPOLICY_UpdateBrain();
    // Status panel, help and the preset and weapon-set arrows.
    void UpdateCharactorParameter();
    void UpdateSkillHelp();
    void SetHelp(const std::string& help);
    void OnClick_SlotButton(int n);
    void UpdateSkillDataSlot(int add);
    void OnClick_WeaponSlotButton();
    void ChangeEquipSlot();
    std::shared_ptr<engine::Sprite> GetWeaponCategoryIconSprite(int category) const;
    std::shared_ptr<engine::Sprite> GetStatusIconSprite(const std::string& code) const;

    // State, for the trace and tests.
    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    eMENUTYPE GetMenuType() const { return m_MenuType; }
    bool IsDirty() const { return m_bDirty; }
    int GetTmpLvPolicyNo() const { return m_TmpLvPolicyNo; }
    engine::Text* GetStatusText(int slot) const;
    engine::Text* GetButtonText(int slot) const;
    engine::Text* GetNodeButtonText(int slot) const
    {
        return slot >= 0 && static_cast<size_t>(slot) < m_NodeButtonText.size()
                   ? m_NodeButtonText[static_cast<size_t>(slot)].Get()
                   : nullptr;
    }
    engine::Button* GetBarButton(int slot) const;
    engine::Button* GetStatusButton(int n) const; // preset left, right, weapon set left, right
    engine::Button* GetBrainButton(int n) const;
    engine::Image* GetBrainMark(int n) const;
    engine::GameObject* GetBaseObject(ePANEL p) const;
    engine::CanvasGroup* GetInputGroup(ePANEL p) const;
    bool IsInputOn(ePANEL p) const;

    // Sprite names of the scene file.
    std::vector<std::string> m_StatusIconSpriteNames, m_WeaponCategoryIconSpriteNames;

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

    float m_NewSkillCounter = 0.0f;
    int m_NewSkillGetId = 0;
    int m_NewSkillGetIdx = 0;
    float m_NewSkillDemoTime = 0.0f;
    bool m_bCopyAttackSkill = false, m_bCopyBoostSkill = false, m_bCopyOtherSkill = false;
    int m_DstSkillSlotNo = 0;
    bool m_bDirty = false;
    bool bTutorialBoostSkillSet = false;
    bool m_bTutorialSkillBoost = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AwakeComponent();
    void InitMotGfx();
    void SetStep(int step, int subStep = 0);
    void SetSubStep(int subStep, int innerStep = 0);
    void Step_DEMO();
    void Step_INIT();
    void Step_MAIN();
    void Step_EXIT();
    void SyncScroll();
    void PlaceBoardCursor(float scale);
    void SET_SubStep_CAPAOVER();
    void SET_Update();
    void SET_SubStep_INIT();
    void SET_SubStep_MAIN();
    void SET_SubStep_NODEBUTTON();
    void SET_SubStep_REMOVELINK();
    void SET_SubStep_COPY();
    void SET_SubStep_NEWSKILL();
    void SET_SubStep_NEWSKILL_Exit();
    void OnClick_SkillNodeButton_Common();
    void SetNodeInput(bool on);
    // Keys and a pad go on from that node once it can be pressed (after a glide to it).
    void PadFirstOnNode(int skillId);
    void SetZoomTexts(int zoomIn, int zoomOut);
    void ZoomIn();
    std::string CopyConfirmTitle() const;
    std::string CopyConfirmBody() const;
    void CopyPreset();
    void LVPOLICY_Update();
    void LVPOLICY_SubStep_INIT();
    void LVPOLICY_SubStep_MAIN();
    void LVPOLICY_SubStep_EXIT();
    void SetInput(ePANEL p, bool on);
    void SetScrollInput(bool on);
    void Trigger(ePANEL p, const char* name);
    bool IsAnimEnd(ePANEL p) const;
    void ShowHelpText(bool skilltree, bool info);
    bool IsPadActive() const;

    int m_Step = DEMO;
    int m_SubStep = 0;
    int m_InnerStep = 0;
    eMENUTYPE m_MenuType = SET;
    int m_TmpLvPolicyNo = -1;
    bool m_bOpenInit = false;
    CCharaData m_TmpCharaData;
    std::vector<int> m_TmpLeanCondMissionIdList;
    std::array<engine::WeakRef<engine::GameObject>, P_NUM> m_Base;
    std::array<engine::WeakRef<engine::Animator>, P_NUM> m_Animator;
    std::array<engine::WeakRef<engine::CanvasGroup>, P_NUM> m_InputGroup;
    engine::WeakRef<engine::CanvasGroup> m_NodeInputGroup;
    std::vector<engine::WeakRef<engine::Text>> m_StatusText, m_ButtonText, m_ModeText, m_NodeButtonText;
    engine::WeakRef<engine::Text> m_TitleText;
    std::vector<engine::WeakRef<engine::Image>> m_StatusImage, m_ModeImage;
    std::array<engine::WeakRef<engine::Button>, BTN_NUM> m_BarButton;
    std::array<engine::WeakRef<engine::Button>, 4> m_StatusButton;
    std::array<engine::WeakRef<engine::Button>, POLICY_NUM> m_BrainButton;
    std::array<engine::WeakRef<engine::Button>, 4> m_NodeButton;
    engine::WeakRef<engine::GameObject> m_AddWindow;
    engine::WeakRef<engine::CameraComponent> m_LineCamera;
    engine::WeakRef<engine::GameObject> m_BoardCursor;
    std::vector<std::shared_ptr<engine::Sprite>> m_StatusIconSpriteArray, m_WeaponCategoryIconSpriteArray;
    CPadNavigator m_PadNavi;
    engine::WeakRef<engine::GameObject> m_NodeContent;
    engine::WeakRef<CPanuScroller> m_Scroller;
    engine::WeakRef<engine::RectTransform> m_ContentRect;
    engine::WeakRef<CSkillTreeNodeManager> m_TreeNodeManager;
};
