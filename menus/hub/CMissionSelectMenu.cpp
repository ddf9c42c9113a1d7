/*
 * Runs the mission select screen: a world map of battle lines (TOP) and, for the chosen line, a
 * mission list with a detail panel (MISSIONSELECT). Awake finds the scene's objects by path or
 * name, Start tallies the mission table per battle line, and Update then drives a nested state
 * held in m_Step, m_SubStep and m_InnerStep. Click handlers record a choice or a new state and the
 * next Update acts on it. Input is gated per panel: handlers that start a transition close the
 * gate, and the update states reopen it once the animation or dialog is over. m_Cursor is the
 * battle line; m_ListCursor is a position in m_MissionIdxList, which maps it to a row of the
 * mission table. The screen ends through a fade, either to the base menu or into SetupMission.
 */
#include "menus/hub/CMissionSelectMenu.h"

#include "core/CGameManager.h"
#include "core/CRankingManager.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndHelper.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollRow.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <algorithm>

namespace
{
using MenuUi::Str;
using MenuUi::FindNamed;
using GM = CGameManager;
using STR = CStringParam::eSTRING;
constexpr const char* SCENE = "missionselectmenu";
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 WHITE{1.0f};
// Ends in a slash so that callers can append a child path directly; it is resolved from the select
// panel's base object by FindUnderSelect.
constexpr const char* MAP_CONTENT = "Scroll View/Viewport/Content/";

// The getters index the result by slot number, so the order of the names at each call has to match
// the order of the slot constants.
template <class T>
void FillArray(engine::GameObject* base, std::vector<engine::WeakRef<T>>& out, const std::vector<std::string>& names)
{
    std::vector<T*> found;
    KorvoUtil::ui::GetComponentArray(base, found, names);
    out.assign(found.begin(), found.end());
}

// Accepts any int: a slot below 0 or past the end gives null, just as an unfilled slot does. For
// an array of 8, slot 7 is read and slot 8 gives null.
template <class T>
T* Slot(const std::vector<engine::WeakRef<T>>& array, int slot)
{
    return slot >= 0 && slot < static_cast<int>(array.size()) ? array[static_cast<size_t>(slot)].Get() : nullptr;
}

// This helper and the ones after it accept null, so a part missing from the scene turns the call
// into a no-op and the getters' results can be passed straight in.
void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}

void Show(engine::Component* c, bool shown)
{
    if (c)
        c->GetGameObject()->SetActive(shown);
}

void Show(engine::GameObject* go, bool shown)
{
    if (go)
        go->SetActive(shown);
}

void SetColor(engine::Text* t, const glm::vec4& c)
{
    if (t)
        t->SetColor(c);
}

void SetColor(engine::Image* i, const glm::vec4& c)
{
    if (i)
        i->SetColor(c);
}

void Trigger(engine::Animator* a, const char* name)
{
    if (a)
        a->SetTrigger(name);
}

// Keeps one entry per name, in the order given, whatever Load returns for it, so an index into the
// names is also an index into the sprites.
std::vector<std::shared_ptr<engine::Sprite>> LoadSprites(const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<engine::Sprite>> out;
    out.reserve(names.size());
    for (const std::string& n : names)
        out.push_back(engine::Sprite::Load(n));
    return out;
}

// A table row that names a battle line the map does not have is skipped by the screen.
bool IsValidBattleLine(int line)
{
    return line >= CMissionSelectMenu::NY && line < CMissionSelectMenu::BTLINE_NUM;
}

// The map's scroll position of each battle line (horizontal, vertical).
constexpr std::array<glm::vec2, CMissionSelectMenu::BTLINE_NUM> LINE_SCROLL{{
    {1.0f, 0.1011194f},
    {1.0f, 0.2251086f},
    {1.0f, 0.1698525f},
    {1.0f, 0.05799269f},
    {0.5937827f, 0.4315409f},
    {0.1570528f, 0.7434562f},
    {0.08038615f, 0.693591f},
    {0.7196818f, 0.0f},
}};
} // namespace

// ---------------------------------------------------------------------------------------------
// The list row

void CMissionSelectMenu_ScrollListItem_Mission::FindParts()
{
    engine::GameObject* go = GetGameObject();
    // Set before the lookups and regardless of their result, so the search runs once per row; a
    // part that was not found is then skipped by the null checks in OnUpdateItem.
    m_bFound = true;
    m_Button = go->GetComponent<engine::Button>();
    m_Text = FindNamed<engine::Text>(go, "name_text");
    m_NewText = FindNamed<engine::Text>(go, "new_text");
    engine::Transform* icon = GetTransform()->Find("main_icon");
    m_MainIcon = icon ? icon->GetGameObject() : nullptr;
    m_Rank = FindNamed<engine::Image>(go, "rank");
}

// Can run many times on the same row with different data, so the rank, the main icon and the new
// mark are switched off as well as on; otherwise a reused row would keep the marks of its former
// mission.
void CMissionSelectMenu_ScrollListItem_Mission::OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    if (!m_bFound)
        FindParts();
    // named "row_<n>" for the replays' taps
    if (!BindScrollRow(*this, m_Button.Get(), m_ClickId, m_Data, "row_", idx, arg))
        return;
    if (engine::Text* t = m_Text.Get())
    {
        t->SetText(m_Data->name);
        t->SetColor(m_Data->color);
    }
    if (engine::Image* rank = m_Rank.Get())
    {
        rank->GetGameObject()->SetActive(m_Data->isAlreadyClear);
        if (m_Data->isAlreadyClear)
            rank->m_Sprite = m_Data->rankSprite;
    }
    Show(m_MainIcon.Get(), m_Data->isMainMission);
    if (engine::Text* t = m_NewText.Get())
    {
        t->GetGameObject()->SetActive(m_Data->isNew);
        // The text is compared first so that a row already showing this word is not given it again
        // on each update.
        if (m_Data->isNew && t->GetText() != m_Data->newText)
            t->SetText(m_Data->newText);
    }
}

void CMissionSelectMenu_ScrollListItem_Mission::OnClick()
{
    // Passes the row's position in the list, which OnClick_MissionMenu stores as m_ListCursor; it
    // is not an index into the mission table.
    if (m_Data && m_Data->onClick)
        m_Data->onClick(m_Data->idx);
}

// ---------------------------------------------------------------------------------------------
// The zone marker

float CMissionSelectZone::DrawWait()
{
    // Gives a wait between 45 and 105: a draw of 20 makes 65. Markers created in the same frame
    // therefore open at different times.
    return engine::Random::Global().Range(0.0f, 60.0f) + 30.0f + 15.0f;
}

// m_BaseObject is a separate child object that gets hidden and shown, while the object carrying
// this component stays active, so Update can go on counting while nothing is visible.
void CMissionSelectZone::Awake()
{
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_BaseObject = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_Step = WAIT;
    m_Wait = DrawWait();
}

void CMissionSelectZone::Start()
{
    Show(m_BaseObject.Get(), false);
}

void CMissionSelectZone::Update()
{
    // Goes WAIT, INIT, MAIN. The switch has already been taken when the wait runs out, so the
    // marker opens on the following Update, and MAIN falls to the default branch and idles.
    switch (m_Step)
    {
    case WAIT:
        // Counted in the units of GetDeltaTimeCount rather than in calls: a wait of 45 lasts 45
        // updates if the count is 1 each time, and half as many if it is 2.
        m_Wait -= lib::libdef::GetDeltaTimeCount();
        if (m_Wait <= 0.0f)
            m_Step = INIT;
        break;
    case INIT:
        Show(m_BaseObject.Get(), true);
        Trigger(m_Animator.Get(), "open");
        m_Step = MAIN;
        break;
    default:
        break;
    }
}

// Restarts the countdown without hiding the base object, so a marker that is already visible stays
// visible until "open" is triggered again.
void CMissionSelectZone::PlayOpenAnim()
{
    m_Step = WAIT;
    m_Wait = DrawWait();
}

// ---------------------------------------------------------------------------------------------
// The screen

void CMissionSelectMenu::Term()
{
    TermScreenScene(SCENE, SCENE);
}

engine::Text* CMissionSelectMenu::GetSelectText(int slot) const
{
    return Slot(m_SelectTextArray, slot);
}
engine::Text* CMissionSelectMenu::GetDetailText(int slot) const
{
    return Slot(m_DetailTextArray, slot);
}
engine::Image* CMissionSelectMenu::GetSelectImage(int slot) const
{
    return Slot(m_SelectImageArray, slot);
}
engine::Image* CMissionSelectMenu::GetDetailImage(int slot) const
{
    return Slot(m_DetailImageArray, slot);
}
engine::GameObject* CMissionSelectMenu::GetNewIcon(int n) const
{
    return Slot(m_NewIconArray, n);
}
engine::Button* CMissionSelectMenu::GetMapIcon(int n) const
{
    return Slot(m_MapIconButtonArray, n);
}

// A panel's input is opened and closed through its CanvasGroup's raycast flag alone; the panel's
// objects stay active, so its animation can play while the gate is closed.
void CMissionSelectMenu::SetGate(engine::CanvasGroup* group, bool open)
{
    if (group)
        group->m_bBlocksRaycasts = open;
}

// A missing group counts as closed, so code that waits for an open gate does not go ahead without
// one.
bool CMissionSelectMenu::IsGateOpen(const engine::CanvasGroup* group)
{
    return group && group->m_bBlocksRaycasts;
}

bool CMissionSelectMenu::IsSelectInputOpen() const
{
    return IsGateOpen(m_SelectInputGroup.Get());
}

bool CMissionSelectMenu::IsDetailInputOpen() const
{
    return IsGateOpen(m_DetailInputGroup.Get());
}

void CMissionSelectMenu::PlaySE(int id)
{
    MenuUi::PlaySE(static_cast<eSoundID>(id));
}

// Null means either that the select panel has no base object or that nothing lies at the path;
// callers treat both the same way.
engine::Transform* CMissionSelectMenu::FindUnderSelect(const std::string& path) const
{
    engine::GameObject* base = m_SelectBaseObject.Get();
    return base ? base->GetTransform().Find(path) : nullptr;
}

// The two base objects have to be found first, because the later lookups by name or path go
// through them. A missing panel leaves its members null and the rest of the set-up still runs.
void CMissionSelectMenu::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget(SCENE);
    engine::Transform* root = GetTransform();
    engine::Transform* select = root->Find("mission_select");
    engine::Transform* detail = root->Find("mission_detail");
    m_InputGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
    if (select)
    {
        m_SelectAnimator = select->GetGameObject()->GetComponent<engine::Animator>();
        m_SelectInputGroup = select->GetGameObject()->GetComponent<engine::CanvasGroup>();
        m_SelectBaseObject = KorvoUtil::ui::GetBaseObject(select);
    }
    if (detail)
    {
        m_DetailObject = detail->GetGameObject();
        m_DetailAnimator = detail->GetGameObject()->GetComponent<engine::Animator>();
        m_DetailInputGroup = detail->GetGameObject()->GetComponent<engine::CanvasGroup>();
        m_DetailBaseObject = KorvoUtil::ui::GetBaseObject(detail);
    }
    // Both panels start with input closed. TOP_Update opens the map's gate once no journal or
    // tutorial is in the way, and SELECT_SubStep_MAIN opens the detail's gate when its opening
    // animation has ended.
    SetGate(m_SelectInputGroup.Get(), false);
    SetGate(m_DetailInputGroup.Get(), false);
    engine::GameObject* selectBase = m_SelectBaseObject.Get();
    engine::GameObject* detailBase = m_DetailBaseObject.Get();

    // The content is connected here in code, before Start has TOP_UpdateCursor scroll the map by a
    // normalized position.
    if (engine::Transform* sv = FindUnderSelect("Scroll View"))
        if (engine::ScrollRect* sr = sv->GetGameObject()->GetComponent<engine::ScrollRect>())
        {
            m_MapScrollView = sr;
            if (engine::Transform* c = sv->Find("Viewport/Content"))
                sr->m_Content = c->GetGameObject()->GetComponent<engine::RectTransform>();
        }
    if (engine::Transform* sv = detailBase ? detailBase->GetTransform().Find("Scroll View") : nullptr)
    {
        m_ListScrollView = sv->GetGameObject()->GetComponent<engine::ScrollRect>();
        engine::Transform* content = sv->Find("Viewport/Content");
        m_MenuContent = content ? content->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (engine::ScrollRect* sr = m_ListScrollView.Get())
            sr->m_Content = m_MenuContent;
        m_DetailScrollList = sv->GetGameObject()->GetComponent<PanuScrollList>();
    }
    // The path is relative to the screen's root. An empty path is not looked up, and ends in the
    // error logged below just as a wrong one does.
    if (engine::Transform* t = m_RowTemplatePath.empty() ? nullptr : root->Find(m_RowTemplatePath))
        m_RowTemplate = t->GetGameObject()->GetComponent<CMissionSelectMenu_ScrollListItem_Mission>();
    if (PanuScrollList* list = m_DetailScrollList.Get())
    {
        // Without a template the screen carries on after logging: the map still works, but no
        // prefab is registered with the list.
        list->SetVisibleCountMax(8);
        if (CMissionSelectMenu_ScrollListItem_Mission* row = m_RowTemplate.Get())
            list->RegisterPrefab(row);
        else
            engine::Log::Error("missionselectmenu: no row template at \"" + m_RowTemplatePath + "\"");
    }
    for (const std::string& path : m_ZoneTemplatePaths)
    {
        engine::Transform* t = root->Find(path);
        // A path that finds nothing still adds a null entry, so the index stays equal to the zone
        // size that CreateZone uses to pick its template.
        m_ZoneMotGfxArray.emplace_back(t ? t->GetGameObject() : nullptr);
    }

    if (engine::Transform* cursor = FindUnderSelect(std::string(MAP_CONTENT) + "mission_cursor"))
    {
        m_CursorObject = cursor->GetGameObject();
        m_CursorAnimator = cursor->GetGameObject()->GetComponent<engine::Animator>();
        m_CursorBaseObject = KorvoUtil::ui::GetBaseObject(cursor);
    }
    m_ModeDropdown = FindNamed<engine::Dropdown>(detailBase, "mode_dropdown");

    // Sized by the slot count and filled by position: the seven names have to follow the order of
    // the first seven slots, while BUTTON_INFO and HELP are written at their own slot numbers and
    // need not follow directly.
    std::vector<std::string> names(TEXT_NUM);
    const char* selectTexts[] = {"title",           "mission_title_01",  "mission_title_text", "mission_title_02",
                                 "late_no",         "button_back_text",  "button_journal_text"};
    for (int i = 0; i < 7; ++i)
        names[static_cast<size_t>(i)] = selectTexts[i];
    names[BUTTON_INFO] = "button_info_text";
    names[HELP] = "help_text";
    {
        // empty names find nothing, so the unused slots stay empty
        std::vector<engine::Text*> found(TEXT_NUM, nullptr);
        for (int i = 0; i < TEXT_NUM; ++i)
            if (!names[static_cast<size_t>(i)].empty())
                found[static_cast<size_t>(i)] = FindNamed<engine::Text>(selectBase, names[static_cast<size_t>(i)]);
        m_SelectTextArray.assign(found.begin(), found.end());
    }
    // The order is that of the detail text slots. SELECT_UpdateMissionDetail also adds to
    // BONUS_TEXT_00 to reach the three bonus texts, so those names have to stay next to each
    // other.
    FillArray(detailBase, m_DetailTextArray,
              {"location_title_00",  "mission_list_title",  "derail_title",       "location_text_00",
               "detail_title_00",    "detail_title_01",     "detail_title_text_00", "target_text_00",
               "detail_title_02",    "detail_title_03",     "difficulty_text_00", "continue_text_00",
               "detail_title_04",    "skillbonus_text_00",  "skillbonus_text_01", "skillbonus_text_02",
               "skillbonus_text_03", "detail_title_05",     "bonus_text_00",      "bonus_text_01",
               "bonus_text_02",      "detail_title_06",     "summary_text_00",    "detail_title_07",
               "detail_title_08",    "score_text_00",       "button_back_text",   "button_ok_text",
               "button_info_text",   "help_text"});
    std::vector<std::string> imageNames;
    for (int n = 0; n < BTLINE_NUM; ++n)
        imageNames.push_back(engine::Format("map_icon_{0:D2}", {n}));
    for (int n = 0; n < BTLINE_NUM; ++n)
        imageNames.push_back(engine::Format("icon_image_{0:D2}", {n}));
    for (int n = 1; n < BTLINE_NUM; ++n)
        imageNames.push_back(engine::Format("map_line_{0:D2}", {n}));
    FillArray(selectBase, m_SelectImageArray, imageNames);
    // The same eight map_icon objects as the first run above, this time as buttons, so the array
    // index is the battle line number.
    FillArray(selectBase, m_MapIconButtonArray,
              std::vector<std::string>(imageNames.begin(), imageNames.begin() + BTLINE_NUM));
    // The rank image and the skill bonus line come first, followed by eight checks: four for each
    // of the two skills that the detail panel can show.
    std::vector<std::string> detailImages{"rank_image", "detail_line_01_0"};
    for (int k = 0; k < 8; ++k)
        detailImages.push_back(engine::Format("skill_check_{0:D2}", {k}));
    FillArray(detailBase, m_DetailImageArray, detailImages);
    for (int n = 0; n < BTLINE_NUM; ++n)
    {
        engine::Transform* t =
            FindUnderSelect(std::string(MAP_CONTENT) + engine::Format("mission_select_map/new_base/new_{0:D2}", {n}));
        // Missing marks are kept as null entries so that the index remains the battle line number.
        m_NewIconArray.emplace_back(t ? t->GetGameObject() : nullptr);
    }

    m_RankIconSpriteArray = LoadSprites(m_RankIconSpriteNames);
    m_RankSpriteArray = LoadSprites(m_RankSpriteNames);
    m_SkillCheckSpriteArray = LoadSprites(m_SkillCheckSpriteNames);

    // the scene's buttons, each bound once to its handler
    m_Button_MissionTopBack = FindNamed<engine::Button>(selectBase, "button_back");
    m_Button_MissionTopJournal = FindNamed<engine::Button>(selectBase, "button_journal");
    m_Button_MissionSelectOK = FindNamed<engine::Button>(detailBase, "button_ok");
    m_Button_MissionSelectCancel = FindNamed<engine::Button>(detailBase, "button_back");
    KorvoUtil::ui::BindClick(m_Button_MissionTopBack.Get(), this, &CMissionSelectMenu::OnClick_BackButton);
    KorvoUtil::ui::BindClick(m_Button_MissionTopJournal.Get(), this, &CMissionSelectMenu::OnClick_JournalButton);
    KorvoUtil::ui::BindClick(m_Button_MissionSelectOK.Get(), this, &CMissionSelectMenu::OnClick_DetailOKButton);
    KorvoUtil::ui::BindClick(m_Button_MissionSelectCancel.Get(), this, &CMissionSelectMenu::OnClick_DetailBackButton);
    // CANCEL leaves the detail first, then the map
    for (engine::Button* back : {m_Button_MissionSelectCancel.Get(), m_Button_MissionTopBack.Get()})
        if (back)
            m_PadNavi.AddCancel(back->GetGameObject());
    // The listener holds a weak reference instead of the bare pointer, so a dropdown event that
    // arrives after the screen is gone does nothing. The map icons and the list rows follow the
    // same pattern.
    engine::WeakRef<CMissionSelectMenu> self(this);
    if (engine::Dropdown* d = m_ModeDropdown.Get())
        d->AddListener([self](int value) {
            if (CMissionSelectMenu* m = self.Get())
                m->OnModeValueChanged(value);
        });

    CCameraHelper::EnablePostEffect(false);
    CCameraHelper::SetReverbZone(-1);

    Show(m_Button_MissionTopBack.Get(), true);
    Show(m_Button_MissionTopJournal.Get(), true);
    // Hidden in both panels. SetHelp and SetInfoButton write the text of these slots later but do
    // not show them.
    for (int slot : {BUTTON_INFO, HELP})
    {
        Show(GetSelectText(slot), false);
        Show(GetDetailText(slot), false);
    }
    if (engine::Transform* t = root->Find("gra"))
        m_Gra = t->GetGameObject();
    if (engine::Transform* t = root->Find("gra_sm"))
        m_Gra_Sm = t->GetGameObject();
    Show(m_Gra.Get(), false);
    Show(m_Gra_Sm.Get(), true);
}

void CMissionSelectMenu::Start()
{
    // lay the canvas out now: the cursor and the zone markers are placed from the map's objects
    if (engine::Canvas* canvas = GetGameObject()->GetComponent<engine::Canvas>())
        canvas->Layout();

    // The per-line tables are cleared here because the loop below only ever sets flags and adds to
    // counts.
    m_bEnableBtLineArray.fill(false);
    m_bWorldMapNewArray.fill(false);
    for (auto& r : m_CompRateArray)
        r.fill(0);
    CGameData& gd = GM::GameData();
    const CMissionParam& missions = GM::MissionParam();
    const int lastId = gd.GetVal(GM::eVAL::LASTPLAYMISSIONID);
    m_Cursor = 0;
    for (int i = 0; i < missions.GetNum(); ++i)
    {
        const CMissionParamData row = missions.GetIdx(i);
        // Has to come before the battle line is used as an index into the per-line arrays; a bad
        // row is logged and left out of the counts too.
        if (!IsValidBattleLine(row.m_BattleLine))
        {
            engine::Log::Warning(engine::Format("missionselectmenu: mission {0} names battle line {1}, not 0 to 7; left off the map",
                                                {row.m_Id, row.m_BattleLine}));
            continue;
        }
        const auto line = static_cast<size_t>(row.m_BattleLine);
        const bool append = row.IsAppend();
        if (append)
        {
            // One open mission is enough to enable its battle line; InitMotGfx shows the icon and
            // the map line from this flag.
            m_bEnableBtLineArray[line] = true;
            // An open mission that carries neither flag is seen here for the first time and
            // becomes new. Both flags are addressed by the table row i, not by the mission's id.
            if (!gd.GetNewMissionFlag(i) && !gd.GetNewClearMissionFlag(i))
                gd.SetNewMissionFlag(i, true);
            if (gd.GetNewMissionFlag(i))
                m_bWorldMapNewArray[line] = true;
        }
        // The special mission stays out of the achievement rate. Missions that are not open yet do
        // count towards the total, so the rate covers the whole battle line and not just what can
        // be played now.
        if (row.m_Id != GM::SPMISSIONID)
        {
            m_CompRateArray[line][COMPRATE_COUNT] += 1;
            if (row.IsClear())
                m_CompRateArray[line][COMPRATE_CLEAR] += 1;
        }
        if (row.m_Id == lastId)
            m_Cursor = append ? row.m_BattleLine : 0;
    }
    // Integer division, rounding down: 3 clear out of 8 gives 300 / 8 = 37. A battle line without
    // counted missions keeps the 0 from the fill, which also avoids dividing by zero.
    for (auto& r : m_CompRateArray)
        if (r[COMPRATE_COUNT] > 0)
            r[COMPRATE_PERCENT] = r[COMPRATE_CLEAR] * 100 / r[COMPRATE_COUNT];
    // These calls need the tallies above: InitMotGfx reads the enabled lines, and TOP_UpdateCursor
    // reads m_Cursor and the percentage.
    InitMotGfx();
    InitZone();
    TOP_UpdateCursor(true);
    if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
        vj->SetType(CVirtualJoystick::OFF);
    m_Step = INIT;
    m_SubStep = INIT;
    m_InnerStep = INIT;
}

// Adds a listener to each map icon, so it belongs in the one-time set-up from Start. Texts that
// depend on the chosen battle line or mission are not set here.
void CMissionSelectMenu::InitMotGfx()
{
    engine::WeakRef<CMissionSelectMenu> self(this);
    for (int n = 0; n < BTLINE_NUM; ++n)
    {
        engine::Button* icon = GetMapIcon(n);
        Show(icon, m_bEnableBtLineArray[static_cast<size_t>(n)]);
        // n is captured by value, so each icon reports its own battle line and not the loop's
        // final number.
        if (icon)
            icon->AddListener([self, n] {
                if (CMissionSelectMenu* m = self.Get())
                    m->OnClick_MapIconButton(n);
            });
    }
    for (int n = 1; n < BTLINE_NUM; ++n)
        Show(GetMapLineImage(n), m_bEnableBtLineArray[static_cast<size_t>(n)]);
    // The marks stay hidden during the opening animation; Update shows them when it triggers
    // "newopen".
    SetWorldMapNewMark(false);
    SetText(GetSelectText(TITLE), Str(STR::UILOCALIZE_MSN_MISSION_SELECT));
    SetText(GetSelectText(MISSION_TITLE_01), Str(STR::UILOCALIZE_MSN_LOCATION));
    SetText(GetSelectText(MISSION_TITLE_02), Str(STR::UILOCALIZE_MSN_ACHIEVEMENT_RATE));
    SetText(GetSelectText(TOP_BUTTON_BACK), Str(STR::SMCMN_BTN_BACK));
    SetText(GetSelectText(TOP_BUTTON_JOURNAL), Str(STR::SMCMN_BTN_JOURNAL));
    const std::pair<int, STR> fixed[] = {
        {LOCATION_TITLE_00, STR::UILOCALIZE_MSN_LOCATION},   {MISSION_LIST_TITLE, STR::UILOCALIZE_MSN_MISSION_LIST},
        {DETAIL_TITLE, STR::UILOCALIZE_DETAIL},              {DETAIL_TITLE_01, STR::UILOCALIZE_MSN_TARGET},
        {DETAIL_TITLE_02, STR::UILOCALIZE_MSN_DIFFICULTY},   {DETAIL_TITLE_03, STR::UILOCALIZE_MSN_CONTINUE},
        {DETAIL_TITLE_04, STR::UILOCALIZE_MSN_SKILL_BONUS},  {DETAIL_TITLE_05, STR::UILOCALIZE_MSN_BONUS},
        {DETAIL_TITLE_06, STR::UILOCALIZE_MSN_SUMMARY},      {DETAIL_TITLE_07, STR::UILOCALIZE_MSN_BEST_SCORE},
        {DETAIL_TITLE_08, STR::UILOCALIZE_MSN_BEST_RANK},    {DETAIL_BUTTON_BACK, STR::SMCMN_BTN_BACK},
        {DETAIL_BUTTON_OK, STR::SMCMN_BTN_OK},
    };
    for (const auto& [slot, id] : fixed)
        SetText(GetDetailText(slot), Str(id));
    for (const auto& mark : m_NewIconArray)
        if (engine::GameObject* go = mark.Get())
            SetText(FindNamed<engine::Text>(go, "new_text"), Str(STR::UILOCALIZE_NEW));
    // Option i gets the string DIFFICULT_0 + i, so the scene's number of options decides how many
    // strings are used. The value is set without notifying, otherwise merely opening the screen
    // would count as a change of difficulty, and the label is refreshed because the option texts
    // were replaced.
    if (engine::Dropdown* d = m_ModeDropdown.Get())
    {
        for (size_t i = 0; i < d->m_Options.size(); ++i)
            d->m_Options[i] = Str(STR::DIFFICULT_0 + static_cast<int>(i));
        d->SetValueWithoutNotify(GM::GameData().GetDifficult());
        d->RefreshShownValue();
    }
    Show(m_DetailObject.Get(), false);
    Show(m_CursorObject.Get(), false);
}

// A mark needs both the argument and the battle line's own flag, so false hides the whole set and
// true shows just the lines with a new mission.
void CMissionSelectMenu::SetWorldMapNewMark(bool enable)
{
    for (int n = 0; n < BTLINE_NUM; ++n)
        Show(GetNewIcon(n), enable && m_bWorldMapNewArray[static_cast<size_t>(n)]);
}

// Decides from the mission clears and game flags, as they are when the screen starts, which zone
// points get a marker. In the condition fields -1 means that no condition is set.
void CMissionSelectMenu::InitZone()
{
    const CGameData& gd = GM::GameData();
    const CMissionScoreBoard& board = GM::MissionScoreBoard();
    for (const sZonePointParamData& z : GM::ZonePointParam().m_Param)
    {
        if (z.m_Size < S || z.m_Size >= ZONE_NUM)
        {
            engine::Log::Warning(engine::Format("missionselectmenu: zone point {0} has size {1}, not 0 to 4; no marker",
                                                {z.m_No, z.m_Size}));
            continue;
        }
        bool appear = z.m_AppendCondId == -1 || board.IsMissionClear(z.m_AppendCondId);
        // A flag condition replaces the mission condition instead of adding to it. With both set,
        // a cleared mission does not bring the marker up while the flag is off, and a set flag
        // does so even if the mission is not clear.
        if (z.m_AppendCondFlag != -1)
            appear = gd.GetFlag(z.m_AppendCondFlag);
        // The closing conditions work as alternatives: a cleared mission ends it here, and a set
        // flag ends it through closed below.
        if (z.m_ClearCondId != -1 && board.IsMissionClear(z.m_ClearCondId))
            continue;
        const bool closed = z.m_ClearCondFlag != -1 && gd.GetFlag(z.m_ClearCondFlag);
        if (appear && !closed)
            CreateZone(std::to_string(z.m_No), glm::vec3(0.0f), z.m_Size);
    }
}

// no is the zone's size and picks the template, while nodeName is the zone number, appended
// without padding: zone 7 goes under "zone_point7". If either the point or the template is
// missing, no marker is made.
void CMissionSelectMenu::CreateZone(const std::string& nodeName, const glm::vec3& offset, int no)
{
    engine::Transform* point =
        FindUnderSelect(std::string(MAP_CONTENT) + "mission_select_map/zone_point_base/zone_point" + nodeName);
    engine::GameObject* tmpl = Slot(m_ZoneMotGfxArray, no);
    if (!point || !tmpl)
        return;
    engine::GameObject* zone = engine::GameObject::Instantiate(*tmpl, point);
    zone->SetName("zone");
    // at the point, with no rotation of its own
    if (engine::RectTransform* rt = zone->GetComponent<engine::RectTransform>())
    {
        // An anchored position is measured from the anchors, so they are centred before it is set.
        rt->m_AnchorMin = rt->m_AnchorMax = glm::vec2(0.5f);
        rt->SetAnchoredPosition(glm::vec2(offset));
    }
    zone->GetTransform().SetPosition(point->GetPosition() + offset);
    zone->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    zone->SetActive(true);
    // Added after the marker has been placed and activated. CMissionSelectZone::Awake looks for
    // the Animator on this same object, so the template itself has to carry it.
    zone->AddComponent<CMissionSelectZone>();
}

void CMissionSelectMenu::OnDestroy()
{
    // the cached manager only: a screen ending with the run finds none to search for
    if (CRankingManager::GetInstance())
        CRankingManager::ClearRankListData();
    ClearInstance();
}

// Resets the two lower levels as well; a step that inherited an old substep would start in the
// middle of its sequence.
void CMissionSelectMenu::SetStep(int step)
{
    m_Step = step;
    m_SubStep = INIT;
    m_InnerStep = INIT;
}

// Switches between the map and the list while m_Step stays as it is. The caller chooses the entry
// point: INIT runs the menu's set-up, MAIN returns to a menu that is already set up.
void CMissionSelectMenu::SetMenuType(eMENUTYPE type, int step)
{
    m_MenuType = type;
    m_SubStep = step;
    m_InnerStep = INIT;
}

void CMissionSelectMenu::SetSubStep(int step, int innerStep)
{
    m_SubStep = step;
    m_InnerStep = innerStep;
}

// Writes to the panel named by m_MenuType, so the menu type has to be switched before the text is
// set. SetInfoButton and ClearInfo depend on it in the same way.
void CMissionSelectMenu::SetHelp(const std::string& text)
{
    SetText(m_MenuType == TOP ? GetSelectText(HELP) : GetDetailText(HELP), text);
}

void CMissionSelectMenu::SetInfoButton(int stringId)
{
    SetText(m_MenuType == TOP ? GetSelectText(BUTTON_INFO) : GetDetailText(BUTTON_INFO), Str(stringId));
}

void CMissionSelectMenu::ClearInfo()
{
    SetHelp("");
    SetText(m_MenuType == TOP ? GetSelectText(BUTTON_INFO) : GetDetailText(BUTTON_INFO), "");
}

int CMissionSelectMenu::GetCurrentBattleLineStringNo() const
{
    // ARIZ has a string id of its own; the other battle lines are offsets from
    // MISSION_BATTLELINE_0, so a cursor of 3 gives the id three after it.
    return m_Cursor == ARIZ ? STR::MISSION_BATTLELINE_7 : STR::MISSION_BATTLELINE_0 + m_Cursor;
}

void CMissionSelectMenu::TOP_InitInfo()
{
    SetHelp(Str(STR::MISSION_HELP_TOP_SELECT));
    SetInfoButton(STR::INFO_BUTTON_MISSION_TOP_0);
}

void CMissionSelectMenu::Update()
{
    switch (m_Step)
    {
    // Opening sequence: start the fade from black, wait for it to finish, trigger "open", wait for
    // that animation, then show the new marks and enter MAIN. Each wait is checked once per frame,
    // so nothing here blocks.
    case INIT:
        if (m_SubStep == INIT)
        {
            CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 30.0f, false);
            // Has to be set before ClearInfo, which uses it to choose the panel whose texts it
            // empties.
            m_MenuType = TOP;
            ClearInfo();
            m_SubStep = MAIN;
        }
        else if (m_SubStep == MAIN)
        {
            if (!CFade::IsFade())
            {
                Trigger(m_SelectAnimator.Get(), "open");
                TOP_InitInfo();
                m_SubStep = EXIT;
            }
        }
        else if (m_SubStep == EXIT)
        {
            if (KorvoUtil::animator::IsEnd(m_SelectAnimator.Get(), 0))
            {
                SetWorldMapNewMark(true);
                Trigger(m_SelectAnimator.Get(), "newopen");
                SetStep(MAIN);
            }
        }
        if (m_Step == INIT)
            m_InnerStep = INIT;
        break;
    case MAIN:
        if (m_MenuType == TOP)
            TOP_Update();
        else
            SELECT_Update();
        // Runs only in the MAIN step, after the menu's own update, so this screen does not process
        // pad navigation during the opening sequence or the fade out.
        m_PadNavi.Update(GetGameObject());
        break;
    // The way back to the base menu. The status changes only when the fade has ended, so the
    // switch happens behind a black screen.
    case EXIT:
        if (m_SubStep == INIT)
        {
            CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 30.0f, false);
            m_SubStep = MAIN;
        }
        else if (m_SubStep == MAIN && !CFade::IsFade())
        {
            if (CGameManager* gm = CGameManager::GetInstance())
                gm->SetGameStatus(GM::BASEMENU);
        }
        break;
    default:
        break;
    }
    // Recorded after the switch, so the trace shows the state that the next frame will start from.
    CScreenTrace::Steps(SCENE, m_Step, m_SubStep, m_InnerStep);
}

// ---------------------------------------------------------------------------------------------
// The world map

void CMissionSelectMenu::TOP_Update()
{
    // INIT shows the cursor, MAIN keeps the map open for input, and EXIT hands over to the
    // screen's own EXIT step for the fade.
    switch (m_SubStep)
    {
    case INIT:
        if (m_InnerStep != INIT)
            break;
        Show(m_CursorObject.Get(), true);
        Trigger(m_CursorAnimator.Get(), "open");
        SetSubStep(MAIN, INIT);
        break;
    case MAIN:
        // While the journal or a dialog is up, nothing below runs, so the gate stays closed. Once
        // both are gone, the check below opens it again; the handlers that closed it do not have
        // to.
        if (CGIndJournalSeam::CheckJournal() || CheckTutorial())
            break;
        if (!IsSelectInputOpen())
            SetGate(m_SelectInputGroup.Get(), true);
        if (m_InnerStep == INIT)
        {
            TOP_InitInfo();
            m_InnerStep = MAIN;
        }
        break;
    case EXIT:
        SetStep(EXIT);
        break;
    default:
        break;
    }
}

// Returns true while the caller has to wait: on the frame that opens the tutorial and for as long
// as any common dialog is running. After that the stored flag makes it return false, so the
// tutorial appears once per set of game data.
bool CMissionSelectMenu::CheckTutorial()
{
    if (CGIndCommonDialog::IsRuning())
        return true;
    CGameData& gd = GM::GameData();
    if (gd.GetFlag(GM::eFLAG::TUTORIAL_MISSIONMENU_1))
        return false;
    gd.SetFlag(GM::eFLAG::TUTORIAL_MISSIONMENU_1, true);
    CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR::TUTORIAL_TITLE_MISSIONMENU_1),
                            Str(STR::TUTORIAL_BODY_MISSIONMENU_1));
    SetGate(m_SelectInputGroup.Get(), false);
    return true;
}

// m_Cursor is set first because TOP_UpdateCursor reads it here and SELECT_Init filters the
// missions by it on the next Update. Closing the map's gate keeps a second icon from being tapped
// while the list opens.
void CMissionSelectMenu::OnClick_MapIconButton(int n)
{
    if (n < 0 || n >= BTLINE_NUM)
        return;
    m_Cursor = n;
    if (engine::GameObject* cursor = m_CursorObject.Get())
        if (engine::Image* icon = GetMapIconImage(n))
            cursor->GetTransform().SetPosition(icon->GetTransform()->GetPosition());
    Trigger(m_CursorAnimator.Get(), "open");
    PlaySE(static_cast<int>(eSoundID::OK));
    SetMenuType(MISSIONSELECT, INIT);
    SetGate(m_SelectInputGroup.Get(), false);
    TOP_UpdateCursor(false);
}

// Only requests the exit: TOP_Update turns this substep into the EXIT step, which fades out and
// sets the base menu status. With the gate closed, the map takes no further taps meanwhile.
void CMissionSelectMenu::OnClick_BackButton()
{
    SetGate(m_SelectInputGroup.Get(), false);
    PlaySE(static_cast<int>(eSoundID::CANCEL));
    SetSubStep(EXIT, INIT);
}

// Leaves the state untouched, so TOP_Update stays in MAIN, waits for CheckJournal to report that
// the journal is done, and then reopens the gate.
void CMissionSelectMenu::OnClick_JournalButton()
{
    SetGate(m_SelectInputGroup.Get(), false);
    CGIndJournalSeam::OpenJournl();
}

void CMissionSelectMenu::TOP_UpdateCursor(bool)
{
    // Keeps the index inside LINE_SCROLL and the rate table whatever m_Cursor holds.
    const auto line = static_cast<size_t>(std::clamp(m_Cursor, 0, BTLINE_NUM - 1));
    if (engine::ScrollRect* sr = m_MapScrollView.Get())
    {
        // Movement is stopped first so that leftover scrolling does not carry the map away from
        // the position set next.
        sr->StopMovement();
        sr->SetNormalizedPosition(LINE_SCROLL[line]);
    }
    if (engine::GameObject* cursor = m_CursorObject.Get())
        if (engine::Image* icon = GetMapIconImage(static_cast<int>(line)))
            cursor->GetTransform().SetPosition(icon->GetTransform()->GetPosition());
    SetText(GetSelectText(MISSION_TITLE_TEXT), Str(GetCurrentBattleLineStringNo()));
    // Padded to three digits: 37 is shown as "037%" and 100 as "100%".
    SetText(GetSelectText(LATE_NO), engine::Format("{0:D3}%", {m_CompRateArray[line][COMPRATE_PERCENT]}));
}

// ---------------------------------------------------------------------------------------------
// The mission list

void CMissionSelectMenu::SELECT_Update()
{
    // INIT builds the list once and MAIN runs the panel. The OK button leads to YESNODIALOG, by
    // way of CHECKPOINT for some runs of the special mission; a yes goes on to EXIT, any other
    // answer back to MAIN.
    switch (m_SubStep)
    {
    case INIT:
        if (m_InnerStep != INIT)
            break;
        SELECT_Init();
        SetSubStep(MAIN, INIT);
        break;
    case MAIN:
        SELECT_SubStep_MAIN();
        break;
    case EXIT:
        SELECT_SubStep_EXIT();
        break;
    case YESNODIALOG:
        SELECT_SubStep_YESNODIALOG();
        break;
    case CHECKPOINT:
        SELECT_SubStep_CHECKPOINT();
        break;
    default:
        break;
    }
}

// m_MissionIdxList and m_MissionSkillCompList are parallel: position n describes the same mission
// in both, so they have to be cleared and filled together.
void CMissionSelectMenu::SELECT_Init()
{
    m_MissionIdxList.clear();
    m_MissionSkillCompList.clear();
    m_ListCursor = 0;
    m_bStarted = false;
    const CMissionParam& missions = GM::MissionParam();
    for (int i = 0; i < missions.GetNum(); ++i)
    {
        const CMissionParamData row = missions.GetIdx(i);
        if (row.m_BattleLine != m_Cursor || !row.IsAppend())
            continue;
        // Stores the row of the mission table, not the mission's id. If rows 2, 5 and 9 are open
        // on this battle line, list positions 0, 1 and 2 stand for them.
        m_MissionIdxList.push_back(i);
        // The highlight colour needs both: the mission's skills complete and the mission itself
        // clear.
        m_MissionSkillCompList.push_back(GM::SkillData().IsSkillComp(row.m_Id) && row.IsClear());
    }
    // an empty line also clears the rows a line before it left behind
    SELECT_UpdateMissionList(true);
    SetText(GetDetailText(LOCATION_TEXT_00), Str(GetCurrentBattleLineStringNo()));
    SetHelp(Str(STR::MISSION_HELP_SELECT_SELECT));
    SetInfoButton(STR::INFO_BUTTON_MISSION_SELECT_0);
}

// With bCreate the rows are cleared and added anew. Without it the existing rows get fresh data by
// position, which is enough after a change of difficulty because the set of missions does not
// depend on it.
void CMissionSelectMenu::SELECT_UpdateMissionList(bool bCreate)
{
    PanuScrollList* list = m_DetailScrollList.Get();
    if (bCreate && list)
        list->Clear();
    const CMissionParam& missions = GM::MissionParam();
    const CMissionScoreBoard& board = GM::MissionScoreBoard();
    const CGameData& gd = GM::GameData();
    const int difficult = gd.GetDifficult();
    engine::WeakRef<CMissionSelectMenu> self(this);
    for (size_t n = 0; n < m_MissionIdxList.size(); ++n)
    {
        const int idx = m_MissionIdxList[n];
        const CMissionParamData row = missions.GetIdx(idx);
        const CMissionScoreBoard::sScoreData score = board.GetScoreData(difficult, row.m_Id);
        auto data = std::make_shared<CMissionSelectMenu_ScrollListItem_Mission::Data>();
        data->idx = static_cast<int>(n);
        data->color = m_MissionSkillCompList[n] ? SKILLCOMP_COLOR : WHITE;
        // A score of -1 means none at the current difficulty, so the rank icon can come and go as
        // the difficulty changes. The main mission mark below uses IsClear, which takes no
        // difficulty.
        data->isAlreadyClear = score.m_Score != -1;
        if (data->isAlreadyClear)
            data->rankSprite =
                CGIndHelper::GetRankSprite(m_RankIconSpriteArray, CCombatEvalManager::GetRankString(score.m_Rank));
        data->onClick = [self](int i) {
            if (CMissionSelectMenu* m = self.Get())
                m->OnClick_MissionMenu(i);
        };
        // Marks rows whose m_CounterAttackCount is not -1, plus mission id 2, and drops the mark
        // once the mission is clear.
        data->isMainMission = (row.m_CounterAttackCount != -1 || row.m_Id == 2) && !row.IsClear();
        data->isNew = gd.GetNewMissionFlag(idx);
        data->name = row.GetName(false);
        data->newText = Str(STR::UILOCALIZE_NEW);
        if (!list)
            continue;
        if (bCreate)
            list->Add(0, std::move(data), false);
        else
            list->SetArg(static_cast<int>(n), std::move(data));
    }
    // Refreshed once after the whole loop, rather than for each row added.
    if (bCreate && list)
        list->Reflesh(true);
    SELECT_UpdateMissionDetail(bCreate);
}

// Fills the panel for the mission at m_ListCursor. On a battle line without open missions the
// range check returns at once, and the panel keeps the texts it had.
void CMissionSelectMenu::SELECT_UpdateMissionDetail(bool)
{
    if (m_ListCursor < 0 || m_ListCursor >= static_cast<int>(m_MissionIdxList.size()))
        return;
    const CMissionParamData row = GM::MissionParam().GetIdx(m_MissionIdxList[static_cast<size_t>(m_ListCursor)]);
    const glm::vec4 c = m_MissionSkillCompList[static_cast<size_t>(m_ListCursor)] ? SKILLCOMP_COLOR : WHITE;
    const CGameData& gd = GM::GameData();
    const int difficult = gd.GetDifficult();

    SetText(GetDetailText(DETAIL_TITLE_00),
            Str(row.m_Id == GM::SPMISSIONID ? STR::MISSION_TYPE_SPECIAL : STR::MISSION_TYPE_MAIN + row.m_Type));
    SetText(GetDetailText(DETAIL_TITLE_TEXT_00), row.GetName(false));
    SetText(GetDetailText(TARGET_TEXT_00), row.GetTargetName());
    SetText(GetDetailText(DIFFICULTY_TEXT_00), Str(STR::MISSION_RANK_0 + row.m_Rank));
    SetText(GetDetailText(CONTINUE_TEXT_00), std::to_string(row.GetRespawnMax()));
    SetColor(GetDetailText(DETAIL_TITLE_04), c);
    SetColor(GetDetailImage(SKILL_BONUS_LINE), c);

    // the skills the mission awards: one of its own tree and one of another; the better rank first
    const CSkillParam& skills = GM::SkillParam();
    std::array<int, 2> ids{-1, -1};
    // The second lookup happens only if the first found a skill, and is given the first one's top
    // skill id. With learn ranks 3 and 1 the two are swapped so that 1 comes first; equal ranks
    // keep the order in which they were found.
    const CSkillParamData first = skills.Get(row.m_Id, -1);
    if (first.m_Id != -1)
    {
        ids[0] = first.m_Id;
        const CSkillParamData second = skills.Get(row.m_Id, skills.GetTopSkillId(first));
        if (second.m_Id != -1)
        {
            ids[1] = second.m_Id;
            if (second.m_LearnRank < first.m_LearnRank)
                std::swap(ids[0], ids[1]);
        }
    }
    const CSkillData& skillData = GM::SkillData();
    const CMissionScoreBoard& board = GM::MissionScoreBoard();
    // Sprite 1 stands for an earned check and sprite 0 for an open one. If the loaded array is too
    // short for the one wanted, the result is null instead of a read past the end.
    const auto checkSprite = [this](bool on) {
        return m_SkillCheckSpriteArray.size() > (on ? 1u : 0u) ? m_SkillCheckSpriteArray[on ? 1 : 0] : nullptr;
    };
    int cnt = 0;
    for (const int id : ids)
    {
        const CSkillParamData skill = id == -1 ? CSkillParamData() : skills.Get(id);
        if (id == -1 || skill.m_Id == -1)
            continue;
        // The level-up wording is used only if the skill is one that levels up and its type has
        // already been learned; otherwise it is announced as a new skill. A learn rank of 0
        // selects the _S strings instead.
        const bool lvUp = skill.IsLvUpdateSkill() &&
                          skillData.IsLearnSkillType(static_cast<CSkillParamData::eTYPE>(skill.m_Type));
        const int format = skill.m_LearnRank != 0 ? (lvUp ? STR::MISSION_SKILLLVUP : STR::MISSION_SKILLGET)
                                                  : (lvUp ? STR::MISSION_SKILLLVUP_S : STR::MISSION_SKILLGET_S);
        engine::Text* rankText = SkillBonusText00(cnt);
        engine::Text* nameText = SkillBonusText01(cnt);
        SetText(rankText, engine::Format(Str(format), {CCombatEvalManager::GetRankString(skill.m_LearnRank)}));
        SetText(nameText, skill.GetName());
        for (engine::Text* t : {rankText, nameText})
        {
            SetColor(t, c);
            Show(t, true);
        }
        const bool clear2 = skill.m_LearnType == static_cast<int>(CSkillParamData::eLEARNTYPE::MISSIONCLEAR2);
        const bool clear1 = skill.m_LearnType == static_cast<int>(CSkillParamData::eLEARNTYPE::MISSIONCLEAR);
        // MISSIONCLEAR shows a single check, MISSIONCLEAR2 as many as m_LearnParam3 asks for, up
        // to the four images there are, and other types none. With a parameter of 3 and 2 already
        // earned, checks 0 and 1 are on, 2 is off and 3 is hidden.
        const int shown = clear1 ? 1 : clear2 ? std::min(skill.m_LearnParam3, 4) : 0;
        const int got = clear2 ? board.GetSkillGetNum(row.m_Id, skill.m_SkillGetNumBuffIdx) : 0;
        for (int k = 0; k < 4; ++k)
        {
            engine::Image* check = GetSkillCheckImage(cnt, k);
            SetColor(check, c);
            Show(check, k < shown);
            if (check && k < shown)
                check->m_Sprite = checkSprite(clear1 ? skillData.IsLearnFromIdx(skill.m_Idx) : k < got);
        }
        // Advances only for a skill that was found, so a single skill takes the first row and the
        // loop below blanks the other.
        ++cnt;
    }
    // An unused row keeps its first text visible with a blank string and hides the name and the
    // checks, so nothing from the mission shown before is left over.
    for (; cnt < 2; ++cnt)
    {
        engine::Text* rankText = SkillBonusText00(cnt);
        SetText(rankText, Str(STR::BLANK16));
        SetColor(rankText, c);
        Show(rankText, true);
        SetColor(SkillBonusText01(cnt), c);
        Show(SkillBonusText01(cnt), false);
        for (int k = 0; k < 4; ++k)
            Show(GetSkillCheckImage(cnt, k), false);
    }

    // The zeros stay if the difficulty matches none of the cases, and the names are then those of
    // item 0.
    std::array<int, 3> bonus{0, 0, 0};
    switch (difficult)
    {
    case CGameData::EASY:
        bonus = {row.m_BonusEasy1, row.m_BonusEasy2, row.m_BonusEasy3};
        break;
    case CGameData::NORMAL:
        bonus = {row.m_BonusNormal1, row.m_BonusNormal2, row.m_BonusNormal3};
        break;
    case CGameData::HARD:
        bonus = {row.m_BonusHard1, row.m_BonusHard2, row.m_BonusHard3};
        break;
    default:
        break;
    }
    for (int i = 0; i < 3; ++i)
        SetText(GetDetailText(BONUS_TEXT_00 + i), GM::ItemParam().GetName(bonus[static_cast<size_t>(i)]));
    SetText(GetDetailText(SUMMARY_TEXT_00), row.GetStoryText());

    // Score and rank belong to the current difficulty. A cleared mission's score is padded to
    // eight digits: 12345 becomes "00012345".
    const bool cleared = board.IsMissionClear(difficult, row.m_Id);
    const CMissionScoreBoard::sScoreData score = board.GetScoreData(difficult, row.m_Id);
    SetText(GetDetailText(SCORE_TEXT_00),
            cleared ? engine::Format("{0:D8}", {score.m_Score}) : Str(STR::MISSION_SCORE_NONE));
    if (engine::Image* rank = GetDetailImage(RANK_IMAGE))
        rank->m_Sprite = cleared ? CGIndHelper::GetRankSprite(m_RankSpriteArray,
                                                              CCombatEvalManager::GetRankString(score.m_Rank))
                         : m_RankSpriteArray.empty() ? nullptr
                                                     : m_RankSpriteArray.back();
}

void CMissionSelectMenu::SELECT_SubStep_MAIN()
{
    // INIT opens the panel and 1 waits for the animation; MAIN has no case of its own and idles
    // while the handlers work. The back button sets EXIT, which plays the closing animation, and
    // 201 waits for that to end.
    switch (m_InnerStep)
    {
    case INIT:
        // Activated before the trigger because the animator sits on this very object, which was
        // hidden until now.
        Show(m_DetailObject.Get(), true);
        Trigger(m_DetailAnimator.Get(), "open");
        m_InnerStep = 1;
        break;
    case 1:
        if (KorvoUtil::animator::IsEnd(m_DetailAnimator.Get(), 0))
        {
            SetGate(m_DetailInputGroup.Get(), true);
            m_InnerStep = MAIN;
        }
        break;
    case EXIT:
        Trigger(m_DetailAnimator.Get(), "close");
        m_InnerStep = 201;
        break;
    case 201:
        if (KorvoUtil::animator::IsEnd(m_DetailAnimator.Get(), 0))
        {
            // Closes the dropdown's option list before the panel is hidden, in case it was left
            // open.
            if (engine::Dropdown* d = m_ModeDropdown.Get())
                d->Hide();
            Show(m_DetailObject.Get(), false);
            // Returns to the map at MAIN, not INIT, so the cursor does not play its opening again.
            // The inner step is reset, which makes TOP_Update restore the map's help texts and
            // reopen its gate.
            SetMenuType(TOP, MAIN);
        }
        break;
    default:
        break;
    }
}

void CMissionSelectMenu::OnClick_MissionMenu(int n)
{
    m_ListCursor = n;
    SELECT_UpdateMissionDetail(false);
    PlaySE(static_cast<int>(eSoundID::CURSOR));
}

void CMissionSelectMenu::OnModeValueChanged(int value)
{
    // Changes are ignored unless the mission list is the current menu, so the stored difficulty
    // can only be altered from there.
    if (m_MenuType != MISSIONSELECT)
        return;
    // Stored before the list is rebuilt, because the list and the detail both read the difficulty
    // back from the game data. The clamp keeps it to the three known values: 5 would become 2.
    GM::GameData().SetDifficult(static_cast<CGameData::eDIFFICULT>(std::clamp(value, 0, 2)));
    SELECT_UpdateMissionList(false);
    PlaySE(static_cast<int>(eSoundID::OK));
}

void CMissionSelectMenu::OnClick_DetailOKButton()
{
    // Checked before the gate is closed; on an empty battle line OK does nothing and the panel
    // stays usable, so the player can still go back.
    if (m_ListCursor < 0 || m_ListCursor >= static_cast<int>(m_MissionIdxList.size()))
        return;
    SetGate(m_DetailInputGroup.Get(), false);
    if (CSceneManager* sm = CSceneManager::Instance())
        sm->m_Wave.m_WaveNo = 0;
    const int id = GM::MissionParam().GetId(m_MissionIdxList[static_cast<size_t>(m_ListCursor)]);
    // The checkpoint is asked for only on the special mission and from wave 20 on: with 19 reached
    // it goes straight to the confirmation, with 20 it asks first.
    SetSubStep(id == GM::SPMISSIONID && GM::GameData().m_CheckWaveNo > 19 ? CHECKPOINT : YESNODIALOG, INIT);
}

void CMissionSelectMenu::OnClick_DetailBackButton()
{
    SetGate(m_DetailInputGroup.Get(), false);
    PlaySE(static_cast<int>(eSoundID::CANCEL));
    // Changing the inner step is enough, because this button is reachable only with the gate open,
    // which is when the substep is MAIN.
    m_InnerStep = EXIT;
}

// INIT opens the dialog and MAIN looks each frame for its end. Any result other than YES reopens
// the gate and returns to MAIN at its idle inner step, so the panel does not play its opening
// again.
void CMissionSelectMenu::SELECT_SubStep_YESNODIALOG()
{
    if (m_InnerStep == INIT)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR::MISSION_DIALOG_TITLE_YESNO),
                                Str(STR::MISSION_DIALOG_BODY_YESNO));
        m_InnerStep = MAIN;
    }
    else if (m_InnerStep == MAIN && !CGIndCommonDialog::IsRuning())
    {
        if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES)
            SetSubStep(EXIT, INIT);
        else
        {
            SetGate(m_DetailInputGroup.Get(), true);
            SetSubStep(MAIN, MAIN);
        }
    }
}

void CMissionSelectMenu::SELECT_SubStep_CHECKPOINT()
{
    if (m_InnerStep == INIT)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NUMBER, Str(STR::ENDCONTENT_STARTCHECKPOINT_TITLE_DIALOG_1),
                                Str(STR::ENDCONTENT_STARTCHECKPOINT_BODY_DIALOG_1));
        // Counts in blocks of 20 waves: 45 reached gives 45 / 20 = 2, so starts at 0, 20 and 40
        // are offered. The second term leaves out the last block; with a maximum of 100 it would
        // be 4, making 80 the highest start.
        const int max = std::min(GM::GameData().m_CheckWaveNo / 20, GM::WAVENOMAX / 20 - 1);
        CGIndCommonDialog::SetNumber(0, 0, max, -1);
        m_InnerStep = MAIN;
    }
    else if (m_InnerStep == MAIN && !CGIndCommonDialog::IsRuning())
    {
        if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES)
        {
            if (CSceneManager* sm = CSceneManager::Instance())
                sm->m_Wave.m_WaveNo = CGIndCommonDialog::GetNumber() * 20;
            SetSubStep(YESNODIALOG, INIT);
        }
        else
        {
            SetGate(m_DetailInputGroup.Get(), true);
            SetSubStep(MAIN, MAIN);
        }
    }
}

void CMissionSelectMenu::SELECT_SubStep_EXIT()
{
    // The detail's gate was closed when OK was pressed and stays closed, so the chosen mission
    // cannot change during the fade. SetupMission runs only after the screen is black.
    if (m_InnerStep == INIT)
    {
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 60.0f, false);
        m_InnerStep = MAIN;
    }
    else if (m_InnerStep == MAIN && !CFade::IsFade() && !m_bStarted &&
             m_ListCursor < static_cast<int>(m_MissionIdxList.size()))
    {
        // once: the status change ends this screen on the game manager's next frame
        m_bStarted = true;
        // Passes the mission's row in the table, looked up from the list position, and not its id.
        CSceneManager::SetupMission(m_MissionIdxList[static_cast<size_t>(m_ListCursor)], false, true);
    }
}
