#pragma once

#include "engine/scene/Component.h"
#include "stage/CShaderManager.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{
class Material;
class Mesh;
class Texture;
} // namespace engine

// A dynamic mesh its owner rewrites each frame (trails, ribbons, lightning, the darkness grid,
// debris, link lines), drawn with the identity matrix: positions are world positions.
class CMesh
{
public:
    std::shared_ptr<engine::Mesh> m_Mesh;
    std::shared_ptr<engine::Material> m_Material;
    std::vector<int32_t> m_Triangles;
    std::vector<glm::vec3> m_Vertices;
    std::vector<glm::vec2> m_UV;
    std::vector<glm::vec4> m_Colors;
    int m_TriNum = 0;
    int m_VtxNum = 0;
    int m_Layer = 0;
    CShaderManager::eSHADER m_ShaderType = CShaderManager::DEFAULT;

    static constexpr int RENDER_QUEUE = 3400;

    // Arrays zero-filled; indices in quads (a, a+1, a+2, a+1, a+2, a+3) over vertices 4q..4q+3.
    void Alloc(int triNum, CShaderManager::eSHADER type);
    void SetShader(CShaderManager::eSHADER type);
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    void SetLayer(int layer) { m_Layer = layer; }
    void SetRenderQueue(int queue);
    // Alpha of every vertex to 0, keeping the colour.
    void Clear();
    // Uploads positions, uvs, colours and indices and submits the mesh for this frame.
    void Render();
    // The upload half of Render, without submitting.
    void Upload();

    // Vertex count for a triangle count: 3t - 3, plus 1 when t > 1.
    static int VertexCountFor(int triNum) { return triNum > 1 ? 3 * triNum - 2 : 0; }
};

// Writes a texture offset into its own copy of the material of the renderer on its object, so an
// animation of m_Offset scrolls the texture.
class CMeshUVScroll : public engine::Cloneable<CMeshUVScroll>
{
public:
    glm::vec2 m_Offset{0.0f};
    std::shared_ptr<engine::Material> m_Material;

    void Start() override;
    void LateUpdate() override;
};
