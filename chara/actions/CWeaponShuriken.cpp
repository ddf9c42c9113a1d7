// The shuriken: the swings' windows and spheres with the mastery count, the throw, and the four
// skills a loaded throw releases.
#include "chara/actions/CWeaponShuriken.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "stage/CEffectSnake.h"
#include "stage/CSoundIds.h"

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using ATK = CChara::ATK_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using ELEMENT = CEquipData::eELEMENT;
using ADDEFF = CEquipData::eADDEFF;

constexpr int SHURIKENMST = 242; // the saved mastery count

bool OnWall(const CChara& c)
{
    return lib::libdef::IsDelta(c.m_RollZ, 90.0f) || lib::libdef::IsDelta(c.m_RollZ, 270.0f);
}
} // namespace

// Each call counts one swing, whether or not it hits anything. A window of (0, 0) keeps the attack
// time already set and only lays the spheres, so callers can add spheres without reopening the
// window.
void CWeaponShuriken::SetFlag(CChara* c, HAND, float atkStart, float atkEnd)
{
    if (!c)
        return;
    if (!(atkStart == 0.0f && atkEnd == 0.0f))
        c->SetAttackTime(atkStart, atkEnd);
    c->SetShurikenAttackCollision();
    if (CGameDataLink* g = CDataLink::GameData())
    {
        // The count stops one short of SHURIKENMST_NUM: with a limit of 100, 98 becomes 99, and 99
        // stays as it is.
        const int v = g->GetVal(SHURIKENMST);
        if (v + 1 < CGameManager::SHURIKENMST_NUM)
            g->SetVal(SHURIKENMST, v + 1);
    }
}

// m_ScripteTmp[0] counts the calls a skill has had, so it must be 0 when a new action starts; any
// other value is taken for a skill in progress. m_ScripteFTmp holds the skill's clocks and the
// struck point between calls.
bool CWeaponShuriken::Fire(CChara* c, HAND hand, const glm::vec3& pos, int mode)
{
    if (!c)
        return true;
    const auto element = static_cast<ELEMENT>(c->GetWeaponElement(hand, -1));
    const auto addeff = static_cast<ADDEFF>(c->GetWeaponAddEff(hand));
    const int n = c->m_ScripteTmp[0];
    // The first call needs a shot in the right hand. Later calls come in through n > 0, because
    // that first call may have spent the last shot.
    if ((mode == 1 && c->IsBullet(HAND::RIGHT)) || n > 0)
    {
        const float dt = lib::libdef::GetDeltaTimeCount();
        bool r = false;
        switch (static_cast<WT>(m_WeaponType))
        {
        case WT::SHURIKEN1:
        {
            // A new ring replaces the thrower's old mines.
            CShotManager::ClearTypeRangeAndCharaUniqueIdInstance(CShotManager::MINE, CShotManager::MINE_SHINE,
                                                                 c->m_UniqueId);
            // The three mines differ only in their angle, a third of a turn apart, and the whole
            // ring is laid in this one call.
            for (float a : {0.0f, 120.0f, 240.0f})
                if (CShotInstance* s = CShotManager::CreateMine(c, hand, element, addeff, pos, 600.0f))
                    s->m_MoveAngle = a;
            c->PlaySE(eSoundID::ENGUN, false);
            r = true;
            break;
        }
        case WT::SHURIKEN2:
        {
            const CShotManager* sm = CShotManager::GetInstance();
            const float d = sm ? sm->m_GeyserGenerateOffsetX : 2.0f;
            const float every = sm ? sm->m_GeyserGenerateTime : 6.0f;
            // Time is summed from the second call on, so m_ScripteFTmp[1] is the time passed since
            // the first pair.
            if (n > 0)
                c->m_ScripteFTmp[1] += dt;
            // With the fallback spacing of 2 the pairs stand 2, 4, 6, 8 and 10 away on both sides
            // of pos. On a wall they spread along Y, as the surface runs upwards there.
            const float reach = d + static_cast<float>(n) * d;
            const glm::vec3 off = OnWall(*c) ? glm::vec3(0.0f, reach, 0.0f) : glm::vec3(reach, 0.0f, 0.0f);
            for (const glm::vec3& p : {pos + off, pos - off})
                if (CShotInstance* s = CShotManager::CreateGeyser(c, hand, element, addeff,
                                                                  p + c->CalcVectorFromRollZ(glm::vec3(0, 1, 0)),
                                                                  c->m_RollZ != 0.0f))
                    s->m_Delay = every * static_cast<float>(n) - c->m_ScripteFTmp[1];
            // Five calls make ten geysers. Each delay is due time less time passed: at 6 per pair
            // and 1 per call, the pair of n = 3 waits 18 - 3 = 15 and so still rises 18 after the
            // start.
            r = n == 4;
            break;
        }
        case WT::SHURIKEN3:
        {
            // m_ScripteFTmp[1] counts down to the next strike. Starting at 0 or less, it lets the
            // first call strike at once.
            c->m_ScripteFTmp[1] -= dt;
            if (c->m_ScripteFTmp[1] > 0.0f && m_ThunderEffectTimer < 8.0f)
            {
                m_ThunderEffectTimer += dt;
                // The storm ends 60 after the action time kept in m_ScripteFTmp[0]; this test has
                // to stand on both ways out of the case, or the skill would run on.
                r = c->IsActionTime(c->m_ScripteFTmp[0] + 60.0f);
                break;
            }
            if (c->m_ScripteFTmp[1] <= 0.0f)
            {
                // The power goes back to full before the first strike, since the previous storm
                // left it lowered.
                if (n == 0)
                    m_ThunderAttackPowRate = 1.0f;
                // This must come before the ground effect and the bolts, which read the struck
                // point it writes to m_ScripteFTmp[2] to [4].
                CreateThunderLineAttack(c, hand);
                if (n == 0)
                {
                    c->EFT_GroundBreak(glm::vec3(c->m_ScripteFTmp[2], c->m_ScripteFTmp[3], c->m_ScripteFTmp[4]), true);
                    m_ThunderEffectTimer = 0.0f;
                    c->PlaySE(eSoundID::THUNDERBREATH, false);
                }
                c->m_ScripteFTmp[1] = 4.0f;
                // Setting the timer to its limit makes the bolts below count as due, so a strike
                // is drawn in the call that deals it.
                m_ThunderEffectTimer = 8.0f;
            }
            if (CChara::GetControlChara())
            {
                engine::Random& rnd = engine::Random::Global();
                const glm::vec3 start = c->GetNodePos(CChara::NODE_RWEAPON);
                for (int i = 0; i < 2; ++i)
                {
                    // The end is scattered by up to 0.7 in X and Z around the struck point, so the
                    // two bolts don't coincide. Height stays on the ground.
                    const glm::vec3 end(c->m_ScripteFTmp[2] + rnd.Range(-0.7f, 0.7f), c->m_ScripteFTmp[3],
                                        c->m_ScripteFTmp[4] + rnd.Range(-0.7f, 0.7f));
                    const glm::vec3 dir(static_cast<float>(rnd.Range(-1, 1)), 1.0f,
                                        static_cast<float>(rnd.Range(-1, 1)));
                    if (engine::GameObject* go = engine::GameObject::Create("thunder"))
                    {
                        CThunder* th = go->AddComponent<CThunder>();
                        th->SetupTargetThunder(10, dir, start, end, CShaderManager::DEFAULT_ADD);
                        th->SetTime(static_cast<float>(rnd.Range(15, 25)));
                    }
                }
            }
            // Taking off 8 instead of clearing the timer carries any excess over to the next
            // drawing.
            m_ThunderEffectTimer = m_ThunderEffectTimer - 8.0f + dt;
            r = c->IsActionTime(c->m_ScripteFTmp[0] + 60.0f);
            break;
        }
        case WT::SHURIKEN4:
            c->SetAddEffect(1, ADDEFF::ATKUP, 0, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), true, true);
            r = true;
            break;
        default: r = false; break;
        }
        // A skill costs one shot however many calls it takes.
        if (n == 0)
            c->UseBullet(HAND::RIGHT);
        c->m_ScripteTmp[0] = n + 1;
        return r;
    }
    // The kinds follow each other in the enum, so the difference gives a shuriken index from 0.
    if (CShotInstance* s = CShotManager::CreateShuriken(c, hand, m_WeaponType - static_cast<int>(WT::SHURIKEN1), element,
                                                        addeff, pos))
    {
        // The hand is emptied only once the projectile exists. If none could be made, the weapon
        // stays visible and is not marked as thrown.
        s->m_bShurikenRev = c->IsRev();
        c->m_bShurikenOff = true;
        if (CMotGfx2* body = c->Body())
            body->SetNodeVisibilityFromName(CChara::NODE_RWEAPON, false, false);
    }
    return true;
}

// Finds the target, drops the point to the ground and fires a line shot there from the weapon
// node. The point stays in m_ScripteFTmp[2] to [4] for Fire's effects.
bool CWeaponShuriken::CreateThunderLineAttack(CChara* c, HAND hand)
{
    glm::vec3 p = c->GetPos();
    float dist = 0.0f;
    glm::vec3 at(0.0f);
    int idx = -1;
    if (CCharaManager::GetNearCharaDmgCollFromDistRange(c, 14.0f, 360.0f, dist, at, idx))
        p = at;
    else
        p.x += 1.0f;
    const glm::vec3 g = c->GetGroundPos(glm::vec3(p.x, p.y, 0.0f));
    c->m_ScripteFTmp[2] = g.x;
    c->m_ScripteFTmp[3] = g.y;
    c->m_ScripteFTmp[4] = g.z;
    if (CShotInstance* s = CShotManager::CreateLineShot(c, hand, c->GetNodePos(CChara::NODE_RWEAPON), g,
                                                        ATK::POW_W | ATK::NBACK, m_ThunderAttackPowRate, 0.0f, 60.0f,
                                                        CChara::GetAttackId(), -1, 8.0f))
    {
        // The storm is electric and paralysing whatever element and added effect the weapon itself
        // carries.
        s->m_WeaponElement = ELEMENT::ELEC;
        s->m_WeaponAddEff = static_cast<int>(ADDEFF::PARALYSIS);
        s->m_Radius = 0.75f;
        s->m_bIgnoreHitZPos = true;
        // Power falls only when a shot was made: 1, 0.965, then about 0.931.
        m_ThunderAttackPowRate *= 0.965f;
    }
    return true;
}
