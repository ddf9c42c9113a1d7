/*
 * Declares the overrides through which mission code reaches the characters by way of the
 * CSceneCharaLink interface; the class has no fields, so the state behind each call lives in the
 * classes it forwards to.
 */
#pragma once

#include "mission/CSceneCharaLink.h"

// The mission flow's view of the characters: requests, set-up, placement, control and the squad.
// The character registration sets it.
class CCharaSceneLink : public CSceneCharaLink
{
public:
    void ReqCharactor(const std::string& name, int id, int ctrlMode, int aiType) override;
    bool SetupRequest() override;
    bool IsSetupAll() override;
    void ClearDataBase() override;
    void DeleteCharaAll() override;
    void InitFieldParam() override;
    void SetupFieldChange() override;
    void ClearFloorTransform() override;
    void ClearShots() override;
    void EnableUpdate() override;
    void DisableUpdate() override;
    void EnableMainUpdate() override;
    void DisableMainUpdate() override;
    void OnControl() override;
    void OffControl() override;
    void OffAdsorbItem() override;
    // Check the result before using pos and rollY, which are written only on success.
    bool GetPlayer(glm::vec3& pos, float& rollY) override;
    int GetPlayerLife() override;
    // Returns the action as a plain number, or -1 without a controlled character.
    int GetPlayerAct() override;
    bool IsPlayerDash() override;
    float GetPlayerRollZ() override;
    void SetUpright() override;
    void SetDefaultKamae(int id, const glm::vec3& pos, float roll, bool bFloat) override;
    void ActNoReq(int id, int act) override;
    void SetActive(int id, bool b) override;
    bool IsActive(int id) override;
    void InitPad(int id) override;
    void SetSquadFade(int id, const glm::vec4& from, const glm::vec4& to, float time, bool active) override;
    // Returns 1.0e9 without a controlled character.
    float GetNearEnemyDistance() override;
    bool GetSSEnemyDist(float& d) override;
    int GetAreaEnemyNum() override;
};
