#pragma once

#include "chara/CChara.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The test field's rideable character: it walks on a scripted pad from its spawn point to a point
// m_RouteLength along world x and back, resting m_RestTicks at each end, and carries whoever stands
// on a floating floor it carries (a child with CFieldFloatColl) by its own moves.
class CChara_FieldCarrier : public CChara
{
public:
    CChara_FieldCarrier() = default;
    CChara_FieldCarrier(const CChara_FieldCarrier&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_FieldCarrier>(*this); }
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    void UpdateActionScripteCallback() override;
    void PostProc2Callback() override;
    void UpdateMoveCallback(const glm::vec3& add) override;

    // Whether c stands on a floor this character carries.
    bool IsRider(const CChara& c) const;

    float m_RouteLength = 6.0f;
    float m_RestTicks = 90.0f;
    float m_RestTime = 0.0f;
    bool m_bRouteSet = false;
    bool m_bOutward = false;
    glm::vec3 m_RouteStart{0.0f};
};
