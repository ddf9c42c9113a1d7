/*
 * Drives the character creation screen inside the full game and checks the record, the previews
 * and the status it asks for next. A test calls Open, which requests the screen's status and runs
 * frames until it takes input, then works the drop-downs and buttons, and may finish with Confirm
 * and Requested. The screen moves on only as frames run, so steps that take time are waited for
 * with FrameUntil. The man's preview is character 0 and the woman's is 1. One test needs no game
 * and reads the head scenes from the content folder.
 */
#include "app/GameRoot.h"
#include "screens/TitleFixture.h"
#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "core/data/CEquipInvntory.h"
#include "engine/ui/Dropdown.h"
#include "hud/CGIndCommonDialog.h"
#include "mission/CSceneManager.h"
#include "screens/CCharaMakeMenu.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

using GM = CGameManager;
using M = CCharaMakeMenu;
using FLAG = CGameFlags::eFLAG;

namespace
{
// Character creation in the running game, over its real preview (the mission's common scene, the
// character manager and both models): the status machine opens it as after the opening demo.
class CharaMakeMenuTest : public ScreenTest
{
protected:
    CharaMakeMenuTest() { m_bFullGame = true; }
    void RegisterLayers() override { RegisterGameComponents(); }
    // Opens the screen (a re-make when the live data carries CLEARCHARAMAKE) and waits for touches.
    void Open()
    {
        m_GM->SetGameStatus(GM::CHARAMAKEMENU);
        ASSERT_TRUE(FrameUntil([&] { return (m_Menu = M::GetInstance()) != nullptr; })) << Problems();
        // A re-make stops in CLEARDIALOG until its notice is answered, so waiting for MAIN alone
        // would run into the frame limit.
        ASSERT_TRUE(FrameUntil(
            [&] {
                return m_Menu->GetStep() == M::MAIN &&
                       (m_Menu->GetSubStep() == M::MAIN || m_Menu->GetSubStep() == M::CLEARDIALOG);
            },
            900))
            << "step " << m_Menu->GetStep() << "." << m_Menu->GetSubStep() << "\n"
            << Problems();
    }
    // The requested status, once the screen asks for one; the game manager would take it next frame.
    GM::eGAMESTATUS Requested()
    {
        // EXPECT, because ASSERT cannot leave a function that returns a value. If the wait runs
        // out, the test is marked failed and NONE is returned.
        EXPECT_TRUE(FrameUntil([&] { return m_GM->GetNextGameStatus() != GM::NONE; }, 200));
        return m_GM->GetNextGameStatus();
    }
    void Choose(int dropdown, int value)
    {
        // The value is the drop-down's index, not the stored number: GENDER 0 makes m_Sex 1, and 1
        // stands for m_Sex 2.
        engine::Dropdown* d = m_Menu->GetDropdown(dropdown);
        ASSERT_NE(d, nullptr);
        d->SetValue(value);
    }
    // OK, then the answer to the confirmation.
    void Confirm(bool yes)
    {
        m_Menu->OnClick_OkButton();
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        if (yes)
            CGIndCommonDialog::GetInstance()->OnClickButton_Yes();
        else
            CGIndCommonDialog::GetInstance()->OnClickButton_No();
        // The dialog has to be gone first; the extra frame then lets the screen act on the answer
        // before the caller reads its step.
        ASSERT_TRUE(FrameUntil([] { return !CGIndCommonDialog::IsRuning(); }));
        Frame();
    }
    bool PreviewDrawn(int id) const
    {
        // False also when the character or its body puppet does not exist, not just when the
        // puppet is switched off.
        const CChara* c = CChara::GetObjectFromId(id);
        const CMotGfx2* body = c ? c->MotGfx(CChara::eMOTGFXTYPE::BODY) : nullptr;
        return body && body->IsEnabled();
    }
    M* m_Menu = nullptr;
};

TEST_F(CharaMakeMenuTest, ANewGameOpensOnTheFreshRecordAndIgnoresItsOwnStartValues)
{
    Open();
    EXPECT_EQ(m_Menu->GetMenuType(), M::MAKE);
    EXPECT_TRUE(m_Menu->IsMenuInput());
    EXPECT_EQ(m_Menu->GetDropdown(M::GENDER)->GetValue(), 1) << "a fresh record is sex 2";
    EXPECT_EQ(m_Menu->GetDropdown(M::DIFFICULT)->GetValue(), 1);
    // The drop-downs already hold their start values here, so an unchanged sex shows that filling
    // them in did not count as a choice.
    EXPECT_EQ(GM::CharaData().m_Sex, 2);
    EXPECT_TRUE(PreviewDrawn(1));
    EXPECT_FALSE(PreviewDrawn(0));
}

// Both previews stand where the screen puts them, (102.2, 0, 0) in front of its camera, on the
// ground: the man shown after a gender change as well as the woman shown first.
TEST_F(CharaMakeMenuTest, BothPreviewsStandOnTheGroundWhereTheCameraLooks)
{
    Open();
    // Sixty frames before and after the gender change give a character without ground under it
    // time to fall, which would show in y or in FLOAT.
    Frame(60);
    Choose(M::GENDER, 0);
    Frame(60);
    for (int id : {0, 1})
    {
        const CChara* c = CChara::GetObjectFromId(id);
        ASSERT_NE(c, nullptr) << id;
        const glm::vec3 p = c->GetPos();
        EXPECT_NEAR(p.x, 102.2f, 1e-3f) << id;
        EXPECT_NEAR(p.y, 0.0f, 1e-3f) << id;
        EXPECT_FALSE(c->tstPRGFLG(CChara::PRG_FLAG::FLOAT)) << id;
    }
    EXPECT_TRUE(PreviewDrawn(0));
}

// The eight heads of each sex are eight looks: each part scene wears a puppet of its own, whose
// hair has a picture of its own (its cut) and, across the eight, a colour of its own.
TEST(CharaMakeHeads, EachSexOffersEightHeadsThatLookDifferent)
{
    const auto read = [](const std::string& path) {
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/" + path);
        // With exceptions turned off, a file that is absent or malformed gives a discarded value,
        // which the is_discarded checks turn into a failure naming the head through SCOPED_TRACE.
        return nlohmann::json::parse(in, nullptr, false);
    };
    // The first head id of each sex; head n has the id first + n, so the man's heads are 100 to
    // 107 and the woman's 300 to 307.
    for (int first : {100, 300})
    {
        std::set<std::string> puppets;
        std::set<std::vector<float>> hairPictures;
        for (int id = first; id < first + 8; ++id)
        {
            SCOPED_TRACE(id);
            const nlohmann::json scene = read("scenes/head_" + std::to_string(id) + ".json");
            ASSERT_FALSE(scene.is_discarded());
            const std::string data = scene["objects"][0]["components"][0].value("data", "");
            puppets.insert(data);
            const nlohmann::json puppet = read(data);
            ASSERT_FALSE(puppet.is_discarded()) << data;
            std::string atlasName;
            for (const auto& node : puppet["nodes"])
                if (node.value("name", "") == "hair")
                    atlasName = node["param"].value("atlasName", "");
            // A picture is identified by its first uv pair and its size. Two heads sharing one, or
            // a hair node whose atlas is not found, leave the set with fewer than eight entries.
            for (const auto& a : puppet["atlasBanks"][0]["atlases"])
                if (a.value("name", "") == atlasName)
                    hairPictures.insert({a["uv"][0][0].get<float>(), a["uv"][0][1].get<float>(),
                                         a["size"][0].get<float>(), a["size"][1].get<float>()});
        }
        EXPECT_EQ(puppets.size(), 8u) << first;
        EXPECT_EQ(hairPictures.size(), 8u) << first;
    }
}

TEST_F(CharaMakeMenuTest, HeadTouchesWaitForBothModelsAndTheSameHeadDoesNothing)
{
    Open();
    m_Menu->OnClick_HeadButton(0);
    EXPECT_EQ(m_Menu->GetSubStep(), M::MAIN) << "head 0 is already chosen";
    m_Menu->OnClick_HeadButton(5);
    EXPECT_EQ(m_Menu->GetSubStep(), M::SETUPWAIT);
    EXPECT_FALSE(m_Menu->IsMenuInput()) << "no touches until both heads are on";
    EXPECT_FALSE(PreviewDrawn(0));
    EXPECT_FALSE(PreviewDrawn(1));
    // Both models change, though just one was on show: head 5 is 100 + 5 for the man and 300 + 5
    // for the woman. A later gender change therefore finds the same head on the other model.
    EXPECT_EQ(CChara::GetObjectFromId(0)->Param().m_AvatarHeadId, 105);
    EXPECT_EQ(CChara::GetObjectFromId(1)->Param().m_AvatarHeadId, 305);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_TRUE(m_Menu->IsMenuInput());
    EXPECT_TRUE(PreviewDrawn(1));
    EXPECT_EQ(m_Menu->GetHead(), 5);
}

// The expected numbers follow voice * 4 + sample, with 8 added for the woman. Her first voice runs
// 8 to 11 and wraps to 8; the man's second voice starts at 4, so its second sample is 5. Head 3 is
// chosen because head 0 could not be told from a reset.
TEST_F(CharaMakeMenuTest, GenderKeepsTheHeadAndRestartsTheVoiceSamples)
{
    Open();
    m_Menu->OnClick_HeadButton(3);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    // Samples of the woman's first voice: the second half of the array.
    for (int expect : {8, 9, 10, 11, 8})
    {
        m_Menu->OnClick_VoicePlayButton();
        EXPECT_EQ(m_Menu->GetLastVoiceSample(), expect);
    }
    Choose(M::GENDER, 0);
    EXPECT_EQ(GM::CharaData().m_Sex, 1);
    EXPECT_EQ(m_Menu->GetHead(), 3);
    EXPECT_TRUE(PreviewDrawn(0));
    EXPECT_FALSE(PreviewDrawn(1));
    m_Menu->OnClick_VoicePlayButton();
    EXPECT_EQ(m_Menu->GetLastVoiceSample(), 0) << "the man's first voice, first sample";
    Choose(M::VOICE, 1);
    m_Menu->OnClick_VoicePlayButton();
    m_Menu->OnClick_VoicePlayButton();
    EXPECT_EQ(m_Menu->GetLastVoiceSample(), 5);
    // Going by way of voice 0 makes the return to voice 1 a real change; without a restart the
    // next sample would be 6.
    Choose(M::VOICE, 0);
    Choose(M::VOICE, 1);
    m_Menu->OnClick_VoicePlayButton();
    EXPECT_EQ(m_Menu->GetLastVoiceSample(), 4) << "a voice choice starts at its first sample";
}

TEST_F(CharaMakeMenuTest, ConfirmingANewGameWritesTheLookAndStartsTheFirstMission)
{
    Open();
    Choose(M::GENDER, 0);
    Choose(M::CONTROLTYPE, 1);
    Choose(M::DIFFICULT, 2);
    m_Menu->OnClick_HeadButton(5);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    Choose(M::VOICE, 1);
    Confirm(false);
    EXPECT_EQ(m_Menu->GetSubStep(), M::MAIN) << "No returns to the choices";
    // The head stays at the woman's 300 although the man's head 5 is on show, because the look is
    // written on Yes. Control type and difficulty are already stored by their drop-downs.
    EXPECT_EQ(GM::CharaData().m_AvatarHeadId, 300) << "nothing written but the drop-downs' own effects";
    EXPECT_EQ(GM::GameData().m_ControlType, 1);
    EXPECT_EQ(GM::GameData().m_Difficult, CGameData::HARD);
    // The scene offers two voices; the value-changed operation takes any index.
    m_Menu->OnVoiceValueChanged(2);
    Confirm(true);
    const CCharaData& cd = GM::CharaData();
    EXPECT_EQ(cd.m_AvatarHeadId, 105);
    EXPECT_EQ(cd.m_AvatarBodyId, 500);
    // The stored voice is the index plus one: index 2 gives 3, and in the re-make test index 0
    // gives 1.
    EXPECT_EQ(cd.m_VoiceType, 3);
    EXPECT_EQ(CSceneManager::GetInstance()->m_ReqCharaName, "human000");
    EXPECT_EQ(m_Menu->GetStep(), M::EXIT);
    const GM::eGAMESTATUS next = Requested();
    // Either status counts as the start of the mission, with or without a demo before it.
    EXPECT_TRUE(next == GM::GAME || next == GM::DEMO) << next;
    EXPECT_TRUE(CSceneManager::GetInstance()->m_bNotRetire);
}

TEST_F(CharaMakeMenuTest, ReMakeShowsTheNoticeAndReturnsTheOldSexsPartsToTheStock)
{
    // The last three fields are the expected results. With the same sex, body 700 and accessory
    // 803 stay on and nothing is stocked. With the other sex the body becomes 500, the accessory
    // slot 0, and the two parts taken off make a stock of 2.
    struct Case
    {
        const char* name;
        int sexChoice;
        int body, acces1, stocked;
    };
    for (const Case& c :
         {Case{"same sex keeps body and accessories", 1, 700, 803, 0}, Case{"other sex returns them", 0, 500, 0, 2}})
    {
        SCOPED_TRACE(c.name);
        CGameData& gd = GM::GameData();
        // Both cases run in one game, so the record is reset first; the flag and the accessory
        // must be set after Init and before Open.
        gd.Init(false);
        gd.SetFlag(FLAG::CLEARCHARAMAKE, true);
        gd.m_CharaData.m_AvatarAccesId1 = 803;
        Open();
        EXPECT_TRUE(m_Menu->IsClearCharaMake());
        EXPECT_FALSE(gd.GetFlag(FLAG::CLEARCHARAMAKE)) << "cleared when the notice opens";
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        CGIndCommonDialog::GetInstance()->OnClickButton_Ok();
        ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
        EXPECT_EQ(m_Menu->GetHead(), 0) << "a re-make starts from head 0";
        Choose(M::GENDER, c.sexChoice);
        Confirm(true);
        const CCharaData& cd = GM::CharaData();
        EXPECT_EQ(cd.m_AvatarBodyId, c.body);
        EXPECT_EQ(cd.m_AvatarAccesId1, c.acces1);
        EXPECT_EQ(cd.m_VoiceType, 1);
        EXPECT_EQ(GM::EquipData().GetHaveNum(), c.stocked);
        EXPECT_EQ(Requested(), GM::BASEMENU);
        EXPECT_FALSE(ReadSlot(0).empty()) << "the re-make autosaves";
        // The base menu comes and goes; the next case opens character creation afresh.
        Frame(3);
    }
}

TEST_F(CharaMakeMenuTest, AReMakeWithAFullStockKeepsThePartWorn)
{
    CGameData& gd = GM::GameData();
    gd.SetFlag(FLAG::CLEARCHARAMAKE, true);
    gd.m_CharaData.m_AvatarAccesId1 = 803;
    // Every stock entry gets an equipment id, so no place is left for the body and the accessory
    // that a change of sex would return.
    for (CEquipData& e : GM::EquipData().m_Data)
        e.m_BaseEquipId = 10000;
    Open();
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
    CGIndCommonDialog::GetInstance()->OnClickButton_Ok();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    Choose(M::GENDER, 0);
    Confirm(true);
    EXPECT_EQ(GM::CharaData().m_AvatarAccesId1, 803) << "nothing lost";
    EXPECT_EQ(GM::CharaData().m_AvatarBodyId, 700);
}
} // namespace
