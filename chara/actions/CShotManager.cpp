#include "chara/actions/CShotManager.h"

#include "chara/actions/CShotInstance.h"
#include "engine/scene/GameObject.h"

CShotManager* CShotManager::ms_Instance = nullptr;

void CShotManager::Awake()
{
    ms_Instance = this;
}

void CShotManager::OnDestroy()
{
    if (ms_Instance == this)
        ms_Instance = nullptr;
}

void CShotManager::ClearCharaUniqueIdInstance(unsigned int uniqueId)
{
    for (CShotInstance* s : m_InstanceList)
        if (s->m_UserCharaUniqueId == uniqueId)
            engine::GameObject::Destroy(s->GetGameObject());
}

void CShotManager::ClearFromTargetCharaUniqueId(unsigned int uniqueId)
{
    for (CShotInstance* s : m_InstanceList)
        if (s->m_TargetCharaUniqueId == uniqueId)
            engine::GameObject::Destroy(s->GetGameObject());
}
