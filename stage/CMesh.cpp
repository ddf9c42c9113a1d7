#include "stage/CMesh.h"

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace
{
// The shader list may load after a mesh is made (the manager scene loads beside others): no
// shader yet is not an error, Render takes it later.
std::shared_ptr<engine::Shader> ShaderIfLoaded(CShaderManager::eSHADER type)
{
    return CShaderManager::GetInstance() ? CShaderManager::GetShader(type) : nullptr;
}
} // namespace

void CMesh::Alloc(int triNum, CShaderManager::eSHADER type)
{
    m_Mesh = std::make_shared<engine::Mesh>();
    m_Mesh->m_Name = "CMesh";
    m_ShaderType = type;
    m_Material = std::make_shared<engine::Material>(ShaderIfLoaded(type));
    m_Material->SetRenderQueue(RENDER_QUEUE);
    m_TriNum = triNum < 0 ? 0 : triNum;
    m_VtxNum = VertexCountFor(m_TriNum);
    m_Triangles.assign(static_cast<size_t>(m_TriNum) * 3, 0);
    m_Vertices.assign(static_cast<size_t>(m_VtxNum), glm::vec3(0.0f));
    m_UV.assign(static_cast<size_t>(m_VtxNum), glm::vec2(0.0f));
    m_Colors.assign(static_cast<size_t>(m_VtxNum), glm::vec4(0.0f));
    // Whole quads only: an odd count leaves its last triangle degenerate (all zero) rather than
    // writing past the index array.
    if (m_TriNum % 2 != 0 && m_TriNum > 1)
        engine::Log::Warning("CMesh: odd triangle count " + std::to_string(m_TriNum) +
                             ", the last triangle is left empty");
    for (int q = 0; 6 * q + 6 <= 3 * m_TriNum; ++q)
        engine::WriteQuadIndices(&m_Triangles[static_cast<size_t>(6 * q)], 4 * q);
}

void CMesh::SetShader(CShaderManager::eSHADER type)
{
    m_ShaderType = type;
    if (m_Material)
        m_Material->SetShader(ShaderIfLoaded(type));
}

void CMesh::SetTexture(std::shared_ptr<engine::Texture> texture)
{
    if (m_Material)
        m_Material->SetMainTexture(std::move(texture));
}

void CMesh::SetRenderQueue(int queue)
{
    if (m_Material)
        m_Material->SetRenderQueue(queue);
}

void CMesh::Clear()
{
    for (glm::vec4& c : m_Colors)
        c.a = 0.0f;
}

void CMesh::Upload()
{
    if (!m_Mesh)
        return;
    m_Mesh->SetVertices(m_Vertices);
    m_Mesh->SetUVs(m_UV);
    m_Mesh->SetColors(m_Colors);
    m_Mesh->SetTriangles(m_Triangles); // setting the positions recomputed the bounds
}

void CMesh::Render()
{
    if (!m_Mesh)
        return;
    Upload();
    // Made before the shader list was loaded: take the shader now.
    if (!m_Material->GetShader() && CShaderManager::GetInstance())
        m_Material->SetShader(CShaderManager::GetShader(m_ShaderType));
    engine::Graphics::DrawMesh(m_Mesh, glm::mat4(1.0f), m_Material, m_Layer);
}

void CMeshUVScroll::Start()
{
    if (auto* r = GetComponent<engine::MeshRenderer>())
        if (r->GetMaterial())
        {
            m_Material = std::make_shared<engine::Material>(*r->GetMaterial());
            r->SetMaterial(m_Material);
        }
}

void CMeshUVScroll::LateUpdate()
{
    if (m_Material)
        m_Material->SetVector("_MainTex_ST", glm::vec4(1.0f, 1.0f, m_Offset.x, m_Offset.y));
}
