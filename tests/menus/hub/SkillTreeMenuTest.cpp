// The skill tree screen on its built-in scene and tables: the policy page it opens on, the
// tutorials, the capacity rule of the back button, the exit's autosave by kind of change, the
// policy's stats and the status panel; the board page on a small table, with the help, the keys,
// the cursor, the new skills' notice and the demos due. One tick a frame.
#include "anim/CMotGfx.h"
#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/data/CDemoParam.h"
#include "core/libdef.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPadNavigator.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "menus/RegisterMenuComponents.h"
#include "menus/hub/CSkillTreeCursor.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CShaderManager.h"
#include "support/PlayLayers.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
using M = CSkillTreeMenu;
using GM = CGameManager;
using D = CGIndCommonDialog;

constexpr int TUTORIAL_SKILLTREE = 636, TUTORIAL_LVPOLICY_1 = 637, TUTORIAL_LVPOLICY_2 = 638;

class SkillTreeMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Screen::SetResolution(1280, 720, false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        RegisterPlayLayers();
        RegisterMenuComponents();
        RegisterStandIns({"CPauseMenu"});
        m_Scene = m_World.CreateScene("test");
        m_Gm = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        m_Sm = engine::GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        m_Sm->SetEnabled(false);
        // the board's cursor is a puppet the manager draws
        engine::GameObject::Create("CMotGfxManager", m_Scene)->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("shaders", m_Scene)->AddComponent<CShaderManager>();
        GM::GameData().Init(false);
        GM::CharaData().m_Lv = 1;
        CChara::UpdateLvUp(GM::CharaData());
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
        CSaveLoad::ms_Written = [](int, const std::vector<uint8_t>&, bool) { ++ms_Saves; };
        ms_Saves = 0;
    }
    void TearDown() override
    {
        CSaveLoad::ms_Written = nullptr;
        engine::Log::SetConsoleEnabled(true);
    }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR);
        }
    }
    void SkipTutorials()
    {
        for (int f : {TUTORIAL_SKILLTREE, TUTORIAL_LVPOLICY_1, TUTORIAL_LVPOLICY_2})
            GM::GameData().SetFlag(f, true);
    }
    // Opens the screen and runs it until the policy page waits for a touch.
    M* Open()
    {
        EXPECT_NE(m_World.GetSceneManager().LoadScene("skilltreemenu"), nullptr);
        Frame();
        M* m = M::Instance();
        for (int i = 0; i < 300 && m && !(m->GetStep() == M::MAIN && m->GetSubStep() == M::MAIN); ++i)
            Frame();
        EXPECT_TRUE(m && m->GetStep() == M::MAIN && m->GetSubStep() == M::MAIN);
        Frame();
        return m;
    }
    void CloseDialog()
    {
        for (int i = 0; i < 60 && D::Instance()->GetStep() != D::MAIN; ++i)
            Frame();
        D::Instance()->OnClickButton_Yes();
        for (int i = 0; i < 60 && D::IsRuning(); ++i)
            Frame();
        Frame();
    }
    // Back, then frames until the status changes or 120 pass; the status asked for.
    GM::eGAMESTATUS Leave(M* m)
    {
        m->OnClick_Back();
        for (int i = 0; i < 120 && m_Gm->GetNextGameStatus() == GM::NONE && !D::IsRuning(); ++i)
            Frame();
        return m_Gm->GetNextGameStatus();
    }
    static std::string TextOf(const engine::Text* t) { return t ? t->GetText() : "<none>"; }
    static int Number(const M* m, int slot) { return std::stoi(TextOf(m->GetStatusText(slot))); }
    // The current preset costs exactly cost (row 1 alone switched on, at that cost).
    static void SetCost(int cost)
    {
        CSkillData& s = GM::SkillData();
        s.m_SetFlag.fill(0);
        GM::SkillParam().m_Param[1].m_Cost = cost;
        s._SetFlag(1, true);
        ASSERT_EQ(s.CalcTotalCost(), cost);
    }

    static inline int ms_Saves = 0;
    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};

TEST_F(SkillTreeMenuTest, ItOpensOnThePolicyPageWithItsTutorialsOneAFrameAndTheFirstWeaponSet)
{
    GM::CharaData().m_CurrentWeaponSlot = 1;
    GM::CharaData().m_LvPolicy = CCharaData::eLVPOLICY::TECHNIQUE;
    EXPECT_NE(m_World.GetSceneManager().LoadScene("skilltreemenu"), nullptr);
    Frame();
    M* m = M::Instance();
    ASSERT_NE(m, nullptr);
    // the board is built while the now-loading indicator shows, then the page opens
    EXPECT_EQ(m->GetStep(), M::DEMO);
    for (int i = 0; i < 300 && !D::IsRuning(); ++i)
        Frame();
    EXPECT_EQ(m->GetMenuType(), M::LVPOLICY);
    EXPECT_TRUE(m->GetNodeManager()->m_bInit);
    EXPECT_EQ(m->GetNodeManager()->m_NodeList.size(), GM::SkillParam().m_Param.size());
    // the three tutorials of the page, in order, each flag set as its dialog opens
    for (int flag : {TUTORIAL_SKILLTREE, TUTORIAL_LVPOLICY_1, TUTORIAL_LVPOLICY_2})
    {
        SCOPED_TRACE(flag);
        ASSERT_TRUE(D::IsRuning());
        EXPECT_TRUE(GM::GameData().GetFlag(flag));
        EXPECT_EQ(D::GetTitle(), MenuUi::Str(390 + 2 * (flag - TUTORIAL_SKILLTREE)));
        CloseDialog();
    }
    EXPECT_FALSE(D::IsRuning());
    EXPECT_EQ(GM::CharaData().m_CurrentWeaponSlot, 0);
    EXPECT_NE(TextOf(m->GetStatusText(M::LIST_TITLE_3)).find("01]"), std::string::npos);
    EXPECT_EQ(TextOf(m->GetStatusText(M::INFO_TEXT)), MenuUi::Str(140 + 2));
    // the brain of the stored policy is marked, the others not
    for (int n = 0; n < M::POLICY_NUM; ++n)
        EXPECT_EQ(m->GetBrainMark(n)->GetGameObject()->IsActiveSelf(), n == 2) << n;
    // the way to the board page, the journal and the way back; no zoom-out, copy or remove-link
    EXPECT_TRUE(m->GetBarButton(M::BTN_ZOOMIN)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m->GetBarButton(M::BTN_ZOOMOUT)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m->GetBarButton(M::BTN_COPY)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(m->GetBarButton(M::BTN_JOURNAL)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(m->GetBarButton(M::BTN_BACK)->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Leave(m), GM::BASEMENU);
    EXPECT_EQ(ms_Saves, 0);
}

TEST_F(SkillTreeMenuTest, ThePresetMayCostTheCapacityButOneMoreKeepsTheScreenOpen)
{
    SkipTutorials();
    GM::CharaData().m_Capa = 1500;
    SetCost(1501);
    M* m = Open();
    EXPECT_EQ(Leave(m), GM::NONE);
    ASSERT_TRUE(D::IsRuning());
    EXPECT_EQ(D::GetTitle(), MenuUi::Str(161));
    EXPECT_EQ(m->GetSubStep(), M::CAPAOVER);
    CloseDialog();
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    EXPECT_EQ(m->GetStep(), M::MAIN);
    Frame();
    EXPECT_TRUE(m->IsInputOn(M::P_BUTTON)); // the page continues where it was
    SetCost(1500);
    EXPECT_EQ(Leave(m), GM::BASEMENU);
}

TEST_F(SkillTreeMenuTest, TheExitSavesOnlyWhenSomethingSavedChanged)
{
    SkipTutorials();
    struct Case
    {
        const char* what;
        std::function<void(M*)> change;
        int saves;
    };
    const Case cases[] = {
        {"nothing", [](M*) {}, 0},
        {"the weapon set alone", [](M* m) { m->OnClick_WeaponSlotButton(); }, 0},
        {"the same policy again", [](M* m) { m->OnClick_BrainButton(0); }, 0},
        {"the policy", [](M* m) { m->OnClick_BrainButton(3); }, 1},
        {"the preset", [](M* m) { m->OnClick_SlotButton(1); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GM::CharaData().m_LvPolicy = CCharaData::eLVPOLICY::BLANCE;
        ms_Saves = 0;
        M* m = Open();
        c.change(m);
        EXPECT_EQ(m->IsDirty(), c.saves > 0);
        EXPECT_EQ(Leave(m), GM::BASEMENU);
        EXPECT_EQ(ms_Saves, c.saves);
        M::Term();
        m_Gm->SetGameStatus(GM::NONE);
        Frame(2);
    }
}

TEST_F(SkillTreeMenuTest, APolicyRebuildsTheStatsAtOnce)
{
    SkipTutorials();
    struct Case
    {
        int lv;
        CCharaData::eLVPOLICY from, to;
        int hp, atk, def, tec, luc, min; // to minus from, before equipment and skills
    };
    using P = CCharaData::eLVPOLICY;
    const Case cases[] = {
        {1, P::BLANCE, P::SPECIAL, 0, 0, 0, 0, 0, 0},
        {10, P::BLANCE, P::DEFENSE, 225, -5, 0, -5, 0, 0},
        {4, P::BLANCE, P::TECHNIQUE, 3 * 25 - 3 * 45, 4 - 6, 3 - 6, 7 - 6, 7 - 3, 6 - 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lv);
        GM::CharaData().m_Lv = c.lv;
        GM::CharaData().m_LvPolicy = c.from;
        CChara::UpdateLvUp(GM::CharaData());
        M* m = Open();
        const int before[6] = {Number(m, M::HP_NO_TEXT),  Number(m, M::ATK_NO_TEXT), Number(m, M::DEF_NO_TEXT),
                               Number(m, M::TEC_NO_TEXT), Number(m, M::LUC_NO_TEXT), Number(m, M::MIN_NO_TEXT)};
        m->OnClick_BrainButton(static_cast<int>(c.to));
        EXPECT_EQ(GM::CharaData().m_LvPolicy, c.to);
        EXPECT_EQ(Number(m, M::HP_NO_TEXT) - before[0], c.hp);
        EXPECT_EQ(Number(m, M::ATK_NO_TEXT) - before[1], c.atk);
        EXPECT_EQ(Number(m, M::DEF_NO_TEXT) - before[2], c.def);
        EXPECT_EQ(Number(m, M::TEC_NO_TEXT) - before[3], c.tec);
        EXPECT_EQ(Number(m, M::LUC_NO_TEXT) - before[4], c.luc);
        EXPECT_EQ(Number(m, M::MIN_NO_TEXT) - before[5], c.min);
        EXPECT_EQ(TextOf(m->GetStatusText(M::INFO_TEXT)), MenuUi::Str(140 + static_cast<int>(c.to)));
        EXPECT_TRUE(m->GetBrainMark(static_cast<int>(c.to))->GetGameObject()->IsActiveSelf());
        M::Term();
        Frame(2);
    }
}

TEST_F(SkillTreeMenuTest, TheStatusPanelShowsCapacityPresetAndWeapons)
{
    SkipTutorials();
    GM::CharaData().m_Capa = 1500;
    GM::CharaData().m_WeaponL[0] = CEquipData();
    M* m = Open();
    struct Case
    {
        int cost;
        const char* used;
        bool red;
    };
    for (const Case c : {Case{1499, "014", false}, Case{1500, "015", false}, Case{1501, "015", true}})
    {
        SetCost(c.cost);
        m->UpdateCharactorParameter();
        EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_CAPA_NO0)), c.used);
        EXPECT_EQ(m->GetStatusText(M::SKILL_CAPA_NO0)->GetColor(), c.red ? M::CAPAOVER_COLOR : glm::vec4(1.0f));
        EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_CAPA_NO1)), "015.00");
    }
    GM::CharaData().m_Capa = 20000;
    m->UpdateCharactorParameter();
    EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_CAPA_NO1)), "200.00");
    // an empty hand
    EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_WAP_LEFT_WEP)), MenuUi::Str(1));
    // the preset arrows wrap on the shown number
    EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_SLOT_NO0)), "01");
    m->GetStatusButton(0)->Click();
    EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_SLOT_NO0)), "05");
    EXPECT_EQ(GM::GameData().m_CurrentSkillDataSlotNo, 4);
    m->GetStatusButton(1)->Click();
    m->GetStatusButton(1)->Click();
    EXPECT_EQ(TextOf(m->GetStatusText(M::SKILL_SLOT_NO0)), "02");
    // the weapon-set arrows toggle the set shown
    m->OnClick_WeaponSlotButton();
    EXPECT_NE(TextOf(m->GetStatusText(M::LIST_TITLE_3)).find("02]"), std::string::npos);
    m->OnClick_WeaponSlotButton();
    EXPECT_NE(TextOf(m->GetStatusText(M::LIST_TITLE_3)).find("01]"), std::string::npos);
}
} // namespace

namespace
{
using CAT = CSkillParamData::eCATEGORY;
using T = CSkillParamData;

// The board page on a small table: a learned chain 1-2-3 with the boost 12 under 1, a chain 4-5
// whose root cannot be learned, the default attack skills 38 and 400, two more boosts and a
// passive skill.
class SkillSetPageTest : public SkillTreeMenuTest
{
protected:
    struct Row
    {
        int id;
        CAT cat;
        int type;
        int parent = 0;
        bool learned = true;
        int typeParam = 0;
    };
    void SetUp() override
    {
        SkillTreeMenuTest::SetUp();
        const Row rows[] = {{1, CAT::BASE, 2},
                            {2, CAT::BASE, 2, 1},
                            {3, CAT::BASE, 2, 2},
                            {4, CAT::BASE, 2, 0, false},
                            {5, CAT::BASE, 2, 4},
                            {38, CAT::ATTACK, T::ATTACK},
                            {400, CAT::ATTACK, T::ATTACK},
                            {10, CAT::STATUSBOOST, T::ATKPLUS, 0, true, 10},
                            {11, CAT::STATUSBOOST, T::TECPLUS, 0, true, 4},
                            {12, CAT::STATUSBOOST, T::ATKPLUS, 1, true, 3},
                            {13, CAT::PASSIVE, T::PASSIVE}};
        auto& param = GM::SkillParam().m_Param;
        param.clear();
        for (const Row& r : rows)
        {
            CSkillParamData d;
            d.m_Id = r.id;
            d.m_NameUS = d.m_NameJP = "Skill " + std::to_string(r.id);
            d.m_CommentUS = d.m_CommentJP = "About " + std::to_string(r.id);
            d.m_NodeName = "s" + std::to_string(r.id);
            d.m_Category = static_cast<int>(r.cat);
            d.m_Type = r.type;
            d.m_TypeParam = r.typeParam;
            d.m_ParentId = r.parent;
            d.m_LearnType = r.learned ? 0 : static_cast<int>(CSkillParamData::eLEARNTYPE::LV);
            d.m_LearnParam1 = r.learned ? 0 : 99;
            d.m_Cost = 100;
            d.m_Idx = static_cast<int>(param.size());
            d.m_ParentIdx = d.m_ChildIdx = -1;
            param.push_back(d);
        }
        for (auto& d : param)
            if (d.m_ParentId != 0)
            {
                d.m_ParentIdx = GM::SkillParam().FindIdx(d.m_ParentId);
                param[static_cast<size_t>(d.m_ParentIdx)].m_ChildIdx = d.m_Idx;
            }
        for (int slot = 0; slot < CGameData::SKILLDATASLOT_MAX; ++slot)
        {
            GM::GetSkillData(slot).m_SetFlag.fill(0);
            GM::GetSkillData(slot).m_LearnFlag.fill(0);
            GM::GetSkillData(slot).m_NewLearnFlag.fill(0);
            GM::GetSkillData(slot).ClearLinkSkillId();
        }
        for (int f : {636, 637, 638, 639, 640, 641, 652, 653, 655})
            GM::GameData().SetFlag(f, true);
        GM::CharaData().m_Capa = 100000;
    }
    // Opens the screen and goes on to the board page, until it waits for a touch.
    M* OpenSet()
    {
        M* m = Open();
        m->OnClick_ZoomIn();
        WaitMain(m);
        EXPECT_EQ(m->GetMenuType(), M::SET);
        return m;
    }
    void WaitMain(M* m)
    {
        for (int i = 0; i < 200 && !(m->GetSubStep() == M::MAIN && m->m_CursorMoveType == M::PAD && !D::IsRuning());
             ++i)
            Frame();
        Frame();
    }
    // A node touched at normal zoom, then the node button n (0 SET, 1 LINK, 2 REMOVELINK, 3 CANCEL).
    void Touch(M* m, int id, int button)
    {
        m->OnNodeButton(id);
        for (int i = 0; i < 100 && !m->IsInputOn(M::P_NODEBUTTON); ++i)
            Frame();
        ASSERT_TRUE(m->IsInputOn(M::P_NODEBUTTON));
        switch (button)
        {
        case 0: m->OnClick_SkillNodeButton0(); break;
        case 1: m->OnClick_SkillNodeButton1(); break;
        case 2: m->OnClick_SkillNoddeButton2(); break;
        default: m->OnClick_SkillNoddeButton3(); break;
        }
    }
    void Answer(bool yes)
    {
        for (int i = 0; i < 60 && D::Instance()->GetStep() != D::MAIN; ++i)
            Frame();
        if (yes)
            D::Instance()->OnClickButton_Yes();
        else
            D::Instance()->OnClickButton_No();
        for (int i = 0; i < 60 && D::IsRuning(); ++i)
            Frame();
        Frame();
    }
    static bool On(int id) { return GM::SkillData().GetFlag(id); }
    static int Link(int id) { return GM::SkillData().GetLinkSkillId(id); }
    static int Cost() { return GM::SkillData().CalcTotalCost(); }
};

TEST_F(SkillSetPageTest, SwitchingFollowsTheChainAndRefusesAParentThatCannotBeLearned)
{
    M* m = OpenSet();
    // three levels down with both parents off: all three on, all three cost
    Touch(m, 3, 0);
    EXPECT_TRUE(On(1) && On(2) && On(3));
    EXPECT_EQ(Cost(), 300);
    EXPECT_TRUE(m->IsDirty());
    // a boost in the root's subtree keeps its link when the root goes off
    GM::SkillData().SetLinkSkillId(12, 38);
    GM::SkillData().SetFlag(12, true);
    WaitMain(m);
    Touch(m, 1, 0);
    EXPECT_FALSE(On(1) || On(2) || On(3) || On(12));
    EXPECT_EQ(Link(12), 38);
    // 5's parent 4 cannot be learned: the switch-on is refused and the help says what 4 needs
    WaitMain(m);
    Touch(m, 5, 0);
    EXPECT_FALSE(On(4) || On(5));
    EXPECT_EQ(Cost(), 0);
    EXPECT_NE(TextOf(m->GetStatusText(M::INFO_TEXT_SKILLTREE)).find("Skill 4"), std::string::npos);
    // a preset saved with such a chain loads unchanged; the next switch-off recomputes it
    GM::SkillData()._SetFlag(3, true);
    GM::SkillData()._SetFlag(4, true);
    EXPECT_EQ(Cost(), 200);
    WaitMain(m);
    Touch(m, 38, 0); // on
    WaitMain(m);
    Touch(m, 38, 0); // off: every on-bit follows validity
    EXPECT_FALSE(On(4) || On(5));
}

TEST_F(SkillSetPageTest, ABoostSwitchedOnWithoutALinkGoesStraightIntoLinking)
{
    M* m = OpenSet();
    Touch(m, 10, 0);
    EXPECT_TRUE(On(10));
    EXPECT_EQ(m->m_Mode, M::LINK);
    EXPECT_EQ(m->m_CurrentLinkSkillId, 10);
    // the glide goes to the weapon combination's default attack skill, a little above it
    CSkillTreeNode* target = m->GetNodeManager()->GetNode(M::DefaultLinkTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_FLOAT_EQ(m->m_BgAnimEndPos.x, -target->m_BasePos.x);
    WaitMain(m);
    // anything but a learnable attack skill only moves the selection
    m->OnNodeButton(13);
    EXPECT_EQ(m->m_Mode, M::LINK);
    EXPECT_EQ(Link(10), 0);
    // the preset arrows still work while linking: the commit lands in the new preset
    m->OnClick_SlotButton(1);
    m->OnNodeButton(400);
    EXPECT_EQ(m->m_Mode, M::ONOFF);
    EXPECT_EQ(GM::GetSkillData(1).GetLinkSkillId(10), 400);
    EXPECT_EQ(GM::GetSkillData(0).GetLinkSkillId(10), 0);
    EXPECT_TRUE(m->bTutorialBoostSkillSet);
    // committing to the target it already feeds changes nothing
    WaitMain(m);
    Touch(m, 10, 1);
    m->OnNodeButton(400);
    EXPECT_EQ(Link(10), 400);
    EXPECT_EQ(GM::SkillData().GetBoostSkillLinkNum(400), 1);
    // a boost that has its link does not start linking when it is switched on
    WaitMain(m);
    GM::SkillData().SetFlag(10, false);
    Touch(m, 10, 0);
    EXPECT_TRUE(On(10));
    EXPECT_EQ(m->m_Mode, M::ONOFF);
}

TEST_F(SkillSetPageTest, ZoomingOutTwiceReturnsToThePolicyPageWhichOpensAgainWithItsModePanelAlone)
{
    M* m = OpenSet();
    EXPECT_EQ(m->m_CamMode, M::ZOOMOUT);
    EXPECT_FALSE(m->GetBarButton(M::BTN_JOURNAL)->GetGameObject()->IsActiveSelf());
    m->OnClick_ZoomIn();
    WaitMain(m);
    EXPECT_EQ(m->m_CamMode, M::NORMAL);
    EXPECT_FLOAT_EQ(m->GetNodeContent()->GetTransform().GetLocalPosition().z, M::NORMAL_DEPTH);
    m->OnClick_ZoomOut();
    EXPECT_EQ(m->m_CursorMoveType, M::ANIM);
    WaitMain(m);
    EXPECT_FLOAT_EQ(m->GetNodeContent()->GetTransform().GetLocalPosition().z, M::ZOOMOUT_DEPTH);
    // the second press moves no camera: it opens the policy page
    m->OnClick_ZoomOut();
    EXPECT_EQ(m->m_CursorMoveType, M::PAD);
    EXPECT_EQ(m->GetMenuType(), M::LVPOLICY);
    for (int i = 0; i < 100 && m->GetSubStep() != M::MAIN; ++i)
        Frame();
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    EXPECT_TRUE(m->GetBarButton(M::BTN_JOURNAL)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(m->GetBaseObject(M::P_MODE)->IsActiveSelf());
}

// The keys alone on the board: zooming in puts the highlight on the node in the middle of the view;
// the arrows walk to the nearest shown node that way, also one out of view, and glide the view to
// it; confirm opens its panel as a touch would; cancel leaves the board for the bar. The cursor
// marker shows only at normal zoom on the board page.
TEST_F(SkillSetPageTest, TheKeysWalkTheWholeBoardAndTheViewFollows)
{
    // the passive 13 at the foot of the left column gets a long chain, 20 to 24, out to the left
    auto& param = GM::SkillParam().m_Param;
    for (int id : {20, 21, 22, 23, 24})
    {
        CSkillParamData d = param[10];
        d.m_Id = id;
        d.m_NodeName = "s" + std::to_string(id);
        d.m_ParentId = id == 20 ? 13 : id - 1;
        d.m_Idx = static_cast<int>(param.size());
        d.m_ParentIdx = GM::SkillParam().FindIdx(d.m_ParentId);
        d.m_ChildIdx = -1;
        param[static_cast<size_t>(d.m_ParentIdx)].m_ChildIdx = d.m_Idx;
        param.push_back(d);
    }
    std::ostringstream trace;
    CScreenTrace::ms_Trace = &trace;
    constexpr int DOWN = 81, LEFT = 80, RETURN = 40, BACKSPACE = 42;
    M* m = OpenSet();
    const auto key = [&](int scancode) {
        engine::Input::SetKey(scancode, true);
        Frame();
        engine::Input::SetKey(scancode, false);
        WaitMain(m);
    };
    const auto node = [&](int id) { return m->GetNodeManager()->GetNode(id); };
    const auto selected = [&] {
        engine::GameObject* go = m->GetPadNavigator().GetSelected();
        CSkillTreeNode* n = go ? go->GetComponent<CSkillTreeNode>() : nullptr;
        return n ? n->m_SkillId : 0;
    };
    const auto expectCentred = [&](int id) {
        EXPECT_NEAR(m->m_ScrollCenter.x, -node(id)->m_BasePos.x, 0.01f) << id;
        EXPECT_NEAR(m->m_ScrollCenter.y, -node(id)->m_BasePos.y, 0.01f) << id;
    };
    ASSERT_NE(m->GetBoardCursor(), nullptr);
    EXPECT_FALSE(m->GetBoardCursor()->IsActiveSelf()); // zoomed out
    m->OnClick_ZoomIn();
    WaitMain(m);
    Frame();
    EXPECT_TRUE(m->GetBoardCursor()->IsActiveSelf());
    // the middle of the view is nearest skill 1, at the head of the left column (x -240, y 0)
    ASSERT_EQ(selected(), 1);
    // down: 4, not learnable, shown without a name; then the first boost, beside the attack skills
    key(DOWN);
    EXPECT_EQ(selected(), 4);
    expectCentred(4);
    key(DOWN);
    EXPECT_EQ(selected(), 10);
    // a touch on 13 and its panel's cancel: the keys go on from 13
    m->OnNodeButton(13);
    for (int i = 0; i < 100 && !m->IsInputOn(M::P_NODEBUTTON); ++i)
        Frame();
    m->OnClick_SkillNoddeButton3();
    WaitMain(m);
    Frame();
    EXPECT_EQ(selected(), 13);
    // out along the chain to 24, off the screen until the view glides to it
    const std::vector<engine::GameObject*> before = CPadNavigator::Targets(m->GetGameObject());
    EXPECT_EQ(std::find(before.begin(), before.end(), node(24)->GetGameObject()), before.end());
    for (int id : {20, 21, 22, 23, 24})
    {
        key(LEFT);
        EXPECT_EQ(selected(), id);
    }
    expectCentred(24);
    // confirm: the node's panel, as a touch on it; cancel closes it
    key(RETURN);
    for (int i = 0; i < 100 && !m->IsInputOn(M::P_NODEBUTTON); ++i)
        Frame();
    EXPECT_EQ(m->GetSubStep(), M::NODEBUTTON);
    EXPECT_EQ(m->m_CurrentSkillId, 24);
    key(BACKSPACE);
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    // cancel on a node: the bar, where confirm zooms out
    key(BACKSPACE);
    EXPECT_NE(trace.str().find("pad cursor button_zoomout"), std::string::npos) << trace.str();
    EXPECT_EQ(m->GetStep(), M::MAIN);
    key(RETURN);
    EXPECT_EQ(m->m_CamMode, M::ZOOMOUT);
    EXPECT_FALSE(m->GetBoardCursor()->IsActiveSelf());
    CScreenTrace::ms_Trace = nullptr;
}

TEST_F(SkillSetPageTest, TheCursorPuppetLoopsAStepAFrame)
{
    M* m = OpenSet();
    m->OnClick_ZoomIn();
    WaitMain(m);
    Frame();
    auto* cursor = m->GetBoardCursor()->GetComponent<CSkillTreeCursor>();
    ASSERT_NE(cursor, nullptr);
    CMotGfx* mg = cursor->GetMotGfx();
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->GetPlayAnimName(0), CSkillTreeCursor::LOOP);
    const float t0 = mg->GetAnimationTime(0);
    Frame();
    EXPECT_FLOAT_EQ(mg->GetAnimationTime(0), std::fmod(t0 + 1.0f, mg->GetCurrentAnimationMaxTime(0)));
    Frame(120); // it loops
    EXPECT_FALSE(mg->IsAnimEnd(0));
    EXPECT_TRUE(mg->GetManagerDraw());
}

// The help of the touched skill: its comment once it can be learned, else the caption and what it
// still needs; the mission list of a MISSIONCLEAR2 skill names each open mission that can still
// give it once, with two spaces after a name ending in a stop, and one line break at most.
TEST_F(SkillSetPageTest, TheHelpSaysWhatASkillNeeds)
{
    using L = CSkillParamData::eLEARNTYPE;
    auto& skills = GM::SkillParam().m_Param;
    auto& missions = GM::MissionParam().m_Param;
    const std::vector<CMissionParamData> keptMissions = missions;
    const auto mission = [](int id, const std::string& name, int condFlag = -1) {
        CMissionParamData d;
        d.m_Id = id;
        d.m_NameJP = d.m_NameUS = name;
        d.m_CondMission = d.m_CondMission2 = -1;
        d.m_CondFlag = condFlag;
        return d;
    };
    // 10 and 12 (both ATK boosts) are given by missions 1 and 2; 11, a TEC boost on the same game
    // value, is not of their kind
    for (auto [idx, missionId] : {std::pair{7, 1}, std::pair{9, 2}, std::pair{8, 3}})
    {
        skills[static_cast<size_t>(idx)].m_LearnType = static_cast<int>(L::MISSIONCLEAR2);
        skills[static_cast<size_t>(idx)].m_LearnParam1 = missionId;
        skills[static_cast<size_t>(idx)].m_LearnParam2 = 7;
        skills[static_cast<size_t>(idx)].m_LearnParam3 = 1;
    }
    // 3, two below the root, grows by level and asks for 50 sword attacks; 5 asks for skill 13
    skills[2].m_Type = 15;
    skills[2].m_LearnType = static_cast<int>(L::SWORDATKNUM);
    skills[2].m_LearnParam1 = 50;
    GM::CharaData().m_CountTbl[0] = 7;
    skills[4].m_LearnType = static_cast<int>(L::SKILL);
    skills[4].m_LearnParam1 = 13;
    const std::string& learn = MenuUi::Str(147);
    const std::string lvup = MenuUi::Str(148);
    const auto oneOf = [](const std::string& list) { return engine::Format(MenuUi::Str(146), {list}); };
    struct Case
    {
        const char* what;
        int id;
        std::vector<CMissionParamData> missions;
        std::string help;
    };
    const Case cases[] = {
        {"none", 0, {}, ""},
        {"learnable, never on", 1, {}, "\xe3\x80\x90Skill 1\xe3\x80\x91\nAbout 1"},
        {"a level-growing skill two below its root",
         3,
         {},
         "\xe3\x80\x90Skill 3 " + MenuUi::Str(160) + " 3\xe3\x80\x91\n" + lvup + " " + MenuUi::Str(151) + "50 " +
             MenuUi::Str(155) + " (7/50)"},
        {"another skill", 5, {}, "\xe3\x80\x90Skill 5\xe3\x80\x91\n" + learn + " Skill 13"},
        {"two missions, the first ending in a stop",
         10,
         {mission(1, "Bridge!"), mission(2, "Harbour")},
         "\xe3\x80\x90Skill 10\xe3\x80\x91\n" + learn + " " + oneOf("Bridge!  Harbour")},
        {"two missions",
         12,
         {mission(1, "Harbour"), mission(2, "Tower\nTop")},
         "\xe3\x80\x90Skill 12\xe3\x80\x91\n" + learn + " " + oneOf("Harbour.  Tower Top")},
        {"one mission still open",
         10,
         {mission(1, "Harbour"), mission(2, "Tower", 900)},
         "\xe3\x80\x90Skill 10\xe3\x80\x91\n" + learn + " " + engine::Format(MenuUi::Str(145), {"Harbour"})},
        {"no mission open",
         10,
         {mission(1, "Harbour", 900), mission(2, "Tower", 900)},
         "\xe3\x80\x90Skill 10\xe3\x80\x91\n" + MenuUi::Str(149)},
    };
    M* m = OpenSet();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        missions = c.missions;
        for (size_t i = 0; i < missions.size(); ++i)
            missions[i].m_SaveDataIdx = static_cast<int>(i);
        m->m_CurrentSkillId = c.id;
        m->UpdateSkillHelp();
        EXPECT_EQ(TextOf(m->GetStatusText(M::INFO_TEXT_SKILLTREE)), c.help);
    }
    // one break at most, at the first name that would take the line past 1380: on a font of 20
    // a glyph, 40 letters are 800 wide
    const auto keptFont = lib::libdef::ms_TextFont;
    lib::libdef::ms_TextFont.m_Advance = [](int, char16_t, float& advance) {
        advance = 20.0f;
        return true;
    };
    lib::libdef::ms_TextFont.m_Kerning = [](int, char16_t, char16_t) { return 0.0f; };
    const std::string a(40, 'A'), b(40, 'B'), c(40, 'C');
    missions = {mission(1, a), mission(2, b), mission(3, c)};
    for (size_t i = 0; i < missions.size(); ++i)
        missions[i].m_SaveDataIdx = static_cast<int>(i);
    skills[8].m_Type = skills[7].m_Type; // 11 now of the same kind: a third name, second in table order
    m->m_CurrentSkillId = 10;
    m->UpdateSkillHelp();
    EXPECT_EQ(TextOf(m->GetStatusText(M::INFO_TEXT_SKILLTREE)),
              "\xe3\x80\x90Skill 10\xe3\x80\x91\n" + learn + " " + oneOf(a + "\n" + c + ".  " + b));
    lib::libdef::ms_TextFont = keptFont;
    missions = keptMissions;
}

// While a link is chosen at normal zoom the input step gives the bar back nothing: only the commit
// does.
TEST_F(SkillSetPageTest, WhileLinkingTheInputStepRestoresNoInputGroup)
{
    M* m = OpenSet();
    m->OnClick_ZoomIn();
    WaitMain(m);
    Touch(m, 10, 0);
    ASSERT_EQ(m->m_Mode, M::LINK);
    WaitMain(m);
    EXPECT_FALSE(m->IsInputOn(M::P_BUTTON));
    EXPECT_FALSE(m->UpdateCamModeNormal());
    Frame(10);
    EXPECT_FALSE(m->IsInputOn(M::P_BUTTON));
    m->OnNodeButton(38);
    ASSERT_EQ(m->m_Mode, M::ONOFF);
    EXPECT_TRUE(m->IsInputOn(M::P_BUTTON));
}

// The notice of new skills: confirm skips it only after its first 60 ticks, and then at once: every
// new skill shown and its mark cleared, the glide at its end.
TEST_F(SkillSetPageTest, TheNewSkillNoticeIsSkippedByConfirmAfterItsFirstSecond)
{
    for (int idx : {1, 7, 10})
        GM::SkillData().SetNewLearnFlag(idx, true);
    M* m = Open();
    m->OnClick_ZoomIn();
    for (int i = 0; i < 60 && m->GetSubStep() != M::NEWSKILLGET; ++i)
        Frame();
    ASSERT_EQ(m->GetSubStep(), M::NEWSKILLGET);
    const auto ok = [&] {
        engine::Input::SetKey(40 /* return */, true);
        Frame();
        engine::Input::SetKey(40, false);
    };
    Frame(10);
    ok();
    EXPECT_TRUE(m->IsNewSkillGet()); // too early: the notice goes on
    while (m->m_NewSkillDemoTime < 60.0f && m->GetSubStep() == M::NEWSKILLGET)
        Frame();
    ASSERT_EQ(m->GetSubStep(), M::NEWSKILLGET);
    ok();
    EXPECT_FALSE(m->IsNewSkillGet());
    EXPECT_EQ(m->m_CursorMoveType, M::PAD);
    for (int id : {2, 10, 13})
        EXPECT_TRUE(m->GetNodeManager()->GetNode(id)->m_NameObject->IsActiveSelf()) << id;
    WaitMain(m);
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    EXPECT_EQ(m->m_CamMode, M::ZOOMOUT);
}

// Demos due on opening: none opens the policy page at once; each of two whose scene brings no demo
// is given up, logged, once nothing is loading, and the page opens after both.
TEST_F(SkillSetPageTest, DemosDueOnOpeningAreGivenUpWhenTheyBringNoDemo)
{
    using Row = CDemoParamData;
    const auto row = [](int id) {
        Row r;
        r.m_Id = id;
        r.m_Place = static_cast<Row::ePLACE>(3); // the skill tree
        r.m_Cond = Row::eCOND::NONE;
        r.m_Flag = -1;
        return r;
    };
    engine::GameObject::Create("SceneLoader", m_Scene)->AddComponent<CSceneLoader>();
    for (const char* name : {"demo0005", "demo0006"})
        m_World.GetSceneManager().Register(name, [](engine::Scene&) {});
    for (const std::vector<Row>& rows : {std::vector<Row>{}, std::vector<Row>{row(5), row(6)}})
    {
        SCOPED_TRACE(rows.size());
        GM::DemoParam().m_Param = rows;
        m_Gm->m_GameStatus = GM::SKILLTREEMENU;
        engine::LogCapture log;
        M* m = Open();
        EXPECT_EQ(m->GetMenuType(), M::LVPOLICY);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_TRUE(GM::GameData().GetDemoFlag(static_cast<int>(i)));
            EXPECT_TRUE(log.Contains(rows[i].m_Id == 5 ? "demo0005" : "demo0006"));
        }
        M::Term();
        Frame(2);
    }
}

TEST_F(SkillSetPageTest, TheDefaultLinkTargetFollowsTheWeaponCombination)
{
    using W = CCharaData::eEQUIPWEAPONTYPE;
    const std::pair<W, int> cases[] = {{W::NONE, 38},       {W::GUNANDSWORD, 38}, {W::DUALSWORD, 38},
                                       {W::LONGSWORD, 400}, {W::DUALWIELD, 58},   {W::ARROW, 500},
                                       {W::SHURIKEN, 1000}};
    for (const auto& [type, id] : cases)
    {
        GM::CharaData().m_EquipWeaponType = type;
        EXPECT_EQ(M::DefaultLinkTarget(), id) << static_cast<int>(type);
    }
    // a target the table lacks: linking still starts, where the view is, and says so
    M* m = OpenSet();
    engine::LogCapture log;
    GM::CharaData().m_EquipWeaponType = W::SHURIKEN;
    Touch(m, 11, 0);
    EXPECT_EQ(m->m_Mode, M::LINK);
    EXPECT_TRUE(log.Contains("1000"));
    EXPECT_EQ(m->m_BgAnimEndPos, m->m_BgAnimStartPos);
}

TEST_F(SkillSetPageTest, TheBonusWindowAndTheThreeWaysOfRemovingLinks)
{
    CSkillData& s = GM::SkillData();
    for (int id : {38, 10, 11})
        s.SetFlag(id, true);
    for (int id : {10, 11, 12})
        s.SetLinkSkillId(id, 38); // 12 is off: it adds nothing
    M* m = OpenSet();
    Touch(m, 38, 3);
    EXPECT_EQ(TextOf(m->GetNodeButtonText(5)), "010");
    EXPECT_EQ(TextOf(m->GetNodeButtonText(7)), "004");
    // one boost; every boost of an attack skill; NO changes nothing
    WaitMain(m);
    Touch(m, 10, 2);
    Answer(false);
    EXPECT_EQ(Link(10), 38);
    WaitMain(m);
    Touch(m, 10, 2);
    Answer(true);
    EXPECT_EQ(Link(10), 0);
    EXPECT_EQ(Link(11), 38);
    WaitMain(m);
    Touch(m, 38, 2);
    Answer(true);
    EXPECT_EQ(s.GetBoostSkillLinkNum(38), 0);
    // the bar's button clears the whole preset, whatever is selected
    s.SetLinkSkillId(10, 400);
    s.SetLinkSkillId(11, 38);
    WaitMain(m);
    m->OnClick_RemoveLink();
    Answer(true);
    EXPECT_EQ(Link(10), 0);
    EXPECT_EQ(Link(11), 0);
    EXPECT_TRUE(m->IsDirty());
}

TEST_F(SkillSetPageTest, ACopyTakesTheChosenGroupsOnly)
{
    struct Case
    {
        int from;
        int startNumber;
        bool attack, boost, other;
    };
    for (const Case c : {Case{0, 2, false, true, false}, Case{2, 1, true, false, true}})
    {
        SCOPED_TRACE(c.from);
        GM::GameData().m_CurrentSkillDataSlotNo = c.from;
        CSkillData& src = GM::SkillData();
        for (int id : {1, 38, 10})
            src.SetFlag(id, true);
        src.SetLinkSkillId(10, 38);
        const int dstSlot = c.startNumber - 1;
        CSkillData& dst = GM::GetSkillData(dstSlot);
        dst.m_SetFlag.fill(0);
        dst.ClearLinkSkillId();
        M* m = OpenSet();
        m->OnClick_Copy();
        Frame();
        ASSERT_TRUE(D::IsRuning());
        EXPECT_EQ(D::GetNumber(), c.startNumber);
        Answer(true); // the number as it starts
        Answer(c.attack);
        Answer(c.boost);
        Answer(c.other);
        EXPECT_NE(D::GetMessage().find(c.boost ? MenuUi::Str(569) : MenuUi::Str(568)), std::string::npos);
        Answer(true); // confirmed
        Answer(true); // done
        EXPECT_EQ(dst.GetFlag(38), c.attack);
        EXPECT_EQ(dst.GetFlag(10), c.boost);
        EXPECT_EQ(dst.GetLinkSkillId(10), c.boost ? 38 : 0); // kept though 38 may be off there
        EXPECT_EQ(dst.GetFlag(1), c.other);
        EXPECT_FALSE(m->IsDirty()); // a copy alone saves nothing
        M::Term();
        Frame(2);
    }
}

TEST_F(SkillSetPageTest, NewSkillsAreShownInTableOrderThenTheBoardZoomsOut)
{
    GM::GameData().SetFlag(639, false);
    GM::GameData().SetFlag(640, false);
    for (int idx : {1, 7, 10})
        GM::SkillData().SetNewLearnFlag(idx, true);
    M* m = Open();
    m->OnClick_ZoomIn();
    std::vector<int> shown;
    int boostChipFrames = 0;
    for (int i = 0; i < 600 && !(m->GetSubStep() == M::MAIN); ++i)
    {
        Frame();
        if (m->GetSubStep() == M::NEWSKILLGET && m->GetInnerStep() == 200)
        {
            if (shown.empty() || shown.back() != m->m_NewSkillGetId)
                shown.push_back(m->m_NewSkillGetId);
            if (m->m_NewSkillGetId == 10)
                ++boostChipFrames;
        }
        if (D::IsRuning())
            Answer(true); // the boost tutorials, once the first boost was shown
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 10, 13}));
    EXPECT_GE(boostChipFrames, 39); // the first boost keeps its chip for 40 ticks
    EXPECT_TRUE(GM::GameData().GetFlag(639));
    EXPECT_EQ(m->m_CamMode, M::ZOOMOUT);
    EXPECT_FALSE(m->IsNewSkillGet());
}
} // namespace

namespace
{
// What the board sets is what the player character is built with: the next mission's character
// takes the current preset's valid attack skills with their linked boosts, and the policy's stats.
TEST_F(SkillSetPageTest, TheNextMissionsCharacterFightsWithThePresetAndThePolicySet)
{
    GM::SkillParam().m_Param[5].m_TypeParam = static_cast<int>(CChara::eACT::ATTACK1); // skill 38
    GM::CharaData().m_Lv = 10;
    M* m = OpenSet();
    m->OnClick_SlotButton(1); // preset 2
    Touch(m, 38, 0);          // the attack skill on
    WaitMain(m);
    Touch(m, 10, 0); // a boost on: linking starts
    WaitMain(m);
    m->OnNodeButton(38); // linked to the attack skill
    ASSERT_EQ(m->m_Mode, M::ONOFF);
    m->OnClick_ZoomOut(); // zoomed out already: back to the policy page
    for (int i = 0; i < 100 && m->GetSubStep() != M::MAIN; ++i)
        Frame();
    m->OnClick_BrainButton(static_cast<int>(CCharaData::eLVPOLICY::DEFENSE));
    EXPECT_EQ(Leave(m), GM::BASEMENU);

    engine::GameObject* go = engine::GameObject::Create("player", m_Scene);
    CChara* c = go->AddComponent<CChara>();
    c->m_ControlMode = CChara::PAD;
    c->InitParam();
    int atk = -1, tec = -1;
    c->GetSkillAddActParam(CChara::eACT::ATTACK1, atk, tec);
    EXPECT_EQ(atk, 10);
    EXPECT_EQ(tec, 0);
    // the same from the first preset: nothing was set there
    GM::GameData().m_CurrentSkillDataSlotNo = 0;
    c->InitParam();
    c->GetSkillAddActParam(CChara::eACT::ATTACK1, atk, tec);
    EXPECT_EQ(atk, 0);
    // DEFENSE at level 10: 70 HP a level over the base row
    CCharaData base;
    base.m_Sex = GM::CharaData().m_Sex;
    base.m_Lv = 1;
    CChara::UpdateLvUp(base);
    EXPECT_EQ(GM::CharaData().m_Hp - base.m_Hp, 70 * 9);
}
} // namespace
