/*
 * Keeps a static list of the boxes between their Awake and OnDestroy, and passes trigger contact
 * on to two hooks that may be unset. Find searches that list by id. Break works one way: m_bBroken
 * silences the stay hook, and the child objects are switched off while the box's own object stays
 * active.
 */
#include "mission/CFieldCrystalBreakBox.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CFieldCrystalBreakBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto b = std::make_unique<CFieldCrystalBreakBox>();
    try
    {
        b->m_Id = j.value("m_Id", 0);
        b->m_ExceedLv = j.value("m_ExceedLv", 0);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CFieldCrystalBreakBox: ") + e.what();
        return nullptr;
    }
    return b;
}

void CFieldCrystalBreakBox::Awake()
{
    ms_All.push_back(this);
}

void CFieldCrystalBreakBox::OnDestroy()
{
    std::erase(ms_All, this);
}

void CFieldCrystalBreakBox::OnTriggerStay(engine::Collider* other)
{
    if (!m_bBroken && ms_OnStay)
        ms_OnStay(*this, other);
}

void CFieldCrystalBreakBox::OnTriggerExit(engine::Collider* other)
{
    // Not tied to m_bBroken, so a box broken while someone stands in it still reports the exit.
    if (ms_OnExit)
        ms_OnExit(*this, other);
}

void CFieldCrystalBreakBox::Break()
{
    if (m_bBroken)
        return;
    m_bBroken = true;
    engine::Log::Info("crystal break box " + std::to_string(m_Id) + " broken");
    // The crystal's picture and collider are the box's children.
    if (engine::GameObject* go = GetGameObject())
        for (engine::Transform* child : go->GetTransform().GetChildren())
            child->GetGameObject()->SetActive(false);
}

CFieldCrystalBreakBox* CFieldCrystalBreakBox::Find(int id)
{
    // A box can be marked for destruction before OnDestroy takes it off the list, so such boxes
    // are skipped.
    auto it = std::find_if(ms_All.begin(), ms_All.end(),
                           [id](const CFieldCrystalBreakBox* b) { return b->m_Id == id && !b->IsDestroyRequested(); });
    return it == ms_All.end() ? nullptr : *it;
}
