#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <initializer_list>

// Shared content names a few component types of the layers above a folder (the loading indicator in
// the system canvas, the tap effect's marker, the scene loader of the first scene). A folder's tests
// register them as empty components, so that content loads without linking those layers.
class StandInComponent : public engine::Component
{
};

inline void RegisterStandIns(std::initializer_list<const char*> typeNames)
{
    for (const char* name : typeNames)
        if (!engine::ComponentRegistry::IsRegistered(name))
            engine::ComponentRegistry::Register<StandInComponent>(name);
}
