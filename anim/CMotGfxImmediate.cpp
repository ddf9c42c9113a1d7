// The authoring tool's path of the editable puppet: every node is drawn the moment the walk
// reaches it, in immediate mode with a few shared materials. While the game runs only the
// batched path exists, and these materials are never made.
#include "anim/CMotGfx.h"

#include "core/GLUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

std::shared_ptr<engine::Material> CMotGfx::ms_GLLineMaterial;
std::array<std::shared_ptr<engine::Material>, 4> CMotGfx::ms_GLTextureMaterial;

namespace
{
// A material only counts as made once its shader is registered, so a later draw can still make it.
std::shared_ptr<engine::Material> MakeMaterial(const char* shaderName)
{
    std::shared_ptr<engine::Material> mat = engine::Material::FromShaderName(shaderName);
    return mat && mat->GetShader() ? mat : nullptr;
}

glm::vec3 PointMul(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}
} // namespace

void CMotGfx::CreateMaterial()
{
    if (!ms_GLLineMaterial)
        ms_GLLineMaterial = MakeMaterial("Custom/MotGfxDefaultShader");
    static const char* const names[4] = {"Custom/MotGfxDefaultShader", "Custom/MotGfxDefaultAddShader",
                                         "Custom/MotGfxDefaultSubShader", "Custom/MotGfxDefaultShaderDouble"};
    for (size_t i = 0; i < ms_GLTextureMaterial.size(); ++i)
        if (!ms_GLTextureMaterial[i])
            ms_GLTextureMaterial[i] = MakeMaterial(names[i]);
}

bool CMotGfx::SetGLShader(int32_t flag, const std::shared_ptr<engine::Texture>& tex)
{
    size_t sel = 0;
    switch (flag & BLEND_MASK)
    {
    case BLENDADD: sel = 1; break;
    case BLENDSUB: sel = 2; break;
    case BLENDDOUBLE: sel = 3; break;
    default: break; // SILHOUETTE has no immediate-mode form
    }
    engine::Material* mat = ms_GLTextureMaterial[sel].get();
    if (!mat)
        return false;
    mat->SetMainTexture(tex);
    return mat->SetPass(0);
}

bool CMotGfx::DrawImmediate(int idx)
{
    // Materials made by an earlier tool draw do not make this path live during play.
    if (ms_bGameRunning || idx < 0 || idx >= static_cast<int>(m_NodeList.size()))
        return false;
    const CMotGfxNode& n = *m_NodeList[idx];
    const glm::mat4& mtx = n.m_WorldMtx;
    const glm::vec2 pivot = n.m_Pivot;
    auto& q = CMotGfxNode::ms_tmpPoint;
    std::array<lib::GLUtil::sVertex3D, 4> quad;

    if (n.m_Type == eNODETYPE::RECT)
    {
        const auto* opt = dynamic_cast<const CRectNodeOption*>(GetNodeOptionParam(&n));
        if (!opt || !ms_GLLineMaterial)
            return false;
        const glm::vec4& r = opt->m_Rect;
        q = {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.z, r.y, 0.0f), glm::vec3(r.x, r.w, 0.0f),
             glm::vec3(r.z, r.w, 0.0f)};
        for (int k = 0; k < 4; ++k)
            quad[k] = {PointMul(mtx, q[k] + glm::vec3(pivot, 0.0f)), glm::vec2(0.0f), n.DrawColor()};
        if (!ms_GLLineMaterial->SetPass(0))
            return false;
        lib::GLUtil::DrawSpriteVertexLow(std::span<const lib::GLUtil::sVertex3D>(quad), 4);
        return true;
    }
    if (n.m_Type != eNODETYPE::PRIM)
        return false;

    CTextureAtlasBnk* bank = nullptr;
    int bnk = -1;
    const CTextureAtlas* region = n.m_AtlasName.empty() ? nullptr : GetAtlasFromName(n.m_AtlasName, bank, bnk);
    if (!region || !bank)
        return false;
    if (!SetGLShader(n.m_Flag, bank->m_Texture))
        return false;
    const glm::vec2 size = region->m_Size;
    const auto& uv = region->m_UV;
    const glm::vec2 P = pivot + region->m_Pivot;
    const auto& offsets = n.m_Param.m_VertexParam;
    const int W = n.m_DivW;
    const int H = n.m_DivH;
    if (offsets && W > 0 && H > 0 && static_cast<int>(offsets->size()) == (W + 1) * (H + 1))
    {
        // The same triangles as the batched grid, with the stored texture coordinates.
        std::vector<lib::GLUtil::sVertex3D> tris;
        tris.reserve(static_cast<size_t>(6 * W * H));
        const float du = (uv[1].x - uv[0].x) / static_cast<float>(W);
        const float dv = (uv[2].y - uv[0].y) / static_cast<float>(H);
        for (int r = 0; r < H; ++r)
            for (int k = 0; k < 2 * W; ++k)
            {
                const int c = k / 2;
                const int pts[2][3][2] = {{{c, r}, {c + 1, r}, {c, r + 1}}, {{c + 1, r}, {c, r + 1}, {c + 1, r + 1}}};
                for (int j = 0; j < 3; ++j)
                {
                    const int x = pts[k & 1][j][0], y = pts[k & 1][j][1];
                    const glm::vec3 pos = glm::vec3(x * size.x / W, y * size.y / H, 0.0f) +
                                          (*offsets)[y * (W + 1) + x].m_Pos + glm::vec3(P, 0.0f);
                    tris.push_back({PointMul(mtx, pos), glm::vec2(uv[0].x + x * du, uv[0].y + y * dv), n.DrawColor()});
                }
            }
        lib::GLUtil::DrawSpriteVertexLowTriangles(tris, static_cast<int>(tris.size()));
        return true;
    }
    // Always the plain quad: LAYPRIM has no immediate-mode form.
    q = {glm::vec3(0.0f), glm::vec3(size.x, 0.0f, 0.0f), glm::vec3(0.0f, size.y, 0.0f), glm::vec3(size, 0.0f)};
    for (int k = 0; k < 4; ++k)
        quad[k] = {PointMul(mtx, q[k] + glm::vec3(P, 0.0f)), uv[k], n.DrawColor()};
    lib::GLUtil::DrawSpriteVertexLow(std::span<const lib::GLUtil::sVertex3D>(quad), 4);
    return true;
}
