/*
 * Drives the real enemy gauge and off-screen pointer frame by frame and checks what they show for
 * an enemy described by a plain struct. The fixture swaps static hooks for lambdas: one turns any
 * character into id 3, another answers reads of id 3 with a copy of m_Enemy. A test therefore
 * edits m_Enemy, runs Frame() or calls an update method, then looks at images, texts and
 * positions. The hooks and the game manager's switches outlive a test, so TearDown puts them back
 * before the base fixture is torn down.
 */
#include "HudFixture.h"
#include "core/data/CDataLink.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndHelper.h"
#include "hud/CGIndScreenManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTarget.h"

using namespace engine;
using ID = CGIndScreenManager::eINDID;
using ADDEFF = CEquipData::eADDEFF;

namespace
{
// The HUD scene, a game camera at (0, 0, -10) looking down +z, and one enemy read through the
// gauges' seam from m_Enemy.
class EnemyGaugeTest : public HudTest
{
protected:
    // The scene and camera come first, then one frame, and only then the hooks. The hooks that
    // TearDown puts back to their former value are saved just before being replaced.
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        GameObject* cam = GameObject::Create("camera", m_Scene);
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<CameraComponent>();
        cam->AddComponent<CCamera>();
        Frame();
        m_Enemy = Unhurt();
        CGIndEnemyGauge::ms_ReadChara = [this](uint32_t id, int node, sEnemyGaugeChara& out) {
            // The 3 must match the id handed out by the ms_CharaInfo hook below; with any other id
            // the read fails just as it does for an enemy that is gone.
            if (id != 3 || m_bGone)
                return false;
            // The whole struct is copied before the node is applied. Done the other way round, the
            // copy would wipe out m_bAtNode and the node position.
            out = m_Enemy;
            m_LastNode = node;
            // -1 means no node was asked for, so the feet position in m_Enemy stands. Any other
            // index gets m_Node as its position.
            if (node != -1)
            {
                out.m_bAtNode = true;
                out.m_NodePos = m_Node;
            }
            return true;
        };
        m_SavedInfo = CGIndScreenManager::ms_CharaInfo;
        CGIndScreenManager::ms_CharaInfo = [](const CChara*) { return CGIndScreenManager::sCharaInfo{3, false, false}; };
        m_SavedLock = CCameraWorld::IsFieldLockCollision;
        CCameraWorld::IsFieldLockCollision = [] { return ms_bLock; };
        ms_bLock = false;
        m_SavedMission = CDataLink::ms_RunningMissionId;
    }
    // Several hooks capture the fixture, so they must not stay installed once it is destroyed.
    void TearDown() override
    {
        CGIndEnemyGauge::ms_ReadChara = nullptr;
        CGIndScreenManager::ms_CharaInfo = m_SavedInfo;
        CCameraWorld::IsFieldLockCollision = m_SavedLock;
        CDataLink::ms_RunningMissionId = m_SavedMission;
        // Set by the special mission test with a lambda that refers to a local variable, which no
        // longer exists once the test body has ended.
        CGIndScreenManager::ms_AreaEnemyNum = nullptr;
        // The last case of the visibility table turns the UI switch off on the shared manager, and
        // the next test would inherit that.
        CGameManager::Instance()->m_bUI = true;
        HudTest::TearDown();
    }
    // The baseline enemy: full life, active, side 1, AI-driven. Tests assign it afresh to undo
    // earlier edits; fields not named here keep the struct's defaults, so it sets up no armour,
    // level or status effects itself.
    static sEnemyGaugeChara Unhurt()
    {
        sEnemyGaugeChara c;
        c.m_NodePos = {0, 0, 1}; // the feet; the gauge stands at (0, 0, 0)
        c.m_Life = c.m_TotalHp = 100;
        c.m_LifePercent = 1.0f;
        c.m_bActive = true;
        c.m_Side = 1;
        c.m_bAI = true;
        c.m_Name = "Soldier";
        return c;
    }
    // Creates a gauge with an offset of (0, 0, -1) from the followed point and binds it to the
    // test enemy. Returns null if creation fails or the component is absent, so a caller that
    // cannot rule this out has to check.
    CGIndEnemyGauge* Gauge()
    {
        GameObject* go = CGIndScreenManager::Create(ID::ENEMYGUAGE, glm::vec3(0, 0, -1));
        auto* g = go ? go->GetComponent<CGIndEnemyGauge>() : nullptr;
        if (g)
            g->SetChara(Chara());
        return g;
    }
    CGIndEnemyGaugeOffScreen* Pointer()
    {
        GameObject* go = CGIndScreenManager::Create(ID::ENEMYGUAGE_OFFSCREEN, glm::vec3(0, 0, -1));
        auto* g = go ? go->GetComponent<CGIndEnemyGaugeOffScreen>() : nullptr;
        if (g)
            g->SetChara(Chara());
        return g;
    }
    // The address of m_Enemy serves as the character's identity. Assigning a new value to m_Enemy
    // keeps that address, so gauges already bound go on following the same enemy.
    const CChara* Chara() const { return reinterpret_cast<const CChara*>(&m_Enemy); } // compared, never read
    // Gives the canvas position expected for a world point. The probe is placed under the gauge's
    // own parent so that the result is in the same local space as the gauge's local position; it
    // is destroyed again before returning.
    glm::vec2 At(Transform* parent, const glm::vec3& p)
    {
        GameObject* probe = GameObject::Create("probe", parent);
        auto* rt = probe->AddComponent<RectTransform>();
        const glm::vec2 v = CCameraHelper::_CalcWorldToCanvas(rt, p, nullptr);
        GameObject::Destroy(probe);
        return v;
    }
    // Visibility is read from the child named "base", not from the component's own object, so that
    // child must exist in the prefab.
    static bool Shown(Component* c) { return c->GetTransform()->Find("base")->GetGameObject()->IsActiveSelf(); }
    // A null image counts as off. IsActiveSelf looks at the object's own switch, not at its
    // parents.
    static bool On(Component* img) { return img && img->GetGameObject()->IsActiveSelf(); }

    // Static because the field lock hook is a bare function pointer: its lambda cannot capture the
    // fixture. Being static it also survives from test to test, which is why SetUp clears it.
    static inline bool ms_bLock = false;
    sEnemyGaugeChara m_Enemy;
    glm::vec3 m_Node{0.0f};
    // Starts at -2, which is neither a node index nor the -1 for "no node", so a read that never
    // happened can be told apart.
    int m_LastNode = -2;
    bool m_bGone = false;
    std::function<CGIndScreenManager::sCharaInfo(const CChara*)> m_SavedInfo;
    bool (*m_SavedLock)() = nullptr;
    std::function<int()> m_SavedMission;
};

// Which enemies carry a gauge and which get a pointer at the screen edge, by where they stand and
// what they are doing.
TEST_F(EnemyGaugeTest, WhoIsShownAGaugeAndAPointer)
{
    const int W = Screen::Width(), H = Screen::Height();
    // Keeps the side limit W / 2 - 160 used below positive: the smallest width let through, 401,
    // gives 200 - 160 = 40.
    ASSERT_GT(W, 400);
    struct Case
    {
        const char* what;
        glm::vec3 feet;
        std::function<void(sEnemyGaugeChara&)> setup;
        bool gauge, pointer;
        // The edge the pointer reports: 0 top, 1 right, 2 left, 3 bottom, -1 when the enemy counts
        // as in view. It is worked out from position alone, so a hidden pointer can still report
        // 2, as the inactive enemy at x = -12 does.
        int edge;
    };
    const auto none = [](sEnemyGaugeChara&) {};
    const std::vector<Case> cases = {
        {"in front, near", {0, 0, 1}, none, true, false, -1},
        // 30 units away counts as in view with no frustum test, even behind the camera
        {"far behind the camera", {0, 0, -41}, none, true, false, -1},
        {"near, off the left", {-12, 0, 1}, none, false, true, 2},
        {"near, off the right", {12, 0, 1}, none, false, true, 1},
        {"near, off the top", {0, 12, 1}, none, false, true, 0},
        {"near, off the bottom", {0, -12, 1}, none, false, true, 3},
        {"near, off left and above: left first", {-12, 12, 1}, none, false, true, 2},
        {"far off the left: a gauge, no pointer", {-40, 0, -10}, none, true, false, -1},
        {"puppet not drawn", {0, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bDraw = false; }, false, false, -1},
        {"inactive", {-12, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bActive = false; }, false, false, 2},
        {"gauge switched off", {-12, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bNotGauge = true; }, false, false, 2},
        {"side 1 in the background", {0, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bBack = true; }, false, false, -1},
        {"side 1 in the background, off view", {-12, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bBack = true; }, false,
         false, 2},
        {"side 2 in the background", {0, 0, 1},
         [](sEnemyGaugeChara& c) {
             // The same background flag hides the gauge of a side 1 enemy, so the side is what
             // makes the difference here.
             c.m_Side = 2;
             c.m_bBack = true;
         },
         true, false, -1},
        {"side 1 warping back", {-12, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bWarping = true; }, false, false, 2},
        {"not AI-driven: no pointer", {-12, 0, 1}, [](sEnemyGaugeChara& c) { c.m_bAI = false; }, false, false,
         2},
        {"field locked", {0, 0, 1}, [](sEnemyGaugeChara&) { ms_bLock = true; }, false, false, -1},
        {"field locked, mission target", {0, 0, 1},
         [](sEnemyGaugeChara& c) {
             // The lock hides the gauge of an ordinary enemy; being a mission target lifts that,
             // and the event character below is likewise exempt for its pointer.
             ms_bLock = true;
             c.m_bMissionTarget = true;
         },
         true, false, -1},
        {"field locked, event character off view", {-12, 0, 1},
         [](sEnemyGaugeChara& c) {
             ms_bLock = true;
             c.m_bEventChara = true;
         },
         false, true, 2},
        {"UI switch off", {-12, 0, 1}, [](sEnemyGaugeChara&) { CGameManager::Instance()->m_bUI = false; }, false, false,
         2},
    };
    for (const Case& c : cases)
    {
        // A case's setup may change the lock and the UI switch as well as the enemy, so all three
        // are reset before it runs.
        ms_bLock = false;
        CGameManager::Instance()->m_bUI = true;
        m_Enemy = Unhurt();
        m_Enemy.m_NodePos = c.feet;
        c.setup(m_Enemy);
        CGIndEnemyGauge* g = Gauge();
        CGIndEnemyGaugeOffScreen* p = Pointer();
        ASSERT_TRUE(g && p) << c.what;
        Frame(2);
        EXPECT_EQ(Shown(g), c.gauge) << c.what;
        EXPECT_EQ(Shown(p), c.pointer) << c.what;
        EXPECT_EQ(p->GetEdge(), c.edge) << c.what;
        if (c.gauge)
        {
            // The expected place is the feet plus the creation offset: feet at (0, 0, 1) put the
            // gauge at the world origin, which is then projected to the canvas.
            const glm::vec2 want = At(g->GetTransform()->GetParent(), c.feet + glm::vec3(0, 0, -1));
            EXPECT_LT(glm::distance(glm::vec2(g->GetTransform()->GetLocalPosition()), want), 0.01f) << c.what;
        }
        if (c.pointer)
        {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(On(p->Arrow(i)), i == c.edge) << c.what << " arrow " << i;
            const glm::vec2 at(p->GetTransform()->GetLocalPosition());
            // Positions are measured from the canvas centre. On a 1280 by 720 screen the limits
            // would be 640 - 160 = 480 sideways and 360 - 85 = 275 up or down.
            const float x = static_cast<float>(W / 2 - 160), y = static_cast<float>(H / 2 - 85);
            // Only the coordinate across the edge is pinned. The other is copied from the actual
            // position, so the comparison leaves the place along the edge open.
            const glm::vec2 held = c.edge == 2 ? glm::vec2(-x, at.y)
                                   : c.edge == 1 ? glm::vec2(x, at.y)
                                   : c.edge == 0 ? glm::vec2(at.x, y)
                                                 : glm::vec2(at.x, -y);
            EXPECT_EQ(at, held) << c.what << ": held 160 inside a side edge, 85 inside the top or bottom";
        }
        GameObject::Destroy(g->GetGameObject());
        GameObject::Destroy(p->GetGameObject());
        Frame();
    }
}

// The enemy is about 85 units from the camera, well past the 30 at which an ordinary pointer gives
// up. The pointer appears only when the special mission is running and one enemy is left; either
// condition missing keeps it hidden.
TEST_F(EnemyGaugeTest, SpecialMissionPointsAtTheLastEnemyAtAnyDistance)
{
    m_Enemy.m_NodePos = {-80, 0, 20};
    CGIndEnemyGaugeOffScreen* p = Pointer();
    Frame(2);
    EXPECT_FALSE(Shown(p)) << "far away: no pointer";
    CDataLink::ms_RunningMissionId = [] { return CGameManager::SPMISSIONID; };
    int left = 2;
    // Captures the count by reference, so changing left is enough and the hook need not be
    // installed again.
    CGIndScreenManager::ms_AreaEnemyNum = [&] { return left; };
    Frame(2);
    EXPECT_FALSE(Shown(p)) << "two left";
    left = 1;
    Frame(2);
    EXPECT_TRUE(Shown(p));
    EXPECT_EQ(p->GetEdge(), 2);
}

// Life and its percentage are changed together, since the struct carries both and nothing here
// derives one from the other: 40 of 100 goes with 0.4.
TEST_F(EnemyGaugeTest, LifeBarBlueUnhurtRedHurtBlueAgainWhenHealed)
{
    CGIndEnemyGauge* g = Gauge();
    CGIndEnemyGaugeOffScreen* p = Pointer();
    Frame();
    EXPECT_EQ(g->EnemyGageImage()->GetColor(), CGIndEnemyGauge::FULL_COLOR);
    EXPECT_FLOAT_EQ(g->EnemyGageImage()->GetFillAmount(), 1.0f);
    m_Enemy.m_Life = 40;
    m_Enemy.m_LifePercent = 0.4f;
    Frame();
    EXPECT_EQ(g->EnemyGageImage()->GetColor(), CGIndEnemyGauge::DAMAGE_COLOR);
    EXPECT_FLOAT_EQ(g->EnemyGageImage()->GetFillAmount(), 0.4f);
    m_Enemy.m_Life = 100;
    m_Enemy.m_LifePercent = 1.0f;
    Frame();
    EXPECT_EQ(g->EnemyGageImage()->GetColor(), CGIndEnemyGauge::FULL_COLOR);
    // the pointer: gauge and marks alike, its arrows pure red when hurt
    m_Enemy.m_NodePos = {-12, 0, 1};
    // At x = -12 the enemy is off the left side, so the pointer is up and its lit arrow is number
    // 2.
    m_Enemy.m_Life = 10;
    m_Enemy.m_LifePercent = 0.1f;
    Frame();
    ASSERT_TRUE(Shown(p));
    EXPECT_EQ(p->GageImage()->GetColor(), CGIndEnemyGauge::DAMAGE_COLOR);
    EXPECT_EQ(p->Obj0Image()->GetColor(), CGIndEnemyGauge::DAMAGE_COLOR);
    EXPECT_EQ(p->Arrow(2)->GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p->GageImage()->GetFillAmount(), 0.1f);
}

// The bar shows the armour still left, not the damage taken: 50 of 200 used up gives 1 - 50 / 200
// = 0.75. During a damage action it reads 0 although the numbers are unchanged.
TEST_F(EnemyGaugeTest, ArmourBarEmptiesWhileDownAndShowsWhatIsLeft)
{
    m_Enemy.m_SuperArmMaxDmg = 200;
    m_Enemy.m_SuperArmNowDmg = 50;
    CGIndEnemyGauge* g = Gauge();
    Frame();
    EXPECT_TRUE(On(g->ArmorGageImage()));
    EXPECT_TRUE(On(g->ArmorGageBgImage()));
    EXPECT_FLOAT_EQ(g->ArmorGageImage()->GetFillAmount(), 0.75f);
    m_Enemy.m_bDamageAction = true;
    Frame();
    EXPECT_FLOAT_EQ(g->ArmorGageImage()->GetFillAmount(), 0.0f);
    // no armour: no bar
    m_Enemy = Unhurt();
    CGIndEnemyGauge* plain = Gauge();
    Frame();
    EXPECT_FALSE(On(plain->ArmorGageImage()));
}

// The plain level 1 enemy keeps its bare name, while the other two get " Lv." and the number. A
// boss carries both tags, a mission target only the target one.
TEST_F(EnemyGaugeTest, NameWithLevelTagsAndFinishIcon)
{
    struct Case
    {
        int lv;
        bool boss, target;
        const char* name;
    };
    for (const Case& c : {Case{1, false, false, "Soldier"}, Case{12, false, true, "Soldier Lv.12"},
                          Case{3, true, false, "Soldier Lv.3"}})
    {
        m_Enemy = Unhurt();
        m_Enemy.m_Lv = c.lv;
        m_Enemy.m_bBoss = c.boss;
        m_Enemy.m_bMissionTarget = c.target;
        CGIndEnemyGauge* g = Gauge();
        Frame();
        EXPECT_EQ(g->NameText()->GetText(), c.name);
        EXPECT_EQ(On(g->DestroyAttackText()), c.boss) << c.name;
        EXPECT_EQ(On(g->TargetText()), c.boss || c.target) << c.name;
        EXPECT_FALSE(On(g->EnemyFinishIconImage()));
        // The icon is checked going on and off again, so it has to follow the flag from frame to
        // frame rather than latch.
        m_Enemy.m_bDestroyAtkChance = true;
        Frame();
        EXPECT_TRUE(On(g->EnemyFinishIconImage())) << c.name;
        m_Enemy.m_bDestroyAtkChance = false;
        Frame();
        EXPECT_FALSE(On(g->EnemyFinishIconImage())) << c.name;
    }
    // a name change past the table's end leaves the name as it was
    m_Enemy = Unhurt();
    CGIndEnemyGauge* g = Gauge();
    Frame();
    // The name is changed as well, so a SetName that went on past the bad index would show "Other"
    // instead of keeping "Soldier".
    m_Enemy.m_NameChangeCodeIdx = 100000;
    m_Enemy.m_Name = "Other";
    g->SetName();
    EXPECT_EQ(g->NameText()->GetText(), "Soldier");
}

// Active effects are packed towards slot 0 whatever their place in m_AddEffect, and the ST
// animator layer has weight 1 while an icon shows and 0 when none does.
TEST_F(EnemyGaugeTest, StatusIconsFillFromSlotZeroAndDriveTheirLayer)
{
    CGIndEnemyGauge* g = Gauge();
    m_Enemy.m_AddEffect = {ADDEFF::POISON, ADDEFF::DUALATKUP};
    Frame();
    Animator* anim = g->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(On(g->St(0)) && On(g->St(1)) && On(g->StBg(1)) && On(g->StAdd(1)));
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(CGIndEnemyGauge::ST), 1.0f);
    // (their alpha pulses on the layer)
    auto rgb = [](const glm::vec4& c) { return glm::vec3(c); };
    EXPECT_EQ(rgb(g->StAdd(1)->GetColor()), rgb(CGIndHelper::GetAddEffColor(ADDEFF::ATKUP)))
        << "a dual boost shows as its plain one";
    m_Enemy.m_AddEffect = {ADDEFF::NONE, ADDEFF::DUALATKUP};
    // Called directly, without a frame, so the icons and the layer weight must be settled by the
    // time it returns.
    g->UpdateEftIcon();
    EXPECT_TRUE(On(g->St(0)));
    EXPECT_EQ(rgb(g->StAdd(0)->GetColor()), rgb(CGIndHelper::GetAddEffColor(ADDEFF::ATKUP))) << "moves into slot 0";
    EXPECT_FALSE(On(g->St(1)) || On(g->StBg(1)) || On(g->StAdd(1)));
    m_Enemy.m_AddEffect = {ADDEFF::NONE, ADDEFF::NONE};
    g->UpdateEftIcon();
    EXPECT_FALSE(On(g->St(0)));
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(CGIndEnemyGauge::ST), 0.0f);
}

// With a node index set, the gauge follows the node's position and not the feet; the offset still
// applies, so node (2, 1, 0) puts it at (2, 1, -1).
TEST_F(EnemyGaugeTest, GaugeNodeIndexHangsTheGaugeAtThatNode)
{
    m_Node = {2, 1, 0};
    CGIndEnemyGauge* g = Gauge();
    g->SetGaugeNodeIndex(4);
    Frame();
    EXPECT_EQ(m_LastNode, 4);
    const glm::vec2 want = At(g->GetTransform()->GetParent(), m_Node + glm::vec3(0, 0, -1));
    EXPECT_LT(glm::distance(glm::vec2(g->GetTransform()->GetLocalPosition()), want), 0.01f);
    // a gauge whose enemy is gone does nothing
    m_bGone = true;
    // Moved by hand to a recognisable spot: with a living enemy the next frame would place it back
    // at the node, so staying at (5, 5) shows the failed read stops the update.
    g->GetTransform()->SetLocalPosition({5, 5, 0});
    Frame();
    EXPECT_EQ(glm::vec2(g->GetTransform()->GetLocalPosition()), glm::vec2(5, 5));
}
} // namespace
