#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A crystal that a strong enough exceed unit breaks: while the pad-controlled character stands
// in its trigger it shows the DESTROY hint and marks the character's touched box; X then starts
// the character's crystal break, or tells the player the unit is too weak.
class CFieldCrystalBreakBox : public engine::Cloneable<CFieldCrystalBreakBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    // What the box does with the character in its trigger, set by the character layer.
    static inline void (*ms_OnStay)(CFieldCrystalBreakBox& box, engine::Collider* other) = nullptr;
    static inline void (*ms_OnExit)(CFieldCrystalBreakBox& box, engine::Collider* other) = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Broken for good: the crystal goes and the trigger stops answering.
    void Break();
    // The first live box with that id; null for none.
    static CFieldCrystalBreakBox* Find(int id);
    // The message when the unit is too weak.
    static constexpr const char* WEAK_MESSAGE = "The exceed unit is not strong enough to break this crystal.";

    int m_Id = 0;
    int m_ExceedLv = 0; // the saved exceed level the break needs
    bool m_bBroken = false;

private:
    static inline std::vector<CFieldCrystalBreakBox*> ms_All;
};
