#pragma once

#include "engine/scene/Component.h"
#include "mission/CAttentionEmitter.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// A caution label near a hazard (a draining floating floor, a crystal wall, the border), shown once
// at the point itself as it comes into view near the player.
class CFieldAttentionObject : public engine::Component
{
public:
    enum eTYPE : int
    {
        FLOATCOLLDAMAGE = 0,
        CRYSTALWALL = 1,
        BORDER = 2,
    };

    // "m_Type": the label's kind.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
    // The string of a type's label; NONE_US for a type with none.
    static int CaptionId(int type);

    int m_Type = FLOATCOLLDAMAGE;

    const CAttentionEmitter* GetEmitter() const { return m_Emitter.get(); }
    void Start() override;
    void Update() override;

private:
    std::unique_ptr<CAttentionEmitter> m_Emitter;
};
