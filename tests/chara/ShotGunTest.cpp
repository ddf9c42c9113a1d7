/*
 * Fires the shooter's guns and swords in the fixture's world and reads the outcome from the
 * manager's projectile list, the shooter's own fields and the recorded sounds. Gun() loads the
 * shooter's record and runs the weapon's set-up, Fire or ChargeFire then acts, and Kind() counts
 * what is in flight. Magazines and script slots belong to the shooter, not to the weapon, so
 * building another gun overwrites what the previous one worked with. Fire is mostly called again
 * and again with no frame between, so projectiles neither move nor age while they are counted.
 */
#include "ShotFixture.h"
#include "chara/actions/CWeapon.h"
#include "chara/actions/CWeaponSword.h"
#include "core/data/CEquipParam.h"
#include "stage/CCamera.h"

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using T = CShotManager::eTYPE;
using E = CEquipData::eELEMENT;
using H = CChara::eWEAPONHANDTYPE;
using ATK = CChara::ATK_FLAG;

// A gun of one kind in the shooter's left hand (the gun on an object of its own; the magazine and
// element on the shooter's record).
class ShotGun : public ShotTest
{
protected:
    // The record, magazine and script slots must be filled before SetFlag runs, since the set-up
    // reads them: a SNIPE gun with no bullets gets other attack flags than one with a bullet.
    CWeaponGun* Gun(WT kind, int bullets, E element = E::NONE)
    {
        CWeaponGun* g = engine::GameObject::Create("gun")->AddComponent<CWeaponGun>();
        g->m_WeaponType = static_cast<int>(kind);
        m_U->Param().m_CurrentWeaponSlot = 0;
        CEquipData& rec = m_U->Param().m_WeaponL[0];
        rec.m_BaseEquipId = 1;
        rec.m_Element = element;
        m_U->m_LWeaponBulletNum[0] = bullets;
        m_U->m_LWeaponBulletMax[0] = 99;
        // Clears the aim in slot 0 together with whatever an earlier gun of the same test left in
        // the other slots.
        m_U->m_ScripteFTmp = {};
        // A stream weapon keeps its current attack id here; the radiator test compares its line
        // attack with this value.
        m_U->m_ScripteTmp[0] = static_cast<int>(CChara::GetAttackId());
        g->SetFlag(m_U, H::LEFT, 0, 0);
        return g;
    }
    // A projectile asked to end stays in the list until a frame runs, so those are left out of the
    // count.
    int Kind(T type) const
    {
        int n = 0;
        for (const CShotInstance* s : m_Manager->m_InstanceList)
            n += s->m_Type == type && !s->GetGameObject()->IsDestroyRequested();
        return n;
    }
    const glm::vec3 m_Muzzle{0, 5, 0};
};
} // namespace

// The call number stands for the tick. RAPID fires on every fifth call from the first; with 2
// bullets, calls 1 and 6 use them up, which leaves calls 11 and 16 of the same rhythm for the two
// clicks.
TEST_F(ShotGun, ContinuousFireByCall)
{
    struct Case
    {
        WT kind;
        int bullets;
        int calls;
        T type;
        std::vector<int> fired; // calls that made a projectile
        // Empty-magazine sounds expected over all the calls of the case.
        int clicks;
    };
    const Case cases[] = {
        {WT::RAPID, 99, 16, T::BULLET, {1, 6, 11, 16}, 0},
        {WT::RAPID, 2, 16, T::BULLET, {1, 6}, 2},
        {WT::WIDERAPID, 99, 8, T::BULLET, {1, 2, 5, 8}, 0}, // primed with 5, every 3 after
        {WT::BUBBLE, 99, 60, T::BUBBLE, {1, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56}, 0},
    };
    for (const Case& k : cases)
    {
        // The frame after Clear takes the previous case's projectiles out of the list.
        CShotManager::Clear();
        Step();
        CWeaponGun* g = Gun(k.kind, k.bullets);
        // Sounds add up over the cases, so each case compares with its own starting count.
        const size_t clicks = Sounds(eSoundID::SHOTEMPTY).size();
        std::vector<int> fired;
        bool ended = false;
        for (int call = 1; call <= k.calls; ++call)
        {
            // A rise of any size is noted as one firing, so the table lists calls and not
            // projectiles.
            const int before = Kind(k.type);
            const bool ret = g->Fire(m_U, H::LEFT, m_Muzzle, 0);
            if (Kind(k.type) > before)
                fired.push_back(call);
            if (k.kind == WT::BUBBLE)
            {
                EXPECT_EQ(ret, call >= 60) << "bubbles report the end from call 60, call " << call;
                ended = ret;
            }
            else
            {
                // Held fire reports no end, even in the case that runs out of bullets.
                EXPECT_FALSE(ret);
            }
        }
        EXPECT_EQ(fired, k.fired) << static_cast<int>(k.kind);
        EXPECT_EQ(Sounds(eSoundID::SHOTEMPTY).size() - clicks, static_cast<size_t>(k.clicks));
        if (k.kind == WT::BUBBLE)
        {
            EXPECT_TRUE(ended);
        }
    }
}

TEST_F(ShotGun, SingleShotsAndTheirMagazines)
{
    // Grenades: two shots throw two, one sound; none left clicks and throws none.
    CWeaponGun* g = Gun(WT::GRENADE, 2);
    const size_t shots = Sounds(eSoundID::SHOT).size();
    EXPECT_TRUE(g->Fire(m_U, H::LEFT, m_Muzzle, 0));
    // One call spends both grenades.
    EXPECT_EQ(Kind(T::GRENADE), 2);
    EXPECT_EQ(Sounds(eSoundID::SHOT).size(), shots + 1);
    const size_t clicks = Sounds(eSoundID::SHOTEMPTY).size();
    EXPECT_TRUE(g->Fire(m_U, H::LEFT, m_Muzzle, 0));
    // Still the two from the first call; no frame has run that could have ended them.
    EXPECT_EQ(Kind(T::GRENADE), 2);
    EXPECT_EQ(Sounds(eSoundID::SHOTEMPTY).size(), clicks + 1);

    // A magazine of 7 bullets fires seven and then clicks.
    CWeaponGun* b = Gun(WT::BULLET, 7);
    // Nine calls for seven bullets, so the last two find the magazine empty.
    for (int i = 0; i < 9; ++i)
        b->Fire(m_U, H::LEFT, m_Muzzle, 0);
    EXPECT_EQ(Kind(T::BULLET), 7);
    EXPECT_GT(m_U->m_LWeaponCollTime[0], -1.0f);

    // The bullet's figures.
    CShotInstance* s = m_Manager->m_InstanceList.back();
    // The newest entry is the seventh bullet, because the two empty calls after it added nothing.
    EXPECT_FLOAT_EQ(s->m_AtkPowRate, 0.4f);
    EXPECT_FLOAT_EQ(s->m_TecPowRate, 1.65f);
    EXPECT_EQ(s->m_AtkFlag, ATK::POW_W | ATK::GRAZE | ATK::NBACK);
    EXPECT_FLOAT_EQ(s->m_TimeMax, 120.0f);
    EXPECT_NEAR(glm::length(s->m_Spd), 0.45f, 1e-5f);
}

// Nothing is fired here: Gun() runs SetFlag, which writes the attack figures onto the shooter, and
// every further Gun() replaces them.
TEST_F(ShotGun, SetUpsByKind)
{
    // An empty sniper still switches the camera and holds the clip, but never hits.
    Gun(WT::SNIPE, 0);
    EXPECT_EQ(m_U->m_AtkFlag, 0);
    EXPECT_EQ(m_U->m_DmgAddKeyframeTimeIndex, 2);
    EXPECT_FLOAT_EQ(m_U->m_DmgAddKeyframeTime, 30.0f);
    Gun(WT::SNIPE, 1);
    EXPECT_TRUE(m_U->m_AtkFlag & ATK::RANGE);

    Gun(WT::HIGRAZE, 1);
    EXPECT_FLOAT_EQ(m_U->m_TecPowRate, 1.0f);
    Gun(WT::GRAZE, 1);
    EXPECT_FLOAT_EQ(m_U->m_TecPowRate, 1.65f);
    EXPECT_FLOAT_EQ(m_U->m_AtkPowRate, 0.175f);

    Gun(WT::GRENADE, 1);
    // An exact comparison, so a power flag left over from an earlier gun would fail it.
    EXPECT_EQ(m_U->m_AtkFlag, ATK::CANCEL | ATK::ALWAYJCANCEL);
    EXPECT_EQ(m_U->m_DmgAddKeyframeTimeIndex, 6) << "recoil hold";
    Gun(WT::EXPLOSION, 1);
    EXPECT_TRUE(m_U->m_AtkFlag & ATK::POW_S);
}

TEST_F(ShotGun, AnElectricRadiatorThrowsBoltsAndLineAttacks)
{
    CWeaponGun* g = Gun(WT::RADIATOR, 99, E::ELEC);
    // Read before the first shot, because the stream later replaces it in the slot.
    const unsigned int id = static_cast<unsigned int>(m_U->m_ScripteTmp[0]);
    EXPECT_FALSE(g->Fire(m_U, H::LEFT, m_Muzzle, 0));
    ASSERT_EQ(m_Manager->m_InstanceList.size(), 1u);
    CShotInstance* line = m_Manager->m_InstanceList[0];
    EXPECT_EQ(line->GetGameObject()->GetName(), "CreateLineShot");
    EXPECT_NEAR(glm::length(line->GetNowPos() - line->m_OldPos), 5.0f, 1e-4f);
    EXPECT_EQ(line->m_WeaponElement, E::ELEC);
    EXPECT_EQ(line->m_AttackId, id);
    // With the shot above this makes eleven calls, enough to pass the ten-tick renewal.
    for (int i = 0; i < 10; ++i)
        g->Fire(m_U, H::LEFT, m_Muzzle, 0);
    EXPECT_NE(static_cast<unsigned int>(m_U->m_ScripteTmp[0]), id) << "the stream renews its id every 10 ticks";

    // The element decides the form of the attack: the same kind of gun with fire makes a BREATH
    // projectile.
    CWeaponGun* fire = Gun(WT::RADIATOR, 99, E::FIRE);
    fire->Fire(m_U, H::LEFT, m_Muzzle, 0);
    EXPECT_EQ(Kind(T::BREATH), 1);
}

TEST_F(ShotGun, WorldAimFollowsFacing)
{
    m_U->m_ScripteFTmp[0] = 30.0f;
    m_U->m_RollZ = 0.0f;
    m_U->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 0, 0)));
    Step();
    // Set again after the frame, so the check does not rest on what the frame left in the slot.
    m_U->m_ScripteFTmp[0] = 30.0f;
    EXPECT_NEAR(CWeaponGun::CalcRolZ(m_U), 30.0f, 0.01f);
    m_U->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 180, 0)));
    Step();
    m_U->m_ScripteFTmp[0] = 30.0f;
    ASSERT_GT(std::abs(m_U->GetRoll()), 90.0f) << "the body model turns with the transform";
    // Aiming 30 degrees up while facing the other way is 180 - 30 = 150, and -210 + 360 is the
    // same direction. The result is not brought into a fixed range, so compare directions and not
    // raw numbers.
    EXPECT_NEAR(CWeaponGun::CalcRolZ(m_U), -210.0f, 0.01f) << "the direction of 150 degrees";
}

TEST_F(ShotGun, ChargedShotsOnlyFromChargeGuns)
{
    CWeaponGun* c = Gun(WT::CHARGE, 3);
    EXPECT_TRUE(c->ChargeFire(m_U, H::LEFT, m_Muzzle));
    EXPECT_EQ(Kind(T::CHARGE), 1);
    CWeaponGun* b = Gun(WT::BULLET, 3);
    // True although nothing is made, so the return value does not tell a caller that a shot went
    // off.
    EXPECT_TRUE(b->ChargeFire(m_U, H::LEFT, m_Muzzle));
    EXPECT_EQ(Kind(T::BULLET), 0);
}

TEST_F(ShotGun, SwordsSendSonicWavesAndGeysers)
{
    // The charges are the right hand's magazine in slot 0, which is why the current slot is set to
    // 0 before the first strike.
    auto sword = [&](WT kind, int charges) {
        CWeaponSword* s = engine::GameObject::Create("sword")->AddComponent<CWeaponSword>();
        s->m_WeaponType = static_cast<int>(kind);
        m_U->m_RWeaponBulletNum[0] = charges;
        return s;
    };
    m_U->Param().m_CurrentWeaponSlot = 0;
    sword(WT::SWORDSONIC, 0)->Fire(m_U, H::RIGHT, glm::vec3(0, 3, 0), 0);
    ASSERT_EQ(Kind(T::SONIC), 1) << "no charge needed";
    CShotInstance* wave = m_Manager->m_InstanceList.back();
    EXPECT_NEAR(Pos(wave).y, 1.75f, 0.05f) << "1.75 over the ground";
    sword(WT::SONIC, 0)->Fire(m_U, H::RIGHT, glm::vec3(0, 3, 0), 2);
    EXPECT_EQ(Kind(T::SONIC), 1) << "an empty long sword sends nothing";
    sword(WT::SONIC, 1)->Fire(m_U, H::RIGHT, glm::vec3(0, 3, 0), 2);
    ASSERT_EQ(Kind(T::SONIC), 2);
    EXPECT_NEAR(glm::length(m_Manager->m_InstanceList.back()->m_Spd), 0.35f, 1e-5f);
    // The expected velocity is a vector of length 0.35 along X, turned about Z by the world angle
    // for an aim of 180.
    const glm::vec3 dir = engine::Transform::EulerToQuat(glm::vec3(0, 0, CWeaponGun::_CalcRolZ(m_U, 180.0f))) *
                          glm::vec3(0.35f, 0, 0);
    EXPECT_NEAR(glm::length(m_Manager->m_InstanceList.back()->m_Spd - dir), 0.0f, 1e-4f)
        << "a falling strike sends it at 180";
    sword(WT::GEYSER, 1)->Fire(m_U, H::RIGHT, glm::vec3(1, 0, 0), 0);
    EXPECT_EQ(Kind(T::GEYSER), 1);
    EXPECT_EQ(m_U->m_RWeaponBulletNum[0], 0);
    sword(WT::GEYSER, 0)->Fire(m_U, H::RIGHT, glm::vec3(1, 0, 0), 0);
    EXPECT_EQ(Kind(T::GEYSER), 1) << "without a charge only the ground breaks";
}
