/*
 * Keeps one shared list of enabled camera components, in enabling order, and picks the main camera
 * from it. The list holds plain pointers it does not own, so disabling and destruction both take
 * the component out.
 */
#include "engine/render/CameraComponent.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<CameraComponent*>& List()
{
    static std::vector<CameraComponent*> list;
    return list;
}
} // namespace

// A copy is not listed until its own OnEnable runs.
CameraComponent::CameraComponent(const CameraComponent& other)
    : Cloneable<CameraComponent>(other), m_Camera(other.m_Camera), m_bMainCamera(other.m_bMainCamera)
{}

CameraComponent::~CameraComponent()
{
    Unlist();
}

void CameraComponent::Unlist()
{
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const Camera& CameraComponent::GetCamera()
{
    if (Transform* t = GetTransform())
    {
        m_Camera.m_Position = t->GetPosition();
        m_Camera.m_Rotation = t->GetRotation();
    }
    return m_Camera;
}

void CameraComponent::OnEnable()
{
    // Removing first prevents a double entry when enabled twice; the component moves to the end.
    Unlist();
    List().push_back(this);
}

void CameraComponent::OnDisable()
{
    Unlist();
}

const std::vector<CameraComponent*>& CameraComponent::All()
{
    return List();
}

CameraComponent* CameraComponent::Main()
{
    for (CameraComponent* c : List())
        if (c->m_bMainCamera && c->m_Camera.m_bEnabled)
            return c;
    // A camera can be listed yet have m_bEnabled off, so it is tested here too.
    for (CameraComponent* c : List())
        if (c->m_Camera.m_bEnabled)
            return c;
    return nullptr;
}

} // namespace engine
