// Projectiles against characters, tested from the character's side: each character walks the live
// projectiles and reflects, guards or takes each; decoys soak up enemy projectiles in a pass of
// their own. The first sphere touched ends a projectile's test.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/Collision.h"
#include "core/data/CSkillParam.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"

#include <cmath>

namespace
{
// A projectile still waiting out its delay, or with m_Ref at 0, takes no part in either pass
// below.
bool Live(const CShotInstance& s)
{
    return s.m_Delay <= 0.0f && s.m_Ref != 0;
}
// Applied to every point of a test, this reduces it to the x-y plane: a target at z 3 and a
// projectile at z 0 then meet when their x and y agree.
glm::vec3 Flat(glm::vec3 v, bool flat)
{
    if (flat)
        v.z = 0.0f;
    return v;
}
} // namespace

// The character must be in an attack that is neither SONIC nor SHOT and has not reached ATTACKEND.
// The value -9999 in either attack time also refuses the reflect.
bool CChara::CheckReflect(const CShotInstance& shot) const
{
    return shot.m_bReflect && tstACTFLG(ACT_FLAG::ATTACK) && !tstATKFLG(ATK_FLAG::SONIC | ATK_FLAG::SHOT) &&
           m_AttackTime != -9999.0f && m_AttackTimeEnd != -9999.0f && !tstPRGFLG(PRG_FLAG::ATTACKEND);
}

bool CChara::IsShotGuard() const
{
    return tstACTFLG(ACT_FLAG::SHOTGUARD) || (m_ActNo == eACT::DASH && IsValidSkillType(CSkillParamData::REFDASH));
}

// For each projectile the attack spheres are tried first, then the damage spheres, and a touch
// ends in one of three ways: reflect comes before guard, and guard before damage.
void CChara::ShotExec()
{
    CShotManager* manager = CShotManager::GetInstance();
    const CMotGfx2* body = Body();
    if (!manager || !(CSceneManager::IsActive() || CSceneManager::IsEvent()) || !ms_bControl || !m_bCharaColl ||
        !m_bAI || m_bBack || !body || !(body->GetDraw() || body->GetForceUpdate()))
        return;
    // By index: a result may create effects, but no projectile is added or removed in this pass.
    for (size_t i = 0; i < manager->m_InstanceList.size(); ++i)
    {
        CShotInstance* p = manager->m_InstanceList[i];
        // Projectiles carrying the character's own m_No pass through it.
        if (!p->m_bHitCheck || !Live(*p) || p->m_No == m_No)
            continue;
        if (!CheckAttackFlag(p->m_AttackId, p->m_AtkFlag, p->m_AtkFlag2, this, false))
            continue;
        const glm::vec3 now = p->GetNowPos();
        const glm::vec3 old = p->m_OldPos;
        // Used twice: it allows the test with the attack spheres, and it also turns a touch on a
        // damage sphere into a reflect.
        const bool reflect = CheckReflect(*p);
        const bool guard = IsShotGuard();
        glm::vec3 hitPos(0.0f);

        bool hitA = false;
        // The attack spheres need the ATTACK progress flag on top of a possible reflect. The
        // assignment inside the condition keeps the result after the loop ends.
        if (reflect && tstPRGFLG(PRG_FLAG::ATTACK))
            for (const auto& a : m_AttackCollision)
                if ((hitA = lib::Collision::CapsuleCheckSphere(CalcCollisionPos(*a), now, old, a->m_Radius, p->m_Radius,
                                                               hitPos)))
                    break;

        int node = -1;
        // Since hitA implies reflect, an invincible character that gets past this block can reach
        // only the reflect branch below.
        if (m_Muteki > 0.0f || m_ShotMuteki > 0.0f || !IsDamageCheck())
        {
            if (!hitA)
                continue; // invincible: only a reflect with the attack spheres counts
        }
        else if (!hitA)
        {
            // Blocks the damage spheres only; a reflect already found with the attack spheres
            // still goes through.
            if (tstNOTFLG(NOT_FLAG::DAMAGE))
                continue;
            // Depth is ignored for the damage spheres alone; the attack spheres above are tested
            // in full.
            const bool flat = p->m_bIgnoreHitZPos;
            bool hit = false;
            for (const auto& d : m_DamageCollision)
            {
                if (!d->m_bEnable ||
                    !lib::Collision::CapsuleCheckSphere(Flat(d->m_CalcNodePos, flat), Flat(now, flat), Flat(old, flat),
                                                        d->m_Radius, p->m_Radius, hitPos))
                    continue;
                // A sphere with its own life records the attack before the outcome is chosen, so
                // reflected and guarded projectiles leave their id here too.
                if (d->m_DmgColl->m_LifeMax != 0)
                    d->m_DmgColl->m_HitAttackId = p->m_AttackId;
                node = d->m_NodeIdx;
                hit = true;
                break;
            }
            if (!hit)
                continue;
        }

        if (reflect)
        {
            // The projectile turns round and is ours from now on; it cannot be reflected again.
            p->m_No ^= 1;
            p->m_UserCharaUniqueId = m_UniqueId;
            // Keeps the turned angle within one full circle: 270 becomes 450 and then 90, while
            // exactly 360 stays as it is.
            p->m_MoveAngle += 180.0f;
            while (p->m_MoveAngle > 360.0f)
                p->m_MoveAngle -= 360.0f;
            while (p->m_MoveAngle < -360.0f)
                p->m_MoveAngle += 360.0f;
            p->GetGameObject()->GetTransform().SetRotation(
                engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, p->m_MoveAngle)));
            // The old speed and acceleration are discarded, so a reflected projectile leaves in
            // the same way however fast it came in.
            p->m_Spd = glm::vec3(0.025f, 0.0f, 0.0f);
            p->m_Acc = glm::vec3(0.09f, 0.0f, 0.0f);
            p->m_bReflect = false;
            p->m_AddMoveAngle += 1.0f;
            m_ShotMutekiRev = 25.0f;
            m_SleepRev = 5.0f;
            PlaySE(eSoundID::REFLECT, GetPos(), 1.0f, true);
        }
        else if (guard)
        {
            // A guarded projectile goes through the offset result instead of SetAttackResult on
            // the character, and the projectile is told of the touch with node -1.
            SetShotOffsetResult(p, hitPos, p->m_OldPos);
            p->SetAttackResult(this, hitPos, -1);
        }
        else
        {
            // Everything the damage step needs is copied out of the projectile first, before the
            // projectile's own SetAttackResult at the end can change it.
            sAttackResultDesc d;
            d.m_AtkType = eATKTYPE::SHOT;
            d.m_AttackId = p->m_AttackId;
            d.m_AtkFlag = p->m_AtkFlag;
            d.m_AtkFlag2 = p->m_AtkFlag2;
            d.m_bCrt = p->CalcCritical(this);
            d.m_AtkPow = p->CalcAttackPow(this);
            d.m_SpaPow = p->CalcArmorAttackPow(this);
            d.m_AddEff = static_cast<CEquipData::eADDEFF>(p->m_WeaponAddEff);
            d.m_Element = p->m_WeaponElement;
            d.m_AddEffResult = p->CalcAddEffect(this);
            // The REFLECT result is not passed on for a projectile hit; it counts as no added
            // effect.
            if (d.m_AddEffResult == eCALCADDEFFRESULT::REFLECT)
                d.m_AddEffResult = eCALCADDEFFRESULT::FALSE;
            d.m_AtkAngle = p->m_AtkAngle;
            d.m_AtkDir = p->m_AtkDir;
            d.m_AtkHitSeRev = p->m_AtkHitSeRev;
            d.m_AtkHitEftRev = p->m_AtkHitEftRev;
            d.m_ActNo = p->m_ActNo;
            d.m_AtkHitRev = 1.0f;
            d.m_bAtkStiffGap = false;
            d.m_AtkStiffGap = 0.0f;
            d.m_HitNoticeChara = p->GetHitNoticeChara();
            d.m_UserChara = p->GetUserChara();
            // Half a turn from the projectile's yaw, so the hit effect points back the way it
            // came.
            d.m_EftDirY = p->GetYaw() + 180.0f;
            d.m_BasePowRate = p->m_AtkPowRate;
            // Front or back is judged from the projectile's current or previous position, as the
            // projectile asks. A character with m_bDirFix set cannot be hit from behind.
            d.m_bBackAttack = !IsFrontVector(p->m_bBackAttackCheckNowPos ? now : p->m_OldPos) && !m_bDirFix;
            SetAttackResult(d, nullptr, this, hitPos);
            p->SetAttackResult(this, hitPos, node);
        }
    }
}

// Each ordinary projectile is tested along its path of this frame against the present position of
// every decoy of the other side.
void CChara::ShotVsShotExec()
{
    CShotManager* manager = CShotManager::GetInstance();
    if (!manager)
        return;
    const auto& list = manager->m_InstanceList;
    // The decoys first, in list order: only they absorb, and most frames have none.
    std::vector<CShotInstance*>& decoys = manager->m_DecoyPassScratch;
    // The list is borrowed from the manager so that its storage is reused between calls; its
    // contents mean nothing outside this pass.
    decoys.clear();
    for (CShotInstance* s : list)
        if (s->m_Type == CShotManager::DECOY)
            decoys.push_back(s);
    if (decoys.empty())
        return;
    for (size_t i = 0; i < list.size(); ++i)
    {
        CShotInstance* a = list[i];
        // Life-recovering projectiles are left alone by decoys, and decoys do not absorb each
        // other.
        if (!a->m_bHitCheck || !Live(*a) || a->m_Type == CShotManager::DECOY ||
            a->m_WeaponAddEff == static_cast<int>(CEquipData::eADDEFF::LIFERECOVER))
            continue;
        const glm::vec3 a0 = Flat(a->m_OldPos, a->m_bIgnoreHitZPos);
        const glm::vec3 a1 = Flat(a->GetNowPos(), a->m_bIgnoreHitZPos);
        for (CShotInstance* b : decoys)
        {
            // Live is asked again because an earlier projectile in this pass may have used the
            // decoy up. The recorded attack id stops the same attack from counting again on later
            // frames.
            if (!Live(*b) || b->m_No == a->m_No || b->IsAttackId(a->m_AttackId))
                continue;
            glm::vec3 hitPos(0.0f);
            if (!lib::Collision::CapsuleCheckSphere(Flat(b->GetNowPos(), b->m_bIgnoreHitZPos), a0, a1, b->m_Radius,
                                                    a->m_Radius, hitPos))
                continue;
            // Null stands for the character, as none is involved in this touch.
            a->SetAttackResult(nullptr, glm::vec3(0.0f), -1);
            b->SetAttackResult(nullptr, glm::vec3(0.0f), -1);
            b->SetAttackId(a->m_AttackId);
            engine::Random& r = engine::Random::Global();
            // Scatters the bursts by up to a quarter unit in x and y, so that hits on one spot do
            // not all coincide.
            const float r1 = r.Range(-0.25f, 0.25f);
            const float r2 = r.Range(-0.25f, 0.25f);
            CEffectManager::CreateBurst(CEffectManager::HIT_SHOT1, hitPos + glm::vec3(r1, r2, 0.0f),
                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // Puts a bubble at the end of its lifetime.
            if (CShotManager::IsBubble(a->m_Type))
                a->m_Time = a->m_TimeMax;
        }
    }
}

// Estimates where and when a thrown projectile comes down. Without vertical acceleration it
// returns 0 and leaves landing untouched.
float CChara::CalcGrenadeLanding(const CShotInstance& shot, glm::vec3& landing) const
{
    const float accY = std::abs(shot.m_Acc.y);
    if (accY <= 0.0f)
        return 0.0f;
    const glm::vec3 pos = shot.GetGameObject()->GetTransform().GetPosition();
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    const glm::vec3 g1 = GetGroundPosAndNormal(pos, normal);
    const float spdY = std::abs(shot.m_Spd.y);
    // The second term is the climb and the return to launch height: speed 0.2 with acceleration
    // 0.01 takes 20 counts up and 20 down. The first term is the fall from there to the ground,
    // shortened by 0.9 and begun at the launch speed.
    const float time =
        lib::libdef::CalcFallTimeFromLength(std::abs(g1.y - pos.y) - 0.9f, spdY, accY) + spdY / accY * 2.0f;
    // The ground is looked up a second time after the sideways travel, because the floor there may
    // lie at another height.
    landing = GetGroundPosAndNormal(g1 + glm::vec3(shot.m_Spd.x * time, 0.0f, 0.0f), normal);
    return time;
}

void CChara::SetGrenadeLandingArea(CShotInstance* shot)
{
    if (!shot)
        return;
    glm::vec3 landing(0.0f);
    const float time = CalcGrenadeLanding(*shot, landing);
    // A time of 0 means there is no arc to predict, so no marker is shown.
    if (time > 0.0f)
        CGIndScreenManager::CreateLandingArea(landing, time, 0.0f, false);
}
