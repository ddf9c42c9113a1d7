#pragma once

namespace engine
{
struct ShaderDesc;
}

namespace engine::gpu
{

// Engine-internal: sets blend, depth and cull state for a shader, skipping what is already set.
void ApplyRenderState(const ShaderDesc& desc);
// Forget the cached state (a new context, or GL state changed behind the cache's back).
void ResetRenderState();

} // namespace engine::gpu
