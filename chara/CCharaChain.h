#pragma once

#include <glm/glm.hpp>

class CField;
class CMotGfx2;
namespace engine
{
class Transform;
}

// The steps shared by the hair chains of a head and the chains of weapon models: each link is a
// physics cube under the model's object, link 0 following its animated node.
namespace CharaChain
{
// A placement holds the cube at pos, kinematic (bInit); the release lets physics take it again.
void Hold(engine::Transform* cube, const glm::vec3& pos, bool bInit);
// The root cube onto its node's world position; nothing when the node is missing.
void Anchor(engine::Transform* cube, const CMotGfx2& mg, const char* nodeName);
// A free link: pushed by the field's wind (when there is a field and a rigid body), then written
// into its node as translation and rotation, scale 1.
void WriteBack(engine::Transform* cube, CMotGfx2& mg, const char* nodeName, const CField* field);
} // namespace CharaChain
