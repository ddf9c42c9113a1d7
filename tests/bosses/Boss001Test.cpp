#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "stage/CEffectManager.h"
#include "support/ScriptedRandom.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr float HIGH_T = 2.0f * 0.595f / 0.01286f; // the high jump's flight
constexpr float HOP_T = 2.0f * 0.195f / 0.01286f;  // the hop's
constexpr int UP = static_cast<int>(ePAD::UP);

class Boss001Test : public BossTest
{
protected:
    // Runs the body until its step passes step (at most limit ticks); false when it never did.
    static bool RunPast(CChara* c, int step, int limit = 400)
    {
        for (int i = 0; i < limit && c->m_ActStep <= step; ++i)
            Body(c, 1);
        return c->m_ActStep > step;
    }
    static void HideHeads(CChara* c)
    {
        c->Body()->SetNodeVisibilityFromName("l_head", false, false);
        c->Body()->SetNodeVisibilityFromName("r_head", false, false);
    }
    // The shots made since seen was last filled, in the order they were made.
    static std::vector<CShotInstance*> NewShots(CShotManager* shots, std::set<const CShotInstance*>& seen)
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
                out.push_back(s);
        return out;
    }
};

TEST_F(Boss001Test, TheRowsSpheresAndVariants)
{
    CChara_Boss001* b = Boss001();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::Y, A::ATTACK2}, Press{ePAD::Y | ePAD::DOWN, A::ATTACK3},
                          Press{ePAD::X | ePAD::DOWN, A::ATTACK4}, Press{ePAD::X | ePAD::UP, A::ATTACK5},
                          Press{ePAD::Y | ePAD::UP, A::ATTACK6}, Press{ePAD::B, A::ATTACK7}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 3u);
    EXPECT_EQ(Part(b, 0)->m_LifeMax, 0) << "the centre head has no life of its own";
    for (size_t i : {1u, 2u})
        EXPECT_EQ(Part(b, i)->m_LifeMax, static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.25f));
    EXPECT_TRUE(b->m_BodyCollision.empty());
    int id = 300;
    for (const auto& [code, index] : std::map<std::string, int>{
             {"boss001a", 0}, {"boss001b", 1}, {"boss001c", 2}, {"boss001d", 3}, {"boss001e", 4}, {"boss001", 0}})
        EXPECT_EQ(Boss001(code, glm::vec3(0.0f), id++)->m_CodeTypeIndex, index) << code;
    A act = A::KAMAE;
    EXPECT_EQ(b->GetEndContentStartAct(act), CChara::eENDCONTENTRET::BOSS);
    EXPECT_EQ(act, A::NONE);
    EXPECT_FALSE(b->IsEndContentForceTakeOn());
}

// The decisions, each a fresh turn with its scripted draws: near distance 1.5 with a side head,
// 4 without; a side head's attack or half of the time the hop; the centre list of 2 to 4 entries.
TEST_F(Boss001Test, TheDecisionsByDistanceHeadsAndDraws)
{
    struct Case
    {
        const char* what;
        float bossX, playerX;
        bool heads;
        std::vector<std::pair<int, int>> draws; // (maxExclusive, value) of Range(1, max)
        int press;
    };
    const Case cases[] = {
        {"1.4 away: the centre, n 1 claws", 0, 1.4f, true, {{20, 1}}, X},
        {"centre n 5 claws", 0, 1.4f, true, {{20, 5}}, X},
        {"centre n 6 bites", 0, 1.4f, true, {{20, 6}}, Y},
        {"centre n 11 ices", 0, 1.4f, true, {{20, 11}}, X | UP},
        {"centre n 16 to 19 throws lightning", 0, 1.4f, true, {{20, 19}}, Y | UP},
        {"1.6 right, inside: roll 6 hops", 0, 1.6f, true, {{11, 6}}, X | DOWN},
        {"1.6 right, inside: roll 5 the right head", 0, 1.6f, true, {{11, 5}}, Y | UP},
        {"1.6 left, inside: roll 5 the left head", 0, -1.6f, true, {{11, 5}}, X | UP},
        {"1.6 right near the arena's edge: no roll", 10.0f, 11.6f, true, {}, Y | UP},
        {"heads gone, 3 away: n 5 claws", 0, 3.0f, false, {{10, 5}}, X},
        {"heads gone, 3 away: n 6 bites", 0, 3.0f, false, {{10, 6}}, Y},
        {"heads gone, 3 away: n 9 bites", 0, 3.0f, false, {{10, 9}}, Y},
        {"heads gone, 4.5 away: the hop", 0, 4.5f, false, {}, X | DOWN},
        {"heads there, 7 away: the hop", 0, 7.0f, true, {}, X | DOWN},
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Boss001* b = Boss001("boss001a", glm::vec3(k.bossX, 0, 0), id++);
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        if (!k.heads)
            HideHeads(b);
        {
            ScriptedRandom rnd;
            for (const auto& [max, v] : k.draws)
                rnd.Int(1, max, v);
            EXPECT_EQ(Turn(b), k.press);
        }
        CChara::RemoveObjectList(p);
        b->ClearAIAttackChara();
    }
}

// Four short attacks since the last crushing jump make the next decision the jump; the fire breath,
// once unlocked and due, goes first.
TEST_F(Boss001Test, TheCountersCallTheJumpAndTheBreath)
{
    CChara_Boss001* b = Boss001();
    Player(glm::vec3(1.0f, 0, 0));
    for (int i = 0; i < 4; ++i)
    {
        ScriptedRandom rnd;
        rnd.Int(1, 20, 1);
        EXPECT_EQ(Turn(b), X);
    }
    EXPECT_EQ(Turn(b), B) << "four decisions since the last jump";
    EXPECT_EQ(b->m_Boss001_AIJumpAttackCount, 0);
    EXPECT_EQ(b->m_Boss001_AIBreathAttackCount, 5);

    // The first break: the next decision is the breath, before a due jump.
    b->m_Boss001_AIJumpAttackCount = 4;
    Hit(b, Part(b, 1)->m_Life, {Part(b, 1)});
    EXPECT_TRUE(b->m_bEnableBoss001_AIBreathAttack);
    b->clrFLG(CChara::FLAG::ACTREQ); // the flinch is over
    EXPECT_EQ(Turn(b), Y | DOWN);
    EXPECT_EQ(b->m_Boss001_AIBreathAttackCount, 0);
    EXPECT_EQ(b->m_Boss001_AIJumpAttackCount, 5);
    EXPECT_EQ(Turn(b), B);
    // The second break leaves the count alone.
    b->clrFLG(CChara::FLAG::ACTREQ);
    Hit(b, Part(b, 2)->m_Life, {Part(b, 2)});
    EXPECT_EQ(b->m_Boss001_AIBreathAttackCount, 1);
}

// A head broken in the air asks for the flinch, which first puts the beast on the ground.
TEST_F(Boss001Test, ABreakInTheAirFlinchesOnTheGround)
{
    CChara_Boss001* b = Boss001();
    b->orPRGFLG(PRG::FLOAT);
    Hit(b, Part(b, 2)->m_Life, {Part(b, 2)});
    ASSERT_EQ(b->m_ActNoReq, A::DAMAGE);
    Start(b, A::DAMAGE);
    Body(b, 1);
    EXPECT_FALSE(b->tstPRGFLG(PRG::FLOAT));
    EXPECT_TRUE(b->tstACTFLG(AF::DAMAGE));
}

// From 3 inside the left edge the leap to the back lane lands 8 inside it at depth 12, facing
// either way; the beast cannot be hurt for the whole action.
TEST_F(Boss001Test, TheBackLaneLeapLands8InsideTheEdge)
{
    for (const float yaw : {0.0f, 180.0f})
    {
        SCOPED_TRACE(yaw);
        CChara_Boss001* b = Boss001("boss001a", glm::vec3(ARENA_MIN + 3.0f, 0, 0), yaw == 0.0f ? 200 : 201);
        Face(b, yaw);
        const float facing = yaw == 0.0f ? 1.0f : -1.0f;
        Start(b, A::ATTACK3);
        ASSERT_TRUE(RunPast(b, 1));
        EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        EXPECT_EQ(b->m_ActTakeOnRev, A::ATTACK3);
        // World x moved per tick: x speed along the facing.
        EXPECT_NEAR(facing * b->m_XSpd * HOP_T, 5.0f, 1e-4f) << "to 8 inside the left edge";
        EXPECT_NEAR(b->m_ZSpd * HOP_T, CChara_Boss001::BREATH_Z, 1e-4f);
    }
}

// The breath of ATTACK3 after its landing: a shot every 4 ticks from 40 to 270, swept by
// sin(180 + 8k) sideways and sin(16k) up, a new attack id every 10 ticks; then the hop home.
TEST_F(Boss001Test, TheBreathSweepsAndHitsAgainEvery10Ticks)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss001* b = Boss001();
    Start(b, A::ATTACK3);
    b->m_ActStep = 2; // landed in the back lane
    Body(b, 1);
    ASSERT_TRUE(RunPast(b, 3));
    ASSERT_EQ(b->m_ActionTime, 1.0f) << "the breath's clock starts at the landing clip's end";
    std::set<const CShotInstance*> seen;
    std::vector<int> ticks;
    std::map<unsigned int, std::vector<int>> byId;
    for (int t = 1; t < 300 && b->m_ActStep == 4; ++t)
    {
        Body(b, 1);
        for (CShotInstance* s : NewShots(shots, seen))
        {
            const size_t k = ticks.size();
            ticks.push_back(t);
            byId[s->m_AttackId].push_back(t);
            EXPECT_NEAR(s->m_Spd.x, std::sin(glm::radians(180.0f + 8.0f * static_cast<float>(k))) * 0.4f, 1e-5f);
            EXPECT_NEAR(s->m_Spd.y, std::sin(glm::radians(16.0f * static_cast<float>(k))) * 0.15f, 1e-5f);
            EXPECT_FLOAT_EQ(s->m_Spd.z, -0.75f);
        }
    }
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 40);
    EXPECT_EQ(ticks.back(), 268);
    EXPECT_EQ(ticks.size(), static_cast<size_t>((268 - 40) / 4 + 1));
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], 4);
    for (const auto& [id, at] : byId)
        EXPECT_LE(at.back() - at.front(), 9) << "one attack id spans at most 10 ticks";
    EXPECT_GE(byId.size(), 22u);
    EXPECT_GE(b->m_ActStep, 5) << "then the hop home";
    EXPECT_EQ(b->m_ActTakeOnRev, A::ATTACK3);
}

// The crushing jump: a aims once at take-off; b to e re-aim at the fall with slam gravity; from c
// on eight geyser pairs spread from the front feet, pair n erupting n generate times after landing.
TEST_F(Boss001Test, TheCrushingJumpByVariant)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara* p = Player(glm::vec3(6.0f, 0, 0));
    int id = 300;
    for (const char* code : {"boss001a", "boss001b", "boss001c", "boss001d", "boss001e"})
    {
        SCOPED_TRACE(code);
        CShotManager::Clear();
        Frame();
        CChara_Boss001* b = Boss001(code, glm::vec3(0.0f), id++);
        p->SetPos(glm::vec3(6.0f, 0, 0));
        Start(b, A::ATTACK7);
        ASSERT_TRUE(RunPast(b, 1));
        EXPECT_NEAR(b->m_XSpd * HIGH_T, 6.0f, 1e-4f) << "aimed at the player's x at take-off";
        p->SetPos(glm::vec3(9.0f, 0, 0));
        b->orPRGFLG(PRG::FALL);
        Body(b, 1);
        if (b->m_CodeTypeIndex == 0)
        {
            EXPECT_NEAR(b->m_XSpd * HIGH_T, 6.0f, 1e-4f);
            EXPECT_FLOAT_EQ(b->m_YAcc, -0.01286f);
        }
        else
        {
            EXPECT_NEAR(b->m_XSpd * 28.333336f, 9.0f, 1e-4f) << "re-aimed at the fall";
            EXPECT_FLOAT_EQ(b->m_YAcc, -0.021f);
        }
        b->clrPRGFLG(PRG::FLOAT);
        std::set<const CShotInstance*> seen;
        std::vector<std::pair<int, CShotInstance*>> geysers;
        std::vector<float> feet; // the front foot's x when its geyser was made
        for (int t = 0; t < 20 && b->m_ActNo == A::ATTACK7; ++t)
        {
            const float r = b->GetNodePos("r_frontfoot_1").x, l = b->GetNodePos("l_frontfoot_1").x;
            Body(b, 1);
            for (CShotInstance* s : NewShots(shots, seen))
                if (s->m_Type == CShotManager::GEYSER)
                {
                    feet.push_back(feet.size() % 2 == 0 ? r : l);
                    geysers.emplace_back(t, s);
                }
        }
        if (b->m_CodeTypeIndex <= 1)
        {
            EXPECT_TRUE(geysers.empty());
            continue;
        }
        ASSERT_EQ(geysers.size(), 16u);
        for (size_t i = 0; i < geysers.size(); ++i)
        {
            const int n = static_cast<int>(i / 2);
            EXPECT_EQ(geysers[i].first, n) << "a pair a frame";
            EXPECT_FLOAT_EQ(static_cast<float>(geysers[i].first) + geysers[i].second->m_Delay,
                            static_cast<float>(n) * shots->m_GeyserGenerateTime);
        }
        const float o = shots->m_GeyserGenerateOffsetX;
        for (size_t i : {0u, 1u, 14u, 15u})
        {
            const float n = static_cast<float>(i / 2), side = i % 2 == 0 ? 1.0f : -1.0f;
            EXPECT_NEAR(geysers[i].second->GetTransform()->GetPosition().x - feet[i], side * o * (n + 1), 0.01f) << i;
        }
    }
}

// The hop and the entrance, facing -x as +x: the hop lands on the player's x (kept 4 inside the
// arena); the entrance flies to the home depth 2.
TEST_F(Boss001Test, TheHopAndTheEntranceAimRightFacingEitherWay)
{
    CChara* p = Player(glm::vec3(-6.0f, 0, 0));
    int id = 300;
    for (const float yaw : {0.0f, 180.0f})
    {
        SCOPED_TRACE(yaw);
        const float facing = yaw == 0.0f ? 1.0f : -1.0f;
        CChara_Boss001* b = Boss001("boss001a", glm::vec3(0.0f), id++);
        Face(b, yaw);
        Start(b, A::ATTACK4);
        ASSERT_TRUE(RunPast(b, 1));
        EXPECT_NEAR(facing * b->m_XSpd * HOP_T, -6.0f, 1e-4f);
        p->SetPos(glm::vec3(-14.0f, 0, 0));
        Start(b, A::ATTACK4);
        ASSERT_TRUE(RunPast(b, 1));
        EXPECT_NEAR(facing * b->m_XSpd * HOP_T, -11.0f, 1e-4f) << "4 inside the left edge";
        p->SetPos(glm::vec3(-6.0f, 0, 0));
    }
    // Spawned on a ledge 3 over the ground, in the background lane.
    CChara_Boss001* e = Boss001("boss001a", glm::vec3(0.0f, 3.0f, 16.5f), id++);
    Start(e, A::STARTUP2);
    ASSERT_TRUE(RunPast(e, 1));
    EXPECT_EQ(e->m_ActTakeOnRev, A::STARTUP2);
    const float fall = lib::libdef::CalcFallTimeFromLength(3.0f, 0.595f, 0.01286f);
    EXPECT_NEAR(e->m_ZSpd * (fall + HIGH_T), 2.0f - 16.5f, 1e-3f) << "to the home depth";
}

// The lightning's line: to a decoy of the player's side when there is one (within the variant's
// reach, and without the ground break), else to the player's x at the beast's own height.
TEST_F(Boss001Test, TheLightningLineGoesToADecoyFirst)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara* p = Player(glm::vec3(40.0f, 1.0f, 0));
    int id = 300;
    for (int v = 0; v < 5; ++v)
    {
        const char* codes[] = {"boss001a", "boss001b", "boss001c", "boss001d", "boss001e"};
        CChara_Boss001* b = Boss001(codes[v], glm::vec3(0.0f), id++);
        EXPECT_FALSE(b->CreateThunderLineAttack());
        const float mouth = b->GetNodePos("r_mouth").x;
        EXPECT_NEAR(b->m_ScripteFTmp[1], mouth + static_cast<float>(v * 2 + 4), 1e-4f) << codes[v];
        EXPECT_FLOAT_EQ(b->m_ScripteFTmp[2], b->GetPos().y);
        CChara::RemoveObjectList(b);
    }
    CChara_Boss001* b = Boss001("boss001a", glm::vec3(0.0f), id++);
    CShotInstance* decoy = CShotManager::CreateDecoy(p, CChara::eWEAPONHANDTYPE::NONE, glm::vec3(2.0f, 3.0f, 0.0f));
    ASSERT_NE(decoy, nullptr);
    EXPECT_TRUE(b->CreateThunderLineAttack());
    EXPECT_FLOAT_EQ(b->m_ScripteFTmp[1], 2.0f);
    EXPECT_FLOAT_EQ(b->m_ScripteFTmp[2], 3.0f) << "a decoy's own height";
    const int breaks = Effects(CEffectManager::GROUND_BREAK);
    Start(b, A::ATTACK6);
    for (int t = 0; t < 140 && b->m_ActNo == A::ATTACK6; ++t)
        Body(b, 1);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), breaks) << "no ground break where a decoy took it";
}

// The finisher's victim: the centre head cut off at 154, the blast at the clip's end.
TEST_F(Boss001Test, TheDefeatCutsTheCentreHeadAndEndsInTheBlast)
{
    CChara_Boss001* b = Boss001();
    Start(b, A::DESTROYDAMAGE);
    Body(b, 154);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("headcenter"));
    Body(b, 1);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("headcenter"));
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::DESTROY));
    const int blasts = Effects(CEffectManager::EXPLOSION_B);
    for (int t = 0; t < 100 && !b->tstFLG(CChara::FLAG::DESTROY); ++t)
        Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_B), blasts + 1);
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
}

// Every node the class names is in the puppet, and every clip runs 10 ticks past the latest tick
// its body reads.
TEST_F(Boss001Test, ThePuppetHoldsEveryNodeAndClipTheBodiesName)
{
    std::string error;
    auto data = CMotGfxData::Load("puppets/boss/boss001.json", &error);
    ASSERT_TRUE(data) << error;
    CChara_Boss001* b = Boss001();
    for (const char* node : {"move", "hip", "body", "headcenter", "center_mouth", "l_head", "l_mouth", "r_head",
                             "r_mouth", "l_frontfoot_1", "r_frontfoot_1"})
        EXPECT_GE(b->Body()->GetNodeIndexFromName(node, 0), 0) << node;
    const std::map<std::string, float> clips = {
        {"stand", 1},   {"takeon", 1},  {"takeon_sml", 1}, {"startup1", 48},  {"jump", 1},
        {"jump_sml", 1}, {"fall", 1},   {"fall_sml", 1},   {"damage", 1},     {"attack1", 70},
        {"attack2", 87}, {"attack3", 280}, {"attack4", 164}, {"attack5", 132}, {"destroydamage", 184}};
    for (const auto& [clip, least] : clips)
    {
        b->PlayAnim(clip, 1.0f, 0.0f);
        EXPECT_GE(b->Body()->GetCurrentAnimationMaxTime(0), least) << clip;
    }
}
} // namespace

// The claw and the bite strike only inside their windows (55 to 60, 71 to 77), with their own
// direction, angle and stiffness, and end in the stance when their clips do.
TEST_F(Boss001Test, TheClawAndTheBiteStrikeInsideTheirWindows)
{
    struct Case
    {
        A act;
        float from, to, dir, angle;
        size_t spheres;
    };
    for (const Case c : {Case{A::ATTACK1, 55, 60, 180, 10, 1}, Case{A::ATTACK2, 71, 77, 0, 90, 5}})
    {
        CChara_Boss001* b = Boss001();
        Start(b, c.act);
        std::vector<int> open;
        for (int t = 0; t < 300 && b->m_ActNo == c.act; ++t)
        {
            Body(b, 1);
            if (b->tstPRGFLG(PRG::ATTACK))
                open.push_back(static_cast<int>(b->m_ActionTime));
        }
        ASSERT_FALSE(open.empty()) << static_cast<int>(c.act);
        EXPECT_EQ(open.front(), static_cast<int>(c.from)) << static_cast<int>(c.act);
        EXPECT_EQ(open.back(), static_cast<int>(c.to)) << static_cast<int>(c.act);
        EXPECT_EQ(open.size(), static_cast<size_t>(c.to - c.from + 1)) << "one window, unbroken";
        EXPECT_FLOAT_EQ(b->m_AtkDir, c.dir);
        EXPECT_FLOAT_EQ(b->m_AtkAngle, c.angle);
        EXPECT_FLOAT_EQ(b->m_AtkStiffGap, -5.0f);
        EXPECT_EQ(b->m_AttackCollision.size(), c.spheres);
        EXPECT_EQ(b->m_ActNo, A::KAMAE) << "the stance once the clip has ended";
        CChara::RemoveObjectList(b);
    }
}

// The left head's ice: a and b hang a curtain of ice shots from tick 91, one every 4 ticks, each 0.2
// wider and reaching 0.2 lower (to 5 under the mouth), a new attack id every 10 ticks; c and e launch
// four homing ice missiles instead, 3 ticks after 91 and then every 20, and nothing else.
TEST_F(Boss001Test, TheIceCurtainAndTheFourMissilesByVariant)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    Player(glm::vec3(10.0f, 0.0f, 0.0f));
    int id = 300;
    for (const char* code : {"boss001c", "boss001e"})
    {
        CChara_Boss001* b = Boss001(code, glm::vec3(0.0f), id++);
        Start(b, A::ATTACK5);
        std::set<const CShotInstance*> seen(shots->m_InstanceList.begin(), shots->m_InstanceList.end());
        std::vector<int> at;
        for (int t = 0; t < 400 && b->m_ActNo == A::ATTACK5; ++t)
        {
            Body(b, 1);
            for (CShotInstance* s : NewShots(shots, seen))
            {
                at.push_back(t);
                EXPECT_FLOAT_EQ(s->m_AddMoveAngle, 3.5f);
                EXPECT_FLOAT_EQ(s->m_TimeMax, 600.0f);
                EXPECT_TRUE(s->m_bReflect);
            }
        }
        EXPECT_EQ(at, (std::vector<int>{94, 114, 134, 154})) << code;
        EXPECT_EQ(b->m_ActNo, A::KAMAE) << code;
        CChara::RemoveObjectList(b);
    }
    for (const char* code : {"boss001a", "boss001b"})
    {
        CChara_Boss001* b = Boss001(code, glm::vec3(0.0f), id++);
        Start(b, A::ATTACK5);
        std::set<const CShotInstance*> seen(shots->m_InstanceList.begin(), shots->m_InstanceList.end());
        std::vector<int> at;
        std::map<unsigned int, std::vector<int>> byId;
        float reach = 0.0f;
        for (int t = 0; t < 400 && b->m_ActNo == A::ATTACK5; ++t)
        {
            Body(b, 1);
            const glm::vec3 mouth = b->GetNodePos("l_mouth");
            for (CShotInstance* s : NewShots(shots, seen))
            {
                const size_t k = at.size();
                at.push_back(t);
                byId[s->m_AttackId].push_back(t);
                reach = std::min(reach + 0.2f, 5.0f);
                const float spread = 0.2f * static_cast<float>(k);
                const glm::vec3 d = s->GetNowPos() - mouth;
                EXPECT_LE(std::abs(d.x), spread + 1e-4f) << code << " shot " << k;
                EXPECT_LE(d.y, -(reach - 0.25f) + 1e-4f) << code << " shot " << k;
                EXPECT_GE(d.y, -reach - 1e-4f) << code << " shot " << k;
                EXPECT_LE(std::abs(s->m_Spd.x), 0.05f + 1e-6f);
                EXPECT_TRUE(s->m_bIgnoreHitZPos);
            }
        }
        ASSERT_GT(at.size(), 10u) << code;
        EXPECT_GE(at.front(), 91) << "nothing before the charge ends";
        EXPECT_LE(at.front(), 94);
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_EQ(at[i] - at[i - 1], 4) << code;
        for (const auto& [attack, ticks] : byId)
            EXPECT_LE(ticks.back() - ticks.front(), 9) << "one attack id spans at most 10 ticks";
        CChara::RemoveObjectList(b);
    }
}

// A broken head takes the beast's own shots with it and those stuck in it; another's stay.
TEST_F(Boss001Test, ABreakClearsTheBeastsShotsAndThoseStuckInIt)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara* p = Player(glm::vec3(10.0f, 0.0f, 0.0f));
    CChara_Boss001* b = Boss001();
    const glm::vec3 at(0.0f, 2.0f, 0.0f);
    CShotInstance* own = CShotManager::CreateBREATH(b, CEquipData::FIRE, CChara::eWEAPONHANDTYPE::NONE, at,
                                                    glm::vec3(0.0f), 0.0f, 0.5f, 0.0f, b->GetAttackId(), 1);
    CShotInstance* stuck = CShotManager::CreateBREATH(p, CEquipData::FIRE, CChara::eWEAPONHANDTYPE::NONE, at,
                                                      glm::vec3(0.0f), 0.0f, 0.5f, 0.0f, p->GetAttackId(), 1);
    CShotInstance* other = CShotManager::CreateBREATH(p, CEquipData::FIRE, CChara::eWEAPONHANDTYPE::NONE, at,
                                                      glm::vec3(0.0f), 0.0f, 0.5f, 0.0f, p->GetAttackId(), 1);
    ASSERT_TRUE(own && stuck && other);
    stuck->m_TargetCharaUniqueId = b->m_UniqueId;
    // A cleared shot is asked to go; the world takes it at the end of the frame.
    const auto live = [](const CShotInstance* s) { return !s->IsDestroyRequested(); };
    Hit(b, 10, {Part(b, 1)});
    ASSERT_TRUE(live(own) && live(stuck)) << "a hit that breaks nothing clears nothing";
    Hit(b, Part(b, 1)->m_Life, {Part(b, 1)});
    ASSERT_FALSE(Part(b, 1)->m_bEnable);
    EXPECT_FALSE(live(own));
    EXPECT_FALSE(live(stuck));
    EXPECT_TRUE(live(other));
}
