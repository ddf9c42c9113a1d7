/*
 * Sets up a collectible as a trigger sphere and records the find when the controlled character is
 * inside it. Awake gives the object its collider, its place under the field and, in a save with
 * CLEARSAVE, a hiding effect. OnTriggerStay then sets the field's flag, shows the find effect,
 * checks whether the set is complete and destroys the object. CItemTekuTekuRequest tests the same
 * flag, so a found collectible is not placed again.
 */
#include "mission/CItemTekuTekuInstance.h"

#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "mission/CItemManager.h"
#include "mission/CItemTaker.h"
#include "mission/CItemTekuTekuRequest.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

void CItemTekuTekuInstance::Awake()
{
    engine::GameObject* go = GetGameObject();
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetTrigger(true);
    if (engine::GameObject* field = CSceneManager::GetFieldObject())
    {
        engine::Transform* parent = field->GetTransform().Find("tekuteku");
        go->GetTransform().SetParent(parent ? parent : &field->GetTransform(), true);
    }
    if (CGameManager::GetInstance() && CGameManager::GameData().GetFlag(CGameFlags::eFLAG::CLEARSAVE))
        if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::TEKUTEKU_HIDE, go->GetTransform().GetPosition(),
                                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
        {
            eft->GetTransform()->SetParent(&go->GetTransform(), true);
            m_Eft = eft;
        }
    go->SetName("tekutekuInstance");
}

void CItemTekuTekuInstance::OnTriggerStay(engine::Collider* other)
{
    // The call can repeat while the character stays inside, so m_bFound keeps the find from being
    // recorded twice before the object is gone.
    if (m_bFound || !CItemTaker::IsControl() || !CItemTaker::IsPadChara(other) || !CGameManager::GetInstance())
        return;
    const int flag = CItemTekuTekuRequest::FlagOf(CSceneManager::GetFieldIdx());
    if (flag == static_cast<int>(CGameFlags::eFLAG::NONE))
        return;
    m_bFound = true;
    CGameData& gd = CGameManager::GameData();
    // Must precede the count below, which includes this find: 122 earlier ones and this one reach
    // 123.
    gd.SetFlag(flag, true);
    engine::Transform& t = GetGameObject()->GetTransform();
    if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::TEKUTEKU, t.GetPosition(), t.GetRotation()))
        eft->m_Time = FOUND_EFT_TIME;
    CItemManager::PlayTutorialOnce(CGameFlags::eFLAG::TUTORIAL_TEKUTEKU,
                                   {CStringParam::TUTORIAL_TITLE_TEKUTEKU_1, CStringParam::TUTORIAL_TITLE_TEKUTEKU_2});
    using FLAG = CGameFlags::eFLAG;
    if (!gd.GetFlag(FLAG::TEKUTEKU_COMP))
    {
        int found = 0;
        for (int f = static_cast<int>(FLAG::TEKUTEKU_0); f <= static_cast<int>(FLAG::TEKUTEKU_178); ++f)
            found += gd.GetFlag(f) ? 1 : 0;
        if (found >= TEKUTEKU_MAX)
        {
            // The flag is set even with tutorials off; the title is then not queued, and no later
            // find will queue it.
            gd.SetFlag(FLAG::TEKUTEKU_COMP, true);
            if (CSceneManager::PlayTutorial())
                CSceneManager::AddTutorial(CStringParam::TUTORIAL_TITLE_TEKUTEKU_COMP);
        }
    }
    engine::Log::Info("CItemTekuTekuInstance: found, flag " + std::to_string(flag));
    CSceneManager::TraceLine("collectible found, flag " + std::to_string(flag));
    engine::GameObject::Destroy(GetGameObject());
}
