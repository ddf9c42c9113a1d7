#include "engine/render/SceneRendering.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRenderContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::SceneRendering
{

void Install(World& world, std::function<void()> overlay)
{
    World* w = &world;
    world.SetRenderHook([w, overlay = std::move(overlay)] { RenderWorld(*w, overlay); });
}

void RenderWorld(World& world, const std::function<void()>& overlay)
{
    MeshRenderer::SyncAll();
    std::vector<const Camera*> cameras;
    for (CameraComponent* c : CameraComponent::All())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested())
            cameras.push_back(&c->GetCamera());
    Graphics::RenderCameras(cameras, [&world](const Camera& camera) {
        const CameraRenderContext context{camera, camera.m_CullingMask};
        // The list can change while components draw (a draw that creates an object): copy it,
        // into storage kept between frames.
        static std::vector<Component*> components;
        components = world.GetComponentsInOrder();
        for (Component* c : components)
        {
            GameObject* object = c->GetGameObject();
            if (!object || c->IsDestroyRequested() || !c->IsActiveAndEnabled() || !camera.DrawsLayer(object->GetLayer()))
                continue;
            c->OnRenderObject(context);
        }
    });
    if (overlay)
        overlay();
    Graphics::EndFrame();
}

} // namespace engine::SceneRendering
