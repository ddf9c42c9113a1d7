/*
 * Builds physics components from JSON. RegisterPhysicsComponents ties each type name to a reader
 * function, and must run before those names can be looked up in the registry. A reader makes a
 * component, reads the fields through Reader with the component's own values as defaults, and
 * returns it. On the first bad field it returns null and leaves a message in error, and the
 * half-filled component is destroyed.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentRegistry.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
using json = nlohmann::json;

// Field readers: a missing key leaves the value alone; a wrong one fails with a message.
struct Reader
{
    // Both members are references to the reader function's arguments, so a Reader must not outlive
    // that call.
    const json& m_J;
    std::string& m_Error;

    bool Fail(const std::string& key, const char* what)
    {
        // The first message wins; a later failure doesn't replace it. The return value is false so
        // that callers can fail and return in one statement.
        if (m_Error.empty())
            m_Error = "\"" + key + "\" must be " + what;
        return false;
    }
    // Returns true when the key is missing, so true means "nothing wrong", not "value read". On
    // failure out is unchanged.
    bool Float(const char* key, float& out, bool nonNegative = false)
    {
        auto it = m_J.find(key);
        if (it == m_J.end())
            return true;
        // The check is made on the value as a float, so a number that fits a double but not a
        // float, such as 1e39, is refused too. Zero passes even with nonNegative.
        if (!it->is_number() || !std::isfinite(it->get<float>()) || (nonNegative && it->get<float>() < 0.0f))
            return Fail(key, nonNegative ? "a number of at least 0" : "a number");
        out = it->get<float>();
        return true;
    }
    bool Bool(const char* key, bool& out)
    {
        auto it = m_J.find(key);
        if (it == m_J.end())
            return true;
        if (!it->is_boolean())
            return Fail(key, "true or false");
        out = it->get<bool>();
        return true;
    }
    // Static and without a key, so that ReadMesh can use it on array elements. On failure out may
    // be partly written: [1, 2, "x"] sets the first two parts and then returns false.
    static bool Vec3Of(const json& v, glm::vec3& out)
    {
        if (!v.is_array() || v.size() != 3)
            return false;
        for (size_t i = 0; i < 3; ++i)
        {
            if (!v[i].is_number() || !std::isfinite(v[i].get<float>()))
                return false;
            out[static_cast<int>(i)] = v[i].get<float>();
        }
        return true;
    }
    bool Vec3(const char* key, glm::vec3& out)
    {
        auto it = m_J.find(key);
        if (it == m_J.end())
            return true;
        return Vec3Of(*it, out) || Fail(key, "an array of 3 numbers");
    }
};

// Reads the fields common to the colliders and the character controller. All three are read before
// the first setter runs, so a bad one leaves the component as it was. A missing key simply writes
// the current value back.
template <class T>
bool ReadColliderBase(Reader& r, T& c)
{
    glm::vec3 center = c.GetCenter();
    bool trigger = c.IsTrigger();
    bool enabled = c.IsEnabled();
    if (!r.Vec3("center", center) || !r.Bool("isTrigger", trigger) || !r.Bool("enabled", enabled))
        return false;
    c.SetCenter(center);
    c.SetTrigger(trigger);
    c.SetEnabled(enabled);
    return true;
}

// The size starts as the component's default, so a box without "size" keeps it.
std::unique_ptr<Component> ReadBox(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<BoxCollider>();
    glm::vec3 size = c->GetSize();
    if (!ReadColliderBase(r, *c) || !r.Vec3("size", size))
        return nullptr;
    c->SetSize(size);
    return c;
}

std::unique_ptr<Component> ReadSphere(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<SphereCollider>();
    float radius = c->GetRadius();
    // The last argument refuses negative numbers; a radius of 0 is accepted.
    if (!ReadColliderBase(r, *c) || !r.Float("radius", radius, true))
        return nullptr;
    c->SetRadius(radius);
    return c;
}

std::unique_ptr<Component> ReadCapsule(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<CapsuleCollider>();
    float radius = c->GetRadius();
    float height = c->GetHeight();
    if (!ReadColliderBase(r, *c) || !r.Float("radius", radius, true) || !r.Float("height", height, true))
        return nullptr;
    if (auto it = j.find("direction"); it != j.end())
    {
        // Only a JSON integer passes, so 1.0 is refused as well as 3 or -1. The message is written
        // directly because Reader has no integer method.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 2)
        {
            error = "\"direction\" must be 0, 1 or 2";
            return nullptr;
        }
        c->SetDirection(it->get<int>());
    }
    c->SetRadius(radius);
    c->SetHeight(height);
    return c;
}

std::unique_ptr<Component> ReadMesh(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<MeshCollider>();
    if (!ReadColliderBase(r, *c))
        return nullptr;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    auto v = j.find("vertices");
    auto t = j.find("triangles");
    // Both arrays are required, unlike the optional fields elsewhere. The index count must be a
    // multiple of 3: 6 indices make two triangles, 7 are refused.
    if (v == j.end() || !v->is_array() || t == j.end() || !t->is_array() || t->size() % 3 != 0)
    {
        error = "a mesh collider needs \"vertices\" (an array of [x,y,z]) and \"triangles\" (indices, 3 a triangle)";
        return nullptr;
    }
    for (const json& p : *v)
    {
        glm::vec3 q;
        if (!Reader::Vec3Of(p, q))
        {
            error = "\"vertices\" must hold arrays of 3 numbers";
            return nullptr;
        }
        vertices.push_back(q);
    }
    for (const json& i : *t)
    {
        // Runs after all vertices are read, since their count is the limit: with 4 vertices, 3 is
        // the highest index. Negative and fractional numbers aren't unsigned and fail. The
        // comparison is made in 64 bits, before the cast, so 4294967296 is refused instead of
        // wrapping to 0.
        if (!i.is_number_unsigned() || i.get<uint64_t>() >= vertices.size())
        {
            error = "\"triangles\" must hold indices below the vertex count";
            return nullptr;
        }
        indices.push_back(static_cast<uint32_t>(i.get<uint64_t>()));
    }
    // The arrays are moved into the call, so the locals must not be used after this.
    c->SetMesh(std::move(vertices), std::move(indices));
    return c;
}

// Reads everything into locals first and calls the setters only when all fields, constraints
// included, are valid.
std::unique_ptr<Component> ReadRigidBody(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<RigidBody>();
    float mass = c->GetMass();
    float drag = c->GetDrag();
    float angularDrag = c->GetAngularDrag();
    bool gravity = c->GetUseGravity();
    bool kinematic = c->IsKinematic();
    glm::vec3 velocity(0.0f);
    if (!r.Float("mass", mass, true) || !r.Float("drag", drag, true) || !r.Float("angularDrag", angularDrag, true) ||
        !r.Bool("useGravity", gravity) || !r.Bool("isKinematic", kinematic) || !r.Vec3("velocity", velocity))
        return nullptr;
    // Float's check lets 0 through, so a mass of 0 has to be refused here.
    if (mass <= 0.0f)
    {
        error = "\"mass\" must be above 0";
        return nullptr;
    }
    unsigned constraints = FREEZE_NONE;
    if (auto it = j.find("constraints"); it != j.end())
    {
        static const std::pair<const char*, unsigned> NAMES[] = {
            {"freezePositionX", FREEZE_POSITION_X}, {"freezePositionY", FREEZE_POSITION_Y},
            {"freezePositionZ", FREEZE_POSITION_Z}, {"freezeRotationX", FREEZE_ROTATION_X},
            {"freezeRotationY", FREEZE_ROTATION_Y}, {"freezeRotationZ", FREEZE_ROTATION_Z},
        };
        if (!it->is_array())
        {
            error = "\"constraints\" must be an array of names";
            return nullptr;
        }
        // Each name adds its bit, so "freezePositionX" with "freezePositionZ" sets both and a
        // repeated name changes nothing. A bit of 0 marks "no match", which also covers elements
        // that aren't strings; a flag added to NAMES must therefore not be 0.
        for (const json& n : *it)
        {
            unsigned bit = 0;
            for (const auto& [name, b] : NAMES)
                if (n.is_string() && n.get<std::string>() == name)
                    bit = b;
            if (!bit)
            {
                error = "unknown constraint " + n.dump();
                return nullptr;
            }
            constraints |= bit;
        }
    }
    c->SetMass(mass);
    c->SetDrag(drag);
    c->SetAngularDrag(angularDrag);
    c->SetUseGravity(gravity);
    c->SetKinematic(kinematic);
    c->SetConstraints(constraints);
    c->SetVelocity(velocity);
    return c;
}

std::unique_ptr<Component> ReadController(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<CharacterController>();
    float radius = c->GetRadius();
    float height = c->GetHeight();
    if (!ReadColliderBase(r, *c) || !r.Float("radius", radius, true) || !r.Float("height", height, true) ||
        !r.Float("skinWidth", c->m_SkinWidth, true) || !r.Float("stepOffset", c->m_StepOffset, true) ||
        !r.Float("slopeLimit", c->m_SlopeLimit, true))
        return nullptr;
    c->SetRadius(radius);
    c->SetHeight(height);
    return c;
}

std::unique_ptr<Component> ReadJoint(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<Joint>();
    if (auto it = j.find("kind"); it != j.end())
    {
        // A value that isn't a string matches neither name and ends in the same error. A missing
        // key keeps the component's default kind.
        const std::string kind = it->is_string() ? it->get<std::string>() : std::string();
        if (kind == "ball")
            c->m_Kind = JointKind::Ball;
        else if (kind == "hinge")
            c->m_Kind = JointKind::Hinge;
        else
        {
            error = "\"kind\" must be \"ball\" or \"hinge\"";
            return nullptr;
        }
    }
    if (auto it = j.find("connectedBody"); it != j.end())
    {
        if (!it->is_string())
        {
            error = "\"connectedBody\" must be an object path";
            return nullptr;
        }
        // Only the path is stored; no object is looked up here, so a path that leads nowhere isn't
        // reported by this reader.
        c->m_ConnectedName = it->get<std::string>();
    }
    if (!r.Vec3("anchor", c->m_Anchor) || !r.Vec3("axis", c->m_Axis))
        return nullptr;
    // The flag records that the key was given, so an explicit [0, 0, 0] can be told from no anchor
    // at all.
    if (j.contains("connectedAnchor"))
    {
        if (!r.Vec3("connectedAnchor", c->m_ConnectedAnchor))
            return nullptr;
        c->m_bConnectedAnchor = true;
    }
    return c;
}

// An optional "always" is the only field; an empty object gives a view with its defaults.
std::unique_ptr<Component> ReadDebugView(const json& j, std::string& error)
{
    Reader r{j, error};
    auto c = std::make_unique<PhysicsDebugView>();
    if (!r.Bool("always", c->m_bAlways))
        return nullptr;
    return c;
}
} // namespace

// These strings are the type names used in the data. Renaming one makes existing data with the old
// name unreadable.
void RegisterPhysicsComponents()
{
    ComponentRegistry::Register("BoxCollider", ReadBox);
    ComponentRegistry::Register("SphereCollider", ReadSphere);
    ComponentRegistry::Register("CapsuleCollider", ReadCapsule);
    ComponentRegistry::Register("MeshCollider", ReadMesh);
    ComponentRegistry::Register("RigidBody", ReadRigidBody);
    ComponentRegistry::Register("CharacterController", ReadController);
    ComponentRegistry::Register("Joint", ReadJoint);
    ComponentRegistry::Register("PhysicsDebugView", ReadDebugView);
}

} // namespace engine
