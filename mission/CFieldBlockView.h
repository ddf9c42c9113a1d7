#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{
class Collider;
class Material;
class Mesh;
} // namespace engine

// Draws a field's solid colliders (boxes and triangle meshes under its object, triggers left out)
// as flat-shaded blocks, so a field made of colliders alone shows its floors, walls and steps. A
// collider's block follows its object and is drawn only while that object is active (the arena's
// barriers show while they close it).
class CFieldBlockView : public engine::Cloneable<CFieldBlockView>
{
public:
    glm::vec4 m_Color{0.42f, 0.45f, 0.4f, 1.0f};

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
    // The block of one collider in its object's space: its triangles both ways round, each face
    // shaded by how it faces (tops light, the faces toward the camera darker, the sides darkest).
    static std::shared_ptr<engine::Mesh> BuildBlock(const engine::Collider& c, const glm::vec4& color);

    void LateUpdate() override;

private:
    struct Block
    {
        const engine::Collider* m_Collider = nullptr;
        std::shared_ptr<engine::Mesh> m_Mesh;
    };
    void Collect();

    bool m_bCollected = false;
    std::vector<Block> m_Blocks;
    std::shared_ptr<engine::Material> m_Material;
};
