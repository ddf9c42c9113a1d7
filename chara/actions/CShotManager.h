#pragma once

#include "engine/scene/Component.h"

#include <vector>

class CShotInstance;

// The projectile manager of the manager scene: the list of live projectiles, walked in firing
// order by the character passes, and the bulk clears by shooter and by target.
class CShotManager : public engine::Component
{
public:
    // Projectile kinds the character core tells apart; the others are the projectile code's own.
    enum eTYPE : int
    {
        NORMAL = 0,
        BUBBLE = 40,
        BUBBLE_L = 41,
        BUBBLE_M = 42,
        BUBBLE_S = 43,
        BUBBLE_SHINE = 44,
        DECOY = 72,
    };
    static bool IsBubble(int type) { return type >= BUBBLE && type <= BUBBLE_SHINE; }

    // The cached instance or null; never searches.
    static CShotManager* GetInstance() { return ms_Instance; }

    void Awake() override;
    void OnDestroy() override;

    // Destroys every projectile fired by (aimed at) that character.
    void ClearCharaUniqueIdInstance(unsigned int uniqueId);
    void ClearFromTargetCharaUniqueId(unsigned int uniqueId);

    // Live projectiles in firing order; an instance enters on Awake and leaves on destruction.
    std::vector<CShotInstance*> m_InstanceList;

private:
    static CShotManager* ms_Instance;
};
