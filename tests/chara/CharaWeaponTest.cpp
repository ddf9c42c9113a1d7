/*
 * Checks how a character's weapons feed its shots, attack values and button table. Each hand keeps
 * a magazine and an equipment record per slot, and the current slot decides which of them is read.
 * Firing the last bullet starts a reload that UpdateBulletCollTime runs down until the magazine is
 * full, while ChangeWeaponSlot rebuilds whatever depends on the slot. Sounds are checked by
 * counting instances, so a test that listens has to call Sounds before the character makes any.
 */
#include "CharaInputFixture.h"
#include "engine/audio/Audio.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <vector>

namespace
{
using HAND = CChara::eWEAPONHANDTYPE;
using SID = CSoundManager::eID;

class CharaWeaponTest : public CharaInputTest
{
protected:
    // An ASSERT that fails here leaves only this helper, not the test that called it. The loopback
    // output lets sounds play without an audio device, and the new game object takes over the
    // manager.
    void Sounds()
    {
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        std::string error;
        auto made = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        ASSERT_NE(made, nullptr) << error;
        engine::GameObject::Create("snd_manager")->AddComponent(std::move(made));
    }
    // The number falls again when a sound stops, so the tests compare it with a count taken just
    // before the action.
    static int Heard(SID id) { return CSoundManager::GetPlaySENumFromId(id); }

    // An equipment row of the given kinds, added to the tables.
    int Row(int id, int type, int weaponType = 0, int atk = 0, int tec = 0)
    {
        // The id is returned so that a call can be assigned straight to m_BaseEquipId.
        CEquipParamData row;
        row.m_Id = id;
        row.m_Type = type;
        row.m_WeaponType = weaponType;
        row.m_Atk = atk;
        row.m_Tec = tec;
        m_Game.m_Tables.m_EquipParam.m_Param.push_back(row);
        return id;
    }
};
} // namespace

// A two-round magazine in slot 0 of the right hand with a 90-tick reload; the reload advances at
// the given rate per tick and refills after 90 / rate ticks.
TEST_F(CharaWeaponTest, TheLastBulletStartsTheReloadWhichRefillsAtItsRate)
{
    Sounds();
    CChara* c = Fighter();
    // The tick counts below hold only if a frame is exactly one tick, so this is settled before
    // anything is measured.
    ASSERT_FLOAT_EQ(lib::libdef::GetDeltaTimeCount(), 1.0f) << "one tick a frame";
    struct Case
    {
        float rate;
        int ticks;
    };
    for (const Case k : {Case{1.0f, 90}, Case{3.0f, 30}})
    {
        // Set afresh for each rate, so that the second pass does not depend on how the first one
        // ended.
        c->m_RWeaponBulletMax[0] = c->m_RWeaponBulletNum[0] = 2;
        c->m_RWeaponCollTimeMax[0] = 90.0f;
        c->m_RWeaponCollTime[0] = 0.0f;
        const int empty = Heard(SID::VEMPTY);
        EXPECT_TRUE(c->UseBullet(HAND::RIGHT));
        EXPECT_EQ(Heard(SID::VEMPTY), empty) << "bullets remain";
        // The shot that takes the magazine from 1 to 0 still succeeds, and that same call plays
        // the empty sound and sets the reload to its full 90.
        EXPECT_TRUE(c->UseBullet(HAND::RIGHT)) << "the last bullet still fires";
        EXPECT_EQ(Heard(SID::VEMPTY), empty + 1);
        EXPECT_FLOAT_EQ(c->m_RWeaponCollTime[0], 90.0f);
        EXPECT_FALSE(c->IsBullet(HAND::RIGHT));
        EXPECT_FALSE(c->UseBullet(HAND::RIGHT)) << "empty until the reload ends";
        EXPECT_EQ(c->m_RWeaponBulletNum[0], 0);

        const int charge = Heard(SID::VCHARGE);
        // Counting from 1 stops one tick short: 89 ticks at rate 1 leave 1 of 90, and 29 ticks at
        // rate 3 leave 3. The call after the loop reaches 0 and refills.
        for (int i = 1; i < k.ticks; ++i)
            c->UpdateBulletCollTime(k.rate, false);
        EXPECT_EQ(c->m_RWeaponBulletNum[0], 0) << "rate " << k.rate << ": one tick short";
        c->UpdateBulletCollTime(k.rate, false);
        EXPECT_EQ(c->m_RWeaponBulletNum[0], 2) << "rate " << k.rate;
        EXPECT_FLOAT_EQ(c->m_RWeaponCollTime[0], 0.0f);
        EXPECT_EQ(Heard(SID::VCHARGE), charge + 1);
        EXPECT_TRUE(c->IsBullet(HAND::RIGHT));
    }

    // The empty hand and hand NONE always fire and change nothing.
    EXPECT_TRUE(c->UseBullet(HAND::NONE));
    // Hand NONE has no magazine to spend from, so UseBullet lets it pass although IsBullet says
    // false. The left hand, never loaded in this test, is refused by both.
    EXPECT_FALSE(c->IsBullet(HAND::LEFT));
    EXPECT_FALSE(c->UseBullet(HAND::LEFT));
    EXPECT_FALSE(c->IsBullet(HAND::NONE));
}

TEST_F(CharaWeaponTest, OnlyTheCurrentSlotReloadsUnlessAllSlotsAre)
{
    CChara* c = Fighter();
    for (int s : {0, 1})
    {
        // Both magazines start empty with 10 ticks to go, so ten updates at rate 1 finish
        // whichever slot is being counted.
        c->m_LWeaponBulletMax[s] = 4;
        c->m_LWeaponCollTime[s] = 10.0f;
    }
    c->m_Param.m_CurrentWeaponSlot = 1;
    for (int i = 0; i < 10; ++i)
        c->UpdateBulletCollTime(1.0f, false);
    EXPECT_EQ(c->m_LWeaponBulletNum[1], 4) << "the current slot refilled";
    EXPECT_FLOAT_EQ(c->m_LWeaponCollTime[0], 10.0f) << "the other slot waits";
    EXPECT_EQ(c->m_LWeaponBulletNum[0], 0);
    for (int i = 0; i < 10; ++i)
        c->UpdateBulletCollTime(1.0f, true);
    EXPECT_EQ(c->m_LWeaponBulletNum[0], 4) << "all slots";

    // A reload of a given slot refills that slot only.
    c->m_LWeaponBulletNum = {0, 0};
    // The current slot is still 1, so filling slot 0 shows that a given slot overrides it.
    c->ReloadBullet(HAND::LEFT, 0);
    EXPECT_EQ(c->m_LWeaponBulletNum, (std::array<int, 2>{4, 0}));
    c->ReloadBullet(HAND::LEFT);
    EXPECT_EQ(c->m_LWeaponBulletNum, (std::array<int, 2>{4, 4})) << "-1 is the current slot";
}

// The hand's record gives the attack parameters; hand NONE keeps what was there.
TEST_F(CharaWeaponTest, TheAttackParametersComeFromTheHandInTheCurrentSlot)
{
    CChara* c = Fighter();
    c->m_Param.m_WeaponR[1].m_BaseEquipId = Row(99201, CEquipParamData::SWORD, 0, 40, 12);
    CEquipData& r = c->m_Param.m_WeaponR[1];
    r.m_Atk = 40;
    r.m_Tec = 12;
    r.SetElement(CEquipData::FIRE);
    r.SetAddEffect(static_cast<int>(CEquipData::eADDEFF::BURN));
    // Has to come before SetWeaponAtkParam, which reads the record of the slot that is current at
    // the time of the call.
    c->m_Param.m_CurrentWeaponSlot = 1;
    c->SetWeaponAtkParam(HAND::RIGHT);
    EXPECT_EQ(c->m_WeaponAtk, 40);
    EXPECT_EQ(c->m_WeaponTec, 12);
    EXPECT_EQ(c->m_WeaponElement, CEquipData::FIRE);
    EXPECT_EQ(c->m_WeaponAddEff, static_cast<int>(CEquipData::eADDEFF::BURN));
    EXPECT_EQ(c->GetWeaponElement(HAND::RIGHT), CEquipData::FIRE);
    EXPECT_EQ(c->GetWeaponElement(HAND::RIGHT, 0), 0) << "the other slot's record";
    EXPECT_EQ(c->GetWeaponAddEff(HAND::NONE), 0);

    c->SetWeaponAtkParam(HAND::NONE);
    EXPECT_EQ(c->m_WeaponAtk, 40) << "hand NONE keeps the values";
    // An empty hand is not the same as hand NONE: it has a record, and that record's zeros
    // overwrite the 40.
    c->m_Param.m_CurrentWeaponSlot = 0;
    c->SetWeaponAtkParam(HAND::RIGHT);
    EXPECT_EQ(c->m_WeaponAtk, 0) << "the empty hand of slot 0";
    EXPECT_EQ(c->m_WeaponElement, 0);
}

// A gun in slot 0's right hand puts L2 on the first operator; a sword in slot 1 does not. The
// enemy carries no weapon puppets, so its magazines are empty in the new slot but keep their
// bullets.
TEST_F(CharaWeaponTest, ASlotChangeRebuildsTheTablesAndTheMagazines)
{
    CChara* c = Fighter();
    c->m_Param.m_WeaponR[0].m_BaseEquipId = Row(99301, CEquipParamData::GUN);
    c->m_Param.m_WeaponR[1].m_BaseEquipId = Row(99302, CEquipParamData::SWORD);
    // The same sword goes into the left hand too, which is what makes slot 1 a dual sword set.
    c->m_Param.m_WeaponL[1].m_BaseEquipId = 99302;
    Allow(c, {A::ATTACK1});
    c->SetupAtkOperator();
    ASSERT_FALSE(c->m_AtkOperator.empty());
    ASSERT_EQ(c->m_AtkOperator[0].actno, A::ATTACK1);
    EXPECT_EQ(c->m_AtkOperator[0].button, ePAD::X | ePAD::L2);

    // Planted to show what a slot change rewrites: the magazine size and the reload time drop to
    // 0, while the 3 bullets are kept.
    c->m_RWeaponBulletMax[1] = 6;
    c->m_RWeaponBulletNum[1] = 3;
    c->m_LWeaponCollTimeMax[1] = 50.0f;
    c->orFLG(CChara::FLAG::CHANGEDESTROYWEAPON);
    c->ChangeWeaponSlot(1);
    EXPECT_EQ(c->m_Param.m_CurrentWeaponSlot, 1);
    EXPECT_EQ(c->m_Param.m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::DUALSWORD) << "the set is recomputed";
    EXPECT_EQ(c->m_AtkOperator[0].button, ePAD::X) << "the operators follow the sword";
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::CHANGEDESTROYWEAPON));
    EXPECT_EQ(c->m_RWeaponBulletMax[1], 0) << "no puppet, no magazine";
    EXPECT_FLOAT_EQ(c->m_LWeaponCollTimeMax[1], 0.0f);
    EXPECT_EQ(c->m_RWeaponBulletNum[1], 3) << "bullets stay in their slot";

    c->ChangeWeaponSlot(0);
    EXPECT_EQ(c->m_AtkOperator[0].button, ePAD::X | ePAD::L2) << "back to the gun";
    // The refusal leaves the current slot alone instead of clamping to 1.
    c->ChangeWeaponSlot(2);
    EXPECT_EQ(c->m_Param.m_CurrentWeaponSlot, 0) << "a slot outside 0 and 1 is refused";
}

TEST_F(CharaWeaponTest, TheConvergeSoundFollowsItsCharacterAndStopsAtOnceOrFades)
{
    Sounds();
    CChara* c = Fighter();
    CChara* other = Fighter(glm::vec3(2, 0, 0), 201);
    // The instance carries its character's unique id, which lets a stop tell two converge sounds
    // apart.
    CSoundSeInstance* mine = c->SE_CONVERGE();
    ASSERT_NE(mine, nullptr) << "the converge sound has a clip";
    EXPECT_EQ(mine->m_CharaUniqueId, c->m_UniqueId);
    CSoundSeInstance* theirs = other->SE_CONVERGE();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(Heard(SID::CONVERGE), 2);
    c->STOP_CONVERGE(0.0f);
    EXPECT_EQ(Heard(SID::CONVERGE), 1) << "only this character's, at once";
    // With a fade time the instance lives on while it fades, so theirs can still be read. After
    // the cut above, mine is not touched again.
    other->STOP_CONVERGE(30.0f);
    EXPECT_EQ(theirs->m_FadeType, CSoundSeInstance::eFADETYPE::FADEOUT_STOP) << "a fade, not a cut";
}
