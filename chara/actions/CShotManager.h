#pragma once

#include "chara/CChara.h"
#include "core/data/CEquipData.h"
#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CShotInstance;
namespace engine
{
class GameObject;
class Transform;
} // namespace engine

// The projectile manager of the manager scene: it makes every projectile from its kind's template,
// keeps the live ones in firing order (the character passes and the searches walk them so), clears
// them in groups and finds decoys. Creation is immediate; the caller may change the returned
// projectile's fields before its first frame.
class CShotManager : public engine::Component
{
public:
    using ELEMENT = CEquipData::eELEMENT;
    using ADDEFF = CEquipData::eADDEFF;
    using HAND = CChara::eWEAPONHANDTYPE;

    // Fifteen families take five values each: base, fire, ice, electric, shine.
    enum eTYPE : int
    {
        BULLET = 0,
        BULLET_FIRE,
        BULLET_ICE,
        BULLET_FIRE_ELEC,
        BULLET_FIRE_SHINE,
        INDUCTOR = 5,
        INDUCTOR_FIRE,
        INDUCTOR_ICE,
        INDUCTOR_ELEC,
        INDUCTOR_SHINE,
        SHOTGUN = 10,
        SHOTGUN_FIRE,
        SHOTGUN_ICE,
        SHOTGUN_ELEC,
        SHOTGUN_SHINE,
        RAY = 15,
        RAY_FIRE,
        RAY_ICE,
        RAY_ELEC,
        RAY_SHINE,
        MECH = 20,
        MECH_FIRE,
        MECH_ICE,
        MECH_ELEC,
        MECH_SHINE,
        BREATH = 25,
        BREATH_FIRE,
        BREATH_ICE,
        BREATH_ELEC,
        BREATH_SHINE,
        MINE = 30,
        MINE_FIRE,
        MINE_ICE,
        MINE_ELEC,
        MINE_SHINE,
        GRENADE = 35,
        GRENADE_FIRE,
        GRENADE_ICE,
        GRENADE_ELEC,
        GRENADE_SHINE,
        BUBBLE = 40,
        BUBBLE_FIRE,
        BUBBLE_ICE,
        BUBBLE_ELEC,
        BUBBLE_SHINE,
        RICOCHET = 45,
        RICOCHET_FIRE,
        RICOCHET_ICE,
        RICOCHET_ELEC,
        RICOCHET_SHINE,
        CHARGE = 50,
        CHARGE_FIRE,
        CHARGE_ICE,
        CHARGE_ELEC,
        CHARGE_SHINE,
        CHARGERAY = 55,
        CHARGERAY_FIRE,
        CHARGERAY_ICE,
        CHARGERAY_ELEC,
        CHARGERAY_SHINE,
        RICOCHETRAY = 60,
        RICOCHETRAY_FIRE,
        RICOCHETRAY_ICE,
        RICOCHETRAY_ELEC,
        RICOCHETRAY_SHINE,
        INDUCTORRAY = 65,
        INDUCTORRAY_FIRE,
        INDUCTORRAY_ICE,
        INDUCTORRAY_ELEC,
        INDUCTORRAY_SHINE,
        ARROW = 70,
        LAVE = 71,
        DECOY = 72,
        GEYSER = 73,
        ENEMY011_WEAPON = 74,
        PARAMUPARROW = 75,
        CHARGERAY_LONG = 76,
        CHARGERAY_LONG_FIRE,
        CHARGERAY_LONG_ICE,
        CHARGERAY_LONG_ELEC,
        CHARGERAY_LONG_SHINE,
        SONIC = 81,
        SHURIKEN1 = 82,
        SHURIKEN2,
        SHURIKEN3,
        SHURIKEN4,
        NUM = 86,
    };
    static bool IsBubble(int type) { return type == BUBBLE; }

    // The cached instance or null; never searches.
    static CShotManager* GetInstance() { return ms_Instance; }
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override;
    void OnDestroy() override;

    // The template of a kind (with its element variant when bElement): null outside the table,
    // logged; an empty name when the slot holds none.
    static const std::string* GetTemplateName(int type, int element, bool bElement);

    // ---- creation; each returns the live projectile or null when none could be made
    static CShotInstance* Create(CChara* chara, ELEMENT element, ADDEFF addeff, eTYPE type, const glm::vec3& pos,
                                 const glm::quat& rot, bool bElement);
    static CShotInstance* CreateBREATH(CChara* chara, HAND hand, const glm::vec3& offset, const glm::vec3& spd,
                                       float moveAngle, float powRate, float atkDir, unsigned int attackId,
                                       int refCount);
    static CShotInstance* CreateBREATH(CChara* chara, ELEMENT element, HAND hand, const glm::vec3& offset,
                                       const glm::vec3& spd, float zDir, float powRate, float atkDir,
                                       unsigned int attackId, int refCount);
    static CShotInstance* CreateBREATH(int no, engine::GameObject* obj, ELEMENT element, ADDEFF addeff, eTYPE type,
                                       const glm::vec3& offset, const glm::vec3& spd, float zDir, float powRate,
                                       float atkDir, unsigned int attackId, int refCount);
    static CShotInstance* CreateLave(int no, engine::GameObject* obj, const glm::vec3& offset, const glm::vec3& spd,
                                     float zDir, float powRate, float atkDir, unsigned int attackId, int refCount);
    static CShotInstance* CreateCharge(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                       const glm::vec3& spd, float moveAngle);
    static CShotInstance* CreateChargeRay(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                          const glm::vec3& pos, float moveAngle, bool bSePos, float radiusScale,
                                          float lengthScale, bool bLongTime);
    static CShotInstance* CreateInductor(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                         const glm::vec3& pos, float moveAngle, float spd);
    static CShotInstance* CreateInductorMech(CChara* chara, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                             float moveAngle, float maxSpd);
    static CShotInstance* CreateRay(CChara* chara, HAND hand, const glm::vec3& pos, float moveAngle,
                                    float atkPowRate, float atkAngle);
    static CShotInstance* CreateBUBBLE(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                       const glm::vec3& pos, float moveAngle, float atkPowRate, float atkAngle);
    static CShotInstance* CreateDecoy(CChara* chara, HAND hand, const glm::vec3& pos);
    static CShotInstance* CreateMine(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                     float time);
    static CShotInstance* CreateFMine(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                      const glm::vec3& spd, const glm::vec3& acc, float time);
    static CShotInstance* CreateGrenade(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                        const glm::vec3& pos, const glm::vec3& spd, bool bLandingArea);
    static CShotInstance* CreateGrenadePhysic(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                              const glm::vec3& pos, bool bAddForce);
    static CShotInstance* CreateRicochet(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                         const glm::vec3& pos, float spd);
    static CShotInstance* CreateRicochetRay(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                            const glm::vec3& pos, float spd);
    static CShotInstance* CreateGeyser(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                       const glm::vec3& pos, bool bRotGround);
    static CShotInstance* CreateSonic(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                      float moveAngle);
    static CShotInstance* CreateEnemy011_Weapon(CChara* chara, HAND hand, ELEMENT element, ADDEFF addeff,
                                                const glm::vec3& pos, const glm::vec3& spd, float angle);
    static CShotInstance* CreateShuriken(CChara* chara, HAND hand, int shurikenType, ELEMENT element, ADDEFF addeff,
                                         const glm::vec3& pos);
    // Invisible attacks on an empty object of their own; they count no attack.
    static CShotInstance* CreateSphereShot(CChara* chara, HAND hand, const glm::vec3& pos, float radius, int atkflag,
                                           float powRate, float atkDir, float atkAngle, unsigned int attackId,
                                           int refCount, float time);
    static CShotInstance* CreateLineShot(CChara* chara, HAND hand, const glm::vec3& startPos, const glm::vec3& endPos,
                                         int atkflag, float powRate, float atkDir, float atkAngle,
                                         unsigned int attackId, int refCount, float time);

    // ---- removal (deferred to the frame's end) and queries
    static void Clear();
    static void ClearFromTargetCharaUniqueId(unsigned int uniqueId);
    static void ClearCharaUniqueIdInstance(unsigned int uniqueId);
    static void ClearTypeRangeAndCharaUniqueIdInstance(eTYPE startType, eTYPE endType, unsigned int uniqueId);
    static int GetMoveTypeNum(int moveType);
    // The nearest decoy of another side than ignoreNo within dist of trans and within angle degrees
    // of its X axis (0: any direction); result gets that angle. Null when none.
    static CShotInstance* GetNearDecoyFromDistRange(int ignoreNo, const engine::Transform& trans, float dist,
                                                    float angle, float& result);

    // Live projectiles in firing order; an instance enters on Awake and leaves on destruction,
    // through these two.
    std::vector<CShotInstance*> m_InstanceList;
    void AddInstance(CShotInstance* s);
    void RemoveInstance(CShotInstance* s);
    std::vector<CShotInstance*> m_DecoyPassScratch; // the projectile pass's decoys, kept for its capacity
    std::array<std::string, NUM> m_ShotBaseTemplate;
    float m_GeyserGenerateTime = 6.0f;
    float m_GeyserGenerateOffsetX = 2.0f;

private:
    // The decoys of the live list in its order, gathered again by the first search after the list
    // changed: every projectile searches each frame, and a decoy has its move type from the moment
    // it is made, before any search.
    const std::vector<CShotInstance*>& Decoys();
    std::vector<CShotInstance*> m_DecoyList;
    bool m_bDecoyListStale = true;

    static CShotManager* ms_Instance;
};
