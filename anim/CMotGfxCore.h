#pragma once

#include "anim/CMotGfxTextShared.h"
#include "anim/MotGfxDefs.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Mesh;
class Material;
class Texture;
} // namespace engine

// One batch of a puppet's draw pass, as plain data: what the drawing step (stage/) turns into a
// mesh and material of the batch's slot and submits. Valid only during the call that hands it over.
struct sMotGfxBatch
{
    // The slot's mesh and material, owned by the buffer puppet.
    const std::shared_ptr<engine::Mesh>* m_Mesh = nullptr;
    const std::shared_ptr<engine::Material>* m_Material = nullptr;
    std::shared_ptr<engine::Texture> m_Texture; // null: untextured
    int32_t m_ShaderType = 0;                   // the owner's shader kind (CShaderManager::eSHADER)
    int32_t m_Blend = 0;                        // the nodes' blend and silhouette bits
    float m_BlureRate = 0.0f;
    std::span<const glm::vec3> m_Vertices;
    std::span<const glm::vec2> m_UV;
    std::span<const glm::vec4> m_Colors;
    std::span<const int32_t> m_Triangles;
    engine::Bounds m_Bounds;
    glm::mat4 m_Mtx{1.0f};
    int m_Layer = 0;
};

// What both puppet forms share: the batching state and its flush, the plain setters and queries,
// the playback entries. The forms add their nodes, assets and draw walks.
class CMotGfxCore : public engine::Component, public CMotGfxDefs
{
public:
    // A frustum plane: points p with dot(m_Normal, p) + m_Distance >= 0 are inside.
    struct sPlane
    {
        glm::vec3 m_Normal{0.0f};
        float m_Distance = 0.0f;
    };
    using CamPlaneArray = std::array<sPlane, 6>;

    // What the puppets need of the game camera, as values the camera code (stage/) hands over when
    // asked: the frustum planes (left, right, bottom, top, near, far), the billboard rotation and the
    // camera's place. Each gives false when there is no camera (or it has no planes yet).
    struct sCamView
    {
        glm::mat4 m_BillboardMtx{1.0f}; // the camera's orientation as a pure rotation
        glm::vec3 m_Pos{0.0f};
        glm::vec3 m_Forward{0.0f, 0.0f, 1.0f};
    };
    static bool (*ms_GetCamPlanes)(CamPlaneArray& out);
    static bool (*ms_GetCamView)(sCamView& out);
    // The drawing step: turns a batch into its mesh and material and submits it (stage/ sets it).
    // Unset, nothing is drawn.
    static void (*ms_DrawBatch)(const sMotGfxBatch& batch);

    static constexpr float ms_BaseScale = 0.005666f;
    // The camera's planes, set only while the manager's draw pass runs.
    static const CamPlaneArray* ms_CamPlane;
    static std::string ms_StrBuilder;

    glm::mat4 m_BaseMtx{1.0f};
    glm::quat m_BaseRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<CAnimationEntry> m_AnimationEntry;
    std::vector<std::vector<int32_t>> m_TrianglesCacheArray;
    bool m_bMeshRenderAutoAlloc = true;
    bool m_bMeshRenderAllocAddCallbackPrim = false;
    bool m_bListDrawParent = false;
    bool m_bListDrawChild = false;
    bool m_bUpdate = true;
    bool m_bDraw = true;
    bool m_bViewClip = false;
    bool m_bCallbackUsed = false;
    bool m_bUsedBuildboardMtx = false;
    bool m_bNotPause = false;
    bool m_bCallbackDraw = false;
    int32_t m_ManagerPrw = 0;
    float m_BlureRate = 0.0f;
    int32_t m_PrwMax;
    std::vector<int32_t> m_NodeUserDrawCallbackParam;
    int32_t m_CurrentIdx = -1;
    int32_t m_CurrentVtxIdx = 0;
    glm::vec4 m_BaseColor{1.0f};
    int32_t m_AddKeyframeTimeIndex = -1;
    float m_AddKeyframeTime = 0.0f;
    int32_t m_BaseRenderQueuePrw = 0;
    std::vector<std::shared_ptr<engine::Mesh>> m_Mesh;
    std::vector<std::shared_ptr<engine::Material>> m_Material;
    int32_t m_MeshIndx = 0;
    int32_t m_MeshPushVtxCount = 0;
    int32_t m_MeshPushIdxCount = 0;
    int32_t m_MeshPushTextureBnkIdx = -1;
    eNODETYPE m_MeshPushNodeType = eNODETYPE::NONE;
    int32_t m_MeshPushFontId = -1;
    CMotGfxCore* m_MeshPushMotGfx = nullptr;
    int32_t m_MeshPushFlag = 0;
    std::vector<glm::vec3> m_MeshVertices;
    std::vector<glm::vec2> m_MeshUV;
    std::vector<glm::vec4> m_MeshColors;
    std::vector<int32_t> m_Triangles;
    glm::vec3 m_MeshDrawOffset{0.0f};
    int32_t m_ShaderType = 0; // CShaderManager::eSHADER, DEFAULT

    ~CMotGfxCore() override = default;

    // Plain setters and getters.
    void SetUpdate(bool b) { m_bUpdate = b; }
    void SetDraw(bool b) { m_bDraw = b; }
    bool GetDraw() const { return m_bDraw; }
    void SetManagerPrw(int prw) { m_ManagerPrw = prw; }
    int GetManagerPrw() const { return m_ManagerPrw; }
    void SetViewClip(bool b) { m_bViewClip = b; }
    void SetViewClipCamera(const void*) {}
    void SetWarningDisp(bool) {}
    void SetBlureRate(float rate) { m_BlureRate = rate; }
    void SetPrwMax(int prwMax) { m_PrwMax = prwMax; }
    void SetUsedBuildboardMtx(bool b) { m_bUsedBuildboardMtx = b; }
    void SetNotPause(bool b) { m_bNotPause = b; }
    void SetListDrawParent(bool b) { m_bListDrawParent = b; }
    bool GetListDrawParent() const { return m_bListDrawParent; }
    void SetListDrawChild(bool b) { m_bListDrawChild = b; }
    bool GetListDrawChild() const { return m_bListDrawChild; }
    void SetCallbackDraw(bool b) { m_bCallbackDraw = b; }
    void SetBaseColor(const glm::vec4& col) { m_BaseColor = col; }
    void SetMeshDrawOffset(const glm::vec3& offset) { m_MeshDrawOffset = offset; }
    void SetShaderType(int shaderType) { m_ShaderType = shaderType; }

    // Playback entries.
    CAnimationEntry* GetAnimationEntry(int id);
    const CAnimationEntry* GetAnimationEntry(int id) const;
    CAnimationEntry* CreateAnimationEntry(int id);
    void SetAnimationEntryIndex(int id, int index);
    int GetAnimationEntryIndex(int id);
    void EnableAnimEntry(int id, bool enable);
    // The start of Play: the entry of id, or null; playing entry 0 drops the added keyframe time.
    CAnimationEntry* BeginPlay(int id);
    // Advances every playing entry by dt ticks (a reversed one backward): past its end an entry
    // loops back to its bank's loop time, or stops at the end.
    void UpdateAnimation(float dt);
    // The same by this frame's ticks from the clock (unscaled with m_bNotPause).
    void UpdateAnimation();

    // Staging room and slots: primCount quads in matCount slots, or (primCount 0) what every node
    // needs, in one slot per node.
    void MeshRenderAlloc(int matCount, int primCount);
    // The vertices and indices the nodes need at most.
    virtual void CalcPrimCount(int& primCnt, int& triCnt) = 0;

    // Batching. The buffer puppet stages the vertices of a run of nodes with one batch key and
    // hands the run to the drawing step when the key changes.
    static eNODECATEGORY GetNodeCategory(eNODETYPE type)
    {
        return type == eNODETYPE::FONT ? eNODECATEGORY::FONT : eNODECATEGORY::PRIM;
    }
    void ResetDrawMesh();
    // On the buffer puppet, before a node appends vertices: submits the open batch when the key changes.
    void FlushDrawMesh(CMotGfxCore* mg, eNODETYPE type, int32_t flag, int bnkIdx, int fontId);
    bool IsDrawMeshFlush(const CMotGfxCore* mg, eNODETYPE type, int32_t flag, int bnkIdx, int fontId) const;
    void _FlushDrawMesh();
    void SetNormalPrimTrianglesIdx();
    // True when vtx more vertices and idx more indices fit the staging buffers. A pass that would
    // overflow drops the geometry (logged once per puppet) instead of writing past them.
    bool HasDrawRoom(int vtx, int idx);
    // Appends one textured quad (corners in quad order, layout space of mtx) to the open batch.
    void PushQuad(const glm::mat4& mtx, const glm::vec3* corners, const glm::vec2* uv, const glm::vec4& color);
    // Appends a placed glyph: v turned into 1 - v as the mesh stores it.
    void PushGlyph(const glm::mat4& mtx, const CMotGfxTextShared::sGlyphQuad& q);
    // The placed corners of a PRIM node's quad: the region at pivot through mtx, or for LAYPRIM a
    // strip along the node's y axis that keeps its world width (the matrix is placed in world units
    // from outside).
    static std::array<glm::vec3, 4> PrimCorners(const glm::mat4& mtx, glm::vec2 size, glm::vec2 pivot, int32_t flag);
    // Appends a PRIM node's quad, corners already placed, room already checked; uv as the atlas
    // holds it (v from the top).
    void PushPrimQuad(const std::array<glm::vec3, 4>& q, const std::array<glm::vec2, 4>& uv, const glm::vec4& color);
    // Appends a PRIM node's grid of (W + 1) x (H + 1) points, two triangles a cell, each point moved
    // by offsetAt(point index) before mtx; room already checked.
    template <class OffsetAt>
    void PushPrimGrid(const glm::mat4& mtx, glm::vec2 size, const std::array<glm::vec2, 4>& uv, glm::vec2 pivot,
                      const glm::vec4& color, int W, int H, OffsetAt offsetAt)
    {
        const float du = (uv[1].x - uv[0].x) / static_cast<float>(W);
        const float dv = (uv[2].y - uv[0].y) / static_cast<float>(H);
        for (int r = 0; r < H; ++r)
            for (int k = 0; k < 2 * W; ++k)
            {
                const int c = k / 2;
                const int pts[2][3][2] = {{{c, r}, {c + 1, r}, {c, r + 1}}, {{c + 1, r}, {c, r + 1}, {c + 1, r + 1}}};
                const int v = m_MeshPushVtxCount;
                for (int j = 0; j < 3; ++j)
                {
                    const int x = pts[k & 1][j][0], y = pts[k & 1][j][1];
                    const glm::vec3 pos = glm::vec3(x * size.x / W, y * size.y / H, 0.0f) + offsetAt(y * (W + 1) + x) +
                                          glm::vec3(pivot.x, pivot.y, 0.0f);
                    m_MeshVertices[v + j] = glm::vec3(mtx * glm::vec4(pos, 1.0f));
                    m_MeshUV[v + j] = glm::vec2(uv[0].x + x * du, 1.0f - (uv[0].y + y * dv));
                    m_MeshColors[v + j] = color;
                    m_Triangles[m_MeshPushIdxCount + j] = v + j;
                }
                m_MeshPushVtxCount += 3;
                m_MeshPushIdxCount += 3;
            }
    }
    void SetMaterialRenderQueue(int add);
    int GetMaterialRenderQueue(int idx) const;

    // A frame of its own: the entries advance, then the matrices.
    void UpdateFrame()
    {
        UpdateAnimation();
        UpdateMtx();
    }
    virtual void UpdateMtx() = 0;

    // The name of a digit glyph's atlas: baseName, '_' and the character.
    static std::string MakeAsciiCode(std::string_view baseName, char16_t code);

protected:
    // Not drawn by itself: drawing off, disabled, or drawn by a list parent.
    bool SkipsRender() const { return !m_bDraw || !IsEnabled() || m_bListDrawChild; }
    // Enabled, and its object (when it has one) active.
    bool IsLive() const;
    // The layer its batches are drawn in: its object's.
    int DrawLayer() const;
    // prwMax: the forms' default priority count. bGeometryBounds: every batch's mesh keeps the box
    // of its geometry (else only with view clipping, and an all-enclosing box without).
    CMotGfxCore(int32_t prwMax, bool bGeometryBounds) : m_PrwMax(prwMax), m_bGeometryBounds(bGeometryBounds) {}
    CMotGfxCore(const CMotGfxCore&) = default;

    virtual int NodeCount() const = 0;

    // Adds what a text or digit node of capacity n needs (twice that with a shadow).
    static void CountTextPrims(int n, bool bShadow, int& primCnt, int& triCnt)
    {
        if (bShadow)
            n *= 2;
        primCnt += 4 * n;
        triCnt += 6 * n;
    }

    // The priority walk of a draw over count nodes: each priority from -1 (prwNo -2) or only prwNo,
    // the nodes of that priority (prwOf) in node order; with callback bindings every CALLBACK node
    // is offered at every priority (it decides itself). Without them it stops once every node drew.
    template <class PrwOf, class IsCallback, class DrawAt>
    void WalkPriorities(int prwNo, int count, PrwOf prwOf, IsCallback isCallback, DrawAt draw) const
    {
        const int first = prwNo == -2 ? -1 : prwNo;
        const int last = prwNo == -2 ? m_PrwMax - 1 : prwNo;
        if (m_bCallbackUsed)
        {
            for (int level = first; level <= last; ++level)
                for (int i = 0; i < count; ++i)
                    if (isCallback(i) || prwOf(i) == level)
                        draw(i, level);
            return;
        }
        int d = 0;
        for (int level = first; level <= last; ++level)
            for (int i = 0; i < count; ++i)
                if (prwOf(i) == level)
                {
                    draw(i, level);
                    if (++d == count)
                        return;
                }
    }

    // Marks node idx as being of that type (callback and user-draw bindings).
    virtual void SetNodeType(int idx, eNODETYPE type) = 0;

    // The binding rules both forms share, over the form's own lists. refuse() is asked last, once
    // the index is good: true when the binding would make a loop.
    template <class Form, class Refuse>
    static void BindCallbackNode(Form& self, int idx, Form* mg, int flag, Refuse refuse)
    {
        if (idx < 0 || idx >= static_cast<int>(self.m_NodeOverrider.size()) || idx >= self.GetNodeNum() || refuse())
            return;
        self.m_NodeOverrider[idx].m_MotGfx = mg;
        self.m_NodeOverrider[idx].m_Flag = flag;
        static_cast<CMotGfxCore&>(self).SetNodeType(idx, eNODETYPE::CALLBACK);
        self.m_bCallbackUsed = true;
    }
    template <class Callbacks>
    void AllocUserDrawCallbacks(Callbacks& callbacks)
    {
        if (!callbacks.empty())
            return;
        const auto n = static_cast<size_t>(NodeCount());
        callbacks.assign(n, nullptr);
        m_NodeUserDrawCallbackParam.assign(n, 0);
    }
    template <class Callbacks, class Func>
    void SetUserDrawCallback(Callbacks& callbacks, int idx, Func&& func, int param)
    {
        if (idx < 0 || idx >= static_cast<int>(callbacks.size()) || idx >= NodeCount())
            return;
        SetNodeType(idx, eNODETYPE::USERDRAW);
        callbacks[idx] = std::forward<Func>(func);
        m_NodeUserDrawCallbackParam[idx] = param;
    }

    // An entry's length and its bank's loop time (0 without a bank).
    virtual float EntryLength(const CAnimationEntry& e) const = 0;
    virtual float EntryLoopTime(const CAnimationEntry& e) const = 0;
    // An entry's time jumped (a loop, or a reversed play reached its start).
    virtual void OnEntryJump() {}

    // The texture of atlas bank bnkIdx, or null.
    virtual std::shared_ptr<engine::Texture> BankTexture(int bnkIdx) const = 0;
    // Where a batch is placed: the buffer puppet's offset.
    virtual glm::mat4 BatchMatrix() const = 0;
    // The warnings of a pass that ran out of staging room or of slots, once per puppet.
    virtual std::string StagingFullText() const = 0;
    virtual std::string SlotsFullText() const = 0;

private:
    bool m_bGeometryBounds;
    bool m_bDrawOverflowLogged = false;
};
