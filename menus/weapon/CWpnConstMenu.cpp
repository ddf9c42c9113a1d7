// The weapon construction menu's spine: its life, the step machine, the top menu, the opening
// demos, the exit with its autosave and the tutorials.
#include "menus/weapon/CWpnConstMenu.h"

#include "chara/CCharaHelper.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/data/CSkillData.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CPanuUtil.h"
#include "hud/CScreenTrace.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

namespace
{
using GM = CGameManager;
using FLAG = CGameFlags::eFLAG;
// One string serves three uses: the scene's name and the root object's name in Term, and the trace
// name for all states outside the five work modes. Term finds nothing to unload if it stops
// matching the scene.
constexpr const char* SCENE = "weaponconstructionmenu";
// The work modes trace under names of their own. Update picks the name and Awake forgets it, so a
// new mode with its own name needs a line in both.
constexpr const char* TRACE_EQUIP = "weaponconstructionmenu equip";
constexpr const char* TRACE_DISMANTLE = "weaponconstructionmenu dismantle";
constexpr const char* TRACE_BUILD = "weaponconstructionmenu build";
constexpr const char* TRACE_SALE = "weaponconstructionmenu sale";
constexpr const char* TRACE_STRENGTHEN = "weaponconstructionmenu strengthen";
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int PREVIEW_QUEUE = 200;
constexpr int PREVIEW_LAYER = 11;
// First of six string ids in a row, one per eCURSOR_TOP value: entry 0 reads string 55 and the
// back entry, 5, reads string 60.
constexpr int STR_TOP_BUTTON_0 = 55;
constexpr int STR_INFO_BUTTON_WEAPONTOP = 453;
constexpr int ITEM_GIFT_0 = 25, ITEM_GIFT_1 = 15;

// One tutorial page: the game flag that marks it as shown, the string id of its title and the mode
// it belongs to. The body has no field of its own; it is the string right after the title, so 372
// goes with 373.
struct sTutorial
{
    int m_Flag;
    int m_Title;
    CWpnConstMenu::eMENUTYPE m_Mode;
};
// The order matters twice. CheckTutorial opens the first row of the current mode whose flag is
// unset, so the rows of one mode appear from top to bottom, and the two row numbers below point
// into this table and must move with their rows.
constexpr std::array<sTutorial, CWpnConstMenu::TUTORIAL_NUM> TUTORIALS{{
    {627, 372, CWpnConstMenu::TOP},
    {628, 374, CWpnConstMenu::TOP},
    {629, 376, CWpnConstMenu::WEAPONBUILD},
    {630, 378, CWpnConstMenu::WEAPONBUILD},
    {631, 380, CWpnConstMenu::WEAPONSTRENGTHEN},
    {632, 382, CWpnConstMenu::WEAPONDISMANTLE},
    {633, 384, CWpnConstMenu::MATERIALDISMANTLE},
    {634, 386, CWpnConstMenu::WEAPONEQUIPMENT},
    {635, 388, CWpnConstMenu::WEAPONEQUIPMENT},
}};
// Row {628, 374, TOP}, the second page of the top menu, whose opening also hands out two items.
constexpr int TUTORIAL_ROW_ITEMGET = 1;
// Row {635, 388, WEAPONEQUIPMENT}, held back until the dual weapon skill is learned.
constexpr int TUTORIAL_ROW_DUALWEAPON = 8;

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

void Show(engine::GameObject* go, bool shown)
{
    if (go)
        go->SetActive(shown);
}
} // namespace

void CWpnConstMenu::Term()
{
    TermScreenScene(SCENE, SCENE);
}

void CWpnConstMenu::PlaySE(int id)
{
    CSoundManager::PlaySE(static_cast<eSoundID>(id), glm::vec3(0.0f), 1.0f, false, false, true);
}

// A missing animator is passed over, and IsAnimEnd then reports its animation as ended, so a step
// that triggers and waits still moves on.
void CWpnConstMenu::Trigger(engine::Animator* a, const char* name)
{
    if (a)
        a->SetTrigger(name);
}

bool CWpnConstMenu::IsAnimEnd(engine::Animator* a)
{
    // a panel without its animator does not hold the screen
    return !a || KorvoUtil::animator::IsEnd(a, 0);
}

// Reads one of the two fields, which is enough as long as the group is switched through SetInput,
// where both change together. A missing group counts as off, so the click handlers refuse its
// presses.
bool CWpnConstMenu::IsInputOn(const engine::CanvasGroup* g)
{
    return g && g->m_bBlocksRaycasts;
}

void CWpnConstMenu::SetInput(engine::CanvasGroup* g, bool on)
{
    if (g)
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

// Decides both the colour of an entry and whether a press is taken, so the two cannot disagree.
// All six entries, 0 to 5, pass; excluding a number here greys its text and makes a press on it
// play the cancel sound.
bool CWpnConstMenu::IsTopEntryOpen(int cursor)
{
    return cursor >= 0 && cursor < CUR_NUM;
}

// The status panel is not in the list: its input alone does not let the pad highlight move.
bool CWpnConstMenu::IsPanelInputOn() const
{
    for (ePANEL p : {P_TOP, P_EQUIP, P_ITEM, P_BUY, P_STRONG, P_DIALOG})
        if (IsInputOn(GetInputGroup(p)))
            return true;
    return false;
}

bool CWpnConstMenu::IsDualWeaponLearned()
{
    return GM::SkillData().IsLearnSkillType(CSkillParamData::eTYPE::DUALWEAPON);
}

void CWpnConstMenu::SetPadFirst(engine::Component* c)
{
    m_PadNavi.SetFirst(c ? c->GetGameObject() : nullptr);
    m_PadNavi.Reset();
}

// ---------------------------------------------------------------------------------------------
// Life

void CWpnConstMenu::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget(SCENE);
    CScreenTrace::Forget(TRACE_EQUIP);
    CScreenTrace::Forget(TRACE_DISMANTLE);
    CScreenTrace::Forget(TRACE_BUILD);
    CScreenTrace::Forget(TRACE_SALE);
    CScreenTrace::Forget(TRACE_STRENGTHEN);
    AwakeComponent();
    Setup();
}

void CWpnConstMenu::Setup()
{
    // The id is zeroed before InitScene2 is called, so no earlier mission's id is still set when
    // it runs.
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_MissionId = 0;
    // the preview character: the player's model, loaded with control and updates off
    CSceneManager::InitScene2(glm::vec3(0.0f));
}

// Ends in the DEMO step, so the first thing Update does is ask for demos. The preview scene
// requested in Awake is waited for later, in Step_INIT.
void CWpnConstMenu::Start()
{
    InitMotGfx();
    m_Cursor = 0;
    m_EquipCategory = 0;
    m_CurrentClearMissionId = 0;
    const CMissionParam& missions = GM::MissionParam();
    const CMissionScoreBoard& board = GM::MissionScoreBoard();
    // Keeps the last cleared row in table order, not the highest id: with mission 10 cleared, 20
    // open and 15 cleared after them, the result is 15. With nothing cleared it stays 0.
    for (int i = 0; i < missions.GetNum(); ++i)
    {
        const CMissionParamData row = missions.GetIdx(i);
        // Ends the whole search: rows behind the first FREE one are not looked at, whatever their
        // type.
        if (row.m_Type == CMissionParamData::eTYPE::FREE)
            break;
        if (board.IsMissionClear(row.m_Id))
            m_CurrentClearMissionId = row.m_Id;
    }
    TraceHoldings();
    SetStep(DEMO);
}

// What the menu opens on, so a replay shows what a reloaded slot kept: the money, every piece worn
// or in the stock (id, level, experience, element, added effect, enhancement places), the item stock
// by element, and the locks.
void CWpnConstMenu::TraceHoldings()
{
    // Leaves before any string is built, since walking the stock and the item table would be
    // wasted work with the trace off.
    if (!CScreenTrace::ms_Trace)
        return;
    auto piece = [](const CEquipData& e) {
        std::string s = engine::Format(" {0} lv {1} exp {2} el {3} eff {4}",
                                       {e.m_BaseEquipId, e.m_Lv, e.m_Exp, e.GetElement(), e.GetAddEffect()});
        // A place holding 0 is empty and is not printed. Stored numbers count from
        // CItemParam::ADDPARAMSTARTID, so a stored 3 prints as that start plus 3.
        for (int i = 0; i < CEquipData::ADDPARAM_NUM; ++i)
            if (const int p = e.GetAddParam(i))
                s += engine::Format(" +{0}", {p + CItemParam::ADDPARAMSTARTID});
        return s + (e.m_New ? " new" : "");
    };
    const CCharaData& c = GM::CharaData();
    std::string worn, stock, items;
    // Covers both weapon sets, right and left, then armor, accessories and m_Exceed. A base id of
    // 0 marks an empty place, here and in the stock.
    for (const CEquipData* e : {&c.m_WeaponR[0], &c.m_WeaponL[0], &c.m_WeaponR[1], &c.m_WeaponL[1], &c.m_Armor,
                                &c.m_Acces1, &c.m_Acces2, &c.m_Exceed})
        if (e->m_BaseEquipId != 0)
            worn += piece(*e);
    for (const CEquipData& e : GM::EquipData().m_Data)
        if (e.m_BaseEquipId != 0)
            stock += piece(e);
    const CItemInvntory& inv = GM::ItemData();
    for (const CItemParamData& row : GM::ItemParam().m_Param)
    {
        if (row.m_Id == 0)
            continue;
        for (int el = 0; el < CItemInvntory::ITEM_ELEMENT_NUM; ++el)
            if (const int n = inv.GetItemNum(row.m_Id, el))
                items += engine::Format(" {0}:{1}x{2}", {row.m_Id, el, n});
        // The lock belongs to the item id and not to an element, so it is written once after the
        // counts, and also for an item with no units.
        if (inv.GetLockFlag(row.m_Id))
            items += engine::Format(" {0} locked", {row.m_Id});
    }
    CScreenTrace::Line(engine::Format("weaponconstructionmenu holds money {0}; worn", {GM::GameData().GetMoeny()}) +
                       worn + "; stock" + stock + "; items" + items);
}

// Answers the InitScene2 made in Setup. Sitting here and not in the EXIT step, it also runs when
// the screen is destroyed some other way.
void CWpnConstMenu::OnDestroy()
{
    CSceneManager::TermScene();
    ClearInstance();
}

// Both lower levels go back to 0 because the new step starts from its own sub-step 0. The menu
// type is kept.
void CWpnConstMenu::SetStep(int step)
{
    m_Step = step;
    m_SubStep = 0;
    m_InnerStep = 0;
}

// Leaves m_Step alone, since the modes live inside MAIN. The lower levels must be cleared: a 400
// left over from one mode is a different sub-step in the next.
void CWpnConstMenu::SetMenuType(eMENUTYPE type)
{
    m_MenuType = type;
    m_SubStep = 0;
    m_InnerStep = 0;
}

void CWpnConstMenu::SetSubStep(int step, int inner)
{
    m_SubStep = step;
    m_InnerStep = inner;
}

// The state set here is run on the next frame, when the top menu opens again from sub-step 0. The
// warning is written once per menu object, but the return to the top happens each time.
void CWpnConstMenu::UnknownState(const std::string& what)
{
    // a state nothing handles would hold the screen silently: say so once and go back to the top
    if (!m_bUnknownLogged)
    {
        m_bUnknownLogged = true;
        engine::Log::Warning("weaponconstructionmenu: " + what + "; back to the top menu");
    }
    if (m_Step != MAIN)
    {
        m_Step = MAIN;
        m_MenuType = TOP;
    }
    if (m_MenuType != TOP)
        m_MenuType = TOP;
    m_SubStep = 0;
    m_InnerStep = 0;
}

void CWpnConstMenu::Update()
{
    // the menu canvas draws through the game camera, once there is one
    if (engine::Transform* menu = GetTransform()->Find("menu"))
        if (engine::Canvas* canvas = menu->GetGameObject()->GetComponent<engine::Canvas>())
        {
            const CCamera* cam = CCamera::GetCamera();
            engine::CameraComponent* game = cam ? cam->m_Camera.Get() : nullptr;
            // Compared on each frame so that a replaced game camera is picked up, while the setter
            // runs only on a change.
            if (game && canvas->GetWorldCamera() != game)
                canvas->SetWorldCamera(game);
        }
    switch (m_Step)
    {
    case DEMO:
        Step_DEMO();
        break;
    case INIT:
        Step_INIT();
        break;
    case MAIN:
        // This call can move the menu on to EXIT, which is why the step is tested again before the
        // pad is given its turn.
        Step_MAIN();
        // only while a panel takes input: between a press and its dialog, or a dialog and the
        // panel's input back on, the highlight stays where it was
        if (m_Step == MAIN && IsPanelInputOn() && !UpdateListPad())
            m_PadNavi.Update(GetGameObject());
        break;
    case EXIT:
        Step_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown step {0}", {m_Step}));
        break;
    }
    // the equipment mode's sub-steps share numbers with the top menu's: it has lines of its own
    const char* trace = SCENE;
    // The menu type keeps its value outside MAIN, so it names a mode only together with the step.
    if (m_Step == MAIN && m_MenuType == WEAPONEQUIPMENT)
        trace = TRACE_EQUIP;
    else if (m_Step == MAIN && m_MenuType == WEAPONDISMANTLE)
        trace = TRACE_DISMANTLE;
    else if (m_Step == MAIN && m_MenuType == WEAPONBUILD)
        trace = TRACE_BUILD;
    else if (m_Step == MAIN && m_MenuType == MATERIALDISMANTLE)
        trace = TRACE_SALE;
    else if (m_Step == MAIN && m_MenuType == WEAPONSTRENGTHEN)
        trace = TRACE_STRENGTHEN;
    // Comes after the step has run, so the trace shows the state the next frame will start from.
    CScreenTrace::Steps(trace, m_Step, m_SubStep, m_InnerStep);
}

// ---------------------------------------------------------------------------------------------
// Steps

void CWpnConstMenu::Step_DEMO()
{
    // Works as a loop: each demo that ends brings the sub-step back to 0, where the next one is
    // requested. The first request that returns false means none is left, and the menu goes on to
    // INIT.
    if (m_SubStep == 0)
    {
        if (CDemo::ReqBaseDemo())
            SetSubStep(500, 0);
        else
            SetStep(INIT);
        return;
    }
    // The demo object can be absent for some frames while its scene loads. The loader's count
    // further down tells a load in progress from one that finished without a demo.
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
    // a demo scene that loaded without its demo (or failed to load) would hold the menu here for
    // good: once nothing is loading, give it up and ask for the next one
    if (CSceneLoader::GetNum() == 0)
    {
        engine::Log::Warning("weaponconstructionmenu: the demo " + CDemo::ms_CurrentDemoName +
                             " has no running demo; going on");
        CDemo::Term();
        SetSubStep(0, 0);
    }
}

// Three waits in a row: for the preview scene (0), for the fade from black (500) and for the
// common panel's opening animation (2000). Only then does MAIN begin.
void CWpnConstMenu::Step_INIT()
{
    switch (m_SubStep)
    {
    case 0:
        // Nothing below may run before the scene is active, because the calls on character 0 need
        // the preview model that Setup asked for.
        if (!CSceneManager::IsActive())
            return;
        CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 30.0f, false);
        CCameraHelper::SetState(CCamera::eSTATE::FIX);
        CCameraHelper::SetPos(glm::vec3(0.0f, 0.0f, -36.0f));
        CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
        CCameraHelper::EnablePostEffect(false);
        CCameraHelper::SetReverbZone(-1);
        CCharaHelper::SetRenderQueueRev(0, PREVIEW_QUEUE);
        CCharaHelper::SetActive(0, false);
        CCharaHelper::SetLayer(0, PREVIEW_LAYER);
        Show(GetBaseObject(P_COMMON), true);
        if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
            vj->SetType(CVirtualJoystick::OFF);
        SetSubStep(500, 0);
        break;
    case 500:
        if (CFade::IsFade())
            return;
        Trigger(GetAnimator(P_COMMON), "open");
        UpdateMoney();
        ClearHelp();
        ClearInfo();
        SetSubStep(2000, 0);
        break;
    case 2000:
        if (!IsAnimEnd(GetAnimator(P_COMMON)))
            return;
        // Set directly because SetMenuType clears the two lower levels itself; together the two
        // lines do what SetStep would, plus the choice of the top menu.
        m_Step = MAIN;
        SetMenuType(TOP);
        break;
    default:
        UnknownState(engine::Format("unknown opening sub-step {0}", {m_SubStep}));
        break;
    }
}

// Each mode reads m_SubStep in its own way, so the menu type has to be settled before the number
// means anything.
void CWpnConstMenu::Step_MAIN()
{
    switch (m_MenuType)
    {
    case TOP:
        TOP_Update();
        break;
    case WEAPONEQUIPMENT:
        WEAPONEQUIPMENT_Update();
        break;
    case WEAPONDISMANTLE:
        WEAPONDISMANTLE_Update();
        break;
    case WEAPONBUILD:
        WEAPONBUILD_Update();
        break;
    case MATERIALDISMANTLE:
        MATDISMANTLE_Update();
        break;
    case WEAPONSTRENGTHEN:
        WEAPONSTRENGTHEN_Update();
        break;
    default:
        // the other work modes are not open: the top menu never enters them
        UnknownState(engine::Format("menu type {0} is not open", {static_cast<int>(m_MenuType)}));
        break;
    }
}

// Runs in two stages: sub-step 0 starts the save, the closing animation and the fade to black, and
// 500 waits for the fade before leaving for the base menu.
void CWpnConstMenu::Step_EXIT()
{
    if (m_SubStep == 0)
    {
        if (m_bDirty)
            CSaveLoad::AutoSaveReq();
        Trigger(GetAnimator(P_COMMON), "close");
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 30.0f, false);
        SetSubStep(500, 0);
        return;
    }
    if (m_SubStep == 500)
    {
        if (CFade::IsFade())
            return;
        // The sub-step stays at 500, so the request is repeated on each frame until this object is
        // gone.
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(GM::BASEMENU);
        return;
    }
    UnknownState(engine::Format("unknown exit sub-step {0}", {m_SubStep}));
}

// ---------------------------------------------------------------------------------------------
// The top menu

void CWpnConstMenu::TOP_UpdateHelp()
{
    ClearHelp();
}

// Opens the panel in sub-step 0, waits for a press in MAIN, and in EXIT closes the panel before
// entering the chosen mode. Inner step 0 starts an animation once; inner step 500 waits for its
// end.
void CWpnConstMenu::TOP_Update()
{
    switch (m_SubStep)
    {
    case 0:
        if (m_InnerStep == 0)
        {
            for (int n = 0; n < CUR_NUM; ++n)
                if (engine::Text* t = GetTopButtonText(n))
                {
                    t->SetText(Str(STR_TOP_BUTTON_0 + n));
                    t->SetColor(IsTopEntryOpen(n) ? WHITE : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
                }
            Show(GetBaseObject(P_TOP), true);
            Trigger(GetAnimator(P_TOP), "open");
            TOP_UpdateHelp();
            SetInfoButton(STR_INFO_BUTTON_WEAPONTOP);
            // the highlight comes back on the entry taken last
            SetPadFirst(m_Cursor == CUR_RETURN ? m_TopBackButton.Get() : GetTopCursorButton(m_Cursor));
            m_InnerStep = 500;
        }
        else if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_TOP)))
            SetSubStep(MAIN, 0);
        break;
    case MAIN:
        // Asked on each frame, and input stays off while either answers true. When a tutorial is
        // closed, the next due one therefore opens before the buttons can be pressed.
        if (CGIndJournalSeam::CheckJournal() || CheckTutorial())
            return;
        if (!IsInputOn(GetInputGroup(P_TOP)))
            SetInput(GetInputGroup(P_TOP), true);
        break;
    case EXIT:
        if (m_InnerStep == 0)
        {
            Trigger(GetAnimator(P_TOP), "close");
            m_InnerStep = 500;
        }
        else if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_TOP)))
        {
            Show(GetBaseObject(P_TOP), false);
            // Cursor and menu type are numbered differently: the build entry is 0 but its mode is
            // 1. The return entry has no mode and falls to the last branch, which leaves the
            // screen.
            if (m_Cursor == CUR_WEAPONEQUIPMENT)
                SetMenuType(WEAPONEQUIPMENT);
            else if (m_Cursor == CUR_WEAPONDISMANTLE)
                SetMenuType(WEAPONDISMANTLE);
            else if (m_Cursor == CUR_WEAPONBUILD)
                SetMenuType(WEAPONBUILD);
            else if (m_Cursor == CUR_WEAPONITEMDISMANTLE)
                SetMenuType(MATERIALDISMANTLE);
            else if (m_Cursor == CUR_WEAPONSTRENGTHEN)
                SetMenuType(WEAPONSTRENGTHEN);
            else
                SetStep(EXIT);
        }
        break;
    default:
        UnknownState(engine::Format("unknown top sub-step {0}", {m_SubStep}));
        break;
    }
}

// Only records the choice and starts the closing; TOP_Update enters the mode once the panel's
// animation has ended, reading m_Cursor again then.
void CWpnConstMenu::OnClick_TopButtonCommon(int cursor)
{
    if (m_Step != MAIN || m_MenuType != TOP || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_TOP)))
        return;
    if (cursor < 0 || cursor >= CUR_NUM)
        return;
    if (!IsTopEntryOpen(cursor))
    {
        PlaySE(static_cast<int>(eSoundID::CANCEL));
        return;
    }
    m_Cursor = cursor;
    // Switched off at once, so a second press fails the first check of this method.
    SetInput(GetInputGroup(P_TOP), false);
    PlaySE(static_cast<int>(eSoundID::OK));
    SetSubStep(EXIT, 0);
}

// Leaves the sub-step at MAIN. TOP_Update turns the input back on as soon as neither the journal
// nor a tutorial holds it.
void CWpnConstMenu::OnClick_JournalButton()
{
    if (m_Step != MAIN || m_MenuType != TOP || !IsInputOn(GetInputGroup(P_TOP)))
        return;
    SetInput(GetInputGroup(P_TOP), false);
    CGIndJournalSeam::OpenJournl();
}

// ---------------------------------------------------------------------------------------------
// Shared operations

void CWpnConstMenu::UpdateMoney()
{
    // Padded with zeros to eight digits: 1234 shows as 00001234.
    if (engine::Text* t = GetText(P_COMMON, COMMON_EN_TEXT))
        t->SetText(engine::Format("{0:D8}", {GM::GameData().GetMoeny()}));
}

// An empty text also hides the object, which is how ClearHelp removes the line; the next non-empty
// text shows it again.
void CWpnConstMenu::SetHelp(const std::string& help)
{
    if (engine::Text* t = GetText(P_COMMON, COMMON_INFO_TEXT))
    {
        t->SetText(help);
        t->GetGameObject()->SetActive(!help.empty());
    }
}

void CWpnConstMenu::SetInfoButton(int id)
{
    if (engine::Text* t = GetText(P_COMMON, COMMON_BUTTON_INFO_TEXT))
        t->SetText(Str(id));
}

void CWpnConstMenu::ClearInfo()
{
    if (engine::Text* t = GetText(P_COMMON, COMMON_BUTTON_INFO_TEXT))
        t->SetText("");
}

// Opens at most one page per call. On a first visit the top menu gets strings 372 and 373, then,
// once that dialog is closed, 374 and 375 with the gifts, and after that the answer is false.
bool CWpnConstMenu::CheckTutorial()
{
    if (CGIndCommonDialog::IsRuning())
        return true;
    CGameData& gd = GM::GameData();
    for (int row = 0; row < TUTORIAL_NUM; ++row)
    {
        const sTutorial& t = TUTORIALS[static_cast<size_t>(row)];
        if (t.m_Mode != m_MenuType || gd.GetFlag(t.m_Flag))
            continue;
        // The flag stays unset on this path, so the page is tried again on later calls and appears
        // once the skill is learned.
        if (row == TUTORIAL_ROW_DUALWEAPON && !IsDualWeaponLearned())
            continue;
        // Set as the page opens, not when it is closed, so the same row cannot be picked again by
        // the next call.
        gd.SetFlag(t.m_Flag, true);
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(t.m_Title), Str(t.m_Title + 1));
        if (row == TUTORIAL_ROW_ITEMGET)
        {
            // Tied to the page's flag, so the gifts come once, with the page.
            GM::ItemData().AddItem(ITEM_GIFT_0, 0, 1);
            GM::ItemData().AddItem(ITEM_GIFT_1, 0, 1);
        }
        // The status panel goes off together with the mode's own list panel. This method does not
        // switch them on again; for the top menu TOP_Update does.
        SetInput(GetInputGroup(P_STATUS), false);
        switch (m_MenuType)
        {
        case TOP:
            SetInput(GetInputGroup(P_TOP), false);
            break;
        case WEAPONBUILD:
        case WEAPONSTRENGTHEN:
        case WEAPONDISMANTLE:
            SetInput(GetInputGroup(P_ITEM), false);
            break;
        case WEAPONEQUIPMENT:
            SetInput(GetInputGroup(P_EQUIP), false);
            break;
        case MATERIALDISMANTLE:
            SetInput(GetInputGroup(P_BUY), false);
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}
