#pragma once

#include "engine/scene/Component.h"

#include <string>

// A scene object with prepared clips (a door, a machine) that event scripts play by name. Its clips
// are those of the clip player on the same object.
class CAnimObject : public engine::Cloneable<CAnimObject>
{
public:
    // Plays clip animName; false (logged) when the object has no clip player or no such clip.
    bool PlayAnim(const std::string& animName);
};

class CAnimObjectHelper
{
public:
    // The component on the first active object named objName, or null.
    static CAnimObject* GetAnimObject(const std::string& objName);
    // PlayAnim on that object; nothing when it is missing or has no CAnimObject.
    static void PlayAnim(const std::string& objName, const std::string& animName);
};
