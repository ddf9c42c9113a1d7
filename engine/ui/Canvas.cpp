/*
 * Lays out canvases over the screen or a camera's viewport and collects their images and texts
 * into a draw list. Enabled canvases register in one shared list, from which InDrawOrder picks and
 * sorts those to be drawn. LayoutAll and BuildDrawList both walk that order; the first writes
 * transforms, the second reads the resulting rectangles, so layout has to come first for a frame
 * to show current positions.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// The pointers do not own their canvases. OnDisable and the destructor take them out, so none is
// left dangling.
std::vector<Canvas*>& Enabled()
{
    static std::vector<Canvas*> list;
    return list;
}
uint64_t g_NextEnableIndex = 1;

// Parents are placed before their children. The starting object is skipped: Layout sets a root
// canvas itself, and a nested one is placed by the walk of the canvas above it.
void LayoutTree(Transform& t, bool bRoot)
{
    GameObject* go = t.GetGameObject();
    if (!bRoot)
        if (RectTransform* rt = go->GetComponent<RectTransform>())
            rt->ApplyLayout();
    for (Transform* child : t.GetChildren())
        LayoutTree(*child, false);
}

// Adds an object's images, then its texts, then its children, so children come later in the list
// than their parent. An inactive object drops its whole subtree.
void PopulateTree(const Transform& t, UIDrawList& list, bool bRoot)
{
    const GameObject* go = t.GetGameObject();
    if (!go->IsActiveInHierarchy() || go->IsDestroyRequested())
        return;
    if (!bRoot)
        if (const Canvas* nested = go->GetComponent<Canvas>(); nested && nested->IsEnabled())
            return; // drawn by itself
    for (const Image* image : go->GetComponents<Image>())
        if (image->IsEnabled())
            image->Populate(list);
    for (const Text* text : go->GetComponents<Text>())
        if (text->IsEnabled())
            text->Populate(list);
    // a scroll view shows its content through its own rectangle only
    bool bClip = false;
    if (const ScrollRect* scroll = go->GetComponent<ScrollRect>(); scroll && scroll->IsEnabled())
        if (const RectTransform* rt = go->GetComponent<RectTransform>())
        {
            // The clip is the upright box around the corners, so a rotated view clips to its
            // bounding box.
            const auto corners = rt->GetWorldCorners();
            glm::vec2 mn(corners[0]);
            glm::vec2 mx(corners[0]);
            for (const glm::vec3& c : corners)
            {
                mn = glm::min(mn, glm::vec2(c));
                mx = glm::max(mx, glm::vec2(c));
            }
            list.PushClip(mn, mx);
            bClip = true;
        }
    for (const Transform* child : t.GetChildren())
        PopulateTree(*child, list, false);
    // Popped after the children, or the clip would also cut the siblings that follow.
    if (bClip)
        list.PopClip();
}
} // namespace

// The enable index is not copied; a copy gets its own place in the order when it is enabled.
Canvas::Canvas(const Canvas& other)
    : Cloneable<Canvas>(other), m_SortingOrder(other.m_SortingOrder),
      m_ReferenceResolution(other.m_ReferenceResolution), m_MatchWidthOrHeight(other.m_MatchWidthOrHeight),
      m_bScaleWithScreenSize(other.m_bScaleWithScreenSize), m_WorldCamera(other.m_WorldCamera),
      m_bWorldCamera(other.m_bWorldCamera)
{}

Canvas::~Canvas()
{
    std::erase(Enabled(), this);
}

void Canvas::SetWorldCamera(CameraComponent* camera)
{
    m_WorldCamera = camera;
    // Remembers that a camera was asked for. If that camera is later destroyed, IsDrawn hides the
    // canvas instead of treating it as a full-screen one.
    m_bWorldCamera = camera != nullptr;
}

CameraComponent* Canvas::GetWorldCamera() const
{
    return m_WorldCamera.Get();
}

// Gives x, y, width and height in pixels. A viewport of (0.5, 0, 0.5, 1) on a 1920x1080 screen
// gives (960, 0, 960, 1080).
glm::vec4 Canvas::ScreenRect() const
{
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const CameraComponent* cam = m_WorldCamera.Get();
    if (!cam)
        return {0.0f, 0.0f, screen.x, screen.y};
    const glm::vec4 v = glm::clamp(cam->m_Camera.m_Viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    return {v.x * screen.x, v.y * screen.y, v.z * screen.x, v.w * screen.y};
}

bool Canvas::IsDrawn() const
{
    if (!IsActiveAndEnabled() || IsDestroyRequested())
        return false;
    if (!m_bWorldCamera)
        return true;
    const CameraComponent* cam = m_WorldCamera.Get();
    return cam && cam->IsActiveAndEnabled() && cam->m_Camera.m_bEnabled;
}

float Canvas::GetScaleFactor() const
{
    if (!m_bScaleWithScreenSize || m_ReferenceResolution.x <= 0.0f || m_ReferenceResolution.y <= 0.0f)
        return 1.0f;
    const glm::vec4 r = ScreenRect();
    const float w = r.z / m_ReferenceResolution.x;
    const float h = r.w / m_ReferenceResolution.y;
    // blend in log space, so half way between doubling and halving is no change
    const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    // With w = 2, h = 1 and a match of 0.5 this gives 2^0.5, about 1.41. A match of 0 follows the
    // width, 1 the height.
    return std::exp2(std::log2(w) * (1.0f - match) + std::log2(h) * match);
}

// Disabled canvases above do not count, so switching off an outer canvas can make a nested one a
// root.
bool Canvas::IsRootCanvas() const
{
    for (const Transform* p = GetTransform() ? GetTransform()->GetParent() : nullptr; p; p = p->GetParent())
        if (const Canvas* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled())
            return false;
    return true;
}

void Canvas::Awake()
{
    if (!GetComponent<RectTransform>())
        GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    // A new index on each enabling puts a re-enabled canvas after others of the same sorting
    // order.
    m_EnableIndex = g_NextEnableIndex++;
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void Canvas::OnDisable()
{
    std::erase(Enabled(), this);
}

void Canvas::Layout()
{
    Transform* t = GetTransform();
    if (!t)
        return;
    if (IsRootCanvas())
    {
        const float s = GetScaleFactor();
        const glm::vec4 r = ScreenRect();
        const glm::vec2 size(r.z, r.w);
        if (RectTransform* rt = GetComponent<RectTransform>())
        {
            rt->m_AnchorMin = rt->m_AnchorMax = glm::vec2(0.5f);
            rt->m_Pivot = glm::vec2(0.5f);
            // Dividing by the scale cancels the local scale set below: at s = 2 a 1920x1080 area
            // becomes 960x540 units and still fills it.
            rt->m_SizeDelta = size / s;
        }
        // The pivot is the centre, so the position is the middle of the area: (960, 0, 960, 1080)
        // gives (1440, 540).
        t->SetLocalPosition(glm::vec3(glm::vec2(r.x, r.y) + size * 0.5f, 0.0f));
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(s, s, 1.0f));
    }
    LayoutTree(*t, true);
}

void Canvas::LayoutAll()
{
    for (Canvas* c : InDrawOrder())
        c->Layout();
}

// Returns a new list, lowest sorting order first, so higher orders are added to the draw list
// last.
std::vector<Canvas*> Canvas::InDrawOrder()
{
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->IsDrawn())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_SortingOrder != b->m_SortingOrder)
            return a->m_SortingOrder < b->m_SortingOrder;
        return a->m_EnableIndex < b->m_EnableIndex;
    });
    return out;
}

void Canvas::Populate(UIDrawList& list) const
{
    if (const Transform* t = GetTransform())
        PopulateTree(*t, list, true);
}

void Canvas::BuildDrawList(UIDrawList& list)
{
    for (const Canvas* c : InDrawOrder())
        c->Populate(list);
}

} // namespace engine
