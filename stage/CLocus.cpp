/*
 * Turns a moving point, or a pair of points, into a ribbon that trails behind it. LateUpdate reads
 * node positions and passes them to the sampling methods, which keep the last three samples per
 * point in a small ring and append m_DivNum curve points to a larger one. Build then walks that
 * larger ring from newest to oldest and writes one vertex pair per point, and Render submits the
 * mesh. Setup has to come before sampling, because it sizes both rings and the mesh; until then
 * samples are ignored.
 */
#include "stage/CLocus.h"

#include "anim/CMotGfx.h"
#include "anim/CMotGfx2.h"
#include "anim/MotGfxDefs.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

void CLocus::Setup(eTYPE type, int samplePointNum, int buffNum, int divNum, CShaderManager::eSHADER shaderType)
{
    m_Type = type;
    m_SamplePointNum = samplePointNum < 1 ? 1 : (samplePointNum > 2 ? 2 : samplePointNum);
    m_BuffNum = buffNum < 1 ? 1 : buffNum;
    m_DivNum = divNum < 1 ? 1 : divNum;
    m_Mesh.Alloc(2 * m_BuffNum * m_DivNum, shaderType);
    m_Buff.assign(static_cast<size_t>(m_SamplePointNum * m_BuffNum * m_DivNum), glm::vec3(0.0f));
    m_SamplingBuff.assign(static_cast<size_t>(m_SamplePointNum * 3), glm::vec3(0.0f));
    m_Color = glm::vec4(1.0f);
    m_AlphaRate = 1.0f;
    m_ScaleRate = 1.0f;
    m_Width = 0.25f;
    m_UV0 = {0.0f, 0.0f};
    m_UV1 = {1.0f, 1.0f};
    // Needed after Alloc, whose index layout uses four separate vertices per quad, while Build
    // shares each pair between neighbouring quads.
    Reset();
}

void CLocus::SetMotGfx(CMotGfx2* mg)
{
    m_MotGfx = mg;
}

void CLocus::SetVisibleMotGfx(CMotGfx2* mg, int idx)
{
    m_VisibleMotGfx = mg;
    m_VisibleNodeIdx = idx;
}

void CLocus::Reset()
{
    m_SamplingNum = m_SamplingOfs = m_BuffOfs = m_CalcNum = 0;
    const int last = m_Mesh.m_VtxNum - 1;
    // Pointing all indices at the last vertex gives the triangles no area, so quads that Build has
    // not reached yet stay invisible.
    for (int32_t& i : m_Mesh.m_Triangles)
        i = last < 0 ? 0 : last;
    for (glm::vec4& c : m_Mesh.m_Colors)
        c = glm::vec4(0.0f);
    m_DrawPairNum = 0;
}

glm::vec3& CLocus::Sample(int no, int ring)
{
    // Callers pass negative ring values, so MOD has to wrap them: -1 means slot 2.
    return m_SamplingBuff[static_cast<size_t>(no * 3 + lib::libdef::MOD(ring, 3))];
}

glm::vec3& CLocus::Curve(int no, int col)
{
    const int n = m_BuffNum * m_DivNum;
    return m_Buff[static_cast<size_t>(no * n + lib::libdef::MOD(col, n))];
}

void CLocus::SetSamplingPos(const glm::vec3& pos)
{
    if (!m_Mesh.m_Mesh)
        return;
    if (m_SamplingNum < m_BuffNum)
        ++m_SamplingNum;
    const bool made = _SetSamplingPos(0, pos);
    m_SamplingOfs = (m_SamplingOfs + 1) % 3;
    if (made)
    {
        m_BuffOfs = (m_BuffOfs + 1) % m_BuffNum;
        if (m_CalcNum < m_BuffNum)
            ++m_CalcNum;
    }
}

void CLocus::Set2SamplingPos(const glm::vec3& pos1, const glm::vec3& pos2)
{
    if (!m_Mesh.m_Mesh)
        return;
    if (m_SamplingNum < m_BuffNum)
        ++m_SamplingNum;
    const bool made = _SetSamplingPos(0, pos1);
    if (m_SamplePointNum > 1)
        _SetSamplingPos(1, pos2);
    // Both points are written at the same ring offsets, so the offsets move on only after the
    // second one is stored.
    m_SamplingOfs = (m_SamplingOfs + 1) % 3;
    if (made)
    {
        m_BuffOfs = (m_BuffOfs + 1) % m_BuffNum;
        if (m_CalcNum < m_BuffNum)
            ++m_CalcNum;
    }
}

bool CLocus::_SetSamplingPos(int no, const glm::vec3& pos)
{
    const int o = m_SamplingOfs;
    Sample(no, o) = pos;
    if (m_SamplingNum < 3)
        return false;
    const glm::vec3 q2 = Sample(no, o), q1 = Sample(no, o - 1), q0 = Sample(no, o - 2);
    const float d2 = static_cast<float>(2 * m_DivNum);
    // The parameter covers the first half of the curve: with m_DivNum = 4 it takes 0, 0.125, 0.25
    // and 0.375.
    for (int i = 0; i < m_DivNum; ++i)
        Curve(no, m_DivNum * m_BuffOfs + i) = lib::libdef::BSPLINE(q0, q1, q2, static_cast<float>(i) / d2);
    // The curve's midpoint replaces the middle sample, which becomes q0 in the next call, so
    // successive pieces build on smoothed positions.
    Sample(no, o - 1) = lib::libdef::BSPLINE(q0, q1, q2, 0.5f);
    return true;
}

glm::vec3 CLocus::CameraBack() const
{
    if (m_bFixedBack)
        return m_FixedBack;
    return engine::MainCameraBack();
}

void CLocus::LateUpdate()
{
    if (!GetGameObject()->IsActiveInHierarchy())
        return;
    // A pause stops both the lifetime and the sampling, but Render below still runs, so the ribbon
    // stays on screen unchanged.
    if (!CGameManager::TstPause())
    {
        if (m_Time != -1.0f)
        {
            // Tested before the countdown: at one tick per frame, a time of 2 draws two frames and
            // destroys the object in the third.
            if (m_Time <= 0.0f)
            {
                engine::GameObject::Destroy(GetGameObject());
                return;
            }
            m_Time -= lib::libdef::GetDeltaTimeCount();
        }
        if (CMotGfx2* mg = m_MotGfx.Get())
        {
            const glm::mat4 m0 = mg->GetWorldMatrix(m_NodeIdx[0]);
            const glm::vec3 p0(m0[3]);
            switch (m_Type)
            {
            case NODE: SetSamplingPos(p0); break;
            case NODE2: Set2SamplingPos(p0, glm::vec3(mg->GetWorldMatrix(m_NodeIdx[1])[3])); break;
            case NODEOFSET:
                // The second point lies along the node's local x axis, so the ribbon's edge turns
                // with the node.
                Set2SamplingPos(p0, glm::vec3(m0 * glm::vec4(m_Width / CMotGfx::ms_BaseScale, 0.0f, 0.0f, 1.0f)));
                break;
            case POINT: break;
            }
        }
    }
    Render();
}

bool CLocus::Build()
{
    m_DrawPairNum = 0;
    if (!m_Mesh.m_Mesh || !m_bDraw || m_SamplingNum < 3)
        return false;
    if (CMotGfx2* gate = m_VisibleMotGfx.Get())
        if (m_VisibleNodeIdx != -1 && (gate->GetNodeFromIndex(m_VisibleNodeIdx).m_Param.m_Flag & CMotGfxDefs::DISPOFF))
            return false;
    const int total = m_BuffNum * m_DivNum;
    // One pair per curve point plus the head: m_DivNum = 4 and m_CalcNum = 2 give n = 8 and 9
    // pairs.
    const int n = m_DivNum * m_CalcNum;
    const float dv = (m_UV1.y - m_UV0.y) / static_cast<float>(n + 1);
    float v = m_UV0.y, a = 1.0f, s = 1.0f;
    glm::vec3 side(1.0f, 0.0f, 0.0f);
    const glm::vec3 back = m_SamplePointNum == 1 ? CameraBack() : glm::vec3(0.0f);
    auto point = [&](int no, int i) -> glm::vec3 {
        // Pair 0 is the latest raw sample; the others step back through the curve ring, where
        // m_BuffOfs already marks the next block to write.
        return i == 0 ? Sample(no, m_SamplingOfs - 1) : Curve(no, m_DivNum * m_BuffOfs - i);
    };
    (void)total;
    for (int i = 0; i <= n; ++i)
    {
        const size_t v0 = static_cast<size_t>(2 * i), v1 = v0 + 1;
        if (m_SamplePointNum >= 2)
        {
            const glm::vec3 e0 = point(0, i), e1 = point(1, i);
            // The second point's edge stays in place while the first point's edge shrinks toward
            // it and has alpha 0, so the ribbon fades across its width.
            m_Mesh.m_Vertices[v0] = e1 + (e0 - e1) * s;
            m_Mesh.m_Vertices[v1] = e1;
            m_Mesh.m_Colors[v0] = {m_Color.r, m_Color.g, m_Color.b, 0.0f};
            m_Mesh.m_Colors[v1] = {m_Color.r, m_Color.g, m_Color.b, m_Color.a * a};
        }
        else
        {
            const glm::vec3 p = point(0, i);
            // The head pair takes the side of the first step, toward pair 1.
            const glm::vec3 d = i == 0 ? (n > 0 ? point(0, 1) - p : glm::vec3(0.0f)) : p - point(0, i - 1);
            // A repeated position has no direction to normalize, so the previous side is kept.
            if (d != glm::vec3(0.0f))
                side = glm::cross(glm::normalize(d), back);
            m_Mesh.m_Vertices[v0] = p - side * m_Width * s;
            m_Mesh.m_Vertices[v1] = p + side * m_Width * s;
            m_Mesh.m_Colors[v0] = m_Mesh.m_Colors[v1] = {m_Color.r, m_Color.g, m_Color.b, m_Color.a * a};
        }
        m_Mesh.m_UV[v0] = {m_UV0.x, v};
        m_Mesh.m_UV[v1] = {m_UV1.x, v};
        v += dv;
        if (i >= 1)
        {
            // Applied after the pair is written, so pairs 0 and 1 are at full strength; with a
            // rate of 0.9, pair 3 gets 0.81.
            a *= m_AlphaRate;
            s *= m_ScaleRate;
            // Quad i joins pairs i - 1 and i: for i = 3 it fills index slots 12 to 17 from
            // vertices 4 to 7.
            engine::WriteQuadIndices(&m_Mesh.m_Triangles[static_cast<size_t>(6 * (i - 1))], 2 * i - 2);
        }
    }
    m_DrawPairNum = n + 1;
    return true;
}

void CLocus::Render()
{
    if (Build())
        m_Mesh.Render();
}
