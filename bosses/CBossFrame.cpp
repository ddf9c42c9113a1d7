/*
 * Gives boss classes free functions that work on their CChara: breaking parts, moving phases with
 * the life, passing damage to partners, landing and defeat effects, and carrying whoever stands on
 * a boss. Apart from one set of ids already logged, the functions keep nothing between calls:
 * progress lives in the character's sphere flags and AI type, and in the caller's fired marks. A
 * part is switched off before its break effects play, so a later call passes over it. The ride
 * functions share one rider test, so asking about riders and moving them agree on who they are.
 */
#include "bosses/CBossFrame.h"

#include "anim/CMotGfx2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/base/Log.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CRadialBlur.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <set>

namespace boss_frame
{
namespace
{
using C = CChara::CCollision;

// The part's node hidden alone (not its children), it and every sphere linked to it disabled, the
// nodes those spheres sit on hidden with it.
void DisablePart(CChara& chara, C& part)
{
    // Without a body the part and its linked spheres are still disabled; just the hiding is
    // skipped, as it is for a sphere whose node index is negative.
    CMotGfx2* body = chara.Body();
    const auto hide = [&](const C& s) {
        if (body && s.m_NodeIdx >= 0)
            body->SetNodeVisibility(s.m_NodeIdx, false, false);
    };
    hide(part);
    part.m_bEnable = false;
    // A sphere counts as linked when its m_DmgColl is this very part, so links are followed one
    // level deep.
    for (auto& s : chara.m_DamageCollision)
        if (s->m_DmgColl == &part)
        {
            hide(*s);
            s->m_bEnable = false;
        }
}

void RequestFlinch(CChara& chara)
{
    chara.m_ActNoReq = CChara::eACT::DAMAGE;
    chara.orFLG(CChara::FLAG::ACTREQ);
}

// Runs once per broken part: two parts broken in one call raise the item rate by 10, while the
// flinch request is just written twice with the same action.
void BreakRewards(CChara& chara, const glm::vec3& p)
{
    chara.SetBossBreakDamageCommon(glm::vec3(p.x, p.y, 0.0f));
    chara.SetBossBreakDamageExplosion(p);
    CGIndExtra::AddEndContentGetItemRate(5);
    RequestFlinch(chara);
}
} // namespace

int BreakSpentParts(CChara& chara)
{
    int n = 0;
    // By index: the rewards may add nothing to the list, but a pointer walk must not care.
    for (size_t i = 0; i < chara.m_DamageCollision.size(); ++i)
    {
        C& part = *chara.m_DamageCollision[i];
        // A maximum of 0 marks a sphere without a life of its own, which must not be taken for a
        // spent one. With lives 0, 12 and -3 out of 50, the first and third break and the call
        // returns 2. The enable test stops a broken part from paying again on the next call.
        if (!part.m_bEnable || part.m_LifeMax <= 0 || part.m_Life >= 1)
            continue;
        DisablePart(chara, part);
        BreakRewards(chara, chara.GetNodePosFromIdx(part.m_NodeIdx));
        ++n;
    }
    return n;
}

// Several thresholds can fire in one call: with {0.7, 0.4} and the life at 0.35, both break a part
// if two separate parts were hit, and one stays armed if just one was. Unlike BreakSpentParts,
// this adds no item rate and requests no flinch.
int BreakAtThresholds(CChara& chara, std::span<const float> thresholds, std::span<bool> fired)
{
    const float f = chara.GetLifePercent(1.0f);
    int n = 0;
    // The shorter of the two spans ends the walk, so a threshold without a fired mark is ignored.
    for (size_t i = 0; i < thresholds.size() && i < fired.size(); ++i)
    {
        if (fired[i] || f > thresholds[i])
            continue;
        // A part broken by an earlier threshold of this frame is disabled: the next takes another.
        auto hit = std::find_if(chara.m_DamageCollision.begin(), chara.m_DamageCollision.end(),
                                [](const auto& s) { return s->m_bEnable && s->m_HitAttackId != 0; });
        if (hit == chara.m_DamageCollision.end())
            continue;
        // The sphere that was hit may be a linked one, so the part to hide and the place of the
        // explosion come from its m_DmgColl.
        C& part = *(*hit)->m_DmgColl;
        DisablePart(chara, part);
        (*hit)->m_bEnable = false;
        chara.SetBossBreakDamageExplosion(chara.GetNodePosFromIdx(part.m_NodeIdx));
        fired[i] = true;
        ++n;
    }
    return n;
}

bool StepPhase(CChara& chara, std::span<const float> thresholds, std::string_view node)
{
    const int phase = static_cast<int>(chara.m_AIType);
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. A phase equal to the number of thresholds is the last one and has nothing further to
    // open.
    if (phase < 0 || static_cast<size_t>(phase) >= thresholds.size())
        return false;
    // With thresholds {0.6, 0.3}, a hit that takes phase 0 straight down to 0.25 opens phase 1 in
    // this call and phase 2 in the next, each with its own rewards.
    if (chara.GetLifePercent(1.0f) > thresholds[static_cast<size_t>(phase)])
        return false;
    chara.m_AIType = static_cast<CChara::eAITYPE>(phase + 1);
    const glm::vec3 p = chara.GetNodePos(node);
    chara.SetBossBreakDamageCommon(glm::vec3(p.x, p.y, 0.0f));
    CGIndExtra::AddEndContentGetItemRate(5);
    RequestFlinch(chara);
    return true;
}

void RelayJointLife(CChara& chara, std::span<const int> partnerIds)
{
    static std::set<unsigned int> s_Logged; // by unique id: one line per character, not per frame
    for (int id : partnerIds)
    {
        if (id == chara.m_Id)
        {
            // The insert reports true just the first time an id goes in, which is what limits the
            // warning. The set is static, so it lasts as long as the program.
            if (s_Logged.insert(chara.m_UniqueId).second)
                engine::Log::Warning("joint life: " + chara.GetCode() + " lists its own id " + std::to_string(id) +
                                     " as a partner; skipped");
            continue;
        }
        chara.SetJointAddLife(id);
    }
}

void Shake(float decay, float ticks)
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0.0f, 0.525f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                              glm::vec3(0.0f, decay, 0.0f), ticks);
}

void DefeatBlast(CChara& chara, const glm::vec3& at)
{
    CEffectManager::Create(CEffectManager::EXPLOSION_B, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CGIndPlayerGauge::SetShake();
    Shake(0.95f, 90.0f);
    CSoundManager::SetSeInstanceVolume(0.35f);
    chara.PlaySE(eSoundID::EXPLOSION2, false);
    chara.DirectDropItem(at);
    chara.orFLG(CChara::FLAG::DESTROY);
}

void RadialBlurAt(const glm::vec3& world, float strength, float start, float loop, float end)
{
    // The point is left unset here and is read only after GameCameraScreenPoint has reported
    // success.
    glm::vec2 screen;
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        if (CRadialBlur::GameCameraScreenPoint(world, screen))
            blur->SetBlur(screen, strength, start, loop, end);
}

void HeavyLanding(CChara& chara, std::string_view node)
{
    HeavyLandingAt(chara.GetNodePos(node));
}

void HeavyLandingAt(const glm::vec3& world)
{
    CGIndPlayerGauge::SetShake();
    CChara::SHAKE_L();
    // The blur is centred 1.5 below the given point.
    RadialBlurAt(world + glm::vec3(0.0f, -1.5f, 0.0f), 2.0f, 6.0f, 6.0f, 6.0f);
}

void BossSmoke(CChara& chara)
{
    CEffectManager::Create(CEffectManager::SMOKE_BOSS, chara.GetPos(), chara.GetTransform()->GetRotation());
    chara.PlaySE(eSoundID::BOSSTAKEON, false);
}

void Howl(CChara& chara, std::string_view node, const glm::vec3& ofs)
{
    chara._EFT_Howling(std::string(node), ofs, -1);
    chara.PlaySE(eSoundID::ENEMYVOICE4, false);
}

float ArenaClamp(float x, float margin)
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (!sm)
        return x;
    // With bounds 10 and 20 and a margin of 2, x is held between 12 and 18. Without a scene
    // manager there are no bounds and x comes back unchanged.
    const float lo = sm->m_LockAreaMin.x + margin, hi = sm->m_LockAreaMax.x - margin;
    // Below the lower bound the lower, above the upper the upper (a narrow arena gives the lower).
    if (x < lo)
        return lo;
    if (x > hi)
        return hi;
    return x;
}

engine::GameObject* RideCollider(const CChara& boss, std::string_view child)
{
    const engine::Transform* t = boss.GetTransform();
    engine::Transform* c = t ? t->Find(child) : nullptr;
    return c ? c->GetGameObject() : nullptr;
}

bool IsRider(const CChara& boss, const CChara& c, const engine::GameObject* coll)
{
    // The null test comes first because a character with no floor would otherwise match a missing
    // collider. Leaving out the boss keeps it from being moved by its own carry.
    return coll && &c != &boss && c.IsActive() && c.m_FloorTransform.Get() == coll &&
           !c.tstPRGFLG(CChara::PRG_FLAG::FLOAT);
}

bool IsRideOn(const CChara& boss, std::string_view child)
{
    const engine::GameObject* coll = RideCollider(boss, child);
    if (!coll)
        return false;
    return std::any_of(CChara::ms_ObjectList.begin(), CChara::ms_ObjectList.end(),
                       [&](const CChara* c) { return c && IsRider(boss, *c, coll); });
}

void CarryRiders(const CChara& boss, std::string_view child, const glm::vec3& add)
{
    const engine::GameObject* coll = RideCollider(boss, child);
    if (!coll)
        return;
    // By index: a rider's move runs its own hooks, which must not care where the walk is.
    for (size_t i = 0; i < CChara::ms_ObjectList.size(); ++i)
        if (CChara* c = CChara::ms_ObjectList[i]; c && IsRider(boss, *c, coll))
            c->AddPos(add, true, false);
}

void FollowRideNode(const CChara& boss, std::string_view child, std::string_view node)
{
    const glm::vec3 p = boss.GetNodePos(node);
    engine::GameObject* coll = RideCollider(boss, child);
    if (!coll)
        return;
    engine::Transform& t = coll->GetTransform();
    // The distance must be taken before the collider is moved, or it would be zero. From (10, 2,
    // 0) to (10.5, 2, 0) each rider gets 0.5 in x. Moving the collider first does not lose the
    // riders, since the test compares the floor they stand on, not positions.
    const glm::vec3 d = p - t.GetPosition();
    t.SetPosition(p);
    if (d == glm::vec3(0.0f))
        return;
    for (size_t i = 0; i < CChara::ms_ObjectList.size(); ++i)
        if (CChara* c = CChara::ms_ObjectList[i]; c && IsRider(boss, *c, coll))
            c->AddPos(d, true, false);
}

int WaitTime(const WaitTable* table, int level, int idx)
{
    if (!table)
        return 0;
    // Both indices are clamped, so a level of 5 reads the HARD row and an idx of 3 the maximum.
    return (*table)[std::clamp(level, 0, 2)][std::clamp(idx, 0, 1)];
}
} // namespace boss_frame
