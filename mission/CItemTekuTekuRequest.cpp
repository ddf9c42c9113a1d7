/*
 * Decides at Start whether the field gets its collectible, then removes the marker in every case.
 * FlagOf maps the field index to a saved flag, and the collectible is created only if that flag is
 * valid and unset. CItemTekuTekuInstance calls the same FlagOf when it is found, so placing and
 * finding agree on the flag.
 */
#include "mission/CItemTekuTekuRequest.h"

#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "mission/CItemTekuTekuInstance.h"
#include "mission/CSceneManager.h"

std::unique_ptr<engine::Component> CItemTekuTekuRequest::FromSceneFields(const nlohmann::json&, std::string&)
{
    // The marker reads no fields; the collectible's position comes from the marker's own
    // transform.
    return std::make_unique<CItemTekuTekuRequest>();
}

int CItemTekuTekuRequest::FlagOf(int fieldIdx)
{
    using FLAG = CGameFlags::eFLAG;
    const int flag = static_cast<int>(FLAG::TEKUTEKU_0) + fieldIdx;
    if (fieldIdx < 0 || flag > static_cast<int>(FLAG::TEKUTEKU_178))
        return static_cast<int>(FLAG::NONE);
    return flag;
}

void CItemTekuTekuRequest::Start()
{
    const int flag = FlagOf(CSceneManager::GetFieldIdx());
    engine::GameObject* field = CSceneManager::GetFieldObject();
    if (!field)
        engine::Log::Info("CItemTekuTekuRequest: no field loaded; no collectible");
    else if (flag == static_cast<int>(CGameFlags::eFLAG::NONE))
        engine::Log::Info("CItemTekuTekuRequest: field index " + std::to_string(CSceneManager::GetFieldIdx()) +
                          " has no collectible flag; no collectible");
    else if (CGameManager::GetInstance())
    {
        // Mission 1 hides it until it has been cleared once, on any difficulty.
        const bool bShown = CSceneManager::GetMissionId() != 1 || CGameManager::MissionScoreBoard().IsMissionClear(1);
        if (!CGameManager::GameData().GetFlag(flag) && bShown)
        {
            engine::GameObject* go = engine::GameObject::Create("tekutekuInstance", &field->GetTransform());
            // The position is set before the component is added because the component's Awake
            // creates the hiding effect at the object's position.
            go->GetTransform().SetPosition(GetTransform()->GetPosition());
            go->AddComponent<CItemTekuTekuInstance>();
        }
    }
    engine::GameObject::Destroy(GetGameObject());
}
