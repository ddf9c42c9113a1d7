#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Scene;
class World;

// A named object in a scene: an active flag, a layer, a transform and components.
// Objects are owned by the world; destroying one takes effect at the end of the frame.
class GameObject : public Object
{
public:
    // A new root object in the given scene (the world's active scene by default).
    static GameObject* Create(std::string name, Scene* scene = nullptr);
    // A new object under a parent, in the parent's scene.
    static GameObject* Create(std::string name, Transform* parent);
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // First active object by name, or by a path "root/child/..." from a root, in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    // A copy of a live object tree (components that can be copied are copied).
    static GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer & 31; }
    bool IsActiveSelf() const { return m_bActiveSelf; }
    bool IsActiveInHierarchy() const { return m_bActiveInHierarchy; }
    void SetActive(bool active);
    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Transform* transform() { return &m_Transform; }
    Scene* GetScene() const { return m_Scene; }
    World* GetWorld() const { return m_World; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components)
            if (!c->IsDestroyRequested())
                if (T* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_Components)
            if (!c->IsDestroyRequested())
                if (T* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_bActiveInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_Transform.GetChildren())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetComponentList() const { return m_Components; }

    // Index among the roots of its scene (-1 for a child).
    int GetRootIndex() const;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name, World* world, Scene* scene);

    void RefreshActiveInHierarchy();
    void WakeComponent(Component* c);
    void RemoveFromSceneRoots();
    void AddToSceneRoots();
    void MoveToScene(Scene* scene);

    std::string m_Name;
    World* m_World;
    Scene* m_Scene;
    Transform m_Transform;
    int m_Layer = 0;
    bool m_bActiveSelf = true;
    bool m_bActiveInHierarchy = true;
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <class T>
T* Component::GetComponent() const
{
    return m_GameObject ? m_GameObject->GetComponent<T>() : nullptr;
}

} // namespace engine
