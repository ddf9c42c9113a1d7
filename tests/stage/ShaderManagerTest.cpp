/*
 * Checks that each shader kind and effect texture can be fetched by number, and that the blend
 * kinds give the right colours on a real render target. CShaderManager and CEffectManager are
 * components reached through static getters, which return null until a manager is attached to an
 * object in the world. The fixture therefore sets the content root and opens a scene first, and
 * each test attaches the manager it needs.
 */
#include "stage/CEffectManager.h"
#include "stage/CShaderManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class ShaderManagerTest : public ::testing::Test
{
protected:
    ShaderManagerTest()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        m_World.CreateScene("test");
    }
    engine::World m_World;
};
} // namespace

TEST_F(ShaderManagerTest, EveryKindHasItsShader)
{
    EXPECT_EQ(CShaderManager::GetShader(CShaderManager::DEFAULT), nullptr) << "no manager yet";
    engine::GameObject::Create("effectmanager")->AddComponent<CShaderManager>();
    // Names and kinds are matched by position, so the two lists must stay in the same order.
    const char* named[] = {"Custom/MotGfxDefaultShader", "Custom/MotGfxDefaultAddShader",
                           "Custom/MotGfxDefaultShaderDouble", "Custom/MotGfxDefaultSubShader"};
    const CShaderManager::eSHADER kinds[] = {CShaderManager::DEFAULT, CShaderManager::DEFAULT_ADD,
                                             CShaderManager::DEFAULT_DOUBLE, CShaderManager::DEFAULT_SUB};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CShaderManager::GetShader(kinds[i])->Name(), named[i]);
    for (int k = 0; k < CShaderManager::NUM; ++k)
    {
        auto sh = CShaderManager::GetShader(k);
        ASSERT_TRUE(sh) << "kind " << k;
        // Puppets are flipped in y: no face may be culled, and order (not depth) decides cover.
        EXPECT_EQ(sh->Desc().cull, engine::CullMode::Off) << sh->Name();
        EXPECT_FALSE(sh->Desc().bDepthWrite) << sh->Name();
    }
    // NUM is one past the last kind. Numbers at either end outside the range give null instead of
    // reading past the table.
    EXPECT_EQ(CShaderManager::GetShader(CShaderManager::NUM), nullptr);
    EXPECT_EQ(CShaderManager::GetShader(-1), nullptr);
}

TEST_F(ShaderManagerTest, ToneCurveTextureFromTheScene)
{
    EXPECT_EQ(CEffectManager::GetTexture(CEffectManager::CHARATONECURVE), nullptr);
    std::string error;
    // The place in the list is the texture id, so the nulls hold the seven slots before the tone
    // curve. It has slot 7, which makes 8 the first id out of range.
    nlohmann::json fields = {
        {"m_Texture", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "effects/charatonecurve.png"}}};
    auto em = CEffectManager::FromSceneFields(fields, error);
    ASSERT_TRUE(em) << error;
    // The static getter finds the manager only once an object owns it, so the new component is
    // moved into one before it is asked for textures.
    engine::GameObject::Create("effectmanager")->AddComponent(std::move(em));
    auto tex = CEffectManager::GetTexture(CEffectManager::CHARATONECURVE);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 256);
    EXPECT_EQ(CEffectManager::GetTexture(CEffectManager::LOCUS_FIRE), nullptr);
    EXPECT_EQ(CEffectManager::GetTexture(static_cast<CEffectManager::eTEXID>(8)), nullptr);

    // A bad list is refused with a message; a file that does not load is logged and left empty.
    EXPECT_FALSE(CEffectManager::FromSceneFields({{"m_Texture", 3}}, error));
    EXPECT_NE(error.find("m_Texture"), std::string::npos);
    engine::LogCapture log;
    // A list may be shorter than eight entries. A missing file still yields a manager, unlike the
    // malformed list above.
    auto partial = CEffectManager::FromSceneFields({{"m_Texture", {"effects/missing.png"}}}, error);
    ASSERT_TRUE(partial);
    EXPECT_FALSE(static_cast<CEffectManager*>(partial.get())->m_Texture[0]);
    EXPECT_TRUE(log.Contains("effects/missing.png"));
}

TEST_F(ShaderManagerTest, BlendKindsOnScreen)
{
    std::string error;
    // The blend results need a working graphics device, so the test is skipped where none can be
    // made.
    auto device = engine::RenderDevice::CreateHeadless(16, 16, &error);
    if (!device)
        GTEST_SKIP() << error;
    engine::GameObject::Create("effectmanager")->AddComponent<CShaderManager>();
    struct Case
    {
        CShaderManager::eSHADER kind;
        glm::vec4 color;
        glm::ivec3 expect; // over a background of (0.5, 0.5, 0.5)
    };
    // On a background of 0.5: DEFAULT mixes by alpha, 0.5 x 1 + 0.5 x 0.5 = 0.75, or 191, in red
    // and 0.25, or 64, in the others. ADD gives 0.5 + 0.25 = 0.75 and SUB 0.5 - 0.25 = 0.25. With
    // DOUBLE the result is twice the colour here, 0.25 to 128 and 0.5 to 255. The silhouette
    // simply replaces the background.
    const Case cases[] = {
        {CShaderManager::DEFAULT, {1.0f, 0.0f, 0.0f, 0.5f}, {191, 64, 64}},
        {CShaderManager::DEFAULT_ADD, {0.25f, 0.0f, 0.0f, 1.0f}, {191, 128, 128}},
        {CShaderManager::DEFAULT_SUB, {0.25f, 0.0f, 0.0f, 1.0f}, {64, 128, 128}},
        {CShaderManager::DEFAULT_DOUBLE, {0.25f, 0.5f, 0.0f, 1.0f}, {128, 255, 0}},
        {CShaderManager::DEFAULT_SILHOUETTE, {0.0f, 1.0f, 0.0f, 1.0f}, {0, 255, 0}},
    };
    for (const Case& c : cases)
    {
        auto mesh = std::make_shared<engine::Mesh>();
        // The quad runs from -1 to 1, which an orthographic size of 1 on a square target fills
        // completely, so the pixel read below is sure to be covered.
        const glm::vec3 v[4] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
        const glm::vec4 col[4] = {c.color, c.color, c.color, c.color};
        const int32_t idx[6] = {0, 1, 2, 1, 2, 3};
        mesh->SetVertices(v);
        mesh->SetColors(col);
        mesh->SetTriangles(idx);
        auto mat = std::make_shared<engine::Material>(CShaderManager::GetShader(c.kind));
        // A white texture leaves the vertex colour as the one input to the blend.
        mat->SetMainTexture(engine::Texture::White());
        engine::Camera cam;
        cam.m_bOrthographic = true;
        cam.m_OrthographicSize = 1.0f;
        cam.m_Position = {0.0f, 0.0f, -10.0f};
        cam.m_BackgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
        // The mesh has to be handed over before RenderFrame, which draws it over the camera's
        // background colour.
        engine::Graphics::DrawMesh(mesh, glm::mat4(1.0f), mat, 0);
        engine::Graphics::RenderFrame({&cam});
        const glm::ivec4 px(device->ReadPixel(8, 8));
        // A difference of 2 steps in 255 allows for rounding in the device.
        EXPECT_NEAR(px.r, c.expect.r, 2) << CShaderManager::ShaderName(c.kind);
        EXPECT_NEAR(px.g, c.expect.g, 2) << CShaderManager::ShaderName(c.kind);
        EXPECT_NEAR(px.b, c.expect.b, 2) << CShaderManager::ShaderName(c.kind);
    }
}
