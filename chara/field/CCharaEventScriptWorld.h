/*
 * Gives event scripts one object to act through, so that script code holds no pointers to
 * characters, camera or sound: it passes numbers, codes and plain values instead. Many requests
 * return nothing, and their progress is read by a separate query, such as IsFadeEnd after SetFade
 * or IsSaveDone after AutoSaveReq. The state declared here is small: the set behind NotBuilt, held
 * by each object, and the static ms_BookResult, which all objects share. That pointer is null
 * until it is set, so it has to be tested before it is called.
 */
#pragma once

#include "mission/CEventScriptWorld.h"

#include <set>
#include <string>

// What event scripts do to the game: the characters by id and, for the one seam, the camera, the
// sound, the scene manager and the HUD. The character registration sets it. Calls the game does
// not have yet (indicators and demo parts still to come) do nothing and log their name once.
class CCharaEventScriptWorld : public CEventScriptWorld
{
public:
    // Books the cleared mission's result and posts its ranking entry (indicator kind 12); the
    // screens' registration sets it.
    static inline void (*ms_BookResult)() = nullptr;

    bool GetFlag(int no) override;
    void SetFlag(int no, bool flag) override;
    void SetVal(int no, int val) override;
    std::string GetText(int id) override;
    // msg and voice are outputs, passed as non-const references, so the caller must supply
    // variables for both; the bool is the only other channel for an answer.
    bool GetCommu(int idx, std::string& msg, int& voice) override;
    void RequestDemo(int no) override;
    void RequestStatus(int status) override;
    void FieldChange(const std::string& code) override;
    void SetTimeScale(float scale) override;
    void AutoSaveReq() override;
    bool IsSaveDone() override;
    void SetMissionClear() override;
    int64_t FrameCount() override;

    // Returns no choice: a script polls IsDialogRunning and reads GetDialogResult afterwards, so
    // opening a dialog and using its answer are separate steps.
    void OpenDialog(int flags, const std::string& title, const std::string& msg) override;
    bool IsDialogRunning() override;
    int GetDialogResult() override;
    void SetDialogCursor(int cursor) override;
    void SetFade(int type, const glm::vec4& start, const glm::vec4& end, float time, bool bNotPause) override;
    void SetFadeBackup(bool enable) override;
    bool IsFadeEnd() override;

    void SetControl(bool on) override;
    void SetAdsorbItem(bool on) override;
    int GetAreaNum(int side) override;
    int GetAreaNumFromCode(int side, const std::string& code) override;
    int GetNum(int side) override;
    // The setters that follow return nothing, so a script cannot learn from them that an id has no
    // character; this query is the one that answers that.
    bool HasChara(int id) override;
    void SetCharaActive(int id, bool b) override;
    void SetCharaAI(int id, bool b) override;
    void SetCharaColl(int id, bool b) override;
    void SetDefaultKamae(int id, const glm::vec3& pos, float roll, bool bFloat) override;
    void ActNoReq(int id, int act) override;
    void SetCharaPos(int id, const glm::vec3& pos) override;
    void SetCharaRoll(int id, float roll) override;
    void SetCharaTargetPos(int id, const glm::vec3& pos) override;
    void SetCharaFade(int id, const glm::vec4& start, const glm::vec4& end, float time, float delay, bool stay) override;
    void MoveTo(int id, const glm::vec3& pos, bool bNoRunStart) override;
    void StopMoveTo(int id) override;
    bool IsMove(int id) override;
    bool IsFloat(int id) override;
    bool IsCharaDefault(int id) override;
    // The position comes back without any sign of failure, unlike GetControlCharaPos, which
    // returns a bool beside it.
    glm::vec3 GetCharaPos(int id) override;
    void SetDefaultEnemyName(int id) override;

    void PlayCamAnim(const std::string& name) override;
    bool IsCamAnimEnd() override;
    void StopCamAnim() override;
    void SetCamState(int state) override;
    void SetPgCamType(int type, float time) override;
    void OrCamFlag(int flag) override;
    void ClrCamFlag(int flag) override;
    void SetCamPos(const glm::vec3& pos) override;
    void SetCamFollowId(int id) override;
    void SetCamShake(const glm::vec3& amp, const glm::vec3& start, const glm::vec3& step, const glm::vec3& decay,
                     float time) override;
    void SetGaugeShake() override;
    void SetCamTargetMove(int type, const glm::vec3& offset, float time, bool bDirOffset) override;
    bool SetCamClipX(bool max, float x) override;
    void NoiseDefaultAnim(float time) override;
    // Returned by value, so it is a snapshot that later changes do not touch; it has the type of
    // the start argument of NoiseSetAnim, which lets a new animation begin from the present look.
    sNoiseParam NoiseGetNowParam() override;
    void NoiseSetAnim(int type, const sNoiseParam& start, const sNoiseParam& end, float time) override;
    void VignettingDefaultAnim(float time) override;
    void ChromaticAberrationDefaultAnim(float time) override;
    sLensParam LensGetNowParam() override;
    void VignettingSetAnim(int type, const sLensParam& start, const sLensParam& end, float time) override;
    void ChromaticAberrationSetAnim(int type, const sLensParam& start, const sLensParam& end, float time) override;
    int GetScreenWidth() override;

    void PlaySe(int id, const glm::vec3& pos) override;
    // ch is the same kind of number that StopBgmFade, StopBgm and IsPlayBgm take, so a caller has
    // to keep it to address this music later.
    void PlayBgm(int ch, int id, float vol, bool loop, bool force, float fade) override;
    void StopBgmAll() override;
    void StopBgmFade(int ch, float time, bool bNotPause) override;
    void StopBgm(int ch) override;
    bool IsPlayBgm(int ch) override;
    void TakeOverBattleBgm(int id, float fade) override;
    void SetFieldBgmType(int type) override;
    void PlayVoice(int id) override;
    // Takes no id, so it cannot tell which of several voices is meant.
    bool IsPlayVoice() override;

    void SetEnableFieldLockCollision(int slot, int no, bool enable, bool camclip) override;
    void SetHaveSeenEnemy(const std::string& code) override;
    void OpenMonster() override;
    void Indicator(int kind, int a, int b) override;
    void SetCaption(const std::string& text) override;
    void ClearCaption() override;
    void DemoEnableMotGfx(bool enable) override;
    void DemoEnableBg(int no, bool enable) override;
    void PlayAnimObject(const std::string& obj, const std::string& anim) override;
    // pos is a pointer where other outputs are references, so the signature also admits a call
    // that passes null.
    bool SetObjectEnable(const std::string& name, bool enable, glm::vec3* pos) override;
    void SetIceBlockActive(int x, int y, bool active, bool brk) override;
    void SetObjectPosFromIceBlock(const std::string& name, int type, int x, int y) override;
    void AddMinMapIcon(int type, const std::string& code, int point) override;
    void DelMinMapIcon(int type, const std::string& code) override;
    void ExtraOpen(int type, const std::string& s0, const std::string& s1) override;
    bool IsExtraAchieved() override;

    // Hands out a mutable reference: what a caller writes changes the wave state itself, not a
    // copy.
    sWaveState& Wave() override;
    int FindInactiveChara(const std::string& code) override;
    bool GetControlCharaPos(glm::vec3& pos) override;
    // Gives two results, the return value and act, so a caller must look at both.
    int GetEndContentStartAct(int handle, int& act) override;
    glm::vec3 GetDefaultArrangementPos(int handle) override;
    void PlaceWaveChara(int handle, const glm::vec3& pos, bool forceTakeOnAllowed, int act) override;
    void ActivateWaveChara(int handle) override;
    void SetEndContentLvById(int id) override;
    bool AddEndContentEnemyLevel(const std::string& code) override;
    void AwardEndContentItem() override;

    // Logs "not built yet: " + name the first time only.
    void NotBuilt(const std::string& name);

private:
    // A set keeps each name once, which is what limits the log to the first call. It belongs to
    // the object, so a second world object would log the same names again.
    std::set<std::string> m_Logged;
};
