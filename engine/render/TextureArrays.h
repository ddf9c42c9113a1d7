#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine
{
class Texture;
}

// Engine-internal: copies of 2D textures as layers of GL texture arrays, so that meshes of
// different textures can share a draw. Arrays are kept while draws use them and dropped once
// unused for a while; a layer whose texture changed makes its array stale.
namespace engine::gpu
{

constexpr int MAX_ARRAY_LAYERS = 64;

// True when both can be layers of one array: the same size, format and sampler settings, and
// pixels held on the CPU (a texture the GPU wrote has none to copy).
bool ArrayCompatible(const Texture& a, const Texture& b);
// The GL name of an array holding every texture of the list (distinct, at most MAX_ARRAY_LAYERS,
// all compatible with one another), with layers[i] the layer of textures[i]; 0 without a device.
uint32_t TextureArrayFor(std::span<const std::shared_ptr<Texture>> textures, std::vector<float>& layers);
// Once a frame: forgets arrays unused for a while.
void AgeTextureArrays();
void ReleaseTextureArrays();

} // namespace engine::gpu
