/*
 * Brings up a field and its characters without the normal mission flow. Start names the field to
 * the scene manager and halts character updates; Update then moves through one waiting step after
 * another. The field loads once the manager scenes are there, the characters are requested once it
 * has loaded, and they get control when their set-up is complete.
 */
#include "chara/CFieldCharaStandIn.h"

#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"

#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CFieldCharaStandIn::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto s = std::make_unique<CFieldCharaStandIn>();
    // Without the key the component's default field name stays; a value of another type fails with
    // a message.
    if (j.contains("field"))
    {
        if (!j["field"].is_string())
        {
            error = "CFieldCharaStandIn: field must be a string";
            return nullptr;
        }
        s->m_FieldName = j["field"].get<std::string>();
    }
    return s;
}

void CFieldCharaStandIn::Start()
{
    if (CSceneManager* sm = CSceneManager::GetInstance() ? CSceneManager::GetInstance() : CSceneManager::Instance())
    {
        sm->m_bField = true;
        sm->m_FieldName = m_FieldName;
    }
    // Both updates stop here and return at different times, so characters cannot act while they
    // are half loaded.
    CChara::DisableUpdate();
    CChara::DisableMainUpdate();
}

void CFieldCharaStandIn::Update()
{
    switch (m_Step)
    {
    case eSTEP::FIELDLOAD:
        // The field's puppets register with the animation manager: wait for the manager scenes.
        if (CSceneLoader::GetNum() > 0 || !engine::World::Current() ||
            !engine::World::Current()->FindObjectOfType<CMotGfxManager>())
            return;
        CSceneLoader::LoadLevelAdditiveAsync(m_FieldName);
        m_Step = eSTEP::CHARAREQLOADING;
        return;
    case eSTEP::CHARAREQLOADING:
        if (CSceneLoader::GetNum() == 0)
            m_Step = eSTEP::CHARADATABASELOADING;
        return;
    case eSTEP::CHARADATABASELOADING:
        // Asked again on each update until it reports success.
        if (!CCharaManager::SetupRequest())
            return;
        // The general update returns before set-up is awaited, while the main update stays off
        // until SETUPWAIT has passed.
        CChara::EnableUpdate();
        CCharaManager::InitFieldParam();
        CCharaManager::SetupFieldChange();
        m_Step = eSTEP::SETUPWAIT;
        return;
    case eSTEP::SETUPWAIT:
        if (!CCharaManager::IsSetupAll())
            return;
        CChara::EnableMainUpdate();
        CChara::OnControl();
        engine::Log::Info("field " + m_FieldName + ": " + std::to_string(CChara::m_ObjectList.size()) +
                          " characters set up");
        m_Step = eSTEP::MAIN;
        return;
    case eSTEP::MAIN: return;
    }
}
