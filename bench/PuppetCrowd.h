#pragma once

// The crowd of the puppet draw benchmark and of the merged-drawing picture test: puppets of 40
// quads from 4 atlas textures of one size in 8 priority bands of 5 nodes, the atlas changing
// from each node to the next in the drawing walk, so every quad is a batch of its own (1,200
// submissions for 30 puppets). Puppets overlap one another and their quads are translucent, so
// the picture shows any change of drawing order.
#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "core/libdef.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace PuppetCrowd
{
constexpr int NODE_NUM = 40;
constexpr int ATLAS_NUM = 4;
constexpr int BAND_NUM = 8;
constexpr int TEXTURE_SIZE = 32;

inline std::shared_ptr<CMotGfxData> MakeData()
{
    auto data = std::make_shared<CMotGfxData>();
    data->m_Name = "crowd";
    data->m_TextureAtlasBnk.resize(ATLAS_NUM);
    for (int b = 0; b < ATLAS_NUM; ++b)
        for (int k = 0; k < 4; ++k)
        {
            // Region k is quarter k of the bank's texture (v from the top).
            CMotGfxData::sTextureAtlas a;
            a.m_Name = "a" + std::to_string(b) + "_" + std::to_string(k);
            a.m_Hash = lib::libdef::MakeHash(a.m_Name);
            a.m_Size = glm::vec2(24.0f + 4.0f * k, 24.0f);
            const float u0 = 0.5f * static_cast<float>(k % 2), v0 = 0.5f * static_cast<float>(k / 2);
            a.m_UV = {glm::vec2(u0, v0), glm::vec2(u0 + 0.5f, v0), glm::vec2(u0, v0 + 0.5f),
                      glm::vec2(u0 + 0.5f, v0 + 0.5f)};
            a.m_bVaild = true;
            data->m_TextureAtlasBnk[b].m_TextureAtlasArray.push_back(a);
        }
    for (int i = 0; i < NODE_NUM; ++i)
    {
        CMotGfxData::sNode n;
        n.m_Name = "q" + std::to_string(i);
        n.m_Hash = lib::libdef::MakeHash(n.m_Name);
        n.m_NodeIdx = i;
        n.m_DivW = n.m_DivH = 1;
        n.m_Param.m_Pos =
            glm::vec3(static_cast<float>(i % 8) * 14.0f - 56.0f, static_cast<float>(i / 8) * 14.0f - 35.0f, 0.0f);
        n.m_Param.m_Scale = glm::vec3(1.0f);
        n.m_Param.m_Color = glm::vec4(0.4f + 0.15f * static_cast<float>(i % 5), 1.0f - 0.02f * static_cast<float>(i),
                                      0.3f + 0.1f * static_cast<float>(i % 7), 0.75f);
        n.m_Param.m_Prw = i % BAND_NUM;
        const int bank = (i / BAND_NUM + i % BAND_NUM) % ATLAS_NUM;
        n.m_Param.m_AtlasName = "a" + std::to_string(bank) + "_" + std::to_string(i % 4);
        data->m_NodeArray.push_back(n);
    }
    return data;
}

// One texture per atlas bank: a pattern of its own in each quarter, with some alpha.
inline std::vector<std::shared_ptr<engine::Texture>> MakeTextures()
{
    std::vector<std::shared_ptr<engine::Texture>> out;
    for (int b = 0; b < ATLAS_NUM; ++b)
    {
        std::vector<uint8_t> px(TEXTURE_SIZE * TEXTURE_SIZE * 4);
        for (int y = 0; y < TEXTURE_SIZE; ++y)
            for (int x = 0; x < TEXTURE_SIZE; ++x)
            {
                uint8_t* p = &px[(y * TEXTURE_SIZE + x) * 4];
                p[0] = static_cast<uint8_t>(60 * b + 7 * x);
                p[1] = static_cast<uint8_t>(255 - 8 * y);
                p[2] = static_cast<uint8_t>(((x / 4 + y / 4 + b) % 2) * 200 + 40);
                p[3] = static_cast<uint8_t>(((x + y) % 5 == 0) ? 90 : 255);
            }
        auto t = engine::Texture::FromPixels(TEXTURE_SIZE, TEXTURE_SIZE, engine::TextureFormat::RGBA32, px.data(),
                                             px.size());
        t->m_Name = "crowd" + std::to_string(b);
        out.push_back(std::move(t));
    }
    return out;
}

// count puppets on a grid, overlapping their neighbours, their node matrices computed.
inline std::vector<CMotGfx2*> MakeCrowd(int count)
{
    const auto data = MakeData();
    const auto textures = MakeTextures();
    std::vector<CMotGfx2*> out;
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject* go = engine::GameObject::Create("crowd");
        go->GetTransform().SetLocalPosition(
            glm::vec3(static_cast<float>(i % 6) * 0.62f - 1.55f, static_cast<float>(i / 6 % 5) * 0.42f - 0.84f, 0.0f));
        CMotGfx2* mg = go->AddComponent<CMotGfx2>(data);
        mg->m_TextureArray = textures;
        mg->UpdateMtx();
        out.push_back(mg);
    }
    return out;
}
} // namespace PuppetCrowd
