#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class CChara;

// Marks its object's collider as a floating floor: characters stand on it apart from the plain
// field (and the player may drop through it), shots and the camera tell it apart too. It joins the
// scene manager's list when created and leaves it when destroyed.
class CFieldFloatColl : public engine::Cloneable<CFieldFloatColl>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    void Awake() override;
    void OnDestroy() override;

    // Sets m_Chara to the character component of parent, or none; the character layer installs it
    // (this layer cannot see characters).
    static inline void (*ms_FindChara)(CFieldFloatColl& floor, engine::GameObject* parent) = nullptr;
    // Tells the characters to forget this floor as theirs; set by the character layer while its
    // manager lives.
    static inline void (*ms_ForgetFloor)(const engine::GameObject* floor) = nullptr;

    // The character that carries this floor, or none.
    engine::WeakRef<CChara> m_Chara;
    int m_Data0 = 0;
    // The camera's height offset while the followed character stands here; 0: none.
    float m_CameraOffsetY = 0.0f;
    bool m_AbsorbDamage = false;
    // Enemies (side 1) pass through it.
    bool m_bCharaColl = false;
};
