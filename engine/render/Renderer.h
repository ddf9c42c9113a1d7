#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{

class Material;
class Mesh;

// A mesh drawn every frame with a material until it is disabled or destroyed: the render-side
// record that an object's renderer component fills in. Every live one is listed, in the order
// of creation, for the cameras to draw.
class Renderer
{
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    std::shared_ptr<Mesh> m_Mesh;
    std::shared_ptr<Material> m_Material;
    glm::mat4 m_Matrix{1.0f};
    int m_Layer = 0;
    bool m_bEnabled = true;

    // Every live renderer, in creation order.
    static const std::vector<Renderer*>& All();
};

} // namespace engine
