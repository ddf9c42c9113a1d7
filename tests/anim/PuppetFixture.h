/*
 * Sets up an engine world for each puppet test and offers two ways to get puppet data: loading it
 * from the game's content, or assembling it in code. A test takes data from an asset helper or
 * from DataBuilder, hands it to MakePuppet to get a component in the world, then picks a frame
 * time with SetTicks and steps the puppet itself. The builder's calls nest: nodes and banks go
 * into the asset, headers into a bank, keys into a header.
 */
#pragma once

#include "anim/CMotGfx.h"
#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "anim/CMotGfxManager.h"
#include "core/libdef.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/RegisterStageComponents.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

// A world with a scene and the puppet manager, and helpers to make puppets in it.
class PuppetTest : public ::testing::Test
{
protected:
    PuppetTest()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterStageComponents(); // the drawing step and the game camera's values

        m_World.CreateScene("test");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        SetTicks(1.0f);
    }

    // Frame time such that GetDeltaTimeCount gives exactly this many ticks.
    void SetTicks(float ticks)
    {
        // Both times are set alike, so scaled and unscaled readers see the same step; 0.5 ticks
        // gives half of TICK_DIVISOR in each.
        m_World.m_DeltaTime = lib::libdef::TICK_DIVISOR * ticks;
        m_World.m_UnscaledDeltaTime = m_World.m_DeltaTime;
    }

    static std::shared_ptr<CMotGfxData> Asset(const char* name)
    {
        std::string error;
        auto data = CMotGfxData::Load(name, &error);
        // A failed load is recorded with its message but does not stop here: the ASSERT macros
        // need a void function, and this one returns the data.
        EXPECT_TRUE(data) << error;
        return data;
    }

    // A fresh copy, for tests that write into the shared asset.
    static std::shared_ptr<CMotGfxData> OwnAsset(const char* name)
    {
        return std::make_shared<CMotGfxData>(*Asset(name));
    }

    CMotGfx2* MakePuppet(std::shared_ptr<CMotGfxData> data, const char* objectName = "puppet")
    {
        return engine::GameObject::Create(objectName)->AddComponent<CMotGfx2>(std::move(data));
    }

    CMotGfx2* MakeBody() { return MakePuppet(Asset("puppets/test_body.json"), "body"); }

    CMotGfx* MakeEditable(const char* name = "puppets/test_body.edit.json")
    {
        m_World.BeginBatch();
        auto* mg = engine::GameObject::Create("editable")->AddComponent<CMotGfx>();
        std::string error;
        EXPECT_TRUE(mg->LoadContent(name, &error)) << error;
        m_World.EndBatch();
        return mg;
    }

    // Built before the constructor's body runs, so it already exists when the scene and the
    // manager object are created there.
    engine::World m_World;
};

inline void ExpectMatNear(const glm::mat4& a, const glm::mat4& b, float eps = 1e-5f)
{
    // glm indexes by column first. A mismatch doesn't end the loops, so one call reports every
    // differing cell.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], eps) << "column " << c << " row " << r;
}

// Small assets built in code, for cases the content files should not carry.
struct DataBuilder
{
    std::shared_ptr<CMotGfxData> m_Data = std::make_shared<CMotGfxData>();

    // A parent given here must already be in the array, since its name is read from there; for a
    // later parent, set the index and name on the returned node. Use that reference before the
    // next Node call, which may move the array.
    CMotGfxData::sNode& Node(const std::string& name, int parent = -1, int type = 0)
    {
        CMotGfxData::sNode n;
        n.m_Type = type;
        n.m_Name = name;
        n.m_Hash = lib::libdef::MakeHash(name);
        // The size before the push is the new node's own index: the third node gets 2.
        n.m_NodeIdx = static_cast<int>(m_Data->m_NodeArray.size());
        n.m_ParentIdx = parent;
        if (parent >= 0)
            n.m_ParentName = m_Data->m_NodeArray[parent].m_Name;
        n.m_DivW = 1;
        n.m_DivH = 1;
        n.m_Param.m_Scale = glm::vec3(1.0f);
        n.m_Param.m_Color = glm::vec4(1.0f);
        m_Data->m_NodeArray.push_back(n);
        return m_Data->m_NodeArray.back();
    }

    CMotGfxData::sAnimationBnk& Bank(const std::string& name, float loopTime = 0.0f)
    {
        m_Data->m_AnimationBnk.push_back({name, loopTime, {}});
        return m_Data->m_AnimationBnk.back();
    }

    static CMotGfxData::sNodeKeyframeHeader& Header(CMotGfxData::sAnimationBnk& bank, const std::string& node)
    {
        bank.m_NodeKeyframeHeaderArray.push_back({node, lib::libdef::MakeHash(node), {}});
        return bank.m_NodeKeyframeHeaderArray.back();
    }

    // Keys stay in call order, with no sorting and no check for equal times. The caller gets the
    // parameters to adjust, not the time.
    static CMotGfxData::sNodeParam& Key(CMotGfxData::sNodeKeyframeHeader& h, float time,
                                        glm::vec3 pos = glm::vec3(0.0f), int32_t flag = 0)
    {
        CMotGfxData::sNodeKeyframe k;
        k.m_Time = time;
        k.m_Param.m_Flag = flag;
        k.m_Param.m_Pos = pos;
        k.m_Param.m_Scale = glm::vec3(1.0f);
        k.m_Param.m_Color = glm::vec4(1.0f);
        h.m_Keyframe.push_back(k);
        return h.m_Keyframe.back().m_Param;
    }

    CMotGfxData::sTextureAtlas& Atlas(int bank, const std::string& name, glm::vec2 size = glm::vec2(16.0f))
    {
        // Fills the gap up to the wanted bank: asking for bank 2 in an empty asset adds banks 0, 1
        // and 2.
        while (static_cast<int>(m_Data->m_TextureAtlasBnk.size()) <= bank)
            m_Data->m_TextureAtlasBnk.emplace_back();
        CMotGfxData::sTextureAtlas a;
        a.m_Name = name;
        a.m_Hash = lib::libdef::MakeHash(name);
        a.m_Size = size;
        a.m_bVaild = true;
        m_Data->m_TextureAtlasBnk[bank].m_TextureAtlasArray.push_back(a);
        return m_Data->m_TextureAtlasBnk[bank].m_TextureAtlasArray.back();
    }
};
