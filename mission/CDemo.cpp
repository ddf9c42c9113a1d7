#include "mission/CDemo.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CVirtualJoystick.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCommonDialog.h"
#include "mission/CSceneLoader.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using GM = CGameManager;
using Row = CDemoParamData;
using STR = CStringParam::eSTRING;

bool IsCondition(const Row& row)
{
    const CGameData& gd = GM::GameData();
    switch (row.m_Cond)
    {
    case Row::eCOND::NONE: return true;
    case Row::eCOND::MISSIONCLEAR: return GM::MissionScoreBoard().IsMissionClear(row.m_CondParam);
    case Row::eCOND::MISSIONCLEARNUM: return gd.GetMissionClearNum(-1) >= row.m_CondParam;
    case Row::eCOND::FREEMISSIONCLEARNUM: return gd.GetMissionClearNum(1) >= row.m_CondParam;
    case Row::eCOND::ZOMBIEOPEN:
        return GM::MissionScoreBoard().IsMissionClear(7) && gd.GetMissionClearNum(1) >= row.m_CondParam;
    }
    return false;
}

// Drawn by the puppet manager, advanced by the demo itself.
void PrepareDemoPuppet(CMotGfx& mg)
{
    mg.SetMeshRender(true);
    mg.SetManagerDraw(true);
    mg.SetUpdate(false);
}

void AdvancePuppet(CMotGfx& mg)
{
    mg.UpdateAnimation();
    mg.UpdateMtx();
}

constexpr int MOUTH_FLAG = 1;
} // namespace

// ---- CDemoPuppet ----

std::string CDemoPuppet::GetName() const
{
    const CMotGfx* mg = m_MotGfx.Get();
    return mg && mg->GetGameObject() ? mg->GetGameObject()->GetName() : std::string();
}

void CDemoPuppet::Play(const std::string& anim, float startTime, bool loop)
{
    if (CMotGfx* mg = m_MotGfx.Get())
        mg->Play(anim, startTime, loop);
}

bool CDemoPuppet::HasMainAnim() const
{
    const CMotGfx* mg = m_MotGfx.Get();
    const CMotGfxDefs::CAnimationEntry* e = mg ? mg->GetAnimationEntry(0) : nullptr;
    return e && e->m_Index != -1;
}

bool CDemoPuppet::IsAnimEnd() const
{
    const CMotGfx* mg = m_MotGfx.Get();
    return !mg || mg->IsAnimEnd(0);
}

void CDemoPuppet::SetDraw(bool draw)
{
    if (CMotGfx* mg = m_MotGfx.Get())
        mg->SetDraw(draw);
}

// ---- CDemo ----

std::unique_ptr<engine::Component> CDemo::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CDemo>();
    int type = STANDALONE;
    if (!engine::JsonFields::Get(fields, "demoType", type, error) ||
        !engine::JsonFields::Get(fields, "script", c->m_TextAsset, error) ||
        !engine::JsonFields::Get(fields, "skipBgmFade", c->m_bSkipBgmFade, error))
        return nullptr;
    if (type != STANDALONE && type != OUTSIDE)
    {
        error = "\"demoType\" is 0 (standalone) or 1 (outside)";
        return nullptr;
    }
    c->m_Type = static_cast<eTYPE>(type);
    if (fields.contains("advChara"))
    {
        const nlohmann::json& list = fields["advChara"];
        if (!list.is_array() || !std::all_of(list.begin(), list.end(), [](const auto& n) { return n.is_string(); }))
        {
            error = "\"advChara\" is a list of template names";
            return nullptr;
        }
        for (const auto& n : list)
            c->m_AdvChara.push_back(n.get<std::string>());
    }
    return c;
}

bool CDemo::ReqBaseDemo()
{
    CGameManager* gm = CGameManager::GetInstance();
    if (!gm)
        return false;
    const int status = gm->GetGameStatus();
    if (status < GM::BASEMENU || status > GM::MISSIONMENU)
        return false;
    CGameData& gd = GM::GameData();
    const CDemoParam& table = GM::DemoParam();
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const Row row = table.GetFormIdx(i);
        if (gd.GetDemoFlag(i) || static_cast<int>(row.m_Place) + 2 != status)
            continue;
        if (!IsCondition(row) || (row.m_Flag != -1 && !gd.GetFlag(row.m_Flag)))
            continue;
        gd.SetDemoFlag(i);
        ms_CurrentDemoName = engine::Format("demo{0:D4}", {row.m_Id});
        CSceneLoader::LoadLevelAdditiveAsync(ms_CurrentDemoName);
        return true;
    }
    return false;
}

void CDemo::Term()
{
    if (!engine::GameObject::Find("demo"))
        return;
    // the demo's last caption does not outlive it (the opening's would stand over character creation)
    CGIndCaption::ClearCaption();
    TermScreenScene("demo", ms_CurrentDemoName);
}

void CDemo::EnableMotGfx(bool enable)
{
    CDemo* demo = GetInstance();
    if (CMotGfx* mg = demo ? demo->m_MotGfx.Get() : nullptr)
        mg->SetDraw(enable);
}

void CDemo::EnableBg(int no, bool enable)
{
    engine::GameObject* go = engine::GameObject::Find("demo");
    engine::Transform* bg = go ? go->GetTransform().Find("demo_bg" + std::to_string(no)) : nullptr;
    if (bg)
        bg->GetGameObject()->SetActive(enable);
}

std::vector<CMotGfx*> CDemo::GetAdvCharas() const
{
    std::vector<CMotGfx*> out;
    for (const auto& p : m_Portraits)
        if (CMotGfx* mg = p->Get())
            out.push_back(mg);
    return out;
}

void CDemo::UpdateMouth(float& c, float dt, bool bTalking, CMotGfx::CMotGfxNode& mouth)
{
    c += dt;
    if (!bTalking && c < MOUTH_CLOSE)
        c += dt;
    auto& vtx = mouth.m_Param.m_VertexParam;
    const bool bVertex = vtx && vtx->size() > 5;
    auto setDrop = [&](float y) {
        for (size_t i = 3; i <= 5; ++i)
            (*vtx)[i].m_Pos.y = y;
    };
    if (c >= MOUTH_CLOSE)
    {
        mouth.m_Flag &= ~MOUTH_FLAG;
        const float k = std::clamp((c - MOUTH_CLOSE) / MOUTH_SPAN, 0.0f, 1.0f);
        if (bVertex)
        {
            setDrop(k * MOUTH_DROP);
            mouth.m_Color.a = 1.0f - k;
        }
        else
            mouth.m_Color.a = 0.0f;
        if (bTalking && c >= MOUTH_CLOSED)
            c = 0.0f;
    }
    else if (c >= MOUTH_OPEN)
    {
        mouth.m_Flag &= ~MOUTH_FLAG;
        const float k = std::clamp((c - MOUTH_OPEN) / MOUTH_SPAN, 0.0f, 1.0f);
        if (bVertex)
        {
            setDrop((1.0f - k) * MOUTH_DROP);
            mouth.m_Color.a = k;
        }
        else
            mouth.m_Color.a = 1.0f;
    }
}

void CDemo::Start()
{
    engine::GameObject* self = GetGameObject();
    if (CCamera* cam = CCamera::GetCamera())
    {
        cam->SetState(CCamera::eSTATE::FIX);
        if (engine::Transform* t = cam->GetTransform())
        {
            t->SetPosition(glm::vec3(0.0f));
            t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    CCameraHelper::SetGUI3DPos(glm::vec3(0.0f, 0.0f, -10.4f));
    CCameraHelper::EnablePostEffect(true);
    CCameraHelper::SetReverbZone(-1);
    CGIndCaption::ClearCaption();

    if (CMotGfx* mg = self->GetComponentInChildren<CMotGfx>(true))
    {
        PrepareDemoPuppet(*mg);
        m_MotGfx = mg;
        m_Stage = std::make_unique<CDemoPuppet>(mg);
    }

    // The portraits stand beside the demo object, in its scene, hidden until the script speaks.
    engine::World* world = engine::World::Current();
    engine::Transform* parent = self->GetTransform().GetParent();
    for (const std::string& name : m_AdvChara)
    {
        engine::Scene* active = world ? world->GetActiveScene() : nullptr;
        if (world && !parent)
            world->SetActiveScene(self->GetScene());
        engine::GameObject* copy = engine::Template::Instantiate(name, parent);
        if (world && !parent)
            world->SetActiveScene(active);
        CMotGfx* mg = copy ? copy->GetComponentInChildren<CMotGfx>(true) : nullptr;
        if (!mg)
        {
            engine::Log::Warning("CDemo: portrait " + name + " has no puppet");
            continue;
        }
        copy->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PrepareDemoPuppet(*mg);
        mg->SetDraw(false);
        m_Portraits.push_back(std::make_unique<CDemoPuppet>(mg));
    }

    // A demo without its script hands nothing to the interpreter; a standalone one goes on at once.
    if (m_TextAsset.empty() || !m_Scripte.Load(m_TextAsset))
        engine::Log::Warning("CDemo: " + self->GetName() + " has no script (" + m_TextAsset + ")");
    else
    {
        for (const auto& p : m_Portraits)
            m_Scripte.AddAdvChara(p.get());
        m_Scripte.SetCurrentMotGfx(m_Stage.get());
        m_Scripte.Start();
    }
    m_MouthCounter = MOUTH_CLOSED;
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::DEMOPAD);
    SetStep(MAIN);
}

void CDemo::Update()
{
    switch (m_Step)
    {
    case MAIN: UpdateMain(); break;
    case SKIPDIALOG: UpdateSkipDialog(); break;
    default: break;
    }
}

void CDemo::EndStandalone()
{
    // asked once: the demo lives on for the frame in which the game manager takes the request; a
    // status the script asked for itself (its way out of the demo) is not overridden
    if (CGameManager* gm = CGameManager::GetInstance(); gm && gm->GetNextGameStatus() == GM::NONE)
        gm->SetGameStatus(GM::GAME);
}

void CDemo::UpdateMain()
{
    if (!m_bSkipping && CInputManager::IsPadTrigger(ePAD::PAUSE))
    {
        CGameManager::SetPause(true);
        SetStep(SKIPDIALOG);
        return;
    }
    // once skipped, every pass skips: a pass that stopped on a command that ignores skip mode (a
    // one-frame hold) would otherwise play the rest of the demo unseen on the black screen
    if (m_bSkipping)
        m_Scripte.Skip();
    else
        m_Scripte.Update();
    if (!m_Scripte.IsActive())
    {
        if (m_Type == STANDALONE)
        {
            EndStandalone();
            m_Step = NONE;
        }
        return;
    }
    if (CMotGfx* mg = m_MotGfx.Get())
        AdvancePuppet(*mg);
    const auto* current = dynamic_cast<const CDemoPuppet*>(m_Scripte.GetCurrentAdvChara());
    CMotGfx* portrait = current ? current->Get() : nullptr;
    if (!portrait)
        return;
    const bool bTalking = CSoundManager::IsPlayVoice() && CSoundManager::IsVoice();
    AdvancePuppet(*portrait);
    // after the portrait's pose: the pose would overwrite the mouth
    if (CMotGfx::CMotGfxNode* mouth = portrait->GetNodeFromName("mouth"))
        UpdateMouth(m_MouthCounter, lib::libdef::GetDeltaTimeCount(), bTalking, *mouth);
}

void CDemo::UpdateSkipDialog()
{
    using Dialog = CGIndCommonDialog;
    using CH = CSoundManager::eBGMCHANNEL;
    switch (m_SubStep)
    {
    case SUB_OPEN:
    {
        const CStringParam& str = GM::StringParam();
        Dialog::Open(Dialog::YESNO, str.GetString(STR::DEMO_SKIP_TITLE), str.GetString(STR::DEMO_SKIP_BODY));
        m_SubStep = SUB_ANSWER;
        break;
    }
    case SUB_ANSWER:
        if (Dialog::IsRuning())
            break;
        if (Dialog::GetResult() == Dialog::YES)
        {
            if (m_bSkipBgmFade)
                for (CH ch : {CH::BGM_0, CH::BGM_1, CH::BGM_2})
                    CSoundManager::StopBGMFade(ch, SKIP_FADE_TIME, true);
            CFade::SetFade(CFade::NORMAL, CFade::GetColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), SKIP_FADE_TIME,
                           true);
            CSoundManager::SetSeInstanceFadeOutAll(CSoundSeInstance::eTYPE::NONE, SKIP_FADE_TIME);
            m_SubStep = SUB_SKIP;
        }
        else
        {
            CGameManager::SetPause(false);
            SetStep(MAIN);
        }
        break;
    case SUB_SKIP:
    {
        if (CFade::IsFade())
            break;
        m_bSkipping = true;
        m_Scripte.Skip();
        const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
        CFade::SetFade(CFade::NORMAL, black, black, 1.0f, true);
        if (!m_Scripte.IsActive() && m_Type == STANDALONE)
        {
            EndStandalone();
            m_Step = NONE;
        }
        else
            m_Step = MAIN;
        m_SubStep = 0;
        CSoundManager::StopSEAll();
        CGameManager::SetPause(false);
        break;
    }
    default: break;
    }
}
