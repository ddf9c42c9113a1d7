#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CMesh.h"

#include <glm/glm.hpp>
#include <vector>

class CMotGfx2;

// The swoosh behind a blade: samples one or two puppet node points late each frame, turns each
// sample into a few points of a smooth curve kept in a ring, and rebuilds a fading ribbon.
class CLocus : public engine::Component
{
public:
    enum eTYPE : int
    {
        POINT = 0,
        NODE = 1,
        NODE2 = 2,
        NODEOFSET = 3,
    };

    eTYPE m_Type = POINT;
    CMesh m_Mesh;
    bool m_bDraw = true;
    std::vector<glm::vec3> m_SamplingBuff; // [point][3]
    std::vector<glm::vec3> m_Buff;         // [point][B x D]
    glm::vec4 m_Color{1.0f};
    float m_AlphaRate = 1.0f;
    float m_ScaleRate = 1.0f;
    float m_Width = 0.25f;
    int m_SamplePointNum = 0;
    int m_BuffNum = 0;
    int m_BuffOfs = 0;
    int m_DivNum = 0;
    int m_CalcNum = 0;
    int m_SamplingOfs = 0;
    int m_SamplingNum = 0;
    glm::vec2 m_UV0{0.0f, 0.0f}, m_UV1{1.0f, 1.0f};
    float m_Time = -1.0f;
    engine::WeakRef<CMotGfx2> m_MotGfx;
    int m_NodeIdx[2] = {0, 0};
    engine::WeakRef<CMotGfx2> m_VisibleMotGfx;
    int m_VisibleNodeIdx = -1;
    // The camera's backward direction for one-point ribbons; the main camera's unless set.
    bool m_bFixedBack = false;
    glm::vec3 m_FixedBack{0.0f, 0.0f, -1.0f};

    void Setup(eTYPE type, int samplePointNum, int buffNum, int divNum, CShaderManager::eSHADER shaderType);
    void Reset();
    void SetUV(const glm::vec2& uv0, const glm::vec2& uv1)
    {
        m_UV0 = uv0;
        m_UV1 = uv1;
    }
    void SetMotGfxNodeIdx(int idx1, int idx2)
    {
        m_NodeIdx[0] = idx1;
        m_NodeIdx[1] = idx2;
    }
    void SetMotGfx(CMotGfx2* mg);
    void SetVisibleMotGfx(CMotGfx2* mg, int idx);
    void SetWidth(float w) { m_Width = w; }
    void SetColor(const glm::vec4& c) { m_Color = c; }
    void SetAlphaRate(float r) { m_AlphaRate = r; }
    void SetScaleRate(float r) { m_ScaleRate = r; }
    void SetTime(float t) { m_Time = t; }
    void SetDraw(bool b) { m_bDraw = b; }
    void SetTexture(std::shared_ptr<engine::Texture> tex) { m_Mesh.SetTexture(std::move(tex)); }
    void SetLayer(int layer) { m_Mesh.SetLayer(layer); }

    void SetSamplingPos(const glm::vec3& pos);
    void Set2SamplingPos(const glm::vec3& pos1, const glm::vec3& pos2);
    bool _SetSamplingPos(int no, const glm::vec3& pos);
    // Rebuilds the ribbon; false when nothing is drawn this frame.
    bool Build();
    void Render();

    void LateUpdate() override;

    // Pairs the last Build wrote (head included); 0 when nothing was drawn.
    int m_DrawPairNum = 0;

private:
    glm::vec3& Sample(int no, int ring);
    glm::vec3& Curve(int no, int col);
    glm::vec3 CameraBack() const;
};
