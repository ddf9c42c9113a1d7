// The weapon construction menu's rows, its owned-equipment list with the stock counter and tabs,
// and the status panel of the chosen piece.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/KorvoUtil.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "hud/CPanuUtil.h"
#include "hud/PanuScrollList.h"
#include "hud/CScreenTrace.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

namespace
{
using GM = CGameManager;
using Row = CWpnConstMenu_ScrollListItem_Inventory;
using HaveList = CEquipInvntory::CEquipInvntoryList;

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

// A missing component is passed over, so callers can hand in lookups unchecked. It switches the
// whole object that holds the component, not the component alone.
void Show(engine::Component* c, bool shown)
{
    if (c)
        Row::SetActive(c->GetGameObject(), shown);
}

// Null is accepted and skipped, so a panel lookup that finds nothing can be passed straight in.
void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}

// Skips null for the same reason as SetText.
void SetColor(engine::Text* t, const glm::vec4& c)
{
    if (t)
        t->SetColor(c);
}

// A panel text from a stat panel record.
void Apply(engine::Text* t, const CCharaData::sPanelText& p)
{
    if (!t)
        return;
    t->SetText(p.m_Text);
    t->SetColor(p.m_Color);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The row

void Row::SetActive(engine::GameObject* go, bool flag)
{
    // Compares the object's own flag first, so setting a state it already has costs no further
    // call. Null is ignored, which lets optional parts be passed unchecked.
    if (go && go->IsActiveSelf() != flag)
        go->SetActive(flag);
}

// Looks up the row's parts by child name and keeps them for later updates. A child that is
// missing, or lacks the expected component, leaves its field null, so each use of these fields has
// to check.
void Row::FindParts()
{
    engine::GameObject* go = GetGameObject();
    // Set even when some children are missing, so OnUpdateItem runs the name lookup once for each
    // row object and not on every update.
    m_bFound = true;
    auto find = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = GetTransform()->Find(name);
        return t ? t->GetGameObject() : nullptr;
    };
    auto text = [&](const char* name) -> engine::Text* {
        engine::GameObject* o = find(name);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    // The main button sits on the row's own object, while minus and plus are on children.
    m_Button = go->GetComponent<engine::Button>();
    if (engine::GameObject* o = find("button_l"))
        m_LButton = o->GetComponent<engine::Button>();
    if (engine::GameObject* o = find("button_r"))
        m_RButton = o->GetComponent<engine::Button>();
    m_Text = text("name_text");
    m_NewText = text("new_text");
    m_PriceText = text("price_text");
    m_NumText1 = text("num_text_1");
    m_NumText2 = text("num_text_2");
    m_NumSlash = text("num_slash");
    m_PriceIcon = find("price_icon");
    m_Equip = find("equip_mark");
    if (engine::GameObject* o = find("category"))
        m_Category = o->GetComponent<engine::Image>();
    if (engine::GameObject* o = find("rank"))
        m_Rank = o->GetComponent<engine::Image>();
}

// Drops every listener on the three buttons. It has to run before new ones are added, because
// AddListener adds to those present and a reused row would otherwise fire once for each record it
// had shown.
void Row::Unbind()
{
    for (engine::Button* b : {m_Button.Get(), m_LButton.Get(), m_RButton.Get()})
        if (b)
            b->RemoveAllListeners();
}

// Fills this row from a record. The same row object can be given one record after another, so
// texts, sprites, colours and listeners are all set again here, and a record of the wrong type
// empties the row's binding.
void Row::OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    if (!m_bFound)
        FindParts();
    // named by the row it shows, so a replay can tap "row_2"
    GetGameObject()->SetName("row_" + std::to_string(idx));
    CPanuUtil::Deselect(m_Button.Get() ? m_Button->GetGameObject() : nullptr);
    // Gives null both for a null argument and for a record that is not a Row::Data, so both cases
    // take the branch below.
    auto data = std::dynamic_pointer_cast<Data>(arg);
    if (!data)
    {
        // no record: the row must not act on the one it showed before
        m_data.reset();
        m_Idx = -1;
        Unbind();
        return;
    }
    m_data = std::move(data);
    m_Idx = idx;
    Unbind();
    // The listeners are stored in the buttons, so they hold the row weakly and do nothing once it
    // is gone.
    engine::WeakRef<Row> self(this);
    // Takes a pointer to the callback member, not the callback itself, so the click looks it up in
    // the record the row holds at that moment. The index is captured by value. A button whose
    // callback is unset gets no listener and its click does nothing.
    auto bind = [&](engine::Button* b, std::function<void(int)> Data::*cb) {
        if (b && (*m_data).*cb)
            b->AddListener([self, idx, cb] {
                if (Row* r = self.Get(); r && r->m_data && (*r->m_data).*cb)
                    ((*r->m_data).*cb)(idx);
            });
    };
    bind(m_Button.Get(), &Data::onClick);
    bind(m_LButton.Get(), &Data::onClickL);
    bind(m_RButton.Get(), &Data::onClickR);

    const Data& d = *m_data;
    SetText(m_Text.Get(), d.text);
    SetText(m_PriceText.Get(), d.priceStr);
    SetText(m_NumText1.Get(), d.nowCountStr);
    SetText(m_NumText2.Get(), d.maxCountStr);
    SetText(m_NewText.Get(), d.newText);
    // The sprite is assigned even when it is null, so a reused row does not keep the icon of its
    // former record.
    if (engine::Image* i = m_Category.Get())
        i->m_Sprite = d.categorySprite;
    if (engine::Image* i = m_Rank.Get())
        i->m_Sprite = d.rankSprite;
    // The "new" text is left out and keeps its own colour. The slash is included so that it
    // matches the two counts beside it.
    for (engine::Text* t : {m_Text.Get(), m_PriceText.Get(), m_NumText1.Get(), m_NumText2.Get(), m_NumSlash.Get()})
        SetColor(t, d.baseColor);
    for (engine::Image* i : {m_Category.Get(), m_Rank.Get()})
        if (i)
            i->SetColor(d.baseColor);
    Show(m_NewText.Get(), d.isNew);

    // shown (1), hidden (0) or left alone (-1), by display type: price icon, selected count, owned
    // count, slash, minus and plus, category icon, equipped mark
    struct sVis
    {
        int price, now, max, slash, lr, category, equip;
    };
    // Starts with everything left alone, so a type without a case below changes no visibility at
    // all.
    sVis v{-1, -1, -1, -1, -1, -1, -1};
    switch (d.type)
    {
    case eType::Normal:
        v = {0, 0, -1, 0, 0, -1, 0};
        break;
    case eType::Count:
        v = {0, 1, 1, 1, 1, 1, 0};
        break;
    case eType::Count_DrawPrice:
        v = {1, 1, 1, 1, 1, 1, 0};
        break;
    case eType::Equip:
        // The equipped mark is the one flag that depends on the record and not just on the type.
        v = {0, 0, 0, 0, 0, -1, d.isEquip ? 1 : 0};
        break;
    case eType::Equip_Buy:
        v = {1, 0, 1, 0, 0, -1, d.isEquip ? 1 : 0};
        break;
    case eType::Material:
        v = {0, 1, 1, 1, 1, -1, 0};
        break;
    }
    auto vis = [](engine::GameObject* go, int flag) {
        // A flag of -1 skips the call, so the object keeps whatever state it had, including one
        // set by an earlier record of another type.
        if (flag >= 0)
            SetActive(go, flag == 1);
    };
    auto obj = [](engine::Component* c) { return c ? c->GetGameObject() : nullptr; };
    vis(m_PriceIcon.Get(), v.price);
    vis(obj(m_NumText1.Get()), v.now);
    vis(obj(m_NumText2.Get()), v.max);
    vis(obj(m_NumSlash.Get()), v.slash);
    vis(obj(m_LButton.Get()), v.lr);
    vis(obj(m_RButton.Get()), v.lr);
    vis(obj(m_Category.Get()), v.category);
    vis(m_Equip.Get(), v.equip);
}

// ---------------------------------------------------------------------------------------------
// The owned-equipment list

int CWpnConstMenu::Idx2Category(int idx)
{
    // The position in this table is the menu's own category number and the value is the
    // inventory's list type, for example 2 gives GUN. The order must follow the CAT_ values, and a
    // new category needs an entry here as well. An index outside the table falls back to ALL.
    static constexpr std::array<int, CAT_NUM> MAP{HaveList::ALL,    HaveList::SWORD,      HaveList::GUN,
                                                  HaveList::LONGSWORD, HaveList::ARROW,   HaveList::SHURIKEN,
                                                  HaveList::EXCEED, HaveList::ARMOR,      HaveList::ACCES,
                                                  HaveList::AVATERBODY, HaveList::AVATERACCES};
    return idx >= 0 && idx < CAT_NUM ? MAP[static_cast<size_t>(idx)] : HaveList::ALL;
}

// Rebuilds the data only. The rows on screen stay as they were until UpdateHaveEquipList is
// called, so callers run the two in that order.
void CWpnConstMenu::MakeHaveEquipList(bool bCharaEquip, bool bLvCheck, bool bSexCheck)
{
    m_EquipInvntoryList.MakeDetailList(Idx2Category(m_EquipCategory), bCharaEquip, bLvCheck, bSexCheck, -1);
    // The old cursor was an index into the former list and could lie past the end of the new one.
    m_HaveItemListCursor = 0;
}

// An index outside the array logs a warning and gives null, so the caller must accept a missing
// sprite.
std::shared_ptr<engine::Sprite> CWpnConstMenu::GetCategoryIconSprite(int category) const
{
    if (category < 0 || category >= static_cast<int>(m_CategoryIconSpriteArray.size()))
    {
        engine::Log::Warning("GetCategoryIconSprite array over");
        return nullptr;
    }
    return m_CategoryIconSpriteArray[static_cast<size_t>(category)];
}

// Bounds are handled as in GetCategoryIconSprite: a warning and null.
std::shared_ptr<engine::Sprite> CWpnConstMenu::GetRankIconSprite(int rank) const
{
    if (rank < 0 || rank >= static_cast<int>(m_RankIconSpriteArray.size()))
    {
        engine::Log::Warning("GetRankIconSprite array over");
        return nullptr;
    }
    return m_RankIconSpriteArray[static_cast<size_t>(rank)];
}

// Turns the list made by MakeHaveEquipList into rows. With bCreate the scroll list is cleared and
// filled anew; without it each record replaces the one at the same index, so that form suits a
// list whose length has not changed. The stock counter is refreshed either way.
void CWpnConstMenu::UpdateHaveEquipList(engine::GameObject*, bool bEquipMark, bool bCreate)
{
    PanuScrollList* list = m_ItemScrollList.Get();
    if (bCreate && list)
        list->Clear();
    // The click callbacks live in the row records, so they refer to the menu weakly and do nothing
    // if it has gone.
    engine::WeakRef<CWpnConstMenu> self(this);
    for (int idx = 0; idx < m_EquipInvntoryList.GetNum(); ++idx)
    {
        const CEquipData* e = m_EquipInvntoryList.GetEquipData(idx);
        if (!e)
            continue;
        auto d = std::make_shared<Row::Data>();
        d->baseColor = WHITE;
        d->onClick = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_HaveEquipList(n);
        };
        d->text = e->GetName(false, true);
        d->categorySprite = GetCategoryIconSprite(e->GetEquipType());
        d->rankSprite = GetRankIconSprite(e->GetRank());
        d->type = Row::eType::Equip;
        // The mark needs both the caller's wish and a piece that is being worn, so a screen
        // passing false shows no marks even on worn pieces.
        d->isEquip = bEquipMark && m_EquipInvntoryList.GetHaveEquipDataType(idx) == HaveList::CHaveEquipData::EQUIP;
        if (!list)
            continue;
        if (bCreate)
            list->Add(0, d, false);
        else
            list->SetArg(idx, d);
    }
    // Done once after the loop, when all the rows have been added.
    if (bCreate && list)
        list->Reflesh(true);
    UpdateHaveEquipNum(GetText(P_ITEM, ITEM_STOCK_0), GetText(P_ITEM, ITEM_STOCK_1), GetText(P_ITEM, ITEM_STOCK_SLASH));
}

// The count comes from GM::EquipData() and not from the filtered list on show. It is padded to
// three digits, so 7 reads "007".
void CWpnConstMenu::UpdateHaveEquipNum(engine::Text* stock00, engine::Text* stock01, engine::Text* slash)
{
    const int have = GM::EquipData().GetHaveNum();
    SetText(stock00, std::to_string(STOCK_LIMIT));
    SetText(stock01, engine::Format("{0:D3}", {have}));
    // Red means over the limit; a stock exactly at the limit is still white.
    SetColor(stock01, have > STOCK_LIMIT ? RED : WHITE);
    SetStockVisibility(stock00, stock01, slash, true);
}

void CWpnConstMenu::SetStockVisibility(engine::Text* stock00, engine::Text* stock01, engine::Text* slash, bool flag)
{
    for (engine::Text* t : {stock00, stock01, slash})
        Show(t, flag);
}

// Sets up two lists side by side: the category behind each dropdown value, and the text shown for
// it. OnCategoryValueChanged uses the dropdown value as an index into the first, so both must keep
// the same order. A max without a case leaves both empty.
void CWpnConstMenu::SetTabMax(engine::Dropdown* dropdown, int max, int addString)
{
    m_EquipCategoryTabList.clear();
    std::vector<int> strings;
    static constexpr std::array<int, 11> ALL_STRINGS{67, 70, 71, 72, 73, 618, 74, 75, 76, 68, 69};
    switch (max)
    {
    case 2:
        // Two options but one category: the second option, value 1, fails the size check in
        // OnCategoryValueChanged and so changes nothing. This is the only case that uses
        // addString.
        m_EquipCategoryTabList = {CAT_ALL};
        strings = {93, addString};
        break;
    case 3:
        m_EquipCategoryTabList = {CAT_ALL, CAT_SWORD, CAT_GUN};
        strings = {93, 94, 95};
        break;
    case 6:
    case 8:
    case 11:
        // Here the tab number is the category number itself. With max 6 the tabs are categories 0
        // to 5 with strings 67, 70, 71, 72, 73 and 618, so ALL_STRINGS must follow the order of
        // the CAT_ values.
        for (int i = 0; i < max; ++i)
        {
            m_EquipCategoryTabList.push_back(i);
            strings.push_back(ALL_STRINGS[static_cast<size_t>(i)]);
        }
        break;
    default:
        break;
    }
    // The category list is already filled at this point, so it is valid even without a dropdown.
    if (!dropdown)
        return;
    dropdown->m_Options.clear();
    for (int id : strings)
        dropdown->m_Options.push_back(Str(id));
    dropdown->RefreshShownValue();
}

// Moves the cursor to the touched row and refreshes the panel. The equipment menu shows the
// character as if wearing the piece; the other menus show the piece's own values and its picture.
// UpdateListPad calls this too, so pad and touch behave alike.
void CWpnConstMenu::OnClick_HaveEquipList(int n)
{
    if (n < 0 || n >= m_EquipInvntoryList.GetNum())
        return;
    m_HaveItemListCursor = n;
    if (m_MenuType == WEAPONEQUIPMENT)
        UpdateHaveEquipParam(true);
    else
        _UpdateHaveEquipListAll();
    PlaySE(static_cast<int>(eSoundID::CURSOR));
}

// Moves the list cursor by pad, or presses minus and plus on counted rows. It first works out
// which list is in use, then checks that the list may take input, and only then reads the pad.
// Returns true only when it has acted, so false leaves the press to other navigation.
bool CWpnConstMenu::UpdateListPad()
{
    // the list under the highlight, its length, its cursor and what a touch on a row does
    int n = 0;
    int cursor = 0;
    // Also serves as the sign that a list applies: it stays null when no menu and step below
    // match, and the function then returns.
    void (CWpnConstMenu::*click)(int) = nullptr;
    if ((m_MenuType == WEAPONEQUIPMENT && m_SubStep == EQUIPHAVESELECT && m_InnerStep == 500) ||
        ((m_MenuType == WEAPONDISMANTLE || m_MenuType == WEAPONSTRENGTHEN) && m_SubStep == MAIN))
    {
        n = m_EquipInvntoryList.GetNum();
        cursor = m_HaveItemListCursor;
        click = &CWpnConstMenu::OnClick_HaveEquipList;
    }
    else if (m_MenuType == WEAPONBUILD && m_SubStep == MAIN)
    {
        n = static_cast<int>(m_List.size());
        cursor = m_ListCursor;
        click = &CWpnConstMenu::OnClick_BuildEquipList;
    }
    else if (m_MenuType == WEAPONBUILD && m_SubStep == BUILDMATSELECT && m_InnerStep == 500 &&
             m_MatSelectPage < MATERIAL_MAX)
    {
        n = static_cast<int>(m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)].size());
        cursor = m_HaveItemListCursor;
        click = &CWpnConstMenu::OnClick_HaveItemList;
    }
    const bool sale = m_MenuType == MATERIALDISMANTLE && m_SubStep == MAIN;
    const bool feed = m_MenuType == WEAPONSTRENGTHEN && m_SubStep == STRENGTHENITEMSELECT && m_InnerStep == 500;
    // These two use their own scroll lists and panels, but share the item inventory, m_ListCursor
    // and the click handler.
    if (sale || feed)
    {
        n = m_ItemInvntoryList.GetNum();
        cursor = m_ListCursor;
        click = &CWpnConstMenu::OnClick_HaveMatSelectList;
    }
    // The input group has to be that of the panel holding the list, so a list whose panel is
    // switched off does not react.
    if (!click || !IsInputOn(GetInputGroup(sale ? P_BUY : feed ? P_STRONG : P_ITEM)))
        return false;
    // A finger on the screen takes precedence over the pad, as does an open dialog.
    if (!CGameManager::IsEnablePadNavigation() || CPadNavigator::IsDialogRunning() || engine::Input::TouchCount() > 0)
        return false;
    PanuScrollList* list = sale ? m_BuyScrollList.Get() : feed ? m_StrongScrollList.Get() : m_ItemScrollList.Get();
    engine::GameObject* selected = m_PadNavi.GetSelected();
    if (!list || !selected || n == 0)
        return false;
    // Gives null when the list has no row object for that index or the object is of another type,
    // so both users check it.
    auto row = [list](int idx) { return dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(list->GetItem(idx)); };
    auto rowButton = [&](int idx) -> engine::GameObject* {
        auto* r = row(idx);
        return r && r->m_Button.Get() ? r->m_Button->GetGameObject() : nullptr;
    };
    // only while the highlight is on the row under the cursor; past either end the highlight leaves
    // the list for the controls around it
    if (rowButton(cursor) != selected)
        return false;
    // on a counted row left and right are its minus and plus, as a touch on them would be
    if (auto* r = row(cursor); r && (sale || feed || (m_MenuType == WEAPONBUILD && m_SubStep == BUILDMATSELECT)))
    {
        // Left is tested first, so it wins if both are reported. With neither pressed, or with the
        // button missing, this is null and control falls through to the up and down test.
        engine::Button* side = CInputManager::IsPadRepeat(ePAD::LEFT)    ? r->m_LButton.Get()
                               : CInputManager::IsPadRepeat(ePAD::RIGHT) ? r->m_RButton.Get()
                                                                         : nullptr;
        if (side)
        {
            // Runs the listener that OnUpdateItem bound to the button, so the count changes
            // through the same path as a touch.
            side->Click();
            CScreenTrace::Line(engine::Format("pad list row {0} {1}", {cursor, side == r->m_LButton.Get() ? "-" : "+"}));
            return true;
        }
    }
    int next = cursor;
    if (CInputManager::IsPadRepeat(ePAD::DOWN))
        ++next;
    else if (CInputManager::IsPadRepeat(ePAD::UP))
        --next;
    // There is no wrap-around: with 5 rows and the cursor on 4, down gives 5 and the function
    // returns false without moving anything.
    if (next == cursor || next < 0 || next >= n)
        return false;
    list->Cursor(next);
    // as a touch on that row: the cursor, the comparison and the cursor sound
    (this->*click)(next);
    m_PadNavi.Reset();
    // Fetched only after the list has moved, so that it is the button of the row now under the
    // cursor. The highlight must land on it, since the next press is accepted only while the
    // selected object is the cursor row's button.
    engine::GameObject* now = rowButton(next);
    CPanuUtil::Select(now);
    m_PadNavi.SetFirst(now);
    CScreenTrace::Line(engine::Format("pad list row {0}", {next}));
    return true;
}

// Puts the pad's starting point on the cursor row, or on the OK button when that row has no usable
// button, as with an empty list.
void CWpnConstMenu::SetListPadFirst()
{
    PanuScrollList* list = m_ItemScrollList.Get();
    // The build menu keeps its recipe cursor in m_ListCursor; its material page and the other
    // menus served here use m_HaveItemListCursor.
    const int cursor = m_MenuType == WEAPONBUILD && m_SubStep != BUILDMATSELECT ? m_ListCursor : m_HaveItemListCursor;
    auto* row = list ? dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(list->GetItem(cursor)) : nullptr;
    SetPadFirst(row && row->m_Button.Get() ? static_cast<engine::Component*>(row->m_Button.Get())
                                           : m_ItemOkButton.Get());
}

// Switches the category tab. The value is the dropdown's position, turned into a category through
// the list made by SetTabMax. The order in each branch matters: store the category, rebuild the
// data from it, rebuild the rows, then refresh the panel, which reads the piece at the reset
// cursor. Menus and steps without a branch ignore the change.
void CWpnConstMenu::OnCategoryValueChanged(int value)
{
    // The flag lets the handler be switched off, and the range check covers an option that has no
    // category behind it.
    if (!m_bOnCategoryValueChanged || value < 0 || value >= static_cast<int>(m_EquipCategoryTabList.size()))
        return;
    if (m_MenuType == WEAPONBUILD && m_SubStep == MAIN)
    {
        m_EquipCategory = m_EquipCategoryTabList[static_cast<size_t>(value)];
        WEAPONBUILD_MakeBuildEquipList();
        PlaySE(static_cast<int>(eSoundID::OK));
    }
    else if (m_MenuType == WEAPONEQUIPMENT && m_SubStep == EQUIPHAVESELECT)
    {
        m_EquipCategory = m_EquipCategoryTabList[static_cast<size_t>(value)];
        WEAPONEQUIPMENT_MakeHaveEquipList();
        UpdateHaveEquipList(GetBaseObject(P_ITEM), false, true);
        UpdateHaveEquipParam(true);
    }
    else if (m_MenuType == WEAPONSTRENGTHEN && m_SubStep == MAIN)
    {
        m_EquipCategory = m_EquipCategoryTabList[static_cast<size_t>(value)];
        // Strengthening lists worn pieces too and marks them, whereas dismantling below passes
        // false for both.
        MakeHaveEquipList(true, true, false);
        UpdateHaveEquipList(GetBaseObject(P_ITEM), true, true);
        _UpdateHaveEquipListAll();
    }
    else if (m_MenuType == WEAPONDISMANTLE && m_SubStep == MAIN)
    {
        m_EquipCategory = m_EquipCategoryTabList[static_cast<size_t>(value)];
        MakeHaveEquipList(false, false, false);
        UpdateHaveEquipList(GetBaseObject(P_ITEM), false, true);
        _UpdateHaveEquipListAll();
    }
}

// Passes the OK button to the handler of the current menu; a menu type not named here ignores it.
void CWpnConstMenu::OnClick_ItemListOk()
{
    if (m_MenuType == WEAPONBUILD)
        OnClick_ItemListOk_WEAPONBUILD();
    else if (m_MenuType == MATERIALDISMANTLE)
        OnClick_ItemListOk_MATERIALDISMANTLE();
    else if (m_MenuType == WEAPONSTRENGTHEN)
        OnClick_ItemListOk_WEAPONSTRENGTHEN();
    else if (m_MenuType == WEAPONEQUIPMENT)
        OnClick_ItemListOk_WEAPONEQUIPMENT();
    else if (m_MenuType == WEAPONDISMANTLE)
        OnClick_ItemListOk_WEAPONDISMANTLE();
}

// Dismantling has no back handler of its own and leaves directly. The input check matters there:
// ExitCommon switches that group off, so a second press while leaving does not start the exit
// again.
void CWpnConstMenu::OnClick_ItemListBack()
{
    if (m_MenuType == WEAPONBUILD)
        OnClick_ItemListBack_WEAPONBUILD();
    else if (m_MenuType == MATERIALDISMANTLE)
        OnClick_ItemListBack_MATERIALDISMANTLE();
    else if (m_MenuType == WEAPONSTRENGTHEN)
        OnClick_ItemListBack_WEAPONSTRENGTHEN();
    else if (m_MenuType == WEAPONEQUIPMENT)
        OnClick_ItemListBack_WEAPONEQUIPMENT();
    else if (m_MenuType == WEAPONDISMANTLE && m_SubStep == MAIN && IsInputOn(GetInputGroup(P_ITEM)))
        ExitCommon();
}

// The counted rows of the material pages, the strengthening and the sale.
void CWpnConstMenu::OnClick_ItemListPlusButton(int n)
{
    // The equipment and dismantling menus are absent because their rows carry no counts, so a call
    // from them does nothing.
    if (m_MenuType == WEAPONBUILD)
        OnClick_ItemListPlusButton_WEAPONBUILD(n);
    else if (m_MenuType == MATERIALDISMANTLE)
        OnClick_ItemListPlusButton_MATERIALDISMANTLE(n);
    else if (m_MenuType == WEAPONSTRENGTHEN)
        OnClick_ItemListPlusButton_WEAPONSTRENGTHEN(n);
}

void CWpnConstMenu::OnClick_ItemListMinusButton(int n)
{
    if (m_MenuType == WEAPONBUILD)
        OnClick_ItemListMinusButton_WEAPONBUILD(n);
    else if (m_MenuType == MATERIALDISMANTLE)
        OnClick_ItemListMinusButton_MATERIALDISMANTLE(n);
    else if (m_MenuType == WEAPONSTRENGTHEN)
        OnClick_ItemListMinusButton_WEAPONSTRENGTHEN(n);
}

// Input goes off before the step changes, so neither the list nor the status panel can be used
// while the EXIT step runs.
void CWpnConstMenu::ExitCommon()
{
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    if (PanuScrollList* list = m_ItemScrollList.Get())
        list->Clear();
    PlaySE(static_cast<int>(eSoundID::CANCEL));
    SetSubStep(EXIT, 0);
}

// ---------------------------------------------------------------------------------------------
// The status panel

void CWpnConstMenu::UpdateHaveEquipParam(bool bPreview)
{
    UpdateHaveEquipListHelp();
    UpdateHaveEquipEffList();
    const bool empty = m_EquipInvntoryList.GetNum() == 0;
    CEquipData blank;
    CEquipData* rec = empty ? nullptr : m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor);
    // The blank record stands in when there is no piece, so the code below can read e without a
    // check and an empty list shows default values.
    const CEquipData& e = rec ? *rec : blank;
    // A piece whose highest level is 1 cannot be levelled, so its level block is hidden and not
    // filled.
    const bool lvShown = rec && e.GetLvMax() > 1;
    Row::SetActive(m_LvObject.Get(), lvShown);
    if (lvShown)
    {
        UpdateLvString(e, WHITE);
        SetText(GetText(P_IMAGE, IMAGE_EXP_NO_TEXT_0), engine::Format("{0:D6}", {e.m_Exp}));
        SetText(GetText(P_IMAGE, IMAGE_EXP_NO_TEXT_1), engine::Format("{0:D6}", {e.IsLvMax() ? 0 : e.CalcNextExp()}));
        // The gauge is the share of experience gathered, so 50 of 200 fills 0.25. At the highest
        // level, or when the next amount is 0, it is shown full, which also avoids a division by
        // zero.
        if (engine::Image* g = GetImage(P_IMAGE, IMAGE_EXP_GAGE))
            g->SetFillAmount(e.IsLvMax() || e.CalcNextExp() == 0
                                 ? 1.0f
                                 : static_cast<float>(e.m_Exp) / static_cast<float>(e.CalcNextExp()));
    }
    if (bPreview)
    {
        const CCharaData& player = GM::CharaData();
        // The piece is tried on in this copy, so the player's real equipment and values stay
        // unchanged.
        m_TmpCharaData.Copy(player);
        // Passing the same data on both sides gives a comparison without differences.
        if (!rec)
            WEAPONEQUIPMENT_SetCharactorParameterPreview(m_TmpCharaData, m_TmpCharaData);
        else
        {
            // The piece is copied as well, so the function that puts it on works on the copy and
            // not on the inventory record.
            CEquipData piece = *rec;
            WEAPONEQUIPMENT_SetEquipmet(m_TmpCharaData, piece, false);
            WEAPONEQUIPMENT_SetCharactorParameterPreview(player, m_TmpCharaData);
        }
        return;
    }
    UpdateEquipDataStatus(e, nullptr);
}

// Panel and picture together, for menus that show the piece by itself. With no piece the picture
// is asked for id 0.
void CWpnConstMenu::_UpdateHaveEquipListAll()
{
    UpdateHaveEquipParam(false);
    const CEquipData* rec = m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    SetImageWeaponTexture(rec ? rec->m_BaseEquipId : 0);
}

// An earlier comparison may have coloured these numbers, so they go back to white before new
// values are written.
void CWpnConstMenu::ClearStatusColor()
{
    for (int n = 0; n < 11; ++n)
        SetColor(GetStStatusNoText(n), WHITE);
    for (int k = 0; k < 6; ++k)
        SetColor(GetText(P_STATUS, ST_HP_NO_TEXT + k), WHITE);
}

// Shows the piece's own values on the page in use. A null preview means no comparison, and the
// difference texts are then emptied.
void CWpnConstMenu::UpdateEquipDataStatus(const CEquipData& param, const CEquipData* preview)
{
    // Page object 0 is not used for a piece's own values, so it is hidden whichever page is
    // chosen. Note the crossed order: object 1 belongs to STATUS1 and object 2 to STATUS0.
    Row::SetActive(GetStatusPageObject(0), false);
    Row::SetActive(GetStatusPageObject(1), m_StatusPage == STATUS1);
    Row::SetActive(GetStatusPageObject(2), m_StatusPage == STATUS0);
    ClearStatusColor();
    if (m_StatusPage == STATUS0)
    {
        const std::array<int, 6> values{param.m_Hp, param.m_Atk, param.m_Def, param.m_Tec, param.m_Luc, param.m_Min};
        const std::array<int, 6> previews = preview ? std::array<int, 6>{param.m_Hp,   preview->m_Atk, preview->m_Def,
                                                                         preview->m_Tec, preview->m_Luc, preview->m_Min}
                                                    : values;
        for (int k = 0; k < 6; ++k)
        {
            CCharaData::sPanelText no, plus;
            // The first value, HP, has four digits and the others three, so 85 reads "0085" or
            // "085". The text ids are reached by adding k, so they must stay consecutive and in
            // the order of the values array.
            no.m_Text = engine::Format(k == 0 ? "{0:D4}" : "{0:D3}", {values[static_cast<size_t>(k)]});
            CCharaData::ParamChangeColor(no, plus, values[static_cast<size_t>(k)], previews[static_cast<size_t>(k)]);
            Apply(GetText(P_STATUS, ST_HP_NO_TEXT_2 + k), no);
            Apply(GetText(P_STATUS, ST_HP_PLUS_2 + k), plus);
        }
    }
    else if (m_StatusPage == STATUS1)
    {
        // The order must match the status text numbers, since entry n goes to text n. The last
        // entry is the bullet count, whose icon, number 10, is switched on below.
        const std::array<int, 11> v{param.GetAntiFight(),   param.GetAntiShot(),     param.GetAntiFire(),
                                    param.GetAntiFrozen(),  param.GetAntiElectric(), param.GetAntiShine(),
                                    param.GetAntiBurn(),    param.GetAntiFreeze(),   param.GetAntiParalysis(),
                                    param.GetAntiDeath(),   param.GetBulletNum()};
        for (int n = 0; n < 11; ++n)
            SetText(GetStStatusNoText(n), engine::Format("{0:D3}", {v[static_cast<size_t>(n)]}));
        Show(GetStStatusIconImage(10), true);
    }
    if (!preview)
        for (int n = 0; n < 11; ++n)
            SetText(GetStStatusPlus(n), "");
}

// Maps elements 1 to 4 to "g" to "j". Any other number gives an empty code, so callers need no
// range check.
std::string CWpnConstMenu::GetStIconString(int element)
{
    static const std::array<const char*, 5> CODES{"", "g", "h", "i", "j"};
    return element >= 1 && element <= 4 ? CODES[static_cast<size_t>(element)] : "";
}

// Takes effects 1 to 12. The codes do not simply count up: 8 gives "9" and 9 gives "8", so the
// table cannot be replaced by arithmetic.
std::string CWpnConstMenu::GetStIconStringAddEff(int addEffect)
{
    // confusion is "9" and vampire "8"
    static const std::array<const char*, 13> CODES{"", "1", "2", "3", "4", "5", "6", "7", "9", "8", "a", "b", "c"};
    return addEffect >= 1 && addEffect <= 12 ? CODES[static_cast<size_t>(addEffect)] : "";
}

// One number covers three ranges: 0 is a code of its own, 1 to 4 are elements, and 5 to 16 are
// added effects shifted up by 4. For example 12 becomes effect 8 and gives "9".
std::string CWpnConstMenu::GetItemElementIcon(int itemElement)
{
    if (itemElement == 0)
        return "0";
    if (itemElement >= 1 && itemElement <= 4)
        return GetStIconString(itemElement);
    if (itemElement >= 5 && itemElement <= 16)
        return GetStIconStringAddEff(itemElement - 4);
    return "";
}

// Searches by sprite name, so the order of the array does not matter. Null entries are skipped,
// and an unknown code gives null.
std::shared_ptr<engine::Sprite> CWpnConstMenu::GetStatusIconSprite(const std::string& code) const
{
    const std::string name = "tex_icon_st_" + code;
    for (const auto& s : m_StatusIconSpriteArray)
        if (s && s->m_Name == name)
            return s;
    return nullptr;
}

// Writes the element, the added effect and the extra parameters from the top down, without gaps,
// into at most five lines, then hides what is left over. A null piece writes nothing and so clears
// the whole block.
void CWpnConstMenu::UpdateEquipEffList(const CEquipData* equip)
{
    int line = 0;
    auto write = [&](const std::string& s, const std::string& icon) {
        // Text and icon of a line are optional, but the line is counted even if both are missing,
        // so later entries keep their places.
        if (line >= 5)
            return;
        if (engine::Text* t = GetStMatText(line))
        {
            t->SetText(s);
            t->SetColor(WHITE);
            Show(t, true);
        }
        if (engine::Image* i = GetStMatIconImage(line))
        {
            i->m_Sprite = GetStatusIconSprite(icon);
            Show(i, true);
        }
        ++line;
    };
    if (equip)
    {
        // The two string blocks adjoin: elements 1 to 4 use 223 to 226, and added effects start at
        // 227.
        if (equip->GetElement() >= 1)
            write(Str(222 + equip->GetElement()), GetStIconString(equip->GetElement()));
        if (equip->GetAddEffect() >= 1)
            write(Str(226 + equip->GetAddEffect()), GetStIconStringAddEff(equip->GetAddEffect()));
        // Capped at the five lines available. The cap also keeps the loop below finite, because
        // write stops advancing the line once it reaches 5.
        const int used = std::min(equip->GetAddEffectNum(), 5);
        while (line < used)
        {
            const CItemParamData item = GM::ItemParam().Get(CItemParam::ADDPARAMSTARTID + equip->GetAddParam(line));
            write(Str(603 + item.m_TypeParam2) + std::to_string(item.m_TypeParam), "");
        }
    }
    for (int n = 0; n < 5; ++n)
    {
        Show(GetStMatNum0(n), false);
        Show(GetStMatNum1(n), false);
        if (n >= line)
        {
            Show(GetStMatText(n), false);
            Show(GetStMatIconImage(n), false);
        }
    }
}

// With an empty list the record is null, which makes UpdateEquipEffList hide all its lines.
void CWpnConstMenu::UpdateHaveEquipEffList()
{
    const CEquipData* rec = m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    UpdateEquipEffList(rec);
}

void CWpnConstMenu::UpdateHaveEquipListHelp()
{
    const CEquipData* rec = m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    SetHelp(rec ? rec->GetComment() : Str(0));
}

// Only the current level takes the given colour; the highest level keeps its own. Both have two
// digits, so 5 reads "05".
void CWpnConstMenu::UpdateLvString(const CEquipData& equip, const glm::vec4& color)
{
    SetText(GetText(P_IMAGE, IMAGE_LV_NO_TEXT_1), engine::Format("{0:D2}", {equip.GetLvMax()}));
    engine::Text* lv = GetText(P_IMAGE, IMAGE_LV_NO_TEXT_0);
    SetText(lv, engine::Format("{0:D2}", {equip.m_Lv}));
    SetColor(lv, color);
}

// Finds the picture by name and also switches the "no image" text to match. When nothing fits, the
// text is shown and the last sprite of the array serves as the fallback, so that place has to stay
// reserved for it. An empty array gives null.
std::shared_ptr<engine::Sprite> CWpnConstMenu::GetWeaponTexture(const std::string& code, engine::Text* noImageText) const
{
    const std::string name = "weapon_" + code;
    for (const auto& s : m_WeaponImageSpriteArray)
        if (s && s->m_Name == name)
        {
            Show(noImageText, false);
            return s;
        }
    Show(noImageText, true);
    return m_WeaponImageSpriteArray.empty() ? nullptr : m_WeaponImageSpriteArray.back();
}

// Returns a reference, so a missing image needs an object that outlives the call; the static null
// pointer provides it.
const std::shared_ptr<engine::Material>& CWpnConstMenu::GetWeaponImageMaterial() const
{
    static const std::shared_ptr<engine::Material> none;
    const engine::Image* img = GetImage(P_IMAGE, IMAGE_WEAPONIMAGE);
    return img ? img->m_Material : none;
}

// Sets the picture, or hides it if no sprite was found. A row id of -1 means the id is unknown,
// and the sprite then stays null.
void CWpnConstMenu::SetImageWeaponTexture(int equipId)
{
    engine::Image* img = GetImage(P_IMAGE, IMAGE_WEAPONIMAGE);
    const CEquipParamData row = GM::EquipParam().Get(equipId);
    std::shared_ptr<engine::Sprite> sprite;
    if (row.m_Id != -1)
        sprite = GetWeaponTexture(row.m_Code, GetText(P_IMAGE, IMAGE_NOIMAGE_TEXT));
    if (!img)
        return;
    if (GM::GameData().GetBuildWeaponFlag(equipId))
    {
        // Removes the silhouette material that an unbuilt piece shown before may have left on this
        // same image.
        img->m_Material.reset();
        img->SetColor(WHITE);
    }
    else
    {
        // never built: its shape alone, half see-through
        img->m_Material = std::make_shared<engine::Material>(CShaderManager::GetShader(CShaderManager::UI_DEFAULT_SILHOUETTE));
        img->SetColor(glm::vec4(0.9f, 0.9f, 0.9f, 0.5f));
    }
    img->m_Sprite = sprite;
    Show(img, sprite != nullptr);
}

// A status other than material or effect takes string 0.
void CWpnConstMenu::SetLowerStatusTitle(int status)
{
    SetText(GetText(P_STATUS, ST_LIST_TITLE_1),
            Str(status == LOWER_MATERIAL ? 79 : status == LOWER_EFFECT ? 80 : 0));
}

void CWpnConstMenu::SetStatusButtonInputEnable(bool flag)
{
    for (const auto& g : m_StatusButtonInputGroupArray)
        SetInput(g.Get(), flag);
}

// Changes the status page, then redraws it by the path of the current menu, because each fills the
// panel from different data. The page has to be stored first, since the redraw reads it.
void CWpnConstMenu::OnClick_StatusButton(int n)
{
    if (n < 0 || n > 1)
        return;
    m_StatusPage = n;
    PlaySE(static_cast<int>(eSoundID::OK));
    if (m_MenuType == WEAPONBUILD)
    {
        WEAPONBUILD_UpdateBuildWeaponStatus();
        return;
    }
    if (m_MenuType == WEAPONDISMANTLE || m_MenuType == WEAPONSTRENGTHEN)
    {
        UpdateHaveEquipParam(false);
        return;
    }
    if (m_MenuType != WEAPONEQUIPMENT)
        return;
    if (m_SubStep == EQUIPHAVESELECT)
        UpdateHaveEquipParam(true);
    else if (m_SubStep == MAIN)
        WEAPONEQUIPMENT_SetCharactorParameterPreview(GM::CharaData(), GM::CharaData());
}

// Gives both image slots the same sprite, or hides both when there is none. Unlike
// SetImageWeaponTexture it does not ask whether the piece was ever built, so no silhouette is
// used.
void CWpnConstMenu::SetDirectWeaponTexture(int equipId)
{
    const CEquipParamData row = GM::EquipParam().Get(equipId);
    std::shared_ptr<engine::Sprite> sprite;
    if (row.m_Id != -1)
        sprite = GetWeaponTexture(row.m_Code, GetText(P_DIRECT, DIRECT_NO_IMAGE));
    for (int slot : {DIRECT_WEAPONIMAGE, DIRECT_WEAPONIMAGE_ADD})
        if (engine::Image* img = GetImage(P_DIRECT, slot))
        {
            img->m_Sprite = sprite;
            Show(img, sprite != nullptr);
        }
}
