#pragma once

#include "anim/MotGfxDefs.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMotGfx2;

// A shared, read-only puppet asset: nodes, text options and atlases, and/or animation banks.
// Loaded once and shared by every runtime puppet built from it; puppets never write it while they
// play (the sanctioned writes, a text capacity, region coordinates and the curve cache Play fills,
// happen on the main thread outside the worker window).
class CMotGfxData
{
public:
    struct sVertexKeyframeParam
    {
        glm::vec3 m_Pos{0.0f};
    };
    // Grid-vertex offsets are shared by reference: a node that copies a keyframe shares its array.
    using VertexParamArray = std::shared_ptr<const std::vector<sVertexKeyframeParam>>;

    // Node parameters: a layout, a keyframe's content, or a runtime node's current values.
    // A value-initialised record is all zero, like a fresh value record.
    struct sNodeParam
    {
        int32_t m_Flag = 0;
        glm::vec3 m_Pos{0.0f};
        glm::vec3 m_Scale{0.0f};
        glm::vec3 m_Rot{0.0f};
        glm::vec4 m_Color{0.0f};
        int32_t m_Prw = 0;
        std::string m_AtlasName;        // empty: no atlas
        VertexParamArray m_VertexParam; // null: no offsets

        // Fills this record from an editable one; the atlas name and the offsets only when src has them.
        template <class EditableParam>
        void Copy(const EditableParam& src)
        {
            m_Flag = src.m_Flag;
            m_Pos = src.m_Pos;
            m_Scale = src.m_Scale;
            m_Rot = src.m_Rot;
            m_Color = src.m_Color;
            m_Prw = src.m_Prw;
            if (!src.m_AtlasName.empty())
                m_AtlasName = src.m_AtlasName;
            if (src.m_VertexParam && !src.m_VertexParam->empty())
            {
                auto points = std::make_shared<std::vector<sVertexKeyframeParam>>();
                points->reserve(src.m_VertexParam->size());
                for (const auto& p : *src.m_VertexParam)
                    points->push_back({p.m_Pos});
                m_VertexParam = std::move(points);
            }
        }
    };

    struct sNode
    {
        int32_t m_Type = 0; // eNODETYPE
        std::string m_Name;
        sNodeParam m_Param;
        glm::vec2 m_Pivot{0.0f};
        std::string m_ParentName;
        int32_t m_DivW = 0;
        int32_t m_DivH = 0;
        int32_t m_Hash = 0;
        int32_t m_NodeIdx = 0;
        int32_t m_ParentIdx = -1;

        int CalcVertexNum() const { return (m_DivW + 1) * (m_DivH + 1); }
    };

    struct sTextureAtlasBnk
    {
        struct sTextureAtlas
        {
            std::string m_Name;
            glm::vec2 m_Size{0.0f};
            std::array<glm::vec2, 4> m_UV{}; // corners top-left, top-right, bottom-left, bottom-right; v from the top
            glm::vec2 m_Pivot{0.0f};
            int32_t m_Hash = 0;
            bool m_bVaild = false;

            bool IsVail() const { return m_bVaild; }
        };
        std::vector<sTextureAtlas> m_TextureAtlasArray;
    };
    using sTextureAtlas = sTextureAtlasBnk::sTextureAtlas;

    struct sFontNodeOption
    {
        enum eFLAG : int32_t
        {
            CENTERING = 1,
            RIGHT = 2,
            KERNING = 4,
            SHADOW = 8,
        };
        std::string m_NodeName;
        int32_t m_Flag = 0;
        int32_t m_FontId = 0;
        int32_t m_BuffNum = 0;
        std::string m_String;
        glm::vec4 m_Color{0.0f};
        float m_XOffset = 0.0f;
        float m_YOffset = 0.0f;
        float m_ShadowOffsetX = 0.0f;
        float m_ShadowOffsetY = 0.0f;
        glm::vec4 m_ShadowColor{0.0f};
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
        std::string m_NodeName;
        int32_t m_Flag = 0;
        int32_t m_BuffNum = 0;
        std::string m_StartCode;
        std::string m_BaseName;
        std::string m_String;
        glm::vec4 m_Color{0.0f};
        float m_OffsetX = 0.0f;
        float m_OffsetY = 0.0f;
        float m_ShadowOffsetX = 0.0f;
        float m_ShadowOffsetY = 0.0f;
        glm::vec4 m_ShadowColor{0.0f};
        glm::vec4 m_ZeroPaddingColor{0.0f};
    };

    struct sNodeKeyframe
    {
        sNodeParam m_Param;
        float m_Time = 0.0f;
    };

    struct sNodeKeyframeHeader
    {
        std::string m_NodeName;
        int32_t m_Hash = 0;
        std::vector<sNodeKeyframe> m_Keyframe; // ascending m_Time

        // The keyframe pair enclosing time, searched from cacheIdx on (indices -1 when none).
        void GetKeyframe(const CMotGfx2& mg, int& key1, int& key2, float time, float& keytime1, float& keytime2,
                         int& cacheIdx) const;
    };

    struct sAnimationBnk
    {
        std::string m_Name;
        float m_LoopTime = 0.0f;
        std::vector<sNodeKeyframeHeader> m_NodeKeyframeHeaderArray;

        // Index of the node's header, -1 when absent; a non-zero hash is compared before the name.
        int GetKeyframeHeader(std::string_view nodeName, int32_t hash) const;
    };

    // A bank's keys as the runtime puppets' key pass reads them, made once (PrepareCurves): the key
    // times of every header in one array, and for each pair of neighbouring keys the segment's
    // curves as base + delta x factor, with the operations the curves are defined by (the delta is
    // the same subtraction), so the same bits.
    struct sBankCurves
    {
        struct sHeader
        {
            const sNodeKeyframe* m_Keys = nullptr; // the header's keys these were made from
            int32_t m_KeyNum = 0;
            int32_t m_First = 0; // of the header's times and segments
        };
        // The segment from key k to key k + 1 (the entry at a header's last key is unused).
        struct alignas(16) sSegment
        {
            // Position, scale, rotation and colour (w zero for the first three).
            glm::vec4 m_Base[4];
            glm::vec4 m_Delta[4];
            int32_t m_Flag = 0;
            int32_t m_Prw = 0;
            const std::string* m_AtlasName = nullptr;
            float m_FixedRotY = 0.0f; // with m_bFixedRotY, the rotation's y is this
            // Position, scale and rotation: the fraction d (0), d x d (1) or (1 - d) x (1 - d) (2).
            uint8_t m_Factor[3] = {0, 0, 0};
            // The same as byte offsets into four lanes' factors stored d, then d x d, then (1 - d) x (1 - d).
            uint8_t m_FactorByte[3] = {0, 0, 0};
            bool m_bFixedRotY = false;
            bool m_bBlendVertex = false; // both keys have vertex offsets
            // The atlas name in 16 bytes (zero after its end), its length and a mask of that many
            // low bits; a length of -1 (a name above 15 bytes) is compared as text.
            alignas(16) char m_Atlas16[16] = {};
            int32_t m_AtlasLen = -1;
            uint32_t m_AtlasMask = 0;

            // The atlas name and its 16-byte form.
            void SetAtlas(const std::string& name);
        };
        std::vector<sHeader> m_Header;
        std::vector<float> m_Time;
        std::vector<sSegment> m_Segment;
    };

    std::vector<sNode> m_NodeArray;
    std::vector<sFontNodeOption> m_FontNodeOption;
    std::vector<sASCIINodeOption> m_ASCIINodeOption;
    std::vector<sTextureAtlasBnk> m_TextureAtlasBnk;
    std::vector<sAnimationBnk> m_AnimationBnk;

    // Content name the asset came from (error and log lines name it).
    std::string m_Name;
    // Textures of the atlas banks by bank index, as content names; the puppet's texture array is
    // built from them by the renderer.
    std::vector<std::string> m_TextureName;

    // Puppets hold their asset const: these two and PrepareCurves are the only writes to it, all on
    // the main thread with the manager's workers finished. A region's corners, for every puppet of the asset (bank
    // and region indices outside the asset change nothing):
    void WriteAtlasUV(int bnkIdx, int atlasIdx, const glm::vec2* uv4) const;
    // A text (or, with bAscii, digit) option's capacity: 0 there becomes the length of the first
    // set-up's text, for every puppet. Gives the capacity.
    int WriteTextCapacity(bool bAscii, int optIdx, int textLength) const;

    // The curves of bank bnkIdx, made or remade when its keys are not those they were made from
    // (null for a bank outside the asset). Main thread, with the manager's workers finished; the
    // keys must not be edited in place afterwards.
    std::shared_ptr<const sBankCurves> PrepareCurves(int bnkIdx) const;
    // The curves made last for bank bnkIdx, or null; any thread.
    const sBankCurves* Curves(int bnkIdx) const
    {
        return bnkIdx >= 0 && bnkIdx < static_cast<int>(m_BankCurves.size()) ? m_BankCurves[bnkIdx].get() : nullptr;
    }

    // Parses and checks an asset. On bad data: null, and error names the asset and the node.
    static std::shared_ptr<CMotGfxData> FromJson(std::string_view assetName, std::string_view text,
                                                 std::string* error = nullptr);
    // Loads "puppets/..." from the content folder; a name already loaded gives the same asset.
    static std::shared_ptr<CMotGfxData> Load(std::string_view name, std::string* error = nullptr);
    // Forgets the loaded assets (puppets keep theirs alive).
    static void ClearCache();

private:
    mutable std::vector<std::shared_ptr<const sBankCurves>> m_BankCurves; // by bank, made by PrepareCurves
};
