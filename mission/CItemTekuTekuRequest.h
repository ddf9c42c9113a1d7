#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The hidden collectible's marker in a field: places the collectible unless this field's one has
// been found (or mission 1 has never been cleared while it runs), then goes either way.
class CItemTekuTekuRequest : public engine::Cloneable<CItemTekuTekuRequest>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Start() override;
    // The saved flag of a field index; NONE for an index outside the flags (a field missing from
    // the table, or past the last), whose flag would be some other saved flag.
    static int FlagOf(int fieldIdx);
};
