/*
 * Checks that a world step draws renderers through cameras according to layer, depth and active
 * state, and that camera fields given as JSON are either stored or refused with a message naming
 * the culprit. The frame tests install scene rendering, make a scene active, add objects, call
 * Step and then read pixels and draw-call counts of that frame. The field test needs no device and
 * works through the component registry alone.
 */
#include "RenderFixture.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRenderContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine::test
{
namespace
{

// Records which cameras ran its per-camera step.
class RenderProbe : public Component
{
public:
    // Identifies cameras by depth, so the cameras in a test need different depths. It grows with
    // every step until the test clears it.
    std::vector<float> m_Depths;
    void OnRenderObject(const CameraRenderContext& context) override { m_Depths.push_back(context.camera.m_Depth); }
};

using SceneRenderingTest = RenderTest;

TEST_F(SceneRenderingTest, CamerasDrawRenderersAndCallTheRenderStepByLayer)
{
    World world;
    SceneRendering::Install(world);
    world.CreateScene("test");
    world.SetActiveScene(world.GetScenes().back().get());

    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    camera->m_Camera = OrthoCamera();
    // The transform alone now holds the -10. Were this position used, the quad at z = 0 would lie
    // in front of the 0.1 near plane and vanish.
    camera->m_Camera.m_Position = {};
    camera->m_Camera.m_Depth = 1.0f;

    // A second camera, drawn first, that sees only layer 3.
    GameObject* layerCamera = GameObject::Create("layer camera");
    layerCamera->GetTransform().SetPosition({0, 0, -10});
    auto* second = layerCamera->AddComponent<CameraComponent>();
    second->m_Camera = OrthoCamera();
    // Lower depths draw first, so the main camera's picture ends up on top.
    second->m_Camera.m_Depth = -1.0f;
    second->m_Camera.m_CullingMask = 1u << 3;

    GameObject* quad = GameObject::Create("quad");
    quad->GetTransform().SetPosition({0.5f, 0, 0});
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->SetMesh(Quad(-0.5f, -1, 0.5f, 1, {0, 1, 0, 1}));
    renderer->SetMaterial(MaterialOf(Shader::UNLIT_TRANSPARENT));
    // Sits on the quad's own object, so the layer and active state that govern the renderer govern
    // the probe too.
    auto* probe = quad->AddComponent<RenderProbe>();

    world.Step(1.0f / 60.0f);
    // The quad spans -0.5..0.5 and is moved by 0.5, so it covers 0..1, the right half: column 48
    // is green and column 16 stays background.
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(16, 32), {0, 0, 0}));
    EXPECT_EQ(probe->m_Depths, std::vector<float>({1.0f}));

    // On layer 3 both cameras see it, in depth order; hidden, neither draws it.
    quad->SetLayer(3);
    probe->m_Depths.clear();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(probe->m_Depths, std::vector<float>({-1.0f, 1.0f}));
    // The count covers the whole frame: one quad seen by two cameras is two draws.
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 2);

    quad->SetActive(false);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 0);
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 0}));
}

TEST_F(SceneRenderingTest, AFrameWithoutACameraStartsBlack)
{
    World world;
    SceneRendering::Install(world);
    world.CreateScene("test");
    world.SetActiveScene(world.GetScenes().back().get());
    GameObject* cameraObject = GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    camera->m_Camera = OrthoCamera();
    camera->m_Camera.m_ClearMode = CameraClearMode::Color;
    camera->m_Camera.m_BackgroundColor = {0, 0, 1, 1};
    // A blue frame first, so that a picture left over from it can be told from the black expected
    // next.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 255}));
    // a loading screen with no camera: last frame's picture must not stay
    cameraObject->SetActive(false);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 0}));
}

TEST(RenderComponentsTest, CameraFieldsAreReadFromSceneFiles)
{
    // Create finds "Camera" by name, so the types must be registered beforehand.
    RegisterRenderComponents();
    std::string error;
    auto component = ComponentRegistry::Create(
        "Camera",
        nlohmann::json::parse(R"({"orthographic": true, "orthographicSize": 3, "depth": 2, "cullingMask": 4294967295,
                                  "clearMode": "depth", "backgroundColor": [1, 0, 0, 1], "main": true})"),
        error);
    // The cast of a null pointer is null, so the assertion below catches both a refused component
    // and one of another type. The mask in the JSON, 4294967295, is the largest 32-bit unsigned
    // value and does not fit a signed int.
    auto* camera = dynamic_cast<CameraComponent*>(component.get());
    ASSERT_TRUE(camera) << error;
    EXPECT_TRUE(camera->m_Camera.m_bOrthographic);
    EXPECT_EQ(camera->m_Camera.m_OrthographicSize, 3.0f);
    EXPECT_EQ(camera->m_Camera.m_Depth, 2.0f);
    EXPECT_EQ(camera->m_Camera.m_CullingMask, 0xffffffffu);
    EXPECT_EQ(camera->m_Camera.m_ClearMode, CameraClearMode::DepthOnly);
    EXPECT_TRUE(camera->m_bMainCamera);

    // Each with what the message must name.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"clearMode": "sky"})", "clearMode"},
        {R"({"cullingMask": -1})", "cullingMask"},
        {R"({"fieldOfView": "wide"})", "fieldOfView"},
        {R"({"fieldOfView": 1e38})", "\"fieldOfView\" is 1e+38, not a number 1..179"},
        {R"({"fieldOfView": 0})", "fieldOfView"},
        {R"({"depth": 1e300})", "\"depth\" is 1e+300"},
        {R"({"backgroundColor": [1, 0]})", "backgroundColor"},
        {R"({"viewport": [0, 0, 1, 1e300]})", "viewport"},
    };
    // The numbers probe different limits: 1e38 fits a float but not the range 1..179, 1e300 is
    // beyond any finite float, and -1 converted to unsigned would turn into a mask of all layers.
    for (const auto& [text, want] : bad)
    {
        // Cleared so that the previous case's message cannot satisfy this search.
        error.clear();
        EXPECT_FALSE(ComponentRegistry::Create("Camera", nlohmann::json::parse(text), error)) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
}

} // namespace
} // namespace engine::test
