#pragma once

#include <glm/glm.hpp>

namespace engine
{

// Scene-wide lighting that the renderer reads.
struct RenderSettings
{
    static inline glm::vec4 ms_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline glm::vec4 ms_AmbientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
    static inline glm::vec4 ms_AmbientEquatorColor{0.2f, 0.2f, 0.2f, 1.0f};
    static inline glm::vec4 ms_AmbientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};
};

} // namespace engine
