#include "chara/actions/CharaActFixture.h"

#include "anim/CMotGfxData.h"
#include "chara/CCharaBreak.h"
#include "enemies/CChara_FinishTarget.h"
#include "enemies/RegisterEnemyComponents.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int BUTTON_X = static_cast<int>(ePAD::X);
constexpr int BUTTON_B = static_cast<int>(ePAD::B);
using SK = CSkillParamData;

// The player beside a finisher target of the test field's kind, both on the floor (or both in the
// air), with frames of one tick.
class FinisherTest : public CharaActTest
{
protected:
    FinisherTest() : FinisherTest(nullptr) {}
    explicit FinisherTest(const char* field) : CharaActTest(field)
    {
        RegisterEnemyComponents();
        if (!CEffectManager::GetInstance()) // a field's fixture has made its own
            engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(7);
    }

    CChara_FinishTarget* Target(int finisher, glm::vec3 pos, int id = 200, bool flyer = false)
    {
        m_World.BeginBatch();
        auto* t = Make<CChara_FinishTarget>("enemy_target_walker", pos, id, 1);
        std::string error;
        t->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/finishtarget.json", &error));
        m_World.EndBatch();
        EXPECT_TRUE(error.empty()) << error;
        t->m_DestroyAttack = static_cast<int>(A::DESTROYATTACK1) + finisher - 1;
        t->m_bAI = true;
        if (flyer)
            t->m_MoveType = CChara::eMOVETYPE::FREEMOVE;
        return t;
    }

    // Brings the target to 15 % of its life, where it offers its finisher.
    void Weaken(CChara* t)
    {
        t->m_AddLife = t->GetTotalHp() * 15 / 100 - t->m_Life; // the life update opens the chance
        Frame();
        ASSERT_TRUE(t->tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    }

    // X (or B) pressed for one frame; the frames until the attacker is in a state other than act.
    int PressUntilLeft(CChara* c, int button, A act, int n)
    {
        Press(button);
        Frame();
        Press(0);
        int i = 0;
        while (i < n && c->m_ActNo == act)
            Frame(), ++i;
        return i;
    }

    void Grant(SK::eTYPE type)
    {
        for (const SK& row : m_Game.m_Tables.m_SkillParam.m_Param)
            if (row.m_Type == type)
            {
                m_Game.m_Skill[0].SetLearnFlag(row.m_Idx, true);
                m_Game.m_Skill[0].SetFlag(row.m_Id, true);
                return;
            }
        ADD_FAILURE() << "no skill row of type " << type;
    }

    static bool Gone(unsigned int uniqueId)
    {
        const CChara* v = CChara::GetObjectFromUniqueId(uniqueId);
        return !v || v->tstFLG(CChara::FLAG::DESTROY);
    }
    // The scene's log, a line whenever the attacker's state, the victim's state or the camera's
    // scripted view changes: the tick since the press, then the three.
    struct SceneLog
    {
        std::string m_Text;
        int m_Atk = -2, m_Vic = -2, m_Cam = -2;
        std::string m_Field = "-";
        // field: what the scene has done to the field so far (the staged field's objects), or "".
        void Add(int tick, const CChara* c, const CChara* v, const std::string& field = "")
        {
            const CCamera* cam = CCamera::GetCamera();
            const int atk = static_cast<int>(c->m_ActNo), vic = v ? static_cast<int>(v->m_ActNo) : -9,
                      view = cam ? static_cast<int>(cam->m_PGCameraType) : -1;
            if (atk == m_Atk && vic == m_Vic && view == m_Cam && field == m_Field)
                return;
            m_Atk = atk, m_Vic = vic, m_Cam = view, m_Field = field;
            m_Text += std::to_string(tick) + " attacker " + std::to_string(atk) + " victim " +
                      (v ? std::to_string(vic) : std::string("gone")) + " camera " + std::to_string(view) +
                      (field.empty() ? "" : " " + field) + "\n";
        }
    };
    // Held to tests/data/finishers/NAME; GAME_REGENERATE=1 in the environment writes it instead.
    static void ExpectGolden(const std::string& name, const std::string& text)
    {
        const std::string path = std::string(GAME_TEST_DATA_DIR) + "/finishers/" + name;
        if (const char* r = std::getenv("GAME_REGENERATE"); r && std::string(r) == "1")
        {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden " << path << " (GAME_REGENERATE=1 writes it)";
        std::ostringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << path;
    }
    struct Case
    {
        int finisher;
        bool air;
        int victimId;
        bool loops;
        bool invincible; // 30 ticks of invincibility at the scene's end
    };
    // From the X press at a target at 15 % to the scene's end, its log held to the golden NAME.
    void PlayFromX(CChara_Human001* c, const Case& k, const std::string& golden,
                   const std::function<std::string()>& field = {})
    {
        SceneLog log;
        const A act = static_cast<A>(static_cast<int>(A::DESTROYATTACK1) + k.finisher - 1);
        Press(0);
        Enter(c, A::KAMAE);
        c->SetPos(glm::vec3(0.0f, k.air ? 3.0f : 0.0f, 0.0f));
        c->SetRoll(0.0f);
        c->m_Muteki = 0.0f;
        if (k.air)
            c->SetFloat();
        CChara_FinishTarget* t = Target(k.finisher, glm::vec3(1.0f, k.air ? 3.0f : 0.0f, 0.0f), k.victimId, k.air);
        Frame(3);
        Weaken(t);
        const unsigned int victim = t->m_UniqueId;
        const int life = t->m_Life;
        Press(BUTTON_X);
        Frame();
        Press(0);
        for (int i = 0; i < 3 && t->m_ActNo != A::DESTROYDAMAGE; ++i)
            Frame();
        ASSERT_EQ(t->m_ActNo, A::DESTROYDAMAGE);
        if (k.finisher == 25)
        {
            EXPECT_EQ(c->m_ActNo, A::KAMAE) << "nothing staged: it ends at once";
        }
        else
        {
            ASSERT_EQ(c->m_ActNo, act);
            ASSERT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::BODY | CChara::NOT_FLAG::DAMAGE));
        }
        bool broken = false, dealt = false;
        float muteki = c->m_Muteki;
        for (int frames = 0; frames < 1500 && (c->m_ActNo == act || !Gone(victim)); ++frames)
        {
            Frame();
            log.Add(frames + 1, c, CChara::GetObjectFromUniqueId(victim), field ? field() : std::string());
            if (const CChara* v = CChara::GetObjectFromUniqueId(victim); v && v->m_Life != life)
                dealt = true;
            broken = broken || PieceOf(c->m_LastDestroyAttackActionId);
            muteki = std::max(muteki, c->m_Muteki);
            if (k.loops && frames >= 600)
                break;
        }
        ExpectGolden(golden, log.m_Text);
        EXPECT_FALSE(dealt) << "the attacker deals no damage";
        EXPECT_TRUE(broken) << "the arm breaks off with the finisher's id";
        EXPECT_TRUE(Gone(victim));
        if (k.loops)
        {
            EXPECT_EQ(c->m_ActNo, act) << "it loops until something outside ends it";
            EXPECT_EQ(c->m_ScripteTmp[0], 1) << "the blow's signal";
            Enter(c, A::KAMAE); // what the event script would do
            return;
        }
        EXPECT_NE(c->m_ActNo, act);
        EXPECT_EQ(muteki > 28.0f, k.invincible) << muteki;
        EXPECT_TRUE(c->m_ActNo == A::KAMAE || c->m_ActNo == A::TAKEON) << "ended, or landed from its fall";
        // A scene that ends in the air is finished by the landing.
        for (int i = 0; i < 400 && c->m_ActNo != A::KAMAE; ++i)
            Frame();
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_FALSE(c->tstPRGFLG(PRG::FLOAT));
    }
    static bool PieceOf(unsigned int actionId)
    {
        return actionId != 0 && std::any_of(CCharaBreak::ms_List.begin(), CCharaBreak::ms_List.end(),
                                            [&](const CCharaBreak* b) { return b->m_ActionId == actionId; });
    }
};
} // namespace

// Every finisher from the X press at a target at 15 %: the attacker enters the target's finisher and
// the target its death, the attacker deals no damage while the target breaks off its arm with the
// finisher's action id and is destroyed, and the attacker leaves the scene invincible (22 stays in
// its loop; 3 and 10 end in the air and are invincible only when they land inside the scene).
TEST_F(FinisherTest, EachFinisherPlaysFromTheXPressToItsEnd)
{
    const Case cases[] = {
        {1, false, 200, false, true},  {2, false, 200, false, true},  {3, true, 200, false, false},
        {4, false, 200, false, true},  {5, false, 200, false, true},  {6, false, 200, false, true},
        {7, false, 200, false, true},  {8, false, 200, false, true},  {9, false, 200, false, true},
        {10, true, 200, false, true},  {11, false, 200, false, true}, {12, false, 200, false, true},
        {15, false, 200, false, true}, {16, false, 100, false, true}, {17, true, 200, false, true},
        {18, false, 200, false, true}, {19, false, 200, false, true}, {20, false, 200, false, true},
        {21, false, 200, false, true}, {22, true, 200, true, false},  {23, false, 200, false, true},
        {24, false, 200, false, true}, {25, false, 200, false, true},
    };
    engine::GameObject::Create("camera")->AddComponent<CCamera>();
    CChara_Human001* c = Player();
    for (const Case& k : cases)
    {
        SCOPED_TRACE("finisher " + std::to_string(k.finisher));
        PlayFromX(c, k, "finisher_" + std::to_string(k.finisher) + ".txt");
    }
}

// The staged finishers 15 to 24 in the staged field, whose locators, barriers and "coll" objects
// they move, hide and show: each plays to its end (22 into its loop) against its golden log.
class FinisherStagedFieldTest : public FinisherTest
{
protected:
    FinisherStagedFieldTest() : FinisherTest("finish_stagefield") {}
};

TEST_F(FinisherStagedFieldTest, Finishers15To24PlayToTheirEnd)
{
    // Looked up while the field is fresh: a hidden object is not found by name. The log shows each
    // one shown (1) or hidden (0).
    std::vector<engine::GameObject*> objects;
    for (const char* name : {"FieldLock_0", "FieldLock_1", "FieldLock_2", "FieldLock_3", "coll0", "coll1"})
    {
        objects.push_back(engine::GameObject::Find(name));
        ASSERT_NE(objects.back(), nullptr) << name;
    }
    const auto field = [&] {
        std::string s = "field ";
        for (const engine::GameObject* o : objects)
            s += o->IsActiveSelf() ? '1' : '0';
        return s;
    };
    const Case cases[] = {
        {15, false, 200, false, true}, {16, false, 100, false, true}, {17, true, 200, false, true},
        {18, false, 200, false, true}, {19, false, 200, false, true}, {20, false, 200, false, true},
        {21, false, 200, false, true}, {22, true, 200, true, false},  {23, false, 200, false, true},
        {24, false, 200, false, true},
    };
    engine::GameObject::Create("camera")->AddComponent<CCamera>();
    CChara_Human001* c = Player();
    for (const Case& k : cases)
    {
        SCOPED_TRACE("finisher " + std::to_string(k.finisher));
        PlayFromX(c, k, "finisher_" + std::to_string(k.finisher) + "_stagefield.txt", field);
    }
}

// Finisher 3 started high in the air hands over to exceed 2 whenever B is held from tick 41 on while
// its clip runs aloft; before 41 holding B does nothing.
TEST_F(FinisherTest, Finisher3TakesLevel2FromTick41InTheAir)
{
    Grant(SK::EXCEEDLV2);
    m_Game.m_Tables.m_EquipParam.Get(11000).SetupEquipData(m_Game.m_Chara.m_Exceed);
    CChara_Human001* c = Player();
    struct Case
    {
        float holdAt;
        bool takes;
    };
    for (const Case& k : {Case{30.0f, false}, Case{41.0f, true}, Case{70.0f, true}})
    {
        Press(0);
        Enter(c, A::KAMAE);
        c->SetPos(glm::vec3(0.0f, 12.0f, 0.0f));
        c->SetFloat();
        c->orPRGFLG(PRG::EXCEED);
        c->m_Sp = 900.0f;
        Enter(c, A::DESTROYATTACK3);
        while (c->m_ActionTime < k.holdAt && c->m_ActNo == A::DESTROYATTACK3)
            Frame();
        ASSERT_TRUE(c->tstPRGFLG(PRG::FLOAT)) << "still aloft";
        Press(BUTTON_B);
        Frame();
        Press(0);
        EXPECT_EQ(c->m_ActNo == A::FEXCEED2, k.takes) << k.holdAt;
        c->clrPRGFLG(PRG::EXCEED | PRG::EXCEED2);
    }
}

// Finisher 17's fifteen hits each take 0.04 off the victim's scale; finisher 20 takes its short
// variant for a victim of code type 2 to 4; finisher 19 outside the special mission plays two
// "stand" clips more before it ends.
TEST_F(FinisherTest, StagedFinisherVariants)
{
    CChara_Human001* c = Player();
    CChara* v = MakeEnemy(glm::vec3(1.0f, 0.0f, 0.0f)); // its own body never ends: it stays for the checks
    v->m_bAI = true;
    Frame(3);
    auto start = [&](A act) {
        Press(0);
        Enter(c, A::KAMAE);
        c->SetPos(glm::vec3(0.0f));
        c->m_LastAtkUniqueId = v->m_UniqueId;
        c->m_DestroyAttackTargetId = v->m_Id;
        Enter(c, act);
    };

    v->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    start(A::DESTROYATTACK17);
    for (int i = 0; i < 800 && c->m_ActNo == A::DESTROYATTACK17; ++i)
        Frame();
    EXPECT_NEAR(v->GetTransform()->GetLocalScale().x, 0.4f, 1e-4f);

    for (int code : {0, 3})
    {
        v->m_CodeTypeIndex = code;
        start(A::DESTROYATTACK20);
        EXPECT_EQ(c->m_ScripteTmp[0], code == 3 ? 1 : 0);
        EXPECT_EQ(c->m_CurrentAnimName, code == 3 ? "destroyattack20_2" : "stand");
    }

    int frames[2] = {};
    for (int special : {0, 1})
    {
        m_SceneManager->m_MissionId = special ? 180 : 1;
        start(A::DESTROYATTACK19);
        while (frames[special] < 2000 && c->m_ActNo == A::DESTROYATTACK19)
            Frame(), ++frames[special];
    }
    m_SceneManager->m_MissionId = 0;
    EXPECT_GT(frames[0], frames[1]);
    EXPECT_NEAR(frames[0] - frames[1], 160, 2) << "two 80-tick \"stand\" clips";
}

// Finisher 24's spark turns add a whole number of degrees from -10 to 9 to their base.
TEST_F(FinisherTest, Finisher24SparkAnglesStayWithinMinus10To9)
{
    engine::Random::Global().Seed(3);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i)
    {
        const float a = CChara::DestroyAttack24SparkAngle(-140.0f);
        EXPECT_EQ(a, std::round(a));
        lo = std::min(lo, a), hi = std::max(hi, a);
    }
    EXPECT_EQ(lo, -150.0f);
    EXPECT_EQ(hi, -131.0f);
}

// B in exceed with the skill starts the exceed finisher instead: its victim is destroyed at tick 100
// of its own state, the attacker gets a quarter more experience than the plain finisher gives and a
// tenth of its total life back, and no invincibility at the end.
TEST_F(FinisherTest, ExceedFinisherFromBGivesMoreExperienceAndHeals)
{
    Grant(SK::EXCEEDDESTROY);
    m_Game.m_Tables.m_EquipParam.Get(11000).SetupEquipData(m_Game.m_Chara.m_Exceed);
    CChara_Human001* c = Player();
    int gained[2] = {};
    for (bool exceed : {false, true})
    {
        Press(0);
        Enter(c, A::KAMAE);
        c->SetPos(glm::vec3(0.0f));
        c->m_Muteki = 0.0f;
        c->clrPRGFLG(PRG::EXCEED);
        if (exceed)
        {
            c->orPRGFLG(PRG::EXCEED);
            c->m_Sp = 900.0f;
        }
        c->m_Life = 100;
        CChara_FinishTarget* t = Target(1, glm::vec3(1.0f, 0.0f, 0.0f));
        Frame(3);
        Weaken(t);
        const unsigned int victim = t->m_UniqueId;
        const int exp = c->Param().m_TotalExp;
        Press(exceed ? BUTTON_B : BUTTON_X);
        Frame();
        Press(0);
        for (int i = 0; i < 3 && t->m_ActNo != (exceed ? A::EXCEEDDESTROYDAMAGE : A::DESTROYDAMAGE); ++i)
            Frame();
        ASSERT_EQ(c->m_ActNo, exceed ? A::EXCEEDDESTROY : A::DESTROYATTACK1);
        ASSERT_EQ(t->m_ActNo, exceed ? A::EXCEEDDESTROYDAMAGE : A::DESTROYDAMAGE);
        if (exceed)
        {
            while (t->m_ActionTime < 100.0f)
            {
                ASSERT_FALSE(Gone(victim)) << t->m_ActionTime;
                Frame();
            }
            Frame();
            EXPECT_TRUE(Gone(victim)) << "destroyed at tick 100";
        }
        for (int i = 0; i < 600 && !Gone(victim); ++i)
            Frame();
        Frame(2);
        gained[exceed] = c->Param().m_TotalExp - exp;
        if (exceed)
        {
            EXPECT_EQ(c->m_Life, 100 + c->GetTotalHp() / 10);
        }
        const A act = c->m_ActNo;
        for (int i = 0; i < 400 && c->m_ActNo == act; ++i)
            Frame();
        if (exceed)
        {
            EXPECT_LT(c->m_Muteki, 1.0f) << "no invincibility after the exceed finisher";
        }
    }
    ASSERT_GT(gained[0], 0);
    EXPECT_EQ(gained[1], static_cast<int>(static_cast<float>(gained[0]) * 1.25f));
}

// A kind's finisher is read at load only where a body plays it: 13, 14 and a state that is no
// finisher offer none, with a line in the log, so no finisher starts that could never end.
TEST_F(FinisherTest, AKindOffersOnlyAFinisherThatHasABody)
{
    const int first = static_cast<int>(A::DESTROYATTACK1);
    struct Case
    {
        int act;
        int offered;
        bool logged;
    };
    const Case cases[] = {
        {first, first, false}, {first + 24, first + 24, false},      {first + 12, 0, true},
        {first + 13, 0, true}, {static_cast<int>(A::DASH), 0, true}, {0, 0, false},
    };
    for (const Case& k : cases)
    {
        engine::LogCapture log;
        std::string error;
        auto made =
            engine::ComponentRegistry::Create("CChara_FinishTarget", nlohmann::json{{"destroyAttack", k.act}}, error);
        ASSERT_NE(made, nullptr) << error;
        EXPECT_EQ(static_cast<const CChara*>(made.get())->m_DestroyAttack, k.offered) << k.act;
        EXPECT_EQ(log.Contains("has no finisher body"), k.logged) << k.act;
    }
}
