#include "CharaFixture.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "mission/CFieldFloatColl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Counts the frames of its death body.
struct Dying : CChara
{
    bool ActDead() override
    {
        ++m_DeadFrames;
        return true;
    }
    int m_DeadFrames = 0;
};
} // namespace

// The status phase inside whole frames of the pipeline: a burning enemy pulses red and loses life,
// and a fatal hit folds into death and the DEAD reaction in the same frame.
TEST_F(CharaTest, BurnAndAFatalHitRunThroughTheFrames)
{
    Dying* c = MakeEnemy<Dying>();
    Live();
    CChara::OnControl();
    Frame();
    ASSERT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    const int total = c->GetTotalHp();
    ASSERT_GT(total, 0);
    c->m_Life = total;
    c->SetAddEffect(0, CEquipData::eADDEFF::BURN, 10, nullptr, c->GetPos(), glm::vec3(0.0f), true, false);
    const int pulse = c->m_AddEffectDescArray[0].m_DamageAddEffectOneDmg;
    Frame(20);
    EXPECT_EQ(c->m_Life, total - pulse);
    const glm::vec4 tint = c->Body()->m_BaseColor;
    EXPECT_GT(tint.r, tint.g) << "burning shows red";

    c->AddLife(-total);
    c->m_DmgFlag = CChara::DMG_FLAG::POW_S;
    c->orPRGFLG(CChara::PRG_FLAG::DAMAGE);
    Frame();
    EXPECT_EQ(c->m_Life, 0);
    EXPECT_TRUE(c->tstFLG(CChara::FLAG::DEAD));
    EXPECT_EQ(c->m_ActNo, CChara::eACT::DEAD);
    EXPECT_GE(c->m_DeadFrames, 1) << "the death body runs in the frame of the hit";
    EXPECT_FALSE(c->tstPRGFLG(CChara::PRG_FLAG::DAMAGE));
    // The dead take no new effect, and their burn ends quietly.
    Frame();
    EXPECT_EQ(c->m_AddEffectDescArray[0].m_DamageAddEffect, CEquipData::eADDEFF::NONE);
    EXPECT_EQ(c->m_Life, 0);
}

// A draining floating floor takes 1 % of the player's total life every 60 ticks while it stands
// on it, with a purple flash; in the air or off such a floor the timer starts again.
TEST_F(CharaTest, TheDamageFloorDrainsThePlayerStandingOnIt)
{
    engine::GameObject* floor = engine::GameObject::Create("floatfloor");
    CFieldFloatColl* coll = floor->AddComponent<CFieldFloatColl>();
    engine::GameObject* plain = engine::GameObject::Create("floatfloor_plain");
    plain->AddComponent<CFieldFloatColl>();
    coll->m_AbsorbDamage = true;
    CChara* c = Make<CChara>("enemy001", glm::vec3(0.0f), 0, 0);
    c->m_Param.m_Hp = 1000;
    c->m_Life = 1000;
    c->m_FloorTransform = floor;
    CChara::OnControl();
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
    for (int i = 0; i < 59; ++i)
        c->UpdateFieldDamage();
    EXPECT_EQ(c->m_AddLife, 0);
    c->UpdateFieldDamage();
    EXPECT_EQ(c->m_AddLife, -10);
    EXPECT_TRUE(c->m_bFloorAbsorbDamage);
    EXPECT_EQ(c->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL);

    c->UpdateFieldDamage();
    c->orPRGFLG(CChara::PRG_FLAG::FLOAT);
    c->UpdateFieldDamage();
    EXPECT_EQ(c->m_FloorAbsorbDamageCounter, 0.0f);
    c->clrPRGFLG(CChara::PRG_FLAG::FLOAT);
    c->m_FloorTransform = plain;
    for (int i = 0; i < 120; ++i)
        c->UpdateFieldDamage();
    EXPECT_EQ(c->m_AddLife, -10);
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
}

// A reaction turns the character to the hit's direction in its gravity frame; a back hit and a
// guard keep the facing; a forced reaction is taken once, and a reaction clears the combo state.
TEST_F(CharaTest, ReactionsTurnToTheHitExceptFromBehind)
{
    CChara* c = Make<CChara>("enemy001", glm::vec3(0.0f), 200, 1);
    c->m_Param.m_Hp = c->m_Life = 1000;
    auto hit = [c](int flag, float dir) {
        c->m_DmgFlag = flag;
        c->m_DmgDir = dir;
        c->orPRGFLG(CChara::PRG_FLAG::DAMAGE);
        return c->CheckDamage();
    };
    auto yaw = [c] { return engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()); };

    c->m_DamageCounter = 5;
    c->m_ComboActNo = CChara::eACT::ATTACK2;
    EXPECT_EQ(hit(CChara::DMG_FLAG::POW_W, 180.0f), CChara::eACT::DAMAGE);
    EXPECT_NEAR(std::abs(yaw().y), 180.0f, 0.01f);
    EXPECT_EQ(c->m_DamageCounter, 0);
    EXPECT_EQ(c->m_ComboActNo, CChara::eACT::NONE);

    EXPECT_EQ(hit(CChara::DMG_FLAG::BACK, 0.0f), CChara::eACT::BDAMAGE);
    EXPECT_NEAR(std::abs(yaw().y), 180.0f, 0.01f) << "a back hit keeps the facing";

    // On a wall the direction turns about x.
    c->m_RollZ = 90.0f;
    EXPECT_EQ(hit(0, 45.0f), CChara::eACT::DAMAGE);
    const glm::quat want = engine::Transform::EulerToQuat(glm::vec3(45.0f, 0.0f, 90.0f));
    EXPECT_NEAR(std::abs(glm::dot(c->GetTransform()->GetRotation(), want)), 1.0f, 1e-4f);

    c->m_AtkTDmgActRev = CChara::eACT::TDOWN1;
    EXPECT_EQ(hit(CChara::DMG_FLAG::DMGREV, 0.0f), CChara::eACT::TDOWN1);
    EXPECT_EQ(c->m_AtkTDmgActRev, CChara::eACT::NONE);
}
