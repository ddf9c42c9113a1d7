// The field objects used with X: the crystal block, the switch, the treasure box and its request.
#include "chara/field/CFieldUseObjects.h"

#include "chara/CCharaOfCollider.h"
#include "chara/CItemCharaTaker.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndButtonInfo.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndInfoMessage.h"
#include "mission/CAttentionEmitter.h"
#include "mission/CFieldTrace.h"
#include "mission/CItemManager.h"
#include "mission/CFieldFields.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CFade.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
using field_fields::Read;

bool AIDriven(const CChara& c)
{
    // Takes a reference, so callers must have ruled out a null character first.
    return c.m_ControlMode == CChara::AI;
}

std::string Text(int id)
{
    return CGameManager::StringParam().GetString(id);
}

// Every block that has woken, held as plain pointers that own nothing. Awake adds and OnDestroy
// removes, and Find relies on both.
std::vector<CFieldCrystalBreakBox*> s_CrystalBlocks;
} // namespace

// ---- shared by the three

bool CFieldUseObject::FlagSet() const
{
    // Without a game manager the flag reads as clear and SetFlag does nothing, so the object then
    // behaves as if it had never been used.
    return CGameManager::GetInstance() && CGameManager::GameData().GetFlag(Flag());
}

void CFieldUseObject::SetFlag() const
{
    if (CGameManager::GetInstance())
        CGameManager::GameData().SetFlag(Flag(), true);
}

bool CFieldUseObject::CheckId(const char* type, int max)
{
    // Flag() adds the id to the first flag of its kind, so an id outside the range would read and
    // set a flag belonging to something else. Both ends are allowed. The object is switched off
    // here, so a caller only has to stop its own setup on false.
    if (m_Id >= 0 && m_Id <= max)
        return true;
    engine::Log::Warning(std::string(type) + " \"" + GetGameObject()->GetName() + "\": id " + std::to_string(m_Id) +
                         " is outside 0.." + std::to_string(max) + "; the object stays out of the game");
    GetGameObject()->SetActive(false);
    return false;
}

void CFieldUseObject::OnTriggerStay(engine::Collider* other)
{
    CChara* c = CharaOfCollider(other);
    // The character is tested for null before AIDriven and the FLOAT test use it. Any closed gate
    // also skips the Stay below, so losing control or leaving the ground ends the approach through
    // Update like a walk out.
    if (!CChara::ms_bControl || FlagSet() || !ApproachOpen() || !c || AIDriven(*c) ||
        c->tstPRGFLG(CChara::PRG_FLAG::FLOAT))
        return;
    // TouchId names an int member of CChara, chosen by the kind of object. It holds the id of the
    // object being touched, with -1 for none, and the reference writes straight into the
    // character.
    int& touch = c->*TouchId();
    if (touch != m_Id)
    {
        OpenPrompt();
        CFieldTrace::Line(GetGameObject()->GetName() + " prompt");
    }
    // A block at BREAK has no flag set yet, so without this test a stay report could put it back
    // to OPENWAIT before Shatter has run.
    if (m_Step == NONE)
    {
        m_Step = OPENWAIT;
        touch = m_Id;
    }
    m_Presence.Stay();
}

void CFieldUseObject::OutSide()
{
    // The button prompt is shared, so it is closed only if some character was really touching this
    // object. Otherwise an object nobody had approached could close another one's prompt.
    bool any = false;
    for (CChara* c : CChara::ms_ObjectList)
    {
        int& touch = c->*TouchId();
        if (touch == m_Id)
        {
            touch = -1;
            any = true;
        }
    }
    if (any)
    {
        CGIndButtonInfo::Close();
        CFieldTrace::Line(GetGameObject()->GetName() + " left");
    }
    // The step goes back to NONE whether or not anyone was touching, so a caller that moves on to
    // another step must set it after this call.
    m_Step = NONE;
    // Dropped whole, so the same approach does not give a second leave later.
    m_Presence = CFieldPresence();
}

CChara* CFieldUseObject::Presser() const
{
    using PRG = CChara::PRG_FLAG;
    for (CChara* c : CChara::ms_ObjectList)
    {
        // Ids that passed CheckId are 0 or more, so a character touching nothing, at -1, never
        // matches.
        if (AIDriven(*c) || c->*TouchId() != m_Id)
            continue;
        // The first pad-driven character touching the object decides alone. If it is busy, in the
        // air or not pressing X the answer is null, and later characters in the list are not
        // asked.
        const bool pressed = !c->tstPRGFLG(PRG::ACTIVE) && !c->tstPRGFLG(PRG::FLOAT) && TstPad(c->m_Pad.trigger, ePAD::X);
        return pressed ? c : nullptr;
    }
    return nullptr;
}

// ---- the crystal block

std::unique_ptr<engine::Component> CFieldCrystalBreakBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldCrystalBreakBox>("CFieldCrystalBreakBox", j, error, [](CFieldCrystalBreakBox& b, const nlohmann::json& js) {
        b.m_Id = js.value("m_Id", 0);
        b.m_ExceedLv = js.value("m_ExceedLv", 0);
    });
}

int CFieldCrystalBreakBox::Flag() const
{
    // The flags from CRYSTALBREAKBOX_0 on must stay consecutive for ids 0 to ID_MAX: block 5 uses
    // the fifth flag after the first. The switch and the treasure box count from their own first
    // flag in the same way.
    return static_cast<int>(CGameFlags::eFLAG::CRYSTALBREAKBOX_0) + m_Id;
}

bool CFieldCrystalBreakBox::ApproachOpen() const
{
    // Asked at every stay report, so an arena that closes during an approach ends it and takes the
    // prompt away.
    return !CSceneManager::IsFieldLockCollision();
}

void CFieldCrystalBreakBox::OpenPrompt()
{
    CGIndButtonInfo::Open(CGIndButtonInfo::eTYPE::DESTROY);
    // A new prompt means a new approach, so its first refusal may show the message again.
    m_bNotDestroy = false;
}

void CFieldCrystalBreakBox::Awake()
{
    s_CrystalBlocks.push_back(this);
    if (!CheckId("CFieldCrystalBreakBox", ID_MAX))
        return;
    if (FlagSet())
    {
        GetGameObject()->SetActive(false); // broken earlier in this mission
        return;
    }
    CCameraHelper::AddTorchLightFilter(GetGameObject(), 60.0f, 800.0f);
    // Remembers that the filter was added. Blocks that returned early above never had one, and
    // OnDestroy removes it only where this is set.
    m_bLight = true;
}

void CFieldCrystalBreakBox::OnDestroy()
{
    std::erase(s_CrystalBlocks, this);
    if (m_bLight)
        CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

CFieldCrystalBreakBox* CFieldCrystalBreakBox::Find(int id)
{
    // -1 is the value for touching nothing, so a character's touch id can be passed in as it is
    // and gives null.
    if (id < 0)
        return nullptr;
    auto it = std::find_if(s_CrystalBlocks.begin(), s_CrystalBlocks.end(), [id](const CFieldCrystalBreakBox* b) {
        // A block whose destruction has been requested stays in the list until its OnDestroy, so
        // it has to be passed over here.
        return b->m_Id == id && !b->IsDestroyRequested();
    });
    return it == s_CrystalBlocks.end() ? nullptr : *it;
}

void CFieldCrystalBreakBox::Update()
{
    // The leave comes before the press: OutSide puts the step back to NONE, so an approach that
    // has just ended cannot be acted on in the same update. The switch and the treasure box keep
    // this order too.
    if (m_Presence.TakeLeave())
        OutSide();
    if (m_Step == OPENWAIT)
    {
        if (CChara* c = Presser())
            Press(*c);
    }
    else if (m_Step == BREAK)
        Shatter();
}

void CFieldCrystalBreakBox::Press(CChara& c)
{
    const int lv = CGameManager::GetInstance() ? CGameManager::GameData().m_ExceedLv : 0;
    // Both are needed, an exceed type and a high enough level. For a block with m_ExceedLv 2,
    // level 1 is refused with the second message and level 0 with the first. Without a game
    // manager the level counts as 0.
    if (c.GetExceedType() != 0 && lv >= m_ExceedLv)
    {
        // This only asks the character for its action and leaves the block at OPENWAIT. The pieces
        // fly when Update finds the step at BREAK.
        c.ActNoReq(CChara::eACT::CRYSTALBREAK);
        CFieldTrace::Line(GetGameObject()->GetName() + " press: crystal break");
        return;
    }
    // Shown again only once the first refusal of this approach has closed.
    if (m_bNotDestroy && CGIndInfoMessage::IsEnable())
    {
        CFieldTrace::Line(GetGameObject()->GetName() + " press: refusal still shown");
        return;
    }
    CFieldTrace::Line(GetGameObject()->GetName() + " press: refused, exceed level " + std::to_string(lv));
    using S = CStringParam::eSTRING;
    CGIndInfoMessage::Open(Text(lv == 0 ? S::INFO_MESSAGE_NOT_DESTROY : S::INFO_MESSAGE_NOT_DESTROY2), 0);
    m_bNotDestroy = true;
}

void CFieldCrystalBreakBox::Shatter()
{
    engine::Transform* self = GetTransform();
    const glm::vec3 center = self->GetPosition();
    engine::Random& r = engine::Random::Global();
    // A copy: the pieces go inactive while we walk.
    const std::vector<engine::Transform*> children = self->GetChildren();
    for (engine::Transform* child : children)
    {
        engine::GameObject* piece = child->GetGameObject();
        // Pieces already hidden throw no fragment, and the child that carries the collision is not
        // a visible piece.
        if (!piece->IsActiveSelf() || piece->GetName() == COLL_NAME)
            continue;
        piece->SetActive(false);
        const glm::vec3 at = child->GetPosition();
        const glm::vec3 to = at - center;
        // A piece exactly at the centre has no direction. Normalizing a zero vector would give
        // NaN, so it gets no push instead.
        const glm::vec3 d = glm::length(to) > 0.0f ? glm::normalize(to) : glm::vec3(0.0f);
        // Separate statements fix the order of the three draws, since the order in which function
        // arguments are evaluated is not specified.
        const float ox = r.Range(-0.75f, 0.75f);
        const float oy = r.Range(-0.75f, 0.75f);
        const float oz = r.Range(-0.75f, 0.75f);
        CEffectInstance* eft = CEffectManager::Create(CEffectManager::MAPOBJCRYSTALFRAGMAENT, at + glm::vec3(ox, oy, oz),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (!eft)
            continue;
        // The push stays in the x-y plane, and z is dropped after normalizing, so pieces lying off
        // that plane get a weaker one: an offset of (3, 0, 4) has the direction (0.6, 0, 0.8) and
        // gives a force of (180, 0, 0).
        const glm::vec3 force(d.x * 300.0f, d.y * 300.0f, 0.0f);
        engine::GameObject* frag = eft->GetGameObject();
        if (engine::RigidBody* body = frag->GetComponent<engine::RigidBody>())
            body->AddForce(force);
        eft->m_Time = static_cast<float>(r.Range(60, 180));
        eft->m_DestroyEftId = CEffectManager::PARTSDESTROY;
        CCameraHelper::AddTorchLightFilter(frag, 30.0f, 200.0f);
        if (ms_OnFragment)
            ms_OnFragment(frag, force);
    }
    // The touch ids and the prompt are cleared while the block is still active, because no later
    // Update will do it once the object is switched off at the end.
    OutSide();
    SetFlag();
    engine::Log::Info("crystal block " + std::to_string(m_Id) + " broken");
    CFieldTrace::Line(GetGameObject()->GetName() + " broken, flag " + std::to_string(Flag()));
    GetGameObject()->SetActive(false);
}

// ---- the switch

std::unique_ptr<engine::Component> CFieldSwitch::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldSwitch>("CFieldSwitch", j, error, [](CFieldSwitch& s, const nlohmann::json& js) {
        s.m_Id = js.value("m_Id", 0);
        s.m_LinkDoorId = js.value("m_LinkDoorId", 0);
    });
}

int CFieldSwitch::Flag() const
{
    return static_cast<int>(CGameFlags::eFLAG::SWITCH_00) + m_Id;
}

void CFieldSwitch::OpenPrompt()
{
    CGIndButtonInfo::Open(CGIndButtonInfo::eTYPE::OPEN);
}

void CFieldSwitch::Awake()
{
    CheckId("CFieldSwitch", ID_MAX);
}

engine::GameObject* CFieldSwitch::FindDoor() const
{
    // The door is tied to the switch by name alone: link id 3 looks for the common door name
    // followed by "3". The result can be null, and PlayAnim and DoorCollider both accept that.
    return engine::GameObject::Find(map_object_door_Name + std::to_string(m_LinkDoorId));
}

namespace
{
void DoorCollider(engine::GameObject* door, bool on)
{
    if (door)
        if (auto* box = door->GetComponent<engine::BoxCollider>())
            box->SetEnabled(on);
}
} // namespace

void CFieldSwitch::Start()
{
    if (!FlagSet())
        return;
    // Used earlier in this mission: the switch and its door in their end poses.
    PlayAnim(GetGameObject(), true);
    engine::GameObject* door = FindDoor();
    PlayAnim(door, true);
    // The end pose alone does not open the way; the door's collider has to go off as well.
    DoorCollider(door, false);
}

void CFieldSwitch::PlayAnim(engine::GameObject* obj, bool bEndFrame)
{
    if (!obj)
        return;
    // Walks the whole tree below obj, but a player on obj itself is not touched. Children that
    // play by themselves are hidden instead of played, and their own children are still visited.
    for (engine::Transform* t : obj->GetTransform().GetChildren())
    {
        engine::GameObject* child = t->GetGameObject();
        if (auto* player = child->GetComponent<engine::ClipPlayer>())
        {
            if (player->m_bAutoPlay)
                child->SetActive(false);
            else if (bEndFrame)
                player->PlayEnd(player->GetDefaultClipName());
            else
                player->Play(player->GetDefaultClipName());
        }
        PlayAnim(child, bEndFrame);
    }
}

void CFieldSwitch::Update()
{
    if (m_Presence.TakeLeave())
        OutSide();
    // A press runs SWITCHON, DOOROPEN and EXIT in turn and ends at NONE. Control is off from the
    // press until EXIT gives it back, so every branch in between has to lead there.
    switch (m_Step)
    {
    case OPENWAIT:
        if (Presser())
        {
            PlayAnim(GetGameObject(), false);
            m_Time = 0.0f;
            SetFlag();
            CChara::OffControl();
            OutSide();
            // Set after OutSide, which would put it back to NONE. OutSide has also emptied the
            // presence, and with the flag set and control off OnTriggerStay adds no new stay, so
            // no leave can break off the sequence.
            m_Step = SWITCHON;
            engine::Log::Info("switch " + std::to_string(m_Id) + " on");
            CFieldTrace::Line(GetGameObject()->GetName() + " press: on, control off, flag " + std::to_string(Flag()));
        }
        break;
    case SWITCHON:
        m_Time += lib::libdef::GetDeltaTimeCount();
        if (m_Time > SWITCHON_TIME)
            OpenDoor();
        break;
    case DOOROPEN:
        m_Time += lib::libdef::GetDeltaTimeCount();
        if (m_Time > DOOROPEN_TIME)
        {
            CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f), FADE_TIME, false);
            if (CCamera* cam = CCamera::GetCamera())
            {
                // Undoes the id set in OpenDoor that made the camera follow nobody. With WARP the
                // camera jumps back to the field view instead of easing across from the door.
                cam->m_FollowId = -1;
                cam->SetState(CCamera::eSTATE::FIELD);
                cam->m_Flag |= CCamera::WARP;
            }
            m_Step = EXIT;
            CFieldTrace::Line(GetGameObject()->GetName() + " fade");
        }
        break;
    case EXIT:
        // Control comes back only when the fade is over. The flag stays set, so the switch does
        // not offer its prompt again.
        if (!CFade::IsFade())
        {
            CChara::OnControl();
            m_Step = NONE;
            CFieldTrace::Line(GetGameObject()->GetName() + " control on");
        }
        break;
    default: break;
    }
}

void CFieldSwitch::OpenDoor()
{
    engine::GameObject* door = FindDoor();
    CCamera* cam = CCamera::GetCamera();
    if (!door || !cam)
    {
        // Control is off: without a door or a camera the sequence still has to give it back.
        engine::Log::Warning("switch " + std::to_string(m_Id) + ": no " + (door ? "camera" : "door \"" +
                             map_object_door_Name + std::to_string(m_LinkDoorId) + "\"") +
                             "; the door sequence is skipped");
        // Starting at the limit skips the wait: the next update adds its time, passes the test and
        // goes on to the fade, the camera reset and the return of control.
        m_Time = DOOROPEN_TIME;
        m_Step = DOOROPEN;
        CFieldTrace::Line(GetGameObject()->GetName() + " no door");
        return;
    }
    cam->m_FollowId = 99999; // follow nobody
    const glm::vec3 p = door->GetTransform().GetPosition();
    const float yaw = engine::Transform::QuatToEuler(door->GetTransform().GetRotation()).y;
    // The camera looks to one side of the door, 1.5 below its position and at z 0. A door at (10,
    // 4) with yaw 0 gives (12, 2.5, 0), and with yaw 180 it gives (8, 2.5, 0). Only a yaw of
    // exactly 0 takes the positive side.
    cam->SetTargetMove(CCamera::BRK, glm::vec3(p.x + (yaw == 0.0f ? 2.0f : -2.0f), p.y - 1.5f, 0.0f), 60.0f, false);
    PlayAnim(door, false);
    DoorCollider(door, false);
    // The time is counted anew from the opening, so DOOROPEN_TIME does not include the wait after
    // the press.
    m_Time = 0.0f;
    m_Step = DOOROPEN;
    engine::Log::Info("switch " + std::to_string(m_Id) + " opens " + door->GetName());
    CFieldTrace::Line(GetGameObject()->GetName() + " opens " + door->GetName());
}

// ---- the treasure box

std::unique_ptr<engine::Component> CFieldTreasureBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldTreasureBox>("CFieldTreasureBox", j, error, [](CFieldTreasureBox& b, const nlohmann::json& js) {
        b.m_Type = static_cast<eTYPE>(js.value("m_Type", 0));
        b.m_Id = js.value("m_Id", 0);
        b.m_ItemId = js.value("m_ItemId", 0);
        b.m_Element = js.value("m_Element", 0);
    });
}

// Defined here, where CAttentionEmitter is a complete type: the unique_ptr that owns the marker
// needs that to delete it.
CFieldTreasureBox::CFieldTreasureBox() = default;
CFieldTreasureBox::~CFieldTreasureBox() = default;

// A copy (a template's) makes its own marker when it starts.
CFieldTreasureBox::CFieldTreasureBox(const CFieldTreasureBox& o)
    : UseObjectClone<CFieldTreasureBox>(o), m_Type(o.m_Type), m_ItemId(o.m_ItemId), m_Element(o.m_Element),
      ms_AnimName(o.ms_AnimName)
{
}

int CFieldTreasureBox::Flag() const
{
    return static_cast<int>(CGameFlags::eFLAG::TREASUREBOX_0) + m_Id;
}

void CFieldTreasureBox::OpenPrompt()
{
    using B = CGIndButtonInfo::eTYPE;
    CGIndButtonInfo::Open(m_Type == OBJECTIVE ? B::PICKUP : m_Type == INACTIVECRYSTAL ? B::SEARCH : B::OPEN);
}

void CFieldTreasureBox::PlayLid(bool bEnd)
{
    auto* player = GetGameObject()->GetComponentInChildren<engine::ClipPlayer>();
    if (!player)
        return; // a box without a lid clip opens without one
    if (bEnd)
        player->PlayEnd(ms_AnimName);
    else
        player->Play(ms_AnimName);
}

void CFieldTreasureBox::Start()
{
    // Checked here: a request copies the fields in after the box is added.
    if (!CheckId("CFieldTreasureBox", ID_MAX))
        return;
    if (!FlagSet())
    {
        // Plain and rare boxes get no marker, so m_AttentionEmitter stays null for them and Update
        // has to test it.
        if (m_Type == OBJECTIVE || m_Type == INACTIVECRYSTAL)
        {
            const std::string text =
                engine::Format(Text(CStringParam::eSTRING::ATTENTION_SEARCH), {0});
            m_AttentionEmitter = std::make_unique<CAttentionEmitter>(
                GetTransform(), glm::vec3(0.0f, m_Type == OBJECTIVE ? 1.0f : 2.5f, 0.0f), text);
        }
        return;
    }
    // Taken already.
    if (m_Type == OBJECTIVE)
        engine::GameObject::Destroy(GetGameObject());
    else if (m_Type != INACTIVECRYSTAL)
        PlayLid(true);
}

void CFieldTreasureBox::Update()
{
    if (m_Presence.TakeLeave())
        OutSide();
    if (m_AttentionEmitter && !FlagSet())
        m_AttentionEmitter->Update();
    if (m_Step != OPENWAIT)
        return;
    CChara* c = Presser();
    if (!c)
        return;
    // The flag is what makes the box give its item once: it closes OnTriggerStay, so after OutSide
    // has reset the step no new approach can begin. It also stops the marker's updates.
    SetFlag();
    CGIndExtra::AddItem(m_ItemId, m_Element);
    CItemManager::AddItem(m_ItemId, m_Element, CItemCharaTaker::For(c));
    OutSide();
    engine::Log::Info("treasure box " + std::to_string(m_Id) + " gives item " + std::to_string(m_ItemId));
    CFieldTrace::Line("treasure " + std::to_string(m_Id) + " type " + std::to_string(m_Type) + " gives item " +
                      std::to_string(m_ItemId) + ", flag " + std::to_string(Flag()));
    // The same split as in Start for a box already taken: an objective disappears, an inactive
    // crystal stays as it is, and a box opens its lid, here played through instead of set to its
    // end.
    if (m_Type == OBJECTIVE)
        engine::GameObject::Destroy(GetGameObject());
    else if (m_Type != INACTIVECRYSTAL)
        PlayLid(false);
}

// ---- the request

std::unique_ptr<engine::Component> CFieldTreasureBoxRequest::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    return Read<CFieldTreasureBoxRequest>("CFieldTreasureBoxRequest", j, error,
                                          [](CFieldTreasureBoxRequest& r, const nlohmann::json& js) {
                                              r.m_Type = js.value("m_Type", 0);
                                              r.m_Id = js.value("m_Id", 0);
                                              r.m_MissionId = js.value("m_MissionId", 0);
                                              r.m_ItemId = js.value("m_ItemId", 0);
                                              r.m_Element = js.value("m_Element", 0);
                                          });
}

bool CFieldTreasureBoxRequest::IsEnable() const
{
    return m_MissionId == 0 || m_MissionId == CSceneManager::GetMissionId();
}

void CFieldTreasureBoxRequest::Awake()
{
    CItemManager* items = CItemManager::GetInstance();
    if (IsEnable() && items)
    {
        // -1 stands for no template. A type not handled below keeps it, and then no object is
        // created.
        int tmpl = -1;
        switch (m_Type)
        {
        case CFieldTreasureBox::INACTIVECRYSTAL: tmpl = CItemManager::INACTIVECRYSTAL; break;
        case CFieldTreasureBox::OBJECTIVE: tmpl = CItemManager::GEN_ITEM; break;
        case CFieldTreasureBox::BOX:
        case CFieldTreasureBox::RAREBOX: tmpl = CItemManager::TREASUREBOX; break;
        default: break; // no object for another type
        }
        const engine::Transform& t = *GetTransform();
        if (engine::GameObject* obj =
                tmpl < 0 ? nullptr : items->CreateObject(static_cast<CItemManager::eID>(tmpl), t.GetPosition(), t.GetRotation()))
        {
            // The templates are shared with the pickups in flight, which carry no volume: the box
            // gets its approach volume here.
            if (!obj->GetComponent<engine::Collider>())
            {
                auto* volume = obj->AddComponent<engine::BoxCollider>();
                volume->SetSize(APPROACH_SIZE);
                volume->SetTrigger(true);
            }
            // The fields go in before the box starts.
            auto* box = obj->AddComponent<CFieldTreasureBox>();
            box->m_Type = static_cast<CFieldTreasureBox::eTYPE>(m_Type);
            // The id is not checked here. The new box does that in its own Start and switches
            // itself off if the id is out of range.
            box->m_Id = m_Id;
            box->m_ItemId = m_ItemId;
            box->m_Element = m_Element;
        }
    }
    // The request is spent in every case, including when the mission does not match or no object
    // was made.
    engine::GameObject::Destroy(GetGameObject());
}
