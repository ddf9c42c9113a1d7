/*
 * Drives the boss CChara_Boss007 through its actions one tick at a time and checks what each
 * leaves behind: clips, markers, smoke, sounds, attack windows and the shadow's height. A test
 * builds a boss with Giant, begins an action with Start, then advances it with Body or RunTo and
 * reads the results from the boss and the shared world. Mission flags 592 to 595 tie the tests
 * together: a scripted move shows its marked entrance only while its flag is clear, and sets that
 * flag itself. Since world and flags outlast a single boss, the tests clear flags between cases
 * and compare counts with a baseline.
 */
#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "anim/RegisterAnimComponents.h"
#include "core/RegisterCoreComponents.h"
#include "stage/RegisterStageComponents.h"
#include "support/StandIns.h"
#include "bosses/CChara_Boss007.h"
#include "bosses/CEventShadowProjector.h"
#include "core/CGameFlags.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndNumber.h"
#include "hud/CGIndScreenManager.h"
#include "hud/RegisterHudComponents.h"

#include <string>
#include <vector>

namespace
{
using EFT = CEffectManager;
using NOT = CChara::NOT_FLAG;

// The giant beside the HUD's markers: the common UI scene gives the landing areas their template.
class Boss007Test : public BossTest
{
protected:
    Boss007Test()
    {
        RegisterCoreComponents();
        RegisterAnimComponents();
        RegisterStageComponents();
        RegisterHudComponents();
        // Registration precedes LoadScene so that the component types are known by the time the
        // scene is built.
        RegisterStandIns({"CPauseMenu"});
        EXPECT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
        // The flags sit in the game data reached through CGameManager, not in the boss, so a value
        // left by earlier play would suppress the markers and smoke that the tests expect.
        for (int f = 592; f <= 595; ++f)
            CGameManager::GameData().SetFlag(f, false);
    }

    // Builds a boss ready for Start. The optional shadow child is attached before
    // InitCharaCallback, so it is already there when the boss sets itself up; pass false to get a
    // boss whose ShadowProjector is null.
    CChara_Boss007* Giant(bool shadow = true, glm::vec3 pos = glm::vec3(0.0f))
    {
        auto* b = MakeEnemy<CChara_Boss007>("puppets/boss/boss007.json", "boss007", pos, 100);
        b->m_bBoss = true;
        if (shadow)
        {
            engine::GameObject* s = engine::GameObject::Create(CChara_Boss007::SHADOW_CHILD, b->GetTransform());
            // The starting x of 3 differs from the 6.1 that EVENT1 uses and the 0 that ATTACK7
            // uses, so a position check on either proves that the action placed the shadow. It
            // starts inactive for the same reason: EVENT1 has to switch it on.
            s->GetTransform().SetLocalPosition(glm::vec3(3.0f, 15.0f, -0.01f));
            s->SetActive(false);
        }
        b->InitCharaCallback();
        return b;
    }
    // The markers made so far, in creation order.
    std::vector<CGIndLandingArea*> Markers() const { return LiveComponents<CGIndLandingArea>(m_World); }
    // Dereferences the projector, so it needs a boss made with its shadow child.
    static glm::vec3 Shadow(const CChara_Boss007* b) { return b->ShadowProjector()->GetLocalPosition(); }
    // Stops as soon as the action time reaches the given value, before the tick of that number has
    // run. RunTo(b, 61) has therefore run tick 60, while RunTo(b, 100) leaves tick 100 to the next
    // Body call. It does nothing if the time is already reached, and relies on Body advancing the
    // time.
    static void RunTo(CChara* c, float time)
    {
        while (c->m_ActionTime < time)
            Body(c, 1);
    }
    // Looks through the takeon sounds for one within 0.001 of the point, since positions derived
    // from a node carry rounding.
    bool ThudAt(const glm::vec3& at) const
    {
        for (const CSoundSeInstance* t : Sounds(eSoundID::BOSSTAKEON))
            if (glm::length(t->GetTransform()->GetPosition() - at) < 1e-3f)
                return true;
        return false;
    }
    static bool Flag(int no) { return CGameManager::GameData().GetFlag(no); }
};

TEST_F(Boss007Test, EveryBodyFloatsInItsOwnClipUncountedAndWithoutAGauge)
{
    CChara_Boss007* b = Giant();
    struct Case
    {
        A act;
        const char* clip;
    };
    for (const Case& c : {Case{A::KAMAE, "stand"}, Case{A::EVENT1, "event1"}, Case{A::EVENT2, "stanp_wait"},
                          Case{A::EVENT3, "event3"}, Case{A::EVENT4, "event4"}, Case{A::ATTACK2, "attack2"},
                          Case{A::ATTACK3, "attack3"}, Case{A::ATTACK4, "attack4"}, Case{A::ATTACK5, "attack5"},
                          Case{A::ATTACK6, "attack6"}, Case{A::ATTACK7, "attack7"}})
    {
        Start(b, c.act);
        // Cleared after Start, so the two flags found below can only have been set by the tick
        // that follows. The check masks them out and lets the body set others as well.
        b->m_NotFlag = 0;
        Body(b, 1);
        EXPECT_EQ(b->m_ActFlag, AF::FLOAT_ATTACK) << c.clip;
        EXPECT_EQ(b->m_NotFlag & (NOT::AREANUM | NOT::GAUGE), NOT::AREANUM | NOT::GAUGE) << c.clip;
        EXPECT_EQ(b->Body()->GetPlayAnimName(0), c.clip);
    }
}

TEST_F(Boss007Test, TheStandLoopsAndTheOtherBodiesHoldOrLoopTheirSecondClip)
{
    CChara_Boss007* b = Giant();
    Start(b, A::KAMAE);
    Body(b, 1);
    int restarts = 0;
    // Calls the stand's handler directly and advances the clip by hand; the handler returns false
    // at the clip's end, and 400 updates are enough to meet that at least once.
    for (int i = 0; i < 400; ++i)
    {
        b->Body()->Update();
        if (!b->ActKamae())
            ++restarts;
    }
    EXPECT_GE(restarts, 1) << "the stand hands back to itself at its end";
    struct Case
    {
        A act;
        const char* after;
    };
    for (const Case& c : {Case{A::ATTACK5, "attack5_1"}, Case{A::ATTACK6, "attack6_1"}, Case{A::EVENT1, "event1"},
                          Case{A::EVENT3, "event3"}, Case{A::ATTACK3, "attack3"}})
    {
        Start(b, c.act);
        for (int i = 0; i < 600; ++i)
        {
            b->Body()->Update();
            // Unlike the stand, these handlers must keep returning true long after their clip has
            // ended. Time is advanced by hand below because Body is bypassed here.
            EXPECT_TRUE((b->*b->m_ActionDelegateTbl[static_cast<size_t>(c.act)])()) << c.after;
            b->m_ActionTime += 1.0f;
        }
        EXPECT_EQ(b->Body()->GetPlayAnimName(0), c.after);
    }
}

TEST_F(Boss007Test, AStompInPlaceShowsItsMarkersSmokeAndThudOnceAMission)
{
    struct Case
    {
        A act;
        const char* node;
        int flag;
    };
    for (const Case& c : {Case{A::ATTACK3, "r_foot", 595}, Case{A::ATTACK4, "l_foot_col", 594}})
    {
        Frame(); // a sound is played once a frame
        CChara_Boss007* b = Giant(true, glm::vec3(4.0f, 0.0f, 0.0f));
        // Both cases run in one world, so markers and smoke are measured as increases over what is
        // already there.
        const size_t markers = Markers().size();
        const int smoke = Effects(EFT::SMOKE_BOSS);
        Start(b, c.act);
        Body(b, 2);
        // Under the raised foot, on the ground: x - 4 to x + 2.
        const glm::vec3 foot = b->GetNodePos(c.node);
        const std::vector<CGIndLandingArea*> made = Markers();
        ASSERT_EQ(made.size(), markers + 4) << c.node;
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(made[markers + i]->m_Pos.x, foot.x - 4.0f + 2.0f * static_cast<float>(i), 1e-3f);
            EXPECT_NEAR(made[markers + i]->m_Pos.y, 0.0f, 1e-3f);
            EXPECT_FLOAT_EQ(made[markers + i]->m_Time, 60.0f);
        }
        // Going to 61 makes sure that tick 60, which drops the smoke and plays the thud, has run.
        RunTo(b, 61.0f);
        // The thud with the smoke at 60, at the node's x, 6 under the boss's height.
        const glm::vec3 at(b->GetNodePos(c.node).x, -6.0f, b->GetNodePos(c.node).z);
        EXPECT_TRUE(ThudAt(at)) << c.node;
        RunTo(b, 100.0f);
        EXPECT_EQ(Effects(EFT::SMOKE_BOSS), smoke + 2) << "the lowered smoke at 60 and the ground's at 75";
        EXPECT_TRUE(Flag(c.flag));

        // The second time the stomp and its window run, without a marker, smoke or sound.
        Start(b, c.act);
        Body(b, 1);
        EXPECT_FLOAT_EQ(b->m_AttackTime, 75.0f);
        EXPECT_FLOAT_EQ(b->m_AttackTimeEnd, 85.0f);
        // This is the second start of the same action: spheres added on top of the first set would
        // make six.
        ASSERT_EQ(b->m_AttackCollision.size(), 3u);
        for (const auto& s : b->m_AttackCollision)
            EXPECT_FLOAT_EQ(s->m_Radius, 5.0f);
        // The instances themselves are compared later, so a replayed thud would show as a new
        // entry.
        const std::vector<CSoundSeInstance*> thuds = Sounds(eSoundID::BOSSTAKEON);
        RunTo(b, 100.0f);
        EXPECT_EQ(Markers().size(), markers + 4);
        EXPECT_EQ(Effects(EFT::SMOKE_BOSS), smoke + 2);
        EXPECT_EQ(Sounds(eSoundID::BOSSTAKEON), thuds);
        b->GetGameObject()->SetActive(false);
    }
}

TEST_F(Boss007Test, EachScriptedMoveMarksItsOwnMissionFlag)
{
    struct Case
    {
        A act;
        int flag;
        int smokeFirst; // SMOKE_BOSS the first time; none the second
        int dustEachTime; // SMOKE_DOWN every time
    };
    for (const Case& c : {Case{A::ATTACK3, 595, 2, 0}, Case{A::ATTACK4, 594, 2, 0}, Case{A::ATTACK5, 593, 1, 1},
                          Case{A::ATTACK6, 592, 1, 0}})
    {
        // Cleared once per boss and not between its two runs: run 0 finds the flag clear and sets
        // it, and run 1 finds it set, which is why its expected smoke drops to 0.
        for (int f = 592; f <= 595; ++f)
            CGameManager::GameData().SetFlag(f, false);
        CChara_Boss007* b = Giant();
        for (int run = 0; run < 2; ++run)
        {
            const int smoke = Effects(EFT::SMOKE_BOSS), dust = Effects(EFT::SMOKE_DOWN);
            Start(b, c.act);
            RunTo(b, 100.0f);
            EXPECT_EQ(Effects(EFT::SMOKE_BOSS) - smoke, run == 0 ? c.smokeFirst : 0) << c.flag;
            EXPECT_EQ(Effects(EFT::SMOKE_DOWN) - dust, c.dustEachTime) << c.flag;
            // Checks all four flags, so a move that also set a neighbour's flag would fail.
            for (int f = 592; f <= 595; ++f)
                EXPECT_EQ(Flag(f), f == c.flag) << c.flag << " / " << f;
        }
    }
}

TEST_F(Boss007Test, TheRepeatingStompLandsOnTheTargetOrWhereItStands)
{
    struct Case
    {
        bool target;
        float lo, hi;
    };
    // The case without a target comes first, because the player made for the second stays in the
    // world. Without one the boss keeps its x of -3; with one at 7 it may land up to 1 to either
    // side.
    for (const Case& c : {Case{false, -3.0f, -3.0f}, Case{true, 6.0f, 8.0f}})
    {
        if (c.target)
            Player(glm::vec3(7.0f, 0.0f, 0.0f));
        CChara_Boss007* b = Giant(true, glm::vec3(-3.0f, 0.0f, 0.0f));
        const size_t markers = Markers().size();
        Start(b, A::ATTACK2);
        Body(b, 1);
        const float x = b->GetPos().x;
        EXPECT_GE(x, c.lo);
        EXPECT_LE(x, c.hi);
        EXPECT_NEAR(b->GetPos().y, 0.0f, 1e-3f);
        std::vector<CGIndLandingArea*> made = Markers();
        ASSERT_EQ(made.size(), markers + 4);
        const float dx[] = {2.0f, 0.0f, -2.0f, -4.0f};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(made[markers + i]->m_Pos.x, x + dx[i], 1e-3f);
            EXPECT_FLOAT_EQ(made[markers + i]->m_Time, 95.0f);
        }
        EXPECT_FLOAT_EQ(b->m_AttackTime, 96.0f);
        EXPECT_FLOAT_EQ(b->m_AttackTimeEnd, 100.0f);
        const int smoke = Effects(EFT::SMOKE_BOSS);
        // Tick 100 has not run yet here, so the smoke count must be unchanged; the single Body
        // call after it runs that tick.
        RunTo(b, 100.0f);
        EXPECT_EQ(Effects(EFT::SMOKE_BOSS), smoke);
        Body(b, 1);
        EXPECT_EQ(Effects(EFT::SMOKE_BOSS), smoke + 1) << "the foot's smoke at 100";
        // Once the clip has ended, 315 more ticks: the next stomp with its markers and window.
        while (b->m_ActStep < 5)
            Body(b, 1);
        const float end = b->m_ActionTime - 1.0f; // the tick the end was seen
        EXPECT_GE(end, 200.0f) << "the clip is 200 ticks";
        // The time now equals end + 315 but that tick is still to run, so the marker count has not
        // moved. The next call starts the stomp and stores its start time in m_ScripteFTmp[0],
        // from which the window is offset: with an end of 200, the start is 515 and the attack
        // time 611.
        RunTo(b, end + 315.0f);
        EXPECT_EQ(Markers().size(), markers + 4);
        Body(b, 1);
        EXPECT_EQ(Markers().size(), markers + 8);
        EXPECT_FLOAT_EQ(b->m_ScripteFTmp[0], end + 315.0f);
        EXPECT_FLOAT_EQ(b->m_AttackTime, end + 315.0f + 96.0f);
        EXPECT_EQ(b->m_AttackCollision.size(), 3u) << "the spheres set up again, not added";
    }
}

TEST_F(Boss007Test, TheShadowSinksToTwelveRisesWithoutLimitAndResetsToFifteen)
{
    CChara_Boss007* b = Giant();
    engine::Transform* s = b->ShadowProjector();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->GetGameObject()->IsActiveSelf());
    // EVENT1 shows it at 6.1 and lowers it 0.015 a tick: 3 in 200 ticks, then it stays on 12.
    Start(b, A::EVENT1);
    Body(b, 1);
    EXPECT_TRUE(s->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Shadow(b), glm::vec3(6.1f, 15.0f, -0.01f));
    Body(b, 100);
    EXPECT_NEAR(Shadow(b).y, 13.5f, 1e-3f);
    // After 500 lowering ticks an unlimited descent would have reached 15 - 7.5 = 7.5, so 12 shows
    // the lower limit at work.
    Body(b, 400);
    EXPECT_FLOAT_EQ(Shadow(b).y, 12.0f);
    // ATTACK7: 15 at x 0, 0.03 a tick down over ticks 1 to 60, up again from 180 without end.
    Start(b, A::ATTACK7);
    Body(b, 1);
    EXPECT_EQ(Shadow(b), glm::vec3(0.0f, 15.0f, -0.01f));
    // Stops just before the first rising tick, with the shadow held at 15 - 1.8 = 13.2 since tick
    // 60.
    RunTo(b, 180.0f);
    EXPECT_NEAR(Shadow(b).y, 15.0f - 60 * 0.03f, 1e-3f);
    // Ticks 180 to 1179 add 30, giving 43.2. The tolerance is wider because a thousand small float
    // additions build up rounding error.
    Body(b, 1000);
    EXPECT_NEAR(Shadow(b).y, 15.0f - 60 * 0.03f + 1000 * 0.03f, 1e-2f);
    // The next stomp puts it back.
    Start(b, A::ATTACK2);
    Body(b, 1);
    EXPECT_FLOAT_EQ(Shadow(b).y, 15.0f);
    // Its blob widens with the height.
    EXPECT_FLOAT_EQ(CEventShadowProjector::BlobScale(12.0f), CEventShadowProjector::WIDTH);
    // The factor is the ratio of the heights: 15 / 12 = 1.25.
    EXPECT_FLOAT_EQ(CEventShadowProjector::BlobScale(15.0f), CEventShadowProjector::WIDTH * 1.25f);
}

TEST_F(Boss007Test, WithoutTheShadowChildTheStompsRunTheSame)
{
    struct Run
    {
        size_t markers;
        int smoke;
        float attack;
    };
    // Plays the same two actions on a fresh boss and returns the increases in markers and smoke,
    // so the second run is not charged with what the first one left.
    auto run = [this](bool shadow) {
        CChara_Boss007* b = Giant(shadow);
        EXPECT_EQ(b->ShadowProjector() != nullptr, shadow);
        const size_t markers = Markers().size();
        const int smoke = Effects(EFT::SMOKE_BOSS);
        Start(b, A::ATTACK7);
        RunTo(b, 300.0f);
        Start(b, A::EVENT1);
        Body(b, 50);
        Run r{Markers().size() - markers, Effects(EFT::SMOKE_BOSS) - smoke, b->m_AttackTime};
        b->GetGameObject()->SetActive(false);
        return r;
    };
    const Run with = run(true), without = run(false);
    // The run with a shadow is held to fixed numbers first; otherwise two runs that both produced
    // nothing would count as equal.
    EXPECT_EQ(with.markers, 4u);
    EXPECT_EQ(without.markers, with.markers);
    EXPECT_EQ(with.smoke, 1);
    EXPECT_EQ(without.smoke, with.smoke);
}

TEST_F(Boss007Test, ItKeepsTheCoreHitZonesAndNeverFalls)
{
    CChara_Boss007* b = Giant();
    // The core's four zones: twice on the hip, the body and the head.
    ASSERT_EQ(b->m_DamageCollision.size(), 4u);
    for (const auto& s : b->m_DamageCollision)
        EXPECT_FLOAT_EQ(s->m_Radius, 0.3f);
    EXPECT_EQ(b->m_DestroyAttack, 0);
    // Twice the total life in one hit still leaves 1, and with m_DestroyAttack at 0 neither the
    // finisher chance nor destruction follows.
    Hit(b, b->GetTotalHp() * 2);
    EXPECT_EQ(b->m_Life, 1);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::DESTROY));
}
} // namespace
