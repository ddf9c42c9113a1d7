#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Texture;
} // namespace engine
class CEffectInstance;

// The effects: one template per effect id and the shared textures, in the manager scene
// "effectmanager". Create places a copy of a template in the world with a CEffectInstance that
// ends it; the bulk operations act on the live instances of one character.
class CEffectManager : public engine::Cloneable<CEffectManager, lib::Singleton<CEffectManager>>
{
public:
    enum eTEXID : int
    {
        LOCUS_NORMAL = 0,
        LOCUS_FIRE = 1,
        LOCUS_ICE = 2,
        LOCUS_ELEC = 3,
        LOCUS_DARK = 4,
        SNAKE = 5,
        THUNDER = 6,
        CHARATONECURVE = 7,
        TEXID_NUM = 8,
    };
    enum eEFTID : int
    {
        NONE = -1,
        HIT_SLASH1 = 0,
        HIT_BLOW1 = 1,
        HIT_SHOT1 = 2,
        HIT_SLASH_DEMO = 3,
        HIT_CLAW = 4,
        HIT_BITE = 5,
        HIT_CRITICAL = 6,
        HIT_OFFSET = 7,
        HIT_BREAK = 8,
        EXPLOSION_S = 9,
        EXPLOSION_B = 10,
        CONVERGE = 11,
        PARTSDESTROY = 12,
        CHARGEEND = 13,
        EXCEEDSTART = 14,
        EXCEEDEND = 15,
        EXCEED_BLADE = 16,
        EXCEED_THRUST = 17,
        EXCEED2_BLADE = 18,
        EXCEED2_THRUST = 19,
        HOWLING = 20,
        BOOST = 21,
        EXCEEDATTACK1 = 27,
        EXCEED_ATK2_0 = 28,
        EXCEED_ATK2_1 = 29,
        EXCEED_ATK3 = 30,
        EXCEEDDESTROY = 31,
        BURN = 32,
        FREEZE = 33,
        PARALYSIS = 34,
        POISON = 35,
        DEATH = 36,
        BLINDNESS = 37,
        SLEEP = 38,
        CONF = 39,
        VAMPIRE = 40,
        STATUSUP = 41,
        STATUSDOWN = 42,
        SMOKE_FOOT = 43,
        SMOKE_JUMP = 44,
        SMOKE_TAKEON = 45,
        SMOKE_DOWN = 46,
        SMOKE_SKILL = 47,
        SMOKE_BOSS = 48,
        GROUND_BREAK = 49,
        LVUP = 67,
        SKILLGET = 68,
        MAPOBJCRYSTALFRAGMAENT = 75,
        MUZUL_NORMAL = 76,
        MUZUL_FIRE = 77,
        MUZUL_ICE = 78,
        MUZUL_ELEC = 79,
        MUZUL_SHINE = 80,
        SHOTGUN = 91,
        SHOTGUN_FIRE = 92,
        SHOTGUN_ICE = 93,
        SHOTGUN_ELEC = 94,
        SHOTGUN_SHINE = 95,
        BULLET = 151,
        EXCEEDENERGY = 152,
        EXCEEDIDLE = 153,
        TEKUTEKU = 154,
        BOSS3_STARTUP = 155,
        BOSS3_ATTACK = 156,
        BOSS3_THUNDER = 157,
        BOSS3_RECOVER = 158,
        BOSS3_BODY = 159,
        GEYSER = 160,
        BOSS6_STARTUP = 161,
        BOSS5_ATTACK = 162,
        BOSS5_SMOKE = 163,
        BOSS5_FACE = 164,
        BOSS9_LASER = 165,
        BOSS9_STARTUP = 166,
        ENEMY8_ATTACK = 167,
        CIRCLEWIND = 168,
        UI_WEAPON_MAKE = 169,
        UI_WEAPON_UP = 170,
        EXCEED_BLADE2 = 171,
        TEKUTEKU_HIDE = 172,
        LASERSITE = 173,
        NUM = 174,
    };

    float m_SnakeMaxLenght = 12.0f;
    float m_ThunderLineWidth = 0.025f;
    float m_BreathEmitFrame = 4.0f;
    // Template name per effect id (content "templates/<name>.json"); empty: no effect.
    std::array<std::string, NUM> m_Template;
    // Names of effects without a template already reported.
    std::set<std::string> m_MissingWarned;
    std::array<std::shared_ptr<engine::Texture>, TEXID_NUM> m_Texture;

    // The enum name of an id, or its number when it has none.
    static std::string GetEftIdName(int id);

    static CEffectInstance* Create(int id, const glm::vec3& pos, const glm::quat& rot);
    static CEffectInstance* Create(int id, const std::string& templateName, const glm::vec3& pos, const glm::quat& rot);
    // An effect no one keeps (a hit spark): its ended copy goes back to the pool of its id.
    static void CreateBurst(int id, const glm::vec3& pos, const glm::quat& rot);
    // An instance that has ended: a burst is parked in the pool of its effect id for the next
    // Create of that id when its tree can be made new in place and it is still the manager's child; any
    // other is destroyed (someone may hold it, and must see it gone).
    static void Release(CEffectInstance* inst);
    // Parked copies of one effect id (tests and the benchmark).
    static int PooledCount(int id);
    static void Clear();
    static void ClearCharaUniqueIdInstance(uint32_t uniqueId);
    static void ClearCharaUniqueIdInstance(int id, uint32_t uniqueId, bool bForce);
    static void SetParticleLoopAllCharaUniqueIdInstance(int id, uint32_t uniqueId, bool bLoop);
    static void SetParticleLoopAllCharaUniqueIdInstanceFromIdRange(int startId, int endId, uint32_t uniqueId,
                                                                   bool bLoop);
    static void SetOnTriggerAllCharaUniqueIdInstance(int id, uint32_t uniqueId);

    // Element id of the texture array; null for an id out of range, an empty slot or no manager.
    static std::shared_ptr<engine::Texture> GetTexture(eTEXID id);
    static std::shared_ptr<engine::Texture> GetTexture(int id) { return GetTexture(static_cast<eTEXID>(id)); }
    // Template name in slot id; null for an empty slot (the developer menu lists these).
    const char* GetEffectPrefbName(int id) const;

    // Scene fields: "m_Texture" (up to eight content names, null or "" for none), "m_Template"
    // (an object from slot number to template name), "m_SnakeMaxLenght", "m_ThunderLineWidth",
    // "m_BreathEmitFrame". A texture that does not load is logged and left empty.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }

private:
    // Most effects are short bursts made again and again (a hit spark per absorbed shot): an
    // ended copy waits, inactive, for the next Create of its id instead of a new copy of the
    // template being built. A few thousand copies at most wait per id; the rest are destroyed.
    engine::GameObject* TakePooled(int id);
    static bool Reusable(const engine::GameObject& go, bool bRoot);
    static void Restart(engine::GameObject& go);
    std::array<std::vector<engine::WeakRef<engine::GameObject>>, NUM> m_Pool;
};
