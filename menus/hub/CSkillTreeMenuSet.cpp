// The skill tree's board page: skills switched on and off in the current preset, boosts linked to
// attack skills, links removed, presets stepped and copied, and the notice of newly learned skills.
#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPanuComponents.h"
#include "hud/CPanuUtil.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"

namespace
{
using GM = CGameManager;
using D = CGIndCommonDialog;
using CAT = CSkillParamData::eCATEGORY;

// Ids of string table entries, looked up through Str. The two zoom labels and the "style" label
// share the bar's buttons 3 and 4, and SetZoomTexts writes them.
constexpr int SKILLTREE_BUTTON_STYLE = 800, SKILLTREE_BUTTON_ZOOMOUT = 801, SKILLTREE_BUTTON_ZOOMIN = 802;
constexpr int INFO_BUTTON_SKILL_LAYER1 = 446, INFO_BUTTON_SKILL_LAYER2 = 447, INFO_BUTTON_SKILL_LAYER1_2 = 449,
              INFO_BUTTON_SKILL_LAYER2_2 = 450;
// Each title's body text sits at the next id, and SET_SubStep_REMOVELINK reads it as title + 1:
// 156 goes with 157, 158 with 159, 554 with 555. A title moved on its own would show the wrong
// body.
constexpr int SKILLTREE_LEARN_UNLOCK_TITLE = 156, SKILLTREE_LEARN_UNLOCK_ALL_TITLE = 158,
              SKILLTREE_LEARN_UNLOCK_ALL2_TITLE = 554;
// Titles 0 to 3 and 5 take their body from the next id, as above. Title 4 is different:
// CopyConfirmTitle joins it from three pieces (564 to 566) around the preset numbers, and
// CopyConfirmBody builds its body from 567 to 572.
constexpr int SKILLTREE_COPY_TITLE_0 = 556, SKILLTREE_COPY_TITLE_1 = 558, SKILLTREE_COPY_TITLE_2 = 560,
              SKILLTREE_COPY_TITLE_3 = 562, SKILLTREE_COPY_TITLE_4_0 = 564, SKILLTREE_COPY_TITLE_4_1 = 565,
              SKILLTREE_COPY_TITLE_4_2 = 566, SKILLTREE_COPY_BODY_4 = 567, SKILLTREE_COPY_BODY_4_ATK = 568,
              SKILLTREE_COPY_BODY_4_BOOST = 569, SKILLTREE_COPY_BODY_4_OHTER = 570, SKILLTREE_COPY_BODY_4_ALL = 571,
              SKILLTREE_COPY_BODY_4_COMMA = 572, SKILLTREE_COPY_TITLE_5 = 573;
// Durations handed to SetCursorMoveAnim. The trips to and from a link target and to a newly
// learned skill use the longer one; a step to a node the player picked uses the shorter.
constexpr int LINK_TIME = 32, NODE_TIME = 10;
// Thresholds for counters that add up GetDeltaTimeCount, so they are in that function's unit. The
// first two say how long one skill's chip holds before the next, the third when the whole notice
// may be skipped.
constexpr float NEWSKILL_CHIP = 25.0f, NEWSKILL_CHIP_BOOST = 40.0f, NEWSKILL_SKIP_AFTER = 60.0f;
// Index of a game data flag. Until it is set the new skill notice cannot be skipped, and a newly
// learned boost may hold its chip longer.
constexpr int TUTORIAL_BOOSTSKILL_1 = 639;

const std::string& Str(int id)
{
    return MenuUi::Str(id);
}

bool IsJapanese()
{
    return CDataLink::Language() == CConfigData::JP;
}

// A null object is accepted, and SetActive is called only on a real change, so callers may repeat
// the same state freely.
void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

// The cost is worked out at the moment of the call, so a trace about a change has to come after
// the change to show the new total.
void Trace(const std::string& what)
{
    CScreenTrace::Line("skilltreemenu " + what + " cost " + std::to_string(GM::SkillData().CalcTotalCost()));
}

// This goes by category, while CopyPreset picks out boosts by their ATKPLUS and TECPLUS types. A
// new kind of boost has to suit both tests.
bool IsBoost(const CSkillParamData& row)
{
    return row.m_Category == static_cast<int>(CAT::STATUSBOOST);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Sub-steps

void CSkillTreeMenu::SET_Update()
{
    // Sub-step 0 is the way in. The three link removals share one handler, which reads m_SubStep
    // again to choose its text and its action.
    switch (m_SubStep)
    {
    case 0: SET_SubStep_INIT(); break;
    case MAIN: SET_SubStep_MAIN(); break;
    case REMOVELINK:
    case REMOVEALLLINK:
    case REMOVEALLLINK2: SET_SubStep_REMOVELINK(); break;
    case NEWSKILLGET: SET_SubStep_NEWSKILL(); break;
    case CAPAOVER: SET_SubStep_CAPAOVER(); break;
    case COPY: SET_SubStep_COPY(); break;
    case NODEBUTTON: SET_SubStep_NODEBUTTON(); break;
    default: break;
    }
}

void CSkillTreeMenu::SET_SubStep_INIT()
{
    // Newly learned skills go first. This return skips the bar and scroll setup below, which is
    // why SET_SubStep_NEWSKILL_Exit does the same setup itself before it goes to MAIN.
    if (IsNewSkillGet())
    {
        SetSubStep(NEWSKILLGET, 0);
        return;
    }
    SetZoomTexts(SKILLTREE_BUTTON_ZOOMIN, SKILLTREE_BUTTON_STYLE);
    SetButtonInteractable(true, true, true, true, false);
    SetScrollInput(true);
    SetSubStep(MAIN, 0);
}

// Button 3 takes the first label and button 4 the second. While zoomed out, callers pass the
// "style" label as the second, because OnClick_ZoomOut then leads to the level policy page. A
// missing text is passed over.
void CSkillTreeMenu::SetZoomTexts(int zoomIn, int zoomOut)
{
    if (engine::Text* t = GetButtonText(3))
        t->SetText(Str(zoomIn));
    if (engine::Text* t = GetButtonText(4))
        t->SetText(Str(zoomOut));
}

void CSkillTreeMenu::SET_SubStep_MAIN()
{
    // Inner step 0 marks the first frame after entering the sub-step, so the help text is set once
    // per entry and not every frame.
    if (m_InnerStep == 0)
    {
        ShowHelpText(true, false);
        m_InnerStep = 100;
    }
    // While a glide or zoom runs, neither camera update is called, so no tutorial starts and no
    // input is turned back on until it ends. The click handlers rely on this: they shut the bar,
    // start the animation and leave the reopening to these updates.
    if (m_CursorMoveType == ANIM)
        AnimUpdate();
    else if (m_CamMode == NORMAL)
        UpdateCamModeNormal();
    else
        UpdateCamModeZoomOut();
    // Drawn after the view has moved, and during a glide too, so the line matches this frame's
    // positions.
    RenderEditSkillLinkLine();
}

// Returns true when a tutorial has taken the frame, in which case the inputs are left as they are.
bool CSkillTreeMenu::UpdateCamModeNormal()
{
    if (CheckTutorial())
        return true;
    // Inputs are restored only outside linking. In LINK mode the bar has been shut by whoever
    // called SkillLinkSetup, and it has to stay shut until SetLinkSkill accepts a target; without
    // this test it would reopen on the next frame.
    if (m_Mode == ONOFF)
    {
        SetNodeInput(true);
        if (!IsInputOn(P_BUTTON))
            SetInput(P_BUTTON, true);
        if (!IsInputOn(P_CONTENT))
        {
            SetInput(P_CONTENT, true);
            SetScrollInput(true);
        }
    }
    return false;
}

bool CSkillTreeMenu::UpdateCamModeZoomOut()
{
    if (CheckTutorial())
        return true;
    // From far out the nodes take no clicks, while the bar and the scrolling still work.
    // UpdateCamModeNormal gives the nodes their input back after zooming in.
    SetNodeInput(false);
    if (!IsInputOn(P_BUTTON))
        SetInput(P_BUTTON, true);
    if (!IsInputOn(P_CONTENT))
    {
        SetInput(P_BUTTON, true);
        SetInput(P_CONTENT, true);
        SetScrollInput(true);
    }
    return false;
}

void CSkillTreeMenu::SetNodeInput(bool on)
{
    // Both flags are always written together here, so comparing one is enough to skip a write that
    // changes nothing. This runs every frame from the camera updates.
    if (engine::CanvasGroup* g = m_NodeInputGroup.Get(); g && g->m_bBlocksRaycasts != on)
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

// ---------------------------------------------------------------------------------------------
// Zoom

void CSkillTreeMenu::OnClick_ZoomOut()
{
    if (m_MenuType != SET)
        return;
    const bool dual = GM::SkillData().IsLearnSkillType(CSkillParamData::DUALWEAPON);
    if (m_CamMode == NORMAL)
    {
        if (engine::Text* t = GetStatusText(BUTTON_INFO_TEXT))
            t->SetText(Str(dual ? INFO_BUTTON_SKILL_LAYER1_2 : INFO_BUTTON_SKILL_LAYER1));
        SetZoomTexts(SKILLTREE_BUTTON_ZOOMIN, SKILLTREE_BUTTON_STYLE);
        SetButtonInteractable(true, true, true, true, false);
        SetCamMode(ZOOMOUT);
        _SetZoomCameraAnim(true);
        // Start and end are the same point, so the animation changes the zoom without moving the
        // view sideways.
        m_BgAnimStartPos = m_BgAnimEndPos = m_ScrollCenter;
        m_AnimTime = 0.0f;
        m_AnimTimeMax = ZOOM_TIME;
        m_CursorMoveType = ANIM;
        // Keeps a second press from landing in the middle of the zoom. UpdateCamModeZoomOut turns
        // the bar on again once the animation is over.
        SetInput(P_BUTTON, false);
        MenuUi::PlaySE(eSoundID::WINOPEN);
        return;
    }
    // zoomed out, the button reads "style": back to the level policy page
    SetInput(P_BUTTON, false);
    SetInput(P_CONTENT, false);
    MenuUi::PlaySE(eSoundID::WINOPEN);
    m_MenuType = LVPOLICY;
    SetSubStep(0, 0);
}

void CSkillTreeMenu::ZoomIn()
{
    const bool dual = GM::SkillData().IsLearnSkillType(CSkillParamData::DUALWEAPON);
    // Does nothing unless zoomed out, so a repeated press cannot restart the animation.
    if (m_CamMode != ZOOMOUT)
        return;
    if (engine::Text* t = GetStatusText(BUTTON_INFO_TEXT))
        t->SetText(Str(dual ? INFO_BUTTON_SKILL_LAYER2_2 : INFO_BUTTON_SKILL_LAYER2));
    if (engine::Text* t = GetButtonText(4))
        t->SetText(Str(SKILLTREE_BUTTON_ZOOMOUT));
    // The first button is off in the near view; the calls that set up the far view pass true for
    // it.
    SetButtonInteractable(false, true, true, true, false);
    SetCamMode(NORMAL);
    _SetZoomCameraAnim(false);
    m_BgAnimStartPos = m_BgAnimEndPos = m_ScrollCenter;
    m_AnimTime = 0.0f;
    m_AnimTimeMax = ZOOM_TIME;
    m_CursorMoveType = ANIM;
    SetInput(P_BUTTON, false);
    MenuUi::PlaySE(eSoundID::WINOPEN);
    // keys and a pad go on from the node in the middle of the view once the zoom ends
    if (CSkillTreeNode* n = NodeAtViewCentre())
    {
        m_PadNavi.SetFirst(n->GetGameObject());
        m_PadNavi.Reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Keys and a pad on the board

namespace
{
// A node the player can see on the board (a node of a skill not learnable under an unlearned
// parent is hidden).
bool IsShown(const CSkillTreeNode* n)
{
    return n && n->GetGameObject()->IsActiveSelf() && !n->GetGameObject()->IsDestroyRequested();
}
} // namespace

// Finds the next node in a direction, or null when none lies that way. The score is the distance
// along the direction plus twice the distance to the side, and the lowest wins. Going up, a node
// at (0, 100) scores 100 + 0 = 100, while a closer one at (60, 20) scores 20 + 120 = 140, so the
// straight one is taken. On a tie the earlier node in the list stays.
CSkillTreeNode* CSkillTreeMenu::NearestNode(const CSkillTreeNode& from, const glm::vec2& dir) const
{
    const CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get();
    if (mgr == nullptr)
        return nullptr;
    CSkillTreeNode* best = nullptr;
    float bestScore = 0.0f;
    for (const auto& ref : mgr->m_NodeList)
    {
        CSkillTreeNode* n = ref.Get();
        if (n == &from || !IsShown(n))
            continue;
        const glm::vec2 v = glm::vec2(n->m_BasePos - from.m_BasePos);
        const float along = glm::dot(v, dir);
        // a node beside this one (the same row for up and down) is not that way
        if (along <= 4.0f)
            continue;
        // The size of the 2D cross product. It equals the sideways distance only because dir has
        // length 1, as the entries of DIRS do; a longer vector would upset the balance in the
        // score.
        const float across = std::abs(v.x * dir.y - v.y * dir.x);
        const float score = along + across * 2.0f;
        if (best == nullptr || score < bestScore)
        {
            best = n;
            bestScore = score;
        }
    }
    return best;
}

CSkillTreeNode* CSkillTreeMenu::NodeAtViewCentre() const
{
    const CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get();
    if (mgr == nullptr)
        return nullptr;
    // a node is in the middle when the scroll centre is minus its board position
    const glm::vec2 centre = -glm::vec2(m_ScrollCenter);
    CSkillTreeNode* best = nullptr;
    float bestDist = 0.0f;
    for (const auto& ref : mgr->m_NodeList)
    {
        CSkillTreeNode* n = ref.Get();
        if (!IsShown(n))
            continue;
        const glm::vec2 d = glm::vec2(n->m_BasePos) - centre;
        // The squared length is enough for comparing and saves a square root.
        const float dist = glm::dot(d, d);
        if (best == nullptr || dist < bestDist)
        {
            best = n;
            bestDist = dist;
        }
    }
    return best;
}

// Makes a skill's node the starting point for keys and a pad. If the node is missing or hidden the
// navigator is left alone, so the highlight cannot land on something the player does not see.
void CSkillTreeMenu::PadFirstOnNode(int skillId)
{
    CSkillTreeNode* n = m_TreeNodeManager ? m_TreeNodeManager->GetNode(skillId) : nullptr;
    if (!IsShown(n))
        return;
    m_PadNavi.Reset();
    m_PadNavi.SetFirst(n->GetGameObject());
}

// Moves the highlight from node to node. True means the key was used up here; false leaves it to
// the navigation outside this function.
bool CSkillTreeMenu::UpdatePadBoard()
{
    // as the navigator: only on the board page's main sub-step with nothing gliding, and idle while
    // a dialog runs or a finger is down
    if (m_MenuType != SET || m_SubStep != MAIN || m_CursorMoveType != PAD)
        return false;
    if (!CGameManager::IsEnablePadNavigation() || CPadNavigator::IsDialogRunning() || engine::Input::TouchCount() > 0)
        return false;
    engine::GameObject* selected = m_PadNavi.GetSelected();
    // If the highlighted object is no node, for instance a bar button, the keys are not for the
    // board.
    CSkillTreeNode* from = selected ? selected->GetComponent<CSkillTreeNode>() : nullptr;
    if (from == nullptr || !IsShown(from))
        return false;
    if (CInputManager::IsPadTrigger(CInputManager::GetCANCEL()))
    {
        // off the board onto the bar; while linking the bar takes no input and cancel does nothing
        engine::Button* bar = m_BarButton[BTN_ZOOMOUT].Get();
        // While linking this gives true, so the cancel key is swallowed. In ONOFF mode without a
        // usable bar button it gives false and the key stays free for others.
        if (m_Mode != ONOFF || bar == nullptr || !bar->GetGameObject()->IsActiveInHierarchy())
            return m_Mode != ONOFF;
        CPanuUtil::Cursor(bar->GetGameObject(), selected, true);
        m_PadNavi.Reset();
        m_PadNavi.SetFirst(bar->GetGameObject());
        CScreenTrace::Line("pad cursor " + bar->GetGameObject()->GetName());
        return true;
    }
    // Unit vectors with y pointing up. They are tried in this order and the first with a node ends
    // the call, so two keys held together make one step, not a diagonal.
    static const struct
    {
        ePAD pad;
        glm::vec2 dir;
    } DIRS[] = {{ePAD::UP, {0, 1}}, {ePAD::DOWN, {0, -1}}, {ePAD::LEFT, {-1, 0}}, {ePAD::RIGHT, {1, 0}}};
    for (const auto& d : DIRS)
    {
        if (!CInputManager::IsPadRepeat(d.pad))
            continue;
        CSkillTreeNode* next = NearestNode(*from, d.dir);
        // past the board's edge the highlight leaves it for the controls around it
        if (next == nullptr)
            return false;
        CPanuUtil::Cursor(next->GetGameObject(), selected, true);
        m_PadNavi.Reset();
        m_PadNavi.SetFirst(next->GetGameObject());
        CPanuUtil::Select(next->GetGameObject());
        // The highlight jumps at once and the view glides after it. The test of m_CursorMoveType
        // at the top holds back further steps until the board is in PAD mode again.
        SetCursorMoveAnim(next->m_SkillId, false, NODE_TIME);
        CScreenTrace::Line("pad cursor " + next->GetGameObject()->GetName());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Nodes and the node buttons

void CSkillTreeMenu::OnNodeButton(int skillId)
{
    // In LINK mode this replaces the boost's id with that of the chosen target. The boost survives
    // in m_CurrentLinkSkillId, where SkillLinkSetup stored it.
    m_CurrentSkillId = skillId;
    UpdateSkillHelp();
    if (m_Mode == LINK)
    {
        // If the node is refused, the mode stays LINK and the bar stays shut, so the player can
        // simply choose another node.
        if (SetLinkSkill())
            SetInput(P_BUTTON, true);
        return;
    }
    const CSkillParamData row = GM::SkillParam().Get(skillId);
    const bool learnable = GM::SkillData().IsLearn(skillId);
    const bool boost = learnable && IsBoost(row);
    const bool attack = learnable && !boost && row.m_Type == CSkillParamData::ATTACK;
    // In the order of the button handlers: switch, link, remove links, close. Linking is for a
    // learned boost, removing is for a learned boost or attack, and closing always works.
    const bool enable[4] = {learnable, boost, boost || attack, true};
    for (size_t i = 0; i < 4; ++i)
        if (m_NodeButton[i])
            m_NodeButton[i]->m_bInteractable = enable[i];
    Show(m_AddWindow.Get(), attack);
    if (attack)
    {
        const CSkillData& skill = GM::SkillData();
        const auto& rows = GM::SkillParam().m_Param;
        int atk = 0, tec = 0;
        // Adds up what the boosts linked to this attack give. Both lists are read with the same
        // row index, so the loop stops at the shorter one. Linked ATKPLUS rows of 10 and 5 and one
        // TECPLUS row of 8 give atk 15 and tec 8, shown as 015 and 008.
        for (size_t k = 0; k < skill.m_LinkSkillId.size() && k < rows.size(); ++k)
        {
            // A boost may be linked without being valid at the moment; such a boost adds nothing
            // to the totals.
            if (skill.m_LinkSkillId[k] != skillId || !skill.IsValidFromIdx(static_cast<int>(k)))
                continue;
            if (rows[k].m_Type == CSkillParamData::ATKPLUS)
                atk += rows[k].m_TypeParam;
            else if (rows[k].m_Type == CSkillParamData::TECPLUS)
                tec += rows[k].m_TypeParam;
        }
        // The highest index used below is 7, so a shorter list leaves both numbers untouched.
        if (m_NodeButtonText.size() > 7)
        {
            if (m_NodeButtonText[5])
                m_NodeButtonText[5]->SetText(engine::Format("{0:D3}", {atk}));
            if (m_NodeButtonText[7])
                m_NodeButtonText[7]->SetText(engine::Format("{0:D3}", {tec}));
        }
    }
    // The board is shut before the panel appears, so nothing behind it can be clicked.
    // OnClick_SkillNodeButton_Common opens it again.
    SetScrollInput(false);
    SetInput(P_CONTENT, false);
    SetInput(P_BUTTON, false);
    SetCursorMoveAnim(skillId, false, NODE_TIME);
    MenuUi::PlaySE(eSoundID::OK);
    SetSubStep(NODEBUTTON, 0);
}

void CSkillTreeMenu::SET_SubStep_NODEBUTTON()
{
    if (m_InnerStep == 0)
    {
        // The panel waits until the view has reached the node, and is made active before its open
        // animation is triggered.
        if (AnimUpdate())
        {
            Show(GetBaseObject(P_NODEBUTTON), true);
            Trigger(P_NODEBUTTON, "open");
            m_InnerStep = 1;
        }
        return;
    }
    // The buttons start to work only after the open animation. The input test makes this run once,
    // as the inner step stays at 1; without it the highlight would be reset every frame.
    if (m_InnerStep == 1 && IsAnimEnd(P_NODEBUTTON) && !IsInputOn(P_NODEBUTTON))
    {
        SetInput(P_NODEBUTTON, true);
        // keys and a pad start on the panel's first button that works
        for (auto& b : m_NodeButton)
            if (b && b->m_bInteractable)
            {
                m_PadNavi.SetFirst(b->GetGameObject());
                m_PadNavi.Reset();
                break;
            }
    }
}

// Closes the panel, gives the board and the bar their input back and returns to MAIN. Handlers
// that may start linking call this first, because linking needs the bar shut and a later call
// would open it again.
void CSkillTreeMenu::OnClick_SkillNodeButton_Common()
{
    m_CursorMoveType = PAD;
    PadFirstOnNode(m_CurrentSkillId);
    Show(GetBaseObject(P_NODEBUTTON), false);
    SetInput(P_NODEBUTTON, false);
    SetScrollInput(true);
    SetInput(P_CONTENT, true);
    SetInput(P_BUTTON, true);
    MenuUi::PlaySE(eSoundID::OK);
    SetSubStep(MAIN, 0);
}

void CSkillTreeMenu::OnClick_SkillNodeButton0()
{
    OnClick_SkillNodeButton_Common();
    // Skill id 0 means that no skill is selected. Passing true lets a boost that has just been
    // switched on go straight on to choosing its attack.
    if (m_CurrentSkillId != 0)
        SetSkillSwitch(true);
}

void CSkillTreeMenu::OnClick_SkillNodeButton1()
{
    OnClick_SkillNodeButton_Common();
    const CSkillParamData row = GM::SkillParam().Get(m_CurrentSkillId);
    if (IsBoost(row) && GM::SkillData().IsLearn(m_CurrentSkillId))
    {
        SetInput(P_BUTTON, false);
        SkillLinkSetup();
    }
}

// Does not use the common close: the board and bar stay shut behind the confirmation dialog. Once
// SET_SubStep_REMOVELINK is back in MAIN, the camera update finds them off and turns them on.
void CSkillTreeMenu::OnClick_SkillNoddeButton2()
{
    if (m_Mode != ONOFF || m_CurrentSkillId == 0 || !GM::SkillData().IsLearn(m_CurrentSkillId))
        return;
    const CSkillParamData row = GM::SkillParam().Get(m_CurrentSkillId);
    if (IsBoost(row))
        SetSubStep(REMOVELINK, 0);
    else if (row.m_Type == CSkillParamData::ATTACK)
        SetSubStep(REMOVEALLLINK, 0);
    else
        return;
    Show(GetBaseObject(P_NODEBUTTON), false);
    SetInput(P_NODEBUTTON, false);
    MenuUi::PlaySE(eSoundID::OK);
}

void CSkillTreeMenu::OnClick_SkillNoddeButton3()
{
    OnClick_SkillNodeButton_Common();
}

void CSkillTreeMenu::OnClick_SkillNoddeButton4()
{
    OnClick_SkillNodeButton_Common();
}

// ---------------------------------------------------------------------------------------------
// Switching and linking

int CSkillTreeMenu::FindUnlearnableAncestor(int skillId) const
{
    const CSkillParam& table = GM::SkillParam();
    const CSkillData& skill = GM::SkillData();
    const int rows = table.GetNum();
    int idx = table.FindIdx(skillId);
    // The step limit ends the walk even if the table's parent indices form a loop. A negative
    // start index skips the loop and gives 0.
    for (int steps = 0; idx >= 0 && steps <= rows; ++steps)
    {
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(idx)];
        const int parent = row.m_ParentIdx;
        if (parent < 0 || parent >= rows)
            return 0;
        const CSkillParamData& p = table.m_Param[static_cast<size_t>(parent)];
        // _GetFlag takes a row index, while GetFlag takes a skill id.
        if (skill._GetFlag(parent))
            return 0; // the walk that switches parents on stops here
        if (!CSkillData::_IsLearn(p))
            return p.m_Id;
        idx = parent;
    }
    return 0;
}

// Flips the current skill on or off. With bLink set, a boost that is switched on and has no target
// yet leads straight into linking.
void CSkillTreeMenu::SetSkillSwitch(bool bLink)
{
    CSkillData& skill = GM::SkillData();
    if (!skill.IsLearn(m_CurrentSkillId))
        return;
    // Kept because the flag changes below, while the trace and the linking test still need the old
    // state.
    const bool before = skill.GetFlag(m_CurrentSkillId);
    if (!before)
    {
        // switching on turns on every parent that is off: one that cannot be learned yet would
        // cost capacity without acting, so the switch is refused and the help shows what it needs
        if (const int blocker = FindUnlearnableAncestor(m_CurrentSkillId))
        {
            const int selected = m_CurrentSkillId;
            // UpdateSkillHelp shows whatever m_CurrentSkillId names, so the blocking parent is put
            // there for the one call. The player's own choice has to go back afterwards, since the
            // selection has not really changed.
            m_CurrentSkillId = blocker;
            UpdateSkillHelp();
            m_CurrentSkillId = selected;
            MenuUi::PlaySE(eSoundID::CANCEL);
            Trace(engine::Format("switch {0} refused, {1} not learned", {selected, blocker}));
            return;
        }
    }
    // With a node manager the change goes through it; without one the flag is set directly in the
    // skill data.
    if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
        mgr->SetNodeFlag(m_CurrentSkillId, !before);
    else
        skill.SetFlag(m_CurrentSkillId, !before);
    UpdateCharactorParameter();
    MenuUi::PlaySE(eSoundID::SKILLSET);
    Trace(engine::Format("switch {0} {1}", {m_CurrentSkillId, before ? "off" : "on"}));
    const CSkillParamData row = GM::SkillParam().Get(m_CurrentSkillId);
    // A link target of 0 means not linked. A boost that already has its attack is only switched
    // on.
    if (bLink && IsBoost(row) && !before && skill.GetLinkSkillIdFromIdx(row.m_Idx) == 0)
    {
        SetInput(P_BUTTON, false);
        SkillLinkSetup();
    }
    m_bDirty = true;
}

// Skill ids by equipped weapon type. They only decide where the view goes when a boost has no
// target yet; no link is made until the player picks a node.
int CSkillTreeMenu::DefaultLinkTarget()
{
    using W = CCharaData::eEQUIPWEAPONTYPE;
    switch (GM::CharaData().m_EquipWeaponType)
    {
    case W::LONGSWORD: return 400;
    case W::DUALWIELD: return 58;
    case W::ARROW: return 500;
    case W::SHURIKEN: return 1000;
    default: return 38;
    }
}

// Starts linking for the current boost. The view glides to its present target, or to the default
// one, and the next node pressed is handled by SetLinkSkill. Callers shut the bar beforehand, and
// nothing here does it for them.
void CSkillTreeMenu::SkillLinkSetup()
{
    const int source = m_CurrentSkillId;
    int target = GM::SkillData().GetLinkSkillId(source);
    if (target == 0)
        target = DefaultLinkTarget();
    CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get();
    // Marks the boost being edited; SetLinkSkill sets the node back to DEFAULT when the link is
    // made.
    if (mgr)
        mgr->SetTreeNodeEditStatus(source, CSkillTreeNode::LINKEDIT);
    if (mgr == nullptr || mgr->GetNode(target) == nullptr)
        engine::Log::Warning("skilltreemenu: no node for the link target " + std::to_string(target) +
                             "; linking starts where the view is");
    SetCursorMoveAnim(target, true, LINK_TIME);
    PadFirstOnNode(target);
    // Has to be stored now, as the next press on a node overwrites m_CurrentSkillId.
    m_CurrentLinkSkillId = source;
    MenuUi::PlaySE(eSoundID::OK);
    m_Mode = LINK;
}

// Links the waiting boost to the node just pressed. Only a learned attack skill is accepted; for
// anything else it returns false before changing any state, so linking goes on.
bool CSkillTreeMenu::SetLinkSkill()
{
    const CSkillParamData row = GM::SkillParam().Get(m_CurrentSkillId);
    if (row.m_Type != CSkillParamData::ATTACK || !GM::SkillData().IsLearnFromIdx(row.m_Idx) || row.m_Id < 0)
        return false;
    // Takes the view and the highlight back to the boost where the linking began.
    SetCursorMoveAnim(m_CurrentLinkSkillId, false, LINK_TIME);
    PadFirstOnNode(m_CurrentLinkSkillId);
    if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
    {
        mgr->SetLink(m_CurrentLinkSkillId, m_CurrentSkillId);
        mgr->SetTreeNodeEditStatus(m_CurrentLinkSkillId, CSkillTreeNode::DEFAULT);
    }
    else
        GM::SkillData().SetLinkSkillId(m_CurrentLinkSkillId, m_CurrentSkillId);
    MenuUi::PlaySE(eSoundID::OK);
    m_Mode = ONOFF;
    m_bDirty = true;
    bTutorialBoostSkillSet = true;
    Trace(engine::Format("link {0} -> {1}", {m_CurrentLinkSkillId, m_CurrentSkillId}));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Removing links

void CSkillTreeMenu::OnClick_RemoveLink()
{
    // Unlike the panel's button, this one clears the links of every boost, whichever node is
    // selected. The inputs stay off behind the dialog until MAIN runs again.
    SetScrollInput(false);
    SetInput(P_CONTENT, false);
    SetInput(P_BUTTON, false);
    MenuUi::PlaySE(eSoundID::OK);
    SetSubStep(REMOVEALLLINK2, 0);
}

// Asks first, then removes. The three sub-steps differ in the text and in how much is cleared: one
// boost's link, all boosts on one attack, or every link.
void CSkillTreeMenu::SET_SubStep_REMOVELINK()
{
    const int title = m_SubStep == REMOVELINK      ? SKILLTREE_LEARN_UNLOCK_TITLE
                      : m_SubStep == REMOVEALLLINK ? SKILLTREE_LEARN_UNLOCK_ALL_TITLE
                                                   : SKILLTREE_LEARN_UNLOCK_ALL2_TITLE;
    if (m_InnerStep == 0)
    {
        D::Open(D::YESNO, Str(title), Str(title + 1));
        m_InnerStep = 100;
        return;
    }
    if (m_InnerStep != 100 || D::IsRuning())
        return;
    // Any other answer falls through to the return to MAIN with the links untouched.
    if (D::GetResult() == D::YES)
    {
        CSkillData& skill = GM::SkillData();
        // Target 0 is the stored form of "no link", the same value that SkillLinkSetup and
        // SetSkillSwitch test for.
        if (m_SubStep == REMOVELINK)
            skill.SetLinkSkillId(m_CurrentSkillId, 0);
        else if (m_SubStep == REMOVEALLLINK)
            skill.ClearBoostSkill(m_CurrentSkillId);
        else
            skill.ClearLinkSkillId();
        // The links were changed in the skill data and not through the node manager, so the nodes
        // have to be refreshed to show it.
        if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
            mgr->UpdateTreeNodeAll();
        m_bDirty = true;
        Trace(m_SubStep == REMOVEALLLINK2 ? std::string("unlink all")
                                          : engine::Format("unlink {0}", {m_CurrentSkillId}));
    }
    SetSubStep(MAIN, 0);
}

// ---------------------------------------------------------------------------------------------
// Copying a preset

void CSkillTreeMenu::OnClick_Copy()
{
    // Refused while linking, which would otherwise be left half done behind the copy dialogs.
    if (m_Mode == ONOFF)
        SetSubStep(COPY, 0);
}

std::string CSkillTreeMenu::CopyConfirmTitle() const
{
    // Slots count from 0 and the player sees them from 1, so slots 0 and 2 read as 1 and 3.
    const std::string a = std::to_string(GM::GameData().m_CurrentSkillDataSlotNo + 1);
    const std::string b = std::to_string(m_DstSkillSlotNo + 1);
    // Word order differs by language. Japanese puts the target number between the second and third
    // pieces without spaces; the other languages put it last, with spaces between the parts.
    if (IsJapanese())
        return Str(SKILLTREE_COPY_TITLE_4_0) + a + Str(SKILLTREE_COPY_TITLE_4_1) + b + Str(SKILLTREE_COPY_TITLE_4_2);
    return Str(SKILLTREE_COPY_TITLE_4_0) + " " + a + " " + Str(SKILLTREE_COPY_TITLE_4_1) + " " +
           Str(SKILLTREE_COPY_TITLE_4_2) + " " + b;
}

std::string CSkillTreeMenu::CopyConfirmBody() const
{
    // All three groups together have a wording of their own in place of a list.
    if (m_bCopyAttackSkill && m_bCopyBoostSkill && m_bCopyOtherSkill)
        return Str(SKILLTREE_COPY_BODY_4_ALL) + Str(SKILLTREE_COPY_BODY_4);
    std::string body;
    const bool chosen[3] = {m_bCopyAttackSkill, m_bCopyBoostSkill, m_bCopyOtherSkill};
    const int words[3] = {SKILLTREE_COPY_BODY_4_ATK, SKILLTREE_COPY_BODY_4_BOOST, SKILLTREE_COPY_BODY_4_OHTER};
    for (int i = 0; i < 3; ++i)
    {
        if (!chosen[i])
            continue;
        // The separator goes in front of every word but the first. With attack and other chosen,
        // the result is the attack word, the comma text, the other word and then the closing text.
        if (!body.empty())
            body += Str(SKILLTREE_COPY_BODY_4_COMMA) + (IsJapanese() ? "" : " ");
        body += Str(words[i]);
    }
    return body + Str(SKILLTREE_COPY_BODY_4);
}

// Copies the chosen groups from the current preset to the target slot. Groups that were not chosen
// keep what the target already had, so this is a merge and not a replacement.
void CSkillTreeMenu::CopyPreset()
{
    const CSkillData& src = GM::GetSkillData(GM::GameData().m_CurrentSkillDataSlotNo);
    CSkillData& dst = GM::GetSkillData(m_DstSkillSlotNo);
    for (const CSkillParamData& row : GM::SkillParam().m_Param)
    {
        const int i = row.m_Idx;
        if (row.m_Type == CSkillParamData::ATTACK)
        {
            if (m_bCopyAttackSkill)
                dst._SetFlag(i, src._GetFlag(i));
        }
        else if (row.m_Type == CSkillParamData::ATKPLUS || row.m_Type == CSkillParamData::TECPLUS)
        {
            // The link array is indexed directly, so the row index is checked against its size
            // first. Link and switch are copied together, so a boost arrives with the attack it
            // belongs to.
            if (m_bCopyBoostSkill && i >= 0 && i < CSkillData::SKILL_MAX)
            {
                dst.m_LinkSkillId[static_cast<size_t>(i)] = src.m_LinkSkillId[static_cast<size_t>(i)];
                dst._SetFlag(i, src._GetFlag(i));
            }
        }
        else if (m_bCopyOtherSkill)
            dst._SetFlag(i, src._GetFlag(i));
    }
    Trace(engine::Format("copy {0} -> {1} attack {2} boost {3} other {4}",
                         {GM::GameData().m_CurrentSkillDataSlotNo + 1, m_DstSkillSlotNo + 1, m_bCopyAttackSkill ? 1 : 0,
                          m_bCopyBoostSkill ? 1 : 0, m_bCopyOtherSkill ? 1 : 0}));
}

// A chain of dialogs: preset number, attack, boost, other, confirmation, closing message. Each
// inner step reads the answer to the dialog opened by the step before it, then opens the next.
void CSkillTreeMenu::SET_SubStep_COPY()
{
    if (m_InnerStep == 0)
    {
        const int current = GM::GameData().m_CurrentSkillDataSlotNo;
        D::Open(D::NUMBER, Str(SKILLTREE_COPY_TITLE_0), Str(SKILLTREE_COPY_TITLE_0 + 1));
        // Starts at 1, or at 2 when the first preset is the current one, so the suggested target
        // is never the source itself.
        D::SetNumber(current == 0 ? 2 : 1, 1, CGameData::SKILLDATASLOT_MAX, current + 1);
        m_InnerStep = 100;
        return;
    }
    if (D::IsRuning())
        return;
    const bool yes = D::GetResult() == D::YES;
    switch (m_InnerStep)
    {
    case 100:
        if (!yes)
        {
            SetSubStep(MAIN, 0);
            return;
        }
        // Back from the number shown to a slot index: 3 becomes slot 2.
        m_DstSkillSlotNo = D::GetNumber() - 1;
        // Clears the choices left from an earlier copy.
        m_bCopyAttackSkill = m_bCopyBoostSkill = m_bCopyOtherSkill = false;
        D::Open(D::YESNO, Str(SKILLTREE_COPY_TITLE_1), Str(SKILLTREE_COPY_TITLE_1 + 1));
        m_InnerStep = 101;
        break;
    case 101:
        // For the three group questions a no just leaves that group out and the chain goes on.
        // Only the number and the final confirmation cancel the copy with a no.
        m_bCopyAttackSkill = yes;
        D::Open(D::YESNO, Str(SKILLTREE_COPY_TITLE_2), Str(SKILLTREE_COPY_TITLE_2 + 1));
        m_InnerStep = 102;
        break;
    case 102:
        m_bCopyBoostSkill = yes;
        D::Open(D::YESNO, Str(SKILLTREE_COPY_TITLE_3), Str(SKILLTREE_COPY_TITLE_3 + 1));
        m_InnerStep = 103;
        break;
    case 103:
        m_bCopyOtherSkill = yes;
        // With no group chosen there is nothing to copy, so it ends without asking for
        // confirmation.
        if (!m_bCopyAttackSkill && !m_bCopyBoostSkill && !m_bCopyOtherSkill)
        {
            SetSubStep(MAIN, 0);
            return;
        }
        D::Open(D::YESNO, CopyConfirmTitle(), CopyConfirmBody());
        m_InnerStep = 104;
        break;
    case 104:
        if (!yes)
        {
            SetSubStep(MAIN, 0);
            return;
        }
        D::Open(D::NONE, Str(SKILLTREE_COPY_TITLE_5), Str(SKILLTREE_COPY_TITLE_5 + 1));
        m_InnerStep = 105;
        break;
    case 105:
        // The data is copied once the closing message has been dismissed, not when it opens. The
        // answer is not looked at in this step.
        CopyPreset();
        SetSubStep(MAIN, 0);
        break;
    default: SetSubStep(MAIN, 0); break;
    }
}

// ---------------------------------------------------------------------------------------------
// The notice of newly learned skills

bool CSkillTreeMenu::IsNewSkillGet() const
{
    const CSkillData& skill = GM::SkillData();
    for (int i = 0; i < GM::SkillParam().GetNum(); ++i)
        if (skill.GetNewLearnFlag(i))
            return true;
    return false;
}

// Shows new skills one at a time. Step 0 picks the next flagged row, step 100 glides to it and
// opens the chip, step 200 holds it and goes back to 0. When no flag is left, step 0 ends the
// notice.
void CSkillTreeMenu::SET_SubStep_NEWSKILL()
{
    if (CheckTutorial())
        return;
    CSkillData& skill = GM::SkillData();
    CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get();
    const int rows = GM::SkillParam().GetNum();
    // Skipping needs the tutorial flag and enough time on the notice as a whole. It clears every
    // remaining flag and updates those nodes' texts, but does not leave the sub-step: the exit
    // still goes through step 0, which then finds nothing.
    if (GM::GameData().GetFlag(TUTORIAL_BOOSTSKILL_1) && m_NewSkillDemoTime >= NEWSKILL_SKIP_AFTER &&
        (CInputManager::IsPadTrigger(ePAD::TOUCH) || CInputManager::IsPadTrigger(CInputManager::GetOK())))
    {
        for (int i = 0; i < rows; ++i)
            if (skill.GetNewLearnFlag(i))
            {
                if (mgr)
                    mgr->SetTreeNodeText(GM::SkillParam().GetId(i), true);
                skill.SetNewLearnFlag(i, false);
            }
        ClearAnim();
        return;
    }
    switch (m_InnerStep)
    {
    case 0:
    {
        int found = -1;
        // The lowest flagged row comes first, so the skills appear in table order.
        for (int i = 0; i < rows && found < 0; ++i)
            if (skill.GetNewLearnFlag(i))
                found = i;
        if (found < 0)
        {
            SET_SubStep_NEWSKILL_Exit();
            return;
        }
        m_NewSkillGetIdx = found;
        m_NewSkillGetId = GM::SkillParam().GetId(found);
        SetCursorMoveAnim(m_NewSkillGetId, true, LINK_TIME);
        m_InnerStep = 100;
        SetCamMode(NORMAL);
        m_NewSkillCounter = 0.0f;
        break;
    }
    case 100:
        // AnimUpdate gives true once the glide is over; until then the node scroll is kept up to
        // date.
        if (!AnimUpdate())
            UpdateTreeNodeScroll();
        else
        {
            if (CSkillTreeNode* n = mgr ? mgr->GetNode(m_NewSkillGetId) : nullptr)
                if (engine::GameObject* chip = GetBaseObject(P_CHIP))
                {
                    // The chip is placed before it is made active and its animation triggered, so
                    // it does not flash at the previous node.
                    chip->GetTransform().SetPosition(n->GetGameObject()->GetTransform().GetPosition());
                    chip->SetActive(true);
                }
            Trigger(P_CHIP, "open");
            MenuUi::PlaySE(eSoundID::SKILLSET);
            if (mgr)
                mgr->SetTreeNodeText(m_NewSkillGetId, true);
            // Clearing the flag is what moves the notice along: left set, step 0 would find the
            // same row again and never finish.
            skill.SetNewLearnFlag(m_NewSkillGetIdx, false);
            m_InnerStep = 200;
        }
        break;
    case 200:
    {
        m_NewSkillCounter += lib::libdef::GetDeltaTimeCount();
        if (m_NewSkillCounter < NEWSKILL_CHIP)
            break;
        const bool boost = IsBoost(GM::SkillParam().Get(m_NewSkillGetId));
        // An ordinary skill moves on at 25. A boost waits until 40 if the tutorial flag and
        // m_bTutorialSkillBoost are both unset, and then sets the latter. At a count of 30 an
        // attack skill has moved on, while such a boost is still held.
        if (m_bTutorialSkillBoost || GM::GameData().GetFlag(TUTORIAL_BOOSTSKILL_1) || !boost)
            m_InnerStep = 0;
        else if (m_NewSkillCounter >= NEWSKILL_CHIP_BOOST)
        {
            m_bTutorialSkillBoost = true;
            m_InnerStep = 0;
        }
        break;
    }
    default: break;
    }
    // Runs on across all the skills shown, while m_NewSkillCounter starts again for each. Frames
    // that return early, such as those taken by a tutorial, are not counted.
    m_NewSkillDemoTime += lib::libdef::GetDeltaTimeCount();
}

// Ends the notice on the whole board. It starts the same zoom out as OnClick_ZoomOut, and also
// does the label, button and scroll setup that SET_SubStep_INIT skipped.
void CSkillTreeMenu::SET_SubStep_NEWSKILL_Exit()
{
    Show(GetBaseObject(P_CHIP), false);
    SetCamMode(ZOOMOUT);
    _SetZoomCameraAnim(true);
    m_BgAnimStartPos = m_BgAnimEndPos = m_ScrollCenter;
    m_AnimTime = 0.0f;
    m_AnimTimeMax = ZOOM_TIME;
    m_CursorMoveType = ANIM;
    SetZoomTexts(SKILLTREE_BUTTON_ZOOMIN, SKILLTREE_BUTTON_STYLE);
    SetButtonInteractable(true, true, true, true, false);
    SetScrollInput(true);
    SetSubStep(MAIN, 0);
    MenuUi::PlaySE(eSoundID::WINOPEN);
}
