#include "engine/render/SceneRendering.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRenderContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <vector>

namespace engine::SceneRendering
{

void Install(World& world, std::function<void()> overlay)
{
    World* w = &world;
    world.SetRenderHook([w, overlay = std::move(overlay)] { RenderWorld(*w, overlay); });
}

void RenderWorld(World& world, const std::function<void()>& overlay)
{
    // Cameras clear only what they cover: a frame without one (a loading screen of canvases
    // only) would otherwise keep every earlier frame under it.
    if (RenderDevice* device = RenderDevice::Current())
        device->ClearMainTarget();
    MeshRenderer::SyncAll();
    // Cameras in rising depth order (stable); each runs its object's image effects on its own frame
    // before the next camera draws.
    static std::vector<CameraComponent*> cameras;
    cameras.clear();
    for (CameraComponent* c : CameraComponent::All())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested() && c->m_Camera.m_bEnabled)
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const CameraComponent* a, const CameraComponent* b) {
        return a->m_Camera.m_Depth < b->m_Camera.m_Depth;
    });
    const auto renderObjects = [&world](const Camera& camera) {
        const CameraRenderContext context{camera, camera.m_CullingMask};
        // The list can change while components draw (a draw that creates an object): copy it,
        // into storage kept between frames.
        static std::vector<Component*> components;
        components = world.GetComponentsInOrder();
        for (Component* c : components)
        {
            GameObject* object = c->GetGameObject();
            if (!object || c->IsDestroyRequested() || !c->IsActiveAndEnabled() ||
                !camera.DrawsLayer(object->GetLayer()))
                continue;
            c->OnRenderObject(context);
        }
    };
    // Destruction waits for the frame's end, so the pointers hold; a render step may switch a
    // later camera off, though.
    for (CameraComponent* c : cameras)
    {
        if (!c->IsActiveAndEnabled())
            continue;
        const Camera& camera = c->GetCamera();
        Graphics::RenderCamera(camera, renderObjects);
        if (GameObject* object = c->GetGameObject())
            ImageEffect::RunChain(*object, camera);
    }
    if (overlay)
        overlay();
    Graphics::EndFrame();
}

} // namespace engine::SceneRendering
