/*
 * Darkens the screen with a grid of black quads whose vertex alpha drops near lights. Each Update
 * gathers the lights in screen pixels and hands a copy to a worker thread, which computes the
 * alphas; the companion component's LateUpdate waits for the result and draws the mesh. m_Event
 * wakes the worker and m_WaitEvent reports a finished pass, while m_bUpdateAdterWait marks a pass
 * not yet collected. The main thread must collect that pass through FinishPending or UpdateAfter
 * before it changes the mesh or starts another.
 */
#include "stage/CCameraTorchLightFilter.h"

#include "core/libdef.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "stage/CCamera.h"
#include "stage/CEffectCharaLink.h"

#include <algorithm>
#include <cmath>

namespace
{
// t is clamped, so a light rate above 1, such as 150 / 120 = 1.25, acts as 1.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

CCameraTorchLightFilter::~CCameraTorchLightFilter()
{
    // A filter destroyed without its destroy callback (never woken, world torn down) still ends its worker.
    if (m_Thread.Joinable())
    {
        m_bEnd = true;
        m_Event.Set();
        m_Thread.Join();
    }
}

void CCameraTorchLightFilter::Awake()
{
    ms_Instance = this;
    if (auto* after = GetComponent<CCameraTorchLightFilterAfter>())
        ms_InstanceAfter = after;
    // The check keeps a repeated Awake from starting a second worker. The new thread sleeps on
    // m_Event until the first pass, so the mesh can still be allocated below.
    if (!m_Thread.Joinable())
        m_Thread = engine::Thread([this] { WorkerLoop(); }, engine::ThreadPriority::Highest, "torchlight");
    m_DivW = 10;
    // Vertices in one grid row: 10 quads of 4.
    m_DivW4 = 40;
    m_DivH = 5;
    m_Mesh.Alloc(100, CShaderManager::DEFAULT_NONE_DEPTH);
    m_Mesh.SetLayer(LAYER);
    UpdateVertex(true);
}

void CCameraTorchLightFilter::OnDisable()
{
    FinishPending();
}

void CCameraTorchLightFilter::OnDestroy()
{
    // The pass must be collected before m_bEnd is set. The worker tests m_bEnd first on waking and
    // would leave without signalling m_WaitEvent, so a later wait would never return.
    FinishPending();
    m_bEnd = true;
    m_Event.Set();
    m_Thread.Join();
    if (ms_Instance == this)
    {
        ms_Instance = nullptr;
        ms_InstanceAfter = nullptr;
    }
}

void CCameraTorchLightFilter::AddLightObject(engine::GameObject* obj, float min, float range)
{
    // A new light starts at full rate. Adding the same object twice makes two entries that both
    // lighten the picture, and RemoveLightObject takes out one per call.
    m_LightObjectList.push_back({obj, min, range, 1.0f});
}

void CCameraTorchLightFilter::RemoveLightObject(engine::GameObject* obj)
{
    for (auto it = m_LightObjectList.begin(); it != m_LightObjectList.end(); ++it)
        if (it->m_Object.Get() == obj)
        {
            m_LightObjectList.erase(it);
            return;
        }
}

void CCameraTorchLightFilter::ClearLightObject()
{
    m_LightObjectList.clear();
    // The base rate is the alpha where no light reaches, so clearing the lights also brings the
    // darkness back to 0.7.
    m_BaseRate = 0.7f;
}

glm::ivec2 CCameraTorchLightFilter::ScreenSize() const
{
    return m_ScreenSize ? m_ScreenSize() : glm::ivec2(engine::Screen::Width(), engine::Screen::Height());
}

glm::vec3 CCameraTorchLightFilter::ScreenPoint(const glm::vec3& world) const
{
    if (m_ScreenPoint)
        return m_ScreenPoint(world);
    CCamera* cam = CCamera::GetCamera();
    engine::CameraComponent* c = cam ? cam->GetComponent<engine::CameraComponent>() : nullptr;
    // Without a camera the point lies far outside the screen, so registered lights fade out as if
    // they had left the view.
    return c ? c->GetCamera().WorldToScreenPoint(world) : glm::vec3(-1e6f, -1e6f, 0.0f);
}

void CCameraTorchLightFilter::UpdateVertex(bool bInit)
{
    const glm::ivec2 size = ScreenSize();
    if (!bInit && size.x == m_ScreenW && size.y == m_ScreenH)
        return;
    // The worker reads the positions: never rewrite them under a running pass.
    FinishPending();
    m_ScreenW = size.x;
    m_ScreenH = size.y;
    // Dividing by one less than the count leaves an extra column and row before the origin. At
    // 1280 x 720 a cell is about 142 x 180, so columns run from -142 to 1280 and rows from -180 to
    // 720.
    const float cw = static_cast<float>(m_ScreenW) / static_cast<float>(m_DivW - 1);
    const float ch = static_cast<float>(m_ScreenH) / static_cast<float>(m_DivH - 1);
    for (int i = 0; i < m_DivH; ++i)
        for (int j = 0; j < m_DivW; ++j)
        {
            const float x0 = cw * static_cast<float>(j - 1), x1 = x0 + cw;
            const float y0 = ch * static_cast<float>(i - 1), y1 = y0 + ch;
            // Each quad has its own four vertices. The last one, i = 4 and j = 9, starts at 160 +
            // 36 = 196 and fills up to 199.
            const size_t a = static_cast<size_t>(m_DivW4 * i + 4 * j);
            m_Mesh.m_Vertices[a + 0] = {x0, y0, 0.0f};
            m_Mesh.m_Vertices[a + 1] = {x1, y0, 0.0f};
            m_Mesh.m_Vertices[a + 2] = {x0, y1, 0.0f};
            m_Mesh.m_Vertices[a + 3] = {x1, y1, 0.0f};
            for (int k = 0; k < 4; ++k)
                m_Mesh.m_UV[a + static_cast<size_t>(k)] = {0.0f, 0.0f};
        }
    m_Mesh.Upload();
    if (!bInit)
        return;
    if (engine::GameObject* cam2d = engine::GameObject::Find("Camera2D"))
    {
        // Centring the camera and using half the screen height as its orthographic size makes one
        // world unit one pixel. At 1280 x 720 it sits at (640, 360) with size 360.
        cam2d->GetTransform().SetPosition(
            {static_cast<float>(m_ScreenW / 2), static_cast<float>(m_ScreenH / 2), -1.0f});
        if (auto* c = cam2d->GetComponent<engine::CameraComponent>())
        {
            c->m_Camera.m_bOrthographic = true;
            c->m_Camera.m_OrthographicSize = static_cast<float>(m_ScreenH) * 0.5f;
        }
    }
}

void CCameraTorchLightFilter::Update()
{
    CollectLights(lib::libdef::GetDeltaTimeCount());
}

void CCameraTorchLightFilter::CollectLights(float dt)
{
    // A pass started in an earlier frame and never collected (the late half was off) ends first:
    // its done signal must not be taken for this frame's.
    FinishPending();
    UpdateVertex(false);
    m_List.clear();
    // Radii are given for a screen 1280 wide and then squared, because CalcAlphas compares squared
    // distances. At 1920 a radius of 100 becomes 150 and is stored as 22500.
    const float s = static_cast<float>(m_ScreenW) / 1280.0f;
    if (const CEffectCharaLink* link = CEffectCharaLink::Get())
        link->ForEach([&](const sEffectChara& c) {
            if (!c.m_bActive || !c.m_bBodyDraw)
                return;
            CLightList body;
            body.scrPos = ScreenPoint(c.m_FootPos + glm::vec3(0.0f, 1.0f, 0.0f));
            body.min = (s * c.m_TorchLightFilterMin) * (s * c.m_TorchLightFilterMin);
            body.range = (s * c.m_TorchLightFilterRange) * (s * c.m_TorchLightFilterRange);
            // Taken before the tripling below, so that flag widens the falloff but leaves the
            // point where it flattens unchanged: a range of 10000 gives 8500 and then 30000.
            body.range085 = body.range * 0.85f;
            if (c.m_PrgFlag & CEffectCharaLink::PRGFLG_EXCEED)
                body.range *= 3.0f;
            body.rate = c.m_TorchLightRate / 120.0f;
            m_List.push_back(body);
            if (c.m_TorchLightFilterHeadMin > 0.0f)
            {
                CLightList head;
                head.scrPos = ScreenPoint(c.m_TorchLightHeadPos);
                head.min = (s * c.m_TorchLightFilterHeadMin) * (s * c.m_TorchLightFilterHeadMin);
                head.range = (s * c.m_TorchLightFilterHeadRange) * (s * c.m_TorchLightFilterHeadRange);
                // With 0 here, every distance outside the inner circle is cut to a tenth, which
                // gives a wide, soft falloff.
                head.range085 = 0.0f;
                head.rate = c.m_TorchLightHeadRate / 120.0f;
                m_List.push_back(head);
            }
        });
    const float step = 0.01f * dt;
    const float w = static_cast<float>(m_ScreenW), h = static_cast<float>(m_ScreenH);
    for (CLightObject& lo : m_LightObjectList)
    {
        engine::GameObject* obj = lo.m_Object.Get();
        if (!obj)
            continue; // destroyed without being removed
        const glm::vec3 p = ScreenPoint(obj->GetTransform().GetPosition());
        // Registered lights fade by 0.01 per tick, so a full fade takes 100 ticks. Outside the 64
        // pixel margin a light is still passed on until its rate reaches 0, which avoids a sudden
        // jump in brightness.
        if (p.x < -64.0f || p.x > w + 64.0f || p.y < -64.0f || p.y > h + 64.0f)
        {
            lo.m_Rate -= step;
            if (lo.m_Rate <= 0.0f)
            {
                lo.m_Rate = 0.0f;
                continue;
            }
        }
        else
            lo.m_Rate = std::min(1.0f, lo.m_Rate + step);
        CLightList l;
        l.scrPos = p;
        l.min = (s * lo.m_Min) * (s * lo.m_Min);
        l.range = (s * lo.m_Range) * (s * lo.m_Range);
        l.range085 = 0.0f;
        l.rate = lo.m_Rate;
        m_List.push_back(l);
    }
    // A pass runs even with no lights, since the alphas must then return to the base rate.
    StartTread();
    m_bUpdateAdterWait = true;
}

void CCameraTorchLightFilter::StartTread()
{
    // The worker gets its own copies because UpdateAfter and CollectLights change the originals.
    // They and m_bUpdateStart must be written before m_Event is set, as the worker reads them on
    // waking.
    m_JobList = m_List;
    m_JobBaseRate = m_BaseRate;
    m_JobCounter = m_LigthCounter;
    m_bStarted = true;
    m_bUpdateStart = true;
    m_Event.Set();
}

void CCameraTorchLightFilter::WaitTread()
{
    // Each pass signals once, so waiting without a started pass would block for good.
    if (!m_bStarted)
        return;
    m_WaitEvent.Wait();
    m_bStarted = false;
}

void CCameraTorchLightFilter::FinishPending()
{
    if (!m_bUpdateAdterWait)
        return;
    // With the flag cleared, a following UpdateAfter returns without drawing until CollectLights
    // starts a new pass.
    m_bUpdateAdterWait = false;
    WaitTread();
}

void CCameraTorchLightFilter::WorkerLoop()
{
    for (;;)
    {
        m_Event.Wait();
        if (m_bEnd)
            return;
        if (!m_bUpdateStart)
            continue;
        CalcAlphas(m_Mesh.m_Vertices, m_Mesh.m_Colors, m_JobList, m_JobBaseRate, m_JobCounter);
        // Cleared before the signal: once m_WaitEvent is set the main thread may start the next
        // pass, and clearing the flag afterwards could wipe out that request.
        m_bUpdateStart = false;
        m_WaitEvent.Set();
    }
}

void CCameraTorchLightFilter::CalcAlphas(const std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
                                         std::vector<CLightList>& lights, float baseRate, float counterDeg)
{
    // Makes the lights flicker by 2.5 percent either way, between 0.975 and 1.025. UpdateAfter
    // adds 20 degrees per tick, so one cycle takes 18 ticks.
    const float f = 1.0f - 0.025f * std::sin(glm::radians(counterDeg));
    for (CLightList& l : lights)
        if (l.rate > 0.0f)
            l.tmpRate = Lerp(0.1f, f * l.range, l.rate);
    // 200 is the whole grid, 10 x 5 quads of 4 vertices; shorter arrays lower the limit.
    const size_t n = std::min<size_t>(200, std::min(vertices.size(), colors.size()));
    for (size_t v = 0; v < n; ++v)
    {
        float alpha = baseRate;
        for (const CLightList& l : lights)
        {
            if (l.rate <= 0.0f)
                continue;
            const glm::vec3 d = l.scrPos - vertices[v];
            float q = d.x * d.x + d.y * d.y + d.z * d.z;
            // Inside the inner circle the light clears fully. Past range085 the distance grows at
            // a tenth of its pace: with range 10000 and range085 8500, 9500 becomes 8600, and k is
            // 0.86 at rate 1 without flicker.
            if (q < l.min)
                q = 0.0f;
            else if (q >= l.range085)
                q = l.range085 + (q - l.range085) * 0.1f;
            // A radius of 0 would divide by zero: such a light only clears its inner circle.
            const float k = l.tmpRate > 0.0f ? std::clamp(q / l.tmpRate, 0.0f, 1.0f) : (q > 0.0f ? 1.0f : 0.0f);
            // Lights multiply, so overlapping ones clear more and their order doesn't matter. A
            // base of 0.7 with k 0.86 at rate 1 leaves 0.602.
            alpha *= Lerp(1.0f, k, l.rate);
        }
        colors[v] = {0.0f, 0.0f, 0.0f, alpha};
    }
}

void CCameraTorchLightFilter::UpdateAfter()
{
    if (!m_bUpdateAdterWait)
        return;
    m_bUpdateAdterWait = false;
    // The wait must come before Render because the worker writes the vertex colours.
    WaitTread();
    m_List.clear();
    m_Mesh.Render();
    m_LigthCounter += lib::libdef::GetDeltaTimeCount() * 20.0f;
}

void CCameraTorchLightFilterAfter::Awake()
{
    // Registers here as well as in the filter's Awake, so the link doesn't depend on which of the
    // two wakes first.
    CCameraTorchLightFilter::ms_InstanceAfter = this;
}

void CCameraTorchLightFilterAfter::LateUpdate()
{
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance)
        f->UpdateAfter();
}

void CCameraTorchLightFilterAfter::OnDisable()
{
    // Once this half is off nothing draws the running pass, so it is collected here.
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance)
        f->FinishPending();
}

void CCameraTorchLightFilterAfter::OnDestroy()
{
    if (CCameraTorchLightFilter::ms_InstanceAfter == this)
        CCameraTorchLightFilter::ms_InstanceAfter = nullptr;
}
