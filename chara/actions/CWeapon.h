#pragma once

#include "chara/CChara.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

class CMotGfx2;
namespace engine
{
class Transform;
}

// The component on a weapon model's object. It is switched off at creation: the character core
// drives every operation through its weapon wrappers. The base sets up the weapon kind and the
// magazine and swings the chain hanging from the model; the kinds override the rest.
class CWeapon : public engine::Cloneable<CWeapon>
{
public:
    using HAND = CChara::eWEAPONHANDTYPE;

    enum class eMOTIONTYPE : int
    {
        NORMAL = 0,
        BULLET = 1,
        GUNRAPID = 2,
        NONEDIR = 3,
        SNIPE = 4,
        PILE = 5,
    };

    static constexpr int CHAIN_LINK_MAX = 9;

    engine::WeakRef<CMotGfx2> m_MotGfx;
    int m_WeaponType = 0; // CEquipParamData::eWEAPONTYPE
    int m_ChainNum = 0;   // nodes of chain 0, root included; 0 without a chain
    std::array<std::string, CHAIN_LINK_MAX> chainCubeNameArray0, chainCubeNameArray1, chainCubeNameArray2;
    std::array<std::string, CHAIN_LINK_MAX> chainNameArray0, chainNameArray1, chainNameArray2;

    CWeapon();
    CWeapon(const CWeapon&) = default;

    void Awake() override;

    virtual void Setup(int slot, HAND weaponHandType, CChara* chara);
    virtual void UpdateWeapon() {}
    virtual void SetFlag(CChara*, HAND, float /*atkStart*/, float /*atkEnd*/) {}
    virtual void SetFlagNext(CChara*, HAND, float /*atkStart*/, float /*atkEnd*/) {}
    virtual bool Fire(CChara*, HAND, const glm::vec3& /*pos*/, int /*mode*/) { return true; }
    virtual eMOTIONTYPE GetMotionType() const { return eMOTIONTYPE::NORMAL; }
    virtual float WeaponCalcAddAtkPowRateCalcAddAttackRate(CChara*) { return 0.0f; }
    virtual void Reset() {}
    virtual void SetLocusDraw(bool) {}

    // The magazine of that slot and hand from the row named like the model: its size and reload
    // length with bInitMax, full and not reloading with bInitBullet. Hand NONE changes nothing.
    void SetupBullet(int slot, HAND weaponHandType, CChara* chara, bool bInitMax, bool bInitBullet) const;
    // A node's world position after the model's last matrix update; the weapon's own position
    // (logged) when the model has no such node.
    glm::vec3 GetNodePos(std::string_view name) const;
    // Entry idx of the node or cube names of chain no (0 to 2); null outside the tables.
    const char* GetChainNodeName(int no, int idx) const;
    const char* GetChainCubeName(int no, int idx) const;

    // The chain: held at the weapon on a placement (bInit) and let go after; moved with the
    // character's settling; the root cube pinned to its node each step; the links pushed by the
    // wind and written back into the model late in the frame.
    void PhysicsInit(bool bInit);
    void AddPhysicsPos(const glm::vec3& addPos);
    void UpdateChainCube();
    void UpdateChainMotGfx();

    // The puppet on this object (a copied component may still point at its template's).
    CMotGfx2* MotGfx() const;
    engine::Transform* FindChainCube(int idx) const;

private:
    const std::array<std::string, CHAIN_LINK_MAX>* NodeNames(int no) const;
    const std::array<std::string, CHAIN_LINK_MAX>* CubeNames(int no) const;
};

// The component of every gun model. What the gun decides by its kind: the motion type that picks
// the gun action body, the fire and end ticks, the attack set-up, the projectiles it fires, the
// pacing of continuous fire (kept in the firing character's scratch values), the muzzle flash, the
// shell case and the sounds.
class CWeaponGun : public engine::Cloneable<CWeaponGun, CWeapon>
{
public:
    eMOTIONTYPE GetMotionType() const override;
    void SetFlag(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd) override;
    bool Fire(CChara* chara, HAND weaponHandType, const glm::vec3& pos, int mode) override;
    float AttackStartTime(CChara* chara, HAND weaponHandType) const;
    float AttackEndTime(CChara* chara, HAND weaponHandType) const;
    // The charged shot of the charge kinds; always true.
    bool ChargeFire(CChara* chara, HAND weaponHandType, const glm::vec3& pos);

    // The world Z angle of a shot aimed rollZ degrees from the facing (slope, facing and gravity
    // roll included); CalcRolZ takes the aim the body keeps in m_ScripteFTmp[0].
    static float _CalcRolZ(const CChara* chara, float rollZ);
    static float CalcRolZ(const CChara* chara);

    void SetFlagEXPLOSION(CChara* chara, HAND hand);
    void SetFlagSNIPE(CChara* chara, HAND hand);
    static void SetShotMotionDelay(CChara* chara, float time);
    static void SetShotMotionStiff(CChara* chara, float time);
    void FireCommon(CChara* chara, int element, const glm::vec3& pos, const glm::vec3& outPos, float rollZ);
    static void MuzulFlush(int element, const glm::vec3& pos, const glm::quat& rot);
    void BulleteCase(CChara* chara, const glm::vec3& pos, const glm::vec3& outPos, float rollZ);

    bool FireGRAZE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireBULLET(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireINDUCTOR(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireEXPLOSION(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireRAY(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireMECH(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireSNIPE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireRADIATOR(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireRAPID(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireMINE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireGRENADE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireBUBBLE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireRICOCHET(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireRICOCHETRAY(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireINDUCTORMECH(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireWIDERAPID(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireINDUCTORRAY(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireCHARGE(CChara* chara, HAND hand, const glm::vec3& pos);
    bool FireCHARGERAY(CChara* chara, HAND hand, const glm::vec3& pos);

private:
    bool FireRapidStep(CChara* chara, HAND hand, const glm::vec3& pos, float step, bool bWide);
};
