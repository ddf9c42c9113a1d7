#pragma once

#include "engine/physics/Collider.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine
{

class CharacterController;

// One contact of a move.
struct ControllerColliderHit
{
    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    GameObject* m_GameObject = nullptr;
    glm::vec3 m_Point{0.0f};         // on the other collider
    glm::vec3 m_Normal{0.0f};        // away from the other collider, toward the capsule
    glm::vec3 m_MoveDirection{0.0f}; // unit direction of the part of the move that touched
    float m_MoveLength = 0.0f;       // how far that part still had to go
};

// Where a move touched, as bits: the capsule's sides, its top or its bottom.
enum ControllerCollisionFlags : unsigned
{
    COLLIDED_NONE = 0,
    COLLIDED_SIDES = 1u << 0,
    COLLIDED_ABOVE = 1u << 1,
    COLLIDED_BELOW = 1u << 2,
};

// A capsule moved by Move() rather than by forces: collide and slide over convex sweeps. The
// capsule's axis stays along world y whatever the object's rotation; its centre is a point in the
// object's space (so it turns with the object). Height below the diameter makes a sphere.
// Other colliders see it as a moving solid on its object's layer; it never passes through what
// its layer collides with and never collides with triggers (it does set them off).
//
// Settings and their defaults:
//  - skin width 0.05: the gap a move keeps to surfaces, so the next sweep does not start inside;
//  - step offset 0.3: a ledge up to this high is climbed by a sideways move;
//  - slope limit 45 degrees: steeper surfaces act as walls (a move slides along them without
//    rising), gentler ones are walked up.
class CharacterController : public Cloneable<CharacterController, Collider>
{
public:
    using HitCallback = std::function<void(const ControllerColliderHit&)>;

    CharacterController();
    CharacterController(const CharacterController& other);

    // Moves by motion (world units), sliding along what it touches, and reports each contact to
    // the callback once the move is over. Refused (logged, nothing moves) when not finite. A
    // disabled controller does not move.
    unsigned Move(const glm::vec3& motion);

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetRadius(float radius);
    void SetHeight(float height);
    float m_SkinWidth = 0.05f;
    float m_StepOffset = 0.3f;
    float m_SlopeLimit = 45.0f;

    void SetHitCallback(HitCallback callback) { m_OnHit = std::move(callback); }
    // Layers (bits by layer number) the capsule passes through although its own layer collides
    // with them, such as a floating floor a character drops through; 0: none.
    void SetIgnoreLayers(uint32_t mask) { m_IgnoreLayers = mask; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    // One object whose colliders the capsule passes through (the one floating floor a character
    // is still leaving); none by default.
    void SetIgnoreObject(GameObject* go);
    // The contacts of the last move, in the order they were met.
    const std::vector<ControllerColliderHit>& GetLastContacts() const { return m_Contacts; }
    unsigned GetCollisionFlags() const { return m_Flags; }
    bool IsGrounded() const { return (m_Flags & COLLIDED_BELOW) != 0; }
    // The capsule's centre in the world now.
    glm::vec3 GetWorldCenter() const;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    struct Sweep;
    bool SweepTo(const glm::vec3& from, const glm::vec3& to, Sweep& out) const;
    float MoveAlong(glm::vec3& pos, const glm::vec3& motion, int pass, bool slideOnSteep);
    void SlideSide(glm::vec3& pos, const glm::vec3& motion);
    void Recover(glm::vec3& pos);
    void AddContact(const Sweep& s, const glm::vec3& dir, float length, const glm::vec3& pos);
    bool Walkable(const glm::vec3& normal) const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    unsigned m_Flags = COLLIDED_NONE;
    uint64_t m_ClearAt = 0; // the world's change count when a move last left the capsule clear
    bool m_bClear = false;
    uint32_t m_IgnoreLayers = 0;
    WeakRef<GameObject> m_IgnoreObject;
    std::vector<ControllerColliderHit> m_Contacts;
    HitCallback m_OnHit;
};

} // namespace engine
