#include "CharaActDefenceFixture.h"

#include "engine/scene/ComponentRegistry.h"
#include "stage/CCamera.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace
{
using DMG = CChara::DMG_FLAG;

// An enemy that holds its grab (ATTACK1) and its hold (ATTACK2) for as long as the test wants.
class CGrabber : public CChara
{
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CGrabber>(*this); }
    bool ActAttack1() override { return Hold(); }
    bool ActAttack2() override { return Hold(); }

private:
    bool Hold()
    {
        setACTFLG(ACT_FLAG::STAND | ACT_FLAG::ATTACK);
        return true;
    }
};

class CharaActThrowTest : public CharaActDefenceTest
{
protected:
    // A grab of the player by g: the hit's reaction override forces the hold.
    void Grab(CChara* victim, CGrabber* g)
    {
        g->ActNoReq(A::ATTACK1);
        victim->m_LastDmgUniqueId = g->m_UniqueId;
        victim->orDMGFLG(DMG::DMGREV);
        victim->ActNoReq(A::TDMGREV1);
        Frame();
    }
    // The victim's life, frame by frame over n frames; the grabber moves to its hold at tick 21.
    struct Hold
    {
        std::vector<float> stabs; // ticks of the life losses
        float pushedXSpd = 0.0f;
    };
    Hold RunHold(CChara* v, CGrabber* g, int n, int mashFrom = -1, int releaseAt = -1)
    {
        Hold h;
        int life = v->m_Life;
        for (int i = 0; i < n && v->m_ActNo == A::TDMGREV1; ++i)
        {
            if (v->m_ActionTime >= 20.0f && g->m_ActNo == A::ATTACK1)
                g->ActNoReq(A::ATTACK2);
            if (releaseAt >= 0 && v->m_ActionTime >= static_cast<float>(releaseAt))
                g->ActNoReq(A::KAMAE);
            Press(mashFrom >= 0 && v->m_ActionTime >= static_cast<float>(mashFrom) && i % 2 == 0 ? BUTTON_X : 0);
            Frame();
            if (v->m_Life < life)
            {
                h.stabs.push_back(BodyTick(v));
                life = v->m_Life;
            }
            if (v->m_XSpd < h.pushedXSpd)
                h.pushedXSpd = v->m_XSpd;
        }
        Press(0);
        return h;
    }
};
} // namespace

// The ground throw holds the victim, tosses it at tick 38 and lays it down; a pad thrower's camera
// turns to the throw view at tick 10, an AI thrower's does not.
TEST_F(CharaActThrowTest, TheGroundThrowTossesTheVictimIntoADown)
{
    engine::GameObject::Create("camera")->AddComponent<CCamera>();
    for (bool pad : {true, false})
    {
        SCOPED_TRACE(pad ? "pad thrower" : "AI thrower");
        CChara_Human001* c = Player();
        c->m_ControlMode = pad ? CChara::PAD : CChara::AI;
        CChara* e = MakeEnemy(glm::vec3(0.5f, 0.0f, 0.0f));
        Frame(10);
        CCamera::GetCamera()->m_PGCameraType = CCamera::NONE;
        c->ActNoReq(A::THROW1);
        e->ActNoReq(A::TDOWN1);
        Frame();
        EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::THROW);
        EXPECT_EQ(e->m_CurrentAnimName, "stand") << "the crawler has no e_stand";
        Frame(12);
        EXPECT_EQ(CCamera::GetCamera()->m_PGCameraType, pad ? CCamera::DESTROYATK : CCamera::NONE);
        std::vector<A> seq = Run(e, 300, A::DOWN);
        EXPECT_EQ(seq, (std::vector<A>{A::TDOWN1, A::DOWNB, A::DOWN}));
        EXPECT_EQ(Run(c, 200, A::KAMAE).back(), A::KAMAE);
        Destroy(c);
        Destroy(e);
        Frame();
    }
}

// The air throw: the victim is flung back and up at tick 39 into FDAMAGE, able to bounce off a wall;
// the thrower falls and lands.
TEST_F(CharaActThrowTest, TheAirThrowFlingsTheVictimIntoABounce)
{
    CChara_Human001* c = Player();
    CChara* e = MakeEnemy(glm::vec3(0.5f, 0.0f, 0.0f));
    Frame(10);
    c->ActNoReq(A::THROW2);
    e->ActNoReq(A::TDOWN2);
    Frame();
    EXPECT_TRUE(e->tstNOTFLG(NOT::BODY));
    ASSERT_GT(Until(60, [&] { return e->m_ActNo != A::TDOWN2; }), 0);
    EXPECT_EQ(e->m_ActNo, A::FDAMAGE);
    EXPECT_TRUE(e->tstDMGFLG(DMG::BUTT));
    EXPECT_NEAR(e->m_XSpd, -0.4346666f, 0.01f);
    EXPECT_FALSE(e->tstNOTFLG(NOT::BODY));
    const std::vector<A> seq = Run(c, 300, A::KAMAE);
    EXPECT_EQ(seq.back(), A::KAMAE);
}

// The grab: without pressing, a stab at tick 21, then ten more every 19 ticks from tick 41, the last
// pushing the victim off; mashing breaks free between stabs without a push; the grabber leaving its
// hold releases the victim, which returns to KAMAE.
TEST_F(CharaActThrowTest, TheGrabStabsInItsRhythmUntilMashedFreeOrLetGo)
{
    struct Case
    {
        const char* what;
        int mashFrom, releaseAt;
        size_t stabs;
        bool pushed;
    };
    const Case cases[] = {
        {"held", -1, -1, 11, true},
        {"mashed", 42, -1, 2, false},
        {"let go", -1, 50, 2, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Human001* c = Player();
        auto* g = MakeEnemy<CGrabber>(glm::vec3(1.0f, 0.0f, 0.0f));
        Frame(10);
        Grab(c, g);
        ASSERT_EQ(c->m_ActNo, A::TDMGREV1);
        EXPECT_TRUE(c->tstNOTFLG(NOT::DAMAGE));
        EXPECT_NEAR(c->GetPos().x, g->GetPos().x + 0.5f * g->GetTransform()->GetRight().x, 0.05f)
            << "held in front of the grabber";
        const Hold h = RunHold(c, g, 600, k.mashFrom, k.releaseAt);
        ASSERT_EQ(h.stabs.size(), k.stabs);
        EXPECT_EQ(h.stabs[0], 21.0f);
        if (k.stabs > 2)
        {
            EXPECT_EQ(h.stabs[1], 41.0f);
            EXPECT_EQ(h.stabs[2], 60.0f);
        }
        EXPECT_EQ(h.pushedXSpd < -0.1f, k.pushed);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        if (k.releaseAt >= 0)
        {
            EXPECT_TRUE(c->tstDMGFLG(DMG::DMGREV)) << "stays until the next hit";
        }
        Destroy(c);
        Destroy(g);
        Frame();
    }
}

// In exceed mode a grab victim takes the stab's damage but no status effect; outside it, the
// grabber's variant gives the effect.
TEST_F(CharaActThrowTest, AGrabInExceedModeGivesNoStatus)
{
    for (bool exceed : {false, true})
    {
        SCOPED_TRACE(exceed ? "exceed" : "plain");
        CChara_Human001* c = Player();
        auto* g = MakeEnemy<CGrabber>(glm::vec3(1.0f, 0.0f, 0.0f));
        g->m_CodeTypeIndex = 1; // paralysis
        Frame(10);
        Grab(c, g);
        const int life = c->m_Life;
        Until(25, [&] {
            if (exceed)
                c->orPRGFLG(PRG::EXCEED);
            return c->m_ActionTime >= 22.0f;
        });
        EXPECT_LT(c->m_Life, life);
        EXPECT_EQ(c->m_AddEffectDescArray[0].m_DamageAddEffect,
                  exceed ? CEquipData::eADDEFF::NONE : CEquipData::eADDEFF::PARALYSIS);
        Destroy(c);
        Destroy(g);
        Frame();
    }
}

// A throw starts in play: the player's model scene lets it throw, the throw skills of the table give
// the states, and forward with a new X beside an enemy throws it, on the ground or in the air. Without
// the skill, or for a kind that may not throw, the same press throws nothing.
TEST_F(CharaActThrowTest, ForwardAndXBesideAnEnemyStartsTheThrowTheSkillsGive)
{
    bool sceneThrows = false;
    {
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/human000.json");
        const nlohmann::json fields = nlohmann::json::parse(in)["objects"][0]["components"][0];
        std::string error;
        std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create("CChara_Human001", fields, error);
        auto* h = dynamic_cast<CChara_Human001*>(made.get());
        ASSERT_TRUE(h) << error;
        sceneThrows = h->m_bThrowAction;
    }
    EXPECT_TRUE(sceneThrows) << "the player's model scene may throw";
    // The table's own throw rows, by node name; learned by level, so a test turns them on itself.
    CSkillParam& table = m_Game.m_Tables.m_SkillParam;
    auto rowOf = [&](const char* node) -> const CSkillParamData* {
        for (const CSkillParamData& r : table.m_Param)
            if (r.m_NodeName == node)
                return &r;
        return nullptr;
    };
    const CSkillParamData* ground = rowOf("throw");
    const CSkillParamData* air = rowOf("airthrow");
    ASSERT_TRUE(ground && air);
    EXPECT_EQ(ground->m_TypeParam, static_cast<int>(A::THROW1));
    EXPECT_EQ(air->m_TypeParam, static_cast<int>(A::THROW2));
    struct Case
    {
        const char* name;
        bool skills, mayThrow, airborne;
        A thrower, victim;
    };
    const Case cases[] = {
        {"on the ground", true, true, false, A::THROW1, A::TDOWN1},
        {"in the air", true, true, true, A::THROW2, A::TDOWN2},
        {"without the skills", false, true, false, A::NONE, A::NONE},
        {"a kind that may not throw", true, false, false, A::NONE, A::NONE},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        for (const CSkillParamData* r : {ground, air})
        {
            m_Game.m_Skill[0].SetLearnFlag(r->m_Idx, k.skills);
            m_Game.m_Skill[0].SetFlag(r->m_Id, k.skills);
        }
        CChara_Human001* c = Player();
        c->m_bThrowAction = k.mayThrow && sceneThrows;
        CChara* e = MakeEnemy(glm::vec3(1.0f, 0.0f, 0.0f));
        Frame(10);
        if (k.airborne)
        {
            Lift(c, 2.0f);
            Lift(e, 2.0f);
            Frame();
        }
        Press(FORWARD); // the player faces +x
        Frame();
        Press(FORWARD | BUTTON_X);
        std::vector<A> seen, seenVictim;
        for (int i = 0; i < 3; ++i)
        {
            Frame();
            seen.push_back(c->m_ActNo);
            seenVictim.push_back(e->m_ActNo);
        }
        Press(0);
        auto has = [](const std::vector<A>& v, A a) { return std::find(v.begin(), v.end(), a) != v.end(); };
        if (k.thrower == A::NONE)
        {
            EXPECT_FALSE(has(seen, A::THROW1) || has(seen, A::THROW2));
            EXPECT_FALSE(has(seenVictim, A::TDOWN1) || has(seenVictim, A::TDOWN2));
        }
        else
        {
            EXPECT_TRUE(has(seen, k.thrower));
            EXPECT_TRUE(has(seenVictim, k.victim));
        }
        Destroy(c);
        Destroy(e);
        Frame();
    }
}
