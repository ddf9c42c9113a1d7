#pragma once

#include "chara/CChara.h"

// The guarding gunner: it never walks on its own. From where it stands it launches homing missiles,
// straight, angled up or down. After 8 launches near the player, or 20 hits, it takes up a guard
// stance in which every hit reddens it; each 8 hits there it answers with a guard shot (a shotgun
// blast for "enemy005a", a rapid-fire burst for any other code), and after 20 hits or 1200 ticks
// it ends the stance with a two-fisted slam that clears its counters.
class CChara_Enemy005 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY005A = "enemy005a";

    bool m_bEnemy005_GuardMode = false;
    int m_Enemy005_MainShotNum = 0;
    int m_Enemy005_GuardNum = 0;
    int m_Enemy005_ClearGuardNum = 0;
    int m_Enemy005_ClearDamageNum = 0;
    float m_Enemy005_GuardCounter = 0.0f;
    float m_Enemy005_MechTimeMax = 600.0f;

    CChara_Enemy005() = default;
    CChara_Enemy005(const CChara_Enemy005&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy005>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void CheckDamageCallback() override;
    void PostProc2Callback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActEvent1() override;
    bool ActAttack1() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActShot1() override;
    bool ActDead() override;
    bool ActDestroyDamage() override;

private:
    bool IsBusy() const;
    bool ActLaunch(const char* clip, float moveAngle);
    bool ActShotgun();
    bool ActRapidFire();
    void FireBullet();
    void LaunchShake();
    void RedFlash();
};
