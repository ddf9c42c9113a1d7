#pragma once

#include <glm/glm.hpp>
#include <string>

// What the mission flow asks of the characters, which sit above it. The character registration sets
// the game's implementation (Set); every operation here does nothing and answers "no character",
// which is what the flow meets before the characters exist or in a test without them.
class CSceneCharaLink
{
public:
    virtual ~CSceneCharaLink() = default;

    static CSceneCharaLink& Get() { return ms_Link ? *ms_Link : None(); }
    // Null puts the do-nothing link back.
    static void Set(CSceneCharaLink* link) { ms_Link = link; }

    // Spawning: a request object for code with its id, side 0, control mode and AI type.
    virtual void ReqCharactor(const std::string&, int, int, int) {}
    // Every requested model has loaded and its characters are made.
    virtual bool SetupRequest() { return true; }
    virtual bool IsSetupAll() { return true; }
    virtual void ClearDataBase() {}
    virtual void DeleteCharaAll() {}
    virtual void InitFieldParam() {}
    virtual void SetupFieldChange() {}
    virtual void ClearFloorTransform() {}
    virtual void ClearShots() {}

    // The characters' updates and the player's control.
    virtual void EnableUpdate() {}
    virtual void DisableUpdate() {}
    virtual void EnableMainUpdate() {}
    virtual void DisableMainUpdate() {}
    virtual void OnControl() {}
    virtual void OffControl() {}
    virtual void OffAdsorbItem() {}

    // The pad-controlled character: false when there is none.
    virtual bool GetPlayer(glm::vec3&, float&) { return false; }
    virtual int GetPlayerLife() { return 0; }
    virtual int GetPlayerAct() { return -1; }
    virtual bool IsPlayerDash() { return false; }
    virtual float GetPlayerRollZ() { return 0.0f; }
    // Its attached child is moved to pos; in the wave mission it is turned upright about y only.
    virtual void MoveChild(const glm::vec3&) {}
    virtual void SetUpright() {}

    // Characters by scene id; an id with no character does nothing.
    virtual void SetDefaultKamae(int, const glm::vec3&, float, bool) {}
    virtual void ActNoReq(int, int) {}
    virtual void SetActive(int, bool) {}
    virtual bool IsActive(int) { return false; }
    virtual void InitPad(int) {}
    virtual void SetSquadFade(int, const glm::vec4&, const glm::vec4&, float, bool) {}

    // Distances from the player: nearest active AI enemy (a large value without one) and nearest
    // special enemy (false without one). Enemies counted inside the locked arena.
    virtual float GetNearEnemyDistance() { return 1.0e9f; }
    virtual bool GetSSEnemyDist(float&) { return false; }
    virtual int GetAreaEnemyNum() { return 0; }

private:
    static CSceneCharaLink& None()
    {
        static CSceneCharaLink none;
        return none;
    }
    static inline CSceneCharaLink* ms_Link = nullptr;
};
