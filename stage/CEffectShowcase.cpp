/*
 * Stages a looping demonstration of the stage effects around one puppet. Update calls Make each
 * frame until the puppet and both managers are found; after that a frame counter paces the moving
 * light, the bursts, the snake and Strike. Effects look characters up by id through the one
 * installed CEffectCharaLink, so Make swaps in Link, which answers for the puppet and for a fixed
 * target point. The former link is kept and put back when the showcase goes.
 */
#include "stage/CEffectShowcase.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CLocus.h"
#include "stage/CShaderManager.h"

#include <cmath>

namespace
{
// Neither id may be 0: CEffectSnake reads a snake target id of 0 as "no target".
constexpr uint32_t kPuppetId = 1;
constexpr uint32_t kTargetId = 2;
const glm::vec3 kTargetPos(4.5f, 0.5f, 0.0f);
} // namespace

// The body is held weakly, so once the puppet is gone lookups of its id fail, while the target, a
// constant point, is still found.
class CEffectShowcase::Link : public CEffectCharaLink
{
public:
    engine::WeakRef<CMotGfx2> m_Body;
    // Must hold still while a snake is out: CEffectSnake::UpdatePoint gives up as soon as this
    // differs from the id it took at Setup.
    uint32_t m_ActionId = 1;

    bool Find(uint32_t uid, sEffectChara& out) const override
    {
        CMotGfx2* body = m_Body.Get();
        if (uid == kPuppetId && body)
        {
            // Reset first, since a caller may hand in a used record; fields not set below, such as
            // m_Rotation and m_PrgFlag, then hold their defaults.
            out = sEffectChara{};
            out.m_UniqueId = uid;
            out.m_ActionId = m_ActionId;
            out.m_bActive = true;
            out.m_bBodyDraw = body->GetDraw();
            out.m_Position = body->GetGameObject()->GetTransform().GetPosition();
            out.m_FootPos = out.m_Position + glm::vec3(0.0f, -0.5f, 0.0f);
            out.m_LocalScale = body->GetGameObject()->GetTransform().GetLocalScale();
            out.m_TorchLightFilterMin = 70.0f;
            out.m_TorchLightFilterRange = 240.0f;
            out.m_TorchLightRate = 120.0f;
            // Gives the snake its goal: UpdatePoint finds this id and then asks GetDamageSpherePos
            // for the point to reach.
            out.m_AttackSnakeUniqueId = kTargetId;
            return true;
        }
        if (uid == kTargetId)
        {
            out = sEffectChara{};
            out.m_UniqueId = uid;
            out.m_bActive = true;
            out.m_Position = kTargetPos;
            return true;
        }
        return false;
    }
    // On failure out is left untouched, and callers count on it: the snake presets the character's
    // position and Strike the origin, and neither checks the result.
    bool GetNodePos(uint32_t uid, int, std::string_view node, glm::vec3& out) const override
    {
        CMotGfx2* body = m_Body.Get();
        if (uid != kPuppetId || !body)
            return false;
        // The puppet has no hip: its body node stands in.
        const std::string_view name = node == "hip" ? std::string_view("body") : node;
        if (body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) < 0)
            return false;
        out = body->GetNodePos(name);
        return true;
    }
    bool GetDamageSpherePos(uint32_t uid, int, glm::vec3& out) const override
    {
        if (uid != kTargetId)
            return false;
        out = kTargetPos;
        return true;
    }
    // Visits the puppet alone, and nobody once its body is gone; the target point can be reached
    // only by id.
    void ForEach(const std::function<void(const sEffectChara&)>& fn) const override
    {
        sEffectChara c;
        if (Find(kPuppetId, c))
            fn(c);
    }
};

CEffectShowcase::CEffectShowcase() : m_Link(std::make_unique<Link>()) {}

// Only the puppet's name is carried over. The copy gets its own Link and starts unmade, with frame
// 0 and no previous link, so its first Update runs Make afresh.
CEffectShowcase::CEffectShowcase(const CEffectShowcase& other)
    : Cloneable(other), m_Puppet(other.m_Puppet), m_Link(std::make_unique<Link>())
{}

// Repeats the restore for an object that goes without OnDestroy. After OnDestroy it does nothing,
// as the installed link is then no longer this one. The test also keeps a link that someone else
// installed later from being overwritten.
CEffectShowcase::~CEffectShowcase()
{
    if (CEffectCharaLink::Get() == m_Link.get())
        CEffectCharaLink::Install(m_Previous);
}

void CEffectShowcase::OnDestroy()
{
    if (CEffectCharaLink::Get() == m_Link.get())
        CEffectCharaLink::Install(m_Previous);
}

// Builds the lasting part of the scene. The checks come before the first change, so a false return
// leaves nothing behind and Update can simply try again on the next frame.
bool CEffectShowcase::Make()
{
    engine::World* world = engine::World::Current();
    engine::GameObject* puppet = engine::GameObject::Find(m_Puppet);
    CMotGfx2* body = puppet ? puppet->GetComponent<CMotGfx2>() : nullptr;
    if (!world || !body || !world->FindObjectOfType<CEffectManager>() || !world->FindObjectOfType<CShaderManager>())
        return false;
    m_Link->m_Body = body;
    // Must be read before Install below, or the showcase would remember its own link and put that
    // back at the end.
    m_Previous = CEffectCharaLink::Get();
    body->Play("attack", 0.0f, true); // the weapon swings: its trail has something to show
    CEffectCharaLink::Install(m_Link.get());

    // A charge glow that follows the puppet's right arm.
    if (CEffectInstance* glow =
            CEffectManager::Create(CEffectManager::CHARGEEND, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)))
        glow->SetMotGfxNodeLink(kPuppetId, 0, "arm_r", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 0);
    // An empty slot: the placeholder path and its log line.
    CEffectManager::Create(22, glm::vec3(0.0f, -3.0f, 0.0f), glm::quat(1, 0, 0, 0));

    // The weapon's trail: ten samples of eight curve points.
    engine::GameObject* weaponObj = engine::GameObject::Find(m_Puppet + "/weapon");
    // The trail is optional: without a weapon object or its CMotGfx2 it is skipped and Make still
    // succeeds.
    if (CMotGfx2* weapon = weaponObj ? weaponObj->GetComponent<CMotGfx2>() : nullptr)
    {
        auto* go = engine::GameObject::Create("trail", GetGameObject()->transform());
        CLocus* trail = go->AddComponent<CLocus>();
        trail->Setup(CLocus::NODEOFSET, 2, 10, 8, CShaderManager::DEFAULT_ADD);
        trail->SetTexture(CEffectManager::GetTexture(CEffectManager::LOCUS_FIRE));
        trail->SetMotGfx(weapon);
        // The hilt and a point beside it along its own x axis: the blade's edge.
        trail->SetMotGfxNodeIdx(0, 0);
        trail->SetWidth(0.3f);
        trail->SetAlphaRate(0.93f);
        m_Trail = trail;
    }

    // The moving light: a crystal fragment registered with the darkness filter.
    if (CEffectInstance* crystal =
            CEffectManager::Create(CEffectManager::MAPOBJCRYSTALFRAGMAENT, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)))
    {
        // Kept weakly because Update moves the light each frame and must cope with the crystal
        // having ended.
        m_Light = crystal->GetGameObject();
        CCameraHelper::AddTorchLightFilter(crystal->GetGameObject(), 40.0f, 200.0f);
    }
    CCameraHelper::SetTorchLightFilterBaseRate(0.6f);
    // The game camera starts on black; a dusk blue shows the darkness and its holes.
    CCameraHelper::SetBackGroundColor(glm::vec4(0.22f, 0.26f, 0.34f, 1.0f));
    return true;
}

// One long bolt runs from the puppet's arm to the target, then six short ones fan out from there,
// with a hit spark on top.
void CEffectShowcase::Strike()
{
    engine::Random& rnd = engine::Random::Global();
    glm::vec3 from(0.0f);
    m_Link->GetNodePos(kPuppetId, 0, "arm_r", from);
    // All bolts leave in the same direction, up and to the right, whatever their end point; the
    // steering in CThunder::Rebuild bends them round to it.
    auto bolt = [&](int joints, const glm::vec3& a, const glm::vec3& b, float life) {
        auto* go = engine::GameObject::Create("thunder", GetGameObject()->transform());
        CThunder* t = go->AddComponent<CThunder>();
        t->SetupTargetThunder(joints, glm::vec3(1.0f, 0.6f, 0.0f), a, b, CShaderManager::DEFAULT_ADD);
        t->m_Width = 0.06f;
        t->SetTime(life);
    };
    bolt(30, from, kTargetPos, static_cast<float>(rnd.Range(15, 40)));
    for (int i = 0; i < 6; ++i)
    {
        // One side bolt per 60 degrees, 3.5 units long. For i = 2 the angle is 120 degrees and the
        // end lies at about (4.5 - 1.75, 0.5 + 3.03) = (2.75, 3.53).
        const float a = glm::radians(60.0f * static_cast<float>(i));
        bolt(6, kTargetPos, kTargetPos + glm::vec3(std::cos(a), std::sin(a), 0.0f) * 3.5f,
             static_cast<float>(rnd.Range(40, 60)));
    }
    CEffectManager::Create(CEffectManager::HIT_SHOT1, kTargetPos, glm::quat(1, 0, 0, 0));
}

void CEffectShowcase::Update()
{
    if (!m_bMade)
    {
        m_bMade = Make();
        if (!m_bMade)
            return;
    }
    ++m_Frame;
    // The light circles the upper middle of the screen.
    if (engine::GameObject* light = m_Light.Get())
    {
        // An ellipse about (-0.5, 2.2): x runs from -3.5 to 2.5 and y from 1.2 to 3.2. At 0.03
        // radians a frame one round takes about 209 frames.
        const float t = static_cast<float>(m_Frame) * 0.03f;
        light->GetTransform().SetPosition({std::cos(t) * 3.0f - 0.5f, 2.2f + std::sin(t) * 1.0f, 0.0f});
    }
    // Bursts at world points, one kind after another.
    static const int kinds[] = {CEffectManager::HIT_SLASH1, CEffectManager::SMOKE_FOOT,   CEffectManager::EXPLOSION_S,
                                CEffectManager::CONVERGE,   CEffectManager::GROUND_BREAK, CEffectManager::LVUP,
                                CEffectManager::HIT_BLOW1,  CEffectManager::EXPLOSION_B};
    static const glm::vec3 spots[] = {{-6.5f, 2.5f, 0},  {-6.0f, -3.0f, 0}, {1.0f, -2.5f, 0}, {6.5f, 3.0f, 0},
                                      {-2.0f, -3.2f, 0}, {-4.0f, -2.5f, 0}, {2.5f, 3.0f, 0},  {6.0f, -2.0f, 0}};
    // Fires on frames 1, 13, 25 and so on, so the eight kinds come round every 96 frames.
    if (m_Frame % 12 == 1)
    {
        // One index picks both kind and spot, so the two tables must keep the same length as the
        // divisor here.
        const int k = m_Next++ % 8;
        CEffectManager::Create(kinds[k], spots[k], glm::quat(1, 0, 0, 0));
    }
    // The snake: thrown, held, pulled back, again.
    const int cycle = m_Frame % 90;
    // Frames 2, 92, 182 and so on throw a snake; frames 60, 150 and so on call it back, before the
    // next one is made.
    if (cycle == 2)
    {
        auto* go = engine::GameObject::Create("snake");
        CEffectSnake* snake = go->AddComponent<CEffectSnake>();
        snake->Setup(kPuppetId);
        snake->SetMove(CEffectSnake::START, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 11.0f);
    }
    else if (cycle == 60)
        CEffectSnake::SetEndAction(kPuppetId);
    // Frames 20, 65, 110 and so on: within each 90-frame snake cycle one strike falls while the
    // snake is out and one just after its pull-back begins.
    if (m_Frame % 45 == 20)
        Strike();
}
