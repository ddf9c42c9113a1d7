#pragma once

#include "chara/CChara.h"
#include "core/data/CEquipData.h"
#include "engine/scene/Component.h"
#include "stage/CEffectInstance.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// One live projectile, on an object of its own. It moves by its move type, counts its life and
// attack window, reacts to the field and ends by its kind; the character passes find its hits and
// it keeps its own books after each. The shooter's figures are taken once at firing, so a hit
// scores as the shooter was when it fired.
class CShotInstance : public engine::Component
{
public:
    enum eMOVTYPE : int
    {
        NORMAL = 0,
        HOMING,
        FIX,
        MINE,
        FMINE,
        GRENADE,
        GRENADE_PHYSIC,
        RICOCHET,
        RICOCHETRAY,
        MECH,
        LAVE,
        ARROW,
        ARROW_LIMIT,
        ARROWGHIT,
        ARROWGHIT_LIMIT,
        DECOY,
        GRAVITY,
        ENEMY011_WEAPON,
        SHURIKEN,
        MOVTYPE_NUM,
    };
    enum eRICOCHETFLAG : int
    {
        MINX = 1,
        MAXX = 2,
        MINY = 4,
        MAXY = 8,
    };
    enum eLINKFLAG : int
    {
        LINK_POS = 1,
        LINK_ROT = 2,
    };
    static constexpr float NO_WINDOW = 99999.9f;
    static constexpr int ATTACKIDTBL_NUM = 16;
    static constexpr int STICK_MAX = 8; // arrows stuck in one character

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The shooter's side, identity, action and exceed bits (creation step of the manager).
    void SetUserChara(const CChara& chara);
    // The shooter's attack figures; hand LEFT or RIGHT also takes that weapon's element and effect.
    void SetWeaponAtkParam(CChara::eWEAPONHANDTYPE type, CChara* chara);

    bool CalcCritical(CChara* tChara) const;
    int CalcAttackPow(CChara* tChara) const;
    int CalcArmorAttackPow(CChara* tChara) const;
    CChara::eCALCADDEFFRESULT CalcAddEffect(CChara* tChara) const;
    // The shooter while it is still in the action that fired this, else null.
    CChara* GetHitNoticeChara() const;
    // The shooter by unique id, null once gone.
    CChara* GetUserChara() const;
    glm::vec3 GetNowPos() const;
    void ClearAttackTime() { m_AttackTimeStart = m_AttackTimeEnd = NO_WINDOW; }
    // The ring of the last 16 attack ids this projectile took; SetAttackId is false for a known id.
    bool IsAttackId(unsigned int id) const;
    bool SetAttackId(unsigned int id);
    // After a hit: renews the id timer, lowers the power rates, spends one hit; an arrow on its
    // last hit sticks in the node hit, a gravity beam becomes a standing field. tChara may be null.
    void SetAttackResult(CChara* tChara, const glm::vec3& hitPos, int hitNodeIdx);
    void UpdateLink();
    // The 16-tick blast a grenade or a limited arrow ends in.
    void SetGrenadeExplosionParam();
    float GetYaw() const;

    // Per-frame movement by move type.
    void UpdateMove(float ticks);
    void UpdateNormal(float ticks);
    void UpdateGrenade(float ticks);
    void UpdateHoming(float ticks);
    void UpdateHomingRotation(float ticks);
    void UpdateMine(float ticks);
    void UpdateFMine(float ticks);
    void UpdateRicochet(float ticks);
    void UpdateDecoy(float ticks);
    void UpdateGravity();
    void UpdateShuriken(float ticks);
    void UpdateDecoyAdsorption();

    // Switches the trails under the object on or off.
    void SetLocusDraw(bool bDraw);

    // Kind and owner.
    int m_Type = 0;
    int m_MoveType = NORMAL;
    int m_No = 0; // side
    unsigned int m_UserCharaUniqueId = 0;
    unsigned int m_UserCharaActionId = 0;
    int m_UserCharaExceed = 0;
    CChara::eACT m_ActNo = CChara::eACT::NONE;
    unsigned int m_TargetCharaUniqueId = 0;

    // Timing, in ticks.
    int m_Step = 0;
    float m_Delay = 0.0f;
    float m_MoveDelay = 0.0f;
    eSoundID m_StartSe = eSoundID::NONE;
    float m_Time = 0.0f;
    float m_TimeMax = 60.0f;
    float m_ActionTime = 0.0f;
    float m_AttackTimeStart = NO_WINDOW;
    float m_AttackTimeEnd = NO_WINDOW;
    float m_Acc2Time = 0.0f;
    float m_AfterClearTime = 0.0f;

    // Motion and geometry.
    glm::vec3 m_Spd{0.0f};
    glm::vec3 m_Acc{0.0f};
    glm::vec3 m_Acc2{0.0f};
    glm::vec3 m_MaxSpd{9999.0f};
    float m_MoveAngle = 0.0f;
    float m_AddMoveAngle = 2.0f;
    float m_AddMoveAngle2 = 2.0f;
    float m_MoveRangeAngle = 180.0f;
    float m_SinDeg = 0.0f;
    float m_Radius = 0.5f;
    float m_CollLength = 0.0f;
    glm::vec3 m_OldPos{0.0f};
    glm::vec3 m_NowPos{0.0f};
    bool m_bNowPos = false;
    std::string m_NowPosObjectName; // a descendant whose position ends the hit segment
    bool m_bMoveUpdate = true;
    bool m_bShurikenRev = false;
    float m_ShurikenTimer = 0.0f;
    float m_ShurikenSeTimer = 0.0f;
    float m_TmpFVal = 0.0f;

    // Hit figures.
    bool m_bHitCheck = true;
    bool m_bIgnoreHitZPos = false;
    bool m_bReflect = false;
    bool m_bBackAttackCheckNowPos = false;
    int m_Ref = 1; // hits left; -1 unlimited
    unsigned int m_AttackId = 0;
    float m_AttackIdUpdateCounter = 0.0f;
    float m_AttackIdUpdateCounterMax = 0.0f;
    int m_AtkFlag = CChara::ATK_FLAG::POW_W | CChara::ATK_FLAG::GRAZE | CChara::ATK_FLAG::NBACK;
    int m_AtkFlag2 = 0;
    float m_AtkAngle = 48.0f;
    float m_AtkDir = 0.0f;
    int m_AtkHitEftRev = -1;
    eSoundID m_AtkHitSeRev = eSoundID::SHOTHIT;
    float m_HitSubRate = 1.0f;
    int m_BaseAtk = 0, m_WeaponAtk = 0, m_BaseTec = 0, m_WeaponTec = 0, m_TotalLuc = 0;
    int m_SkillAddAtk = 0, m_SkillAddTec = 0;
    float m_AtkRate = 0.0f, m_TecRate = 0.0f, m_AcssCrtRate = 0.0f;
    int m_WeaponElement = 0;
    int m_WeaponAddEff = 0;
    float m_AtkPowRate = 1.0f;
    float m_TecPowRate = 1.0f;

    // Where a stuck arrow sits on its target.
    int m_HitNodeIdx = -1;
    glm::vec3 m_TargetHitPosOffset{0.0f};
    glm::vec3 m_HitBaseRot{0.0f};
    float m_TargetHitBaseRot = 0.0f;

    // Following a node of the shooter.
    int m_LinkFlag = 0;
    int m_LinkMotGfxType = 0;
    std::string m_LinkNodeName;

    bool m_bLightFilter = false;
    std::vector<CEffectInstance::sComponent> m_ComponentList;

private:
    bool IsFieldCollider(const engine::Collider* other) const;
    void Explosion() const;

    std::array<unsigned int, ATTACKIDTBL_NUM> m_AttackIdTbl{};
    unsigned int m_AttackIdTblOfs = 0;
    bool m_bLightRegistered = false;
};
