/*
 * Waits for the shader and font managers, then once loads a looping body puppet and sets its texts
 * and chain drawing. A second puppet becomes a child object whose drawing is handed to the body,
 * which calls it at its "weapon" node. A puppet that fails to load is logged: without the body
 * nothing is built, without the weapon the body still plays.
 */
#include "stage/CPuppetShowcase.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "stage/CShaderManager.h"

void CPuppetShowcase::Update()
{
    // The puppet's meshes need the shaders, and its text the fonts: wait for the manager scenes.
    engine::World* world = engine::World::Current();
    if (m_bMade || !world || !world->FindObjectOfType<CShaderManager>() || !world->FindObjectOfType<CFontManager>())
        return;
    // Set before Make, so a puppet that fails to load is reported once and not tried again each
    // frame.
    m_bMade = true;
    Make();
}

void CPuppetShowcase::Make()
{
    std::string error;
    std::shared_ptr<CMotGfxData> data = CMotGfxData::Load(m_Puppet, &error);
    if (!data)
    {
        engine::Log::Error("CPuppetShowcase: " + error);
        return;
    }
    m_Body = GetGameObject()->AddComponent<CMotGfx2>(data);
    m_Body->Play(m_Anim, 0.0f, true);
    m_Body->SetFontNodeString("name", "LV 05");
    m_Body->SetAsciiNodeString("score", "0042");

    const int chain = m_Body->GetNodeIndexFromName("chain_0", lib::libdef::MakeHash("chain_0"));
    // A negative index means this puppet has no such node; it then plays without the chain.
    if (chain >= 0)
    {
        m_Body->NodeUserDrawCallbackAlloc();
        m_Body->SetNodeUserDrawCallback(chain, &CMotGfx2::DrawChain, 3);
    }

    if (std::shared_ptr<CMotGfxData> wdata = CMotGfxData::Load(m_Weapon, &error))
    {
        engine::GameObject* wgo = engine::GameObject::Create("weapon", &GetGameObject()->GetTransform());
        // Drawn only in the body's place: no meshes of its own.
        auto made = std::make_unique<CMotGfx2>(wdata);
        // Both settings are made before the puppet joins its object, so they already hold when the
        // component starts its life there.
        made->m_bMeshRenderAutoAlloc = false;
        made->SetCallbackDraw(true);
        auto* weapon = static_cast<CMotGfx2*>(wgo->AddComponent(std::move(made)));
        weapon->Play("swing", 0.0f, true);
        const int slot = m_Body->GetNodeIndexFromName("weapon", lib::libdef::MakeHash("weapon"));
        m_Body->NodeOverriderAlloc();
        m_Body->SetNodeCallback(slot, weapon, 0);
    }
    else
        engine::Log::Error("CPuppetShowcase: " + error);
}
