/*
 * Builds a player gauge from bare named objects, feeds it a made-up character and checks the
 * texts, images and steps that result. The character and the respawn count live in the fixture and
 * reach the gauge through two static callbacks, so a test edits the fields and lets a refresh,
 * from Open or a frame, carry them over. Most tests run without an animator, where OpenFully
 * reaches MAIN in two frames; a derived fixture loads the real controller to check the timing of
 * opening and closing. The combat log is tested through the gauge as well, since its lines advance
 * with the gauge's refresh.
 */
#include "HudFixture.h"
#include "core/CGameManager.h"
#include "engine/base/Format.h"
#include "hud/CGIndCommandLine.h"
#include "hud/CGIndPlayerDying.h"
#include "hud/CGIndPlayerGauge.h"
#include "engine/ui/Animator.h"

using namespace engine;
using CMD = CGIndCommandLine::eCMDTYPE;

namespace
{
// Holds the character the gauge reads and the object tree it shows it on. Tests change m_Chara and
// m_Respawn directly.
class PlayerGaugeTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Chara = {};
        m_Chara.m_Lv = 5;
        m_Chara.m_Life = 800;
        SetLife(0.8f);
        m_Chara.m_SkillBoostMax = 3;
        m_Chara.m_BoostNum = 3;
        m_bChara = true;
        m_Respawn = 3;
        // The whole record is copied out at each call, so a change to m_Chara shows at the gauge's
        // next read. The lambda holds this fixture's pointer, which is why TearDown has to remove
        // it.
        CGIndPlayerGauge::ms_ReadControlChara = [this](CGIndPlayerGauge::sGaugeChara& out) {
            out = m_Chara;
            return m_bChara;
        };
        CGIndPlayerGauge::ms_RespawnNum = [this] { return m_Respawn; };

        GameObject* root = GameObject::Create("PlayerGauge", m_Scene);
        GameObject* base = Child(root, "base");
        GameObject* shake = Child(base, "shakebase");
        // The chips hang on this inner row, whose x position the boost test reads.
        m_Row = Child(Child(shake, "boost"), "boostobjbase");
        AddNamed<Text>(shake, {"level", "levelfont", "hp", "exceednum", "continuenum", "boost_title"});
        for (int i = 0; i < 7; ++i)
            AddNamed<Text>(shake, {"log" + std::to_string(i)});
        AddNamed<Image>(shake, {"hpgauge", "exceedgauge", "expgauge", "damage", "hpgauge_warning", "stbg0", "stbg1",
                                "st0", "st1", "stadd0", "stadd1"});
        // Ten chips and ten backgrounds, enough for the largest maximum the tests set.
        for (int i = 0; i < 10; ++i)
            AddNamed<Image>(m_Row, {"boostchip" + std::to_string(i), "boostbg" + std::to_string(i)});
        // SetUp runs after construction, so this virtual call reaches the derived fixture's
        // answer.
        if (Animated())
        {
            std::string error;
            auto controller = AnimatorController::Load("hud_gauge", error);
            ASSERT_NE(controller, nullptr) << error;
            root->AddComponent<Animator>()->SetController(controller);
        }
        // Added last, when the callbacks, the named children and the optional animator are already
        // in place.
        m_Gauge = root->AddComponent<CGIndPlayerGauge>();
        Frame(); // first frame: starts hidden
    }
    void TearDown() override
    {
        // The callbacks are static and would otherwise outlast the fixture they point to.
        CGIndPlayerGauge::ms_ReadControlChara = nullptr;
        CGIndPlayerGauge::ms_RespawnNum = nullptr;
        HudTest::TearDown();
    }
    // The character's life fraction as its own GetLifePercent computes it.
    void SetLife(float fraction)
    {
        // The fraction and the percentage are set together so that they cannot disagree.
        m_Chara.m_LifePercent = fraction;
        m_Chara.m_LifePercent100 = fraction * 100.0f;
    }
    std::string TextOf(int id) { return m_Gauge->GetText(id)->GetText(); }
    // Reads the image object's own flag, so the answer does not depend on whether a parent is
    // hidden.
    bool Shown(int image) { return m_Gauge->GetImage(image)->GetGameObject()->IsActiveSelf(); }
    // With the gauge's own animation controller (the open and close clips play), or without one.
    virtual bool Animated() const { return false; }
    // Open runs one update itself and two frames follow, so the gauge has been refreshed three
    // times on return. Tests that count ticks rely on this.
    void OpenFully()
    {
        CGIndPlayerGauge::Open();
        Frame(2);
        ASSERT_EQ(m_Gauge->GetStep(), CGIndPlayerGauge::MAIN);
    }

    CGIndPlayerGauge::sGaugeChara m_Chara;
    bool m_bChara = true;
    int m_Respawn = 3;
    GameObject* m_Row = nullptr;
    CGIndPlayerGauge* m_Gauge = nullptr;
};

// The gauge with its animation: it opens over the 15-tick open clip and closes over the 10-tick
// close clip (the clip a trigger asks for starts in the animator's pass after the game's updates).
class PlayerGaugeAnimatedTest : public PlayerGaugeTest
{
protected:
    bool Animated() const override { return true; }
};

TEST_F(PlayerGaugeAnimatedTest, StartsHiddenAndOpensOnceWhileOpenOrOpening)
{
    EXPECT_EQ(m_Gauge->GetStep(), CGIndPlayerGauge::NONE);
    EXPECT_FALSE(m_Gauge->IsEnabled());
    CGIndPlayerGauge::Open();
    EXPECT_EQ(m_Gauge->GetStep(), 1); // Open runs one update at once
    CGIndPlayerGauge::Open();
    // A second Open during the opening leaves the step alone.
    EXPECT_EQ(m_Gauge->GetStep(), 1);
    Animator* anim = m_Gauge->GetGameObject()->GetComponent<Animator>();
    Frame(14);
    EXPECT_EQ(m_Gauge->GetStep(), 1) << "the open clip still plays";
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(CGIndPlayerGauge::BASE).IsName("open"));
    // 17 frames in all, two more than the clip's 15 ticks, which leaves room for its late start in
    // the animator's pass.
    Frame(3);
    EXPECT_EQ(m_Gauge->GetStep(), CGIndPlayerGauge::MAIN);
    CGIndPlayerGauge::Open();
    EXPECT_EQ(m_Gauge->GetStep(), CGIndPlayerGauge::MAIN);
    Frame();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(CGIndPlayerGauge::BASE).IsName("loop"));

    // a close in progress is turned back into an opening
    CGIndPlayerGauge::Close();
    // Like Open, Close changes the step at once, without waiting for a frame.
    EXPECT_EQ(m_Gauge->GetStep(), 201);
    CGIndPlayerGauge::Close(); // not refused at 201: fires the close again
    EXPECT_EQ(m_Gauge->GetStep(), 201);
    CGIndPlayerGauge::Open();
    EXPECT_EQ(m_Gauge->GetStep(), 1);
    CGIndPlayerGauge::Close();
    // 9 frames stay inside the 10-tick clip, and the 4 after them go past its end. The gauge stays
    // enabled until then, or the clip could not be seen.
    Frame(9);
    EXPECT_EQ(m_Gauge->GetStep(), 201) << "the close clip still plays";
    EXPECT_TRUE(m_Gauge->IsEnabled());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(CGIndPlayerGauge::BASE).IsName("close"));
    Frame(4);
    EXPECT_EQ(m_Gauge->GetStep(), CGIndPlayerGauge::NONE);
    EXPECT_FALSE(m_Gauge->IsEnabled());
}

TEST_F(PlayerGaugeTest, BoostChipsFollowTheMaximumAndTheCount)
{
    struct Case
    {
        int max;
        float rowX;
    };
    // A full row of ten sits at 0, and a row of three is shifted to -119.
    for (const Case c : {Case{3, -119.0f}, Case{10, 0.0f}})
    {
        SCOPED_TRACE(c.max);
        // Open does nothing on a gauge that is already open, so it has to be cleared before it can
        // open with the new maximum.
        CGIndPlayerGauge::Clear();
        m_Chara.m_SkillBoostMax = c.max;
        m_Chara.m_BoostNum = c.max;
        OpenFully();
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ(Shown(CGIndPlayerGauge::BOOSTCHIP0 + i), i < c.max) << i;
            EXPECT_EQ(Shown(CGIndPlayerGauge::BOOSTBG0 + i), i < c.max) << i;
        }
        EXPECT_FLOAT_EQ(m_Row->GetTransform().GetLocalPosition().x, c.rowX);
    }
    // The maximum is still 10 from the last case, so with a count of 4 chips 0 to 3 stay lit and
    // the other six go out.
    m_Chara.m_BoostNum = 4;
    Frame();
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(Shown(CGIndPlayerGauge::BOOSTCHIP0 + i), i < 4) << i;
        EXPECT_TRUE(Shown(CGIndPlayerGauge::BOOSTBG0 + i)) << i; // backgrounds stay
    }
}

TEST_F(PlayerGaugeTest, NumbersAndContinues)
{
    struct Case
    {
        int respawn;
        const char* shown;
    };
    // 625 of 1250 fills the bar to exactly one half.
    m_Chara.m_Exp = 625;
    m_Chara.m_NextExp = 1250;
    m_Chara.m_SpPercent = 0.457f;
    OpenFully();
    EXPECT_EQ(TextOf(CGIndPlayerGauge::LEVEL), "05");
    EXPECT_EQ(TextOf(CGIndPlayerGauge::HP), "0800");
    // 0.457 is cut down to 45, not rounded up to 46, and padded to three digits.
    EXPECT_EQ(TextOf(CGIndPlayerGauge::EXCEEDNUM), "045");
    EXPECT_FLOAT_EQ(m_Gauge->GetImage(CGIndPlayerGauge::IMG_EXP)->GetFillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(m_Gauge->GetImage(CGIndPlayerGauge::IMG_HP)->GetFillAmount(), 0.8f);
    // -1 shows as zero and 100 as the infinity sign; other counts get two digits. The gauge stays
    // open, so each change has to come through on the next frame.
    for (const Case c : {Case{-1, "00"}, Case{100, "∞"}, Case{7, "07"}, Case{0, "00"}})
    {
        m_Respawn = c.respawn;
        Frame();
        EXPECT_EQ(TextOf(CGIndPlayerGauge::COUNTINUENU), c.shown) << c.respawn;
    }
    // level 99: nothing more to earn, an empty bar
    m_Chara.m_Lv = 99;
    m_Chara.m_Exp = 7;
    m_Chara.m_NextExp = 0;
    Frame();
    // The experience needed is 0 here, so a plain 7 / 0 would not give a usable fill; the bar has
    // to be exactly empty.
    EXPECT_EQ(m_Gauge->GetImage(CGIndPlayerGauge::IMG_EXP)->GetFillAmount(), 0.0f);
}

TEST_F(PlayerGaugeTest, ClearThenOpenRebuildsEveryCacheTheBoostChipsToo)
{
    m_Chara.m_SkillBoostMax = 5;
    m_Chara.m_BoostNum = 2;
    OpenFully();
    // With 2 of 5 boosts left, chip 2 is the first one out.
    EXPECT_FALSE(Shown(CGIndPlayerGauge::BOOSTCHIP0 + 2));
    CGIndPlayerGauge::Clear();
    // The texts are overwritten behind the gauge's back while the character stays the same. A
    // value still remembered from before the Clear would look unchanged, and "stale" would remain.
    for (int id : {CGIndPlayerGauge::LEVEL, CGIndPlayerGauge::HP, CGIndPlayerGauge::EXCEEDNUM,
                   CGIndPlayerGauge::COUNTINUENU})
        m_Gauge->GetText(id)->SetText("stale");
    // Open shows every chip up to the maximum; the unchanged count must still be applied
    CGIndPlayerGauge::Open();
    // No frame has run, so the update inside Open must already have written these.
    EXPECT_EQ(TextOf(CGIndPlayerGauge::LEVEL), "05");
    EXPECT_EQ(TextOf(CGIndPlayerGauge::HP), "0800");
    EXPECT_EQ(TextOf(CGIndPlayerGauge::EXCEEDNUM), "000");
    EXPECT_EQ(TextOf(CGIndPlayerGauge::COUNTINUENU), "03");
    EXPECT_TRUE(Shown(CGIndPlayerGauge::BOOSTCHIP0 + 1));
    EXPECT_FALSE(Shown(CGIndPlayerGauge::BOOSTCHIP0 + 2));
}

TEST_F(PlayerGaugeTest, WarningAtThirtyPercentAndTheOverlayAtThePointThree)
{
    GameObject* dyingRoot = GameObject::Create("Dying", m_Scene);
    Child(dyingRoot, "base");
    CGIndPlayerDying* dying = dyingRoot->AddComponent<CGIndPlayerDying>();
    Frame();
    // Switched on before the first life value arrives, so the overlay can follow the gauge from
    // the first case.
    CGIndPlayerDying::SetEnable(true);
    OpenFully();
    struct Case
    {
        int life;
        bool warning;
    };
    // Life falls through the limit and climbs back, so the warning must also end when 31 is
    // reached again. 30 itself still warns.
    for (const Case c : {Case{31, false}, Case{30, true}, Case{12, true}, Case{30, true}, Case{31, false}})
    {
        SCOPED_TRACE(c.life);
        // as the character computes it: life over total, then times the rate
        SetLife(static_cast<float>(c.life) / 100.0f);
        // For 30 the fraction is 0.3f, and 0.3f times 100 in float comes out just above 30. The
        // warning and the overlay must both still be on there.
        Frame();
        EXPECT_EQ(m_Gauge->IsWarningAnim(), c.warning);
        EXPECT_EQ(Shown(CGIndPlayerGauge::IMG_WARNING), c.warning);
        EXPECT_EQ(dying->IsActive(), c.warning);
    }
}

TEST_F(PlayerGaugeTest, DamageFlashAndShakeWaitForARefreshAndClearEndsThem)
{
    // Both requests are made on a gauge that is still closed and have to be kept until it opens.
    CGIndPlayerGauge::PlayDamageAnim();
    CGIndPlayerGauge::SetShake();
    EXPECT_TRUE(m_Gauge->IsPlayDamageAnim());
    Frame(3); // closed: nothing advances
    EXPECT_TRUE(m_Gauge->IsPlayDamageAnim());
    // Still the full 60 ticks after three frames; the time starts to run with the refreshes in
    // OpenFully.
    EXPECT_FLOAT_EQ(m_Gauge->GetShake().m_Time, 60.0f);
    OpenFully();
    EXPECT_FALSE(m_Gauge->IsPlayDamageAnim()); // no damage clip here: ends at the second refresh
    EXPECT_LT(m_Gauge->GetShake().m_Time, 60.0f);
    CGIndPlayerGauge::PlayDamageAnim();
    CGIndPlayerGauge::Clear();
    // No frame separates the Clear from these checks, so it must stop the flash and hide its image
    // itself.
    EXPECT_FALSE(m_Gauge->IsPlayDamageAnim());
    EXPECT_FALSE(Shown(CGIndPlayerGauge::IMG_DAMAGE));
}

TEST_F(PlayerGaugeTest, StatusSlotsTakeTheFirstTwoEffectsDualOnesMapped)
{
    using E = CEquipData::eADDEFF;
    struct Case
    {
        // The effects expected in the two slots, after empty entries are skipped and dual effects
        // are replaced.
        E a, b;
        E slot0, slot1;
    };
    // An empty first entry leaves no gap: NONE with DUALATKUP puts ATKUP in slot 0. POISON with
    // DUALTECUP keeps the order and fills both slots.
    for (const Case c : {Case{E::BURN, E::NONE, E::BURN, E::NONE}, Case{E::NONE, E::DUALATKUP, E::ATKUP, E::NONE},
                         Case{E::POISON, E::DUALTECUP, E::POISON, E::TECUP}, Case{E::NONE, E::NONE, E::NONE, E::NONE}})
    {
        m_Chara.m_AddEffect = {c.a, c.b};
        CGIndPlayerGauge::SetAddEftIcon(); // works on a closed gauge too
        EXPECT_EQ(m_Gauge->GetSlotEffect(0), c.slot0);
        EXPECT_EQ(m_Gauge->GetSlotEffect(1), c.slot1);
        EXPECT_EQ(Shown(CGIndPlayerGauge::ST0), c.slot0 != E::NONE);
        // One image of each kind is checked, the ST one for slot 0 and the STADD one for slot 1.
        EXPECT_EQ(Shown(CGIndPlayerGauge::STADD0 + 1), c.slot1 != E::NONE);
    }
    m_Chara.m_AddEffect = {E::FREEZE, E::NONE};
    CGIndPlayerGauge::SetAddEftIcon();
    EXPECT_EQ(m_Gauge->GetImage(CGIndPlayerGauge::STADD0)->GetColor(), glm::vec4(0.2f, 0.5f, 1.0f, 1.0f));
}

TEST_F(PlayerGaugeTest, CombatLogTypesScrollsAndExpires)
{
    CGIndCommandLine& log = m_Gauge->GetCommandLine();
    // lines come in while the gauge is closed; they wait for its refresh
    for (int i = 0; i < 8; ++i)
        CGIndCommandLine::SetCommandLine(CMD::LVUP, i + 2);
    // Eight lines with the values 2 to 9 go into seven rows, so the line for 2 is pushed out, row
    // 0 holds 3 and row 6 holds 9.
    EXPECT_EQ(log.GetOffset(), 7);
    EXPECT_EQ(*log.GetData(0).m_String, CGIndCommandLine::MakeText(CMD::LVUP, 3)); // the first went
    EXPECT_EQ(*log.GetData(6).m_String, CGIndCommandLine::MakeText(CMD::LVUP, 9));
    CGIndCommandLine::SetCommandLine(static_cast<CMD>(16), 0);
    CGIndCommandLine::SetCommandLine(static_cast<CMD>(-1), 0);
    // Types 16 and -1 lie outside the known ones and add no line, so the count stays at 7.
    EXPECT_EQ(log.GetOffset(), 7);

    log.ClearCommandLineAll();
    const std::string twelve = "ABCDEFGHIJKL";
    log.AddLine(twelve);
    OpenFully(); // Open's refresh and two frames: three ticks
    // 3 ticks from opening and these 44 make 47. A letter comes every 4 ticks, so 11 are shown,
    // and tick 48 brings the twelfth.
    Frame(44);
    EXPECT_EQ(log.GetData(0).m_Shown, "ABCDEFGHIJK");
    EXPECT_EQ(m_Gauge->Log(0)->GetText(), "ABCDEFGHIJK");
    Frame();
    EXPECT_EQ(log.GetData(0).m_Shown, twelve);

    // 300 ticks after the last line the oldest goes, then one every 10 ticks
    log.ClearCommandLineAll();
    log.AddLine("a");
    log.AddLine("b");
    log.AddLine("c");
    Frame(299);
    // One tick short of 300, so nothing has gone yet.
    EXPECT_EQ(log.GetOffset(), 3);
    log.AddLine("d"); // restarts the wait
    Frame(299);
    EXPECT_EQ(log.GetOffset(), 4);
    // Tick 300 since "d" takes "a" away. Had "d" not restarted the wait, the older lines would
    // have begun to go long before.
    Frame();
    EXPECT_EQ(log.GetOffset(), 3);
    EXPECT_EQ(log.GetData(0).m_Shown, "b");
    // The next line goes on the tenth tick after the first, not the ninth.
    Frame(9);
    EXPECT_EQ(log.GetOffset(), 3);
    Frame();
    EXPECT_EQ(log.GetOffset(), 2);
    // Two lines are left at 10 ticks each, so 20 frames empty the log, and the row's text must be
    // blank as well.
    Frame(20);
    EXPECT_EQ(log.GetOffset(), 0);
    EXPECT_EQ(m_Gauge->Log(0)->GetText(), "");
}

TEST_F(PlayerGaugeTest, CombatLogTextFormatsByType)
{
    const CStringParam& s = CGameManager::StringParam();
    // The value comes in hundredths here: 1500 is formatted as 15.0. Other types, such as MYDAMAGE
    // below, use the number as it is.
    EXPECT_EQ(CGIndCommandLine::MakeText(CMD::MAXHIT, 1500), engine::Format(s.GetString(480), {15.0f}));
    EXPECT_NE(CGIndCommandLine::MakeText(CMD::MAXHIT, 1500).find("15"), std::string::npos);
    EXPECT_EQ(CGIndCommandLine::MakeText(CMD::MYDAMAGE, 42), engine::Format(s.GetString(478), {42}));
    // This type's text takes no number, so the 9 must not matter.
    EXPECT_EQ(CGIndCommandLine::MakeText(CMD::BACKSTAB, 9), s.GetString(522));
    EXPECT_EQ(CGIndCommandLine::MakeText(static_cast<CMD>(16), 1), "");
    // a picked-up item's line names it; the line's data stays the id
    const std::string rawHide = CGameManager::ItemParam().GetName(101);
    // An empty name would let the comparison below pass without proving that the line names the
    // item.
    ASSERT_FALSE(rawHide.empty());
    EXPECT_EQ(CGIndCommandLine::MakeText(CMD::ITEMGET, 101), engine::Format(s.GetString(487), {rawHide}));
    EXPECT_EQ(CGIndCommandLine::MakeText(CMD::ITEMGET, 101).find("101"), std::string::npos);
}
} // namespace
