#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine
{

class Material;
class Mesh;

// Draws a mesh with a material at its object's transform and layer while it is enabled and its
// object active. A copy shares the mesh and material of its source.
class MeshRenderer : public Cloneable<MeshRenderer>
{
public:
    MeshRenderer();
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    void SetMesh(std::shared_ptr<Mesh> mesh) { m_Renderer.m_Mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Renderer.m_Mesh; }
    void SetMaterial(std::shared_ptr<Material> material) { m_Renderer.m_Material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return m_Renderer.m_Material; }

    // Copies the object's matrix, layer and activity into the render-side record.
    void Sync();
    static void SyncAll();

private:
    Renderer m_Renderer;
};

} // namespace engine
