#pragma once

#include <cstdint>

namespace engine::gpu
{

// Engine-internal. Every device gets a new generation number; a GL object remembers the
// generation it was made in, is remade when that is not the live one, and is deleted only
// while its own device is still current. 0 means no device.
uint32_t LiveGeneration();

} // namespace engine::gpu
