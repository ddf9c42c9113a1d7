/*
 * Drives two widgets for an enemy: a gauge that follows it in the world, and a pointer at the
 * screen border for when it is close but out of view. SetChara gives each widget an id, by which
 * it reads a fresh sEnemyGaugeChara through the shared hook ms_ReadChara every frame. The widgets
 * remember what they last showed and touch most UI objects only when a value differs. SetChara
 * must run before the gauge's first Update, because name, icons and armour bar are set up there
 * once.
 */
#include "hud/CGIndEnemyGauge.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndHelper.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "hud/CHudTrace.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTarget.h"
#include "stage/CFade.h"

#include <algorithm>

namespace
{
using ADDEFF = CEquipData::eADDEFF;
// Compared with squared distances, which saves a square root: 25 * 25 = 625.
constexpr float NEAR_SQ = 625.0f; // 25 units
constexpr float BOX = 1.5f;

template <class T>
std::vector<engine::WeakRef<T>> FindArray(engine::GameObject* base, const std::vector<std::string>& names)
{
    std::vector<T*> raw;
    KorvoUtil::ui::GetComponentArray(base, raw, names);
    std::vector<engine::WeakRef<T>> out;
    for (T* t : raw)
        out.emplace_back(t);
    return out;
}

// Compares with the object's own active state first, so calling it every frame with the same value
// does nothing. A null component is skipped.
void ShowObject(engine::Component* c, bool active)
{
    if (c && c->GetGameObject()->IsActiveSelf() != active)
        c->GetGameObject()->SetActive(active);
}

bool UIOn()
{
    // Without a game manager the UI counts as switched on.
    const CGameManager* gm = CGameManager::GetInstance();
    return !gm || gm->m_bUI;
}

bool FieldLocked() { return CCameraWorld::IsFieldLockCollision && CCameraWorld::IsFieldLockCollision(); }

// The game camera's position and planes; false when there is no game camera yet.
bool GameCamera(glm::vec3& pos, std::shared_ptr<const CCamera::CamPlaneArray>& planes)
{
    // On false the outputs are left as they were. On true the planes may still be null, which
    // BoxInView accepts.
    const CCamera* cam = CCamera::GetCamera();
    if (!cam)
        return false;
    pos = cam->GetTransform()->GetPosition();
    planes = cam->m_CamPlane;
    return true;
}

bool BoxInView(const std::shared_ptr<const CCamera::CamPlaneArray>& planes, const glm::vec3& p)
{
    // no planes yet: nothing is culled
    return !planes || CCamera::IsBoxInPlanes(*planes, p, BOX);
}

// An enemy of side 1 carries its gauges only where it stands in the fight: in front, in place, and
// not behind a locked field unless the fight is about it.
bool InFight(const sEnemyGaugeChara& c)
{
    return !c.m_bBack && !c.m_bWarping && (!FieldLocked() || c.m_bEventChara || c.m_bMissionTarget);
}

void UnlistGauge(engine::GameObject* go)
{
    // only while the manager is cached: the scenes being torn down need nothing of it
    if (CGIndScreenManager* m = CGIndScreenManager::GetInstance())
        m->RemoveGaugeList(go);
}

uint32_t UniqueId(const CChara* chara)
{
    // Gives 0 for a null character or while the hook is not set.
    return chara && CGIndScreenManager::ms_CharaInfo ? CGIndScreenManager::ms_CharaInfo(chara).m_UniqueId : 0;
}
} // namespace

// ----------------------------------------------------------------------------------------------
// The enemy gauge

engine::Text* CGIndEnemyGauge::Txt(int i) const
{
    // Null for an index out of range as well as for a text that is gone, so callers have one check
    // to make.
    return i >= 0 && i < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(i)].Get() : nullptr;
}

engine::Image* CGIndEnemyGauge::Img(int i) const
{
    return i >= 0 && i < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(i)].Get() : nullptr;
}

void CGIndEnemyGauge::SetActive(int image, bool active) const { ShowObject(Img(image), active); }

void CGIndEnemyGauge::Awake()
{
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    m_TextArray = FindArray<engine::Text>(base, {"name", "finish_destroyattack", "enemy_target"});
    // The order of the names matters: the images are fetched by index, and the effect icons as
    // STBG0, ST0 or STADD0 plus a slot of 0 or 1, so each pair must stay adjacent.
    m_ImageArray = FindArray<engine::Image>(base, {"enemy_gage", "armor_gage", "armor_gage_bg", "enemy_finish_icon",
                                                  "stbg0", "stbg1", "st0", "st1", "stadd0", "stadd1"});
    CGIndWorldCanvas::SetChild(GetTransform());
}

void CGIndEnemyGauge::SetChara(const CChara* chara)
{
    // Later reads go by the id; the pointer itself is only tested for null.
    m_Chara = chara;
    m_UniqueId = UniqueId(chara);
}

void CGIndEnemyGauge::SetName()
{
    sEnemyGaugeChara c;
    if (!ms_ReadChara || !ms_ReadChara(m_UniqueId, m_GaugeNodeIndex, c))
        return;
    bool rowOk = true;
    std::string name = c.m_Name;
    // An index other than -1 replaces the character's own name with that of a table row. If the
    // row's code is "none", the text on the panel is left as it is.
    if (c.m_NameChangeCodeIdx != -1)
    {
        const CCharaParamData row = CDataLink::Tables().m_CharaParam.GetFromIdx(c.m_NameChangeCodeIdx);
        rowOk = row.m_Code != "none";
        name = rowOk ? row.GetName() : std::string();
    }
    if (rowOk && !name.empty())
        if (engine::Text* t = NameText())
        {
            // Level 1 shows the bare name; level 12 adds a space, the localized string, a dot and
            // 12.
            if (c.m_Lv > 1)
                name += " " + CDataLink::Tables().m_StringParam.GetString(UILOCALIZE_ENEMYLV) + "." +
                        std::to_string(c.m_Lv);
            t->SetText(name);
            CHudTrace::Line("enemy gauge " + std::to_string(m_UniqueId) + " " + name);
        }
    ShowObject(DestroyAttackText(), c.m_bBoss);
}

void CGIndEnemyGauge::SetAddEftIcon(ADDEFF e, int no)
{
    // Clears the slot: background, icon and coloured overlay are hidden together.
    if (e == ADDEFF::NONE)
    {
        SetActive(STBG0 + no, false);
        SetActive(ST0 + no, false);
        SetActive(STADD0 + no, false);
        return;
    }
    // The dual effects borrow the icon and colour of their single counterparts.
    if (e == ADDEFF::DUALATKUP)
        e = ADDEFF::ATKUP;
    else if (e == ADDEFF::DUALTECUP)
        e = ADDEFF::TECUP;
    std::shared_ptr<engine::Sprite> sprite;
    if (const CGIndPlayerGauge* g = CGIndPlayerGauge::GetInstance())
    {
        const auto& sprites = g->GetAddEffSpriteArray();
        // The sprite array has no entry for NONE, so the effect with value 1 uses sprite 0.
        // Outside the array the sprite stays null.
        const int idx = static_cast<int>(e) - 1;
        if (idx >= 0 && idx < static_cast<int>(sprites.size()))
            sprite = sprites[static_cast<size_t>(idx)];
    }
    if (engine::Image* add = StAdd(no))
    {
        add->SetColor(CGIndHelper::GetAddEffColor(e));
        add->m_Sprite = sprite;
    }
    if (engine::Image* st = St(no))
        st->m_Sprite = sprite;
    SetActive(STBG0 + no, true);
    SetActive(ST0 + no, true);
    SetActive(STADD0 + no, true);
}

void CGIndEnemyGauge::UpdateEftIcon()
{
    sEnemyGaugeChara c;
    if (!ms_ReadChara || !ms_ReadChara(m_UniqueId, m_GaugeNodeIndex, c))
        return;
    // Effects are packed to the front: NONE followed by ATKUP puts ATKUP in slot 0, and the loop
    // below clears slot 1. With two slots on the panel, no more than two effects may be set.
    int slot = 0;
    for (ADDEFF e : c.m_AddEffect)
        if (e != ADDEFF::NONE)
            SetAddEftIcon(e, slot++);
    const bool any = slot > 0;
    for (; slot < 2; ++slot)
        SetAddEftIcon(ADDEFF::NONE, slot);
    // The ST layer of the animator has weight only while at least one icon is shown.
    if (engine::Animator* anim = m_Animator.Get())
        anim->SetLayerWeight(ST, any ? 1.0f : 0.0f);
}

void CGIndEnemyGauge::UpdateGaugeColor(const sEnemyGaugeChara& c)
{
    // The remembered type keeps the colour from being set again on each change of life. After NONE
    // either branch can apply: 100 of 100 gives the full colour, 99 of 100 the damage colour.
    if (c.m_Life == c.m_TotalHp && m_GaugeColorType != eGAUGECOLORTYPE::FULL)
    {
        if (engine::Image* bar = EnemyGageImage())
            bar->SetColor(FULL_COLOR);
        m_GaugeColorType = eGAUGECOLORTYPE::FULL;
        CHudTrace::Line("enemy gauge " + std::to_string(m_UniqueId) + " blue");
    }
    else if (c.m_Life < c.m_TotalHp && m_GaugeColorType != eGAUGECOLORTYPE::DAMAGE)
    {
        if (engine::Image* bar = EnemyGageImage())
            bar->SetColor(DAMAGE_COLOR);
        m_GaugeColorType = eGAUGECOLORTYPE::DAMAGE;
        CHudTrace::Line("enemy gauge " + std::to_string(m_UniqueId) + " red");
    }
}

void CGIndEnemyGauge::Update()
{
    // One-time setup on the first Update. It is not repeated, so the id must already be valid
    // here.
    if (!m_bStarted)
    {
        m_bStarted = true;
        SetName();
        UpdateEftIcon();
        sEnemyGaugeChara c;
        if (ms_ReadChara && ms_ReadChara(m_UniqueId, m_GaugeNodeIndex, c))
        {
            ShowObject(TargetText(), c.m_bMissionTarget || c.m_bBoss);
            SetActive(ARMOR_GAGE, c.m_SuperArmMaxDmg > 0);
            SetActive(ARMOR_GAGEBG, c.m_SuperArmMaxDmg > 0);
        }
        SetActive(ENEMY_FINISH_ICON, false);
        // Life and armour start at -1, values that normal readings do not take, so the first
        // visible frame fills both bars.
        m_OldHp = -1;
        m_OldArmPar = -1.0f;
        m_GaugeColorType = eGAUGECOLORTYPE::NONE;
        // Takes the base object to be active at this point; UpdateFrame switches it only when this
        // value changes.
        m_bActive = true;
        m_bFinishIcon = false;
    }
    UpdateFrame();
}

void CGIndEnemyGauge::UpdateFrame()
{
    sEnemyGaugeChara c;
    // If the character cannot be read, the gauge keeps its last look and place.
    if (!m_Chara || !ms_ReadChara || !ms_ReadChara(m_UniqueId, m_GaugeNodeIndex, c))
        return;
    glm::vec3 camPos(0.0f);
    std::shared_ptr<const CCamera::CamPlaneArray> planes;
    const bool cam = GameCamera(camPos, planes);
    // the visibility test stands on the anchor itself; the gauge a little nearer the camera
    const glm::vec3 test = c.m_bAtNode ? c.m_NodePos : c.m_NodePos + glm::vec3(0.0f, 0.0f, -1.0f);
    // With the node at z 10 the gauge stands at z 9. When m_bAtNode is false the visibility test
    // uses that same point.
    const glm::vec3 place = c.m_NodePos + glm::vec3(0.0f, 0.0f, -1.0f);
    bool inView = false;
    if (c.m_bDraw && cam)
    {
        const glm::vec3 d = test - camPos;
        // From 25 units on the enemy counts as in view without a plane test, as the canvas
        // conversion is still applied. At 30 units 900 >= 625 holds; at 10 units the box has to be
        // in the camera's planes.
        inView = glm::dot(d, d) >= NEAR_SQ || BoxInView(planes, test);
    }
    // Only side 1 has to pass InFight; other sides skip that test.
    const bool shown = UIOn() && inView && c.m_bActive && !c.m_bNotGauge && (c.m_Side != 1 || InFight(c));
    engine::GameObject* base = m_BaseObject.Get();
    if (!shown)
    {
        if (m_bActive && base)
            base->SetActive(false);
        m_bActive = false;
        // Leaves before the bars are updated. The old values stay stored, so a change of life
        // while hidden is picked up when the gauge shows again.
        return;
    }
    if (!m_bActive && base)
        base->SetActive(true);
    m_bActive = true;
    if (c.m_bDestroyAtkChance != m_bFinishIcon)
    {
        m_bFinishIcon = c.m_bDestroyAtkChance;
        SetActive(ENEMY_FINISH_ICON, m_bFinishIcon);
    }
    // Colour and fill follow life alone, so they are refreshed only when it changes.
    if (c.m_Life != m_OldHp)
    {
        UpdateGaugeColor(c);
        if (engine::Image* bar = EnemyGageImage())
            bar->SetFillAmount(c.m_LifePercent);
        m_OldHp = c.m_Life;
    }
    // The test also protects the division below from a zero maximum.
    if (c.m_SuperArmMaxDmg > 0)
    {
        // The bar shows the armour left: 30 damage out of 120 gives 1 - 0.25 = 0.75. During a
        // damage action it is empty whatever the count.
        const float par = c.m_bDamageAction ? 0.0f
                                             : 1.0f - static_cast<float>(c.m_SuperArmNowDmg) /
                                                          static_cast<float>(c.m_SuperArmMaxDmg);
        if (par != m_OldArmPar)
        {
            if (engine::Image* arm = ArmorGageImage())
                arm->SetFillAmount(par);
            m_OldArmPar = par;
        }
    }
    // Needed on every visible frame, since both the camera and the enemy may have moved.
    CCameraHelper::CalcWorldToCanvas(GetGameObject()->GetComponent<engine::RectTransform>(), place, nullptr);
}

// Takes the object off the manager's gauge list before it is gone.
void CGIndEnemyGauge::OnDestroy() { UnlistGauge(GetGameObject()); }

// ----------------------------------------------------------------------------------------------
// The off-screen pointer

engine::Image* CGIndEnemyGaugeOffScreen::Img(int i) const
{
    return i >= 0 && i < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(i)].Get() : nullptr;
}

engine::Image* CGIndEnemyGaugeOffScreen::Arrow(int edge) const
{
    return edge >= 0 && edge < 4 ? m_ArrowImageArray[static_cast<size_t>(edge)].Get() : nullptr;
}

void CGIndEnemyGaugeOffScreen::Awake()
{
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    // Starts from the real state of the object, so the first switch in UpdateFrame is not missed.
    // The arrows below do the same.
    m_bActive = base && base->IsActiveSelf();
    m_ImageArray = FindArray<engine::Image>(base, {"gage", "obj0", "obj1"});
    const auto arrows = FindArray<engine::Image>(base, {"arrow_0", "arrow_1", "arrow_2", "arrow_3"});
    for (size_t i = 0; i < 4 && i < arrows.size(); ++i)
    {
        m_ArrowImageArray[i] = arrows[i];
        m_bArrowActiveArray[i] = arrows[i].Get() && arrows[i]->GetGameObject()->IsActiveSelf();
    }
    CGIndScreenCanvas::SetChild(GetTransform());
}

void CGIndEnemyGaugeOffScreen::SetChara(const CChara* chara)
{
    m_Chara = chara;
    m_UniqueId = UniqueId(chara);
}

int CGIndEnemyGaugeOffScreen::PickEdge(const glm::vec2& p, int w, int h)
{
    // Measured from the centre of the screen, half its size less a margin. The horizontal tests
    // come first, so a point beyond both the left and the lower limit gives 2. Inside all limits
    // the result is -1, no arrow.
    const float x = static_cast<float>(w / 2) - EDGE_X, y = static_cast<float>(h / 2) - EDGE_Y;
    if (p.x < -x)
        return 2;
    if (p.x > x)
        return 1;
    if (p.y < -y)
        return 3;
    if (p.y > y)
        return 0;
    return -1;
}

void CGIndEnemyGaugeOffScreen::UpdateGaugeColor(const sEnemyGaugeChara& c)
{
    // Full life uses one colour for bar and arrows, damage a separate one for the arrows. If the
    // type has not changed, the function returns before these zero colours could be applied.
    glm::vec4 bar(0.0f), arrow(0.0f);
    if (c.m_Life == c.m_TotalHp && m_GaugeColorType != eGAUGECOLORTYPE::FULL)
    {
        bar = arrow = CGIndEnemyGauge::FULL_COLOR;
        m_GaugeColorType = eGAUGECOLORTYPE::FULL;
    }
    else if (c.m_Life < c.m_TotalHp && m_GaugeColorType != eGAUGECOLORTYPE::DAMAGE)
    {
        bar = CGIndEnemyGauge::DAMAGE_COLOR;
        arrow = ARROW_DAMAGE_COLOR;
        m_GaugeColorType = eGAUGECOLORTYPE::DAMAGE;
    }
    else
        return;
    for (int i = 0; i < IMAGE_NUM; ++i)
        if (engine::Image* img = Img(i))
            img->SetColor(bar);
    for (const auto& a : m_ArrowImageArray)
        if (engine::Image* img = a.Get())
            img->SetColor(arrow);
}

void CGIndEnemyGaugeOffScreen::Update() { UpdateFrame(); }

void CGIndEnemyGaugeOffScreen::UpdateFrame()
{
    sEnemyGaugeChara c;
    if (!m_Chara || !CGIndEnemyGauge::ms_ReadChara || !CGIndEnemyGauge::ms_ReadChara(m_UniqueId, m_GaugeNodeIndex, c))
        return;
    // The same point that the gauge tests for visibility, so both widgets judge the enemy alike.
    const glm::vec3 anchor = c.m_bAtNode ? c.m_NodePos : c.m_NodePos + glm::vec3(0.0f, 0.0f, -1.0f);
    glm::vec2 local(0.0f);
    int edge = -1;
    glm::vec3 camPos(0.0f);
    std::shared_ptr<const CCamera::CamPlaneArray> planes;
    if (GameCamera(camPos, planes))
    {
        const glm::vec3 d = anchor - camPos;
        bool bNear = glm::dot(d, d) < NEAR_SQ;
        const CGIndScreenManager* m = CGIndScreenManager::GetInstance();
        // In this mission, when the manager's count is exactly 1, the distance limit is lifted and
        // the pointer works at any range.
        if (CDataLink::ms_RunningMissionId && CDataLink::ms_RunningMissionId() == CGameManager::SPMISSIONID && m &&
            m->GetCharaNo1Num() == 1)
            bNear = true;
        // Only an enemy that is near and out of view gets an edge. In all other cases it stays -1,
        // which hides the pointer below.
        if (bNear && !BoxInView(planes, anchor))
        {
            local = CCameraHelper::_CalcWorldToCanvas(GetGameObject()->GetComponent<engine::RectTransform>(), anchor,
                                                      nullptr);
            edge = PickEdge(local, engine::Screen::Width(), engine::Screen::Height());
        }
    }
    if (edge != m_Edge)
        CHudTrace::Line("enemy arrow " + std::to_string(m_UniqueId) + " edge " + std::to_string(edge));
    m_Edge = edge;
    const CGIndNowLoading* loading = CGIndNowLoading::GetInstance();
    // While loading or fading the pointer is neither shown nor hidden; it keeps its state until
    // the screen is back.
    const bool hold = (loading && loading->IsLoading()) || CFade::IsFade() || CFade::IsFadeOut();
    engine::GameObject* base = m_BaseObject.Get();
    if (!hold)
    {
        // Unlike the gauge, the pointer also requires m_bAI, and InFight whatever the side.
        const bool shown =
            UIOn() && c.m_bActive && !c.m_bNotGauge && c.m_bAI && edge != -1 && InFight(c);
        if (!shown)
        {
            if (m_bActive && base)
                base->SetActive(false);
            m_bActive = false;
            return;
        }
        if (!m_bActive && base)
            base->SetActive(true);
        m_bActive = true;
    }
    if (c.m_Life != m_OldHp)
    {
        UpdateGaugeColor(c);
        if (engine::Image* g = GageImage())
            g->SetFillAmount(c.m_LifePercent);
        m_OldHp = c.m_Life;
    }
    const float x = static_cast<float>(engine::Screen::Width() / 2) - EDGE_X;
    const float y = static_cast<float>(engine::Screen::Height() / 2) - EDGE_Y;
    // Clamped to the same limits that PickEdge uses, so the pointer rests on the border: with a
    // limit of 600, an x of 900 becomes 600 and one of -900 becomes -600.
    local.x = local.x > x ? x : (local.x < -x ? -x : local.x);
    local.y = local.y > y ? y : (local.y < -y ? -y : local.y);
    GetTransform()->SetLocalPosition({local.x, local.y, 0.0f});
    for (int i = 0; i < 4; ++i)
    {
        // At most one arrow is on. When the edge changes from 2 to 1, arrow 2 goes off and arrow 1
        // on, and the other two are not touched.
        const bool on = i == edge;
        if (m_bArrowActiveArray[static_cast<size_t>(i)] != on)
        {
            m_bArrowActiveArray[static_cast<size_t>(i)] = on;
            if (engine::Image* a = Arrow(i))
                a->GetGameObject()->SetActive(on);
        }
    }
}

void CGIndEnemyGaugeOffScreen::OnDestroy() { UnlistGauge(GetGameObject()); }
