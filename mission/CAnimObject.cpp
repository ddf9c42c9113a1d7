#include "mission/CAnimObject.h"

#include "engine/base/Log.h"
#include "engine/render/ClipPlayer.h"
#include "engine/scene/GameObject.h"

bool CAnimObject::PlayAnim(const std::string& animName)
{
    engine::ClipPlayer* player = GetComponent<engine::ClipPlayer>();
    if (player && player->Play(animName))
        return true;
    engine::Log::Warning("CAnimObject: " + GetGameObject()->GetName() + " has no clip " + animName);
    return false;
}

CAnimObject* CAnimObjectHelper::GetAnimObject(const std::string& objName)
{
    engine::GameObject* go = engine::GameObject::Find(objName);
    return go ? go->GetComponent<CAnimObject>() : nullptr;
}

void CAnimObjectHelper::PlayAnim(const std::string& objName, const std::string& animName)
{
    if (CAnimObject* obj = GetAnimObject(objName))
        obj->PlayAnim(animName);
    else
        engine::Log::Info("CAnimObjectHelper.PlayAnim: no animated object " + objName);
}
