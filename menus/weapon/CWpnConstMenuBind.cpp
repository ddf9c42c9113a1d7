// The weapon construction menu finds its objects once, by path and by name, and sets its fixed
// texts before its first frame.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/PanuScrollList.h"

namespace
{
using GM = CGameManager;

// Indexed directly by ePANEL value, so the order here has to follow that enum. AwakeComponent
// walks it with a plain counter and also picks single entries such as PANEL_PATHS[P_STATUS]. A new
// panel needs its path at the matching position; if the list falls short of P_NUM, the last
// entries are null pointers, which cannot be turned into strings for the search.
constexpr std::array<const char*, CWpnConstMenu::P_NUM> PANEL_PATHS{
    "menu/weapon_common", "menu/weapon_top",         "menu/weapon_equip",       "menu/weapon_list_buy",
    "menu/weapon_list_item", "menu/weapon_list_strong", "menu/weapon_list_status", "menu/weapon_chara_bg",
    "menu/weapon_direct",    "menu/weapon_list_image",  "menu/weapon_dialog"};

// The order of these prefixes is the order of the text slots built from them. InitMotGfx relies on
// it when it adds a counter to ST_HP_TEXT, so reordering them would put captions on the wrong
// rows.
const std::array<const char*, 6> STATS{"hp", "atk", "def", "tec", "luc", "min"};

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

// Counts from zero up to n - 1, so "button_text_{0}" with 6 gives button_text_0 to button_text_5.
// The placeholder may stand inside the name, as in "mat_num_{0}_0", where the last digit stays
// fixed. An n of zero gives an empty list.
std::vector<std::string> Numbered(const char* pattern, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(engine::Format(pattern, {i}));
    return out;
}

// The two arguments must be different vectors, because inserting a vector's own range into itself
// is not allowed. Braced name lists at the call sites become a temporary vector that lives until
// the call returns.
void Append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Gives one name for each entry of STATS, in that order: "_no_text" yields hp_no_text, atk_no_text
// and so on to min_no_text. Each call therefore takes up six slots in a name list.
std::vector<std::string> Stats(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const char* s : STATS)
        out.push_back(std::string(s) + suffix);
    return out;
}

// Lists the names of a panel's text objects. The position of a name is the slot number later given
// to GetText, so these lists and the slot constants of CWpnConstMenu must change together.
// Inserting a name in the middle moves each slot behind it; adding one at the end leaves the
// existing slots alone.
std::vector<std::string> TextNames(int panel)
{
    using M = CWpnConstMenu;
    std::vector<std::string> n;
    switch (panel)
    {
    case M::P_COMMON:
        return {"title", "en_text", "info_text", "button_info_text"};
    case M::P_TOP:
        n = {"list_title", "button_back_text", "button_journal_text"};
        Append(n, Numbered("button_text_{0}", 6));
        return n;
    case M::P_EQUIP:
        // The six titles take slots 0 to 5, the four button captions slots 6 to 9, and the nine
        // entry texts slots 10 to 18, so entry n has its text at 10 + n.
        n = Numbered("list_title_{0}", 6);
        Append(n, {"button_back_text", "button_remove_text", "button_slotchange_text", "button_ok_text"});
        Append(n, Numbered("button_text_{0}", 9));
        return n;
    case M::P_BUY:
    // The buy and strengthen panels share one list, so a name added for one of them is also looked
    // up in the other.
    case M::P_STRONG:
        return {"list_info_0", "list_title_0", "en0", "en_text", "button_back_text", "button_ok_text"};
    case M::P_ITEM:
        return {"list_info_0", "list_title_0",     "stock_00",       "stock_01",
                "stock_slash", "button_back_text", "button_ok_text", "button_list_text"};
    case M::P_STATUS:
        // The longest list, and the easiest to shift by accident. The six names here fill slots 0
        // to 5 and the stat captions 6 to 11. The two numbers after them take 12 and 13, then five
        // groups of six stats run from 14 to 43. The statue names fill 44 to 65 and the material
        // names 66 to 80, making 81 slots in all.
        n = {"list_title_0", "list_title_1", "st_button_text_0", "st_button_text_1", "lv_text", "next_text"};
        Append(n, Stats("_text"));
        Append(n, {"lv_no_text", "next_no_text"});
        Append(n, Stats("_no_text"));
        Append(n, Stats("_plus"));
        Append(n, Stats("_text_2"));
        Append(n, Stats("_no_text_2"));
        Append(n, Stats("_plus_2"));
        Append(n, Numbered("statue_plus_{0}", 11));
        Append(n, Numbered("statue_no_text_{0}", 11));
        Append(n, Numbered("material_text_{0}", 5));
        Append(n, Numbered("mat_num_{0}_0", 5));
        Append(n, Numbered("mat_num_{0}_1", 5));
        return n;
    case M::P_DIRECT:
        return {"direct_text_00", "direct_text_01", "weapon_text_0", "noimage"};
    case M::P_IMAGE:
        // Nine fixed names come first, so the numbered rows start at slot 9: list_text at 9 to 13,
        // the two list_no groups at 14 to 23, the six money texts at 24 to 29 and the comp texts
        // at 30 to 34.
        n = {"list_title", "weapon_text_0", "exp_no_text_0", "exp_no_text_1", "exp_text",
             "lv_no_text_0", "lv_no_text_1", "lv_text", "noimage"};
        Append(n, Numbered("list_text_{0:D2}", 5));
        Append(n, Numbered("list_no_{0:D2}_00", 5));
        Append(n, Numbered("list_no_{0:D2}_01", 5));
        Append(n, {"money_base_text", "money_base_no", "money_material_text", "money_material_no",
                   "money_total_text", "money_total_no"});
        Append(n, Numbered("comp_{0:D2}", 5));
        return n;
    case M::P_DIALOG:
        return {"title", "title_text", "button_l_text", "button_r_text", "button_c_text"};
    // Panels without texts of their own, such as P_CHARABG, end here with an empty list, which
    // lets AwakeComponent run the same loop over all panels.
    default:
        return {};
    }
}

// The counterpart of TextNames for images, with the same rule: a name's position is its slot for
// GetImage. Panels that are not listed have no images to look up and get an empty list.
std::vector<std::string> ImageNames(int panel)
{
    using M = CWpnConstMenu;
    std::vector<std::string> n;
    switch (panel)
    {
    case M::P_EQUIP:
        // Entry n of the equip panel has its category icon at slot n and its rank icon at slot 9 +
        // n; entry 2, for example, uses slots 2 and 11.
        n = Numbered("icon_category_{0}", 9);
        Append(n, Numbered("icon_rank_{0}", 9));
        return n;
    case M::P_STATUS:
        // The eleven status icons fill slots 0 to 10, the range InitMotGfx gives sprites to, and
        // the five material icons follow at 11 to 15.
        n = Numbered("status_icon_{0}", 11);
        Append(n, Numbered("mat_icon_{0}", 5));
        return n;
    case M::P_DIRECT:
        return {"weaponimage", "weaponimage_add", "icon_category_0", "icon_rank_0"};
    case M::P_IMAGE:
        n = {"icon_category_0", "icon_rank_0"};
        Append(n, Numbered("icon_{0}", 5));
        n.push_back("weaponimage");
        Append(n, Numbered("comp_gage_{0:D2}", 5));
        Append(n, Numbered("comp_gage_add_{0:D2}", 5));
        n.push_back("weapon_exp_gage");
        return n;
    default:
        return {};
    }
}

// A null parent gives null instead of failing, so lookups can be nested: when a panel was not
// found, everything searched for below it simply comes back null as well. The path is relative to
// the given object.
engine::GameObject* FindObject(engine::GameObject* under, const std::string& path)
{
    engine::Transform* t = under ? under->GetTransform().Find(path) : nullptr;
    return t ? t->GetGameObject() : nullptr;
}

// Null means either that the object was not found or that it lacks the component; the two cases
// are not told apart, and callers test the result before they use it.
template <class T>
T* FindComponent(engine::GameObject* under, const std::string& path)
{
    engine::GameObject* go = FindObject(under, path);
    return go ? go->GetComponent<T>() : nullptr;
}

void Show(engine::GameObject* go, bool shown)
{
    if (go)
        go->SetActive(shown);
}

// Adds one entry for each name whatever the load returns, so index i in the result belongs to name
// i. Skipping failed loads would shift all later sprites against their names.
std::vector<std::shared_ptr<engine::Sprite>> LoadSprites(const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<engine::Sprite>> out;
    out.reserve(names.size());
    for (const std::string& n : names)
        out.push_back(engine::Sprite::Load(n));
    return out;
}
} // namespace

// The panel and slot are checked while still signed; a negative value cast to size_t first would
// turn into a huge index. Out-of-range requests give null, as an empty slot does, so callers need
// a single test.
engine::Text* CWpnConstMenu::GetText(ePANEL panel, int slot) const
{
    if (panel < 0 || panel >= P_NUM)
        return nullptr;
    const auto& a = m_TextArrays[static_cast<size_t>(panel)];
    return slot >= 0 && slot < static_cast<int>(a.size()) ? a[static_cast<size_t>(slot)].Get() : nullptr;
}

engine::Image* CWpnConstMenu::GetImage(ePANEL panel, int slot) const
{
    if (panel < 0 || panel >= P_NUM)
        return nullptr;
    const auto& a = m_ImageArrays[static_cast<size_t>(panel)];
    return slot >= 0 && slot < static_cast<int>(a.size()) ? a[static_cast<size_t>(slot)].Get() : nullptr;
}

engine::Animator* CWpnConstMenu::GetAnimator(ePANEL p) const
{
    return p >= 0 && p < P_NUM ? m_Panels[static_cast<size_t>(p)].m_Animator.Get() : nullptr;
}

engine::CanvasGroup* CWpnConstMenu::GetInputGroup(ePANEL p) const
{
    return p >= 0 && p < P_NUM ? m_Panels[static_cast<size_t>(p)].m_InputGroup.Get() : nullptr;
}

// The starting point for most lookups in this menu. It returns null for a panel that
// AwakeComponent did not find, and FindObject and FindComponent pass that null on.
engine::GameObject* CWpnConstMenu::GetBaseObject(ePANEL p) const
{
    return p >= 0 && p < P_NUM ? m_Panels[static_cast<size_t>(p)].m_BaseObject.Get() : nullptr;
}

// The limit of 3 matches the three status pages that AwakeComponent looks up; both have to change
// if a page is added.
engine::GameObject* CWpnConstMenu::GetStatusPageObject(int n) const
{
    return n >= 0 && n < 3 ? m_StatusPageObjects[static_cast<size_t>(n)].Get() : nullptr;
}

// The limit is the size of the filled array, not a constant, so a loop that counts further than
// the buttons looked up gets null for the rest.
engine::Button* CWpnConstMenu::GetTopCursorButton(int n) const
{
    return n >= 0 && n < static_cast<int>(m_TopCursorButtons.size()) ? m_TopCursorButtons[static_cast<size_t>(n)].Get()
                                                                      : nullptr;
}

engine::Button* CWpnConstMenu::GetEquipCursorButton(int n) const
{
    return n >= 0 && n < static_cast<int>(m_EquipCursorButtons.size())
               ? m_EquipCursorButtons[static_cast<size_t>(n)].Get()
               : nullptr;
}

// The order of the steps matters. The panels come first because nearly all later lookups start
// from their base objects. The component arrays must be filled before the layout steps use
// GetText, and BindButtons runs last because it reads the button and drop-down members set here.
// Objects that are not found leave null members, and the steps that use them skip them.
void CWpnConstMenu::AwakeComponent()
{
    engine::GameObject* root = GetGameObject();
    // 1-3. the panels, their animators, input groups and base objects
    for (int p = 0; p < P_NUM; ++p)
    {
        engine::GameObject* go = FindObject(root, PANEL_PATHS[static_cast<size_t>(p)]);
        sPanel& panel = m_Panels[static_cast<size_t>(p)];
        // A panel that is not found is logged and passed over, so the remaining panels still get
        // set up. Its entry keeps no base object, and the later steps for it find nothing.
        if (!go)
        {
            engine::Log::Warning(std::string("weaponconstructionmenu: no panel ") + PANEL_PATHS[static_cast<size_t>(p)]);
            continue;
        }
        panel.m_Animator = go->GetComponent<engine::Animator>();
        // The common panel is left without an input group, so GetInputGroup has nothing to give
        // for it, in the loop below that switches input off as well.
        if (p != P_COMMON)
            panel.m_InputGroup = go->GetComponent<engine::CanvasGroup>();
        panel.m_BaseObject = KorvoUtil::ui::GetBaseObject(&go->GetTransform());
    }
    // This path begins with "base/" because the search starts at the panel itself and not at its
    // base object. The material buttons below are searched for in the same way.
    m_ImageCharaBaseInputGroup = FindComponent<engine::CanvasGroup>(FindObject(root, PANEL_PATHS[P_CHARABG]),
                                                                    "base/chara_base");
    for (int n = 0; n < 5; ++n)
        m_StatusButtonInputGroupArray[static_cast<size_t>(n)] = FindComponent<engine::CanvasGroup>(
            FindObject(root, PANEL_PATHS[P_STATUS]), engine::Format("base/weapon_material_base/button_{0}", {n}));
    // Has to follow the loop that collects the input groups. It leaves the panels not taking input
    // until one is opened.
    for (int p = 0; p < P_NUM; ++p)
        SetInput(GetInputGroup(static_cast<ePANEL>(p)), false);

    // 4. drop-downs, status pages, the level object and the dialog's content
    m_BuyCategoryDropdown = FindComponent<engine::Dropdown>(GetBaseObject(P_BUY), "category_dropdown");
    m_ItemCategoryDropdown = FindComponent<engine::Dropdown>(GetBaseObject(P_ITEM), "category_dropdown");
    m_StrongCategoryDropdown = FindComponent<engine::Dropdown>(GetBaseObject(P_STRONG), "category_dropdown");
    for (int n = 0; n < 3; ++n)
        m_StatusPageObjects[static_cast<size_t>(n)] =
            FindObject(GetBaseObject(P_STATUS), engine::Format("status_{0}_base", {n}));
    m_LvObject = FindObject(GetBaseObject(P_IMAGE), "weapon_image_base/lv_object_base");
    m_DialogContent = FindObject(GetBaseObject(P_DIALOG), "Scroll View/Viewport/Content");

    // 5. the three lists: 8 rows at a time, the sale list on the sale template, the others on the
    // main list's
    for (const std::string& path : m_RowTemplatePaths)
        m_RowTemplates.emplace_back(FindComponent<CWpnConstMenu_ScrollListItem_Inventory>(root, path));
    // The index follows the order of m_RowTemplatePaths. An entry is stored even when its template
    // was not found, so the positions stay aligned, and an index past the end gives null, which
    // leads to the warning below.
    auto rowTemplate = [&](size_t i) -> CWpnConstMenu_ScrollListItem_Inventory* {
        return i < m_RowTemplates.size() ? m_RowTemplates[i].Get() : nullptr;
    };
    const std::array<std::pair<ePANEL, size_t>, 3> lists{{{P_BUY, 0}, {P_ITEM, 1}, {P_STRONG, 1}}};
    for (const auto& [panel, tpl] : lists)
    {
        PanuScrollList* list = FindComponent<PanuScrollList>(GetBaseObject(panel), "Scroll View");
        if (panel == P_BUY)
            m_BuyScrollList = list;
        else if (panel == P_ITEM)
            m_ItemScrollList = list;
        else
            m_StrongScrollList = list;
        // The member has already been set by now, to null if there is no list, so the users of
        // m_BuyScrollList and its two siblings must test it.
        if (!list)
            continue;
        list->SetVisibleCountMax(8);
        if (CWpnConstMenu_ScrollListItem_Inventory* row = rowTemplate(tpl))
            list->RegisterPrefab(row);
        else
            engine::Log::Warning("weaponconstructionmenu: a list has no row template");
        // Points the scroll area at the object that holds the rows. If either the scroll area or
        // the content object is not found, m_Content keeps the value it had.
        if (engine::ScrollRect* sr = list->GetGameObject()->GetComponent<engine::ScrollRect>())
            if (engine::GameObject* content = FindObject(list->GetGameObject(), "Viewport/Content"))
                sr->m_Content = content->GetComponent<engine::RectTransform>();
    }

    // 6. buttons, scroll views, text and image arrays
    m_ItemHaveWeaponButton = FindComponent<engine::Button>(GetBaseObject(P_ITEM), "button_list");
    m_WeaponDialogButtonL = FindComponent<engine::Button>(GetBaseObject(P_DIALOG), "base_01/button_l");
    m_WeaponDialogButtonR = FindComponent<engine::Button>(GetBaseObject(P_DIALOG), "base_01/button_r");
    m_WeaponDialogButtonC = FindComponent<engine::Button>(GetBaseObject(P_DIALOG), "base_01/button_c");
    m_WeaponSlotChange = FindComponent<engine::Button>(GetBaseObject(P_EQUIP), "button_slotchange");
    m_ItemScrollView = FindComponent<engine::ScrollRect>(GetBaseObject(P_ITEM), "Scroll View");
    m_DialogScrollView = FindComponent<engine::ScrollRect>(GetBaseObject(P_DIALOG), "Scroll View");
    // Searches below each base object with the names in slot order, which is what gives the slot
    // numbers of GetText and GetImage their meaning.
    for (int p = 0; p < P_NUM; ++p)
    {
        engine::GameObject* base = GetBaseObject(static_cast<ePANEL>(p));
        m_TextArrays[static_cast<size_t>(p)] = KorvoUtil::ui::GetComponentRefArray<engine::Text>(base, TextNames(p));
        m_ImageArrays[static_cast<size_t>(p)] =
            KorvoUtil::ui::GetComponentRefArray<engine::Image>(base, ImageNames(p));
    }
    m_TopCursorButtons = KorvoUtil::ui::GetComponentRefArray<engine::Button>(GetBaseObject(P_TOP),
                                                                             Numbered("button_{0}", 6));
    m_EquipCursorButtons = KorvoUtil::ui::GetComponentRefArray<engine::Button>(GetBaseObject(P_EQUIP),
                                                                               Numbered("button_{0}", 9));
    m_WeaponDialogContentArray.clear();
    m_WeaponDialogRowTemplate = FindObject(root, "templates/row_weapon_dialog");

    m_CategoryIconSpriteArray = LoadSprites(m_CategoryIconSpriteNames);
    m_RankIconSpriteArray = LoadSprites(m_RankIconSpriteNames);
    m_StatusIconSpriteArray = LoadSprites(m_StatusIconSpriteNames);
    m_WeaponImageSpriteArray = LoadSprites(m_WeaponImageSpriteNames);

    // 7. every panel hidden
    for (int p = 0; p < P_NUM; ++p)
        Show(GetBaseObject(static_cast<ePANEL>(p)), false);

    // 8. the touch layout
    Show(GetText(P_COMMON, COMMON_INFO_TEXT) ? GetText(P_COMMON, COMMON_INFO_TEXT)->GetGameObject() : nullptr, false);
    Show(GetText(P_COMMON, COMMON_BUTTON_INFO_TEXT) ? GetText(P_COMMON, COMMON_BUTTON_INFO_TEXT)->GetGameObject()
                                                    : nullptr,
         false);
    // Buttons that the touch layout needs visible. Their panels' base objects were hidden just
    // above, so this sets the state of the buttons themselves and does not open a panel.
    const std::array<std::pair<ePANEL, const char*>, 15> shown{{{P_TOP, "button_back"},
                                                                {P_TOP, "button_journal"},
                                                                {P_STATUS, "button_st_0"},
                                                                {P_STATUS, "button_st_1"},
                                                                {P_ITEM, "button_ok"},
                                                                {P_ITEM, "button_back"},
                                                                {P_ITEM, "button_list"},
                                                                {P_STRONG, "button_ok"},
                                                                {P_STRONG, "button_back"},
                                                                {P_BUY, "button_ok"},
                                                                {P_BUY, "button_back"},
                                                                {P_EQUIP, "button_ok"},
                                                                {P_EQUIP, "button_back"},
                                                                {P_EQUIP, "button_slotchange"},
                                                                {P_EQUIP, "button_remove"}}};
    for (const auto& [panel, name] : shown)
        Show(FindObject(GetBaseObject(panel), name), true);
    for (engine::Dropdown* d : {m_BuyCategoryDropdown.Get(), m_ItemCategoryDropdown.Get(), m_StrongCategoryDropdown.Get()})
        if (d)
            Show(FindObject(d->GetGameObject(), "Arrow"), true);

    // 9. the top panel's sixth entry gives way to the back button
    engine::GameObject* top = GetBaseObject(P_TOP);
    // Keeps x, forces y to -120 and z to 0: a position of (30, 5, 2) becomes (30, -120, 0).
    // Setting fixed values instead of adding an offset means that a repeat gives the same place.
    if (engine::GameObject* off = FindObject(top, "smOffset/smScale/element_base0/ele_sm_offset"))
    {
        const glm::vec3 p = off->GetTransform().GetLocalPosition();
        off->GetTransform().SetLocalPosition(glm::vec3(p.x, -120.0f, 0.0f));
    }
    // The entries count from zero, so the sixth one is number 5. The button is hidden and not
    // removed, so it keeps its place in m_TopCursorButtons and the numbers of the other entries do
    // not change.
    for (const char* path : {"smOffset/smScale/element_base0/ele_0_sm_off", "smOffset/smScale/ele_l_5",
                             "smOffset/smScale/ele_r_5", "smOffset/smScale/button_5"})
        Show(FindObject(top, path), false);
    m_CommonExtra = FindObject(GetBaseObject(P_COMMON), "gra_sm");
    Show(m_CommonExtra.Get(), false);

    BindButtons();
}

// Connects the buttons and drop-downs to the menu's handlers, then registers the buttons that
// CANCEL may press. The handlers written here hold a weak reference and look the menu up at the
// time of the click, so a click that arrives after the menu is gone does nothing. AwakeComponent
// calls this once, after all the members it reads are set.
void CWpnConstMenu::BindButtons()
{
    using KorvoUtil::ui::BindClick;
    engine::WeakRef<CWpnConstMenu> self(this);
    // The index is captured by value, so each button reports its own number. A capture by
    // reference would refer to a loop variable that no longer exists when the click comes.
    for (int n = 0; n < CUR_NUM; ++n)
        if (engine::Button* b = GetTopCursorButton(n))
            b->AddListener([self, n] {
                if (CWpnConstMenu* m = self.Get())
                    m->OnClick_TopButtonCommon(n);
            });
    // the top panel's back button stands for RETURN
    m_TopBackButton = FindComponent<engine::Button>(GetBaseObject(P_TOP), "button_back");
    if (engine::Button* b = m_TopBackButton.Get())
        b->AddListener([self] {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_TopButtonCommon(CUR_RETURN);
        });
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_TOP), "button_journal"), this,
              &CWpnConstMenu::OnClick_JournalButton);
    for (int n = 0; n < 9; ++n)
        if (engine::Button* b = GetEquipCursorButton(n))
            b->AddListener([self, n] {
                if (CWpnConstMenu* m = self.Get())
                    m->OnClick_EquipMenuButton(n);
            });
    // The equip, item, strengthen and buy panels all send OK to OnClick_ItemListOk and back to
    // OnClick_ItemListBack. The handler is not told which panel was pressed, so it has to take
    // that from the menu's own state.
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_EQUIP), "button_ok"), this,
              &CWpnConstMenu::OnClick_ItemListOk);
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_EQUIP), "button_back"), this,
              &CWpnConstMenu::OnClick_ItemListBack);
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_EQUIP), "button_remove"), this,
              &CWpnConstMenu::OnClick_EquipRemove);
    BindClick(m_WeaponSlotChange.Get(), this, &CWpnConstMenu::OnClick_WeaponSlotChange);
    m_ItemOkButton = FindComponent<engine::Button>(GetBaseObject(P_ITEM), "button_ok");
    BindClick(m_ItemOkButton.Get(), this, &CWpnConstMenu::OnClick_ItemListOk);
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_ITEM), "button_back"), this,
              &CWpnConstMenu::OnClick_ItemListBack);
    for (int n = 0; n < 2; ++n)
        if (engine::Button* b =
                FindComponent<engine::Button>(GetBaseObject(P_STATUS), engine::Format("button_st_{0}", {n})))
            b->AddListener([self, n] {
                if (CWpnConstMenu* m = self.Get())
                    m->OnClick_StatusButton(n);
            });
    // The drop-down hands over its new value, which goes on unchanged. The item and strengthen
    // lists have separate handlers, so a change in one does not run the other's.
    if (engine::Dropdown* d = m_ItemCategoryDropdown.Get())
        d->AddListener([self](int value) {
            if (CWpnConstMenu* m = self.Get())
                m->OnCategoryValueChanged(value);
        });
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_STRONG), "button_ok"), this,
              &CWpnConstMenu::OnClick_ItemListOk);
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_STRONG), "button_back"), this,
              &CWpnConstMenu::OnClick_ItemListBack);
    if (engine::Dropdown* d = m_StrongCategoryDropdown.Get())
        d->AddListener([self](int value) {
            if (CWpnConstMenu* m = self.Get())
                m->OnStrongCategoryValueChanged(value);
        });
    BindClick(FindComponent<engine::Button>(GetBaseObject(P_BUY), "button_ok"), this,
              &CWpnConstMenu::OnClick_ItemListOk);
    m_BuyBackButton = FindComponent<engine::Button>(GetBaseObject(P_BUY), "button_back");
    BindClick(m_BuyBackButton.Get(), this, &CWpnConstMenu::OnClick_ItemListBack);
    BindClick(m_ItemHaveWeaponButton.Get(), this, &CWpnConstMenu::OnClick_HaveWeaponList);
    BindClick(m_WeaponDialogButtonL.Get(), this, &CWpnConstMenu::OnClick_WeaponDialogL);
    BindClick(m_WeaponDialogButtonR.Get(), this, &CWpnConstMenu::OnClick_WeaponDialogR);
    BindClick(m_WeaponDialogButtonC.Get(), this, &CWpnConstMenu::OnClick_WeaponDialogC);
    // Here the search starts at the base object, so the path has no "base/" in front, unlike the
    // one AwakeComponent uses for the input groups of the material buttons.
    for (int n = 0; n < MATERIAL_MAX; ++n)
        if (engine::Button* b = FindComponent<engine::Button>(
                GetBaseObject(P_STATUS), engine::Format("weapon_material_base/button_{0}", {n})))
            b->AddListener([self, n] {
                if (CWpnConstMenu* m = self.Get())
                    m->OnClick_MaterialListButton_Common(n);
            });
    // CANCEL presses the back button of whichever panel takes input
    for (ePANEL p : {P_ITEM, P_EQUIP, P_BUY, P_STRONG})
        if (engine::Button* b = FindComponent<engine::Button>(GetBaseObject(p), "button_back"))
            m_PadNavi.AddCancel(b->GetGameObject());
    if (engine::Button* b = m_TopBackButton.Get())
        m_PadNavi.AddCancel(b->GetGameObject());
    // on the weapon dialog CANCEL answers NO, or closes the list of copies
    for (engine::Button* b : {m_WeaponDialogButtonL.Get(), m_WeaponDialogButtonC.Get()})
        if (b)
            m_PadNavi.AddCancel(b->GetGameObject());
}

// Fills in the icons and captions that do not depend on the chosen weapon. It needs the arrays
// built by AwakeComponent: run earlier, the lookups would give null and the texts would be skipped
// without any message.
void CWpnConstMenu::InitMotGfx()
{
    // Entry n is the key for the sprite of status icon n, so the order must match status_icon_0 to
    // status_icon_10 in ImageNames, and the count must stay equal to the loop limit below.
    static const std::array<const char*, 11> ICONS{"d", "e", "g", "h", "i", "j", "1", "2", "3", "5", "k"};
    for (int n = 0; n < 11; ++n)
        if (engine::Image* img = GetStStatusIconImage(n))
            img->m_Sprite = GetStatusIconSprite(ICONS[static_cast<size_t>(n)]);

    // Skips a slot that has no text object, so one absent object does not stop the remaining
    // captions from being set.
    auto set = [&](ePANEL p, int slot, const std::string& s) {
        if (engine::Text* t = GetText(p, slot))
            t->SetText(s);
    };
    set(P_COMMON, COMMON_TITLE, Str(697));
    set(P_TOP, TOP_LIST_TITLE, Str(718));
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // plain braced ones are then converted to it. The int casts bring slot constants to one common
    // type.
    for (auto [p, slot] : {std::pair{P_TOP, int(TOP_BACK_BUTTON_TEXT)},
                           {P_EQUIP, int(EQUIP_BUTTON_BACK)},
                           {P_BUY, int(BUY_BUTTON_BACK)},
                           {P_ITEM, int(ITEM_BUTTON_BACK)},
                           {P_STRONG, int(STRONG_BUTTON_BACK)}})
        set(p, slot, Str(796));
    set(P_TOP, TOP_JOURNAL_BUTTON_TEXT, Str(798));
    for (auto [p, slot] : {std::pair{P_EQUIP, int(EQUIP_BUTTON_OK)},
                           {P_BUY, int(BUY_BUTTON_OK)},
                           {P_ITEM, int(ITEM_BUTTON_OK)},
                           {P_STRONG, int(STRONG_BUTTON_OK)}})
        set(p, slot, Str(797));
    // Starts at 1, so title 0 is not set here. Titles 1 to 5 take strings 689 to 693.
    for (int n = 1; n <= 5; ++n)
        set(P_EQUIP, EQUIP_LIST_TITLE_0 + n, Str(688 + n));
    set(P_EQUIP, EQUIP_BUTTON_REMOVE, Str(809));
    set(P_EQUIP, EQUIP_BUTTON_SLOTCHANGE, Str(810));
    set(P_BUY, BUY_EN0, Str(698));
    set(P_STRONG, STRONG_EN0, Str(698));
    set(P_IMAGE, IMAGE_MONEY_TOTAL_TEXT, Str(698));
    set(P_ITEM, ITEM_LIST_TITLE, Str(696));
    set(P_STRONG, STRONG_LIST_TITLE, Str(696));
    set(P_ITEM, ITEM_BUTTON_LIST, Str(808));
    set(P_STATUS, ST_LIST_TITLE_0, Str(650));
    set(P_STATUS, ST_BUTTON_TEXT_0, Str(811) + " 1");
    set(P_STATUS, ST_BUTTON_TEXT_1, Str(811) + " 2");
    set(P_STATUS, ST_LV_TEXT, Str(641));
    set(P_STATUS, ST_NEXT_TEXT, Str(643));
    // Relies on the six captions lying side by side in the order of STATS: k = 0 puts string 644
    // on hp_text, and k = 5 puts 649 on min_text.
    for (int k = 0; k < 6; ++k)
        set(P_STATUS, ST_HP_TEXT + k, Str(644 + k));
    set(P_DIRECT, DIRECT_TEXT_00, Str(638));
    set(P_IMAGE, IMAGE_LIST_TITLE, Str(638));
    set(P_DIRECT, DIRECT_TEXT_01, Str(109));
    set(P_DIRECT, DIRECT_NO_IMAGE, Str(732));
    set(P_IMAGE, IMAGE_NOIMAGE_TEXT, Str(732));
    set(P_IMAGE, IMAGE_MONEY_BASE_TEXT, Str(694));
    set(P_IMAGE, IMAGE_MONEY_MAT_TEXT, Str(695));
    set(P_IMAGE, IMAGE_EXP_TEXT, Str(642));
    set(P_IMAGE, IMAGE_LV_TEXT, Str(735));
    // All five comp texts show the same string; the loop only moves the slot, from IMAGE_COMP_0 to
    // the fourth one after it.
    for (int n = 0; n < 5; ++n)
        set(P_IMAGE, IMAGE_COMP_0 + n, Str(699));
    set(P_DIALOG, DIALOG_TITLE, Str(717));
    set(P_DIALOG, DIALOG_BUTTON_L_TEXT, Str(637));
    set(P_DIALOG, DIALOG_BUTTON_R_TEXT, Str(636));
    set(P_DIALOG, DIALOG_BUTTON_C_TEXT, Str(633));
}
