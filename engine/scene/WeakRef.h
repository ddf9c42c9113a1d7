#pragma once

#include <memory>

namespace engine
{

// Shared flag that outlives an object, so references can tell it has been destroyed.
struct LifeToken
{
    bool m_bAlive = true;
};

// Base of everything that can be destroyed at the end of a frame (objects and components).
class Object
{
public:
    Object() : m_Life(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : m_Life(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_Life->m_bAlive = false; }

    const std::shared_ptr<LifeToken>& GetLifeToken() const { return m_Life; }
    bool IsAlive() const { return m_Life->m_bAlive; }
    // True once destruction has been requested; the object still lives until the frame ends.
    bool IsDestroyRequested() const { return m_bDestroyRequested; }

protected:
    friend class World;
    bool m_bDestroyRequested = false;

private:
    std::shared_ptr<LifeToken> m_Life;
};

// A reference that tests empty once its target has been destroyed. Hold game objects and
// components through this, never through a raw pointer kept across frames.
template <class T>
class WeakRef
{
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* ptr) : m_Ptr(ptr), m_Token(ptr ? ptr->GetLifeToken() : nullptr) {}
    template <class U>
    WeakRef(const WeakRef<U>& other) : m_Ptr(other.Get()), m_Token(m_Ptr ? m_Ptr->GetLifeToken() : nullptr)
    {}

    T* Get() const { return (m_Token && m_Token->m_bAlive) ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset()
    {
        m_Ptr = nullptr;
        m_Token.reset();
    }

private:
    T* m_Ptr = nullptr;
    std::shared_ptr<LifeToken> m_Token;
};

} // namespace engine
