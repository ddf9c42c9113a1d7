#include "CharaActFixture.h"

#include "chara/CCharaVoiceData.h"
#include "chara/actions/CWeaponSword.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"

#include <set>
#include <string>
#include <vector>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;
using HAND = CChara::eWEAPONHANDTYPE;
using WT = CEquipParamData::eWEAPONTYPE;
using ATK = CChara::ATK_FLAG;
constexpr int BUTTON_X = static_cast<int>(ePAD::X);

// The player with the gladius in the right hand (its model carries the sword component).
class CharaActMeleeTest : public CharaActTest
{
protected:
    CharaActMeleeTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(5);
    }

    // The player with the sword chain learned, as the attack skills give it.
    CChara_Human001* Fighter()
    {
        CChara_Human001* c = Player();
        for (int a = static_cast<int>(A::ATTACK1); a <= static_cast<int>(A::FDOWNATTACK1); ++a)
            c->m_SkillAddActList.push_back({0, static_cast<A>(a), 0, 0});
        c->m_SkillAddActList.push_back({0, A::DASHATTACK, 0, 0});
        c->SetupAtkOperator();
        c->SetupCommboCommand();
        return c;
    }

    CWeaponSword* Sword(CChara* c) { return dynamic_cast<CWeaponSword*>(c->GetWeapon(HAND::RIGHT)); }

    // The states the character runs through in n frames, pressing X on every other frame.
    std::vector<A> Mash(CChara* c, int n)
    {
        std::vector<A> seq{c->m_ActNo};
        for (int i = 0; i < n; ++i)
        {
            Press(i % 2 == 0 ? BUTTON_X : 0);
            Frame();
            if (c->m_ActNo != seq.back())
                seq.push_back(c->m_ActNo);
        }
        Press(0);
        return seq;
    }
};
} // namespace

// Each melee state runs the body of the weapon set carried, or is refused at once where the set has
// no such move (back in KAMAE in the same frame); a set outside 1..6 refuses all of them.
TEST_F(CharaActMeleeTest, MeleeStatesRouteByWeaponSetAndRefuseWhereTheSetHasNoMove)
{
    struct Case
    {
        A act;
        WS set;
        bool runs;
    };
    const Case cases[] = {
        {A::ATTACK1, WS::GUNANDSWORD, true},   {A::ATTACK1, WS::DUALSWORD, true},
        {A::ATTACK5, WS::GUNANDSWORD, true},   {A::ATTACK5, WS::DUALSWORD, false},
        {A::ATTACK2, WS::DUALWIELD, false},    {A::DASHATTACK, WS::GUNANDSWORD, true},
        {A::DASHATTACK, WS::ARROW, false},     {A::CHARGEATTACK, WS::GUNANDSWORD, false},
        {A::ATTACK6, WS::GUNANDSWORD, true},   {A::ATTACK1, WS::NONE, false},
        {A::UPATTACK1, WS::GUNANDSWORD, true}, {A::DOWNATTACK1, WS::DUALSWORD, true},
    };
    CChara_Human001* c = Player();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        SCOPED_TRACE(static_cast<int>(k.set));
        Enter(c, A::KAMAE);
        Frame(2);
        c->Param().m_EquipWeaponType = k.set;
        Enter(c, k.act);
        EXPECT_EQ(c->m_ActNo, k.runs ? k.act : A::KAMAE);
        c->Param().m_EquipWeaponType = WS::GUNANDSWORD;
        Frame(80); // let the strike end
    }
}

// The first cut: the sword opens the window 10..13 with its spheres, fires at tick 8 with the lunge,
// hits the enemy in front (its life falls and its reaction starts) and ends in KAMAE with its clip.
TEST_F(CharaActMeleeTest, TheFirstCutOpensItsWindowLungesAndHitsTheEnemyInFront)
{
    CChara_Human001* c = Player();
    CChara* e = MakeEnemy(glm::vec3(1.6f, 0.0f, 0.0f));
    Frame(2);
    ASSERT_EQ(e->m_Step, CChara::eSTEP::MAIN);
    e->m_SuperArmMaxDmg = 0;
    const int life = e->m_Life;
    ASSERT_GT(life, 0);
    ASSERT_TRUE(Sword(c));

    Enter(c, A::ATTACK1);
    ASSERT_EQ(c->m_ActNo, A::ATTACK1);
    EXPECT_EQ(c->m_ActFlag, ACT::STAND_ATTACK);
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 10.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 13.0f);
    EXPECT_EQ(c->m_AttackCollision.size(), 10u) << "the nine blade spheres and the hip sphere";
    EXPECT_FLOAT_EQ(c->m_TecPowRate, 0.75f);
    EXPECT_FLOAT_EQ(c->m_AtkAngle, 70.0f);

    while (c->m_ActionTime <= 8.0f)
        Frame();
    EXPECT_NEAR(c->m_XSpd, 0.15f, 0.02f) << "the lunge starts at the fire tick";

    bool reacted = false;
    for (int i = 0; i < 12 && !reacted; ++i)
    {
        Frame();
        reacted = e->m_ActNo == A::DAMAGE || e->m_ActNo == A::BDAMAGE;
    }
    EXPECT_TRUE(reacted) << static_cast<int>(e->m_ActNo);
    EXPECT_LT(e->m_Life, life);

    int n = 0;
    while (c->m_ActNo == A::ATTACK1 && n++ < 60)
        Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
}

// X pressed through the cuts chains ATTACK1, ATTACK2, ATTACK3 and on through the combo table.
TEST_F(CharaActMeleeTest, PressingXChainsTheGroundCuts)
{
    CChara_Human001* c = Fighter();
    Frame(2);
    const std::vector<A> seq = Mash(c, 90);
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[1], A::ATTACK1);
    EXPECT_EQ(seq[2], A::ATTACK2);
    EXPECT_EQ(seq[3], A::ATTACK3);
}

// The finishing lunge runs through bodies between ticks 16 and 28, then turns into a light launcher.
TEST_F(CharaActMeleeTest, TheFinishingLungeIgnoresBodiesUntilTick28)
{
    CChara_Human001* c = Player();
    Frame(2);
    Enter(c, A::ATTACK7);
    while (c->m_ActionTime <= 16.0f)
        Frame();
    EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::BODY));
    EXPECT_TRUE(c->tstATKFLG(ATK::POW_S));
    while (c->m_ActionTime <= 28.0f)
        Frame();
    EXPECT_FALSE(c->tstNOTFLG(CChara::NOT_FLAG::BODY));
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
}

// An air cut glides, then falls at the end of its clip and stays in its state until it lands.
TEST_F(CharaActMeleeTest, AnAirCutFallsAfterItsClipAndLandsInTakeOn)
{
    CChara_Human001* c = Player();
    Frame(2);
    c->SetFloat();
    c->SetTakeOnOffset(CChara::FOOT_OFFSET, false);
    c->SetPos(c->GetPos() + glm::vec3(0.0f, 3.0f, 0.0f));
    Enter(c, A::FATTACK1);
    ASSERT_EQ(c->m_ActNo, A::FATTACK1);
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT_ATTACK);
    EXPECT_TRUE(c->tstPRGFLG(PRG::FATKLEVERMOVE));
    EXPECT_FLOAT_EQ(c->m_YSpd, -0.01f);
    ASSERT_GT(UntilClipEnd(c, 40), 0);
    Frame();
    EXPECT_EQ(c->m_ActNo, A::FATTACK1);
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT);
    EXPECT_FLOAT_EQ(c->m_YAcc, -0.00786f);
    std::vector<A> seq{c->m_ActNo};
    for (int i = 0; i < 200 && seq.back() != A::KAMAE; ++i)
    {
        Frame();
        if (c->m_ActNo != seq.back())
            seq.push_back(c->m_ActNo);
    }
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[1], A::TAKEON);
}

// The sword's windows by kind: (0, 0) only lays the spheres, a saw adds a second window, an axe and
// the bellows stretch the end; a window counted from now; sixteen spheres in exceed mode.
TEST_F(CharaActMeleeTest, TheSwordSetsTheWindowAndSpheresOfItsKind)
{
    CChara_Human001* c = Player();
    CWeaponSword* w = Sword(c);
    ASSERT_TRUE(w);
    struct Case
    {
        WT kind;
        float start, end;
        float w1, w1End, w2, w2End;
        size_t spheres;
    };
    const Case cases[] = {
        {WT::GLADIUS, 0, 0, 5, 9, -9999, -9999, 9},     {WT::GLADIUS, 10, 13, 10, 13, -9999, -9999, 9},
        {WT::SAW, 10, 13, 10, 13, 16, 17, 9},           {WT::AXE, 10, 13, 10, 16, -9999, -9999, 9},
        {WT::BELLOWS, 10, 13, 10, 15, -9999, -9999, 0}, {WT::SONIC, 10, 13, 10, 13, -9999, -9999, 15},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.kind));
        w->m_WeaponType = static_cast<int>(k.kind);
        c->SetAttackTime(5, 9);
        c->ClearAttackCollision();
        w->SetFlag(c, HAND::RIGHT, k.start, k.end);
        EXPECT_FLOAT_EQ(c->m_AttackTime, k.w1);
        EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, k.w1End);
        EXPECT_FLOAT_EQ(c->m_AttackTime2, k.w2);
        EXPECT_FLOAT_EQ(c->m_AttackTimeEnd2, k.w2End);
        EXPECT_EQ(c->m_AttackCollision.size(), k.spheres);
    }
    w->m_WeaponType = static_cast<int>(WT::GLADIUS);
    c->m_ActionTime = 20.0f;
    c->SetWeaponFlagNext(HAND::RIGHT, 2, 5);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 22.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 25.0f);
    c->ClearAttackCollision();
    c->orPRGFLG(PRG::EXCEED);
    w->SetFlag(c, HAND::RIGHT, 0, 0);
    ASSERT_EQ(c->m_AttackCollision.size(), 16u);
    EXPECT_FLOAT_EQ(c->m_AttackCollision[0]->m_Radius, 0.75f);
    EXPECT_FLOAT_EQ(c->m_AttackCollision[15]->m_Radius, 0.75f);
}

// The pad character's sword draws a trail between its blade points that the core can hide; an AI
// character's sword has none, and its trail calls do nothing.
TEST_F(CharaActMeleeTest, OnlyThePadCharactersSwordHasATrailAndItCanBeHidden)
{
    CChara_Human001* c = Player();
    CWeaponSword* w = Sword(c);
    ASSERT_TRUE(w);
    CLocus* locus = w->m_Locus.Get();
    ASSERT_TRUE(locus);
    EXPECT_EQ(locus->m_Type, CLocus::NODE2);
    EXPECT_FLOAT_EQ(locus->m_Width, 2.0f);
    EXPECT_TRUE(locus->m_bDraw);
    c->SetWeaponLocusDraw(HAND::RIGHT, false);
    EXPECT_FALSE(locus->m_bDraw);
    c->SetWeaponLocusDraw(HAND::RIGHT, true);
    EXPECT_TRUE(locus->m_bDraw);

    c->m_ControlMode = CChara::AI;
    w->Setup(0, HAND::RIGHT, c);
    EXPECT_FALSE(w->m_Locus.Get());
    w->SetLocusDraw(false);
    w->Reset();
}

// The hop attack with nobody in range hops 6 units' worth (0.15 a tick) with its spheres laid but no
// window, lands back into itself, slams with a window from the landing, and ends in KAMAE.
TEST_F(CharaActMeleeTest, TheHopAttackLandsBackIntoItselfAndSlams)
{
    CChara_Human001* c = Player();
    Frame(2);
    Enter(c, A::DOWNATTACK1);
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1);
    EXPECT_FALSE(c->m_AttackCollision.empty());
    EXPECT_LT(c->m_AttackTime, 0.0f) << "no window before the slam";
    EXPECT_TRUE(c->tstATKFLG2(CChara::ATK_FLAG2::OIUCHICHECK));
    ASSERT_GT(UntilClipEnd(c, 40), 0);
    Frame();
    ASSERT_TRUE(c->tstPRGFLG(PRG::FLOAT));
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.15f);
    int n = 0;
    while (c->tstPRGFLG(PRG::FLOAT) && n++ < 120)
    {
        EXPECT_EQ(c->m_ActNo, A::DOWNATTACK1);
        EXPECT_LT(c->m_AttackTime, 0.0f);
        Frame();
    }
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1) << "landed back into itself";
    EXPECT_EQ(c->m_ActFlag, ACT::STAND_ATTACK);
    EXPECT_NEAR(c->m_AttackTime, c->m_ActionTime, 1.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd - c->m_AttackTime, 3.0f);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.0f);
    n = 0;
    while (c->m_ActNo == A::DOWNATTACK1 && n++ < 60)
        Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
}

// The plunge moves its window on by 10 ticks at each loop of its falling clip, and its landing
// replaces the window with three ticks from the landing and two wide hip spheres.
TEST_F(CharaActMeleeTest, ThePlungeHitsAgainAtEachLoopAndSlamsOnLanding)
{
    CChara_Human001* c = Player();
    Frame(2);
    c->SetFloat();
    c->SetTakeOnOffset(CChara::FOOT_OFFSET, false);
    c->SetPos(c->GetPos() + glm::vec3(0.0f, 12.0f, 0.0f));
    Enter(c, A::FDOWNATTACK1);
    ASSERT_EQ(c->m_ActNo, A::FDOWNATTACK1);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 21.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 30.0f);
    std::vector<float> starts{c->m_AttackTime};
    int n = 0;
    while (c->tstPRGFLG(PRG::FLOAT) && n++ < 300)
    {
        Frame();
        if (c->tstPRGFLG(PRG::FLOAT) && c->m_AttackTime != starts.back())
            starts.push_back(c->m_AttackTime);
    }
    ASSERT_GE(starts.size(), 2u) << "the fall loops its clip at least once";
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_FLOAT_EQ(starts[i], starts[i - 1] + 10.0f);
    ASSERT_EQ(c->m_ActNo, A::FDOWNATTACK1);
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::TATAB | ATK::OFFSET);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd - c->m_AttackTime, 3.0f);
    ASSERT_EQ(c->m_AttackCollision.size(), 2u);
    EXPECT_FLOAT_EQ(c->m_AttackCollision[0]->m_Radius, 2.0f);
    n = 0;
    while (c->m_ActNo == A::FDOWNATTACK1 && n++ < 60)
        Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
}

// A forced attack voice always speaks in the power class asked for; an ordinary one follows the
// current attack word (the light voices for none) and stays silent now and then.
TEST_F(CharaActMeleeTest, AForcedAttackVoiceAlwaysSpeaksAndAnOrdinaryOneIsSometimesSilent)
{
    CChara_Human001* c = Player();
    CCharaVoiceData* bank = c->m_VoiceData.Get();
    ASSERT_TRUE(bank);
    // Voice n speaks the sound file of its number.
    for (size_t i = 0; i < bank->m_VoiceData.size(); ++i)
        bank->m_VoiceData[i] = "sound/voice/v" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav";
    using V = CChara::eVOICEID;
    auto said = [c](int flag, bool force) -> int {
        if (engine::AudioSource* src = c->m_VoiceSource.Get())
            src->SetClip(nullptr);
        c->PlayAttackVoice(flag, force);
        const engine::AudioSource* src = c->m_VoiceSource.Get();
        if (!src || !src->GetClip())
            return -1;
        const std::string& name = src->GetClip()->GetName();
        return std::stoi(name.substr(name.size() - 6, 2));
    };
    std::set<int> strong;
    for (int i = 0; i < 60; ++i)
        strong.insert(said(ATK::POW_S, true));
    EXPECT_EQ(strong,
              (std::set<int>{static_cast<int>(V::ATK_S1), static_cast<int>(V::ATK_S2), static_cast<int>(V::ATK_S3)}));
    c->m_AtkFlag = 0;
    std::set<int> light;
    for (int i = 0; i < 80; ++i)
        light.insert(said(0, false));
    EXPECT_EQ(light, (std::set<int>{-1, static_cast<int>(V::ATK_W1), static_cast<int>(V::ATK_W2),
                                    static_cast<int>(V::ATK_W3)}));
}
