// The bow: its arrows by aim, magazine and kind, and its bonus on targets with arrows stuck in them.
#include "chara/actions/CWeaponArrow.h"

#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/data/CEquipParam.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "stage/CSoundIds.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using HAND = CChara::eWEAPONHANDTYPE;
using ELEMENT = CEquipData::eELEMENT;
using ADDEFF = CEquipData::eADDEFF;
using MOV = CShotInstance::eMOVTYPE;

glm::quat RotZ(float deg)
{
    return glm::angleAxis(glm::radians(deg), glm::vec3(0.0f, 0.0f, 1.0f));
}

// The arrow kinds' shared set-up after the template is made.
void Arm(CChara* c, CShotInstance* s, HAND hand, const glm::vec3& spd, float moveAngle, int atkFlag, float atkAngle,
         int element)
{
    // Values set here are starting points: the callers overwrite some of them afterwards, so this
    // must run before their own assignments.
    s->GetTransform()->SetRotation(RotZ(moveAngle));
    s->m_Spd = spd;
    s->SetWeaponAtkParam(hand, c);
    s->m_WeaponElement = element;
    s->m_Radius = 0.01f;
    s->m_AtkAngle = atkAngle;
    s->m_AtkDir = c->GetYaw() + 180.0f;
    s->m_AttackId = CChara::GetAttackId();
    s->m_AtkFlag = atkFlag;
    s->m_MoveType = MOV::ARROW;
    s->m_MoveAngle = moveAngle;
    s->m_AddMoveAngle = 1.5f;
    s->m_bIgnoreHitZPos = true;
}

// The fire table: by aim and magazine, the pattern, flags and knock angle.
struct sPattern
{
    CWeaponArrow::eARROWTYPE type;
    int atkFlag;
    float atkAngle;
};

// The aim is compared exactly, so it has to be one of the literal values 0, 30 or -30. Everything
// else takes the last line: 90 loaded gives CHARGEUP, but so would 29.9.
sPattern Pattern(float aim, bool bLoaded)
{
    using T = CWeaponArrow::eARROWTYPE;
    if (aim == 0.0f)
        return bLoaded ? sPattern{T::CHARGEFRONT, ATK::POW_W | ATK::BUTT, 15} : sPattern{T::NORMAL, ATK::POW_W, 70};
    if (aim == 30.0f)
        return {bLoaded ? T::CHARGEFRONT : T::NORMAL, ATK::POW_W | ATK::UKI, 80};
    if (aim == -30.0f)
        return bLoaded ? sPattern{T::CHARGEFRONT, ATK::POW_W | ATK::TATA, -30} : sPattern{T::NORMAL, ATK::POW_W, 70};
    return bLoaded ? sPattern{T::CHARGEUP, ATK::POW_W, 70} : sPattern{T::NORMAL, ATK::POW_W | ATK::KIRI, 80};
}
} // namespace

// Just counts the attack; power, angle and flags travel on the arrows themselves.
void CWeaponArrow::SetFlag(CChara* chara, HAND, float, float)
{
    if (chara)
        chara->IncCountTbl(CCharaData::ARROWATKNUM);
}

// addMoveAngle is added to the shooter's world aim: -20 and 20 open a fan, 180 sends the arrow
// back against the aim. The shot is created with ELEMENT::NONE, and the bow's real element is
// written to m_WeaponElement by Arm.
CShotInstance* CWeaponArrow::CreateArrow(CChara* c, HAND hand, const glm::vec3& pos, const glm::vec3& spd,
                                         float addMoveAngle, int atk_flag, float atkAngle)
{
    const int element = c->GetWeaponElement(hand, -1);
    const auto addeff = static_cast<ADDEFF>(c->GetWeaponAddEff(hand));
    CShotInstance* s =
        CShotManager::Create(c, ELEMENT::NONE, addeff, CShotManager::ARROW, pos, glm::quat(1, 0, 0, 0), true);
    if (!s)
        return nullptr;
    Arm(c, s, hand, spd, CWeaponGun::CalcRolZ(c) + addMoveAngle, atk_flag, atkAngle, element);
    s->m_AtkPowRate = 0.2f;
    s->m_TecPowRate = 1.0f;
    s->m_MoveRangeAngle = 45.0f;
    return s;
}

CShotInstance* CWeaponArrow::CreateParamUpArrow(CChara* c, HAND hand, const glm::vec3& pos, const glm::vec3& spd,
                                                float moveAngle, int atk_flag, float atkAngle)
{
    const int element = c->GetWeaponElement(hand, -1);
    const auto addeff = static_cast<ADDEFF>(c->GetWeaponAddEff(hand));
    CShotInstance* s =
        CShotManager::Create(c, ELEMENT::NONE, addeff, CShotManager::PARAMUPARROW, pos, glm::quat(1, 0, 0, 0), true);
    if (!s)
        return nullptr;
    // Flipping the lowest bit swaps the sides in pairs: 0 becomes 1, 1 becomes 0.
    s->m_No = c->m_No ^ 1;
    Arm(c, s, hand, spd, moveAngle, atk_flag, atkAngle, element);
    // Has to follow Arm, which turns the arrow to moveAngle. The object now faces the shooter's
    // aim while m_MoveAngle keeps the argument.
    s->GetTransform()->SetRotation(RotZ(CWeaponGun::CalcRolZ(c)));
    s->m_AtkPowRate = 0.0f;
    s->m_TecPowRate = 0.0f;
    s->m_AtkFlag2 = ATK2::NODAMAGEACT | ATK2::FORCEADDEFF;
    s->m_MoveRangeAngle = 0.0f;
    s->m_Acc2Time = 10.0f;
    s->m_AddMoveAngle2 = 12.0f;
    s->m_TimeMax = 120.0f;
    return s;
}

// bDelay set means the caller has its own timing or hit values, so the ARROW_LANCE and ARROW_DELAY
// extras are skipped; ARROW_LIMIT applies either way.
CShotInstance* CWeaponArrow::SetShotWeaponTypeParam(CChara* c, CShotInstance* s, bool bDelay) const
{
    if (!s)
        return nullptr;
    const int kind = m_WeaponType;
    if (kind == static_cast<int>(WT::ARROW_LANCE) && !bDelay)
    {
        // The flag is added to those from the pattern, but the knock angle replaces the pattern's:
        // a lance arrow at aim 30 goes from 80 to 15.
        if (c->m_ScripteFTmp[0] == -30.0f)
        {
            s->m_AtkFlag |= ATK::TATAB;
            s->m_AtkAngle = -30.0f;
        }
        else
        {
            s->m_AtkFlag |= ATK::BUTT;
            s->m_AtkAngle = 15.0f;
        }
    }
    if (kind == static_cast<int>(WT::ARROW_DELAY) && !bDelay)
    {
        s->m_bHitCheck = false;
        s->m_MoveRangeAngle = 360.0f;
        s->m_MoveDelay = 180.0f;
        // The life grows by the same 180 as the delay, so the waiting time is not taken out of the
        // flight.
        s->m_TimeMax += 180.0f;
    }
    else if (kind == static_cast<int>(WT::ARROW_LIMIT))
        s->m_MoveType = MOV::ARROW_LIMIT;
    return s;
}

bool CWeaponArrow::Fire(CChara* c, HAND hand, const glm::vec3& pos, int)
{
    if (!c)
        return true;
    const glm::vec3 spd(0.7f, 0.0f, 0.0f);
    c->PlaySE(eSoundID::WIND1, false);
    // This branch returns before the magazine is looked at, so the fast-turning arrow costs no
    // round. Its turn rate is 6 in place of Arm's 1.5.
    if (c->m_ScripteTmp[3] != 0)
    {
        if (CShotInstance* s = SetShotWeaponTypeParam(c, CreateArrow(c, hand, pos, spd, 0.0f, ATK::POW_W, 70.0f), true))
        {
            s->m_AddMoveAngle = 6.0f;
            s->m_AtkPowRate = 0.15f;
            s->m_TecPowRate = 1.0f;
        }
        return true;
    }
    // Read before the round is spent, so the last round still looses the charged pattern.
    const bool loaded = c->IsBullet(hand);
    if (loaded)
        c->UseBullet(hand);
    const sPattern p = Pattern(c->m_ScripteFTmp[0], loaded);
    const bool recover = m_WeaponType == static_cast<int>(WT::ARROW_RECOVER);
    // Must come after Pattern has read the aim. A loaded shot at aim 0 is still picked as
    // CHARGEFRONT, and only then does the aim become 90 for the CalcRolZ inside
    // CreateParamUpArrow. The character keeps this 90 afterwards.
    if (recover && loaded)
        c->m_ScripteFTmp[0] = 90.0f;
    using T = eARROWTYPE;
    switch (p.type)
    {
    case T::NORMAL: SetShotWeaponTypeParam(c, CreateArrow(c, hand, pos, spd, 0.0f, p.atkFlag, p.atkAngle), false); break;
    case T::CHARGEFRONT:
        // The recovering kind looses one arrow with LIFERECOVER instead of the fan of three.
        if (recover)
        {
            if (CShotInstance* s = SetShotWeaponTypeParam(
                    c, CreateParamUpArrow(c, hand, pos, spd, 0.0f, p.atkFlag, p.atkAngle), false))
                s->m_WeaponAddEff = static_cast<int>(ADDEFF::LIFERECOVER);
            break;
        }
        for (float a : {-20.0f, 0.0f, 20.0f})
            SetShotWeaponTypeParam(c, CreateArrow(c, hand, pos, spd, a, p.atkFlag, p.atkAngle), false);
        break;
    case T::CHARGEUP:
        if (recover)
        {
            if (CShotInstance* s = CreateParamUpArrow(c, hand, pos, spd, 0.0f, p.atkFlag, p.atkAngle))
                s->m_WeaponAddEff = static_cast<int>(ADDEFF::LIFERECOVER);
            break;
        }
        // With its hit check off this rising arrow is for show; the hits come from the falling
        // ones below.
        if (CShotInstance* s = CreateArrow(c, hand, pos, spd, 0.0f, p.atkFlag, p.atkAngle))
            s->m_bHitCheck = false;
        for (int i = 0; i < 15; ++i)
        {
            const float x = engine::Random::Global().Range(-5.0f, 5.0f);
            // The start points lie 8 above the muzzle in the shooter's own frame, up to 5 to
            // either side. With 180 added, an aim of 90 becomes 270, straight down.
            const glm::vec3 at = pos + c->CalcVectorFromRollZ(glm::vec3(x, 8.0f, 0.0f));
            if (CShotInstance* s =
                    SetShotWeaponTypeParam(c, CreateArrow(c, hand, at, spd, 180.0f, p.atkFlag, p.atkAngle), true))
            {
                // The first arrow waits 80 and the last 80 + 3 * 14 = 122, so they come down one
                // after another. At 0.15 each, all fifteen together carry a power rate of 2.25.
                s->m_Delay = 80.0f + 3.0f * static_cast<float>(i);
                s->m_AtkPowRate = 0.15f;
                s->m_TecPowRate = 1.0f;
            }
        }
        break;
    // Pattern does not return ROLL; that arrow is made by the early branch on m_ScripteTmp[3].
    case T::ROLL: break;
    }
    return true;
}

// Counts the listed shots whose target is tChara, whoever fired them. Seven give 1.4; eight would
// give 1.6 and are held at 1.5.
float CWeaponArrow::WeaponCalcAddAtkPowRateCalcAddAttackRate(CChara* tChara)
{
    const CShotManager* sm = CShotManager::GetInstance();
    if (!sm || !tChara)
        return 0.0f;
    const auto n = std::count_if(sm->m_InstanceList.begin(), sm->m_InstanceList.end(), [tChara](const CShotInstance* s) {
        return s && s->m_TargetCharaUniqueId == tChara->m_UniqueId;
    });
    return std::clamp(0.2f * static_cast<float>(n), 0.0f, 1.5f);
}
