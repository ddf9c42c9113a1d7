/*
 * Keeps a floor's transform on the scene manager's list between Awake and OnDestroy. Awake lets
 * the character hook inspect the parent object before the floor joins the list; OnDestroy has the
 * characters forget the floor before it leaves. An unset hook is skipped.
 */
#include "mission/CFieldFloatColl.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CFieldFloatColl::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto f = std::make_unique<CFieldFloatColl>();
    try
    {
        f->m_Data0 = j.value("m_Data0", 0);
        f->m_CameraOffsetY = j.value("m_CameraOffsetY", 0.0f);
        f->m_AbsorbDamage = j.value("m_AbsorbDamage", false);
        f->m_bCharaColl = j.value("m_bCharaColl", false);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CFieldFloatColl: ") + e.what();
        return nullptr;
    }
    return f;
}

void CFieldFloatColl::Awake()
{
    // A floor without a parent skips the hook, so Awake leaves m_Chara as it was.
    engine::Transform* parent = GetTransform() ? GetTransform()->GetParent() : nullptr;
    if (parent && ms_FindChara)
        ms_FindChara(*this, parent->GetGameObject());
    CSceneManager::AddFloatCollList(GetTransform());
}

void CFieldFloatColl::OnDestroy()
{
    if (ms_ForgetFloor)
        ms_ForgetFloor(GetGameObject());
    CSceneManager::RemoveFloatCollList(GetTransform());
}
