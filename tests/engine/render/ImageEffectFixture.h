/*
 * Runs image effects in a real world instead of calling the renderer directly: SetUp builds a
 * scene with one camera object, a test adds effects and quads, and Frame steps the world once and
 * reads the picture back. Without a device SetUp stops early and the world stays null, so a
 * subclass must check m_Device before it uses either.
 */
#pragma once

#include "RenderFixture.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test
{

// A camera over a plain grey background, drawn through SceneRendering like the game draws.
class ImageEffectTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (!m_Device)
            return;
        m_World = std::make_unique<World>();
        SceneRendering::Install(*m_World);
        // Comes before the first GameObject::Create, which names no scene.
        m_World->SetActiveScene(m_World->CreateScene("test"));
        m_CameraObject = GameObject::Create("camera");
        m_CameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* cam = m_CameraObject->AddComponent<CameraComponent>();
        cam->m_Camera = OrthoCamera();
        cam->m_Camera.m_BackgroundColor = {0.6f, 0.5f, 0.4f, 1.0f};
        m_Camera = cam;
    }
    void TearDown() override
    {
        // The world goes first, while the device is still there.
        m_World.reset();
        RenderTest::TearDown();
    }

    PixelImage Frame()
    {
        m_World->Step(1.0f / 60.0f);
        PixelImage image;
        EXPECT_TRUE(m_Device->ReadPixels(image));
        return image;
    }
    // Top row first in a PixelImage.
    static glm::ivec3 At(const PixelImage& image, int x, int yFromTop)
    {
        // Three bytes a pixel: column 2 of row 1 in an image 64 wide starts at (64 + 2) * 3 = 198.
        const uint8_t* p = &image.pixels[(static_cast<size_t>(yFromTop) * image.width + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // A flat quad in world units (the camera sees -1..1 on both axes).
    void AddQuad(float x0, float y0, float x1, float y1, const glm::vec4& color)
    {
        auto* r = GameObject::Create("quad")->AddComponent<MeshRenderer>();
        r->SetMesh(Quad(x0, y0, x1, y1, color));
        r->SetMaterial(MaterialOf(Shader::UNLIT_TRANSPARENT));
    }

    std::unique_ptr<World> m_World;
    // Not owned: valid only while m_World lives.
    GameObject* m_CameraObject = nullptr;
    CameraComponent* m_Camera = nullptr;
};

} // namespace engine::test
