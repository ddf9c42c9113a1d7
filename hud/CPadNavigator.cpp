/*
 * Moves a highlight over touch controls with the keys or a pad. Each Update collects the controls
 * that can be pressed now, repairs the highlight if its control is no longer among them, and then
 * handles one input in the order OK, CANCEL, slider step, direction. The target list holds plain
 * pointers and lives for one call; what lasts between frames is kept in weak references. Opening a
 * drop-down moves the highlight into its list, and m_Return leads it back.
 */
#include "hud/CPadNavigator.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPanuUtil.h"
#include "hud/CScreenTrace.h"

#include <algorithm>
#include <cmath>

namespace
{
// The first enabled component decides, in the order button, drop-down, slider: a button that is
// enabled but not interactable rules the object out even if it also has a slider.
bool IsControl(engine::GameObject& go)
{
    if (const engine::Button* b = go.GetComponent<engine::Button>(); b && b->IsActiveAndEnabled())
        return b->IsInteractable();
    if (const engine::Dropdown* d = go.GetComponent<engine::Dropdown>(); d && d->IsActiveAndEnabled())
        return d->IsInteractable();
    if (const engine::Slider* s = go.GetComponent<engine::Slider>(); s && s->IsActiveAndEnabled())
        return s->IsInteractable();
    return false;
}

// Left and right on a highlighted slider step its value (a whole number, or a tenth of the range)
// and stop at the ends; true when they were pressed there.
bool StepSlider(engine::Slider& s)
{
    // Right is asked first, so it wins when both are held.
    const int dir = CInputManager::IsPadRepeat(ePAD::RIGHT) ? 1 : CInputManager::IsPadRepeat(ePAD::LEFT) ? -1 : 0;
    if (dir == 0)
        return false;
    // A range of 0 to 5 without whole numbers steps by 0.5.
    const float step = s.m_bWholeNumbers ? 1.0f : std::abs(s.m_MaxValue - s.m_MinValue) * 0.1f;
    const float before = s.GetValue();
    s.SetValue(before + static_cast<float>(dir) * step);
    if (s.GetValue() != before)
        CScreenTrace::Line("pad slider " + s.GetGameObject()->GetName() + " " +
                           std::to_string(static_cast<int>(std::lround(s.GetValue()))));
    // Also true at an end where the value did not change, so left and right never move the
    // highlight off a slider.
    return true;
}

// Depth first, parent before children. An inactive object ends its branch, but one that is merely
// no control is still searched below.
void Collect(engine::Transform& t, std::vector<engine::GameObject*>& out)
{
    engine::GameObject* go = t.GetGameObject();
    if (!go->IsActiveInHierarchy() || go->IsDestroyRequested())
        return;
    glm::vec2 centre;
    // The hit test at the centre must return this very object; a control whose centre is covered
    // by another target is left out.
    if (IsControl(*go) && engine::RectTransformUtility::ScreenCentreOf(*go, centre) &&
        engine::EventSystem::PressTargetAt(centre) == go)
        out.push_back(go);
    for (engine::Transform* child : t.GetChildren())
        Collect(*child, out);
}

// Null, or an object without a screen centre, leaves the starting value of zero.
glm::vec2 Centre(engine::GameObject* go)
{
    glm::vec2 c(0.0f);
    if (go)
        engine::RectTransformUtility::ScreenCentreOf(*go, c);
    return c;
}

bool Contains(const std::vector<engine::GameObject*>& targets, engine::GameObject* go)
{
    return go && std::find(targets.begin(), targets.end(), go) != targets.end();
}

// Top-most row first, then left to right (rows within a few pixels count as one).
engine::GameObject* FirstOf(const std::vector<engine::GameObject*>& targets)
{
    engine::GameObject* best = nullptr;
    glm::vec2 bestC(0.0f);
    for (engine::GameObject* go : targets)
    {
        const glm::vec2 c = Centre(go);
        // Controls at (300, 402) and (100, 400) count as one row, so the left one wins although it
        // is 2 lower.
        if (!best || c.y > bestC.y + 4.0f || (std::abs(c.y - bestC.y) <= 4.0f && c.x < bestC.x))
        {
            best = go;
            bestC = c;
        }
    }
    return best;
}
} // namespace

bool CPadNavigator::IsDialogRunning()
{
    const CGIndCommonDialog* d = CGIndCommonDialog::GetInstance();
    // The instance may not be registered yet, so the world is searched before the dialog is taken
    // as closed.
    if (!d)
        if (engine::World* w = engine::World::Current())
            d = w->FindObjectOfType<CGIndCommonDialog>();
    return d && d->IsEnabled();
}

std::vector<engine::GameObject*> CPadNavigator::Targets(engine::GameObject* root)
{
    std::vector<engine::GameObject*> out;
    if (root)
        Collect(root->GetTransform(), out);
    return out;
}

// Scores each target by its distance along dir plus twice its distance to the side. Going right, a
// control at (100, 0) scores 100 and one at (60, 30) scores 60 + 60 = 120, so the straight one
// wins though it is farther. On a tie the earlier target stays.
engine::GameObject* CPadNavigator::Nearest(const std::vector<engine::GameObject*>& targets, engine::GameObject* from,
                                           const glm::vec2& dir)
{
    const glm::vec2 c = Centre(from);
    engine::GameObject* best = nullptr;
    float bestScore = 0.0f;
    for (engine::GameObject* go : targets)
    {
        if (go == from)
            continue;
        const glm::vec2 v = Centre(go) - c;
        const float along = glm::dot(v, dir);
        // a control beside the highlight (same row for up and down) is not that way
        if (along <= 4.0f)
            continue;
        const float across = std::abs(v.x * dir.y - v.y * dir.x);
        const float score = along + across * 2.0f;
        if (!best || score < bestScore)
        {
            best = go;
            bestScore = score;
        }
    }
    return best;
}

// Only the highlight is dropped; the cancel buttons, the start control and m_Return are kept.
void CPadNavigator::Reset()
{
    if (engine::GameObject* go = m_Selected.Get())
        CPanuUtil::Deselect(go);
    m_Selected.Reset();
}

void CPadNavigator::Press(engine::GameObject* go)
{
    CScreenTrace::Line("pad press " + go->GetName());
    // The click comes first, because only after it can the drop-down be found expanded.
    CPanuUtil::Click(go);
    // an opened list starts on the row of its value
    if (engine::Dropdown* d = go->GetComponent<engine::Dropdown>(); d && d->IsExpanded())
        if (engine::GameObject* item = d->GetItem(d->GetValue()))
        {
            CPanuUtil::Cursor(item, go, false);
            m_Selected = item;
            m_Return = go;
        }
}

bool CPadNavigator::Update(engine::GameObject* root)
{
    if (!CGameManager::IsEnablePadNavigation() || IsDialogRunning())
        return false;
    // a finger down acts through the controls themselves (and may be pushing the on-screen stick)
    if (engine::Input::TouchCount() > 0)
        return false;
    // Collected afresh every frame, since controls may have been hidden, covered or destroyed
    // since the last one.
    const std::vector<engine::GameObject*> targets = Targets(root);
    engine::GameObject* selected = m_Selected.Get();
    if (!Contains(targets, selected))
    {
        // the highlight starts again where the screen wants it, or at its first control
        if (selected)
            CPanuUtil::Deselect(selected);
        // When a list has closed, its rows are no longer targets, and the highlight returns to the
        // drop-down that opened it before the other choices are tried.
        if (Contains(targets, m_Return.Get()))
            selected = m_Return.Get();
        else if (Contains(targets, m_First.Get()))
            selected = m_First.Get();
        else
            selected = FirstOf(targets);
        m_Return.Reset();
        m_Selected = selected;
        if (!selected)
            return false;
        CPanuUtil::Select(selected);
    }
    // a dialog in between selected its own buttons
    else if (engine::EventSystem::GetCurrentSelected() != selected)
        CPanuUtil::Select(selected);
    if (CInputManager::IsPadTrigger(CInputManager::GetOK()))
    {
        // A press can change the whole screen, so the collected targets are not used again in this
        // frame.
        Press(selected);
        return true;
    }
    if (CInputManager::IsPadTrigger(CInputManager::GetCANCEL()))
    {
        // an open list closes unchanged
        if (engine::GameObject* ret = m_Return.Get())
            if (engine::Dropdown* d = ret->GetComponent<engine::Dropdown>(); d && d->IsExpanded())
            {
                CScreenTrace::Line("pad cancel " + ret->GetName());
                d->Hide();
                return true;
            }
        // In the order of the AddCancel calls; back buttons that are hidden or covered are passed
        // over.
        for (const auto& ref : m_Cancel)
            if (engine::GameObject* back = ref.Get(); Contains(targets, back))
            {
                Press(back);
                return true;
            }
        return false;
    }
    // Ahead of the directions, so left and right are used up here while up and down still leave
    // the slider.
    if (engine::Slider* s = selected->GetComponent<engine::Slider>(); s && StepSlider(*s))
        return true;
    static const struct
    {
        ePAD pad;
        glm::vec2 dir;
    } DIRS[] = {{ePAD::UP, {0, 1}}, {ePAD::DOWN, {0, -1}}, {ePAD::LEFT, {-1, 0}}, {ePAD::RIGHT, {1, 0}}};
    // The first held direction decides. If no control lies that way the call ends, without trying
    // the others.
    for (const auto& d : DIRS)
    {
        if (!CInputManager::IsPadRepeat(d.pad))
            continue;
        engine::GameObject* next = Nearest(targets, selected, d.dir);
        if (!next)
            return false;
        CPanuUtil::Cursor(next, selected, true);
        m_Selected = next;
        CScreenTrace::Line("pad cursor " + next->GetName());
        return true;
    }
    return false;
}
