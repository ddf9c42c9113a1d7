/*
 * Keeps the list of live renderers: construction appends and destruction erases without
 * reordering. All() returns the list itself, so creating or destroying a renderer while iterating
 * it can invalidate the iterators.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine
{

namespace
{
// Main thread only, like all drawing.
std::vector<Renderer*>& List()
{
    static std::vector<Renderer*> list;
    return list;
}
} // namespace

Renderer::Renderer()
{
    List().push_back(this);
}

Renderer::~Renderer()
{
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Renderer*>& Renderer::All()
{
    return List();
}

} // namespace engine
