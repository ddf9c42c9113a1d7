// The staff roll waits for both its credits and its music before it hands over to the closing demo;
// the credits' thank-you lines and the end picture follow the text language; the coming-soon screen
// asks for the title once its animation has ended.
#include "TitleFixture.h"
#include "anim/CMotGfx.h"
#include "core/CConfigData.h"
#include "engine/audio/Audio.h"
#include "mission/CSceneManager.h"
#include "screens/CStaffRoll.h"
#include "stage/CSoundManager.h"

#include <memory>

namespace
{
using GM = CGameManager;
using L = CConfigData::eLANGUAGE;
using CH = CSoundManager::eBGMCHANNEL;

// Holds one staff roll at a time. After CStaffRoll::Term the pointer in m_Roll is stale until Open
// fetches the new instance, so a test that loops calls Open in each pass.
class StaffRollTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // the music plays out on the loopback device, frame by frame
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        ScreenTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("snd_manager"), nullptr);
        engine::GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        m_GM->m_GameStatus = GM::ENDING;
    }
    void Open()
    {
        ASSERT_NE(m_World.GetSceneManager().LoadScene("staffroll"), nullptr);
        Frame();
        m_Roll = CStaffRoll::GetInstance();
        ASSERT_NE(m_Roll, nullptr);
        ASSERT_NE(m_Roll->GetMotGfx(), nullptr);
    }
    void TearDown() override
    {
        // The scene goes before the audio device, the reverse of SetUp, so the sound objects have
        // an open device for as long as they exist.
        ScreenTest::TearDown();
        engine::Audio::Close();
    }
    bool CreditsEnded() const { return m_Roll->GetMotGfx()->IsAnimEnd(0); }
    CStaffRoll* m_Roll = nullptr;
};

// Each pass ends one of the two while the other goes on, lets 30 frames go by to show that nothing
// is requested, then ends the other and expects the request after a single frame.
TEST_F(StaffRollTest, HandsOverOnlyOnceTheCreditsAndTheMusicHaveBothEnded)
{
    for (const bool bMusicLonger : {true, false})
    {
        SCOPED_TRACE(bMusicLonger ? "music longer" : "credits longer");
        Open();
        EXPECT_EQ(m_Roll->GetMotGfx()->GetPlayAnimName(0), "credit_staff");
        if (bMusicLonger)
        {
            // music that does not end by itself, in place of the ending's
            CSoundManager::PlayBGM(CH::BGM_0, eBgmID::KYOTEN, 1.0f, true, true, 0.0f);
            ASSERT_TRUE(FrameUntil([this] { return CreditsEnded(); }, 1200));
            Frame(30);
            EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE) << "the music still plays";
            // Stopping the music is the only change here, so the request that follows is caused by
            // it.
            CSoundManager::StopBGM(CH::BGM_0);
        }
        else
        {
            CSoundManager::StopBGM(CH::BGM_0);
            Frame(30);
            // If the credits had already ended, the check below would say nothing about waiting
            // for them.
            ASSERT_FALSE(CreditsEnded());
            EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE) << "the credits still roll";
            ASSERT_TRUE(FrameUntil([this] { return CreditsEnded(); }, 1200));
        }
        Frame();
        EXPECT_EQ(m_GM->GetNextGameStatus(), GM::DEMO);
        EXPECT_EQ(m_GM->m_ReqDemoNo, CStaffRoll::END_DEMO_NO);
        EXPECT_EQ(CSceneManager::GetInstance()->m_ReqStartFieldName, "field_100_001");
        // asked again every frame until the status changes
        m_GM->SetGameStatus(GM::NONE);
        Frame();
        EXPECT_EQ(m_GM->GetNextGameStatus(), GM::DEMO);
        // Term alone is not enough: the object is looked up after a frame, by which time it has to
        // be gone.
        CStaffRoll::Term();
        Frame();
        EXPECT_EQ(engine::GameObject::Find("staffroll"), nullptr);
        m_GM->SetGameStatus(GM::NONE);
        // Takes back the demo number this pass requested, so the next pass has to see it written
        // anew.
        m_GM->m_ReqDemoNo = 1;
    }
}

TEST_F(StaffRollTest, TheEndingMusicStartsWithTheRoll)
{
    // Nothing in this test starts a track, so the music that is heard comes from opening the roll.
    Open();
    EXPECT_TRUE(CSoundManager::IsPlayBGM(CH::BGM_0));
}

// The nodes each text language shows: the credits' nine thank-you nodes and the three end pictures.
TEST_F(StaffRollTest, LanguageTable)
{
    // Sorted in threes to match creditGroup: index 4, sptanks_de, gives 4 / 3 = 1, the German
    // group. A group of -1 matches no index, so all nine must be hidden.
    const std::vector<std::string> credit = {"thankyou_sp",  "sptanks_sp",  "sptanks_sp_1", "thankyou_de", "sptanks_de",
                                             "sptanks_de_1", "thankyou_fr", "sptanks_fr",   "sptanks_fr_1"};
    // endNode is an index into this list. Spanish and French share the last picture, German has
    // the middle one, and the other languages show the first.
    const std::vector<std::string> end = {"demo12_theend", "demo12_theend_gm", "demo12_theend_fr"};
    struct Case
    {
        L language;
        int creditGroup; // 0 Spanish, 1 German, 2 French, -1 none
        int endNode;
    };
    // The content is loaded before the puppet is handed to its game object. The move leaves this
    // pointer empty, and from then on picture refers to a component that the object owns.
    auto ending = std::make_unique<CMotGfx>();
    std::string error;
    ASSERT_TRUE(ending->LoadContent("puppets/ending/theend.edit.json", &error)) << error;
    CMotGfx* picture =
        static_cast<CMotGfx*>(engine::GameObject::Create("theend", m_Scene)->AddComponent(std::move(ending)));
    for (const Case c : {Case{L::SPANISH, 0, 2}, Case{L::GERMAN, 1, 1}, Case{L::FRENCH, 2, 2}, Case{L::JP, -1, 0},
                         Case{L::US, -1, 0}, Case{L::NONE, -1, 0}})
    {
        SCOPED_TRACE(static_cast<int>(c.language));
        // Set before Open, so the roll finds the language in place when it chooses its nodes.
        GM::ConfigData().m_Language = c.language;
        Open();
        for (size_t i = 0; i < credit.size(); ++i)
            EXPECT_EQ(m_Roll->GetMotGfx()->IsNodeVisibilityFromName(credit[i]),
                      static_cast<int>(i / 3) == c.creditGroup)
                << credit[i];
        EXPECT_TRUE(m_Roll->GetMotGfx()->IsNodeVisibilityFromName("thankyou")) << "the English line always shows";
        CStaffRoll::Term();
        Frame();
        // The same picture is used for every language, so each call also has to hide the node that
        // the previous one showed.
        CEndingLocalize::SetLanguageNodes(*picture, c.language);
        for (size_t i = 0; i < end.size(); ++i)
            EXPECT_EQ(picture->IsNodeVisibilityFromName(end[i]), static_cast<int>(i) == c.endNode) << end[i];
    }
}

TEST_F(StaffRollTest, ComingSoonAsksForTheTitleOnceItsAnimationHasEnded)
{
    m_GM->m_GameStatus = GM::LOGO;
    ASSERT_NE(m_World.GetSceneManager().LoadScene("comingsoon"), nullptr);
    Frame(2);
    CComingSoom* screen = CComingSoom::GetInstance();
    ASSERT_NE(screen, nullptr) << "shown once start-up is done";
    CMotGfx* mg = screen->GetMotGfx();
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->GetPlayAnimName(0), "coming_open");
    // the screen drives the puppet itself, one tick a frame
    const float before = mg->GetAnimationTime(0);
    Frame(10);
    EXPECT_NEAR(mg->GetAnimationTime(0) - before, 10.0f, 0.01f);
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
    // Waits for whatever request comes first, so a wrong one shows up in the next line with its
    // value instead of as a timeout.
    ASSERT_TRUE(FrameUntil([this] { return m_GM->GetNextGameStatus() != GM::NONE; }, 600));
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::TITLE);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("comingsoon"), nullptr) << "it closes itself";
}

} // namespace
