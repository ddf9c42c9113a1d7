// The batching both puppet forms share: staging, the batch key, and the flush that hands a batch
// to the drawing step.
#include "anim/CMotGfxCore.h"

#include "anim/CFontManager.h"
#include "anim/MotGfxMath.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

// The hooks start out null and are set from outside, so test them before a call, as _FlushDrawMesh
// does with ms_DrawBatch.
bool (*CMotGfxCore::ms_GetCamPlanes)(CamPlaneArray& out) = nullptr;
bool (*CMotGfxCore::ms_GetCamView)(sCamView& out) = nullptr;
void (*CMotGfxCore::ms_DrawBatch)(const sMotGfxBatch& batch) = nullptr;
const CMotGfxCore::CamPlaneArray* CMotGfxCore::ms_CamPlane = nullptr;
// One scratch string shared by the name builders, reserved up front to spare allocations. Each use
// clears it, so a view into it does not survive the next name.
std::string CMotGfxCore::ms_StrBuilder = [] {
    std::string s;
    s.reserve(128);
    return s;
}();

namespace
{
// A box wholly behind one plane is outside.
bool BoxOutside(const CMotGfxCore::CamPlaneArray& planes, const engine::Bounds& b)
{
    for (const CMotGfxCore::sPlane& p : planes)
    {
        // The box's half size measured along the plane normal. With normal (1, 0, 0), distance 5,
        // centre x -8 and extent 2 the sum is -8 + 5 + 2 = -1, so the box is outside. A box beyond
        // a corner of the frustum but behind no single plane is kept, which costs a draw but loses
        // nothing.
        const float r = glm::dot(glm::abs(p.m_Normal), b.extents);
        if (glm::dot(p.m_Normal, b.center) + p.m_Distance + r < 0.0f)
            return true;
    }
    return false;
}
} // namespace

bool CMotGfxCore::IsLive() const
{
    const engine::GameObject* go = GetGameObject();
    // A puppet without an object counts as active, so its own enabled flag decides alone.
    return IsEnabled() && (!go || go->IsActiveInHierarchy());
}

int CMotGfxCore::DrawLayer() const
{
    const engine::GameObject* go = GetGameObject();
    return go ? go->GetLayer() : 0;
}

// ---- Entries ----

CMotGfxCore::CAnimationEntry* CMotGfxCore::GetAnimationEntry(int id)
{
    return FindAnimationEntry(m_AnimationEntry, id);
}

const CMotGfxCore::CAnimationEntry* CMotGfxCore::GetAnimationEntry(int id) const
{
    return FindAnimationEntry(m_AnimationEntry, id);
}

CMotGfxCore::CAnimationEntry* CMotGfxCore::CreateAnimationEntry(int id)
{
    return FindOrAddAnimationEntry(m_AnimationEntry, id);
}

void CMotGfxCore::SetAnimationEntryIndex(int id, int index)
{
    CreateAnimationEntry(id)->m_Index = index;
}

int CMotGfxCore::GetAnimationEntryIndex(int id)
{
    // Takes the create path rather than the lookup, so even this read can add an entry to
    // m_AnimationEntry.
    return CreateAnimationEntry(id)->m_Index;
}

void CMotGfxCore::EnableAnimEntry(int id, bool enable)
{
    if (CAnimationEntry* e = GetAnimationEntry(id))
        e->m_bEnable = enable;
}

CMotGfxCore::CAnimationEntry* CMotGfxCore::BeginPlay(int id)
{
    CAnimationEntry* entry = GetAnimationEntry(id);
    // Tests the id and not the entry, so the added keyframe time is dropped even when entry 0 does
    // not exist.
    if (id == 0)
    {
        m_AddKeyframeTimeIndex = -1;
        m_AddKeyframeTime = 0.0f;
    }
    return entry;
}

void CMotGfxCore::UpdateAnimation()
{
    UpdateAnimation(m_bNotPause ? lib::libdef::GetUnscaledTimeCount() : lib::libdef::GetDeltaTimeCount());
}

void CMotGfxCore::UpdateAnimation(float dt)
{
    for (CAnimationEntry& e : m_AnimationEntry)
    {
        // Index -1 means no animation is assigned. m_bEnable is not looked at here, so a disabled
        // entry still advances.
        if (e.m_Index == -1 || e.m_bEnd)
            continue;
        const float len = EntryLength(e);
        if (e.m_bRev)
        {
            const float t = e.m_Time - dt;
            e.m_Time = t;
            if (t < 0.0f)
            {
                if (e.m_bLoop)
                    e.m_Time = len + t;
                else
                {
                    OnEntryJump();
                    e.m_Time = 0.0f;
                    e.m_bEnd = true;
                }
            }
        }
        else
        {
            const float t = e.m_Time + dt;
            e.m_Time = t;
            if (t > len)
            {
                if (e.m_bLoop)
                {
                    OnEntryJump();
                    // The overshoot is carried over so that loops do not drift: with length 30,
                    // loop time 10 and t = 32 the entry goes on from 12.
                    e.m_Time = EntryLoopTime(e) + t - len;
                }
                else
                {
                    // Held exactly at the length so the last pose stays. The test above is strict,
                    // so an entry that lands on its length ends on the next step.
                    e.m_Time = len;
                    e.m_bEnd = true;
                }
            }
        }
    }
}

// ---- Batching ----

void CMotGfxCore::MeshRenderAlloc(int matCount, int primCount)
{
    int vtx = 0;
    int idx = 0;
    if (primCount != 0)
    {
        vtx = 4 * primCount;
        idx = 6 * primCount;
    }
    else
    {
        int v = 0;
        int t = 0;
        CalcPrimCount(v, t);
        // Nothing to stage: the return comes before the clears below, so earlier buffers and slots
        // stay as they were.
        if (v == 0)
            return;
        // One slot per node covers the worst case, where every node changes the batch key. The
        // matCount passed in is ignored on this path.
        matCount = NodeCount();
        vtx = v;
        idx = t;
        if (m_bMeshRenderAllocAddCallbackPrim)
        {
            // Doubles the staging room only; the number of slots stays at one per node.
            vtx *= 2;
            idx *= 2;
        }
    }
    if (matCount < 0 || vtx < 0 || idx < 0)
        return;
    m_Mesh.clear();
    m_Material.clear();
    for (int i = 0; i < matCount; ++i)
    {
        auto mesh = std::make_shared<engine::Mesh>();
        // Never culled by its bounds until a batch gives it its own.
        mesh->SetBounds(engine::Bounds(glm::vec3(0.0f), glm::vec3(1e8f)));
        m_Mesh.push_back(std::move(mesh));
        // The shader of kind m_ShaderType is given by the drawing step when it draws.
        auto mat = std::make_shared<engine::Material>();
        // Queues rise with the slot index, so batches keep the order they were flushed in. With a
        // base of 10, slot 2 gets 3013.
        mat->SetRenderQueue(3001 + m_BaseRenderQueuePrw + i);
        m_Material.push_back(std::move(mat));
    }
    // The three vertex arrays must keep one common size, because HasDrawRoom checks only
    // m_MeshVertices for them. Staging writes by index and never grows them.
    m_MeshVertices.assign(vtx, glm::vec3(0.0f));
    m_MeshUV.assign(vtx, glm::vec2(0.0f));
    m_MeshColors.assign(vtx, glm::vec4(0.0f));
    m_Triangles.assign(idx, 0);
    m_TrianglesCacheArray.clear();
}

void CMotGfxCore::ResetDrawMesh()
{
    // Slots are handed out from 0 again. Vertices still staged are dropped, not submitted, so the
    // last batch of a pass has to be flushed before this runs.
    m_MeshIndx = 0;
    m_MeshPushVtxCount = 0;
    m_MeshPushIdxCount = 0;
    m_MeshPushTextureBnkIdx = -1;
    m_MeshPushFontId = -1;
    m_MeshPushMotGfx = nullptr;
    m_MeshPushFlag = 0;
}

void CMotGfxCore::PushQuad(const glm::mat4& mtx, const glm::vec3* corners, const glm::vec2* uv, const glm::vec4& color)
{
    if (!HasDrawRoom(4, 6))
        return;
    const int v = m_MeshPushVtxCount;
    // Must run before either counter moves, since it reads both to find where the indices go and
    // which vertex they start from.
    SetNormalPrimTrianglesIdx();
    m_MeshPushIdxCount += 6;
    for (int k = 0; k < 4; ++k)
    {
        m_MeshVertices[v + k] = glm::vec3(mtx * glm::vec4(corners[k], 1.0f));
        m_MeshUV[v + k] = uv[k];
        m_MeshColors[v + k] = color;
    }
    m_MeshPushVtxCount += 4;
}

void CMotGfxCore::PushGlyph(const glm::mat4& mtx, const CMotGfxTextShared::sGlyphQuad& q)
{
    const glm::vec2 o = q.m_Pos;
    // Corners go row by row, not around the edge: position (10, 20) and size (8, 16) give (10,
    // 20), (18, 20), (10, 36), (18, 36). The UVs follow the same order.
    const glm::vec3 c[4] = {glm::vec3(o, 0.0f), glm::vec3(o.x + q.m_Size.x, o.y, 0.0f),
                            glm::vec3(o.x, o.y + q.m_Size.y, 0.0f), glm::vec3(o + q.m_Size, 0.0f)};
    glm::vec2 uv[4];
    for (int k = 0; k < 4; ++k)
        uv[k] = glm::vec2(q.m_UV[k].x, 1.0f - q.m_UV[k].y);
    PushQuad(mtx, c, uv, q.m_Color);
}

std::array<glm::vec3, 4> CMotGfxCore::PrimCorners(const glm::mat4& mtx, glm::vec2 size, glm::vec2 pivot, int32_t flag)
{
    auto place = [&](const glm::vec3& p) { return glm::vec3(mtx * glm::vec4(p, 1.0f)); };
    if (flag & LAYPRIM)
    {
        const float s = ms_BaseScale;
        // A and B are the ends of the strip's centre line, with layout y turned to point down.
        // Only these two pass through the matrix; the half width is handed over afterwards, so the
        // matrix's scale lengthens the strip without widening it.
        const glm::vec3 A = place(glm::vec3(s * pivot.x, -s * pivot.y, 0.0f));
        const glm::vec3 B = place(glm::vec3(s * pivot.x, -s * (size.y + pivot.y), 0.0f));
        return MotGfxMath::StripCorners(A, B, size.x * s * 0.5f);
    }
    std::array<glm::vec3, 4> q = {glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(size.x, 0.0f, 0.0f),
                                  glm::vec3(0.0f, size.y, 0.0f), glm::vec3(size.x, size.y, 0.0f)};
    for (glm::vec3& p : q)
        p = place(p + glm::vec3(pivot.x, pivot.y, 0.0f));
    return q;
}

void CMotGfxCore::PushPrimQuad(const std::array<glm::vec3, 4>& q, const std::array<glm::vec2, 4>& uv,
                               const glm::vec4& color)
{
    const int v = m_MeshPushVtxCount;
    SetNormalPrimTrianglesIdx();
    m_MeshPushIdxCount += 6;
    for (int k = 0; k < 4; ++k)
    {
        m_MeshVertices[v + k] = q[k];
        m_MeshColors[v + k] = color;
        m_MeshUV[v + k] = glm::vec2(uv[k].x, 1.0f - uv[k].y);
    }
    m_MeshPushVtxCount += 4;
}

bool CMotGfxCore::HasDrawRoom(int vtx, int idx)
{
    // An exact fit passes: 4 used plus 4 more fit in 8.
    if (m_MeshPushVtxCount + vtx <= static_cast<int>(m_MeshVertices.size()) &&
        m_MeshPushIdxCount + idx <= static_cast<int>(m_Triangles.size()))
        return true;
    // The flag is shared with the slot warning in _FlushDrawMesh, so whichever limit is hit first
    // is the one logged.
    if (!m_bDrawOverflowLogged)
    {
        m_bDrawOverflowLogged = true;
        engine::Log::Warning(StagingFullText());
    }
    return false;
}

void CMotGfxCore::SetNormalPrimTrianglesIdx()
{
    // Leaves the counters alone; the caller advances them once the quad is written.
    WriteQuadIndices(m_Triangles.data() + m_MeshPushIdxCount, m_MeshPushVtxCount);
}

bool CMotGfxCore::IsDrawMeshFlush(const CMotGfxCore* mg, eNODETYPE type, int32_t flag, int bnkIdx, int fontId) const
{
    return IsBatchKeyChange(flag, m_MeshPushFlag, mg == m_MeshPushMotGfx, type, m_MeshPushNodeType, bnkIdx,
                            m_MeshPushTextureBnkIdx, fontId, m_MeshPushFontId);
}

void CMotGfxCore::FlushDrawMesh(CMotGfxCore* mg, eNODETYPE type, int32_t flag, int bnkIdx, int fontId)
{
    // The open batch is submitted while the members still hold its own key, so the new key may be
    // stored only afterwards. Only a key change submits here, so the last run of a pass needs its
    // own _FlushDrawMesh call.
    if (IsDrawMeshFlush(mg, type, flag, bnkIdx, fontId))
        _FlushDrawMesh();
    m_MeshPushTextureBnkIdx = bnkIdx;
    m_MeshPushNodeType = type;
    m_MeshPushFontId = fontId;
    m_MeshPushMotGfx = mg;
    m_MeshPushFlag = flag;
}

void CMotGfxCore::_FlushDrawMesh()
{
    // An empty batch uses up no slot, which lets the first node of a pass go through FlushDrawMesh
    // like the others.
    if (m_MeshPushVtxCount < 1)
        return;
    if (m_MeshIndx >= static_cast<int>(m_Mesh.size()) || m_MeshIndx >= static_cast<int>(m_Material.size()))
    {
        // More batches than mesh pairs: the rest of the pass is not drawn.
        if (!m_bDrawOverflowLogged)
        {
            m_bDrawOverflowLogged = true;
            engine::Log::Warning(SlotsFullText());
        }
        m_MeshPushVtxCount = 0;
        m_MeshPushIdxCount = 0;
        return;
    }
    sMotGfxBatch b;
    b.m_Mtx = BatchMatrix();
    if (m_bViewClip || m_bGeometryBounds)
    {
        // The staging arrays are sized for the whole puppet; only this batch's entries make its box.
        glm::vec3 mn = m_MeshVertices[0];
        // Starting from vertex 0 is valid because the count is at least 1 here.
        glm::vec3 mx = mn;
        for (int i = 1; i < m_MeshPushVtxCount; ++i)
        {
            mn = glm::min(mn, m_MeshVertices[i]);
            mx = glm::max(mx, m_MeshVertices[i]);
        }
        b.m_Bounds = engine::Bounds::FromMinMax(mn, mx);
        // Without camera planes (no game camera) nothing is culled here.
        if (m_bViewClip && ms_CamPlane && BoxOutside(*ms_CamPlane, b.m_Bounds.Transformed(b.m_Mtx)))
        {
            m_MeshPushVtxCount = 0;
            m_MeshPushIdxCount = 0;
            return;
        }
    }
    else
        b.m_Bounds = engine::Bounds(glm::vec3(0.0f), glm::vec3(1e8f));

    if (m_MeshPushNodeType == eNODETYPE::FONT)
        b.m_Texture = CFontManager::GetTexture(m_MeshPushFontId);
    else if (m_MeshPushMotGfx && m_MeshPushTextureBnkIdx >= 0)
        b.m_Texture = m_MeshPushMotGfx->BankTexture(m_MeshPushTextureBnkIdx);
    // The shader kind comes from the owner, while blur rate, matrix and layer come from this
    // buffer puppet.
    b.m_ShaderType = m_MeshPushMotGfx ? m_MeshPushMotGfx->m_ShaderType : m_ShaderType;
    b.m_Blend = m_MeshPushFlag & (BLEND_MASK | SILHOUETTE);
    b.m_BlureRate = m_BlureRate;
    // Points at the slot's element in the vector, so MeshRenderAlloc must not run while the batch
    // is in use.
    b.m_Mesh = &m_Mesh[m_MeshIndx];
    b.m_Material = &m_Material[m_MeshIndx];
    // Only what this batch staged.
    const auto used = static_cast<size_t>(m_MeshPushVtxCount);
    b.m_Vertices = std::span(m_MeshVertices.data(), used);
    b.m_UV = std::span(m_MeshUV.data(), used);
    b.m_Colors = std::span(m_MeshColors.data(), used);
    b.m_Triangles = std::span(m_Triangles.data(), static_cast<size_t>(m_MeshPushIdxCount));
    b.m_Layer = DrawLayer();
    if (ms_DrawBatch)
        ms_DrawBatch(b);
    // The slot counts as used even when no drawing step is set.
    ++m_MeshIndx;
    m_MeshPushVtxCount = 0;
    m_MeshPushIdxCount = 0;
}

std::string CMotGfxCore::MakeAsciiCode(std::string_view baseName, char16_t code)
{
    // baseName must not be a view of ms_StrBuilder, which is emptied before the name is copied in.
    // Base "num" and character '7' give "num_7", returned as a copy that later names do not
    // change.
    ms_StrBuilder.clear();
    ms_StrBuilder.append(baseName);
    ms_StrBuilder.push_back('_');
    ms_StrBuilder.append(engine::Utf16ToUtf8(std::u16string_view(&code, 1)));
    return ms_StrBuilder;
}

void CMotGfxCore::SetMaterialRenderQueue(int add)
{
    for (size_t i = 0; i < m_Material.size(); ++i)
        m_Material[i]->SetRenderQueue(3001 + m_BaseRenderQueuePrw + static_cast<int>(i) + add);
}

int CMotGfxCore::GetMaterialRenderQueue(int idx) const
{
    if (idx < 0 || idx >= static_cast<int>(m_Material.size()))
        return 0;
    return m_Material[idx]->RenderQueue();
}
