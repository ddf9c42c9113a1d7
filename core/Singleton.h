#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

#include <string>
#include <typeinfo>

namespace lib
{

// The readable name of a type, for log lines.
std::string TypeName(const std::type_info& type);

// Base of every manager, indicator and menu: one component of T in the loaded scenes, found on
// first use and cached. A destroyed instance counts as empty, so the next use searches again.
template <class T>
class Singleton : public engine::Component
{
public:
    static T* Instance()
    {
        T* instance = ms_Instance.Get();
        if (!instance)
        {
            if (engine::World* world = engine::World::Current())
                instance = world->FindObjectOfType<T>();
            ms_Instance = instance;
            if (!instance)
                engine::Log::Error(TypeName(typeid(T)) + "はシーンに含まれて居ません");
        }
        return instance;
    }

    // The cached instance only, without a search.
    static T* GetInstance() { return ms_Instance.Get(); }

protected:
    // Subclasses call this when their object is destroyed.
    void ClearInstance()
    {
        if (ms_Instance.Get() == static_cast<T*>(this))
            ms_Instance.Reset();
    }

    static inline engine::WeakRef<T> ms_Instance;
};

} // namespace lib
