/*
 * Simulates and draws particles and object trails, plays keyframed transform animation, and builds
 * these components from JSON. Particles are emitted and moved in Update, then turned into
 * camera-facing quads in LateUpdate; a trail records its object's position and builds a ribbon in
 * LateUpdate. Both fill their mesh in world space and submit it with an identity matrix. Particle
 * curves and animation tracks share one linear key lookup, which relies on keys in ascending time
 * order.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine
{

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kEffectQueue = 3000;

// Linear lookup over (time, value) pairs. Outside the keys the first or last value holds, and an
// empty list gives the caller's default. Keys (0, 1) and (2, 5) at t = 0.5 give k = 0.25 and a
// result of 2.
template <class Keys, class T>
T EvaluateKeys(const Keys& keys, float t, const T& none)
{
    if (keys.empty())
        return none;
    if (t <= keys.front().first)
        return keys.front().second;
    // Two keys at the same time make a step: t equal to that time still gives the first one's
    // value, and any later t blends from the second.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first)
        {
            const float span = keys[i].first - keys[i - 1].first;
            const float k = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * k;
        }
    return keys.back().second;
}

// Textures named by effect parts, loaded once. Main thread only, like all drawing.
std::shared_ptr<Texture> LoadEffectTexture(const std::string& name)
{
    // The cache holds a reference to each texture, so they stay loaded until the program ends.
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    std::vector<uint8_t> bytes;
    std::string error;
    std::shared_ptr<Texture> tex;
    // Reading and decoding write to the same error string, so the log below reports whichever
    // failed.
    if (Content::ReadBytes(name, bytes, &error))
        tex = Texture::FromPng(bytes.data(), bytes.size(), &error);
    if (!tex)
        Log::Error("effect texture " + name + ": " + error);
    else
        tex->SetWrapMode(WrapMode::Clamp);
    // A failed load is stored too, as null, so a bad name is logged once and not read again for
    // each new material.
    cache[name] = tex;
    return tex;
}

std::shared_ptr<Material> MakeEffectMaterial(const std::string& textureName, bool additive)
{
    auto mat = Material::FromShaderName(additive ? Shader::UNLIT_ADDITIVE : Shader::UNLIT_TRANSPARENT);
    std::shared_ptr<Texture> tex =
        textureName.empty() ? ParticleSystem::DefaultTexture() : LoadEffectTexture(textureName);
    // An empty name and a failed load both end up with the default dot.
    mat->SetMainTexture(tex ? tex : ParticleSystem::DefaultTexture());
    mat->SetRenderQueue(kEffectQueue);
    return mat;
}

} // namespace

glm::quat MainCameraRotation()
{
    CameraComponent* cam = CameraComponent::Main();
    // Without a main camera this is the identity rotation, so effects still get a usable
    // orientation.
    return cam ? cam->GetCamera().m_Rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 MainCameraBack()
{
    return MainCameraRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
}

float FloatCurve::Evaluate(float t) const
{
    // An empty curve gives 1, which leaves the size unchanged when SubmitDraw multiplies by it.
    return EvaluateKeys(m_Keys, t, 1.0f);
}

glm::vec4 ColorGradient::Evaluate(float t) const
{
    // An empty gradient gives opaque white, which leaves the particle's own colour unchanged.
    return EvaluateKeys(m_Keys, t, glm::vec4(1.0f));
}

ParticleSystem::ParticleSystem() = default;

// Copies the settings and shares the material, if one has been made. Live particles, playback
// state, random generator and mesh are not copied: the new system starts empty and writes its
// quads to a mesh of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other), m_Duration(other.m_Duration), m_bLoop(other.m_bLoop), m_StartDelay(other.m_StartDelay),
      m_StartLifetime(other.m_StartLifetime), m_StartSpeed(other.m_StartSpeed), m_StartSize(other.m_StartSize),
      m_StartRotation(other.m_StartRotation), m_StartColor(other.m_StartColor),
      m_GravityModifier(other.m_GravityModifier), m_SimulationSpace(other.m_SimulationSpace),
      m_RateOverTime(other.m_RateOverTime), m_Bursts(other.m_Bursts), m_MaxParticles(other.m_MaxParticles),
      m_ShapeAngle(other.m_ShapeAngle), m_ShapeRadius(other.m_ShapeRadius),
      m_SizeOverLifetime(other.m_SizeOverLifetime), m_ColorOverLifetime(other.m_ColorOverLifetime),
      m_TextureName(other.m_TextureName), m_bAdditive(other.m_bAdditive), m_bPlayOnAwake(other.m_bPlayOnAwake),
      m_Material(other.m_Material)
{}

ParticleSystem::~ParticleSystem() = default;

const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture()
{
    // Built on the first call and shared from then on: a white dot whose shape lies entirely in
    // its alpha.
    static std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                // Maps pixel centres to -1..1, so the dot is symmetric: x = 0 gives -0.96875 and x
                // = 31 gives 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                // Squaring softens the edge: halfway out a is 0.5 and the alpha byte is 63. Beyond
                // distance 1 it is 0, so the corners are transparent.
                p[3] = static_cast<uint8_t>(a * a * 255.0f);
            }
        return Texture::FromPixels(n, n, TextureFormat::RGBA32, px.data(), px.size());
    }();
    return dot;
}

void ParticleSystem::Awake()
{
    // Remembered on the first wake only. Restart calls Awake again, and by then m_bLoop may have
    // been changed.
    if (!m_bWoken)
    {
        m_bWoken = true;
        m_bLoopAtWake = m_bLoop;
    }
    // Each system draws from its own generator, seeded from the main one, so a seeded run repeats.
    m_Random.Seed(Random::Global().NextUInt());
    if (m_bPlayOnAwake)
        Play();
}

// Drops all particles, puts back the loop flag of the first wake and wakes again. That also
// reseeds the generator, and a system without m_bPlayOnAwake ends up stopped.
void ParticleSystem::Restart()
{
    m_Particles.clear();
    m_bPlaying = false;
    m_bCycleDone = false;
    // Before the first wake there is no remembered flag to put back.
    if (m_bWoken)
        m_bLoop = m_bLoopAtWake;
    Awake();
}

void ParticleSystem::Play()
{
    // Sorted once: the stable sort takes a scratch buffer from the heap on every call.
    const auto earlier = [](const Burst& a, const Burst& b) { return a.m_Time < b.m_Time; };
    // Simulate stops at the first burst that is not yet due, so in an unsorted list a late burst
    // would hold back earlier ones behind it.
    if (!std::is_sorted(m_Bursts.begin(), m_Bursts.end(), earlier))
        std::stable_sort(m_Bursts.begin(), m_Bursts.end(), earlier);
    // Starts the cycle over from its delay, but particles already in the air live on.
    m_bPlaying = true;
    m_bCycleDone = false;
    m_CycleTime = 0.0f;
    m_EmitCarry = 0.0f;
    m_NextBurst = 0;
    m_DelayLeft = m_StartDelay;
}

void ParticleSystem::Stop()
{
    // Ends emission only; Simulate keeps moving the living particles until they expire.
    m_bPlaying = false;
}

void ParticleSystem::Clear()
{
    m_Particles.clear();
}

bool ParticleSystem::IsEmitting() const
{
    // A finished cycle leaves m_bPlaying set, so both flags are needed. The start delay counts as
    // emitting.
    return m_bPlaying && !m_bCycleDone;
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    // Because the start delay counts as emitting, a system that has yet to show its first particle
    // is already alive here.
    if (IsEmitting() || !m_Particles.empty())
        return true;
    if (!withChildren || !GetGameObject())
        return false;
    for (Transform* child : GetGameObject()->GetTransform().GetChildren())
        for (ParticleSystem* sub : child->GetGameObject()->GetComponents<ParticleSystem>())
            if (sub->IsAlive(true))
                return true;
    return false;
}

glm::mat4 ParticleSystem::EmitterMatrix() const
{
    // The identity lets a system without a game object emit and draw around the origin.
    return GetGameObject() ? GetGameObject()->GetTransform().GetLocalToWorldMatrix() : glm::mat4(1.0f);
}

void ParticleSystem::Emit(int count)
{
    // The limit is checked before each particle; those that don't fit are dropped, not saved for
    // later. A count of zero or less does nothing.
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < m_MaxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne()
{
    Particle p;
    // The angle is measured from the emitter's +y axis: 0 sends everything straight along it, 90
    // covers a half sphere and 180 all directions.
    const float cosMax = std::cos(std::clamp(m_ShapeAngle, 0.0f, 180.0f) * kPi / 180.0f);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap; an even
    // angle would crowd them around the axis.
    const float cosT = m_Random.Range(cosMax, 1.0f);
    // Rounding can push the difference slightly below zero, and its square root would be NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = m_Random.Range(0.0f, 2.0f * kPi);
    const glm::vec3 dir(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    glm::vec3 offset(0.0f);
    if (m_ShapeRadius > 0.0f)
    {
        // Each axis is drawn on its own, so start points fill a cube reaching m_ShapeRadius to
        // each side.
        const glm::vec3 r(m_Random.Range(-1.0f, 1.0f), m_Random.Range(-1.0f, 1.0f), m_Random.Range(-1.0f, 1.0f));
        offset = r * m_ShapeRadius;
    }
    const float speed = m_Random.Range(m_StartSpeed.x, m_StartSpeed.y);
    // The lower limit keeps the division by lifetime in SubmitDraw away from zero.
    p.m_Lifetime = std::max(1e-4f, m_Random.Range(m_StartLifetime.x, m_StartLifetime.y));
    p.m_Size = m_Random.Range(m_StartSize.x, m_StartSize.y);
    p.m_Rotation = m_Random.Range(m_StartRotation.x, m_StartRotation.y);
    p.m_Color = m_StartColor;
    // In world space the emitter's matrix is applied once, at birth, so particles stay behind when
    // the object moves on.
    if (m_SimulationSpace == SimulationSpace::World)
    {
        const glm::mat4 m = EmitterMatrix();
        p.m_Position = glm::vec3(m * glm::vec4(offset, 1.0f));
        // The 0 in w leaves out the translation, and normalising removes the object's scale, so
        // speed is in world units. The tiny offset keeps a zero-scaled emitter from normalising a
        // zero vector, which would give NaN.
        p.m_Velocity = glm::normalize(glm::vec3(m * glm::vec4(dir, 0.0f)) + glm::vec3(1e-12f)) * speed;
    }
    else
    {
        // Stays in the object's frame; SubmitDraw applies the current matrix on each draw, so
        // these particles follow the object.
        p.m_Position = offset;
        p.m_Velocity = dir * speed;
    }
    m_Particles.push_back(p);
}

void ParticleSystem::Update()
{
    Simulate(Time::DeltaTime());
}

// Emits first and then ages everything, so a new particle already moves by dt in the step that
// creates it.
void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    if (m_bPlaying && !m_bCycleDone)
    {
        // The step that uses up the delay emits nothing, and its surplus time is not passed on to
        // the cycle.
        if (m_DelayLeft > 0.0f)
            m_DelayLeft -= dt;
        else
        {
            const float t1 = m_CycleTime + dt;
            if (m_RateOverTime > 0.0f)
            {
                // The fraction is carried over so that low rates still emit. Rate 10 with dt 0.016
                // adds 0.16 a step: the seventh step reaches 1.12, emits one particle and keeps
                // 0.12.
                m_EmitCarry += m_RateOverTime * dt;
                const int n = static_cast<int>(m_EmitCarry);
                m_EmitCarry -= static_cast<float>(n);
                Emit(n);
            }
            // A burst at exactly m_Duration still fires as the cycle ends; one set later never
            // does.
            while (m_NextBurst < m_Bursts.size() && m_Bursts[m_NextBurst].m_Time <= std::min(t1, m_Duration))
                Emit(m_Bursts[m_NextBurst++].m_Count);
            m_CycleTime = t1;
            if (m_CycleTime >= m_Duration)
            {
                // A zero duration counts as a single cycle, since fmod by zero would make the time
                // NaN.
                if (m_bLoop && m_Duration > 0.0f)
                {
                    // Keeps the overshoot: a duration of 2 and a time of 2.1 continue at 0.1.
                    // Bursts inside that overshoot fire on the next step, because their time is
                    // still at or below its end.
                    m_CycleTime = std::fmod(m_CycleTime, m_Duration);
                    m_NextBurst = 0;
                }
                else
                    m_bCycleDone = true;
            }
        }
    }
    // World space: the world's own y; local space: the object's.
    const glm::vec3 gravity(0.0f, -9.81f * m_GravityModifier, 0.0f);
    // Compacts in place: out never passes i, so survivors keep their order and no second array is
    // needed. The resize afterwards cuts off the leftover tail.
    size_t out = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        Particle p = m_Particles[i];
        p.m_Age += dt;
        if (p.m_Age >= p.m_Lifetime)
            continue;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.m_Velocity += gravity * dt;
        p.m_Position += p.m_Velocity * dt;
        m_Particles[out++] = p;
    }
    m_Particles.resize(out);
}

const std::shared_ptr<Material>& ParticleSystem::GetMaterial()
{
    // Made on first use. Once it exists, changes to m_TextureName or m_bAdditive no longer reach
    // it.
    if (!m_Material)
        m_Material = MakeEffectMaterial(m_TextureName, m_bAdditive);
    return m_Material;
}

void ParticleSystem::LateUpdate()
{
    if (!m_Particles.empty())
        SubmitDraw(MainCameraRotation());
}

// Rebuilds the whole mesh from the living particles, four vertices and six indices each, with
// quads lying in the plane of the given camera rotation.
void ParticleSystem::SubmitDraw(const glm::quat& cameraRotation)
{
    if (m_Particles.empty())
        return;
    const glm::mat4 m = EmitterMatrix();
    const bool local = m_SimulationSpace == SimulationSpace::Local;
    // Only the x scale affects quad size, in both simulation spaces, so a non-uniform scale does
    // not stretch the quads.
    const float scale = GetGameObject() ? GetGameObject()->GetTransform().GetLossyScale().x : 1.0f;
    const glm::vec3 right = cameraRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = cameraRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const size_t n = m_Particles.size();
    // These arrays are members so that their memory is reused; shrinking a vector keeps its
    // capacity.
    m_V.resize(n * 4);
    m_UV.resize(n * 4);
    m_C.resize(n * 4);
    m_I.resize(n * 6);
    for (size_t i = 0; i < n; ++i)
    {
        const Particle& p = m_Particles[i];
        const float life = p.m_Age / p.m_Lifetime;
        const glm::vec3 c = local ? glm::vec3(m * glm::vec4(p.m_Position, 1.0f)) : p.m_Position;
        // Half the edge length: size 2, curve value 0.5 and scale 1 give 0.5.
        const float h = 0.5f * p.m_Size * m_SizeOverLifetime.Evaluate(life) * scale;
        const float rad = p.m_Rotation * kPi / 180.0f;
        // Turns the camera's axes within its own plane, so r and u stay perpendicular. At 90
        // degrees r points along up and u along minus right.
        const glm::vec3 r = (right * std::cos(rad) + up * std::sin(rad)) * h;
        const glm::vec3 u = (up * std::cos(rad) - right * std::sin(rad)) * h;
        const glm::vec4 col = p.m_Color * m_ColorOverLifetime.Evaluate(life);
        const size_t v = i * 4;
        // Corners go top-left, top-right, bottom-left, bottom-right, the order WriteQuadIndices
        // expects.
        m_V[v + 0] = c - r + u;
        m_V[v + 1] = c + r + u;
        m_V[v + 2] = c - r - u;
        m_V[v + 3] = c + r - u;
        m_UV[v + 0] = {0.0f, 1.0f};
        m_UV[v + 1] = {1.0f, 1.0f};
        m_UV[v + 2] = {0.0f, 0.0f};
        m_UV[v + 3] = {1.0f, 0.0f};
        m_C[v + 0] = m_C[v + 1] = m_C[v + 2] = m_C[v + 3] = col;
        WriteQuadIndices(&m_I[i * 6], static_cast<int32_t>(v));
    }
    if (!m_Mesh)
        m_Mesh = std::make_shared<Mesh>();
    // Shrinking a stream below the index range would make the mesh invalid: indices go first.
    m_Mesh->SetTriangles({});
    m_Mesh->SetVertices(m_V);
    m_Mesh->SetUVs(m_UV);
    m_Mesh->SetColors(m_C);
    m_Mesh->SetTriangles(m_I);
    // The vertices are already in world space, so the emitter's matrix must not be applied again
    // here.
    Graphics::DrawMesh(m_Mesh, glm::mat4(1.0f), GetMaterial(), GetGameObject() ? GetGameObject()->GetLayer() : 0);
}

// Copies settings and shares the material. Recorded points and the mesh are left out, so a copy
// does not drag its source's tail along.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Cloneable(other), m_Time(other.m_Time), m_StartWidth(other.m_StartWidth), m_EndWidth(other.m_EndWidth),
      m_StartColor(other.m_StartColor), m_EndColor(other.m_EndColor), m_MinVertexDistance(other.m_MinVertexDistance),
      m_TextureName(other.m_TextureName), m_bAdditive(other.m_bAdditive), m_Material(other.m_Material)
{}

void TrailRenderer::Sample(float now)
{
    const glm::vec3 pos = GetGameObject()->GetTransform().GetPosition();
    // An object that moves less than the minimum distance adds no point, which keeps the list
    // short for slow or resting objects.
    if (m_Points.empty() || glm::length(pos - m_Points.back().m_Pos) >= m_MinVertexDistance)
        m_Points.push_back({pos, now});
    size_t drop = 0;
    // Points are in order of time, so the expired ones sit at the front and the scan can stop at
    // the first that is young enough. A point exactly m_Time old is kept.
    while (drop < m_Points.size() && now - m_Points[drop].m_Time > m_Time)
        ++drop;
    m_Points.erase(m_Points.begin(), m_Points.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::LateUpdate()
{
    const float now = Time::GetTime();
    // Sampling comes first so that expired points are gone before the ribbon is built. A point
    // recorded just now equals the head and is skipped there.
    Sample(now);
    SubmitDraw(MainCameraBack(), now);
}

void TrailRenderer::SubmitDraw(const glm::vec3& cameraBack, float now)
{
    // The head is the object itself, then the recorded points newest first.
    std::vector<glm::vec3> path{GetGameObject()->GetTransform().GetPosition()};
    std::vector<float> ages{0.0f};
    // Repeated positions are left out because a segment without length has no direction to build a
    // width from.
    for (auto it = m_Points.rbegin(); it != m_Points.rend(); ++it)
        if (it->m_Pos != path.back())
        {
            path.push_back(it->m_Pos);
            ages.push_back(now - it->m_Time);
        }
    // A ribbon needs at least one segment; a trail whose points have all expired or match the head
    // draws nothing.
    if (path.size() < 2)
        return;
    const size_t n = path.size();
    std::vector<glm::vec3> v(n * 2);
    std::vector<glm::vec2> uv(n * 2);
    std::vector<glm::vec4> c(n * 2);
    std::vector<int32_t> idx((n - 1) * 6);
    glm::vec3 side(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i)
    {
        // Each point looks towards the next older one; the last has none and reuses the segment
        // before it.
        const glm::vec3 d = i + 1 < n ? path[i + 1] - path[i] : path[i] - path[i - 1];
        // The side is perpendicular to both path and view, which turns the ribbon to the camera.
        // It is not normalised again, so the ribbon thins as the path turns towards the view
        // direction.
        if (d != glm::vec3(0.0f))
            side = glm::cross(glm::normalize(d), cameraBack);
        // Width, colour and texture u all follow this fraction of the trail's time: age 0.5 with
        // m_Time 2 gives 0.25. A zero m_Time uses the end values throughout.
        const float k = m_Time > 0.0f ? std::clamp(ages[i] / m_Time, 0.0f, 1.0f) : 1.0f;
        const float w = 0.5f * (m_StartWidth + (m_EndWidth - m_StartWidth) * k);
        const glm::vec4 col = m_StartColor + (m_EndColor - m_StartColor) * k;
        v[i * 2] = path[i] - side * w;
        v[i * 2 + 1] = path[i] + side * w;
        uv[i * 2] = {k, 0.0f};
        uv[i * 2 + 1] = {k, 1.0f};
        c[i * 2] = c[i * 2 + 1] = col;
        // Neighbouring quads share two vertices: the first uses 0 to 3, the second 2 to 5. So n
        // points give n - 1 quads.
        if (i + 1 < n)
            WriteQuadIndices(&idx[i * 6], static_cast<int32_t>(i * 2));
    }
    if (!m_Mesh)
        m_Mesh = std::make_shared<Mesh>();
    if (!m_Material)
        m_Material = MakeEffectMaterial(m_TextureName, m_bAdditive);
    // Indices are emptied first, as for particles, because a shorter trail has fewer vertices than
    // the old indices name.
    m_Mesh->SetTriangles({});
    m_Mesh->SetVertices(v);
    m_Mesh->SetUVs(uv);
    m_Mesh->SetColors(c);
    m_Mesh->SetTriangles(idx);
    Graphics::DrawMesh(m_Mesh, glm::mat4(1.0f), m_Material, GetGameObject()->GetLayer());
}

void AnimationPlayer::Awake()
{
    if (m_bPlayAutomatically)
        Play();
}

void AnimationPlayer::Play()
{
    m_Time = 0.0f;
    m_bPlaying = true;
    // Applied at once so that the starting pose is in place before the first Update.
    Apply();
}

void AnimationPlayer::Update()
{
    Advance(Time::DeltaTime());
}

void AnimationPlayer::Advance(float dt)
{
    if (!m_bPlaying)
        return;
    m_Time += dt;
    if (m_Time >= m_Length)
    {
        // Wraps with the overshoot kept: length 1.5 and time 1.6 continue at 0.1. A zero length
        // takes the other branch, as fmod by zero would give NaN.
        if (m_bLoop && m_Length > 0.0f)
            m_Time = std::fmod(m_Time, m_Length);
        else
        {
            // Set to the exact end so that the Apply below leaves the object in its final pose,
            // however far the step overshot.
            m_Time = m_Length;
            m_bPlaying = false;
        }
    }
    Apply();
}

void AnimationPlayer::Apply()
{
    // Turns the keys into the pairs EvaluateKeys works on; this builds a new vector for each track
    // on each call.
    auto eval = [this](const std::vector<Key>& keys) {
        std::vector<std::pair<float, glm::vec3>> kv;
        kv.reserve(keys.size());
        for (const Key& k : keys)
            kv.emplace_back(k.m_Time, k.m_Value);
        return EvaluateKeys(kv, m_Time, glm::vec3(0.0f));
    };
    if (!GetGameObject())
        return;
    Transform& t = GetGameObject()->GetTransform();
    // A track without keys leaves its part of the transform alone, so the zero default above is
    // never written.
    if (!m_Position.empty())
        t.SetLocalPosition(eval(m_Position));
    // Angles are blended per component as plain numbers: halfway from 350 to 10 is 180, not 0.
    if (!m_Euler.empty())
        t.SetLocalEulerAngles(eval(m_Euler));
    if (!m_Scale.empty())
        t.SetLocalScale(eval(m_Scale));
}

namespace
{
using JsonFields::Get;
using nlohmann::json;

// Reads a list of [time, value] pairs. They are appended in the order given and not sorted, so the
// data must list them by ascending time.
bool ReadCurve(const json& j, const char* key, std::vector<std::pair<float, float>>& out, std::string& error)
{
    std::vector<std::array<float, 2>> raw;
    if (!Get(j, key, raw, error))
        return false;
    for (const auto& k : raw)
        out.emplace_back(k[0], k[1]);
    return true;
}

bool ReadGradient(const json& j, const char* key, std::vector<std::pair<float, glm::vec4>>& out, std::string& error)
{
    // Five numbers per key: the time, then the four colour components in vector order.
    std::vector<std::array<float, 5>> raw;
    if (!Get(j, key, raw, error))
        return false;
    for (const auto& k : raw)
        out.emplace_back(k[0], glm::vec4(k[1], k[2], k[3], k[4]));
    return true;
}

bool ReadKeys(const json& j, const char* key, std::vector<AnimationPlayer::Key>& out, std::string& error)
{
    // Four numbers per key: the time, then x, y and z.
    std::vector<std::array<float, 4>> raw;
    if (!Get(j, key, raw, error))
        return false;
    for (const auto& k : raw)
        out.push_back({k[0], glm::vec3(k[1], k[2], k[3])});
    return true;
}

std::unique_ptr<Component> ReadParticleSystem(const json& j, std::string& error)
{
    auto p = std::make_unique<ParticleSystem>();
    std::string space = "local";
    std::vector<std::array<float, 2>> bursts;
    // The chain stops at the first field that fails, so error describes that one, and the
    // half-filled component is freed on return.
    if (!Get(j, "duration", p->m_Duration, error) || !Get(j, "loop", p->m_bLoop, error) ||
        !Get(j, "startDelay", p->m_StartDelay, error) || !Get(j, "startLifetime", p->m_StartLifetime, error) ||
        !Get(j, "startSpeed", p->m_StartSpeed, error) || !Get(j, "startSize", p->m_StartSize, error) ||
        !Get(j, "startRotation", p->m_StartRotation, error) || !Get(j, "startColor", p->m_StartColor, error) ||
        !Get(j, "gravityModifier", p->m_GravityModifier, error) || !Get(j, "simulationSpace", space, error) ||
        !Get(j, "rateOverTime", p->m_RateOverTime, error) || !Get(j, "bursts", bursts, error) ||
        !Get(j, "maxParticles", p->m_MaxParticles, error) || !Get(j, "shapeAngle", p->m_ShapeAngle, error) ||
        !Get(j, "shapeRadius", p->m_ShapeRadius, error) ||
        !ReadCurve(j, "sizeOverLifetime", p->m_SizeOverLifetime.m_Keys, error) ||
        !ReadGradient(j, "colorOverLifetime", p->m_ColorOverLifetime.m_Keys, error) ||
        !Get(j, "texture", p->m_TextureName, error) || !Get(j, "additive", p->m_bAdditive, error) ||
        !Get(j, "playOnAwake", p->m_bPlayOnAwake, error))
        return nullptr;
    // Checked first because the choice below treats everything but "world" as local.
    if (space != "local" && space != "world")
    {
        error = "\"simulationSpace\" must be \"local\" or \"world\"";
        return nullptr;
    }
    p->m_SimulationSpace =
        space == "world" ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    // The count arrives as a float and is cut to a whole number: 12.9 becomes 12. The order does
    // not matter here, as Play sorts the bursts.
    for (const auto& b : bursts)
        p->m_Bursts.push_back({b[0], static_cast<int>(b[1])});
    return p;
}

std::unique_ptr<Component> ReadTrailRenderer(const json& j, std::string& error)
{
    auto t = std::make_unique<TrailRenderer>();
    if (!Get(j, "time", t->m_Time, error) || !Get(j, "startWidth", t->m_StartWidth, error) ||
        !Get(j, "endWidth", t->m_EndWidth, error) || !Get(j, "startColor", t->m_StartColor, error) ||
        !Get(j, "endColor", t->m_EndColor, error) || !Get(j, "minVertexDistance", t->m_MinVertexDistance, error) ||
        !Get(j, "texture", t->m_TextureName, error) || !Get(j, "additive", t->m_bAdditive, error))
        return nullptr;
    return t;
}

std::unique_ptr<Component> ReadAnimationPlayer(const json& j, std::string& error)
{
    auto a = std::make_unique<AnimationPlayer>();
    // Tracks are read independently, so they may differ in key count and times; all are evaluated
    // at the same m_Time.
    if (!Get(j, "length", a->m_Length, error) || !Get(j, "loop", a->m_bLoop, error) ||
        !Get(j, "playAutomatically", a->m_bPlayAutomatically, error) ||
        !ReadKeys(j, "position", a->m_Position, error) || !ReadKeys(j, "euler", a->m_Euler, error) ||
        !ReadKeys(j, "scale", a->m_Scale, error))
        return nullptr;
    return a;
}
} // namespace

// Ties the type names used in JSON to their readers; renaming one here breaks data that uses the
// old name.
void RegisterEffectComponents()
{
    ComponentRegistry::Register("ParticleSystem", &ReadParticleSystem);
    ComponentRegistry::Register("TrailRenderer", &ReadTrailRenderer);
    ComponentRegistry::Register("AnimationPlayer", &ReadAnimationPlayer);
}

} // namespace engine
