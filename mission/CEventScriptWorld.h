#pragma once

#include "engine/base/Random.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// A puppet an event script drives: a demo's main puppet or one of its portraits. The demo adapts
// its puppets to this.
class CEventScriptPuppet
{
public:
    virtual ~CEventScriptPuppet() = default;
    virtual std::string GetName() const = 0;
    virtual void Play(const std::string& anim, float startTime, bool loop) = 0;
    // False when the main layer has no animation entry, or its entry holds none.
    virtual bool HasMainAnim() const = 0;
    virtual bool IsAnimEnd() const = 0;
    virtual void SetDraw(bool draw) = 0;
};

// The filter values an animation blends between.
struct sNoiseParam
{
    float m_GrainIntensityMin = 0.0f;
    float m_GrainIntensityMax = 0.0f;
    float m_GrainSize = 0.0f;
    float m_ScratchIntensityMin = 0.0f;
    float m_ScratchIntensityMax = 0.0f;
};
struct sLensParam
{
    float m_Vignetting = 0.0f;
    float m_BlurredCorners = 0.0f;
    float m_BlurDistance = 0.0f;
    float m_ChromaticAberration = 0.0f;
};

// The endless-wave run's state the wave commands keep between frames.
struct sWaveState
{
    std::vector<int> m_RandomEnemyIdxList;
    int m_RandomEnemyIdxListIdx = 0;
    int m_WaveEnemyAppLeftCounter = 0;
    int m_WaveEnemyAppRightCounter = 0;
    int m_WaveNo = 0;
    glm::vec3 m_LockAreaMin{0.0f};
    glm::vec3 m_LockAreaMax{0.0f};
};

// Everything the script commands do to the rest of the game. The interpreter sits below the
// characters, so it reaches them (and, for one seam, the camera, sound and HUD) only through this;
// the composition root sets the game's implementation. Every operation here does nothing and
// answers "nothing there" (no character, no dialog, nothing playing, the wait over), which is what
// a script meets with no field loaded.
class CEventScriptWorld
{
public:
    virtual ~CEventScriptWorld() = default;

    // Game state.
    virtual bool GetFlag(int) { return false; }
    virtual void SetFlag(int, bool) {}
    virtual void SetVal(int, int) {}
    virtual std::string GetText(int) { return {}; }
    // A radio message row: its text in the configured language and its voice (-1 none).
    virtual bool GetCommu(int, std::string&, int&) { return false; }
    virtual void RequestDemo(int) {}
    virtual void RequestStatus(int) {}
    virtual void FieldChange(const std::string&) {}
    virtual void SetTimeScale(float) {}
    virtual void AutoSaveReq() {}
    virtual bool IsSaveDone() { return true; }
    virtual void SetMissionClear() {}
    virtual int64_t FrameCount() { return 0; }
    // The seeded game source: scripts must replay bit for bit.
    virtual engine::Random& Random() { return engine::Random::Global(); }

    // The common dialog (one for the whole game).
    virtual void OpenDialog(int, const std::string&, const std::string&) {}
    virtual bool IsDialogRunning() { return false; }
    virtual int GetDialogResult() { return 0; }
    virtual void SetDialogCursor(int) {}

    // Screen fade.
    virtual void SetFade(int, const glm::vec4&, const glm::vec4&, float, bool) {}
    virtual void SetFadeBackup(bool) {}
    virtual bool IsFadeEnd() { return true; }

    // Characters, by scene id; an id with no character does nothing.
    virtual void SetControl(bool) {}
    virtual void SetAdsorbItem(bool) {}
    virtual int GetAreaNum(int) { return 0; }
    virtual int GetAreaNumFromCode(int, const std::string&) { return 0; }
    virtual int GetNum(int) { return 0; }
    virtual bool HasChara(int) { return false; }
    virtual void SetCharaActive(int, bool) {}
    virtual void SetCharaAI(int, bool) {}
    virtual void SetCharaColl(int, bool) {}
    virtual void SetDefaultKamae(int, const glm::vec3&, float, bool) {}
    virtual void ActNoReq(int, int) {}
    virtual void SetCharaPos(int, const glm::vec3&) {}
    virtual void SetCharaRoll(int, float) {}
    virtual void SetCharaTargetPos(int, const glm::vec3&) {}
    virtual void SetCharaFade(int, const glm::vec4&, const glm::vec4&, float, float, bool) {}
    virtual void MoveTo(int, const glm::vec3&, bool) {}
    virtual void StopMoveTo(int) {}
    virtual bool IsMove(int) { return false; }
    virtual bool IsFloat(int) { return false; }
    // The character is back in its default state; true without a character.
    virtual bool IsCharaDefault(int) { return true; }
    virtual glm::vec3 GetCharaPos(int) { return glm::vec3(0.0f); }
    virtual void SetDefaultEnemyName(int) {}

    // Camera and filters.
    virtual void PlayCamAnim(const std::string&) {}
    virtual bool IsCamAnimEnd() { return true; }
    virtual void StopCamAnim() {}
    virtual void SetCamState(int) {}
    virtual void SetPgCamType(int, float) {}
    virtual void OrCamFlag(int) {}
    virtual void ClrCamFlag(int) {}
    virtual void SetCamPos(const glm::vec3&) {}
    virtual void SetCamFollowId(int) {}
    virtual void SetCamShake(const glm::vec3&, const glm::vec3&, const glm::vec3&, const glm::vec3&, float) {}
    virtual void SetGaugeShake() {}
    virtual void SetCamTargetMove(int, const glm::vec3&, float, bool) {}
    // The main camera's clip in x: max (true) or min; false without a camera.
    virtual bool SetCamClipX(bool, float) { return false; }
    virtual void NoiseDefaultAnim(float) {}
    virtual sNoiseParam NoiseGetNowParam() { return {}; }
    virtual void NoiseSetAnim(int, const sNoiseParam&, const sNoiseParam&, float) {}
    virtual void VignettingDefaultAnim(float) {}
    virtual void ChromaticAberrationDefaultAnim(float) {}
    virtual sLensParam LensGetNowParam() { return {}; }
    virtual void VignettingSetAnim(int, const sLensParam&, const sLensParam&, float) {}
    virtual void ChromaticAberrationSetAnim(int, const sLensParam&, const sLensParam&, float) {}
    virtual int GetScreenWidth() { return 1280; }

    // Sound.
    virtual void PlaySe(int, const glm::vec3&) {}
    virtual void PlayBgm(int, int, float, bool, bool, float) {}
    virtual void StopBgmAll() {}
    // bNotPause: the fade runs on unscaled time, also while the game stands still.
    virtual void StopBgmFade(int, float, bool) {}
    virtual void StopBgm(int) {}
    virtual bool IsPlayBgm(int) { return false; }
    virtual void TakeOverBattleBgm(int, float) {}
    virtual void SetFieldBgmType(int) {}
    virtual void PlayVoice(int) {}
    virtual bool IsPlayVoice() { return false; }

    // Mission flow, field and HUD.
    virtual void SetEnableFieldLockCollision(int, int, bool, bool) {}
    virtual void SetHaveSeenEnemy(const std::string&) {}
    virtual void OpenMonster() {}
    // The indicator operations that only show something (kinds of the indicator command).
    virtual void Indicator(int, int, int) {}
    virtual void SetCaption(const std::string&) {}
    virtual void ClearCaption() {}
    virtual void DemoEnableMotGfx(bool) {}
    virtual void DemoEnableBg(int, bool) {}
    virtual void PlayAnimObject(const std::string&, const std::string&) {}
    // Shows or hides the object at a path below the field root; false (and pos untouched) when
    // there is none.
    virtual bool SetObjectEnable(const std::string&, bool, glm::vec3*) { return false; }
    virtual void SetIceBlockActive(int, int, bool, bool) {}
    virtual void SetObjectPosFromIceBlock(const std::string&, int, int, int) {}
    virtual void AddMinMapIcon(int, const std::string&, int) {}
    virtual void DelMinMapIcon(int, const std::string&) {}
    virtual void ExtraOpen(int, const std::string&, const std::string&) {}
    virtual bool IsExtraAchieved() { return true; }

    // The endless-wave run. Wave characters are addressed by a handle the world hands out.
    virtual sWaveState& Wave() { return m_Wave; }
    // An inactive, registered, unridden character of that code; -1 for none.
    virtual int FindInactiveChara(const std::string&) { return -1; }
    virtual bool GetControlCharaPos(glm::vec3&) { return false; }
    // Its placement kind (NORMAL 0, BACKZ 1, FLOAT 2, BOSS 3, FIX 4) and start action (-1 none).
    virtual int GetEndContentStartAct(int, int& act)
    {
        act = -1;
        return 0;
    }
    virtual glm::vec3 GetDefaultArrangementPos(int) { return glm::vec3(0.0f); }
    // Moves it, turns it to the player unless it is a boss, forces it onto the ground when its class
    // asks for it (forceTakeOnAllowed), requests the start action.
    virtual void PlaceWaveChara(int, const glm::vec3&, bool, int) {}
    // Its run level applied and life refilled, then activated.
    virtual void ActivateWaveChara(int) {}
    virtual void SetEndContentLvById(int) {}
    // False for a code no enemy kind of the run has.
    virtual bool AddEndContentEnemyLevel(const std::string&) { return false; }
    virtual void AwardEndContentItem() {}

private:
    sWaveState m_Wave;
};
