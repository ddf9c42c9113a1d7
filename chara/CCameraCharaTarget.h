#pragma once

#include "stage/CCameraTarget.h"

#include "engine/scene/WeakRef.h"

class CChara;

// The game camera's view of a character, answered from the character's own fields. The feet are
// the object's position and the floor's height is theirs until the character core has its floor
// and foot queries; the facing is the object's turn about y; no attack-range target is found yet.
class CCameraCharaTarget : public CCameraTarget
{
public:
    explicit CCameraCharaTarget(CChara* chara);

    // The view of that character, made once and kept while the character lives; null for null.
    static CCameraTarget* For(CChara* chara);
    // Points the camera's scene-wide questions at the characters and the mission flow: the follow
    // id names a character, else a test target stands in.
    static void Install();

    glm::vec3 CamPosition() const override;
    glm::vec3 CamFootPos() const override;
    bool CamBodyNodePos(std::string_view name, glm::vec3& out) const override;
    bool CamBodyNodePos(int index, glm::vec3& out) const override;
    glm::vec2 CamSpeed() const override;
    float CamRollZ() const override;
    float CamRoll() const override;
    bool CamIsThrown() const override;
    bool CamIsFloat() const override;
    float CamFloorY() const override;
    bool CamFloatFloorOffset(float& offsetY) const override;
    int CamActNo() const override;
    uint32_t CamActionId() const override;
    CCameraTarget* CamAttackRangeTarget() const override { return nullptr; }
    bool CamIsBlind() const override { return false; }

private:
    engine::WeakRef<CChara> m_Chara;
};
