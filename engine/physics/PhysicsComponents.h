#pragma once

namespace engine
{

// Registers the physics component types that scene and template files may name:
//   "BoxCollider"        center [x,y,z], size [x,y,z], isTrigger, enabled
//   "SphereCollider"     center, radius, isTrigger, enabled
//   "CapsuleCollider"    center, radius, height, direction (0 x, 1 y, 2 z), isTrigger, enabled
//   "MeshCollider"       vertices [[x,y,z], ...], triangles [i, j, k, ...], center, isTrigger, enabled
//   "RigidBody"          mass, useGravity, isKinematic, drag, angularDrag, velocity [x,y,z],
//                        constraints ["freezePositionX" .. "freezePositionZ",
//                                     "freezeRotationX" .. "freezeRotationZ"]
//   "CharacterController" center, radius, height, skinWidth, stepOffset, slopeLimit, enabled
//   "Joint"              kind ("ball" or "hinge"), connectedBody (object path from the parent),
//                        anchor [x,y,z], axis [x,y,z]
//   "PhysicsDebugView"   always (draw even while the debug switch is off)
void RegisterPhysicsComponents();

} // namespace engine
