/*
 * Creates, copies and destroys objects and drives the Awake, OnEnable and OnDisable calls of their
 * components. Creation and lookup go through World::Current(), destruction through the world the
 * object belongs to. A new component reaches WakeComponent at once, or is handed to the world with
 * DeferAwake while a batch is open. Activity runs down the tree: an object counts as active when
 * its own flag and its parent's hierarchy flag are both set. The flags m_bAwoken and
 * m_bEnableCalled keep WakeComponent from repeating Awake and let the code here pair OnEnable with
 * OnDisable.
 */
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

GameObject::GameObject(std::string name, World* world, Scene* scene)
    : m_Name(std::move(name)), m_World(world), m_Scene(scene), m_Transform(this)
{}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene)
{
    World* world = World::Current();
    if (!world)
    {
        Log::Error("GameObject::Create: no world");
        return nullptr;
    }
    return world->NewObject(std::move(name), scene);
}

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    GameObject* go = Create(std::move(name), parent ? parent->GetGameObject()->GetScene() : nullptr);
    if (go && parent)
        go->GetTransform().SetParent(parent, false);
    return go;
}

void GameObject::Destroy(GameObject* object)
{
    if (object && object->m_World)
        object->m_World->RequestDestroy(object);
}

void GameObject::Destroy(Component* component)
{
    if (component && component->m_GameObject)
        component->m_GameObject->m_World->RequestDestroy(component);
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    World* world = World::Current();
    return world ? world->FindGameObject(nameOrPath) : nullptr;
}

// Copies depth first: the object's own values and components, then its children under the new
// transform. Only the root of the copy may use scene; below it parent is set, so each child takes
// the parent's scene.
static GameObject* CopyTree(const GameObject& source, Transform* parent, Scene* scene)
{
    GameObject* go =
        parent ? GameObject::Create(source.GetName(), parent) : GameObject::Create(source.GetName(), scene);
    go->SetLayer(source.GetLayer());
    Transform& t = go->GetTransform();
    t.SetLocalPosition(source.GetTransform().GetLocalPosition());
    t.SetLocalRotation(source.GetTransform().GetLocalRotation());
    t.SetLocalScale(source.GetTransform().GetLocalScale());
    for (const auto& c : source.GetComponentList())
    {
        if (c->IsDestroyRequested())
            continue;
        if (auto copy = c->Clone())
            go->AddComponent(std::move(copy));
        else
            Log::Warning("Instantiate: a component of " + source.GetName() + " cannot be copied");
    }
    for (Transform* child : source.GetTransform().GetChildren())
        CopyTree(*child->GetGameObject(), &t, scene);
    go->SetActive(source.IsActiveSelf());
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& source, Transform* parent)
{
    World* world = World::Current();
    if (!world)
        return nullptr;
    // The batch makes AddComponent defer its wake-ups, so it runs no Awake while the tree is still
    // half copied.
    world->BeginBatch();
    GameObject* go = CopyTree(source, parent, parent ? nullptr : world->GetActiveScene());
    world->EndBatch();
    return go;
}

void GameObject::WakeComponent(Component* c)
{
    if (!m_bActiveInHierarchy || c->IsDestroyRequested())
        return;
    if (!c->m_bAwoken)
    {
        // Set before the call, so that a nested WakeComponent from inside Awake does not run Awake
        // again.
        c->m_bAwoken = true;
        c->Awake();
    }
    // Tested after Awake because Awake may have disabled the component or asked for its
    // destruction.
    if (c->m_bEnabled && !c->m_bEnableCalled && !c->IsDestroyRequested())
    {
        c->m_bEnableCalled = true;
        c->OnEnable();
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    if (!component)
        return nullptr;
    Component* c = component.get();
    // The owner must be set before registering and waking, since Awake may call GetTransform() or
    // GetComponent().
    c->m_GameObject = this;
    m_Components.push_back(std::move(component));
    m_World->RegisterComponent(c);
    if (m_World->InBatch())
        m_World->DeferAwake(c);
    else
        WakeComponent(c);
    return c;
}

void GameObject::SetActive(bool active)
{
    if (m_bActiveSelf == active)
        return;
    m_bActiveSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_Transform.GetParent();
    const bool now = m_bActiveSelf && (!parent || parent->GetGameObject()->m_bActiveInHierarchy);
    if (now != m_bActiveInHierarchy)
    {
        m_bActiveInHierarchy = now;
        // Inside a batch an activation only records the flag and wakes nothing here; a
        // deactivation still sends OnDisable at once.
        if (!m_World->InBatch() || !now)
        {
            // The count is fixed first: a component added by a callback is left to AddComponent.
            // Indexing instead of iterators survives the vector growing, and the second bound
            // covers it shrinking.
            const size_t count = m_Components.size();
            for (size_t i = 0; i < count && i < m_Components.size(); ++i)
            {
                Component* c = m_Components[i].get();
                if (now)
                    WakeComponent(c);
                else if (c->m_bEnableCalled)
                {
                    c->m_bEnableCalled = false;
                    c->OnDisable();
                }
            }
        }
    }
    for (Transform* child : m_Transform.GetChildren())
        child->GetGameObject()->RefreshActiveInHierarchy();
}

int GameObject::GetRootIndex() const
{
    if (m_Transform.GetParent() || !m_Scene)
        return -1;
    const auto& roots = m_Scene->m_Roots;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void GameObject::RemoveFromSceneRoots()
{
    if (!m_Scene)
        return;
    auto& roots = m_Scene->m_Roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

void GameObject::AddToSceneRoots()
{
    if (m_Scene)
        m_Scene->m_Roots.push_back(this);
}

// Changes only the scene pointers of the whole subtree; the root lists are the caller's job, as in
// Transform::SetParent.
void GameObject::MoveToScene(Scene* scene)
{
    m_Scene = scene;
    for (Transform* child : m_Transform.GetChildren())
        child->GetGameObject()->MoveToScene(scene);
}

// Component members that need the object.
Transform* Component::GetTransform() const
{
    return m_GameObject ? &m_GameObject->GetTransform() : nullptr;
}

bool Component::IsActiveAndEnabled() const
{
    return m_bEnabled && m_GameObject && m_GameObject->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_bEnabled == enabled)
        return;
    // On an inactive or not yet awoken component only the flag changes; WakeComponent reads it
    // later and sends OnEnable then.
    m_bEnabled = enabled;
    if (!m_GameObject || !m_GameObject->IsActiveInHierarchy() || !m_bAwoken)
        return;
    if (enabled && !m_bEnableCalled)
    {
        m_bEnableCalled = true;
        OnEnable();
    }
    else if (!enabled && m_bEnableCalled)
    {
        m_bEnableCalled = false;
        OnDisable();
    }
}

} // namespace engine
