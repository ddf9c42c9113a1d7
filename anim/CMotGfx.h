#pragma once

#include "anim/CMotGfxCore.h"
#include "anim/MotGfxDefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMotGfxData;

// The editable puppet: it owns its nodes, options, atlas banks and animation banks, so menus,
// demos and the authoring operations can change them. Main thread only; never handed to workers.
class CMotGfx : public CMotGfxCore
{
public:
    class CVertexKeyframeParam
    {
    public:
        glm::vec3 m_Pos{0.0f};
    };

    class CNodeParam
    {
    public:
        int32_t m_Flag = 0;
        glm::vec3 m_Pos{0.0f};
        glm::vec3 m_Scale{1.0f};
        glm::vec3 m_Rot{0.0f};
        glm::vec4 m_Color{1.0f};
        int32_t m_Prw = 0;
        std::string m_AtlasName;                                        // empty: none
        std::optional<std::vector<CVertexKeyframeParam>> m_VertexParam; // copied as new records

        // Editing (CMotGfxEdit.cpp).
        void CopyParam(const CNodeParam& param) { *this = param; }
        // True as soon as a field differs (vectors by a squared distance of at least 1e-10).
        bool IsChangeParam(const CNodeParam& param) const;
    };

    class CASCIINodeOption;

    class CMotGfxNode
    {
    public:
        eNODETYPE m_Type = eNODETYPE::PRIM;
        std::string m_Name;
        int32_t m_Hash = 0;
        CNodeParam m_Param;
        glm::vec2 m_Pivot{0.0f};
        std::string m_ParentName; // empty: a root
        int32_t m_NodeIdx = 0;
        int32_t m_ParentIdx = -1;
        int32_t m_DivW = 1;
        int32_t m_DivH = 1;
        int32_t m_AnimIdFilter = 1;
        int32_t m_Flag = 0;
        glm::vec3 m_Pos{0.0f};
        glm::vec3 m_Rot{0.0f};
        glm::vec3 m_Scale{0.0f};
        glm::vec4 m_Color{0.0f};
        // What alpha inheritance multiplies m_Color by when the node is drawn; m_Color itself stays
        // the node's own, so a colour nothing rewrites does not fade frame by frame.
        float m_InheritAlpha = 1.0f;
        glm::vec4 DrawColor() const { return {m_Color.r, m_Color.g, m_Color.b, m_Color.a * m_InheritAlpha}; }
        std::string m_AtlasName;
        int32_t m_Prw = 0;
        glm::mat4 m_LocalMtx{1.0f};
        glm::mat4 m_WorldMtx{1.0f};
        bool m_bCalcWorldMtx = false;
        bool m_bVisibility = true;
        bool m_bEditVisible = true;
        bool m_bEditLock = false;
        bool m_bEditTreeVisible = true;
        bool m_bDirty = false;

        static std::array<glm::vec3, 4> ms_tmpPoint;

        int CalcVertexNum() const { return (m_DivW + 1) * (m_DivH + 1); }
        // Position of that very record in m_Param.m_VertexParam; 0 when the list does not hold it.
        int GetVtxIndex(const CVertexKeyframeParam& param) const;
        // Width of line lineNo of a digit string, atlases found by name in all banks or in bnkIdx.
        static float CalcAsciiStringLengthSize(const CMotGfx& mg, const CASCIINodeOption& opt, float spaceSize,
                                               int lineNo);
        static float CalcAsciiStringLengthSizeFromBnkIdx(const CMotGfx& mg, const CASCIINodeOption& opt,
                                                         float spaceSize, int lineNo, int bnkIdx);
        int GetParentIdx(const CMotGfx& mg) const;
        void SetParentIdx(int idx) { m_ParentIdx = idx; }
    };

    class CNodeOption
    {
    public:
        virtual ~CNodeOption() = default;
        std::string m_NodeName;
        virtual bool IsVaild() const { return false; }
    };

    class CRectNodeOption : public CNodeOption
    {
    public:
        glm::vec4 m_Rect{0.0f, 0.0f, 100.0f, 100.0f};
    };

    class CFontNodeOption : public CNodeOption
    {
    public:
        enum eFLAG : int32_t
        {
            CENTERING = 1,
            RIGHT = 2,
            KERNING = 4,
            SHADOW = 8,
        };
        int32_t m_Flag = KERNING;
        int32_t m_FontId = 0;
        int32_t m_BuffNum = 0;
        std::string m_String = "DefaultString";
        glm::vec4 m_Color{1.0f};
        float m_XOffset = 0.0f;
        float m_YOffset = 32.0f;
        float m_ShadowOffsetX = 3.0f;
        float m_ShadowOffsetY = 3.0f;
        glm::vec4 m_ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
        std::vector<int32_t> m_FontIndexList; // built by the text code
        std::vector<float> m_KerningList;
    };

    class CASCIINodeOption : public CNodeOption
    {
    public:
        enum eFLAG : int32_t
        {
            CENTERING = 1,
            RIGHT = 2,
            SHADOW = 4,
            ZEROPADDING = 8,
            EVENSPACE = 16,
        };
        int32_t m_Flag = 0;
        int32_t m_BuffNum = 0;
        std::string m_StartCode = "0";
        std::string m_BaseName = "ascii_16x16";
        std::string m_String = "123456789";
        glm::vec4 m_Color{1.0f};
        float m_OffsetX = 0.0f;
        float m_OffsetY = 24.0f;
        float m_ShadowOffsetX = 3.0f;
        float m_ShadowOffsetY = 3.0f;
        glm::vec4 m_ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec4 m_ZeroPaddingColor{1.0f, 1.0f, 1.0f, 0.5f};
        std::vector<int32_t> m_AtlasIndexList; // built by the text code
        std::string m_BaseNameStartCode;
    };

    class CTextureAtlasBnk
    {
    public:
        class CTextureAtlas
        {
        public:
            std::string m_Name;
            glm::vec2 m_Size{0.0f};
            std::array<glm::vec2, 4> m_UV{};
            glm::vec2 m_Pivot{0.0f};
            int32_t m_Hash = 0; // 0: none stored, found by name alone

            std::unique_ptr<CTextureAtlas> Clone() const { return std::make_unique<CTextureAtlas>(*this); }
        };

        std::shared_ptr<engine::Texture> m_Texture;
        std::string m_TextureName; // content name the renderer loads m_Texture from
        std::vector<std::unique_ptr<CTextureAtlas>> m_TextureAtlasList;

        CTextureAtlas* Find(std::string_view name) const;
    };
    using CTextureAtlas = CTextureAtlasBnk::CTextureAtlas;

    class CTextureAtlasHash
    {
    public:
        CTextureAtlasBnk* m_Bnk = nullptr;
        int32_t m_BnkIdx = 0;
        CTextureAtlas* m_Atlas = nullptr;
    };

    class CNodeKeyframe
    {
    public:
        CNodeParam m_Param;
        float m_Time = 0.0f;
    };

    class CNodeKeyframeHeader
    {
    public:
        std::string m_NodeName;
        int32_t m_Hash = 0;
        std::vector<std::unique_ptr<CNodeKeyframe>> m_Keyframe;

        void GetKeyframe(const CMotGfx& mg, CNodeKeyframe*& key1, CNodeKeyframe*& key2, float time, float& keytime1,
                         float& keytime2) const;
    };

    class CAnimationBnk
    {
    public:
        enum eCOPYTYPE : int32_t
        {
            POS = 0,
            ROT = 1,
            SCALE = 2,
            VTX = 3,
        };
        std::string m_Name;
        float m_LoopTime = 0.0f;
        std::vector<std::unique_ptr<CNodeKeyframeHeader>> m_NodeKeyframeHeaderList;

        CNodeKeyframeHeader* GetKeyframeHeader(std::string_view nodeName, int32_t hash) const;
        CNodeKeyframe* GetKeyframe(std::string_view nodeName, float time) const;

        // Editing (CMotGfxEdit.cpp). AddKeyframe gives null when a keyframe has that time.
        CNodeKeyframe* AddKeyframe(std::string_view nodeName, float time);
        void DeleteKeyframe(std::string_view nodeName, float time);
        std::unique_ptr<CAnimationBnk> Clone(bool isCloneName) const;
        void DefaultPrw(const CMotGfx& mg);
        // Headers whose node exists in mg (and is named nodeName, when one is given).
        void AddVertexKeyframe(std::string_view nodeName, const CMotGfx& mg, bool newCreate);
        void DelVertexKeyframe(std::string_view nodeName, const CMotGfx& mg);
        void CopyPrevKeyframe(std::string_view nodeName, const CMotGfx& mg, float time, eCOPYTYPE type);
        // Drops repeated digit options of mg and logs headers of missing nodes.
        void CleanupNode(CMotGfx& mg);
        void SetTextureAtlasAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, std::string_view name);
        void SetPosAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, const glm::vec3& pos);
        void SetRotAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, const glm::vec3& rot);
        void SetPrwAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, int prw);
        void SetFlagAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, int32_t flag);
    };

    class CMotGfxNodeOverrider
    {
    public:
        enum eFLAG : int32_t
        {
            PARENTPRW = 1,
        };
        int32_t m_Flag = 0;
        engine::WeakRef<CMotGfx> m_MotGfx;
        std::string m_AtlasName;
    };

    using DelegateNodeUpdateCallback = std::function<void(CMotGfx* mg, int nodeIdx, CMotGfxNode* node)>;
    using DelegateUserDrawCallback =
        std::function<void(CMotGfx* mg, CMotGfx* buffMg, CMotGfxNode* node, int prw, bool edit, int param)>;

    static CNodeParam ms_tmpParam; // shared scratch of all editable puppets (main thread)
    // Whether the host runs the game (false in an authoring tool: no tables, no registration).
    static bool ms_bGameRunning;

    std::vector<std::unique_ptr<CMotGfxNode>> m_NodeList;
    std::vector<std::vector<CMotGfxNode*>> m_NodeHashList; // empty before set-up
    std::vector<CNodeOption*> m_NodeOptionList;
    std::vector<std::unique_ptr<CRectNodeOption>> m_RectNodeOptionList;
    std::vector<std::unique_ptr<CFontNodeOption>> m_FontNodeOptionList;
    std::vector<std::unique_ptr<CASCIINodeOption>> m_ASCIINodeOptionList;
    std::vector<std::unique_ptr<CTextureAtlasBnk>> m_TextureAtlasBnk;
    std::vector<std::unique_ptr<CAnimationBnk>> m_AnimationBnk;
    std::vector<std::vector<CTextureAtlasHash>> m_TextureAtlasHashList; // empty before set-up
    bool m_bMeshRender = false;
    bool m_bManagerDraw = false;
    std::vector<CMotGfxNodeOverrider> m_NodeOverrider;
    std::vector<DelegateNodeUpdateCallback> m_NodeUpdateCallback;
    std::vector<DelegateUserDrawCallback> m_NodeUserDrawCallback;
    std::vector<engine::WeakRef<CMotGfx>> m_MeshDrawList;

    CMotGfx() : CMotGfxCore(10, true) {}
    ~CMotGfx() override;

    // Fills the authored lists from an editable puppet file; call before the component's creation
    // (inside World::BeginBatch). False with a message naming the file and node on bad data.
    bool LoadContent(std::string_view name, std::string* error = nullptr);
    bool LoadJson(std::string_view assetName, std::string_view text, std::string* error = nullptr);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up and node access.
    void CalcPrimCount(int& primCnt, int& triCnt) override;
    int GetNodeIndexFromName(std::string_view name, int32_t hash) const;
    CMotGfxNode* GetNodeFromName(std::string_view name) const;
    CMotGfxNode* GetNodeFromIndex(int idx) const;
    int GetNodeNum() const { return static_cast<int>(m_NodeList.size()); }
    CNodeOption* GetNodeOptionParam(const CMotGfxNode* node) const;
    void SetNodeVisibility(CMotGfxNode* node, CMotGfxNode* parent, bool bVisibility, bool bChild);
    void SetNodeVisibilityFromName(std::string_view name, bool bVisibility, bool bChild);
    void SetNodeVisibilityFromIdx(int idx, bool bVisibility);
    bool IsNodeVisibility(int idx) const;
    bool IsNodeVisibilityFromName(std::string_view name) const;
    bool GetNodeVisibilityFromName(std::string_view name) const { return IsNodeVisibilityFromName(name); }
    bool IsParentEditrVisible(const CMotGfxNode* node) const;
    void MakeAnimationHash();
    void NodeOverriderAlloc();
    void SetNodeOverrider(int idx, CMotGfx* mg, const std::string& atlasName);
    // Refused, with a log line, when mg draws this puppet through its own callback nodes.
    void SetNodeCallback(int idx, CMotGfx* mg, int flag);
    void NodeUpdateCallbackAlloc();
    void SetNodeUpdateCallback(int idx, DelegateNodeUpdateCallback func);
    void NodeUserDrawCallbackAlloc();
    void SetNodeUserDrawCallback(int idx, DelegateUserDrawCallback func, int param);
    void SetupGIndSetting(bool bEnable);
    void SetMeshRender(bool b) { m_bMeshRender = b; }
    void SetManagerDraw(bool b) { m_bManagerDraw = b; }
    bool GetManagerDraw() const { return m_bManagerDraw; }

    // Atlas lookup.
    CTextureAtlas* GetAtlasFromName(std::string_view name) const;
    CTextureAtlas* GetAtlasFromName(std::string_view name, CTextureAtlasBnk*& parent, int& idx) const;
    CTextureAtlas* GetAtlasFromNameAndBnkIdx(std::string_view name, int bnkIdx) const;
    int GetAtlasIndexFromName(std::string_view name, bool bBnkReset) const;
    CTextureAtlas* GetAtlasFromIndex(int idx) const;
    int GetAtlasNum() const;

    // Playback.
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
    CAnimationBnk* GetCurrentAnimationBnk(int id) const;
    float _GetCurrentAnimationMaxTime(const CAnimationBnk* anim) const;
    void SetAnimationTime(int id, float time);
    float GetAnimationTime(int id) const;
    void SetAddKeyframeTime(int idx, float time);

    // Node parameters.
    void UpdateTSR(eEDITMODE mode);
    const CNodeParam* CalcNodeParam(CMotGfxNode* node, const CAnimationEntry& entry);
    const CNodeParam* GetNodeParam(CMotGfxNode* node, const CAnimationEntry& entry, eEDITMODE mode);
    bool IsAnyPlayAnimation() const;
    bool IsVertexAnimation() const;

    // Matrices.
    glm::mat4 CalcBaseMtx() const;
    void UpdateMtx() override;
    void UpdateMtx(const glm::mat4& baseMtx, eEDITMODE mode);
    void UpdateHierarchyMtx();
    void CalcHierarchy(const glm::mat4& baseMtx);
    glm::mat4 CalcWorldMatrix(const CMotGfxNode* node) const;
    glm::mat4 GetLocalMatrix(int idx) const;
    glm::mat4 GetWorldMatrix(int idx) const;
    void SetWorldMatrix(int idx, const glm::mat4& mtx);
    glm::vec3 GetNodePos(std::string_view nodeName) const;
    bool CheckHierarchyParent(const CMotGfxNode* node, const CMotGfxNode* parentNode) const;
    int GetHierarchyCount(const CMotGfxNode* node) const;
    void SetDebugUpdateMtx(bool) {}

    // Editing of the node tree and banks (CMotGfxEdit.cpp). Links are kept by name; the next
    // set-up rebuilds hashes and indices.
    bool SetParentName(CMotGfxNode* node, std::string_view name);
    void SetNodeName(CMotGfxNode* node, std::string_view name);
    void DeleteNode(CMotGfxNode* node);
    void DeleteNodeOptionParam(const CMotGfxNode* node);
    // Banks by name in the current culture's order; unnamed banks first.
    void SortAnimBnk();
    // More editing (CMotGfxEditMore.cpp): options, cloning, the tool's tree rows, scaling, atlas
    // banks and the conversion into a runtime asset.
    void AddNodeOptionParam(const CMotGfxNode* node);
    // Clones srcNode (of this puppet) into dstMg without keyframes; null for no source.
    CMotGfxNode* CloneNode(CMotGfx& dstMg, const CMotGfxNode* srcNode);
    CMotGfxNode* CloneNode(int idx) { return CloneNode(*this, GetNodeFromIndex(idx)); }
    bool IsParentEditrTreeVisible(const CMotGfxNode* node) const;
    CMotGfxNode* GetTreeVisibleNodeFromIndex(int idx) const;
    int GetTreeVisibleNodeIndexFromName(std::string_view name) const;
    int GetFristParentEditorTreeVisibleEnableIdx(const CMotGfxNode* node) const;
    void ScaleAtlasSize(float scale);
    void ScaleAll(float scale, float scalex, float scaley, float prmScale);
    static void CopyAtlasBnk(const CTextureAtlasBnk& src, std::unique_ptr<CTextureAtlasBnk>& dst);
    // The runtime asset of this puppet as it stands; null with a message when its parent links
    // make a cycle.
    std::shared_ptr<CMotGfxData> ConvertToData(std::string_view assetName, std::string* error = nullptr) const;

    // Drawing (CMotGfxDraw.cpp). While the game runs only the batched path draws: PRIM, FONT,
    // ASCII, CALLBACK and USERDRAW nodes of puppets with m_bMeshRender; RECT nodes need the
    // authoring tool's immediate-mode materials and draw nothing while the game runs.
    void RenderObject();
    // The per-camera step: draws a puppet without manager drawing for cameras that see its layer.
    void OnRenderObject(const engine::CameraRenderContext& ctx) override;
    void Draw(CMotGfx* buffMg, int prwNo, bool bEdit);
    void _Draw(CMotGfx* buffMg, int prwNo, bool bEdit);
    bool DrawNode(int idx, int prw, CMotGfx* buffMg, bool bEdit);
    // Loads each bank's m_Texture from its m_TextureName once.
    void LoadTextures();

    // Text and digit nodes (CMotGfxText.cpp). The setters address the first node of that name.
    static void MakeFontIndexList(CFontNodeOption& opt);
    void MakeAtlasIndexList(CASCIINodeOption& opt) const;
    static int CalcZeroPaddingEnd(const CASCIINodeOption& opt);
    // Builds the lists and start-code names of every text and digit node (at creation).
    void MakeTextLists();
    void SetFontNodeString(std::string_view nodeName, std::string_view text);
    void SetFontNodeColor(std::string_view nodeName, const glm::vec4& color);
    void SetAsciiNodeString(std::string_view nodeName, std::string_view text);
    void SetAsciiNodeColor(std::string_view nodeName, const glm::vec4& color);
    void SetAsciiNodeBaseName(std::string_view nodeName, std::string_view baseName);
    // User-draw routine of a chain's first node (CMotGfxChain.cpp): a ribbon through the node and
    // the nodes named after it with "_1" to "_<param - 1>", into buffMg's open batch.
    static void DrawChain(CMotGfx* mg, CMotGfx* buffMg, CMotGfxNode* node, int prwNo, bool bEdit, int param);

    // The authoring tool's immediate-mode path (CMotGfxImmediate.cpp): shared materials, made by
    // the first draw while the game is not running and never saved with the scene.
    static std::shared_ptr<engine::Material> ms_GLLineMaterial;
    static std::array<std::shared_ptr<engine::Material>, 4> ms_GLTextureMaterial;
    static void CreateMaterial();
    // Picks the material by the blend bits of flag, gives it tex and makes it the active pass.
    static bool SetGLShader(int32_t flag, const std::shared_ptr<engine::Texture>& tex);
    // RECT nodes, and PRIM nodes while the game is not running; false when nothing was drawn.
    bool DrawImmediate(int idx);

protected:
    void SetNodeType(int idx, eNODETYPE type) override;
    float EntryLength(const CAnimationEntry& e) const override;
    float EntryLoopTime(const CAnimationEntry& e) const override;
    std::shared_ptr<engine::Texture> BankTexture(int bnkIdx) const override;
    glm::mat4 BatchMatrix() const override;
    std::string StagingFullText() const override;
    std::string SlotsFullText() const override;
    int NodeCount() const override { return GetNodeNum(); }

private:
    // True, with a log line, when binding node idx to mg would make a loop of callback bindings.
    bool RefuseCallbackLoop(int idx, const CMotGfx* mg) const;
    void DrawPrim(int idx, CMotGfx* buffMg);
    // Text and digit nodes (CMotGfxText.cpp): into buffMg's batch, or drawn at once (authoring).
    void DrawFont(int idx, CMotGfx* buffMg, bool bImmediate);
    void DrawAscii(int idx, CMotGfx* buffMg, bool bImmediate);

    bool m_bCreated = false; // the creation step ran while the game runs
};
