#pragma once

namespace engine
{

class World;

// Draws a world's frame: the enabled cameras on active objects in depth order, each drawing the
// mesh renderers and this frame's submissions, then the per-camera render step of every active,
// enabled component whose object's layer the camera draws.
namespace SceneRendering
{
// Sets the world's render hook to RenderWorld.
void Install(World& world);
void RenderWorld(World& world);
} // namespace SceneRendering

} // namespace engine
