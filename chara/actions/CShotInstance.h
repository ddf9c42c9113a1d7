#pragma once

#include "chara/CChara.h"
#include "core/data/CEquipData.h"
#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

// One live projectile, on an object of its own. The character passes read its hit window, shape
// and attack, and write back reflect turnarounds and spent hits. The attacker's figures are taken
// once at firing (SetupUser), so a hit scores as the shooter was when it fired.
class CShotInstance : public engine::Component
{
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Takes side, user, attack id and the attacker figures of the damage formula from the shooter.
    void SetupUser(CChara& user);

    bool CalcCritical(CChara* tChara) const;
    int CalcAttackPow(CChara* tChara) const;
    int CalcArmorAttackPow(CChara* tChara) const;
    CChara::eCALCADDEFFRESULT CalcAddEffect(CChara* tChara) const;
    // The shooter while it is still in the action that fired this, else null.
    CChara* GetHitNoticeChara() const;
    // The shooter by unique id, null once gone.
    CChara* GetUserChara() const;
    glm::vec3 GetNowPos() const;
    // The ring of the last 16 attack ids this projectile took; SetAttackId is false for a known id.
    bool IsAttackId(unsigned int id) const;
    bool SetAttackId(unsigned int id);
    // After a hit: renews the id timer, lowers the power rates, spends one hit, and a sticking kind
    // on its last hit attaches itself to the node hit. tChara may be null.
    void SetAttackResult(CChara* tChara, const glm::vec3& hitPos, int hitNodeIdx);
    float GetYaw() const;

    int m_No = 0; // side
    int m_Type = 0;
    float m_Delay = 0.0f;
    int m_Ref = 1; // hits left
    bool m_bHitCheck = true;
    float m_Radius = 0.1f;
    glm::vec3 m_OldPos{0.0f};
    bool m_bNowPos = false;
    glm::vec3 m_NowPos{0.0f};
    std::string m_NowPosChild; // a child object whose position is the projectile's
    bool m_bIgnoreHitZPos = false;
    bool m_bReflect = false;
    bool m_bBackAttackCheckNowPos = false;
    unsigned int m_AttackId = 0;
    int m_AtkFlag = 0;
    int m_AtkFlag2 = 0;
    float m_AtkAngle = 0.0f;
    float m_AtkDir = 0.0f;
    eSoundID m_AtkHitSeRev = eSoundID::NONE;
    int m_AtkHitEftRev = -1;
    CChara::eACT m_ActNo = CChara::eACT::NONE;
    float m_AtkPowRate = 1.0f;
    float m_TecPowRate = 1.0f;
    float m_HitPowRateFactor = 1.0f;  // power rates are multiplied by this per hit, not below 0.1
    float m_AttackIdRenewTime = 0.0f; // ticks between id renewals of a multi-hit kind; 0 never
    float m_AttackIdCounter = 0.0f;
    int m_WeaponElement = 0;
    int m_WeaponAddEff = 0;
    float m_Time = 0.0f;
    float m_TimeMax = 300.0f;
    float m_MoveAngle = 0.0f;
    float m_AddMoveAngle = 0.0f;
    glm::vec3 m_Spd{0.0f};
    glm::vec3 m_Acc{0.0f};
    unsigned int m_UserCharaUniqueId = 0;
    unsigned int m_TargetCharaUniqueId = 0;
    unsigned int m_ActionId = 0; // the shooter's action id when it fired
    bool m_bStick = false;       // a sticking kind (arrows, shuriken)
    unsigned int m_StickCharaUniqueId = 0;
    int m_StickNodeIdx = -1;

    // The shooter's figures at firing.
    CChara::eATKTYPE m_AtkType = CChara::eATKTYPE::SHOT;
    int m_BaseAtk = 0, m_WeaponAtk = 0, m_SkillAddAtk = 0, m_BaseMin = 0, m_SkillAddMin = 0;
    int m_BaseTec = 0, m_WeaponTec = 0, m_SkillAddTec = 0, m_Luck = 0, m_ExceedFlags = 0;
    float m_AtkRate = 1.0f, m_TecRate = 1.0f, m_AcssRate = 1.0f;

    static constexpr int STICK_MAX = 8; // stuck projectiles per target

private:
    std::array<unsigned int, 16> m_AttackIdList{};
    size_t m_AttackIdIdx = 0;
};
