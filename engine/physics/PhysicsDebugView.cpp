/*
 * Draws the world's colliders as coloured lines by handing Bullet a temporary debug drawer that
 * forwards each line to the immediate-mode renderer. The view finds the physics world, binds its
 * material, pushes moved transforms, and then has Bullet draw each collider's shape between Begin
 * and End. Colours come from the kind bits the physics world keeps on every Bullet object.
 */
#include "engine/physics/PhysicsDebugView.h"

#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Immediate.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace engine
{

namespace
{
// Bullet walks the shapes; we turn its lines into immediate-mode vertices.
struct LineDrawer : btIDebugDraw
{
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override
    {
        Immediate::Color(glm::vec4(bt::Vec(color), 1.0f));
        Immediate::Vertex(bt::Vec(from));
        Immediate::Vertex(bt::Vec(to));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_Mode = mode; }
    int getDebugMode() const override { return m_Mode; }
    int m_Mode = DBG_DrawWireframe;
};

btVector3 ColorOf(const btCollisionObject* o)
{
    // The bits are tested in order of priority: a dynamic trigger has kind 2 | 4 = 6 and comes out
    // yellow, not orange.
    const int kind = o->getUserIndex2();
    if (kind & PhysicsWorld::KIND_TRIGGER)
        return btVector3(1.0f, 0.9f, 0.1f);
    if (kind & PhysicsWorld::KIND_DYNAMIC)
        return o->isActive() ? btVector3(1.0f, 0.55f, 0.1f) : btVector3(0.6f, 0.6f, 0.6f);
    if (kind & PhysicsWorld::KIND_MOVING)
        return btVector3(0.2f, 0.85f, 1.0f);
    return btVector3(0.3f, 1.0f, 0.35f);
}
} // namespace

void PhysicsDebugView::OnRenderObject(const CameraRenderContext&)
{
    if (!m_bAlways && !Physics::IsDebugDrawEnabled())
        return;
    // Passing false keeps drawing from creating a physics world where there is none.
    PhysicsWorld* w = PhysicsWorld::Get(GetGameObject()->GetWorld(), false);
    if (!w)
        return;
    if (!m_Material)
    {
        m_Material = Material::FromShaderName(Shader::SOLID_COLOR);
        if (m_Material)
            m_Material->SetColor("_Color", glm::vec4(1.0f));
    }
    if (!m_Material || !m_Material->SetPass())
        return;
    // Objects moved since the last fixed step are pushed first, so the lines match where they are
    // now.
    w->SyncTransforms();
    LineDrawer drawer;
    btDiscreteDynamicsWorld* bw = w->GetBullet();
    // The drawer lives on this stack frame, so the previous one must be put back before returning.
    btIDebugDraw* previous = bw->getDebugDrawer();
    bw->setDebugDrawer(&drawer);
    Immediate::Begin(PrimitiveKind::Lines);
    for (Collider* c : w->GetColliders())
        if (const btCollisionObject* o = c->GetBulletObject())
            bw->debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), ColorOf(o));
    Immediate::End();
    bw->setDebugDrawer(previous);
}

} // namespace engine
