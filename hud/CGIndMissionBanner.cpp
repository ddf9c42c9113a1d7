/*
 * Plays five mission banners: mission title, field name, mission clear, emergency and enemy
 * contact. Open fills the texts, sets the step to 0 and enables the component; Update then moves
 * the step on, fires the open animation, waits for its end and disables the component again. The
 * title and the field name also stay up for DISP_TIME and play a close animation, which
 * TimedUpdate does for both. Awake must run before Open, as it stores the instance and collects
 * the panel's parts. Opening a banner that is already playing restarts it.
 */
#include "hud/CGIndMissionBanner.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"

namespace
{
constexpr int STR_MISSION_TITLE_MAIN = 312;
constexpr int STR_MISSION_TITLE_SPECIAL = 617;
constexpr int STR_MISSION_CLEAR_0 = 664;
constexpr int STR_AREA = 719;
constexpr int STR_TEKUTEKU_STAR = 518;
constexpr int STR_EMERGENCY = 669;
constexpr int STR_ENEMY_ENCOUNTER = 588;
constexpr int STR_ENEMY_WAVE = 589;
constexpr int FLAG_CLEARSAVE = 19;
constexpr int FLAG_TEKUTEKU_0 = 2670;

const std::string& Str(int id)
{
    return CGameManager::StringParam().GetString(id);
}

// An empty std::function throws when called, so an unset service is tested for first and counts as
// mission 0.
int MissionId()
{
    return sBannerMission::ms_MissionId ? sBannerMission::ms_MissionId() : 0;
}

void ResetAreaEval()
{
    if (sBannerMission::ms_ResetAreaEval)
        sBannerMission::ms_ResetAreaEval();
}
} // namespace

// Callers address the texts by their place in textNames: for the field name, 0 is area_title and 1
// is area_text. Only weak references are kept, so a use has to test for null.
void CGIndBannerParts::Find(engine::GameObject* self, const std::vector<std::string>& textNames)
{
    m_Animator = self->GetComponent<engine::Animator>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(&self->GetTransform());
    m_BaseObject = base;
    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(base, texts, textNames);
    m_TextArray.assign(texts.begin(), texts.end());
}

engine::Text* CGIndBannerParts::GetText(int i) const
{
    return i >= 0 && i < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(i)].Get() : nullptr;
}

void CGIndBannerParts::SetText(int i, const std::string& s) const
{
    if (engine::Text* t = GetText(i))
        t->SetText(s);
}

void CGIndBannerParts::ShowBase(bool shown) const
{
    if (engine::GameObject* b = Base())
        b->SetActive(shown);
}

void CGIndBannerParts::Fire(int hash) const
{
    if (engine::Animator* a = Anim())
        a->SetTrigger(hash);
}

// A panel without an animator counts as finished, so the steps that wait for an animation still
// move on instead of leaving the banner up for good.
bool CGIndBannerParts::IsEnd() const
{
    return !Anim() || KorvoUtil::animator::IsEnd(Anim(), 0);
}

namespace
{
// The timed banners' frame: open, show for a time, close.
template <class T>
void TimedUpdate(T& b, CGIndBannerParts& parts, int& step, float& counter, float dispTime, const char* name)
{
    // The step runs 0, 1, 100, 200; step 1 has no name in eSTEP and waits for the open animation.
    // An animation is fired in one update and its end is first tested in a later one. The counter
    // stands still during the open animation, so dispTime is the time after it: at one tick per
    // update, 420 ticks take 420 updates and the 421st fires the close.
    switch (step)
    {
    case T::INIT:
        parts.ShowBase(true);
        parts.Fire(KorvoUtil::animator::open());
        counter = 0.0f;
        step = 1;
        CHudTrace::Line(std::string(name) + " open");
        break;
    case 1:
        if (parts.IsEnd())
            step = T::MAIN;
        break;
    case T::MAIN:
        // the test comes before the count: the close fires the frame after the time is reached
        if (counter >= dispTime)
        {
            parts.Fire(KorvoUtil::animator::close());
            step = T::EXIT;
        }
        else
            counter += lib::libdef::GetDeltaTimeCount();
        break;
    case T::EXIT:
        if (parts.IsEnd())
        {
            b.SetEnable(false);
            CHudTrace::Line(std::string(name) + " closed");
        }
        break;
    default: break;
    }
}
} // namespace

// ---- mission title

void CGIndMissionTitle::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text_00", "text_01"});
}

void CGIndMissionTitle::Start()
{
    // An Open may come between Awake and Start; the step is then INIT already and the banner must
    // stay enabled.
    if (m_Step == NONE)
        SetEnable(false);
}

void CGIndMissionTitle::Open()
{
    CGIndMissionTitle* b = Instance();
    if (!b)
        return;
    const int id = MissionId();
    const CMissionParam& missions = CGameManager::MissionParam();
    const CMissionParamData row = missions.Get(id);
    b->m_Parts.SetText(0, missions.GetName(id, true));
    // The special mission has a string of its own; the others add their type to the base id, so
    // type 2 gives 312 + 2 = 314.
    b->m_Parts.SetText(1, Str(row.m_Id == CGameManager::SPMISSIONID ? STR_MISSION_TITLE_SPECIAL
                                                                    : STR_MISSION_TITLE_MAIN + static_cast<int>(row.m_Type)));
    b->m_Step = INIT;
    b->SetEnabled(true);
}

void CGIndMissionTitle::Clear()
{
    if (CGIndMissionTitle* b = GetInstance())
    {
        b->m_Step = NONE;
        SetEnable(false);
    }
}

void CGIndMissionTitle::SetEnable(bool flag)
{
    if (CGIndMissionTitle* b = GetInstance())
    {
        b->m_Parts.ShowBase(flag);
        b->SetEnabled(flag);
    }
}

void CGIndMissionTitle::Update()
{
    TimedUpdate(*this, m_Parts, m_Step, m_DispCounter, DISP_TIME, "mission title");
}

// ---- field name

void CGIndFieldName::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"area_title", "area_text"});
    // This banner hides itself in Awake and has no Start, so an Open that follows is not undone.
    m_Parts.ShowBase(false);
    SetEnabled(false);
}

void CGIndFieldName::Open(const std::string& code)
{
    CGIndFieldName* b = Instance();
    if (!b)
        return;
    std::string name = CGameManager::FieldParam().Get(code).GetName();
    const CGameData& gd = CGameManager::GameData();
    // Each field has its own flag from 2670 up: field 3 tests flag 2673. An unset service gives
    // -1, which is rejected before it could be added to the flag id.
    const int fieldIdx = sBannerMission::ms_FieldIdx ? sBannerMission::ms_FieldIdx() : -1;
    // a field index of -1 (no field) has no collectible to show
    if (gd.GetFlag(FLAG_CLEARSAVE) && fieldIdx >= 0 && gd.GetFlag(FLAG_TEKUTEKU_0 + fieldIdx) &&
        MissionId() < CGameManager::ADDNEWMISSIONID1)
        name = Str(STR_TEKUTEKU_STAR) + name;
    b->m_Parts.SetText(1, name);
    b->m_Parts.SetText(0, Str(STR_AREA));
    b->m_Step = INIT;
    b->SetEnabled(true);
}

void CGIndFieldName::Clear()
{
    if (CGIndFieldName* b = GetInstance())
    {
        b->m_Step = NONE;
        SetEnable(false);
    }
}

void CGIndFieldName::SetEnable(bool flag)
{
    if (CGIndFieldName* b = GetInstance())
    {
        b->SetEnabled(flag);
        b->m_Parts.ShowBase(flag);
    }
}

void CGIndFieldName::Update()
{
    TimedUpdate(*this, m_Parts, m_Step, m_DispCounter, DISP_TIME, "field name");
}

// ---- mission clear

void CGIndMissionClear::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text_01", "text_02", "text_03"});
}

void CGIndMissionClear::Start()
{
    if (m_Step == -1)
        SetEnable(false);
}

void CGIndMissionClear::Open()
{
    CGIndMissionClear* b = Instance();
    if (!b)
        return;
    // The three lines are consecutive strings: 664, 665 and 666.
    for (int i = 0; i < 3; ++i)
        b->m_Parts.SetText(i, Str(STR_MISSION_CLEAR_0 + i));
    b->m_Step = 0;
    b->SetEnabled(true);
    if (CGameManager* gm = CGameManager::GetInstance())
        gm->mb_MissionClear = true;
}

void CGIndMissionClear::Clear()
{
    if (CGIndMissionClear* b = GetInstance())
        b->SetEnable(false);
}

// The base is hidden whatever the flag says; step 0 of Update shows it, so that it appears
// together with its open animation.
void CGIndMissionClear::SetEnable(bool flag)
{
    m_Parts.ShowBase(false);
    SetEnabled(flag);
}

void CGIndMissionClear::Update()
{
    if (m_Step == 0)
    {
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = 1;
        CHudTrace::Line("mission clear open");
    }
    else if (m_Step == 1 && m_Parts.IsEnd())
    {
        m_Step = -1;
        SetEnable(false);
        CHudTrace::Line("mission clear closed");
    }
}

// ---- emergency

void CGIndEmergency::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"title_text"});
    if (engine::GameObject* base = m_Parts.Base())
        for (engine::Transform* c : base->GetTransform().GetChildren())
            if (c->GetGameObject()->GetName() == "bg_base")
                m_BgBaseObject = c->GetGameObject();
}

void CGIndEmergency::Start()
{
    if (m_Step != 0)
        SetEnable(false);
}

void CGIndEmergency::Open()
{
    // the area opens also where no banner shows it
    ResetAreaEval();
    CGIndEmergency* b = Instance();
    if (!b)
        return;
    b->m_Parts.SetText(0, Str(STR_EMERGENCY));
    // Only the x scale depends on the language: a background 640 wide would become 500 wide in
    // French or German and 700 in Spanish. It is set at each Open, so a changed language counts
    // from the next one.
    const CConfigData::eLANGUAGE lang = CGameManager::ConfigData().GetLanguage();
    const float x = lang == CConfigData::FRENCH || lang == CConfigData::GERMAN ? 0.78125f
                    : lang == CConfigData::SPANISH                            ? 1.09375f
                                                                              : 1.0f;
    if (engine::GameObject* bg = b->m_BgBaseObject.Get())
        bg->GetTransform().SetLocalScale({x, 1.0f, 1.0f});
    b->m_Step = 0;
    b->SetEnabled(true);
}

void CGIndEmergency::SetEnable(bool flag)
{
    if (CGIndEmergency* b = GetInstance())
    {
        // Step -1 matches no branch of Update, so even SetEnable(true) shows nothing; Open has to
        // set step 0 and call SetEnabled itself.
        b->m_Step = -1;
        b->m_Parts.ShowBase(false);
        b->SetEnabled(flag);
    }
}

void CGIndEmergency::Update()
{
    if (m_Step == 0)
    {
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = 1;
        CHudTrace::Line("emergency open");
    }
    else if (m_Step == 1 && m_Parts.IsEnd())
        SetEnable(false);
}

// ---- enemy contact

void CGIndEnemyContact::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"dialog_title_text_00"});
}

void CGIndEnemyContact::Start()
{
    if (m_Step != 0)
        SetEnable(false);
}

void CGIndEnemyContact::Open(int mode)
{
    // the area opens also where no banner shows it
    ResetAreaEval();
    CGIndEnemyContact* b = Instance();
    if (!b)
        return;
    if (mode == 0)
    {
        b->m_Parts.SetText(0, Str(STR_ENEMY_ENCOUNTER));
        b->m_Delay = 0.0f;
    }
    else
    {
        // One is added and the number padded to three digits, so a service value of 0 reads 001
        // and 11 reads 012; an unset service gives 001 too.
        const int wave = sBannerMission::ms_WaveNo ? sBannerMission::ms_WaveNo() : 0;
        b->m_Parts.SetText(0, Str(STR_ENEMY_WAVE) + engine::Format("{0:D3}", {wave + 1}));
        b->m_Delay = 15.0f;
    }
    b->m_Step = 0;
    b->SetEnabled(true);
}

void CGIndEnemyContact::SetEnable(bool flag)
{
    if (CGIndEnemyContact* b = GetInstance())
    {
        b->m_Step = -1;
        b->m_Parts.ShowBase(flag);
        b->SetEnabled(flag);
    }
}

void CGIndEnemyContact::Update()
{
    if (m_Step == 0)
    {
        // The delay is counted down before the test, so a delay of 0 opens in the first update,
        // while 15 at one tick per update opens in the 15th.
        m_Delay -= lib::libdef::GetDeltaTimeCount();
        if (m_Delay > 0.0f)
            return;
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = 1;
        CHudTrace::Line("enemy contact open");
    }
    else if (m_Step == 1 && m_Parts.IsEnd())
        SetEnable(false);
}
