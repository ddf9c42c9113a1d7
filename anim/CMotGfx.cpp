/*
 * Builds the editable puppet from JSON, sets up its lookup tables and answers queries for nodes,
 * options and atlas entries. LoadJson copies the parsed data into lists the puppet owns; Awake,
 * which must come after it, hashes names, resolves parents and options and sorts atlas entries
 * into buckets; Update then runs the animation and matrix steps. The hash tables and
 * m_NodeOptionList hold bare pointers into the owned lists, so changing those lists leaves them
 * out of date until the next set-up. Node lookups by name alone scan the list and work before
 * Awake.
 */
#include "anim/CMotGfx.h"

#include "anim/CMotGfxManager.h"
#include "anim/MotGfxJson.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/platform/Content.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

using lib::libdef;

std::array<glm::vec3, 4> CMotGfx::CMotGfxNode::ms_tmpPoint{};
CMotGfx::CNodeParam CMotGfx::ms_tmpParam;
bool CMotGfx::ms_bGameRunning = true;

CMotGfx::~CMotGfx() = default;

namespace
{
// Used for a node's base values and for each keyframe alike, so every record gets its own copy and
// editing one cannot change another.
CMotGfx::CNodeParam ToEditable(const CMotGfxData::sNodeParam& p)
{
    CMotGfx::CNodeParam r;
    r.m_Flag = p.m_Flag;
    r.m_Pos = p.m_Pos;
    r.m_Scale = p.m_Scale;
    r.m_Rot = p.m_Rot;
    r.m_Color = p.m_Color;
    r.m_Prw = p.m_Prw;
    r.m_AtlasName = p.m_AtlasName;
    // Keeps "no vertex list" apart from "an empty vertex list": the first leaves the optional
    // unset, the second sets it with no records.
    if (p.m_VertexParam)
    {
        r.m_VertexParam.emplace();
        for (const auto& v : *p.m_VertexParam)
            r.m_VertexParam->push_back({v.m_Pos});
    }
    return r;
}
} // namespace

// Parses into local objects first, so a document that fails leaves the puppet's present lists
// untouched. On success each list is replaced, not extended. Parent indices and lookup tables are
// not made here; that is Awake's work.
bool CMotGfx::LoadJson(std::string_view assetName, std::string_view text, std::string* error)
{
    CMotGfxData data;
    MotGfxJson::sEditableExtra extra;
    if (!MotGfxJson::Parse(assetName, text, true, data, &extra, error))
        return false;
    m_NodeList.clear();
    for (size_t i = 0; i < data.m_NodeArray.size(); ++i)
    {
        const auto& src = data.m_NodeArray[i];
        auto node = std::make_unique<CMotGfxNode>();
        node->m_Type = static_cast<eNODETYPE>(src.m_Type);
        node->m_Name = src.m_Name;
        node->m_Param = ToEditable(src.m_Param);
        node->m_Pivot = src.m_Pivot;
        node->m_ParentName = src.m_ParentName;
        node->m_DivW = src.m_DivW;
        node->m_DivH = src.m_DivH;
        // The filter list may be shorter than the node array. With three nodes and filters {0, 2},
        // the third node gets 1, the same as the member's default.
        node->m_AnimIdFilter = i < extra.m_AnimIdFilter.size() ? extra.m_AnimIdFilter[i] : 1;
        m_NodeList.push_back(std::move(node));
    }
    m_RectNodeOptionList.clear();
    // Rectangles come from the editable extra that Parse fills, whereas the font and digit options
    // below come from the data itself.
    for (const auto& r : extra.m_RectOption)
    {
        auto o = std::make_unique<CRectNodeOption>();
        o->m_NodeName = r.m_NodeName;
        o->m_Rect = r.m_Rect;
        m_RectNodeOptionList.push_back(std::move(o));
    }
    m_FontNodeOptionList.clear();
    for (const auto& f : data.m_FontNodeOption)
    {
        auto o = std::make_unique<CFontNodeOption>();
        o->m_NodeName = f.m_NodeName;
        o->m_Flag = f.m_Flag;
        o->m_FontId = f.m_FontId;
        o->m_BuffNum = f.m_BuffNum;
        o->m_String = f.m_String;
        o->m_Color = f.m_Color;
        o->m_XOffset = f.m_XOffset;
        o->m_YOffset = f.m_YOffset;
        o->m_ShadowOffsetX = f.m_ShadowOffsetX;
        o->m_ShadowOffsetY = f.m_ShadowOffsetY;
        o->m_ShadowColor = f.m_ShadowColor;
        m_FontNodeOptionList.push_back(std::move(o));
    }
    m_ASCIINodeOptionList.clear();
    for (const auto& a : data.m_ASCIINodeOption)
    {
        auto o = std::make_unique<CASCIINodeOption>();
        o->m_NodeName = a.m_NodeName;
        o->m_Flag = a.m_Flag;
        o->m_BuffNum = a.m_BuffNum;
        o->m_StartCode = a.m_StartCode;
        o->m_BaseName = a.m_BaseName;
        o->m_String = a.m_String;
        o->m_Color = a.m_Color;
        o->m_OffsetX = a.m_OffsetX;
        o->m_OffsetY = a.m_OffsetY;
        o->m_ShadowOffsetX = a.m_ShadowOffsetX;
        o->m_ShadowOffsetY = a.m_ShadowOffsetY;
        o->m_ShadowColor = a.m_ShadowColor;
        o->m_ZeroPaddingColor = a.m_ZeroPaddingColor;
        m_ASCIINodeOptionList.push_back(std::move(o));
    }
    m_TextureAtlasBnk.clear();
    for (size_t k = 0; k < data.m_TextureAtlasBnk.size(); ++k)
    {
        auto bank = std::make_unique<CTextureAtlasBnk>();
        // Texture names run parallel to the banks by index; a bank beyond the end of the names
        // gets an empty one.
        bank->m_TextureName = k < data.m_TextureName.size() ? data.m_TextureName[k] : std::string();
        for (const auto& r : data.m_TextureAtlasBnk[k].m_TextureAtlasArray)
        {
            auto atlas = std::make_unique<CTextureAtlas>();
            atlas->m_Name = r.m_Name;
            atlas->m_Size = r.m_Size;
            atlas->m_UV = r.m_UV;
            atlas->m_Pivot = r.m_Pivot;
            atlas->m_Hash = r.m_Hash;
            bank->m_TextureAtlasList.push_back(std::move(atlas));
        }
        m_TextureAtlasBnk.push_back(std::move(bank));
    }
    m_AnimationBnk.clear();
    for (const auto& b : data.m_AnimationBnk)
    {
        auto bank = std::make_unique<CAnimationBnk>();
        bank->m_Name = b.m_Name;
        bank->m_LoopTime = b.m_LoopTime;
        for (const auto& h : b.m_NodeKeyframeHeaderArray)
        {
            auto header = std::make_unique<CNodeKeyframeHeader>();
            header->m_NodeName = h.m_NodeName;
            // Provisional while the game runs: MakeAnimationHash recomputes it from the node name
            // during Awake.
            header->m_Hash = h.m_Hash;
            for (const auto& k : h.m_Keyframe)
            {
                auto key = std::make_unique<CNodeKeyframe>();
                key->m_Param = ToEditable(k.m_Param);
                key->m_Time = k.m_Time;
                header->m_Keyframe.push_back(std::move(key));
            }
            bank->m_NodeKeyframeHeaderList.push_back(std::move(header));
        }
        m_AnimationBnk.push_back(std::move(bank));
    }
    return true;
}

bool CMotGfx::LoadContent(std::string_view name, std::string* error)
{
    std::string text;
    std::string readError;
    if (!engine::Content::ReadText(name, text, &readError))
    {
        if (error)
            *error = std::string(name) + ": " + readError;
        return false;
    }
    return LoadJson(name, text, error);
}

void CMotGfx::Awake()
{
    m_MeshDrawOffset = glm::vec3(0.0f);
    // In an authoring tool set-up ends here: the puppet is not registered, the hash tables stay
    // empty and atlas lookups by name scan the banks instead.
    if (!ms_bGameRunning)
        return;
    if (m_bMeshRenderAutoAlloc)
        MeshRenderAlloc(0, 0);
    CMotGfxManager::Add(this);
    m_AnimationEntry.push_back(CAnimationEntry());
    m_TrianglesCacheArray.clear();
    m_NodeHashList.assign(NODEHASH_NUM, {});
    m_NodeOptionList.clear();
    for (int i = 0; i < GetNodeNum(); ++i)
    {
        CMotGfxNode* node = m_NodeList[i].get();
        node->m_Hash = libdef::MakeHash(node->m_Name);
        node->m_NodeIdx = i;
        // The hash of 0 asks for a scan by name. Hashed lookup would fail here for a parent later
        // in the list: when node 0 hangs under node 3, node 3 is not yet in its bucket. A root's
        // empty parent name gives -1.
        node->m_ParentIdx = GetNodeIndexFromName(node->m_ParentName, 0);
        node->m_bDirty = true;
        // The cast matters because a negative hash would give a negative remainder and index
        // outside the buckets. Lookups must use the same cast and modulus to land in the same
        // bucket.
        m_NodeHashList[static_cast<uint32_t>(node->m_Hash) % NODEHASH_NUM].push_back(node);
        // Pushed even when null, so that this list keeps the same indices as m_NodeList.
        m_NodeOptionList.push_back(GetNodeOptionParam(node));
    }
    m_TextureAtlasHashList.assign(ATLASHASH_NUM, {});
    for (int k = 0; k < static_cast<int>(m_TextureAtlasBnk.size()); ++k)
        for (const auto& atlas : m_TextureAtlasBnk[k]->m_TextureAtlasList)
        {
            // An entry without a stored hash is filed under the hash of its name, the bucket
            // GetAtlasFromName will search. Its own m_Hash stays 0, which the comparison there
            // accepts.
            const int32_t h = atlas->m_Hash != 0 ? atlas->m_Hash : libdef::MakeHash(atlas->m_Name);
            m_TextureAtlasHashList[static_cast<uint32_t>(h) % ATLASHASH_NUM].push_back(
                {m_TextureAtlasBnk[k].get(), k, atlas.get()});
        }
    MakeAnimationHash();
    MakeTextLists(); // after the atlas tables: the digit lists look names up
    m_bCreated = true;
}

void CMotGfx::Update()
{
    if (m_bUpdate)
    {
        UpdateAnimation();
        UpdateMtx();
    }
}

void CMotGfx::OnDestroy()
{
    // The manager may already be gone when a scene is torn down, so removal is tried only while it
    // exists.
    if (CMotGfxManager::GetInstance())
        CMotGfxManager::Remove(this);
}

// Adds up the room the puppet's nodes need in a batch: primCnt counts vertices and triCnt counts
// triangle indices, so a plain quad adds 4 and 6. Besides counting, it can fill in a text node's
// m_BuffNum.
void CMotGfx::CalcPrimCount(int& primCnt, int& triCnt)
{
    primCnt = 0;
    triCnt = 0;
    const bool vertexAnim = IsVertexAnimation();
    for (const auto& nodePtr : m_NodeList)
    {
        const CMotGfxNode& node = *nodePtr;
        if (node.m_Type == eNODETYPE::PRIM)
        {
            // With vertex animation each cell takes six vertices of its own, so a 2 by 3 grid adds
            // 36 to both counts. Without it the divisions are ignored and the node is one quad.
            // The choice is made once for the puppet and holds for its PRIM nodes alike.
            const int n = 6 * node.m_DivW * node.m_DivH;
            primCnt += vertexAnim ? n : 4;
            triCnt += vertexAnim ? n : 6;
        }
        else if (node.m_Type == eNODETYPE::FONT || node.m_Type == eNODETYPE::ASCII)
        {
            // Looked up by name rather than in m_NodeOptionList, because Awake fills that list
            // only after MeshRenderAlloc.
            CNodeOption* opt = GetNodeOptionParam(&node);
            if (!opt)
                continue;
            int* buff = nullptr;
            const std::string* text = nullptr;
            bool shadow = false;
            if (node.m_Type == eNODETYPE::FONT)
            {
                auto* f = static_cast<CFontNodeOption*>(opt);
                buff = &f->m_BuffNum;
                text = &f->m_String;
                shadow = (f->m_Flag & CFontNodeOption::SHADOW) != 0;
            }
            else
            {
                auto* a = static_cast<CASCIINodeOption*>(opt);
                buff = &a->m_BuffNum;
                text = &a->m_String;
                shadow = (a->m_Flag & CASCIINodeOption::SHADOW) != 0;
            }
            // Reserves for the larger of the set size and the present text, counted in UTF-16
            // units rather than bytes: size 8 with "HELLO" gives 8. Size 0 gives 5, and that is
            // written back into the option, so a shorter text later does not shrink the
            // reservation.
            const int n = std::max(*buff, static_cast<int>(engine::Utf8ToUtf16(*text).size()));
            if (*buff == 0)
                *buff = n;
            CountTextPrims(n, shadow, primCnt, triCnt);
        }
        else
        {
            primCnt += 4;
            triCnt += 6;
        }
    }
}

// A nonzero hash must be MakeHash of the same name, as both are compared; the name settles
// collisions. That path uses the buckets and finds nothing before set-up. A hash of 0 scans the
// list, and the first node of that name wins.
int CMotGfx::GetNodeIndexFromName(std::string_view name, int32_t hash) const
{
    if (name.empty())
        return -1;
    if (hash != 0)
    {
        if (m_NodeHashList.empty())
            return -1;
        for (const CMotGfxNode* node : m_NodeHashList[static_cast<uint32_t>(hash) % NODEHASH_NUM])
            if (node->m_Hash == hash && node->m_Name == name)
                return node->m_NodeIdx;
        return -1;
    }
    for (int i = 0; i < GetNodeNum(); ++i)
        if (m_NodeList[i]->m_Name == name)
            return i;
    return -1;
}

CMotGfx::CMotGfxNode* CMotGfx::GetNodeFromName(std::string_view name) const
{
    for (const auto& node : m_NodeList)
        if (node->m_Name == name)
            return node.get();
    return nullptr;
}

CMotGfx::CMotGfxNode* CMotGfx::GetNodeFromIndex(int idx) const
{
    return (idx >= 0 && idx < GetNodeNum()) ? m_NodeList[idx].get() : nullptr;
}

CMotGfx::CNodeOption* CMotGfx::GetNodeOptionParam(const CMotGfxNode* node) const
{
    if (!node)
        return nullptr;
    // Options are tied to nodes by name, so a rename must reach both. The declared return type
    // lets a derived pointer and nullptr both come back as CNodeOption*.
    auto find = [&](const auto& list) -> CNodeOption* {
        for (const auto& o : list)
            if (o->m_NodeName == node->m_Name)
                return o.get();
        return nullptr;
    };
    // The node's type picks the list, which is what makes the static_cast in CalcPrimCount valid:
    // a FONT node can only get a CFontNodeOption.
    switch (node->m_Type)
    {
    case eNODETYPE::RECT: return find(m_RectNodeOptionList);
    case eNODETYPE::FONT: return find(m_FontNodeOptionList);
    case eNODETYPE::ASCII: return find(m_ASCIINodeOptionList);
    default: return nullptr;
    }
}

void CMotGfx::SetNodeVisibility(CMotGfxNode* node, CMotGfxNode* parent, bool bVisibility, bool bChild)
{
    (void)parent;
    if (!node)
        return;
    // Depth is bounded by the node count so a parent-name loop in hand-made data cannot recurse for good.
    struct Walk
    {
        CMotGfx& mg;
        bool b;
        void Run(CMotGfxNode* n, int depth)
        {
            n->m_bVisibility = b;
            // The node is set before this test, so the deepest level is still written. For two
            // nodes naming each other as parent, the walk visits depths 0, 1 and 2 and stops.
            if (depth >= mg.GetNodeNum())
                return;
            // Children are found by parent name, so the walk needs no indices from Awake. Without
            // the empty-name test an unnamed node would take every root for its child, and the
            // pointer test skips a node that names itself.
            for (const auto& c : mg.m_NodeList)
                if (c.get() != n && !c->m_ParentName.empty() && c->m_ParentName == n->m_Name)
                    Run(c.get(), depth + 1);
        }
    };
    if (!bChild)
        node->m_bVisibility = bVisibility;
    else
        Walk{*this, bVisibility}.Run(node, 0);
}

void CMotGfx::SetNodeVisibilityFromName(std::string_view name, bool bVisibility, bool bChild)
{
    if (CMotGfxNode* node = GetNodeFromName(name))
        SetNodeVisibility(node, nullptr, bVisibility, bChild);
}

// Changes this node alone; hiding a whole branch needs SetNodeVisibility with bChild.
void CMotGfx::SetNodeVisibilityFromIdx(int idx, bool bVisibility)
{
    if (CMotGfxNode* node = GetNodeFromIndex(idx))
        node->m_bVisibility = bVisibility;
}

bool CMotGfx::IsNodeVisibility(int idx) const
{
    // Reads the node's own flag and ignores its ancestors. An index without a node counts as not
    // visible.
    const CMotGfxNode* node = GetNodeFromIndex(idx);
    return node && node->m_bVisibility;
}

bool CMotGfx::IsNodeVisibilityFromName(std::string_view name) const
{
    const CMotGfxNode* node = GetNodeFromName(name);
    return node && node->m_bVisibility;
}

// True only when the node and the ancestors reached are all visible in the editor, so hiding a
// parent hides its branch without touching the children's flags.
bool CMotGfx::IsParentEditrVisible(const CMotGfxNode* node) const
{
    if (!node)
        return false;
    int p = node->GetParentIdx(*this);
    // The walk ends at a root (-1) or, if the parent links form a ring, after as many steps as
    // there are nodes.
    for (int steps = 0; p != -1 && steps < GetNodeNum(); ++steps)
    {
        const CMotGfxNode* parent = GetNodeFromIndex(p);
        if (!parent)
            break;
        if (!parent->m_bEditVisible)
            return false;
        p = parent->GetParentIdx(*this);
    }
    return node->m_bEditVisible;
}

// Uses the same hash function and names as Awake does for the nodes, so a keyframe header and its
// node agree whatever hash the file stored.
void CMotGfx::MakeAnimationHash()
{
    for (const auto& bank : m_AnimationBnk)
        for (const auto& h : bank->m_NodeKeyframeHeaderList)
            h->m_Hash = libdef::MakeHash(h->m_NodeName);
}

// Allocates once; a second call keeps the bindings already made. It must run before
// SetNodeOverrider, which ignores an index outside this array.
void CMotGfx::NodeOverriderAlloc()
{
    if (m_NodeOverrider.empty())
        m_NodeOverrider.assign(m_NodeList.size(), CMotGfxNodeOverrider());
}

// Follows callback bindings outward from mg and looks for this puppet. If A is to draw B while a
// callback node of B already draws A, the binding is refused, since drawing either would never
// end.
bool CMotGfx::RefuseCallbackLoop(int idx, const CMotGfx* mg) const
{
    const bool bLoop = CallbackBindingReaches<CMotGfx>(mg, this, [](const CMotGfx& p, auto push) {
        // Both bounds are needed: the overrider array is empty until allocated, and its size stays
        // as allocated when nodes are added or deleted later.
        for (size_t i = 0; i < p.m_NodeOverrider.size() && i < p.m_NodeList.size(); ++i)
            if (p.m_NodeList[i]->m_Type == eNODETYPE::CALLBACK)
                push(p.m_NodeOverrider[i].m_MotGfx.Get());
    });
    if (bLoop)
        engine::Log::Warning("puppet: node " + std::to_string(idx) +
                             " is not bound: the puppet given draws this one through its callback nodes, a loop");
    return bLoop;
}

// The loop check applies to CALLBACK nodes only. When the index is out of range or a loop is
// refused, the earlier binding stays in place.
void CMotGfx::SetNodeOverrider(int idx, CMotGfx* mg, const std::string& atlasName)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeOverrider.size()) ||
        (idx < GetNodeNum() && m_NodeList[idx]->m_Type == eNODETYPE::CALLBACK && RefuseCallbackLoop(idx, mg)))
        return;
    m_NodeOverrider[idx].m_MotGfx = mg;
    m_NodeOverrider[idx].m_AtlasName = atlasName;
}

void CMotGfx::NodeUpdateCallbackAlloc()
{
    if (m_NodeUpdateCallback.empty())
        m_NodeUpdateCallback.assign(m_NodeList.size(), nullptr);
}

// Has no effect until NodeUpdateCallbackAlloc has sized the array. An empty function clears the
// slot.
void CMotGfx::SetNodeUpdateCallback(int idx, DelegateNodeUpdateCallback func)
{
    if (idx >= 0 && idx < static_cast<int>(m_NodeUpdateCallback.size()))
        m_NodeUpdateCallback[idx] = std::move(func);
}

void CMotGfx::SetNodeCallback(int idx, CMotGfx* mg, int flag)
{
    BindCallbackNode(*this, idx, mg, flag, [&] { return RefuseCallbackLoop(idx, mg); });
}

void CMotGfx::SetNodeType(int idx, eNODETYPE type)
{
    m_NodeList[idx]->m_Type = type;
}

void CMotGfx::NodeUserDrawCallbackAlloc()
{
    AllocUserDrawCallbacks(m_NodeUserDrawCallback);
}

void CMotGfx::SetNodeUserDrawCallback(int idx, DelegateUserDrawCallback func, int param)
{
    SetUserDrawCallback(m_NodeUserDrawCallback, idx, std::move(func), param);
}

// Update does nothing in this mode because m_bUpdate is off, so whoever chooses it must run the
// animation and matrix steps itself.
void CMotGfx::SetupGIndSetting(bool bEnable)
{
    m_bMeshRender = true;
    m_bManagerDraw = true;
    m_bUpdate = false;
    SetEnabled(bEnable);
}

// ---- Atlas lookup ----

CMotGfx::CTextureAtlas* CMotGfx::CTextureAtlasBnk::Find(std::string_view name) const
{
    // Comparing hashes first spares most string comparisons; an entry with hash 0 has none stored
    // and is matched by name alone.
    const int32_t h = libdef::MakeHash(name);
    for (const auto& a : m_TextureAtlasList)
        if ((a->m_Hash == h || a->m_Hash == 0) && a->m_Name == name)
            return a.get();
    return nullptr;
}

CMotGfx::CTextureAtlas* CMotGfx::GetAtlasFromName(std::string_view name) const
{
    CTextureAtlasBnk* parent = nullptr;
    int idx = -1;
    return GetAtlasFromName(name, parent, idx);
}

CMotGfx::CTextureAtlas* CMotGfx::GetAtlasFromName(std::string_view name, CTextureAtlasBnk*& parent, int& idx) const
{
    // Both outputs are reset before the search, so after a miss the caller reads null and -1, not
    // values from an earlier call.
    parent = nullptr;
    idx = -1;
    const int32_t h = libdef::MakeHash(name);
    auto matches = [&](const CTextureAtlas* a) { return (a->m_Hash == h || a->m_Hash == 0) && a->m_Name == name; };
    // Once the table exists it alone decides: a miss in the bucket does not fall back to the scan,
    // so an entry added after set-up is not found. Buckets are filled bank by bank, so a name
    // found in two banks resolves to the earlier bank on either path.
    if (!m_TextureAtlasHashList.empty())
    {
        for (const CTextureAtlasHash& e : m_TextureAtlasHashList[static_cast<uint32_t>(h) % ATLASHASH_NUM])
            if (matches(e.m_Atlas))
            {
                parent = e.m_Bnk;
                idx = e.m_BnkIdx;
                return e.m_Atlas;
            }
        return nullptr;
    }
    for (int k = 0; k < static_cast<int>(m_TextureAtlasBnk.size()); ++k)
        for (const auto& a : m_TextureAtlasBnk[k]->m_TextureAtlasList)
            if (matches(a.get()))
            {
                parent = m_TextureAtlasBnk[k].get();
                idx = k;
                return a.get();
            }
    return nullptr;
}

// Searches a single bank, for when several banks hold an entry of the same name and the first
// match would be the wrong one.
CMotGfx::CTextureAtlas* CMotGfx::GetAtlasFromNameAndBnkIdx(std::string_view name, int bnkIdx) const
{
    if (bnkIdx < 0 || bnkIdx >= static_cast<int>(m_TextureAtlasBnk.size()))
        return nullptr;
    return m_TextureAtlasBnk[bnkIdx]->Find(name);
}

// With banks of 3 and 5 entries, entry 1 of the second bank gives 3 + 1 = 4, the index
// GetAtlasFromIndex takes. With bBnkReset it gives 1, which is meaningful only to a caller that
// knows the bank.
int CMotGfx::GetAtlasIndexFromName(std::string_view name, bool bBnkReset) const
{
    const int32_t h = libdef::MakeHash(name);
    int before = 0;
    for (const auto& bank : m_TextureAtlasBnk)
    {
        const auto& list = bank->m_TextureAtlasList;
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if ((list[i]->m_Hash == h || list[i]->m_Hash == 0) && list[i]->m_Name == name)
                return bBnkReset ? i : before + i;
        before += static_cast<int>(list.size());
    }
    return -1;
}

CMotGfx::CTextureAtlas* CMotGfx::GetAtlasFromIndex(int idx) const
{
    if (idx < 0)
        return nullptr;
    for (const auto& bank : m_TextureAtlasBnk)
    {
        const int n = static_cast<int>(bank->m_TextureAtlasList.size());
        if (idx < n)
            return bank->m_TextureAtlasList[idx].get();
        // Turns a puppet-wide index into one local to the next bank: with banks of 3 and 5, index
        // 4 becomes 1 in the second. Index 8 passes both and gives null.
        idx -= n;
    }
    return nullptr;
}

// GetAtlasFromIndex finds an entry for indices from 0 up to one less than this sum.
int CMotGfx::GetAtlasNum() const
{
    int n = 0;
    for (const auto& bank : m_TextureAtlasBnk)
        n += static_cast<int>(bank->m_TextureAtlasList.size());
    return n;
}
