/*
 * Checks what a character asks of the camera, the effect manager, the sound manager and the saved
 * game: howls, ground breaks, tutorial triggers, weapon reloads and learned skills. The fixture
 * sets up the camera, effects and sound for each test, which then calls a character method and
 * reads the traces it left: effect instances found as children of the effect manager, and play
 * counts from the sound manager. Sound checks compare with a count taken beforehand or with an
 * expected total.
 */
#include "CharaFixture.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/render/RenderComponents.h"
#include "stage/CCamera.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
using SID = CSoundManager::eID;

// An enemy with its body puppet, the game camera, the effect manager with the howl, status-up and
// ground-break templates, and the sound manager with the built-in table.
class CharaServiceTest : public CharaTest
{
protected:
    CharaServiceTest()
    {
        engine::RegisterRenderComponents();
        RegisterEffectGameComponents();
        m_Camera = engine::GameObject::Create("camera")->AddComponent<CCamera>();
        std::string error;
        auto eft = CEffectManager::FromSceneFields(nlohmann::json{{"m_Template",
                                                                   {{"20", "effects/howling"},
                                                                    {"41", "effects/statusup"},
                                                                    {"49", "effects/ground_break"},
                                                                    {"68", "effects/statusup"}}}},
                                                   error);
        // gtest's ASSERT macros contain a return statement that a constructor cannot hold, so the
        // checks here use EXPECT and carry on after a failure.
        EXPECT_NE(eft, nullptr) << error;
        m_Effects = engine::GameObject::Create("effectmanager");
        m_Effects->AddComponent(std::move(eft));
        EXPECT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        auto snd = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        EXPECT_NE(snd, nullptr) << error;
        engine::GameObject::Create("snd_manager")->AddComponent(std::move(snd));
    }
    // The live effect instances of an id, under the manager.
    std::vector<CEffectInstance*> Effects(int id) const
    {
        // Howls are linked to a node by character id and node name, yet their objects stay direct
        // children of the manager, which is why this search finds them.
        std::vector<CEffectInstance*> out;
        for (engine::Transform* t : m_Effects->GetTransform().GetChildren())
            if (auto* e = t->GetGameObject()->GetComponent<CEffectInstance>(); e && e->m_Id == id)
                out.push_back(e);
        return out;
    }
    static int Heard(SID id) { return CSoundManager::GetPlaySENumFromId(id); }

    CCamera* m_Camera = nullptr;
    engine::GameObject* m_Effects = nullptr;
};
} // namespace

// A howl shakes the camera and shows the howl on the node with the offset; voice -1 is silent.
TEST_F(CharaServiceTest, AHowlShakesShowsItsEffectOnTheNodeAndSoundsOnlyAGivenVoice)
{
    CChara* e = MakeEnemy(glm::vec3(1, 0, 0));
    Frame();
    const int slash = Heard(SID::SLASH1);
    e->EFT_Howling("head", glm::vec3(0.0f, 0.5f, 0.0f), -1);
    EXPECT_TRUE(m_Camera->m_Shake.IsShake());
    EXPECT_FLOAT_EQ(m_Camera->m_Shake.m_Time, 60.0f) << "the large shake";
    const auto howls = Effects(CEffectManager::HOWLING);
    ASSERT_EQ(howls.size(), 1u);
    EXPECT_EQ(howls[0]->m_CharaUniqueId, e->m_UniqueId);
    EXPECT_EQ(howls[0]->m_LinkNodeName, std::optional<std::string>("head"));
    EXPECT_EQ(howls[0]->m_LinkOffsetPos, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(howls[0]->m_LinkOffsetRot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Heard(SID::SLASH1), slash) << "voice -1 plays nothing";

    e->EFT_Howling("head", glm::vec3(0.0f), static_cast<int>(SID::SLASH1));
    EXPECT_EQ(Heard(SID::SLASH1), slash + 1);
    e->m_bBack = true;
    e->EFT_Howling2("head", glm::vec3(0.0f), static_cast<int>(SID::SLASH1));
    EXPECT_EQ(Heard(SID::SLASH1), slash + 2) << "the node's voice plays even from the background lane";
    // Each howl made its own instance, the silent one included, and all three are still alive.
    EXPECT_EQ(Effects(CEffectManager::HOWLING).size(), 3u);
}

// Under roll 180 the ground is the ceiling; its straight-down normal gives a roll of 180 degrees
// about z (a turn of up onto that normal would flip about x and mirror the effect).
TEST_F(CharaServiceTest, AGroundBreakOnACeilingIsRolledHalfATurn)
{
    engine::GameObject* ceiling = engine::GameObject::Create("ceiling");
    ceiling->SetLayer(8);
    // Centre 3.5 and height 1 put the underside at y = 3, the face the effect must land on when
    // the character's down points up.
    ceiling->GetTransform().SetPosition(glm::vec3(0, 3.5f, 0));
    ceiling->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 8));
    Ground();
    CChara* e = MakeEnemy(glm::vec3(0, 1, 0));
    Frame();

    e->m_RollZ = 180.0f;
    // The search starts at y = 1 between floor and ceiling, so the roll alone decides which is
    // hit: y = 3 at 180 degrees, y = 0 without roll.
    CEffectInstance* up = e->EFT_GroundBreak(glm::vec3(0, 1, 0), false);
    ASSERT_NE(up, nullptr);
    const engine::Transform& t = up->GetGameObject()->GetTransform();
    EXPECT_NEAR(t.GetPosition().y, 3.0f, 1e-4f) << "on the ceiling's face";
    const glm::quat r = t.GetRotation();
    // Checking up alone would not tell the two half turns apart, since both send it down. A turn
    // about z sends x to -x and keeps z; one about x would do the reverse.
    EXPECT_LT(glm::distance(r * glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)), 1e-5f);
    EXPECT_LT(glm::distance(r * glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)), 1e-5f) << "about z, not x";
    EXPECT_LT(glm::distance(r * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1e-5f);

    e->m_RollZ = 0.0f;
    CEffectInstance* down = e->EFT_GroundBreak(glm::vec3(0, 1, 0), false);
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(down->GetGameObject()->GetTransform().GetPosition().y, 0.0f, 1e-4f) << "on the floor";
    EXPECT_LT(
        glm::distance(down->GetGameObject()->GetTransform().GetRotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)),
        1e-5f);
}

// The triggers fire once per saved game; a player who cleared mission 1 has the tutorials of that
// trigger marked as seen first.
TEST_F(CharaServiceTest, ATutorialTriggerFiresOnceAndMarksItsHintsSeenForAnExperiencedPlayer)
{
    engine::GameObject::Create("gm")->AddComponent<CGameManager>()->SetEnabled(false);
    auto& rows = CGameManager::TutorialParam().m_Param;
    // Row i has its seen flag at 700 + i. Rows 0 and 2 carry 759 and belong to
    // CheckTutorialOffset, row 1 carries 760 and belongs to CheckTutorialNOffset, so marking the
    // first group must leave a gap at 701.
    rows.assign(3, CTutorialParamData());
    rows[0].m_Flag = 759;
    rows[1].m_Flag = 760;
    rows[2].m_Flag = 759;
    CGameData& game = CGameManager::GameData();
    CChara* e = MakeEnemy();

    e->CheckTutorialNOffset();
    EXPECT_TRUE(game.GetFlag(CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_10));
    EXPECT_FALSE(game.GetFlag(701)) << "a new player still sees it";

    // From here the player counts as experienced, but the trigger fired above stays spent: flag
    // 701 of its row remains clear through both calls that follow.
    CGameManager::MissionScoreBoard().SetMissionParam(0, 1, 100, 0);
    ASSERT_TRUE(CGameManager::MissionScoreBoard().IsMissionClear(1));
    e->CheckTutorialNOffset();
    EXPECT_FALSE(game.GetFlag(701)) << "once set, the trigger does nothing";
    e->CheckTutorialOffset();
    EXPECT_TRUE(game.GetFlag(CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_9));
    EXPECT_TRUE(game.GetFlag(700));
    EXPECT_TRUE(game.GetFlag(702));
    EXPECT_FALSE(game.GetFlag(701)) << "only the rows of that trigger";
}

// A long sword of the power-up kinds shows the status-up on "body" with its sound at each right-hand
// reload; a plain one and the left hand show nothing.
TEST_F(CharaServiceTest, ARightHandReloadOfAPowerUpLongSwordShowsTheStatusUp)
{
    CChara* e = MakeEnemy();
    CEquipData& right = e->m_Param.m_WeaponR[0];
    // Fills the right-hand slot from table row 10800, whose weapon kind ATKUP is one of those that
    // show the effect; the assert below guards that assumption about the table.
    m_Game.m_Tables.m_EquipParam.Get(10800).SetupEquipData(right);
    ASSERT_EQ(e->GetEquipWeaponType(CChara::eWEAPONHANDTYPE::RIGHT),
              static_cast<int>(CEquipParamData::eWEAPONTYPE::ATKUP));
    const int up = Heard(SID::PARAMUP);
    e->ReloadBullet(CChara::eWEAPONHANDTYPE::LEFT);
    EXPECT_TRUE(Effects(CEffectManager::STATUSUP).empty()) << "the left hand";
    e->ReloadBullet(CChara::eWEAPONHANDTYPE::RIGHT);
    const auto shown = Effects(CEffectManager::STATUSUP);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_LinkNodeName, std::optional<std::string>("body"));
    EXPECT_EQ(Heard(SID::PARAMUP), up + 1);

    // A copy with a new id and another kind leaves row 10800 as it was. The slot is then switched
    // by its base id, since the weapon kind is looked up in the table through that id.
    CEquipParamData plain = m_Game.m_Tables.m_EquipParam.Get(10800);
    plain.m_Id = 99500;
    plain.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::GEYSER);
    m_Game.m_Tables.m_EquipParam.m_Param.push_back(plain);
    right.m_BaseEquipId = 99500;
    e->ReloadBullet(CChara::eWEAPONHANDTYPE::RIGHT);
    EXPECT_EQ(Effects(CEffectManager::STATUSUP).size(), 1u) << "not a power-up kind";
}

// A skill learned in a frame shows the skill-get effect on the body node and sounds it, once.
TEST_F(CharaServiceTest, ANewlyLearnedSkillShowsItsEffectAndSoundOnce)
{
    CSkillParamData row;
    row.m_Id = 1;
    m_Game.m_Tables.m_SkillParam.m_Param = {row}; // learned by default
    // This static hook outlives the character, so it is set back to null at the end of the test.
    CDataLink::ms_SkillGetOpen = [](int) { return true; };
    // SKILLGET borrows the LVUP clip so that there is something to play and the count can rise.
    CSoundManager::GetInstance()->m_SeClip[static_cast<int>(SID::SKILLGET)] =
        CSoundManager::GetInstance()->m_SeClip[static_cast<int>(SID::LVUP)];
    CChara* e = MakeEnemy(glm::vec3(1, 0, 0));
    Live();
    Frame();
    e->m_SkillData = &m_Game.m_Skill[0];
    // The flag asks for one check: the frame finds the new skill, shows and sounds it, and clears
    // the flag.
    e->m_bCheckLearn = true;
    Frame();
    const auto got = Effects(CEffectManager::SKILLGET);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->m_CharaUniqueId, e->m_UniqueId);
    EXPECT_EQ(Heard(SID::SKILLGET), 1);
    EXPECT_FALSE(e->m_bCheckLearn);
    // Asks again with nothing new. PostProc2 is called directly instead of a whole frame, so the
    // effect list cannot change through ageing between the two counts.
    e->m_bCheckLearn = true;
    const size_t before = Effects(CEffectManager::SKILLGET).size();
    e->PostProc2();
    EXPECT_EQ(Effects(CEffectManager::SKILLGET).size(), before) << "nothing new learned: no second effect";
    EXPECT_EQ(Heard(SID::SKILLGET), 1);
    CDataLink::ms_SkillGetOpen = nullptr;
}
