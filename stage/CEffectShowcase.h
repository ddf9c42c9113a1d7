#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CEffectCharaLink.h"

#include <memory>

class CMotGfx2;
class CLocus;

// The effects showcase scene: the showcase puppet stands in for a character (its nodes carry
// linked effects, its weapon a trail, its hip a snake ribbon), effects burst at world points,
// lightning strikes a target point, and a moving light shines through the darkness filter.
class CEffectShowcase : public engine::Cloneable<CEffectShowcase>
{
public:
    std::string m_Puppet = "ShowcasePuppet"; // object carrying the puppet (CPuppetShowcase)

    CEffectShowcase();
    CEffectShowcase(const CEffectShowcase& other);
    ~CEffectShowcase() override;

    void Update() override;
    void OnDestroy() override;

    // The stand-in characters: 1 the puppet, 2 the target point.
    class Link;

private:
    bool Make();
    void Strike();
    std::unique_ptr<Link> m_Link;
    CEffectCharaLink* m_Previous = nullptr; // put back when the showcase goes
    bool m_bMade = false;
    int m_Frame = 0;
    int m_Next = 0;
    engine::WeakRef<engine::GameObject> m_Light;
    engine::WeakRef<CLocus> m_Trail;
};
