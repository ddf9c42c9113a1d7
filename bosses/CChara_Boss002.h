#pragma once

#include "chara/CChara.h"

#include <array>
#include <vector>

// The jointed flyer: a serpent of 24 joints whose head glides along routes of field locators while
// the joints follow the path it has flown, one every 3.2. It alternates plain flights with rams
// (it brightens, turns red and strikes with every joint), loses a joint at each 5 % of its life
// from 95 % to 15 % (one that was hit in that frame), shares its life with the bodies 101 and 102,
// hands the fight to 101 at locator 15, and at its defeat is laid straight and blown apart joint
// by joint.
class CChara_Boss002 : public CChara
{
public:
    static constexpr int JOINT_NUM = 24;
    static constexpr int ZAN_NUM = 1024;
    static constexpr int PATH_NUM = 14;
    static constexpr float JOINT_GAP = 3.2f;
    static constexpr std::array<int, 2> PARTNERS{101, 102};
    static constexpr std::array<float, 17> BREAK_RATES{0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f,
                                                       0.5f,  0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f};

    enum class eZANTYPE : int
    {
        NORMAL = 0,
        OFFSETADD = 1,
    };

    eZANTYPE m_ZanType = eZANTYPE::NORMAL;
    std::vector<glm::vec3> m_ZanPos;
    std::vector<float> m_ZanRot;
    int m_ZanPosOfs = 0;
    std::array<bool, 19> m_bPartsBreak{};
    std::array<std::vector<int>, PATH_NUM> m_MovePath;
    int m_PathTypeIdx = 10;
    int m_PathIdx = 0;
    int m_Boss002_NowLocator = -1;
    float m_Boss002_MoveAngle = 0.0f;
    float m_Boss002_AttackCount = 0.0f;
    float m_Boss002_AddDeltaRot = 0.0f;
    bool m_bBoss002_ChangeXSpd = false;
    float m_Boss002_XSpd_Bak = 0.0f, m_Boss002_XAcc_Bak = 0.0f, m_Boss002_AddDeltaRot_Bak = 0.0f;

    CChara_Boss002();
    CChara_Boss002(const CChara_Boss002&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss002>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void UpdateMtxAfterCallback() override;
    void UpdateLifeCallback() override;
    void UpdateJointLifeCallback() override;
    void DestoryCallback(CChara* tChara) override;
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActStartup1() override;
    bool ActFAttack1() override;
    bool ActDestroyDamage() override;

    // The trail laid straight behind the head, turned by roll degrees.
    void ResetZanPos(float roll);
    // The defeat's body: joints 0 to 5 shown and damageable, 6 to 22 hidden, every other sphere off.
    void FixJoint();
    int GetPathLocatorId(int typeIdx, int pathIdx) const;
    int GetPathMax(int typeIdx) const;
    bool UpdateAIAction_TYPE(int minPath, int maxPath);
    // The first visible joint, -1 when none is.
    int ActDestroyDamage_GetEnableJoint() const;
    void ActDestoryDamage_Explosion();

private:
    bool IsBusy() const;
    // The pad's axes along the heading, with RIGHT held.
    void Steer();
    float TurnCap() const;
    void RamWindow();
};
