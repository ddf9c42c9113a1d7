// The field volumes that change the mission's state: the exit, the event and flag boxes, the
// minimap point, the squad-off box and boss 008's area.
#include "chara/field/CFieldTriggerBoxes.h"

#include "chara/CChara.h"
#include "chara/CCharaHelper.h"
#include "chara/CCharaOfCollider.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CField.h"
#include "mission/CFieldTrace.h"
#include "mission/CFieldFields.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using field_fields::Read;
using field_fields::Vec3;

// Not AI-driven: in play, the pad-controlled player.
CChara* PlayerOf(engine::Collider* other)
{
    // A null character and an AI-driven one both come back as null, so callers need a single test.
    // Every mode other than AI passes here, which is wider than the PAD test the fall-out return
    // makes before it takes life.
    CChara* c = CharaOfCollider(other);
    return c && c->m_ControlMode != CChara::AI ? c : nullptr;
}

// A volume of another mission goes with its object when it is made.
void MissionFilter(engine::Component& c, int missionId)
{
    // Mission id 0 belongs to every mission. The whole object is destroyed, so other components on
    // it go too.
    if (missionId != 0 && missionId != CSceneManager::GetMissionId())
        engine::GameObject::Destroy(c.GetGameObject());
}

// The gates an event or flag box opens on: control and event collisions on, its name not played.
bool EventGatesOpen(const std::string& name)
{
    // The flag box calls this as one test. The event box checks the same three gates itself,
    // because it traces a played name but stays silent while control or event collisions are off.
    return CChara::ms_bControl && CChara::ms_EventColl && !CSceneManager::IsPlayedEvent(name);
}

bool MainOrEvent()
{
    // Volumes using this keep working while an event runs. The field exit tests IsActive alone, so
    // it stays shut during one.
    return CSceneManager::IsActive() || CSceneManager::IsEvent();
}

const std::string& NameOf(const engine::Component& c)
{
    return c.GetGameObject()->GetName();
}

// A qualifying stay: the latch, and a new entry for the trace.
void Latch(const engine::Component& c, CFieldPresence& p)
{
    if (p.Stay())
        CFieldTrace::Line(NameOf(c) + " enter");
}

std::string Vec(const glm::vec3& v)
{
    // Rounds to hundredths, then trims. to_string gives six decimals, so the point is there to
    // stop the trimming: 100 becomes "100.000000", then "100.", then "100", and 1.5 ends as "1.5".
    // lround yields an integer, so -0.001 prints as "0" and not "-0".
    auto n = [](float f) {
        std::string s = std::to_string(std::lround(f * 100.0f) / 100.0);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    return "(" + n(v.x) + ", " + n(v.y) + ", " + n(v.z) + ")";
}
} // namespace

// ---- the field exit

std::unique_ptr<engine::Component> CFieldChange::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldChange>("CFieldChange", j, error, [](CFieldChange& c, const nlohmann::json& js) {
        c.m_FieldName = js.value("m_FieldName", std::string());
        c.m_ChangeCharaPos = Vec3(js, "m_ChangeCharaPos");
        c.m_bFloat = js.value("m_bFloat", false);
    });
}

void CFieldChange::Start()
{
    CGIndScreenManager::CreateFieldChange(GetTransform());
}

void CFieldChange::OnTriggerStay(engine::Collider* other)
{
    // The exit goes by id 0 and not by who drives the character, unlike the boxes that use
    // PlayerOf.
    const CChara* c = CharaOfCollider(other);
    // The gates are tested before the character so that a refusal can name its cause, and the
    // first closed gate wins: with control off and the field lock closed the trace says "control".
    // c may therefore still be null or somebody else when why is set, and has to be tested again
    // there.
    const char* why = nullptr;
    if (!CChara::ms_bControl)
        why = "control";
    else if (!CSceneManager::IsActive())
        why = "not MAIN";
    else if (CGameManager::GetInstance() && CGameManager::GameData().GetFlag(CGameFlags::eFLAG::DONTFIELDCHANGE))
        why = "DONTFIELDCHANGE";
    else if (CSceneManager::IsFieldLockCollision())
        why = "field lock";
    else if (!c || c->m_Id != 0)
        return;
    if (why)
    {
        // Only the player's refusals are worth a line.
        if (c && c->m_Id == 0)
            m_Gate.Refuse(NameOf(*this), why);
        return;
    }
    m_Gate.Open();
    // The change closes the control gate, so the exit fires once.
    CFieldTrace::Line(GetGameObject()->GetName() + " field change to " + m_FieldName);
    CSceneManager::FieldChange(m_FieldName, m_ChangeCharaPos, m_bFloat);
}

// ---- the event box

std::unique_ptr<engine::Component> CFieldEventBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldEventBox>("CFieldEventBox", j, error, [](CFieldEventBox& c, const nlohmann::json& js) {
        c.m_MissionId = js.value("m_MissionId", 0);
        c.m_FlagTbl = js.value("m_FlagTbl", std::vector<int>());
        c.m_bFlagInd = js.value("m_bFlagInd", false);
        // The ground fit is on unless the scene turns it off. The member's initializer in the
        // class says the same, so change both together.
        c.m_bFlagGroundFit = js.value("m_bFlagGroundFit", true);
        c.m_NotPlayedEvent = js.value("m_NotPlayedEvent", false);
        c.m_FlagIndOffset = Vec3(js, "m_FlagIndOffset");
        c.m_FlagId = js.value("m_FlagId", -1);
    });
}

void CFieldEventBox::Awake()
{
    MissionFilter(*this, m_MissionId);
}

void CFieldEventBox::Start()
{
    if (!m_bFlagInd)
        return;
    // The offset is added along the world axes, so turning the box does not turn it. With the
    // ground fit, the ground position found from that point replaces it, and the last 1 is added
    // after the fit: ground at y 2 puts the marker at y 3. This is worked out once, so a box that
    // moves later leaves its marker behind.
    glm::vec3 p = GetTransform()->GetPosition() + m_FlagIndOffset;
    if (m_bFlagGroundFit)
    {
        glm::vec3 normal;
        p = CChara::_GetGroundPosAndNormal(p, normal);
    }
    CGIndScreenManager::CreateFlag(p + glm::vec3(0.0f, 1.0f, 0.0f), m_FlagId);
}

void CFieldEventBox::OnTriggerStay(engine::Collider* other)
{
    // Stay reports repeat while the player stands inside, so this latch is what keeps the script
    // from being started again at the next one.
    if (m_bFlag)
        return;
    const std::string& name = GetGameObject()->GetName();
    if (!PlayerOf(other))
        return;
    if (!CChara::ms_bControl || !CChara::ms_EventColl)
        return; // an event running or the player away from control: nothing worth a line
    if (CSceneManager::IsPlayedEvent(name))
        return m_Gate.Refuse(name, "played");
    // The flags are asked again at each report, so a box whose flags change while the player is
    // already standing in it fires then, without a new entry.
    if (!IsEnable())
        return m_Gate.Refuse(name, "flags");
    // Set whether or not the script is found, so a missing one is not tried again while the box lives.
    m_bFlag = true;
    engine::Log::Info(name + "Start");
    CFieldTrace::Line(name + " event" + (m_NotPlayedEvent ? " (not booked)" : ""));
    // The second argument books the name as played. An event that is not booked is held back only
    // by this box's own m_bFlag, so another box with the same name, or this one made anew, can
    // start it again.
    CSceneManager::StartEvent(name, !m_NotPlayedEvent);
}

// ---- the flag box

std::unique_ptr<engine::Component> CFieldFlagOnOffBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldFlagOnOffBox>("CFieldFlagOnOffBox", j, error, [](CFieldFlagOnOffBox& c, const nlohmann::json& js) {
        c.m_MissionId = js.value("m_MissionId", 0);
        c.m_FlagTbl = js.value("m_FlagTbl", std::vector<int>());
        c.m_OnFlagTbl = js.value("m_OnFlagTbl", std::vector<int>());
        c.m_OffFlagTbl = js.value("m_OffFlagTbl", std::vector<int>());
    });
}

void CFieldFlagOnOffBox::Awake()
{
    MissionFilter(*this, m_MissionId);
}

void CFieldFlagOnOffBox::OnTriggerStay(engine::Collider* other)
{
    if (m_bFlag)
        return;
    const std::string& name = GetGameObject()->GetName();
    // The game manager is tested with the gates because GameData is used right below. A refusal
    // leaves m_bFlag clear, so the box tries again at the next report.
    if (!EventGatesOpen(name) || !PlayerOf(other) || !IsEnable() || !CGameManager::GetInstance())
        return;
    CGameData& data = CGameManager::GameData();
    for (int f : m_OnFlagTbl)
        data.SetFlag(f, true);
    // A flag in both tables ends clear.
    for (int f : m_OffFlagTbl)
        data.SetFlag(f, false);
    m_bFlag = true;
    // No script is started here, so the box books its own name. This is what closes EventGatesOpen
    // for a box of this name made later in the mission, since m_bFlag dies with the object. Event
    // boxes ask about played names too, so the two kinds should not share a name.
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_PlayedEventList.push_back(name);
    engine::Log::Info(name + "Start");
    CFieldTrace::Line(name + " flags set and cleared");
}

// ---- the minimap point

std::unique_ptr<engine::Component> CFieldMinMapPointBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldMinMapPointBox>("CFieldMinMapPointBox", j, error,
                                      [](CFieldMinMapPointBox& c, const nlohmann::json& js) { c.m_Id = js.value("m_Id", 0); });
}

void CFieldMinMapPointBox::OnTriggerStay(engine::Collider* other)
{
    if (!PlayerOf(other))
        return;
    if (m_Presence.Stay())
        CFieldTrace::Line(NameOf(*this) + " minimap point " + std::to_string(m_Id));
    // Written at every report, while the trace line is written on entry only. Where two boxes
    // overlap, the last one reported in a step wins. Update writes no id on a leave, so this box
    // leaves its point in place until something else sets another.
    CGIndMinMap::SetPointId(m_Id);
}

void CFieldMinMapPointBox::Update()
{
    if (m_Presence.TakeLeave())
        CFieldTrace::Line(NameOf(*this) + " leave");
}

// ---- the squad-off box

std::unique_ptr<engine::Component> CFieldSquadOffBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldSquadOffBox>("CFieldSquadOffBox", j, error, [](CFieldSquadOffBox& c, const nlohmann::json& js) {
        c.m_FlagTbl = js.value("m_FlagTbl", std::vector<int>());
    });
}

void CFieldSquadOffBox::Awake()
{
    // The list holds plain pointers and owns nothing. OnDestroy has to take the box out again, or
    // the scan in Update would read a dead one.
    ms_All.push_back(this);
}

void CFieldSquadOffBox::OnDestroy()
{
    ms_All.erase(std::remove(ms_All.begin(), ms_All.end(), this), ms_All.end());
}

void CFieldSquadOffBox::OnTriggerStay(engine::Collider* other)
{
    const CChara* c = PlayerOf(other);
    // A failed gate skips the presence as well, so if the flags change or the ZOOMBOX bit is set
    // with the player still inside, the stay ends just as if the player had walked out.
    if (!MainOrEvent() || !c || c->tstNOTFLG(CChara::NOT_FLAG::ZOOMBOX) || !IsEnable())
        return;
    if (m_Presence.Stay())
        CFieldTrace::Line(NameOf(*this) + " squad off");
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_bSquadNpcOff = true;
}

void CFieldSquadOffBox::Update()
{
    if (!m_Presence.TakeLeave() || !CCamera::GetCamera())
        return;
    // TakeLeave must already have cleared this box's own m_bEnter, or the scan would stop at
    // itself. With boxes A and B overlapping, leaving A while inside B keeps the squad off, and
    // only leaving B brings it back.
    for (const CFieldSquadOffBox* b : ms_All)
        if (b->m_Presence.m_bEnter)
            return CFieldTrace::Line(NameOf(*this) + " leave, squad held off by " + NameOf(*b));
    CFieldTrace::Line(NameOf(*this) + " leave, squad back");
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_bSquadNpcOff = false;
}

// ---- boss 008's area

std::unique_ptr<engine::Component> CFieldBoss008AreaBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldBoss008AreaBox>("CFieldBoss008AreaBox", j, error, [](CFieldBoss008AreaBox& c, const nlohmann::json& js) {
        c.m_bAream0 = js.value("m_bAream0", false);
        c.m_bAream1 = js.value("m_bAream1", false);
    });
}

void CFieldBoss008AreaBox::OnTriggerStay(engine::Collider* other)
{
    if (!MainOrEvent() || !PlayerOf(other))
        return;
    Latch(*this, m_Presence);
    // One box may carry both areas, so these are two separate tests and not a choice between them.
    if (m_bAream0)
        ms_bArea0 = true;
    if (m_bAream1)
        ms_bArea1 = true;
}

void CFieldBoss008AreaBox::Update()
{
    if (!m_Presence.TakeLeave())
        return;
    CFieldTrace::Line(NameOf(*this) + " leave");
    // No list of boxes is kept here as there is for the squad: another box of the same area that
    // still holds the player writes true again at its next stay report.
    if (m_bAream0)
        ms_bArea0 = false;
    if (m_bAream1)
        ms_bArea1 = false;
}

// ---- the camera's clip box

std::unique_ptr<engine::Component> CFieldCameraClipBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldCameraClipBox>("CFieldCameraClipBox", j, error, [](CFieldCameraClipBox& c, const nlohmann::json& js) {
        // Without these keys the box clips to -100..100 on each axis, the same values the members
        // start with in the class.
        c.m_CameraClipMin = Vec3(js, "m_CameraClipMin", glm::vec3(-100.0f));
        c.m_CameraClipMax = Vec3(js, "m_CameraClipMax", glm::vec3(100.0f));
    });
}

namespace
{
void SetClip(CCamera& cam, const glm::vec3& min, const glm::vec3& max)
{
    cam.m_ClipMin = min;
    cam.m_ClipMax = max;
    // Only the height of the base lock clip follows. A box from (-20, -3, -100) to (40, 12, 100)
    // sets its y range to -3..12 and leaves its x and z as they were.
    cam.m_BaseLockClipMin.y = min.y;
    cam.m_BaseLockClipMax.y = max.y;
}
} // namespace

void CFieldCameraClipBox::Trigger(engine::Collider* other)
{
    // Enter, stay and exit reports all arrive here, so an exit counts as one more report from
    // inside. The field's clip comes back in Update, once the presence gives the leave. There is
    // no MAIN or event gate: the clip applies in any scene state.
    if (!PlayerOf(other))
        return;
    if (CCamera* cam = CCamera::GetCamera())
        SetClip(*cam, m_CameraClipMin, m_CameraClipMax);
    if (m_Presence.Stay())
        CFieldTrace::Line(NameOf(*this) + " clip " + Vec(m_CameraClipMin) + " to " + Vec(m_CameraClipMax));
}

void CFieldCameraClipBox::Update()
{
    if (!m_Presence.TakeLeave())
        return;
    const CField* field = CSceneManager::GetField();
    CCamera* cam = CCamera::GetCamera();
    // The leave has been taken by now and is not offered again, so without a field or a camera
    // this box's clip stays in force.
    if (!field || !cam)
        return CFieldTrace::Line(NameOf(*this) + " leave, clip kept (no field or camera)");
    // Other clip boxes are not consulted. One that still holds the player writes its own clip
    // again at its next report.
    SetClip(*cam, field->m_CameraClipMin, field->m_CameraClipMax);
    CFieldTrace::Line(NameOf(*this) + " leave, field clip");
}

// ---- the camera's zoom

std::unique_ptr<engine::Component> CFieldCameraZoomBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldCameraZoomBox>("CFieldCameraZoomBox", j, error, [](CFieldCameraZoomBox& c, const nlohmann::json& js) {
        c.m_Zoom = Vec3(js, "m_Zoom");
        c.m_ZoomRev = Vec3(js, "m_ZoomRev");
        c.m_bBattle = js.value("m_bBattle", false);
        c.m_bEnableRev = js.value("m_bEnableRev", false);
        c.m_FlagTbl = js.value("m_FlagTbl", std::vector<int>());
    });
}

void CFieldCameraZoomBox::Awake()
{
    ms_All.push_back(this);
}

void CFieldCameraZoomBox::OnDestroy()
{
    ms_All.erase(std::remove(ms_All.begin(), ms_All.end(), this), ms_All.end());
}

void CFieldCameraZoomBox::OnTriggerStay(engine::Collider* other)
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    // While the scene manager is setting the camera up, the zoom is accepted outside MAIN and
    // events too, so the first view of a field already has the offset of the box the player starts
    // in.
    const bool cameraInit = sm && sm->m_bCameraInit;
    if (!MainOrEvent() && !cameraInit)
        return;
    CChara* c = PlayerOf(other);
    if (!c || c->tstNOTFLG(CChara::NOT_FLAG::ZOOMBOX))
        return;
    // Asked after the player test, so only the player's refusals reach the trace.
    if (m_bBattle && !CSceneManager::IsFieldLockCollision())
        return m_Gate.Refuse(NameOf(*this), "no arena closed");
    CCamera* cam = CCamera::GetCamera();
    if (!IsEnable() || !cam)
        return;
    m_Gate.Open();
    const glm::vec3 zoom = ZoomFor(c->GetRoll());
    // Overlapping boxes both write every step: the trace has each box's own changes only.
    if (m_Presence.Stay() || zoom != m_TracedZoom)
        CFieldTrace::Line(NameOf(*this) + " zoom " + Vec(zoom) + (cameraInit ? " warp" : ""));
    // Stay has to come first in the test above: it also records the presence, and with the
    // operands swapped a changed zoom would skip it. The old value is replaced only after the
    // comparison.
    m_TracedZoom = zoom;
    // Written at every report and not just on entry, so the offset changes as soon as the player
    // turns round inside the box.
    cam->m_FieldCameraZoom = zoom;
    // The field's first placement jumps to the offset instead of easing there.
    if (cameraInit)
        CCameraHelper::orFLG(CCamera::WARP);
}

const glm::vec3& CFieldCameraZoomBox::ZoomFor(float roll) const
{
    // The limit itself keeps the first offset: with m_bEnableRev set, a roll of 90 gives m_Zoom,
    // while 180 or -180 gives m_ZoomRev.
    return m_bEnableRev && std::abs(roll) > 90.0f ? m_ZoomRev : m_Zoom;
}

void CFieldCameraZoomBox::Update()
{
    CCamera* cam = CCamera::GetCamera();
    // The arena opened with the player inside: its zoom ends at once.
    if (m_bBattle && m_Presence.m_bEnter && !CSceneManager::IsFieldLockCollision())
    {
        if (cam)
            cam->m_FieldCameraZoom = glm::vec3(0.0f);
        // Starting from a fresh presence leaves no entry for the leave test below to end, so the
        // zoom is not cleared and traced a second time.
        m_Presence = CFieldPresence();
        CFieldTrace::Line(NameOf(*this) + " arena open, zoom off");
    }
    // TakeLeave stands on the left so that the leave is consumed even when there is no camera.
    if (m_Presence.TakeLeave() && cam)
    {
        const auto held = std::find_if(ms_All.begin(), ms_All.end(),
                                       [](const CFieldCameraZoomBox* b) { return b->m_Presence.m_bEnter; });
        // The zoom is left alone here, since the box that still holds the player writes its own
        // offset at its next report.
        if (held != ms_All.end())
            return CFieldTrace::Line(NameOf(*this) + " leave, zoom held by " + NameOf(**held));
        cam->m_FieldCameraZoom = glm::vec3(0.0f);
        CFieldTrace::Line(NameOf(*this) + " leave, zoom off");
    }
}

// ---- the fall-out return

std::unique_ptr<engine::Component> CFieldReturnLastTakeOnPos::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldReturnLastTakeOnPos>("CFieldReturnLastTakeOnPos", j, error,
                                           [](CFieldReturnLastTakeOnPos& c, const nlohmann::json& js) {
                                               c.m_bUseReturnPos = js.value("m_bUseReturnPos", false);
                                               c.m_ReturnPos = Vec3(js, "m_ReturnPos");
                                           });
}

glm::vec3 CFieldReturnLastTakeOnPos::ReturnPos(const CChara& c) const
{
    // The raise for the two named fields applies to a fixed m_ReturnPos as much as to a last
    // footing: a point at y 3 gives y 15 there and y 5 elsewhere.
    glm::vec3 p = m_bUseReturnPos ? m_ReturnPos : c.m_LastTakeOnPos;
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (sm && (sm->m_FieldName == "field_005_005" || sm->m_FieldName == "field_005_008"))
        p.y += 10.0f;
    return p + glm::vec3(0.0f, 2.0f, 0.0f);
}

void CFieldReturnLastTakeOnPos::OnTriggerStay(engine::Collider* other)
{
    if (!CChara::ms_bControl)
        return;
    CChara* c = CharaOfCollider(other);
    if (!c)
        return;
    // A body in two return volumes is put back and charged once in a physics step.
    const engine::PhysicsWorld* pw = engine::PhysicsWorld::Get(nullptr, false);
    const int64_t step = pw ? pw->GetStepCount() : -1;
    if (step != ms_ReturnStep)
    {
        // The step number and the list are shared by all return volumes. In step 500 the first
        // volume to report clears the list and records the body, and a second volume then finds it
        // there and does nothing. Step 501 starts with an empty list again.
        ms_ReturnStep = step;
        ms_Returned.clear();
    }
    // Compared by object and not by id, since enemies share ids. c is not null here, so a
    // reference that yields null cannot match.
    if (std::any_of(ms_Returned.begin(), ms_Returned.end(),
                    [c](const engine::WeakRef<CChara>& r) { return r.Get() == c; }))
        return;
    ms_Returned.emplace_back(c);
    // The one that fell is moved (enemies share ids), so only who moved loses life.
    const float facing = engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()).y;
    CCharaHelper::SetDefaultKamae(*c, ReturnPos(*c), facing, false);
    // Stood on the floor below the return point at once: left 2 above it, the next take-on check
    // would read a run-off edge and keep that point in the air as the footing, so each fall-out
    // would put the character back higher, up and over a ledge.
    c->ForceTakeOn(true);
    CFieldTrace::Line(NameOf(*this) + " returns character " + std::to_string(c->m_Id) + " to " + Vec(c->GetPos()));
    // Every character is put back, but only the pad-driven one goes on to pay life and cry out.
    if (c->m_ControlMode != CChara::PAD)
        return;
    // A quarter of the total and not of what is left, with the fraction dropped: a total of 1010
    // gives 252.5 and costs 252, whatever the current life is.
    const int loss = static_cast<int>(static_cast<float>(c->GetTotalHp()) * 0.25f);
    CFieldTrace::Line(NameOf(*this) + " character " + std::to_string(c->m_Id) + " loses " + std::to_string(loss) +
                      " of life " + std::to_string(c->m_Life));
    c->AddLife(-loss, true, true, GetTransform()->GetPosition());
    c->PlayVoice(CChara::eVOICEID::DMG_W1);
}
