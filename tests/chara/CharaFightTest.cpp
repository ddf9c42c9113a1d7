// The player and two AI-driven test enemies in the test field, with a test attack body: the AI
// walks up, takes its attacker slot, presses the attack button and its swings hit.
#include "CharaFixture.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/data/CDataLink.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CEffectManager.h"
#include "stage/RegisterStageComponents.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using A = CChara::eACT;

// One hit as the victim receives it.
struct Hit
{
    int tick;
    unsigned attacker, victim, attackId;
    int pow, spa;
    bool operator==(const Hit&) const = default;
};
std::vector<Hit>* g_Log = nullptr;
int g_Tick = 0;

// A fighter with one attack: the X operator on the ground starts ATTACK1, which swings a sphere
// on the head through two windows (the second a new attack at a tenth of the power).
class CFightChara : public CChara
{
public:
    void SetupAtkOperator() override
    {
        CChara::SetupAtkOperator(); // the standard hit zones
        m_AtkOperator.clear();
        AddAttackOperator(ePAD::X, ePAD::NONE, ACT_FLAG::STAND, A::ATTACK1, false);
    }
    bool ActAttack1() override
    {
        if (m_ActStep == 0)
        {
            setACTFLG(ACT_FLAG::STAND_ATTACK);
            PlayAnim("walk", 1.0f, 0.0f);
            orATKFLG(ATK_FLAG::POW_M | ATK_FLAG::MIDDLE);
            SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
            SetAttackTime(6, 10);
            SetAttackTime2(14, 16);
            SetAttackCollision("head", 0.6f, glm::vec3(1.5f, 0.0f, 0.0f)); // reaches past the AI's stand-off
            m_ActStep = 1;
        }
        return m_ActionTime < 28.0f;
    }
    void SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* chara, CChara* tChara,
                                       const glm::vec3&) override
    {
        if (g_Log)
            g_Log->push_back({g_Tick, chara ? chara->m_UniqueId : 0u, tChara->m_UniqueId, desc.m_AttackId,
                              desc.m_AtkPow, desc.m_SpaPow});
    }
};

// One fight, in a world of its own: the test field, the player at its spawn point and the two
// test enemies at theirs, 600 ticks.
struct Fight
{
    CTestGame m_Game;
    engine::World m_World;
    std::vector<Hit> m_Hits;
    int m_SlotTicks = 0;   // ticks in which an enemy held an attacker slot
    int m_Attack1 = 0;     // enemy ticks in ATTACK1
    float m_Closest = 1e9; // nearest approach of an enemy to the player in x
    int m_PlayerLife0 = 0, m_PlayerLife = 0;
    unsigned m_Player = 0;

    std::vector<Hit> Run()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        engine::RegisterEffectComponents();
        engine::RegisterPhysicsComponents();
        RegisterStageComponents();
        CMotGfxCore::ms_DrawBatch = nullptr; // headless: the puppets pose but draw nothing
        RegisterMissionComponents();
        RegisterCharaComponents();
        CChara::ResetStatics();
        CCharaAvatarScenes::Clear();
        CCharaManager::ms_IsSetupAllCharaTbl.clear();
        engine::Random::Global().Seed(7);
        m_World.CreateScene("fight");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("SceneLoader")->AddComponent<CSceneLoader>();
        engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        // The options (vibration, volumes) without the game's start-up.
        engine::GameObject::Create("gm")->AddComponent<CGameManager>()->SetEnabled(false);
        engine::GameObject::Create("InputManager")->AddComponent<CInputManager>(); // no one presses anything
        AddCharaManager();
        std::string error;
        EXPECT_NE(m_World.GetSceneManager().LoadScene("field_000_000"), nullptr);

        auto spawn = [&](const char* marker, int id, int no, CChara::eCONTROLMODE mode) {
            engine::GameObject* at = engine::GameObject::Find(std::string("field/") + marker);
            EXPECT_NE(at, nullptr) << marker;
            m_World.BeginBatch();
            engine::GameObject* go = engine::GameObject::Create("enemy001");
            go->GetTransform().SetPosition(at ? at->GetTransform().GetPosition() : glm::vec3(0.0f));
            auto* c = go->AddComponent<CFightChara>();
            c->m_Id = id;
            c->m_No = no;
            c->m_ControlMode = mode;
            go->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/chara/enemy001.json", &error));
            m_World.EndBatch();
            return c;
        };
        // The player's record, whichever link holds it: level 1 with its life.
        CCharaData& rec = CDataLink::GameData()->CharaData();
        rec.m_Lv = 1;
        rec.m_Hp = 300;
        CChara* player = spawn("Spawn_Player", 0, 0, CChara::PAD);
        CChara* a = spawn("Spawn_Enemy_A", 200, 1, CChara::AI);
        CChara* b = spawn("Spawn_Enemy_B", 201, 1, CChara::AI);
        CChara::EnableUpdate();
        CChara::EnableMainUpdate();
        CChara::OnControl();
        m_World.Step(lib::libdef::TICK_DIVISOR);
        m_Player = player->m_UniqueId;
        m_PlayerLife0 = player->m_Life;

        g_Log = &m_Hits;
        for (g_Tick = 1; g_Tick <= 600; ++g_Tick)
        {
            m_World.Step(lib::libdef::TICK_DIVISOR);
            if (player->IsDead())
                break;
            for (CChara* e : {a, b})
            {
                m_Attack1 += e->m_ActNo == A::ATTACK1 ? 1 : 0;
                m_Closest = std::min(m_Closest, std::abs(e->GetPos().x - player->GetPos().x));
            }
            for (const auto& slot : CChara::ms_AIAttackChara)
                if (slot.Get() == a || slot.Get() == b)
                {
                    ++m_SlotTicks;
                    break;
                }
        }
        g_Log = nullptr;
        m_PlayerLife = player->m_Life;
        return m_Hits;
    }
    ~Fight() { CChara::ResetStatics(); }
};

std::string Text(const std::vector<Hit>& log)
{
    std::ostringstream s;
    for (const Hit& h : log)
        s << h.tick << ": " << h.attacker << " -> " << h.victim << " id " << h.attackId << " pow " << h.pow << "\n";
    return s.str();
}
} // namespace

TEST(CharaFight, TheAIWalksUpTakesItsSlotAndItsHitsRegisterOncePerAttack)
{
    std::vector<Hit> first;
    {
        Fight f;
        first = f.Run();
        EXPECT_LT(f.m_Closest, 2.5f) << "the enemies walk up to the player";
        EXPECT_GT(f.m_SlotTicks, 0) << "an enemy takes an attacker slot";
        EXPECT_GT(f.m_Attack1, 0) << "and attacks";
        ASSERT_GE(first.size(), 2u) << Text(first);
        std::set<std::pair<unsigned, unsigned>> seen;
        for (const Hit& h : first)
        {
            EXPECT_EQ(h.victim, f.m_Player) << "only the other side is hit";
            EXPECT_TRUE(seen.insert({h.attackId, h.victim}).second) << "attack id " << h.attackId << " hit twice";
        }
        EXPECT_LT(f.m_PlayerLife, f.m_PlayerLife0) << "the hits cost the player life";
        // The swing's second window, 8 ticks after the first: a new attack at a tenth of the power.
        int seconds = 0;
        for (size_t i = 1; i < first.size(); ++i)
            if (first[i].tick == first[i - 1].tick + 8 && first[i].attacker == first[i - 1].attacker)
            {
                EXPECT_NE(first[i].attackId, first[i - 1].attackId);
                EXPECT_LT(first[i].pow, first[i - 1].pow);
                ++seconds;
            }
        EXPECT_GT(seconds, 0) << Text(first);
    }
    Fight again;
    EXPECT_EQ(again.Run(), first) << "the same fight twice:\n" << Text(first);
}
