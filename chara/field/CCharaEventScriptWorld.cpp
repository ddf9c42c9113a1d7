/*
 * Carries out what event scripts ask of the game by passing each request to the scene, character,
 * camera, sound, save and display code, turning plain numbers into the enums those expect.
 * Characters are named in two ways: by id for ordinary script commands, and by handle, an index
 * into CChara::ms_ObjectList, for enemy waves. A wave enemy is looked up with FindInactiveChara,
 * put in place with PlaceWaveChara and switched on with ActivateWaveChara, all with the same
 * handle. Lasting operations such as fades, dialogs, moves and camera animations are only started
 * here, and the script asks through separate queries whether they have ended.
 */
#include "chara/field/CCharaEventScriptWorld.h"

#include "chara/CChara.h"
#include "chara/CCharaGauges.h"
#include "chara/CCharaHelper.h"
#include "chara/CCharaManager.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCombatEval.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndNoise.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CAnimObject.h"
#include "mission/CDemo.h"
#include "mission/CDemoNamePlate.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "hud/CGIndNumber.h"
#include "hud/CGIndPlayerHUD.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

namespace
{
CChara* Chara(int id) { return CChara::GetObjectFromId(id); }
// Turns a handle into a character, or null when it is out of range. The sign is tested before the
// cast, since -1, which FindInactiveChara returns for no match, would otherwise become a huge
// index. A handle holds only while the list keeps its order.
CChara* Handle(int h)
{
    return h >= 0 && static_cast<size_t>(h) < CChara::ms_ObjectList.size() ? CChara::ms_ObjectList[static_cast<size_t>(h)]
                                                                          : nullptr;
}
CSoundManager::eBGMCHANNEL Channel(int ch) { return static_cast<CSoundManager::eBGMCHANNEL>(ch); }
// Indexed by the kind number of Indicator, so the order must follow its cases. Kinds 8 and 9 share
// a name because they start the same display with different noises.
const char* INDICATOR_NAMES[] = {"CGIndEnemyContact.Open", "CGIndCombatEval.Open", "CGIndPlayerGauge.Open",
                                 "CGIndPlayerGauge.Close",  "CGIndMissionTitle.Open", "CGIndEmergency.Open",
                                 "CDemoNamePlate.Open",     "CCharaHelper.SetDefaultEnemyName",
                                 "CGIndNoise.Start",        "CGIndNoise.Start",       "CGIndMissionClear.Open",
                                 "CGIndFlag.SetEanble",     "CResult.SetResult"};
} // namespace

// Logs each name once: insert reports true only for a name not yet in the set, so a script that
// repeats a command every frame doesn't flood the log.
void CCharaEventScriptWorld::NotBuilt(const std::string& name)
{
    if (m_Logged.insert(name).second)
        engine::Log::Info("event script: " + name + " is not built yet");
}

// Without game data a flag reads as not set.
bool CCharaEventScriptWorld::GetFlag(int no)
{
    const CGameDataLink* g = CDataLink::GameData();
    return g && g->GetFlag(no);
}
// GameData() offers no null to test, so the manager's existence is checked first. With no manager
// the write is dropped.
void CCharaEventScriptWorld::SetFlag(int no, bool flag)
{
    if (CGameManager::GetInstance())
        CGameManager::GameData().SetFlag(no, flag);
}
void CCharaEventScriptWorld::SetVal(int no, int val)
{
    if (CGameDataLink* g = CDataLink::GameData())
        g->SetVal(no, val);
}
std::string CCharaEventScriptWorld::GetText(int id) { return CDataLink::Tables().m_StringParam.GetString(id); }
// idx is a row position from 0 to GetNum() - 1, not an id. On false, msg and voice keep what the
// caller had in them.
bool CCharaEventScriptWorld::GetCommu(int idx, std::string& msg, int& voice)
{
    const CCommuParam& t = CDataLink::Tables().m_CommuParam;
    if (idx < 0 || idx >= t.GetNum())
        return false;
    const CCommuParamData row = t.GetFromIdx(idx);
    msg = row.GetMessage();
    voice = row.m_VoiceId;
    return true;
}
void CCharaEventScriptWorld::RequestDemo(int no)
{
    if (CGameManager* gm = CGameManager::GetInstance())
    {
        // The number is stored before the status changes, so the DEMO status never begins with the
        // number of an earlier request.
        gm->m_ReqDemoNo = no;
        gm->SetGameStatus(CGameManager::DEMO);
    }
}
// The number is cast without a check, so scripts must pass a valid eGAMESTATUS value.
void CCharaEventScriptWorld::RequestStatus(int status)
{
    if (CGameManager* gm = CGameManager::GetInstance())
        gm->SetGameStatus(static_cast<CGameManager::eGAMESTATUS>(status));
}
void CCharaEventScriptWorld::FieldChange(const std::string& code)
{
    // The position handed to FieldChange is just a zero vector, so the flag asking for the
    // character entry point has to be set before that call.
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_bUseCharaEntryPoint = true;
    CSceneManager::FieldChange(code, glm::vec3(0.0f), false);
    // Control goes off as soon as the change is requested; SetControl(true) turns it on again.
    CChara::OffControl();
}
void CCharaEventScriptWorld::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
void CCharaEventScriptWorld::AutoSaveReq() { CSaveLoad::AutoSaveReq(); }
bool CCharaEventScriptWorld::IsSaveDone() { return CSaveLoad::IsDoneAll(); }
void CCharaEventScriptWorld::SetMissionClear() { CSceneManager::SetMissionClear(); }
int64_t CCharaEventScriptWorld::FrameCount() { return engine::Time::FrameCount(); }

// The script then polls IsDialogRunning and reads GetDialogResult once it turns false.
void CCharaEventScriptWorld::OpenDialog(int flags, const std::string& title, const std::string& msg)
{
    CGIndCommonDialog::Open(flags, title, msg);
}
bool CCharaEventScriptWorld::IsDialogRunning() { return CGIndCommonDialog::IsRuning(); }
int CCharaEventScriptWorld::GetDialogResult() { return CGIndCommonDialog::GetResult(); }
void CCharaEventScriptWorld::SetDialogCursor(int cursor) { CGIndCommonDialog::SetCursor(cursor); }
void CCharaEventScriptWorld::SetFade(int type, const glm::vec4& start, const glm::vec4& end, float time, bool bNotPause)
{
    CFade::SetFade(static_cast<CFade::eTYPE>(type), start, end, time, bNotPause);
}
void CCharaEventScriptWorld::SetFadeBackup(bool enable) { CFade::SetBackup(enable); }
// Also true when no fade was ever started, so a script that waits on it without a fade goes
// straight on.
bool CCharaEventScriptWorld::IsFadeEnd() { return !CFade::IsFade(); }

void CCharaEventScriptWorld::SetControl(bool on)
{
    if (on)
        CChara::OnControl();
    else
        CChara::OffControl();
}
void CCharaEventScriptWorld::SetAdsorbItem(bool on)
{
    if (on)
        CChara::OnAdsorbItem();
    else
        CChara::OffAdsorbItem();
}
// The null pointer means no filter by character code. GetAreaNumFromCode passes a pointer to its
// string instead, so even an empty code counts as a filter there.
int CCharaEventScriptWorld::GetAreaNum(int side) { return CCharaManager::GetAreaNum(side, nullptr); }
int CCharaEventScriptWorld::GetAreaNumFromCode(int side, const std::string& code)
{
    return CCharaManager::GetAreaNum(side, &code);
}
int CCharaEventScriptWorld::GetNum(int side) { return CCharaManager::GetNum(side); }
bool CCharaEventScriptWorld::HasChara(int id) { return Chara(id) != nullptr; }
void CCharaEventScriptWorld::SetCharaActive(int id, bool b) { CCharaHelper::SetActive(id, b); }
void CCharaEventScriptWorld::SetCharaAI(int id, bool b) { CCharaHelper::SetAI(id, b); }
void CCharaEventScriptWorld::SetCharaColl(int id, bool b) { CCharaHelper::SetCharaColl(id, b); }
void CCharaEventScriptWorld::SetDefaultKamae(int id, const glm::vec3& pos, float roll, bool bFloat)
{
    CCharaHelper::SetDefaultKamae(id, pos, roll, bFloat);
}
void CCharaEventScriptWorld::ActNoReq(int id, int act) { CCharaHelper::ActNoReq(id, static_cast<CChara::eACT>(act)); }
void CCharaEventScriptWorld::SetCharaPos(int id, const glm::vec3& pos) { CCharaHelper::SetPos(id, pos); }
void CCharaEventScriptWorld::SetCharaRoll(int id, float roll) { CCharaHelper::SetRoll(id, roll); }
void CCharaEventScriptWorld::SetCharaTargetPos(int id, const glm::vec3& pos) { CCharaHelper::SetTargetPos(id, pos); }
void CCharaEventScriptWorld::SetCharaFade(int id, const glm::vec4& start, const glm::vec4& end, float time, float delay,
                                          bool stay)
{
    CCharaHelper::SetFade(id, start, end, time, delay, stay);
}
// Only starts the walk. IsMove tells whether it is still going on, and StopMoveTo breaks it off.
void CCharaEventScriptWorld::MoveTo(int id, const glm::vec3& pos, bool bNoRunStart)
{
    CCharaHelper::MoveTo(id, pos, bNoRunStart);
}
void CCharaEventScriptWorld::StopMoveTo(int id) { CCharaHelper::StopMoveTo(id); }
bool CCharaEventScriptWorld::IsMove(int id) { return CCharaHelper::IsMove(id); }
bool CCharaEventScriptWorld::IsFloat(int id) { return CCharaHelper::IsFloat(id); }
// A character that doesn't exist counts as being in its default state, so a script waiting for it
// isn't stuck when the character has gone.
bool CCharaEventScriptWorld::IsCharaDefault(int id)
{
    const CChara* c = Chara(id);
    return !c || c->tstPRGFLG(CChara::PRG_FLAG::DEFAULT);
}
glm::vec3 CCharaEventScriptWorld::GetCharaPos(int id) { return CCharaHelper::GetPos(id); }
void CCharaEventScriptWorld::SetDefaultEnemyName(int id) { CCharaHelper::SetDefaultEnemyName(id); }

// IsCamAnimEnd is the query to wait on, and StopCamAnim ends the animation early.
void CCharaEventScriptWorld::PlayCamAnim(const std::string& name) { CCameraHelper::PlayAnim(name); }
bool CCharaEventScriptWorld::IsCamAnimEnd() { return CCameraHelper::IsAnimEnd(); }
void CCharaEventScriptWorld::StopCamAnim() { CCameraHelper::StopAnim(); }
void CCharaEventScriptWorld::SetCamState(int state) { CCameraHelper::SetState(static_cast<CCamera::eSTATE>(state)); }
void CCharaEventScriptWorld::SetPgCamType(int type, float time)
{
    CCameraHelper::SetPGCameraType(static_cast<CCamera::ePGCAMTYPE>(type), time);
}
void CCharaEventScriptWorld::OrCamFlag(int flag) { CCameraHelper::orFLG(flag); }
void CCharaEventScriptWorld::ClrCamFlag(int flag) { CCameraHelper::clrFLG(flag); }
void CCharaEventScriptWorld::SetCamPos(const glm::vec3& pos) { CCameraHelper::SetPos(pos); }
void CCharaEventScriptWorld::SetCamFollowId(int id) { CCameraHelper::SetFollowId(id); }
// Without a camera the shake is dropped without notice, as is the move in SetCamTargetMove.
void CCharaEventScriptWorld::SetCamShake(const glm::vec3& amp, const glm::vec3& start, const glm::vec3& step,
                                         const glm::vec3& decay, float time)
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(amp, start, step, decay, time);
}
void CCharaEventScriptWorld::SetGaugeShake() { CGIndPlayerGauge::SetShake(); }
void CCharaEventScriptWorld::SetCamTargetMove(int type, const glm::vec3& offset, float time, bool bDirOffset)
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->SetTargetMove(static_cast<CCamera::eTGTMOVETYPE>(type), offset, time, bDirOffset);
}
// Sets one horizontal limit, the upper one if max is true and the lower one otherwise. Only x is
// written, so the limits on the other axes stay. False means there was no camera and nothing
// changed.
bool CCharaEventScriptWorld::SetCamClipX(bool max, float x)
{
    CCamera* cam = CCamera::GetCamera();
    if (!cam)
        return false;
    (max ? cam->m_ClipMax : cam->m_ClipMin).x = x;
    return true;
}
void CCharaEventScriptWorld::NoiseDefaultAnim(float time) { CCameraHelper::NoiseDefaultAnim(time); }
// The braces fill sNoiseParam by position, so its fields must stay in the order grain minimum,
// grain maximum, grain size, scratch minimum, scratch maximum. A script can use the result as the
// start of NoiseSetAnim to go on from the present look without a jump.
sNoiseParam CCharaEventScriptWorld::NoiseGetNowParam()
{
    const CCameraHelper::NoiseParam p = CCameraHelper::NoiseGetNowParam();
    return {p.m_GrainIntensityMin, p.m_GrainIntensityMax, p.m_GrainSize, p.m_ScratchMin, p.m_ScratchMax};
}
void CCharaEventScriptWorld::NoiseSetAnim(int type, const sNoiseParam& s, const sNoiseParam& e, float time)
{
    // The way back from the script's type to the camera's. Fields are assigned by name here,
    // because the scratch fields are named differently in the two types.
    auto to = [](const sNoiseParam& p) {
        CCameraHelper::NoiseParam n;
        n.m_GrainIntensityMin = p.m_GrainIntensityMin;
        n.m_GrainIntensityMax = p.m_GrainIntensityMax;
        n.m_GrainSize = p.m_GrainSize;
        n.m_ScratchMin = p.m_ScratchIntensityMin;
        n.m_ScratchMax = p.m_ScratchIntensityMax;
        return n;
    };
    CCameraHelper::NoiseSetAnim(static_cast<CCameraGUI3D::CNoiseAnim::eTYPE>(type), to(s), to(e), time);
}
void CCharaEventScriptWorld::VignettingDefaultAnim(float time) { CCameraHelper::VignettingDefaultAnim(time); }
void CCharaEventScriptWorld::ChromaticAberrationDefaultAnim(float time)
{
    CCameraHelper::ChromaticAberrationDefaultAnim(time);
}
namespace
{
// Shared by the vignetting and chromatic aberration animations, since both take the same camera
// parameter type. A new lens value has to be added here and in LensGetNowParam, or it is lost in
// one direction.
CCameraHelper::VignettingParam ToLens(const sLensParam& p)
{
    CCameraHelper::VignettingParam v;
    v.m_Vignetting = p.m_Vignetting;
    v.m_BlurredCorners = p.m_BlurredCorners;
    v.m_BlureDistance = p.m_BlurDistance;
    v.m_ChromaticAberration = p.m_ChromaticAberration;
    return v;
}
} // namespace
// One query serves both lens animations: the vignetting parameters also carry the chromatic
// aberration. The braces go by position, so the order of sLensParam's fields matters.
sLensParam CCharaEventScriptWorld::LensGetNowParam()
{
    const CCameraHelper::VignettingParam v = CCameraHelper::VignettingGetNowParam();
    return {v.m_Vignetting, v.m_BlurredCorners, v.m_BlureDistance, v.m_ChromaticAberration};
}
void CCharaEventScriptWorld::VignettingSetAnim(int type, const sLensParam& s, const sLensParam& e, float time)
{
    CCameraHelper::VignettingSetAnim(static_cast<CCamera::CVignettingAnim::eTYPE>(type), ToLens(s), ToLens(e), time);
}
// Takes the full lens set and the same animation type enum as VignettingSetAnim, though it is a
// separate animation with its own call.
void CCharaEventScriptWorld::ChromaticAberrationSetAnim(int type, const sLensParam& s, const sLensParam& e, float time)
{
    CCameraHelper::ChromaticAberrationSetAnim(static_cast<CCamera::CVignettingAnim::eTYPE>(type), ToLens(s), ToLens(e),
                                              time);
}
int CCharaEventScriptWorld::GetScreenWidth() { return engine::Screen::Width(); }

// Ids outside 0 to SE_MAX - 1 are ignored, so a script can pass -1 for no sound.
void CCharaEventScriptWorld::PlaySe(int id, const glm::vec3& pos)
{
    if (id >= 0 && id < CSoundManager::SE_MAX)
        CSoundManager::PlaySE(static_cast<CSoundManager::eID>(id), pos, 1.0f, false, false, true);
}
// Unlike PlaySe, this checks neither channel nor track number before the cast, so the script must
// pass valid ones.
void CCharaEventScriptWorld::PlayBgm(int ch, int id, float vol, bool loop, bool force, float fade)
{
    CSoundManager::PlayBGM(Channel(ch), static_cast<CSoundManager::eBGM>(id), vol, loop, force, fade);
}
void CCharaEventScriptWorld::StopBgmAll() { CSoundManager::StopBGMAll(); }
void CCharaEventScriptWorld::StopBgmFade(int ch, float time, bool bNotPause)
{
    CSoundManager::StopBGMFade(Channel(ch), time, bNotPause);
}
void CCharaEventScriptWorld::StopBgm(int ch) { CSoundManager::StopBGM(Channel(ch)); }
bool CCharaEventScriptWorld::IsPlayBgm(int ch) { return CSoundManager::IsPlayBGM(Channel(ch)); }
void CCharaEventScriptWorld::TakeOverBattleBgm(int id, float fade) { CSceneManager::TakeOverBattleBgm(id, fade); }
void CCharaEventScriptWorld::SetFieldBgmType(int type) { CSceneManager::SetFieldBgmType(type); }
// Voices get no place in the scene from the script; the origin is passed for all of them.
void CCharaEventScriptWorld::PlayVoice(int id) { CSoundManager::PlayVoice(id, glm::vec3(0.0f)); }
bool CCharaEventScriptWorld::IsPlayVoice() { return CSoundManager::IsPlayVoice(); }

void CCharaEventScriptWorld::SetEnableFieldLockCollision(int slot, int no, bool enable, bool camclip)
{
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->SetEnableFieldLockCollision(slot, no, enable, camclip);
}
void CCharaEventScriptWorld::SetHaveSeenEnemy(const std::string& code)
{
    if (CGameManager::GetInstance())
        CGameManager::GameData().SetHaveSeenEnemyFlag(code, true);
}
void CCharaEventScriptWorld::OpenMonster()
{
    if (CGIndPlayerHUD* hud = CGIndPlayerHUD::GetInstance())
        hud->OpenMonster();
}
// kind picks the display, and a and b mean something different for each: an area for 0, a plate
// for 6, a switch for 10 and 11. Kinds that use neither ignore them.
void CCharaEventScriptWorld::Indicator(int kind, int a, int b)
{
    switch (kind)
    {
    case 0: // the contact and emergency banners open an area of the combat evaluation
        CGIndEnemyContact::Open(a);
        return;
    case 4:
        CGIndMissionTitle::Open();
        return;
    case 5:
        CGIndEmergency::Open();
        return;
    case 8: // the script skips these in its skip pass
        CGIndNoise::Start(CGIndNoise::NOISE_0);
        return;
    case 9:
        CGIndNoise::Start(CGIndNoise::NOISE_1);
        return;
    case 1: // the area-evaluation banner closes it
        CGIndCombatEval::Open();
        return;
    case 2:
        // The gauge and the mini map are opened and closed as a pair. Closing through kind 3 also
        // shuts the extra panel, which opening doesn't bring back.
        CGIndPlayerGauge::Open();
        CGIndMinMap::Open();
        return;
    case 3:
        CGIndPlayerGauge::Close();
        CGIndMinMap::Close();
        CGIndExtra::Close();
        return;
    case 6: CDemoNamePlate::Open(a); return;
    case 10:
        // The gauge and the mini map go away in any case, and only a == 1 brings up the clear
        // banner. The extra panel is left alone, unlike in kind 3.
        CGIndPlayerGauge::Close();
        CGIndMinMap::Close();
        if (a == 1)
            CGIndMissionClear::Open();
        return;
    case 11: CGIndFlag::SetEanble(a == 1, b); return;
    case 12:
        // The result is booked through a callback that other code has to set. Until then the
        // request is only logged, once.
        if (ms_BookResult)
            ms_BookResult();
        else
            NotBuilt("CResult.SetResult");
        return;
    default:
        // Of the named kinds only 7 gets this far. The bounds test keeps numbers outside the table
        // from reading past it; those are ignored without a log entry.
        if (kind >= 0 && kind < static_cast<int>(std::size(INDICATOR_NAMES)))
            NotBuilt(INDICATOR_NAMES[kind]);
    }
}
void CCharaEventScriptWorld::SetCaption(const std::string& text) { CGIndCaption::SetCaption(text); }
void CCharaEventScriptWorld::ClearCaption() { CGIndCaption::ClearCaption(); }
void CCharaEventScriptWorld::DemoEnableMotGfx(bool enable) { CDemo::EnableMotGfx(enable); }
void CCharaEventScriptWorld::DemoEnableBg(int no, bool enable) { CDemo::EnableBg(no, enable); }
void CCharaEventScriptWorld::PlayAnimObject(const std::string& obj, const std::string& anim)
{
    CAnimObjectHelper::PlayAnim(obj, anim);
}
// The result says whether the object was found, not whether it is enabled now. pos may be null,
// and it is left untouched when there is no such object.
bool CCharaEventScriptWorld::SetObjectEnable(const std::string& name, bool enable, glm::vec3* pos)
{
    engine::Transform* t = CField::SetObjectEnable(name, enable);
    if (t && pos)
        *pos = t->GetPosition();
    return t != nullptr;
}
void CCharaEventScriptWorld::SetIceBlockActive(int x, int y, bool active, bool brk)
{
    CField::SetIceBlockActive(x, y, active, brk);
}
void CCharaEventScriptWorld::SetObjectPosFromIceBlock(const std::string& name, int type, int x, int y)
{
    CField::SetObjectPosFromIceBlock(name, type, x, y);
}
void CCharaEventScriptWorld::AddMinMapIcon(int type, const std::string& field, int point)
{
    CGIndMinMap::AddIcon(static_cast<CGIndMinMap::eICONTYPE>(type), field, point);
}
void CCharaEventScriptWorld::DelMinMapIcon(int type, const std::string& field)
{
    CGIndMinMap::DelIcon(static_cast<CGIndMinMap::eICONTYPE>(type), field);
}
void CCharaEventScriptWorld::ExtraOpen(int type, const std::string& s0, const std::string& s1)
{
    using T = CGIndExtra::eTYPE;
    CGIndExtra::Open(static_cast<T>(type), s0, s1);
    // The mission trace keeps the countdown's start and stop (the time limit and the time bonus).
    CSceneManager* sm = CSceneManager::GetInstance();
    // Read after Open, so the tests below see the panel as the request left it.
    const CGIndExtra* panel = CGIndExtra::GetInstance();
    if (!sm || !panel)
        return;
    // A start is traced only if the panel really shows TIME now, so a request that didn't take
    // effect leaves no entry. A stop is traced by the request alone, with the time at which the
    // panel stands.
    if (type == static_cast<int>(T::TIME) && panel->GetType() == T::TIME)
        sm->Trace("countdown " + s0);
    else if (type == static_cast<int>(T::TIME_STOP))
        sm->Trace("countdown stopped at " + std::to_string(CGIndExtra::GetTime()));
}
bool CCharaEventScriptWorld::IsExtraAchieved()
{
    return CGIndExtra::IsAchevement();
}

// Returns the scene manager's own wave state by reference, so what a script writes lasts beyond
// this object. Without a scene manager the base class's state stands in.
sWaveState& CCharaEventScriptWorld::Wave()
{
    CSceneManager* sm = CSceneManager::GetInstance();
    if (!sm)
        return CEventScriptWorld::Wave();
    // The lock area is copied in on every call, so the wave sees its present bounds. Anything
    // written to these two fields through the reference is lost at the next call.
    sm->m_Wave.m_LockAreaMin = sm->m_LockAreaMin;
    sm->m_Wave.m_LockAreaMax = sm->m_LockAreaMax;
    return sm->m_Wave;
}
// Turns the character found for the code into its place in the list, the handle the wave methods
// take. A null result skips the loop and gives -1. The character is still inactive, so a second
// search before ActivateWaveChara may give the same handle.
int CCharaEventScriptWorld::FindInactiveChara(const std::string& code)
{
    const CChara* c = CChara::GetNotActiveCharaFromCode(code);
    for (size_t i = 0; c && i < CChara::ms_ObjectList.size(); ++i)
        if (CChara::ms_ObjectList[i] == c)
            return static_cast<int>(i);
    return -1;
}
// pos is written only when there is a controlled character, so the caller must test the result
// before using it.
bool CCharaEventScriptWorld::GetControlCharaPos(glm::vec3& pos)
{
    const CChara* c = CChara::GetControlChara();
    if (c)
        pos = c->GetPos();
    return c != nullptr;
}
// Gives the kind of start as the result and its act through act. A bad handle gives -1 for both,
// and -1 is also what PlaceWaveChara takes for no act, so the value can be handed straight on.
int CCharaEventScriptWorld::GetEndContentStartAct(int handle, int& act)
{
    act = -1;
    CChara* c = Handle(handle);
    if (!c)
        return -1;
    CChara::eACT a = CChara::eACT::NONE;
    const int kind = static_cast<int>(c->GetEndContentStartAct(a));
    act = static_cast<int>(a);
    return kind;
}
// A bad handle gives the zero vector, which can't be told from a real position at the origin.
glm::vec3 CCharaEventScriptWorld::GetDefaultArrangementPos(int handle)
{
    const CChara* c = Handle(handle);
    return c ? c->m_DefaultArrangementPos : glm::vec3(0.0f);
}
// Puts the enemy in place without activating it.
void CCharaEventScriptWorld::PlaceWaveChara(int handle, const glm::vec3& pos, bool forceTakeOnAllowed, int act)
{
    CChara* c = Handle(handle);
    if (!c)
        return;
    // The position comes first because the turn towards the controlled character depends on where
    // the enemy stands. Bosses keep the direction they have.
    c->SetPosHelper(pos);
    if (!c->m_bBoss)
        c->SetTargetRoll(CChara::GetControlChara());
    // Both sides must agree: the caller allows it and the character itself asks for it.
    if (forceTakeOnAllowed && c->IsEndContentForceTakeOn())
        c->ForceTakeOn(true);
    if (act != -1)
        c->ActNoReq(static_cast<CChara::eACT>(act));
}
namespace
{
// The order matters: the level raises the parameters, then life is set up from the raised values,
// and the displayed name is refreshed last. Setting life first would leave it at the old level's
// amount.
void SetEndContentLv(CChara* c)
{
    const int lv = CSceneManager::GetEndContentEnemyLevel(c->GetCode());
    c->m_BaseParam.LvUp(c->Param(), lv);
    c->InitLife(false);
    CCharaGauges::RefreshName(*c);
}
} // namespace
void CCharaEventScriptWorld::ActivateWaveChara(int handle)
{
    if (CChara* c = Handle(handle))
    {
        // The level is applied before activation, so the enemy never appears with the life or name
        // of its old level.
        SetEndContentLv(c);
        c->SetActiveHelper(true);
    }
}
// The same levelling for a character named by id. It doesn't activate the character, so it also
// suits one that is already in play.
void CCharaEventScriptWorld::SetEndContentLvById(int id)
{
    if (CChara* c = Chara(id))
        SetEndContentLv(c);
}
bool CCharaEventScriptWorld::AddEndContentEnemyLevel(const std::string& code)
{
    return CSceneManager::AddEndContentEnemyLevelArray(code);
}
void CCharaEventScriptWorld::AwardEndContentItem() { CSceneManager::AwardEndContentItem(); }
