/*
 * Turns one puppet batch into a mesh draw: it uploads the geometry, picks the shader kind, brings
 * the material up to date and submits both. The mesh and the material belong to the batch's owner
 * and are changed in place, so their handles must be set before the call.
 */
#include "stage/MotGfxBatchDraw.h"

#include "anim/CMotGfxCore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Time.h"
#include "stage/CEffectManager.h"
#include "stage/CShaderManager.h"

#include <cmath>

void DrawMotGfxBatch(const sMotGfxBatch& b)
{
    engine::Mesh& mesh = **b.m_Mesh;
    mesh.SetVertices(b.m_Vertices);
    mesh.SetColors(b.m_Colors);
    mesh.SetUVs(b.m_UV);
    mesh.SetTriangles(b.m_Triangles);
    mesh.SetBounds(b.m_Bounds);

    int kind = b.m_ShaderType;
    // Stays true only while the owner's kind is in use. A blend override clears it, and the extra
    // inputs further down are then not written.
    bool bOwnKind = true;
    switch (b.m_Blend)
    {
    case CMotGfxDefs::BLENDADD:
        kind = CShaderManager::DEFAULT_ADD;
        bOwnKind = false;
        break;
    case CMotGfxDefs::BLENDSUB:
        kind = CShaderManager::DEFAULT_SUB;
        bOwnKind = false;
        break;
    case CMotGfxDefs::BLENDDOUBLE:
        kind = CShaderManager::DEFAULT_DOUBLE;
        bOwnKind = false;
        break;
    case CMotGfxDefs::SILHOUETTE:
        kind = CShaderManager::DEFAULT_SILHOUETTE;
        bOwnKind = false;
        break;
    default: break;
    }
    std::shared_ptr<engine::Shader> shader = CShaderManager::GetShader(kind);

    engine::Material& mat = **b.m_Material;
    // Read before the shader is changed and written back afterwards, so the batch keeps its place
    // in the draw order.
    const int queue = mat.RenderQueue();
    // Shader and texture are set only when they differ from what the material already holds.
    if (mat.GetShader() != shader)
        mat.SetShader(shader);
    if (mat.MainTexture() != b.m_Texture)
        mat.SetMainTexture(b.m_Texture);
    mat.SetRenderQueue(queue);
    if (bOwnKind && kind == CShaderManager::DEFAULT_DOUBLEBLURE)
        mat.SetFloat("_Rate", b.m_BlureRate);
    else if (bOwnKind && kind == CShaderManager::DEFAULT_DOUBLE_TONECURVE)
    {
        mat.SetTexture("_ToneCurveTex", CEffectManager::GetTexture(CEffectManager::CHARATONECURVE));
        // One degree per frame: the slider reaches 1 at frame 90 and completes a swing between -1
        // and 1 in 360 frames.
        const float deg = static_cast<float>(engine::Time::FrameCount()) * (3.14159265f / 180.0f);
        mat.SetFloat("_Slider", std::sin(deg));
    }
    engine::Graphics::DrawMesh(*b.m_Mesh, b.m_Mtx, *b.m_Material, b.m_Layer);
}
