/*
 * Creates effects by id or template name, recycles short-lived ones and applies operations to
 * groups of live effects. Create by id finds the template and passes it on; the second Create
 * takes a parked copy if there is one and otherwise instantiates the template under the manager.
 * Copies from CreateBurst return through Release to a pool for their id if Reusable finds them
 * unchanged, while others are destroyed. The bulk operations select from CEffectInstance's live
 * list, which leaves out parked copies. FromSceneFields builds the manager with its templates and
 * textures from scene JSON.
 */
#include "stage/CEffectManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectInstance.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace
{
struct sEftName
{
    int m_Id;
    const char* m_Name;
};
// Names for logs and placeholder objects. The ids have gaps, for example 22 to 26, so an id can't
// be used as an index into this table.
constexpr sEftName kEftNames[] = {
    {-1, "NONE"},
    {0, "HIT_SLASH1"},
    {1, "HIT_BLOW1"},
    {2, "HIT_SHOT1"},
    {3, "HIT_SLASH_DEMO"},
    {4, "HIT_CLAW"},
    {5, "HIT_BITE"},
    {6, "HIT_CRITICAL"},
    {7, "HIT_OFFSET"},
    {8, "HIT_BREAK"},
    {9, "EXPLOSION_S"},
    {10, "EXPLOSION_B"},
    {11, "CONVERGE"},
    {12, "PARTSDESTROY"},
    {13, "CHARGEEND"},
    {14, "EXCEEDSTART"},
    {15, "EXCEEDEND"},
    {16, "EXCEED_BLADE"},
    {17, "EXCEED_THRUST"},
    {18, "EXCEED2_BLADE"},
    {19, "EXCEED2_THRUST"},
    {20, "HOWLING"},
    {21, "BOOST"},
    {27, "EXCEEDATTACK1"},
    {28, "EXCEED_ATK2_0"},
    {29, "EXCEED_ATK2_1"},
    {30, "EXCEED_ATK3"},
    {31, "EXCEEDDESTROY"},
    {32, "BURN"},
    {33, "FREEZE"},
    {34, "PARALYSIS"},
    {35, "POISON"},
    {36, "DEATH"},
    {37, "BLINDNESS"},
    {38, "SLEEP"},
    {39, "CONF"},
    {40, "VAMPIRE"},
    {41, "STATUSUP"},
    {42, "STATUSDOWN"},
    {43, "SMOKE_FOOT"},
    {44, "SMOKE_JUMP"},
    {45, "SMOKE_TAKEON"},
    {46, "SMOKE_DOWN"},
    {47, "SMOKE_SKILL"},
    {48, "SMOKE_BOSS"},
    {49, "GROUND_BREAK"},
    {67, "LVUP"},
    {68, "SKILLGET"},
    {75, "MAPOBJCRYSTALFRAGMAENT"},
    {76, "MUZUL_NORMAL"},
    {77, "MUZUL_FIRE"},
    {78, "MUZUL_ICE"},
    {79, "MUZUL_ELEC"},
    {80, "MUZUL_SHINE"},
    {91, "SHOTGUN"},
    {92, "SHOTGUN_FIRE"},
    {93, "SHOTGUN_ICE"},
    {94, "SHOTGUN_ELEC"},
    {95, "SHOTGUN_SHINE"},
    {151, "BULLET"},
    {152, "EXCEEDENERGY"},
    {153, "EXCEEDIDLE"},
    {154, "TEKUTEKU"},
    {155, "BOSS3_STARTUP"},
    {156, "BOSS3_ATTACK"},
    {157, "BOSS3_THUNDER"},
    {158, "BOSS3_RECOVER"},
    {159, "BOSS3_BODY"},
    {160, "GEYSER"},
    {161, "BOSS6_STARTUP"},
    {162, "BOSS5_ATTACK"},
    {163, "BOSS5_SMOKE"},
    {164, "BOSS5_FACE"},
    {165, "BOSS9_LASER"},
    {166, "BOSS9_STARTUP"},
    {167, "ENEMY8_ATTACK"},
    {168, "CIRCLEWIND"},
    {169, "UI_WEAPON_MAKE"},
    {170, "UI_WEAPON_UP"},
    {171, "EXCEED_BLADE2"},
    {172, "TEKUTEKU_HIDE"},
    {173, "LASERSITE"},
};

// Every live instance that passes the test, collected first: destroying may touch the list.
template <class Pred>
std::vector<CEffectInstance*> Matching(Pred pred)
{
    std::vector<CEffectInstance*> out;
    // Objects already due for destruction are left out, so no operation acts on an effect that has
    // been ended earlier in the frame.
    for (CEffectInstance* inst : CEffectInstance::All())
        if (!inst->IsDestroyRequested() && inst->GetGameObject() && !inst->GetGameObject()->IsDestroyRequested() &&
            pred(*inst))
            out.push_back(inst);
    return out;
}
} // namespace

std::string CEffectManager::GetEftIdName(int id)
{
    for (const sEftName& n : kEftNames)
        if (n.m_Id == id)
            return n.m_Name;
    // An id without an entry is shown as its number, so 22 gives "22".
    return std::to_string(id);
}

CEffectInstance* CEffectManager::Create(int id, const glm::vec3& pos, const glm::quat& rot)
{
    CEffectManager* m = Instance();
    // The id is range-checked before it indexes the template array. A bad id, an empty slot or a
    // missing manager falls through to the placeholder below.
    if (m && id >= 0 && id < NUM && !m->m_Template[static_cast<size_t>(id)].empty())
        return Create(id, m->m_Template[static_cast<size_t>(id)], pos, rot);
    const std::string name = GetEftIdName(id);
    // Once per name: a missing effect is asked for again on every shot or hit.
    static std::set<std::string> s_WarnedWithoutManager;
    // insert reports true only for a name not yet in the set, so testing and recording are one
    // step. The static set serves while there is no manager.
    if ((m ? m->m_MissingWarned : s_WarnedWithoutManager).insert(name).second)
        engine::Log::Warning(name + " not found");
    engine::GameObject* go = engine::GameObject::Create("EFTID[" + name + "]");
    if (go)
    {
        go->GetTransform().SetPosition(pos);
        auto* dummy = go->AddComponent<CEffectDumyInstance>();
        dummy->m_Pos = pos;
        dummy->m_String = "EFTID[" + name + "]";
    }
    // The result is null although a placeholder object was made, so callers must test it before
    // setting links or times.
    return nullptr;
}

CEffectInstance* CEffectManager::Create(int id, const std::string& templateName, const glm::vec3& pos,
                                        const glm::quat& rot)
{
    engine::World* world = engine::World::Current();
    if (!world || templateName.empty())
        return nullptr;
    CEffectManager* m = Instance();
    CEffectInstance* inst = nullptr;
    engine::GameObject* go = nullptr;
    // The pool is kept per id, so a copy may come from it only if the requested template is the
    // one in that id's slot. Copies made with id -1, such as an emitter's, never qualify.
    const bool bIdTemplate = m && id >= 0 && id < NUM && m->m_Template[static_cast<size_t>(id)] == templateName;
    if (bIdTemplate && (go = m->TakePooled(id)) != nullptr)
    {
        // Woken as a new copy is. It keeps its place among the manager's children: nothing reads
        // their order, and moving it there costs a walk of thousands of them.
        engine::Transform& t = go->GetTransform();
        // The order matters: Restart does nothing on an inactive object, so the copy is activated
        // first.
        go->SetActive(true);
        Restart(*go);
        inst = go->GetComponent<CEffectInstance>();
        // Unpark resets the id and clears the component list, so both are filled in after it.
        inst->Unpark();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // The records are built anew because the old ones are marked as ended from the last use.
        CEffectInstance::MakeComponetList(go, inst->m_ComponentList);
        inst->m_Id = id;
        return inst;
    }
    // One batch: the copy's components wake once it stands at its place with its instance.
    world->BeginBatch();
    // Without a manager object the copy gets no parent. Release then won't pool it, as it pools
    // only direct children of the manager.
    go = engine::Template::Instantiate(templateName,
                                       m && m->GetGameObject() ? m->GetGameObject()->transform() : nullptr);
    if (go)
    {
        // Components such as CEffectRadialBlur and CEffectZAbs read the position when they wake or
        // start, so it must be set before the batch ends.
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetRotation(rot);
        inst = go->AddComponent<CEffectInstance>();
        CEffectInstance::MakeComponetList(go, inst->m_ComponentList);
        inst->m_Id = id;
    }
    // Reached on failure too, so that each BeginBatch has its EndBatch.
    world->EndBatch();
    return inst;
}

namespace
{
// Parked copies per effect id: the pool keeps as many as were ever alive at once, up to this many
// (a few kilobytes each); the projectile benchmark's six decoys, soaking up waves of 300 shots,
// peak at some 3,200 sparks.
constexpr size_t POOL_MAX = 4096;
} // namespace

bool CEffectManager::Reusable(const engine::GameObject& go, bool bRoot)
{
    // Only particle systems, hit-trigger parts that hid themselves and were never shown, and the
    // root's instance: a new copy's Awake of these can be done again in place. Every other part is
    // as its template made it, active.
    if (go.IsDestroyRequested())
        return false;
    bool bHidden = false;
    for (const auto& c : go.GetComponentList())
    {
        // One component marked for destruction is enough to refuse the copy, since it would be
        // gone on the next use.
        if (c->IsDestroyRequested())
            return false;
        if (dynamic_cast<const engine::ParticleSystem*>(c.get()) ||
            (bRoot && dynamic_cast<const CEffectInstance*>(c.get())))
            continue;
        const auto* trig = dynamic_cast<const CEffectHitTrigger*>(c.get());
        // Any other component, including an OFF trigger, may hold state that can't be set back
        // here, so the object is refused.
        if (!trig || trig->m_Type != CEffectHitTrigger::ON)
            return false;
        bHidden = true;
    }
    // A child's active state must match its make-up. An active child with an ON trigger has
    // already been shown, and an inactive child without one was switched off. The root is exempt,
    // because it is active when Release asks and inactive when TakePooled does.
    if (!bRoot && go.IsActiveSelf() == bHidden)
        return false;
    // One unsuitable descendant rules out the whole copy.
    for (const engine::Transform* child : go.GetTransform().GetChildren())
        if (!Reusable(*child->GetGameObject(), false))
            return false;
    return true;
}

void CEffectManager::Restart(engine::GameObject& go)
{
    // The order a new copy wakes its systems in (each object's, then its children's), so the main
    // generator gives them the same seeds; hidden parts wake only when shown, as a new copy's do.
    if (!go.IsActiveInHierarchy())
        return;
    for (const auto& c : go.GetComponentList())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get()))
            ps->Restart();
    for (engine::Transform* child : go.GetTransform().GetChildren())
        Restart(*child->GetGameObject());
}

void CEffectManager::CreateBurst(int id, const glm::vec3& pos, const glm::quat& rot)
{
    // The flag is set after Create because Unpark clears it on a reused copy. Nothing is returned,
    // so the caller has no pointer to a copy that may later be recycled as another effect.
    if (CEffectInstance* inst = Create(id, pos, rot))
        inst->m_bBurst = true;
}

engine::GameObject* CEffectManager::TakePooled(int id)
{
    // The id must already be in range; Create checks it before calling.
    auto& pool = m_Pool[static_cast<size_t>(id)];
    while (!pool.empty())
    {
        // The most recently parked copy is tried first. Each entry tried leaves the pool, whether
        // it is used or not, so dead or altered copies are weeded out along the way.
        engine::GameObject* go = pool.back().Get();
        pool.pop_back();
        // Checked again although Release checked before, since the object may have been destroyed,
        // activated or changed while it was parked.
        if (go && !go->IsActiveSelf() && go->GetComponent<CEffectInstance>() && Reusable(*go, true))
            return go;
    }
    return nullptr;
}

void CEffectManager::Release(CEffectInstance* inst)
{
    engine::GameObject* go = inst ? inst->GetGameObject() : nullptr;
    if (!go)
        return;
    CEffectManager* m = Instance();
    const int id = inst->m_Id;
    // A copy is parked only if it is an unheld burst, has a valid id, still sits directly under
    // the manager and finds room in its pool. The parent matters because Create doesn't set it
    // again on reuse.
    if (inst->m_bBurst && m && id >= 0 && id < NUM && m->GetGameObject() &&
        go->GetTransform().GetParent() == m->GetGameObject()->transform() &&
        m->m_Pool[static_cast<size_t>(id)].size() < POOL_MAX && Reusable(*go, true))
    {
        // Out of play at once, as a destroyed copy is.
        inst->Park();
        // Deactivated before it enters the pool, as TakePooled accepts only inactive objects.
        go->SetActive(false);
        m->m_Pool[static_cast<size_t>(id)].emplace_back(go);
        return;
    }
    // The fallback for anything that can't be pooled, including effects whose creator may still
    // hold a pointer.
    engine::GameObject::Destroy(go);
}

int CEffectManager::PooledCount(int id)
{
    const CEffectManager* m = Instance();
    if (!m || id < 0 || id >= NUM)
        return 0;
    int n = 0;
    // Entries whose object has been destroyed stay in the pool until TakePooled meets them, so
    // they aren't counted.
    for (const auto& ref : m->m_Pool[static_cast<size_t>(id)])
        n += ref.Get() ? 1 : 0;
    return n;
}

void CEffectManager::Clear()
{
    // Parked copies aren't in the live list, so the pool survives this call.
    for (CEffectInstance* inst : Matching([](const CEffectInstance&) { return true; }))
        engine::GameObject::Destroy(inst->GetGameObject());
}

void CEffectManager::ClearCharaUniqueIdInstance(uint32_t uniqueId)
{
    for (CEffectInstance* inst : Matching([&](const CEffectInstance& e) {
             // Effects flagged NOTCLEAR are spared. Unlinked effects carry the id 0, so passing 0
             // selects them.
             return e.m_CharaUniqueId == uniqueId && !(e.m_LinkFlag & CEffectInstance::NOTCLEAR);
         }))
        engine::GameObject::Destroy(inst->GetGameObject());
}

void CEffectManager::ClearCharaUniqueIdInstance(int id, uint32_t uniqueId, bool bForce)
{
    for (CEffectInstance* inst : Matching([&](const CEffectInstance& e) {
             return e.m_Id == id && e.m_CharaUniqueId == uniqueId &&
                    (bForce || !(e.m_LinkFlag & CEffectInstance::NOTCLEAR));
         }))
        engine::GameObject::Destroy(inst->GetGameObject());
}

void CEffectManager::SetParticleLoopAllCharaUniqueIdInstance(int id, uint32_t uniqueId, bool bLoop)
{
    // Only the looping of the particle systems changes; the effects themselves stay alive until
    // their own end check.
    for (CEffectInstance* inst :
         Matching([&](const CEffectInstance& e) { return e.m_Id == id && e.m_CharaUniqueId == uniqueId; }))
        inst->SetParticleLoopAll(bLoop);
}

void CEffectManager::SetParticleLoopAllCharaUniqueIdInstanceFromIdRange(int startId, int endId, uint32_t uniqueId,
                                                                        bool bLoop)
{
    for (CEffectInstance* inst : Matching([&](const CEffectInstance& e) {
             // Both ends of the range are included, so 32 to 40 covers BURN through VAMPIRE.
             return startId <= e.m_Id && e.m_Id <= endId && e.m_CharaUniqueId == uniqueId;
         }))
    {
        inst->SetParticleLoopAll(bLoop);
        engine::Log::Info(GetEftIdName(inst->m_Id) + "Delete");
    }
}

void CEffectManager::SetOnTriggerAllCharaUniqueIdInstance(int id, uint32_t uniqueId)
{
    // Trigger may wake parts that create or end effects, which is why the matches are collected
    // before the loop.
    for (CEffectInstance* inst :
         Matching([&](const CEffectInstance& e) { return e.m_Id == id && e.m_CharaUniqueId == uniqueId; }))
        CEffectHitTrigger::Trigger(inst->GetGameObject());
}

std::shared_ptr<engine::Texture> CEffectManager::GetTexture(eTEXID id)
{
    // The null result also covers a missing manager and a slot whose texture was never loaded, so
    // callers have to test for it.
    if (id < 0 || id >= TEXID_NUM)
        return nullptr;
    CEffectManager* m = Instance();
    return m ? m->m_Texture[id] : nullptr;
}

const char* CEffectManager::GetEffectPrefbName(int id) const
{
    if (id < 0 || id >= NUM || m_Template[static_cast<size_t>(id)].empty())
        return nullptr;
    // The pointer refers to the string inside the slot and is valid only while the manager lives
    // and the slot is unchanged.
    return m_Template[static_cast<size_t>(id)].c_str();
}

std::unique_ptr<engine::Component> CEffectManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto manager = std::make_unique<CEffectManager>();
    using engine::JsonFields::Get;
    // Any malformed field makes the whole manager fail with a message; only textures that can't be
    // loaded are tolerated further down.
    if (!Get(fields, "m_SnakeMaxLenght", manager->m_SnakeMaxLenght, error) ||
        !Get(fields, "m_ThunderLineWidth", manager->m_ThunderLineWidth, error) ||
        !Get(fields, "m_BreathEmitFrame", manager->m_BreathEmitFrame, error))
        return nullptr;
    // Optional: without it the slots stay empty and Create by id makes placeholders.
    if (fields.contains("m_Template"))
    {
        const nlohmann::json& slots = fields["m_Template"];
        if (!slots.is_object())
        {
            error = "CEffectManager: m_Template must map slot numbers to template names";
            return nullptr;
        }
        for (auto it = slots.begin(); it != slots.end(); ++it)
        {
            int slot = -1;
            try
            {
                size_t used = 0;
                slot = std::stoi(it.key(), &used);
                // stoi stops at the first character that isn't a digit, so "12a" yields 12 with 2
                // of 3 characters used. Comparing the lengths rejects such keys.
                if (used != it.key().size())
                    slot = -1;
            }
            catch (const std::exception&)
            {
                // stoi throws for a key without a number or one too large for an int; both end up
                // in the same error as a slot out of range.
                slot = -1;
            }
            if (slot < 0 || slot >= NUM || !it.value().is_string())
            {
                error = "CEffectManager: m_Template entry \"" + it.key() + "\" needs a slot 0..173 and a name";
                return nullptr;
            }
            manager->m_Template[static_cast<size_t>(slot)] = it.value().get<std::string>();
        }
    }
    if (!fields.contains("m_Texture"))
        return manager;
    const nlohmann::json& list = fields["m_Texture"];
    // The size is checked first because the loop below uses the list position as the index into
    // m_Texture.
    if (!list.is_array() || list.size() > TEXID_NUM)
    {
        error = "CEffectManager: m_Texture must be an array of at most 8 content names";
        return nullptr;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        // A null entry leaves its slot empty and keeps the later textures at their positions; an
        // empty name does the same.
        if (list[i].is_null())
            continue;
        if (!list[i].is_string())
        {
            error = "CEffectManager: m_Texture[" + std::to_string(i) + "] is not a name";
            return nullptr;
        }
        const std::string name = list[i].get<std::string>();
        if (name.empty())
            continue;
        std::vector<uint8_t> bytes;
        std::string loadError;
        // If reading fails the slot simply stays null, so the single test below catches read and
        // decode errors alike, with the reason in loadError.
        if (engine::Content::ReadBytes(name, bytes, &loadError))
            manager->m_Texture[i] = engine::Texture::FromPng(bytes.data(), bytes.size(), &loadError);
        if (!manager->m_Texture[i])
        {
            engine::Log::Error("CEffectManager: texture " + std::to_string(i) + " " + name + ": " + loadError);
            // A texture that can't be loaded is logged and skipped, so one bad image doesn't stop
            // the scene from loading.
            continue;
        }
        manager->m_Texture[i]->m_Name = name;
        // Clamping repeats the edge pixels outside the 0 to 1 range, so the opposite edge doesn't
        // bleed in at the borders.
        manager->m_Texture[i]->SetWrapMode(engine::WrapMode::Clamp);
    }
    return manager;
}
