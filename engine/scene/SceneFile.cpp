/*
 * Turns JSON object trees into live objects, for whole scenes and for named templates. BuildObject
 * checks a node, creates the object or builds it from a template, applies the node's own keys,
 * then adds components and recurses into children. BuildScene and Template::Instantiate wrap it in
 * a world batch and turn JSON exceptions into an error text. Parsed templates stay in a shared
 * cache until ClearCache.
 */
#include "engine/scene/SceneFile.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
// A missing key succeeds and leaves out as it was, so the caller's starting value serves as the
// default.
bool ReadVec3(const nlohmann::json& node, const char* key, glm::vec3& out, std::string& error)
{
    auto it = node.find(key);
    if (it == node.end())
        return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
    {
        error = std::string("\"") + key + "\" must be an array of three numbers";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

std::map<std::string, nlohmann::json>& TemplateCache()
{
    static std::map<std::string, nlohmann::json> cache;
    return cache;
}

// The returned pointer stays valid while other templates load, because std::map does not move its
// elements; nested templates rely on that. ClearCache invalidates it, so it must not run during a
// build. A failed load is not cached and is tried again next time.
const nlohmann::json* LoadTemplate(const std::string& name, std::string& error)
{
    auto& cache = TemplateCache();
    auto it = cache.find(name);
    if (it != cache.end())
        return &it->second;
    std::string text;
    const std::string file = "templates/" + name + ".json";
    if (!Content::ReadText(file, text, &error))
        return nullptr;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = file + ": not a JSON object";
        return nullptr;
    }
    return &cache.emplace(name, std::move(doc)).first->second;
}

int g_TemplateDepth = 0;
} // namespace

// Builds a node and everything below it, stopping at the first bad entry. Call it inside a batch:
// components are added before "active" is applied, and outside a batch AddComponent would wake
// them at once.
GameObject* SceneFile::BuildObject(const nlohmann::json& node, Scene* scene, Transform* parent, std::string& error)
{
    if (!node.is_object())
    {
        error = "an object entry is not a JSON object";
        return nullptr;
    }
    // A value of the wrong kind would throw out of the loader: refuse it by name instead.
    if (auto n = node.find("name"); n != node.end() && !n->is_string())
    {
        error = "an object's \"name\" must be a string";
        return nullptr;
    }
    const std::string name = node.value("name", std::string());
    if (auto l = node.find("layer"); l != node.end() && !(l->is_number_integer() && *l >= 0 && *l <= 31))
    {
        error = "object \"" + name + "\": \"layer\" must be a whole number from 0 to 31";
        return nullptr;
    }
    GameObject* go = nullptr;
    if (auto t = node.find("template"); t != node.end())
    {
        if (!t->is_string())
        {
            error = "object \"" + name + "\": \"template\" must be a name";
            return nullptr;
        }
        // a template that names itself, directly or not, would never end
        if (g_TemplateDepth > 16)
        {
            // Depths 0 to 16 pass, so a chain of 17 nested template references builds and the 18th
            // is refused.
            error = "template \"" + t->get<std::string>() + "\" nests too deep";
            return nullptr;
        }
        const nlohmann::json* tpl = LoadTemplate(t->get<std::string>(), error);
        if (!tpl)
            return nullptr;
        ++g_TemplateDepth;
        // The template's root is built complete, children included; this node's keys are then laid
        // over it. Components and children listed here are added to the template's own, not put in
        // their place.
        go = BuildObject(*tpl, scene, parent, error);
        --g_TemplateDepth;
        if (!go)
            return nullptr;
        // Without the key, name is empty and would wipe the template's name.
        if (node.contains("name"))
            go->SetName(name);
    }
    else
    {
        go = parent ? GameObject::Create(name, parent) : GameObject::Create(name, scene);
    }

    go->SetLayer(node.value("layer", go->GetLayer()));
    Transform& tr = go->GetTransform();
    glm::vec3 pos = tr.GetLocalPosition();
    // A given rotation replaces the whole orientation. Otherwise the angles are read but not
    // written back, which spares a template's quaternion a lossy trip through Euler angles.
    glm::vec3 euler = node.contains("rotation") ? glm::vec3(0.0f) : tr.GetLocalEulerAngles();
    glm::vec3 scale = tr.GetLocalScale();
    std::string fieldError;
    if (!ReadVec3(node, "position", pos, fieldError) || !ReadVec3(node, "rotation", euler, fieldError) ||
        !ReadVec3(node, "scale", scale, fieldError))
    {
        error = "object \"" + name + "\": " + fieldError;
        return nullptr;
    }
    tr.SetLocalPosition(pos);
    if (node.contains("rotation"))
        tr.SetLocalEulerAngles(euler);
    tr.SetLocalScale(scale);

    if (auto comps = node.find("components"); comps != node.end())
    {
        if (!comps->is_array())
        {
            error = "object \"" + name + "\": \"components\" must be an array";
            return nullptr;
        }
        for (const auto& c : *comps)
        {
            const auto t = c.is_object() ? c.find("type") : c.end();
            const std::string type = t != c.end() && t->is_string() ? t->get<std::string>() : std::string();
            std::string compError;
            auto comp = ComponentRegistry::Create(type, c, compError);
            if (!comp)
            {
                error = "object \"" + name + "\": " + compError;
                return nullptr;
            }
            go->AddComponent(std::move(comp));
        }
    }
    if (auto children = node.find("children"); children != node.end())
    {
        if (!children->is_array())
        {
            error = "object \"" + name + "\": \"children\" must be an array";
            return nullptr;
        }
        for (const auto& child : *children)
            if (!BuildObject(child, scene, &tr, error))
                return nullptr;
    }
    // By now the children exist, so one refresh passes the flag down the whole subtree. A value
    // that is not a boolean throws here, and BuildScene or Template::Instantiate catches it.
    if (node.contains("active"))
        go->SetActive(node["active"].get<bool>());
    return go;
}

// Stops at the first bad object and leaves those already built in the scene; SceneManager unloads
// the scene when this returns false.
bool SceneFile::BuildScene(const nlohmann::json& doc, Scene& scene, std::string& error)
{
    auto objects = doc.find("objects");
    if (!doc.is_object() || objects == doc.end() || !objects->is_array())
    {
        error = "a scene file needs an \"objects\" array";
        return false;
    }
    World* world = World::Current();
    world->BeginBatch();
    bool ok = true;
    try
    {
        for (const auto& node : *objects)
            if (!BuildObject(node, &scene, nullptr, error))
            {
                ok = false;
                break;
            }
    }
    catch (const nlohmann::json::exception& e)
    {
        error = e.what();
        ok = false;
    }
    // Reached after a failure too: the catch above keeps a JSON exception from leaving the batch
    // open.
    world->EndBatch();
    return ok;
}

GameObject* Template::Instantiate(const std::string& name, Transform* parent, std::string* error)
{
    std::string err;
    World* world = World::Current();
    if (!world)
        return nullptr;
    const nlohmann::json* tpl = LoadTemplate(name, err);
    GameObject* go = nullptr;
    if (tpl)
    {
        world->BeginBatch();
        try
        {
            go = SceneFile::BuildObject(*tpl, parent ? nullptr : world->GetActiveScene(), parent, err);
        }
        catch (const nlohmann::json::exception& e)
        {
            err = e.what();
            go = nullptr;
        }
        world->EndBatch();
    }
    if (!go)
    {
        Log::Error("template \"" + name + "\": " + err);
        if (error)
            *error = err;
    }
    return go;
}

bool Template::Exists(const std::string& name)
{
    std::string path;
    // The cache is asked first; otherwise only the path is resolved, so a true result does not
    // mean that the file parses.
    return TemplateCache().count(name) || Content::Resolve("templates/" + name + ".json", path);
}

void Template::ClearCache()
{
    TemplateCache().clear();
}

} // namespace engine
