#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

// What effects, ribbons and the torch-light filter read of a character, one value record per ask.
struct sEffectChara
{
    uint32_t m_UniqueId = 0;
    uint32_t m_ActionId = 0;
    int32_t m_ActFlag = 0; // action flag word (DAMAGE, DOWN, DOWNB are 64, 128, 256)
    int32_t m_PrgFlag = 0; // progress flag word (HIT, GHIT 0x3000; EXCEED 0x400000)
    bool m_bActive = false;
    bool m_bBodyDraw = false; // the body puppet is drawn
    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    glm::vec3 m_FootPos{0.0f};
    // torch-light values of the parameter record, and the ramps 0..120
    float m_TorchLightFilterMin = 0.0f, m_TorchLightFilterRange = 0.0f;
    float m_TorchLightFilterHeadMin = 0.0f, m_TorchLightFilterHeadRange = 0.0f;
    float m_TorchLightRate = 0.0f, m_TorchLightHeadRate = 0.0f;
    glm::vec3 m_TorchLightHeadPos{0.0f};
    uint32_t m_AttackSnakeUniqueId = 0;
    int m_AttackSnakeNodeIdx = 0;
};

// The seam through which this layer reaches the characters: the character layer installs its
// implementation at start (characters are built beside the effects, and tests install fakes).
// Without one, every character lookup fails, so linked effects end and no character lights.
class CEffectCharaLink
{
public:
    static constexpr int32_t ACTFLG_DAMAGE_MASK = 448; // DAMAGE | DOWN | DOWNB
    static constexpr int32_t PRGFLG_HIT_MASK = 0x3000; // HIT | GHIT
    static constexpr int32_t PRGFLG_EXCEED = 4194304;

    virtual ~CEffectCharaLink() = default;
    // The character by unique id (CChara.GetObjectFromUniqueId).
    virtual bool Find(uint32_t uniqueId, sEffectChara& out) const = 0;
    // World position of a named node of one of its puppet parts (CChara.GetNodePos).
    virtual bool GetNodePos(uint32_t uniqueId, int motGfxType, std::string_view nodeName, glm::vec3& out) const = 0;
    // World position of its damage sphere number idx (CChara.GetNodePosFromIdx).
    virtual bool GetDamageSpherePos(uint32_t uniqueId, int idx, glm::vec3& out) const = 0;
    // Every character of the registry, in registry order.
    virtual void ForEach(const std::function<void(const sEffectChara&)>& fn) const = 0;
    // The ground below a point, straight down (CChara._GetGroundPosAndNormal); false: none found.
    virtual bool GetGroundPos(const glm::vec3& from, glm::vec3& out) const
    {
        (void)from;
        (void)out;
        return false;
    }

    static CEffectCharaLink* Get() { return ms_Link; }
    static void Install(CEffectCharaLink* link) { ms_Link = link; }

private:
    static inline CEffectCharaLink* ms_Link = nullptr;
};
