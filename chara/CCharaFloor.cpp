// Floors and walls: the floor cast in the gravity frame, the tilt of the body model, the take-on
// pass that glues, drops and lands characters, the landing and run-off actions, and the wall clip
// with the arena lock and the fall-out rescue.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float RAD2DEG = 57.29578f;
constexpr float CAST_LENGTH = 99999.0f;
// Just beyond the cast length, so it can serve both as the starting value of the nearest-floor
// search and as the coordinate that stands for "no floor".
constexpr float FAR_FLOOR = 99999.9f;
constexpr uint32_t FLOOR_MASK = (1u << CGameManager::FIELD) | (1u << CGameManager::FIELDFLOAT);
constexpr float FLOOR_SLOPE_MAX = 65.0f;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
bool Delta(float a, float b)
{
    return lib::libdef::IsDelta(a, b);
}
bool IsSideRoll(float roll)
{
    return Delta(roll, 90.0f) || Delta(roll, 270.0f);
}
// The floor coordinate: x under side gravity, y otherwise.
float FloorCoord(const glm::vec3& v, float roll)
{
    return IsSideRoll(roll) ? v.x : v.y;
}
glm::vec3 SafeNormalize(const glm::vec3& v)
{
    // A zero vector stays zero instead of turning into NaN. AngleFromUp then reads 90 degrees,
    // which is over the slope limit.
    const float l = glm::length(v);
    return l > 0.0f ? v / l : glm::vec3(0.0f);
}
float AngleFromUp(const glm::vec3& up, const glm::vec3& n)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // NaN would then slip through the "greater than FLOOR_SLOPE_MAX" tests.
    return std::acos(std::clamp(glm::dot(up, SafeNormalize(n)), -1.0f, 1.0f)) * RAD2DEG;
}
// A normal's tilt from +y toward +x, in the gravity frame's terms.
float SlopeOf(const glm::vec3& n, float roll, bool bCeiling)
{
    // A normal of (0, 1) gives 0 and (1, 1) gives 45. The steps below shift the zero point, so a
    // floor facing straight along x under side gravity, or straight down for a ceiling, reads 0 as
    // well.
    float a = std::atan2(n.x, n.y) * RAD2DEG;
    if (IsSideRoll(roll))
        a = a > 0.0f ? a - 90.0f : a < 0.0f ? a + 90.0f : 0.0f;
    if (bCeiling)
        a = a > 0.0f ? a - 180.0f : a < 0.0f ? a + 180.0f : 0.0f;
    return a;
}
} // namespace

// Returns null when the last floor pass found no floor object; callers use the result as the test
// for standing over a floating floor.
CFieldFloatColl* CChara::GetFloorFloatColl() const
{
    const engine::GameObject* go = m_FloorTransform.Get();
    return go ? CSceneManager::GetFloatCollParamFromList(&go->GetTransform()) : nullptr;
}

// Looks for the nearest usable floor along gravity, first with a strict sphere cast and then with
// up to two looser ones from higher up. On failure hit is empty and both angles are 0. On success
// baserot is the slope at the hit and rot a softened average for tilting the body.
bool CChara::FloorRayCast(engine::RaycastHit& hit, float& baserot, float& rot)
{
    hit = engine::RaycastHit();
    baserot = rot = 0.0f;
    const glm::vec3 down = CalcVectorFromRollZ(glm::vec3(0.0f, -1.0f, 0.0f));
    const glm::vec3 up = CalcVectorFromRollZ(glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 pos = GetPos();
    const bool fall = tstPRGFLG(PRG_FLAG::FALL) != 0;

    // A fast fall still finds a floor it passed this frame: hold the start back along up.
    glm::vec3 p = pos;
    if (fall)
    {
        // Up is +y at roll 0, -y at 180, -x at 90 and +x at 270, which is why the choice of max or
        // min alternates. Falling from y = 5 to 1 past a floor at 3, the cast starts from 5.
        if (Delta(m_RollZ, 0.0f))
            p.y = std::max(pos.y, m_OldPos.y);
        else if (Delta(m_RollZ, 180.0f))
            p.y = std::min(pos.y, m_OldPos.y);
        else if (Delta(m_RollZ, 90.0f))
            p.x = std::min(pos.x, m_OldPos.x);
        else if (Delta(m_RollZ, 270.0f))
            p.x = std::max(pos.x, m_OldPos.x);
    }
    const glm::vec3 fit = CalcVectorFromRollZ(glm::vec3(0.0f, m_FitDist, 0.0f));
    glm::vec3 origin;
    float radius = 0.5f;
    if (IsCharacterControllerEnable())
    {
        const engine::CharacterController* cc = Controller();
        radius = cc->GetRadius();
        // In a fall the cast starts at the take-on offset, the same point IsPostionTakeOn compares
        // with the floor. Otherwise it starts from the controller's centre, so a floor slightly
        // above the feet is still found.
        origin = fall ? p + fit + CalcTakeOnOffset(false, 0.0f)
                      : pos + CalcVectorFromRollZ(cc->GetCenter() + glm::vec3(0.0f, m_FitDist, 0.0f));
    }
    else
        origin = fall ? p + fit + CalcVectorFromRollZ(glm::vec3(0.0f, -m_TakeOnOffsetY, 0.0f))
                      : pos + CalcVectorFromRollZ(glm::vec3(0.0f, 1.25f + m_FitDist, 0.0f));

    // A floating floor the character may not stand on, and any floor it carries itself (a ride
    // collider on its own back would lift it by its own moves).
    auto floatSkipped = [this](const engine::RaycastHit& h) {
        const engine::GameObject* go = h.GetGameObject();
        if (go && go->GetTransform().IsChildOf(GetTransform()))
            return true;
        const CFieldFloatColl* f = go ? CSceneManager::GetFloatCollParamFromList(&go->GetTransform()) : nullptr;
        if (!f)
            return false;
        // While getting down through a floating floor, that one floor is ignored, or the character
        // would be caught by it again at once.
        if (m_ActNo == eACT::GETDOWN && go == m_GetDownFloor.Get())
            return true;
        return tstNOTFLG(NOT_FLAG::FLOATFLOORHIT) || (m_No == 1 && f->m_bCharaColl);
    };
    // A floating floor tied to a character is exempt from the slope limit, whatever the angle of
    // its surface.
    auto anySlope = [](const engine::RaycastHit& h) {
        const engine::GameObject* go = h.GetGameObject();
        const CFieldFloatColl* f = go ? CSceneManager::GetFloatCollParamFromList(&go->GetTransform()) : nullptr;
        return f && f->m_Chara.Get();
    };

    static std::vector<engine::RaycastHit> s_Hits; // main thread only; reused so a frame allocates nothing
    bool found = false;
    float best = FAR_FLOOR;
    engine::Physics::SphereCastAll(origin, radius, down, CAST_LENGTH, s_Hits, FLOOR_MASK,
                                   engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : s_Hits)
    {
        // This first pass is strict: it drops hits at distance 0 and points that IsFloorSide
        // rejects. The retries below do without both tests.
        if (h.m_Distance == 0.0f || floatSkipped(h) || !IsFloorSide(h.m_Point, origin, m_RollZ))
            continue;
        // Floors are compared by their coordinate along gravity and not by cast distance, because
        // a sphere can touch a point off its axis. On a tie the first hit stays.
        const float f = std::abs(FloorCoord(origin, m_RollZ) - FloorCoord(h.m_Point, m_RollZ));
        if (!(f < best))
            continue;
        if (!anySlope(h) && AngleFromUp(up, h.m_Normal) > FLOOR_SLOPE_MAX)
            continue;
        hit = h;
        best = f;
        found = true;
    }
    // Retries from higher up, the second taking any slope.
    const float lift = std::abs(m_YSpd) + 1.0f;
    for (int attempt = 1; attempt <= 2 && !found; ++attempt)
    {
        const glm::vec3 l = CalcVectorFromRollZ(glm::vec3(0.0f, lift, 0.0f));
        // The origin moves on from where the last attempt left it, so the second retry starts two
        // lifts up.
        origin.x += l.x;
        origin.y += l.y;
        best = FAR_FLOOR;
        engine::Physics::SphereCastAll(origin, radius, down, CAST_LENGTH, s_Hits, FLOOR_MASK,
                                       engine::QueryTriggers::Ignore);
        for (const engine::RaycastHit& h : s_Hits)
        {
            if (floatSkipped(h))
                continue;
            const float f = std::abs(FloorCoord(origin, m_RollZ) - FloorCoord(h.m_Point, m_RollZ));
            if (!(f < best))
                continue;
            if (attempt == 1 && !anySlope(h) && AngleFromUp(up, h.m_Normal) > FLOOR_SLOPE_MAX)
                continue;
            hit = h;
            best = f;
            found = true;
        }
    }
    if (!found)
    {
        hit = engine::RaycastHit();
        return false;
    }

    const bool ceiling = Delta(m_RollZ, 180.0f);
    // baserot is taken without the ceiling shift, so a flat ceiling at roll 180 reads about 180
    // here while it counts as 0 in the average.
    baserot = SlopeOf(hit.m_Normal, m_RollZ, false);
    float sum = SlopeOf(hit.m_Normal, m_RollZ, ceiling) * 0.5f;
    int count = 1;
    // Two side rays average the tilt; a near-flat one starts the average afresh.
    for (float dx : {0.5f, -0.5f})
    {
        engine::RaycastHit side;
        // These rays start beside the character's own position, not at the raised cast origin. One
        // that misses drops out of the average.
        if (!engine::Physics::Raycast(pos + CalcVectorFromRollZ(glm::vec3(dx, 0.5f, 0.0f)), down, CAST_LENGTH, side,
                                      FLOOR_MASK, engine::QueryTriggers::Ignore))
            continue;
        const float h = SlopeOf(side.m_Normal, m_RollZ, ceiling) * 0.5f;
        // Only the sum restarts; count goes on. With a first value of 10 and sides of 2 and 10,
        // the sum becomes 2, then 12, and rot is 12 / 3 = 4, so flat ground nearby damps the tilt
        // strongly.
        if (std::abs(h) < 5.0f)
            sum = 0.0f;
        sum += std::clamp(h, -15.0f, 15.0f);
        ++count;
    }
    rot = sum / static_cast<float>(count);
    return true;
}

float CChara::GetFloorRoll(bool bCheckFlag) const
{
    if (bCheckFlag && tstPRGFLG(PRG_FLAG::FLOAT))
        return 0.0f;
    // y within [0, 360) with x within [-90, 90]: a half-turn about x reads as facing back.
    const float y = engine::Transform::QuatToEuler(GetTransform()->GetRotation()).y;
    // The stored tilt is in world terms, while the body model turns with its facing, so the sign
    // flips with the direction it looks.
    return y > 90.0f ? m_FloorRot : -m_FloorRot;
}

void CChara::SetBaseRot(float angle)
{
    if (CMotGfx2* body = Body())
        body->m_BaseRot = engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, angle));
}

// Each pass finds the floor afresh, then treats the character by state: on the ground it is glued
// to the floor or sent off the edge, and in a fall it is tested for landing. The results are the
// flags FALLREV and TAKEONREV, which CheckTakeOff and CheckTakeOn turn into actions.
void CChara::UpdateTakeOn()
{
    if (m_bRide)
        return;
    // Characters nobody drives skip the cast while they stand still.
    const bool skipper = (m_No == 0 && m_Id >= 100 && (m_AIType == eAITYPE::TYPE1 || !m_bAI)) ||
                         (m_No == 1 && !m_bAI);
    const glm::vec3 pos0 = GetPos();
    if (skipper)
    {
        const glm::vec3 d = pos0 - m_OldTakeOnCheckPos;
        // The limit is a squared distance, so it stands for 0.00001 units. Returning here keeps
        // the floor values and flags of the previous pass. The stored position changes only on a
        // real move, so a very slow drift adds up until it triggers a cast.
        if (glm::dot(d, d) < 1e-10f)
            return;
        m_OldTakeOnCheckPos = pos0;
    }
    const float dt = Dt();
    clrPRGFLG(PRG_FLAG::GROUNDHIT);
    m_FloorY = m_FloorBaseRot = 0.0f;
    m_FloorTransform.Reset();

    engine::RaycastHit hit;
    float baserot = 0.0f, rot = 0.0f;
    if (FloorRayCast(hit, baserot, rot))
    {
        // Right after a landing the tilt jumps straight to the floor's value. Otherwise it moves
        // by at most dt per pass, so a change of slope turns the body gradually.
        if (tstPRGFLG(PRG_FLAG::ZFLOORROLLFIX))
        {
            m_FloorRot = rot;
            clrPRGFLG(PRG_FLAG::ZFLOORROLLFIX);
        }
        else if (std::abs(m_FloorRot - rot) < dt)
            m_FloorRot = rot;
        else
            m_FloorRot += m_FloorRot < rot ? dt : -dt;
        m_FloorBaseRot = baserot;
        m_FloorTransform = hit.GetGameObject();
        m_FloorY = FloorCoord(hit.m_Point, m_RollZ);
    }
    else
    {
        // With no floor the coordinate goes far away in the direction of gravity, negative at
        // rolls 0 and 270 and positive at 180 and 90, so neither the glue nor the landing test can
        // reach it.
        m_FloorRot = m_FloorBaseRot = 0.0f;
        if (Delta(m_RollZ, 0.0f) || Delta(m_RollZ, 270.0f))
            m_FloorY = -FAR_FLOOR;
        else if (Delta(m_RollZ, 180.0f) || Delta(m_RollZ, 90.0f))
            m_FloorY = FAR_FLOOR;
    }

    const glm::vec3 pos = GetPos();
    if (!tstPRGFLG(PRG_FLAG::FLOAT))
    {
        // FITFLOOR forces the glue at any distance. Without it the floor must be closer than
        // m_FitDist, or the character must have sunk past it, at whatever depth.
        bool reach = tstPRGFLG(PRG_FLAG::FITFLOOR) != 0;
        float d = 0.0f;
        if (Delta(m_RollZ, 0.0f) || Delta(m_RollZ, 180.0f))
        {
            d = m_FloorY - pos.y;
            const bool sunk = Delta(m_RollZ, 0.0f) ? m_FloorY > pos.y : m_FloorY < pos.y;
            reach = reach || std::abs(d) < m_FitDist || sunk;
        }
        else if (Delta(m_RollZ, 90.0f) || Delta(m_RollZ, 270.0f))
        {
            d = m_FloorY - pos.x;
            const bool sunk = Delta(m_RollZ, 90.0f) ? m_FloorY < pos.x : m_FloorY > pos.x;
            reach = reach || std::abs(d) < m_FitDist || sunk;
        }
        if (reach && !IsFreeMove())
        {
            const glm::vec3 m = IsSideRoll(m_RollZ) ? glm::vec3(d, 0.0f, 0.0f) : glm::vec3(0.0f, d, 0.0f);
            if (IsCharacterControllerEnable())
                MovePos(m);
            else
                SetPos(pos + m);
            SetBaseRot(GetFloorRoll(false));
        }
        else
        {
            // An action that floats by itself leaves the ground without FALLREV, so it is not
            // interrupted by the run-off action and keeps its speed.
            if (!IsFreeMove() && !tstACTFLG(ACT_FLAG::FLOAT))
            {
                // Ran off an edge: the run-off action takes over at a walking pace.
                orPRGFLG(PRG_FLAG::FALLREV);
                if (m_XSpd > 0.075f)
                    m_XSpd = 0.075f;
                m_XAcc = 0.0f;
            }
            SetBaseRot(0.0f);
            // The position before this step is the last one on the ground. UpdateKabeClip puts the
            // player back there after a fall out of the world.
            m_LastTakeOnPos = m_OldPos;
            orPRGFLG(PRG_FLAG::FLOAT);
        }
    }
    else if (tstPRGFLG(PRG_FLAG::FALL))
    {
        const bool contact = tstPRGFLG(PRG_FLAG::COLLIDERTAKEON) != 0;
        if (contact)
        {
            const glm::vec3 foot = pos + CalcTakeOnOffset(false, 0.0f);
            const bool known = Delta(m_RollZ, 0.0f) || Delta(m_RollZ, 180.0f) || IsSideRoll(m_RollZ);
            // The touched point replaces the cast's floor unless landing is barred by
            // NOT_FLAG::TAKEON and the two lie within 1 unit of each other. This must happen
            // before IsPostionTakeOn, which reads m_FloorY.
            const float g = known ? FloorCoord(foot, m_RollZ) - m_FloorY : 0.0f;
            if (std::abs(g) > 1.0f || !tstNOTFLG(NOT_FLAG::TAKEON))
                m_FloorY = FloorCoord(m_TakeOnPos, m_RollZ);
        }
        const bool onFloat = IsPostionTakeOn(0.0f) && GetFloorFloatColl();
        if (onFloat && m_Id == 0 && CGameManager::GetInstance())
            CGameManager::GameData().SetFlag(CGameManager::IsEnablePadControl()
                                                  ? CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_7
                                                  : CGameFlags::eFLAG::AUTO_TUTORIAL_TRIGGER_11,
                                              true);
        // With a character controller the landing waits for its contact flag, except on a floating
        // floor, where the position test is enough. Without a controller the position test decides
        // for any floor.
        const bool landed = contact || (!IsCharacterControllerEnable() && IsPostionTakeOn(0.0f)) || onFloat;
        if (landed)
        {
            const bool takes = m_bTakeOn && !tstNOTFLG(NOT_FLAG::TAKEON);
            if (!IsAddEffFreeze() && takes)
            {
                if (!contact)
                    engine::Log::Info("NOT COLLIDERTAKEON");
                clrPRGFLG(PRG_FLAG::COLLIDERTAKEON);
                orPRGFLG(PRG_FLAG::GROUNDHIT | PRG_FLAG::TAKEONREV);
            }
            else
            {
                clrPRGFLG(PRG_FLAG::COLLIDERTAKEON);
                if (IsAddEffFreeze() && takes)
                {
                    // A frozen character stops dead but keeps TAKEONREV. CheckTakeOn refuses to
                    // act while the freeze lasts, so the landing action follows once it ends.
                    m_XSpd = m_XAcc = m_YSpd = m_YAcc = 0.0f;
                    orPRGFLG(PRG_FLAG::GROUNDHIT | PRG_FLAG::TAKEONREV);
                }
                else
                    orPRGFLG(PRG_FLAG::GROUNDHIT);
            }
        }
    }

    if (m_Id == 0)
        if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
            vj->SetDownFloorEnable(IsStandFloatFloor());
}

CChara::eACT CChara::CheckTakeOn()
{
    // The flag is not cleared on this exit, so a landing held back by a freeze is still waiting on
    // the next call.
    if (!tstPRGFLG(PRG_FLAG::TAKEONREV) || IsAddEffFreeze())
        return eACT::NONE;
    const bool cc = IsCharacterControllerEnable();
    glm::vec3 m;
    // On a floating floor, or without a controller, the character is set exactly on the floor
    // coordinate along gravity. In the remaining case the take-on offset is the move.
    if (!cc || GetFloorFloatColl())
    {
        const glm::vec3 pos = GetPos();
        m = Delta(m_RollZ, 0.0f) || Delta(m_RollZ, 180.0f) ? glm::vec3(0.0f, m_FloorY - pos.y, 0.0f)
                                                            : glm::vec3(m_FloorY - pos.x, 0.0f, 0.0f);
    }
    else
        m = CalcTakeOnOffset(false, 0.0f);
    SetDefaultCharacterControllerSetting();
    // The chains stay where they hang while the body settles.
    AddPhysicsPos(-m);
    if (cc)
        MovePos(m);
    else
        SetPos(GetPos() + m);
    UpdateMoveCallback(m);
    m_DelayEffectList.clear();
    m_FloatJumpNum = 0;
    clrPRGFLG(PRG_FLAG::FLOAT | PRG_FLAG::TAKEONREV | PRG_FLAG::COLLIDERTAKEON);
    // A landing action requested in advance goes first, then the knock-down for a character in a
    // damage action, then the plain landing.
    eACT a = eACT::TAKEON;
    if (m_ActTakeOnRev != eACT::NONE)
        a = m_ActTakeOnRev;
    else if (tstACTFLG(ACT_FLAG::DAMAGE))
        a = eACT::DOWNB;
    m_TakeOnActionId = GetTmpActionId();
    // Makes the next UpdateTakeOn that finds a floor take over its tilt at once instead of easing
    // from the old value.
    orPRGFLG(PRG_FLAG::ZFLOORROLLFIX);
    return a;
}

CChara::eACT CChara::CheckTakeOff()
{
    // The flag is consumed here, so one run-off starts RUNFALL once.
    if (!tstPRGFLG(PRG_FLAG::FALLREV))
        return eACT::NONE;
    m_DelayEffectList.clear();
    clrPRGFLG(PRG_FLAG::FALLREV);
    return eACT::RUNFALL;
}

// A positive add lets a body without a controller count as landed that much earlier, by moving its
// test point further along gravity. The comparison turns with the gravity direction, and a roll
// outside the four known ones is never landed.
bool CChara::IsPostionTakeOn(float add) const
{
    const glm::vec3 f = IsCharacterControllerEnable()
                            ? GetPos() + CalcTakeOnOffset(false, add)
                            : GetPos() + CalcVectorFromRollZ(glm::vec3(0.0f, -(m_TakeOnOffsetY + add), 0.0f));
    if (Delta(m_RollZ, 0.0f))
        return f.y <= m_FloorY;
    if (Delta(m_RollZ, 180.0f))
        return f.y >= m_FloorY;
    if (Delta(m_RollZ, 90.0f))
        return f.x >= m_FloorY;
    if (Delta(m_RollZ, 270.0f))
        return f.x <= m_FloorY;
    return false;
}

// Puts the character on the floor below at once, without a landing action. The air and damage
// flags are cleared even if no floor is found; in that case the position and everything after the
// cast stay as they are.
void CChara::ForceTakeOn(bool bClearFloatFloorHit)
{
    clrPRGFLG(PRG_FLAG::FLOAT | PRG_FLAG::DAMAGE | PRG_FLAG::FALL | PRG_FLAG::TAKEONREV | PRG_FLAG::FALLREV |
              PRG_FLAG::COLLIDERTAKEON);
    // This has to precede the cast, which skips floating floors while the flag is set.
    if (bClearFloatFloorHit)
        clrNOTFLG(NOT_FLAG::FLOATFLOORHIT);
    SetDefaultCharacterControllerSetting();
    engine::RaycastHit hit;
    float baserot = 0.0f, rot = 0.0f;
    if (!FloorRayCast(hit, baserot, rot))
        return;
    m_FloorRot = rot;
    m_FloorBaseRot = baserot;
    m_FloorTransform = hit.GetGameObject();
    m_FloorY = FloorCoord(hit.m_Point, m_RollZ);
    SetBaseRot(GetFloorRoll(false));
    const glm::vec3 pos = GetPos();
    const glm::vec3 placed =
        IsSideRoll(m_RollZ) ? glm::vec3(m_FloorY, pos.y, pos.z) : glm::vec3(pos.x, m_FloorY, pos.z);
    SetPos(placed);
    // The old position moves along too, so the jump is not taken for movement and a later fall
    // cast does not reach back to the former height.
    m_OldPos = placed;
    ResetGaugePos();
    ResetWeapon();
    m_ComboActNo = eACT::NONE;
    ClearCommand();
    m_FloatJumpNum = 0;
}

void CChara::UpdateKabeClip()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (!sm || !sm->m_bField)
        return;
    // COLLIDERKABE is left out of this clear because it carries a contact reported since the last
    // pass; it is turned into KABE below, after the old KABE is gone.
    clrPRGFLG(PRG_FLAG::NEARKABE | PRG_FLAG::KABE | PRG_FLAG::BACKKABE | PRG_FLAG::CAMKABE);
    if (const CCamera* cam = CCamera::GetCamera())
        if (engine::CameraComponent* cc = cam->m_Camera.Get())
        {
            const engine::Camera& c = cc->GetCamera();
            const float x = c.WorldToScreenPoint(GetPos()).x;
            if (x <= 0.0f || x >= static_cast<float>(c.TargetSize().x))
                orPRGFLG(PRG_FLAG::CAMKABE);
        }
    if (tstPRGFLG(PRG_FLAG::COLLIDERKABE))
    {
        clrPRGFLG(PRG_FLAG::COLLIDERKABE);
        orPRGFLG(PRG_FLAG::KABE);
    }

    const bool driven = m_ControlMode == PAD || (m_ControlMode == AI && m_bAI);
    const bool kind = m_Id == 0 || m_bEventChara || m_bMissionTarget || m_AIType == eAITYPE::SQUAD;
    if (driven && m_bCharaColl && !m_bActiveRange && kind && CSceneManager::IsFieldLockCollision())
    {
        const float minX = sm->m_LockAreaMin.x, maxX = sm->m_LockAreaMax.x;
        const glm::vec3 pos = GetPos();
        // The end behind the character is the one to test: facing the minimum side its back is to
        // the maximum, and the other way round.
        if (IsFrontVector(sm->m_LockAreaMin) ? pos.x >= maxX - 2.1f : pos.x <= minX + 2.1f)
            orPRGFLG(PRG_FLAG::BACKKABE);
        if (std::abs(pos.x - minX) < 3.6f || std::abs(pos.x - maxX) < 3.6f)
            orPRGFLG(PRG_FLAG::NEARKABE);
        if (!m_bNotLockClip)
        {
            // The flag and the push have different limits. With minX = 0, x = 1.3 only sets KABE,
            // while x = 0.9 also moves the character out to 1.6.
            if (pos.x <= minX + 1.6f || pos.x >= maxX - 1.6f)
                orPRGFLG(PRG_FLAG::KABE);
            // A push undoes this frame's vertical move by returning to the old height; without a
            // controller the vertical speed is added again, so a jump or fall goes on along the
            // wall.
            const float y = Controller() ? m_OldPos.y : m_OldPos.y + m_YSpd;
            if (pos.x <= minX + 1.0f)
                SetPos(glm::vec3(minX + 1.6f, y, pos.z));
            else if (pos.x >= maxX - 1.0f)
                SetPos(glm::vec3(maxX - 1.6f, y, pos.z));
        }
    }

    // Fell out of the world: back beside the player, standing.
    CChara* player = GetPos().y < -150.0f ? GetControlChara() : nullptr;
    if (player)
    {
        ClearBackCharaSeetting();
        m_FloatDirXSpd = 1.0f;
        // All speeds are zeroed before the character is placed, or it would carry the speed of its
        // long fall into the new spot.
        m_XSpd = m_XAcc = m_YSpd = m_YAcc = m_ZSpd = m_ZAcc = 0.0f;
        // The player itself goes back to where it last stood: its own position is the hole.
        SetPos(player == this ? m_LastTakeOnPos : player->GetPos());
        // The floor cast starts from the current position, so this must follow SetPos. The
        // standing action comes last, after the fall and damage flags are cleared.
        ForceTakeOn(true);
        ActNoReq(eACT::KAMAE);
    }
}
