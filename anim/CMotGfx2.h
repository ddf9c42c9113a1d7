#pragma once

#include "anim/CMotGfxCore.h"
#include "anim/CMotGfxData.h"
#include "anim/MotGfxDefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The runtime puppet: per-instance pose over shared, read-only assets (m_Data for nodes, options
// and atlases; m_AnimData for the animation banks). Characters hold one per body part.
// Per frame: UpdateAnimation (advance entries), UpdateTSR (node parameters), CalcHierarchy (matrices).
class CMotGfx2 : public CMotGfxCore
{
public:
    using sNodeParam = CMotGfxData::sNodeParam;
    using sTextureAtlas = CMotGfxData::sTextureAtlas;
    using sVertexKeyframeParam = CMotGfxData::sVertexKeyframeParam;

    // State of one node, at the index of its asset node.
    struct sMotGfxNode
    {
        int32_t m_Type = 0; // eNODETYPE
        sNodeParam m_Param;
        int32_t m_OpParamIndex = 0;
        glm::mat4 m_LocalMtx{0.0f};
        glm::mat4 m_WorldMtx{0.0f};
        std::vector<sVertexKeyframeParam> m_VertexParam;
        int32_t m_AnimNodeHeaderIdx = 0;
        int32_t m_KeyframeCacheIdx = 0;
        // What alpha inheritance multiplies the node's own colour by when it is drawn; the own
        // colour is never changed, so a colour no entry rewrites does not fade frame by frame.
        float m_TmpColorAlpha = 1.0f;
        bool m_bVisibility = false;
        bool m_bDirty = false;
        bool m_bVaild = false;
        bool m_bCalcWorldMtx = false;
        int32_t m_AtlasIdx = 0;
        // Which bank of which asset m_AnimNodeHeaderIdx was resolved in; a header index used with any
        // other bank is stale and counts as "no keyframes".
        int32_t m_AnimBnkIdx = -1;
        const CMotGfxData* m_AnimAsset = nullptr;
        bool m_bFlatLocal = false; // m_LocalMtx turns about z alone (a cheaper product)

        glm::vec4 DrawColor() const
        {
            return {m_Param.m_Color.r, m_Param.m_Color.g, m_Param.m_Color.b, m_Param.m_Color.a * m_TmpColorAlpha};
        }

        // Scratch corners of the quad being drawn (main thread only).
        static std::array<glm::vec3, 4> ms_tmpPoint;
    };

    // Runtime state of one FONT node (settings stay in the asset option m_DataIndex).
    struct sFontNodeOption
    {
        enum eFLAG : int32_t
        {
            CENTERING = 1,
            RIGHT = 2,
            KERNING = 4,
            SHADOW = 8,
        };
        int32_t m_DataIndex = 0;
        std::string m_String;
        glm::vec4 m_Color{0.0f};
        std::vector<int32_t> m_FontIndexList;
        std::vector<float> m_KerningList;

        // Copies the asset option's text and colour; the glyph lists are built by the text code.
        void Setup(CMotGfx2& mg, int dataIdx);
    };

    struct sASCIINodeOption
    {
        enum eFLAG : int32_t
        {
            CENTERING = 1,
            RIGHT = 2,
            SHADOW = 4,
            ZEROPADDING = 8,
            EVENSPACE = 16,
        };
        int32_t m_DataIndex = 0;
        std::string m_String;
        glm::vec4 m_Color{0.0f};
        std::vector<int32_t> m_AtlasIndexList;
        std::string m_BaseNameStartCode;

        void Setup(CMotGfx2& mg, int dataIdx);
    };

    struct sTextureAtlasHash
    {
        int32_t m_BnkIdx = 0;
        int32_t m_AtlasIdx = 0;
    };

    // Binds another puppet to a node, or replaces the node's atlas. Refers to the puppet, never owns it.
    class CMotGfxNodeOverrider
    {
    public:
        enum eFLAG : int32_t
        {
            PARENTPRW = 1,
        };
        int32_t m_Flag = 0;
        engine::WeakRef<CMotGfx2> m_MotGfx;
        std::string m_AtlasName; // empty: none
    };

    // Called once per node after each parameter evaluation, on the thread that evaluates the puppet
    // (a worker for character bodies): it may touch only the puppet it is given.
    using DelegateNodeUpdateCallback = std::function<void(CMotGfx2* mg, int nodeIdx)>;
    using DelegateUserDrawCallback =
        std::function<void(CMotGfx2* mg, CMotGfx2* buffMg, int nodeIdx, int prw, bool edit, int param)>;

    // Statics.
    static glm::mat4 ms_CalcBaseMtx; // main thread only
    static glm::mat4 ms_Mtx2Dto3D;   // main thread only

    // Fields, in the order of the data model.
    bool m_bSetup = false;
    std::shared_ptr<const CMotGfxData> m_Data;
    std::shared_ptr<const CMotGfxData> m_AnimData; // null: m_Data
    std::vector<sMotGfxNode> m_NodeList;
    std::vector<std::vector<int32_t>> m_NodeHashList;
    std::vector<sFontNodeOption> m_FontNodeOptionList;   // empty when the asset has none
    std::vector<sASCIINodeOption> m_ASCIINodeOptionList; // empty when the asset has none
    std::vector<std::shared_ptr<engine::Texture>> m_TextureArray;
    std::vector<std::vector<sTextureAtlasHash>> m_TextureAtlasHashList; // empty before set-up
    bool m_bAutoSetup = true;
    bool m_bForceUpdate = false;
    bool m_bHalfDrawMesh = false;
    int32_t m_HalfDrawMeshCount = 0;
    std::vector<CMotGfxNodeOverrider> m_NodeOverrider;            // empty until allocated
    std::vector<DelegateNodeUpdateCallback> m_NodeUpdateCallback; // empty until allocated
    std::vector<DelegateUserDrawCallback> m_NodeUserDrawCallback; // empty until allocated
    std::vector<engine::WeakRef<CMotGfx2>> m_MeshDrawList;
    sNodeParam m_tmpParam; // per puppet: scratch of one node evaluation
    glm::mat4 s_MeshOffsetMtx{1.0f};

    CMotGfx2() : CMotGfxCore(9, false) {}
    // A puppet over its assets (anim may be null: the node asset's own banks).
    explicit CMotGfx2(std::shared_ptr<const CMotGfxData> data, std::shared_ptr<const CMotGfxData> anim = nullptr);
    ~CMotGfx2() override;
    // A copy for a template instance: the same assets and switches, a fresh pose.
    std::unique_ptr<engine::Component> Clone() const override;

    // Component life.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up and node access.
    void Setup();
    void CalcPrimCount(int& primCnt, int& triCnt) override;
    int GetNodeIndexFromName(std::string_view name, int32_t hash) const;
    sMotGfxNode GetNodeFromName(std::string_view name) const;
    sMotGfxNode GetNodeFromIndex(int idx) const;
    int GetNodeNum() const { return static_cast<int>(m_NodeList.size()); }
    void SetNodeVisibility(int nodeIdx, bool bVisibility, bool bChild);
    void SetNodeVisibilityFromName(std::string_view name, bool bVisibility, bool bChild);
    void SetNodeVisibilityFromIdx(int idx, bool bVisibility);
    // The entry filter of a node: it follows entry id n when (filter AND (1 << (n mod 32))) is
    // above 0 as a signed value; 1 at set-up. Kept beside the nodes, so a change is seen at once.
    // A bad index gives 0 (and the setter does nothing).
    int32_t GetNodeAnimIdFilter(int idx) const
    {
        return idx >= 0 && idx < static_cast<int>(m_NodeFilter.size()) ? m_NodeFilter[idx] : 0;
    }
    void SetNodeAnimIdFilter(int idx, int32_t filter);
    bool IsNodeVisibility(int idx) const;
    bool IsNodeVisibilityFromName(std::string_view name) const;
    bool GetNodeVisibilityFromName(std::string_view name) const;
    void NodeOverriderAlloc();
    void SetNodeOverrider(int idx, CMotGfx2* mg, const std::string& atlasName);
    void ClearNodeOverrider(int idx);
    std::string GetNodeOverriderAtlas(int idx) const;
    // Refused, with a log line, when mg draws this puppet through its own callback nodes.
    void SetNodeCallback(int idx, CMotGfx2* mg, int flag);
    void NodeUpdateCallbackAlloc();
    void SetNodeUpdateCallback(int idx, DelegateNodeUpdateCallback func);
    void NodeUserDrawCallbackAlloc();
    void SetNodeUserDrawCallback(int idx, DelegateUserDrawCallback func, int param);
    void SetupGIndSetting(bool bEnable);

    // Plain setters and getters.
    void SetForceUpdate(bool b) { m_bForceUpdate = b; }
    bool GetForceUpdate() const { return m_bForceUpdate; }

    // Atlas lookup.
    sTextureAtlas GetAtlasFromName(std::string_view name) const;
    sTextureAtlas GetAtlasFromName(std::string_view name, int& idx) const;
    int GetAtlasIndexFromName(std::string_view name) const;
    sTextureAtlas SetAtlasUVFromName(std::string_view name, const glm::vec2* uv4, size_t uvCount);
    // The region itself (no copy), for the draw pass; null when none. bnkIdx gets its bank.
    const sTextureAtlas* FindAtlas(std::string_view name, int* bnkIdx = nullptr) const;

    // Playback.
    void ClearAnim(int id);
    bool IsAnimation(std::string_view animName) const;
    bool Play(int id, std::string_view animName, float startTime, bool bLoop, bool bRev);
    bool Play(std::string_view animName, float startTime, bool bLoop)
    {
        return Play(0, animName, startTime, bLoop, false);
    }
    bool PlayRev(std::string_view animName, float startTime, bool bLoop)
    {
        return Play(0, animName, startTime, bLoop, true);
    }
    bool IsAnimEnd(int id) const;
    std::string GetPlayAnimName(int id) const;
    float GetCurrentAnimationMaxTime(int id) const;
    float GetCurrentAnimationMaxTime(const CAnimationEntry& entry) const;
    float _CalcCurrentAnimationMaxTime(const CAnimationEntry& entry) const;
    void SetAnimationTime(int id, float time);
    float GetAnimationTime(int id) const;
    void SetAddKeyframeTime(int idx, float time);

    // Node parameters.
    void UpdateTSR(eEDITMODE mode);
    void CalcNodeParam(int nodeIdx, const CAnimationEntry& entry);
    void CalcNodeDefaultParam(int nodeIdx);
    void GetNodeParam(int nodeIdx, const CAnimationEntry& entry, eEDITMODE mode)
    {
        (void)mode;
        CalcNodeParam(nodeIdx, entry);
    }
    bool IsAnyPlayAnimation() const;
    bool IsVertexAnimation() const;
    void SetNodeDirtyAll(int id);

    // Matrices.
    void CalcBaseMtx();
    void UpdateMtx() override;
    void UpdateMtx(const glm::mat4& baseMtx, eEDITMODE mode, bool bWorldOnly);
    void UpdateMtx2(const glm::mat4& baseMtx);
    void UpdateHierarchyMtx(bool bWorldOnly);
    void CalcHierarchy(const glm::mat4& baseMtx, bool bWorldOnly);
    bool IsUpdateAndDraw() const { return m_bForceUpdate || m_bCallbackDraw || m_bDraw; }
    // False from set-up until the node matrices are first made (CalcHierarchy): until then they
    // are identities in layout pixels, so the puppet is not drawn. A puppet made after its own
    // update in a frame (a pickup from a kill) waits for the next frame's pose.
    bool IsPosed() const { return m_bPosed; }
    // Poses with the plain key and matrix passes, the reference the vector ones are held to (the
    // same bits); a build without the vector passes always does.
    void SetPlainPose(bool b) { m_bPlainPose = b; }
    bool GetPlainPose() const { return m_bPlainPose; }
    // A bad index gives the identity (and SetWorldMatrix does nothing) rather than a read past the array.
    glm::mat4 GetLocalMatrix(int idx) const;
    glm::mat4 GetWorldMatrix(int idx) const;
    void SetWorldMatrix(int idx, const glm::mat4& mtx);
    glm::vec3 GetNodePos(std::string_view nodeName) const;

    // Drawing (the batched renderer, CMotGfx2Draw.cpp).
    void RenderObject();
    // Draws this puppet into buffMg's batches; prwNo -2: every priority, else that one.
    void Draw(CMotGfx2* buffMg, int prwNo);
    void _Draw(CMotGfx2* buffMg, int prwNo);
    // Emits node idx of this puppet at priority prw; false only for a PARENTPRW callback node
    // offered at another priority.
    bool DrawNode(int idx, int prw, CMotGfx2* buffMg);
    void HalfDrawMesh(bool bFlag, int count)
    {
        m_bHalfDrawMesh = bFlag;
        m_HalfDrawMeshCount = count;
    }
    // Builds m_TextureArray from the asset's texture names (once; shared through a cache).
    void LoadTextures();

    // User-draw routine of a chain's first node (CMotGfx2Chain.cpp): a ribbon through the world
    // positions of that node and the param - 1 nodes after it, textured with the first node's atlas.
    static void DrawChain(CMotGfx2* mg, CMotGfx2* buffMg, int nodeIdx, int prwNo, bool bEdit, int param);

    // Text and digit nodes (CMotGfx2Text.cpp).
    void SetFontNodeString(std::string_view nodeName, std::string_view text);
    void SetFontNodeColor(std::string_view nodeName, const glm::vec4& color);
    void SetAsciiNodeString(std::string_view nodeName, std::string_view text);
    void SetAsciiNodeColor(std::string_view nodeName, const glm::vec4& color);
    static void MakeFontIndexList(CMotGfx2& mg, sFontNodeOption& opt);
    static void MakeAtlasIndexList(CMotGfx2& mg, sASCIINodeOption& opt);
    static int CalcZeroPaddingEnd(const CMotGfx2& mg, const sASCIINodeOption& opt);
    // Width of line lineNo of a digit string (atlases of bank 0).
    float CalcAsciiStringLengthSize(const std::u16string& str, const sASCIINodeOption& opt, float spaceSize,
                                    int lineNo) const;

    // The banks being played (m_AnimData, or m_Data when it is missing).
    const CMotGfxData* AnimAsset() const { return m_AnimData ? m_AnimData.get() : m_Data.get(); }

protected:
    void SetNodeType(int idx, eNODETYPE type) override;
    float EntryLength(const CAnimationEntry& e) const override { return GetCurrentAnimationMaxTime(e); }
    float EntryLoopTime(const CAnimationEntry& e) const override;
    void OnEntryJump() override { ResetKeyframeCache(); }
    std::shared_ptr<engine::Texture> BankTexture(int bnkIdx) const override;
    glm::mat4 BatchMatrix() const override { return s_MeshOffsetMtx; }
    std::string StagingFullText() const override;
    std::string SlotsFullText() const override;
    int NodeCount() const override { return GetNodeNum(); }

private:
    friend struct CMotGfxData::sNodeKeyframeHeader;

    // True, with a log line, when binding node idx to mg would make a loop of callback bindings.
    bool RefuseCallbackLoop(int idx, const CMotGfx2* mg) const;

    // Result of one node evaluation; the names and arrays are referenced, not copied, so the
    // record stays plain data the compiler keeps in registers.
    struct sEval
    {
        int32_t m_Flag;
        glm::vec3 m_Pos;
        glm::vec3 m_Scale;
        glm::vec3 m_Rot;
        glm::vec4 m_Color;
        int32_t m_Prw;
        const std::string* m_AtlasName;
        const CMotGfxData::VertexParamArray* m_VertexRef; // the offsets as they stand, or null
        // Offsets to blend (both keys' lists) at m_VertexRate; null when there is nothing to blend.
        const std::vector<sVertexKeyframeParam>* m_VertexA;
        const std::vector<sVertexKeyframeParam>* m_VertexB;
        float m_VertexRate;
        int m_NodeIdx;
        const CMotGfxData::sAnimationBnk* m_Bnk;
    };

    // The plain form of the key pass (the reference and fallback of the vector form): a node's
    // values from its entry's keys, from a pair the search gave, or from its layout; and the step
    // that puts them on the node.
    void EvalNode(int nodeIdx, const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, sEval& out);
    void EvalPair(int nodeIdx, const CMotGfxData::sNodeKeyframe* keys, int k1, int k2, float t1, float t2, float time,
                  const CMotGfxData::sAnimationBnk* bnk, sEval& out) const;
    void EvalDefault(int nodeIdx, sEval& out) const;
    void ApplyEval(int nodeIdx, const sEval& r, bool blend);
    void AnimateNodesPlain(const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, bool blend);
    CMotGfxData::VertexParamArray BlendVertices(const sEval& r) const;
    // The nodes an entry drives (those whose filter follows it), each with the header it reads (-1:
    // none, it takes the layout), and what the list was made from; remade when any of it changes.
    struct sEntryNodes
    {
        int32_t m_Id = 0;
        int32_t m_Index = -2;
        const CMotGfxData* m_Asset = nullptr;
        int32_t m_HdrCount = 0;
        uint32_t m_Version = 0;
        const CMotGfxData::sBankCurves* m_Curves = nullptr; // the asset's for the bank; null: the key records
        const sMotGfxNode* m_NodeBase = nullptr;            // the node and layout arrays the
        const CMotGfxData::sNode* m_LayoutBase = nullptr;   // pointers below are into
        struct sDriven
        {
            sMotGfxNode* m_Node;
            const sNodeParam* m_Layout;
            const CMotGfxData::sNodeKeyframe* m_Keys; // with curves: the header's, as they hold them
            int32_t m_Idx;
            int32_t m_Header;
            int32_t m_KeyNum; // with curves
            int32_t m_First;  // with curves: of the header's times and segments
        };
        std::vector<sDriven> m_Nodes;
        // With curves, by driven node and padded to a multiple of four: the segment the node last
        // stood strictly inside (times NaN: none), so four nodes are tested at once. A hint only:
        // it is used when the node's own search, from its cache, would end on it.
        std::vector<float> m_T1, m_T2;
        std::vector<int32_t> m_Cur;
        std::vector<const CMotGfxData::sBankCurves::sSegment*> m_Seg;
        // The layout position and rotation of each driven node, aligned.
        struct alignas(16) sLayout
        {
            float m_Pos[4];
            float m_Rot[4];
        };
        std::vector<sLayout> m_Layout;
        // With curves: the nodes the entry follows without keys of theirs in its bank (a clip of
        // another entry resolved them, or the bank has none): each takes its layout, the same
        // values every frame, apart from the keyed nodes above and without their search.
        struct alignas(16) sDefault
        {
            sLayout m_Layout;
            // The layout's scale (m_Base[1]), colour (m_Base[3]), flag, priority and atlas, as a
            // segment holds a key's.
            CMotGfxData::sBankCurves::sSegment m_Values;
            sMotGfxNode* m_Node;
        };
        std::vector<sDefault> m_Defaults;
    };
    // The list of the entry at position pos, checked and remade when stale.
    sEntryNodes& EntryNodes(size_t pos, const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk);
    void MakeEntryNodes(sEntryNodes& list, const CAnimationEntry& entry, const CMotGfxData::sBankCurves* curves,
                        int hdrCount);
    // The vector form of the key pass for the entry at position pos; false (nothing done) when its
    // bank has no curves.
    bool AnimateCurves(size_t pos, const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, bool blend);
    template <bool Blend>
    struct sCurvePass;
    void BlendNodeVertices(const CMotGfxData::sAnimationBnk* bnk, const sEntryNodes::sDriven& driven, int k1, int k2,
                           float d);
    const CMotGfxData::sAnimationBnk* EntryBank(const CAnimationEntry& entry) const;
    void ResolveNode(int nodeIdx, int bnkIdx);
    void ResetKeyframeCache();
    bool HasNodes() const
    {
        return m_Data && !m_NodeList.empty() && m_Data->m_NodeArray.size() == m_NodeList.size() &&
               m_NodeFilter.size() == m_NodeList.size();
    }

    // The matrix pass's node steps (CMotGfx2MtxSteps.h) and its two walks: in two steps, every
    // local matrix and then every world matrix (Plain: the plain math, the reference); and the
    // vector walk of a puppet whose parents come first.
    template <bool Plain>
    void LocalStep(sMotGfxNode& node);
    template <bool Plain>
    void WorldStep(int i, const glm::mat4& baseMtx);
    template <bool Plain>
    void TwoStepWalk(const glm::mat4& baseMtx, bool bWorldOnly);
    struct sFlatWalk;
    void FlatWalk(const glm::mat4& baseMtx);

    void DrawPrim(int idx, CMotGfx2* buffMg);
    void DrawFont(int idx, CMotGfx2* buffMg);
    void DrawAscii(int idx, CMotGfx2* buffMg);

    glm::mat4 m_2Dto3D{1.0f}; // what CalcBaseMtx made of m_2Dto3DRot
    glm::quat m_2Dto3DRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_b2Dto3DMade = false;
    // The transform the base matrix was last made from (no billboard): the same bits give the
    // same matrix, so an object that did not move costs a compare.
    float m_BaseKey[10] = {}; // position, rotation (x, y, z, w), scale
    bool m_bBaseKeyTransform = false;
    glm::mat4 m_BaseMtx{1.0f};
    bool m_bBaseMade = false;

    bool m_bPlainPose = false;
    bool m_bPosed = false;
    std::vector<sEntryNodes> m_EntryNodes; // by entry position
    std::vector<int32_t> m_NodeFilter;     // the entry filter of each node
    uint32_t m_DriveVersion = 1;           // counts changes of what the lists are made from

    std::vector<sMotGfxNode*> m_ParentNode;           // the layout parents, checked (null: none)
    const sMotGfxNode* m_ParentNodeBase = nullptr;    // the node array they point into
    std::vector<uint8_t> m_HasParent;                 // by four nodes, a bit for each with a parent
    const CMotGfxData::sNode* m_ParentBase = nullptr; // the layout array they were taken from
    bool m_bAlphaInheritance = false;                 // some layout node has ALPHAINHERITANCE
    bool m_bParentsFirst = false;                     // every layout parent comes before its children
};
