/*
 * Drives the mission result screen frame by frame and checks what booking a cleared mission leaves
 * in the score board, flags, items, counter-attack timer and save slot. A case first sets the
 * combat evaluation through Eval or EvalRows, then either calls CResult::SetResult directly or
 * opens the screen, which does the booking itself, and steps it on with RunTo. The evaluation
 * therefore has to be in place before Open. Game data and the mission table are shared through
 * static accessors, so cases that change bonus items or timer columns keep a copy of the row and
 * write it back.
 */
#include "FailingWrites.h"
#include "chara/field/CCharaEventScriptWorld.h"
#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CSaveLoad.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CMissionScoreBoard.h"
#include "engine/base/Format.h"
#include "engine/platform/Storage.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/HudFixture.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneManager.h"
#include "screens/RegisterScreenComponents.h"
#include "support/PlayLayers.h"
#include "screens/CResult.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;
using F = CGameFlags::eFLAG;

namespace
{
constexpr int MISSION = 1; // row 0: bonus items 100 and 101 on every difficulty
// The counter-attack timer is held in ticks while the mission row gives hours, so a row's rest
// time of 2 is expected back as 2 * HOUR.
constexpr float HOUR = CResult::HOUR_TICKS;

// The result screen and its booking over the game's tables, the common UI scene and a combat
// evaluation whose counters the cases set. Every frame is one tick.
class ResultTest : public HudTest
{
protected:
    void RegisterLayers() override
    {
        RegisterPlayLayers();
        RegisterScreenComponents();
    }
    void SetUp() override
    {
        // The base set-up comes first because the objects below are created in its scene. The
        // closing Frame gives the new components one tick before a case starts.
        HudTest::SetUp();
        // the scene manager, which the composition root adds beside the game manager
        GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        // The folder carries the running test's name, so no two tests of this fixture share a
        // save. It is removed before use as well as in TearDown, because an aborted run can leave
        // one behind.
        m_Dir = std::filesystem::temp_directory_path() /
                ("result_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        Storage::SetPersistentDataPath(m_Dir.string());
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_Eval = GameObject::Create("CombatEval", m_Scene)->AddComponent<CCombatEvalManager>();
        m_Sm = CSceneManager::Instance();
        ASSERT_NE(m_Sm, nullptr);
        m_Sm->m_MissionId = MISSION;
        Game().Init(false);
        Frame();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the storage path leaves the folder first, then the folder is
        // deleted, then the base fixture goes.
        Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(m_Dir);
        HudTest::TearDown();
    }
    static CGameData& Game() { return CGameManager::GameData(); }
    static CMissionScoreBoard& Board() { return CGameManager::MissionScoreBoard(); }
    // Returns a reference into the live mission table, found by linear search, so writing through
    // it changes what the booking reads. An unknown id throws, which gtest reports as a failure of
    // the running test.
    static CMissionParamData& Row(int id)
    {
        for (CMissionParamData& r : CGameManager::MissionParam().m_Param)
            if (r.m_Id == id)
                return r;
        throw std::runtime_error("no mission row");
    }
    // One bonus entry, the area total, worth score; the rank follows from the base score
    // (S at 1.5 x base, A at base, then steps of a fifth down to E).
    void Eval(int score, int base = 1000)
    {
        // Clearing comes first: it drops the counters of an earlier evaluation, which would
        // otherwise add bonus entries to this one.
        CCombatEvalManager::Clear();
        // Damage taken withholds the NODAMAGE bonus, which EvalRows earns by setting this back to
        // false. With it withheld the area total stays the only entry.
        m_Eval->m_bDamage = true;
        m_Eval->m_bExceedUnit = true;
        // Against the base of 1000, a score of 1500 reaches 1.5 times the base and ranks S, stored
        // as 0, while 1200 lies between the two limits and ranks A. A score of -1 drops the area
        // entry too and leaves an empty list.
        m_Eval->m_AreaScoreTotal = score;
        m_Eval->m_AreaBaseScoreTotal = base;
    }
    // A richer list: the area total and three bonuses of the table.
    void EvalRows()
    {
        // Eval has to run first, since it clears the counters and sets the damage flag that the
        // next line takes back. The result is four rows: the area total of 1500 and three bonuses.
        Eval(1500);
        m_Eval->m_bDamage = false; // NODAMAGE
        m_Eval->m_bBackAttack = true;
        m_Eval->m_bThrow = true;
    }
    CResult* Open()
    {
        m_World.GetSceneManager().LoadScene("result");
        CResult* r = CResult::Instance();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_NE(r, nullptr);
        Frame();
        return r;
    }
    // Frames until the screen reaches the step (and sub-step), at most limit.
    bool RunTo(CResult* r, int step, int subStep = -1, int limit = 600)
    {
        // The state is checked before each frame, so a screen already at the step costs no frame.
        // A limit of 5 looks after 0, 1, 2, 3 and 4 frames. A negative subStep accepts whatever
        // sub-step the screen is in.
        for (int i = 0; i < limit; ++i)
        {
            if (r->GetStep() == step && (subStep < 0 || r->GetSubStep() == subStep))
                return true;
            Frame();
        }
        return false;
    }
    void TapOk()
    {
        // The dialog has to reach MAIN before it is answered, so its opening is played out first.
        // The handler is then called directly, and the second loop runs until the dialog has
        // closed, so the caller's next Frame lets the screen react to the answer.
        if (CGIndCommonDialog* d = CGIndCommonDialog::GetInstance())
            for (int i = 0; i < 60 && d->GetStep() != CGIndCommonDialog::MAIN; ++i)
                Frame();
        CGIndCommonDialog::GetInstance()->OnClickButton_Ok();
        for (int i = 0; i < 60 && CGIndCommonDialog::IsRuning(); ++i)
            Frame();
    }
    void Touch()
    {
        // The finger goes down before the frame and up after it, so exactly one frame runs with
        // the touch held. The release gets no frame of its own.
        Input::TouchDown(3, glm::vec2(640.0f, 360.0f));
        Frame();
        Input::TouchUp(3);
    }
    CGameManager::eGAMESTATUS Requested() const { return CGameManager::GetInstance()->GetNextGameStatus(); }
    std::vector<uint8_t> SavedSlot() const
    {
        // If the file is missing the stream does not open, both iterators compare equal and the
        // result is an empty vector, which the cases read as nothing saved.
        std::ifstream f(CSaveLoad::MakeFileName(CSaveLoad::DATA0), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path m_Dir;
    CCombatEvalManager* m_Eval = nullptr;
    CSceneManager* m_Sm = nullptr;
};

// The higher score and the lower rank number are kept independently. A stored 5000 with rank 3 and
// a new 1500 with rank 0 become 5000 with rank 0, a pair that no single run achieved.
TEST_F(ResultTest, BookingKeepsTheBestScoreAndTheBestRankApart)
{
    struct Case
    {
        const char* name;
        int storedScore, storedRank; // -1 -1: never cleared
        int score;                   // rank from a base of 1000
        int wantScore, wantRank;
    };
    // Names the flag that a first clear raises, so the case can read it back by the row's own id.
    Row(MISSION).m_OnFlag = 700;
    const Case cases[] = {
        {"first clear", -1, -1, 1500, 1500, 0},
        {"higher score, worse rank", 1000, 0, 1200, 1200, 0},
        {"better rank, lower score", 5000, 3, 1500, 5000, 0},
        {"both worse", 5000, 0, 500, 5000, 0},
        {"equal score, worse rank", 1200, 0, 1200, 1200, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game().Init(false);
        // This writes a record without counting a clear, which is why the clear count is 1 after
        // the booking in every case. It also makes the mission count as cleared before, so the
        // row's flag must stay off.
        if (c.storedScore != -1)
            Board().SetMissionParam(Game().m_Difficult, MISSION, c.storedScore, c.storedRank);
        Eval(c.score);
        EXPECT_FALSE(CResult::SetResult());
        const CMissionScoreBoard::sScoreData d = Board().GetScoreData(Game().m_Difficult, MISSION);
        EXPECT_EQ(d.m_Score, c.wantScore);
        EXPECT_EQ(d.m_Rank, c.wantRank);
        EXPECT_EQ(d.m_ClearNum, 1);
        // the clear flag and the counters of a first clear only
        EXPECT_EQ(Game().GetFlag(Row(MISSION).m_OnFlag), c.storedScore == -1);
        // The counter by mission type goes up on a repeat as well: it is 1 even in the cases that
        // start from a stored record.
        EXPECT_EQ(Game().GetMissionClearNum(Row(MISSION).m_Type), 1);
        EXPECT_TRUE(Game().GetFlag(F::SSENEMY_ON));
    }
    // the other difficulties keep their own records
    EXPECT_FALSE(Board().IsMissionClear(CGameData::HARD, MISSION));
}

TEST_F(ResultTest, ClearCountStopsAtAThousandAndMissionItemsGo)
{
    Eval(1500);
    // With 998 clears counted, three bookings would make 1001. The second one reaches 1000 and the
    // third has to leave it there.
    for (int i = 0; i < 998; ++i)
        Board().IncClearNum(Game().m_Difficult, MISSION);
    CGameManager::ItemData().AddItem(300, 0, 3); // the mission's data chip
    CGameManager::ItemData().AddItem(100, 0, 3); // a material stays
    for (int i = 0; i < 3; ++i)
        CResult::SetResult();
    EXPECT_EQ(Board().GetScoreData(Game().m_Difficult, MISSION).m_ClearNum, 1000);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(300, 0), 0);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 0), 3);
}

// A first clear starts the timer at the row's rest time, and each later booking takes the minus
// time off. With rest 2 and minus 1 the timer reads two hours, then one, and the third booking
// would reach zero, so it is held at COUNTERATTACK_LAST and the tutorial flag is cleared. A rest
// of 0 gets there on the first booking, and -1 means that the mission sets no timer.
TEST_F(ResultTest, CounterAttackTimer)
{
    struct Case
    {
        const char* name;
        int restTime, minusTime;
        float timerBefore;      // the game data's timer before the bookings
        int bookings;
        float wantTimer;
        bool wantArmedFlag;     // TUTORIAL_ARMEDPERPARE, set before
    };
    const Case cases[] = {
        {"first clear sets it", 2, 1, -1.0f, 1, 2 * HOUR, true},
        {"a repeat subtracts", 2, 1, -1.0f, 2, HOUR, true},
        {"down to the last minute", 2, 1, -1.0f, 3, CResult::COUNTERATTACK_LAST, false},
        {"rest 0 runs out at once", 0, 1, -1.0f, 1, CResult::COUNTERATTACK_LAST, false},
        {"no timer stays none", -1, 1, -1.0f, 3, -1.0f, true},
        {"a running timer shortens on a mission without one", -1, 0, 5 * HOUR, 1, 4 * HOUR, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game().Init(false);
        Game().SetFlag(F::TUTORIAL_ARMEDPERPARE, true);
        Game().m_CounterAttackRemainingTime = c.timerBefore;
        // In the running-timer case the row's own minus time is 0, so the hour taken off can only
        // come from the value stored here: 5 hours become 4.
        Game().m_CounterAttackMinusTime = c.timerBefore == -1.0f ? 0 : static_cast<int>(HOUR);
        CMissionParamData& row = Row(MISSION);
        const CMissionParamData keep = row;
        row.m_RestTime = c.restTime;
        row.m_MinusTime = c.minusTime;
        row.m_CounterAttackCount = 0;
        Eval(1500);
        for (int i = 0; i < c.bookings; ++i)
            CResult::SetResult();
        // The row goes back before the next pass takes its own copy, otherwise that copy would
        // hold this pass's values.
        row = keep;
        EXPECT_EQ(Game().m_CounterAttackRemainingTime, c.wantTimer);
        EXPECT_EQ(Game().GetFlag(F::TUTORIAL_ARMEDPERPARE), c.wantArmedFlag);
        EXPECT_EQ(Game().m_CounterAttackCount, 1); // counted on the first clear only
        // A row without a rest time is not compared: in the last case the row says 0 while the
        // game data was given one hour beforehand.
        if (c.restTime >= 0)
        {
            EXPECT_EQ(Game().m_CounterAttackMinusTime, c.minusTime * static_cast<int>(HOUR));
        }
    }
}

// An id that the table does not hold leaves the running timer, the flags and the clear counter
// alone, yet the screen still lists the bonuses and can be left.
TEST_F(ResultTest, MissionWithoutARowBooksNothingButShowsItsRows)
{
    m_Sm->m_MissionId = 999;
    Game().m_CounterAttackRemainingTime = 3 * HOUR;
    Game().m_CounterAttackMinusTime = static_cast<int>(HOUR);
    CGameManager::ItemData().AddItem(300, 0, 2);
    EvalRows();
    CResult* r = Open();
    EXPECT_EQ(Game().m_CounterAttackRemainingTime, 3 * HOUR);
    EXPECT_EQ(Game().GetMissionClearNum(-1), 0);
    EXPECT_FALSE(Game().GetFlag(F::SSENEMY_ON));
    // Mission items are the exception: they are taken away even when there is no row to book.
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(300, 0), 0);
    EXPECT_FALSE(CResult::CheckOnlineScoreEntry());
    ASSERT_TRUE(RunTo(r, CResult::MAIN));
    EXPECT_EQ(static_cast<int>(r->GetBonusRows().size()), CCombatEvalManager::GetMissionBonusNum());
    // The handler changes the step itself, so EXIT is visible without a frame in between. With no
    // row there are no bonus items, and the item step is skipped.
    r->OnClick_Button();
    EXPECT_TRUE(r->GetBonusItemList().empty());
    EXPECT_EQ(r->GetStep(), CResult::EXIT);
}

TEST_F(ResultTest, RowsAppearOneByOneThenTheRankAndTheOkButton)
{
    EvalRows();
    // The area total plus the three bonuses that EvalRows sets.
    const int n = 4;
    CResult* r = Open();
    ASSERT_EQ(CCombatEvalManager::GetMissionBonusNum(), n);
    // The total starts at zero and grows with the rows, whereas the rank sprite is already chosen
    // on opening: 1500 against 1000 gives S.
    EXPECT_EQ(r->GetText(CResult::TOTALSCORE_TEXT)->GetText(), "00000000");
    EXPECT_EQ(r->GetText(CResult::MISSION_TITLE)->GetText(), CGameManager::MissionParam().GetName(MISSION, true));
    EXPECT_EQ(r->GetImage(CResult::RANK_R)->m_Sprite->m_Name, "hud_rank_S");
    EXPECT_FALSE(r->GetOkButton()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(r->IsInputOpen());

    ASSERT_TRUE(RunTo(r, CResult::RESULT_IN, 201));
    // the first row 7 ticks after the panel opened, then one every 10
    std::vector<int> at;
    // Records the tick at which the row count changed rather than the count itself, so a row that
    // comes early or late shows up as a wrong number. The loop also ends once the screen leaves
    // the row stage; 60 is only an upper bound.
    for (int tick = 1; tick <= 60 && r->GetSubStep() == 201; ++tick)
    {
        const int before = r->GetBonusListAnimNum();
        Frame();
        if (r->GetBonusListAnimNum() != before)
            at.push_back(tick);
    }
    EXPECT_EQ(at, (std::vector<int>{7, 17, 27, 37}));
    // With the last row in, the total has to equal the whole mission score, padded to eight digits
    // like the text on the screen.
    EXPECT_EQ(r->GetText(CResult::TOTALSCORE_TEXT)->GetText(),
              engine::Format("{0:D8}", {CCombatEvalManager::CalcMissionScore(-1)}));
    const auto& rows = r->GetBonusRows();
    ASSERT_EQ(static_cast<int>(rows.size()), n);
    EXPECT_EQ(rows[0].Get()->GetTransform().Find("bonusbg/bonus_text_0")->GetGameObject()->GetComponent<Text>()->GetText(),
              CGameManager::MissionBonusParam().Get(CCombatEvalManager::AREAEVALTOTAL).GetName());
    EXPECT_EQ(rows[0].Get()->GetTransform().Find("bonusbg/point_text_0")->GetGameObject()->GetComponent<Text>()->GetText(),
              "00001500");

    ASSERT_TRUE(RunTo(r, CResult::MAIN));
    EXPECT_TRUE(r->GetOkButton()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(r->IsInputOpen());
}

TEST_F(ResultTest, TouchShowsAllRowsAtOnceWithTheEffectOnTheLast)
{
    EvalRows();
    CResult* r = Open();
    ASSERT_TRUE(RunTo(r, CResult::RESULT_IN, 201));
    // The first row comes at tick 7 and the second at 17, so eight frames stop between the two.
    Frame(8); // one row in
    ASSERT_EQ(r->GetBonusListAnimNum(), 1);
    Touch();
    // One touched frame does it all: the stage moves on from 201 to 202, the row count jumps from
    // 1 to 4 and the total shows its final value.
    EXPECT_EQ(r->GetSubStep(), 202);
    EXPECT_EQ(r->GetBonusListAnimNum(), 4);
    EXPECT_EQ(r->GetText(CResult::TOTALSCORE_TEXT)->GetText(),
              engine::Format("{0:D8}", {CCombatEvalManager::CalcMissionScore(-1)}));
    // The effect's position is read one frame after the jump, once the screen has had a tick to
    // place it.
    Frame();
    const glm::vec3 last = r->GetBonusRows().back().Get()->GetTransform().GetPosition();
    EXPECT_EQ(r->GetEffectObject()->GetTransform().GetPosition(), last);
}

TEST_F(ResultTest, EmptyBonusListGoesStraightToTheRank)
{
    Eval(-1); // no area score and no bonus: an empty list
    CResult* r = Open();
    ASSERT_EQ(CCombatEvalManager::GetMissionBonusNum(), 0);
    // Sub-step 202 is the stage after the rows, the same one a touch skips to. With no rows the
    // screen has to get there by itself instead of waiting for a last row.
    ASSERT_TRUE(RunTo(r, CResult::RESULT_IN, 202));
    EXPECT_EQ(r->GetBonusListAnimNum(), 0);
    EXPECT_EQ(r->GetText(CResult::TOTALSCORE_TEXT)->GetText(), "00000000");
    ASSERT_TRUE(RunTo(r, CResult::MAIN));
    EXPECT_TRUE(r->GetBonusRows().empty());
}

TEST_F(ResultTest, OkAwardsTheItemsOnceWithADialogEachThenSavesAndLeaves)
{
    struct Case
    {
        CGameData::eDIFFICULT difficult;
        std::vector<int> items; // set as the row's three ids of that difficulty
    };
    // The empty slots sit at the end, in the middle and everywhere, so that an id of 0 is shown to
    // be skipped without ending the list early.
    for (const Case& c : {Case{CGameData::NORMAL, {100, 101, 0}}, Case{CGameData::HARD, {102, 0, 103}},
                          Case{CGameData::EASY, {0, 0, 0}}})
    {
        SCOPED_TRACE(c.difficult);
        Game().Init(false);
        Game().SetDifficult(c.difficult);
        // Set to something other than START, so that finding START in the save proves that leaving
        // the screen rewrote it.
        Game().m_BaseMenuStep = CGameData::MENU;
        // Without this the slot written in the previous pass could be read as this one's.
        std::filesystem::remove_all(m_Dir);
        CMissionParamData& row = Row(MISSION);
        const CMissionParamData keep = row;
        // Picks the first of the three bonus columns for the difficulty under test; the other two
        // are reached as ids[1] and ids[2].
        int* ids = c.difficult == CGameData::EASY ? &row.m_BonusEasy1
                   : c.difficult == CGameData::HARD ? &row.m_BonusHard1 : &row.m_BonusNormal1;
        for (int i = 0; i < 3; ++i)
            ids[i] = c.items[static_cast<size_t>(i)];
        // Counts are taken before the screen opens, so the check is on a gain of exactly one and
        // does not depend on what the bag already held.
        std::vector<int> before;
        for (int id : c.items)
            before.push_back(CGameManager::ItemData().GetItemNum(id, 0));
        Eval(1500);
        CResult* r = Open();
        ASSERT_TRUE(RunTo(r, CResult::MAIN));
        r->OnClick_Button();
        r->OnClick_Button(); // a second press is ignored
        std::vector<int> awarded;
        // The award list is filled, and the items are added, inside the click itself. No frame has
        // run since the press.
        for (const CResult::CBonusItem& b : r->GetBonusItemList())
            awarded.push_back(b.m_ItemId);
        std::vector<int> want;
        for (int id : c.items)
            if (id > 0)
                want.push_back(id);
        EXPECT_EQ(awarded, want);
        for (size_t i = 0; i < 3; ++i)
            if (c.items[i] > 0)
            {
                EXPECT_EQ(CGameManager::ItemData().GetItemNum(c.items[i], 0), before[i] + 1);
            }
        int dialogs = 0;
        // Each pass handles one dialog: it must come up within a few frames and name the next item
        // in slot order. Once it is answered, the step either stays for another item or becomes
        // EXIT. With three empty slots the loop is never entered.
        while (r->GetStep() == CResult::GETBONUSITEM)
        {
            ASSERT_TRUE(RunTo(r, CResult::GETBONUSITEM, 200, 5));
            EXPECT_EQ(CGIndCommonDialog::GetTitle(), CGameManager::StringParam().GetString(184));
            EXPECT_NE(CGIndCommonDialog::GetMessage().find(CGameManager::ItemParam().GetName(want[dialogs])),
                      std::string::npos);
            ++dialogs;
            TapOk();
            Frame();
        }
        EXPECT_EQ(dialogs, static_cast<int>(want.size()));
        ASSERT_EQ(r->GetStep(), CResult::EXIT);
        // The autosave is written early in the EXIT step, well before the request for the base, so
        // two frames are enough to find it in the slot.
        Frame(2);
        // the slot holds the hub's start step and no mission items
        CGameData saved;
        // Loaded into a separate object, so the live game data cannot stand in for what was really
        // written.
        ASSERT_TRUE(saved.LoadGameData(SavedSlot()));
        EXPECT_EQ(saved.m_BaseMenuStep, CGameData::START);
        EXPECT_TRUE(saved.m_MissionScoreBoard.IsMissionClear(c.difficult, MISSION));
        ASSERT_TRUE(RunTo(r, CResult::EXIT, 201, 90));
        EXPECT_EQ(Requested(), CGameManager::BASEMENU);
        row = keep;
        // The screen is closed and given a frame to go away, because the next pass opens a new one
        // and fetches it through Instance.
        CResult::Term();
        Frame();
    }
}

// The autosave on leaving fails: the common dialog says so, the screen waits for its OK, then
// leaves for the base as it would have. The old save is whole.
TEST_F(ResultTest, AFailedAutosaveIsShownThenTheScreenGoesOn)
{
    Game().Init(false);
    Game().SetDifficult(CGameData::EASY);
    std::filesystem::remove_all(m_Dir);
    CMissionParamData& row = Row(MISSION);
    const CMissionParamData keep = row;
    // With no bonus items the press on OK leads straight to EXIT, where the save is made.
    row.m_BonusEasy1 = row.m_BonusEasy2 = row.m_BonusEasy3 = 0;
    Eval(1500);
    CResult* r = Open();
    ASSERT_TRUE(RunTo(r, CResult::MAIN));
    engine::LogCapture log;
    {
        // Writes fail while this object is in scope. The block lasts until sub-step 100, the wait
        // for the answer, so it covers the whole save attempt.
        FailingWrites full;
        r->OnClick_Button();
        ASSERT_TRUE(RunTo(r, CResult::EXIT, 100, 5));
    }
    EXPECT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), CGameManager::StringParam().GetString(16));
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), CGameManager::StringParam().GetString(17));
    EXPECT_TRUE(log.Contains("not saved"));
    // The folder was removed above, so an empty read shows that the failed write left no partial
    // slot behind.
    EXPECT_TRUE(SavedSlot().empty());
    Frame(30);
    EXPECT_EQ(r->GetSubStep(), 100) << "the screen waits for the answer";
    EXPECT_EQ(Requested(), CGameManager::NONE);
    TapOk();
    ASSERT_TRUE(RunTo(r, CResult::EXIT, 201, 90));
    EXPECT_EQ(Requested(), CGameManager::BASEMENU);
    row = keep;
}

TEST_F(ResultTest, ItemObjectiveHandsItsPiecesOverBeforeTheBonusItems)
{
    // the row's clear bonus on this difficulty: one unit of the objective's item
    CMissionParamData& row = Row(MISSION);
    const CMissionParamData keep = row;
    int* ids = Game().m_Difficult == CGameData::EASY   ? &row.m_BonusEasy1
               : Game().m_Difficult == CGameData::HARD ? &row.m_BonusHard1
                                                       : &row.m_BonusNormal1;
    ids[0] = 100;
    ids[1] = ids[2] = 0;
    CGameManager::ItemData().AddItem(100, 0, 5);
    // The objective asks for two of item 100. The two AddItem calls below supply them, which is
    // what makes the condition hold.
    CGIndExtra::Open(CGIndExtra::eTYPE::ITEM, "100", "2");
    CGIndExtra::AddItem(100, 0);
    CGIndExtra::AddItem(100, 0);
    ASSERT_TRUE(CGIndExtra::IsCondEnable());
    Eval(1500);
    CResult* r = Open();
    ASSERT_TRUE(RunTo(r, CResult::MAIN));
    r->OnClick_Button();
    // The objective's step comes before GETBONUSITEM, although the item count below already
    // includes the clear bonus while this first dialog is up.
    EXPECT_EQ(r->GetStep(), CResult::EXTRA);
    Frame();
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), CGameManager::StringParam().GetString(186));
    // the two pieces go to the objective, then one comes back as the clear bonus
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 0), 5 + 1 - 2);
    TapOk();
    Frame();
    EXPECT_EQ(r->GetStep(), CResult::GETBONUSITEM);
    row = keep;
}

TEST_F(ResultTest, EventScriptBooksThroughTheSeam)
{
    Eval(1500);
    CCharaEventScriptWorld world;
    // This script call has to book like SetResult does: the score of 1500 and one clear are
    // recorded without the result screen being opened.
    world.Indicator(12, 0, 0);
    EXPECT_EQ(Board().GetScoreData(Game().m_Difficult, MISSION).m_Score, 1500);
    EXPECT_EQ(Board().GetScoreData(Game().m_Difficult, MISSION).m_ClearNum, 1);
}
} // namespace
