// The field's hazards on the enemies' side: batteries (crater, lava vent, spark emitter, mine
// placer) and damage floors.
#include "chara/field/CFieldBattery.h"

#include "chara/CChara.h"
#include "chara/CCharaOfCollider.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldTrace.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using SHOT = CShotManager;
using ATK = CChara::ATK_FLAG;

// Batteries run during normal play and during events; in other scene states Update returns at
// once.
bool MainOrEvent()
{
    return CSceneManager::IsActive() || CSceneManager::IsEvent();
}

// The time step that the timers here count in, so durations do not depend on the number of
// updates.
float Tick()
{
    return lib::libdef::GetDeltaTimeCount();
}

// Angles are in degrees, as the comparison with 90 and the added 180 below require.
glm::vec3 Euler(const engine::Transform& t)
{
    return engine::Transform::QuatToEuler(t.GetRotation());
}
} // namespace

std::unique_ptr<engine::Component> CFieldBatteryObject::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto b = std::make_unique<CFieldBatteryObject>();
    try
    {
        const int type = j.value("m_Type", 0);
        // Checked before the cast, so a number outside the enum never reaches the switches on
        // m_Type.
        if (type < 0 || type > static_cast<int>(eTYPE::MINE))
        {
            error = "CFieldBatteryObject: m_Type " + std::to_string(type) + " is not 0 to 4";
            return nullptr;
        }
        b->m_Type = static_cast<eTYPE>(type);
        b->m_DelayTime = j.value("m_DelayTime", 0.0f);
        b->m_TimeMax = j.value("m_TimeMax", 0.0f);
        b->m_NextTime = j.value("m_NextTime", 0.0f);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CFieldBatteryObject: ") + e.what();
        return nullptr;
    }
    return b;
}

// Asked anew at each use, so a change in the effect manager takes effect at once; without a
// manager the interval is 4.
float CFieldBatteryObject::BreathEmitFrame()
{
    const CEffectManager* em = CEffectManager::GetInstance();
    return em ? em->m_BreathEmitFrame : 4.0f;
}

void CFieldBatteryObject::Start()
{
    // Only these two kinds get a marker; for the others m_AttentionEmitter stays empty, which
    // Update tests.
    if (m_Type == eTYPE::CRATER || m_Type == eTYPE::LAVE)
    {
        using S = CStringParam::eSTRING;
        const std::string text =
            CGameManager::GetInstance()
                ? CGameManager::StringParam().GetString(m_Type == eTYPE::CRATER ? S::ATTENTION_CRATER : S::ATTENTION_LAVE)
                : std::string();
        // A hazard mounted upside down keeps its marker at itself.
        const glm::vec3 offset = Euler(*GetTransform()).z > 90.0f ? glm::vec3(0.0f) : glm::vec3(0.0f, 2.0f, 0.0f);
        m_AttentionEmitter.emplace(GetTransform(), offset, text);
    }
    // m_DelayTime counts once, before the first active phase; later pauses take m_NextTime.
    if (m_DelayTime > 0.0f)
    {
        m_Time = m_DelayTime;
        m_Step = eSTEP::DELAY;
    }
    else
    {
        m_Time = m_TimeMax;
        m_Step = eSTEP::MAIN;
        InitMain();
    }
}

void CFieldBatteryObject::Update()
{
    // The timer stands still outside play and events, so a phase goes on where it stopped. The
    // destroy test matters for a mine battery, which requests its own removal in InitMain: a
    // further update could otherwise place a second mine.
    if (!MainOrEvent() || IsDestroyRequested())
        return;
    if (m_AttentionEmitter)
        m_AttentionEmitter->Update();
    if (m_Step == eSTEP::MAIN)
    {
        switch (m_Type)
        {
        case eTYPE::CRATER: UpdateCrater(); break;
        case eTYPE::LAVE: UpdateLave(); break;
        case eTYPE::SPARK: UpdateSpark(); break;
        case eTYPE::NONE:
        case eTYPE::MINE: break;
        }
    }
    m_Time -= Tick();
    // A phase ends only below zero. With m_TimeMax 60 and steps of 1, the 60th update reaches 0
    // and stays active; the 61st ends it.
    if (m_Time >= 0.0f)
        return;
    // Without a pause time the active phase starts over directly, again through InitMain, which
    // renews the attack id and the counters.
    if (m_Step == eSTEP::MAIN && m_NextTime > 0.0f)
    {
        m_Time = m_NextTime;
        m_Step = eSTEP::DELAY;
        return;
    }
    m_Time = m_TimeMax;
    m_Step = eSTEP::MAIN;
    InitMain();
}

void CFieldBatteryObject::Emitted(int count) const
{
    // A spark's bolts come every 4 ticks: the trace keeps its phases only.
    if (m_Type != eTYPE::SPARK)
        CFieldTrace::Line(GetGameObject()->GetName() + " emits " + std::to_string(count));
    // The hook hears of sparks too, and count can be 0 when the shot manager made no shot.
    if (ms_OnEmit)
        ms_OnEmit(*this, count);
}

void CFieldBatteryObject::InitMain()
{
    CFieldTrace::Line(GetGameObject()->GetName() + " active");
    m_AttackId = CChara::GetAttackId();
    // Slot 0 counts the time since the last emission, slot 1 the age of the attack id.
    m_FTmp[1] = m_FTmp[2] = 0.0f;
    const glm::vec3 pos = GetTransform()->GetPosition();
    switch (m_Type)
    {
    case eTYPE::CRATER:
        m_FTmp[0] = BreathEmitFrame(); // the first breath leaves at once
        if (MainOrEvent())
        {
            // A rate near 0 starts no sound; otherwise half of it is passed on, so 0.8 becomes
            // 0.4.
            const float r = CSoundManager::CalcCameraRangeSeVolRate(pos, 3.0f, 7.0f);
            if (!lib::libdef::IsDelta(r, 0.0f))
                CSoundManager::PlaySE(CSoundManager::eID::BURN, pos, r * 0.5f, false, false, true);
        }
        break;
    case eTYPE::LAVE:
        m_EmitterOffset = glm::vec3(0.0f);
        m_FTmp[0] = BreathEmitFrame();
        break;
    // Starting at the full interval makes the first bolt leave on the first active update.
    case eTYPE::SPARK: m_FTmp[0] = SPARK_INTERVAL; break;
    case eTYPE::MINE:
        // The mine is created with a null owner, so its attack values are written here by hand.
        if (CShotInstance* s = SHOT::CreateFMine(nullptr, CChara::eWEAPONHANDTYPE::NONE, SHOT::ELEMENT::ELEC,
                                                 SHOT::ADDEFF::PARALYSIS, pos, glm::vec3(0.0f), glm::vec3(0.0f), -1.0f))
        {
            s->m_No = 1;
            s->m_BaseAtk = 60;
            s->m_BaseTec = 0;
            s->m_TotalLuc = 0;
            s->m_AtkRate = 1.0f;
            s->m_TecRate = 1.0f;
            s->m_bHitCheck = true;
            s->m_AtkFlag = ATK::NBACK | ATK::GRAZE | ATK::POW_W;
            Emitted(1);
        }
        // One mine a battery.
        engine::GameObject::Destroy(GetGameObject());
        break;
    case eTYPE::NONE: break;
    }
}

// Emits at most once a call. The id is renewed before emit runs, so a shot at the turn of a window
// already carries the new one. Subtracting the interval keeps the remainder: with interval 4 and
// steps of 1.5, slot 0 starts at 4 and emits on call 1, reaches 4.5 and emits on call 4, and the
// 0.5 left over brings later shots forward.
template <class Emit>
void CFieldBatteryObject::Counters(float interval, Emit emit)
{
    // Shots of one 10-tick window share an attack id: a character is hit once a window.
    if (m_FTmp[1] >= ATTACKID_WINDOW)
    {
        m_AttackId = CChara::GetAttackId();
        m_FTmp[1] = 0.0f;
    }
    if (m_FTmp[0] >= interval)
    {
        emit();
        m_FTmp[0] -= interval;
    }
    const float dt = Tick();
    for (float& f : m_FTmp)
        f += dt;
}

void CFieldBatteryObject::UpdateCrater()
{
    // The lambda captures this, not the id, so it reads m_AttackId after Counters has renewed it.
    Counters(BreathEmitFrame(), [this] {
        const engine::Transform& t = *GetTransform();
        // The 0.9 offset is turned with the object, so a tilted crater still breathes from its
        // mouth.
        const glm::vec3 offset = t.GetPosition() + t.GetRotation() * glm::vec3(0.0f, 0.9f, 0.0f);
        const bool made = SHOT::CreateBREATH(1, GetGameObject(), SHOT::ELEMENT::FIRE, SHOT::ADDEFF::BURN, SHOT::BREATH,
                                             offset, glm::vec3(0.0f, 0.125f, 0.0f), 0.0f, 1.0f, Euler(t).y + 180.0f,
                                             m_AttackId, 1) != nullptr;
        Emitted(made ? 1 : 0);
    });
}

void CFieldBatteryObject::UpdateLave()
{
    Counters(BreathEmitFrame(), [this] {
        engine::Random& r = engine::Random::Global();
        // The sideways direction is drawn once an emission, so its three blobs drift the same way.
        const glm::vec3 spd(r.Range(0, 2) == 1 ? 0.01f : -0.01f, 0.035f, 0.0f);
        const engine::Transform& t = *GetTransform();
        int made = 0;
        for (int i = 0; i < 3; ++i)
        {
            const float x = r.Range(-2.0f, 2.0f);
            const float y = r.Range(0.0f, 0.5f);
            // The random height spans 0.5, the same as the step between emissions, so the bands
            // join: the third emission lies 1.0 to 1.5 above the object.
            const glm::vec3 offset = t.GetPosition() + m_EmitterOffset + glm::vec3(x, y, 0.0f);
            if (CShotInstance* s =
                    SHOT::CreateLave(1, GetGameObject(), offset, spd, 0.0f, 1.0f, Euler(t).y + 180.0f, m_AttackId, -1))
            {
                // Applied once a tick, this pull would use up the upward speed of 0.035 after 14
                // ticks.
                s->m_Acc = glm::vec3(0.0f, -0.0025f, 0.0f);
                ++made;
            }
        }
        // Each emission starts half a unit higher; the column starts again at each active start.
        m_EmitterOffset.y += 0.5f;
        Emitted(made);
    });
}

void CFieldBatteryObject::UpdateSpark()
{
    // Does without Counters because the bolts are given no attack id, so there is no window to
    // renew.
    if (m_FTmp[0] >= SPARK_INTERVAL)
    {
        engine::Random& r = engine::Random::Global();
        const glm::vec3 pos = GetTransform()->GetPosition();
        const float dx = r.Range(-1.0f, 1.0f);
        const float dz = r.Range(-1.0f, 1.0f);
        const float sx = r.Range(-0.25f, 0.25f);
        const float sz = r.Range(-0.25f, 0.25f);
        const float ex = r.Range(-0.25f, 0.25f);
        const float ez = r.Range(-0.25f, 0.25f);
        // Each bolt gets an object of its own, so it does not depend on the battery's phase once
        // made.
        CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
        th->SetupTargetThunder(30, glm::vec3(dx, 0.0f, dz), pos + glm::vec3(sx, 0.0f, sz), pos + glm::vec3(ex, 8.0f, ez),
                               CShaderManager::DEFAULT_ADD);
        th->SetTime(static_cast<float>(r.Range(15, 40)));
        m_FTmp[0] -= SPARK_INTERVAL;
        Emitted(1);
    }
    const float dt = Tick();
    for (float& f : m_FTmp)
        f += dt;
}

// ---- the damage floor

std::unique_ptr<engine::Component> CFieldDamageFloor::FromSceneFields(const nlohmann::json&, std::string&)
{
    // There are no fields to read, so this cannot fail and leaves the error text alone.
    return std::make_unique<CFieldDamageFloor>();
}

void CFieldDamageFloor::UpdateAttackId()
{
    // A new id lets the floor hit characters again that are still standing on it.
    m_AttackId = CChara::GetAttackId();
    m_AttackIdUpdateTimer = ATTACKID_TIME;
}

void CFieldDamageFloor::Update()
{
    m_AttackIdUpdateTimer -= Tick();
    if (m_AttackIdUpdateTimer <= 0.0f)
        UpdateAttackId();
}

void CFieldDamageFloor::OnTriggerStay(engine::Collider* other)
{
    // Null for a collider without a character. SetAttackId is tested last because it also records
    // the id on the character.
    CChara* c = CharaOfCollider(other);
    // Once an attack id: once per 15 ticks.
    if (!c || !c->SetAttackId(m_AttackId))
        return;
    using PRG = CChara::PRG_FLAG;
    // Burning is for the pad-controlled character alone, and not at full resistance or in either
    // EXCEED state; the damage below has no such condition.
    if (c->m_ControlMode == CChara::PAD && CChara::AddEffectResistRate(CEquipData::eADDEFF::BURN, *c) < 100.0f &&
        !c->tstPRGFLG(PRG::EXCEED | PRG::EXCEED2))
        c->SetAddEffect(0, CEquipData::eADDEFF::BURN, 0, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), false, false);
    const glm::vec3 pos = GetTransform()->GetPosition();
    CFieldTrace::Line(GetGameObject()->GetName() + " hits character " + std::to_string(c->m_Id));
    // Takes 5% of total HP with the fraction cut off: 1250 gives 62, and a total below 20 gives 0.
    c->AddLife(-static_cast<int>(static_cast<float>(c->GetTotalHp()) * 0.05f), true, true, pos);
    // Breaks the super armour.
    c->clrPRGFLG(PRG::ATKSPARM);
    c->m_SuperArmNowDmg = c->m_SuperArmMaxDmg;
    // These fields describe the hit for the DAMAGE mark raised below; the direction is the floor's
    // own facing, not the way to the character.
    c->m_DmgDir = Euler(*GetTransform()).y;
    c->m_DmgAngle = 80.0f;
    c->m_DmgFlag = CChara::DMG_FLAG::DMGFLOORUKI;
    c->m_DmgFHit = 1.0f;
    c->m_DmgHit = 1.0f;
    c->orPRGFLG(PRG::DAMAGE);
    CChara::PlaySE(eSoundID::BURN, c->GetPos(), 1.0f, false);
}
