#pragma once

#include "chara/CChara.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

// The character whose body a physics report names, or none: what the field volumes answer.
inline CChara* CharaOfCollider(const engine::Collider* other)
{
    return other && other->GetGameObject() ? other->GetGameObject()->GetComponent<CChara>() : nullptr;
}
