#pragma once

// The rig of the puppet posing benchmark, and of the test that holds its poses bit for bit.
#include "anim/CMotGfxData.h"
#include "core/libdef.h"

#include <memory>
#include <string>

namespace PuppetRig
{
constexpr int NODE_NUM = 40;

// A rig of 40 nodes (each parent before its children), translate, rotate and scale keys on every
// node with linear and curved segments, and a second bank for the lower half of the nodes.
inline std::shared_ptr<CMotGfxData> MakeRig()
{
    auto data = std::make_shared<CMotGfxData>();
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < NODE_NUM; ++i)
    {
        CMotGfxData::sNode n;
        n.m_Name = "part_" + std::to_string(i);
        n.m_Hash = lib::libdef::MakeHash(n.m_Name);
        n.m_NodeIdx = i;
        n.m_ParentIdx = i == 0 ? -1 : (i - 1) / 2;
        if (i > 0)
            n.m_ParentName = data->m_NodeArray[n.m_ParentIdx].m_Name;
        n.m_DivW = n.m_DivH = 1;
        n.m_Param.m_Pos = glm::vec3(rnd(-30, 30), rnd(-30, 30), 0);
        n.m_Param.m_Scale = glm::vec3(1.0f);
        n.m_Param.m_Color = glm::vec4(1.0f);
        n.m_Param.m_AtlasName = "part_" + std::to_string(i % 8);
        data->m_NodeArray.push_back(n);
    }
    auto addBank = [&](const char* name, int first, int last, int keys, float step) {
        CMotGfxData::sAnimationBnk bank;
        bank.m_Name = name;
        bank.m_LoopTime = 0.0f;
        for (int i = first; i < last; ++i)
        {
            CMotGfxData::sNodeKeyframeHeader h;
            h.m_NodeName = data->m_NodeArray[i].m_Name;
            h.m_Hash = data->m_NodeArray[i].m_Hash;
            for (int k = 0; k < keys; ++k)
            {
                CMotGfxData::sNodeKeyframe key;
                key.m_Time = step * k;
                const int curve = (i + k) % 3;
                key.m_Param.m_Flag = curve == 0   ? 0
                                     : curve == 1 ? (CMotGfxDefs::POSACC | CMotGfxDefs::ROTBRK)
                                                  : (CMotGfxDefs::SCALEBRK | CMotGfxDefs::ROTACC);
                key.m_Param.m_Pos = glm::vec3(rnd(-8, 8), rnd(-8, 8), 0);
                key.m_Param.m_Rot = glm::vec3(0, 0, rnd(-40, 40));
                const float s = rnd(0.9f, 1.1f);
                key.m_Param.m_Scale = glm::vec3(s, 2.0f - s, 1.0f);
                key.m_Param.m_Color = glm::vec4(1.0f);
                key.m_Param.m_AtlasName = data->m_NodeArray[i].m_Param.m_AtlasName;
                h.m_Keyframe.push_back(key);
            }
            bank.m_NodeKeyframeHeaderArray.push_back(std::move(h));
        }
        data->m_AnimationBnk.push_back(std::move(bank));
    };
    addBank("body", 0, NODE_NUM, 7, 20.0f);
    addBank("legs", NODE_NUM / 2, NODE_NUM, 5, 15.0f);
    return data;
}

} // namespace PuppetRig
