#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class CEffectInstance;

// The hidden collectible: a trigger sphere the pad-controlled character takes by walking through
// it, which sets the field's saved flag; the find that completes the set raises TEKUTEKU_COMP.
class CItemTekuTekuInstance : public engine::Cloneable<CItemTekuTekuInstance>
{
public:
    static constexpr int TEKUTEKU_MAX = 123; // the collectibles in the game's fields
    static constexpr float FOUND_EFT_TIME = 120.0f;

    void Awake() override;
    void OnTriggerStay(engine::Collider* other) override;

    // Only in a saved game that has cleared the game: where it hides.
    engine::WeakRef<CEffectInstance> m_Eft;

private:
    bool m_bFound = false;
};
