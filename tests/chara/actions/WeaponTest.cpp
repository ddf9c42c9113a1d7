/*
 * Checks weapons at two levels: bare models set up by hand over rows written in the test, then the
 * weapons a loaded player carries, reached through the character's forwarding calls. A row and a
 * model are tied by sharing a name, so the row has to be in the tables before Setup or SetupBullet
 * looks for it. Magazine results land in the character's arrays for that hand, indexed by slot,
 * and are read back from there. The chain test also runs frames, because its cubes are let go and
 * settle only as ticks pass.
 */
#include "CharaActFixture.h"

#include "chara/actions/CWeapon.h"
#include "engine/base/Log.h"
#include "engine/physics/RigidBody.h"
#include "mission/CField.h"

#include <string>

namespace
{
using HAND = CChara::eWEAPONHANDTYPE;
using MT = CChara::eMOTGFXTYPE;
using MOT = CWeapon::eMOTIONTYPE;
using WT = CEquipParamData::eWEAPONTYPE;

// Adds builders for rows, models, a learned skill and a field to the character fixture. They write
// to the fixture's shared tables and scene, so a test calls them before the setup that reads those
// values.
class WeaponTest : public CharaActTest
{
protected:
    // An equipment row named code, added to the tables.
    CEquipParamData& Row(const std::string& code, int id, int type, WT kind, int bullets = 0, int reload = 0)
    {
        // The reload ticks go into m_CollTime, which SetupBullet later hands to the character as
        // its maximum: 90 here is read back as 90.0.
        CEquipParamData row;
        row.m_Id = id;
        row.m_Code = code;
        row.m_Type = type;
        row.m_WeaponType = static_cast<int>(kind);
        row.m_BulletNum = bullets;
        row.m_CollTime = reload;
        return m_Game.m_Tables.m_EquipParam.m_Param.emplace_back(row);
    }
    // A weapon model named code whose puppet has the root node "grip" and the chain nodes
    // "chain_0" and links 1 .. links-1 after it (links 0: no chain nodes at all).
    template <class T = CWeapon>
    T* Model(const std::string& code, int links)
    {
        // The grip is written first, so it is node 0 and chain_0, when there is one, is node 1.
        // The draw callback check depends on that order.
        std::string nodes = R"({"type": "NULL", "name": "grip", "param": {"pos": [0, 0, 0]}})";
        for (int i = 0; i < links; ++i)
        {
            const std::string name = i == 0 ? "chain_0" : "chain_0_" + std::to_string(i);
            // Each link hangs from the one before it. With links = 3 the parents are grip for
            // chain_0, chain_0 for chain_0_1, and chain_0_1 for chain_0_2.
            const std::string parent = i == 0 ? "grip" : (i == 1 ? "chain_0" : "chain_0_" + std::to_string(i - 1));
            nodes += R"(, {"type": "NULL", "name": ")" + name + R"(", "parentName": ")" + parent +
                     R"(", "param": {"pos": [0, 10, 0]}})";
        }
        std::string error;
        auto data = CMotGfxData::FromJson(code, R"({"form": "runtime", "nodes": [)" + nodes + "]}", &error);
        EXPECT_TRUE(data) << error;
        engine::GameObject* go = engine::GameObject::Create(code);
        // The puppet is on the object before the weapon joins it. Setup is left to the caller, so
        // a test can still change the weapon's fields first.
        go->AddComponent<CMotGfx2>(data);
        return go->AddComponent<T>();
    }
    // Learns LCHARGE at that level for c.
    void LearnLCharge(CChara& c, int level)
    {
        CSkillParamData s;
        // The skill table is replaced by this one row. The flag set below is number 0, the row's
        // place in the table, and not its m_Id of 1.
        s.m_Id = 1;
        s.m_ParentIdx = -1;
        s.m_Type = CSkillParamData::LCHARGE;
        s.m_TypeParam = level;
        m_Game.m_Tables.m_SkillParam.m_Param = {s};
        m_Game.m_Skill[0]._SetFlag(0, true);
        c.m_SkillData = &m_Game.m_Skill[0];
    }
    void Field(glm::vec3 wind)
    {
        // The object created below has to carry the same name as m_FieldName, and the flag marks
        // the scene as having a field.
        m_SceneManager->m_bField = true;
        m_SceneManager->m_FieldName = "field";
        engine::GameObject::Create("field")->AddComponent<CField>()->m_WindVector = wind;
    }
    static engine::RigidBody* Rigid(engine::Transform* t)
    {
        // Gives null for an object without a rigid body. The callers use the result unchecked, so
        // they pass cubes already found to exist.
        return t->GetGameObject()->GetComponent<engine::RigidBody>();
    }
    // Reads chain 0 only, and idx must stay within 0 to 8, since GetChainNodeName gives null from
    // 9 on.
    static glm::vec3 NodePos(const CWeapon& w, int idx) { return w.GetNodePos(w.GetChainNodeName(0, idx)); }
};
} // namespace

// The chain is counted from "chain_0_1" on; a lone root is no chain; nine nodes fill the table.
TEST_F(WeaponTest, SetupTakesTheKindFromTheRowNamedLikeTheModelAndCountsTheChain)
{
    // One row serves all four models below, because they share its name.
    Row("wpn_chain", 99001, CEquipParamData::SWORD, WT::KATANA);
    struct Case
    {
        int links;
        int chainNum;
    };
    // The count includes the root once a link follows it: chain_0, chain_0_1 and chain_0_2 give 3,
    // while chain_0 alone gives 0 and not 1.
    for (const Case k : {Case{3, 3}, Case{1, 0}, Case{0, 0}, Case{9, 9}})
    {
        CWeapon* w = Model("wpn_chain", k.links);
        w->Setup(0, HAND::NONE, nullptr);
        EXPECT_EQ(w->m_WeaponType, static_cast<int>(WT::KATANA)) << k.links;
        EXPECT_EQ(w->m_ChainNum, k.chainNum) << k.links << " nodes";
        const CMotGfx2* mg = w->MotGfx();
        EXPECT_EQ(mg->m_NodeUserDrawCallback.empty(), k.chainNum == 0) << "the root draws the strip";
        if (k.chainNum > 0)
        {
            EXPECT_TRUE(mg->m_NodeUserDrawCallback[1]) << "on chain_0, the node after the grip";
        }
        // The next case creates an object of the same name, so this one is removed first.
        engine::GameObject::Destroy(w->GetGameObject());
    }

    CWeapon* none = Model("wpn_norow", 3);
    // A value set beforehand shows that Setup leaves the kind alone when the lookup finds nothing.
    // The chain is still counted, since that comes from the model's nodes.
    none->m_WeaponType = 7;
    none->Setup(0, HAND::NONE, nullptr);
    EXPECT_EQ(none->m_WeaponType, 7) << "no row: the kind is kept";
    EXPECT_EQ(none->m_ChainNum, 3);

    // Link 0 has no link number in its node name, while later links append theirs. The names form
    // a table of three chains by nine links, and an index outside it, negative ones included,
    // gives null.
    EXPECT_STREQ(none->GetChainNodeName(0, 0), "chain_0");
    EXPECT_STREQ(none->GetChainNodeName(1, 8), "chain_1_8");
    EXPECT_STREQ(none->GetChainCubeName(2, 3), "chainCube_2_3");
    EXPECT_EQ(none->GetChainNodeName(0, 9), nullptr);
    EXPECT_EQ(none->GetChainNodeName(3, 0), nullptr);
    EXPECT_EQ(none->GetChainCubeName(-1, 0), nullptr);
}

TEST_F(WeaponTest, TheMagazineComesFromTheRowWithTwoPerLongSwordChargeLevel)
{
    CChara* c = MakeEnemy();
    // The skill has to be learned before SetupBullet, which works the charge level into the size
    // it stores.
    LearnLCharge(*c, 2);
    Row("wpn_long", 99002, CEquipParamData::LONGSWORD, WT::ATKUP, 3, 90);
    Row("wpn_gun", 99003, CEquipParamData::GUN, WT::BULLET, 3, 90);
    CWeapon* longsword = Model("wpn_long", 0);
    CWeapon* gun = Model("wpn_gun", 0);

    // The fourth argument says whether the slot is current and so stores the maximum bullets and
    // reload time; the fifth fills the magazine. The calls below try them together and then one at
    // a time.
    longsword->SetupBullet(1, HAND::RIGHT, c, true, true);
    EXPECT_EQ(c->m_RWeaponBulletMax[1], 7) << "3 + 2 x 2";
    EXPECT_EQ(c->m_RWeaponBulletNum[1], 7);
    EXPECT_FLOAT_EQ(c->m_RWeaponCollTimeMax[1], 90.0f);
    gun->SetupBullet(1, HAND::LEFT, c, false, true);
    EXPECT_EQ(c->m_LWeaponBulletNum[1], 3) << "the skill is the long sword's";
    EXPECT_EQ(c->m_LWeaponBulletMax[1], 0) << "full, but sized only when its slot is current";

    // Both values differ from a full, ready magazine, so an unwanted refill in the next call would
    // show.
    c->m_RWeaponBulletNum[1] = 1;
    c->m_RWeaponCollTime[1] = 40.0f;
    longsword->SetupBullet(1, HAND::RIGHT, c, true, false);
    EXPECT_EQ(c->m_RWeaponBulletNum[1], 1) << "the size anew, the bullets kept";
    EXPECT_FLOAT_EQ(c->m_RWeaponCollTime[1], 40.0f);

    const auto before = std::tuple(c->m_LWeaponBulletNum, c->m_LWeaponBulletMax, c->m_RWeaponBulletNum,
                                   c->m_RWeaponBulletMax, c->m_RWeaponCollTimeMax);
    longsword->SetupBullet(0, HAND::NONE, c, true, true);
    EXPECT_EQ(before, std::tuple(c->m_LWeaponBulletNum, c->m_LWeaponBulletMax, c->m_RWeaponBulletNum,
                                 c->m_RWeaponBulletMax, c->m_RWeaponCollTimeMax))
        << "hand NONE changes nothing";

    // The character still has the charge skill at level 2, but without a row nothing is added and
    // the size stays 0.
    CWeapon* stray = Model("wpn_norow", 0);
    stray->SetupBullet(0, HAND::LEFT, c, true, true);
    EXPECT_EQ(c->m_LWeaponBulletMax[0], 0) << "no row: an empty magazine";
    EXPECT_EQ(c->m_LWeaponBulletNum[0], 0);
}

TEST_F(WeaponTest, AMissingNodeIsLoggedAndGivesTheWeaponsPosition)
{
    CWeapon* w = Model("wpn_chain", 2);
    // A position away from the origin tells the weapon's own place apart from a plain zero vector.
    w->GetTransform()->SetPosition(glm::vec3(3, 4, 0));
    // The capture has to exist before the call whose message it should catch.
    engine::LogCapture log;
    EXPECT_EQ(w->GetNodePos("muzzle"), glm::vec3(3, 4, 0));
    EXPECT_TRUE(log.Contains("GetNodePos:muzzle Not Found"));
}

// Each gun kind's motion type and fire and end ticks; a kind outside the guns is a plain gun.
TEST_F(WeaponTest, GunsTakeTheirMotionTypeAndTicksFromTheirKind)
{
    CWeaponGun* gun = Model<CWeaponGun>("wpn_gun", 0);
    struct Case
    {
        WT kind;
        MOT motion;
        float start, end;
    };
    for (const Case k : {Case{WT::GRAZE, MOT::NORMAL, 3, 14}, Case{WT::BULLET, MOT::BULLET, 3, 14},
                         Case{WT::EXPLOSION, MOT::NONEDIR, 3, 42}, Case{WT::RAY, MOT::BULLET, 3, 26},
                         Case{WT::SNIPE, MOT::SNIPE, 34, 54}, Case{WT::HISNIPE, MOT::SNIPE, 34, 54},
                         Case{WT::RAPID, MOT::GUNRAPID, 3, 14}, Case{WT::RICOCHET, MOT::NONEDIR, 3, 26},
                         Case{WT::CHARGERAY, MOT::BULLET, 3, 26}, Case{WT::SWORD, MOT::PILE, 10, 13},
                         Case{WT::INDUCTORMECH, MOT::BULLET, 3, 26}, Case{WT::INDUCTORRAY, MOT::NORMAL, 3, 14},
                         Case{WT::NONE, MOT::NORMAL, 3, 14}, Case{WT::GLADIUS, MOT::NORMAL, 3, 14}})
    {
        // The kind is written straight into the field, with no row or Setup, because the three
        // getters work from its current value. They are also called with a null character, so for
        // these kinds they must not need one.
        gun->m_WeaponType = static_cast<int>(k.kind);
        EXPECT_EQ(gun->GetMotionType(), k.motion) << static_cast<int>(k.kind);
        EXPECT_FLOAT_EQ(gun->AttackStartTime(nullptr, HAND::LEFT), k.start) << static_cast<int>(k.kind);
        EXPECT_FLOAT_EQ(gun->AttackEndTime(nullptr, HAND::LEFT), k.end) << static_cast<int>(k.kind);
    }
}

// The player's slot 0: gun 10600 (graze) left, the gladius right. The core finds each by hand and
// slot, forwards to it, and answers the "no weapon" value for an empty hand.
TEST_F(WeaponTest, TheCoreForwardsToTheWeaponOfTheHandInTheCurrentSlot)
{
    CChara_Human001* c = Player();
    CWeapon* sword = c->GetWeapon(HAND::RIGHT);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetGameObject()->GetName(), "sword_10000");
    EXPECT_EQ(sword->m_WeaponType, static_cast<int>(WT::GLADIUS));
    EXPECT_EQ(c->GetWeaponGun(HAND::RIGHT), nullptr) << "a sword is no gun";
    CWeaponGun* gun = c->GetWeaponGun(HAND::LEFT);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_WeaponType, static_cast<int>(WT::GRAZE));
    EXPECT_EQ(c->m_LWeaponBulletMax[0], 12) << "set up from its row at load";
    EXPECT_EQ(c->m_LWeaponBulletNum[0], 12);
    EXPECT_FLOAT_EQ(c->m_LWeaponCollTimeMax[0], 90.0f);
    EXPECT_FLOAT_EQ(c->GetWeaponGunAttackStartTime(HAND::LEFT), 3.0f);
    EXPECT_FLOAT_EQ(c->GetWeaponGunAttackEndTime(HAND::LEFT), 14.0f);
    EXPECT_FLOAT_EQ(c->GetWeaponGunAttackEndTime(HAND::RIGHT), 0.0f) << "no gun in that hand";
    // Both hands answer true, the right because it holds no gun and the left from the gun itself,
    // so the result alone does not tell whether a gun was there.
    EXPECT_TRUE(c->ChargeFireWeaponGun(HAND::RIGHT, glm::vec3(0.0f)));
    EXPECT_TRUE(c->ChargeFireWeaponGun(HAND::LEFT, glm::vec3(0.0f)));
    EXPECT_TRUE(c->FireWeapon(HAND::RIGHT, glm::vec3(0.0f), 0));
    const glm::vec3 root = c->GetWeaponNodePos(HAND::RIGHT, "chain_0");
    EXPECT_EQ(root, sword->GetNodePos("chain_0"));
    EXPECT_NE(root, sword->GetTransform()->GetPosition()) << "a node of the model, not the object";

    // This enemy carries no weapon. Firing then answers true, while times, motion type, power rate
    // and node position all answer zero.
    CChara* e = MakeEnemy(glm::vec3(5, 0, 0));
    EXPECT_EQ(e->GetWeapon(HAND::LEFT), nullptr);
    EXPECT_EQ(c->GetWeapon(HAND::NONE), nullptr);
    EXPECT_TRUE(e->FireWeapon(HAND::LEFT, glm::vec3(0.0f), 0));
    EXPECT_TRUE(e->ChargeFireWeaponGun(HAND::LEFT, glm::vec3(0.0f)));
    EXPECT_FLOAT_EQ(e->GetWeaponGunAttackStartTime(HAND::LEFT), 0.0f);
    EXPECT_EQ(e->GetWeaponMotionType(HAND::LEFT), 0);
    EXPECT_FLOAT_EQ(e->WeaponCalcAddAtkPowRate(HAND::LEFT, c), 0.0f);
    EXPECT_EQ(e->GetWeaponNodePos(HAND::RIGHT, "chain_0"), glm::vec3(0.0f));
}

// The gladius's tassel: held at the weapon from a placement until the next late frame, then
// hanging from its root node under gravity alone in a field without wind, its nodes drawn where
// the cubes are.
TEST_F(WeaponTest, TheChainIsHeldAfterAPlacementThenHangsFromItsRoot)
{
    // The wind is zero so that the links can be expected straight below the root further down.
    Field(glm::vec3(0.0f));
    CChara_Human001* c = Player();
    CWeapon* sword = c->GetWeapon(HAND::RIGHT);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->m_ChainNum, 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(sword->FindChainCube(i), nullptr) << i;

    c->SetPosHelper(glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(c->m_OldPos, glm::vec3(4.0f, 0.0f, 0.0f));
    // Read after the placement, since the weapon moves with the character and the cubes are
    // compared with its new position.
    const glm::vec3 at = sword->GetTransform()->GetPosition();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sword->FindChainCube(i)->GetPosition(), at) << i;
        // A kinematic body is not moved by gravity or joints, which is what holds the cubes in
        // place.
        EXPECT_TRUE(Rigid(sword->FindChainCube(i))->IsKinematic()) << i;
    }
    Frame();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Rigid(sword->FindChainCube(i))->IsKinematic()) << "let go at the late frame " << i;

    // Gives the swing time to die down, because the checks below expect a chain at rest.
    Frame(240);
    engine::Transform* rootCube = sword->FindChainCube(0);
    EXPECT_LT(glm::distance(rootCube->GetPosition(), NodePos(*sword, 0)), 0.02f) << "the root on its node";
    // The links are 16 model units apart, and the base scale turns that into world units.
    const float link = 16.0f * CMotGfx2::ms_BaseScale;
    // Holds the cube one link higher. It starts at the root and moves down after each pass, so
    // every distance is between neighbours.
    glm::vec3 above = rootCube->GetPosition();
    for (int i = 1; i < 3; ++i)
    {
        const glm::vec3 p = sword->FindChainCube(i)->GetPosition();
        EXPECT_NEAR(glm::distance(p, above), link, 0.02f) << i;
        EXPECT_LT(p.y, above.y) << i;
        EXPECT_NEAR(p.x, above.x, 0.02f) << "no wind: straight down " << i;
        // Much tighter than the 0.02 allowed for the joints, because the node is placed from the
        // cube and not simulated.
        EXPECT_LT(glm::distance(NodePos(*sword, i), p), 1e-5f) << "the node follows its cube " << i;
        above = p;
    }

    // A landing's settling moves the cubes back by its offset, so they keep their places.
    const glm::vec3 tip = sword->FindChainCube(2)->GetPosition();
    // No frame runs between this call and the check, so the cubes must shift within the call
    // itself.
    c->AddPhysicsPos(glm::vec3(0.0f, -0.25f, 0.0f));
    EXPECT_FLOAT_EQ(sword->FindChainCube(2)->GetPosition().y, tip.y - 0.25f);
}

// Slot 1 holds gun 10601 left and nothing right. Its gun loads full but unsized; the change of slot
// sizes it without refilling, and the empty right hand gets an empty magazine.
TEST_F(WeaponTest, ASlotChangeSizesTheNewSlotWithoutRefilling)
{
    // The slot is filled before Player() loads the character, because the puppets and the first
    // magazine fill come from that load.
    m_Game.m_Tables.m_EquipParam.Get(10601).SetupEquipData(m_Game.m_Chara.m_WeaponL[1]);
    CChara_Human001* c = Player();
    ASSERT_NE(c->MotGfx(MT::WEAPON_L2), nullptr);
    EXPECT_EQ(c->MotGfx(MT::WEAPON_R2), nullptr);
    EXPECT_EQ(c->m_LWeaponBulletNum[1], 8);
    EXPECT_EQ(c->m_LWeaponBulletMax[1], 0);
    // Two bullets out of 8 would reveal a refill, and the right hand's 5 and 30 are leftovers that
    // the slot change has to clear to 0.
    c->m_LWeaponBulletNum[1] = 2;
    c->m_RWeaponBulletMax[1] = 5;
    c->m_RWeaponCollTimeMax[1] = 30.0f;

    c->ChangeWeaponSlot(1);
    // The same call that gave slot 0's gun before now has to give the one on the second left-hand
    // puppet.
    EXPECT_EQ(c->GetWeaponGun(HAND::LEFT), c->MotGfx(MT::WEAPON_L2)->GetComponent<CWeaponGun>());
    EXPECT_EQ(c->GetWeaponMotionType(HAND::LEFT), static_cast<int>(MOT::BULLET)) << "gun 10601 is a BULLET kind";
    EXPECT_EQ(c->m_LWeaponBulletMax[1], 8);
    EXPECT_FLOAT_EQ(c->m_LWeaponCollTimeMax[1], 120.0f);
    EXPECT_EQ(c->m_LWeaponBulletNum[1], 2) << "not refilled";
    EXPECT_EQ(c->m_RWeaponBulletMax[1], 0) << "no right-hand puppet: no magazine";
    EXPECT_FLOAT_EQ(c->m_RWeaponCollTimeMax[1], 0.0f);
    EXPECT_EQ(c->GetWeapon(HAND::RIGHT), nullptr);
}
