/*
 * Gives the effect tests a world they step by hand, with stage characters replaced by records in
 * maps. A test fills `m_Link`, makes an effect through `Make`, then calls `Frames`; the effects
 * read the characters through the installed CEffectCharaLink, so a record changed between two
 * steps is what the next step sees.
 */
#pragma once

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "stage/CEffectCharaLink.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

// Characters as plain records: the effects see them through the link seam.
class FakeCharaLink : public CEffectCharaLink
{
public:
    std::map<uint32_t, sEffectChara> m_Chara;
    std::map<std::string, glm::vec3> m_Nodes; // "uid/node"
    std::map<uint32_t, glm::vec3> m_Spheres;  // by uid (any index)
    bool m_bGround = false;
    float m_GroundY = 0.0f;

    // The reference points into a std::map, so it stays valid while other characters are added and
    // ends when this uid is erased. A second call for the same uid keeps its other fields.
    sEffectChara& Add(uint32_t uid)
    {
        sEffectChara& c = m_Chara[uid];
        c.m_UniqueId = uid;
        c.m_bActive = true;
        c.m_bBodyDraw = true;
        return c;
    }
    bool Find(uint32_t uid, sEffectChara& out) const override
    {
        auto it = m_Chara.find(uid);
        if (it == m_Chara.end())
            return false;
        out = it->second;
        return true;
    }
    bool GetNodePos(uint32_t uid, int, std::string_view node, glm::vec3& out) const override
    {
        // The key is plain text: uid 7 and node hand give "7/hand". The index argument plays no
        // part.
        auto it = m_Nodes.find(std::to_string(uid) + "/" + std::string(node));
        if (it == m_Nodes.end())
            return false;
        out = it->second;
        return true;
    }
    bool GetDamageSpherePos(uint32_t uid, int, glm::vec3& out) const override
    {
        auto it = m_Spheres.find(uid);
        if (it == m_Spheres.end())
            return false;
        out = it->second;
        return true;
    }
    void ForEach(const std::function<void(const sEffectChara&)>& fn) const override
    {
        for (const auto& [uid, c] : m_Chara)
            fn(c);
    }
    bool GetGroundPos(const glm::vec3& from, glm::vec3& out) const override
    {
        if (!m_bGround)
            return false;
        out = {from.x, m_GroundY, from.z};
        return true;
    }
};

// A world with the effect manager and the test templates under tests/data/effects.
class EffectTest : public ::testing::Test
{
protected:
    EffectTest()
    {
        engine::Content::SetRoot(GAME_TEST_DATA_DIR "/effects");
        engine::Template::ClearCache();
        engine::RegisterRenderComponents();
        RegisterEffectGameComponents();
        m_World.CreateScene("test");
        auto* go = engine::GameObject::Create("effectmanager");
        m_Manager = go->AddComponent<CEffectManager>();
        CEffectCharaLink::Install(&m_Link);
    }
    ~EffectTest() override
    {
        // `m_Link` is destroyed before `m_World`, so the link has to be taken out here; otherwise
        // effects that go down with the world could reach a dead link.
        CEffectCharaLink::Install(nullptr);
        engine::Graphics::EndFrame();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(1.0f / 60.0f);
    }
    CEffectInstance* Make(int id, const std::string& tpl, const glm::vec3& pos = glm::vec3(0.0f),
                          const glm::quat& rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
    {
        // The name goes into the id's slot before Create looks it up, and it stays there for later
        // effects of that id in the same test.
        m_Manager->m_Template[static_cast<size_t>(id)] = tpl;
        return CEffectManager::Create(id, pos, rot);
    }

    engine::World m_World;
    CEffectManager* m_Manager = nullptr;
    FakeCharaLink m_Link;
};
