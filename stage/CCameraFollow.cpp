/*
 * Works out where the camera stands while it follows a character or glides. UpdateField takes a
 * rate from CalcFieldRate and a goal from CalcNormalCamera or the running one-shot effect, then
 * covers that share of the remaining way. The glides interpolate from a stored start instead, and
 * UpdateTargetMove uses the same follow goal as its end. CalcNormalCamera is not a pure query: it
 * advances the soft offsets kept in the camera, so an extra call in a frame moves them further.
 */
#include "stage/CCamera.h"

#include "core/libdef.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Transform.h"
#include "stage/CCameraTarget.h"

#include <algorithm>
#include <cmath>

// The follow states (FIELD, VERSUS, FIELD2), the follow goal and the two glides.

namespace
{
// Moves v toward 0 by step without crossing it.
float TowardZero(float v, float step)
{
    return v > 0.0f ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
}

constexpr int DESTROYATTACK_FIRST = 97;
constexpr int DESTROYATTACK_LAST = 121;
} // namespace

float CCamera::CalcFieldRate(CCameraTarget* ch, float dt)
{
    // WARP works once and is cleared here, while FIX snaps as long as it is set. Both restart the
    // adaptive rate at its slowest.
    if (tstFLG(m_Flag, WARP))
    {
        clrFLG(m_Flag, WARP);
        m_StateFieldTmpRateReturnTime = 0.0f;
        m_StateFieldTmpRate = 0.05f;
        return 1.0f;
    }
    if (tstFLG(m_Flag, FIX))
    {
        m_StateFieldTmpRateReturnTime = 0.0f;
        m_StateFieldTmpRate = 0.05f;
        return 1.0f;
    }
    // Events and throws use the slow rate and leave the adaptive rate and its timer untouched.
    if ((CCameraWorld::IsEvent && CCameraWorld::IsEvent()) || ch->CamIsThrown())
        return 0.05f * dt;

    bool bOut = false;
    if (engine::CameraComponent* cam = m_Camera.Get())
    {
        const engine::Camera& c = cam->GetCamera();
        const glm::ivec2 size = c.TargetSize();
        const float w = static_cast<float>(size.x), hgt = static_cast<float>(size.y);
        glm::vec3 headWorld;
        if (!ch->CamBodyNodePos("head", headWorld))
            headWorld = ch->CamPosition();
        const glm::vec3 h = c.WorldToScreenPoint(headWorld);
        const glm::vec3 f = c.WorldToScreenPoint(ch->CamFootPos());
        const glm::vec2 spd = ch->CamSpeed();
        const bool bX = std::abs(spd.x) > 0.3f, bY = std::abs(spd.y) > 0.3f;
        // Only a character moving faster than 0.3 along the axis on which it leaves the screen
        // counts; one standing outside does not speed the camera up. The head is tested against
        // the top, the feet against the bottom, both against the sides.
        bOut = ((h.x < 0.0f || h.x > w) && bX) || (h.y > hgt && bY) || ((f.x < 0.0f || f.x > w) && bX) ||
               (f.y < 0.0f && bY);
    }
    bool bRaise;
    if (bOut)
    {
        // Keeps the rate rising for 30 counts after the character is back in view, so it does not
        // flicker at the screen edge.
        m_StateFieldTmpRateReturnTime = 30.0f;
        bRaise = true;
    }
    else
    {
        m_StateFieldTmpRateReturnTime -= dt;
        bRaise = m_StateFieldTmpRateReturnTime > 0.0f;
        if (!bRaise)
            m_StateFieldTmpRateReturnTime = 0.0f;
    }
    // The climb from 0.05 to 0.25 takes 80 counts, the way back 40.
    if (bRaise)
        m_StateFieldTmpRate = std::min(m_StateFieldTmpRate + 0.0025f * dt, 0.25f);
    else
        m_StateFieldTmpRate = std::max(m_StateFieldTmpRate - 0.005f * dt, 0.05f);
    return m_StateFieldTmpRate * dt;
}

void CCamera::UpdateField()
{
    CCameraTarget* ch = GetFollowChara();
    if (!ch)
        return;
    const float dt = lib::libdef::GetDeltaTimeCount();
    float r = CalcFieldRate(ch, dt);
    if (m_PGCameraCounter > 0.0f)
    {
        m_PGCameraCounter -= dt;
        if (m_PGCameraCounter <= 0.0f)
            ClearPGCamera();
    }
    glm::vec3 g;
    if (m_PGCameraType != NONE)
    {
        m_PGCameraTime += dt;
        // The rate goes in by reference, so the effect can replace the follow rate for this step.
        g = CalcPGCameraGoal(ch, r);
    }
    else
    {
        g = CalcNormalCamera(ch, r, true);
    }
    glm::vec3 z(0.0f);
    if (m_FollowId == -1)
    {
        z = ch->CamVectorFromRollZ(CalcZommPos(m_FieldCameraZoom));
        if (m_FieldCameraZoom2Time > 0.0f)
        {
            m_FieldCameraZoom2Time -= dt;
            z += ch->CamVectorFromRollZ(CalcZommPos(m_FieldCameraZoom2));
        }
    }
    // A long frame must not carry the camera past its goal (and swing wider each frame after).
    const float step = std::min(r, 1.0f);
    const glm::vec3 p = Position();
    // The zoom lies inside the scaled part, so the camera settles at goal plus zoom. With 10 units
    // to go and a rate of 0.05 it moves 0.5. Shakes are added in full and stay in the position
    // until later steps pull them out.
    SetPosition(p + ((g - p) + z) * step + m_Shake.GetShake() + m_EnvShake.GetShake());
    if (engine::Transform* t = GetTransform())
        t->SetRotation(engine::Transform::EulerToQuat(m_ShakeRotZ.GetShake()));
}

glm::vec3 CCamera::CalcNormalCamera(CCameraTarget* ch, float rate, bool bDirOffset)
{
    if (!ch)
        return m_FieldCameraOffset;
    // A rate of 1 or more puts the soft offsets at their targets too; otherwise a warp would still
    // drift afterwards.
    const bool bSnap = rate >= 1.0f;
    const float dt = lib::libdef::GetDeltaTimeCount();
    const glm::vec3 o = ch->CamVectorFromRollZ(m_FieldCameraOffset);

    // Floating floor: its height offset, in steps per call.
    float t = 0.0f;
    const bool bFloor = !ch->CamIsFloat() && ch->CamFloatFloorOffset(t) && t != 0.0f;
    if (bFloor && t < 0.0f)
        m_FloatCollOffset = bSnap ? t : std::max(m_FloatCollOffset - 0.2f, t);
    else if (bFloor && t > 0.0f)
        m_FloatCollOffset = bSnap ? t : std::min(m_FloatCollOffset + 0.2f, t);
    else
        m_FloatCollOffset = bSnap ? 0.0f : TowardZero(m_FloatCollOffset, 0.1f);

    const glm::vec3 feet = ch->CamFootPos();
    float x = feet.x + (m_PGCameraType != NONE ? 0.0f : o.x);
    float y = feet.y + o.y + m_FloatCollOffset;
    float zz = feet.z + o.z;

    const int act = ch->CamActNo();
    const bool bDestroy = act >= DESTROYATTACK_FIRST && act <= DESTROYATTACK_LAST;
    const bool bVersus =
        !bDestroy && m_State == eSTATE::VERSUS && CCameraWorld::IsBossChara && CCameraWorld::IsBossChara();
    // The enemy distance at which the framing below reaches its limit; for a boss it is in effect
    // unlimited.
    const float m = bVersus ? 99999.9f : (m_State == eSTATE::FIELD2 ? 30.0f : 10.0f);

    // Kept when there are no enemies or bDirOffset is false. It changes nothing in FIELD, where
    // the limit is also 10, but gives a third of the full pull-back in FIELD2 (10 / 30).
    float d = 10.0f;
    if (bDirOffset)
    {
        if (CCameraWorld::EnemyNum && CCameraWorld::EnemyNum() >= 1)
        {
            float dist = 0.0f;
            glm::vec3 far(0.0f);
            if (CCameraWorld::FarEnemyDistanceX &&
                CCameraWorld::FarEnemyDistanceX(ch->CamPosition(), bVersus, dist, far))
            {
                d = dist;
                if (bVersus)
                {
                    // Leans towards the boss by 35 percent of the gap, which counts for at most
                    // 15. A boss 10 to the right shifts x by 3.5; the 6.5 still left raises y by
                    // 0.325.
                    const float s = std::clamp(far.x - x, -15.0f, 15.0f);
                    x += s * 0.35f;
                    y += std::abs(far.x - x) * 0.05f;
                }
                if (d > m || d < 0.0f)
                    d = m;
            }
            else
            {
                d = m;
            }
        }
        if (!tstFLG(m_Flag, NDIROFFSET))
        {
            // Looks 1.5 ahead in the facing direction. A turn swings from one side to the other in
            // 40 counts.
            if (std::abs(ch->CamRoll()) > 90.0f)
                m_PlayerDirOffset = bSnap ? -1.5f : std::max(m_PlayerDirOffset - 0.075f * dt, -1.5f);
            else
                m_PlayerDirOffset = bSnap ? 1.5f : std::min(m_PlayerDirOffset + 0.075f * dt, 1.5f);
            const glm::vec3 look = ch->CamVectorFromRollZ(glm::vec3(m_PlayerDirOffset, 0.0f, 0.0f));
            x += look.x;
            y += look.y;
        }
    }

    // Airborne: the camera follows a jump only in part.
    const float roll = ch->CamRollZ();
    const bool bRoll0 = lib::libdef::IsDelta(roll, 0.0f), bRoll180 = lib::libdef::IsDelta(roll, 180.0f);
    float a = 0.0f;
    if (ch->CamIsFloat())
    {
        // Negative while above the floor, which cancels the jump: feet 1 above it give -1, so the
        // goal stays at floor height. At 3 above, the clamp to -1.75 lets it rise by 1.25. A roll
        // of 180 mirrors this; other rolls get no correction.
        if (bRoll0)
            a = ch->CamFloorY() - feet.y;
        else if (bRoll180)
            a = feet.y - ch->CamFloorY();
        a = std::clamp(a, -1.75f, 1.75f);
    }
    if (a > 0.0f)
        m_PlayerTgtYOffset = bSnap ? a : std::min(m_PlayerTgtYOffset + 0.075f, a);
    else if (a < 0.0f)
        m_PlayerTgtYOffset = bSnap ? a : std::max(m_PlayerTgtYOffset - 0.075f, a);
    else
        m_PlayerTgtYOffset = bSnap ? 0.0f : TowardZero(m_PlayerTgtYOffset, 0.075f);
    if (bRoll0)
        y += m_PlayerTgtYOffset;
    else if (bRoll180)
        y -= m_PlayerTgtYOffset;

    // Framing by the spread of the enemies.
    if (m_State == eSTATE::FIELD2)
    {
        // Distant enemies pull the camera back and up: at 15 of 30 it goes 10 back and 1 up.
        const float k = std::clamp(d, 0.0f, m) / m;
        zz += k * -20.0f;
        y += k * 2.0f;
    }
    else if (d < m)
    {
        if (bVersus)
        {
            zz -= d;
            y += d * 0.05f;
        }
        else
        {
            // Near enemies bring it closer: at a distance of 4, k is 0.4, so it moves 3 in and
            // 0.18 down.
            const float k = std::clamp(d, 0.0f, m) / m;
            zz += (1.0f - k) * 5.0f;
            y += (1.0f - k) * -0.3f;
        }
    }

    glm::vec3 boxMin = m_ClipMin, boxMax = m_ClipMax;
    if (CCameraWorld::IsFieldLockCollision && CCameraWorld::IsFieldLockCollision())
    {
        UpdateLockClip();
        boxMin = m_LockClipMin;
        boxMax = m_LockClipMax;
    }
    // Limits the goal's x and y, not its depth. Zoom, glide offset and shake are added by the
    // callers, so the final position can lie outside the box.
    if (!tstFLG(m_Flag, NCLIP))
    {
        x = x < boxMin.x ? boxMin.x : (x > boxMax.x ? boxMax.x : x);
        y = y < boxMin.y ? boxMin.y : (y > boxMax.y ? boxMax.y : y);
    }
    return {x, y, zz};
}

namespace
{
glm::vec3 Glide(CCamera::eTGTMOVETYPE type, const glm::vec3& start, const glm::vec3& end, float time, float total)
{
    // A glide of no length is at its end at once.
    if (!(total > 0.0f))
        return end;
    switch (type)
    {
    case CCamera::ACC: return lib::libdef::InterAcc(start, end, time, total);
    case CCamera::BRK: return lib::libdef::InterBrk(start, end, time, total);
    case CCamera::NORMAL: break;
    }
    return start + (end - start) * (time / total);
}
} // namespace

void CCamera::UpdateTargetMove()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    if (m_TgtMoveTime < m_TgtMoveTimeMax)
        m_TgtMoveTime = std::clamp(m_TgtMoveTime + dt, 0.0f, m_TgtMoveTimeMax);
    // The end is recomputed each frame with snapped offsets, so the camera stays fixed to the
    // character once the time is up.
    const glm::vec3 e = CalcNormalCamera(GetFollowChara(), 1.0f, m_bTgtMoveDirOffect) + m_TgtMoveOffset;
    SetPosition(Glide(m_TgtMoveType, m_TgtMoveStartPos, e, m_TgtMoveTime, m_TgtMoveTimeMax) + m_Shake.GetShake() +
                m_EnvShake.GetShake());
}

void CCamera::UpdateMove()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    if (m_TgtMoveTime < m_TgtMoveTimeMax)
        m_TgtMoveTime = std::clamp(m_TgtMoveTime + dt, 0.0f, m_TgtMoveTimeMax);
    // Each position is computed fresh from start and end, so a shake leaves no trace in the next
    // frame.
    SetPosition(Glide(m_TgtMoveType, m_TgtMoveStartPos, m_TgtMoveOffset, m_TgtMoveTime, m_TgtMoveTimeMax) +
                m_Shake.GetShake() + m_EnvShake.GetShake());
}
