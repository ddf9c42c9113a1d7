/*
 * Runs the frame loop of a scene graph and owns the lifetime of what lives in it. NewObject and
 * RegisterComponent fill the object list and m_Components, a list kept sorted in callback order
 * that Step walks for fixed steps, start, update and late update. Destruction has two stages:
 * RequestDestroy only marks and queues, and DestroyPending, at the end of Step or in the
 * destructor, runs the last callbacks and frees. Callbacks can therefore create or destroy things
 * in mid-frame while the pointers being walked stay valid. The Time functions read whichever world
 * g_Current points at.
 */
#include "engine/scene/World.h"

#include "engine/base/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <unordered_set>

namespace engine
{

namespace
{
// Each world remembers the one that was current before it in m_PreviousCurrent, so nested worlds
// behave like a stack.
World* g_Current = nullptr;
World::OrderTable g_OrderTable = nullptr;

bool RunsBefore(const Component* a, const Component* b)
{
    if (a->GetOrderPlace() != b->GetOrderPlace())
        return a->GetOrderPlace() < b->GetOrderPlace();
    // Creation indices are unique within a world, so two different components never tie and the
    // order is fully determined.
    return a->GetCreationIndex() < b->GetCreationIndex();
}
} // namespace

void World::SetOrderTable(OrderTable table)
{
    g_OrderTable = table;
}

World::OrderTable World::GetOrderTable()
{
    return g_OrderTable;
}

World::World() : m_SceneManager(*this)
{
    m_PreviousCurrent = g_Current;
    g_Current = this;
}

World::~World()
{
    // RequestDestroy leaves the root lists untouched, so they can be walked here; DestroyPending
    // edits them afterwards.
    for (auto& scene : m_Scenes)
        for (GameObject* root : scene->m_Roots)
            RequestDestroy(root);
    DestroyPending();
    m_Objects.clear();
    m_Services.clear();
    // A world destroyed while a newer one is current leaves g_Current alone.
    if (g_Current == this)
        g_Current = m_PreviousCurrent;
}

World* World::Current()
{
    return g_Current;
}

Scene* World::CreateScene(std::string name)
{
    m_Scenes.push_back(std::make_unique<Scene>(std::move(name), m_NextSceneHandle++));
    Scene* scene = m_Scenes.back().get();
    if (!m_ActiveScene)
        m_ActiveScene = scene;
    return scene;
}

Scene* World::FindScene(std::string_view name) const
{
    // A scene being unloaded is passed over, so a new scene can take its name before the old
    // objects are gone.
    for (const auto& s : m_Scenes)
        if (!s->m_bUnloading && s->GetName() == name)
            return s.get();
    return nullptr;
}

// Marks the scene and its objects but keeps the scene in m_Scenes, because its objects live until
// DestroyPending, which drops the scene once its root list is empty. The active scene moves at
// once to the first one not unloading, or to null, so objects created later in the frame do not
// land in a dying scene.
void World::UnloadScene(Scene* scene)
{
    if (!scene || scene->m_bUnloading)
        return;
    scene->m_bUnloading = true;
    for (GameObject* root : scene->m_Roots)
        RequestDestroy(root);
    if (m_ActiveScene == scene)
    {
        m_ActiveScene = nullptr;
        for (auto& s : m_Scenes)
            if (!s->m_bUnloading)
            {
                m_ActiveScene = s.get();
                break;
            }
    }
}

// With no scene given and none active, CreateScene makes "untitled" and also makes it active, so
// the next such call reuses it. A new object starts as a root of its scene.
GameObject* World::NewObject(std::string name, Scene* scene)
{
    if (!scene)
        scene = m_ActiveScene ? m_ActiveScene : CreateScene("untitled");
    m_Objects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), this, scene)));
    GameObject* go = m_Objects.back().get();
    scene->m_Roots.push_back(go);
    return go;
}

void World::RegisterComponent(Component* component)
{
    component->m_CreationIndex = m_NextCreationIndex++;
    component->m_OrderPlace = g_OrderTable ? g_OrderTable(*component) : 0;
    // The order place is read once, before the insertion that depends on it. With places 0, 0, 5
    // in the list, a new component of place 0 has the highest creation index and goes third, just
    // before the 5.
    auto at = std::upper_bound(m_Components.begin(), m_Components.end(), component, RunsBefore);
    m_Components.insert(at, component);
}

// Step asks this again right before each callback, so a component disabled or marked for
// destruction by an earlier callback is skipped within the same pass.
bool World::Runnable(const Component* c)
{
    const GameObject* go = c->m_GameObject;
    return c->m_bEnabled && c->m_bAwoken && !c->IsDestroyRequested() && !go->IsDestroyRequested() &&
           go->IsActiveInHierarchy();
}

void World::BeginBatch()
{
    ++m_BatchDepth;
}

void World::EndBatch()
{
    // Batches nest; only the outermost end wakes the components.
    if (--m_BatchDepth > 0)
        return;
    // Awake runs once the whole tree exists, so it can find its children.
    std::vector<WeakRef<Component>> pending;
    // Swapped out first, because an Awake may open a batch of its own and defer more components,
    // which must not grow the vector being walked.
    pending.swap(m_PendingAwake);
    for (auto& ref : pending)
        if (Component* c = ref.Get())
            c->m_GameObject->WakeComponent(c);
}

FramePhase World::PhaseOf(Component* c)
{
    // 0xFF means the classifier has not been asked yet; the answer is then cached in the
    // component.
    if (c->m_FramePhase == 0xFF)
        c->m_FramePhase = static_cast<uint8_t>(m_PhaseClassifier ? m_PhaseClassifier(*c) : FramePhase::Other);
    return static_cast<FramePhase>(c->m_FramePhase);
}

void World::StartPending()
{
    const bool bPhases = FramePhases::Enabled();
    // A copy, since Start may register components and shift m_Components. Those newcomers are not
    // in the copy and start in the next frame.
    const std::vector<Component*> list = m_Components;
    for (Component* c : list)
    {
        if (!c->m_bStarted && Runnable(c))
        {
            if (bPhases)
                FramePhases::Switch(PhaseOf(c));
            c->m_bStarted = true;
            c->Start();
        }
    }
}

void World::Step(float deltaSeconds)
{
    if (deltaSeconds < 0.0f)
        deltaSeconds = 0.0f;
    ++m_FrameCount;
    m_UnscaledDeltaTime = deltaSeconds;
    // m_TimeScale is a public field, so a negative value can get here without passing through
    // SetTimeScale.
    m_DeltaTime = deltaSeconds * std::max(0.0f, m_TimeScale);
    m_UnscaledTime += m_UnscaledDeltaTime;
    m_Time += m_DeltaTime;
    // While phase times are kept, each callback's time goes to its component's phase.
    const bool bPhases = FramePhases::Enabled();
    FramePhases::Scope stepPhase(FramePhase::Other);

    m_SceneManager.Update();

    if (m_TimeScale > 0.0f && m_FixedDeltaTime > 0.0f)
    {
        m_FixedAccumulator += m_DeltaTime;
        int steps = 0;
        // A frame of 0.05 s with a step of 0.02 s runs two steps and keeps 0.01 s for the next
        // frame. The 0.9999 factor lets a remainder that rounding left just short of a full step
        // still count as one.
        while (m_FixedAccumulator >= m_FixedDeltaTime * 0.9999f && steps < m_MaxFixedStepsPerFrame)
        {
            const std::vector<Component*> list = m_Components;
            for (Component* c : list)
                if (c->m_bStarted && Runnable(c))
                {
                    if (bPhases)
                        FramePhases::Switch(PhaseOf(c));
                    c->FixedUpdate();
                }
            // The hook runs after every FixedUpdate of this step, so it sees what those callbacks
            // changed.
            if (m_FixedStepHook)
            {
                FramePhases::Switch(FramePhase::Physics);
                m_FixedStepHook(m_FixedDeltaTime);
            }
            m_FixedAccumulator -= m_FixedDeltaTime;
            ++steps;
        }
        // At the cap, a backlog of more than one step is dropped rather than carried over. With a
        // 0.5 s frame, steps of 0.02 s and a cap of 8, 0.16 s is simulated and the other 0.34 s is
        // discarded.
        if (steps == m_MaxFixedStepsPerFrame && m_FixedAccumulator > m_FixedDeltaTime)
            m_FixedAccumulator = 0.0f;
        // The tolerance above can take off slightly more than was accumulated.
        if (m_FixedAccumulator < 0.0f)
            m_FixedAccumulator = 0.0f;
    }

    // Start comes after the fixed steps and before Update, so a component gets its first Update in
    // the frame it starts but its first FixedUpdate in a later frame.
    StartPending();
    {
        const std::vector<Component*> list = m_Components;
        for (Component* c : list)
            if (c->m_bStarted && Runnable(c))
            {
                if (bPhases)
                    FramePhases::Switch(PhaseOf(c));
                c->Update();
            }
    }
    {
        // A separate pass, so that LateUpdate sees the results of every Update of this frame.
        const std::vector<Component*> list = m_Components;
        for (Component* c : list)
            if (c->m_bStarted && Runnable(c))
            {
                if (bPhases)
                    FramePhases::Switch(PhaseOf(c));
                c->LateUpdate();
            }
    }
    if (m_RenderHook)
    {
        FramePhases::Switch(FramePhase::Draw);
        m_RenderHook();
    }
    FramePhases::Switch(FramePhase::Other);
    // Comes last, so objects destroyed during the frame still exist while the render hook runs.
    DestroyPending();
}

GameObject* World::FindGameObject(std::string_view nameOrPath) const
{
    const size_t slash = nameOrPath.find('/');
    for (const auto& scene : m_Scenes)
    {
        if (scene->m_bUnloading)
            continue;
        for (GameObject* root : scene->m_Roots)
        {
            if (root->IsDestroyRequested() || !root->IsActiveInHierarchy())
                continue;
            if (slash != std::string_view::npos)
            {
                // For "a/b/c" the root must be named "a", and "b/c" is looked up below it.
                if (root->GetName() != nameOrPath.substr(0, slash))
                    continue;
                if (Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1)))
                    if (t->GetGameObject()->IsActiveInHierarchy())
                        return t->GetGameObject();
                continue;
            }
            // depth-first, a parent before its children
            std::vector<GameObject*> stack{root};
            while (!stack.empty())
            {
                GameObject* go = stack.back();
                stack.pop_back();
                // An inactive or doomed object hides its whole subtree from the search.
                if (go->IsDestroyRequested() || !go->IsActiveInHierarchy())
                    continue;
                if (go->GetName() == nameOrPath)
                    return go;
                const auto& children = go->GetTransform().GetChildren();
                // Pushed in reverse, so the first child is popped and searched first.
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back((*it)->GetGameObject());
            }
        }
    }
    return nullptr;
}

void World::RequestDestroy(GameObject* object)
{
    if (!object || object->m_bDestroyRequested)
        return;
    // The whole subtree counts as gone from now on; it is freed at the end of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty())
    {
        GameObject* go = stack.back();
        stack.pop_back();
        go->m_bDestroyRequested = true;
        for (const auto& c : go->GetComponentList())
            c->m_bDestroyRequested = true;
        for (Transform* child : go->GetTransform().GetChildren())
            stack.push_back(child->GetGameObject());
    }
    // Only the top is queued; DestroyPending walks the subtree again. Marking the components above
    // keeps a later request for one of them from queuing it separately.
    m_DestroyObjects.push_back(object);
}

void World::RequestDestroy(Component* component)
{
    if (!component || component->m_bDestroyRequested)
        return;
    component->m_bDestroyRequested = true;
    m_DestroyComponents.push_back(component);
}

void World::DestroyPending()
{
    // OnDestroy may destroy more; loop until nothing is left.
    while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty())
    {
        std::vector<Component*> comps;
        // Queued components go before objects. One requested on its own before its object was is
        // thus removed from the object here and does not get OnDestroy a second time below.
        comps.swap(m_DestroyComponents);
        for (Component* c : comps)
        {
            GameObject* go = c->m_GameObject;
            if (c->m_bEnableCalled)
            {
                c->m_bEnableCalled = false;
                c->OnDisable();
            }
            if (c->m_bAwoken)
                c->OnDestroy();
            // The world's raw pointer goes first, because erasing from the object's own list below
            // gives up the component.
            m_Components.erase(std::remove(m_Components.begin(), m_Components.end(), c), m_Components.end());
            auto& list = go->m_Components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }

        std::vector<GameObject*> objects;
        objects.swap(m_DestroyObjects);
        std::vector<GameObject*> doomed;
        std::unordered_set<GameObject*> seen; // a child destroyed before its parent is listed once
        for (GameObject* top : objects)
        {
            // the whole subtree, parents first
            std::vector<GameObject*> stack{top};
            while (!stack.empty())
            {
                GameObject* go = stack.back();
                stack.pop_back();
                if (!seen.insert(go).second)
                    continue;
                doomed.push_back(go);
                for (Transform* child : go->GetTransform().GetChildren())
                    stack.push_back(child->GetGameObject());
            }
        }
        // The callbacks of all doomed objects run before any of these objects is freed, so they
        // can still reach each other.
        for (GameObject* go : doomed)
        {
            for (const auto& c : go->m_Components)
            {
                if (c->m_bEnableCalled)
                {
                    c->m_bEnableCalled = false;
                    c->OnDisable();
                }
            }
            for (const auto& c : go->m_Components)
                if (c->m_bAwoken)
                    c->OnDestroy();
        }
        // Only the tops are cut loose, since links inside a subtree vanish with it. If a child was
        // requested before its parent, it is a top too and precedes the parent in doomed, so the
        // parent is freed first; by then their link is already cut.
        for (GameObject* top : objects)
        {
            if (top->GetTransform().GetParent())
                top->GetTransform().DetachFromParent();
            else
                top->RemoveFromSceneRoots();
        }
        for (GameObject* go : doomed)
            for (const auto& c : go->m_Components)
                m_Components.erase(std::remove(m_Components.begin(), m_Components.end(), c.get()), m_Components.end());
        // children first, so no transform outlives its parent's bookkeeping
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        {
            GameObject* go = *it;
            auto found =
                std::find_if(m_Objects.begin(), m_Objects.end(), [go](const auto& p) { return p.get() == go; });
            if (found != m_Objects.end())
                m_Objects.erase(found);
        }
    }
    // scenes that were unloaded and are now empty
    for (auto it = m_Scenes.begin(); it != m_Scenes.end();)
    {
        if ((*it)->m_bUnloading && (*it)->m_Roots.empty())
            it = m_Scenes.erase(it);
        else
            ++it;
    }
}

namespace Time
{
float DeltaTime()
{
    return g_Current ? g_Current->m_DeltaTime : 0.0f;
}
float UnscaledDeltaTime()
{
    return g_Current ? g_Current->m_UnscaledDeltaTime : 0.0f;
}
float TimeScale()
{
    return g_Current ? g_Current->m_TimeScale : 1.0f;
}
// Zero pauses scaled time: the fixed steps stop, while Update still runs with a DeltaTime of 0.
void SetTimeScale(float scale)
{
    if (g_Current)
        g_Current->m_TimeScale = scale < 0.0f ? 0.0f : scale;
}
float FixedDeltaTime()
{
    // Without a world this falls back to the same 0.02 that a new World starts with.
    return g_Current ? g_Current->m_FixedDeltaTime : 0.02f;
}
float GetTime()
{
    return g_Current ? g_Current->m_Time : 0.0f;
}
float UnscaledTime()
{
    return g_Current ? g_Current->m_UnscaledTime : 0.0f;
}
int64_t FrameCount()
{
    return g_Current ? g_Current->m_FrameCount : 0;
}
} // namespace Time

} // namespace engine
