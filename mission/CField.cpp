/*
 * Loads a field's settings and compiled scripts from scene data, picks scripts by name, looks up
 * named objects and runs the ambient shakes. FromSceneFields reads every script's bytes up front,
 * so the later lookups only search a table in memory. Start caches the locators and draws the
 * first shake delays, which Update then counts down and redraws. The start and job script names
 * are built from numbers and matched as substrings of the table's names. The static object
 * functions need a current field from CSceneManager, and the block ones search all loaded scenes,
 * not just that field.
 */
#include "mission/CField.h"

#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CMissionScoreBoard.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CSoundManager.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

namespace
{
// Index given to GetFlag; tower shakes are counted down only while this flag is set.
constexpr int FLAG_TOWER_SHAKE = 4;
// Clearing this mission ends the earthquakes, but not the tower shakes.
constexpr int EARTHQUAKE_MISSION = 7;

// Builds the object name of a block from its column and row, padded to two digits: 3 and 12 give
// "block_03_12".
std::string BlockName(int x, int y)
{
    char buf[48];
    std::snprintf(buf, sizeof(buf), "block_%02d_%02d", x, y);
    return buf;
}

// Every object of the loaded scenes, active or not, depth-first in load order.
void ForEachObject(const std::function<bool(engine::GameObject*)>& f)
{
    // The callback returns true to stop the whole walk and false to go on. An object waiting to be
    // destroyed is passed over together with its children, and so are scenes being unloaded.
    // Without a current world the callback is not called at all.
    engine::World* world = engine::World::Current();
    if (!world)
        return;
    std::function<bool(engine::GameObject*)> walk = [&](engine::GameObject* go) {
        if (go->IsDestroyRequested())
            return false;
        if (f(go))
            return true;
        for (engine::Transform* c : go->GetTransform().GetChildren())
            if (walk(c->GetGameObject()))
                return true;
        return false;
    };
    for (const auto& scene : world->GetScenes())
        if (!scene->IsUnloading())
            for (engine::GameObject* root : scene->GetRootObjects())
                if (walk(root))
                    return;
}

// Gives the first match in walk order, so with duplicate names the object loaded earlier wins.
// With activeOnly, an object under an inactive parent does not count.
engine::GameObject* FindNamed(const std::string& name, bool activeOnly)
{
    engine::GameObject* found = nullptr;
    ForEachObject([&](engine::GameObject* go) {
        if (go->GetName() == name && (!activeOnly || go->IsActiveInHierarchy()))
            found = go;
        return found != nullptr;
    });
    return found;
}

// Time to the next shake, in the units of GetDeltaTimeCount. It draws from the global random
// generator, so each call advances the shared sequence.
float NextShakeDelay() { return engine::Random::Global().Range(480.0f, 780.0f); }

// A missing key is a success and leaves out at its default. Only a value of the wrong shape fails,
// with the key named in error.
bool ReadVec3(const nlohmann::json& fields, const char* key, glm::vec3& out, std::string& error)
{
    auto it = fields.find(key);
    if (it == fields.end())
        return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
    {
        error = std::string("CField: ") + key + " must be an array of 3 numbers";
        return false;
    }
    out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}
} // namespace

int CFieldLocator::IdFromName(const std::string& name)
{
    // Eight characters of prefix and at least one digit. The prefix itself is not compared, only
    // skipped.
    if (name.size() < 9)
        return -1;
    int id = -1;
    const char* first = name.data() + 8;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, id);
    // The whole rest must be the number: "locator_12" gives 12, while "locator_12b" stops at the
    // b, short of the end, and gives -1.
    return ec == std::errc() && end == last ? id : -1;
}

void CFieldLocator::Awake() { m_Id = IdFromName(GetGameObject()->GetName()); }

// Builds the component from its scene entry, or returns null with error set on the first bad value
// or unreadable script. Fields that are absent keep the defaults of the class.
std::unique_ptr<engine::Component> CField::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto f = std::make_unique<CField>();
    if (!ReadVec3(fields, "m_WindVector", f->m_WindVector, error) ||
        !ReadVec3(fields, "m_CameraClipMin", f->m_CameraClipMin, error) ||
        !ReadVec3(fields, "m_CameraClipMax", f->m_CameraClipMax, error))
        return nullptr;
    if (auto it = fields.find("m_EventScripteTbl"); it != fields.end())
    {
        if (!it->is_array())
        {
            error = "CField: m_EventScripteTbl must be a list of script names";
            return nullptr;
        }
        for (const nlohmann::json& n : *it)
        {
            // A name, or {"name", "file"} for a script whose name another field's script file has.
            const bool named = n.is_object() && n.size() == 2 && n.contains("name") && n["name"].is_string() &&
                               n.contains("file") && n["file"].is_string();
            if (!n.is_string() && !named)
            {
                error = "CField: m_EventScripteTbl must be a list of script names";
                return nullptr;
            }
            sScriptAsset a;
            a.m_Name = named ? n["name"].get<std::string>() : n.get<std::string>();
            // A plain string serves as both script name and file name. The object form separates
            // them, so lookups use "name" while the bytes come from "file".
            const std::string file = named ? n["file"].get<std::string>() : a.m_Name;
            // An empty name is an empty slot, which lookups pass over.
            if (!a.m_Name.empty() && !engine::Content::ReadBytes("scripts/" + file + ".evs", a.m_Bytes, &error))
            {
                error = "CField: script " + a.m_Name + ": " + error;
                return nullptr;
            }
            f->m_EventScripteTbl.push_back(std::move(a));
        }
    }
    return f;
}

void CField::Awake()
{
    // A scene that brings its own camera clips ("resCamera") keeps still: no earthquakes or tower
    // shakes. Only the per-frame update stops; the locators are still cached at the start.
    if (const engine::World* w = engine::World::Current(); w && w->FindGameObject("resCamera"))
        m_bUpdateOff = true;
    const std::string& name = CGIndScreenManager::GetScreenCanvasTemplate();
    if (name.empty())
        return;
    engine::GameObject* canvas = engine::Template::Instantiate(name, GetTransform());
    if (!canvas)
        return;
    canvas->SetActive(true);
    canvas->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    canvas->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Held weakly, so users must check for null: there may have been no template, or the canvas
    // may be gone already.
    m_ScreenCanvas = canvas;
}

void CField::SetScreenCanvasChild(engine::Transform* child)
{
    if (engine::GameObject* canvas = m_ScreenCanvas.Get(); canvas && child)
        child->SetParent(&canvas->GetTransform(), true);
}

engine::GameObject* CField::GetScreenCanvas() const
{
    return m_ScreenCanvas.Get();
}

// Caches the locators of all loaded scenes, hidden ones included, and draws the first shake
// delays. The cache is built only here, so GetLocator gives the zero vector before this has run,
// and a locator created later is not found.
void CField::Start()
{
    m_LocatorCacheTbl.clear();
    ForEachObject([&](engine::GameObject* go) {
        if (go->GetComponent<CFieldLocator>())
            m_LocatorCacheTbl.push_back(go);
        // False keeps the walk going, as every locator is wanted and not just the first.
        return false;
    });
    m_bLocatorCached = true;
    // Drawn only for a field that shakes, so other fields leave the game's random sequence alone.
    const CFieldParamData row = CDataLink::Tables().m_FieldParam.GetFromIdx(CSceneManager::GetFieldIdx());
    // The counters begin at zero, so without this first draw Update would shake on its first
    // counted frame.
    if (row.m_EarthQuake == 1)
        SetNextEnvShake();
    if (row.m_TowerShake == 1)
        SetNextTwoerShake();
}

void CField::SetNextEnvShake() { m_EnvShakeCounter = NextShakeDelay(); }
void CField::SetNextTwoerShake() { m_TowerShakeCounter = NextShakeDelay(); }

void CField::OnDestroy()
{
    // A camera clip the field's scripts started must not outlive the field.
    CCameraHelper::StopAnim();
}

void CField::Update()
{
    // Without control the counters keep their values, so a cutscene delays the next shake and does
    // not use up its time.
    if (m_bUpdateOff || !ms_IsControl || !ms_IsControl())
        return;
    const CFieldParamData row = CDataLink::Tables().m_FieldParam.GetFromIdx(CSceneManager::GetFieldIdx());
    CGameDataLink* game = CDataLink::GameData();
    const float dt = lib::libdef::GetDeltaTimeCount();
    // Without game data the mission counts as not cleared, so the earthquakes go on. The tower
    // shake below is the opposite: it needs game data for its flag.
    const bool mission7Clear = game && game->MissionScoreBoard().IsMissionClear(EARTHQUAKE_MISSION);
    if (row.m_EarthQuake == 1 && !mission7Clear)
    {
        m_EnvShakeCounter -= dt;
        if (m_EnvShakeCounter <= 0.0f)
        {
            CSoundManager::PlaySE(CSoundManager::eID::EARTHQUAKE, glm::vec3(0.0f), 0.1f, false, false, true);
            if (CCamera* cam = CCamera::GetCamera())
                cam->m_EnvShake.SetShake(glm::vec3(0.0f, 0.325f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                                         glm::vec3(0.0f, 0.925f, 0.0f), 180.0f);
            // The delay starts afresh and time past zero is dropped, so one long frame gives one
            // shake. It is redrawn even when there is no camera to shake.
            SetNextEnvShake();
        }
    }
    if (game && game->GetFlag(FLAG_TOWER_SHAKE) && row.m_TowerShake == 1)
    {
        m_TowerShakeCounter -= dt;
        if (m_TowerShakeCounter <= 0.0f)
        {
            CSoundManager::PlaySE(CSoundManager::eID::EARTHQUAKE, glm::vec3(0.0f), 0.1f, false, false, true);
            if (CCamera* cam = CCamera::GetCamera())
            {
                cam->m_ShakeRotZ.SetShake(glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 4.0f),
                                          glm::vec3(0.0f, 0.0f, 0.985f), 600.0f);
                // The tower shake moves the camera through m_EnvShake as the earthquake does, here
                // along x, and adds m_ShakeRotZ on top. If both fall due in one frame, this call
                // comes second.
                cam->m_EnvShake.SetShake(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(4.0f, 0.0f, 0.0f),
                                         glm::vec3(0.985f, 0.0f, 0.0f), 600.0f);
            }
            SetNextTwoerShake();
        }
    }
}

// Needs the exact name, unlike FindEventScripte. The pointer leads into m_EventScripteTbl, so it
// must not be kept across a change to that table.
const CField::sScriptAsset* CField::GetEventScripte(const std::string& id) const
{
    for (const sScriptAsset& a : m_EventScripteTbl)
        if (!a.m_Name.empty() && a.m_Name == id)
            return &a;
    return nullptr;
}

// Matches anywhere in the name, so "EV_JOB_004" also finds "EV_JOB_004_B". Where several entries
// match, their order in the scene's list decides.
std::optional<std::string> CField::FindEventScripte(const std::string& headerName) const
{
    for (const sScriptAsset& a : m_EventScripteTbl)
        if (!a.m_Name.empty() && a.m_Name.find(headerName) != std::string::npos)
            return a.m_Name;
    return std::nullopt;
}

std::optional<std::string> CField::GetStartEventScripteName(int missionid) const
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    // Without a scene manager the field code is empty and the wave is 0, which still gives a
    // well-formed name to search for.
    return GetStartEventScripteName(missionid, sm ? sm->m_FieldName : std::string(), sm ? sm->m_Wave.m_WaveNo : 0);
}

// Mission 7 looks for "EV_START_007". For SPMISSIONID the name also carries two numbers from the
// field code and the wave's group of twenty: code "st_3_12" at wave 24 adds "_0003_0012_001", and
// the script for that very wave, ending in "_0025", is tried first.
std::optional<std::string> CField::GetStartEventScripteName(int missionid, const std::string& fieldCode, int waveNo) const
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "EV_START_%03d", missionid);
    std::string name = buf;
    if (missionid == CGameManager::SPMISSIONID)
    {
        // Both stay 0 when the code has fewer than two underscores or no digits follow them, so a
        // name is still formed.
        int a = 0, b = 0;
        const size_t p1 = fieldCode.find('_');
        const size_t p2 = p1 == std::string::npos ? p1 : fieldCode.find('_', p1 + 1);
        if (p2 != std::string::npos)
        {
            std::from_chars(fieldCode.data() + p1 + 1, fieldCode.data() + p2, a);
            std::from_chars(fieldCode.data() + p2 + 1, fieldCode.data() + fieldCode.size(), b);
        }
        std::snprintf(buf, sizeof(buf), "_%04d_%04d_%03d", a, b, waveNo / 20);
        name += buf;
        // Wave numbers count from 0 in the code but from 1 in the script names.
        std::snprintf(buf, sizeof(buf), "_%04d", waveNo + 1);
        const std::string wave = name + buf;
        engine::Log::Info("GetStartEventScripteName " + wave);
        if (auto found = FindEventScripte(wave))
            return found;
    }
    // For SPMISSIONID this is the fallback to the group's name without the wave; for other
    // missions it is the only search.
    return FindEventScripte(name);
}

std::optional<std::string> CField::GetJobEventScripteName(int missionid) const
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "EV_JOB_%03d", missionid);
    return FindEventScripte(buf);
}

glm::vec3 CField::GetLocator(int id) const
{
    // Locators with unreadable names hold -1 as well, so without this check a request for "no
    // locator" would return the place of one of them.
    if (id == -1)
        return glm::vec3(0.0f);
    // The position is read at each call, so a locator that moves is followed. With duplicate ids
    // the first one cached wins.
    for (engine::GameObject* go : m_LocatorCacheTbl)
        if (const CFieldLocator* l = go->GetComponent<CFieldLocator>(); l && l->m_Id == id)
            return go->GetTransform().GetPosition();
    return glm::vec3(0.0f);
}

engine::Transform* CField::SetObjectEnable(const std::string& name, bool enable)
{
    CField* field = CSceneManager::GetField();
    if (!field)
    {
        engine::Log::Warning("SetObjectEnable(" + name + ") with no field");
        return nullptr;
    }
    engine::Transform* t = field->GetGameObject()->GetTransform().Find(name);
    if (!t)
    {
        engine::Log::Info("SetObjectEnable(" + name + ") not found");
        return nullptr;
    }
    // The transform is returned after switching off as well, so null means only that there was no
    // field or no such object.
    t->GetGameObject()->SetActive(enable);
    engine::Log::Info("SetObjectEnable(" + name + "," + (enable ? "True" : "False") + ")");
    return t;
}

void CField::SetIceBlockActive(int x, int y, bool bActive, bool)
{
    if (!CSceneManager::GetField())
    {
        engine::Log::Warning("SetIceBlockActive with no field");
        return;
    }
    const std::string name = BlockName(x, y);
    // Hidden blocks are found too, or a block once hidden could never come back.
    engine::GameObject* block = FindNamed(name, true);
    // The active search comes first, so a visible block wins over a hidden one of the same name
    // that the walk would meet earlier.
    if (!block)
        block = FindNamed(name, false);
    if (!block)
    {
        engine::Log::Info(name + "not found");
        return;
    }
    block->SetActive(bActive);
}

// Puts the object at the block's x and at the height of row y, keeping its own z. Rows go down by
// 2.5 units, so row 4 is at -10. Both objects must be active, so a block has to be used here
// before it is hidden; otherwise nothing moves.
void CField::SetObjectPosFromIceBlock(const std::string& objName, int, int x, int y)
{
    if (!CSceneManager::GetField())
    {
        engine::Log::Warning("SetObjectPosFromIceBlock with no field");
        return;
    }
    engine::GameObject* obj = FindNamed(objName, true);
    engine::GameObject* block = FindNamed(BlockName(x, y), true);
    if (!obj || !block)
        return;
    const glm::vec3 own = obj->GetTransform().GetPosition();
    obj->GetTransform().SetPosition(glm::vec3(block->GetTransform().GetPosition().x, static_cast<float>(y) * -2.5f, own.z));
}
