#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class CChara;

// Keeps a character's blob shadow under the body's hip sideways, at its own fixed height over the
// ground below the character (in the air too). Sits on the shadow child of the character's object.
class CCharaShadow : public engine::Cloneable<CCharaShadow>
{
public:
    engine::WeakRef<CChara> m_Chara;
    float m_PosY = 0.0f;

    // The projector's ignore mask: everything but layers 8 and 23.
    static constexpr unsigned int IGNORE_LAYERS = 0xFF7FFEFFu;
    // The ground is looked for from this far above the shadow's own place, down this far.
    static constexpr float CAST_LIFT = 0.5f;
    static constexpr float CAST_LENGTH = 40.0f;

    void Start() override;
    void Update() override;
};

// Keeps the shadow on the same side in depth whichever way the character faces.
class CCharaShadowZAbs : public engine::Cloneable<CCharaShadowZAbs>
{
public:
    float m_BaseZ = 0.0f;

    void Start() override;
    void Update() override;
};
