#pragma once

#include "engine/scene/Component.h"
#include "stage/CMesh.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{
class BoxCollider;
class RigidBody;
class Texture;
} // namespace engine

// A piece broken off a character's puppet: a textured quad on an object of its own that flies off
// under physics, spins about z, lands on the field, bursts and fades, and drops the item the part
// carried. A second exceed mode calls the pieces of its last finisher in to the player instead.
class CCharaBreak : public engine::Component
{
public:
    enum class eSTEP : int
    {
        MAIN = 0,
        EXIT = 1,
        MOVE = 2,
    };
    static constexpr int LAYER = 10;         // pieces' own layer
    static constexpr float LIFE = 300.0f;    // ticks before a piece that never lands bursts
    static constexpr float HITABLE = 240.0f; // from 60 ticks on a piece may land or be struck
    static constexpr float LANDED = 10.0f;   // ticks from landing to the burst

    // Spawns one piece; mtx is the broken node's world matrix, uv its four corners.
    static CCharaBreak* Create(int itemId, int itemElement, std::shared_ptr<engine::Texture> texture,
                               const glm::vec2& size, const glm::vec2& pivot, const std::array<glm::vec2, 4>& uv,
                               const glm::mat4& mtx, unsigned int actionId, bool bMissionTarget);
    // Calls in every piece broken by actionId; uniqueId is not used.
    static void ChangeExceedEnergy(unsigned int uniqueId, unsigned int actionId);
    // From 60 ticks after creation on, attacks may strike the piece (and set its counter to 0).
    bool IsDamage() const { return m_Counter <= HITABLE; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& c) override { Touch(c); }
    void OnCollisionStay(const engine::Collision& c) override { Touch(c); }

    glm::vec2 m_Size{0.0f};
    glm::vec2 m_Pivot{0.0f}; // kept, not used by the drawing
    std::array<glm::vec2, 4> m_UV{};
    glm::mat4 m_localMtx{1.0f};
    float m_Counter = LIFE;
    bool m_bHitGround = false;
    float m_Alpha = 1.0f;
    eSTEP m_Step = eSTEP::MAIN;
    int m_ItemId = 0;
    int m_Element = 0;
    CMesh m_Mesh;
    unsigned int m_ActionId = 0;
    bool m_bMissionTarget = false;
    float m_Spd = 0.0f;
    engine::RigidBody* m_RigidBody = nullptr;
    engine::BoxCollider* m_BoxCollider = nullptr;

    // Every live piece, in creation order (the attack pass strikes them).
    static std::vector<CCharaBreak*> ms_List;

private:
    void Touch(const engine::Collision& c);
    void Draw();
};
