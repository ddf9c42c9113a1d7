#include "mission/CDemo.h"

#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "engine/base/Format.h"
#include "engine/scene/JsonFields.h"
#include "hud/CGIndCaption.h"
#include "mission/CSceneLoader.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"

namespace
{
using GM = CGameManager;
using Row = CDemoParamData;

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
} // namespace

std::unique_ptr<engine::Component> CDemo::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CDemo>();
    int type = STANDALONE;
    if (!engine::JsonFields::Get(fields, "demoType", type, error) ||
        !engine::JsonFields::Get(fields, "script", c->m_TextAsset, error))
        return nullptr;
    if (type != STANDALONE && type != OUTSIDE)
    {
        error = "\"demoType\" is 0 (standalone) or 1 (outside)";
        return nullptr;
    }
    c->m_Type = static_cast<eTYPE>(type);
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
        m_CurrentDemoName = engine::Format("demo{0:D4}", {row.m_Id});
        CSceneLoader::LoadLevelAdditiveAsync(m_CurrentDemoName);
        return true;
    }
    return false;
}

void CDemo::Term()
{
    // the demo's last caption does not outlive it (the opening's would stand over character creation)
    CGIndCaption::ClearCaption();
    TermScreenScene("demo", m_CurrentDemoName);
}

void CDemo::Start()
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->SetState(CCamera::eSTATE::FIX);
    CCameraHelper::EnablePostEffect(true);
    CCameraHelper::SetReverbZone(-1);
    CGIndCaption::ClearCaption();
    if (!m_TextAsset.empty() && m_Scripte.Load(m_TextAsset))
        m_Scripte.Start();
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::DEMOPAD);
    m_Step = MAIN;
}

void CDemo::Update()
{
    if (m_Step != MAIN)
        return;
    m_Scripte.Update();
    if (m_Scripte.IsActive() || m_Type != STANDALONE)
        return;
    // asked once: the demo lives on for the frame in which the game manager takes the request; a
    // status the script asked for itself (its way out of the demo) is not overridden
    if (CGameManager* gm = CGameManager::GetInstance(); gm && gm->GetNextGameStatus() == GM::NONE)
        gm->SetGameStatus(GM::GAME);
    m_Step = NONE;
}
