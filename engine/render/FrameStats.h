#pragma once

#include <cstdint>

namespace engine
{

// What the GPU was asked for. drawCalls counts every draw (meshes and immediate mode); batches
// counts mesh draws only; submissions counts every mesh handed to Graphics::DrawMesh.
struct FrameStats
{
    int drawCalls = 0;
    int batches = 0;
    int64_t triangles = 0;
    int64_t vertices = 0;
    int submissions = 0;
    int culled = 0; // mesh draws skipped by a camera's view volume
};

namespace Graphics
{
// The frame so far; Graphics::EndFrame moves it to LastFrameStats and starts again.
const FrameStats& Stats();
const FrameStats& LastFrameStats();
FrameStats& MutableStats(); // engine-internal
} // namespace Graphics

} // namespace engine
