/*
 * Runs the full-screen map as a step machine driven by Update: INIT borrows and lays out the map,
 * 1 waits for the opening animation, MAIN scrolls, EXIT starts the closing animation and 201 waits
 * for it and tears down. _Open only checks and sets the first step, so the layout happens in the
 * next Update. m_Center is the scroll position shared by all of this: the scroller and the
 * direction keys change it, and UpdateScrollRect copies it to the content. SetEnable(false) is the
 * common teardown, and it must run before the minimap is shown again because it hands the world
 * map back.
 */
#include "hud/CGIndMinMapAll.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/KorvoUtil.h"
#include "core/data/CDataLink.h"
#include "core/data/CMissionParam.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndMinMap.h"
#include "hud/CHudTrace.h"
#include "hud/CPanuComponents.h"
#include "stage/CSoundManager.h"

namespace
{
using STR = CStringParam::eSTRING;

constexpr int STR_MISSION_SUMMARY = 39;
// First of five consecutive ids: 40 to 44 fill MAP_TEXT_00 to MAP_TEXT_04 in _Open. The coin
// label, 45, is written apart from them because it carries counts.
constexpr int STR_ICON_BOSS = 40;
constexpr int STR_ICON_COIN = 45;
constexpr int STR_INFO_BUTTON = 477;
constexpr int STR_COMPLETE = 721;

const glm::vec4 COLOR_COMPLETE{1.0f, 1.0f, 0.43f, 1.0f};
const glm::vec4 COLOR_INCOMPLETE{0.0f, 0.39f, 1.0f, 1.0f};

void PlaySE(eSoundID se)
{
    CSoundManager::PlaySE(se, glm::vec3(0.0f), 1.0f, false, false, true);
}

// A null parent gives null, so lookups can be chained: without a base object the view, the content
// and the player's marker all come out null.
engine::GameObject* FindChild(engine::GameObject* parent, const std::string& path)
{
    if (!parent)
        return nullptr;
    engine::Transform* t = parent->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

const std::string& String(int id) { return CGameManager::StringParam().GetString(id); }

int MissionId() { return CDataLink::ms_RunningMissionId ? CDataLink::ms_RunningMissionId() : -1; }

void Show(engine::Text* t, bool on)
{
    if (t)
        t->GetGameObject()->SetActive(on);
}
} // namespace

void CGIndMinMapAll::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_CanvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    engine::GameObject* view = FindChild(base, "map_base/Scroll View");
    engine::GameObject* content = FindChild(view, "Viewport/Content");
    m_ScrollViewRt = view ? view->GetComponent<engine::RectTransform>() : nullptr;
    m_ContentRt = content ? content->GetComponent<engine::RectTransform>() : nullptr;
    m_Scroller = view ? view->GetComponent<CPanuScroller>() : nullptr;
    m_PlayerIcon = FindChild(content, "map_player");
    std::vector<engine::Text*> texts;
    // The names must stay in the order of eTEXT, because GetText uses the enum value as the index
    // into this list.
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"complete_text", "complete_percent", "map_text_00", "map_text_01", "map_text_02",
                                      "map_text_03", "map_text_04", "map_text_05", "mission_text", "button_info_text",
                                      "help_text"});
    m_TextArray.assign(texts.begin(), texts.end());
    std::vector<engine::Image*> images;
    KorvoUtil::ui::GetComponentArray(base, images, {"map_icon_05"});
    m_ImageArray.assign(images.begin(), images.end());
    m_IconObjectList.clear();
    // HelpText reads m_TextArray, so this has to come after the list is filled.
    Show(HelpText(), false);
    engine::GameObject* close = FindChild(base, "map_base/button_close");
    m_CloseButton = close;
    if (close)
        KorvoUtil::ui::BindClick(close->GetComponent<engine::Button>(), this, &CGIndMinMapAll::OnClickButton_Close);
    // a pad shows what its buttons do; touch has the close button
    const bool pad = CGameManager::IsEnablePadControl();
    Show(ButtonInfoText(), pad);
    if (close)
        close->SetActive(!pad);
    // Only a warning: later uses test these references, so a panel lacking them still steps
    // through opening and closing.
    if (!m_ContentRt.Get() || !m_Scroller.Get())
        engine::Log::Warning("CGIndMinMapAll: the panel lacks its scroll view, content or scroller");
}

void CGIndMinMapAll::Start()
{
    SetEnable(false);
}

void CGIndMinMapAll::OnDestroy()
{
    ClearInstance();
}

// An id outside the list gives null, as does every id before Awake has filled it, so callers test
// the result.
engine::Text* CGIndMinMapAll::GetText(int id) const
{
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Image* CGIndMinMapAll::MapIcon05() const
{
    return m_ImageArray.empty() ? nullptr : m_ImageArray[MAP_ICON_05].Get();
}

// Input is let through only once the opening animation has ended; _Open and Exit both switch it
// off.
void CGIndMinMapAll::SetTouchable(bool on)
{
    if (engine::CanvasGroup* g = m_CanvasGroup.Get())
        g->m_bBlocksRaycasts = on;
}

// SetEnable writes NONE directly, so the return to the closed state does not appear in the trace
// as a step.
void CGIndMinMapAll::SetStep(int step)
{
    m_Step = step;
    CHudTrace::Line("fullmap step " + std::to_string(step));
}

bool CGIndMinMapAll::Open()
{
    CGIndMinMapAll* m = GetInstance();
    return m && m->_Open();
}

// True from INIT until the teardown, both animations included.
bool CGIndMinMapAll::IsOpen()
{
    const CGIndMinMapAll* m = GetInstance();
    return m && m->m_Step != NONE;
}

bool CGIndMinMapAll::_Open()
{
    // with no world map to borrow there is nothing to show: it neither opens nor pauses
    const CGIndMinMap* mini = CGIndMinMap::GetInstance();
    if (!mini || !mini->GetCurrentMinmapObject() || !mini->GetCurrentArea())
    {
        engine::Log::Info("CGIndMinMapAll: no current world map; not opened");
        return false;
    }
    SetStep(INIT);
    SetEnabled(true);
    m_Center = glm::vec3(0.0f);
    SetTouchable(false);
    // For example, i = 2 writes string 42 into MAP_TEXT_02.
    for (int i = 0; i < 5; ++i)
        if (engine::Text* t = GetText(MAP_TEXT_00 + i))
            t->SetText(String(STR_ICON_BOSS + i));
    if (engine::Text* t = CompText())
        t->SetText(String(STR_COMPLETE));
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
    {
        // Saved before the joystick is switched off; step 201 puts this type back.
        m_BakVirtualJoystickType = vj->GetVPType();
        vj->SetType(CVirtualJoystick::OFF);
    }
    return true;
}

// Tears down at once, without the closing animation or steps EXIT and 201.
void CGIndMinMapAll::Clear()
{
    if (CGIndMinMapAll* m = GetInstance())
        m->SetEnable(false);
}

// With false this can be called when nothing is open, as Start does: the icon list is then empty
// and there is no map to return.
void CGIndMinMapAll::SetEnable(bool flag)
{
    SetEnabled(flag);
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(flag);
    if (flag)
        return;
    // The icons were made for this panel by CreateTekutekuIcon, and the list holds weak
    // references, so one that is already gone is skipped.
    for (auto& icon : m_IconObjectList)
        if (engine::GameObject* go = icon.Get())
            engine::GameObject::Destroy(go);
    m_IconObjectList.clear();
    // The map has to be returned before the reference is dropped. It is null if UpdateInit has not
    // yet borrowed one.
    if (engine::GameObject* map = m_MinmapObject.Get())
        if (CGIndMinMap* mini = CGIndMinMap::GetInstance())
            mini->BackMinmapObject(map);
    m_MinmapObject = nullptr;
    m_CurrentMapRt = nullptr;
    m_Step = NONE;
}

void CGIndMinMapAll::OnClickButton_Close()
{
    // A tap during either animation is ignored, and so is a second tap, since Exit leaves MAIN.
    if (m_Step != MAIN)
        return;
    CHudTrace::Line("fullmap close button");
    Exit();
}

void CGIndMinMapAll::Exit()
{
    CHudTrace::Line(engine::Format("fullmap close at {0} {1}", {static_cast<int>(m_Center.x), static_cast<int>(m_Center.y)}));
    SetStep(EXIT);
    SetTouchable(false);
    PlaySE(eSoundID::OK);
}

// The field's middle is (a.x + s.x / 2, a.y - s.y / 2); the result is its negative, moved by half
// the map's width to the left and half its height up. With a map of 1000 x 800 and a field at
// (-700, -300) sized 100 x 60, the middle is (-650, -330) and the result (150, 730). A null
// rectangle gives zero.
glm::vec2 CGIndMinMapAll::CalcFieldPos(engine::RectTransform* rt)
{
    const CGIndMinMapAll* m = GetInstance();
    const engine::RectTransform* map = m ? m->m_CurrentMapRt.Get() : nullptr;
    if (!rt)
        return glm::vec2(0.0f);
    const glm::vec2 W = map ? map->GetSize() : glm::vec2(0.0f);
    const glm::vec2 a = rt->GetAnchoredPosition();
    const glm::vec2 s = rt->GetSize();
    return {-a.x - W.x * 0.5f - s.x * 0.5f, W.y * 0.5f - a.y + s.y * 0.5f};
}

void CGIndMinMapAll::SetInfoButton(int stringId)
{
    if (engine::Text* t = ButtonInfoText())
        t->SetText(String(stringId));
}

void CGIndMinMapAll::ClearInfoButton()
{
    if (engine::Text* t = ButtonInfoText())
        t->SetText("");
}

void CGIndMinMapAll::SetHelp(const std::string& help)
{
    if (engine::Text* t = HelpText())
        t->SetText(help);
}

void CGIndMinMapAll::UpdateScrollRect()
{
    if (engine::RectTransform* c = m_ContentRt.Get())
        c->SetAnchoredPosition(glm::vec2(m_Center.x, m_Center.y));
}

void CGIndMinMapAll::UpdateInit()
{
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(true);
    if (engine::Animator* anim = m_Animator.Get())
        anim->SetTrigger(KorvoUtil::animator::open());
    // The step moves on before the minimap is looked up, so this layout runs once per opening and
    // the panel can still be closed if the minimap is gone.
    SetStep(1);
    PlaySE(eSoundID::WINOPEN);
    CGIndMinMap* mini = CGIndMinMap::GetInstance();
    if (!mini)
        return;
    mini->SetEnable(false);
    engine::GameObject* map = mini->GetCurrentMinmapObject();
    engine::RectTransform* content = m_ContentRt.Get();
    if (map && content)
    {
        map->GetTransform().SetParent(&content->GetGameObject()->GetTransform(), false);
        // Position, scale and rotation are reset so that nothing of the map's placement in the
        // minimap carries over, and its local coordinates match those of the content.
        map->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        map->GetTransform().SetLocalScale(glm::vec3(1.0f));
        map->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        // under the player's marker
        map->GetTransform().SetSiblingIndex(0);
        m_MinmapObject = map;
        // Must be set before CalcFieldPos is called below, which reads the map's size from it.
        m_CurrentMapRt = map->GetComponent<engine::RectTransform>();
        const glm::vec2 mapSize = m_CurrentMapRt.Get() ? m_CurrentMapRt->GetSize() : glm::vec2(0.0f);
        const glm::vec2 viewSize = m_ScrollViewRt.Get() ? m_ScrollViewRt->GetSize() : glm::vec2(0.0f);
        // a map narrower than the view leaves the content no wider than nothing
        content->m_SizeDelta = glm::max(glm::vec2(mapSize.x - viewSize.x, mapSize.y), glm::vec2(0.0f));
    }
    glm::vec2 min, max;
    glm::vec3 center;
    mini->GetMinMapMinMax(min, max, center);
    // Both limits are shifted, and the x range grows by 100 while the y range keeps its length:
    // -400 to 500 in x becomes -300 to 700, and -300 to 300 in y becomes -200 to 400.
    m_Min = min + glm::vec2(100.0f, 100.0f);
    m_Max = max + glm::vec2(200.0f, 100.0f);
    const CGIndMinMap::sParam2FieldIdx* area = mini->GetCurrentArea();
    engine::GameObject* areaGo = area ? area->m_Object.Get() : nullptr;
    engine::RectTransform* areaRt = areaGo ? areaGo->GetComponent<engine::RectTransform>() : nullptr;
    m_Center = glm::vec3(CalcFieldPos(areaRt), 0.0f);
    if (engine::GameObject* icon = m_PlayerIcon.Get())
    {
        // The marker goes to the current point if there is one, else to the middle of the current
        // field, else to the origin. A field at (200, -100) sized 80 x 40 gives (240, -120), as y
        // runs downwards from its top edge.
        glm::vec3 at{0.0f};
        const int field = CGIndMinMap::ms_CurrentFieldIdx ? CGIndMinMap::ms_CurrentFieldIdx() : -1;
        const int pointIdx = mini->GetPointId() == -1 ? -1 : mini->GetPointIdx(field, mini->GetPointId());
        // Indexing by the current world relies on _Open having refused to open without one.
        const auto& entries = mini->GetEntries(mini->GetCurrentWorldIdx());
        engine::GameObject* point = pointIdx >= 0 ? entries[static_cast<size_t>(pointIdx)].m_Object.Get() : nullptr;
        if (point)
            at = point->GetTransform().GetLocalPosition();
        else if (areaRt)
        {
            const glm::vec2 p = areaRt->GetAnchoredPosition();
            const glm::vec2 s = areaRt->GetSize();
            at = glm::vec3(p.x + s.x * 0.5f, p.y - s.y * 0.5f, 0.0f);
        }
        icon->GetTransform().SetLocalPosition(at);
        icon->SetActive(true);
    }
    if (CPanuScroller* sc = m_Scroller.Get())
    {
        // The limits go in before Clamp, and the position is read back because clamping may move
        // it away from the field's centre.
        sc->Position = m_Center;
        sc->Max = m_Max;
        sc->Min = m_Min;
        sc->Clamp();
        m_Center = sc->Position;
    }
    UpdateScrollRect();
    mini->CreateTekutekuIcon(m_IconObjectList);
    const int missionId = MissionId();
    const CMissionParamData mission = CGameManager::MissionParam().Get(missionId);
    // The id is tested too, because the lookup above also runs with -1 outside a mission.
    const bool free = missionId >= 0 && mission.m_Type == CMissionParamData::FREE;
    if (engine::Text* t = MissionText())
    {
        t->SetText(free ? String(STR_MISSION_SUMMARY) + mission.GetSummary() : std::string());
        Show(t, free);
    }
    ClearInfoButton();
    const int rate = mini->CalcCompleteRate();
    if (engine::Text* t = CompPercentText())
    {
        t->SetText(engine::Format("{0:D3}%", {rate}));
        // Only exactly 100 takes the complete colour; 99 still shows as incomplete.
        t->SetColor(rate == 100 ? COLOR_COMPLETE : COLOR_INCOMPLETE);
    }
    if (engine::Text* t = CompText())
        t->SetColor(rate == 100 ? COLOR_COMPLETE : COLOR_INCOMPLETE);
    // The coin text and its icon share this flag so that they appear together.
    const bool cleared = CGameManager::GetInstance() && CGameManager::GameData().GetFlag(CGameFlags::eFLAG::CLEARSAVE);
    if (engine::Text* t = MapText05())
    {
        if (cleared)
        {
            int got = 0, all = 0;
            mini->GetCoinParam(got, all);
            t->SetText(String(STR_ICON_COIN) + std::to_string(got) + "/" + std::to_string(all));
        }
        Show(t, cleared);
    }
    if (engine::Image* img = MapIcon05())
        img->GetGameObject()->SetActive(cleared);
    CHudTrace::Line(engine::Format("fullmap open rate {0:D3}% center {1} {2} coins {3}",
                                   {rate, static_cast<int>(m_Center.x), static_cast<int>(m_Center.y),
                                    static_cast<int>(m_IconObjectList.size())}));
}

void CGIndMinMapAll::UpdateMain()
{
    if (CPanuScroller* sc = m_Scroller.Get())
    {
        // The scroller works on a copy of m_Center, so it is loaded and read back around each
        // update. A move by the keys below reaches it on the next call.
        sc->Position = m_Center;
        sc->UpdateDelta();
        m_Center = sc->Position;
    }
    // the keys and a pad: select or cancel closes, the directions scroll
    if (CGameManager::IsEnablePadNavigation())
    {
        if (CInputManager::IsPadTrigger(ePAD::SELECT) || CInputManager::IsPadTrigger(CInputManager::GetCANCEL()))
            Exit();
        else
        {
            // Unscaled time keeps the scroll moving while the game is paused; two ticks give 13
            // units.
            const float d = PAD_SCROLL * lib::libdef::GetUnscaledTimeCount();
            const CInputManager* in = CInputManager::GetInstance();
            const float ax = in ? in->m_Pad.analogx : 0.0f;
            const float ay = in ? in->m_Pad.analogy : 0.0f;
            const bool up = CInputManager::IsPadNormal(ePAD::UP), down = CInputManager::IsPadNormal(ePAD::DOWN);
            const bool left = CInputManager::IsPadNormal(ePAD::LEFT), right = CInputManager::IsPadNormal(ePAD::RIGHT);
            // The stick sets the amount only while a direction reads as pressed; at zero the move
            // is a full d. With d = 13, up takes 13 from y, and a stick value of -0.5 takes 6.5
            // the same way. If both directions are held, up wins.
            if (up || down)
                m_Center.y -= d * (ay != 0.0f ? -ay : up ? 1.0f : -1.0f);
            // The sign is opposite to y: left adds to x, which moves the content right and brings
            // its left part into view. If both are held, left wins.
            if (left || right)
                m_Center.x += d * (ax != 0.0f ? -ax : left ? 1.0f : -1.0f);
        }
    }
    UpdateScrollRect();
}

void CGIndMinMapAll::Update()
{
    engine::Animator* anim = m_Animator.Get();
    switch (m_Step)
    {
    case INIT: UpdateInit(); break;
    case 1:
        // Without an animator there is nothing to wait for, so the panel becomes usable on this
        // call.
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            SetTouchable(true);
            SetInfoButton(STR_INFO_BUTTON);
            SetStep(MAIN);
        }
        break;
    case MAIN: UpdateMain(); break;
    case EXIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        // The wait is a step of its own, so the animation's end is first asked for one Update
        // after the trigger.
        SetStep(201);
        break;
    case 201:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
                vj->SetType(m_BakVirtualJoystickType);
            // The map goes back here, before the minimap is enabled below. In the mission
            // SPMISSIONID the minimap is not switched on again.
            SetEnable(false);
            CGameManager::SetPause(false);
            if (MissionId() != CGameManager::SPMISSIONID)
                if (CGIndMinMap* mini = CGIndMinMap::GetInstance())
                    mini->SetEnable(true);
            CHudTrace::Line("fullmap closed");
        }
        break;
    default: break;
    }
}
