#pragma once

#include <functional>

namespace engine
{

class World;

// Draws a world's frame: the enabled cameras on active objects in depth order, each drawing the
// mesh renderers and this frame's submissions, then the per-camera render step of every active,
// enabled component whose object's layer the camera draws; then the overlay (the UI), and the
// frame's statistics roll over.
namespace SceneRendering
{
// Sets the world's render hook to RenderWorld.
void Install(World& world, std::function<void()> overlay = {});
void RenderWorld(World& world, const std::function<void()>& overlay = {});
} // namespace SceneRendering

} // namespace engine
