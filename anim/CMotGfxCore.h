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

    static constexpr float m_BaseScale = 0.005666f;
    // The camera's planes, set only while the manager's draw pass runs.
    static const CamPlaneArray* m_CamPlane;
    static std::string m_StrBuilder;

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
    void SetMaterialRenderQueue(int add);
    int GetMaterialRenderQueue(int idx) const;

    // The name of a digit glyph's atlas: baseName, '_' and the character.
    static std::string MakeAsciiCode(std::string_view baseName, char16_t code);

protected:
    // Enabled, and its object (when it has one) active.
    bool IsLive() const;
    // The layer its batches are drawn in: its object's.
    int DrawLayer() const;
    // prwMax: the forms' default priority count. bGeometryBounds: every batch's mesh keeps the box
    // of its geometry (else only with view clipping, and an all-enclosing box without).
    CMotGfxCore(int32_t prwMax, bool bGeometryBounds) : m_PrwMax(prwMax), m_bGeometryBounds(bGeometryBounds) {}
    CMotGfxCore(const CMotGfxCore&) = default;

    virtual int NodeCount() const = 0;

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
