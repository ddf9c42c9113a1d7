#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

// Calls the player's attention to a gimmick once as it comes into view near the player: an
// attention marker with a caption above it. Shown again only after the gimmick has been out of
// view for 120 ticks in all (time in view pauses the count). Owned by its gimmick, which calls
// Update every frame.
class CAttentionEmitter
{
public:
    static constexpr float RANGE = 8.0f;
    static constexpr float REARM_TIME = 120.0f;
    static constexpr float VIEW_BOX = 0.1f;

    CAttentionEmitter(engine::Transform* parent, const glm::vec3& offset, std::string name)
        : m_Parent(parent), m_Offset(offset), m_Name(std::move(name))
    {
    }
    void Update();

    // Makes the marker (the HUD's attention marker by default; tests count the calls).
    static inline engine::GameObject* (*ms_Create)(const glm::vec3& pos, const std::string& name) = nullptr;

    engine::Transform* m_Parent;
    glm::vec3 m_Offset;
    std::string m_Name;
    bool m_bAttention = false;
    float m_WaitAttention = 0.0f;

private:
    // The game camera sees the point; out of view without a game camera.
    static bool IsInView(const glm::vec3& pos);
};
