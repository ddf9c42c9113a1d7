// Editing operations of the editable puppet, the interface of the puppet editing tool.
#include "anim/CMotGfx.h"

#include <algorithm>
#include <locale>

namespace
{
// Two values count as different once their squared distance reaches about 1e-10, a distance of
// roughly 0.00001, which avoids a square root. A step of 0.00002 on one axis gives 4e-10 and
// differs; 0.000001 gives 1e-12 and does not.
bool Differs(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d) >= 9.9999994e-11f;
}

bool Differs(const glm::vec4& a, const glm::vec4& b)
{
    // The four squares are summed before the test, so small steps add up: 0.000006 on each
    // component gives 1.44e-10 and counts as a change, though one alone would not.
    const glm::vec4 d = a - b;
    return glm::dot(d, d) >= 9.9999994e-11f;
}

template <class List>
void EraseFirstNamed(List& list, const std::string& name)
{
    // Only the first record of that name goes; a second one with the same name stays in the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->m_NodeName == name; });
    if (it != list.end())
        list.erase(it);
}
} // namespace

// Cheap fields are compared first, the vertex points last. This side's list drives the point
// comparison, so swapping the two operands can give another answer.
bool CMotGfx::CNodeParam::IsChangeParam(const CNodeParam& param) const
{
    if (m_Flag != param.m_Flag || Differs(m_Pos, param.m_Pos) || Differs(m_Scale, param.m_Scale) ||
        Differs(m_Rot, param.m_Rot) || Differs(m_Color, param.m_Color) || m_AtlasName != param.m_AtlasName ||
        m_Prw != param.m_Prw)
        return true;
    if (!m_VertexParam)
        return false;
    // A shorter list on the other side counts as a change rather than a read past its end.
    if (!param.m_VertexParam || param.m_VertexParam->size() < m_VertexParam->size())
        return true;
    for (size_t i = 0; i < m_VertexParam->size(); ++i)
        if (Differs((*m_VertexParam)[i].m_Pos, (*param.m_VertexParam)[i].m_Pos))
            return true;
    return false;
}

// Returns the new key, which the header goes on owning, or null when a key already sits at exactly
// this time. The new key has default parameters apart from its time.
CMotGfx::CNodeKeyframe* CMotGfx::CAnimationBnk::AddKeyframe(std::string_view nodeName, float time)
{
    CNodeKeyframeHeader* h = GetKeyframeHeader(nodeName, 0);
    if (!h)
    {
        auto made = std::make_unique<CNodeKeyframeHeader>();
        made->m_NodeName = std::string(nodeName);
        // The raw pointer is taken before the move; the move hands over ownership but leaves the
        // object where it is, so h stays valid.
        h = made.get();
        m_NodeKeyframeHeaderList.push_back(std::move(made));
    }
    auto& keys = h->m_Keyframe;
    for (const auto& k : keys)
        if (k->m_Time == time)
            return nullptr;
    // Inserting before the first later key keeps the list in ascending time: with keys at 0, 10
    // and 20, a key for 15 goes in front of 20. CopyPrevKeyframe relies on this order.
    auto at = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k->m_Time > time; });
    auto key = std::make_unique<CNodeKeyframe>();
    key->m_Time = time;
    return keys.insert(at, std::move(key))->get();
}

// The time must match exactly, as in AddKeyframe. The header stays even when its last key is
// removed.
void CMotGfx::CAnimationBnk::DeleteKeyframe(std::string_view nodeName, float time)
{
    CNodeKeyframeHeader* h = GetKeyframeHeader(nodeName, 0);
    if (!h)
        return;
    auto it =
        std::find_if(h->m_Keyframe.begin(), h->m_Keyframe.end(), [&](const auto& k) { return k->m_Time == time; });
    if (it != h->m_Keyframe.end())
        h->m_Keyframe.erase(it);
}

// Builds a deep copy with its own headers and keys, so editing one bank leaves the other alone.
// The caller owns the result; it is not added to any puppet.
std::unique_ptr<CMotGfx::CAnimationBnk> CMotGfx::CAnimationBnk::Clone(bool isCloneName) const
{
    auto bnk = std::make_unique<CAnimationBnk>();
    bnk->m_Name = isCloneName ? m_Name + "_Clone_" : m_Name;
    bnk->m_LoopTime = m_LoopTime;
    for (const auto& h : m_NodeKeyframeHeaderList)
    {
        auto copy = std::make_unique<CNodeKeyframeHeader>();
        copy->m_NodeName = h->m_NodeName;
        for (const auto& k : h->m_Keyframe)
        {
            auto key = std::make_unique<CNodeKeyframe>();
            key->m_Time = k->m_Time;
            key->m_Param.CopyParam(k->m_Param);
            copy->m_Keyframe.push_back(std::move(key));
        }
        bnk->m_NodeKeyframeHeaderList.push_back(std::move(copy));
    }
    return bnk;
}

// Overwrites m_Prw in every keyframe with the value its node holds now. Headers whose node is not
// found keep theirs.
void CMotGfx::CAnimationBnk::DefaultPrw(const CMotGfx& mg)
{
    for (const auto& h : m_NodeKeyframeHeaderList)
        if (const CMotGfxNode* node = mg.GetNodeFromName(h->m_NodeName))
            for (const auto& k : h->m_Keyframe)
                k->m_Param.m_Prw = node->m_Param.m_Prw;
}

// Returns true when the link is set or was already so, false for a null node, the node itself or a
// descendant as parent. With A under B and B under C, giving C the parent A walks A, B, C and is
// refused.
bool CMotGfx::SetParentName(CMotGfxNode* node, std::string_view name)
{
    if (!node)
        return false;
    if (node->m_ParentName == name)
        return true;
    if (name == node->m_Name)
        return false;
    // Walk up from the new parent; meeting the node would make a cycle. The walk is bounded by the
    // node count, so a cycle already in the data cannot hang it.
    std::string cur(name);
    for (size_t steps = 0; steps <= m_NodeList.size(); ++steps)
    {
        const CMotGfxNode* p = GetNodeFromName(cur);
        if (!p)
            break;
        if (p->m_Name == node->m_Name)
            return false;
        cur = p->m_ParentName;
    }
    // This must run while the old parent is still linked: it turns the position relative to that
    // parent into the world position.
    if (!node->m_ParentName.empty())
        node->m_Param.m_Pos = glm::vec3(CalcWorldMatrix(node)[3]);
    if (name.empty())
    {
        node->m_ParentName.clear();
        return true;
    }
    node->m_ParentName = std::string(name);
    // Taking off the new parent's world translation keeps the node in place: world x 120 under a
    // parent at 100 becomes 20. A name that finds no node is stored all the same, and the position
    // then stays in world terms.
    if (const CMotGfxNode* parent = GetNodeFromName(name))
        node->m_Param.m_Pos -= glm::vec3(CalcWorldMatrix(parent)[3]);
    return true;
}

// Nodes, options and keyframe headers are tied together by name alone, so a rename has to rewrite
// all of them, in every bank. The new name should not belong to another node, or their records
// could no longer be told apart.
void CMotGfx::SetNodeName(CMotGfxNode* node, std::string_view name)
{
    if (!node)
        return;
    const std::string old = node->m_Name;
    // Both names are copied first because the view may point into one of the strings changed
    // below.
    const std::string now(name);
    for (const auto& n : m_NodeList)
        if (n->m_ParentName == old)
            n->m_ParentName = now;
    for (const auto& o : m_RectNodeOptionList)
        if (o->m_NodeName == old)
            o->m_NodeName = now;
    for (const auto& o : m_FontNodeOptionList)
        if (o->m_NodeName == old)
            o->m_NodeName = now;
    for (const auto& o : m_ASCIINodeOptionList)
        if (o->m_NodeName == old)
            o->m_NodeName = now;
    for (const auto& b : m_AnimationBnk)
        for (const auto& h : b->m_NodeKeyframeHeaderList)
            if (h->m_NodeName == old)
                h->m_NodeName = now;
    node->m_Name = now;
}

void CMotGfx::DeleteNodeOptionParam(const CMotGfxNode* node)
{
    if (!node)
        return;
    // The option index may point at these records: drop it, the next set-up rebuilds it.
    for (CNodeOption*& o : m_NodeOptionList)
        if (o && o->m_NodeName == node->m_Name)
            o = nullptr;
    // Erasing comes after the index is cleared, since that loop reads names through the pointers.
    // All three lists are tried, whatever type the node has now.
    EraseFirstNamed(m_RectNodeOptionList, node->m_Name);
    EraseFirstNamed(m_FontNodeOptionList, node->m_Name);
    EraseFirstNamed(m_ASCIINodeOptionList, node->m_Name);
}

// Every step before the last needs the node's name or address, so the node itself is freed at the
// end. Children keep the old parent name. The caller's pointer is dead afterwards.
void CMotGfx::DeleteNode(CMotGfxNode* node)
{
    if (!node)
        return;
    for (const auto& b : m_AnimationBnk)
    {
        auto& list = b->m_NodeKeyframeHeaderList;
        // Going from the back means an erase only shifts entries already visited, so none is
        // skipped.
        for (size_t i = list.size(); i-- > 0;)
            if (list[i]->m_NodeName == node->m_Name)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    DeleteNodeOptionParam(node);
    // The lookup tables must not keep a pointer to the freed node.
    for (auto& bucket : m_NodeHashList)
        bucket.erase(std::remove(bucket.begin(), bucket.end(), node), bucket.end());
    // Matching by address rather than name makes sure a namesake is not deleted instead.
    auto it = std::find_if(m_NodeList.begin(), m_NodeList.end(), [&](const auto& n) { return n.get() == node; });
    if (it != m_NodeList.end())
        m_NodeList.erase(it);
}

// Sorts by the user's language rules, or by plain character order when the system's locale cannot
// be loaded. Bank indices held elsewhere may mean another bank afterwards.
void CMotGfx::SortAnimBnk()
{
    std::locale loc;
    try
    {
        loc = std::locale("");
    }
    catch (const std::runtime_error&)
    {
        loc = std::locale::classic();
    }
    // The facet belongs to loc, which therefore has to live until the sort is done.
    const auto& coll = std::use_facet<std::collate<char>>(loc);
    std::sort(m_AnimationBnk.begin(), m_AnimationBnk.end(), [&](const auto& a, const auto& b) {
        // Unnamed banks go first. Two unnamed ones must compare as not less in both directions, or
        // std::sort would have no valid order to work with.
        if (a->m_Name.empty() || b->m_Name.empty())
            return a->m_Name.empty() && !b->m_Name.empty();
        return coll.compare(a->m_Name.data(), a->m_Name.data() + a->m_Name.size(), b->m_Name.data(),
                            b->m_Name.data() + b->m_Name.size()) < 0;
    });
}
