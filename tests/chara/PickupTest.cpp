// Pickups: items, money and gas crystals made from the game's templates, flying to the player and
// giving what they carry.
#include "chara/CItemCharaTaker.h"
#include "chara/CharaFixture.h"

#include "core/CGameManager.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemGassCrystalRequest.h"
#include "mission/CItemInstance.h"
#include "mission/CItemManager.h"
#include "mission/CItemMoneyInstance.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CShaderManager.h"
#include "stage/RegisterStageComponents.h"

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
    PickupTest()
    {
        lib::libdef::m_bNextGetDeltaTimeCountNormal = true;
        engine::Random::Global().Seed(3);
        RegisterMissionComponents();
        RegisterStageComponents();
        engine::RegisterEffectComponents();
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
        m_Gm = engine::GameObject::Create("gm")->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
        m_Items = CItemManager::Instance();
        m_Field = engine::GameObject::Create("field");
        engine::GameObject::Create("crystal", m_Field->transform());
        m_SceneManager->m_bField = true;
    }
    ~PickupTest() override { lib::libdef::m_bNextGetDeltaTimeCountNormal = false; }

    // The pad-controlled character, its body a puppet with a hip node, standing at pos.
    CChara* Player(glm::vec3 pos = glm::vec3(0.0f))
    {
        CChara* p = MakeEnemy(pos, 0);
        p->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = p->GetGameObject()->GetComponent<CMotGfx2>();
        p->m_ControlMode = CChara::PAD;
        p->m_Step = CChara::eSTEP::MAIN;
        p->m_NodeHipIdx = p->Body()->GetNodeIndexFromName(CChara::NODE_HIP, 0);
        p->Param().m_Hp = 1000;
        p->m_Life = p->GetTotalHp();
        CChara::AddObjectList(p, CChara::eOBJTYPE::CHARA);
        p->Body()->UpdateMtx();
        return p;
    }

    template <class T>
    std::vector<T*> All() const
    {
        return LiveComponents<T>(m_World);
    }
    template <class T>
    T* One() const
    {
        const std::vector<T*> all = All<T>();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    }
    static std::string Parent(const engine::Component* c)
    {
        const engine::Transform* p = c->GetTransform()->GetParent();
        return p ? p->GetGameObject()->GetName() : "";
    }
    // Frames until ref is gone (or the limit), counting them.
    template <class T>
    int FramesUntilGone(T* c, int limit = 400)
    {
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
    CItemManager* m_Items = nullptr;
    engine::GameObject* m_Field = nullptr;
};
} // namespace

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
        EXPECT_EQ(go->GetComponent<engine::RigidBody>()->GetConstraints(),
                  unsigned(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION));
        EXPECT_EQ(go->GetComponent<engine::BoxCollider>()->GetSize(), glm::vec3(1.0f));
        engine::GameObject::Destroy(go);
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
    EXPECT_GT(coin->GetComponent<engine::RigidBody>()->GetVelocity().y, 3.9f) << "pops out";

    CRYSTAL* resting = CItemManager::CreateGrassCrystal(CItemManager::CAPA_B, glm::vec3(8, 1, 0), 3, false, 0.0f);
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->GetGameObject()->GetName(), "crystal_capa_b");
    EXPECT_EQ(Parent(resting), "crystal");
    EXPECT_EQ(resting->m_Status, CRYSTAL::eSTATUS_IDLE);
    EXPECT_EQ(resting->m_Idx, 3);
    CRYSTAL* flying = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(8, 1, 0), -1, true, 7.0f);
    EXPECT_EQ(Parent(flying), "ItemManager");
    EXPECT_EQ(flying->m_Status, CRYSTAL::eSTATUS_MOVE);
    EXPECT_FLOAT_EQ(flying->m_Spd, -0.4f);
    EXPECT_FLOAT_EQ(flying->m_Acc, 0.001f);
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
    EXPECT_EQ(FramesUntilGone(item, 700), 601) << "600 idle ticks, then gone on the next update";

    // Within 5 units of the player it flies at once, gaining 0.01 a tick up to 0.3.
    CChara* player = Player(glm::vec3(4.5f, 0, 0));
    CItemManager::Create(100, 2, glm::vec3(0, 0.6f, 0), false);
    item = One<CItemInstance>();
    Frame();
    EXPECT_EQ(item->m_Status, ITEM::eSTATUS_MOVE);
    EXPECT_EQ(Parent(item), "ItemManager");
    EXPECT_TRUE(item->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    std::vector<float> speeds;
    engine::WeakRef<CItemInstance> ref(item);
    while (ref.Get() && speeds.size() < 200)
    {
        speeds.push_back(item->m_Spd);
        Frame();
    }
    ASSERT_FALSE(ref.Get()) << "collected at the hip";
    EXPECT_NEAR(speeds[1], 0.01f, 1e-6f);
    EXPECT_NEAR(speeds[10], 0.10f, 1e-5f);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 2), 1);
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), 1);
    // The item tutorial is queued once per saved game.
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CGameFlags::eFLAG::TUTORIAL_ITEM));
    EXPECT_EQ(
        m_SceneManager->m_TutorialList,
        (std::vector<CStringParam::eSTRING>{CStringParam::TUTORIAL_TITLE_ITEM_1, CStringParam::TUTORIAL_TITLE_ITEM_2}));
    CItemManager::Create(100, 2, player->GetPos() + glm::vec3(1, 0, 0), false);
    Frame(30);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(100, 2), 2);
    EXPECT_EQ(m_SceneManager->m_TutorialList.size(), 2u);
}

TEST_F(PickupTest, AFlyingItemWithoutAPlayerFallsBackToTheGroundAndTheSwitchCallsInFarOnes)
{
    CChara* player = Player();
    CItemManager::Create(100, 0, glm::vec3(3, 2, 0), false);
    CItemInstance* item = One<CItemInstance>();
    Frame(3);
    ASSERT_EQ(item->m_Status, ITEM::eSTATUS_MOVE);
    const float idle = item->m_Time;
    CChara::RemoveObjectList(player);
    Frame();
    EXPECT_EQ(item->m_Status, ITEM::eSTATUS_IDLE);
    EXPECT_FALSE(item->GetComponent<engine::RigidBody>()->IsKinematic()) << "physics back on";
    EXPECT_TRUE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    Frame(2);
    EXPECT_FLOAT_EQ(item->m_Time, idle + 2.0f) << "the idle time goes on from where it stopped";

    // Mission clear: every pickup flies, however far; while the flow is held, nothing moves.
    CChara::AddObjectList(player, CChara::eOBJTYPE::CHARA);
    CItemManager::Create(100, 0, glm::vec3(60, 2, 0), false);
    CItemInstance* far = All<CItemInstance>().back();
    m_SceneManager->m_bField = false;
    CChara::OnAdsorbItem();
    Frame(5);
    EXPECT_EQ(far->m_Status, ITEM::eSTATUS_IDLE) << "frozen outside play";
    EXPECT_FLOAT_EQ(far->m_Time, 0.0f);
    m_SceneManager->m_bField = true;
    Frame();
    EXPECT_EQ(far->m_Status, ITEM::eSTATUS_MOVE);
    CChara::OffAdsorbItem();
    Frame(40);
    EXPECT_FLOAT_EQ(far->m_Spd, 0.3f) << "capped";
}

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
        player->m_AddLife = 0;
        player->m_AddSp = 0.0f;
        CItemManager::AddItem(k.item, 1, CItemCharaTaker::For(player));
        EXPECT_EQ(CGameManager::ItemData().GetItemNum(k.item, 1), k.inventory) << k.item;
        EXPECT_EQ(player->m_AddLife, k.life) << k.item;
        EXPECT_FLOAT_EQ(player->m_AddSp, static_cast<float>(k.sp)) << k.item;
    }
    CItemManager::AddItem(100, 0, nullptr); // nobody to give it to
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
    m_Gm->m_Tables.m_EquipParam.m_Param.push_back(getter);
    player->Param().m_Acces1.m_BaseEquipId = 15900;
    player->Param().m_Acces2.m_BaseEquipId = 15900;

    CItemManager::CreateMoney(55, glm::vec3(0.5f, 0.5f, 0), false, 0.0f);
    CItemMoneyInstance* coin = One<CItemMoneyInstance>();
    Frame(59);
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_IDLE) << "not in its first 60 idle ticks, player or not";
    Frame();
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_MOVE);
    FramesUntilGone(coin);
    EXPECT_EQ(CGameManager::GameData().GetMoeny(), 66);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CGameFlags::eFLAG::TUTORIAL_MONEY));

    // Money that flies at once keeps its physics through its delay.
    CItemManager::CreateMoney(10, glm::vec3(2, 1, 0), true, 30.0f);
    coin = One<CItemMoneyInstance>();
    EXPECT_EQ(coin->m_Status, ITEM::eSTATUS_MOVE);
    EXPECT_FALSE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    const glm::vec3 start = coin->GetTransform()->GetPosition();
    Frame(29);
    EXPECT_FALSE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(coin->m_Spd, 0.0f) << "no flight during the delay";
    EXPECT_NE(coin->GetTransform()->GetPosition(), start) << "but it falls";
    Frame();
    EXPECT_TRUE(coin->GetComponent<engine::RigidBody>()->IsKinematic());
    FramesUntilGone(coin);
    EXPECT_EQ(CGameManager::GameData().GetMoeny(), 66 + 12);
}

TEST_F(PickupTest, AGroundPickupSettlesOnTheFieldOrWhenItStopsFalling)
{
    Ground();
    CItemManager::Create(100, 0, glm::vec3(0, 3, 0), false);
    CItemInstance* item = One<CItemInstance>();
    int n = 0;
    while (!item->m_bHitGround && n < 300)
    {
        Frame();
        ++n;
    }
    ASSERT_TRUE(item->m_bHitGround);
    EXPECT_GE(n, 60) << "a touch counts from 60 ticks on";
    EXPECT_TRUE(item->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_NEAR(item->GetTransform()->GetPosition().y, 0.5f, 0.05f) << "resting on the ground";
}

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
        m_SceneManager->m_MissionId = k.missionId;
        CChara* player = Player();
        CChara::OnControl();
        const glm::vec3 hip = CItemCharaTaker::For(player)->HipPos();
        CRYSTAL* c = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, hip + glm::vec3(0.3f, 0, 0), 5, true, 0);
        std::vector<float> dist;
        while (c->m_Status == CRYSTAL::eSTATUS_MOVE && dist.size() < 300)
        {
            Frame();
            dist.push_back(glm::length(c->GetTransform()->GetPosition() - hip));
        }
        ASSERT_EQ(c->m_Status, CRYSTAL::eSTATUS_EXIT) << k.missionId;
        EXPECT_NEAR(dist[0], 0.3f + 0.398f, 1e-4f) << "away at first: -0.4 plus the grown acceleration";
        EXPECT_GT(dist[5], dist[0]);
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
        EXPECT_GE(exit, 12);
        EXPECT_LE(exit, 13);
        m_SceneManager->ClearGetGassCrystalList();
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
    bound->SetUniqueId(player->m_UniqueId, 3);
    for (int i = 0; i < 300 && (plain->m_Status == CRYSTAL::eSTATUS_MOVE || bound->m_Status == CRYSTAL::eSTATUS_MOVE);
         ++i)
        Frame();
    EXPECT_EQ(player->m_AddLife, total / 10 + 3);
    EXPECT_EQ(player->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL) << "the red flash";
    EXPECT_TRUE(m_SceneManager->m_GetFieldGassCrystalList.empty()) << "dropped crystals record nothing";

    // Bound to a character that has gone: it goes without effect; unbound ones wait on the ground.
    player->m_AddLife = 0;
    CRYSTAL* orphan = CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, glm::vec3(2, 1, 0), -1, true, 0);
    orphan->SetUniqueId(9999, 50);
    CRYSTAL* waiting = CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, glm::vec3(2, 1, 0), -1, true, 0);
    CChara::RemoveObjectList(player);
    EXPECT_EQ(FramesUntilGone(orphan, 5), 1);
    EXPECT_EQ(waiting->m_Status, CRYSTAL::eSTATUS_IDLE);
    EXPECT_EQ(player->m_AddLife, 0);
}

TEST(PickupCrystal, ATargetedLifeCrystalReportsAtLeastOnePercent)
{
    struct Case
    {
        int recover, total, percent;
    };
    for (const Case k : {Case{3, 1000, 1}, Case{250, 1000, 25}, Case{999, 1000, 99}, Case{7, 0, 1}, Case{7, -5, 1}})
        EXPECT_EQ(CRYSTAL::CalcRecoverPercent(k.recover, k.total), k.percent) << k.recover << " of " << k.total;
}

TEST_F(PickupTest, ABigCrystalBurstsIntoTenSmallOnesAndIsRecordedAtOnce)
{
    CChara* player = Player();
    const glm::vec3 at = CItemCharaTaker::For(player)->HipPos() + glm::vec3(1.2f, 0, 0);
    CRYSTAL* big = CItemManager::CreateGrassCrystal(CItemManager::CAPA_B, at, 4, false, 0);
    Frame();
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
        EXPECT_EQ(c->m_Idx, -1);
        EXPECT_FLOAT_EQ(c->m_Time, 10.0f);
        const glm::vec3 d = c->GetTransform()->GetPosition() - at;
        EXPECT_LE(std::abs(d.x), 1.0f);
        EXPECT_LE(std::abs(d.y), 1.0f);
    }
    const glm::vec3 before = small[0]->GetTransform()->GetPosition();
    Frame(10);
    EXPECT_EQ(small[0]->GetTransform()->GetPosition(), before) << "they wait 10 ticks";
    Frame();
    EXPECT_NE(small[0]->GetTransform()->GetPosition(), before);
    // The big one goes once its burst has played out.
    EXPECT_LT(FramesUntilGone(big, 120), 60);
}

TEST_F(PickupTest, FieldMarkersPlaceRestingCrystalsOncePerPlayThrough)
{
    auto marker = [&](int size, std::vector<int> missions) {
        engine::GameObject* go = engine::GameObject::Create("marker", m_Field->transform());
        go->GetTransform().SetPosition(glm::vec3(10.0f + static_cast<float>(size), 1, 0));
        std::string error;
        auto r = CItemGassCrystalRequest::FromSceneFields({{"m_Size", size}, {"m_MissionIdList", missions}}, error);
        EXPECT_NE(r, nullptr) << error;
        go->AddComponent(std::move(r));
    };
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
    for (CRYSTAL* c : All<CRYSTAL>())
        engine::GameObject::Destroy(c->GetGameObject());
    Frame();
    EXPECT_EQ(place(), (std::vector<std::pair<int, int>>{{CItemManager::LIFE_S, 2}}));
    // The mission's end clears the record: the crystal is there again.
    CSceneManager::TermScene();
    // The mission's end frees its field with the markers; the next mission brings a field of its own.
    m_Field = engine::GameObject::Create("field");
    engine::GameObject::Create("crystal", m_Field->transform());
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
    EXPECT_EQ(All<CRYSTAL>().size(), 2u);
    EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("field/marker"), nullptr);
    EXPECT_EQ(All<CRYSTAL>().size(), 3u);

    std::string error;
    EXPECT_EQ(CItemGassCrystalRequest::FromSceneFields({{"m_Size", 3}}, error), nullptr);
    EXPECT_NE(error.find("m_Size"), std::string::npos);
}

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

    CItemManager::FieldChange(CItemManager::INIT_0, glm::vec3(5, -1, 0));
    EXPECT_EQ(flying->GetTransform()->GetPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(One<CItemMoneyInstance>()->GetTransform()->GetPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(resting->GetTransform()->GetPosition(), glm::vec3(0, 1, 0)) << "pickups of the field stay with it";
    EXPECT_FLOAT_EQ(trail->m_Time, 0.0f);
    CItemManager::FieldChange(CItemManager::INIT_1, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(trail->m_Time, 1.0f);

    CSceneManager::TermScene();
    Frame();
    EXPECT_TRUE(All<CRYSTAL>().empty()) << "the resting one goes with its field";
    EXPECT_TRUE(All<CItemMoneyInstance>().empty());
    (void)resting;
}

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
