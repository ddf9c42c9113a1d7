// The batched draw of the runtime puppet: a priority walk over the nodes that appends quads to the
// buffer puppet's staging arrays and submits one mesh per run of equal (texture owner, category,
// bank, font, blend) keys.
#include "anim/CMotGfx2.h"
#include "engine/base/AssetRelease.h"

#include "anim/CFontManager.h"
#include "anim/MotGfxMath.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <span>

// Fills one slot per texture name, so a slot's position is the bank index that BankTexture takes.
// An empty name or a failed read leaves a null slot instead of moving the later ones down. Since
// the array is then no longer empty, later draws return at the first test and a failed texture is
// not tried again.
void CMotGfx2::LoadTextures()
{
    // Once: a texture array set by hand (tests, tools) is kept.
    if (!m_Data || !m_TextureArray.empty() || m_Data->m_TextureName.empty())
        return;
    // Puppets of one asset share their textures; the cache holds them only while some puppet does.
    static std::map<std::string, std::weak_ptr<engine::Texture>> s_Cache;
    // The static initialiser runs on the first call that gets this far, so the cache is registered
    // once however many puppets load; the comma expression only supplies the true to store.
    static const bool s_Released =
        (engine::RegisterAssetCache([] { return engine::ReleaseExpired(s_Cache); }), true);
    (void)s_Released;
    m_TextureArray.clear();
    for (const std::string& name : m_Data->m_TextureName)
    {
        std::shared_ptr<engine::Texture> tex;
        if (!name.empty())
        {
            // An unknown name gets an empty weak pointer here, whose lock is null, so new and
            // expired textures take the same load path.
            tex = s_Cache[name].lock();
            if (!tex)
            {
                std::vector<uint8_t> bytes;
                std::string error;
                if (engine::Content::ReadBytes(name, bytes, &error))
                    tex = engine::Texture::FromPng(bytes.data(), bytes.size(), &error);
                if (tex)
                {
                    tex->m_Name = name;
                    s_Cache[name] = tex;
                }
                else
                    engine::Log::Error("CMotGfx2: texture " + name + " of " + m_Data->m_Name + ": " + error);
            }
        }
        m_TextureArray.push_back(std::move(tex));
    }
}

std::shared_ptr<engine::Texture> CMotGfx2::BankTexture(int bnkIdx) const
{
    return bnkIdx < static_cast<int>(m_TextureArray.size()) ? m_TextureArray[bnkIdx] : nullptr;
}

std::string CMotGfx2::StagingFullText() const
{
    return "CMotGfx2: staging buffers of " + (m_Data ? m_Data->m_Name : std::string("?")) +
           " are full; geometry past them is not drawn";
}

std::string CMotGfx2::SlotsFullText() const
{
    return "CMotGfx2: " + (m_Data ? m_Data->m_Name : std::string("?")) +
           " needs more batches than it has meshes; the rest is not drawn";
}

void CMotGfx2::RenderObject()
{
    if (SkipsRender())
        return;
    if (m_bListDrawParent)
    {
        // The list parent resets and flushes itself: the children get it as their buffer puppet,
        // so Draw does neither for them and their quads gather in one build.
        ResetDrawMesh();
        for (const engine::WeakRef<CMotGfx2>& ref : m_MeshDrawList)
        {
            CMotGfx2* c = ref.Get();
            if (!c || !c->IsEnabled())
                continue;
            // The offset is one static shared by all puppets, so it must be set again before each
            // child's Draw, or the child would be drawn under the offset of the one before.
            s_MeshOffsetMtx = glm::translate(glm::mat4(1.0f), c->m_MeshDrawOffset);
            c->Draw(this, -2);
        }
        _FlushDrawMesh();
        return;
    }
    s_MeshOffsetMtx = glm::translate(glm::mat4(1.0f), m_MeshDrawOffset);
    // With m_HalfDrawMeshCount 0, frame 10 submits the old meshes again and frame 11 builds new
    // ones. While no mesh has been built, the puppet draws in full on either frame.
    if (m_bHalfDrawMesh && engine::Time::FrameCount() % 2 == m_HalfDrawMeshCount && m_MeshIndx > 0)
    {
        // The previous build again; only the offset is new, so a shaking body still moves.
        for (int i = 0; i < m_MeshIndx && i < static_cast<int>(m_Mesh.size()); ++i)
            engine::Graphics::DrawMesh(m_Mesh[i], s_MeshOffsetMtx, m_Material[i], DrawLayer());
        return;
    }
    Draw(this, -2);
}

// Only a puppet that is its own buffer resets and flushes. Drawn into another's buffer it just
// appends, since a reset there would drop the quads already staged by its caller.
void CMotGfx2::Draw(CMotGfx2* buffMg, int prwNo)
{
    if (!buffMg)
        return;
    if (!m_bCallbackDraw && !IsLive())
        return;
    if (!m_bPosed)
        return;
    LoadTextures();
    if (buffMg == this)
        ResetDrawMesh();
    _Draw(buffMg, prwNo);
    if (buffMg == this)
        _FlushDrawMesh();
}

void CMotGfx2::_Draw(CMotGfx2* buffMg, int prwNo)
{
    WalkPriorities(
        prwNo, static_cast<int>(m_NodeList.size()), [&](int i) { return m_NodeList[i].m_Param.m_Prw; },
        [&](int i) { return m_NodeList[i].m_Type == static_cast<int32_t>(eNODETYPE::CALLBACK); },
        [&](int i, int level) { DrawNode(i, level, buffMg); });
}

// Returns false in one case: a PARENTPRW callback visited at a level other than its node's own.
// Hidden nodes, unset callbacks and unknown types return true, as there is nothing left to draw
// for them.
bool CMotGfx2::DrawNode(int idx, int prw, CMotGfx2* buffMg)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeList.size()) || !HasNodes())
        return true;
    const sMotGfxNode& n = m_NodeList[idx];
    if ((n.m_Param.m_Flag & DISPOFF) || !n.m_bVisibility)
        return true;
    switch (static_cast<eNODETYPE>(n.m_Type))
    {
    case eNODETYPE::CALLBACK:
    {
        if (idx >= static_cast<int>(m_NodeOverrider.size()))
            return true;
        const CMotGfxNodeOverrider& ov = m_NodeOverrider[idx];
        CMotGfx2* b = ov.m_MotGfx.Get();
        // A puppet set as its own child would call Draw on itself without end.
        if (!b || b == this)
            return true;
        // With PARENTPRW the whole child is drawn at the node's priority: for priority 5, a visit
        // at level 3 returns false and the one at 5 draws it. Without the flag the child gets the
        // current level, so its nodes mix with the parent's by priority.
        if (ov.m_Flag & CMotGfxNodeOverrider::PARENTPRW)
        {
            if (n.m_Param.m_Prw != prw)
                return false;
            b->Draw(buffMg, -2);
        }
        else
            b->Draw(buffMg, prw);
        return true;
    }
    case eNODETYPE::USERDRAW:
        if (idx < static_cast<int>(m_NodeUserDrawCallback.size()) && m_NodeUserDrawCallback[idx])
        {
            const int param =
                idx < static_cast<int>(m_NodeUserDrawCallbackParam.size()) ? m_NodeUserDrawCallbackParam[idx] : 0;
            m_NodeUserDrawCallback[idx](this, buffMg, idx, prw, false, param);
        }
        return true;
    case eNODETYPE::PRIM: DrawPrim(idx, buffMg); return true;
    case eNODETYPE::FONT: DrawFont(idx, buffMg); return true;
    case eNODETYPE::ASCII: DrawAscii(idx, buffMg); return true;
    default: return true;
    }
}

void CMotGfx2::DrawPrim(int idx, CMotGfx2* buffMg)
{
    const sMotGfxNode& n = m_NodeList[idx];
    const CMotGfxData::sNode& src = m_Data->m_NodeArray[idx];
    const sTextureAtlas* region = nullptr;
    int bnk = -1;
    CMotGfx2* owner = nullptr;
    if (idx < static_cast<int>(m_NodeOverrider.size()))
    {
        const CMotGfxNodeOverrider& ov = m_NodeOverrider[idx];
        if (CMotGfx2* o = ov.m_MotGfx.Get())
        {
            // An override puppet without an atlas name hides the node. A name that is not found,
            // or whose region is not valid, falls back to the node's own atlas below.
            if (ov.m_AtlasName.empty())
                return;
            region = o->FindAtlas(ov.m_AtlasName, &bnk);
            owner = o;
            // The overriding puppet may never have been drawn itself, so its textures are loaded
            // here.
            o->LoadTextures();
        }
    }
    if (!region || !region->m_bVaild)
    {
        if (n.m_Param.m_AtlasName.empty())
            return;
        region = FindAtlas(n.m_Param.m_AtlasName, &bnk);
        // With the buffer puppet as owner, the children of a draw list keep the same owner key,
        // and a change of child alone does not split the batch.
        owner = m_bCallbackDraw ? this : buffMg;
        if (!region || !region->m_bVaild)
            return;
    }
    const glm::vec2 size = region->m_Size;
    const auto& uv = region->m_UV;
    const glm::vec2 P = src.m_Pivot + region->m_Pivot;
    const glm::mat4& mtx = n.m_WorldMtx;
    const glm::vec4 color = n.DrawColor();
    const auto& offsets = n.m_Param.m_VertexParam;
    const int W = src.m_DivW;
    const int H = src.m_DivH;
    // Offsets belong to grid corners: 2 by 3 cells need 3 x 4 = 12. With any other count the node
    // is drawn as a plain quad.
    const bool grid = offsets && W > 0 && H > 0 && static_cast<int>(offsets->size()) == (W + 1) * (H + 1);
    // Grid cells share no vertices: 2 by 3 cells take 36 vertices and 36 indices, a plain quad 4
    // and 6. The room is tested before FlushDrawMesh, so a node that does not fit leaves the
    // current batch as it is.
    if (!buffMg->HasDrawRoom(grid ? 6 * W * H : 4, grid ? 6 * W * H : 6))
        return;
    buffMg->FlushDrawMesh(owner, eNODETYPE::PRIM, n.m_Param.m_Flag, bnk, -1);

    if (grid)
    {
        buffMg->PushPrimGrid(mtx, size, uv, P, color, W, H, [&](int i) { return (*offsets)[i].m_Pos; });
        return;
    }

    // A static scratch array taken by reference: it holds the corners of this quad until the next
    // one overwrites them.
    auto& tmp = sMotGfxNode::ms_tmpPoint;
    tmp = PrimCorners(mtx, size, P, n.m_Param.m_Flag);
    buffMg->PushPrimQuad(tmp, uv, color);
}
