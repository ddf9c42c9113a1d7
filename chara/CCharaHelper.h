#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// Addresses a character by its id without holding it: every operation looks the first character
// with that id up and does nothing (queries answer false or zero) when there is none.
class CCharaHelper
{
public:
    static void ActNoReq(int id, CChara::eACT act);
    static void SetPos(int id, const glm::vec3& pos);
    static glm::vec3 GetPos(int id);
    static void SetRoll(int id, float roll);
    static void SetActive(int id, bool enable);
    static bool GetActive(int id);
    static void InitPad(int id);
    static void SetLayer(int id, int layer);
    static void SetAI(int id, bool enable);
    static void SetCharaColl(int id, bool enable);
    static void ForceTakOn(int id);
    static void ForceFloat(int id);
    static void SetDefaultKamae(int id, glm::vec3 pos, float roll, bool bFloat);
    // The same for that character, whatever its id.
    static void SetDefaultKamae(CChara& c, glm::vec3 pos, float roll, bool bFloat);
    static bool IsMove(int id);
    static bool IsFloat(int id);
    static void SetTargetPos(int id, const glm::vec3& pos);
    static void MoveTo(int id, const glm::vec3& pos, bool bNotRunStart);
    static void StopMoveTo(int id);
    // Colour animation 0 (the character's own fade) and 2 (the squad fade); colours on the
    // 0.5-neutral scale of the tint.
    static void SetFade(int id, const glm::vec4& scolor, const glm::vec4& ecolor, float time, float delay, bool active);
    static void SetSquadFade(int id, const glm::vec4& scolor, const glm::vec4& ecolor, float time, float delay,
                             bool active);
    static void SetColor(int id, const glm::vec4& color);
    static void SetBaseColor(int id, int type, const glm::vec4& color);
    static void SetTorchLightRate(int id, float rate);
    static bool IsSetupAvatarMotGfx(int id);
    static void SetRenderQueueRev(int id, int queue);
    static void SetDefaultEnemyName(int id);
    static void SetMotGfxViewClip(int id, bool bViewClip);
};
