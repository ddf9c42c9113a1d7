#pragma once

#include "stage/CEffectCharaLink.h"

// The effects' view of the live characters (CChara's registry and queries). Installed at start by
// the stage's registration; the showcase and tests put their own in its place.
class CEffectCharaLinkChara : public CEffectCharaLink
{
public:
    bool Find(uint32_t uniqueId, sEffectChara& out) const override;
    bool GetNodePos(uint32_t uniqueId, int motGfxType, std::string_view nodeName, glm::vec3& out) const override;
    bool GetDamageSpherePos(uint32_t uniqueId, int idx, glm::vec3& out) const override;
    void ForEach(const std::function<void(const sEffectChara&)>& fn) const override;
    bool GetGroundPos(const glm::vec3& from, glm::vec3& out) const override;

    static CEffectCharaLinkChara& Default();
};
