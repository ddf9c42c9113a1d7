#pragma once

#include "core/Singleton.h"

#include <array>
#include <memory>

namespace engine
{
class Shader;
}

// The shaders of puppets and effects, one per kind. Lives in the manager scene "effectmanager";
// it must exist before a puppet allocates its meshes and whenever a puppet draws.
class CShaderManager : public engine::Cloneable<CShaderManager, lib::Singleton<CShaderManager>>
{
public:
    enum eSHADER : int
    {
        DEFAULT = 0,
        DEFAULT_ADD = 1,
        DEFAULT_DOUBLE = 2,
        DEFAULT_SUB = 3,
        DEFAULT_DOUBLE_MULTIPLY_LV = 4,
        DEFAULT_DOUBLEBLURE = 5,
        DEFAULT_SILHOUETTE = 6,
        DEFAULT_NONE_DEPTH = 7,
        DEFAULT_DOUBLE_SOFT = 8,
        DEFAULT_DOUBLE_TONECURVE = 9,
        UI_DEFAULT_SILHOUETTE = 10,
        NUM = 11,
    };

    // Registered shader name of each kind.
    static const char* ShaderName(eSHADER type);

    // One shader per kind, filled from the registry when the component wakes.
    std::array<std::shared_ptr<engine::Shader>, NUM> m_ShaderAsset;

    // The shader of a kind; null for a kind out of range or without a manager.
    static std::shared_ptr<engine::Shader> GetShader(eSHADER type);
    static std::shared_ptr<engine::Shader> GetShader(int type) { return GetShader(static_cast<eSHADER>(type)); }

    // Puts every puppet shader into the engine's registry (again is harmless). The editable
    // puppet's immediate-mode materials find some of them by name without a manager.
    static void RegisterShaders();

    void Awake() override;
    void OnDestroy() override { ClearInstance(); }
};
