// The batched draw of the editable puppet: the same priority walk and batch keys as the runtime
// puppet, over the editable puppet's own nodes and banks. While the game is not running (the
// authoring tool) nodes off the batched path draw at once in immediate mode (CMotGfxImmediate.cpp).
#include "anim/CMotGfx.h"

#include "anim/CFontManager.h"
#include "anim/MotGfxMath.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/CameraRenderContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <span>

// Each bank is attempted once: success sets the texture and failure clears the name, and either
// makes later calls skip the bank. That is why Draw can call this every time. The error text may
// come from the read or from the PNG decoding.
void CMotGfx::LoadTextures()
{
    for (const auto& bnk : m_TextureAtlasBnk)
    {
        if (bnk->m_Texture || bnk->m_TextureName.empty())
            continue;
        std::vector<uint8_t> bytes;
        std::string error;
        if (engine::Content::ReadBytes(bnk->m_TextureName, bytes, &error))
            bnk->m_Texture = engine::Texture::FromPng(bytes.data(), bytes.size(), &error);
        if (bnk->m_Texture)
            bnk->m_Texture->m_Name = bnk->m_TextureName;
        else
        {
            engine::Log::Error("CMotGfx: texture " + bnk->m_TextureName + ": " + error);
            bnk->m_TextureName.clear(); // not again every frame
        }
    }
}

// Null for an index past the last bank, and also for a bank whose texture is not loaded.
std::shared_ptr<engine::Texture> CMotGfx::BankTexture(int bnkIdx) const
{
    return bnkIdx < static_cast<int>(m_TextureAtlasBnk.size()) ? m_TextureAtlasBnk[bnkIdx]->m_Texture : nullptr;
}

// A translation is enough here, because DrawPrim already passes each node's world matrix into the
// building of its vertices.
glm::mat4 CMotGfx::BatchMatrix() const
{
    return glm::translate(glm::mat4(1.0f), m_MeshDrawOffset);
}

std::string CMotGfx::StagingFullText() const
{
    const engine::GameObject* go = GetGameObject();
    return "CMotGfx: staging buffers of " + (go ? go->GetName() : std::string("?")) +
           " are full; geometry past them is not drawn";
}

std::string CMotGfx::SlotsFullText() const
{
    return "CMotGfx: more batches than meshes; the rest is not drawn";
}

void CMotGfx::OnRenderObject(const engine::CameraRenderContext& ctx)
{
    // Only the camera callback stops here; a direct call to RenderObject still draws.
    if (m_bManagerDraw)
        return;
    // The unsigned cast before the remainder keeps the shift within 0 to 31, even for a negative
    // layer. Layer 5 tests mask bit 0x20.
    if (!(ctx.cullingMask & (1u << (static_cast<uint32_t>(DrawLayer()) % 32u))))
        return;
    RenderObject();
}

void CMotGfx::RenderObject()
{
    if (SkipsRender())
        return;
    if (m_bListDrawParent)
    {
        // Every batch is placed by the parent's own offset.
        ResetDrawMesh();
        // Each child draws into this puppet's buffers, so its Draw neither resets nor flushes
        // them; the calls around the loop do that once for the whole list. Expired references and
        // disabled children are passed over.
        for (const engine::WeakRef<CMotGfx>& ref : m_MeshDrawList)
            if (CMotGfx* c = ref.Get(); c && c->IsEnabled())
                c->Draw(this, -2, false);
        _FlushDrawMesh();
        return;
    }
    Draw(this, -2, false);
}

// Appends this puppet's nodes to the buffers of buffMg. Only a puppet drawing into its own buffers
// resets them first and flushes them last; doing so in a nested draw would disturb what the outer
// puppet has already collected.
void CMotGfx::Draw(CMotGfx* buffMg, int prwNo, bool bEdit)
{
    if (!buffMg)
        return;
    // The authoring tool draws disabled puppets too.
    if (!m_bCallbackDraw && !bEdit && ms_bGameRunning && !IsLive())
        return;
    LoadTextures();
    if (buffMg == this)
    {
        if (!ms_bGameRunning)
            CreateMaterial();
        ResetDrawMesh();
    }
    _Draw(buffMg, prwNo, bEdit);
    if (buffMg == this)
        _FlushDrawMesh();
}

// The level reaches DrawNode along with the node index because a callback node may hand it on to
// its bound puppet instead of using it only for ordering.
void CMotGfx::_Draw(CMotGfx* buffMg, int prwNo, bool bEdit)
{
    WalkPriorities(
        prwNo, static_cast<int>(m_NodeList.size()), [&](int i) { return m_NodeList[i]->m_Prw; },
        [&](int i) { return m_NodeList[i]->m_Type == eNODETYPE::CALLBACK; },
        [&](int i, int level) { DrawNode(i, level, buffMg, bEdit); });
}

// Gives false in one case only: a callback node with PARENTPRW reached at a level other than its
// own priority. Nodes that are hidden, unbound or out of range still give true.
bool CMotGfx::DrawNode(int idx, int prw, CMotGfx* buffMg, bool bEdit)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeList.size()))
        return true;
    CMotGfxNode& n = *m_NodeList[idx];
    if (n.m_Type == eNODETYPE::RECT)
    {
        // Ignores DISPOFF and visibility; without the materials (the game runs) nothing is drawn.
        DrawImmediate(idx);
        return true;
    }
    if ((n.m_Flag & DISPOFF) || !n.m_bVisibility)
        return true;
    switch (n.m_Type)
    {
    case eNODETYPE::CALLBACK:
    {
        if (idx >= static_cast<int>(m_NodeOverrider.size()))
            return true;
        const CMotGfxNodeOverrider& ov = m_NodeOverrider[idx];
        CMotGfx* b = ov.m_MotGfx.Get();
        // A puppet bound to itself would recurse without end.
        if (!b || b == this)
            return true;
        // With PARENTPRW the bound puppet is drawn when the level equals the node's priority,
        // using the same -2 that RenderObject starts with. For priority 3, level 5 is refused and
        // level 3 draws. Without the flag the current level is passed down, so level 5 draws the
        // bound puppet at 5.
        const bool parentPrw = (ov.m_Flag & CMotGfxNodeOverrider::PARENTPRW) != 0;
        if (parentPrw && n.m_Prw != prw)
            return false;
        // The bound puppet never joins the owner's open batch.
        _FlushDrawMesh();
        b->Draw(buffMg, parentPrw ? -2 : prw, false);
        return true;
    }
    case eNODETYPE::USERDRAW:
        // The callback and parameter arrays may be shorter than the node list; a missing parameter
        // is passed as 0.
        if (idx < static_cast<int>(m_NodeUserDrawCallback.size()) && m_NodeUserDrawCallback[idx])
        {
            const int param =
                idx < static_cast<int>(m_NodeUserDrawCallbackParam.size()) ? m_NodeUserDrawCallbackParam[idx] : 0;
            m_NodeUserDrawCallback[idx](this, buffMg, &n, prw, bEdit, param);
        }
        return true;
    case eNODETYPE::PRIM:
        // Batched drawing needs mesh rendering on and no edit pass. Otherwise the node draws
        // immediately outside the game and not at all while the game runs.
        if (m_bMeshRender && !bEdit)
            DrawPrim(idx, buffMg);
        else if (!ms_bGameRunning)
            DrawImmediate(idx);
        return true;
    case eNODETYPE::FONT:
    case eNODETYPE::ASCII:
        if ((m_bMeshRender && !bEdit) || !ms_bGameRunning)
        {
            const bool immediate = !(m_bMeshRender && !bEdit);
            if (n.m_Type == eNODETYPE::FONT)
                DrawFont(idx, buffMg, immediate);
            else
                DrawAscii(idx, buffMg, immediate);
        }
        return true;
    default: return true;
    }
}

// Finds the atlas region, checks for room, settles the batch and only then pushes vertices. A node
// whose region cannot be found is left out silently.
void CMotGfx::DrawPrim(int idx, CMotGfx* buffMg)
{
    const CMotGfxNode& n = *m_NodeList[idx];
    const CTextureAtlas* region = nullptr;
    CTextureAtlasBnk* bank = nullptr;
    int bnk = -1;
    CMotGfx* owner = nullptr;
    if (idx < static_cast<int>(m_NodeOverrider.size()))
    {
        const CMotGfxNodeOverrider& ov = m_NodeOverrider[idx];
        // The region and its bank index belong to the other puppet, so that puppet becomes the
        // batch owner. Its textures are loaded here because it may not have been drawn itself yet.
        if (CMotGfx* o = ov.m_MotGfx.Get(); o && !ov.m_AtlasName.empty())
        {
            region = o->GetAtlasFromName(ov.m_AtlasName, bank, bnk);
            owner = o;
            o->LoadTextures();
        }
    }
    // Without a region from the overrider the node's own atlas name serves.
    if (!region)
    {
        if (n.m_AtlasName.empty())
            return;
        region = GetAtlasFromName(n.m_AtlasName, bank, bnk);
        // A puppet drawn as a callback owns its batches even though the vertices go into another
        // puppet's buffers.
        owner = m_bCallbackDraw ? this : buffMg;
        if (!region)
            return;
    }
    const glm::vec2 size = region->m_Size;
    const auto& uv = region->m_UV;
    const glm::vec2 P = n.m_Pivot + region->m_Pivot;
    const glm::mat4& mtx = n.m_WorldMtx;
    const glm::vec4 color = n.DrawColor();
    const auto& offsets = n.m_Param.m_VertexParam;
    const int W = n.m_DivW;
    const int H = n.m_DivH;
    // Offsets count only when there is exactly one per grid vertex: 2 by 3 divisions need 3 x 4 =
    // 12. Any other count falls back to the plain quad.
    const bool grid = offsets && W > 0 && H > 0 && static_cast<int>(offsets->size()) == (W + 1) * (H + 1);
    // Grid cells share no vertices, so 2 by 3 divisions ask for 36 vertices and 36 indices,
    // against 4 and 6 for a quad. Testing before the flush leaves the open batch untouched when
    // there is no room.
    if (!buffMg->HasDrawRoom(grid ? 6 * W * H : 4, grid ? 6 * W * H : 6))
        return;
    // Must come before the push, so that the new vertices fall under this owner, flag and bank and
    // not under the previous node's.
    buffMg->FlushDrawMesh(owner, eNODETYPE::PRIM, n.m_Flag, bnk, -1);

    if (grid)
    {
        buffMg->PushPrimGrid(mtx, size, uv, P, color, W, H, [&](int i) { return (*offsets)[i].m_Pos; });
        return;
    }
    const std::array<glm::vec3, 4> q = PrimCorners(mtx, size, P, n.m_Flag);
    buffMg->PushPrimQuad(q, uv, color);
}
