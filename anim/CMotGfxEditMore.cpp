// Editing operations of the editable puppet: option records, cloning, the tool's tree rows,
// scaling, atlas banks, vertex keyframes, the set-all family and the runtime asset conversion.
#include "anim/CMotGfx.h"
#include "anim/CMotGfxData.h"
#include "core/libdef.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <unordered_set>

namespace
{
using CMotGfxNode = CMotGfx::CMotGfxNode;

// Gives the first record of that name, or the list's end, which callers must test for before using
// it.
template <class List>
auto FindNamed(List& list, const std::string& name)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->m_NodeName == name; });
}

// The parent of a node by name; the walk is bounded by the caller so bad data cannot hang it.
const CMotGfxNode* ParentOf(const CMotGfx& mg, const CMotGfxNode* node)
{
    // An empty parent name marks a root and is answered here without a lookup.
    return node->m_ParentName.empty() ? nullptr : mg.GetNodeFromName(node->m_ParentName);
}

// The tree row of a node, -1 when it is not shown.
int RowOf(const CMotGfx& mg, const CMotGfxNode* node)
{
    // Rows count only the shown nodes, in list order: with A, B and C where B is hidden, C is on
    // row 1.
    int row = 0;
    for (const auto& n : mg.m_NodeList)
    {
        if (!mg.IsParentEditrTreeVisible(n.get()))
            continue;
        if (n.get() == node)
            return row;
        ++row;
    }
    return -1;
}

// Every keyframe of the headers whose node exists in mg and, when nodeName is given, has that name.
template <class Fn>
void ForMatchingHeaders(const CMotGfx::CAnimationBnk& bnk, std::string_view nodeName, const CMotGfx& mg, Fn fn)
{
    // An empty nodeName selects all headers. The bank is const, yet fn may change the header,
    // because constness does not pass through the owning pointers.
    for (const auto& h : bnk.m_NodeKeyframeHeaderList)
    {
        if (!nodeName.empty() && h->m_NodeName != nodeName)
            continue;
        if (const CMotGfxNode* node = mg.GetNodeFromName(h->m_NodeName))
            fn(*h, *node);
    }
}

template <class Fn>
void ForTargetKeys(const CMotGfx::CAnimationBnk& bnk, const CMotGfx& mg, const CMotGfxNode* tgtNode, Fn fn)
{
    // Without a target nothing may be touched; a header of a missing node also looks up as null
    // and would otherwise match.
    if (!tgtNode)
        return;
    // The header's name is resolved and compared by address, so of several nodes with one name
    // only the one the lookup returns gets its keys changed.
    for (const auto& h : bnk.m_NodeKeyframeHeaderList)
        if (mg.GetNodeFromName(h->m_NodeName) == tgtNode)
            for (const auto& k : h->m_Keyframe)
                fn(k->m_Param);
}
} // namespace

// Brings the option records in line with the node's current type: a record of the right kind is
// kept with its contents, one of another kind is removed, and a new default record is added if
// needed. Calling it again changes nothing more.
void CMotGfx::AddNodeOptionParam(const CMotGfxNode* node)
{
    if (!node)
        return;
    // A record of another kind is dropped (the option index may point at it: the next set-up rebuilds it).
    auto visit = [&](auto& list, eNODETYPE kind) {
        auto it = FindNamed(list, node->m_Name);
        if (it == list.end())
            return false;
        if (node->m_Type == kind)
            return true;
        // The index holds base class pointers, hence the casts. It has to be cleared before the
        // erase frees the record it points at.
        std::replace(m_NodeOptionList.begin(), m_NodeOptionList.end(), static_cast<CNodeOption*>(it->get()),
                     static_cast<CNodeOption*>(nullptr));
        list.erase(it);
        return false;
    };
    // The chain stops at the first list holding a record of the right kind; the lists after it are
    // then not looked at.
    if (visit(m_RectNodeOptionList, eNODETYPE::RECT) || visit(m_FontNodeOptionList, eNODETYPE::FONT) ||
        visit(m_ASCIINodeOptionList, eNODETYPE::ASCII))
        return;
    // The record type is read from the list's owning pointer, so one lambda serves all three
    // lists.
    auto add = [&](auto& list) {
        using Option = typename std::decay_t<decltype(list)>::value_type::element_type;
        auto o = std::make_unique<Option>();
        o->m_NodeName = node->m_Name;
        list.push_back(std::move(o));
    };
    switch (node->m_Type)
    {
    case eNODETYPE::RECT: add(m_RectNodeOptionList); break;
    case eNODETYPE::FONT: add(m_FontNodeOptionList); break;
    case eNODETYPE::ASCII: add(m_ASCIINodeOptionList); break;
    // Other types carry no option record, so a node changed to PRIM just loses its old one.
    default: break;
    }
}

// Copies a node into dstMg, which may be this puppet or another, and returns a pointer dstMg owns.
// The parent name and the keyframes are not copied, so the clone starts as a root with the
// source's local position.
CMotGfx::CMotGfxNode* CMotGfx::CloneNode(CMotGfx& dstMg, const CMotGfxNode* srcNode)
{
    if (!srcNode)
        return nullptr;
    auto made = std::make_unique<CMotGfxNode>();
    CMotGfxNode* node = made.get();
    // The count before the push is also the clone's position in the list. It goes into the name on
    // a clash: "arm" cloned into a puppet of five nodes that already has an "arm" becomes
    // "armClone5".
    const int idx = dstMg.GetNodeNum();
    node->m_Name =
        dstMg.GetNodeFromName(srcNode->m_Name) ? srcNode->m_Name + "Clone" + std::to_string(idx) : srcNode->m_Name;
    node->m_Type = srcNode->m_Type;
    node->m_Pivot = srcNode->m_Pivot;
    node->m_DivW = srcNode->m_DivW;
    node->m_DivH = srcNode->m_DivH;
    node->m_AnimIdFilter = srcNode->m_AnimIdFilter;
    node->m_AtlasName = srcNode->m_AtlasName;
    node->m_Param.CopyParam(srcNode->m_Param);
    node->m_NodeIdx = idx;
    dstMg.m_NodeList.push_back(std::move(made));

    // The clone must already have its name and type here, as both decide which record is made.
    dstMg.AddNodeOptionParam(node);
    const CNodeOption* from = GetNodeOptionParam(srcNode);
    CNodeOption* to = dstMg.GetNodeOptionParam(node);
    // Either side can lack a record, as a PRIM node does, and then there is nothing to copy.
    if (from && to && from != to)
    {
        // The casts rely on both records being of the node's type. Fields are copied one by one
        // because assigning the whole record would also overwrite m_NodeName and tie the new
        // record to the source node.
        switch (node->m_Type)
        {
        case eNODETYPE::RECT:
            static_cast<CRectNodeOption*>(to)->m_Rect = static_cast<const CRectNodeOption*>(from)->m_Rect;
            break;
        case eNODETYPE::FONT:
        {
            const auto& s = *static_cast<const CFontNodeOption*>(from);
            auto& d = *static_cast<CFontNodeOption*>(to);
            d.m_Flag = s.m_Flag;
            d.m_FontId = s.m_FontId;
            d.m_BuffNum = s.m_BuffNum;
            d.m_String = s.m_String;
            d.m_Color = s.m_Color;
            d.m_XOffset = s.m_XOffset;
            d.m_YOffset = s.m_YOffset;
            d.m_ShadowOffsetX = s.m_ShadowOffsetX;
            d.m_ShadowOffsetY = s.m_ShadowOffsetY;
            d.m_ShadowColor = s.m_ShadowColor;
            break;
        }
        case eNODETYPE::ASCII:
        {
            const auto& s = *static_cast<const CASCIINodeOption*>(from);
            auto& d = *static_cast<CASCIINodeOption*>(to);
            d.m_Flag = s.m_Flag;
            d.m_BuffNum = s.m_BuffNum;
            d.m_StartCode = s.m_StartCode;
            d.m_BaseName = s.m_BaseName;
            d.m_String = s.m_String;
            d.m_Color = s.m_Color;
            d.m_OffsetX = s.m_OffsetX;
            d.m_OffsetY = s.m_OffsetY;
            d.m_ShadowOffsetX = s.m_ShadowOffsetX;
            d.m_ShadowOffsetY = s.m_ShadowOffsetY;
            d.m_ShadowColor = s.m_ShadowColor;
            d.m_ZeroPaddingColor = s.m_ZeroPaddingColor;
            break;
        }
        default: break;
        }
    }
    m_CurrentIdx = idx;
    return node;
}

// A node is shown when none of its ancestors is collapsed. Its own m_bEditTreeVisible is not
// asked, so a collapsed node keeps its row and only its descendants vanish.
bool CMotGfx::IsParentEditrTreeVisible(const CMotGfxNode* node) const
{
    if (!node)
        return false;
    const CMotGfxNode* p = ParentOf(*this, node);
    // The step limit ends the walk even when the parent names form a loop.
    for (int steps = 0; p && steps < GetNodeNum(); ++steps)
    {
        if (!p->m_bEditTreeVisible)
            return false;
        p = ParentOf(*this, p);
    }
    return true;
}

// idx is a tree row, not a position in m_NodeList. With A collapsed, its child B and then a root
// C, row 1 is C.
CMotGfx::CMotGfxNode* CMotGfx::GetTreeVisibleNodeFromIndex(int idx) const
{
    if (idx < 0 || idx >= GetNodeNum())
        return nullptr;
    int row = 0;
    // The row is only counted up for shown nodes, since the right side of && is skipped for hidden
    // ones.
    for (const auto& n : m_NodeList)
        if (IsParentEditrTreeVisible(n.get()) && row++ == idx)
            return n.get();
    return nullptr;
}

// The reverse of GetTreeVisibleNodeFromIndex: gives the row of a name, or -1 when no shown node
// has it.
int CMotGfx::GetTreeVisibleNodeIndexFromName(std::string_view name) const
{
    int row = 0;
    for (const auto& n : m_NodeList)
    {
        if (!IsParentEditrTreeVisible(n.get()))
            continue;
        if (n->m_Name == name)
            return row;
        ++row;
    }
    return -1;
}

// Finds the row that stands in for a hidden node: the ancestor that is collapsed but still shown
// itself. If C lies under B and B under A, both collapsed, B is passed over because A hides it,
// and A's row is returned.
int CMotGfx::GetFristParentEditorTreeVisibleEnableIdx(const CMotGfxNode* node) const
{
    if (!node)
        return 0;
    const CMotGfxNode* p = ParentOf(*this, node);
    for (int steps = 0; p && steps < GetNodeNum(); ++steps)
    {
        if (!p->m_bEditTreeVisible && IsParentEditrTreeVisible(p))
            return RowOf(*this, p);
        p = ParentOf(*this, p);
    }
    // Zero also is the first row, so callers cannot tell "no collapsed ancestor" from a hit on
    // that row.
    return 0;
}

// Changes the drawn size of the regions only; their texture coordinates stay, so the same part of
// the picture is shown larger or smaller.
void CMotGfx::ScaleAtlasSize(float scale)
{
    for (const auto& bnk : m_TextureAtlasBnk)
        for (const auto& atlas : bnk->m_TextureAtlasList)
            atlas->m_Size *= scale;
}

// Takes separate factors: prmScale for region sizes, scalex and scaley for texture coordinates,
// scale for pivots, positions and keyframe points. All values are multiplied in place, so two
// calls with 2 make a factor of 4.
void CMotGfx::ScaleAll(float scale, float scalex, float scaley, float prmScale)
{
    for (const auto& bnk : m_TextureAtlasBnk)
        for (const auto& atlas : bnk->m_TextureAtlasList)
        {
            atlas->m_Size *= prmScale;
            // With scalex at 0.5 a corner at u 0.8 moves to 0.4, as fits a texture made twice as
            // wide with the picture kept at its left.
            for (glm::vec2& uv : atlas->m_UV)
                uv = glm::vec2(uv.x * scalex, uv.y * scaley);
        }
    for (const auto& node : m_NodeList)
    {
        node->m_Pivot *= scale;
        node->m_Param.m_Pos *= scale;
    }
    // Keyframes hold positions of their own, so they need the same factor as the nodes; otherwise
    // an animated pose would keep the old spacing.
    for (const auto& bnk : m_AnimationBnk)
        for (const auto& h : bnk->m_NodeKeyframeHeaderList)
            for (const auto& k : h->m_Keyframe)
            {
                k->m_Param.m_Pos *= scale;
                if (k->m_Param.m_VertexParam)
                    for (CVertexKeyframeParam& v : *k->m_Param.m_VertexParam)
                        v.m_Pos *= scale;
            }
}

// Replaces whatever dst held with a new bank. The regions are cloned, while the texture member is
// simply assigned. src must not be the bank dst owns, since that one is freed before src is read.
void CMotGfx::CopyAtlasBnk(const CTextureAtlasBnk& src, std::unique_ptr<CTextureAtlasBnk>& dst)
{
    dst = std::make_unique<CTextureAtlasBnk>();
    dst->m_Texture = src.m_Texture;
    dst->m_TextureName = src.m_TextureName;
    for (const auto& atlas : src.m_TextureAtlasList)
        dst->m_TextureAtlasList.push_back(atlas->Clone());
}

// Fits the point lists of the matching headers to the vertex count of their nodes. With newCreate
// false, only keys that already have a list are changed.
void CMotGfx::CAnimationBnk::AddVertexKeyframe(std::string_view nodeName, const CMotGfx& mg, bool newCreate)
{
    ForMatchingHeaders(*this, nodeName, mg, [&](CNodeKeyframeHeader& h, const CMotGfxNode& node) {
        // A negative count is raised to zero first; cast directly it would turn into a huge size.
        const size_t want = static_cast<size_t>(std::max(node.CalcVertexNum(), 0));
        for (const auto& k : h.m_Keyframe)
        {
            auto& list = k->m_Param.m_VertexParam;
            if (!list)
            {
                if (!newCreate)
                    continue;
                list.emplace();
            }
            // A short list grows by default points at its end. A longer one drops entries from the
            // front: nine points with six wanted lose the first three. At equal size the erased
            // range is empty.
            if (list->size() < want)
                list->resize(want);
            else
                list->erase(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(list->size() - want));
        }
    });
}

// Removes the list itself instead of emptying it, so the keys count as having no points, and
// AddVertexKeyframe only gives them a list again when newCreate is set.
void CMotGfx::CAnimationBnk::DelVertexKeyframe(std::string_view nodeName, const CMotGfx& mg)
{
    ForMatchingHeaders(*this, nodeName, mg, [&](CNodeKeyframeHeader& h, const CMotGfxNode&) {
        for (const auto& k : h.m_Keyframe)
            k->m_Param.m_VertexParam.reset();
    });
}

// Copies one property from the key before the given time onto the first key at or after it. The
// call ends with the first header where that works, so an empty nodeName does not mean all headers
// are changed.
void CMotGfx::CAnimationBnk::CopyPrevKeyframe(std::string_view nodeName, const CMotGfx& mg, float time, eCOPYTYPE type)
{
    for (const auto& h : m_NodeKeyframeHeaderList)
    {
        if ((!nodeName.empty() && h->m_NodeName != nodeName) || !mg.GetNodeFromName(h->m_NodeName))
            continue;
        const auto& keys = h->m_Keyframe;
        // With keys at 0, 10 and 20, time 10 picks key 10 with key 0 as its source, and time 12
        // picks key 20 with key 10.
        auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k->m_Time >= time; });
        // All keys lie before the time, so this header has no target and the next one is tried.
        if (it == keys.end())
            continue;
        // The first key has no predecessor to copy from, and this ends the whole call, not just
        // this header.
        if (it == keys.begin())
            return;
        const CNodeParam& src = (*(it - 1))->m_Param;
        switch (type)
        {
        case POS: (*it)->m_Param.m_Pos = src.m_Pos; return;
        case ROT: (*it)->m_Param.m_Rot = src.m_Rot; return;
        case SCALE: (*it)->m_Param.m_Scale = src.m_Scale; return;
        // The target may lie further on: the first key from here that has points gets them, but
        // the source stays the key before the given time.
        case VTX:
            for (; it != keys.end(); ++it)
            {
                auto& dst = (*it)->m_Param.m_VertexParam;
                if (!dst)
                    continue;
                // A source without points copies nothing rather than reading past its list.
                if (src.m_VertexParam)
                    for (size_t i = 0; i < dst->size() && i < src.m_VertexParam->size(); ++i)
                        (*dst)[i].m_Pos = (*src.m_VertexParam)[i].m_Pos;
                return;
            }
            break; // no later keyframe has points: try the next header
        default: return;
        }
    }
}

// Removes repeated digit option records from mg, keeping the first of each name, and then logs
// this bank's headers whose node is missing. Those headers are only reported, not deleted.
void CMotGfx::CAnimationBnk::CleanupNode(CMotGfx& mg)
{
    auto& list = mg.m_ASCIINodeOptionList;
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < list.size();)
    {
        // The insert fails for a name seen before. The index moves on only when a record is kept,
        // because an erase brings the next record to the same place: for a, b, a the third entry
        // goes.
        if (seen.insert(list[i]->m_NodeName).second)
        {
            ++i;
            continue;
        }
        engine::Log::Warning(list[i]->m_NodeName);
        // The option index must let go of the record before the erase frees it.
        std::replace(mg.m_NodeOptionList.begin(), mg.m_NodeOptionList.end(), static_cast<CNodeOption*>(list[i].get()),
                     static_cast<CNodeOption*>(nullptr));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const auto& h : m_NodeKeyframeHeaderList)
        if (!mg.GetNodeFromName(h->m_NodeName))
            engine::Log::Warning(h->m_NodeName + " Not Found");
}

// Gives all keys of the node in this bank the same atlas name, which is stored without checking
// that such a region exists.
void CMotGfx::CAnimationBnk::SetTextureAtlasAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, std::string_view name)
{
    ForTargetKeys(*this, mg, tgtNode, [&](CNodeParam& p) { p.m_AtlasName = std::string(name); });
}

// Every key gets the same position, so the keys no longer differ in it. The node's own m_Param is
// left alone, as in the other set-all methods.
void CMotGfx::CAnimationBnk::SetPosAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, const glm::vec3& pos)
{
    ForTargetKeys(*this, mg, tgtNode, [&](CNodeParam& p) { p.m_Pos = pos; });
}

// The rotation replaces the old one in each key; it is not added to it.
void CMotGfx::CAnimationBnk::SetRotAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, const glm::vec3& rot)
{
    ForTargetKeys(*this, mg, tgtNode, [&](CNodeParam& p) { p.m_Rot = rot; });
}

// Unlike DefaultPrw, which reads the value from each node, this takes the caller's value and
// touches one node only.
void CMotGfx::CAnimationBnk::SetPrwAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, int prw)
{
    ForTargetKeys(*this, mg, tgtNode, [&](CNodeParam& p) { p.m_Prw = prw; });
}

// The whole flag word is replaced, so bits the caller leaves out, blend bits included, are
// cleared.
void CMotGfx::CAnimationBnk::SetFlagAll(const CMotGfx& mg, const CMotGfxNode* tgtNode, int32_t flag)
{
    ForTargetKeys(*this, mg, tgtNode, [&](CNodeParam& p) { p.m_Flag = flag; });
}

// Builds a separate runtime asset and leaves the puppet unchanged. The result is null only when
// parent links make a cycle, and error is written only then.
std::shared_ptr<CMotGfxData> CMotGfx::ConvertToData(std::string_view assetName, std::string* error) const
{
    auto data = std::make_shared<CMotGfxData>();
    data->m_Name = std::string(assetName);
    const int count = GetNodeNum();
    for (int i = 0; i < count; ++i)
    {
        const CMotGfxNode& src = *m_NodeList[i];
        CMotGfxData::sNode node;
        node.m_Type = static_cast<int32_t>(src.m_Type);
        node.m_Name = src.m_Name;
        node.m_Param.Copy(src.m_Param);
        node.m_Pivot = src.m_Pivot;
        node.m_ParentName = src.m_ParentName;
        node.m_DivW = src.m_DivW;
        node.m_DivH = src.m_DivH;
        node.m_Hash = lib::libdef::MakeHash(src.m_Name);
        // The stored index equals the position in m_NodeArray, which the cycle check below depends
        // on when it follows parent indices.
        node.m_NodeIdx = i;
        // A parent that names no node leaves a root, as in the editor.
        node.m_ParentIdx = GetNodeIndexFromName(src.m_ParentName, 0);
        data->m_NodeArray.push_back(std::move(node));
    }
    // The runtime hierarchy walks parent indices: a cycle would never end.
    for (const auto& node : data->m_NodeArray)
    {
        // This needs a second pass, as a parent may come later in the list than its child. The
        // walk ends normally at -1, a root.
        int p = node.m_ParentIdx;
        for (int steps = 0; p != -1; ++steps)
        {
            // The first test catches a node inside the cycle, the second one that merely leads
            // into it. With A under B, B under C and C under B, the walk from A never meets A, but
            // with three nodes it stops at step 4.
            if (p == node.m_NodeIdx || steps > count)
            {
                if (error)
                    *error = data->m_Name + ": node \"" + node.m_Name + "\": its parent links make a cycle";
                return nullptr;
            }
            p = data->m_NodeArray[p].m_ParentIdx;
        }
    }

    // One option per text and digit node, of its own kind (the first record of a name wins); a
    // node without one gets the defaults of a new option, as the runtime needs one.
    for (const auto& n : m_NodeList)
    {
        // Looking in the output first means two text nodes of one name still yield a single
        // option.
        if (n->m_Type == eNODETYPE::FONT && std::none_of(data->m_FontNodeOption.begin(), data->m_FontNodeOption.end(),
                                                         [&](const auto& o) { return o.m_NodeName == n->m_Name; }))
        {
            auto it = FindNamed(m_FontNodeOptionList, n->m_Name);
            // The defaults live in a named local because s may refer to it until all fields are
            // copied.
            const CFontNodeOption fresh;
            const CFontNodeOption& s = it != m_FontNodeOptionList.end() ? **it : fresh;
            CMotGfxData::sFontNodeOption o;
            o.m_NodeName = n->m_Name;
            o.m_Flag = s.m_Flag;
            o.m_FontId = s.m_FontId;
            o.m_BuffNum = s.m_BuffNum;
            o.m_String = s.m_String;
            o.m_Color = s.m_Color;
            o.m_XOffset = s.m_XOffset;
            o.m_YOffset = s.m_YOffset;
            o.m_ShadowOffsetX = s.m_ShadowOffsetX;
            o.m_ShadowOffsetY = s.m_ShadowOffsetY;
            o.m_ShadowColor = s.m_ShadowColor;
            data->m_FontNodeOption.push_back(std::move(o));
        }
        else if (n->m_Type == eNODETYPE::ASCII &&
                 std::none_of(data->m_ASCIINodeOption.begin(), data->m_ASCIINodeOption.end(),
                              [&](const auto& o) { return o.m_NodeName == n->m_Name; }))
        {
            // The search covers the digit list only, so a record left in the text list under this
            // name is not used.
            auto it = FindNamed(m_ASCIINodeOptionList, n->m_Name);
            const CASCIINodeOption fresh;
            const CASCIINodeOption& s = it != m_ASCIINodeOptionList.end() ? **it : fresh;
            CMotGfxData::sASCIINodeOption o;
            o.m_NodeName = n->m_Name;
            o.m_Flag = s.m_Flag;
            o.m_BuffNum = s.m_BuffNum;
            o.m_StartCode = s.m_StartCode;
            o.m_BaseName = s.m_BaseName;
            o.m_String = s.m_String;
            o.m_Color = s.m_Color;
            o.m_OffsetX = s.m_OffsetX;
            o.m_OffsetY = s.m_OffsetY;
            o.m_ShadowOffsetX = s.m_ShadowOffsetX;
            o.m_ShadowOffsetY = s.m_ShadowOffsetY;
            o.m_ShadowColor = s.m_ShadowColor;
            o.m_ZeroPaddingColor = s.m_ZeroPaddingColor;
            data->m_ASCIINodeOption.push_back(std::move(o));
        }
    }

    // Bank and texture name are pushed together, so the same index fits both arrays. Only the name
    // of the texture goes into the asset, not the texture.
    for (const auto& bnk : m_TextureAtlasBnk)
    {
        CMotGfxData::sTextureAtlasBnk out;
        for (const auto& a : bnk->m_TextureAtlasList)
        {
            CMotGfxData::sTextureAtlas region;
            region.m_Name = a->m_Name;
            region.m_Size = a->m_Size;
            region.m_UV = a->m_UV;
            region.m_Pivot = a->m_Pivot;
            region.m_Hash = lib::libdef::MakeHash(a->m_Name);
            region.m_bVaild = true;
            out.m_TextureAtlasArray.push_back(std::move(region));
        }
        data->m_TextureAtlasBnk.push_back(std::move(out));
        data->m_TextureName.push_back(bnk->m_TextureName);
    }

    // Banks keep their order, and keys keep the order of their header, which AddKeyframe holds in
    // ascending time.
    for (const auto& bnk : m_AnimationBnk)
    {
        CMotGfxData::sAnimationBnk out;
        out.m_Name = bnk->m_Name;
        out.m_LoopTime = bnk->m_LoopTime;
        for (const auto& h : bnk->m_NodeKeyframeHeaderList)
        {
            // Headers of missing nodes pose nothing; a second header of a node would never be found.
            if (!GetNodeFromName(h->m_NodeName) || out.GetKeyframeHeader(h->m_NodeName, 0) != -1)
                continue;
            CMotGfxData::sNodeKeyframeHeader header;
            header.m_NodeName = h->m_NodeName;
            header.m_Hash = lib::libdef::MakeHash(h->m_NodeName);
            for (const auto& k : h->m_Keyframe)
            {
                CMotGfxData::sNodeKeyframe key;
                key.m_Param.Copy(k->m_Param);
                key.m_Time = k->m_Time;
                header.m_Keyframe.push_back(std::move(key));
            }
            // The header has to be in out before the next one is looked at, since the duplicate
            // test above searches the headers already added.
            out.m_NodeKeyframeHeaderArray.push_back(std::move(header));
        }
        data->m_AnimationBnk.push_back(std::move(out));
    }
    return data;
}
