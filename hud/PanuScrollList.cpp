/*
 * Shows a long list through a small pool of row objects that are bound to new rows as the content
 * scrolls. Add and Remove keep the rows and their cached positions in step, Reflesh rebuilds the
 * window of rows in view, and UpdateCore slides that window with the scroll position and hands
 * pool objects to its rows through Bind. A template has to be registered before rows of it are
 * added. m_CurrentIdx, the window's first row, and m_DiffPreFramePosition, minus the total size of
 * the rows before it, have to change together.
 */
#include "hud/PanuScrollList.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

void PanuScrollList::Awake()
{
    Initialize();
}

void PanuScrollList::Initialize()
{
    // RegisterPrefab and Focus call this too, so the list works before Awake has run. The flag is
    // set ahead of the presets below because RegisterPrefab calls back into here.
    if (m_IsInited)
        return;
    m_IsInited = true;
    m_PrevPosition = -1.0f;
    m_ScrollRect = GetGameObject()->GetComponent<engine::ScrollRect>();
    m_Rt = GetGameObject()->GetComponent<engine::RectTransform>();
    m_Instances.reserve(POOL_COUNT_MAX);
    m_Objs.reserve(POOL_COUNT_MAX);
    m_VisibleInstances.reserve(100);
    m_PositionCaches.reserve(POOL_COUNT_MAX);
    if (const engine::RectTransform* rt = m_Rt.Get())
    {
        m_BaseSizeDeltaX = rt->GetSize().x;
        m_BaseSizeDeltaY = rt->GetSize().y;
    }
    // templates preset on the object register again in order
    std::vector<engine::WeakRef<PanuScrollListItem>> preset;
    // RegisterPrefab appends to m_Prefabs, so the presets are moved out first. A preset whose
    // object is gone gets no ID and the later ones move up: of A, gone, C, the last gets ID 1.
    preset.swap(m_Prefabs);
    for (auto& p : preset)
        if (PanuScrollListItem* item = p.Get())
            RegisterPrefab(item);
    if (engine::ScrollRect* sr = m_ScrollRect.Get())
    {
        sr->m_bHorizontal = m_Dir == eDir::Horizontal;
        sr->m_bVertical = m_Dir == eDir::Vertical;
    }
}

engine::RectTransform* PanuScrollList::Content() const
{
    const engine::ScrollRect* sr = m_ScrollRect.Get();
    return sr ? sr->GetContent() : nullptr;
}

// The returned ID indexes both m_Prefabs and m_Objs, which grow together here. Row objects are not
// made until rows are added.
int PanuScrollList::RegisterPrefab(PanuScrollListItem* prefab)
{
    Initialize();
    m_Prefabs.emplace_back(prefab);
    ObjContiner c;
    c.prefabID = static_cast<int>(m_Prefabs.size()) - 1;
    c.objs.reserve(static_cast<size_t>(std::max(m_VisibleCountMax, 0)));
    m_Objs.push_back(std::move(c));
    return static_cast<int>(m_Prefabs.size()) - 1;
}

float PanuScrollList::RectSize() const
{
    const engine::RectTransform* rt = m_Rt.Get();
    if (!rt)
        return 0.0f;
    return m_Dir == eDir::Vertical ? rt->GetSize().y : rt->GetSize().x;
}

float PanuScrollList::ContentSize() const
{
    const engine::RectTransform* c = Content();
    if (!c)
        return 0.0f;
    return m_Dir == eDir::Vertical ? c->GetSize().y : c->GetSize().x;
}

// The row is clamped, since UpdateCore asks for m_CurrentIdx + V - 1, which can lie past the last
// row. The size is the template's, measured when its first pool object was made.
float PanuScrollList::ItemSize(int row) const
{
    const int n = Count();
    if (n == 0)
        return 0.0f;
    const Instance& r = m_Instances[static_cast<size_t>(std::clamp(row, 0, n - 1))];
    return m_Objs[static_cast<size_t>(r.prefabID)].itemSize;
}

// Position of the first row: the leading padding plus half that row's size, so 10 and 100 give 60.
float PanuScrollList::BasePadding() const
{
    const float lead = static_cast<float>(m_Dir == eDir::Vertical ? m_ScrollPaddings[2] : m_ScrollPaddings[0]);
    return Count() > 0 ? lead + ItemSize(0) * 0.5f : lead;
}

float PanuScrollList::ContentAxis() const
{
    const engine::RectTransform* c = Content();
    if (!c)
        return 0.0f;
    const glm::vec2 p = c->GetAnchoredPosition();
    return m_Dir == eDir::Vertical ? p.y : p.x;
}

void PanuScrollList::SetContentAxis(float v)
{
    engine::RectTransform* c = Content();
    if (!c)
        return;
    glm::vec2 p = c->GetAnchoredPosition();
    (m_Dir == eDir::Vertical ? p.y : p.x) = v;
    c->SetAnchoredPosition(p);
}

// Scrolling forward makes the position more negative in both directions. A vertical content's y
// grows as it scrolls, so the sign is turned: y 250 reads as -250.
float PanuScrollList::GetPosition() const
{
    return m_Dir == eDir::Vertical ? -ContentAxis() : ContentAxis();
}

void PanuScrollList::SetPosition(float value)
{
    SetContentAxis(m_Dir == eDir::Vertical ? -value : value);
}

int PanuScrollList::PoolSize(int prefabID) const
{
    return prefabID >= 0 && prefabID < static_cast<int>(m_Objs.size())
               ? static_cast<int>(m_Objs[static_cast<size_t>(prefabID)].objs.size())
               : 0;
}

// Makes an inactive copy of the template under the content. Nothing is added when the template or
// the content is gone, so callers check the pool afterwards. The push can move the pool's objects
// in memory, so an Obj reference taken before this call must not be used after it.
void PanuScrollList::AddItemCore(int prefabID)
{
    PanuScrollListItem* prefab = m_Prefabs[static_cast<size_t>(prefabID)].Get();
    engine::RectTransform* content = Content();
    if (!prefab || !content)
        return;
    engine::GameObject* go = engine::GameObject::Instantiate(*prefab->GetGameObject(), &content->GetGameObject()->GetTransform());
    go->SetActive(false);
    Obj o;
    o.go = go;
    o.item = go->GetComponent<PanuScrollListItem>();
    o.tr = go->GetComponent<engine::RectTransform>();
    m_Objs[static_cast<size_t>(prefabID)].objs.push_back(o);
}

// The first object of a template also fixes its itemSize. After that a call makes at most one more
// object, until the count less 3 fills the list's own rect: with a rect of 500 and rows of 100 the
// pool stops at 8.
void PanuScrollList::CheckObjPool(int prefabID)
{
    ObjContiner& c = m_Objs[static_cast<size_t>(prefabID)];
    if (c.objs.empty())
    {
        AddItemCore(prefabID);
        if (!c.objs.empty())
            if (const PanuScrollListItem* item = c.objs[0].item.Get())
                c.itemSize = item->ScrollSize();
    }
    else if (RectSize() > static_cast<float>(static_cast<int>(c.objs.size()) - 3) * c.itemSize)
        AddItemCore(prefabID);
}

void PanuScrollList::Add(int prefabID, std::shared_ptr<PanuScrollListArg> arg, bool isReflesh)
{
    if (prefabID < 0 || prefabID >= static_cast<int>(m_Prefabs.size()))
    {
        engine::Log::Error("[PanuScrollList Error] Invalid Prefab ID : " + std::to_string(prefabID));
        return;
    }
    // Has to come before the position is worked out, since the first object of a template sets
    // itemSize.
    CheckObjPool(prefabID);
    m_Instances.push_back({prefabID, Count(), std::move(arg)});
    ++m_Objs[static_cast<size_t>(prefabID)].nowInstanceCount;
    m_PrevPosition = -1.0f;
    const float size = m_Objs[static_cast<size_t>(prefabID)].itemSize;
    // With a lead of 10, rows of 100 sit at 60, 160, 260. BasePadding needs the new row in
    // m_Instances already, as it measures row 0.
    m_PositionCaches.push_back(m_PositionCaches.empty() ? BasePadding() : m_PositionCaches.back() + size);
    CalcDeltasize();
    // UpdateCore slides the window but does not fill a short one, so after adding rows with
    // isReflesh false the caller has to call Reflesh to show them.
    if (isReflesh)
        Reflesh(false);
}

void PanuScrollList::CalcDeltasize()
{
    engine::RectTransform* content = Content();
    if (!content)
        return;
    float x = m_BaseSizeDeltaX + static_cast<float>(m_ScrollPaddings[1]);
    float y = m_BaseSizeDeltaY + static_cast<float>(m_ScrollPaddings[3]);
    const int n = static_cast<int>(m_PositionCaches.size());
    // The content grows by the cached position of row k. With 20 rows at 60, 160 and so on and 10
    // visible, k is 12 and 1260 is added to the base size. An empty list adds nothing.
    const int k = std::max(n - m_VisibleCountMax + 2, 0);
    if (k < n)
        (m_Dir == eDir::Vertical ? y : x) += m_PositionCaches[static_cast<size_t>(k)];
    // the content's size along stretched anchors is its size delta plus the parent's spread
    const glm::vec2 spread = content->GetSize() - content->m_SizeDelta;
    content->m_SizeDelta = glm::vec2(x, y) - spread;
}

// The pool objects are hidden by Reflesh and stay for later rows.
void PanuScrollList::Clear()
{
    m_Instances.clear();
    m_PositionCaches.clear();
    Reflesh(true);
    CalcDeltasize();
}

void PanuScrollList::Reflesh(bool isResetPosition)
{
    if (isResetPosition)
    {
        // Ends a running focus, which would otherwise move the content away from the start again,
        // and resets the index and its offset as a pair.
        m_FocusTime = 0.0f;
        m_CurrentIdx = 0;
        m_DiffPreFramePosition = 0.0f;
        if (engine::ScrollRect* sr = m_ScrollRect.Get())
        {
            if (m_Dir == eDir::Vertical)
                sr->SetVerticalNormalizedPosition(1.0f);
            else
                sr->SetHorizontalNormalizedPosition(1.0f);
        }
    }
    for (ObjContiner& c : m_Objs)
    {
        for (int i = 0; i < c.nowVisibleCount && i < static_cast<int>(c.objs.size()); ++i)
            if (engine::GameObject* go = c.objs[static_cast<size_t>(i)].go.Get())
                go->SetActive(false);
        c.nowVisibleCount = c.prevVisibleCount = 0;
    }
    m_VisibleInstances.clear();
    const int end = std::min(Count(), m_CurrentIdx + m_VisibleCountMax);
    for (int i = m_CurrentIdx; i < end; ++i)
    {
        const Instance& r = m_Instances[static_cast<size_t>(i)];
        m_VisibleInstances.push_back(r);
        ObjContiner& c = m_Objs[static_cast<size_t>(r.prefabID)];
        // Forgets the row this object last showed, so that Bind calls OnUpdateItem again even when
        // the index is the same.
        if (c.nowVisibleCount < static_cast<int>(c.objs.size()))
            c.objs[static_cast<size_t>(c.nowVisibleCount)].lastInstanceIdx = -1;
        ++c.nowVisibleCount;
    }
    UpdateCore(true);
}

void PanuScrollList::SetArg(int idx, std::shared_ptr<PanuScrollListArg> arg)
{
    if (idx < 0 || idx >= Count())
        return;
    Instance& r = m_Instances[static_cast<size_t>(idx)];
    r.arg = std::move(arg);
    // The window holds copies of the rows, so the copy is changed too. The item is told directly,
    // since Bind passes over an object that already shows this row.
    for (Instance& v : m_VisibleInstances)
        if (v.idx == idx)
            v.arg = r.arg;
    if (PanuScrollListItem* item = GetItem(idx))
        item->OnUpdateItem(idx, r.arg);
}

std::shared_ptr<PanuScrollListArg> PanuScrollList::GetArg(int idx) const
{
    return idx >= 0 && idx < Count() ? m_Instances[static_cast<size_t>(idx)].arg : nullptr;
}

// Null for a row outside the window, or one that no pool object is bound to.
PanuScrollListItem* PanuScrollList::GetItem(int idx) const
{
    if (idx < 0 || idx >= Count() || idx < m_CurrentIdx ||
        idx >= m_CurrentIdx + static_cast<int>(m_VisibleInstances.size()))
        return nullptr;
    const ObjContiner& c = m_Objs[static_cast<size_t>(m_Instances[static_cast<size_t>(idx)].prefabID)];
    for (const Obj& o : c.objs)
        if (o.lastInstanceIdx == idx)
            return o.item.Get();
    return nullptr;
}

void PanuScrollList::Cursor(int cursor)
{
    if (cursor < 0 || cursor >= static_cast<int>(m_PositionCaches.size()))
        return;
    // With 10 visible rows, cursors 0 to 6 leave the list at its start, and cursor 12 focuses row
    // 6.
    Focus(std::max(0, cursor - m_VisibleCountMax + 4), false);
}

void PanuScrollList::Focus(int idx, bool isAnim)
{
    Initialize();
    m_FocusTime = 0.0f;
    if (Count() == 0)
        return;
    const int a = std::clamp(idx, 0, Count() - 1);
    const float c = a >= 1 ? m_PositionCaches[static_cast<size_t>(a - 1)] : 0.0f;
    // Both ends of the move are kept as raw content coordinates, because UpdateFocus writes them
    // with SetContentAxis; hence the different signs per direction.
    if (m_Dir == eDir::Vertical)
    {
        m_FocusPos = c;
        m_PrevFocusPos = -GetPosition();
    }
    else
    {
        m_FocusPos = -c;
        m_PrevFocusPos = GetPosition();
    }
    if (isAnim)
        m_FocusTime = engine::Time::GetTime();
    else
    {
        // Dates the start back so that UpdateFocus, run at once, is further along. A start 0.1 s
        // or more ago lands on the target within this call.
        m_FocusTime = engine::Time::GetTime() - FOCUS_MIN_TIME;
        UpdateFocus();
        UpdateCore(true);
    }
}

void PanuScrollList::UpdateFocus()
{
    // The move takes 0.1 s, eased at both ends: after 0.025 s u is 0.25 and e about 0.16. A
    // m_FocusTime of 0 means no focus is running, so it is cleared on arrival.
    const float u = std::clamp((engine::Time::GetTime() - m_FocusTime) * 10.0f, 0.0f, 1.0f);
    const float e = 3.0f * u * u - 2.0f * u * u * u;
    SetContentAxis(m_PrevFocusPos + (m_FocusPos - m_PrevFocusPos) * e);
    if (engine::ScrollRect* sr = m_ScrollRect.Get())
        sr->StopMovement();
    if (e >= 1.0f)
        m_FocusTime = 0.0f;
}

void PanuScrollList::Remove(int idx)
{
    if (idx < 0 || idx >= Count())
        return;
    --m_Objs[static_cast<size_t>(m_Instances[static_cast<size_t>(idx)].prefabID)].nowInstanceCount;
    m_Instances.erase(m_Instances.begin() + idx);
    m_PositionCaches.erase(m_PositionCaches.begin() + idx);
    // Later rows get new indices and positions, front to back because each position builds on the
    // one before: 60, 160, 260 without the middle row becomes 60, 160.
    for (int i = idx; i < Count(); ++i)
    {
        m_Instances[static_cast<size_t>(i)].idx = i;
        m_PositionCaches[static_cast<size_t>(i)] =
            i == 0 ? BasePadding() : m_PositionCaches[static_cast<size_t>(i - 1)] + ItemSize(i);
    }
    CalcDeltasize();
    // The window and its offset were built from the old rows, so the list goes back to its start.
    Reflesh(true);
}

void PanuScrollList::Update()
{
    if (m_FocusTime > 0.0f)
    {
        UpdateFocus();
        UpdateCore(true);
    }
    else
        UpdateCore(false);
}

void PanuScrollList::Bind(Obj& o, const Instance& r, float pos)
{
    engine::GameObject* go = o.go.Get();
    if (!go)
        return;
    if (!go->IsActiveSelf())
        go->SetActive(true);
    // An object that already shows this row keeps its content and place. Setting lastInstanceIdx
    // to -1 beforehand forces both to be set again.
    if (o.lastInstanceIdx == r.idx)
        return;
    o.lastInstanceIdx = r.idx;
    if (PanuScrollListItem* item = o.item.Get())
        item->OnUpdateItem(r.idx, r.arg);
    if (engine::RectTransform* tr = o.tr.Get())
    {
        glm::vec2 p = tr->GetAnchoredPosition();
        (m_Dir == eDir::Vertical ? p.y : p.x) = m_Dir == eDir::Vertical ? -pos : pos;
        tr->SetAnchoredPosition(p);
    }
}

void PanuScrollList::UpdateCore(bool isForce)
{
    const float p = GetPosition();
    if (!isForce && p == m_PrevPosition)
        return;
    m_PrevPosition = p;
    const int n = Count();
    const int V = m_VisibleCountMax;
    float& d = m_DiffPreFramePosition;
    // p - d is the scroll measured from the window's first row, and the window moves on once that
    // passes two rows. With rows of 100 and d at 0, a p of -250 drops row 0 and sets d to -100;
    // the remaining -150 ends the loop. A size of 0 would leave d unchanged, so it stops the loop
    // too.
    while (m_CurrentIdx + V < n)
    {
        const float s = ItemSize(m_CurrentIdx);
        if (s <= 0.0f || p - d >= -2.0f * s)
            break;
        if (!m_VisibleInstances.empty())
            m_VisibleInstances.erase(m_VisibleInstances.begin());
        d -= s;
        // Read before m_CurrentIdx moves on, so this is the row just after the window.
        m_VisibleInstances.push_back(m_Instances[static_cast<size_t>(m_CurrentIdx + V)]);
        m_CurrentIdx = std::clamp(m_CurrentIdx + 1, 0, n - 1);
    }
    // Steps back when less than one row lies between the window's start and the position. The
    // forward limit is two rows, so with equal rows the window does not flip to and fro at an
    // edge.
    while (m_CurrentIdx >= 1)
    {
        const float s = ItemSize(m_CurrentIdx + V - 1);
        if (s <= 0.0f || p - d <= -s)
            break;
        // A window that holds fewer rows than it could keeps its last one.
        if (!m_VisibleInstances.empty() && static_cast<int>(m_VisibleInstances.size()) >= std::min(V, n - m_CurrentIdx))
            m_VisibleInstances.pop_back();
        m_CurrentIdx = std::clamp(m_CurrentIdx - 1, 0, n - 1);
        // Read after the step back, so d regains the size of the row that returns to the window.
        d += ItemSize(m_CurrentIdx);
        m_VisibleInstances.insert(m_VisibleInstances.begin(), m_Instances[static_cast<size_t>(m_CurrentIdx)]);
    }
    for (ObjContiner& c : m_Objs)
    {
        c.prevVisibleCount = c.nowVisibleCount;
        c.nowVisibleCount = 0;
    }
    if (!m_VisibleInstances.empty())
    {
        const float base = m_PositionCaches[static_cast<size_t>(m_CurrentIdx)];
        float run = 0.0f;
        // Objects are dealt out in window order per template, so with a single template a move by
        // one row gives each object in use a new row to bind.
        for (const Instance& r : m_VisibleInstances)
        {
            ObjContiner& c = m_Objs[static_cast<size_t>(r.prefabID)];
            if (c.nowVisibleCount >= static_cast<int>(c.objs.size()))
            {
                // the window needs more objects than the growth rule made: make one more
                if (!m_bPoolShortLogged)
                {
                    engine::Log::Info("PanuScrollList: the window needs more rows of template " +
                                      std::to_string(r.prefabID) + " than its pool holds; the pool grows");
                    m_bPoolShortLogged = true;
                }
                AddItemCore(r.prefabID);
                if (c.nowVisibleCount >= static_cast<int>(c.objs.size()))
                    continue;
            }
            Obj& o = c.objs[static_cast<size_t>(c.nowVisibleCount++)];
            Bind(o, r, base + run);
            if (const PanuScrollListItem* item = o.item.Get())
                run += item->ScrollSize();
        }
    }
    for (ObjContiner& c : m_Objs)
    {
        // Hides the objects used last time but not now. The pool size is checked as well, because
        // Reflesh can count more rows than there are objects.
        for (int i = c.nowVisibleCount; i < c.prevVisibleCount && i < static_cast<int>(c.objs.size()); ++i)
        {
            Obj& o = c.objs[static_cast<size_t>(i)];
            o.lastInstanceIdx = -1;
            if (engine::GameObject* go = o.go.Get())
                go->SetActive(false);
        }
        c.prevVisibleCount = c.nowVisibleCount;
    }
}
