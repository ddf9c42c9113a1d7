// The combat evaluation panel, the tutorial hints and the button prompt.
#include "HudFixture.h"
#include "core/CConfigData.h"
#include "core/CGameData.h"
#include "core/data/CDataLink.h"
#include "core/data/CTutorialParam.h"
#include "engine/ui/Image.h"
#include "hud/CGIndButtonInfo.h"
#include "hud/CGIndCombatEval.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndTutorial.h"

using namespace engine;

namespace
{
// Runs the three panels that come with the loaded scene, with the game's side replaced by the
// counters and values below. The hooks read these members at call time, so a test changes a member
// and the next call sees it. Each panel has its own step enum: MAIN is the holding step for the
// evaluation and the prompt, but the idle, waiting step for the tutorial.
class EvalTutorialPromptTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_SavedMission = CDataLink::ms_RunningMissionId;
        CDataLink::ms_RunningMissionId = [this] { return m_MissionId; };
        CGIndCombatEval::ms_AddAreaScoreTotal = [this] { ++m_Totals; };
        CGIndCombatEval::ms_CalcAreaRank = [this] { return m_Rank; };
        CGIndCombatEval::ms_CalcAreaScore = [this] { return m_Score; };
        // Returns the rate after raising it, so the first wave yields 1. m_Rate starts at 0 for
        // each test.
        CGIndCombatEval::ms_NextWave = [this] { return ++m_Rate; };
        CGIndButtonInfo::ms_PromptPoint = [this](glm::vec3& p) {
            p = glm::vec3(0.0f);
            return m_bChara;
        };
        Frame();
    }
    // Language and flags live in the shared game manager, not in the scene, so they are put back
    // by hand; otherwise a hint seen in one test would be missing from the list in the next.
    void TearDown() override
    {
        CDataLink::ms_RunningMissionId = m_SavedMission;
        CGIndCombatEval::ms_AddAreaScoreTotal = nullptr;
        CGIndCombatEval::ms_CalcAreaRank = nullptr;
        CGIndCombatEval::ms_CalcAreaScore = nullptr;
        CGIndCombatEval::ms_NextWave = nullptr;
        CGIndButtonInfo::ms_PromptPoint = nullptr;
        CGIndExtra::ms_AddEndContentItemGetRate = nullptr;
        CGameManager::ConfigData().SetLanguage(CConfigData::US);
        CGameData& game = CGameManager::GameData();
        // A tutorial row's seen flag is FLAG_START plus its index, so this clears rows 0 to 9.
        for (int f = CTutorialParam::FLAG_START; f < CTutorialParam::FLAG_START + 10; ++f)
            game.SetFlag(f, false);
        game.SetFlag(CGIndTutorial::FLAG_TUTORIAL_OFF, false);
        game.SetFlag(613, false);
        HudTest::TearDown();
    }
    // Frames until the panel leaves MAIN.
    int FramesInMain(CGIndCombatEval* p)
    {
        // First runs until MAIN is reached, then counts the frames spent in it. Both loops are
        // capped at 300: a panel that never gets to MAIN yields 0, one that never leaves it yields
        // 300, and neither hangs the test.
        int n = 0;
        for (int i = 0; i < 300 && p->GetStep() != CGIndCombatEval::MAIN; ++i)
            Frame();
        while (p->GetStep() == CGIndCombatEval::MAIN && n < 300)
        {
            Frame();
            ++n;
        }
        return n;
    }
    std::function<int()> m_SavedMission;
    int m_MissionId = 1;
    int m_Totals = 0;
    std::string m_Rank = "A";
    int m_Score = 123456;
    int m_Rate = 0;
    // What the prompt hook returns: false stands for having no controlled character.
    bool m_bChara = true;
};

// Opens the panel three times, first in an ordinary mission and then twice in the special one. The
// rate is not reset between cases, hence 0, 1, 2, and the special mission holds the panel for 85
// frames instead of 100.
TEST_F(EvalTutorialPromptTest, CombatEvalShowsTheAreaAndCountsTheWave)
{
    CGIndCombatEval* p = CGIndCombatEval::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsEnabled()) << "off after its first frame";
    struct Case
    {
        int mission;
        int wait;
        int rateAfter;
    };
    std::vector<int> passed;
    // The objective panel is opened beforehand, as the raised rate is expected to be passed on to
    // it.
    CGIndExtra::Open(CGIndExtra::eTYPE::ENDCONTENTS, "", "");
    CGIndExtra::ms_AddEndContentItemGetRate = [&](int rate) { passed.push_back(rate); };
    for (const Case& c : {Case{1, 100, 0}, Case{CGameManager::SPMISSIONID, 85, 1}, Case{CGameManager::SPMISSIONID, 85, 2}})
    {
        // Must be set before Open, which advances the wave itself: the rate is checked before any
        // frame has run.
        m_MissionId = c.mission;
        CGIndCombatEval::Open();
        EXPECT_EQ(m_Rate, c.rateAfter) << "one wave per area end, only in the wave mission";
        Frame();
        EXPECT_EQ(p->GetText(CGIndCombatEval::SCORE_NO)->GetText(), "00123456") << "eight digits";
        EXPECT_NE(p->GetImage(CGIndCombatEval::RANK_G)->m_Sprite, nullptr);
        EXPECT_EQ(FramesInMain(p), c.wait);
        // Gives the closing part time to finish, after which the panel must have disabled itself.
        Frame(60);
        EXPECT_FALSE(p->IsEnabled());
    }
    EXPECT_EQ(m_Totals, 3) << "each Open closes the area into the totals";
    EXPECT_EQ(passed, (std::vector<int>{1, 2})) << "the raised rate reaches the objective panel";
    // Lower case on purpose: the "A" above found its sprite, while this letter must leave the
    // image empty.
    m_Rank = "s";
    CGIndCombatEval::Open();
    Frame();
    EXPECT_EQ(p->GetImage(CGIndCombatEval::RANK_R)->m_Sprite, nullptr) << "no image for a letter it does not know";
    CGIndCombatEval::SetEnable(false);
}

// Only the x scale changes, and it is set afresh on each Open rather than multiplied. Going from
// Spanish to French the title must read 1.1428572; building on the earlier 1.2689075 would give
// about 1.45. US comes last to show that all three parts return to 1.
TEST_F(EvalTutorialPromptTest, CombatEvalWidensItsPartsByLanguage)
{
    CGIndCombatEval* p = CGIndCombatEval::Instance();
    struct Case
    {
        CConfigData::eLANGUAGE lang;
        float title, score, rank;
    };
    for (const Case& c : {Case{CConfigData::SPANISH, 1.2689075f, 1.3321799f, 1.1f},
                          Case{CConfigData::FRENCH, 1.1428572f, 1.0f, 1.0f},
                          Case{CConfigData::GERMAN, 0.9579832f, 1.0712802f, 1.0f}, Case{CConfigData::US, 1, 1, 1}})
    {
        CGameManager::ConfigData().SetLanguage(c.lang);
        CGIndCombatEval::Open();
        EXPECT_EQ(p->GetPart(0)->GetTransform().GetLocalScale(), glm::vec3(c.title, 1, 1));
        EXPECT_EQ(p->GetPart(1)->GetTransform().GetLocalScale(), glm::vec3(c.score, 1, 1));
        EXPECT_EQ(p->GetPart(2)->GetTransform().GetLocalScale(), glm::vec3(c.rank, 1, 1));
    }
}

TEST_F(EvalTutorialPromptTest, HintShowsOnceForItsFieldThenTheForcedText)
{
    CGIndTutorial* t = CGIndTutorial::Instance();
    ASSERT_NE(t, nullptr);
    const auto& rows = CGameManager::TutorialParam().m_Param;
    ASSERT_GE(rows.size(), 2u);
    const std::string field = rows[0].m_FieldCode;
    // The test relies on row 0 having no trigger flag, shown by -1; with a trigger, the hint would
    // not start on the first frame.
    ASSERT_EQ(rows[0].m_Flag, -1);
    CGIndTutorial::MakeTutorialList(field);
    CGIndTutorial::ForceOpen("Summary");
    // the hint found waits no trigger; it goes before the forced text
    Frame();
    EXPECT_EQ(t->GetStep(), CGIndTutorial::PLAY);
    EXPECT_EQ(t->GetText()->GetText(), rows[0].GetTutorial());
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CTutorialParam::FLAG_START + 0)) << "seen from now on";
    EXPECT_FALSE(t->IsForceOpen()) << "the hint replaced the waiting text";
    int shown = 0;
    // Counts frames until the hint is over and the panel is idle again. The cap of 600 turns a
    // hint that never ends into a failed upper bound.
    while (t->GetStep() != CGIndTutorial::MAIN && shown < 600)
    {
        Frame();
        ++shown;
    }
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 360) << "300 ticks between the animations";
    // a row whose trigger flag is unset waits; with TUTORIAL_OFF nothing shows
    CGIndTutorial::ForceOpen("Summary");
    // Switching hints off holds the forced text back without dropping it: once the flag is
    // cleared, the very next frame plays it.
    CGameManager::GameData().SetFlag(CGIndTutorial::FLAG_TUTORIAL_OFF, true);
    Frame(3);
    EXPECT_EQ(t->GetStep(), CGIndTutorial::MAIN);
    CGameManager::GameData().SetFlag(CGIndTutorial::FLAG_TUTORIAL_OFF, false);
    Frame();
    EXPECT_EQ(t->GetStep(), CGIndTutorial::PLAY);
    EXPECT_EQ(t->GetText()->GetText(), "Summary");
    // entering the field again: the seen row is not listed
    CGIndTutorial::MakeTutorialList(field);
    for (int j : t->GetList())
        EXPECT_NE(j, 0);
    // Takes effect at once, with no frame in between: the list is emptied and the panel disabled,
    // without waiting for a closing animation.
    CGIndTutorial::ClearTutorialList();
    EXPECT_FALSE(t->IsEnabled());
    EXPECT_TRUE(t->GetList().empty());
}

// Marking a trigger as looked at sets the seen flag of its row though the hint was never shown, so
// the row is left out when its field's list is made.
TEST_F(EvalTutorialPromptTest, LookFlagMarksTheRowsOfItsTrigger)
{
    const auto& rows = CGameManager::TutorialParam().m_Param;
    int row = -1;
    // The loop does not stop at a match, so if several rows share the trigger the last one is
    // used.
    for (size_t j = 0; j < rows.size(); ++j)
        if (rows[j].m_Flag == 613)
            row = static_cast<int>(j);
    ASSERT_GE(row, 0);
    CGIndTutorial::SetTutorialLookFlag(613);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CTutorialParam::FLAG_START + row));
    CGIndTutorial::MakeTutorialList(rows[static_cast<size_t>(row)].m_FieldCode);
    for (int j : CGIndTutorial::Instance()->GetList())
        EXPECT_NE(j, row);
}

// Follows the prompt from opening to closing. Text is set by Open itself, while the steps advance
// with frames and only as long as the prompt hook returns true.
TEST_F(EvalTutorialPromptTest, PromptOverTheObjectAndGoneWhenItLeaves)
{
    CGIndButtonInfo* b = CGIndButtonInfo::Instance();
    ASSERT_NE(b, nullptr);
    Frame();
    EXPECT_FALSE(b->IsEnabled());
    CGIndButtonInfo::Open(CGIndButtonInfo::eTYPE::PICKUP);
    EXPECT_EQ(b->GetText()->GetText(), CGameManager::StringParam().GetString(302));
    Frame(30);
    EXPECT_EQ(b->GetStep(), CGIndButtonInfo::MAIN);
    // no controlled character: frozen, steps included
    m_bChara = false;
    // Close still moves the prompt to EXIT while frozen, but 30 frames do not finish it. Once the
    // character is back, the same number is enough to reach NONE and disable it.
    CGIndButtonInfo::Close();
    Frame(30);
    EXPECT_EQ(b->GetStep(), CGIndButtonInfo::EXIT);
    m_bChara = true;
    Frame(30);
    EXPECT_EQ(b->GetStep(), CGIndButtonInfo::NONE);
    EXPECT_FALSE(b->IsEnabled());
    // a Close while off is forgotten by the next Open
    CGIndButtonInfo::Close();
    CGIndButtonInfo::Open(CGIndButtonInfo::eTYPE::OPEN);
    Frame(30);
    // Had the earlier Close been remembered, the prompt would have gone on to EXIT instead of
    // holding here.
    EXPECT_EQ(b->GetStep(), CGIndButtonInfo::MAIN);
    EXPECT_EQ(b->GetText()->GetText(), CGameManager::StringParam().GetString(299));
    // Unlike Close, Clear disables the prompt immediately, with no exit step to run through.
    CGIndButtonInfo::Clear();
    EXPECT_FALSE(b->IsEnabled());
}
} // namespace
