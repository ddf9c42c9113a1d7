// The lists of owned items chosen by count (the strengthening feed and the material sale): one row
// per item and element, its chosen count against the owned count, its price, and its lock.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CGameManager.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollList.h"

namespace
{
using GM = CGameManager;
using Row = CWpnConstMenu_ScrollListItem_Inventory;
} // namespace

std::string CWpnConstMenu::PriceString(int money)
{
    return engine::Format("{0:D6}@", {money});
}

int CWpnConstMenu::ItemRankIcon(int itemId, int element) const
{
    // a variant with an element is a rank above its plain item, one with a status effect two
    const int add = element >= CItemInvntory::ELEMENTSTART && element <= CItemInvntory::ELEMENTEND ? 1
                    : element >= CItemInvntory::ADDEFFSTART && element <= CItemInvntory::ADDEFFEND ? 2
                                                                                                     : 0;
    return GM::ItemParam().Get(itemId).m_BaseRank + add;
}

void CWpnConstMenu::UpdateHaveMatSelectList(PanuScrollList* list, int type, bool bCreate, int)
{
    if (bCreate && list)
        list->Clear();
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
        const int selected = m_ItemInvntoryList.GetSelectNum(idx);
        // a lock wins over a selection
        d->baseColor = items.GetLockFlag(id) ? RED : selected > 0 ? GREEN : WHITE;
        d->text = CItemInvntory::MakeItemName(id, element, true);
        d->nowCountStr = engine::Format("{0:D2}", {selected});
        d->maxCountStr = engine::Format("{0:D2}", {m_ItemInvntoryList.GetItemNum(idx)});
        d->categorySprite = GetStatusIconSprite(GetItemElementIcon(element));
        d->rankSprite = GetRankIconSprite(ItemRankIcon(id, element));
        const float price = static_cast<float>(row.m_SelMoney) * (1.0f + CItemInvntory::Element2AddMoneyRate(element));
        d->priceStr = PriceString(static_cast<int>(price));
        if (!list)
            continue;
        if (bCreate)
            list->Add(0, d, false);
        else
            list->SetArg(idx, d);
    }
    if (bCreate && list)
        list->Reflesh(true);
    UpdateHaveMatSelectListHelp();
}

void CWpnConstMenu::UpdateHaveMatSelectListHelp()
{
    if (m_ItemInvntoryList.GetNum() == 0 || m_ListCursor < 0 || m_ListCursor >= m_ItemInvntoryList.GetNum())
    {
        SetHelp("");
        return;
    }
    const int element = m_ItemInvntoryList.GetElement(m_ListCursor);
    std::string help = GM::ItemParam().GetComment(m_ItemInvntoryList.GetItemId(m_ListCursor));
    if (element > 0)
        help += "\n" + MenuUi::Str(247 + element);
    SetHelp(help);
}

void CWpnConstMenu::OnClick_HaveMatSelectList(int n)
{
    if (n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    m_ListCursor = n;
    UpdateHaveMatSelectListHelp();
    MenuUi::PlaySE(eSoundID::CURSOR);
}
