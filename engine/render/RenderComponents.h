#pragma once

namespace engine
{

// Registers the render component types that scene files may name: "Camera" with the fields
// orthographic, orthographicSize, fieldOfView, nearClip, farClip, depth, cullingMask,
// clearMode ("color", "depth" or "nothing"), backgroundColor [r, g, b, a], viewport [x, y, w, h]
// and main; and the effect parts "ParticleSystem", "TrailRenderer" and "AnimationPlayer"
// (ParticleSystem.h). Call once at start-up.
void RegisterRenderComponents();

} // namespace engine
