/*
 * Draws the ammo gauge from a reading of the controlled character taken in LateUpdate. Awake finds
 * the panels by name and loads the icons; a missing child leaves a null reference, which the later
 * steps test before use. Open enables the component, LateUpdate decides whether the hand panels
 * show, and Clear hides them, disables the component and forgets what was last drawn. The last
 * count and weapon kind are kept per hand, so text and icon are rewritten on a change and not per
 * frame. Hand 0 is the right one, hand 1 the left.
 */
#include "hud/CGIndBulletGauge.h"

#include "core/CGameManager.h"
#include "core/data/CEquipParam.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"

#include <cmath>

namespace
{
engine::GameObject* FindChild(engine::GameObject* parent, const char* path)
{
    // A null parent gives null, so Awake can chain lookups below a missing child without checks of
    // its own.
    if (!parent)
        return nullptr;
    engine::Transform* t = parent->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

template <class T>
T* FindComponent(engine::GameObject* parent, const char* path)
{
    engine::GameObject* go = FindChild(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// The icon list's order.
int IconIndex(int equipType)
{
    using E = CEquipParamData::eEQUIPTYEP;
    // These numbers index m_IconArray and must match the order of the names loaded in Awake; -1
    // makes GetIcon return null.
    switch (equipType)
    {
    case E::SWORD: return 0;
    case E::LONGSWORD: return 1;
    case E::GUN: return 2;
    case E::ARROW: return 3;
    case E::SHURIKEN: return 4;
    default: return -1;
    }
}
} // namespace

void CGIndBulletGauge::Awake()
{
    ms_Instance = this;
    engine::GameObject* go = GetGameObject();
    m_BaseObject = FindChild(go, "base");
    m_BulletObjectArray = {FindChild(m_BaseObject.Get(), "barrett_1"), FindChild(m_BaseObject.Get(), "barrett_2")};
    m_TextArray = {FindComponent<engine::Text>(m_BulletObjectArray[0].Get(), "num1"),
                   FindComponent<engine::Text>(m_BulletObjectArray[1].Get(), "num2")};
    // Both fill images come first and both icons after them, because Empty and Icon add the hand
    // number to EMPTY1 and ICON1: Icon(1) reads entry 2 + 1 = 3, the icon under the left panel.
    m_ImageArray = {FindComponent<engine::Image>(m_BulletObjectArray[0].Get(), "empty1"),
                    FindComponent<engine::Image>(m_BulletObjectArray[1].Get(), "empty2"),
                    FindComponent<engine::Image>(m_BulletObjectArray[0].Get(), "icon1"),
                    FindComponent<engine::Image>(m_BulletObjectArray[1].Get(), "icon2")};
    m_IconArray.clear();
    for (const char* name : {"hud_weapon_sword", "hud_weapon_longsword", "hud_weapon_gun", "hud_weapon_arrow",
                             "hud_weapon_shuriken"})
        m_IconArray.push_back(engine::Sprite::Load(name));
}

void CGIndBulletGauge::Start() { Clear(); }

std::shared_ptr<engine::Sprite> CGIndBulletGauge::GetIcon(int equipType) const
{
    const int i = IconIndex(equipType);
    return i >= 0 && i < static_cast<int>(m_IconArray.size()) ? m_IconArray[static_cast<size_t>(i)] : nullptr;
}

void CGIndBulletGauge::Open()
{
    // Named through Component because the static SetEnabled of this class hides the inherited one
    // and does something else: it switches the hand panels.
    if (CGIndBulletGauge* g = GetInstance())
        g->engine::Component::SetEnabled(true);
}

void CGIndBulletGauge::Clear()
{
    CGIndBulletGauge* g = GetInstance();
    if (!g)
        return;
    SetEnabled(false);
    g->engine::Component::SetEnabled(false);
    // With -1 stored, the first count and kind read after reopening are drawn again even if they
    // equal the ones shown before.
    g->m_OldNum = {-1, -1};
    g->m_OldEquipType = {-1, -1};
}

void CGIndBulletGauge::Warp()
{
    if (CGIndBulletGauge* g = GetInstance())
        g->m_Follow.m_bWarpPos = true;
}

void CGIndBulletGauge::SetEnabled(bool flag)
{
    CGIndBulletGauge* g = GetInstance();
    if (!g)
        return;
    g->SetHands(flag);
    g->m_Follow.Restart();
}

void CGIndBulletGauge::SetHands(bool show)
{
    for (auto& h : m_BulletObjectArray)
        if (engine::GameObject* go = h.Get(); go && go->IsActiveSelf() != show)
            go->SetActive(show);
}

void CGIndBulletGauge::LateUpdate()
{
    sHudFollowChara c;
    const CGameManager* gm = CGameManager::GetInstance();
    const bool ui = !gm || gm->m_bUI;
    // The reader is tested before it is called, and c is looked at after the call has filled it. A
    // missing game manager counts as UI on.
    if (!ui || !CGIndPlayerHUD::ms_ReadControlChara || !CGIndPlayerHUD::ms_ReadControlChara(c) || !c.m_bActive ||
        c.m_bNotGauge)
    {
        SetHands(false);
        return;
    }
    // Returns before anything is touched, so without a body the panels, texts and bars stay as the
    // last update left them.
    if (!c.m_bBody)
        return;
    engine::GameObject* right = m_BulletObjectArray[0].Get();
    engine::GameObject* left = m_BulletObjectArray[1].Get();
    const bool rev = std::abs(c.m_Roll) > 90.0f;
    if (right && left)
    {
        // The right panel is placed from the left one and not from its own last x, so repeated
        // updates do not add up. With the left at x = -3 the right goes to 3, or to -9 when the
        // roll is past 90 degrees.
        const glm::vec3 l = left->GetTransform().GetLocalPosition();
        const glm::vec3 r = right->GetTransform().GetLocalPosition();
        right->GetTransform().SetLocalPosition({l.x + (rev ? -6.0f : 6.0f), r.y, l.z});
    }
    if (engine::GameObject* base = m_BaseObject.Get())
        base->GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, rev ? 20.0f : -20.0f, 0.0f))));
    const glm::vec3 target = m_Follow.Target(c, {-0.85f, -1.5f}, true);
    m_Follow.Follow(target, true, GetGameObject()->GetComponent<engine::RectTransform>());
    for (int h = 0; h < 2; ++h)
    {
        const sHudFollowChara::sHand& hand = c.m_Hand[static_cast<size_t>(h)];
        engine::GameObject* panel = m_BulletObjectArray[static_cast<size_t>(h)].Get();
        // The stored count and kind are left alone here. They still match the hidden text and
        // icon, so nothing needs rewriting when the same weapon returns.
        if (hand.m_BulletMax == 0)
        {
            if (panel && panel->IsActiveSelf())
                panel->SetActive(false);
            continue;
        }
        if (panel && !panel->IsActiveSelf())
            panel->SetActive(true);
        const size_t i = static_cast<size_t>(h);
        // A kind without an icon sets a null sprite, so the previous weapon's icon does not
        // linger.
        if (hand.m_EquipType != m_OldEquipType[i])
            if (engine::Image* icon = Icon(h))
                icon->m_Sprite = GetIcon(hand.m_EquipType);
        // A count of 7 is drawn as 007, and the trace gets one line per change.
        if (hand.m_BulletNum != m_OldNum[i])
        {
            if (engine::Text* t = Num(h))
                t->SetText(engine::Format("{0:D3}", {hand.m_BulletNum}));
            CHudTrace::Line("ammo " + std::string(h == 0 ? "right " : "left ") + std::to_string(hand.m_BulletNum) +
                            "/" + std::to_string(hand.m_BulletMax));
        }
        // 30 of 60 fills half the bar; a maximum of 0 gives an empty bar instead of a division by
        // zero.
        if (engine::Image* e = Empty(h))
            e->SetFillAmount(hand.m_CollTimeMax > 0.0f ? hand.m_CollTime / hand.m_CollTimeMax : 0.0f);
        m_OldNum[i] = hand.m_BulletNum;
        m_OldEquipType[i] = hand.m_EquipType;
    }
}
