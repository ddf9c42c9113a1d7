// The virtual pad, the speed channels of the motion step, the gravity frame and the capsule
// controller of a character.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/libdef.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace
{
constexpr float RAD2DEG = 57.29578f;
// The bits that the roll remap replaces; all other bits of the raw word pass through unchanged.
constexpr int LEVER_BITS = static_cast<int>(ePAD::LEFT | ePAD::RIGHT | ePAD::UP | ePAD::DOWN);
// Where the raw LEFT, RIGHT, UP and DOWN go under each gravity roll.
struct RollRemap
{
    float roll;
    ePAD left, right, up, down;
};
constexpr RollRemap ROLL_REMAP[] = {
    {0.0f, ePAD::LEFT, ePAD::RIGHT, ePAD::UP, ePAD::DOWN},
    {90.0f, ePAD::UP, ePAD::DOWN, ePAD::RIGHT, ePAD::LEFT},
    {180.0f, ePAD::RIGHT, ePAD::LEFT, ePAD::DOWN, ePAD::UP},
    {270.0f, ePAD::DOWN, ePAD::UP, ePAD::LEFT, ePAD::RIGHT},
};

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
bool Delta(float a, float b)
{
    return lib::libdef::IsDelta(a, b);
}
// Exchanges two flags in the word: a alone becomes b, b alone becomes a, and both or neither stay
// as they were. The old state is kept in had because both bits are cleared before they are set
// again.
int SwapBits(int word, int a, int b)
{
    const int had = word & (a | b);
    word &= ~(a | b);
    if (had & a)
        word |= b;
    if (had & b)
        word |= a;
    return word;
}
// Zero stays zero: the movement code normalises differences that may vanish.
glm::vec3 SafeNormalize(const glm::vec3& v)
{
    const float l = glm::length(v);
    return l > 0.0f ? v / l : glm::vec3(0.0f);
}
} // namespace

// ---- Virtual pad ----

void CChara::MakePad()
{
    // One source fills the pad each call, in this order: a MoveTo target, the neutral pad while
    // control is off, the AI, then the real input. The edge words at the end are built the same
    // way for all four.
    sPAD& pad = m_Pad;
    // Last frame's word has to be saved before a branch overwrites it, since the edges below
    // compare against it.
    pad.old = pad.normal;
    if (m_FuncPadType == eFUNCPADTYPE::TGTMOVE)
    {
        const glm::vec3 pos = GetPos();
        const float dx = m_TargetPos.x - pos.x;
        pad.low = pad.normal = ePAD::NONE;
        pad.analogx = pad.analogy = 0.0f;
        // Both values are only a sign: -1, 0 or 1. If the character went from x = 9.8 to 10.2 with
        // the target at 10, now is -1 and before is 1, so the product is negative and the move
        // ends. That catches a fast step that jumps over the 0.1 window. In the ending frame the
        // pad stays empty.
        const float now = SafeNormalize(glm::vec3(dx, 0, 0)).x;
        const float before = SafeNormalize(glm::vec3(m_TargetPos.x - m_OldPos.x, 0, 0)).x;
        if (now * before <= 0.0f || std::abs(dx) < 0.1f)
            m_FuncPadType = eFUNCPADTYPE::NONE;
        else if (IsFrontVector(m_TargetPos))
        {
            // Free movement takes its direction from the stick, so the sign is written there as
            // well.
            pad.normal = ePAD::FORWARD;
            if (IsFreeMove())
                pad.analogx = now;
        }
        else
            pad.normal = ePAD::BACK;
    }
    else if (!ms_bControl && static_cast<int>(m_AIType) < 100)
    {
        // Characters whose m_AIType is 100 or more do not come here and keep their normal source
        // while control is off.
        pad.low = pad.normal = ePAD::NONE;
        pad.analogx = pad.analogy = 0.0f;
    }
    else if (m_ControlMode == AI)
    {
        // UpdateAI starts from an empty pad, and with either AI switch off the character simply
        // stands without input.
        pad.low = pad.normal = ePAD::NONE;
        pad.analogx = pad.analogy = 0.0f;
        if (ms_bAI && m_bAI)
            UpdateAI();
    }
    else
    {
        const CInputManager* input = CInputManager::GetInstance();
        const sPAD src = input ? input->m_Pad : sPAD();
        pad.low = src.low;
        // The stick is turned by the same roll as the direction bits, so both agree in the
        // character's gravity frame.
        const glm::vec3 a = CalcVectorFromRollZ(glm::vec3(src.analogx, src.analogy, 0.0f));
        pad.analogx = a.x;
        pad.analogy = a.y;
        const int raw = static_cast<int>(src.low);
        int word = 0;
        // The roll has to be one of the four quarter turns in the table. With no matching row the
        // word stays 0, buttons included. At 90, for example, a raw LEFT becomes UP.
        for (const RollRemap& r : ROLL_REMAP)
        {
            if (!Delta(m_RollZ, r.roll))
                continue;
            word = raw & ~LEVER_BITS;
            if (raw & static_cast<int>(ePAD::LEFT))
                word |= static_cast<int>(r.left);
            if (raw & static_cast<int>(ePAD::RIGHT))
                word |= static_cast<int>(r.right);
            if (raw & static_cast<int>(ePAD::UP))
                word |= static_cast<int>(r.up);
            if (raw & static_cast<int>(ePAD::DOWN))
                word |= static_cast<int>(r.down);
            break;
        }
        // The mirror acts on the rolled word, so it has to follow the remap. When IsRev and
        // IsAddEffConf both hold, their swaps of LEFT and RIGHT cancel out, while R_LEFT and
        // R_RIGHT stay exchanged.
        if (IsRev())
        {
            word = SwapBits(word, static_cast<int>(ePAD::LEFT), static_cast<int>(ePAD::RIGHT));
            word = SwapBits(word, static_cast<int>(ePAD::R_LEFT), static_cast<int>(ePAD::R_RIGHT));
        }
        if (IsAddEffConf())
            word = SwapBits(word, static_cast<int>(ePAD::LEFT), static_cast<int>(ePAD::RIGHT));
        pad.normal = static_cast<ePAD>(word);
    }
    // trigger holds the bits that went down this frame, endt those released and allt both. If old
    // had only LEFT and normal has LEFT and UP, trigger and allt are UP and endt is empty.
    pad.trigger = pad.normal & ~pad.old;
    pad.endt = pad.old & ~pad.normal;
    pad.allt = pad.normal ^ pad.old;
}

// Only records the target. MakePad does the walking by pressing the pad each frame, and it judges
// arrival by x alone.
void CChara::MoveTo(const glm::vec3& pos, bool bNotRunStart)
{
    m_FuncPadType = eFUNCPADTYPE::TGTMOVE;
    m_TargetPos = pos;
    m_TargetMoveNotRunStart = bNotRunStart;
}

// ---- Gravity frame and facing ----

glm::vec3 CChara::CalcVectorFromRollZ(const glm::vec3& vec) const
{
    // Turns a vector about z from the character's frame into the world: at a roll of 90, (1,0,0)
    // becomes (0,1,0).
    const float r = glm::radians(m_RollZ);
    const float c = std::cos(r), s = std::sin(r);
    return glm::vec3(c * vec.x - s * vec.y, s * vec.x + c * vec.y, vec.z);
}

float CChara::GetRoll() const
{
    const CMotGfx2* body = Body();
    if (!body)
        return 0.0f;
    // Read from node 0 of the body, not from the transform, and returned as -180 to 180 degrees.
    // glm indexes the column first, so m[0][2] is column 0, row 2.
    const glm::mat4 m = body->GetWorldMatrix(0);
    // Row 2 of the rotation: its x and z give the yaw.
    return std::atan2(m[0][2], m[2][2]) * RAD2DEG;
}


// ---- Speed channels ----

void CChara::SetXSpd(float spd, float acc)
{
    m_XSpd = spd;
    m_XAcc = acc;
    // A freshly set speed starts at full strength in the air; UpdateXSpd then lets the lever steer
    // this factor between -1 and 1.
    m_FloatDirXSpd = 1.0f;
}

void CChara::ResetSpdAll()
{
    m_XSpd = m_XAcc = m_YSpd = m_YAcc = m_ZSpd = m_ZAcc = m_DSpd = m_DAcc = m_BSpd = m_BAcc = 0.0f;
    m_FloatDirXSpd = 0.0f;
}

void CChara::SetFloat()
{
    // A second call while already floating must not replace the position where the floating began.
    if (tstPRGFLG(PRG_FLAG::FLOAT))
        return;
    orPRGFLG(PRG_FLAG::FLOAT);
    m_LastTakeOnPos = GetPos();
}

glm::vec3 CChara::FloorVector(float s, float a, bool bTurn) const
{
    // Builds a step of length s at a degrees: s = 2 and a = 180 give (-2, 0, 0). The roll is
    // applied only at 90 and 270, and only on request; at 180 the vector comes back unturned.
    const float r = glm::radians(a);
    const glm::vec3 v(s * std::cos(r), s * std::sin(r), 0.0f);
    const bool side = Delta(m_RollZ, 90.0f) || Delta(m_RollZ, 270.0f);
    return bTurn && side ? CalcVectorFromRollZ(v) : v;
}

namespace
{
// Integrates a channel that stops when its speed changes sign.
void Integrate(float& spd, float& acc, float dt)
{
    // Keeps braking from turning into motion the other way: 0.1 with acc -0.2 and dt 1 would
    // become -0.1, so both are zeroed. From a speed of 0 the product is 0, so a channel can start
    // in either direction.
    const float old = spd;
    spd += acc * dt;
    if (old * spd < 0.0f)
        spd = acc = 0.0f;
}
} // namespace

void CChara::UpdateXSpd()
{
    const float dt = Dt();
    // Air control scales this copy only, so m_XSpd itself keeps its value for the integration
    // below.
    float x = m_XSpd;
    if (m_MoveType == eMOVETYPE::NORMAL && tstACTFLG(ACT_FLAG::FLOAT))
    {
        const bool fwd = tstFLG(m_Pad.normal, ePAD::FORWARD) != 0;
        const bool back = tstFLG(m_Pad.normal, ePAD::BACK) != 0;
        const bool asleep = IsAddEffSleep();
        // Under DEFAULT the lever shifts the factor by 0.075 per unit of dt, so going from 1 to -1
        // takes about 27 units; with no lever, or asleep, it holds. Under FATKLEVERMOVE there is
        // no ramp: forward keeps the speed, back reverses it, and no lever or sleep gives 0.
        if (tstPRGFLG(PRG_FLAG::DEFAULT))
        {
            if (!asleep)
            {
                if (fwd)
                    m_FloatDirXSpd = std::min(1.0f, m_FloatDirXSpd + 0.075f * dt);
                else if (back)
                    m_FloatDirXSpd = std::max(-1.0f, m_FloatDirXSpd - 0.075f * dt);
            }
            x *= m_FloatDirXSpd;
        }
        else if (tstPRGFLG(PRG_FLAG::FATKLEVERMOVE) && (asleep || !fwd))
            x = asleep ? 0.0f : back ? -x : 0.0f;
    }
    // The step uses the speed from before this frame's acceleration, as the other channels do too.
    const float s = dt * x;
    if (IsFreeMove() && tstACTFLG(ACT_FLAG::FORWARD | ACT_FLAG::BACK | ACT_FLAG::DASH | ACT_FLAG::WALK))
    {
        // Only the stick's direction counts, not how far it is pushed: (0.5, 0) moves the full s
        // along x. Stick y is negated for the world's y.
        const float b = std::atan2(-m_Pad.analogy, m_Pad.analogx);
        tmpUpdateSpd += glm::vec3(s * std::cos(b), s * std::sin(b), 0.0f);
    }
    else
        tmpUpdateSpd += XSpdMove(s);
    Integrate(m_XSpd, m_XAcc, dt);
}

bool CChara::IsXSpdOffFloor() const
{
    // Off the floor means more than a small gap: the height without the take-on offset must differ
    // from m_FloorY by at least 0.1 while floating, and no controller landing may be noted.
    // NOT_FLAG::TAKEON forces the answer to true.
    const glm::vec3 pos = GetPos();
    return tstNOTFLG(NOT_FLAG::TAKEON) || (tstPRGFLG(PRG_FLAG::FLOAT) && !tstPRGFLG(PRG_FLAG::COLLIDERTAKEON) &&
                                           std::abs(pos.y - m_TakeOnOffsetY - m_FloorY) >= 0.1f);
}

glm::vec3 CChara::XSpdMove(float s) const
{
    // In the air the step follows the character's right axis, or plain world x with the sign from
    // IsRev when the roll is switched off.
    const bool noRoll = tstNOTFLG(NOT_FLAG::NOUPDATESPDXYZROLL) != 0;
    if (IsXSpdOffFloor())
        return noRoll ? glm::vec3(IsRev() ? -s : s, 0.0f, 0.0f) : GetTransform()->GetRight() * s;
    // On the floor the step runs along the slope: with m_FloorBaseRot 30, s = 1 and no reversal,
    // the angle is -30 and the step about (0.87, -0.5).
    return FloorVector(s, (IsRev() ? 180.0f : 0.0f) - m_FloorBaseRot, !noRoll);
}

glm::vec3 CChara::YSpdMove(float s) const
{
    const glm::vec3 v(0.0f, s, 0.0f);
    return tstNOTFLG(NOT_FLAG::NOUPDATESPDXYZROLL) ? v : CalcVectorFromRollZ(v);
}

void CChara::UpdateYSpd()
{
    const float dt = Dt();
    // Does not use Integrate, because a rise has to pass through zero and become a fall. The fall
    // speed is then held at -0.5 unless PRG_FLAG::ACTIVE is set.
    tmpUpdateSpd += YSpdMove(dt * m_YSpd);
    m_YSpd += m_YAcc * dt;
    if (m_YSpd < -0.5f && !tstPRGFLG(PRG_FLAG::ACTIVE))
        m_YSpd = -0.5f;
}

void CChara::UpdateZSpd()
{
    const float dt = Dt();
    // A turn about z leaves z as it is, so this step is pure depth at any roll. This channel does
    // not stop at a change of sign either.
    tmpUpdateSpd += CalcVectorFromRollZ(glm::vec3(0.0f, 0.0f, dt * m_ZSpd));
    m_ZSpd += m_ZAcc * dt;
}

void CChara::UpdateDSpd()
{
    // Speed and acceleration must both be zero to skip, since a resting channel with acceleration
    // still has to start.
    if (m_DSpd == 0.0f && m_DAcc == 0.0f)
        return;
    const float dt = Dt();
    const float s = dt * m_DSpd;
    if (tstPRGFLG(PRG_FLAG::FLOAT))
        tmpUpdateSpd += GetTransform()->GetRight() * s;
    else
        tmpUpdateSpd += FloorVector(s, (IsRev() ? 180.0f : 0.0f) - m_FloorBaseRot, true);
    Integrate(m_DSpd, m_DAcc, dt);
}

void CChara::UpdateBSpd()
{
    if (m_BSpd == 0.0f && m_BAcc == 0.0f)
        return;
    const float dt = Dt();
    const float s = dt * m_BSpd;
    // The sign of the direction is dropped. In the air its cosine scales the x step, so 120 gives
    // -0.5 s. On the floor it only picks a side: above 90 goes backward along the slope, anything
    // else forward.
    const float dir = std::abs(m_BSpdDir);
    if (tstPRGFLG(PRG_FLAG::FLOAT))
        tmpUpdateSpd += glm::vec3(s * std::cos(glm::radians(dir)), 0.0f, 0.0f);
    else
        tmpUpdateSpd += FloorVector(s, (dir > 90.0f ? 180.0f : 0.0f) - m_FloorBaseRot, true);
    Integrate(m_BSpd, m_BAcc, dt);
}

void CChara::UpdateParentLinkSpd()
{
    CChara* parent = m_Parent.Get();
    if (!parent || tstNOTFLG(NOT_FLAG::PARENTLINKMOVE))
        return;
    engine::Transform* t = GetTransform();
    // The rotation is copied first because the offset below is turned by it.
    t->SetRotation(parent->GetTransform()->GetRotation());
    glm::vec3 o = m_ParentOffset;
    if (parent->tstPRGFLG(PRG_FLAG::FLOAT))
        o.y -= parent->m_TakeOnOffsetY;
    const glm::vec3 target = parent->GetPos() + t->GetRotation() * o;
    // Closes the gap at up to 0.125 per unit of dt and snaps once nearer than that: a gap of 1 at
    // dt 2 shrinks by 0.25. The position is set directly, without the controller.
    const glm::vec3 d = target - GetPos();
    const float len = glm::length(d);
    if (len < 0.125f)
        SetPos(target);
    else if (len > 0.125f)
        SetPos(GetPos() + d / len * std::min(len, 0.125f * Dt()));
}

void CChara::UpdateSpd()
{
    // The channels only add to this sum, so it must be cleared first. The parent link moves the
    // character itself and comes before them, so their floor tests see the new position. The sum
    // is applied once, so the controller resolves one combined move.
    tmpUpdateSpd = glm::vec3(0.0f);
    UpdateParentLinkSpd();
    UpdateXSpd();
    UpdateYSpd();
    UpdateZSpd();
    UpdateDSpd();
    UpdateBSpd();
    UpdateAnySpd();
    if (IsCharacterControllerEnable())
        MovePos(tmpUpdateSpd);
    else
        SetPos(GetPos() + tmpUpdateSpd);
    // The callback gets the step that was asked for, which may be longer than what the controller
    // allowed.
    UpdateMoveCallback(tmpUpdateSpd);
    UpdateKabeClip();
}

// ---- Controller ----

engine::CharacterController* CChara::Controller() const
{
    return m_CharacterController.Get();
}

bool CChara::IsCharacterControllerEnable() const
{
    const engine::CharacterController* cc = Controller();
    return cc && cc->IsEnabled() && cc->GetGameObject() && cc->GetGameObject()->IsActiveInHierarchy();
}

void CChara::MovePos(const glm::vec3& mov)
{
    // A zero step leaves the controller untouched, ignore settings included.
    if (mov.x == 0.0f && mov.y == 0.0f && mov.z == 0.0f)
        return;
    if (engine::CharacterController* cc = Controller())
    {
        // While floating floors let the character through (a drop), its capsule passes them too.
        cc->SetIgnoreLayers(tstNOTFLG(NOT_FLAG::FLOATFLOORHIT) ? 1u << CGameManager::FIELDFLOAT : 0u);
        // Both ignore settings are written before every move, so a floor ignored during GETDOWN
        // becomes solid again with the first move after it.
        cc->SetIgnoreObject(m_ActNo == eACT::GETDOWN ? m_GetDownFloor.Get() : nullptr);
        cc->Move(mov);
    }
}

void CChara::AddPos(const glm::vec3& pos, bool bRollZ, bool bFroce)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // bFroce places the character directly even when a controller is active, so nothing blocks the
    // step. Without a body nothing moves at all.
    const glm::vec3 p = bRollZ ? CalcVectorFromRollZ(pos) : pos;
    if (bFroce || !IsCharacterControllerEnable())
        SetPos(GetPos() + p);
    else
        MovePos(p);
    // The node matrices were built for the old position, so they are refreshed before anyone reads
    // them.
    body->UpdateMtx();
    UpdateMtxAfterCallback();
}

void CChara::SetupCharacterController()
{
    engine::GameObject* go = GetGameObject();
    if (!go || m_bNotCharacterController)
        return;
    // A controller already on the object is reused, so calling this again does not add a second
    // one.
    engine::CharacterController* cc = go->GetComponent<engine::CharacterController>();
    if (!cc)
        cc = go->AddComponent<engine::CharacterController>();
    m_CharacterController = cc;
    // The lambda holds a bare this, so the controller must not report hits once the character is
    // gone.
    cc->SetHitCallback([this](const engine::ControllerColliderHit& hit) { OnControllerHit(hit); });
}

void CChara::SetDefaultCharacterControllerSetting()
{
    engine::CharacterController* cc = Controller();
    if (m_bCharacterControllerNoChange || !cc)
        return;
    cc->SetCenter(glm::vec3(0.0f, 1.25f, 0.0f));
    const bool side = Delta(m_RollZ, 90.0f) || Delta(m_RollZ, 270.0f);
    cc->SetHeight(side ? 1.35f : 1.6f);
    cc->SetRadius(side ? 1.175f : 0.5f);
}

void CChara::SetTakeOnOffsetY(float y, bool bAddTenOffset)
{
    // Stored even when the capsule may not be changed, because the floor test and the parent link
    // read it.
    m_TakeOnOffsetY = y;
    engine::CharacterController* cc = Controller();
    if (!m_bCharacterControllerNoChange && cc)
    {
        // On a side roll y sizes the capsule directly: y = 0.8 gives height 0.8 and radius 0.9.
        if (Delta(m_RollZ, 90.0f) || Delta(m_RollZ, 270.0f))
        {
            cc->SetCenter(glm::vec3(0.0f));
            cc->SetHeight(y);
            cc->SetRadius(0.5f * y + 0.5f);
        }
        else if (bAddTenOffset)
        {
            // The height has to be set first, since the centre is worked out from it. Half the
            // height minus the radius puts the capsule's lower end one radius below the origin,
            // whatever the height.
            cc->SetHeight(cc->GetRadius() + FOOT_OFFSET);
            cc->SetCenter(glm::vec3(0.0f, cc->GetHeight() / 2.0f - cc->GetRadius(), 0.0f));
        }
        else
        {
            // Twice the offset around a zero centre puts the lower end y below the origin: y = 0.8
            // gives height 1.6.
            cc->SetCenter(glm::vec3(0.0f));
            cc->SetHeight(2.0f * y);
        }
    }
}

void CChara::SetTakeOnOffset(float y, bool bAddTenOffset)
{
    // The lift is at least the radius, but the stored offset stays y: with y = 0.2 and radius 0.5
    // the character rises 0.5 and keeps 0.2. The move comes first and so still uses the old
    // capsule.
    float lift = y;
    if (IsCharacterControllerEnable() && y < Controller()->GetRadius())
        lift = Controller()->GetRadius();
    AddPos(glm::vec3(0.0f, lift, 0.0f), true, false);
    SetTakeOnOffsetY(y, bAddTenOffset);
}

glm::vec3 CChara::CalcTakeOnOffset(bool bNotSkinWidth, float add) const
{
    const engine::CharacterController* cc = Controller();
    if (!cc)
        return glm::vec3(0.0f);
    // The result leads from the character's position to the underside of the capsule. For a centre
    // at 0, radius 0.5 and height 1.6 it is -(0.05 + 0.8) = -0.85 in y at roll 0.
    const float k = bNotSkinWidth ? 0.0f : 0.05f;
    // At a roll of 90 the character's down is world +x, and at 270 it is -x. Here only the radius
    // counts; add and the centre are not used.
    if (Delta(m_RollZ, 90.0f))
        return glm::vec3(k + cc->GetRadius(), 0.0f, 0.0f);
    if (Delta(m_RollZ, 270.0f))
        return glm::vec3(-(k + cc->GetRadius()), 0.0f, 0.0f);
    const glm::vec3 c = cc->GetCenter();
    return CalcVectorFromRollZ(
        glm::vec3(c.x, c.y - (k + std::max(cc->GetRadius(), cc->GetHeight() / 2.0f)) - add, c.z));
}

void CChara::OnControllerHit(const engine::ControllerColliderHit& hit)
{
    constexpr int LAYER_FIELD = 8;
    // Hits on other layers matter only while TAKEONREV or GROUNDHIT is set.
    const bool field = hit.m_GameObject && hit.m_GameObject->GetLayer() == LAYER_FIELD;
    if (!field && !tstPRGFLG(PRG_FLAG::TAKEONREV | PRG_FLAG::GROUNDHIT))
        return;
    // The slope is measured against the character's own up, so a floor reads 0, a wall 90 and a
    // ceiling 180 at any roll. From 120 up nothing is recorded. A zero normal gives a dot of 0 and
    // so counts as a wall.
    const glm::vec3 up = CalcVectorFromRollZ(glm::vec3(0.0f, 1.0f, 0.0f));
    const float d = std::clamp(glm::dot(up, SafeNormalize(hit.m_Normal)), -1.0f, 1.0f);
    const float angle = std::acos(d) * RAD2DEG;
    if (angle > 65.0f && angle < 120.0f)
        orPRGFLG(PRG_FLAG::COLLIDERKABE);
    else if (angle <= 65.0f && tstPRGFLG(PRG_FLAG::FALL) && tstPRGFLG(PRG_FLAG::FLOAT))
    {
        // Landing needs FALL and FLOAT together, so a rising character does not catch on a floor.
        // The flag makes IsXSpdOffFloor treat the character as grounded, and with several such
        // hits the last point stays.
        m_TakeOnPos = hit.m_Point;
        orPRGFLG(PRG_FLAG::COLLIDERTAKEON);
    }
}
