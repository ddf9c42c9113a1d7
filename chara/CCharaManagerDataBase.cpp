// The database of loaded model scenes (one per resource code) and the turning of spawn markers
// into live characters.
#include "chara/CCharaManager.h"

#include "chara/CChara.h"
#include "chara/CCharaRequest.h"
#include "core/data/CCharaParam.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"

namespace
{
// Outside a mission (a field opened on its own) there is no character manager: the markers then
// load nothing, quietly.
CCharaManager* Manager()
{
    if (CCharaManager* m = CCharaManager::GetInstance())
        return m;
    // Awake is what sets the instance, so a manager whose Awake has not run yet is looked up in
    // the world instead.
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<CCharaManager>() : nullptr;
}

// Returns a snapshot, so a caller may destroy objects while it walks the result. The pointers are
// raw and own nothing: use them at once and do not keep them for a later frame.
template <class T>
std::vector<T*> LiveComponents()
{
    std::vector<T*> out;
    if (engine::World* world = engine::World::Current())
        for (engine::Component* comp : world->GetComponentsInOrder())
            if (auto* t = dynamic_cast<T*>(comp);
                t && !t->IsDestroyRequested() && t->GetGameObject() && !t->GetGameObject()->IsDestroyRequested())
                out.push_back(t);
    return out;
}
} // namespace

// True means that a new load was started. False covers a missing manager, an empty or unknown code
// and a scene that is already listed, so it is not a sign of failure by itself.
bool CCharaManager::AddDataBase(const std::string& code)
{
    CCharaManager* m = Manager();
    if (!m || code.empty())
        return false;
    const std::string resCode = CCharaParam::GetResCode(code);
    if (resCode.empty())
    {
        engine::Log::Error("CCharaManager: no character row for " + code);
        return false;
    }
    if (FindDataBase(resCode))
        return false;
    // The entry goes in with an empty template, which makes IsDataBaseLoading report true until
    // the scene's character turns up.
    m->m_DataBase.push_back({resCode, {}});
    CSceneLoader::LoadLevelAdditiveAsync(resCode);
    return true;
}

// The pointer leads into the m_DataBase vector, so the next AddDataBase or ClearDataBase can
// invalidate it.
CCharaManager::CCharaDataBase* CCharaManager::FindDataBase(const std::string& resCode)
{
    CCharaManager* m = GetInstance();
    if (!m)
        return nullptr;
    for (CCharaDataBase& e : m->m_DataBase)
        if (e.m_ResCode == resCode)
            return &e;
    return nullptr;
}

void CCharaManager::ClearDataBase()
{
    CCharaManager* m = GetInstance();
    if (!m)
        return;
    // The scenes are unloaded by the names held in the entries, so this has to come before the
    // clear.
    if (engine::World* world = engine::World::Current())
        for (const CCharaDataBase& e : m->m_DataBase)
            world->GetSceneManager().UnloadScene(e.m_ResCode);
    m->m_DataBase.clear();
}

// More than a test: each call also binds the templates that have arrived. It stops at the first
// entry still without one, so later entries may stay unbound until a following call.
bool CCharaManager::IsDataBaseLoading()
{
    CCharaManager* m = GetInstance();
    if (!m)
        return false;
    const std::vector<CChara*> charas = LiveComponents<CChara>();
    for (CCharaDataBase& e : m->m_DataBase)
    {
        if (e.m_Template.Get())
            continue;
        // A loaded model is recognised by its object's name being the resource code. Characters
        // already in MAIN are in play and are not taken as templates.
        for (CChara* c : charas)
            if (c->m_Step != CChara::eSTEP::MAIN && c->GetGameObject()->GetName() == e.m_ResCode)
            {
                e.m_Template = c->GetGameObject();
                break;
            }
        if (!e.m_Template.Get())
            return true;
    }
    return false;
}

// Meant to be polled: while a model is still loading it returns false and leaves the markers
// untouched, and otherwise it handles all live markers in one call.
bool CCharaManager::SetupRequest()
{
    if (IsDataBaseLoading())
        return false;
    for (CCharaRequest* req : LiveComponents<CCharaRequest>())
    {
        engine::GameObject* marker = req->GetGameObject();
        // A marker that is not to appear gets no entry, so it skips the log and the spawning and
        // is just destroyed below.
        const CCharaDataBase* entry = req->IsAdvent() ? FindDataBase(CCharaParam::GetResCode(req->m_Code)) : nullptr;
        engine::GameObject* tmpl = entry ? entry->m_Template.Get() : nullptr;
        if (req->IsAdvent() && !tmpl)
            // Its rules passed only now: no model was loaded for it, so it gets no character.
            engine::Log::Info("CCharaManager: no model loaded for " + req->m_Code + "; not spawned");
        if (tmpl)
        {
            const engine::Transform& mt = marker->GetTransform();
            engine::GameObject* go = nullptr;
            // With this flag set the loaded model itself becomes the character; otherwise a copy
            // is made and the template stays where it is.
            if (req->m_bDataBaseRequested)
            {
                go = tmpl;
                go->GetTransform().SetPosition(mt.GetPosition());
                go->GetTransform().SetRotation(mt.GetRotation());
            }
            else
            {
                go = engine::GameObject::Instantiate(*tmpl);
                go->GetTransform().SetPosition(mt.GetPosition());
                go->GetTransform().SetRotation(mt.GetRotation());
            }
            // If the template itself was used, it loses its resource-code name here. The entry
            // still finds it, because it holds a reference and not the name.
            go->SetName(req->m_Code);
            if (CChara* chara = go->GetComponent<CChara>())
            {
                req->ApplyTo(*chara);
                CSceneManager::SetParentFieldChara(go);
            }
        }
        // Destroyed whether or not it spawned anything, so a second call does not spawn from it
        // again.
        engine::GameObject::Destroy(marker);
    }
    return true;
}
