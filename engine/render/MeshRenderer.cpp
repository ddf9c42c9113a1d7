/*
 * Keeps a list of every live mesh renderer and, in SyncAll, refreshes each one's private draw
 * record from its game object. Both constructors add to the list and the destructor removes from
 * it, so SyncAll never meets a dead pointer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<MeshRenderer*>& List()
{
    static std::vector<MeshRenderer*> list;
    return list;
}
} // namespace

MeshRenderer::MeshRenderer()
{
    m_Renderer.m_bEnabled = false; // until the first sync sees an active object
    List().push_back(this);
}

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Cloneable<MeshRenderer>(other)
{
    m_Renderer.m_Mesh = other.m_Renderer.m_Mesh;
    m_Renderer.m_Material = other.m_Renderer.m_Material;
    // Like a new one, a copy stays off until its own sync, whatever the state of its source.
    m_Renderer.m_bEnabled = false;
    List().push_back(this);
}

MeshRenderer::~MeshRenderer()
{
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void MeshRenderer::Sync()
{
    GameObject* object = GetGameObject();
    m_Renderer.m_bEnabled = object && IsActiveAndEnabled() && !IsDestroyRequested();
    // The matrix and layer go stale while disabled; the sync that enables the record refreshes
    // them.
    if (!m_Renderer.m_bEnabled)
        return;
    m_Renderer.m_Matrix = object->GetTransform().GetLocalToWorldMatrix();
    m_Renderer.m_Layer = object->GetLayer();
}

void MeshRenderer::SyncAll()
{
    for (MeshRenderer* r : List())
        r->Sync();
}

} // namespace engine
