#pragma once

#include "engine/render/FrameStats.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{

class Camera;
class Material;
class Mesh;
class Renderer;

// One mesh handed in for this frame only.
struct DrawSubmission
{
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    glm::mat4 matrix{1.0f};
    int layer = 0;
};

// Per-frame drawing. Meshes submitted here and the enabled Renderers are drawn by every camera
// whose culling mask holds their layer, in order of render queue, then of submission (renderers
// first, in the order they were made, then submissions in call order; a camera's transparency sort
// mode can order each transparent queue by distance instead). The material's state is
// read when the camera draws, not when the mesh is submitted.
namespace Graphics
{
void DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& matrix, const std::shared_ptr<Material>& material,
              int layer);
// This frame's submissions, in call order.
const std::vector<DrawSubmission>& Submissions();

// Draws one camera: target, viewport, clear, then the sorted meshes, then afterDraw (the
// per-camera immediate-mode step) with the camera's matrices in place.
void RenderCamera(const Camera& camera, const std::function<void(const Camera&)>& afterDraw = {});
// Every camera of the list that is enabled, in rising depth order (stable).
void RenderCameras(std::vector<const Camera*> cameras, const std::function<void(const Camera&)>& afterDraw = {});
// RenderCameras, then EndFrame.
void RenderFrame(std::vector<const Camera*> cameras, const std::function<void(const Camera&)>& afterDraw = {});
// Forgets this frame's submissions and rolls the statistics.
void EndFrame();

// Whether cameras merge consecutive meshes that can share a draw (on by default). The picture is
// the same either way; off is for comparing and for measuring.
void SetDrawMerging(bool bOn);
bool DrawMerging();
} // namespace Graphics

} // namespace engine
