#pragma once

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Enumerations and small records shared by both puppet forms (CMotGfx and CMotGfx2 derive from this,
// so each form names them as its own: CMotGfx2::eNODETYPE, CMotGfx::PRIM ...).
struct CMotGfxDefs
{
    // True when following callback bindings from `from` reaches `target`, each puppet visited once:
    // binding one of target's callback nodes to `from` would then close a loop that draws and
    // updates itself forever. children(puppet, push) hands push every puppet bound to one of
    // puppet's callback nodes.
    template <class Puppet, class Children>
    static bool CallbackBindingReaches(const Puppet* from, const Puppet* target, Children children)
    {
        std::vector<const Puppet*> todo{from};
        std::vector<const Puppet*> seen;
        while (!todo.empty())
        {
            const Puppet* p = todo.back();
            todo.pop_back();
            if (p == target)
                return true;
            if (!p || std::find(seen.begin(), seen.end(), p) != seen.end())
                continue;
            seen.push_back(p);
            children(*p, [&todo](const Puppet* child) { todo.push_back(child); });
        }
        return false;
    }

    // Node kinds. NULL is a C macro, so the "no kind" value is spelled NONE.
    enum class eNODETYPE : int32_t
    {
        NONE = -1,
        PRIM = 0,
        RECT = 1,
        LINE = 2,
        FONT = 3,
        ASCII = 4,
        CALLBACK = 1000,
        USERDRAW = 1001,
    };

    enum class eNODECATEGORY : int32_t
    {
        PRIM = 0,
        FONT = 1,
    };

    // Bits of a parameter record's m_Flag.
    enum eNODEFLAG : int32_t
    {
        DISPOFF = 1,
        LAYPRIM = 2,
        POSBRK = 4,
        POSACC = 8,
        ROTBRK = 16,
        ROTACC = 32,
        SCALEBRK = 64,
        SCALEACC = 128,
        FIXEDROTY = 256,
        ALPHAINHERITANCE = 512,
        BLENDADD = 1024,
        BLENDSUB = 2048,
        BLENDDOUBLE = 4096,
        CHAINAVERAGEUV = 8192,
        SILHOUETTE = 16384,
    };
    static constexpr int32_t BLEND_MASK = BLENDADD | BLENDSUB | BLENDDOUBLE;

    enum class eEDITMODE : int32_t
    {
        LAYOUT = 0,
        ANIMATION = 1,
    };

    static constexpr int NODEHASH_NUM = 10;
    static constexpr int ATLASHASH_NUM = 32;

    // One animation layer. The editable form leaves m_MaxTime at 0 (it computes lengths on demand).
    class CAnimationEntry
    {
    public:
        enum eFLAG : int32_t
        {
            COLORBLEND = 1,
        };

        bool m_bEnable = true;
        int32_t m_Id = 0;
        int32_t m_Index = -1;
        float m_MaxTime = 0.0f;
        int32_t m_Flag = 0;
        float m_Time = 0.0f;
        bool m_bLoop = false;
        bool m_bRev = false;
        bool m_bEnd = false;
    };

    // The six indices of the quad whose first corner is vertex v (corners TL, TR, BL, BR).
    static void WriteQuadIndices(int32_t* t, int32_t v) { engine::WriteQuadIndices(t, v); }

    // The batch rule of both puppet forms: a change of blend or silhouette (the bits that choose
    // the batch's shader), owner puppet, font-or-not, texture bank (unless the open batch has none
    // yet) or font ends the open batch.
    static bool IsBatchKeyChange(int32_t flag, int32_t pushFlag, bool bSameOwner, eNODETYPE type, eNODETYPE pushType,
                                 int bnkIdx, int pushBnkIdx, int fontId, int pushFontId)
    {
        constexpr int32_t SHADER_BITS = BLEND_MASK | SILHOUETTE;
        if ((flag & SHADER_BITS) != (pushFlag & SHADER_BITS))
            return true;
        if (!bSameOwner)
            return true;
        if ((type == eNODETYPE::FONT) != (pushType == eNODETYPE::FONT))
            return true;
        if (pushBnkIdx != -1 && pushBnkIdx != bnkIdx)
            return true;
        return pushType == eNODETYPE::FONT && fontId != pushFontId;
    }

    // The entry with that id in a puppet's list, or null.
    template <class List>
    static auto* FindAnimationEntry(List& entries, int32_t id)
    {
        for (auto& e : entries)
            if (e.m_Id == id)
                return &e;
        return static_cast<decltype(&entries[0])>(nullptr);
    }

    // The entry with that id, added at the end of the list when missing.
    static CAnimationEntry* FindOrAddAnimationEntry(std::vector<CAnimationEntry>& entries, int32_t id)
    {
        if (CAnimationEntry* e = FindAnimationEntry(entries, id))
            return e;
        CAnimationEntry e;
        e.m_Id = id;
        entries.push_back(e);
        return &entries.back();
    }

    // True when a node with this filter follows entry id: bit (id mod 32), read as a signed word,
    // so bit 31 never selects.
    static bool FilterFollows(int32_t filter, int32_t id)
    {
        const uint32_t bit = 1u << (static_cast<uint32_t>(id) & 31u);
        return static_cast<int32_t>(static_cast<uint32_t>(filter) & bit) > 0;
    }
};
