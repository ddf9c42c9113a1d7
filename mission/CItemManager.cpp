/*
 * Turns item ids, money amounts and crystal kinds into pickups in the scene, and a collected item
 * into life, SP or stock. The creating calls go through Copy, which instantiates the template
 * named in m_ItemObject under the field. SetParentManager moves a pickup that takes off under the
 * manager's own object. DeleteAll, GetFlyingNum and FieldChange work on those children alone, so
 * pickups still resting under the field are untouched by them.
 */
#include "mission/CItemManager.h"

#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CItemInvntory.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "hud/CGIndCommandLine.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndPlayerHUD.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemInstance.h"
#include "mission/CItemMoneyInstance.h"
#include "mission/CItemTaker.h"
#include "mission/CSceneManager.h"
#include "stage/CSoundManager.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace
{
constexpr float TRAIL_TIME = 1.0f;

engine::Transform* FieldTransform()
{
    // Looked up by name on each call, so it follows whatever object is called "field" now; with
    // none, the copy is made with a null parent.
    engine::GameObject* field = engine::GameObject::Find("field");
    return field ? &field->GetTransform() : nullptr;
}

void SetTrailTime(engine::GameObject* go, float time)
{
    for (engine::TrailRenderer* t : go->GetComponents<engine::TrailRenderer>())
        t->m_Time = time;
    for (engine::Transform* child : go->GetTransform().GetChildren())
        SetTrailTime(child->GetGameObject(), time);
}
} // namespace

std::unique_ptr<engine::Component> CItemManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto m = std::make_unique<CItemManager>();
    if (auto it = fields.find("m_ItemObject"); it != fields.end())
    {
        // A shorter array is accepted: the slots past its end stay empty, and Copy reports those
        // as having no template.
        if (!it->is_array() || it->size() > ID_NUM)
        {
            error = "CItemManager: m_ItemObject must be an array of at most " + std::to_string(ID_NUM) + " names";
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i)
        {
            if (!(*it)[i].is_string())
            {
                error = "CItemManager: m_ItemObject[" + std::to_string(i) + "] must be a template name";
                return nullptr;
            }
            m->m_ItemObject[i] = (*it)[i].get<std::string>();
        }
    }
    return m;
}

engine::GameObject* CItemManager::Copy(int id, const glm::vec3& pos, const glm::quat& rot,
                                       engine::Transform* parent) const
{
    // The range test comes first because the id can come straight from an item-table row and would
    // otherwise index outside the array.
    if (id < 0 || id >= ID_NUM || m_ItemObject[static_cast<size_t>(id)].empty())
    {
        engine::Log::Warning("CItemManager: no template for kind " + std::to_string(id));
        return nullptr;
    }
    engine::GameObject* go = engine::Template::Instantiate(m_ItemObject[static_cast<size_t>(id)], parent);
    if (!go)
        return nullptr;
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetRotation(rot);
    return go;
}

void CItemManager::Create(int itemId, int element, const glm::vec3& pos, bool bMissionTarget)
{
    const CItemParamData row = CDataLink::Tables().m_ItemParam.Get(itemId);
    if (row.m_Id == -1)
        return;
    CItemManager* m = Instance();
    if (!m)
        return;
    // The rare materials follow the three plain ones; other kinds have no rare model.
    int id = row.m_IconType;
    // Icon type 1 with element 5 gives 1 + 3 = 4, MATERIAL_MEET_RARE; with element 4 it stays 1,
    // and LIFE_S stays 8 whatever the element.
    if (element > 4 && id >= MATERIAL_METAL && id <= MATERIAL_VISCERA)
        id += 3;
    engine::GameObject* go = m->Copy(id, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FieldTransform());
    if (!go)
        return;
    // A component the template already carries is reused, so its fields are the ones filled in
    // below.
    auto* item = go->GetComponent<CItemInstance>();
    if (!item)
        item = go->AddComponent<CItemInstance>();
    item->m_ItemId = itemId;
    item->m_Element = element;
    item->m_bMissionTarget = bMissionTarget;
}

void CItemManager::CreateMoney(int money, const glm::vec3& pos, bool bMoveStatus, float delay)
{
    CItemManager* m = Instance();
    engine::GameObject* go = m ? m->Copy(MONEY, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FieldTransform()) : nullptr;
    if (!go)
        return;
    auto* coin = go->AddComponent<CItemMoneyInstance>();
    // The delay must be in place before SetMoveStatus, which reads it to decide whether physics is
    // switched off at once.
    coin->m_Money = money;
    coin->m_Delay = delay;
    if (bMoveStatus)
        coin->SetMoveStatus();
}

CItemGassCrystalInstance* CItemManager::CreateGrassCrystal(eID id, const glm::vec3& pos, int idx, bool bMoveStatus,
                                                           float delay)
{
    CItemManager* m = Instance();
    if (!m)
        return nullptr;
    engine::Transform* parent = FieldTransform();
    // Crystals go under the field's "crystal" child if it has one, else directly under the field.
    if (parent)
        if (engine::Transform* crystal = parent->Find("crystal"))
            parent = crystal;
    engine::GameObject* go = m->Copy(id, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (!go)
        return nullptr;
    auto* c = go->AddComponent<CItemGassCrystalInstance>();
    c->m_Id = id;
    c->m_Idx = idx;
    c->m_Time = delay;
    if (bMoveStatus)
        c->SetMoveStatus();
    return c;
}

engine::GameObject* CItemManager::CreateObject(eID id, const glm::vec3& pos, const glm::quat& rot)
{
    return Copy(id, pos, rot, FieldTransform());
}

void CItemManager::AddItem(int itemId, int element, CItemTaker* chara)
{
    const CItemParamData row = CDataLink::Tables().m_ItemParam.Get(itemId);
    if (!chara || row.m_Id == -1)
        return;
    // m_TypeParam works as a percentage: 30 gives 30 * 1000 / 100 = 300 SP, or, with 1250 total
    // HP, 30 * 1250 / 100 = 375 life. The integer division drops any fraction.
    switch (row.m_Type)
    {
    case CItemParamData::EXCEEDRECOVERY: chara->AddSp(row.m_TypeParam * 1000 / 100); break;
    case CItemParamData::LIFERECOVERY:
        chara->AddLife(row.m_TypeParam * chara->TotalHp() / 100, true, true,
                       chara->FootPos() + glm::vec3(0.0f, 0.5f, 0.0f));
        break;
    case CItemParamData::MATERIAL: CGameManager::ItemData().AddItem(itemId, element, 1); break;
    default: break; // mission items add nothing
    }
    // The sound, command line, message and HUD follow for mission items too, although the switch
    // added nothing for them.
    CSoundManager::PlaySE(CSoundManager::eID::ITEMGET, chara->Pos());
    CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::ITEMGET, itemId);
    CGIndInfoMessage::Open(CItemInvntory::MakeItemName(itemId, element, false), element);
    CGIndPlayerHUD::OpenItem();
}

void CItemManager::DeleteAll()
{
    if (CItemManager* m = Instance())
        for (engine::Transform* child : m->GetTransform()->GetChildren())
            engine::GameObject::Destroy(child->GetGameObject());
}

int CItemManager::GetFlyingNum()
{
    const CItemManager* m = GetInstance();
    if (!m)
        return 0;
    int n = 0;
    // A destroyed pickup can still be among the children, so those with a destroy request count as
    // 0.
    for (const engine::Transform* child : m->GetTransform()->GetChildren())
        n += child->GetGameObject()->IsDestroyRequested() ? 0 : 1;
    return n;
}

void CItemManager::FieldChange(eFIELDCHANGESTEP step, const glm::vec3& offset)
{
    CItemManager* m = Instance();
    if (!m)
        return;
    for (engine::Transform* child : m->GetTransform()->GetChildren())
    {
        if (step == INIT_0)
        {
            // Trails are cut to 0 for the jump, which would otherwise draw a streak as long as the
            // offset; an INIT_1 call must follow to give them length again.
            child->SetPosition(child->GetPosition() + offset);
            SetTrailTime(child->GetGameObject(), 0.0f);
        }
        else
            SetTrailTime(child->GetGameObject(), TRAIL_TIME);
    }
}

void CItemManager::SetParentManager(engine::GameObject* obj)
{
    if (CItemManager* m = Instance())
        obj->GetTransform().SetParent(m->GetTransform(), true);
}

void CItemManager::PlayTutorialOnce(CGameFlags::eFLAG flag, std::initializer_list<CStringParam::eSTRING> titles)
{
    CGameData& gd = CGameManager::GameData();
    // With tutorials off the flag stays unset, so the titles are still due at a later call.
    if (gd.GetFlag(flag) || !CSceneManager::PlayTutorial())
        return;
    for (CStringParam::eSTRING t : titles)
        CSceneManager::AddTutorial(t);
    gd.SetFlag(flag, true);
}
