// The set-up step machine, initialisation, and the frame phases with their bookkeeping of death,
// experience, respawn, hit-stop and invincibility.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "chara/CCharaGauges.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>

// Defined with the character manager; declared here so the step machine needs no manager header.
int CCharaManager_GetAreaNum(int no, const std::string& code);

namespace
{
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Without a game manager the game counts as not paused, and the static pause test is not reached.
bool GamePausedReal()
{
    return CGameManager::GetInstance() && CGameManager::TstPauseReal();
}
} // namespace

// Advances the character one step per call, but the fallthroughs let a single call run from INIT
// to the first main step when all data is already there. LOAD and LOADVOICE return while their
// update reports false, and the next call tries the same step again. REPOPWAIT is entered only
// from PreProc.
void CChara::UpdateChara()
{
    // Shared by all characters: while false, even loading and the respawn wait stand still.
    // ms_bMainUpdate in UpdateMainStep holds back only the frame work.
    if (!ms_bUpdate)
        return;
    switch (m_Step)
    {
    case eSTEP::INIT:
        InitParam();
        AvatarLoadReqAll();
        VoiceDataReq();
        if (m_ControlMode == PAD || m_AIType == eAITYPE::SQUAD || m_AIType == eAITYPE::CHARAMAKE)
        {
            // The field's character node; without one the character stays where it was placed.
            if (engine::GameObject* chara = engine::GameObject::Find("chara"))
                if (chara != GetGameObject())
                    GetTransform()->SetParent(&chara->GetTransform(), true);
        }
        m_Step = eSTEP::LOAD;
        [[fallthrough]];
    case eSTEP::LOAD:
        if (!UpdateSetupAvatarMotGfx(false))
            return;
        m_Step = eSTEP::LOADVOICE;
        [[fallthrough]];
    case eSTEP::LOADVOICE:
        if (!UpdateSetupVoice())
            return;
        m_Step = eSTEP::SETUP;
        [[fallthrough]];
    case eSTEP::SETUP:
        InitMotGfx();
        InitChara();
        InitOhter();
        PhysicsInit(true);
        Setup();
        SetupDelegateActionTbl();
        SetupAtkOperator();
        SetupCommand();
        SetupCommboCommand();
        // Registered only after parts, parameters and commands are set up, so that whoever walks
        // the object list does not meet a half-built character.
        AddObjectList(this, eOBJTYPE::CHARA);
        SetActive(m_bActive);
        m_Step = eSTEP::MAIN;
        [[fallthrough]];
    case eSTEP::MAIN: UpdateMainStep(); return;
    case eSTEP::REPOPWAIT:
        // The test comes before the subtraction, so the call that brings the timer to zero still
        // returns. With 1.0 left and a delta of 1.0, this call waits and the next one respawns.
        if (m_RePopTime > 0.0f)
        {
            m_RePopTime -= Dt();
            return;
        }
        m_Step = eSTEP::MAIN;
        // Replaces the request for m_DefaultAct that InitChara may have left when the character
        // was reset, so a respawn starts with REPOP.
        m_ActNoReq = eACT::REPOP;
        orFLG(FLAG::ACTREQ);
        SetActive(true);
        UpdateMainStep();
        return;
    }
}

void CChara::UpdateMainStep()
{
    if (!ms_bMainUpdate)
        return;
    // Parts changed later (equipment menus) are bound also while paused.
    UpdateSetupAvatarMotGfx(true);
    // PreProc returns false when the character was destroyed or put away. Nothing after it may
    // touch the character in that frame.
    if (!GamePausedReal() && PreProc())
    {
        MainProc();
        MoveProc();
    }
}

// Chooses where the stats come from. AI characters build their own m_Param from the table row and
// m_TmpLv, while others use the game data and also gather their skill bonuses. It runs in INIT,
// ahead of the load requests, and is not repeated on a respawn.
void CChara::InitParam()
{
    const CGameTables& tables = CDataLink::Tables();
    const std::string code = GetGameObject() ? GetGameObject()->GetName() : std::string();
    m_BaseParam = tables.m_CharaParam.Get(code);
    if (m_ControlMode == AI)
    {
        m_ParamRef = nullptr;
        m_Param = CCharaData();
        m_BaseParam.SetupCharaData(m_Param, true, m_TmpLv);
        m_SkillGroundJumpNum = 1;
    }
    else
    {
        CGameDataLink* game = CDataLink::GameData();
        const bool haveGame = game != nullptr;
        // This mission works on a copy, so resetting level and experience leaves the stored values
        // alone. In the other case m_ParamRef points at the game data itself, and changes made
        // through it are changes to that data.
        if (haveGame && CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
        {
            m_ParamRef = nullptr;
            m_Param.Copy(game->CharaData());
            m_Param.m_Lv = 1;
            m_Param.m_Exp = 0;
            m_Param.m_TotalExp = 0;
            UpdateLvUp(m_Param); // the saved level's stats would carry into the level-1 run
        }
        else if (haveGame)
            m_ParamRef = &game->CharaData();
        m_SkillData = haveGame ? &game->SkillData() : nullptr;
        m_SkillAddActList.clear();
        if (m_SkillData)
        {
            using T = CSkillParamData;
            m_SkillAddHp = m_SkillData->GetTotalParam(T::HPPLUS);
            m_SkillAddDef = m_SkillData->GetTotalParam(T::DEFPLUS);
            m_SkillAddLuc = m_SkillData->GetTotalParam(T::LUCPLUS);
            m_SkillAddMin = m_SkillData->GetTotalParam(T::MINPLUS);
            m_SkillAcssBoostNum = m_SkillData->GetTotalParam(T::ACCBOOST);
            // Splits the jump total into one ground jump and the rest in the air: a total of 3
            // gives 1 and 2. A total of 0 or 1 goes to the ground count as it is.
            const int j = m_SkillData->GetTotalParam(T::JUMP);
            m_SkillGroundJumpNum = j;
            if (j > 1)
            {
                m_SkillGroundJumpNum = 1;
                m_SkillFloatJumpNum = j - 1;
            }
            m_SkillBoostMax = m_SkillData->GetTotalParam(T::BOOST);
            m_SkillAutoRecoverLv = m_SkillData->GetTotalParam(T::AUTORECOVERY);
            m_SkillGutsLv = m_SkillData->GetTotalParam(T::GUTS);
            const auto& rows = tables.m_SkillParam.m_Param;
            for (const T& row : rows)
            {
                // Builds one entry for each attack skill that is valid for this player, then adds
                // up the bonuses linked to it.
                if (row.m_Type != T::ATTACK || !m_SkillData->IsValidFromIdx(row.m_Idx))
                    continue;
                CSkillAddActParam add;
                add.m_EquipType = row.m_EquipType;
                add.m_ActNo = static_cast<eACT>(row.m_TypeParam);
                const auto& links = m_SkillData->m_LinkSkillId;
                // links runs parallel to the skill rows: links[k] holds the id of the skill that
                // row k strengthens. The loop stops at the shorter of the two. Two valid ATKPLUS
                // rows of 5 and 10 linked to the same attack add 15 to its m_Atk.
                for (size_t k = 0; k < links.size() && k < rows.size(); ++k)
                {
                    if (links[k] != row.m_Id || !m_SkillData->IsValidFromIdx(static_cast<int>(k)))
                        continue;
                    if (rows[k].m_Type == T::TECPLUS)
                        add.m_Tec += rows[k].m_TypeParam;
                    else if (rows[k].m_Type == T::ATKPLUS)
                        add.m_Atk += rows[k].m_TypeParam;
                }
                m_SkillAddActList.push_back(add);
            }
        }
        else
        {
            m_SkillAddHp = m_SkillAddDef = m_SkillAddLuc = m_SkillAddMin = m_SkillAcssBoostNum = 0;
            m_SkillGroundJumpNum = m_SkillFloatJumpNum = m_SkillBoostMax = m_SkillAutoRecoverLv = m_SkillGutsLv = 0;
        }
        m_ControlType = haveGame ? CDataLink::GameData()->GetControlType() : 0;
    }
    Param().m_CurrentWeaponSlot = 0;
    Param().UpdateEquipWeaponType();
}

// Resets all state that belongs to one life. It runs in SETUP and again from PreProc when a
// defeated character is kept, so a new per-life field needs its reset here too. Subclass hooks run
// at the start and near the end, the second one before the controller is set up.
void CChara::InitChara()
{
    InitCharaCallbackBefore();
    m_ActNo = eACT::KAMAE;
    m_ActNoOld = m_LastActNo = m_ThrowActReq = m_ThrowDmgActReq = m_AtkDmgActRev = m_AtkTDmgActRev = eACT::NONE;
    // Another starting action is requested through ACTREQ rather than written to m_ActNo. KAMAE is
    // already current and needs no request.
    if (m_DefaultAct != eACT::NONE && m_DefaultAct != eACT::KAMAE)
    {
        m_ActNoReq = m_DefaultAct;
        orFLG(FLAG::ACTREQ);
    }
    m_ActStep = 0;
    // This comes after the request above, so a mask containing ACTREQ would cancel it.
    clrFLG(FLAG_INIT_CLEAR);
    m_ActFlag = ACT_FLAG::STAND;
    m_PrgFlag = PRG_FLAG::DEFAULT;
    m_NotFlag = 0;
    m_HeadAnimType = m_OldHeadAnimType = eHEADANIMTYPE::NONE;
    m_HeadAnimDefaultCounter = 0.0f;
    m_ComboActNo = eACT::NONE;
    ClearCommand();
    ClearAttackCollision();
    ResetAttackParam();
    InitLife(false);
    InitPad();
    m_FloatDirXSpd = 0.0f;
    m_XSpd = m_XAcc = m_YSpd = m_YAcc = m_ZSpd = m_ZAcc = m_DSpd = m_DAcc = m_BSpd = m_BAcc = 0.0f;
    // The pending Rev values are cleared as well, or PostProc2 would bring an old hit-stop or
    // invincibility into the new life.
    m_Sleep = m_SleepRev = m_Muteki = m_MutekiRev = m_ShotMuteki = m_ShotMutekiRev = 0.0f;
    m_TouchMovType = -1;
    m_TouchMoveTarget = glm::vec3(0.0f);
    m_DmgAddKeyframeTimeIndex = -1;
    m_DmgAddKeyframeTime = 0.0f;
    m_TorchLightRate = m_TorchLightHeadRate = 120.0f;
    m_TorchLigthRateEnabel = m_TorchLigthHeadRateEnabel = true;
    m_RollZ = m_DefaultRollZ;
    m_OldTakeOnCheckPos = glm::vec3(9999.0f);
    m_PrevDmgCounter = 0.0f;
    m_TouchTreasureBoxId = m_TouchCystalBreakBoxId = m_TouchSwitchId = -1;
    InitCharaCallback();
    SetupCharacterController();
    SetDefaultCharacterControllerSetting();
}

// Resets the pad but carries over low and the right stick; everything else returns to the sPAD
// defaults.
void CChara::InitPad()
{
    const sPAD keep = m_Pad;
    m_Pad = sPAD();
    m_Pad.low = keep.low;
    m_Pad.r_analogx = keep.r_analogx;
    m_Pad.r_analogy = keep.r_analogy;
}

// Creates gauges only for AI characters with a nonzero m_No, and the off-screen one only for m_No
// 1. This belongs to SETUP and not to InitChara, so a respawn does not create a second set.
void CChara::InitOhter()
{
    if (m_ControlMode != AI || m_No == 0)
        return;
    using ID = CGIndScreenManager::eINDID;
    m_EnemyGauge = CGIndScreenManager::Create(ID::ENEMYGUAGE, glm::vec3(0, 0, -1));
    if (engine::GameObject* g = m_EnemyGauge.Get())
        if (CGIndEnemyGauge* gauge = g->GetComponent<CGIndEnemyGauge>())
            gauge->SetChara(this);
    if (m_No == 1)
        m_EnemyGaugeOffScreen = CGIndScreenManager::Create(ID::ENEMYGUAGE_OFFSCREEN, glm::vec3(0, 0, -1));
    if (engine::GameObject* g = m_EnemyGaugeOffScreen.Get())
        if (CGIndEnemyGaugeOffScreen* gauge = g->GetComponent<CGIndEnemyGaugeOffScreen>())
            gauge->SetChara(this);
}

// Either gauge may be absent, so each is looked up and checked on its own.
void CCharaGauges::SetGaugeNodeIndex(CChara& chara, int idx)
{
    if (engine::GameObject* g = chara.m_EnemyGauge.Get())
        if (CGIndEnemyGauge* gauge = g->GetComponent<CGIndEnemyGauge>())
            gauge->SetGaugeNodeIndex(idx);
    if (engine::GameObject* g = chara.m_EnemyGaugeOffScreen.Get())
        if (CGIndEnemyGaugeOffScreen* gauge = g->GetComponent<CGIndEnemyGaugeOffScreen>())
            gauge->SetGaugeNodeIndex(idx);
}

void CCharaGauges::RefreshName(CChara& chara)
{
    if (engine::GameObject* g = chara.m_EnemyGauge.Get())
        if (CGIndEnemyGauge* gauge = g->GetComponent<CGIndEnemyGauge>())
            gauge->SetName();
}

// Handles a defeat first, otherwise prepares timers, input and combos for MainProc. A false result
// ends the frame's work for this character.
bool CChara::PreProc()
{
    if (tstFLG(FLAG::DESTROY))
    {
        if (m_No == 1)
        {
            CChara* killer = GetObjectFromUniqueId(m_LastDmgUniqueId);
            // The last attacker may no longer exist. Then the reward is skipped, but the mission
            // target, flag and evaluation steps below still run.
            if (killer)
            {
                DestoryCallback(killer);
                if (killer->m_No != 1)
                {
                    // Each level above the first adds half the base value, using integer division.
                    // A base of 100 at level 3 gives 100 + 2 * 50 = 200.
                    int exp = m_BaseParam.m_Exp + (Param().m_Lv - 1) * (m_BaseParam.m_Exp / 2);
                    int rate = 8;
                    if (m_ActNo == eACT::EXCEEDDESTROYDAMAGE)
                    {
                        exp = static_cast<int>(static_cast<float>(exp) * 1.25f);
                        engine::Log::Info("exceed destroy add exp:" + std::to_string(exp));
                        killer->AddLife(static_cast<int>(static_cast<float>(killer->GetTotalHp()) * 0.1f));
                    }
                    else if (m_ActNo == eACT::DESTROYDAMAGE)
                        rate = 13;
                    // Tested last, so a boss gives 25 whichever way it was destroyed.
                    if (m_bBoss)
                        rate = 25;
                    // The hit bonus grows from nothing at one hit to a tenth at 21 hits and stays
                    // there. Eleven hits give h = 10 and a factor of 1.05. The killer's accessory
                    // factor is applied afterwards, and both casts drop the fraction.
                    const int h = std::clamp(static_cast<int>(m_DmgHit) - 1, 0, 20);
                    const float f = killer->Param().CalcAcssItemParam(
                        killer->m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_EXPGETTER));
                    const int base =
                        static_cast<int>(static_cast<float>(exp) * (1.0f + static_cast<float>(h) / 20.0f * 0.1f));
                    killer->AddExp(static_cast<int>(f * static_cast<float>(base)));
                    killer->IncCountTbl(CCharaData::ENEMYDESTROYNUM);
                    // The first test wins: a boss that is also an SS enemy is counted as an SS
                    // enemy and not as a boss.
                    if (m_BaseParam.m_SSEnemy > 0)
                        killer->IncCountTbl(CCharaData::SSENEMYDESTROYNUM);
                    else if (m_bBoss)
                        killer->IncCountTbl(CCharaData::BOSSDESTROYNUM);
                    ClearAIAttackChara();
                    if (CGameManager::GetInstance())
                        CGameManager::GameData().SetHaveSeenEnemyFlag(m_BaseParam.m_Code, true);
                    CGIndExtra::AddEndContentGetItemRate(rate);
                    CSceneManager::UpdateEndContentItem();
                }
            }
            if (m_bMissionTarget && CGIndExtra::AddEnemy(m_BaseParam.m_Code) &&
                CCharaManager_GetAreaNum(1, m_BaseParam.m_Code) == 1)
                CGIndMinMap::DelIcon(CGIndMinMap::eICONTYPE::TARGET, "none");
        }
        // -1 means that no flag is tied to this defeat.
        if (m_DestroyOnNotFlag != -1 && CGameManager::GetInstance())
            CGameManager::GameData().SetFlag(m_DestroyOnNotFlag, true);
        CCombatEvalManager::AddDestroyEnemyNum(this);
        // Only a character with neither m_bDeadNotDestory nor a respawn time is destroyed. Others
        // are reset and put back at their starting place, inactive; with a respawn time they also
        // enter REPOPWAIT.
        if (!m_bDeadNotDestory && !(m_RePopTimeMax > 0.0f))
        {
            DestroyObject();
            return false;
        }
        InitChara();
        m_OldPos = m_DefaultArrangementPos;
        SetPos(m_DefaultArrangementPos);
        GetTransform()->SetRotation(engine::Transform::EulerToQuat(m_DefaultArrangementRot));
        SetActive(false);
        if (m_RePopTimeMax > 0.0f)
        {
            // Keeps its update running while it waits, though it stays out of the game.
            SetEnabled(true);
            GetGameObject()->SetActive(true);
            m_RePopTime = m_RePopTimeMax;
            m_Step = eSTEP::REPOPWAIT;
        }
        return false;
    }
    const float dt = Dt();
    // Accumulated super armour damage is forgotten once the counter passes 300. The counter runs
    // only while there is such damage.
    if (m_SuperArmNowDmg > 0)
    {
        m_SuperArmCounter += dt;
        if (m_SuperArmCounter > 300.0f)
        {
            m_SuperArmCounter = 0.0f;
            m_SuperArmNowDmg = 0;
        }
    }
    if (m_PrevDmgCounter > 0.0f)
        m_PrevDmgCounter = std::max(0.0f, m_PrevDmgCounter - dt);
    MakePad();
    // Taken before anything moves the character this frame, because UpdateCondition measures the
    // distance travelled from here.
    m_OldPos = GetPos();
    UpdateNotEventChara();
    UpdateHeadAnim();
    UpdateCommand();
    UpdateCombo();
    DestroyAttackExec();
    ThrowExec();
    // A STEP1 raised after this point lasts until the next PreProc, which turns it into STEP2.
    if (tstDMGFLG(DMG_FLAG::SNAKE_STEP1))
    {
        clrDMGFLG(DMG_FLAG::SNAKE_STEP1 | DMG_FLAG::SNAKE_STEP2);
        orDMGFLG(DMG_FLAG::SNAKE_STEP2);
    }
    return true;
}

// Hit-stop freezes the action. REACT asks for a second pass in the same frame; clearing it
// afterwards means the second pass cannot cause a third.
void CChara::MainProc()
{
    if (m_Sleep > 0.0f)
        return;
    ActionMain();
    if (tstFLG(FLAG::REACT))
    {
        ActionMain();
        clrFLG(FLAG::REACT);
    }
}

void CChara::MoveProc()
{
    if (m_Sleep > 0.0f)
        return;
    UpdateSpd();
    UpdateColor();
    UpdateCondition();
}

// Rebuilds DEFAULT or ACTIVE, and FALL, from the current action flags and speed, so it must run
// again after either changes. It also frees a character that is stuck while falling.
void CChara::UpdateCondition()
{
    clrPRGFLG(PRG_FLAG::DEFAULT | PRG_FLAG::ACTIVE | PRG_FLAG::FALL);
    orPRGFLG(tstACTFLG(ACTFLAG_BUSY) ? PRG_FLAG::ACTIVE : PRG_FLAG::DEFAULT);
    const bool floating = tstPRGFLG(PRG_FLAG::FLOAT) != 0;
    if (floating && m_YSpd < 0.0f)
        orPRGFLG(PRG_FLAG::FALL);
    const glm::vec3 moved = GetPos() - m_OldPos;
    // Stuck means a downward speed beyond 0.1 with less than 0.01 actually moved. Any other state
    // resets the timer.
    if (floating && m_YSpd < 0.0f && !(m_Sleep > 0.0f) && m_YSpd < -0.1f && glm::length(moved) < 0.01f)
    {
        m_FallSamePosTime += Dt();
        if (m_FallSamePosTime >= 10.0f)
        {
            // In the DEFAULT state the sideways speed is scaled by m_FloatDirXSpd, so that product
            // is what counts. If it is almost zero, a small push of 0.01 moves the character off
            // whatever holds it.
            float x = m_XSpd;
            if (tstPRGFLG(PRG_FLAG::DEFAULT))
                x *= m_FloatDirXSpd;
            if (std::abs(x) < 0.01f)
            {
                m_FloatDirXSpd = 1.0f;
                m_XSpd = 0.01f;
            }
        }
    }
    else
        m_FallSamePosTime = 0.0f;
}

// The post phases do nothing until the parts have been made, since the collisions and models they
// use come with them.
void CChara::PostProc0()
{
    if (!m_bPartsMade)
        return;
    UpdateAttackTime();
    for (auto& c : m_DamageCollision)
        c->m_HitAttackId = 0;
}

void CChara::PostProc1()
{
    if (!m_bPartsMade)
        return;
    AttackExec();
    ShotExec();
    BreakPartsAttackExec();
}

void CChara::PostProc2()
{
    if (!m_bPartsMade)
        return;
    UpdateAddEffect();
    UpdateFieldDamage();
    UpdateLife();
    UpdateRespawnTime();
    UpdateBulletCollTime(1, true);
    UpdateDelayEffect();
    ActionPostMain();
    PostProc2Callback();

    const float dt = Dt();
    // A pending value replaces the running one, even a longer one, and is not reduced in this
    // frame. With 3 left and 10 pending, the timer becomes 10 and starts counting down on the next
    // call. The two invincibility timers below follow the same pattern.
    if (m_SleepRev > 0.0f)
    {
        m_Sleep = m_SleepRev;
        m_SleepRev = 0.0f;
    }
    else if (m_Sleep > 0.0f)
        m_Sleep -= dt;
    if (m_MutekiRev > 0.0f)
    {
        m_Muteki = m_MutekiRev;
        m_MutekiRev = 0.0f;
    }
    else
        m_Muteki = std::max(0.0f, m_Muteki - dt);
    if (m_ShotMutekiRev > 0.0f)
    {
        m_ShotMuteki = m_ShotMutekiRev;
        m_ShotMutekiRev = 0.0f;
    }
    else
        m_ShotMuteki = std::max(0.0f, m_ShotMuteki - dt);
    if (m_OverKill > 0.0f)
        m_OverKill -= dt;

    if (m_Hit > 0.0f && m_ActNo != eACT::THROW1 && m_ActNo != eACT::THROW2 && !IsDestroyAttack())
    {
        // Longer combos get less time: 180 up to 100 hits, then falling evenly to 120 at 200. At
        // 150 hits the limit is 180 - 0.6 * 50 = 150. Throws and destroy attacks pause the count.
        const float limit = m_Hit >= 200.0f ? 120.0f : m_Hit >= 100.0f ? 180.0f - 0.6f * (m_Hit - 100.0f) : 180.0f;
        m_HitResetCounter += dt;
        if (m_HitResetCounter >= limit)
        {
            // Must come before m_Hit is cleared. The count can hold fractions, so it is passed in
            // hundredths: 12.5 becomes 1250.
            if (m_Id == 0)
                CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::MAXHIT, static_cast<int>(m_Hit * 100.0f));
            m_DualSwordHit = m_DualGunHit = 0;
            m_Hit = m_HitResetCounter = 0.0f;
            m_FHit = m_FShotHitCount = 0;
        }
    }

    // Both torch rates move between 0 and 120 by the frame's delta, so switching fades instead of
    // jumping.
    m_TorchLightRate =
        m_TorchLigthRateEnabel ? std::min(120.0f, m_TorchLightRate + dt) : std::max(0.0f, m_TorchLightRate - dt);
    m_TorchLightHeadRate = m_TorchLigthHeadRateEnabel ? std::min(120.0f, m_TorchLightHeadRate + dt)
                                                      : std::max(0.0f, m_TorchLightHeadRate - dt);
    // A one-time request: it is dropped after the check whether or not a skill was learned.
    if (m_bCheckLearn)
    {
        if (m_SkillData && m_SkillData->UpdateSkillLearn())
        {
            const glm::quat rot = GetGameObject()->GetTransform().GetRotation();
            if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::SKILLGET, GetPos(), rot))
                eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_BODY, glm::vec3(0.0f), rot, 0);
            CSoundManager::SetSeInstanceVolume(0.35f);
            CSoundManager::PlaySE(CSoundManager::eID::SKILLGET, GetPos(), 1.0f, false, false);
        }
        m_bCheckLearn = false;
    }
    m_Shake.Update();
    if (CMotGfx2* body = Body())
        body->SetMeshDrawOffset(m_Shake.GetShake());
}

// Lets CheckPostAction switch the action late in the frame. The new action then gets its own
// update, movement and model pass at once, so the old pose is not kept for another frame. With
// NONE only the condition flags are refreshed.
void CChara::ActionPostMain()
{
    UpdateCondition();
    const eACT a = CheckPostAction();
    if (a == eACT::NONE)
        return;
    m_ActNo = a;
    UpdateAction();
    UpdateActionScripte();
    UpdateCondition();
    UpdateTakeOn();
    MoveProc();
    UpdateMotGfx1();
    // During hit-stop the body's matrices are left as they are.
    if (!(m_Sleep > 0.0f))
        if (CMotGfx2* body = Body())
            body->UpdateMtx();
    UpdateMotGfx2();
}

// Counts down only while the character is dead and lying down. It has no lower limit, so the value
// can go below zero.
void CChara::UpdateRespawnTime()
{
    if (IsDead() && tstACTFLG(ACT_FLAG::DOWN))
        m_RespawnTime -= Dt();
}
