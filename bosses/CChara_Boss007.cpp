/*
 * Plays the moves of a giant whose actions are requested from elsewhere: an idle, stomps, a
 * tentacle, an eye and four event poses. Each body is a step machine on m_ActStep that BeginBody
 * opens in step 0; later steps wait for an action time or the clip's end, then fire smoke, sound
 * or markers. A body returns true while it holds, and only the idle hands over to a next action.
 * The stomps share StompAttack for their hit window, and some bodies drive the shadow child, which
 * InitEventShadowProjector has to place before UpdateEventShadowProjector moves it.
 */
#include "bosses/CChara_Boss007.h"

#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndScreenManager.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using NOT = CChara::NOT_FLAG;
using SE = eSoundID;
using EFT = CEffectManager;
using GFLAG = CGameFlags::eFLAG;

constexpr const char* NODE_LFOOT = "l_foot";
// The left foot's hit spheres hang on this node, while its smoke and sound use NODE_LFOOT;
// ActAttack4 is the exception and uses this node for both.
constexpr const char* NODE_LFOOTCOL = "l_foot_col";
constexpr const char* NODE_RFOOT = "r_foot";
constexpr const char* NODE_TENTACLE = "l_tentacle_top";
constexpr const char* NODE_EYE = "left_eye";

// Where the markers of a stomp run: ATTACK2's strip leads the foot, ATTACK7's trails it, and the
// stomps in place lay theirs under the raised foot.
constexpr float MARKERS_ATTACK2[4] = {2.0f, 0.0f, -2.0f, -4.0f};
constexpr float MARKERS_ATTACK7[4] = {-4.0f, -2.0f, 0.0f, 2.0f};
constexpr float MARKERS_IN_PLACE[4] = {-4.0f, -2.0f, 0.0f, 2.0f};

bool MissionFlag(GFLAG f)
{
    return CGameManager::GameData().GetFlag(f);
}
} // namespace

// ---- Set-up and the shadow ----

void CChara_Boss007::InitCharaCallback()
{
    CChara::InitCharaCallback();
    if (!ShadowProjector())
        engine::Log::Warning(std::string(CODE_BOSS007) + ": no child \"" + SHADOW_CHILD +
                             "\"; its stomps run without the shadow");
}

// Looked up by name on each call and not cached, so a missing child gives null and both shadow
// methods then return without doing anything.
engine::Transform* CChara_Boss007::ShadowProjector() const
{
    return GetTransform()->Find(SHADOW_CHILD);
}

void CChara_Boss007::InitEventShadowProjector(float offsetX)
{
    engine::Transform* t = ShadowProjector();
    if (!t)
        return;
    t->GetGameObject()->SetActive(true);
    t->SetLocalPosition(glm::vec3(offsetX, SHADOW_START_Y, t->GetLocalPosition().z));
}

// A negative add sinks the shadow, a positive one raises it. With add at -2 a tick of 1 moves it
// by 0.03, so the 3 units from 15 down to 12 take 100 ticks; with -1 they take 200.
void CChara_Boss007::UpdateEventShadowProjector(float add)
{
    engine::Transform* t = ShadowProjector();
    if (!t)
        return;
    glm::vec3 p = t->GetLocalPosition();
    // Only the floor is kept: after a stomp the shadow goes on rising until the next one resets it.
    p.y = std::max(SHADOW_FLOOR_Y, p.y + lib::libdef::GetDeltaTimeCount() * SHADOW_RATE * add);
    t->SetLocalPosition(p);
}

// ---- Shared pieces of the bodies ----

void CChara_Boss007::BeginBody(const char* anim)
{
    // Never standing: not an enemy of the area and without a gauge.
    setACTFLG(AF::FLOAT_ATTACK);
    orNOTFLG(NOT::AREANUM | NOT::GAUGE);
    PlayAnim(anim, 0.0f, 0.0f);
}

// Sets up one hit window from t0 to t1 on the action's own clock, with three overlapping spheres
// in a column along y from the node. A body that repeats within one action has to add its cycle's
// start to both times, as ActAttack2 does.
void CChara_Boss007::StompAttack(float t0, float t1, const char* node)
{
    setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
    SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(0.0f, -90.0f);
    SetAttackTime(t0, t1);
    // The repeating stomp sets its spheres up again each cycle.
    ClearAttackCollision();
    for (const float dy : {0.0f, -2.5f, -5.0f})
        SetAttackCollision(node, 5.0f, glm::vec3(0.0f, dy, 0.0f));
}

void CChara_Boss007::StompSmoke(const char* node, float down)
{
    // Only x and z come from the node; with the node's own y the smoke would hang wherever the
    // foot happens to be.
    const glm::vec3 n = GetNodePos(node);
    const glm::vec3 at(n.x, GetPos().y - down, n.z);
    EFT::Create(EFT::SMOKE_BOSS, at, GetTransform()->GetRotation());
    CSoundManager::PlaySE(SE::BOSSTAKEON, at, 1.0f);
}

// The reference to an array of four makes the compiler refuse a strip of another length. The
// height is taken from pos unchanged, so pos has to be at the floor's height already.
void CChara_Boss007::Markers(const glm::vec3& pos, const float (&dx)[4], float time)
{
    for (const float x : dx)
        CGIndScreenManager::CreateLandingArea(pos + glm::vec3(x, 0.0f, 0.0f), time, 0.0f, false);
}

// ---- Bodies ----

bool CChara_Boss007::ActKamae()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("stand");
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        // The idle asks for itself again at the end of its clip, and false tells the caller that
        // this body is over.
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss007::ActEvent1()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("event1");
        InitEventShadowProjector(6.1f);
        AddActStep(1);
        return true;
    default:
        UpdateEventShadowProjector(-1.0f);
        // The clip is replayed here without going back to step 0, so the shadow is not reset and
        // stays at its floor once it has sunk there.
        if (IsAnimEnd(0))
            PlayAnim("event1", 0.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss007::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("stanp_wait");
        AddActStep(1);
        // Falling through lets one long frame pass several steps at once, so no effect is lost
        // when a frame skips over its time.
        [[fallthrough]];
    case 1:
        if (!IsActionTime(121.0f))
            return true;
        StompSmoke(NODE_LFOOT, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        // Tested only after the smoke step, so the ground cannot break before the smoke, even if
        // the clip ends before tick 121.
        if (!IsAnimEnd(0))
            return true;
        const glm::vec3 ground = GetNodeGroundPos(NODE_LFOOT);
        EFT_GroundBreak(ground, true);
        CSoundManager::PlaySE(SE::DOWN, ground, 1.0f);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}

bool CChara_Boss007::ActEvent3()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("event3");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        StompSmoke(NODE_LFOOT, 0.0f);
        AddActStep(1);
        return true;
    default: return true;
    }
}

bool CChara_Boss007::ActEvent4()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("event4");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        StompSmoke(NODE_RFOOT, 0.0f);
        AddActStep(1);
        return true;
    default: return true;
    }
}

// Stomps again and again within one action. Because the action clock is not reset between cycles,
// t0 holds the start of the current one. If the first begins at 0, the hit window is 96 to 100 and
// the smoke comes at 100; if the clip then ends at 180, the next stomp begins at 495.
bool CChara_Boss007::ActAttack2()
{
    float& t0 = m_ScripteFTmp[0];
    // Once round the cycle the next stomp starts in the same frame.
    for (;;)
    {
        switch (m_ActStep)
        {
        case 0:
        {
            t0 = m_ActionTime;
            BeginBody("attack2");
            StompAttack(t0 + 96.0f, t0 + 100.0f, NODE_LFOOTCOL);
            InitEventShadowProjector(0.0f);
            if (const CChara* target = GetControlChara())
            {
                const float dx = engine::Random::Global().Range(-1.0f, 1.0f);
                // The boss moves before the markers are laid, as they are placed from GetPos.
                // Without a target it stomps where it stands.
                SetPosHelper(GetGroundPos(target->GetPos() + glm::vec3(dx, 0.0f, 0.0f)));
            }
            Markers(GetPos(), MARKERS_ATTACK2, 95.0f);
            AddActStep(1);
            return true;
        }
        case 1:
            UpdateEventShadowProjector(-2.0f);
            // The shadow sinks for about 75 ticks at 0.03 each, so it stops near 12.75, a little
            // above its floor.
            if (!IsActionTime(t0 + 75.0f))
                return true;
            AddActStep(1);
            [[fallthrough]];
        case 2:
            if (!IsActionTime(t0 + 100.0f))
                return true;
            StompSmoke(NODE_LFOOT, 0.0f);
            AddActStep(1);
            return true;
        case 3:
            AddActStep(1);
            return true;
        case 4:
            UpdateEventShadowProjector(2.0f);
            if (!IsAnimEnd(0))
                return true;
            // The same scratch value now marks the start of the pause, which is counted from the
            // clip's end and not from the stomp.
            t0 = m_ActionTime;
            AddActStep(1);
            [[fallthrough]];
        default:
            if (!IsActionTime(t0 + 315.0f))
                return true;
            m_ActStep = 0;
            // This leaves the switch and not the loop, so step 0 runs at once and takes a new t0.
            break;
        }
    }
}

// The attack itself is set up on every call of step 0; the mission flag silences only the markers,
// smoke and sound.
bool CChara_Boss007::StompInPlace(const char* anim, const char* node, int flag)
{
    const bool shown = CGameManager::GameData().GetFlag(flag);
    switch (m_ActStep)
    {
    case 0:
        BeginBody(anim);
        StompAttack(75.0f, 85.0f, node);
        AddActStep(1);
        return true;
    case 1:
        // The markers, smoke and sound only the first time in a mission.
        if (!shown)
        {
            // Each marker looks up the ground under its own x, so the four can lie at different
            // heights on uneven floor.
            const glm::vec3 n = GetNodePos(node);
            for (const float dx : MARKERS_IN_PLACE)
                CGIndScreenManager::CreateLandingArea(GetGroundPos(n + glm::vec3(dx, -15.0f, 0.0f)), 60.0f, 0.0f,
                                                      false);
        }
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(60.0f))
            return true;
        if (!shown)
            StompSmoke(node, 6.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(75.0f))
            return true;
        if (!shown)
        {
            EFT::Create(EFT::SMOKE_BOSS, GetNodeGroundPos(node), GetTransform()->GetRotation());
            // The flag is set in the last effect step because it is read afresh every frame: set
            // any earlier, it would silence the rest of this first stomp.
            CGameManager::GameData().SetFlag(flag, true);
        }
        AddActStep(1);
        return true;
    default: return true;
    }
}

bool CChara_Boss007::ActAttack3()
{
    return StompInPlace("attack3", NODE_RFOOT, static_cast<int>(GFLAG::MISSION_TMP83));
}

bool CChara_Boss007::ActAttack4()
{
    return StompInPlace("attack4", NODE_LFOOTCOL, static_cast<int>(GFLAG::MISSION_TMP82));
}

bool CChara_Boss007::ActAttack5()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("attack5");
        AddActStep(1);
        return true;
    case 1:
        if (!MissionFlag(GFLAG::MISSION_TMP81))
        {
            StompSmoke(NODE_TENTACLE, 6.0f);
            CGameManager::GameData().SetFlag(GFLAG::MISSION_TMP81, true);
        }
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(15.0f))
            return true;
        // Outside the mission flag, so this puff comes with each use of the attack, unlike the
        // smoke in the step before.
        EFT::Create(EFT::SMOKE_DOWN, GetNodeGroundPos(NODE_TENTACLE), GetTransform()->GetRotation());
        AddActStep(1);
        [[fallthrough]];
    default:
        // The opening clip gives way to attack5_1, which is then restarted whenever it ends; the
        // pose has no end of its own.
        if (IsAnimEnd(0))
            PlayAnim("attack5_1", 0.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss007::ActAttack6()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("attack6");
        AddActStep(1);
        return true;
    case 1:
        if (!MissionFlag(GFLAG::MISSION_TMP80))
        {
            StompSmoke(NODE_EYE, 3.0f);
            CGameManager::GameData().SetFlag(GFLAG::MISSION_TMP80, true);
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (IsAnimEnd(0))
            PlayAnim("attack6_1", 0.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss007::ActAttack7()
{
    switch (m_ActStep)
    {
    case 0:
        BeginBody("attack7");
        StompAttack(75.0f, 85.0f, NODE_LFOOTCOL);
        InitEventShadowProjector(0.0f);
        Markers(GetPos(), MARKERS_ATTACK7, 60.0f);
        AddActStep(1);
        return true;
    case 1:
        UpdateEventShadowProjector(-2.0f);
        // Sinking stops at 60, near 13.2, and the shadow then stands still until 180. The smoke at
        // 78 falls inside the hit window of 75 to 85.
        if (!IsActionTime(60.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(78.0f))
            return true;
        StompSmoke(NODE_LFOOT, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(180.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    default:
        // The shadow rises on without end, until another stomp resets it.
        UpdateEventShadowProjector(2.0f);
        return true;
    }
}
