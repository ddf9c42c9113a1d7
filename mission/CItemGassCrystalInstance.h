#pragma once

#include "engine/scene/Component.h"
#include "mission/CItemManager.h"

#include <glm/glm.hpp>

class CItemTaker;

// A gas crystal: a resting one placed by a field marker reacts when the player comes near (a big one
// bursts into small ones); a flying one first shoots away from its target, turns back and is
// collected at the target's hip, then fades out its trails there.
class CItemGassCrystalInstance : public engine::Cloneable<CItemGassCrystalInstance>
{
public:
    enum eSTATUS : int
    {
        eSTATUS_IDLE = 0,
        eSTATUS_MOVE = 1,
        eSTATUS_EXIT = 2,
        eSTATUS_B_EXIT = 3,
    };
    enum eFLAG : int
    {
        UNIQUEID = 1, // flies to m_UniqueId rather than the player
    };
    static constexpr int BURST_NUM = 10;
    static constexpr float BURST_DELAY = 10.0f;
    static constexpr int CAPACITY_ADD = 2;

    CItemManager::eID m_Id = CItemManager::CAPA_S;
    eSTATUS m_Status = eSTATUS_IDLE;
    int m_Flag = 0;
    float m_Spd = 0.0f;
    float m_Acc = 0.0f;
    float m_Time = 0.0f; // the start delay while flying, then the time since collection
    int m_Idx = -1;      // the field marker's index; -1 for dropped crystals
    unsigned int m_UniqueId = 0;
    int m_Recover = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetMoveStatus();
    // Makes the crystal fly to that character and give it recover life.
    void SetUniqueId(unsigned int uniqueId, int recover);
    // The percentage a targeted life crystal reports: at least 1, also without HP.
    static int CalcRecoverPercent(int recover, int totalHp);

private:
    CItemTaker* Target() const;
    void Collect(CItemTaker& target);
    void Burst();
    // Shrinks the trails; true while any is still visible.
    bool FadeTrails(float dt);
};
