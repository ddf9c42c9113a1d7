/*
 * Runs the skill tree screen as a state machine of step, sub-step and inner step. Awake finds the
 * panels and binds the buttons, Start links the node manager and enters DEMO, and Update then
 * leads through INIT and MAIN to EXIT. In MAIN the page type picks the policy page or the board
 * page. Click handlers mostly close input gates and change a step, which a later Update acts on.
 * Dragging, pad scrolling and glides all work on the one m_ScrollCenter, and SyncScroll places the
 * board from it at the end of each frame.
 */
#include "menus/hub/CSkillTreeMenu.h"

#include "anim/CMotGfxCore.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CPanuComponents.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "stage/CCamera.h"
#include "stage/CCameraGUI3D.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"

#include <algorithm>

namespace
{
using GM = CGameManager;
using M = CSkillTreeMenu;
constexpr const char* SCENE = "skilltreemenu";
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
// the board's depth seen through the fixed camera: its scale at a depth
constexpr float FOCAL = 1000.0f;

// String ids.
constexpr int SKILLTREE_LVPOLICY_01 = 135, SKILLTREE_LVPOLICY_HELP_01 = 140;
constexpr int UILOCALIZE_STATUS = 650, UILOCALIZE_SKL_SKILL_SLOT = 687, UILOCALIZE_SKL_SKILL_CAPACITY = 688;
constexpr int UILOCALIZE_LV = 641, UILOCALIZE_NEXT = 643, UILOCALIZE_HP = 644, UILOCALIZE_ATK = 645,
              UILOCALIZE_DEF = 646, UILOCALIZE_TEC = 647, UILOCALIZE_LUC = 648, UILOCALIZE_MIN = 649;
constexpr int UILOCALIZE_LEFT = 724, UILOCALIZE_RIGHT = 725;
constexpr int SMCMN_BTN_BACK = 796, SMCMN_BTN_JOURNAL = 798;
constexpr int SKILLTREE_BUTTON_SKILLSET = 799, SKILLTREE_BUTTON_STYLE = 800, SKILLTREE_BUTTON_ZOOMOUT = 801,
              SKILLTREE_BUTTON_ZOOMIN = 802, SKILLTREE_BUTTON_COPY = 803;
constexpr int SKILLTREE_NODE_BTN_SET = 804, SKILLTREE_NODE_BTN_LINK = 805, SKILLTREE_NODE_BTN_REMOVELINK = 806,
              SKILLTREE_NODE_BTN_CANCEL = 807;
constexpr int SKILLTREE_CAPAOVER_DIALOG_TITLE = 161, SKILLTREE_CAPAOVER_DIALOG_BODY = 162;

// One tutorial dialog: it opens once, on page m_Page, when its gate is met. The body text has no
// field of its own; CheckTutorial takes the string after the title, so title 390 has its body at
// 391.
struct sTutorial
{
    int m_Flag;
    int m_Title;
    M::eMENUTYPE m_Page;
    int m_Gate; // 0 none, 1 a new boost shown, 2 a link committed, 3 the SET page's main sub-step
};
// Order matters: CheckTutorial opens the first entry that fits, so entries with the same gate on
// one page come from top to bottom. With flags 636 and 637 both clear on the LVPOLICY page, 636
// comes first and 637 waits for a later call.
constexpr std::array<sTutorial, 9> TUTORIALS{{
    {636, 390, M::LVPOLICY, 0},
    {637, 392, M::LVPOLICY, 0},
    {638, 394, M::LVPOLICY, 0},
    {639, 396, M::SET, 1},
    {640, 398, M::SET, 1},
    {641, 400, M::SET, 2},
    {652, 402, M::SET, 2},
    {653, 404, M::SET, 2},
    {655, 577, M::SET, 3},
}};

const char* const PANEL_PATH[M::P_NUM] = {
    "canvas_overlay/skill_common", "canvas_overlay/skill_status",  "canvas_overlay/skill_mode",
    "canvas_overlay/skill_button", "canvas_world/skill_chip_open", "canvas_overlay/skill_node_button",
    "canvas_world/skill_content",
};

const std::string& Str(int id)
{
    return MenuUi::Str(id);
}

// Calls SetActive only on a real change, so it can be called every frame, as PlaceBoardCursor
// does. A null object is accepted.
void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}

void PlaySE(eSoundID se)
{
    MenuUi::PlaySE(se);
}

// Appends 0 to n - 1 to the prefix: the default format gives list_title_0 and so on, and {0:D2}
// pads to two digits, as in frame_text_00 to frame_text_04.
std::vector<std::string> Numbered(const char* prefix, int n, const char* fmt = "{0}")
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + engine::Format(fmt, {i}));
    return out;
}
} // namespace

void CSkillTreeMenu::Term()
{
    TermScreenScene(SCENE, SCENE);
}

// ---------------------------------------------------------------------------------------------
// Binding and set-up

void CSkillTreeMenu::Awake()
{
    Singleton::Awake();
    AwakeComponent();
    CCameraHelper::EnablePostEffect(false);
    CCameraHelper::SetReverbZone(-1);
    Show(m_StatusText.size() > INFO_TEXT && m_StatusText[INFO_TEXT] ? m_StatusText[INFO_TEXT]->GetGameObject()
                                                                    : nullptr,
         false);
    ShowHelpText(false, false);
}

void CSkillTreeMenu::OnDestroy()
{
    CScreenTrace::Forget(SCENE);
    ClearInstance();
}

void CSkillTreeMenu::AwakeComponent()
{
    engine::Transform* root = GetTransform();
    // A missing panel is only logged. Its animator, input group and base stay empty, and helpers
    // such as SetInput, Trigger and Show treat an empty reference as nothing to do, so the
    // remaining panels still work.
    for (int p = 0; p < P_NUM; ++p)
    {
        engine::Transform* t = root ? root->Find(PANEL_PATH[p]) : nullptr;
        if (t == nullptr)
        {
            engine::Log::Warning(std::string("skilltreemenu: no panel ") + PANEL_PATH[p]);
            continue;
        }
        m_Animator[static_cast<size_t>(p)] = t->GetGameObject()->GetComponent<engine::Animator>();
        m_InputGroup[static_cast<size_t>(p)] = t->GetGameObject()->GetComponent<engine::CanvasGroup>();
        m_Base[static_cast<size_t>(p)] = KorvoUtil::ui::GetBaseObject(t);
    }
    for (int p = 0; p < P_NUM; ++p)
        SetInput(static_cast<ePANEL>(p), false);

    engine::GameObject* content = GetBaseObject(P_CONTENT);
    engine::GameObject* nodeContent = nullptr;
    engine::RectTransform* contentRect = nullptr;
    CPanuScroller* scroller = nullptr;
    if (content)
    {
        if (engine::Transform* sv = content->GetTransform().Find("Scroll View"))
        {
            scroller = sv->GetGameObject()->GetComponent<CPanuScroller>();
            if (engine::Transform* c = sv->Find("Viewport/Content"))
                contentRect = c->GetGameObject()->GetComponent<engine::RectTransform>();
            if (engine::Transform* n = sv->Find("Viewport/Content/nodeContent"))
                nodeContent = n->GetGameObject();
        }
    }
    if (nodeContent)
    {
        m_NodeInputGroup = nodeContent->GetComponent<engine::CanvasGroup>();
        if (m_NodeInputGroup)
        {
            m_NodeInputGroup->m_bBlocksRaycasts = false;
            m_NodeInputGroup->m_bInteractable = false;
        }
    }
    m_NodeContent = nodeContent;
    m_Scroller = scroller;
    m_ContentRect = contentRect;

    engine::GameObject* status = GetBaseObject(P_STATUS);
    // The order of these names decides the slot numbers that GetStatusText uses: four titles at 0
    // to 3, the 22 labels, values and bonuses at 4 to 25, statue_plus_ at 26 to 35 and
    // statue_no_text_ at 36 to 45. Inserting a name shifts the slots after it.
    std::vector<std::string> names = Numbered("list_title_", 4);
    for (const char* n : {"lv_text",     "next_text",   "hp_text",     "atk_text",     "def_text",   "tec_text",
                          "luc_text",    "min_text",    "lv_no_text",  "next_no_text", "hp_no_text", "atk_no_text",
                          "def_no_text", "tec_no_text", "luc_no_text", "min_no_text",  "hp_plus",    "atk_plus",
                          "def_plus",    "tec_plus",    "luc_plus",    "min_plus"})
        names.push_back(n);
    for (const std::string& n : Numbered("statue_plus_", 10))
        names.push_back(n);
    for (const std::string& n : Numbered("statue_no_text_", 10))
        names.push_back(n);
    for (const char* n :
         {"skill_slot_no0", "skill_slot_no1", "skill_capa_no0", "skill_capa_no1", "skill_wap_left", "skill_wap_right",
          "skill_wap_left_wep", "skill_wap_right_wep", "info_text", "button_info_text", "info_text_skilltree"})
        names.push_back(n);
    m_StatusText = KorvoUtil::ui::GetComponentRefArray<engine::Text>(status, names);
    std::vector<std::string> images = Numbered("status_icon_", 10);
    images.push_back("skill_wap_left_icon");
    images.push_back("skill_wap_right_icon");
    m_StatusImage = KorvoUtil::ui::GetComponentRefArray<engine::Image>(status, images);
    m_TitleText = KorvoUtil::ui::GetComponentRefArray<engine::Text>(GetBaseObject(P_COMMON), {"title"})[0];
    m_ModeText =
        KorvoUtil::ui::GetComponentRefArray<engine::Text>(GetBaseObject(P_MODE), Numbered("frame_text_", 5, "{0:D2}"));
    // Three groups of five: brain_add_ at 0 to 4, frame_add_ at 5 to 9 and frame_blink_ at 10 to
    // 14. The loop further down that hides slots 10 + i relies on this order.
    std::vector<std::string> modeImages = Numbered("brain_add_", 5, "{0:D2}");
    for (const std::string& n : Numbered("frame_add_", 5, "{0:D2}"))
        modeImages.push_back(n);
    for (const std::string& n : Numbered("frame_blink_", 5, "{0:D2}"))
        modeImages.push_back(n);
    m_ModeImage = KorvoUtil::ui::GetComponentRefArray<engine::Image>(GetBaseObject(P_MODE), modeImages);
    m_ButtonText = KorvoUtil::ui::GetComponentRefArray<engine::Text>(
        GetBaseObject(P_BUTTON), {"button_back_text", "button_journal_text", "button_removelink_text",
                                  "button_zoomin_text", "button_zoomout_text", "button_copy_text"});
    m_NodeButtonText = KorvoUtil::ui::GetComponentRefArray<engine::Text>(
        GetBaseObject(P_NODEBUTTON),
        {"button0_text", "button1_text", "button2_text", "button3_text", "atk", "atk_no", "tec", "tec_no"});

    // The positions must match the BTN_ constants, and button_back has to stay last:
    // SetButtonInteractable switches the first five by index and leaves the back button alone.
    auto bar = KorvoUtil::ui::GetComponentRefArray<engine::Button>(
        GetBaseObject(P_BUTTON),
        {"button_zoomin", "button_zoomout", "button_copy", "button_removelink", "button_journal", "button_back"});
    for (size_t i = 0; i < bar.size(); ++i)
        m_BarButton[i] = bar[i];
    using KorvoUtil::ui::BindClick;
    BindClick(m_BarButton[BTN_ZOOMIN].Get(), this, &M::OnClick_ZoomIn);
    BindClick(m_BarButton[BTN_ZOOMOUT].Get(), this, &M::OnClick_ZoomOut);
    BindClick(m_BarButton[BTN_JOURNAL].Get(), this, &M::OnClick_Journal);
    BindClick(m_BarButton[BTN_COPY].Get(), this, &M::OnClick_Copy);
    BindClick(m_BarButton[BTN_REMOVELINK].Get(), this, &M::OnClick_RemoveLink);
    BindClick(m_BarButton[BTN_BACK].Get(), this, &M::OnClick_Back);
    if (m_BarButton[BTN_BACK])
        m_PadNavi.AddCancel(m_BarButton[BTN_BACK]->GetGameObject());

    // The lambdas hold a weak reference rather than this, so a click that arrives after the menu
    // is destroyed does nothing.
    engine::WeakRef<M> self(this);
    if (status)
    {
        // The first pair moves by -1 or +1 through OnClick_SlotButton. The second pair shares one
        // handler without a direction, so left and right do the same there.
        const char* arrows[4] = {"status_2_base/Button_left", "status_2_base/Button_right",
                                 "status_2_base/Button_left2", "status_2_base/Button_right2"};
        for (size_t i = 0; i < 4; ++i)
            if (engine::Transform* t = status->GetTransform().Find(arrows[i]))
                m_StatusButton[i] = t->GetGameObject()->GetComponent<engine::Button>();
        for (size_t i = 0; i < 2; ++i)
            if (m_StatusButton[i])
                m_StatusButton[i]->AddListener([self, i] {
                    if (self)
                        self->OnClick_SlotButton(i == 0 ? -1 : 1);
                });
        for (size_t i = 2; i < 4; ++i)
            BindClick(m_StatusButton[i].Get(), this, &M::OnClick_WeaponSlotButton);
    }
    auto brains = KorvoUtil::ui::GetComponentRefArray<engine::Button>(GetBaseObject(P_MODE),
                                                                      Numbered("brain_button_", 5, "{0:D2}"));
    for (size_t i = 0; i < brains.size(); ++i)
    {
        m_BrainButton[i] = brains[i];
        if (brains[i])
            brains[i]->AddListener([self, i] {
                if (self)
                    self->OnClick_BrainButton(static_cast<int>(i));
            });
    }
    auto nodeButtons = KorvoUtil::ui::GetComponentRefArray<engine::Button>(
        GetBaseObject(P_NODEBUTTON), {"button0", "button1", "button2", "button3"});
    for (size_t i = 0; i < nodeButtons.size(); ++i)
        m_NodeButton[i] = nodeButtons[i];
    BindClick(m_NodeButton[0].Get(), this, &M::OnClick_SkillNodeButton0);
    BindClick(m_NodeButton[1].Get(), this, &M::OnClick_SkillNodeButton1);
    BindClick(m_NodeButton[2].Get(), this, &M::OnClick_SkillNoddeButton2);
    BindClick(m_NodeButton[3].Get(), this, &M::OnClick_SkillNoddeButton3);
    if (m_NodeButton[3])
        m_PadNavi.AddCancel(m_NodeButton[3]->GetGameObject());
    if (engine::GameObject* nb = GetBaseObject(P_NODEBUTTON))
        if (engine::Transform* t = nb->GetTransform().Find("add_window"))
            m_AddWindow = t->GetGameObject();
    if (engine::Transform* t = root ? root->Find("LineCamera") : nullptr)
        m_LineCamera = t->GetGameObject()->GetComponent<engine::CameraComponent>();
    if (engine::Transform* t = root ? root->Find("board_cursor") : nullptr)
        m_BoardCursor = t->GetGameObject();

    // the scroll starts with the board's left edge in the middle, bounded around it
    m_ScrollCenter = glm::vec3(BaseScrollOffset(), 0.0f, 0.0f);
    if (scroller)
    {
        // With a content width of 5000 the centre starts at x = -2500, so x may run from -4700 to
        // 100 and y from -250 to 7000. AddPos clamps to the same limits.
        scroller->Position = m_ScrollCenter;
        scroller->Max = glm::vec2(m_ScrollCenter.x + 2600.0f, 7000.0f);
        scroller->Min = glm::vec2(m_ScrollCenter.x - 2200.0f, -250.0f);
        scroller->blocksRaycasts = false;
    }

    for (int p = 0; p < P_NUM; ++p)
        Show(GetBaseObject(static_cast<ePANEL>(p)), false);
    // The weapon arrows, 2 and 3, appear only when DUALWEAPON is learned; arrows 0 and 1 are shown
    // regardless.
    const bool dual = GM::SkillData().IsLearnSkillType(CSkillParamData::DUALWEAPON);
    for (size_t i = 0; i < 4; ++i)
        if (m_StatusButton[i])
            Show(m_StatusButton[i]->GetGameObject(), i < 2 || dual);
    for (auto& b : m_BarButton)
        if (b)
            Show(b->GetGameObject(), true);
    if (engine::Text* t = GetStatusText(BUTTON_INFO_TEXT))
        Show(t->GetGameObject(), false);
    for (int i = 0; i < POLICY_NUM; ++i)
        if (static_cast<size_t>(10 + i) < m_ModeImage.size() && m_ModeImage[static_cast<size_t>(10 + i)])
            Show(m_ModeImage[static_cast<size_t>(10 + i)]->GetGameObject(), false);

    for (const std::string& n : m_StatusIconSpriteNames)
        m_StatusIconSpriteArray.push_back(engine::Sprite::Load(n));
    for (const std::string& n : m_WeaponCategoryIconSpriteNames)
        m_WeaponCategoryIconSpriteArray.push_back(engine::Sprite::Load(n));
}

void CSkillTreeMenu::Start()
{
    CCharaData& chara = GM::CharaData();
    chara.m_CurrentWeaponSlot = 0;
    chara.UpdateEquipWeaponType();
    m_EditLinkLineMesh.Alloc(20, CShaderManager::DEFAULT);
    m_EditLinkLineMesh.SetLayer(11);
    m_EditLinkLineMesh.SetRenderQueue(3201);
    if (!m_TreeNodeManager)
    {
        engine::Transform* root = GetTransform();
        CSkillTreeNodeManager* mgr =
            root ? root->GetGameObject()->GetComponentInChildren<CSkillTreeNodeManager>(true) : nullptr;
        m_TreeNodeManager = mgr;
    }
    if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
    {
        mgr->SetMenu(this);
        mgr->SetNodeContent(m_NodeContent.Get());
    }
    m_Center = glm::vec3(0.0f, 0.0f, -2.5f);
    m_Cursor = m_Center;
    m_CurrentSkillId = 0;
    InitMotGfx();
    m_Mode = ONOFF;
    m_CursorMoveType = PAD;
    SetCamMode(ZOOMOUT);
    m_TmpLvPolicyNo = -1;
    chara.m_CurrentWeaponSlot = 0;
    SetHelp("");
    if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
        mgr->SetEnable(false);
    UpdateCharactorParameter();
    // Adding zero moves nothing but runs the clamp, so the starting centre lies within the
    // scroller's limits.
    AddPos(glm::vec3(0.0f));
    SetStep(DEMO, 0);
}

void CSkillTreeMenu::InitMotGfx()
{
    // Taken before the first zoom changes the depth. _SetZoomCameraAnim adds its depths to this
    // value, so reading it from a zoomed board would shift both zoom levels.
    if (m_NodeContent)
        m_DefTreeNodePosZ = m_NodeContent->GetTransform().GetLocalPosition().z;
    for (int n = 0; n < POLICY_NUM; ++n)
        if (static_cast<size_t>(n) < m_ModeText.size())
            SetText(m_ModeText[static_cast<size_t>(n)].Get(), Str(SKILLTREE_LVPOLICY_01 + n));
    static const char* const CODES[10] = {"d", "e", "g", "h", "i", "j", "1", "2", "3", "5"};
    for (size_t i = 0; i < 10 && i < m_StatusImage.size(); ++i)
        if (m_StatusImage[i])
            m_StatusImage[i]->m_Sprite = GetStatusIconSprite(std::string("tex_icon_st_") + CODES[i]);
    SetText(m_TitleText.Get(), Str(CStringParam::eSTRING::UILOCALIZE_SKL_SKILL_CUSTOM));
    SetText(GetStatusText(LIST_TITLE_0), Str(UILOCALIZE_STATUS));
    SetText(GetStatusText(LIST_TITLE_0 + 1), Str(UILOCALIZE_SKL_SKILL_SLOT));
    SetText(GetStatusText(LIST_TITLE_0 + 2), Str(UILOCALIZE_SKL_SKILL_CAPACITY));
    const int labels[8] = {UILOCALIZE_LV,  UILOCALIZE_NEXT, UILOCALIZE_HP,  UILOCALIZE_ATK,
                           UILOCALIZE_DEF, UILOCALIZE_TEC,  UILOCALIZE_LUC, UILOCALIZE_MIN};
    for (int i = 0; i < 8; ++i)
        SetText(GetStatusText(LV_TEXT + i), Str(labels[i]));
    SetText(GetStatusText(SKILL_WAP_LEFT), Str(UILOCALIZE_LEFT));
    SetText(GetStatusText(SKILL_WAP_RIGHT), Str(UILOCALIZE_RIGHT));
    // These slots follow the name list of m_ButtonText, not the BTN_ order: the copy text is slot
    // 5 here, while the copy button is third in the bar.
    auto bt = [&](size_t slot, int id) {
        if (slot < m_ButtonText.size())
            SetText(m_ButtonText[slot].Get(), Str(id));
    };
    bt(0, SMCMN_BTN_BACK);
    bt(5, SKILLTREE_BUTTON_COPY);
    bt(1, SMCMN_BTN_JOURNAL);
    bt(2, SKILLTREE_NODE_BTN_REMOVELINK);
    auto nt = [&](size_t slot, const std::string& s) {
        if (slot < m_NodeButtonText.size())
            SetText(m_NodeButtonText[slot].Get(), s);
    };
    nt(0, Str(SKILLTREE_NODE_BTN_SET));
    nt(1, Str(SKILLTREE_NODE_BTN_LINK));
    nt(2, Str(SKILLTREE_NODE_BTN_REMOVELINK));
    nt(3, Str(SKILLTREE_NODE_BTN_CANCEL));
    nt(4, Str(UILOCALIZE_ATK) + "+");
    nt(6, Str(UILOCALIZE_TEC) + "+");
}

// ---------------------------------------------------------------------------------------------
// Steps

void CSkillTreeMenu::SetStep(int step, int subStep)
{
    m_Step = step;
    m_SubStep = subStep;
    // A step has to begin at inner step 0, because one-time work hangs on it, such as opening the
    // dialog in SET_SubStep_CAPAOVER.
    m_InnerStep = 0;
}

void CSkillTreeMenu::SetSubStep(int subStep, int innerStep)
{
    m_SubStep = subStep;
    m_InnerStep = innerStep;
}

void CSkillTreeMenu::Update()
{
    switch (m_Step)
    {
    case DEMO: Step_DEMO(); break;
    case INIT: Step_INIT(); break;
    case MAIN:
    {
        // while the board glides or zooms, and on the frame it stops (its nodes take touches from
        // the next), the highlight waits for the node it is to go to
        const bool gliding = m_MenuType == SET && m_SubStep == MAIN && m_CursorMoveType == ANIM;
        // This can end a glide and switch m_CursorMoveType back to PAD, which is why gliding was
        // read before it; testing afterwards would let the pad act on the stopping frame.
        Step_MAIN();
        // Step_MAIN may have started the exit, so the step is tested again. UpdatePadBoard comes
        // last and runs only when the other tests pass; the highlight moves only if it returns
        // false.
        if (m_Step == MAIN && IsPadActive() && !gliding && !UpdatePadBoard())
            m_PadNavi.Update(GetGameObject());
        break;
    }
    case EXIT: Step_EXIT(); break;
    default: break;
    }
    // Runs after the step so that the board is placed at the centre this step has just set; placed
    // before it, the view would trail by a frame.
    SyncScroll();
    CScreenTrace::Steps(SCENE, m_Step, m_SubStep, m_InnerStep);
}

bool CSkillTreeMenu::IsPadActive() const
{
    for (ePANEL p : {P_STATUS, P_MODE, P_BUTTON, P_NODEBUTTON})
        if (IsInputOn(p))
            return true;
    return false;
}

void CSkillTreeMenu::Step_DEMO()
{
    CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get();
    if (m_SubStep == 0)
    {
        if (mgr && !mgr->m_bInit)
        {
            mgr->Setup();
            return;
        }
        if (CGIndNowLoading* loading = CGIndNowLoading::GetInstance())
            loading->SetForceDisp(false);
        // Each finished demo comes back to sub-step 0 and asks again, so demos play one after
        // another until ReqBaseDemo returns false and INIT begins.
        if (CDemo::ReqBaseDemo())
            SetSubStep(100, 0);
        else
            SetStep(INIT, 0);
        return;
    }
    engine::GameObject* go = engine::GameObject::Find("demo");
    CDemo* demo = go ? go->GetComponentInChildren<CDemo>(true) : nullptr;
    if (demo)
    {
        if (!demo->IsRuning())
        {
            CDemo::Term();
            SetSubStep(0, 0);
        }
        return;
    }
    // a demo scene that loaded without its demo would hold the screen for good: once nothing is
    // loading, give it up and ask for the next one
    if (CSceneLoader::GetNum() == 0)
    {
        engine::Log::Warning("skilltreemenu: the demo " + CDemo::ms_CurrentDemoName + " has no running demo; going on");
        CDemo::Term();
        SetSubStep(0, 0);
    }
}

void CSkillTreeMenu::Step_INIT()
{
    if (m_SubStep == 0)
    {
        CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 30.0f, false);
        CCameraHelper::EnablePostEffect(false);
        CCameraHelper::SetGUIType(CCameraGUI3D::SKILL);
        CCameraHelper::SetState(CCamera::eSTATE::FIX);
        CCameraHelper::SetPos(glm::vec3(0.0f, 0.0f, -30.0f));
        Show(GetBaseObject(P_COMMON), true);
        Show(GetBaseObject(P_CONTENT), true);
        Show(GetBaseObject(P_MODE), true);
        Trigger(P_MODE, "wait");
        // With bFix the board jumps to the zoomed-out depth at once, while the fade from black is
        // only starting.
        SetZoomCameraAnim(true, true);
        if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
        {
            mgr->MeasureIfDue();
            mgr->SetEnable(true);
        }
        if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
            vj->SetType(CVirtualJoystick::OFF);
        SetSubStep(100, 0);
        return;
    }
    // MAIN starts only when the fade is over, so neither page runs behind it. The screen opens on
    // the LVPOLICY page.
    if (m_SubStep == 100 && !CFade::IsFade())
    {
        SetStep(MAIN, 0);
        m_MenuType = LVPOLICY;
    }
}

void CSkillTreeMenu::Step_MAIN()
{
    if (m_MenuType == LVPOLICY)
        LVPOLICY_Update();
    else if (m_MenuType == SET)
        SET_Update();
}

void CSkillTreeMenu::Step_EXIT()
{
    // Sub-step 0 runs once: it requests the autosave, only when m_bDirty is set, and starts the
    // fade. The status change waits in sub-step 100 until the fade to black has ended, so the
    // switch is not seen.
    if (m_SubStep == 0)
    {
        if (m_bDirty)
            CSaveLoad::AutoSaveReq();
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 30.0f, false);
        SetSubStep(100, 0);
        return;
    }
    if (m_SubStep == 100 && !CFade::IsFade())
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(GM::BASEMENU);
}

void CSkillTreeMenu::SyncScroll()
{
    if (CPanuScroller* s = m_Scroller.Get())
    {
        // m_ScrollCenter is the master value. It is copied into the scroller, which may change it
        // in UpdateDelta, and then read back, so a Position written to the scroller elsewhere is
        // lost at the next frame.
        s->Position = m_ScrollCenter;
        s->UpdateDelta();
        m_ScrollCenter = s->Position;
    }
    // the fixed camera sees the board smaller the deeper it lies; the scroll offset is at the
    // canvas plane, so a node is in the middle when the centre is minus its board position
    const float z = m_NodeContent ? m_NodeContent->GetTransform().GetLocalPosition().z : 0.0f;
    // At z = 0 the scale is 1 and at z = 1000 it is 0.5. The max keeps the divisor at 1 or more,
    // so a depth of -1000 or less cannot divide by zero or mirror the board.
    const float scale = FOCAL / std::max(1.0f, FOCAL + z);
    if (engine::RectTransform* c = m_ContentRect.Get())
    {
        // Example at scale 0.5: a node at (300, 200) with the centre at (-300, -200) is drawn at
        // (150, 100) inside content shifted by (-150, -100), which puts it in the middle.
        c->SetAnchoredPosition(glm::vec2(m_ScrollCenter) * scale);
        c->GetTransform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
    // the line camera sees the canvas's world: screen pixels
    if (engine::CameraComponent* cam = m_LineCamera.Get())
    {
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        // On a 1280 by 720 screen the camera sits at (640, 360) with a half height of 360, so one
        // world unit covers one pixel.
        cam->GetTransform()->SetPosition(glm::vec3(0.5f * w, 0.5f * h, -30.0f));
        cam->m_Camera.m_OrthographicSize = 0.5f * h;
    }
    PlaceBoardCursor(scale);
}

// The cursor marks the middle of the view at normal zoom on the board page, where a glide brings
// the chosen node and the link line ends; it is drawn by the line camera at the board's scale.
void CSkillTreeMenu::PlaceBoardCursor(float scale)
{
    engine::GameObject* cursor = m_BoardCursor.Get();
    if (cursor == nullptr)
        return;
    const bool shown =
        m_Step == MAIN && m_MenuType == SET && m_CamMode == NORMAL && (m_SubStep == MAIN || m_SubStep == NODEBUTTON);
    Show(cursor, shown);
    if (!shown)
        return;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const float z = m_NodeContent ? m_NodeContent->GetTransform().GetPosition().z : 0.0f;
    // puppet pixels to board units, then the zoom and the canvas's scale to the screen
    const float s = scale * (h / 720.0f) / CMotGfxCore::ms_BaseScale;
    // Sizes are scaled against a height of 720: at 1080 with board scale 1, s is 1.5 divided by
    // ms_BaseScale.
    cursor->GetTransform().SetPosition(glm::vec3(0.5f * w, 0.5f * h, z));
    cursor->GetTransform().SetLocalScale(glm::vec3(s, s, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Panels and input

engine::GameObject* CSkillTreeMenu::GetBaseObject(ePANEL p) const
{
    return m_Base[static_cast<size_t>(p)].Get();
}

engine::CanvasGroup* CSkillTreeMenu::GetInputGroup(ePANEL p) const
{
    return m_InputGroup[static_cast<size_t>(p)].Get();
}

bool CSkillTreeMenu::IsInputOn(ePANEL p) const
{
    const engine::CanvasGroup* g = GetInputGroup(p);
    // Reading one flag is enough because SetInput writes both together. A panel without a group
    // counts as closed.
    return g && g->m_bBlocksRaycasts;
}

void CSkillTreeMenu::SetInput(ePANEL p, bool on)
{
    if (engine::CanvasGroup* g = GetInputGroup(p))
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

void CSkillTreeMenu::SetScrollInput(bool on)
{
    if (CPanuScroller* s = m_Scroller.Get())
        s->blocksRaycasts = on;
}

void CSkillTreeMenu::Trigger(ePANEL p, const char* name)
{
    if (engine::Animator* a = m_Animator[static_cast<size_t>(p)].Get())
        a->SetTrigger(name);
}

bool CSkillTreeMenu::IsAnimEnd(ePANEL p) const
{
    const engine::Animator* a = m_Animator[static_cast<size_t>(p)].Get();
    // A panel without an animator counts as finished, so a step waiting for its animation does not
    // wait for ever.
    return !a || KorvoUtil::animator::IsEnd(const_cast<engine::Animator*>(a), 0);
}

engine::Text* CSkillTreeMenu::GetStatusText(int slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_StatusText.size() ? m_StatusText[static_cast<size_t>(slot)].Get()
                                                                        : nullptr;
}

engine::Text* CSkillTreeMenu::GetButtonText(int slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_ButtonText.size() ? m_ButtonText[static_cast<size_t>(slot)].Get()
                                                                        : nullptr;
}

engine::Button* CSkillTreeMenu::GetBarButton(int slot) const
{
    return slot >= 0 && slot < BTN_NUM ? m_BarButton[static_cast<size_t>(slot)].Get() : nullptr;
}

engine::Button* CSkillTreeMenu::GetStatusButton(int n) const
{
    return n >= 0 && n < 4 ? m_StatusButton[static_cast<size_t>(n)].Get() : nullptr;
}

engine::Button* CSkillTreeMenu::GetBrainButton(int n) const
{
    return n >= 0 && n < POLICY_NUM ? m_BrainButton[static_cast<size_t>(n)].Get() : nullptr;
}

engine::Image* CSkillTreeMenu::GetBrainMark(int n) const
{
    return n >= 0 && static_cast<size_t>(n) < m_ModeImage.size() ? m_ModeImage[static_cast<size_t>(n)].Get() : nullptr;
}

void CSkillTreeMenu::SetButtonInteractable(bool zoomIn, bool zoomOut, bool copy, bool removeLink, bool journal)
{
    // Same order as BTN_ZOOMIN to BTN_JOURNAL in the bar. Despite the name, this shows or hides
    // the buttons; it does not touch their input state.
    const bool shown[5] = {zoomIn, zoomOut, copy, removeLink, journal};
    for (size_t i = 0; i < 5; ++i)
        if (m_BarButton[i])
            Show(m_BarButton[i]->GetGameObject(), shown[i]);
}

void CSkillTreeMenu::ShowHelpText(bool skilltree, bool info)
{
    if (engine::Text* t = GetStatusText(INFO_TEXT_SKILLTREE))
        Show(t->GetGameObject(), skilltree);
    if (engine::Text* t = GetStatusText(INFO_TEXT))
        Show(t->GetGameObject(), info);
}

// ---------------------------------------------------------------------------------------------
// Tutorials, leaving and the capacity rule

bool CSkillTreeMenu::CheckTutorial()
{
    // True means a dialog is up, either one already running or one opened by this call.
    if (CGIndCommonDialog::IsRuning())
        return true;
    CGameData& gd = GM::GameData();
    for (const sTutorial& t : TUTORIALS)
    {
        if (t.m_Page != m_MenuType || gd.GetFlag(t.m_Flag))
            continue;
        // A closed gate skips only this entry and not the ones after it. Flag 655, for example,
        // needs just the MAIN sub-step, so it can be shown before 639, which waits for
        // m_bTutorialSkillBoost.
        if ((t.m_Gate == 1 && !m_bTutorialSkillBoost) || (t.m_Gate == 2 && !bTutorialBoostSkillSet) ||
            (t.m_Gate == 3 && m_SubStep != MAIN))
            continue;
        // Set when the dialog opens rather than when it closes, so each tutorial is shown once.
        gd.SetFlag(t.m_Flag, true);
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(t.m_Title), Str(t.m_Title + 1));
        SetInput(P_BUTTON, false);
        SetInput(P_MODE, false);
        SetInput(P_CONTENT, false);
        SetScrollInput(false);
        return true;
    }
    return false;
}

bool CSkillTreeMenu::IsCapaOver() const
{
    // Exactly reaching the limit is allowed: a cost of 20 with a capacity of 20 gives false, 21
    // gives true.
    return GM::SkillData().CalcTotalCost() > GM::CharaData().m_Capa;
}

void CSkillTreeMenu::OnClick_Back()
{
    // Input is closed before the branch, so both the warning and the exit fade start with these
    // gates shut. Over capacity the step stays as it is and only the sub-step changes, and the
    // cancel sound is left out.
    SetScrollInput(false);
    SetInput(P_CONTENT, false);
    SetInput(P_BUTTON, false);
    SetInput(P_MODE, false);
    if (IsCapaOver())
    {
        SetSubStep(CAPAOVER, 0);
        return;
    }
    SetStep(EXIT, 0);
    PlaySE(eSoundID::CANCEL);
}

void CSkillTreeMenu::OnClick_Journal()
{
    SetInput(P_MODE, false);
    SetInput(P_BUTTON, false);
    CGIndJournalSeam::OpenJournl();
}

void CSkillTreeMenu::SET_SubStep_CAPAOVER()
{
    // Inner step 0 opens the dialog once and 100 waits for it to close. Without the change to 100
    // the dialog would be opened again on each call. Afterwards the page goes back to MAIN at
    // inner step 0.
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(SKILLTREE_CAPAOVER_DIALOG_TITLE),
                                Str(SKILLTREE_CAPAOVER_DIALOG_BODY));
        m_InnerStep = 100;
        return;
    }
    if (m_InnerStep == 100 && !CGIndCommonDialog::IsRuning())
        SetSubStep(MAIN, 0);
}

void CSkillTreeMenu::OnClick_ZoomIn()
{
    // The same button has two effects. On the LVPOLICY page it takes the character's current
    // policy, closes the gates and goes to sub-step 200; on the SET page it zooms the board.
    if (m_MenuType == LVPOLICY)
    {
        m_TmpLvPolicyNo = static_cast<int>(GM::CharaData().m_LvPolicy);
        UpdateCharactorParameter();
        SetHelp("");
        PlaySE(eSoundID::WINOPEN);
        SetInput(P_MODE, false);
        SetInput(P_BUTTON, false);
        SetSubStep(200, 0);
        return;
    }
    if (m_MenuType == SET && m_Step == MAIN)
        ZoomIn();
}

void CSkillTreeMenu::BindBoard(engine::GameObject* nodeContent, CPanuScroller* scroller, engine::RectTransform* content,
                               CSkillTreeNodeManager* manager)
{
    // Replaces all four references, null arguments included. Call it while nodeContent is at its
    // resting depth, since that depth becomes the base for both zoom levels.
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
    // The target depth is counted from the stored default and not from the present depth, so
    // repeated or interrupted zooms do not add up. x and y are kept.
    m_TreeNodeAnimEndPos = glm::vec3(p.x, p.y, m_DefTreeNodePosZ + (bOut ? ZOOMOUT_DEPTH : NORMAL_DEPTH));
}

void CSkillTreeMenu::SetZoomCameraAnim(bool bOut, bool bFix)
{
    _SetZoomCameraAnim(bOut);
    // Equal ends hold the view still while AnimUpdate moves only the depth.
    m_BgAnimStartPos = m_BgAnimEndPos = m_ScrollCenter;
    if (bFix)
    {
        // The fixed form places the board now and leaves the timer and m_CursorMoveType alone, so
        // AnimUpdate is not needed.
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
        // The centre is minus the node's board position: a node at (400, -150) gives (-400, 150).
        // For a link, the y is greater by 18 times ms_BaseScale.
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
        // Clamped so that the last frame lands on the end: 9.5 plus 1 of a move 10 long becomes
        // 10, not 10.5. True is returned on that frame, with m_CursorMoveType already back at PAD.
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
    // Ends the animation without moving anything: the board and the centre stay where the last
    // frame left them, and both start points take the end values.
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
        // std::clamp needs its low bound not to exceed the high one. The inner max ensures this
        // even when Max is below Min, in which case the centre is pinned to Min. Without a
        // scroller there are no limits.
        m_ScrollCenter.x = std::clamp(m_ScrollCenter.x, s->Min.x, std::max(s->Min.x, s->Max.x));
        m_ScrollCenter.y = std::clamp(m_ScrollCenter.y, s->Min.y, std::max(s->Min.y, s->Max.y));
    }
}

void CSkillTreeMenu::UpdateTreeNodeScroll()
{
    glm::vec3 step(0.0f);
    for (int a = 0; a < 2; ++a)
    {
        // Whatever part of the cursor's move passes the limit goes to the scroll instead. With a
        // limit of 100, a cursor at 130 is set to 100 and scrolls by 30; at -130 it is set to -100
        // and scrolls by -30.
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
    // Start sets the mesh up the same way; this covers a call made before it. Layer and queue must
    // be kept equal in both places.
    if (m_EditLinkLineMesh.m_TriNum == 0)
    {
        m_EditLinkLineMesh.Alloc(20, CShaderManager::DEFAULT);
        m_EditLinkLineMesh.SetLayer(11);
        m_EditLinkLineMesh.SetRenderQueue(3201);
    }
    // Cleared before the early return, so that the previous line does not stay in the mesh when
    // there is no valid skill or node.
    m_EditLinkLineMesh.Clear();
    const CSkillParamData row = CGameManager::SkillParam().Get(m_CurrentLinkSkillId);
    CSkillTreeNode* node = m_TreeNodeManager ? m_TreeNodeManager->GetNodeFromIdx(row.m_Idx) : nullptr;
    if (row.m_Id < 0 || node == nullptr)
        return;
    const glm::vec3 s = node->GetGameObject()->GetTransform().GetPosition();
    // Control points of the curve. A node at (200, 100, 0) gives a start of (200, 80), 20 below
    // it, an end at (0, 0) and a middle point of (100, -24): halfway, then lowered by 64 to make
    // the line sag.
    const glm::vec3 a0 = s - glm::vec3(0.0f, 20.0f, 0.0f);
    const glm::vec3 a2(0.0f, 0.0f, s.z);
    const glm::vec3 a1 = a0 + 0.5f * (a2 - a0) - glm::vec3(0.0f, 64.0f, 0.0f);
    glm::vec3 prev = a0;
    for (int i = 1; i <= CSkillTreeNodeManager::LINK_SEGMENTS; ++i)
    {
        // The divisor 9 has to agree with LINK_SEGMENTS, since the curve's parameter ends at 1
        // only if the last i is 9.
        const glm::vec3 q = lib::libdef::BSPLINE(a0, a1, a2, static_cast<float>(i) / 9.0f);
        const glm::vec3 d = q - prev;
        const float len = glm::length(d);
        // Two equal points give a zero length; d is then used undivided, which avoids a division
        // by zero and makes a quad of no width.
        const glm::vec3 side = glm::cross(len > 0.0f ? d / len : d, glm::vec3(0.0f, 0.0f, -1.0f));
        // Each segment has four vertices of its own: i = 3 fills 8 to 11. The strip is 1.7 wide,
        // 0.85 to either side.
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
    // Built again for each render, because the line starts at the node's present position, which
    // moves with the board.
    BuildEditSkillLinkLine();
    m_EditLinkLineMesh.Render();
}
