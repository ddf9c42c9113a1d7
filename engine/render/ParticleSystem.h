#pragma once

#include "engine/base/Random.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class Material;
class Mesh;
class Texture;

// A piecewise-linear curve over 0..1; with no keys it is 1 everywhere.
struct FloatCurve
{
    std::vector<std::pair<float, float>> m_Keys; // (time, value), times rising
    float Evaluate(float t) const;
};

// A piecewise-linear colour gradient over 0..1; with no keys it is white.
struct ColorGradient
{
    std::vector<std::pair<float, glm::vec4>> m_Keys;
    glm::vec4 Evaluate(float t) const;
};

// Camera-facing particles emitted from an object. Emission runs over a duration (again and again
// while looping) at a rate per second plus bursts at set times; each particle lives its start
// lifetime, moves at its start speed inside a cone around the object's up axis under gravity,
// and takes its size and colour from curves over its life. Particles simulate in world space (left
// behind when the object moves) or in the object's space. Particle systems on descendant objects
// are its sub-systems. Each system is drawn as one mesh: one draw call per system per camera.
class ParticleSystem : public Cloneable<ParticleSystem>
{
public:
    enum class SimulationSpace
    {
        Local,
        World,
    };
    struct Burst
    {
        float m_Time = 0.0f; // seconds into the cycle
        int m_Count = 1;
    };
    struct Particle
    {
        glm::vec3 m_Position{0.0f}; // in the simulation space
        glm::vec3 m_Velocity{0.0f};
        glm::vec4 m_Color{1.0f};
        float m_Size = 1.0f;
        float m_Rotation = 0.0f; // degrees about the view axis
        float m_Age = 0.0f;
        float m_Lifetime = 1.0f;
    };

    // Settings, read from scene files.
    float m_Duration = 1.0f; // seconds of one emission cycle
    bool m_bLoop = true;
    float m_StartDelay = 0.0f;
    glm::vec2 m_StartLifetime{1.0f, 1.0f}; // random between the two
    glm::vec2 m_StartSpeed{1.0f, 1.0f};
    glm::vec2 m_StartSize{0.25f, 0.25f};
    glm::vec2 m_StartRotation{0.0f, 0.0f}; // degrees
    glm::vec4 m_StartColor{1.0f};
    float m_GravityModifier = 0.0f; // times (0, -9.81, 0) m/s²
    SimulationSpace m_SimulationSpace = SimulationSpace::Local;
    float m_RateOverTime = 10.0f; // particles per second; 0 or less emits none over time
    std::vector<Burst> m_Bursts;
    int m_MaxParticles = 1000;
    float m_ShapeAngle = 25.0f; // half-angle of the emission cone about local +y, degrees (180: a sphere)
    float m_ShapeRadius = 0.0f; // particles start anywhere in a sphere of this radius
    FloatCurve m_SizeOverLifetime;
    ColorGradient m_ColorOverLifetime;
    std::string m_TextureName; // content name of a PNG; none: a soft round dot
    bool m_bAdditive = true;
    bool m_bPlayOnAwake = true;

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    // Reused from a pool: what Awake does for a new copy (a seed from the main generator, playing
    // when it plays on awake), with no particles left and the loop setting of its first wake. The
    // draw buffers, mesh and material stay.
    void Restart();

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    bool IsPlaying() const { return m_bPlaying; }
    bool IsEmitting() const;
    // True while emitting or while particles live; withChildren also asks the sub-systems.
    bool IsAlive(bool withChildren = true) const;
    void SetLoop(bool loop) { m_bLoop = loop; }
    bool GetLoop() const { return m_bLoop; }
    void Emit(int count);
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Advances by dt seconds (Update does this with the scaled frame time).
    void Simulate(float dt);
    // Builds the camera-facing mesh and submits it (LateUpdate does this for the main camera).
    void SubmitDraw(const glm::quat& cameraRotation);
    const std::shared_ptr<Material>& GetMaterial();

    // The soft round dot used when no texture is named.
    static const std::shared_ptr<Texture>& DefaultTexture();

private:
    void EmitOne();
    glm::mat4 EmitterMatrix() const;

    std::vector<Particle> m_Particles;
    float m_CycleTime = 0.0f;
    float m_DelayLeft = 0.0f;
    float m_EmitCarry = 0.0f;
    size_t m_NextBurst = 0;
    bool m_bPlaying = false;
    bool m_bCycleDone = false; // a non-looping cycle ran out
    bool m_bWoken = false;
    bool m_bLoopAtWake = true; // SetLoop may change the loop during a life
    Random m_Random;
    std::shared_ptr<Material> m_Material;
    std::shared_ptr<Mesh> m_Mesh;
    std::vector<glm::vec3> m_V;
    std::vector<glm::vec2> m_UV;
    std::vector<glm::vec4> m_C;
    std::vector<int32_t> m_I;
};

// A ribbon left behind by a moving object: the object's world positions of the last m_Time
// seconds, camera-facing, m_StartWidth wide at the object and m_EndWidth at the oldest point,
// fading from m_StartColor to m_EndColor. One draw call per trail.
class TrailRenderer : public Cloneable<TrailRenderer>
{
public:
    float m_Time = 0.5f;
    float m_StartWidth = 0.2f;
    float m_EndWidth = 0.0f;
    glm::vec4 m_StartColor{1.0f};
    glm::vec4 m_EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    float m_MinVertexDistance = 0.02f;
    std::string m_TextureName;
    bool m_bAdditive = true;

    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    void LateUpdate() override;
    void Clear() { m_Points.clear(); }
    int PointCount() const { return static_cast<int>(m_Points.size()); }
    // Records the object's position at time now (seconds) and drops points older than m_Time.
    void Sample(float now);
    void SubmitDraw(const glm::vec3& cameraBack, float now);

private:
    struct Point
    {
        glm::vec3 m_Pos;
        float m_Time;
    };
    std::vector<Point> m_Points;
    std::shared_ptr<Material> m_Material;
    std::shared_ptr<Mesh> m_Mesh;
};

// The simplest animation player: a clip of m_Length seconds that moves the object's local
// position, Euler angles and scale along keyed tracks (linear). Playing until the clip ends
// (never, while looping).
class AnimationPlayer : public Cloneable<AnimationPlayer>
{
public:
    struct Key
    {
        float m_Time = 0.0f;
        glm::vec3 m_Value{0.0f};
    };
    float m_Length = 1.0f;
    bool m_bLoop = false;
    bool m_bPlayAutomatically = true;
    std::vector<Key> m_Position, m_Euler, m_Scale;

    void Awake() override;
    void Update() override;
    void Play();
    void Stop() { m_bPlaying = false; }
    bool IsPlaying() const { return m_bPlaying; }
    float GetTime() const { return m_Time; }
    // Advances by dt seconds and applies the tracks.
    void Advance(float dt);

private:
    void Apply();
    float m_Time = 0.0f;
    bool m_bPlaying = false;
};

// The main camera's rotation (identity without one), and its backward direction, the local
// (0, 0, -1) in world space: camera-facing ribbons take their side from it.
glm::quat MainCameraRotation();
glm::vec3 MainCameraBack();

// Registers "ParticleSystem", "TrailRenderer" and "AnimationPlayer" for scene and template files.
void RegisterEffectComponents();

} // namespace engine
