/*
 * Shows the on-screen pad, turns touches into a stick vector and animates the buttons. Start finds
 * the objects by name below the base object and fills arrays indexed by button number; SetType
 * then picks what is visible and puts input and animation state back to rest. Each Update counts
 * down how long buttons stay lit, runs their fades and scale pops, places tap effects and reads
 * the stick. Scene objects are held by weak reference and looked up at each use, so a destroyed
 * one is skipped. Button feedback counts unscaled ticks, so it keeps moving during pause.
 */
#include "core/CVirtualJoystick.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualButtons.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
// Depth-first below root, a parent before its children.
engine::GameObject* FindBelow(engine::GameObject* root, std::string_view name)
{
    // Lets Start search below an object that was itself not found.
    if (!root)
        return nullptr;
    for (engine::Transform* child : root->GetTransform().GetChildren())
    {
        engine::GameObject* go = child->GetGameObject();
        if (go->GetName() == name)
            return go;
        // The first match wins, so of two objects with one name the one in the earlier branch is
        // returned.
        if (engine::GameObject* found = FindBelow(go, name))
            return found;
    }
    return nullptr;
}

// Takes the object's own buttons, then those of each child, so one call on the base covers the
// tree. The object must not be null.
void CollectButtons(engine::GameObject* go, std::vector<engine::WeakRef<engine::OnScreenButton>>& out)
{
    for (engine::OnScreenButton* b : go->GetComponents<engine::OnScreenButton>())
        out.emplace_back(b);
    for (engine::Transform* child : go->GetTransform().GetChildren())
        CollectButtons(child->GetGameObject(), out);
}

void SetActive(const engine::WeakRef<engine::GameObject>& go, bool bActive)
{
    if (engine::GameObject* g = go.Get())
        g->SetActive(bActive);
}

void Rotate(const engine::WeakRef<engine::GameObject>& go, float degrees)
{
    if (engine::GameObject* g = go.Get())
    {
        engine::Transform& t = g->GetTransform();
        // Multiplying on the right adds the turn about the object's own z axis to the rotation it
        // already has.
        t.SetLocalRotation(t.GetLocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
}

engine::Canvas* FindCanvas(const char* name)
{
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Canvas>() : nullptr;
}
} // namespace

// The order must follow the button numbers, because Start uses the position in this list as the
// array index. Entry 0 stands for the stick, which Start leaves out of its image search.
const std::array<const char*, CVirtualJoystick::NUM>& CVirtualJoystick::ButtonObjectNames()
{
    static const std::array<const char*, NUM> names = {"",
                                                       "Fire1Button",
                                                       "Fire2Button",
                                                       "JumpButton",
                                                       "ExceedButton",
                                                       "WeaponChangeButton",
                                                       "ReflectButton",
                                                       "DownFloorButton",
                                                       "BoostButton",
                                                       "PauseButton",
                                                       "SelectButton"};
    return names;
}

float CVirtualJoystick::GetBtnAnimDelay(int btn) const
{
    return btn >= 0 && btn < NUM ? m_BtnAnimDelay[static_cast<size_t>(btn)] : 0.0f;
}

void CVirtualJoystick::Awake()
{
    ms_Instance = this;
    m_Analog = glm::vec2(0.0f);
}

void CVirtualJoystick::Start()
{
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    engine::GameObject* joystick = FindBelow(base, "Joystick");
    m_JoystickObject = joystick;
    m_AnalogCanvasGroup = joystick ? joystick->GetComponent<engine::CanvasGroup>() : nullptr;
    m_JoystickBase = joystick ? FindBelow(joystick, "base") : nullptr;
    engine::GameObject* forcus = joystick ? FindBelow(joystick, "forcus") : nullptr;
    m_ForcusObject = forcus;
    m_CrossObject = forcus ? FindBelow(forcus, "cross") : nullptr;
    m_DownFloorButtonObject = FindBelow(base, "DownFloorButton");
    engine::GameObject* exceed = FindBelow(base, "ExceedButton");
    m_ExceedAddButton = exceed ? FindBelow(exceed, "Exceed2") : nullptr;

    // Dropping entry 0 shifts the list by one, so images[i - 1] belongs to button i: JumpButton is
    // entry 3 of the names and entry 2 here. The pairing relies on the result keeping one place
    // per name.
    std::vector<std::string> names(ButtonObjectNames().begin() + 1, ButtonObjectNames().end());
    std::vector<engine::Image*> images;
    KorvoUtil::ui::GetComponentArray<engine::Image>(base, images, names);
    for (int i = 0; i < NUM; ++i)
    {
        engine::Image* img = i == ANALOG ? nullptr : images[static_cast<size_t>(i - 1)];
        m_ButtonImageArray[static_cast<size_t>(i)] = img;
        m_BtnCanvasGroupArray[static_cast<size_t>(i)] = img ? img->GetComponent<engine::CanvasGroup>() : nullptr;
        // Remembered as the resting size to which the pop in SetButtonColor returns.
        m_BtnBaseScaleArray[static_cast<size_t>(i)] =
            img ? img->GetGameObject()->GetTransform().GetLocalScale() : glm::vec3(1.0f);
        m_BtnAnimArray[static_cast<size_t>(i)].SetDeltaType(CPoint3F::UNSCALE);
        m_BtnScaleAnimArray[static_cast<size_t>(i)].SetDeltaType(CPoint3F::UNSCALE);
    }
    m_ForcusZoom = CPoint3F();
    m_ButtonArray.clear();
    if (base)
        CollectButtons(base, m_ButtonArray);

    m_SystemCanvas = FindCanvas("sysCanvas");
    m_RaycastSystemCanvas = FindCanvas("RaycastSystemCanvas");

    m_TapEffectPool.clear();
    m_TapEffectCurrentPoolCount = 0;
    engine::Transform* poolParent = m_SystemCanvas ? m_SystemCanvas->GetTransform() : nullptr;
    // The effects are made up front and left inactive; UpdateTapEffects only moves and shows them.
    // Without a template the pool stays empty and that method returns at once.
    for (int i = 0; i < TAP_EFFECT_NUM && !m_TapEffectTemplate.empty(); ++i)
    {
        engine::GameObject* go = engine::Template::Instantiate(m_TapEffectTemplate, poolParent);
        if (!go)
            break; // the template is missing: reported once, and no effects play
        go->SetActive(false);
        go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        if (ms_MakeTapEffect)
            ms_MakeTapEffect(go);
        m_TapEffectPool.emplace_back(go);
    }

    ResetButtonColor();
    m_bEnable = true;
    // Comes last because SetType works on the references and the button list gathered above. The
    // pad stays hidden until another type is set.
    SetType(OFF);
}

void CVirtualJoystick::SetType(eTYPE type)
{
    m_Type = type;
    switch (type)
    {
    case DEMOPAD:
        SetActive(m_JoystickObject, false);
        SetActive(m_BaseObject, true);
        // Of the collected buttons only the pause button is left active.
        for (auto& b : m_ButtonArray)
            if (engine::OnScreenButton* ob = b.Get())
                ob->GetGameObject()->SetActive(ob->GetGameObject()->GetName() == "PauseButton");
        break;
    case OFF: SetActive(m_BaseObject, false); break;
    case GAMEPAD:
    case DEBUG:
    {
        sControlChara chara;
        // Null when the hook is not set or reports no character; the buttons that depend on the
        // character are then shown.
        const sControlChara* c = (ms_GetControlChara && ms_GetControlChara(chara)) ? &chara : nullptr;
        SetActive(m_BaseObject, true);
        for (auto& b : m_ButtonArray)
        {
            engine::OnScreenButton* ob = b.Get();
            if (!ob)
                continue;
            engine::GameObject* go = ob->GetGameObject();
            bool bShow = true;
            // DEBUG skips these rules, so character and control type hide nothing there.
            if (type == GAMEPAD)
            {
                // A name not tested below stays shown. The boost button depends on the control
                // type alone; weapon change needs both IsCorrectEquip(1) and m_bDualWeapon once a
                // character is known.
                const std::string& name = go->GetName();
                if (name == "ExceedButton")
                    bShow = !c || c->m_ExceedType != 0;
                else if (name == "BoostButton")
                    bShow = CGameManager::GameData().m_ControlType != 1;
                else if (name == "WeaponChangeButton")
                    bShow = !c || (CGameManager::CharaData().IsCorrectEquip(1) && c->m_bDualWeapon);
                else if (name == "ReflectButton")
                    bShow = !c || c->m_bReflect;
            }
            go->SetActive(bShow);
        }
        SetActive(m_JoystickObject, true);
        break;
    }
    }

    // From here on the steps run for every type, so no stick value, press or animation carries
    // over from the previous one.
    if (engine::GameObject* forcus = m_ForcusObject.Get())
    {
        forcus->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        forcus->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    m_Analog = glm::vec2(0.0f);
    m_bTouch = false;
    m_bEnable = true;
    m_ForcusZoom.Reset();
    // The loop above may just have shown these two. Objects and flags are reset together, because
    // SetDownFloorEnable and Update act only when the wanted state differs from the flag.
    SetActive(m_DownFloorButtonObject, false);
    SetActive(m_ExceedAddButton, false);
    m_bDownFloor = false;
    m_bExceed = false;
    RelaseButton();
    ResetButtonColor();
}

void CVirtualJoystick::ApplyButtonAlpha(int btn, float alpha)
{
    // A canvas group takes precedence; the image is tinted only where there is none, which also
    // sets its colour to white. The button number must be within 0 to NUM - 1.
    if (engine::CanvasGroup* g = m_BtnCanvasGroupArray[static_cast<size_t>(btn)].Get())
        g->m_Alpha = alpha;
    else if (engine::Image* img = m_ButtonImageArray[static_cast<size_t>(btn)].Get())
        img->m_Color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

void CVirtualJoystick::ResetButtonColor()
{
    for (int i = 0; i < NUM; ++i)
    {
        const size_t n = static_cast<size_t>(i);
        // Pause and select change here only through a canvas group, and SetButtonColor gives them
        // no lit alpha.
        if (engine::CanvasGroup* g = m_BtnCanvasGroupArray[n].Get())
            g->m_Alpha = RELEASE_BTN_ALPHA;
        else if (i != PAUSE && i != SELECT)
            if (engine::Image* img = m_ButtonImageArray[n].Get())
                img->m_Color = glm::vec4(1.0f, 1.0f, 1.0f, RELEASE_BTN_ALPHA);
        m_BtnAnimArray[n].Reset();
        // Only x is used, as the alpha. It matches the alpha set above because
        // SetBattleResultEnable reads it back.
        m_BtnAnimArray[n].SetPoint(glm::vec3(RELEASE_BTN_ALPHA, 0.0f, 0.0f));
        m_BtnScaleAnimArray[n].Reset();
        m_BtnScaleAnimArray[n].SetPoint(glm::vec3(1.0f));
        // A count left running would later start a fade from full alpha on a button already at
        // rest.
        m_BtnAnimDelay[n] = 0.0f;
    }
    if (engine::CanvasGroup* g = m_AnalogCanvasGroup.Get())
        g->m_Alpha = RELEASE_BTN_ALPHA;
}

void CVirtualJoystick::SetButtonColor(eBUTTONANMY btn)
{
    // Numbers out of range are turned away before they can index the arrays.
    if (btn < ANALOG || btn >= NUM || CGameManager::TstPauseReal())
        return;
    const size_t n = static_cast<size_t>(btn);
    if (btn == ANALOG)
    {
        if (engine::CanvasGroup* g = m_AnalogCanvasGroup.Get())
            g->m_Alpha = 1.0f;
        // The stick lights up but does not pop. Every call restarts the count, so it stays lit for
        // as long as the calls keep coming.
        m_BtnAnimDelay[n] = BTN_LIT_HOLD;
        return;
    }
    if (btn != PAUSE && btn != SELECT)
    {
        ApplyButtonAlpha(btn, 1.0f);
        m_BtnAnimDelay[n] = BTN_LIT_HOLD;
    }
    const glm::vec3& base = m_BtnBaseScaleArray[n];
    // Jumps to the resting scale times BTN_POP_SCALE and brakes back: with a factor of 1.5, a
    // button resting at 2 goes from 3 to 2.
    m_BtnScaleAnimArray[n].SetMove(CPoint3F::BRK, base * BTN_POP_SCALE, base, BTN_POP_TIME);
}

void CVirtualJoystick::SetBattleResultEnable(bool bEnable)
{
    // True dims: an animated alpha of 0.8 becomes 0.2, and false gives 0.8 again. Working from the
    // animation's point instead of m_Alpha keeps repeated calls from dimming further each time.
    const float rate = bEnable ? 0.25f : 1.0f;
    for (int btn : {DOWNFALL, SUBATTACK})
        if (engine::CanvasGroup* g = m_BtnCanvasGroupArray[static_cast<size_t>(btn)].Get())
            g->m_Alpha = m_BtnAnimArray[static_cast<size_t>(btn)].GetPoint().x * rate;
}

void CVirtualJoystick::SetDownFloorEnable(bool bEnable)
{
    // Repeating the same state does nothing, so this can be called every frame.
    if (bEnable == m_bDownFloor)
        return;
    SetActive(m_DownFloorButtonObject, bEnable);
    // A finger may still be on the button as it disappears, so its press is ended here.
    if (!bEnable)
        engine::VirtualButtons::Release("DownFloor");
    m_bDownFloor = bEnable;
}

void CVirtualJoystick::RelaseButton()
{
    // Releases by button name without asking whether the button is held or visible, so a button
    // that SetType has hidden leaves no press behind.
    for (auto& b : m_ButtonArray)
        if (engine::OnScreenButton* ob = b.Get())
            engine::VirtualButtons::Release(ob->GetButtonName());
}

void CVirtualJoystick::Update()
{
    sControlChara chara;
    // Without a character the last exceed state stays as it is.
    if (ms_GetControlChara && ms_GetControlChara(chara))
    {
        const bool bExceed = chara.m_bExceedMove;
        if (bExceed != m_bExceed)
        {
            SetActive(m_ExceedAddButton, bExceed);
            m_bExceed = bExceed;
        }
    }

    const float unscaled = lib::libdef::GetUnscaledTimeCount();
    for (int i = 0; i < NUM; ++i)
    {
        const size_t n = static_cast<size_t>(i);
        // Counted before the image test, because the stick has no image but does have a lit time.
        // With 2 ticks left and 1 per frame, the second frame starts the fade and also takes its
        // first step.
        if (m_BtnAnimDelay[n] > 0.0f)
        {
            m_BtnAnimDelay[n] -= unscaled;
            if (m_BtnAnimDelay[n] <= 0.0f)
                m_BtnAnimArray[n].SetMove(CPoint3F::NOR, glm::vec3(1.0f, 0.0f, 0.0f),
                                          glm::vec3(RELEASE_BTN_ALPHA, 0.0f, 0.0f), BTN_FADE_TIME);
        }
        engine::Image* img = m_ButtonImageArray[n].Get();
        if (!img)
            continue;
        // Update is false when no move is running, so an alpha set elsewhere stands until the next
        // fade.
        if (m_BtnAnimArray[n].Update())
            ApplyButtonAlpha(i, m_BtnAnimArray[n].GetPoint().x);
        if (m_BtnScaleAnimArray[n].Update())
            img->GetGameObject()->GetTransform().SetLocalScale(m_BtnScaleAnimArray[n].GetPoint());
    }
    // The loop passes over the stick for want of an image, so its fade is stepped here, once per
    // frame.
    if (m_BtnAnimArray[ANALOG].Update())
        if (engine::CanvasGroup* g = m_AnalogCanvasGroup.Get())
            g->m_Alpha = m_BtnAnimArray[ANALOG].GetPoint().x;

    UpdateTapEffects();
    UpdateStick();

    if (m_ForcusZoom.Update())
        if (engine::GameObject* forcus = m_ForcusObject.Get())
            forcus->GetTransform().SetLocalScale(m_ForcusZoom.GetPoint());
    // The cross turns only while the stick is held, by the flag UpdateStick has just set; the ring
    // turns all the time.
    if (m_bTouch)
        Rotate(m_CrossObject, CROSS_TURN * unscaled);
    Rotate(m_JoystickBase, RING_TURN * unscaled);
}

void CVirtualJoystick::UpdateTapEffects()
{
    if (m_TapEffectPool.empty())
        return;
    engine::Canvas* sys = m_SystemCanvas.Get();
    engine::Canvas* ray = m_RaycastSystemCanvas.Get();
    // The canvas with the higher sorting order gets the effects, the system canvas on a tie. If
    // only one exists, that one is used.
    engine::Canvas* parent = (ray && sys && ray->GetSortingOrder() > sys->GetSortingOrder()) ? ray : sys;
    if (!parent)
        parent = ray;
    for (const engine::Touch& t : engine::Input::GetTouches())
    {
        if (t.phase != engine::TouchPhase::Began)
            continue;
        // Entries are used in turn and wrap at the pool's real size, which can be below
        // TAP_EFFECT_NUM: with 3 entries, 0, 1, 2, 0. The index moves on before the null test, so
        // a destroyed entry costs one tap its effect and does not block the next.
        const size_t n = static_cast<size_t>(m_TapEffectCurrentPoolCount);
        m_TapEffectCurrentPoolCount = (m_TapEffectCurrentPoolCount + 1) % static_cast<int>(m_TapEffectPool.size());
        engine::GameObject* go = m_TapEffectPool[n].Get();
        if (!go)
            continue; // destroyed with its canvas
        engine::Transform& tr = go->GetTransform();
        // overlay canvases put world space on screen pixels
        tr.SetPosition(glm::vec3(t.position, 0.0f));
        go->SetActive(true);
        if (parent)
            tr.SetParent(parent->GetTransform(), true);
    }
}

void CVirtualJoystick::UpdateStick()
{
    engine::GameObject* joystick = m_JoystickObject.Get();
    engine::GameObject* forcus = m_ForcusObject.Get();
    const engine::RectTransform* rect = joystick ? joystick->GetComponent<engine::RectTransform>() : nullptr;
    bool bFound = false;
    glm::vec2 knob(0.0f);
    // A disabled pad or a missing rectangle leaves bFound false, so the stick returns to the
    // centre just as when the finger lifts.
    if (m_bEnable && rect)
    {
        for (const engine::Touch& t : engine::Input::GetTouches())
        {
            glm::vec2 local;
            if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, t.position, local))
                continue;
            // Decided afresh each frame: the first touch within the radius wins, and a finger that
            // slides beyond it lets go of the stick.
            if (glm::length(local) <= GRAB_RADIUS)
            {
                knob = local;
                bFound = true;
                break;
            }
        }
    }
    if (bFound)
    {
        const float len = glm::length(knob);
        // Cuts the length and keeps the direction, so m_Analog is never longer than 1, rounding
        // aside. With a travel radius of 100, a touch at (120, 160) has length 200, puts the knob
        // at (60, 80) and gives (0.6, 0.8).
        if (len > TRAVEL_RADIUS)
            knob *= TRAVEL_RADIUS / len;
        if (forcus)
            forcus->GetTransform().SetLocalPosition(glm::vec3(knob, 0.0f));
        m_Analog = knob / TRAVEL_RADIUS;
        // Started only on the frame the hold begins, as a restart every frame would keep resetting
        // its time. It sets out from the current scale, so a grab during the return does not jump.
        if (!m_bTouch)
            m_ForcusZoom.SetMove(CPoint3F::BRK, m_ForcusZoom.GetPoint(), glm::vec3(FORCUS_SCALE_HOLD),
                                 FORCUS_ZOOM_TIME);
        m_bTouch = true;
    }
    else
    {
        if (forcus)
            forcus->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        m_Analog = glm::vec2(0.0f);
        // m_bTouch still holds the previous frame's state here, so the move to the rest scale
        // starts once, when the hold ends.
        if (m_bTouch)
            m_ForcusZoom.SetMove(CPoint3F::BRK, m_ForcusZoom.GetPoint(), glm::vec3(FORCUS_SCALE_REST),
                                 FORCUS_ZOOM_TIME);
        m_bTouch = false;
    }
}
