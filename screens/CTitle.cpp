#include "screens/CTitle.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CRankingManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "mission/CSceneLoader.h"
#include "screens/SaveFailure.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

namespace
{
using MenuUi::PlaySE;
using MenuUi::Str;
using STR = CStringParam::eSTRING;
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int SUB_NEWGAME_SETUP = 101;
constexpr int SUB_NEWGAME_SAVEWAIT = 102;
constexpr int SUB_NEWGAME_SAVEFAILED = 103;
constexpr int SUB_EXIT_WAIT = 201;

void SetActive(const engine::WeakRef<engine::GameObject>& go, bool active)
{
    if (engine::GameObject* o = go.Get())
        o->SetActive(active);
}

template <class T>
void SetActive(const engine::WeakRef<T>& c, bool active)
{
    if (T* p = c.Get())
        p->GetGameObject()->SetActive(active);
}
} // namespace

void CTitle::Term()
{
    TermScreenScene("title", "title");
}

// ---- Set-up ----

CTitle::sPanel CTitle::FindPanel(const char* path)
{
    sPanel p;
    if (engine::Transform* t = GetTransform()->Find(path))
    {
        p.m_Base = KorvoUtil::ui::GetBaseObject(t);
        p.m_Animator = t->GetGameObject()->GetComponent<engine::Animator>();
        p.m_Group = t->GetGameObject()->GetComponent<engine::CanvasGroup>();
    }
    if (!p.m_Base.Get())
        engine::Log::Warning(std::string("CTitle: panel ") + path + " not found");
    return p;
}

void CTitle::BindButton(engine::GameObject* base, const char* path, void (CTitle::*handler)())
{
    engine::Transform* t = base ? base->GetTransform().Find(path) : nullptr;
    engine::Button* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    if (!b)
    {
        engine::Log::Warning(std::string("CTitle: button ") + path + " not found");
        return;
    }
    KorvoUtil::ui::BindClick(b, this, handler);
}

void CTitle::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget("title");
    m_TitleMain = FindPanel("canvas/title_main");
    m_TitleMainPress = FindPanel("canvas/title_main_press");
    m_TitleLoad = FindPanel("canvas/title_load");
    m_Warning = FindPanel("canvas/warning");
    m_License = FindPanel("canvas/license");

    engine::GameObject* press = m_TitleMainPress.m_Base.Get();
    const auto button = [](engine::GameObject* base, const char* path) -> engine::Button* {
        engine::Transform* t = base ? base->GetTransform().Find(path) : nullptr;
        return t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    };
    m_MenuButton0 = button(press, "menubase0/Button0");
    m_MenuButton1 = button(press, "menubase1/Button1");
    m_MenuButton2 = button(press, "menubase2/Button2");
    m_PressStartButton = button(press, "pressstart/Button");
    if (engine::Transform* t = press ? press->GetTransform().Find("menubase2") : nullptr)
        m_Menu2 = t->GetGameObject();
    BindButton(press, "menubase0/Button0", &CTitle::OnClick_NewGame);
    BindButton(press, "menubase1/Button1", &CTitle::OnClick_LoadGame);
    BindButton(press, "menubase2/Button2", &CTitle::OnClick_License);
    BindButton(press, "pressstart/Button", &CTitle::OnClick_PressStart);

    engine::GameObject* load = m_TitleLoad.m_Base.Get();
    BindButton(load, "slot0/Button0", &CTitle::OnClick_LoadSlot0);
    BindButton(load, "slot1/Button1", &CTitle::OnClick_LoadSlot1);
    BindButton(load, "slot2/Button2", &CTitle::OnClick_LoadSlot2);
    BindButton(load, "Button", &CTitle::OnClick_BackButton);
    m_LoadButtonBack = button(load, "Button");
    BindButton(m_License.m_Base.Get(), "close/Button", &CTitle::OnClick_LicenseClose);
    if (engine::Transform* t = m_License.m_Base.Get() ? m_License.m_Base.Get()->GetTransform().Find("close/Button")
                                                      : nullptr)
        m_PadNavi.AddCancel(t->GetGameObject());
    if (engine::Button* b = m_LoadButtonBack.Get())
        m_PadNavi.AddCancel(b->GetGameObject());

    m_ButtonInfoText =
        KorvoUtil::ui::GetComponentRefArray<engine::Text>(m_TitleMain.m_Base.Get(), {"button_info_text"})[0];
    m_TitleMainPressTextArray =
        KorvoUtil::ui::GetComponentRefArray<engine::Text>(press, {"pressstart", "menu0", "menu1", "menu2"});
    m_TitleLoadTextArray = KorvoUtil::ui::GetComponentRefArray<engine::Text>(
        load, {"mission_name0", "mission_name1", "mission_name2", "time0", "time1", "time2", "lv0", "lv1", "lv2",
               "info", "back_text"});
    m_WarningTextArray = KorvoUtil::ui::GetComponentRefArray<engine::Text>(m_Warning.m_Base.Get(), {"warning_text"});
    const auto find = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    };
    m_Gra = find("canvas/bg/gra");
    m_Gra_Sm = find("canvas/bg/gra_sm");
    m_Bg_00_Warning = find("canvas/bg/bg_00_warning");
    m_Bg_00_Sm_Warning = find("canvas/bg/bg_00_sm_warning");

    for (const sPanel* p : {&m_TitleMain, &m_TitleMainPress, &m_TitleLoad, &m_Warning, &m_License})
        Show(*p, false);
    SetActive(m_LoadButtonBack, true);
    SetActive(m_Menu2, true);
    SetActive(m_Gra, false);
    SetActive(m_Bg_00_Warning, false);
    SetActive(m_Gra_Sm, true);
    SetActive(m_Bg_00_Sm_Warning, true);
    SetInput(m_TitleMainPress, false);
    SetInput(m_TitleLoad, false);
}

void CTitle::Start()
{
    for (auto& rec : m_TmpGameData)
    {
        rec = std::make_unique<CGameData>();
        rec->Init(true);
    }
    SetTextOf(m_TitleMainPressTextArray, TITLEMAIN_PRESSSTART, STR::TITLE_TOUCHSCREEN);
    SetTextOf(m_TitleMainPressTextArray, TITLEMAIN_NEWGAME, STR::UILOCALIZE_NEWGAME);
    SetTextOf(m_TitleMainPressTextArray, TITLEMAIN_LOADGAME, STR::UILOCALIZE_LOADGAME);
    SetTextOf(m_TitleMainPressTextArray, TITLEMAIN_LICENSE, STR::TITLE_LICENSE);
    SetTextOf(m_TitleLoadTextArray, TITLELOAD_BACK, STR::SMCMN_BTN_BACK);
    if (engine::Text* t = m_ButtonInfoText.Get())
        t->SetText("");
    m_SubStep = 0;
    m_MenuType = PRESS;
    CCameraHelper::SetState(CCamera::eSTATE::FIX);
    CCameraHelper::SetPos(glm::vec3(0.0f, 1.0f, -10.0f));
    CCameraHelper::SetFov(60.0f);
    CCameraHelper::SetBackGroundColor(BLACK);
    CCameraHelper::EnablePostEffect(true);
    CCameraHelper::EnableTitlePostEffect();
    CCameraHelper::EnableNoiseEffect(false);
    CCameraHelper::SetReverbZone(-1);
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::OFF);
}

void CTitle::OnDestroy()
{
    if (CSaveLoad::GetInstance())
        RemoveLoadRequest();
    ClearInstance();
}

void CTitle::RemoveLoadRequest()
{
    for (int& id : m_LoadRequestIdArray)
    {
        CSaveLoad::RemoveRequest(id);
        id = 0;
    }
    m_bGameDataSetup = false;
}

// ---- Panels ----

void CTitle::Show(const sPanel& panel, bool show)
{
    SetActive(panel.m_Base, show);
}

void CTitle::Trigger(const sPanel& panel, const char* trigger)
{
    if (engine::Animator* a = panel.m_Animator.Get())
        a->SetTrigger(trigger);
}

bool CTitle::IsAnimEnd(const sPanel& panel)
{
    // A panel without an animator has nothing to wait for.
    const engine::Animator* a = panel.m_Animator.Get();
    return !a || KorvoUtil::animator::IsEnd(a, 0);
}

void CTitle::SetInput(const sPanel& panel, bool on)
{
    if (engine::CanvasGroup* g = panel.m_Group.Get())
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

bool CTitle::IsPressInput() const
{
    const engine::CanvasGroup* g = m_TitleMainPress.m_Group.Get();
    return g && g->m_bBlocksRaycasts;
}

bool CTitle::IsLoadInput() const
{
    const engine::CanvasGroup* g = m_TitleLoad.m_Group.Get();
    return g && g->m_bBlocksRaycasts;
}

void CTitle::SetTextOf(std::vector<engine::WeakRef<engine::Text>>& array, int idx, int stringId)
{
    if (idx >= 0 && idx < static_cast<int>(array.size()))
        if (engine::Text* t = array[static_cast<size_t>(idx)].Get())
            t->SetText(Str(stringId));
}

engine::Text* CTitle::GetLoadText(int idx) const
{
    return idx >= 0 && idx < static_cast<int>(m_TitleLoadTextArray.size())
               ? m_TitleLoadTextArray[static_cast<size_t>(idx)].Get()
               : nullptr;
}

// ---- Clicks ----

void CTitle::OnClick_PressStart()
{
    SetInput(m_TitleMainPress, false);
    Trigger(m_TitleMainPress, "close");
    PlaySE(eSoundID::START);
    m_SubStep = EXIT;
}

void CTitle::OnClick_NewGame()
{
    SetInput(m_TitleMainPress, false);
    PlaySE(eSoundID::OK);
    m_MenuType = NEWGAME;
    m_SubStep = INIT;
}

void CTitle::OnClick_LoadGame()
{
    SetInput(m_TitleMainPress, false);
    PlaySE(eSoundID::OK);
    m_MenuType = LOADGAME;
    m_SubStep = INIT;
}

void CTitle::OnClick_License()
{
    SetInput(m_TitleMainPress, false);
    PlaySE(eSoundID::OK);
    if (engine::GameObject* base = m_License.m_Base.Get())
        if (engine::Transform* t = base->GetTransform().Find("Scroll View"))
            if (auto* scroll = t->GetGameObject()->GetComponent<engine::ScrollRect>())
                scroll->SetVerticalNormalizedPosition(1.0f);
    Show(m_License, true);
}

void CTitle::OnClick_LicenseClose()
{
    SetInput(m_TitleMainPress, true);
    Show(m_License, false);
    PlaySE(eSoundID::OK);
}

void CTitle::OnClick_LoadSlotCommon(int slot)
{
    if (slot < 0 || slot >= SLOT_NUM)
        return;
    m_LoadSlotCursor = slot;
    const bool readable = CSaveLoad::GetResult(m_LoadRequestIdArray[static_cast<size_t>(slot)]) == CSaveLoad::SUCCESS;
    int next = -1;
    if (m_MenuType == LOADGAME)
    {
        if (!readable || !m_TmpGameData[static_cast<size_t>(slot)]->IsGameDataVersion())
            return;
        PlaySE(eSoundID::OK);
        next = EXIT;
    }
    else if (m_MenuType == NEWGAME)
    {
        if (readable)
        {
            CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR::TITLE_SAVEOVERRIDE_DIALOG_TITLE),
                                    Str(STR::TITLE_SAVEOVERRIDE_DIALOG_BODY));
            next = OVERRIDESAVEDIALOG;
        }
        else
        {
            PlaySE(eSoundID::OK);
            next = SUB_NEWGAME_SETUP;
        }
    }
    else
        return;
    SetInput(m_TitleLoad, false);
    m_SubStep = next;
}

void CTitle::OnClick_BackButton()
{
    PlaySE(eSoundID::CANCEL);
    SetInput(m_TitleLoad, false);
    Trigger(m_TitleLoad, "close");
    m_SubStep = CANCEL;
}

// ---- The step machine ----

void CTitle::Update()
{
    if (m_Step == INIT)
        m_Step = MAIN;
    if (m_Step == MAIN)
    {
        switch (m_MenuType)
        {
        case PRESS: UpdatePress(); break;
        case SELECT: UpdateSelect(); break;
        case NEWGAME:
        case LOADGAME: UpdateSlot(); break;
        case WARNING: UpdateWarning(); break;
        }
        m_PadNavi.Update(GetGameObject());
    }
    CScreenTrace::Steps("title", m_Step, m_SubStep, m_MenuType);
}

void CTitle::UpdatePress()
{
    switch (m_SubStep)
    {
    case 0:
        CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 60.0f, true);
        m_SubStep = 1;
        break;
    case 1:
        if (CFade::IsFade())
            break;
        Show(m_TitleMain, true);
        Trigger(m_TitleMain, "open");
        Show(m_TitleMainPress, true);
        Trigger(m_TitleMainPress, "loop");
        SetActive(m_PressStartButton, true);
        SetActive(m_MenuButton0, false);
        SetActive(m_MenuButton1, false);
        SetActive(m_MenuButton2, false);
        SetInput(m_TitleMainPress, true);
        m_SubStep = MAIN;
        break;
    case MAIN:
        if (CInputManager::IsPadTrigger(ePAD::TOUCH))
            OnClick_PressStart();
        break;
    case EXIT:
        if (IsAnimEnd(m_TitleMainPress))
        {
            m_MenuType = WARNING;
            m_SubStep = 0;
        }
        break;
    default: break;
    }
}

void CTitle::UpdateWarning()
{
    if (m_SubStep == 0)
    {
        Show(m_Warning, true);
        Trigger(m_Warning, "open");
        SetTextOf(m_WarningTextArray, WARNING_TEXT, STR::TITLE_WARNING);
        m_WarningTime = 0.0f;
        m_SubStep = MAIN;
        return;
    }
    if (m_SubStep != MAIN)
        return;
    m_WarningTime += lib::libdef::GetDeltaTimeCount();
    bool leave = false;
    if (m_WarningTime >= WARNING_MIN_TIME &&
        (CInputManager::IsPadTrigger(ePAD::TOUCH) || CInputManager::IsPadTrigger(CInputManager::GetOK())))
    {
        PlaySE(eSoundID::OK);
        leave = true;
    }
    // The panel's own animation ends the page too (its "open" clip is the whole showing).
    else if (IsAnimEnd(m_Warning))
        leave = true;
    if (!leave)
        return;
    Show(m_Warning, false);
    m_MenuType = SELECT;
    m_SubStep = 0;
}

void CTitle::UpdateSelect()
{
    switch (m_SubStep)
    {
    case 0:
        if (!m_bInit)
        {
            m_bInit = true;
            Trigger(m_TitleMainPress, "open");
            SetActive(m_PressStartButton, false);
            SetActive(m_MenuButton0, true);
            SetActive(m_MenuButton1, true);
            SetActive(m_MenuButton2, true);
        }
        for (int n = 0; n < SLOT_NUM; ++n)
            m_LoadRequestIdArray[static_cast<size_t>(n)] = CSaveLoad::LoadReq(static_cast<CSaveLoad::eSAVEDATATYPE>(n));
        m_SubStep = 1;
        break;
    case 1:
        if (IsAnimEnd(m_TitleMainPress))
        {
            SetInput(m_TitleMainPress, true);
            m_SubStep = MAIN;
        }
        break;
    default: break;
    }
}

void CTitle::UpdateSlot()
{
    switch (m_SubStep)
    {
    case INIT:
        if (!CSaveLoad::IsDoneAll())
            break;
        if (!m_bGameDataSetup)
        {
            for (int n = 0; n < SLOT_NUM; ++n)
            {
                const int id = m_LoadRequestIdArray[static_cast<size_t>(n)];
                const std::vector<uint8_t>* bytes = CSaveLoad::GetLoadBuffer(id);
                if (CSaveLoad::GetResult(id) == CSaveLoad::SUCCESS && bytes)
                    m_TmpGameData[static_cast<size_t>(n)]->LoadGameData(*bytes);
            }
            m_bGameDataSetup = true;
        }
        Show(m_TitleLoad, true);
        Trigger(m_TitleLoad, "open");
        SLOT_UpdateLoadDataList();
        m_SubStep = 1;
        break;
    case 1:
        if (IsAnimEnd(m_TitleLoad))
        {
            SetInput(m_TitleLoad, true);
            m_SubStep = MAIN;
        }
        break;
    case OVERRIDESAVEDIALOG:
        if (CGIndCommonDialog::IsRuning())
            break;
        if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES)
            m_SubStep = SUB_NEWGAME_SETUP;
        else
        {
            SetInput(m_TitleLoad, true);
            m_SubStep = MAIN;
        }
        break;
    case SUB_NEWGAME_SETUP: SetupNewGame(); break;
    case SUB_NEWGAME_SAVEWAIT:
        if (!CSaveLoad::IsDoneAll())
            break;
        if (CSaveLoad::GetResult(m_NewGameSaveRequestId) == CSaveLoad::SUCCESS)
        {
            CSaveLoad::RemoveRequest(m_NewGameSaveRequestId);
            m_NewGameSaveRequestId = -1;
            m_SubStep = EXIT;
        }
        else if (OpenDialogIfSaveFailed(m_NewGameSaveRequestId))
            m_SubStep = SUB_NEWGAME_SAVEFAILED;
        else
        {
            // The slot list takes touches again; the live data stays a fresh new game.
            SetInput(m_TitleLoad, true);
            m_SubStep = MAIN;
        }
        break;
    case SUB_NEWGAME_SAVEFAILED:
        // the player has been told; the slot list takes touches again and the old save is whole
        if (CGIndCommonDialog::IsRuning())
            break;
        SetInput(m_TitleLoad, true);
        m_SubStep = MAIN;
        break;
    case EXIT:
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, m_MenuType == LOADGAME ? 60.0f : 120.0f, true);
        m_SubStep = SUB_EXIT_WAIT;
        break;
    case SUB_EXIT_WAIT:
        if (!CFade::IsFade())
            FinishSlot();
        break;
    case CANCEL:
        if (!IsAnimEnd(m_TitleLoad))
            break;
        Show(m_TitleLoad, false);
        SetActive(m_PressStartButton, false);
        SetActive(m_MenuButton0, true);
        SetActive(m_MenuButton1, true);
        SetInput(m_TitleMainPress, true);
        m_MenuType = SELECT;
        m_SubStep = MAIN;
        break;
    default: break;
    }
}

void CTitle::SetupNewGame()
{
    CGameData& gd = CGameManager::GameData();
    gd.Init(false);
    gd.SetFlag(FLAG_TITLESAVE, true);
    m_NewGameSaveRequestId = CSaveLoad::SaveReq(static_cast<CSaveLoad::eSAVEDATATYPE>(m_LoadSlotCursor), true);
    // Only the bytes of this first save carry the mark.
    gd.SetFlag(FLAG_TITLESAVE, false);
    m_SubStep = SUB_NEWGAME_SAVEWAIT;
}

void CTitle::FinishSlot()
{
    const auto slot = static_cast<CSaveLoad::eSAVEDATATYPE>(m_LoadSlotCursor);
    CSaveLoad::SetCurrentSaveDataType(slot);
    if (CRankingManager* rm = CRankingManager::Instance())
        rm->InitScoreCache();
    CGameManager* gm = CGameManager::GetInstance();
    if (gm)
        gm->m_CheckOnlineAvailabilityStep = 0;
    if (m_MenuType == LOADGAME)
    {
        CGameData& gd = CGameManager::GameData();
        if (const std::vector<uint8_t>* bytes = CSaveLoad::GetLoadBuffer(m_LoadRequestIdArray[m_LoadSlotCursor]))
            gd.LoadGameData(*bytes);
        if (!gd.GetFlag(FLAG_TITLESAVE))
        {
            if (gm)
                gm->SetGameStatus(gd.GetFlag(CGameFlags::eFLAG::CLEARCHARAMAKE) ? CGameManager::CHARAMAKEMENU
                                                                                : CGameManager::BASEMENU);
            m_SubStep = -1;
            return;
        }
        // A new game quit before its next save: it starts over from the opening.
        gd.SetFlag(FLAG_TITLESAVE, false);
    }
    if (gm)
    {
        gm->m_ReqDemoNo = 1;
        gm->SetGameStatus(CGameManager::DEMO);
    }
    m_SubStep = -1;
}

// ---- Slot summaries ----

void CTitle::SLOT_UpdateLoadDataList()
{
    for (int n = 0; n < SLOT_NUM; ++n)
    {
        std::string mission, time, lv;
        const CGameData& rec = *m_TmpGameData[static_cast<size_t>(n)];
        if (CSaveLoad::GetResult(m_LoadRequestIdArray[static_cast<size_t>(n)]) != CSaveLoad::SUCCESS)
            mission = Str(STR::SAVEDATA_EMPTYSLOT);
        else if (!rec.IsGameDataVersion())
            mission = Str(STR::SAVEDATA_VER_ERROR);
        else
        {
            mission = CSaveLoad::GetClearMissionString(rec);
            time = CSaveLoad::GetPlayTimeString(rec.m_PlayTime, false);
            lv = CSaveLoad::GetLvString(rec.m_CharaData.m_Lv);
        }
        for (const auto& [idx, s] :
             {std::pair{TITLELOAD_MISSIONNAME0 + n, &mission}, {TITLELOAD_TIME0 + n, &time}, {TITLELOAD_LV0 + n, &lv}})
            if (engine::Text* t = GetLoadText(idx))
                t->SetText(*s);
    }
    SetHelp();
}

void CTitle::SetHelp()
{
    SetTextOf(m_TitleLoadTextArray, TITLELOAD_INFO,
              m_MenuType == LOADGAME ? STR::TITLE_LOADGAME_HELP : STR::TITLE_NEWGAME_HELP);
}
