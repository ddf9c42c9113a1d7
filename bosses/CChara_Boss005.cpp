#include "bosses/CChara_Boss005.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK3, false}, {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK4, false}, {ePAD::Y, ePAD::UP, AF::STAND, A::FSHOT1, false},
    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::FSHOT2, false},
};
constexpr sSphere DAMAGE_SPHERES[] = {
    {"body", 1.0f, {0.0f, 0.25f, 0.0f}},     {"body", 1.5f, {0.0f, 1.0f, 0.0f}},
    {"hip", 2.0f, {0.0f, 0.25f, 0.0f}},      {"head", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"mask", 0.75f, {0.0f, 0.0f, 0.0f}},     {"l_hand", 0.75f, {-0.35f, 0.45f, 0.0f}},
    {"r_hand", 0.75f, {0.15f, -0.4f, 0.0f}},
};
// The mask breaks at 65 % of the life.
constexpr float PHASES[] = {0.65f};

constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HIP = "hip";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_LOCUS = "locus_0";
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
float RandF(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
int RandI(int lo, int hiExclusive)
{
    return engine::Random::Global().Range(lo, hiExclusive);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss005::SetupAtkOperator()
{
    // In place of the core's default set-up: no default rows, no body spheres.
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
}

void CChara_Boss005::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

void CChara_Boss005::UpdateLifeCallback()
{
    // Once, from TYPE1: the mask breaks off and the fight turns to its second phase.
    if (m_AIType != eAITYPE::TYPE1 || !boss_frame::StepPhase(*this, PHASES, NODE_BODY))
        return;
    const glm::vec3 mask = GetNodePos(NODE_MASK);
    BreakParts(NODE_MASK, 0);
    EFT::ClearCharaUniqueIdInstance(EFT::BOSS5_FACE, m_UniqueId, true);
    SetBossBreakDamageExplosion(mask);
    CCameraHelper::NoiseDefaultAnim(60.0f);
    CCameraHelper::ChromaticAberrationDefaultAnim(60.0f);
    m_Boss005_AttackCount = 0;
}

glm::vec3 CChara_Boss005::GetTorchLightFliterHeadPos()
{
    return GetNodePos(NODE_MASK);
}

void CChara_Boss005::UpdateAnySpd()
{
    if (tstPRGFLG(PRG::ACTIVE) && m_ActNo != A::DAMAGE)
        return;
    const float dt = Dt();
    // The phase in degrees, wrapped: the bob stays the same slow wave however long the fight.
    m_FloatFlyDeg = std::fmod(m_FloatFlyDeg + 2.5f * dt, 360.0f);
    tmpUpdateSpd.y += std::sin(glm::radians(m_FloatFlyDeg)) * 0.008f * dt;
}

int CChara_Boss005::GetAIWaitTime(int level, int idx)
{
    if (m_AIType == eAITYPE::TYPE1)
        return boss_frame::WaitTime(&ai_tbl, level, idx);
    return CChara::GetAIWaitTime(level, idx);
}

// ---- AI ----

bool CChara_Boss005::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

bool CChara_Boss005::FlyTo(const glm::vec3& goal, float dist, float floorY)
{
    if (!CCharaAI::FreeMovePos(this, goal, dist, floorY))
        return false;
    // The steering presses the side the goal lies on; an AI's lever is read against its facing, so
    // facing -x the sides swap (else a goal on its left would turn it round and round).
    if (IsRev())
    {
        const int word = static_cast<int>(m_Pad.normal);
        const int l = word & static_cast<int>(ePAD::LEFT), r = word & static_cast<int>(ePAD::RIGHT);
        const int lever = static_cast<int>(ePAD::LEFT | ePAD::RIGHT);
        m_Pad.normal = static_cast<ePAD>((word & ~lever) | (l ? static_cast<int>(ePAD::RIGHT) : 0) |
                                         (r ? static_cast<int>(ePAD::LEFT) : 0));
    }
    return true;
}

bool CChara_Boss005::IsMinionWaiting()
{
    for (const int id : MINION_IDS)
        if (const CChara* c = GetObjectFromId(id); c && !c->m_bActive)
            return true;
    return false;
}

bool CChara_Boss005::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    case eAITYPE::TYPE2: return UpdateAIAction_TYPE2();
    default: return false;
    }
}

bool CChara_Boss005::UpdateAIAction_TYPE1()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    glm::vec3 d = target->GetPos() - GetPos();
    d.y = 0.0f;
    const float dist = glm::length(d);
    if (!IsBusy() && m_AI.m_ActionType == AT::NONE)
    {
        if (!m_bBoss005_InvisibleMode)
            m_AI.SetActionType(AT::ATTACK_S);
        else if (dist < 2.0f && GetAIAttackCharaNum() == 0)
            m_AI.SetActionType(AT::ATTACK_M);
        else
            m_AI.SetActionType(AT::MOVE_S);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_S:
    case AT::MOVE_M:
    case AT::MOVE_L:
        if (!FlyTo(target->GetPos(), 2.5f, 3.5f))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::ATTACK_S:
        if (m_AI.m_ActionTypeStep == 0)
        {
            m_AI.m_ActionTypeStep = 1;
            // Alone, it calls its minions first, and vanishes once the call is over.
            if (CCharaManager::GetAreaNum(1, nullptr) == 1)
            {
                m_AI.m_TimeOut = 600.0f;
                PAD_ENEMYCALL();
                return true;
            }
        }
        if (m_AI.m_ActionTypeStep == 1)
        {
            if (tstACTFLG(AF::ATTACK))
                return true;
            PAD_INVISIBLE();
            return false;
        }
        return true;
    case AT::ATTACK_M:
        if (m_Boss005_AttackCount >= 2)
        {
            PAD_SCYTHE();
            m_Boss005_AttackCount = 0;
        }
        else
        {
            PAD_SMILE();
            ++m_Boss005_AttackCount;
        }
        return false;
    default: return true;
    }
}

bool CChara_Boss005::UpdateAIAction_TYPE2()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const float dist = glm::length(target->GetPos() - GetPos());
    if (!IsBusy() && m_AI.m_ActionType == AT::NONE)
    {
        // Alone, it calls the minions still hidden; with none left to call it fights on.
        if (CCharaManager::GetAreaNum(1, nullptr) == 1 && IsMinionWaiting())
            m_AI.SetActionType(AT::ATTACK_S);
        else if (m_Boss005_GeyserCount >= 3)
            m_AI.SetActionType(AT::MOVE_L);
        else if ((dist < 2.0f && GetAIAttackCharaNum() == 0) || m_Boss005_AttackCount == 0)
            m_AI.SetActionType(AT::ATTACK_M);
        else if (m_Boss005_AttackCount <= 2 && m_Boss005_AIBreathAttack < 4)
            m_AI.SetActionType(AT::MOVE_S);
        else
            m_AI.SetActionType(AT::MOVE_M);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_S:
        if (!FlyTo(target->GetPos(), 2.5f, 3.5f))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::MOVE_M:
        if (!FlyTo(target->GetPos(), 5.0f, 3.0f))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::MOVE_L:
    {
        glm::vec3 goal = GetPos();
        if (const CSceneManager* sm = CSceneManager::GetInstance())
            goal.x = sm->m_LockAreaMin.x + (sm->m_LockAreaMax.x - sm->m_LockAreaMin.x) * 0.5f;
        goal.y -= 1.0f;
        goal = GetGroundPos(goal);
        if (!FlyTo(goal, 2.0f, 3.0f))
            m_AI.SetActionType(AT::ATTACK_L);
        return true;
    }
    case AT::ATTACK_S: PAD_ENEMYCALL(); return false;
    case AT::ATTACK_M:
        if (m_Boss005_AIBreathAttack >= 4)
        {
            PAD_BREATH();
            m_Boss005_AIBreathAttack = 0;
        }
        else
        {
            // Smile, scythe, scythe, thunder.
            if (m_Boss005_AttackCount >= 3)
            {
                PAD_THUNDER();
                m_Boss005_AttackCount = 0;
            }
            else
            {
                if (m_Boss005_AttackCount == 0)
                    PAD_SMILE();
                else
                    PAD_SCYTHE();
                ++m_Boss005_AttackCount;
            }
            ++m_Boss005_AIBreathAttack;
        }
        ++m_Boss005_GeyserCount;
        return false;
    case AT::ATTACK_L:
        PAD_GEYSER();
        m_Boss005_GeyserCount = 0;
        ++m_Boss005_AIBreathAttack;
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

std::string CChara_Boss005::Clip(const char* name) const
{
    return m_bBoss005_InvisibleMode ? std::string("inv_") + name : std::string(name);
}

void CChara_Boss005::BodyStart(const std::string& clip)
{
    setACTFLG(AF::STAND_ATTACK);
    SetXSpd(0.0f, 0.0f);
    PlayAnim(clip, 1.0f, 0.0f);
}

void CChara_Boss005::Charge(const char* node, const glm::vec3& ofs, float time, bool link)
{
    SE_CONVERGE();
    if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(node) + ofs, GetTransform()->GetRotation()))
    {
        e->SetTime(time, CEffectInstance::LOOP_OFF);
        if (link)
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, 0);
        else
            e->m_CharaUniqueId = m_UniqueId;
    }
}

glm::vec3 CChara_Boss005::DeathPoint(const std::string& fieldName)
{
    if (fieldName == "field_002_001")
        return glm::vec3(-93.66348f, 30.43339f, 0.0f);
    if (fieldName == "field_007_002")
        return glm::vec3(-6.36649f, -1.361814f, 0.0f);
    return glm::vec3(38.22691f, 19.44292f, 0.0f);
}

// ---- Action bodies ----

bool CChara_Boss005::ActKamae()
{
    if (m_ActStep == 0)
    {
        const char* clip = tstACTFLG(AF::FORWARD) ? "run_end" : tstACTFLG(AF::BACK) ? "back_end" : "stand";
        PlayAnim(Clip(clip), 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss005::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim(Clip("run_start"), 1.0f, 0.0f);
        SetXSpd(0.05f, 0.001282f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim(Clip("run"), 1.0f, 0.0f);
        SetXSpd(0.1f, 0.0f);
        AddActStep(1);
        return true;
    default:
        if (IsAnimEnd(0))
            PlayAnim(Clip("run"), 1.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss005::ActBack()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim(Clip("back_start"), 1.0f, 0.0f);
        SetXSpd(0.05f, 0.001282f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim(Clip("back"), 1.0f, 0.0f);
        SetXSpd(0.1f, 0.0f);
        AddActStep(1);
        return true;
    default:
        if (IsAnimEnd(0))
            PlayAnim(Clip("back"), 1.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss005::ActDamage()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE4, false);
        // Any flinch ends the invisible mode; the body light fades back in.
        m_bBoss005_InvisibleMode = false;
        m_TorchLigthRateEnabel = true;
        AddActStep(1);
    }
    return !IsAnimEnd(0);
}

bool CChara_Boss005::ActStartup1()
{
    if (m_ActStep == 0)
    {
        ForceTakeOn(true);
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::DAMAGE);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_Shake.SetShake(glm::vec3(0.05f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(45.0f, 0.0f, 0.0f),
                         glm::vec3(0.985f, 1.0f, 1.0f), 120.0f);
        m_TorchLightRate = m_TorchLightHeadRate = 0.0f;
        for (const auto& [id, node] : {std::pair{EFT::BOSS5_SMOKE, "move"}, std::pair{EFT::BOSS5_FACE, NODE_HEAD}})
            if (CEffectInstance* e = EFT::Create(id, GetNodePos(node), IDENTITY))
                e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY,
                                     CEffectInstance::NOTCLEAR);
        AddActStep(1);
    }
    return !IsAnimEnd(0);
}

bool CChara_Boss005::ActStartup2()
{
    // Dormant: dark, and no gauge, until the mission asks for another action.
    m_TorchLightRate = m_TorchLightHeadRate = 0.0f;
    if (m_ActStep == 0)
    {
        ForceTakeOn(true);
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::GAUGE);
        PlayAnim("startup2", 1.0f, 0.0f);
        AddActStep(1);
    }
    return true;
}

bool CChara_Boss005::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        BodyStart(Clip("attack1"));
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::NOFFSET | ATK::NBACK);
        orATKFLG2(ATK2::CALCFORCEADDEFF);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 70.0f);
        SetAttackTime(74.0f, 78.0f);
        SetAttackStiff(0.0f);
        SetAttackCollision(NODE_HIP, 6.0f, glm::vec3(0.0f, -1.0f, 0.0f));
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(70.0f))
            return true;
        PlaySE(SE::ENEMYVOICE4, false);
        if (CEffectInstance* e = EFT::Create(EFT::BOSS5_ATTACK, GetNodePos(NODE_HIP), IDENTITY))
            e->m_CharaUniqueId = m_UniqueId;
        SHAKE_L();
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss005::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        BodyStart("attack2");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(72.0f))
            return true;
        EFT_Howling(NODE_HEAD, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE1));
        PlaySE(SE::ENEMYVOICE4, false);
        CSceneManager::AddCharaActReq(201, static_cast<int>(A::STARTUP2));
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(82.0f))
            return true;
        CSceneManager::AddCharaActReq(200, static_cast<int>(A::STARTUP2));
        CSceneManager::AddCharaActReq(202, static_cast<int>(A::STARTUP2));
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(92.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss005::ActAttack3()
{
    if (m_ActStep == 0)
    {
        BodyStart("attack3");
        orNOTFLG(NOT::DAMAGE);
        m_TorchLigthRateEnabel = false; // the body light fades out; the mask's stays
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    m_bBoss005_InvisibleMode = true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Boss005::ActAttack4()
{
    switch (m_ActStep)
    {
    case 0:
        BodyStart(Clip("attack4"));
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(37.0f))
            return true;
        if (!m_bBoss005_InvisibleMode)
            SetAddEffect(1, CEquipData::eADDEFF::ATKUP, 0, nullptr, glm::vec3(0.0f), glm::vec3(0.0f, -2.5f, 0.0f), true,
                         false);
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

void CChara_Boss005::CreateThunderLineAttack()
{
    const glm::vec3 locus = GetNodePos(NODE_LOCUS);
    glm::vec3 at = GetPos();
    if (const CChara* target = GetControlChara())
    {
        const glm::vec3 t = target->GetPos();
        at = glm::vec3(std::clamp(t.x, locus.x - 8.0f, locus.x + 8.0f), GetPos().y, t.z);
    }
    at = GetGroundPos(at);
    m_ScripteFTmp[2] = at.x;
    m_ScripteFTmp[3] = at.y;
    m_ScripteFTmp[4] = at.z;
    if (CShotInstance* s =
            CShotManager::CreateLineShot(this, eWEAPONHANDTYPE::NONE, locus, at, ATK::POW_W | ATK::KIRI | ATK::NBACK,
                                         1.0f, 0.0f, 60.0f, GetAttackId(), -1, 45.0f))
    {
        s->m_WeaponElement = CEquipData::ELEC;
        s->m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::PARALYSIS);
    }
}

bool CChara_Boss005::ActShot1()
{
    float* f = m_ScripteFTmp.data();
    switch (m_ActStep)
    {
    case 0:
        BodyStart("shot1");
        f[0] = 3.0f;
        f[1] = 0.0f;
        m_ScripteTmp[0] = 0;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(18.0f))
            return true;
        Charge(NODE_LOCUS, glm::vec3(0.0f), 50.0f, true);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsActionTime(90.0f))
            return true;
        STOP_CONVERGE(0.0f);
        PlaySE(SE::THUNDERBREATH, false);
        if (CCamera* cam = CCamera::GetCamera())
            cam->m_Shake.SetShake(glm::vec3(0.0f, 0.25f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                                  glm::vec3(0.0f, 0.95f, 0.0f), 60.0f);
        boss_frame::RadialBlurAt(GetNodePos(NODE_BODY), 1.05f, 6.0f, 8.0f, 50.0f);
        AddActStep(1);
        [[fallthrough]];
    }
    case 3:
    {
        if (IsActionTime(140.0f))
        {
            AddActStep(1);
            return !IsAnimEnd(0);
        }
        const float dt = Dt();
        f[1] -= dt;
        if (f[1] <= 0.0f)
        {
            CreateThunderLineAttack();
            // The first strike breaks the ground where it lands.
            if (m_ScripteTmp[0] == 0)
            {
                EFT_GroundBreak(glm::vec3(f[2], f[3], f[4]), true);
                m_ScripteTmp[0] = 1;
            }
            f[1] = 8.0f;
        }
        if (f[0] >= 6.0f)
        {
            f[0] -= 6.0f;
            if (GetControlChara())
            {
                const glm::vec3 end(f[2] + RandF(-0.25f, 0.25f), f[3], f[4] + RandF(-0.25f, 0.25f));
                for (int i = 0; i < 2; ++i)
                {
                    const glm::vec3 dir(static_cast<float>(RandI(-1, 1)), static_cast<float>(RandI(-1, 1)),
                                        static_cast<float>(RandI(-1, 1)));
                    CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
                    th->SetupTargetThunder(20, dir, GetNodePos(NODE_LOCUS), end, CShaderManager::DEFAULT_ADD);
                    th->SetTime(static_cast<float>(RandI(15, 25)));
                }
            }
        }
        f[0] += dt;
        return true;
    }
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss005::ActFShot1()
{
    float* f = m_ScripteFTmp.data();
    switch (m_ActStep)
    {
    case 0:
    {
        BodyStart("attack5");
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        const CEffectManager* em = CEffectManager::GetInstance();
        f[0] = em ? em->m_BreathEmitFrame : 4.0f;
        f[1] = f[2] = f[3] = f[4] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        Charge(NODE_HEAD, glm::vec3(0.0f), 30.0f, true);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(60.0f))
            return true;
        STOP_CONVERGE(0.0f);
        PlaySE(SE::SHINEBREATH, false);
        AddActStep(1);
        [[fallthrough]];
    default:
    {
        if (IsAnimEnd(0))
            return false;
        // A new attack id every 10 ticks: a target in the breath is hit again.
        if (f[1] >= 10.0f)
        {
            m_ScripteTmp[0] = static_cast<int>(GetAttackId());
            f[1] = 0.0f;
        }
        if (f[0] >= 4.0f)
        {
            // The spiral widens by 0.26 and turns by 30 degrees a shot.
            const glm::vec3 head = GetNodePos(NODE_HEAD);
            const glm::vec3 at(head.x + std::cos(glm::radians(f[2])) * f[3],
                               head.y + std::sin(glm::radians(f[2])) * f[3], 0.0f);
            const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
            if (CShotInstance* s =
                    CShotManager::CreateBREATH(this, element, eWEAPONHANDTYPE::NONE, at, glm::vec3(0.0f), 0.0f, 0.5f,
                                               GetYaw() + 180.0f, static_cast<unsigned int>(m_ScripteTmp[0]), 1))
            {
                s->m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::BLINDNESS);
                s->m_AtkFlag2 |= ATK2::CALCFORCEADDEFF;
            }
            f[2] += 30.0f;
            f[3] += 0.26f;
            f[0] -= 4.0f;
        }
        const float dt = Dt();
        f[0] += dt;
        f[1] += dt;
        return true;
    }
    }
}

bool CChara_Boss005::ActFShot2()
{
    switch (m_ActStep)
    {
    case 0:
        BodyStart("shot2");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(54.0f))
            return true;
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, false);
        for (int i = 0; i < 5; ++i)
        {
            const glm::vec3 at = GetGroundPos(GetPos() + glm::vec3(RandF(-8.0f, 8.0f), 3.0f, 0.0f));
            const float fi = static_cast<float>(i);
            if (CShotInstance* s = CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, CEquipData::NONE,
                                                              CEquipData::eADDEFF::NONE, at, false))
                s->m_Delay = 60.0f + 25.0f * fi;
            CGIndScreenManager::CreateLandingArea(at, 60.0f + 25.0f * fi, 10.0f + 10.0f * fi, false);
        }
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss005::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
    {
        // The effects linked to stay (the smoke) outlive this clear.
        enemy_frame::BeginDestroyDamage(*this);
        SetRoll(0.0f);
        const CSceneManager* sm = CSceneManager::GetInstance();
        SetPos(DeathPoint(sm ? sm->m_FieldName : std::string()));
        ForceTakeOn(true);
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsActionTime(52.0f))
            return true;
        if (CEffectInstance* e = EFT::Create(EFT::BOSS5_ATTACK, GetNodePos(NODE_HIP), IDENTITY))
        {
            e->GetTransform()->SetLocalScale(glm::vec3(1.5f));
            e->m_CharaUniqueId = m_UniqueId;
        }
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(57.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE4, false);
        for (const char* part : {"r_hand", "weapon_0", "weapon_1"})
            BreakParts(part, 0);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(220.0f))
            return true;
        Charge(NODE_HIP, glm::vec3(0.0f, 2.2f, 0.0f), 50.0f, false);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        STOP_CONVERGE(0.0f);
        EFT::ClearCharaUniqueIdInstance(EFT::BOSS5_SMOKE, m_UniqueId, true);
        boss_frame::DefeatBlast(*this, GetNodePos(NODE_HIP) + glm::vec3(0.0f, 2.5f, 0.0f));
        AddActStep(1);
        return true;
    default: return true;
    }
}
