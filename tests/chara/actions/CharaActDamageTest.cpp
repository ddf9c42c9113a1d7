/*
 * Follows a character through its reactions to a hit: launch, slam, recoil, death, respawn,
 * revival, chain pull, air recovery and wall bounce. Hit and Kill only prepare the character's
 * fields; the reaction begins in a later frame, when the damage check reads them, so a test
 * prepares, runs frames and then compares states, speeds and timers. Tests with several cases
 * destroy the player and run one more frame before the next case, so that each starts with a fresh
 * one.
 */
#include "CharaActFixture.h"

#include "core/data/CSkillData.h"
#include "engine/base/Random.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"

#include <vector>

namespace
{
using DMG = CChara::DMG_FLAG;
using NOT = CChara::NOT_FLAG;
using STEP = CChara::eFDAMAGESTEP;

// The player on the field floor, hit by hand: the damage check of the next frame picks the reaction
// from the flags as it does after a real hit.
class CharaActDamageTest : public CharaActTest
{
protected:
    CharaActDamageTest()
    {
        // The slam test counts ground-break effects, so a manager for them is created here. The
        // fixed seed makes random choices repeat from run to run.
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(3);
    }

    // An unarmoured victim, so every hit gives its reaction.
    static void Hit(CChara* c, int dmgFlag, float angle = 80.0f)
    {
        c->m_SuperArmMaxDmg = 0;
        c->m_DmgFlag = dmgFlag;
        c->m_DmgAngle = angle;
        c->m_DmgDir = c->GetYaw();
        // This bit is the request that the next frame acts on; the fields above describe the hit
        // and must be filled in by then.
        c->orPRGFLG(PRG::DAMAGE);
    }
    static void Kill(CChara* c)
    {
        // Life is cut to 1 first, so the loss of 100 is fatal whatever the character's total. The
        // death still goes through AddLife instead of a plain write of 0.
        c->m_Life = 1;
        c->AddLife(-100);
    }
    // The states the character runs through in up to n frames, stopping at until.
    std::vector<A> Run(CChara* c, int n, A until)
    {
        // The state at the call is the first entry, so no frame runs if the character is already
        // in the wanted state. States are sampled once a frame, and staying in one adds no further
        // entry.
        std::vector<A> seq{c->m_ActNo};
        for (int i = 0; i < n && seq.back() != until; ++i)
        {
            Frame();
            if (c->m_ActNo != seq.back())
                seq.push_back(c->m_ActNo);
        }
        return seq;
    }
    // A skill row of that type, learned by default for every weapon set.
    void Grant(CSkillParamData::eTYPE type)
    {
        auto& rows = m_Game.m_Tables.m_SkillParam.m_Param;
        CSkillParamData row;
        // Id and index come from the table size before the row is added: with 12 rows present the
        // new one gets id 912 and index 12, so repeated grants do not collide with each other.
        row.m_Id = 900 + static_cast<int>(rows.size());
        row.m_Idx = static_cast<int>(rows.size());
        row.m_ParentIdx = -1;
        row.m_Type = type;
        rows.push_back(row);
        m_Game.m_Skill[0].SetFlag(row.m_Id, true);
    }
    int Effects(CEffectManager::eEFTID id) const { return CountEffects(m_World, id); }
};
} // namespace

TEST_F(CharaActDamageTest, ALaunchBouncesLiesAndGetsUpAndASlamBouncesTwice)
{
    struct Case
    {
        int flag;
        std::vector<A> seq;
        int groundBreaks;
    };
    const Case cases[] = {
        {DMG::UKI, {A::FDAMAGE, A::DOWNB, A::DOWN, A::WAKEUP, A::KAMAE}, 0},
        {DMG::TATAB, {A::FDAMAGE, A::TATADOWNB, A::DOWNB, A::DOWN, A::WAKEUP, A::KAMAE}, 1},
    };
    for (const Case& k : cases)
    {
        CChara_Human001* c = Player();
        Frame();
        Hit(c, k.flag);
        Frame();
        ASSERT_EQ(c->m_ActNo, A::FDAMAGE);
        EXPECT_EQ(c->m_ActFlag, ACT::FLOAT | ACT::DAMAGE);
        // This field holds the landing chosen at the start of the fall: TATADOWNB for a slam,
        // while NONE leads to the ordinary DOWNB.
        EXPECT_EQ(c->m_ActTakeOnRev, k.flag == DMG::TATAB ? A::TATADOWNB : A::NONE);
        std::vector<A> seq{c->m_ActNo};
        int groundBreaks = 0;
        bool wokeInvincible = false;
        for (int i = 0; i < 600 && seq.back() != A::KAMAE; ++i)
        {
            // The speed is taken before the frame, because the change to TATADOWNB cuts it within
            // that same frame. A slide of 0.3 would have to come out near 0.03.
            const float x = c->m_XSpd;
            Frame();
            if (c->m_ActNo == seq.back())
                continue;
            seq.push_back(c->m_ActNo);
            if (c->m_ActNo == A::TATADOWNB)
            {
                groundBreaks = Effects(CEffectManager::GROUND_BREAK);
                EXPECT_NEAR(c->m_XSpd, x * 0.1f, 0.01f) << "the slam keeps a tenth of the slide";
            }
            if (c->m_ActNo == A::DOWN)
            {
                EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::DOWN);
            }
            // Read on the frame the state is entered, as the invincibility time runs down
            // afterwards.
            if (c->m_ActNo == A::WAKEUP)
                wokeInvincible = c->m_Muteki > 100.0f;
        }
        EXPECT_EQ(seq, k.seq) << k.flag;
        EXPECT_TRUE(wokeInvincible) << "the player's side rises invincible";
        EXPECT_EQ(groundBreaks, k.groundBreaks);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActDamageTest, AReflectedRecoilWithoutItsOwnClipHoldsTheHitPose40TicksLonger)
{
    CChara_Human001* c = Player();
    // The test holds only for a body without this clip, since the recoil then falls back on the
    // "damage" clip and its extra hold.
    ASSERT_FALSE(c->Body()->IsAnimation("reflectdamage"));
    auto ticks = [&](A act) {
        Enter(c, act);
        EXPECT_EQ(c->m_CurrentAnimName, "damage");
        EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::DAMAGE);
        // The starting 1 is part of both counts and cancels out in the difference. The limit of
        // 200 keeps a state that does not end from hanging the test.
        int n = 1;
        while (c->m_ActNo == act && n < 200)
        {
            Frame();
            ++n;
        }
        return n;
    };
    const int plain = ticks(A::DAMAGE);
    const int reflected = ticks(A::REFLECTDAMAGE);
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_NEAR(reflected - plain, 40, 1);
}

TEST_F(CharaActDamageTest, ADeadEnemyPlaysItsDeathAndLeavesTheGameWithNothingPointingAtIt)
{
    CChara_Human001* p = Player();
    CChara* e = MakeEnemy(glm::vec3(3.0f, 0.0f, 0.0f));
    Frame(2);
    ASSERT_EQ(e->m_Step, CChara::eSTEP::MAIN);
    const unsigned int uid = e->m_UniqueId;
    engine::WeakRef<CChara> ref(e);
    // The enemy is entered as an AI attacker, and each side remembers the other's id, so its
    // removal has references to deal with.
    CChara::SetAIAttackChara(e);
    p->m_LastAtkUniqueId = uid;
    e->m_LastDmgUniqueId = p->m_UniqueId;
    Kill(e);
    Hit(e, DMG::POW_W);
    Frame();
    ASSERT_EQ(e->m_ActNo, A::DEAD);
    EXPECT_TRUE(e->tstNOTFLG(NOT::BODY | NOT::DAMAGE) == (NOT::BODY | NOT::DAMAGE)) << "no push-out, no more hits";
    int n = 0;
    // The weak reference is tested before e is used, because the raw pointer dangles once the
    // object is gone. Removal comes in stages: the DESTROY flag while the object still exists,
    // then a frame after which lookups by id fail, then another after which the object itself is
    // gone.
    while (ref.Get() && !e->tstFLG(CChara::FLAG::DESTROY) && n < 200)
    {
        Frame();
        ++n;
    }
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY)) << "the death clip has ended";
    EXPECT_EQ(e->m_ActFlag, ACT::STAND | ACT::DOWN);
    EXPECT_LE(e->m_RespawnTime, 0.0f) << "no respawn wait for a character that is not pad-controlled";
    Frame();
    EXPECT_EQ(CChara::GetObjectFromUniqueId(uid), nullptr);
    // The stored id need not be reset; it is enough that it no longer leads to a character.
    EXPECT_EQ(CChara::GetObjectFromUniqueId(p->m_LastAtkUniqueId), nullptr);
    EXPECT_EQ(CChara::GetObjectFromId(200), nullptr) << "a camera following it by id finds nobody";
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 0);
    Frame();
    EXPECT_EQ(ref.Get(), nullptr) << "the object itself is gone";
    Frame(5);
    EXPECT_EQ(p->m_Step, CChara::eSTEP::MAIN) << "the rest plays on";
}

TEST_F(CharaActDamageTest, TheDeadPlayerWaitsForItsRespawnLongerWhileContinuesAreLeft)
{
    struct Case
    {
        bool launched;
        int respawnsLeft;
        float wait;
        A lies; // the state it waits in
    };
    // The case without continues comes last: its failure flow stays armed.
    const Case cases[] = {
        {false, 2, 180.0f, A::DEAD},
        {true, 2, 180.0f, A::DOWN},
        {false, 0, 60.0f, A::DEAD},
    };
    for (const Case& k : cases)
    {
        m_SceneManager->m_RespawnNum = k.respawnsLeft;
        CChara_Human001* c = Player();
        Frame();
        Kill(c);
        Hit(c, k.launched ? DMG::UKI : DMG::POW_W);
        Run(c, 600, k.lies);
        ASSERT_EQ(c->m_ActNo, k.lies);
        int n = 0;
        // A time of 0 means that the wait has not been set yet, so this runs on until the lying
        // character gets one.
        while (c->m_RespawnTime == 0.0f && n++ < 200)
            Frame();
        // The wait is set and counts down while the character lies.
        EXPECT_NEAR(c->m_RespawnTime, k.wait - 1.0f, 1.0f) << k.respawnsLeft;
        Frame(30);
        EXPECT_EQ(c->m_ActNo, k.lies);
        EXPECT_TRUE(c->tstACTFLG(ACT::DOWN));
        EXPECT_FALSE(c->tstFLG(CChara::FLAG::DESTROY)) << "the player is never removed";
        // For a wait of 180, about 179 is read at first and about 149 after the 30 frames.
        EXPECT_NEAR(c->m_RespawnTime, k.wait - 31.0f, 1.0f);
        if (k.respawnsLeft > 0)
        {
            // Another full wait is more than the remaining ticks, so the respawn is surely over by
            // then, and it must have used up exactly one continue. The case without continues
            // stops here, with about 29 of its 60 ticks left.
            Frame(static_cast<int>(k.wait));
            EXPECT_NE(c->m_ActNo, k.lies) << "respawned";
            EXPECT_FALSE(c->IsDead());
            EXPECT_EQ(m_SceneManager->m_RespawnNum, k.respawnsLeft - 1);
        }
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActDamageTest, TheRevivalSkillRaisesThePlayerOnceWithAThirdOfItsLife)
{
    Grant(CSkillParamData::ALIVE);
    m_SceneManager->m_RespawnNum = 1;
    CChara_Human001* c = Player();
    ASSERT_TRUE(c->IsValidSkillType(CSkillParamData::ALIVE));
    Frame();
    Kill(c);
    Hit(c, DMG::POW_W);
    Frame();
    EXPECT_EQ(Run(c, 300, A::KAMAE), (std::vector<A>{A::DEAD, A::WAKEUP, A::KAMAE}));
    // The share is 0.3, cut to a whole number: a total of 1005 would give 301.
    EXPECT_EQ(c->m_Life, static_cast<int>(static_cast<float>(c->GetTotalHp()) * 0.3f));
    EXPECT_TRUE(c->tstFLG(CChara::FLAG::ALIVE));
    EXPECT_GT(c->m_Muteki, 50.0f) << "120 ticks from the revival";
    // Invincibility left from the revival could swallow the second hit, so it is cleared first.
    c->m_Muteki = 0.0f;
    Kill(c);
    Hit(c, DMG::POW_W);
    Run(c, 200, A::DEAD);
    Frame(80);
    EXPECT_EQ(c->m_ActNo, A::DEAD) << "the second death waits for the respawn";
    EXPECT_TRUE(c->IsDead());
    EXPECT_GT(c->m_RespawnTime, 0.0f);
}

// The pull has two legs: a fast one at 0.85 a tick until the victim is 3.5 from a point 4.5 above
// the puller's feet, then a slow one of about 20 ticks. The cases are a distant puller, one
// straight below or above the victim, and one destroyed before the pull can begin.
TEST_F(CharaActDamageTest, AChainPullDrawsTheVictimToThePullerThenLetsItFall)
{
    struct Case
    {
        float pullerX;
        bool pullerGone;
    };
    for (const Case& k : {Case{14.0f, false}, Case{0.0f, false}, Case{14.0f, true}})
    {
        CChara_Human001* c = Player();
        Frame();
        Hit(c, DMG::UKI);
        Frame(8);
        ASSERT_EQ(c->m_ActNo, A::FDAMAGE);
        CChara* puller = Registered(glm::vec3(c->GetPos().x + k.pullerX, 0.0f, 0.0f), 300, 1);
        const glm::vec3 target = puller->GetFootPos() + glm::vec3(0.0f, 4.5f, 0.0f);
        c->orDMGFLG(DMG::SNAKE | DMG::SNAKE_STEP1);
        c->m_AttackSnakeUniqueId = puller->m_UniqueId;
        if (k.pullerGone)
            puller->DestroyObject();
        // Measured before the next frame, which starts the pull and may already move the victim.
        const float dist = glm::length(target - (c->GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f)));
        Frame();
        EXPECT_FALSE(c->tstDMGFLG(DMG::SNAKE | DMG::SNAKE_STEP1 | DMG::SNAKE_STEP2)) << "the request is used up";
        if (k.pullerGone)
        {
            EXPECT_EQ(c->m_ActStep, STEP::MAIN) << "an ordinary fall";
            EXPECT_FALSE(c->tstNOTFLG(NOT::TAKEON));
            EXPECT_EQ(Run(c, 300, A::DOWNB).back(), A::DOWNB);
            engine::GameObject::Destroy(c->GetGameObject());
            Frame();
            continue;
        }
        ASSERT_EQ(c->m_ActStep, STEP::SNAKE_PULL_MAIN);
        EXPECT_NEAR(std::hypot(c->m_XSpd, c->m_YSpd), 0.85f, 1e-4f);
        EXPECT_TRUE(c->tstNOTFLG(NOT::TAKEON | NOT::NOUPDATESPDXYZROLL));
        // A distance of 14.5 leaves 11 to cover, or 12.9 ticks at 0.85, so about 14 frames are
        // expected with the extra one. A start within 3.5 gives a leg of 0 and about 1 frame.
        const float leg = std::max(0.0f, dist - 3.5f) / 0.85f;
        int fast = 0;
        while (c->m_ActStep == STEP::SNAKE_PULL_MAIN && fast < 100)
        {
            Frame();
            ++fast;
        }
        EXPECT_NEAR(fast, std::ceil(leg) + 1.0f, 1.0f) << k.pullerX;
        if (k.pullerX > 0.0f)
        {
            // The leg ends on a whole tick, so the victim can overshoot by up to one step of 0.85,
            // which the tolerance of 1.0 covers.
            EXPECT_NEAR(glm::length(target - (c->GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f))), 3.5f, 1.0f);
        }
        ASSERT_EQ(c->m_ActStep, STEP::SNAKE_PULL_END);
        // No landing until 20 ticks into the slow leg.
        Frame(19);
        EXPECT_EQ(c->m_ActNo, A::FDAMAGE);
        EXPECT_EQ(c->m_ActStep, STEP::SNAKE_PULL_END);
        // The 19 frames before and these 2 enclose the change at tick 20 without fixing its exact
        // frame.
        Frame(2);
        EXPECT_EQ(c->m_ActStep, STEP::SNAKE_PULL_WAIT);
        EXPECT_FALSE(c->tstNOTFLG(NOT::TAKEON | NOT::NOUPDATESPDXYZROLL));
        EXPECT_EQ(Run(c, 400, A::DOWNB).back(), A::DOWNB) << "then it falls and lands as after any air hit";
        puller->DestroyObject();
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActDamageTest, TheAirRecoveryIsImmuneWhileItRollsAndInvincibleBriefly)
{
    Grant(CSkillParamData::PASSIVE);
    CChara_Human001* c = Player();
    Frame();
    Hit(c, DMG::UKI);
    Frame();
    // Waits out the climb, so the button is pressed once the character has stopped rising.
    while (c->m_YSpd > 0.0f)
        Frame();
    Press(BUTTON_A);
    Frame();
    Press(0);
    ASSERT_EQ(c->m_ActNo, A::UKEMI);
    EXPECT_TRUE(c->tstNOTFLG(NOT::DAMAGE));
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT | ACT::ATTACK);
    ASSERT_GT(UntilClipEnd(c, 60), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "fall");
    EXPECT_FALSE(c->tstNOTFLG(NOT::DAMAGE));
    // The roll's immunity flag has just been cleared and this timer takes over, so protection has
    // no gap. The range allows for a few ticks already gone from 20.
    EXPECT_GT(c->m_Muteki, 15.0f);
    EXPECT_LE(c->m_Muteki, 20.0f);
    EXPECT_EQ(Run(c, 300, A::TAKEON).back(), A::TAKEON) << "an ordinary landing";
}

TEST_F(CharaActDamageTest, OnlyAButtHitAgainstAWallBouncesTheCharacterOffAndOnlyOnce)
{
    for (int flag : {DMG::BUTT, DMG::UKI})
    {
        CChara_Human001* c = Player();
        Frame();
        Hit(c, flag, 30.0f);
        Frame();
        ASSERT_EQ(c->m_ActNo, A::FDAMAGE);
        const float x = c->m_XSpd;
        c->orPRGFLG(PRG::KABE); // the wall the floor pass found
        Frame();
        if (flag == DMG::BUTT)
        {
            EXPECT_EQ(c->m_ActStep, STEP::WAIT);
            EXPECT_FLOAT_EQ(c->m_XSpd, 0.04529334f) << "back off the wall";
            // The two speeds are the parts of 0.175 at 75 degrees: 0.175 x cos 75 = 0.0453 across
            // and 0.175 x sin 75 = 0.1690 up. One tick of gravity, 0.00686, has already been taken
            // off the upward part.
            EXPECT_NEAR(c->m_YSpd, 0.16903701f - 0.00686f, 1e-5f);
            const float y = c->m_YSpd;
            Frame();
            EXPECT_NEAR(c->m_YSpd, y - 0.00686f, 1e-5f) << "no second bounce";
        }
        else
        {
            EXPECT_EQ(c->m_ActStep, STEP::MAIN);
            EXPECT_FLOAT_EQ(c->m_XSpd, x);
        }
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

// With start and target on the same point the distance is 0, and dividing by it to get a direction
// would give NaN speeds that spread into the position. The pull must instead stand still and go on
// to its slow leg.
TEST_F(CharaActDamageTest, APullThatStartsOnItsTargetPointHasNoDirectionAndStaysFinite)
{
    CChara_Human001* c = Player();
    Frame();
    Hit(c, DMG::UKI);
    Frame(8);
    ASSERT_EQ(c->m_ActNo, A::FDAMAGE);
    // The puller's target point, 4.5 above its feet, is the point the pull starts from.
    CChara* puller = Registered(c->GetFootPos() + glm::vec3(0.0f, 0.5f - 4.5f, 0.0f), 300, 1);
    c->orDMGFLG(DMG::SNAKE | DMG::SNAKE_STEP2);
    c->m_AttackSnakeUniqueId = puller->m_UniqueId;
    // Called directly instead of through a frame, so the speeds are read before anything else can
    // change them.
    ASSERT_TRUE(c->CheckActFDamageSnake());
    EXPECT_EQ(c->m_XSpd, 0.0f);
    EXPECT_EQ(c->m_YSpd, 0.0f);
    // This slot holds the action time at which the slow leg begins; with no distance to cover,
    // that is the present time.
    EXPECT_EQ(c->m_ScripteFTmp[0], c->m_ActionTime) << "the slow leg is due at once";
    // Thirty frames outlast the slow leg's 20 or so ticks, so the pull must have reached its WAIT
    // step.
    Frame(30);
    EXPECT_TRUE(std::isfinite(c->GetPos().x) && std::isfinite(c->GetPos().y));
    EXPECT_EQ(c->m_ActStep, STEP::SNAKE_PULL_WAIT);
    puller->DestroyObject();
}
