#pragma once

#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <memory>

namespace engine
{

class GameObject;
class Transform;
class Collider;
struct Collision;
struct CameraRenderContext; // defined by the render module

// Behaviour attached to a game object. The world calls the callbacks in a fixed order each frame;
// between types the order is the place the world's order table gives the type (World::SetOrderTable),
// within a place the order of creation.
class Component : public Object
{
public:
    Component() = default;
    Component(const Component& other) : Object(other), m_bEnabled(other.m_bEnabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* GetGameObject() const { return m_GameObject; }
    Transform* GetTransform() const;
    template <class T>
    T* GetComponent() const;

    // A disabled component keeps its object visible but gets no update callbacks.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called once per camera that draws the object's layer.
    virtual void OnRenderObject(const CameraRenderContext&) {}
    // Physics reports, in the fixed step.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}

    // A copy for a template instance; components that cannot be copied return null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    uint64_t GetCreationIndex() const { return m_CreationIndex; }
    int GetOrderPlace() const { return m_OrderPlace; }

private:
    friend class GameObject;
    friend class World;
    GameObject* m_GameObject = nullptr;
    bool m_bEnabled = true;
    bool m_bAwoken = false;
    bool m_bStarted = false;
    bool m_bEnableCalled = false; // OnEnable ran without a matching OnDisable
    uint8_t m_FramePhase = 0xFF;  // the world's phase for its callbacks, asked once (0xFF: not yet)
    int m_OrderPlace = 0;         // the order table's place for the type, asked once when registered
    uint64_t m_CreationIndex = 0;
};

// Gives a component a Clone() that copies it with its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
