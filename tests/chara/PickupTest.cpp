// Pickups: items, money and gas crystals made from the game's templates, flying to the player and
// giving what they carry.
#include "chara/CItemCharaTaker.h"
#include "chara/CharaFixture.h"

#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemGassCrystalRequest.h"
#include "mission/CItemInstance.h"
#include "mission/CItemManager.h"
#include "mission/CItemMoneyInstance.h"
#include "mission/CItemTekuTekuInstance.h"
#include "mission/CItemTekuTekuRequest.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CShaderManager.h"
#include "stage/RegisterStageComponents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using ITEM = CItemGroundInstance;
using CRYSTAL = CItemGassCrystalInstance;

// The item manager of the game's manager scene, a field with its crystal parent, and a game manager
// for the purse, the inventory and the tutorial flags; one tick a frame.
class PickupTest : public CharaTest
{
protected:
    // Component types are registered before the scene load, since the scene's objects need them.
    // The field and its "crystal" child stand in the world before a test makes anything, as
    // pickups take their parent from there. With m_bField cleared, pickups freeze.
    PickupTest()
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        // A fixed seed makes whatever draws on the global generator, such as the scatter of a
        // burst, repeat from run to run.
        engine::Random::Global().Seed(3);
        RegisterMissionComponents();
        RegisterStageComponents();
        engine::RegisterEffectComponents();
        engine::RegisterClipPlayer(); // the treasure box's lid
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
        m_Gm = engine::GameObject::Create("gm")->AddComponent<CGameManager>();
        // Disabled, the component still serves as the store of the purse, inventory, flags and
        // tables, which the tests reach through its static accessors.
        m_Gm->SetEnabled(false);
        // A constructor can't hold ASSERT macros, because they return from the function. Hence
        // EXPECT here, and the first test asserts m_Items before using it.
        EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
        m_Items = CItemManager::Instance();
        m_Field = engine::GameObject::Create("field");
        engine::GameObject::Create("crystal", m_Field->transform());
        m_SceneManager->m_bField = true;
    }
    // The tick mode is a static that outlives the fixture, so it has to be put back for the tests
    // that follow.
    ~PickupTest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    // The pad-controlled character, its body a puppet with a hip node, standing at pos.
    CChara* Player(glm::vec3 pos = glm::vec3(0.0f))
    {
        CChara* p = MakeEnemy(pos, 0);
        p->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = p->GetGameObject()->GetComponent<CMotGfx2>();
        p->m_ControlMode = CChara::PAD;
        p->m_Step = CChara::eSTEP::MAIN;
        // Looked up through Body(), so the motion component has to be in its slot first. The
        // flight and pickup tests measure to this node.
        p->m_NodeHipIdx = p->Body()->GetNodeIndexFromName(CChara::NODE_HIP, 0);
        p->Param().m_Hp = 1000;
        // Life starts full. m_Hp is set beforehand so that the total already takes it in.
        p->m_Life = p->GetTotalHp();
        // Pickups find their taker through this list. Several tests take the character off it
        // again to play out "no player" while the object itself lives on.
        CChara::AddObjectList(p, CChara::eOBJTYPE::CHARA);
        // Brings the node matrices up to date at once, because tests read HipPos() before the
        // first Frame().
        p->Body()->UpdateMtx();
        return p;
    }

    // Tests use back() for the newest object and [1] for the second, so they depend on creation
    // order. The pointers are good only until the next Frame() that removes a destroyed object.
    template <class T>
    std::vector<T*> All() const
    {
        return LiveComponents<T>(m_World);
    }
    // For use where exactly one T should live. Another count fails the test but does not stop it:
    // with several the first comes back, with none a null, which the caller must check before use.
    template <class T>
    T* One() const
    {
        const std::vector<T*> all = All<T>();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    }
    // Gives the parent's name, or an empty string for a root object. The parent tells who owns a
    // pickup: the field for resting ones, the item manager for those in flight.
    static std::string Parent(const engine::Component* c)
    {
        const engine::Transform* p = c->GetTransform()->GetParent();
        return p ? p->GetGameObject()->GetName() : "";
    }
    // Frames until ref is gone (or the limit), counting them.
    template <class T>
    int FramesUntilGone(T* c, int limit = 400)
    {
        // The raw pointer dangles once the object is destroyed, so the loop asks the weak
        // reference instead. The frame in which the object goes is counted: 1 means gone within
        // the first frame. A result equal to limit usually means it was still there, so callers
        // pass a limit well above the count they expect.
        engine::WeakRef<T> ref(c);
        int n = 0;
        while (ref.Get() && n < limit)
        {
            Frame();
            ++n;
        }
        return n;
    }

    CGameManager* m_Gm = nullptr;
    // Read once in the constructor. A test that destroys the manager and loads the scene again
    // gets a new one, which this pointer does not follow.
    CItemManager* m_Items = nullptr;
    // The mission's end frees the field, so tests that go on after TermScene() put a new object
    // here before placing markers.
    engine::GameObject* m_Field = nullptr;
};
} // namespace

// Walks through the factory functions of the item manager and checks name, parent, status and
// physics straight after creation, before any frame could change them.
TEST_F(PickupTest, EachKindIsACopyOfItsTemplateInItsPlace)
{
    ASSERT_NE(m_Items, nullptr);
    EXPECT_EQ(m_Items->GetGameObject()->GetName(), "ItemManager");
    struct Case
    {
        int item, element;
        const char* model;
    };
    // Elements above 4 take the rare material; a kind without a rare model keeps its own.
    for (const Case k : {Case{100, 0, "item_metal"}, Case{100, 5, "item_metal_rare"}, Case{101, 4, "item_meet"},
                         Case{102, 16, "item_viscera_rare"}, Case{200, 0, "crystal_life_s"}, Case{104, 9, "item_gen"}})
    {
        // The cases sit on both sides of the rare limit: element 4 keeps "item_meet", 5 gives
        // "item_metal_rare". Item 104 with element 9 is above the limit but has no rare model, so
        // it stays "item_gen".
        CItemManager::Create(k.item, k.element, glm::vec3(1, 2, 0), true);
        CItemInstance* item = One<CItemInstance>();
        ASSERT_NE(item, nullptr) << k.item;
        engine::GameObject* go = item->GetGameObject();
        EXPECT_EQ(go->GetName(), k.model) << k.item << " " << k.element;
        EXPECT_EQ(Parent(item), "field");
        EXPECT_EQ(go->GetLayer(), ITEM::LAYER);
        EXPECT_EQ(item->m_ItemId, k.item);
        EXPECT_EQ(item->m_Element, k.element);
        EXPECT_TRUE(item->m_bMissionTarget);
        EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(1, 2, 0));
        ASSERT_NE(go->GetComponent<engine::RigidBody>(), nullptr);
        // Frozen in depth and rotation, the item falls and slides in the x/y plane without
        // tumbling or leaving it.
        EXPECT_EQ(go->GetComponent<engine::RigidBody>()->GetConstraints(),
                  unsigned(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION));
        EXPECT_EQ(go->GetComponent<engine::BoxCollider>()->GetSize(), glm::vec3(1.0f));
        engine::GameObject::Destroy(go);
        // The frame carries out the Destroy, so that One() finds a single item in the next case
        // and the list is empty for the unknown id below.
        Frame();
    }

    // An id the item table lacks makes nothing.
    CItemManager::Create(99999, 0, glm::vec3(0.0f), false);
    EXPECT_TRUE(All<CItemInstance>().empty());

    CItemManager::CreateMoney(30, glm::vec3(0, 1, 0), false, 0.0f);
    CItemMoneyInstance* coin = One<CItemMoneyInstance>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetGameObject()->GetName(), "money");
    EXPECT_EQ(Parent(coin), "field");
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_IDLE);
    // Read before any frame has run, so this is the launch speed itself, not yet reduced by
    // gravity.
    EXPECT_GT(coin->GetComponent<engine::RigidBody>()->GetVelocity().y, 3.9f) << "pops out";

    // With the flight argument false the crystal belongs to the field: idle, under "crystal",
    // keeping its index 3. With true, as below, it starts in MOVE under the item manager, which
    // lets it outlive a change of field.
    CRYSTAL* resting = CItemManager::CreateGrassCrystal(CItemManager::CAPA_B, glm::vec3(8, 1, 0), 3, false, 0.0f);
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->GetGameObject()->GetName(), "crystal_capa_b");
    EXPECT_EQ(Parent(resting), "crystal");
    EXPECT_EQ(resting->m_Status, CRYSTAL::eSTATUS_IDLE);
    EXPECT_EQ(resting->m_Idx, 3);
    CRYSTAL* flying = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(8, 1, 0), -1, true, 7.0f);
    EXPECT_EQ(Parent(flying), "ItemManager");
    EXPECT_EQ(flying->m_Status, CRYSTAL::eSTATUS_MOVE);
    // The negative start speed carries the crystal away from its taker first. The acceleration
    // then grows and turns it round.
    EXPECT_FLOAT_EQ(flying->m_Spd, -0.4f);
    EXPECT_FLOAT_EQ(flying->m_Acc, 0.001f);
    // For a crystal in MOVE, m_Time is the delay left before the flight starts, counted down. For
    // an idle item the same field counts up.
    EXPECT_FLOAT_EQ(flying->m_Time, 7.0f);

    engine::GameObject* box =
        m_Items->CreateObject(CItemManager::TREASUREBOX, glm::vec3(2, 0, 0), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "treasurebox");
    EXPECT_EQ(box->GetTransform().GetParent(), m_Field->transform());
}

TEST_F(PickupTest, AnItemLeftAloneGoesAfter600TicksAndFliesWhenThePlayerComesNear)
{
    Ground();
    CItemManager::Create(100, 0, glm::vec3(0, 0.6f, 0), false);
    CItemInstance* item = One<CItemInstance>();
    // The limit is raised to 700 because the default of 400 would end the count before the item's
    // time is up. No player exists yet, so nothing can draw the item in.
    EXPECT_EQ(FramesUntilGone(item, 700), 601) << "600 idle ticks, then gone on the next update";

    // Within 5 units of the player it flies at once, gaining 0.01 a tick up to 0.3.
    CChara* player = Player(glm::vec3(4.5f, 0, 0));
    // From (0, 0.6) to the player at (4.5, 0) the squared distance is 20.25 + 0.36 = 20.61, below
    // the limit of 25, so the first update already starts the flight.
    CItemManager::Create(100, 2, glm::vec3(0, 0.6f, 0), false);
    item = One<CItemInstance>();
    Frame();
    EXPECT_EQ(item->m_Status, ITEM::eSTATUS_MOVE);
    EXPECT_EQ(Parent(item), "ItemManager");
    // In flight the item is moved by its own code. Gravity and contacts would work against that,
    // so both body and collider are switched off.
    EXPECT_TRUE(item->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    std::vector<float> speeds;
    engine::WeakRef<CItemInstance> ref(item);
    // The speed is sampled before each frame. The frame that switched to MOVE added none, so
    // speeds[n] is n * 0.01 until the cap: 0.01 at 1, 0.10 at 10. By sample 10 the item has flown
    // 0.55 units in all, far from the hip. The weak reference guards the read of item once it is
    // collected.
    while (ref.Get() && speeds.size() < 200)
    {
        speeds.push_back(item->m_Spd);
        Frame();
    }
    ASSERT_FALSE(ref.Get()) << "collected at the hip";
    EXPECT_NEAR(speeds[1], 0.01f, 1e-6f);
    EXPECT_NEAR(speeds[10], 0.10f, 1e-5f);
    // The count is kept per item and element, so it is read back with the element 2 the item was
    // made with.
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 2), 1);
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), 1);
    // The item tutorial is queued once per saved game.
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CGameFlags::eFLAG::TUTORIAL_ITEM));
    EXPECT_EQ(
        m_SceneManager->m_TutorialList,
        (std::vector<CStringParam::eSTRING>{CStringParam::TUTORIAL_TITLE_ITEM_1, CStringParam::TUTORIAL_TITLE_ITEM_2}));
    CItemManager::Create(100, 2, player->GetPos() + glm::vec3(1, 0, 0), false);
    // Thirty frames are ample for one unit: the first only switches to MOVE, and 29 growing steps
    // cover up to 0.01 * (1 + ... + 29) = 4.35.
    Frame(30);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 2), 2);
    EXPECT_EQ(m_SceneManager->m_TutorialList.size(), 2u);
}

// Covers the two ways the normal range rule is overridden: a flight that loses its player goes
// back to idle, and the adsorb switch starts flights from beyond 5 units.
TEST_F(PickupTest, AFlyingItemWithoutAPlayerFallsBackToTheGroundAndTheSwitchCallsInFarOnes)
{
    CChara* player = Player();
    CItemManager::Create(100, 0, glm::vec3(3, 2, 0), false);
    CItemInstance* item = One<CItemInstance>();
    Frame(3);
    ASSERT_EQ(item->m_Status, ITEM::eSTATUS_MOVE);
    // The first of the three frames starts the flight and the idle time stands still from then on,
    // so this is the value the item has to resume from.
    const float idle = item->m_Time;
    CChara::RemoveObjectList(player);
    // This frame only switches back to idle and adds no tick. The two frames further down are what
    // make idle + 2.
    Frame();
    EXPECT_EQ(item->m_Status, ITEM::eSTATUS_IDLE);
    EXPECT_FALSE(item->GetComponent<engine::RigidBody>()->IsKinematic()) << "physics back on";
    EXPECT_TRUE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    Frame(2);
    EXPECT_FLOAT_EQ(item->m_Time, idle + 2.0f) << "the idle time goes on from where it stopped";

    // Mission clear: every pickup flies, however far; while the flow is held, nothing moves.
    CChara::AddObjectList(player, CChara::eOBJTYPE::CHARA);
    // Sixty units away is far outside the range of 5, so only the switch can start this flight.
    CItemManager::Create(100, 0, glm::vec3(60, 2, 0), false);
    CItemInstance* far = All<CItemInstance>().back();
    // Clearing the field flag holds the flow. The switch is already on during these five frames,
    // which shows that the hold comes first: even the idle time stays at 0.
    m_SceneManager->m_bField = false;
    CChara::OnAdsorbItem();
    Frame(5);
    EXPECT_EQ(far->m_Status, ITEM::eSTATUS_IDLE) << "frozen outside play";
    EXPECT_FLOAT_EQ(far->m_Time, 0.0f);
    m_SceneManager->m_bField = true;
    Frame();
    EXPECT_EQ(far->m_Status, ITEM::eSTATUS_MOVE);
    // The switch only starts flights. The item is in MOVE by now and keeps flying with the switch
    // off.
    CChara::OffAdsorbItem();
    // Forty gains of 0.01 would make 0.4, so the cap of 0.3 has been reached after 30. The way
    // flown is 4.65 + 10 * 0.3 = 7.65 units, so the item is nowhere near the player and the
    // pointer stays valid.
    Frame(40);
    EXPECT_FLOAT_EQ(far->m_Spd, 0.3f) << "capped";
}

// Calls AddItem() directly, without a flight, so that only the effect of the item's row is
// measured.
TEST_F(PickupTest, ItemsGiveByTheirRowType)
{
    CChara* player = Player();
    const int total = player->GetTotalHp();
    struct Case
    {
        int item;
        int inventory, life, sp;
    };
    // Material: one in the inventory; life capsule 30 percent of total HP; exceed cell 10 percent of
    // the SP gauge; a mission item and an unknown id nothing.
    for (const Case k : {Case{101, 1, 0, 0}, Case{200, 0, 30 * total / 100, 0}, Case{201, 0, 0, 100},
                         Case{300, 0, 0, 0}, Case{99999, 0, 0, 0}})
    {
        // Both amounts are reset for each case; otherwise the gain from item 200 would still show
        // in the cases after it.
        player->m_AddLife = 0;
        player->m_AddSp = 0.0f;
        CItemManager::AddItem(k.item, 1, CItemCharaTaker::For(player));
        EXPECT_EQ(CGameManager::ItemData().GetItemNum(k.item, 1), k.inventory) << k.item;
        EXPECT_EQ(player->m_AddLife, k.life) << k.item;
        EXPECT_FLOAT_EQ(player->m_AddSp, static_cast<float>(k.sp)) << k.item;
    }
    CItemManager::AddItem(100, 0, nullptr); // nobody to give it to
    // Element 0 was not used by the cases above, so a count of 0 here shows that the call without
    // a taker left the inventory alone.
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 0), 0);
}

TEST_F(PickupTest, MoneyRestsSixtyTicksThenPaysWithTheGetterFactor)
{
    Ground();
    CChara* player = Player();
    // Two money getters: a factor of 1.2.
    CEquipParamData getter;
    getter.m_Id = 15900;
    getter.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_ENGETTER);
    // The accessories below name their row only by its id, so the table needs a row 15900 before
    // the money is paid out.
    m_Gm->m_Tables.m_EquipParam.m_Param.push_back(getter);
    player->Param().m_Acces1.m_BaseEquipId = 15900;
    player->Param().m_Acces2.m_BaseEquipId = 15900;

    // Half a unit from the player, the coin is in reach from its first frame, so only the 60 tick
    // rule can hold it back.
    CItemManager::CreateMoney(55, glm::vec3(0.5f, 0.5f, 0), false, 0.0f);
    CItemMoneyInstance* coin = One<CItemMoneyInstance>();
    Frame(59);
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_IDLE) << "not in its first 60 idle ticks, player or not";
    Frame();
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_MOVE);
    FramesUntilGone(coin);
    // 55 * 1.2 = 66. Amounts that give whole results keep rounding out of the check.
    EXPECT_EQ(CGameManager::GameData().GetMoeny(), 66);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CGameFlags::eFLAG::TUTORIAL_MONEY));

    // Money that flies at once keeps its physics through its delay.
    CItemManager::CreateMoney(10, glm::vec3(2, 1, 0), true, 30.0f);
    coin = One<CItemMoneyInstance>();
    // The status is MOVE from creation even though 30 ticks of delay lie ahead. It alone does not
    // tell whether the coin is already flying; the kinematic flag does.
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_MOVE);
    EXPECT_FALSE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    const glm::vec3 start = coin->GetTransform()->GetPosition();
    // After 29 frames one tick of the delay is left, so the body still falls freely. The 30th
    // frame makes it kinematic.
    Frame(29);
    EXPECT_FALSE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(coin->m_Spd, 0.0f) << "no flight during the delay";
    EXPECT_NE(coin->GetTransform()->GetPosition(), start) << "but it falls";
    Frame();
    EXPECT_TRUE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    FramesUntilGone(coin);
    // The second coin adds 10 * 1.2 = 12 to the 66 already in the purse.
    EXPECT_EQ(CGameManager::GameData().GetMoeny(), 66 + 12);
}

// Lets the real physics drop an item on the ground. There is no player, so nothing can draw it off
// before it settles.
TEST_F(PickupTest, AGroundPickupSettlesOnTheFieldOrWhenItStopsFalling)
{
    Ground();
    CItemManager::Create(100, 0, glm::vec3(0, 3, 0), false);
    CItemInstance* item = One<CItemInstance>();
    int n = 0;
    // Ends at the settling or after 300 frames. The ASSERT that follows tells the two apart.
    while (!item->m_bHitGround && n < 300)
    {
        Frame();
        ++n;
    }
    ASSERT_TRUE(item->m_bHitGround);
    EXPECT_GE(n, 60) << "a touch counts from 60 ticks on";
    EXPECT_TRUE(item->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    // The collider is a box of size 1, so its centre rests half a unit above a ground at height 0.
    EXPECT_NEAR(item->GetTransform()->GetPosition().y, 0.5f, 0.05f) << "resting on the ground";
}

// Follows one crystal through MOVE and EXIT until it is gone, once for each of the two records its
// capacity can go to.
TEST_F(PickupTest, ASmallCrystalBurstsAwayTurnsBackAndIsCollectedOnlyOnItsWayBack)
{
    struct Case
    {
        int missionId;
        bool bOwnRecord;
    };
    // The endless-wave mission puts the capacity on the game manager's record.
    for (const Case k : {Case{0, true}, Case{CGameManager::SPMISSIONID, false}})
    {
        // Case 0 has to come first. Nothing resets the game manager's record between the cases, so
        // its expected 0 holds only before the special mission has paid into it.
        m_SceneManager->m_MissionId = k.missionId;
        CChara* player = Player();
        CChara::OnControl();
        const glm::vec3 hip = CItemCharaTaker::For(player)->HipPos();
        // The crystal starts 0.3 from the hip, already within the collecting distance of 0.7. It
        // is not taken there because its speed is negative, which is the rule under test.
        CRYSTAL* c = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, hip + glm::vec3(0.3f, 0, 0), 5, true, 0);
        std::vector<float> dist;
        while (c->m_Status == CRYSTAL::eSTATUS_MOVE && dist.size() < 300)
        {
            Frame();
            dist.push_back(glm::length(c->GetTransform()->GetPosition() - hip));
        }
        ASSERT_EQ(c->m_Status, CRYSTAL::eSTATUS_EXIT) << k.missionId;
        // The first step is 0.398, not 0.4: the acceleration grows from 0.001 to 0.002 before it
        // is added, so the speed is -0.4 + 0.002 = -0.398, and 0.3 + 0.398 = 0.698.
        EXPECT_NEAR(dist[0], 0.3f + 0.398f, 1e-4f) << "away at first: -0.4 plus the grown acceleration";
        EXPECT_GT(dist[5], dist[0]);
        // The last sample belongs to the frame that collected it, so it must lie within the
        // collecting distance.
        EXPECT_LT(dist.back(), 0.7f);
        EXPECT_GT(*std::max_element(dist.begin(), dist.end()), 5.0f) << "a burst, then back";
        EXPECT_GT(c->m_Spd, 0.0f);
        EXPECT_EQ(player->Param().m_Capa, k.bOwnRecord ? 2 : 0);
        EXPECT_EQ(CGameManager::CharaData().m_Capa, k.bOwnRecord ? 0 : 2);
        EXPECT_TRUE(CSceneManager::IsGetGassCrystalIdx(0, 5));
        EXPECT_EQ(c->GetGameObject()->GetTransform().Find("model"), nullptr) << "the model goes";
        EXPECT_TRUE(c->GetGameObject()->GetTransform().Find("hit")->GetGameObject()->IsActiveSelf());
        // The exit: the trail (0.18 wide) shrinks by 0.015 a tick while the crystal rides the hip.
        const int exit = FramesUntilGone(c);
        // 0.18 / 0.015 = 12 ticks. One more is allowed because repeated float subtraction may
        // leave a tiny rest after the twelfth.
        EXPECT_GE(exit, 12);
        EXPECT_LE(exit, 13);
        // Both cases use index 5. Without clearing the list, the check that it was recorded would
        // pass in the second case on the first one's entry.
        m_SceneManager->ClearGetGassCrystalList();
        // Off the list and destroyed, this player can't be taken for the one the next case makes.
        CChara::RemoveObjectList(player);
        engine::GameObject::Destroy(player->GetGameObject());
        Frame();
    }
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CGameFlags::eFLAG::TUTORIAL_GASSCRYSTAL));
}

TEST_F(PickupTest, LifeCrystalsHealATenthOrTheirOwnAmountAndATargetedOneWithoutItsTargetGoes)
{
    CChara* player = Player();
    const int total = player->GetTotalHp();
    CRYSTAL* plain = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(2, 1, 0), -1, true, 0);
    CRYSTAL* bound = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(-2, 1, 0), -1, true, 0);
    // Binds the crystal to the character with this id and sets its own amount, 3, in place of the
    // tenth of total HP.
    bound->SetUniqueId(player->m_UniqueId, 3);
    // The condition reads both crystals through raw pointers, so the first to arrive must still
    // exist when the second does. Starting points mirrored at x = 2 and -2 keep the two flights
    // alike.
    for (int i = 0; i < 300 && (plain->m_Status == CRYSTAL::eSTATUS_MOVE || bound->m_Status == CRYSTAL::eSTATUS_MOVE);
         ++i)
        Frame();
    // Both gains add up in m_AddLife. With a total of 1000 that would be 100 + 3 = 103.
    EXPECT_EQ(player->m_AddLife, total / 10 + 3);
    EXPECT_EQ(player->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL) << "the red flash";
    EXPECT_TRUE(m_SceneManager->m_GetFieldGassCrystalList.empty()) << "dropped crystals record nothing";

    // Bound to a character that has gone: it goes without effect; unbound ones wait on the ground.
    player->m_AddLife = 0;
    CRYSTAL* orphan = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(2, 1, 0), -1, true, 0);
    // No character here has the id 9999, so the crystal has lost its target from the start.
    orphan->SetUniqueId(9999, 50);
    CRYSTAL* waiting = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, glm::vec3(2, 1, 0), -1, true, 0);
    CChara::RemoveObjectList(player);
    // A count of 1 means it went in its very first update. The unbound crystal, updated in the
    // same frame, drops back to idle instead.
    EXPECT_EQ(FramesUntilGone(orphan, 5), 1);
    EXPECT_EQ(waiting->m_Status, CRYSTAL::eSTATUS_IDLE);
    EXPECT_EQ(player->m_AddLife, 0);
}

// Needs no fixture, since the function under test is static and works on its two numbers alone.
TEST(PickupCrystal, ATargetedLifeCrystalReportsAtLeastOnePercent)
{
    struct Case
    {
        int recover, total, percent;
    };
    // The share is cut off, not rounded: 999 of 1000 gives 99. Anything below one percent is
    // raised to 1, as 3 of 1000 would be 0. A total of 0 or less also gives 1, so no division by
    // zero comes about.
    for (const Case k : {Case{3, 1000, 1}, Case{250, 1000, 25}, Case{999, 1000, 99}, Case{7, 0, 1}, Case{7, -5, 1}})
        EXPECT_EQ(CRYSTAL::CalcRecoverPercent(k.recover, k.total), k.percent) << k.recover << " of " << k.total;
}

TEST_F(PickupTest, ABigCrystalBurstsIntoTenSmallOnesAndIsRecordedAtOnce)
{
    CChara* player = Player();
    // At 1.2 units the crystal lies inside the reaction distance of 1.5, so the first frame sets
    // it off.
    const glm::vec3 at = CItemCharaTaker::For(player)->HipPos() + glm::vec3(1.2f, 0, 0);
    CRYSTAL* big = CItemManager::CreateGrassCrystal(CItemManager::CAPA_B, at, 4, false, 0);
    Frame();
    // A big crystal does not fly itself. It goes from idle straight to B_EXIT and leaves the
    // flight to the small ones.
    EXPECT_EQ(big->m_Status, CRYSTAL::eSTATUS_B_EXIT);
    EXPECT_TRUE(CSceneManager::IsGetGassCrystalIdx(0, 4));
    std::vector<CRYSTAL*> small;
    for (CRYSTAL* c : All<CRYSTAL>())
        if (c != big)
            small.push_back(c);
    ASSERT_EQ(small.size(), 10u);
    for (CRYSTAL* c : small)
    {
        EXPECT_EQ(c->m_Id, CItemManager::CAPA_S);
        EXPECT_EQ(c->m_Status, CRYSTAL::eSTATUS_MOVE);
        // The small ones carry no index because the big one's index 4 was recorded at the burst;
        // collecting them records nothing further.
        EXPECT_EQ(c->m_Idx, -1);
        // The full delay is still there: the small crystals made in this frame have not had a tick
        // of their own yet.
        EXPECT_FLOAT_EQ(c->m_Time, 10.0f);
        const glm::vec3 d = c->GetTransform()->GetPosition() - at;
        EXPECT_LE(std::abs(d.x), 1.0f);
        EXPECT_LE(std::abs(d.y), 1.0f);
    }
    const glm::vec3 before = small[0]->GetTransform()->GetPosition();
    // Ten frames count the delay from 10 down to 0 without moving the crystal. The eleventh makes
    // the first step.
    Frame(10);
    EXPECT_EQ(small[0]->GetTransform()->GetPosition(), before) << "they wait 10 ticks";
    Frame();
    EXPECT_NE(small[0]->GetTransform()->GetPosition(), before);
    // The big one goes once its burst has played out.
    EXPECT_LT(FramesUntilGone(big, 120), 60);
}

TEST_F(PickupTest, FieldMarkersPlaceRestingCrystalsOncePerPlayThrough)
{
    // Builds a marker the way a scene does, through FromSceneFields(). Sizes 0, 1 and 2 stand for
    // CAPA_S, CAPA_B and LIFE_S. An empty mission list places the crystal in any mission;
    // otherwise the current one must be on it.
    auto marker = [&](int size, std::vector<int> missions) {
        engine::GameObject* go = engine::GameObject::Create("marker", m_Field->transform());
        go->GetTransform().SetPosition(glm::vec3(10.0f + static_cast<float>(size), 1, 0));
        std::string error;
        auto r = CItemGassCrystalRequest::FromSceneFields({{"m_Size", size}, {"m_MissionIdList", missions}}, error);
        EXPECT_NE(r, nullptr) << error;
        go->AddComponent(std::move(r));
    };
    // Plays one visit of the field and returns kind and index of every crystal alive. Crystals of
    // an earlier visit would be listed too, so they must be destroyed before the next call.
    auto place = [&] {
        m_SceneManager->m_FieldGassCrystalIdx = 0; // a field load restarts the count
        marker(0, {});
        marker(1, {7});
        marker(2, {0, 3});
        Frame();
        std::vector<std::pair<int, int>> out;
        for (CRYSTAL* c : All<CRYSTAL>())
            out.emplace_back(c->m_Id, c->m_Idx);
        return out;
    };
    const std::vector<std::pair<int, int>> first = place();
    // The life crystal has index 2, not 1: the big one's marker uses up a number although it
    // places nothing. So an index names the same spot in each visit, which the record of collected
    // crystals depends on.
    EXPECT_EQ(first, (std::vector<std::pair<int, int>>{{CItemManager::CAPA_S, 0}, {CItemManager::LIFE_S, 2}}))
        << "mission 0 is not on the big one's list";
    for (CRYSTAL* c : All<CRYSTAL>())
    {
        EXPECT_EQ(c->m_Status, CRYSTAL::eSTATUS_IDLE);
        EXPECT_EQ(Parent(c), "crystal");
    }
    EXPECT_EQ(engine::GameObject::Find("field/marker"), nullptr) << "markers go either way";

    // Collected earlier in the mission: not again, also in a new visit of the field.
    CSceneManager::AddGetGassCrystalIdx(0);
    // Stands in for leaving the field. The frame after it removes the crystals before the markers
    // are placed anew.
    for (CRYSTAL* c : All<CRYSTAL>())
        engine::GameObject::Destroy(c->GetGameObject());
    Frame();
    // Index 0 is left out as collected, and the life crystal keeps its 2 because the skipped
    // marker still counted.
    EXPECT_EQ(place(), (std::vector<std::pair<int, int>>{{CItemManager::LIFE_S, 2}}));
    // The mission's end clears the record: the crystal is there again.
    CSceneManager::TermScene();
    // The mission's end frees its field with the markers; the next mission brings a field of its own.
    m_Field = engine::GameObject::Create("field");
    engine::GameObject::Create("crystal", m_Field->transform());
    // Pickups and markers need the field flag, so it is set again for the new mission's field.
    m_SceneManager->m_bField = true;
    for (CRYSTAL* c : All<CRYSTAL>())
        engine::GameObject::Destroy(c->GetGameObject());
    Frame();
    EXPECT_EQ(place().size(), 2u);

    // A field loaded before the manager scenes: its marker waits for the item manager.
    engine::GameObject::Destroy(m_Items->GetGameObject());
    Frame();
    marker(0, {});
    Frame(3);
    EXPECT_NE(engine::GameObject::Find("field/marker"), nullptr);
    // Still the two crystals from before: in three frames the marker has neither made one nor
    // given up.
    EXPECT_EQ(All<CRYSTAL>().size(), 2u);
    EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("field/marker"), nullptr);
    // One frame after the manager is back, the waiting marker has placed its crystal and gone.
    EXPECT_EQ(All<CRYSTAL>().size(), 3u);

    std::string error;
    // Sizes end at 2. A bad value gives no component, and the message names the field that caused
    // it.
    EXPECT_EQ(CItemGassCrystalRequest::FromSceneFields({{"m_Size", 3}}, error), nullptr);
    EXPECT_NE(error.find("m_Size"), std::string::npos);
}

// No frame runs between creation and TermScene(), so each change of position in between comes from
// FieldChange() itself.
TEST_F(PickupTest, AFieldChangeCarriesPickupsInFlightAndTheMissionEndClearsThem)
{
    CChara* player = Player(glm::vec3(40, 0, 0));
    (void)player;
    CRYSTAL* flying = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, glm::vec3(0, 1, 0), -1, true, 100.0f);
    CItemManager::CreateMoney(5, glm::vec3(0, 1, 0), true, 100.0f);
    CRYSTAL* resting = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, glm::vec3(0, 1, 0), 1, false, 0.0f);
    auto trail =
        flying->GetGameObject()->GetTransform().Find("trail")->GetGameObject()->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);

    // The first phase shifts pickups under the manager by the offset: (0, 1, 0) + (5, -1, 0) = (5,
    // 0, 0). The resting crystal belongs to the field and keeps its place.
    CItemManager::FieldChange(CItemManager::INIT_0, glm::vec3(5, -1, 0));
    EXPECT_EQ(flying->GetTransform()->GetPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(One<CItemMoneyInstance>()->GetTransform()->GetPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(resting->GetTransform()->GetPosition(), glm::vec3(0, 1, 0)) << "pickups of the field stay with it";
    // With a trail time of 0 no streak is drawn across the jump. The second phase puts the time
    // back to 1.
    EXPECT_FLOAT_EQ(trail->m_Time, 0.0f);
    CItemManager::FieldChange(CItemManager::INIT_1, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(trail->m_Time, 1.0f);

    CSceneManager::TermScene();
    Frame();
    EXPECT_TRUE(All<CRYSTAL>().empty()) << "the resting one goes with its field";
    EXPECT_TRUE(All<CItemMoneyInstance>().empty());
    (void)resting;
}

// Makes sure the static factories can be called with no manager about: they return without making
// anything, and the crystal one answers null, which its callers have to expect.
TEST_F(PickupTest, WithoutTheManagerNothingIsMade)
{
    engine::GameObject::Destroy(m_Items->GetGameObject());
    Frame();
    EXPECT_EQ(CItemManager::GetInstance(), nullptr);
    CItemManager::Create(100, 0, glm::vec3(0.0f), false);
    CItemManager::CreateMoney(5, glm::vec3(0.0f), true, 0.0f);
    EXPECT_EQ(CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(0.0f), -1, true, 0.0f), nullptr);
    EXPECT_TRUE(All<CItemGroundInstance>().empty());
}

// Tests each distance just inside and just outside its limit. A single frame decides, so every
// case keeps its pickup from moving within that frame.
TEST_F(PickupTest, EachDistanceThresholdEitherSide)
{
    CChara* player = Player();
    const glm::vec3 pos = player->GetPos();
    const glm::vec3 hip = CItemCharaTaker::For(player)->HipPos();
    struct Case
    {
        const char* what;
        float d;
        bool bHit;
    };
    // An idle item flies from 5 units of the player's position (squared 25).
    for (const Case k : {Case{"item near", 4.95f, true}, Case{"item near", 5.05f, false}})
    {
        // 4.95 squared is 24.50 and 5.05 squared is 25.50, either side of 25.
        CItemManager::Create(100, 0, pos + glm::vec3(k.d, 0, 0), false);
        CItemInstance* item = One<CItemInstance>();
        // Kinematic, the item does not fall during the frame, which would lengthen a distance this
        // close to the limit.
        item->GetComponent<engine::RigidBody>()->SetKinematic(true);
        Frame();
        EXPECT_EQ(item->m_Status == ITEM::eSTATUS_MOVE, k.bHit) << k.what << " " << k.d;
        engine::GameObject::Destroy(item->GetGameObject());
        Frame();
    }
    // A resting marker crystal reacts within 1.5 of the hip (2.25).
    for (const Case k : {Case{"crystal react", 1.45f, true}, Case{"crystal react", 1.55f, false}})
    {
        // 1.45 squared is 2.10 and 1.55 squared is 2.40, either side of 2.25. This distance is
        // measured from the hip, unlike the item's above.
        CRYSTAL* c = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, hip + glm::vec3(k.d, 0, 0), 0, false, 0);
        Frame();
        EXPECT_EQ(c->m_Status == CRYSTAL::eSTATUS_MOVE, k.bHit) << k.what << " " << k.d;
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
    // Held in place (no speed gained this tick): an item is collected within 0.4 of the hip
    // (0.16), a crystal within 0.7 (0.49), and a crystal only while its speed is positive.
    for (const Case k : {Case{"item get", 0.38f, true}, Case{"item get", 0.42f, false}})
    {
        CItemManager::Create(100, 0, hip + glm::vec3(k.d, 0, 0), false);
        CItemInstance* item = One<CItemInstance>();
        item->SetMoveStatus();
        // The tick adds SPD_ACC before the item moves, so the speed comes out as 0 and the
        // distance stays as set: 0.38 squared is 0.144, 0.42 squared 0.176, either side of 0.16.
        item->m_Spd = -ITEM::SPD_ACC;
        engine::WeakRef<CItemInstance> ref(item);
        Frame();
        EXPECT_EQ(ref.Get() == nullptr, k.bHit) << k.what << " " << k.d;
        // A collected item is already destroyed, so it may only be touched while the weak
        // reference still answers.
        if (ref.Get())
            engine::GameObject::Destroy(item->GetGameObject());
        Frame();
    }
    struct Fly
    {
        float d, spd;
        bool bHit;
    };
    // 0.68 squared is 0.462 and 0.72 squared 0.518, either side of 0.49. The third case is well
    // inside at 0.3, but its speed is below zero, so it must not be collected.
    for (const Fly k : {Fly{0.68f, 1e-6f, true}, Fly{0.72f, 1e-6f, false}, Fly{0.3f, -1e-6f, false}})
    {
        CRYSTAL* c = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, hip + glm::vec3(k.d, 0, 0), -1, true, 0);
        // The acceleration grows by 0.001 in the tick and so becomes 0, leaving the speed at the
        // value set below. At a millionth of a unit it moves nothing measurable yet still has a
        // sign.
        c->m_Acc = -0.001f;
        c->m_Spd = k.spd;
        Frame();
        EXPECT_EQ(c->m_Status == CRYSTAL::eSTATUS_EXIT, k.bHit) << "crystal get " << k.d << " at " << k.spd;
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(PickupTest, PickupsStandStillOutsideTheMainAndEventSteps)
{
    using STEP = CSceneManager::eSTEP;
    // The flow's own steps are not run here: only what the pickups read of them.
    m_SceneManager->SetEnabled(false);
    CItemManager::Create(100, 0, glm::vec3(0, 50, 0), false);
    CItemInstance* item = One<CItemInstance>();
    // Held up without falling, the item goes on counting idle time. No player is there to draw it
    // in.
    item->GetComponent<engine::RigidBody>()->SetKinematic(true);
    // A delay of 100 can't run out during the nine frames of the loop, so the crystal is still
    // waiting at the end.
    CRYSTAL* c = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, glm::vec3(0, 50, 0), -1, true, 100.0f);
    for (const STEP step : {STEP::MAIN, STEP::EVENT, STEP::FIELDCHANGE, STEP::LOADING, STEP::CHARAREQ, STEP::INIT_0,
                            STEP::INIT_1, STEP::INIT_2, STEP::EXIT})
    {
        m_SceneManager->m_Step = step;
        // The two clocks run in opposite directions: the item's idle time counts up, the crystal's
        // delay down. Both are compared with the value just before the frame.
        const float idle = item->m_Time, delay = c->m_Time;
        Frame();
        const bool bPlay = step == STEP::MAIN || step == STEP::EVENT;
        EXPECT_FLOAT_EQ(item->m_Time - idle, bPlay ? 1.0f : 0.0f) << static_cast<int>(step);
        EXPECT_FLOAT_EQ(delay - c->m_Time, bPlay ? 1.0f : 0.0f) << static_cast<int>(step);
    }
    m_SceneManager->m_Step = STEP::NONE;
}

TEST_F(PickupTest, AGroundPickupSettlesAfter120StillTicksOrOnTheFieldAfter60)
{
    // Held at one height: it settles on its 120th tick that did not rise.
    CItemManager::Create(100, 0, glm::vec3(0, 4, 0), false);
    CItemInstance* item = One<CItemInstance>();
    // Kinematic, the item keeps its height and touches nothing, so only the rule on ticks without
    // rising can settle it.
    item->GetComponent<engine::RigidBody>()->SetKinematic(true);
    Frame(119);
    EXPECT_FALSE(item->m_bHitGround);
    Frame();
    EXPECT_TRUE(item->m_bHitGround);
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    engine::GameObject::Destroy(item->GetGameObject());
    Frame();

    struct Case
    {
        float counter;
        int layer;
        bool bSettle;
    };
    // A touch of the field collision (8) or the floating floors (23) from 60 ticks on; no other layer.
    for (const Case k : {Case{59.0f, 8, false}, Case{60.0f, 8, true}, Case{60.0f, 23, true}, Case{60.0f, 19, false},
                         Case{200.0f, 0, false}})
    {
        CItemManager::Create(100, 0, glm::vec3(0, 4, 0), false);
        item = One<CItemInstance>();
        // The counter is set by hand and the contact handler called directly. With no frame in
        // between, the handler sees exactly this number: 59 is refused, 60 accepted. The case with
        // 200 on layer 0 shows that a high counter does not make up for a wrong layer.
        item->m_CollCheckCounter = k.counter;
        engine::Collision hit;
        hit.m_Layer = k.layer;
        item->OnCollisionStay(hit);
        EXPECT_EQ(item->m_bHitGround, k.bSettle) << k.counter << " layer " << k.layer;
        EXPECT_EQ(item->GetComponent<engine::RigidBody>()->IsKinematic(), k.bSettle);
        engine::GameObject::Destroy(item->GetGameObject());
        Frame();
    }
}

// Plays three visits: the first bursts the big crystal, the second lacks it, and the third, after
// the mission's end, has it again.
TEST_F(PickupTest, ABurstBigCrystalStaysGoneInTheFieldUntilTheMissionEnds)
{
    CChara* player = Player();
    const glm::vec3 hip = CItemCharaTaker::For(player)->HipPos();
    // The field's markers placed, answering the kinds of the resting crystals they made.
    auto place = [&] {
        m_SceneManager->m_FieldGassCrystalIdx = 0; // a field load restarts the count
        // The marker at x = 30 is out of the player's reach and stays resting. The one 0.5 from
        // the hip is inside the reaction distance of 1.5 and bursts on its own.
        for (const glm::vec3 at : {glm::vec3(30, 1, 0), hip + glm::vec3(0.5f, 0, 0)})
        {
            engine::GameObject* go = engine::GameObject::Create("marker", m_Field->transform());
            go->GetTransform().SetPosition(at);
            std::string error;
            // The far marker becomes size 0, a small crystal; the near one size 1, a big crystal.
            go->AddComponent(CItemGassCrystalRequest::FromSceneFields({{"m_Size", at.x > 20 ? 0 : 1}}, error));
        }
        Frame();
        std::vector<std::pair<int, int>> kinds;
        for (CRYSTAL* c : All<CRYSTAL>())
            if (c->m_Idx >= 0)
                kinds.emplace_back(c->m_Id, c->m_Idx);
        return kinds;
    };
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(place(), (V{{CItemManager::CAPA_S, 0}, {CItemManager::CAPA_B, 1}})) << "indices in creation order";
    CRYSTAL* big = All<CRYSTAL>()[1];
    Frame();
    EXPECT_EQ(big->m_Status, CRYSTAL::eSTATUS_B_EXIT);
    EXPECT_TRUE(CSceneManager::IsGetGassCrystalIdx(0, 1)) << "recorded at the burst, before any small one is taken";
    // Clears what the manager holds. The resting crystals belong to the field, which stays here,
    // so the loop removes them by hand.
    CItemManager::DeleteAll();
    for (CRYSTAL* c : All<CRYSTAL>())
        engine::GameObject::Destroy(c->GetGameObject());
    Frame();
    EXPECT_EQ(place(), (V{{CItemManager::CAPA_S, 0}})) << "the field entered again";
    CSceneManager::TermScene();
    m_Field = engine::GameObject::Create("field");
    m_SceneManager->m_bField = true;
    Frame();
    EXPECT_EQ(place(), (V{{CItemManager::CAPA_S, 0}, {CItemManager::CAPA_B, 1}})) << "back after the mission";
}

namespace
{
// The hidden collectible: a field with a "tekuteku" parent, the two effect templates and the
// characters that walk through it.
class CollectibleTest : public PickupTest
{
protected:
    // Runs after the PickupTest constructor, so the world, the managers and the field exist.
    // Mission 100 is used because mission 1 hides the collectible until its first clear, and pad
    // control is switched on because only a player under control can take it.
    CollectibleTest()
    {
        auto* effects = engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        effects->m_Template[CEffectManager::TEKUTEKU] = "effects/tekuteku";
        effects->m_Template[CEffectManager::TEKUTEKU_HIDE] = "effects/tekuteku_hide";
        m_Hide = engine::GameObject::Create("tekuteku", m_Field->transform());
        m_SceneManager->m_MissionId = 100;
        m_SceneManager->m_FieldIdx = 4;
        CChara::OnControl();
    }
    // A marker at (3, 1, 0); the collectible it leaves, or null.
    CItemTekuTekuInstance* Place()
    {
        engine::GameObject* go = engine::GameObject::Create("marker", m_Hide->transform());
        go->GetTransform().SetPosition(glm::vec3(3, 1, 0));
        go->AddComponent<CItemTekuTekuRequest>();
        Frame();
        EXPECT_EQ(engine::GameObject::Find("field/tekuteku/marker"), nullptr) << "the marker goes either way";
        const std::vector<CItemTekuTekuInstance*> all = All<CItemTekuTekuInstance>();
        EXPECT_LE(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    }
    // The tests call OnTriggerStay() themselves, with no physics step. It takes a collider, so a
    // character without one is given a sphere.
    static engine::Collider* ColliderOf(CChara* c)
    {
        engine::GameObject* go = c->GetGameObject();
        engine::Collider* col = go->GetComponent<engine::Collider>();
        return col ? col : go->AddComponent<engine::SphereCollider>();
    }
    int Effects(int id) const
    {
        return static_cast<int>(
            LiveComponents<CEffectInstance>(m_World, [&](const CEffectInstance& e) { return e.m_Id == id; }).size());
    }
    CGameData& Data() const { return CGameManager::GameData(); }
    // Each field has one flag, counted on from TEKUTEKU_0 by the field index. Field 4 is the fifth
    // flag; 178 is the last field that has one.
    static int Flag(int fieldIdx) { return static_cast<int>(CGameFlags::eFLAG::TEKUTEKU_0) + fieldIdx; }

    engine::GameObject* m_Hide = nullptr;
};
} // namespace

TEST_F(CollectibleTest, TheMarkerPlacesItUnlessFoundOrHiddenByTheFirstMission)
{
    struct Case
    {
        int missionId, fieldIdx;
        bool bFound, bFirstCleared, bField, bPlaced;
    };
    // Mission 1 hides it until its first clear; a field index without a flag of its own (-1, past
    // 178) and a mission without a loaded field place none.
    for (const Case k : {Case{100, 4, false, false, true, true}, Case{100, 4, true, false, true, false},
                         Case{1, 4, false, false, true, false}, Case{1, 4, false, true, true, true},
                         Case{100, -1, false, false, true, false}, Case{100, 179, false, false, true, false},
                         Case{100, 178, false, false, true, true}, Case{100, 4, false, false, false, false}})
    {
        m_SceneManager->m_MissionId = k.missionId;
        m_SceneManager->m_FieldIdx = k.fieldIdx;
        m_SceneManager->m_bField = k.bField;
        // Index -1 has no flag of its own: writing it would change the one just before TEKUTEKU_0.
        if (k.fieldIdx >= 0)
            Data().SetFlag(Flag(k.fieldIdx), k.bFound);
        // Emptied for each case, or the clear of mission 1 set in one case would carry over to
        // later ones.
        CGameManager::MissionScoreBoard().Init();
        if (k.bFirstCleared)
            CGameManager::MissionScoreBoard().SetMissionParam(2, 1, 5000, 0);
        // A fresh capture for each case, so that the message of an earlier index can't satisfy the
        // check.
        engine::LogCapture log;
        CItemTekuTekuInstance* t = Place();
        EXPECT_EQ(t != nullptr, k.bPlaced) << k.missionId << " field " << k.fieldIdx;
        if (k.fieldIdx == -1 || k.fieldIdx == 179)
        {
            EXPECT_TRUE(log.Contains("has no collectible flag")) << k.fieldIdx;
        }
        if (!t)
            continue;
        engine::GameObject* go = t->GetGameObject();
        EXPECT_EQ(go->GetName(), "tekutekuInstance");
        EXPECT_EQ(go->GetTransform().GetParent(), m_Hide->transform());
        EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(3, 1, 0));
        auto* sphere = go->GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->IsTrigger());
        EXPECT_FLOAT_EQ(sphere->GetRadius(), 1.0f);
        engine::GameObject::Destroy(go);
        Frame();
    }
    // Undoes the last case, which left the field flag off, and returns mission, field and found
    // flag to the values Place() needs to succeed.
    m_SceneManager->m_bField = true;
    m_SceneManager->m_MissionId = 100;
    m_SceneManager->m_FieldIdx = 4;
    Data().SetFlag(Flag(4), false);

    // Without the "tekuteku" object it joins the field; the hide effect only in a cleared game.
    engine::GameObject::Destroy(m_Hide);
    Frame();
    // Place() hangs its marker under m_Hide, so with the "tekuteku" object gone the markers now go
    // directly under the field.
    m_Hide = m_Field;
    CItemTekuTekuInstance* plain = Place();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTransform()->GetParent(), m_Field->transform());
    EXPECT_EQ(plain->m_Eft.Get(), nullptr);
    EXPECT_EQ(Effects(CEffectManager::TEKUTEKU_HIDE), 0);
    engine::GameObject::Destroy(plain->GetGameObject());
    Frame();
    Data().SetFlag(CGameFlags::eFLAG::CLEARSAVE, true);
    CItemTekuTekuInstance* shown = Place();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->m_Eft.Get(), nullptr);
    // As a child of the collectible, the effect follows its object.
    EXPECT_EQ(shown->m_Eft.Get()->GetTransform()->GetParent(), shown->GetTransform());
    EXPECT_EQ(Effects(CEffectManager::TEKUTEKU_HIDE), 1);
}

TEST_F(CollectibleTest, OnlyThePadCharacterTakesItAndTheTutorialShowsOnce)
{
    CChara* player = Player();
    CChara* squad = MakeEnemy(glm::vec3(3, 0, 0), 1);
    squad->m_ControlMode = CChara::AI;
    CItemTekuTekuInstance* t = Place();
    ASSERT_NE(t, nullptr);
    engine::WeakRef<CItemTekuTekuInstance> ref(t);

    t->OnTriggerStay(ColliderOf(squad));
    // A collider on an object with no character, standing for the wall.
    t->OnTriggerStay(m_Field->AddComponent<engine::BoxCollider>());
    CChara::OffControl();
    t->OnTriggerStay(ColliderOf(player));
    CChara::OnControl();
    Frame();
    ASSERT_NE(ref.Get(), nullptr) << "a companion, a wall and a player without pad control pass through";
    EXPECT_FALSE(Data().GetFlag(Flag(4)));

    t->OnTriggerStay(ColliderOf(player));
    // The object lives until the next frame, so a second contact can still reach it. One effect
    // and one pair of tutorial titles show that it was ignored.
    t->OnTriggerStay(ColliderOf(player)); // the same physics step: counted once
    EXPECT_TRUE(Data().GetFlag(Flag(4)));
    ASSERT_EQ(Effects(CEffectManager::TEKUTEKU), 1);
    // Entry 0 is the pickup effect: the game is not marked as cleared, so no hide effect was made
    // with the collectible.
    EXPECT_FLOAT_EQ(LiveComponents<CEffectInstance>(m_World)[0]->m_Time, 120.0f);
    EXPECT_EQ(m_SceneManager->m_TutorialList, (std::vector<CStringParam::eSTRING>{
                                                  CStringParam::TUTORIAL_TITLE_TEKUTEKU_1,
                                                  CStringParam::TUTORIAL_TITLE_TEKUTEKU_2}));
    EXPECT_TRUE(Data().GetFlag(CGameFlags::eFLAG::TUTORIAL_TEKUTEKU));
    EXPECT_FALSE(Data().GetFlag(CGameFlags::eFLAG::TEKUTEKU_COMP));
    Frame();
    EXPECT_EQ(ref.Get(), nullptr) << "found: it goes";
    EXPECT_EQ(Place(), nullptr) << "and never comes back to this field";

    // Another field means another flag, so a collectible can be placed again although field 4's is
    // found.
    m_SceneManager->m_FieldIdx = 5;
    CItemTekuTekuInstance* next = Place();
    ASSERT_NE(next, nullptr);
    next->OnTriggerStay(ColliderOf(player));
    EXPECT_EQ(m_SceneManager->m_TutorialList.size(), 2u) << "the tutorial once per saved game";
}

TEST_F(CollectibleTest, The123rdFindCompletesTheSetInTheSameContact)
{
    CChara* player = Player();
    // 122 found over the field indices, the fields without markers counted too.
    for (int i = 0; i < 122; ++i)
        Data().SetFlag(Flag(178 - i), true);
    // Marks the tutorial as seen, so that its titles don't join the completion title in the list
    // checked below.
    Data().SetFlag(CGameFlags::eFLAG::TUTORIAL_TEKUTEKU, true);
    // The loop set the flags 178 down to 57, so field 0 is still open and its find makes 122 + 1 =
    // 123.
    m_SceneManager->m_FieldIdx = 0;
    CItemTekuTekuInstance* t = Place();
    ASSERT_NE(t, nullptr);
    t->OnTriggerStay(ColliderOf(player));
    EXPECT_TRUE(Data().GetFlag(CGameFlags::eFLAG::TEKUTEKU_COMP));
    EXPECT_EQ(m_SceneManager->m_TutorialList,
              (std::vector<CStringParam::eSTRING>{CStringParam::TUTORIAL_TITLE_TEKUTEKU_COMP}));
    Frame();
    // A later find counts nothing again.
    m_SceneManager->m_FieldIdx = 1;
    t = Place();
    ASSERT_NE(t, nullptr);
    t->OnTriggerStay(ColliderOf(player));
    EXPECT_TRUE(Data().GetFlag(Flag(1)));
    // The 124th find sets its own flag but queues no second completion title.
    EXPECT_EQ(m_SceneManager->m_TutorialList.size(), 1u);
}
