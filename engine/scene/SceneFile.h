#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine
{

class GameObject;
class Scene;
class Transform;

// Object trees described in JSON, used by scene files and templates:
//   { "name": "root", "active": true, "layer": 0, "position": [x,y,z], "rotation": [ex,ey,ez],
//     "scale": [x,y,z], "components": [ { "type": "Name", ...fields } ], "children": [ ... ],
//     "template": "name" }
// A "template" entry copies the template's tree; the entry's own keys then override it.
// A scene file is { "objects": [ ... ] }.
class SceneFile
{
public:
    // Builds every object of a scene document into the scene; false with a message naming the object.
    static bool BuildScene(const nlohmann::json& doc, Scene& scene, std::string& error);
    // Builds one object tree under parent (or as a root of scene when parent is null).
    static GameObject* BuildObject(const nlohmann::json& node, Scene* scene, Transform* parent, std::string& error);
};

// Templates: object trees in "templates/<name>.json" under the content root, read once and copied on request.
class Template
{
public:
    static GameObject* Instantiate(const std::string& name, Transform* parent, std::string* error = nullptr);
    static bool Exists(const std::string& name);
    static void ClearCache();
};

} // namespace engine
