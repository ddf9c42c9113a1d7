/*
 * Plays the cursor puppet's loop by hand: Start switches off the puppet's own updating and starts
 * the loop, then Update steps it once a frame, doing nothing when the object has no puppet.
 */
#include "menus/hub/CSkillTreeCursor.h"

#include "anim/CMotGfx.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

void CSkillTreeCursor::Start()
{
    CMotGfx* mg = GetGameObject()->GetComponent<CMotGfx>();
    m_MotGfx = mg;
    if (mg == nullptr)
    {
        engine::Log::Warning("skilltreemenu: the cursor has no puppet; it is not drawn");
        return;
    }
    mg->SetMeshRender(true);
    mg->SetManagerDraw(true);
    mg->SetDebugUpdateMtx(false);
    mg->SetUpdate(false);
    if (!mg->Play(LOOP, 0.0f, true))
        engine::Log::Warning(std::string("skilltreemenu: the cursor puppet has no ") + LOOP);
}

void CSkillTreeCursor::Update()
{
    if (CMotGfx* mg = m_MotGfx.Get())
        mg->UpdateFrame();
}
