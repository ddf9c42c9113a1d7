#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class CMotGfx;

// The board's cursor marker: a looping puppet on its own object, drawn as meshes by the puppet
// manager and advanced one step a frame here (it does not update itself). The screen places it
// in the middle of the view, where a glide brings the chosen node and a link line ends.
class CSkillTreeCursor : public engine::Cloneable<CSkillTreeCursor>
{
public:
    static constexpr const char* LOOP = "cursor_loop";

    CMotGfx* GetMotGfx() const { return m_MotGfx.Get(); }

    void Start() override;
    void Update() override;

private:
    engine::WeakRef<CMotGfx> m_MotGfx;
};
