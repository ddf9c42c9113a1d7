// The background lane behind the play plane, and the jump from it onto the plane.
#include "chara/CChara.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
constexpr float LANE_Z = 16.5f;
constexpr float LANE_Z_FAR = 17.5f; // the lane of one mission and one field
constexpr int LANE_FAR_MISSION = 170;
constexpr const char* LANE_FAR_FIELD = "field_007_100";
constexpr int LANE_STAY_MISSION = 4; // its lane characters are placed by the field itself
// This character lands at a depth of 1.5 instead of 0, so both its jump speed and its final
// position use the value.
constexpr float FRONT_Z_BOSS004A = 1.5f;
// The two colours differ in the fourth component alone, so a change between them fades the
// character without tinting it.
const glm::vec4 HIDDEN(0.5f, 0.5f, 0.5f, 0.0f);
const glm::vec4 SHOWN(0.5f, 0.5f, 0.5f, 0.5f);

// Tells who starts in the background lane. In the special mission that is everyone; elsewhere the
// whole code must match, so a longer code with the same beginning does not count.
bool InLaneGroup(const std::string& code)
{
    static constexpr std::array<const char*, 5> codes = {"enemy001b", "enemy001c", "enemy002b", "enemy006a",
                                                         "boss001c"};
    if (CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
        return true;
    for (const char* c : codes)
        if (code == c)
            return true;
    return false;
}

float LaneDepth()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    const bool far = CSceneManager::GetMissionId() == LANE_FAR_MISSION || (sm && sm->m_FieldName == LANE_FAR_FIELD);
    return far ? LANE_Z_FAR : LANE_Z;
}
} // namespace

// Brings the character back under the rules of the play plane. The AI action is reset last, after
// the flags have changed.
void CChara::ClearBackCharaSeetting()
{
    m_bNotZFix = m_bBack = m_bForceNumCount = false;
    if (CSceneManager::IsFieldLockCollision())
        m_bActiveRange = false;
    ResetAIAct();
}

// Runs one step per call and returns true while the jump lasts. The steps are crouch, take-off,
// fade-in, landing and recovery; the last returns false and hands over to the normal stance.
// takeonSE picks both the landing sound and the landing effect.
bool CChara::ActZJumpMove(int takeonSE)
{
    const std::string& code = m_BaseParam.m_Code;
    const int mission = CSceneManager::GetMissionId();
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(ACT_FLAG::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        m_XSpd = m_XAcc = 0.0f;
        m_ActTakeOnRev = m_ActNo;
        if (InLaneGroup(code))
        {
            const float lane = LaneDepth();
            if (code != "boss001c")
            {
                const glm::vec3 p = GetPos();
                // The character is raised by 0.5 before the forced take-on below. In the mission
                // where the field places it, position and colour are left alone, but the
                // arrangement depth is still set.
                if (mission != LANE_STAY_MISSION)
                    SetPos(glm::vec3(p.x, p.y + 0.5f, lane));
                m_DefaultArrangementPos.z = lane;
            }
            if (mission != LANE_STAY_MISSION)
            {
                ForceTakeOn(true);
                // Unseen until the fade-in after take-off.
                m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, HIDDEN, HIDDEN, 1.0f, 0.0f, true);
            }
            m_bNotZFix = m_bBack = true;
        }
        m_bForceNumCount = true;
        m_ActStep = 1;
        return true;
    }
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT_FLAG::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("jump", 1.0f, 0.0f);
        float x = 0.0f;
        if (mission == LANE_STAY_MISSION && m_Id == 219)
        {
            SetRoll(180.0f);
            x = 0.01f;
        }
        SetXSpd(x, 0.0f);
        if (code == "boss001c")
        {
            // This jump is much higher: speed squared over twice the acceleration gives a rise of
            // about 13.8, against about 4.8 for the other one.
            SetYSpd(0.595f, -0.01286f);
            m_ScripteFTmp[1] = 0.0f;
        }
        else
        {
            SetYSpd(0.275f, -0.00786f);
            m_ScripteFTmp[1] = 5.0f;
        }
        const glm::vec3 p = GetPos();
        glm::vec3 normal;
        // The ground is looked up at depth 0, where the character will land, not under the lane it
        // leaves.
        const glm::vec3 ground = GetGroundPosAndNormal(glm::vec3(p.x, p.y + 0.5f, 0.0f), normal);
        const float spd = std::abs(m_YSpd), acc = std::abs(m_YAcc);
        // Up and back to the take-off height, then down to the ground of the front lane.
        const float t = lib::libdef::CalcFallTimeFromLength(std::abs(ground.y - p.y), spd, acc) + 2.0f * spd / acc;
        // The depth still to cover is spread evenly over the flight. From 16.5 to level ground, 2
        // * 0.275 / 0.00786 is about 70 ticks, so the speed is about -0.236 per tick. For boss004a
        // the distance is 1.5 shorter.
        const float z = code == "boss004a" ? p.z - FRONT_Z_BOSS004A : p.z;
        SetZSpd(-z / t, 0.0f);
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 2;
        return true;
    }
    case 2:
        // The fade-in waits 5 ticks after take-off, or none for boss001c, counted from the time
        // stored in step 1.
        if (m_ActionTime < m_ScripteFTmp[0] + m_ScripteFTmp[1])
            return true;
        if (code == "boss001c")
            m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, HIDDEN, SHOWN, 5.0f, 0.0f, true);
        else if (InLaneGroup(code) && mission != LANE_STAY_MISSION)
            m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, HIDDEN, SHOWN, 20.0f, 0.0f, true);
        m_ActStep = 3;
        return true;
    case 3:
    {
        // The flight ends when the float flag goes out, not after the computed time, so uneven
        // ground does not matter here.
        if (tstPRGFLG(PRG_FLAG::FLOAT))
            return true;
        setACTFLG(ACT_FLAG::STAND_ATTACK);
        PlayAnim("takeon", 1.0f, 0.0f);
        glm::vec3 p = GetPos();
        // The depth is set exactly, since the flight time is an estimate and may leave a small
        // rest.
        p.z = 0.0f;
        SetYSpd(0.0f, 0.0f);
        SetZSpd(0.0f, 0.0f);
        // Must come before m_bNotZFix is set below, because it clears that flag. It also clears
        // m_bBack, without which the landing sound would be suppressed by PlaySE.
        ClearBackCharaSeetting();
        if (code == "boss004a")
        {
            p.z = FRONT_Z_BOSS004A;
            m_bNotZFix = true;
        }
        SetPos(p);
        const glm::quat rot = GetTransform()->GetRotation();
        const auto se = static_cast<CSoundManager::eID>(takeonSE);
        if (se == CSoundManager::eID::BOSSTAKEON)
            CEffectManager::Create(CEffectManager::SMOKE_BOSS, p, rot);
        else if (se == CSoundManager::eID::DOWN)
        {
            glm::vec3 normal;
            const glm::vec3 ground = GetGroundPosAndNormal(p, normal);
            // The ground normal is flattened into the play plane, so the effect tilts with the
            // slope but not in depth.
            normal.z = 0.0f;
            CEffectManager::Create(CEffectManager::GROUND_BREAK, ground,
                                   lib::libdef::Normal2Quaternion(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        else
            CEffectManager::Create(CEffectManager::SMOKE_TAKEON, p, rot);
        PlaySE(se, false);
        m_ActStep = 4;
        return true;
    }
    case 4:
        if (!IsAnimEnd(0))
            return true;
        // The stance is entered with no previous action, and REACT asks for it to be started anew.
        m_ActNo = eACT::KAMAE;
        m_ActNoOld = eACT::NONE;
        orFLG(FLAG::REACT);
        return false;
    default: return true;
    }
}
