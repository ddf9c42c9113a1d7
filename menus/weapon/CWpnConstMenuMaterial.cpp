// The lists of owned items chosen by count (the strengthening feed and the material sale): one row
// per item and element, its chosen count against the owned count, its price, and its lock.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CConfigData.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollList.h"

namespace
{
using GM = CGameManager;
using Row = CWpnConstMenu_ScrollListItem_Inventory;
} // namespace

// D6 pads with zeros to six digits, so 350 is shown as 000350@. Longer amounts keep all their
// digits.
std::string CWpnConstMenu::PriceString(int money)
{
    return engine::Format("{0:D6}@", {money});
}

// An element outside both ranges, a plain item included, adds nothing: an item of base rank 2 gets
// icon 2, 3 with an element and 4 with a status effect.
int CWpnConstMenu::ItemRankIcon(int itemId, int element) const
{
    // a variant with an element is a rank above its plain item, one with a status effect two
    const int add = element >= CItemInvntory::ELEMENTSTART && element <= CItemInvntory::ELEMENTEND ? 1
                    : element >= CItemInvntory::ADDEFFSTART && element <= CItemInvntory::ADDEFFEND ? 2
                                                                                                     : 0;
    return GM::ItemParam().Get(itemId).m_BaseRank + add;
}

// Fills the list widget from m_ItemInvntoryList. With bCreate the rows are cleared and added anew;
// without it row idx is overwritten in place, so the list must still have the length and order it
// had when the rows were created. A null list shows nothing, but the help text is still brought up
// to date.
void CWpnConstMenu::UpdateHaveMatSelectList(PanuScrollList* list, int type, bool bCreate, int)
{
    if (bCreate && list)
        list->Clear();
    // The rows keep these callbacks, so they hold a weak reference: a click that arrives after the
    // menu is gone finds null and does nothing.
    engine::WeakRef<CWpnConstMenu> self(this);
    const CItemInvntory& items = GM::ItemData();
    for (int idx = 0; idx < m_ItemInvntoryList.GetNum(); ++idx)
    {
        const int id = m_ItemInvntoryList.GetItemId(idx);
        const int element = m_ItemInvntoryList.GetElement(idx);
        const CItemParamData row = GM::ItemParam().Get(id);
        auto d = std::make_shared<Row::Data>();
        d->onClick = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_HaveMatSelectList(n);
        };
        d->onClickL = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_ItemListMinusButton(n);
        };
        d->onClickR = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_ItemListPlusButton(n);
        };
        d->type = static_cast<Row::eType>(type);
        d->isNew = false;
        // The lock is looked up by item id alone, so locking an item turns its rows of every
        // element red.
        const int selected = m_ItemInvntoryList.GetSelectNum(idx);
        // a lock wins over a selection
        d->baseColor = items.GetLockFlag(id) ? RED : selected > 0 ? GREEN : WHITE;
        d->text = CItemInvntory::MakeItemName(id, element, true);
        d->nowCountStr = engine::Format("{0:D2}", {selected});
        d->maxCountStr = engine::Format("{0:D2}", {m_ItemInvntoryList.GetItemNum(idx)});
        d->categorySprite = GetStatusIconSprite(GetItemElementIcon(element));
        d->rankSprite = GetRankIconSprite(ItemRankIcon(id, element));
        // This is the price of one unit, raised by the element's rate and cut to a whole number:
        // 101 with a rate of 0.5 is 151.5 and shows 151.
        const float price = static_cast<float>(row.m_SelMoney) * (1.0f + CItemInvntory::Element2AddMoneyRate(element));
        d->priceStr = PriceString(static_cast<int>(price));
        if (!list)
            continue;
        if (bCreate)
            list->Add(0, d, false);
        else
            list->SetArg(idx, d);
    }
    // One refresh after all rows are in; the in-place update does without it.
    if (bCreate && list)
        list->Reflesh(true);
    UpdateHaveMatSelectListHelp();
}

// Shows the comment of the row under m_ListCursor. An empty list or a cursor outside it blanks the
// help, so no stale text stays behind.
void CWpnConstMenu::UpdateHaveMatSelectListHelp()
{
    if (m_ItemInvntoryList.GetNum() == 0 || m_ListCursor < 0 || m_ListCursor >= m_ItemInvntoryList.GetNum())
    {
        SetHelp("");
        return;
    }
    const int element = m_ItemInvntoryList.GetElement(m_ListCursor);
    std::string help = GM::ItemParam().GetComment(m_ItemInvntoryList.GetItemId(m_ListCursor));
    // The element texts follow one another in the string table, so element 1 reads string 248. A
    // plain item gets no second line.
    if (element > 0)
        help += "\n" + MenuUi::Str(247 + element);
    SetHelp(help);
}

// Clicking the row itself moves the cursor and the help but leaves the chosen count alone; the
// plus and minus callbacks change that. The range test keeps m_ListCursor on an existing row.
void CWpnConstMenu::OnClick_HaveMatSelectList(int n)
{
    if (n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    m_ListCursor = n;
    UpdateHaveMatSelectListHelp();
    MenuUi::PlaySE(eSoundID::CURSOR);
}

// ---------------------------------------------------------------------------------------------
// The material sale

namespace
{
constexpr int STR_MATERIAL_LIST_NAME = 78;
constexpr int STR_SALE_TITLE = 103, STR_SALE_BODY = 104, STR_SALE_RESULT_TITLE = 105;
// The two result bodies are halves of one message, and which of them takes the money and which the
// unit count depends on the language; see MATDISMANTLE_SubStep_RESULT.
constexpr int STR_SALE_RESULT_BODY_0 = 106, STR_SALE_RESULT_BODY_1 = 107, STR_SALE_INFO = 108;
constexpr int STR_SALE_MONEY_LIMIT = 814;
constexpr int STR_INFO_BUTTON_SALE = 463;

// Accepts null and skips SetActive when the object already has the wanted state.
void ShowSale(engine::Component* c, bool shown)
{
    if (c && c->GetGameObject()->IsActiveSelf() != shown)
        c->GetGameObject()->SetActive(shown);
}
} // namespace

// Runs the sale as a small state machine: INIT opens the panel, MAIN takes input, the check asks,
// the result pays and goes back to INIT. A refused check returns to MAIN, and the back button
// leads to EXIT. Within a sub-step m_InnerStep tells how far it has come, and SetSubStep gives its
// starting value.
void CWpnConstMenu::MATDISMANTLE_Update()
{
    switch (m_SubStep)
    {
    case INIT:
        MATDISMANTLE_SubStep_INIT();
        break;
    case MAIN:
        MATDISMANTLE_SubStep_MAIN();
        break;
    case MATDISMANTLECHECK:
        MATDISMANTLE_SubStep_CHECK();
        break;
    case MATDISMANTLERESULT:
        MATDISMANTLE_SubStep_RESULT();
        break;
    case EXIT:
        MATDISMANTLE_SubStep_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown sale sub-step {0}", {m_SubStep}));
        break;
    }
}

// Entered when the mode opens and again after a sale, so the list is rebuilt from the stock that
// is left. Step 0 fills the panel and starts its animation, step 500 waits for the end of it.
void CWpnConstMenu::MATDISMANTLE_SubStep_INIT()
{
    if (m_InnerStep == 0)
    {
        // -1 takes items of every use type, and the two false flags put no limit on parameter
        // items.
        m_ItemInvntoryList.MakeList(-1, false, false);
        m_ListCursor = 0;
        m_PrevListCursorSale = 0;
        if (engine::Text* t = GetText(P_BUY, BUY_LIST_TITLE))
            t->SetText(MenuUi::Str(STR_MATERIAL_LIST_NAME));
        if (engine::Text* t = GetText(P_BUY, BUY_LIST_INFO))
        {
            t->SetText(MenuUi::Str(STR_SALE_INFO));
            ShowSale(t, true);
        }
        // The sale borrows the buying panel, whose category drop-down has no part in a list of all
        // types.
        ShowSale(m_BuyCategoryDropdown.Get(), false);
        if (engine::GameObject* base = GetBaseObject(P_BUY))
            base->SetActive(true);
        Trigger(GetAnimator(P_BUY), "open");
        MATDISMANTLE_UpdateHaveMatSelectList(true);
        m_InnerStep = 500;
        return;
    }
    if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_BUY)))
    {
        SetInfoButton(STR_INFO_BUTTON_SALE);
        PanuScrollList* list = m_BuyScrollList.Get();
        auto* row = list ? dynamic_cast<Row*>(list->GetItem(0)) : nullptr;
        // Without a first row, or without a button on it, the pad starts on the back button so
        // that it still has somewhere to stand.
        SetPadFirst(row && row->m_Button.Get() ? static_cast<engine::Component*>(row->m_Button.Get())
                                               : m_BuyBackButton.Get());
        SetSubStep(MAIN, 0);
    }
}

// Switches input on once the tutorial is out of the way. This is also what gives input back after
// a refused dialog, since the OK handler switched it off.
void CWpnConstMenu::MATDISMANTLE_SubStep_MAIN()
{
    if (CheckTutorial())
        return;
    if (!IsInputOn(GetInputGroup(P_BUY)))
        SetInput(GetInputGroup(P_BUY), true);
}

// Each line is cut to a whole number after multiplying by the count, not before. Two units at
// 151.5 therefore make 303, although the row shows 151 for one.
int CWpnConstMenu::MATDISMANTLE_CalcTotalMoney() const
{
    int total = 0;
    for (const auto& e : m_ItemInvntoryList.m_List)
        if (e.m_SelectNum > 0)
        {
            const float unit = static_cast<float>(GM::ItemParam().Get(e.m_Id).m_SelMoney) *
                               (1.0f + CItemInvntory::Element2AddMoneyRate(e.m_Element));
            total += static_cast<int>(unit * static_cast<float>(e.m_SelectNum));
        }
    return total;
}

// Recomputes the total from the chosen counts and then redraws the rows. The button handlers call
// it with false after a change, as the set of rows stays the same.
void CWpnConstMenu::MATDISMANTLE_UpdateHaveMatSelectList(bool bCreate)
{
    if (engine::Text* t = GetText(P_BUY, BUY_EN_TEXT))
    {
        t->SetText(engine::Format("{0:D8}@", {MATDISMANTLE_CalcTotalMoney()}));
        t->SetColor(WHITE);
    }
    UpdateHaveMatSelectList(m_BuyScrollList.Get(), static_cast<int>(Row::eType::Count_DrawPrice), bCreate, 0);
}

// Counts up and wraps to zero past the owned number: with 3 owned, presses give 1, 2, 3, 0. A
// locked item keeps its count, though the sound still plays.
void CWpnConstMenu::OnClick_ItemListPlusButton_MATERIALDISMANTLE(int n)
{
    if (m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_BUY)) || n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    auto& e = m_ItemInvntoryList.GetData(n);
    if (!GM::ItemData().GetLockFlag(e.m_Id))
    {
        e.m_SelectNum = e.m_SelectNum < e.GetNum() ? e.m_SelectNum + 1 : 0;
        MATDISMANTLE_UpdateHaveMatSelectList(false);
    }
    MenuUi::PlaySE(eSoundID::CURSOR);
}

void CWpnConstMenu::OnClick_ItemListMinusButton_MATERIALDISMANTLE(int n)
{
    if (m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_BUY)) || n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    auto& e = m_ItemInvntoryList.GetData(n);
    if (!GM::ItemData().GetLockFlag(e.m_Id))
    {
        // Runs the other way round: from 0 it jumps to all owned units, so with 3 owned the
        // presses give 3, 2, 1, 0.
        e.m_SelectNum = e.m_SelectNum == 0 ? e.GetNum() : e.m_SelectNum - 1;
        MATDISMANTLE_UpdateHaveMatSelectList(false);
    }
    MenuUi::PlaySE(eSoundID::CURSOR);
}

void CWpnConstMenu::OnClick_ItemListOk_MATERIALDISMANTLE()
{
    if (m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_BUY)))
        return;
    // A total below 1 covers both nothing chosen and a choice that is worth nothing; neither opens
    // the dialog.
    if (m_ItemInvntoryList.GetNum() == 0 || MATDISMANTLE_CalcTotalMoney() < 1)
        return;
    // With input off the other handlers return at once, so the counts cannot change while the
    // dialog is up.
    SetInput(GetInputGroup(P_BUY), false);
    SetSubStep(MATDISMANTLECHECK, 0);
}

void CWpnConstMenu::OnClick_ItemListBack_MATERIALDISMANTLE()
{
    if (m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_BUY)))
        return;
    SetInput(GetInputGroup(P_BUY), false);
    SetSubStep(EXIT, 0);
    MenuUi::PlaySE(eSoundID::OK);
}

// Step 0 opens the question; later calls wait until the dialog has closed before reading its
// answer. Anything but YES goes back to MAIN with the counts kept.
void CWpnConstMenu::MATDISMANTLE_SubStep_CHECK()
{
    if (m_InnerStep == 0)
    {
        std::string body = engine::Format(MenuUi::Str(STR_SALE_BODY), {m_ItemInvntoryList.GetTotalSelectNum()});
        // money stops at its limit: say what of the sale would be lost before it is confirmed
        const long long after = static_cast<long long>(GM::GameData().GetMoeny()) + MATDISMANTLE_CalcTotalMoney();
        if (after > CGameData::MONEY_MAX)
            body += "\n" + engine::Format(MenuUi::Str(STR_SALE_MONEY_LIMIT), {static_cast<int>(after - CGameData::MONEY_MAX)});
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, MenuUi::Str(STR_SALE_TITLE), body);
        CGIndCommonDialog::SetOkSe(eSoundID::DISMANTLE);
        m_InnerStep = 500;
        return;
    }
    if (CGIndCommonDialog::IsRuning())
        return;
    SetSubStep(CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES ? MATDISMANTLERESULT : MAIN, 0);
}

// Carries out the confirmed sale. The unit count, the old money and the total are taken first,
// because the result page reports what changed and not the state afterwards.
void CWpnConstMenu::MatDismantle()
{
    m_MatDismatleResult_Num = m_ItemInvntoryList.GetTotalSelectNum();
    const int before = GM::GameData().GetMoeny();
    const int total = MATDISMANTLE_CalcTotalMoney();
    // AddMoney may take less than the total, hence the difference below: 100 short of the limit, a
    // sale for 250 is reported as 100.
    GM::GameData().AddMoney(total);
    // what the money took: the part past its limit is not counted as paid
    m_MatDismatleResult_Money = GM::GameData().GetMoeny() - before;
    UpdateMoney();
    std::string sold;
    for (const auto& e : m_ItemInvntoryList.m_List)
        if (e.m_SelectNum > 0)
        {
            // A negative count takes the units out of the stock. The menu's own list keeps its old
            // counts until INIT makes it again.
            GM::ItemData().AddItem(e.m_Id, e.m_Element, -e.m_SelectNum);
            sold += engine::Format(" {0}:{1}x{2}", {e.m_Id, e.m_Element, e.m_SelectNum});
        }
    m_bDirty = true;
    CScreenTrace::Line(engine::Format("weaponconstructionmenu sale {0} units for {1} of {2}, money {3} ->",
                                      {m_MatDismatleResult_Num, m_MatDismatleResult_Money, total,
                                       GM::GameData().GetMoeny()}) +
                       sold);
}

// Step 0 sells and leaves that step at once, so a sale is paid a single time however long the
// result dialog stays open.
void CWpnConstMenu::MATDISMANTLE_SubStep_RESULT()
{
    switch (m_InnerStep)
    {
    case 0:
        MatDismantle();
        m_InnerStep = 500;
        break;
    case 500:
    {
        std::string body;
        // The Japanese text names the units first and the money second; the other languages turn
        // the order round, so the arguments swap as well.
        if (GM::ConfigData().GetLanguage() == CConfigData::JP)
            body = engine::Format(MenuUi::Str(STR_SALE_RESULT_BODY_0), {m_MatDismatleResult_Num}) +
                   engine::Format(MenuUi::Str(STR_SALE_RESULT_BODY_1), {m_MatDismatleResult_Money});
        else
            body = engine::Format(MenuUi::Str(STR_SALE_RESULT_BODY_0), {m_MatDismatleResult_Money}) + " " +
                   engine::Format(MenuUi::Str(STR_SALE_RESULT_BODY_1), {m_MatDismatleResult_Num});
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, MenuUi::Str(STR_SALE_RESULT_TITLE), body);
        m_InnerStep = 2000;
        break;
    }
    case 2000:
        // Goes back to INIT and not MAIN, because the rows still show the units just sold.
        if (!CGIndCommonDialog::IsRuning())
            SetSubStep(INIT, 0);
        break;
    default:
        UnknownState(engine::Format("unknown sale result step {0}", {m_InnerStep}));
        break;
    }
}

// The panel is hidden after its closing animation has ended; hiding it in step 0 would cut the
// animation off. The rows are dropped before the menu returns to its top page.
void CWpnConstMenu::MATDISMANTLE_SubStep_EXIT()
{
    if (m_InnerStep == 0)
    {
        Trigger(GetAnimator(P_BUY), "close");
        m_InnerStep = 500;
        return;
    }
    if (IsAnimEnd(GetAnimator(P_BUY)))
    {
        if (engine::GameObject* base = GetBaseObject(P_BUY))
            base->SetActive(false);
        if (PanuScrollList* list = m_BuyScrollList.Get())
            list->Clear();
        SetMenuType(TOP);
    }
}
