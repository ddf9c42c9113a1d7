/*
 * Runs the journal window: a list of unlocked journal pages, help pages and seen enemies, and a
 * detail page with text and a picture. The static calls open it either as the list or as one page,
 * which closes the whole window again. They set m_MenuType, m_SubStep and m_InnerStep, and Update
 * then carries the window through INIT, MAIN and EXIT, waiting for the animations. Setup must have
 * found the panels before anything can be shown. One number, m_journalIdx, names the page: below
 * JOURNALLIST_ENEMY_START_ID it is a row of the journal table, from there on an enemy's table
 * index plus that offset.
 */
#include "screens/CGIndJournalMenu.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/KorvoUtil.h"
#include "core/data/CDataLink.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPanuUtil.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollRow.h"
#include "mission/CSceneLoader.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using MenuUi::PlaySE;
using MenuUi::Str;
using MenuUi::FindNamed;
using STR = CStringParam::eSTRING;
// Serves as the scene name, the name of its root object and the key of the step trace, so the
// three must stay the same.
constexpr const char* NAME = "journal";
// A new line plus eight spaces, which sets the values under their heading on the enemy page.
constexpr const char* INDENT = "\n        ";
constexpr glm::vec4 ROW_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
constexpr glm::vec4 ROW_SELECTED_COLOR(1.0f, 0.85f, 0.3f, 1.0f);

engine::GameObject* FindObject(engine::GameObject* under, const std::string& name)
{
    engine::RectTransform* rt = FindNamed<engine::RectTransform>(under, name);
    return rt ? rt->GetGameObject() : nullptr;
}

// Languages other than JP share the US name.
std::string CharaName(const CCharaParamData& c)
{
    return CDataLink::Language() == CConfigData::JP ? c.m_NameJP : c.m_NameUS;
}

// The element texts taken by pick, joined with the comma text; the NONE text when none is taken.
template <class Pick>
std::string ElementString(int charaIdx, Pick pick)
{
    const CCharaParamData c = CGameManager::CharaParam().GetFromIdx(charaIdx);
    // The order has to match the element texts, which follow each other from JOURNAL_ELEMENT_1:
    // index 2, m_AntiFire, takes the third text.
    const int values[6] = {c.m_AntiFight, c.m_AntiShot, c.m_AntiFire, c.m_AntiIce, c.m_AntiElectric, c.m_AntiShine};
    std::string out;
    bool bAny = false;
    for (int i = 0; i < 6; ++i)
    {
        if (!pick(values[i]))
            continue;
        const std::string& t = CGameManager::StringParam().GetString(static_cast<int>(STR::JOURNAL_ELEMENT_1) + i);
        // AddElementString: the first text alone, each further one after the comma and a space
        if (bAny)
            out += Str(STR::JOURNAL_ENEMY_COMMA) + " ";
        out += t;
        bAny = true;
    }
    if (!bAny)
        out = CGameManager::StringParam().GetString(0);
    return out + "\n";
}

// What Load returns is stored unchecked, which is why the searches by name test each entry for
// null.
std::vector<std::shared_ptr<engine::Sprite>> LoadSprites(const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<engine::Sprite>> out;
    out.reserve(names.size());
    for (const std::string& n : names)
        out.push_back(engine::Sprite::Load(n));
    return out;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The list row

void CGIndJournalMenu_ScrollListItem_Journal::FindParts()
{
    engine::GameObject* go = GetGameObject();
    // Set even if a part is missing, so the search runs once per row object and later updates rely
    // on the null checks.
    m_bFound = true;
    m_Button = go->GetComponent<engine::Button>();
    m_Text = FindNamed<engine::Text>(go, "text");
}

void CGIndJournalMenu_ScrollListItem_Journal::OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    if (!m_bFound)
        FindParts();
    // The row object may have been highlighted for the entry it showed before, so the selection is
    // dropped before it is bound to idx.
    engine::Button* button = m_Button.Get();
    CPanuUtil::Deselect(button ? button->GetGameObject() : nullptr);
    // named "journal_row_<n>" for the replays' taps
    if (!BindScrollRow(*this, button, m_ClickId, m_Data, "journal_row_", idx, arg))
        return;
    if (engine::Text* t = m_Text.Get())
    {
        t->SetText(m_Data->text);
        // Both colors are written explicitly, so a row that showed the chosen entry earlier loses
        // its highlight.
        t->SetColor(m_Data->bSelected ? ROW_SELECTED_COLOR : ROW_COLOR);
    }
}

void CGIndJournalMenu_ScrollListItem_Journal::OnClick()
{
    if (m_Data && m_Data->onClick)
        m_Data->onClick(m_Data->idx);
}

// ---------------------------------------------------------------------------------------------
// Static operations

void CGIndJournalMenu::Load()
{
    // An existing root object means the scene is in place, and a second copy is not loaded.
    if (!engine::GameObject::Find(NAME))
        CSceneLoader::LoadLevelAdditiveAsync(NAME);
}

void CGIndJournalMenu::Term()
{
    TermScreenScene(NAME, NAME);
}

bool CGIndJournalMenu::IsSetup()
{
    const CGIndJournalMenu* self = GetInstance();
    // m_bSetup stays false when Setup found no panels, so a broken scene does not report itself as
    // ready. Scene loads still in progress also hold the answer back.
    return CSceneLoader::GetNum() <= 0 && engine::GameObject::Find(NAME) && self && self->m_bSetup;
}

bool CGIndJournalMenu::CheckJournal()
{
    // A page is not opened under a running dialog. Nothing has been unlocked at this point, so a
    // later call can still find the same page.
    if (CGIndCommonDialog::IsRuning())
        return false;
    CGIndJournalMenu* self = GetInstance();
    // The instance is registered in Start; before that, Instance() is tried only if the root
    // object already exists.
    if (!self)
        self = engine::GameObject::Find(NAME) ? Instance() : nullptr;
    if (!self)
        return false;
    if (self->m_bEnable)
        return true;
    // ReqJournal stops at the first page that wants a notice and leaves its index in m_journalIdx,
    // which OpenSingle shows. Further pages wait for later calls.
    if (!self->ReqJournal())
        return false;
    self->OpenSingle();
    return true;
}

void CGIndJournalMenu::OpenJournl()
{
    CGIndJournalMenu* self = GetInstance();
    if (!self)
        self = engine::GameObject::Find(NAME) ? Instance() : nullptr;
    if (!self)
    {
        engine::Log::Error("journal: the journal window is not loaded");
        return;
    }
    if (self->m_bEnable)
        return;
    // resetting the drop-down must not rebuild the list a second time
    self->m_bOnCategoryValueChanged = false;
    self->m_Category = ALL;
    if (engine::Dropdown* d = self->m_Dropdown.Get())
        d->SetValue(0);
    if (engine::ScrollRect* sr = self->m_ScrollView.Get())
        sr->SetVerticalNormalizedPosition(1.0f);
    self->m_bOnCategoryValueChanged = true;
    // Only the entries are gathered here; the visible rows are made from them in the INIT step of
    // UpdateMenu.
    self->MakeJournalList();
    self->m_MenuType = MENU;
    self->m_SubStep = INIT;
    self->m_InnerStep = 0;
    // With this false, a page opened from the list returns to the list when it closes.
    self->m_bCheckJournal = false;
    self->m_bEnable = true;
    // The texts are written at every opening, so they follow the language in use at that moment.
    self->SetupLocalize();
    CScreenTrace::Line("journal open list of " + std::to_string(self->m_JournalList.size()));
}

bool CGIndJournalMenu::OpenEnemyJournalFromItemId(int itemId)
{
    if (CGIndCommonDialog::IsRuning())
        return false;
    CGIndJournalMenu* self = GetInstance();
    if (!self)
        self = engine::GameObject::Find(NAME) ? Instance() : nullptr;
    if (!self)
        return false;
    if (self->m_bEnable)
        return true;
    // On failure the request has already told the player why in a dialog, so the caller gets false
    // with nothing more to show.
    if (!self->ReqEnemyJournalFromItemId(itemId))
        return false;
    self->OpenSingle();
    return true;
}

void CGIndJournalMenu::OpenSingle()
{
    m_MenuType = DETAIL;
    m_SubStep = INIT;
    m_InnerStep = 0;
    // Marks a page opened without the list behind it: UpdateDetail then opens and closes the
    // common panel as well, and ends by disabling the window. The caller must have set
    // m_journalIdx before.
    m_bCheckJournal = true;
    m_bEnable = true;
    SetupLocalize();
    CScreenTrace::Line("journal open page " + std::to_string(m_journalIdx));
}

// ---------------------------------------------------------------------------------------------
// Unlocks and lists

bool CGIndJournalMenu::ReqJournal()
{
    const CGameManager* gm = CGameManager::GetInstance();
    if (!gm)
        return false;
    // Pages unlock only in the statuses from BASEMENU to MISSIONMENU; in others no flag is
    // touched.
    const int status = gm->GetGameStatus();
    if (status < CGameManager::BASEMENU || status > CGameManager::MISSIONMENU)
        return false;
    // m_Place in the table counts from two below the game status, so status n matches rows whose
    // m_Place is n - 2.
    const int place = status - 2;
    CGameData& gd = CGameManager::GameData();
    const CJournalParam& table = CGameManager::JournalParam();
    for (int r = 0; r < table.GetNum(); ++r)
    {
        const CJournalParamData& row = table.m_Param[static_cast<size_t>(r)];
        // The flag follows the row's position, not its m_Id: row 5 uses FLAG_START + 5. Inserting
        // or moving rows would therefore attach flags already set to other pages.
        const int flag = CJournalParam::FLAG_START + r;
        if (gd.GetFlag(flag) || row.m_Place != place)
            continue;
        // A condition other than the two below counts as met, which leaves such a row to its place
        // and flag alone.
        bool bCond = true;
        if (row.m_Cond == static_cast<int>(CJournalParamData::eCOND::MISSIONCLEARNUM))
            bCond = gd.GetMissionClearNum(-1) >= row.m_CondParam;
        else if (row.m_Cond == static_cast<int>(CJournalParamData::eCOND::MISSIONCLEAR))
            bCond = CGameManager::MissionScoreBoard().IsMissionClear(row.m_CondParam);
        // -1 means that the row needs no further flag.
        const bool bFlag = row.m_Flag == -1 || gd.GetFlag(row.m_Flag);
        if (!bCond || !bFlag)
            continue;
        // The flag is set before the notice test, so rows without a notice unlock silently and the
        // loop goes on. A row with m_Notice 1 ends it; since its flag is now set, it is not
        // announced again.
        gd.SetFlag(flag, true);
        CScreenTrace::Line("journal unlock " + std::to_string(r));
        if (row.m_Notice == 1)
        {
            m_journalIdx = r;
            return true;
        }
    }
    return false;
}

bool CGIndJournalMenu::ReqEnemyJournalFromItemId(int itemId)
{
    const CItemParamData item = CGameManager::ItemParam().Get(itemId);
    // Refusals share this dialog and differ in the body text.
    auto dialog = [](STR body) {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR::WPNCONST_ITEMCHECK_DIALOG_TITLE), Str(body));
    };
    // Scrap and mission items are answered by category, before the enemy table is searched.
    if (item.m_Category == static_cast<int>(CItemParamData::eCATEGORY::SCRAP))
    {
        dialog(STR::WPNCONST_ITEMCHECK_DIALOG_BODY_0);
        return false;
    }
    if (item.m_Category == static_cast<int>(CItemParamData::eCATEGORY::MISSION))
    {
        dialog(STR::WPNCONST_ITEMCHECK_DIALOG_BODY_1);
        return false;
    }
    const CCharaParam& charas = CGameManager::CharaParam();
    for (int c = 0; c < charas.GetNum(); ++c)
    {
        const CCharaParamData& row = charas.m_Param[static_cast<size_t>(c)];
        // An enemy with no first mission is not listed in the journal, so its drops do not count
        // here.
        if (row.m_FirstAppMission <= 0 || (row.m_Item1 != itemId && row.m_Item2 != itemId && row.m_Item3 != itemId))
            continue;
        if (CGameManager::GameData().IsHaveSeenEnemyFlagFromIdx(c))
        {
            m_journalIdx = JOURNALLIST_ENEMY_START_ID + c;
            return true;
        }
        // Only the first listed enemy in table order that drops the item decides. If it has not
        // been seen, later enemies with the same drop are not tried.
        break;
    }
    // an unseen enemy, and also a material that no listed enemy drops: the tap is answered
    dialog(STR::WPNCONST_ITEMCHECK_DIALOG_BODY_2);
    return false;
}

// Gathers the unlocked entries of m_Category and puts the cursor back on the first one. It leaves
// the scroll list alone, so MENU_UpdateJournalList must follow before the rows match.
void CGIndJournalMenu::MakeJournalList()
{
    m_ListCursor = m_PrevListCursor = 0;
    m_JournalList.clear();
    const CGameData& gd = CGameManager::GameData();
    const CJournalParam& table = CGameManager::JournalParam();
    auto addRows = [&](int category) {
        for (int r = 0; r < table.GetNum(); ++r)
        {
            const CJournalParamData& row = table.m_Param[static_cast<size_t>(r)];
            // m_Id serves as the sort key and the row number as the index. The index must stay
            // below JOURNALLIST_ENEMY_START_ID, because that limit is how the other methods tell
            // pages from enemies.
            if (row.m_Category == category && gd.GetFlag(CJournalParam::FLAG_START + r))
                m_JournalList.push_back({row.m_Id, r});
        }
    };
    if (m_Category == ALL || m_Category == JOURNAL)
        addRows(CJournalParamData::JOURNAL);
    if (m_Category == ALL || m_Category == ENEMY)
    {
        const CCharaParam& charas = CGameManager::CharaParam();
        for (int c = 0; c < charas.GetNum(); ++c)
            if (charas.m_Param[static_cast<size_t>(c)].m_FirstAppMission > 0 && gd.IsHaveSeenEnemyFlagFromIdx(c))
                m_JournalList.push_back({JOURNALLIST_ENEMY_START_ID + c, JOURNALLIST_ENEMY_START_ID + c});
    }
    if (m_Category == ALL || m_Category == HELP)
        addRows(CJournalParamData::HELP);
    // stable, so equal keys keep table order and replays repeat
    std::stable_sort(m_JournalList.begin(), m_JournalList.end(),
                     [](const sJournalIdx& a, const sJournalIdx& b) { return a.m_Sort < b.m_Sort; });
    m_ListCursor = m_PrevListCursor = 0;
}

void CGIndJournalMenu::MENU_UpdateJournalList()
{
    PanuScrollList* list = m_ScrollList.Get();
    if (!list)
        return;
    list->Clear();
    // The click handlers are kept in the row data and hold a weak reference, so a click after the
    // menu is gone does nothing.
    engine::WeakRef<CGIndJournalMenu> self(this);
    for (size_t i = 0; i < m_JournalList.size(); ++i)
    {
        auto data = std::make_shared<CGIndJournalMenu_ScrollListItem_Journal::Data>();
        // The click reports this position in m_JournalList, not the page index stored in m_Idx.
        data->idx = static_cast<int>(i);
        data->onClick = [self](int n) {
            if (CGIndJournalMenu* m = self.Get())
                m->OnClick_List(n);
        };
        const int idx = m_JournalList[i].m_Idx;
        if (idx < JOURNALLIST_ENEMY_START_ID)
            data->text = CGameManager::JournalParam().GetFormIdx(idx).GetTitle(false);
        else
            data->text = CharaName(CGameManager::CharaParam().GetFromIdx(idx - JOURNALLIST_ENEMY_START_ID));
        data->bSelected = static_cast<int>(i) == m_ListCursor;
        list->Add(0, data, false);
    }
    // The rows are refreshed once, after the last entry has been added.
    list->Reflesh(true);
}

std::string CGIndJournalMenu::GetWeakString(int charaIdx)
{
    // Negative values mean weakness, and -50 itself counts. With m_AntiFight -60, m_AntiIce 50 and
    // m_AntiShine -50 the first and sixth element texts are joined; -49 would not be taken.
    return ElementString(charaIdx, [](int v) { return v <= -50; });
}

std::string CGIndJournalMenu::GetResistString(int charaIdx)
{
    // The mirror of the weakness test: 50 and above is a resistance. Values from -49 to 49 appear
    // in neither line.
    return ElementString(charaIdx, [](int v) { return v >= 50; });
}

std::string CGIndJournalMenu::GetEnemyDetailText(int charaIdx)
{
    const CCharaParamData c = CGameManager::CharaParam().GetFromIdx(charaIdx);
    const CItemParam& items = CGameManager::ItemParam();
    auto n = [](int v) { return std::to_string(v); };
    std::string s;
    s += Str(STR::JOURNAL_ENEMY_STR_1) + INDENT;
    s += Str(STR::JOURNAL_ENEMY_HP) + " " + n(c.m_Hp) + Str(STR::JOURNAL_ENEMY_ATK) + " " + n(c.m_Atk) +
         Str(STR::JOURNAL_ENEMY_TEC) + " " + n(c.m_Tec) + INDENT;
    s += Str(STR::JOURNAL_ENEMY_DEF) + " " + n(c.m_Def) + Str(STR::JOURNAL_ENEMY_LUC) + " " + n(c.m_Luc) +
         Str(STR::JOURNAL_ENEMY_MIN) + " " + n(c.m_Min) + INDENT;
    // The money shown is the count times the value of one: 3 pieces of 20 give 60.
    s += Str(STR::JOURNAL_ENEMY_EXP) + " " + n(c.m_Exp) + Str(STR::JOURNAL_ENEMY_EN) + " " + n(c.m_MoneyNum * c.m_Money) +
         "\n";
    // The three item lines are written even if a slot has no item, so the layout keeps its height.
    s += Str(STR::JOURNAL_ENEMY_STR_2) + INDENT + items.GetName(c.m_Item1) + INDENT + items.GetName(c.m_Item2) + INDENT +
         items.GetName(c.m_Item3) + "\n";
    s += Str(STR::JOURNAL_ENEMY_STR_3) + "\n";
    // the first appearance: the mission and its battle line in brackets
    const CMissionParamData mission = CGameManager::MissionParam().Get(c.m_FirstAppMission);
    const int line = mission.m_BattleLine;
    const std::string battleLine =
        line == 7 ? Str(STR::MISSION_BATTLELINE_7)
                  : CGameManager::StringParam().GetString(static_cast<int>(STR::MISSION_BATTLELINE_0) + std::clamp(line, 0, 6));
    const std::string name = mission.GetName(true);
    // In JP the bracketed battle line follows the mission name directly; in other languages it
    // goes on an indented line below.
    if (CDataLink::Language() == CConfigData::JP)
        s += "        " + name + Str(STR::JOURNAL_KAKKO_0) + battleLine + Str(STR::JOURNAL_KAKKO_1) + "\n";
    else
        s += "        " + name + INDENT + Str(STR::JOURNAL_KAKKO_0) + battleLine + Str(STR::JOURNAL_KAKKO_1) + "\n";
    // GetWeakString and GetResistString end with their own line break, so none is added here.
    s += Str(STR::JOURNAL_ENEMY_STR_4) + INDENT + GetWeakString(charaIdx);
    s += Str(STR::JOURNAL_ENEMY_STR_5) + INDENT + GetResistString(charaIdx);
    return s;
}

std::string CGIndJournalMenu::ImageName(int imageId)
{
    // Pads to three digits: 7 gives "journal_image_007", 42 gives "journal_image_042", and 1234
    // stays as it is. A negative id is not padded.
    std::string digits = std::to_string(imageId);
    if (imageId >= 0 && digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return "journal_image_" + digits;
}

std::shared_ptr<engine::Sprite> CGIndJournalMenu::GetImageTexture(int imageId) const
{
    // Pictures are found by name, so their order in the scene's list does not matter. A name that
    // is not loaded gives null, and the page then hides its image.
    const std::string want = ImageName(imageId);
    for (const auto& s : m_ImageSpriteList)
        if (s && s->m_Name == want)
            return s;
    return nullptr;
}

std::shared_ptr<engine::Sprite> CGIndJournalMenu::GetEnemyTexture(const std::string& resCode) const
{
    const std::string want = "journal_" + resCode;
    for (const auto& s : m_EnemySpriteList)
        if (s && s->m_Name == want)
            return s;
    return nullptr;
}

// Fills the page from m_journalIdx. It must run before the page's opening animation, since nothing
// later in UpdateDetail refreshes the content.
void CGIndJournalMenu::DETAIL_UpdateList()
{
    engine::Text* info = GetText(DETAIL_LIST_INFO_0);
    engine::Text* body = GetText(DETAIL_TEXT);
    engine::Image* image = m_Image.Get();
    engine::GameObject* noData = GetNoData();
    std::shared_ptr<engine::Sprite> sprite;
    if (m_journalIdx < JOURNALLIST_ENEMY_START_ID)
    {
        const CJournalParamData row = CGameManager::JournalParam().GetFormIdx(m_journalIdx);
        if (info)
            info->SetText(row.GetTitle(true));
        if (body)
            body->SetText(row.GetJournal());
        sprite = GetImageTexture(row.m_ImageId);
        // The no-data text depends on the row's image id, not on whether the picture was found.
        if (noData)
            noData->SetActive(row.m_ImageId == NOIMAGE_ID);
    }
    else
    {
        // Taking the offset off gives the index in the character table.
        const int c = m_journalIdx - JOURNALLIST_ENEMY_START_ID;
        const CCharaParamData chara = CGameManager::CharaParam().GetFromIdx(c);
        if (info)
            info->SetText(CharaName(chara));
        sprite = GetEnemyTexture(chara.m_ResCode);
        if (noData)
            noData->SetActive(false);
        if (body)
            body->SetText(GetEnemyDetailText(c));
    }
    if (image)
    {
        // a missing picture hides the image rather than showing a blank rectangle
        image->m_Sprite = sprite;
        image->GetGameObject()->SetActive(sprite != nullptr);
    }
}

void CGIndJournalMenu::SetupLocalize()
{
    // m_CommonTexts is empty until Setup has run, so the index is guarded.
    if (engine::Text* t = m_CommonTexts.empty() ? nullptr : m_CommonTexts[COMMON_TITLE].Get())
        t->SetText(Str(STR::UILOCALIZE_JNL_JOURNAL));
    const std::pair<eTEXT, STR> texts[] = {
        {DETAIL_LIST_TITLE_0, STR::UILOCALIZE_TITLE},  {DETAIL_LIST_TITLE_1, STR::UILOCALIZE_DETAIL},
        {DETAIL_LIST_TITLE_2, STR::UILOCALIZE_IMAGE},  {DETAIL_LIST_TITLE_3, STR::UILOCALIZE_LIST},
        {DETAIL_NODATA, STR::UILOCALIZE_NODATA},       {DETAIL_BUTTON_OK_TEXT, STR::SMCMN_BTN_OK},
        {DETAIL_BUTTON_CLOSE_TEXT, STR::SMCMN_BTN_BACK},
    };
    for (const auto& [slot, id] : texts)
        if (engine::Text* t = GetText(slot))
            t->SetText(Str(id));
    if (engine::Dropdown* d = m_Dropdown.Get())
    {
        // The position of an option is the category number that OnCategoryValueChanged receives,
        // so this order must match the category values.
        d->m_Options = {Str(STR::JOURNAL_CATEGORY_ALL), Str(STR::JOURNAL_CATEGORY_JOURNAL),
                        Str(STR::JOURNAL_CATEGORY_ENEMY), Str(STR::JOURNAL_CATEGORY_HELP)};
        d->RefreshShownValue();
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void CGIndJournalMenu::OnCategoryValueChanged(int value)
{
    // OpenJournl clears this switch while it resets the drop-down; without it the reset would
    // rebuild the list and play a sound.
    if (!m_bOnCategoryValueChanged)
        return;
    m_Category = std::clamp(value, 0, CATEGORY_NUM - 1);
    if (engine::ScrollRect* sr = m_ScrollView.Get())
        sr->SetVerticalNormalizedPosition(1.0f);
    MakeJournalList();
    MENU_UpdateJournalList();
    // The rows have been rebuilt, so the pad's starting point has to be looked up again.
    PadFirstOnCursorRow();
    PlaySE(eSoundID::OK);
    CScreenTrace::Line("journal category " + std::to_string(m_Category) + " of " +
                       std::to_string(m_JournalList.size()));
}

void CGIndJournalMenu::OnClick_OkButton()
{
    // The step test ignores presses while an animation runs, and the empty test protects the index
    // below, whose clamp would otherwise get an upper limit of -1.
    if (!m_bEnable || m_MenuType != MENU || m_SubStep != MAIN || m_JournalList.empty())
        return;
    m_journalIdx = m_JournalList[static_cast<size_t>(std::clamp(m_ListCursor, 0, static_cast<int>(m_JournalList.size()) - 1))].m_Idx;
    // Besides blocking the rows during the page, this makes UpdateMenu's MAIN step notice the
    // return and set the pad to the cursor row again.
    SetListInput(false);
    m_MenuType = DETAIL;
    m_SubStep = INIT;
    m_InnerStep = 0;
    CScreenTrace::Line("journal page " + std::to_string(m_journalIdx));
}

void CGIndJournalMenu::OnClick_BackButton()
{
    // Works for both the list and a page, since both use the same step numbers. A second press
    // finds m_SubStep on EXIT and is ignored.
    if (!m_bEnable || m_SubStep != MAIN)
        return;
    PlaySE(eSoundID::CANCEL);
    m_SubStep = EXIT;
    m_InnerStep = 0;
}

void CGIndJournalMenu::OnClick_List(int n)
{
    if (!m_bEnable || m_MenuType != MENU || m_SubStep != MAIN)
        return;
    // A tap on a row only moves the choice; reading the page takes the OK button or the confirm
    // key.
    MoveCursor(n);
}

void CGIndJournalMenu::MoveCursor(int to)
{
    const int count = static_cast<int>(m_JournalList.size());
    if (count == 0)
        return;
    // The limits also cover a row number left over from a longer list: 12 in a list of 10 becomes
    // 9.
    to = std::clamp(to, 0, count - 1);
    m_PrevListCursor = m_ListCursor;
    m_ListCursor = to;
    PlaySE(eSoundID::CURSOR);
    if (PanuScrollList* list = m_ScrollList.Get())
    {
        // Only the row losing the highlight and the row gaining it change. If both are the same
        // row, the second pass writes the same state again.
        for (int i : {m_PrevListCursor, m_ListCursor})
            if (auto d = std::dynamic_pointer_cast<CGIndJournalMenu_ScrollListItem_Journal::Data>(list->GetArg(i)))
            {
                // The change goes into a copy given to SetArg, so the Data object a row still
                // holds is not altered behind its back.
                auto copy = std::make_shared<CGIndJournalMenu_ScrollListItem_Journal::Data>(*d);
                copy->bSelected = i == m_ListCursor;
                list->SetArg(i, copy);
            }
        list->Cursor(m_ListCursor);
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up and frames

std::unique_ptr<engine::Component> CGIndJournalMenu::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto m = std::make_unique<CGIndJournalMenu>();
    auto names = [&](const char* key, std::vector<std::string>& out) {
        auto it = fields.find(key);
        // A missing key is allowed and leaves the list empty, while a wrong type sets error and
        // makes the whole component fail.
        if (it == fields.end())
            return true;
        if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const nlohmann::json& j) { return j.is_string(); }))
        {
            error = std::string("CGIndJournalMenu: ") + key + " must be an array of sprite names";
            return false;
        }
        for (const nlohmann::json& j : *it)
            out.push_back(j.get<std::string>());
        return true;
    };
    if (!names("imageSprites", m->m_ImageSpriteNames) || !names("enemySprites", m->m_EnemySpriteNames))
        return nullptr;
    if (auto it = fields.find("rowTemplate"); it != fields.end())
    {
        if (!it->is_string())
        {
            error = "CGIndJournalMenu: rowTemplate must be a path";
            return nullptr;
        }
        m->m_RowTemplatePath = it->get<std::string>();
    }
    return m;
}

engine::Text* CGIndJournalMenu::GetText(int id) const
{
    // The array is empty before Setup, so callers get null instead of reading past the end and
    // must test the result.
    return id >= 0 && id < static_cast<int>(m_DetailTexts.size()) ? m_DetailTexts[static_cast<size_t>(id)].Get()
                                                                   : nullptr;
}

engine::GameObject* CGIndJournalMenu::GetNoData() const
{
    engine::Text* t = GetText(DETAIL_NODATA);
    return t ? t->GetGameObject() : nullptr;
}

void CGIndJournalMenu::Start()
{
    // Registered before Setup, so the static calls find this object even if Setup gives up early.
    // m_bSetup tells the two cases apart.
    ms_Instance = this;
    Setup();
}

void CGIndJournalMenu::Setup()
{
    engine::Transform* root = GetTransform();
    engine::Transform* common = root->Find("journal_common");
    engine::Transform* detail = root->Find("journal_detail");
    if (!common || !detail)
    {
        engine::Log::Error("journal: the scene has no \"journal_common\" or \"journal_detail\" panel");
        return;
    }
    m_CommonAnimator = common->GetGameObject()->GetComponent<engine::Animator>();
    m_DetailAnimator = detail->GetGameObject()->GetComponent<engine::Animator>();
    m_CommonBase = KorvoUtil::ui::GetBaseObject(common);
    m_DetailBase = KorvoUtil::ui::GetBaseObject(detail);
    engine::GameObject* commonBase = m_CommonBase.Get();
    engine::GameObject* detailBase = m_DetailBase.Get();

    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(commonBase, texts, {"title"});
    m_CommonTexts.assign(texts.begin(), texts.end());
    // GetText uses eTEXT as the index into this array, so the names must stand in the order of the
    // enum.
    KorvoUtil::ui::GetComponentArray(detailBase, texts,
                                     {"list_title_0", "list_title_1", "list_title_2", "list_title_3", "list_info_0",
                                      "button_ok_text", "button_close_text", "detail_text", "nodata",
                                      "button_info_text"});
    m_DetailTexts.assign(texts.begin(), texts.end());
    m_Image = FindNamed<engine::Image>(detailBase, "image");

    if (engine::ScrollRect* sr = FindNamed<engine::ScrollRect>(detailBase, "Scroll View"))
    {
        m_ScrollView = sr;
        engine::Transform* sv = sr->GetTransform();
        // The scroll view gets its content panel linked here from the hierarchy, before the list
        // component is used.
        if (engine::Transform* content = sv->Find("Viewport/Content"))
            sr->m_Content = content->GetGameObject()->GetComponent<engine::RectTransform>();
        m_ScrollList = sr->GetGameObject()->GetComponent<PanuScrollList>();
        m_ListGroup = sr->GetGameObject()->GetComponent<engine::CanvasGroup>();
    }
    if (PanuScrollList* list = m_ScrollList.Get())
    {
        list->SetVisibleCountMax(8);
        engine::Transform* t = m_RowTemplatePath.empty() ? nullptr : root->Find(m_RowTemplatePath);
        auto* row = t ? t->GetGameObject()->GetComponent<CGIndJournalMenu_ScrollListItem_Journal>() : nullptr;
        // Without a registered template the list has no row to build from; this is logged and the
        // rest of the window is still set up.
        if (row)
            list->RegisterPrefab(row);
        else
            engine::Log::Error("journal: no row template at \"" + m_RowTemplatePath + "\"");
    }

    m_Dropdown = FindNamed<engine::Dropdown>(detailBase, "category_dropdown");
    // Copied into the listeners below, which can outlive this component; each checks it before
    // calling in.
    engine::WeakRef<CGIndJournalMenu> self(this);
    if (engine::Dropdown* d = m_Dropdown.Get())
    {
        d->AddListener([self](int v) {
            if (CGIndJournalMenu* m = self.Get())
                m->OnCategoryValueChanged(v);
        });
        if (engine::GameObject* arrow = FindObject(d->GetGameObject(), "Arrow"))
            arrow->SetActive(true);
    }
    auto bind = [&](const char* name, void (CGIndJournalMenu::*handler)()) {
        if (engine::Button* b = FindNamed<engine::Button>(detailBase, name))
            b->AddListener([self, handler] {
                if (CGIndJournalMenu* m = self.Get())
                    (m->*handler)();
            });
    };
    bind("button_ok", &CGIndJournalMenu::OnClick_OkButton);
    bind("button_close", &CGIndJournalMenu::OnClick_BackButton);
    // Cancel on the pad presses the close button, so it takes the same path as a tap.
    if (engine::Button* b = FindNamed<engine::Button>(detailBase, "button_close"))
        m_PadNavi.AddCancel(b->GetGameObject());

    if (engine::Text* t = GetText(BUTTON_INFO))
    {
        if (engine::CanvasGroup* g = t->GetGameObject()->GetComponent<engine::CanvasGroup>())
            g->SetAlpha(0.0f);
        t->GetGameObject()->SetActive(false);
    }
    // The parent of each caption is switched on, so both buttons show whatever state the scene was
    // saved in.
    for (eTEXT slot : {DETAIL_BUTTON_OK_TEXT, DETAIL_BUTTON_CLOSE_TEXT})
        if (engine::Text* t = GetText(slot))
            if (engine::Transform* holder = t->GetTransform()->GetParent())
                holder->GetGameObject()->SetActive(true);
    // The window starts hidden and without list input; the opening steps turn both on.
    SetBases(false);
    SetListInput(false);
    m_bSetup = true;
    m_bEnable = false;
    m_ImageSpriteList = LoadSprites(m_ImageSpriteNames);
    m_EnemySpriteList = LoadSprites(m_EnemySpriteNames);
}

void CGIndJournalMenu::SetBases(bool bActive)
{
    if (engine::GameObject* b = m_CommonBase.Get())
        b->SetActive(bActive);
    if (engine::GameObject* b = m_DetailBase.Get())
        b->SetActive(bActive);
}

void CGIndJournalMenu::SetListInput(bool bOn)
{
    if (engine::CanvasGroup* g = m_ListGroup.Get())
    {
        // m_bInteractable is also read back by UpdateMenu as the sign that the list has not been
        // taken into use yet.
        g->m_bInteractable = bOn;
        g->m_bBlocksRaycasts = bOn;
    }
}

void CGIndJournalMenu::Trigger(engine::Animator* anim, const char* name)
{
    if (anim)
        anim->SetTrigger(name);
}

bool CGIndJournalMenu::IsEnd() const
{
    const engine::Animator* anim = m_DetailAnimator.Get();
    // The detail panel's animator speaks for both panels. Without one the animation counts as
    // finished, so the steps cannot hang.
    return !anim || KorvoUtil::animator::IsEnd(anim, 0);
}

void CGIndJournalMenu::Update()
{
    if (!m_bEnable)
        return;
    if (m_MenuType == MENU)
        UpdateMenu();
    else
        UpdateDetail();
    // The update above may have finished closing and cleared m_bEnable; the trace then forgets the
    // window instead of recording a step.
    if (m_bEnable)
        CScreenTrace::Steps(NAME, m_MenuType, m_SubStep, m_InnerStep);
    else
        CScreenTrace::Forget(NAME);
}

void CGIndJournalMenu::UpdateMenu()
{
    switch (m_SubStep)
    {
    case INIT:
        // The rows are filled in one frame and the panels shown in the next. Inner step 100 then
        // waits, so IsEnd is first asked a frame after the triggers were set.
        if (m_InnerStep == 0)
        {
            MENU_UpdateJournalList();
            m_InnerStep = 1;
        }
        else if (m_InnerStep == 1)
        {
            SetBases(true);
            Trigger(m_CommonAnimator.Get(), "open");
            Trigger(m_DetailAnimator.Get(), "list_open");
            PlaySE(eSoundID::WINOPEN);
            m_InnerStep = 100;
        }
        else if (IsEnd())
        {
            m_SubStep = MAIN;
            m_InnerStep = 0;
        }
        break;
    case MAIN:
        if (engine::CanvasGroup* g = m_ListGroup.Get(); g && !g->m_bInteractable)
        {
            SetListInput(true);
            PadFirstOnCursorRow(); // opened, or back from a page: the keys start on the row
        }
        // The list gets the keys first. The navigator runs only when the list did not use them, so
        // one press does not act twice.
        if (!UpdateListPad())
            m_PadNavi.Update(GetGameObject());
        break;
    case EXIT:
        if (m_InnerStep == 0)
        {
            Trigger(m_CommonAnimator.Get(), "close");
            Trigger(m_DetailAnimator.Get(), "list_close");
            m_InnerStep = 100;
        }
        else if (IsEnd())
        {
            SetBases(false);
            SetListInput(false);
            // Cleared only when the closing animation has ended; until then the open calls still
            // see the window as open.
            m_bEnable = false;
        }
        break;
    default: break;
    }
}

engine::GameObject* CGIndJournalMenu::RowButton(int idx) const
{
    const PanuScrollList* list = m_ScrollList.Get();
    // A null item passes through the cast as null, so an index without a row object gives null
    // rather than a fault.
    const auto* row = list ? dynamic_cast<CGIndJournalMenu_ScrollListItem_Journal*>(list->GetItem(idx)) : nullptr;
    return row && row->m_Button.Get() ? row->m_Button->GetGameObject() : nullptr;
}

void CGIndJournalMenu::PadFirstOnCursorRow()
{
    // The old selection is dropped first, because it may point at a row that now shows another
    // entry.
    m_PadNavi.Reset();
    m_PadNavi.SetFirst(RowButton(m_ListCursor));
}

// The keys and a pad go over the window's controls through the navigator; on the list's chosen
// row up and down move the choice itself (the list scrolls with it) and confirm reads its page, as
// the OK beside the list does. Past either end of the list the highlight leaves it for the
// controls around it.
bool CGIndJournalMenu::UpdateListPad()
{
    // Keys are left alone while pad navigation is off, a dialog is up or a finger is on the
    // screen.
    if (!CGameManager::IsEnablePadNavigation() || CPadNavigator::IsDialogRunning() || engine::Input::TouchCount() > 0)
        return false;
    const int n = static_cast<int>(m_JournalList.size());
    // The list takes the keys if its chosen row is highlighted or nothing is; with another control
    // highlighted they belong to the navigator.
    engine::GameObject* row = RowButton(m_ListCursor);
    engine::GameObject* selected = m_PadNavi.GetSelected();
    // nothing highlighted yet: the highlight starts on the chosen row
    if (n == 0 || !row || (selected && selected != row))
        return false;
    if (CInputManager::IsPadTrigger(CInputManager::GetOK()))
    {
        CScreenTrace::Line("pad press " + row->GetName());
        OnClick_OkButton();
        return true;
    }
    int next = m_ListCursor;
    if (CInputManager::IsPadRepeat(ePAD::DOWN))
        ++next;
    else if (CInputManager::IsPadRepeat(ePAD::UP))
        --next;
    // At either end false is returned, and the navigator then handles the same key: DOWN on row 9
    // of 10 moves off the list.
    if (next == m_ListCursor || next < 0 || next >= n)
        return false;
    MoveCursor(next);
    PadFirstOnCursorRow();
    // Looked up again after the move, since row still refers to the previous entry's button.
    if (engine::GameObject* now = RowButton(next))
        CPanuUtil::Select(now);
    CScreenTrace::Line(engine::Format("pad list row {0}", {next}));
    return true;
}

void CGIndJournalMenu::UpdateDetail()
{
    switch (m_SubStep)
    {
    case INIT:
        if (m_InnerStep == 0)
        {
            // Needed for a page opened on its own, whose panels are still hidden; coming from the
            // list they are on already.
            SetBases(true);
            DETAIL_UpdateList();
            // A single page opens both panels, while one from the list only switches the detail
            // panel over from the list view.
            if (m_bCheckJournal)
            {
                Trigger(m_CommonAnimator.Get(), "open");
                Trigger(m_DetailAnimator.Get(), "open");
            }
            else
                Trigger(m_DetailAnimator.Get(), "list_close_02");
            PlaySE(eSoundID::WINOPEN);
            m_InnerStep = 100;
        }
        else if (IsEnd())
        {
            m_SubStep = MAIN;
            m_InnerStep = 0;
        }
        break;
    case MAIN:
        // a touch anywhere, or confirm or cancel on keys and pad, closes the page
        if (CInputManager::IsPadTrigger(ePAD::TOUCH) || CInputManager::IsPadTrigger(ePAD::OK) ||
            CInputManager::IsPadTrigger(ePAD::CANCEL))
        {
            // Cancel decides the sound, even if a touch or confirm arrives in the same frame.
            PlaySE(CInputManager::IsPadTrigger(ePAD::CANCEL) ? eSoundID::CANCEL : eSoundID::OK);
            m_SubStep = EXIT;
            m_InnerStep = 0;
        }
        break;
    case EXIT:
        if (m_InnerStep == 0)
        {
            if (m_bCheckJournal)
            {
                Trigger(m_CommonAnimator.Get(), "close");
                Trigger(m_DetailAnimator.Get(), "close");
            }
            else
                Trigger(m_DetailAnimator.Get(), "detail_close_02");
            m_InnerStep = 100;
        }
        else if (IsEnd())
        {
            if (m_bCheckJournal)
            {
                SetBases(false);
                m_bEnable = false;
                m_bCheckJournal = false;
            }
            else
            {
                // Goes straight to MAIN, not INIT, so the list keeps its rows and cursor instead
                // of being rebuilt. List input is still off from OnClick_OkButton, and UpdateMenu
                // turns it on in the next frame.
                m_MenuType = MENU;
                m_SubStep = MAIN;
                m_InnerStep = 0;
            }
        }
        break;
    default: break;
    }
}
