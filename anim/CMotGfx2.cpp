/*
 * Gives each puppet its own runtime state on top of a shared, read-only layout, and offers lookups
 * and setters on that state. Awake runs Setup, which copies what can change per puppet, builds the
 * hash tables and registers with the manager; Update then drives animation and matrices, and
 * OnDestroy unregisters. A node is known by its index, which means the same node in the layout,
 * the node list, the filters, the overriders and the update callbacks. The overrider and update
 * callback lists stay empty until their Alloc method runs after Setup, and until then their
 * setters do nothing.
 */
#include "anim/CMotGfx2.h"

#include "anim/CMotGfxManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

std::array<glm::vec3, 4> CMotGfx2::sMotGfxNode::ms_tmpPoint{};
// The 1.0f fills just the diagonal, so both matrices start as the identity; being static, they are
// shared by all puppets.
glm::mat4 CMotGfx2::ms_CalcBaseMtx{1.0f};
glm::mat4 CMotGfx2::ms_Mtx2Dto3D{1.0f};

namespace
{
// Counts UTF-16 code units, not bytes or characters: an accented letter of two UTF-8 bytes counts
// 1, while an emoji outside the basic plane counts 2.
int Utf16Length(const std::string& s)
{
    return static_cast<int>(engine::Utf8ToUtf16(s).size());
}
} // namespace

// A null anim is fine: Setup then takes the layout data as the animation source too.
CMotGfx2::CMotGfx2(std::shared_ptr<const CMotGfxData> data, std::shared_ptr<const CMotGfxData> anim)
    : CMotGfxCore(9, false), m_Data(std::move(data)), m_AnimData(std::move(anim))
{}

CMotGfx2::~CMotGfx2() = default;

// Copies settings only. Node states, filters, overriders and callbacks are not carried over; the
// copy builds fresh nodes in its own Setup.
std::unique_ptr<engine::Component> CMotGfx2::Clone() const
{
    // Setup replaces a missing anim with the layout itself, so an equal pair is passed on as null
    // and the copy falls back in the same way.
    auto c = std::make_unique<CMotGfx2>(m_Data, m_AnimData == m_Data ? nullptr : m_AnimData);
    c->m_bAutoSetup = m_bAutoSetup;
    c->m_bMeshRenderAutoAlloc = m_bMeshRenderAutoAlloc;
    c->m_bUpdate = m_bUpdate;
    c->m_bDraw = m_bDraw;
    c->m_bCallbackDraw = m_bCallbackDraw;
    c->m_bUsedBuildboardMtx = m_bUsedBuildboardMtx;
    c->m_ShaderType = m_ShaderType;
    c->m_ManagerPrw = m_ManagerPrw;
    return c;
}

void CMotGfx2::Awake()
{
    // Setup returns at once while this flag is set, so it has to be cleared first.
    m_bSetup = false;
    if (m_bAutoSetup)
        Setup();
    // Without its own meshes the puppet is drawn only through another puppet.
    if (!m_bMeshRenderAutoAlloc)
        SetEnabled(false);
}

void CMotGfx2::Update()
{
    // Before Setup there are no nodes to pose. Clearing m_bUpdate stops both steps while the
    // component itself stays enabled.
    if (m_bSetup && m_bUpdate)
    {
        UpdateAnimation();
        UpdateMtx();
    }
}

void CMotGfx2::OnDestroy()
{
    // Setup handed the manager a raw pointer to this puppet, so it must be taken out before the
    // object goes away.
    if (CMotGfxManager::GetInstance())
        CMotGfxManager::Remove(this);
}

// Text and colour are copied so that this puppet can change them without touching the shared
// layout. The stored index leads back to the fields that are not copied, such as the flags.
void CMotGfx2::sFontNodeOption::Setup(CMotGfx2& mg, int dataIdx)
{
    const CMotGfxData::sFontNodeOption& o = mg.m_Data->m_FontNodeOption[dataIdx];
    m_DataIndex = dataIdx;
    m_String = o.m_String;
    m_Color = o.m_Color;
    MakeFontIndexList(mg, *this);
}

void CMotGfx2::sASCIINodeOption::Setup(CMotGfx2& mg, int dataIdx)
{
    const CMotGfxData::sASCIINodeOption& o = mg.m_Data->m_ASCIINodeOption[dataIdx];
    m_DataIndex = dataIdx;
    m_String = o.m_String;
    m_Color = o.m_Color;
    // A base name of num and a start code of 0 give num_0.
    m_BaseNameStartCode = o.m_BaseName + "_" + o.m_StartCode;
    MakeAtlasIndexList(mg, *this);
}

void CMotGfx2::SetNodeAnimIdFilter(int idx, int32_t filter)
{
    // Writing the value already held returns early, so m_DriveVersion does not move without a real
    // change.
    if (idx < 0 || idx >= static_cast<int>(m_NodeFilter.size()) || m_NodeFilter[idx] == filter)
        return;
    m_NodeFilter[idx] = filter;
    ++m_DriveVersion; // the entries' node lists
}

// Runs once, until Awake clears m_bSetup. With no layout it builds no nodes but still registers
// and counts as set up.
void CMotGfx2::Setup()
{
    if (m_bSetup)
        return;
    ++m_DriveVersion; // fresh nodes
    m_bPosed = false;
    if (!m_AnimData)
        m_AnimData = m_Data;
    m_MeshDrawOffset = glm::vec3(0.0f);
    if (m_Data)
    {
        const CMotGfxData& data = *m_Data;
        const int nodeCount = static_cast<int>(data.m_NodeArray.size());
        m_NodeFilter.assign(nodeCount, 1);
        // The loops below write by index and do not grow these lists, so they need their full size
        // first. Using assign also drops the state of an earlier Setup.
        m_NodeList.assign(nodeCount, sMotGfxNode());
        m_FontNodeOptionList.assign(data.m_FontNodeOption.size(), sFontNodeOption());
        m_ASCIINodeOptionList.assign(data.m_ASCIINodeOption.size(), sASCIINodeOption());
        m_NodeHashList.assign(NODEHASH_NUM, {});
        m_TextureAtlasHashList.assign(ATLASHASH_NUM, {});
        for (int k = 0; k < static_cast<int>(data.m_TextureAtlasBnk.size()); ++k)
        {
            const auto& regions = data.m_TextureAtlasBnk[k].m_TextureAtlasArray;
            for (int l = 0; l < static_cast<int>(regions.size()); ++l)
            {
                // The stored hash is never negative; a bad one still must not pick a bucket outside the table.
                const uint32_t h = static_cast<uint32_t>(regions[l].m_Hash);
                m_TextureAtlasHashList[h % ATLASHASH_NUM].push_back({k, l});
            }
        }
        // Both counters hand out runtime slots in node order, not in the layout's option order. If
        // the first FONT node matches the layout's third option, its m_OpParamIndex is 0 and that
        // slot's m_DataIndex is 2.
        int f = 0;
        int a = 0;
        m_bAlphaInheritance = false;
        m_bParentsFirst = true;
        for (int i = 0; i < nodeCount; ++i)
        {
            const CMotGfxData::sNode& src = data.m_NodeArray[i];
            sMotGfxNode& node = m_NodeList[i];
            if (src.m_Type == static_cast<int32_t>(eNODETYPE::FONT))
            {
                // Options are tied to nodes by name and the first match wins. A node without a
                // match takes no slot.
                for (int d = 0; d < static_cast<int>(data.m_FontNodeOption.size()); ++d)
                    if (data.m_FontNodeOption[d].m_NodeName == src.m_Name)
                    {
                        node.m_OpParamIndex = f;
                        m_FontNodeOptionList[f] = sFontNodeOption();
                        m_FontNodeOptionList[f].Setup(*this, d);
                        ++f;
                        break;
                    }
            }
            else if (src.m_Type == static_cast<int32_t>(eNODETYPE::ASCII))
            {
                for (int d = 0; d < static_cast<int>(data.m_ASCIINodeOption.size()); ++d)
                    if (data.m_ASCIINodeOption[d].m_NodeName == src.m_Name)
                    {
                        node.m_OpParamIndex = a;
                        m_ASCIINodeOptionList[a] = sASCIINodeOption();
                        m_ASCIINodeOptionList[a].Setup(*this, d);
                        ++a;
                        break;
                    }
            }
            node.m_Type = src.m_Type;
            node.m_Param = src.m_Param;
            node.m_bVisibility = true;
            node.m_bDirty = true;
            node.m_bVaild = true;
            node.m_LocalMtx = glm::mat4(1.0f);
            node.m_WorldMtx = glm::mat4(1.0f);
            // Indices enter a bucket in ascending order, so among nodes of the same name and hash
            // the lookup returns the lowest, as the plain scan does.
            m_NodeHashList[static_cast<uint32_t>(src.m_Hash) % NODEHASH_NUM].push_back(i);
            if (src.m_Param.m_Flag & ALPHAINHERITANCE)
                m_bAlphaInheritance = true;
            // Node 2 with parent 5 clears the flag, because one forward pass would meet the child
            // before its parent. A negative parent index passes.
            if (src.m_ParentIdx >= i)
                m_bParentsFirst = false;
        }
        m_AnimationEntry.push_back(CAnimationEntry());
    }
    if (m_bMeshRenderAutoAlloc)
        MeshRenderAlloc(0, 0);
    CMotGfxManager::Add(this);
    m_bSetup = true;
}

// A plain quad adds 4 and 6, its corners and the indices of its two triangles, so the totals are
// vertices and indices despite the parameter names.
void CMotGfx2::CalcPrimCount(int& primCnt, int& triCnt)
{
    primCnt = 0;
    triCnt = 0;
    // Both totals stay zero here; the loop reads the layout at each runtime index, so the layout
    // must be at least as long.
    if (!m_Data || m_Data->m_NodeArray.size() < m_NodeList.size())
        return;
    CMotGfxManager::SyncThreads("CalcPrimCount");
    const bool vertexAnim = IsVertexAnimation();
    for (int i = 0; i < static_cast<int>(m_NodeList.size()); ++i)
    {
        const sMotGfxNode& node = m_NodeList[i];
        const CMotGfxData::sNode& src = m_Data->m_NodeArray[i];
        // The puppet's own type is used, so a node changed through SetNodeType is counted as what
        // it is now.
        const eNODETYPE type = static_cast<eNODETYPE>(node.m_Type);
        if (type == eNODETYPE::PRIM)
        {
            // With vertex animation each grid cell has six vertices of its own and shares none: a
            // 2 by 3 grid adds 36 to both totals.
            const int n = vertexAnim ? 6 * src.m_DivW * src.m_DivH : 0;
            primCnt += vertexAnim ? n : 4;
            triCnt += vertexAnim ? n : 6;
        }
        else if (type == eNODETYPE::FONT && node.m_OpParamIndex < static_cast<int>(m_FontNodeOptionList.size()))
        {
            const sFontNodeOption& rt = m_FontNodeOptionList[node.m_OpParamIndex];
            // The capacity of the shared option: a 0 there becomes the text's length for every puppet.
            const int n = m_Data->WriteTextCapacity(false, rt.m_DataIndex, Utf16Length(rt.m_String));
            CountTextPrims(n, m_Data->m_FontNodeOption[rt.m_DataIndex].m_Flag & sFontNodeOption::SHADOW, primCnt,
                           triCnt);
        }
        else if (type == eNODETYPE::ASCII && node.m_OpParamIndex < static_cast<int>(m_ASCIINodeOptionList.size()))
        {
            const sASCIINodeOption& rt = m_ASCIINodeOptionList[node.m_OpParamIndex];
            const int n = m_Data->WriteTextCapacity(true, rt.m_DataIndex, Utf16Length(rt.m_String));
            CountTextPrims(n, m_Data->m_ASCIINodeOption[rt.m_DataIndex].m_Flag & sASCIINodeOption::SHADOW, primCnt,
                           triCnt);
        }
        else
        {
            primCnt += 4;
            triCnt += 6;
        }
    }
}

// A nonzero hash searches one bucket, and zero scans all nodes by name. There is no fallback: a
// hash that does not belong to the name gives -1 even if such a node exists.
int CMotGfx2::GetNodeIndexFromName(std::string_view name, int32_t hash) const
{
    if (name.empty() || !m_Data)
        return -1;
    const auto& nodes = m_Data->m_NodeArray;
    const int count = static_cast<int>(std::min(nodes.size(), m_NodeList.size()));
    if (hash != 0)
    {
        if (m_NodeHashList.empty())
            return -1;
        // Different hashes can share a bucket, so the full hash and then the name are compared.
        for (int32_t i : m_NodeHashList[static_cast<uint32_t>(hash) % NODEHASH_NUM])
            if (i < count && nodes[i].m_Hash == hash && nodes[i].m_Name == name)
                return i;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (nodes[i].m_Name == name)
            return i;
    return -1;
}

// Returns a copy, so changing it does not affect the puppet. An unknown name gives a default node,
// not an error.
CMotGfx2::sMotGfxNode CMotGfx2::GetNodeFromName(std::string_view name) const
{
    if (m_Data)
        for (size_t i = 0; i < m_NodeList.size() && i < m_Data->m_NodeArray.size(); ++i)
            if (m_Data->m_NodeArray[i].m_Name == name)
                return m_NodeList[i];
    return sMotGfxNode();
}

CMotGfx2::sMotGfxNode CMotGfx2::GetNodeFromIndex(int idx) const
{
    if (idx < 0 || idx >= GetNodeNum())
        return sMotGfxNode();
    return m_NodeList[idx];
}

// With bChild the value overwrites the flags of the whole subtree, whatever they were. Each
// visited node scans the full list: a subtree of 10 nodes in a layout of 100 costs about 1000
// checks.
void CMotGfx2::SetNodeVisibility(int nodeIdx, bool bVisibility, bool bChild)
{
    if (nodeIdx < 0 || nodeIdx >= GetNodeNum())
        return;
    m_NodeList[nodeIdx].m_bVisibility = bVisibility;
    if (!bChild || !m_Data)
        return;
    // Depth first through the layout's parent links (which the loader keeps free of cycles).
    for (int j = 0; j < GetNodeNum() && j < static_cast<int>(m_Data->m_NodeArray.size()); ++j)
        if (j != nodeIdx && m_Data->m_NodeArray[j].m_ParentIdx == nodeIdx)
            SetNodeVisibility(j, bVisibility, true);
}

void CMotGfx2::SetNodeVisibilityFromName(std::string_view name, bool bVisibility, bool bChild)
{
    const int idx = GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
    if (idx >= 0)
        SetNodeVisibility(idx, bVisibility, bChild);
}

void CMotGfx2::SetNodeVisibilityFromIdx(int idx, bool bVisibility)
{
    if (idx >= 0 && idx < GetNodeNum())
        m_NodeList[idx].m_bVisibility = bVisibility;
}

// Reports the node's own flag only; a hidden parent is not considered.
bool CMotGfx2::IsNodeVisibility(int idx) const
{
    return idx >= 0 && idx < GetNodeNum() && m_NodeList[idx].m_bVisibility;
}

bool CMotGfx2::IsNodeVisibilityFromName(std::string_view name) const
{
    const int idx = GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
    // The lookup never returns an index beyond m_NodeList, so only -1 has to be ruled out.
    return idx >= 0 && m_NodeList[idx].m_bVisibility;
}

// An unknown name yields the flag of a default node, whereas IsNodeVisibilityFromName answers
// false.
bool CMotGfx2::GetNodeVisibilityFromName(std::string_view name) const
{
    return GetNodeFromName(name).m_bVisibility;
}

// Needs the node list from Setup for its size. A repeated call keeps the existing bindings.
void CMotGfx2::NodeOverriderAlloc()
{
    if (m_NodeOverrider.empty())
        m_NodeOverrider.assign(m_NodeList.size(), CMotGfxNodeOverrider());
}

// Searches from mg through puppets bound to callback nodes and returns true if it reaches this
// one. If A draws B and B draws C, binding A to a node of C is refused.
bool CMotGfx2::RefuseCallbackLoop(int idx, const CMotGfx2* mg) const
{
    const bool bLoop = CallbackBindingReaches<CMotGfx2>(mg, this, [](const CMotGfx2& p, auto push) {
        for (size_t i = 0; i < p.m_NodeOverrider.size() && i < p.m_NodeList.size(); ++i)
            if (p.m_NodeList[i].m_Type == static_cast<int32_t>(eNODETYPE::CALLBACK))
                push(p.m_NodeOverrider[i].m_MotGfx.Get());
    });
    if (bLoop)
        engine::Log::Warning("puppet: node " + std::to_string(idx) +
                             " is not bound: the puppet given draws this one through its callback nodes, a loop");
    return bLoop;
}

// Only CALLBACK nodes get the loop test. A refused call leaves the earlier binding and atlas name
// in place.
void CMotGfx2::SetNodeOverrider(int idx, CMotGfx2* mg, const std::string& atlasName)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeOverrider.size()) ||
        (idx < GetNodeNum() && m_NodeList[idx].m_Type == static_cast<int32_t>(eNODETYPE::CALLBACK) &&
         RefuseCallbackLoop(idx, mg)))
        return;
    m_NodeOverrider[idx].m_MotGfx = mg;
    m_NodeOverrider[idx].m_AtlasName = atlasName;
}

void CMotGfx2::ClearNodeOverrider(int idx)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeOverrider.size()))
        return;
    m_NodeOverrider[idx].m_MotGfx.Reset();
    m_NodeOverrider[idx].m_AtlasName.clear();
}

// An empty result means either an index out of range or a node with no atlas name.
std::string CMotGfx2::GetNodeOverriderAtlas(int idx) const
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeOverrider.size()))
        return {};
    return m_NodeOverrider[idx].m_AtlasName;
}

void CMotGfx2::NodeUpdateCallbackAlloc()
{
    if (m_NodeUpdateCallback.empty())
        m_NodeUpdateCallback.assign(m_NodeList.size(), nullptr);
}

void CMotGfx2::SetNodeUpdateCallback(int idx, DelegateNodeUpdateCallback func)
{
    if (idx < 0 || idx >= static_cast<int>(m_NodeUpdateCallback.size()))
        return;
    m_NodeUpdateCallback[idx] = std::move(func);
}

void CMotGfx2::SetNodeCallback(int idx, CMotGfx2* mg, int flag)
{
    // The loop test is passed as a function, so BindCallbackNode decides whether to run it.
    BindCallbackNode(*this, idx, mg, flag, [&] { return RefuseCallbackLoop(idx, mg); });
}

// Changes this puppet's node only; the shared layout keeps its type.
void CMotGfx2::SetNodeType(int idx, eNODETYPE type)
{
    m_NodeList[idx].m_Type = static_cast<int32_t>(type);
}

void CMotGfx2::NodeUserDrawCallbackAlloc()
{
    AllocUserDrawCallbacks(m_NodeUserDrawCallback);
}

void CMotGfx2::SetNodeUserDrawCallback(int idx, DelegateUserDrawCallback func, int param)
{
    SetUserDrawCallback(m_NodeUserDrawCallback, idx, std::move(func), param);
}

void CMotGfx2::SetupGIndSetting(bool bEnable)
{
    // Switched off whatever bEnable says, so Update poses nothing even on an enabled puppet, and
    // Clone passes the setting on.
    m_bUpdate = false;
    SetEnabled(bEnable);
}
