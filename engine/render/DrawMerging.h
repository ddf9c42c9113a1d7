#pragma once

#include <glm/glm.hpp>
#include <span>

namespace engine
{
class Material;
class Mesh;
struct FrameStats;
} // namespace engine

// Engine-internal: the camera's sorted mesh list drawn with as few draw calls as keep the same
// picture. A run of consecutive meshes merges into one draw when they share the shader, every
// material parameter but the main texture, and the matrix, and their main textures are one
// texture or can be layers of one texture array. Inside a draw, triangles are drawn in the order
// they are given, so the run draws exactly as its meshes one by one would.
namespace engine::gpu
{

struct DrawItem
{
    Mesh* mesh;
    const Material* material;
    const glm::mat4* matrix;
    int queue;
};

void DrawItems(std::span<const DrawItem> items, const glm::mat4& viewProjection, bool bMerge, FrameStats& stats);
void ReleaseMergeBuffers();

} // namespace engine::gpu
