#pragma once

#include "core/CPoint3F.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CMesh.h"

#include <glm/glm.hpp>
#include <vector>

class CEffectInstance;

// The chain a character throws from its hip toward an enemy: a camera-facing ribbon along a
// smooth curve through two moving bends to a head point, with a head effect on its tip. Extends
// over 11 ticks, retracts over 16, then destroys itself; ends at once when its character is gone
// or starts another action.
class CEffectSnake : public engine::Component
{
public:
    enum eACTION : int
    {
        NONE = 0,
        START = 1,
        END = 2,
    };
    static constexpr int POINT_NUM = 4;
    static constexpr int PATH_NUM = 13;
    static constexpr float HALF_WIDTH = 0.35f;

    std::vector<glm::vec3> m_BasePointBuff;
    std::vector<glm::vec3> m_PointBuff;
    CMesh m_Mesh;
    CPoint3F m_Pos;
    glm::vec4 m_Color{1.0f};
    int m_PointUsedNum = 0;
    uint32_t m_UniqueId = 0;
    uint32_t m_ActionId = 0;
    engine::WeakRef<CEffectInstance> m_EftTop;
    eACTION m_Action = NONE;
    // The camera's backward direction; the main camera's unless set (tests).
    bool m_bFixedBack = false;
    glm::vec3 m_FixedBack{0.0f, 0.0f, -1.0f};
    // Segments the last frame drew (0..12).
    int m_DrawSegNum = 0;

    void Setup(uint32_t charaUniqueId);
    void SetMove(eACTION action, const glm::vec3& start, const glm::vec3& end, float time);
    static void SetEndAction(uint32_t charaUniqueId);
    bool UpdatePoint();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static const std::vector<CEffectSnake*>& All() { return ms_All; }

private:
    static inline std::vector<CEffectSnake*> ms_All;
};

// One jagged, camera-facing lightning bolt between two points, reshaped every 2 ticks.
class CThunder : public engine::Component
{
public:
    CMesh m_Mesh;
    int m_JointNum = 0;
    glm::vec3 m_StartDir{0.0f}, m_StartPos{0.0f}, m_EndPos{0.0f};
    glm::vec4 m_Color{1.0f};
    float m_Width = 0.025f;
    float m_AlphaRate = 1.0f;
    float m_ScaleRate = 1.0f;
    float m_UpdateTime = 0.0f;
    float m_Time = -1.0f;
    bool m_bFixedBack = false;
    glm::vec3 m_FixedBack{0.0f, 0.0f, -1.0f};

    void SetupTargetThunder(int jointNum, const glm::vec3& startDir, const glm::vec3& startPos, const glm::vec3& endPos,
                            CShaderManager::eSHADER shaderType);
    void SetTime(float time) { m_Time = time; }
    void Rebuild();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};
