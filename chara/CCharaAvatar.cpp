// Avatar and model set-up: part requests by equipment code, finding the loaded part objects,
// binding them to body nodes, the motion set, head visibility, hair chains, weapon scaling, the
// default weapons and the voice bank.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaAvatarScenes.h"
#include "chara/CCharaManager.h"
#include "chara/CCharaVoiceData.h"
#include "chara/actions/CWeapon.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"

#include <cstring>
#include <utility>

namespace
{
using MT = CChara::eMOTGFXTYPE;

// The first root object of that name in the loaded scenes that carries a T (any object when T is
// engine::Component), or null.
template <class T>
engine::GameObject* FindRootObject(const std::string& name)
{
    engine::World* world = engine::World::Current();
    if (!world || name.empty())
        return nullptr;
    for (const auto& scene : world->GetScenes())
    {
        if (scene->IsUnloading())
            continue;
        // Parts and voice banks leave the root list once they are parented to a character, so a
        // search by name finds only unclaimed copies. Objects already marked for destruction are
        // skipped, so a replaced part of the same name is not picked up again.
        for (engine::GameObject* root : scene->GetRootObjects())
            if (!root->IsDestroyRequested() && root->GetName() == name && root->GetComponent<T>())
                return root;
    }
    return nullptr;
}

// The equipment code doubles as the scene name to load and the name of the root object to look
// for. AvatarLoadReq checks that the id has a row before a request is recorded.
std::string EquipCode(int equipId)
{
    return CDataLink::Tables().m_EquipParam.Get(equipId).m_Code;
}

// Gives -1 for a null model, so callers can pass a part that is not there and test only the index.
int NodeIdx(const CMotGfx2* mg, const char* name)
{
    return mg ? mg->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
}

// The part is moved onto the character before it is parented. Parenting also claims it: it stops
// being a root object, so another character waiting for the same code cannot take it.
void AttachToChara(engine::GameObject* part, CChara& chara)
{
    engine::Transform& t = part->GetTransform();
    t.SetPosition(chara.GetPos());
    t.SetRotation(chara.GetTransform()->GetRotation());
    t.SetParent(chara.GetTransform(), true);
}

bool IsHandWeapon(int type)
{
    return type >= MT::WEAPON_L && type <= MT::WEAPON_R2;
}

// The slot and hand a model part holds its weapon in; (0, NONE) for every other part.
std::pair<int, CChara::eWEAPONHANDTYPE> PartSlotHand(int type)
{
    using HAND = CChara::eWEAPONHANDTYPE;
    if (!IsHandWeapon(type))
        return {0, HAND::NONE};
    // Relies on the four hand weapon types being consecutive in the order L, R, L2, R2. Offset 2
    // (WEAPON_L2) gives slot 1 and LEFT; offset 3 gives slot 1 and RIGHT.
    const int k = type - MT::WEAPON_L;
    return {k / 2, k % 2 == 0 ? HAND::LEFT : HAND::RIGHT};
}

CWeapon* PartWeapon(const CMotGfx2* mg)
{
    return mg ? mg->GetComponent<CWeapon>() : nullptr;
}
} // namespace

CMotGfx2* CChara::MotGfx(int type) const
{
    return (type >= 0 && type < MOTGFX_NUM) ? m_MotGfx[type].Get() : nullptr;
}

// Decided from the base code alone, by a case-sensitive substring search: a code such as "enemy01"
// is not human, while an empty code is. Non-human characters skip the part requests and use the
// model on their own object.
bool CChara::IsHuman() const
{
    const std::string& code = m_BaseParam.m_Code;
    return code.find("enemy") == std::string::npos && code.find("boss") == std::string::npos;
}

// Only records requests and starts loads; UpdateSetupAvatarMotGfx later picks up the loaded
// objects. Hand weapons and the two default weapons are requested only under PAD control, and the
// same test guards their set-up.
void CChara::AvatarLoadReqAll()
{
    if (!IsHuman())
        return;
    const CCharaData& p = Param();
    const bool pad = m_ControlMode == PAD;
    AvatarLoadReq(MT::BODY, p.m_AvatarBodyId, nullptr);
    AvatarLoadReq(MT::HEAD, p.m_AvatarHeadId, NODE_HEAD);
    AvatarLoadReq(MT::ACCES1, p.m_AvatarAccesId1, NODE_HEADACSE1);
    AvatarLoadReq(MT::ACCES2, p.m_AvatarAccesId2, NODE_HEADACSE2);
    if (pad)
    {
        AvatarLoadReq(MT::WEAPON_L, p.m_WeaponL[0].m_BaseEquipId, NODE_LWEAPON);
        AvatarLoadReq(MT::WEAPON_R, p.m_WeaponR[0].m_BaseEquipId, NODE_RWEAPON);
        AvatarLoadReq(MT::WEAPON_L2, p.m_WeaponL[1].m_BaseEquipId, NODE_LWEAPON);
        AvatarLoadReq(MT::WEAPON_R2, p.m_WeaponR[1].m_BaseEquipId, NODE_RWEAPON);
    }
    AvatarLoadReq(MT::WEAPON_WAIST_L, p.m_WeaponWaistL.m_BaseEquipId, NODE_LWAISTWEAPON);
    AvatarLoadReq(MT::WEAPON_WAIST_R, p.m_WeaponWaistR.m_BaseEquipId, NODE_RWAISTWEAPON);
    AvatarLoadReq(MT::EXCEED, p.m_Exceed.m_BaseEquipId, NODE_EXCEED);
    if (pad)
    {
        AvatarLoadReq(MT::DST_WEAPON_L, 10600, NODE_LWEAPON);
        AvatarLoadReq(MT::DST_WEAPON_R, 10000, NODE_RWEAPON);
    }
}

// Replaces one part. The old one is removed first, so an id of 0 simply takes the part off. While
// a request for the type is still pending, a new one is ignored, even with a different id.
void CChara::AvatarLoadReq(int type, int equipId, const char* constrainBone)
{
    if (type < 0 || type >= MOTGFX_NUM || m_MotGfxReqId[type] != 0)
        return;
    if (CMotGfx2* old = MotGfx(type))
    {
        engine::GameObject* go = old->GetGameObject();
        // The name is copied because it is still needed to release the scene after the object has
        // been destroyed.
        const std::string name = go->GetName();
        engine::GameObject::Destroy(go);
        UnloadAvatorScene(name);
        m_MotGfx[type].Reset();
        // Clears the node callback on the body so that it no longer refers to the model just
        // destroyed.
        if (constrainBone)
            BindAvatarMotGfx(-1, constrainBone);
        if (type == MT::WEAPON_L)
            m_LWeaponBulletMax[0] = 0;
        else if (type == MT::WEAPON_R)
            m_RWeaponBulletMax[0] = 0;
        else if (type == MT::WEAPON_L2)
            m_LWeaponBulletMax[1] = 0;
        else if (type == MT::WEAPON_R2)
            m_RWeaponBulletMax[1] = 0;
    }
    if (equipId == 0)
        return;
    // An id the equipment table has no row for (a save from other tables) names no scene to wait
    // for: the part is left off instead of holding the character's set-up for good.
    if (CDataLink::Tables().m_EquipParam.GetIdxFromId(equipId) < 0)
    {
        engine::Log::Error("CChara " + m_BaseParam.m_Code + ": equipment id " + std::to_string(equipId) +
                           " (model part " + std::to_string(type) + ") has no row in " + CEquipParam::FILE +
                           "; the part is left off");
        return;
    }
    const std::string code = EquipCode(equipId);
    CGameManager* gm = CGameManager::GetInstance();
    engine::GameObject* copy = gm ? gm->InstancePreCacheGameObject(code) : nullptr;
    // A pre-cached copy is renamed to the code because set-up finds parts by that name. Without a
    // copy the scene is loaded and counted instead.
    if (copy)
        copy->SetName(code);
    else
        CCharaAvatarScenes::Acquire(code);
    // Recorded last: a non-zero entry makes set-up wait for an object of this code, so it must
    // exist only once a copy or a load has been arranged.
    m_MotGfxReqId[type] = equipId;
}

// True while at least one part request is still pending, not once set-up has finished.
bool CChara::IsSetupAvatarMotGfx() const
{
    for (int id : m_MotGfxReqId)
        if (id != 0)
            return true;
    return false;
}

// Passing NONE uses the equipped type. If the character has nothing equipped, the expected type is
// used whatever was passed in.
void CChara::SetupMotion(CCharaData::eEQUIPWEAPONTYPE type)
{
    using WT = CCharaData::eEQUIPWEAPONTYPE;
    const CCharaData& p = Param();
    WT t = type == WT::NONE ? p.m_EquipWeaponType : type;
    if (p.m_EquipWeaponType == WT::NONE)
        t = p.ExpectEquipWeaponType();
    CMotGfx2* body = Body();
    CCharaManager* manager = CCharaManager::GetInstance() ? CCharaManager::GetInstance() : CCharaManager::Instance();
    if (!body || !manager)
        return;
    const auto& sets = p.m_Sex == 1 ? manager->m_human000 : manager->m_human001;
    // Type value 1 selects set 0. Value 0 becomes -1 and fails the range check, so the body keeps
    // its present animation data, though entry 0 is still cleared.
    const int idx = static_cast<int>(t) - 1;
    if (idx >= 0 && idx < static_cast<int>(sets.size()) && sets[idx])
        body->m_AnimData = sets[idx];
    body->ClearAnim(0);
}

// Widens weapons on the x and y axes and leaves z alone. With a long sword equipped the hand nodes
// keep factor 1.0, but once CHANGEDESTROYWEAPON is set they get 1.3 like the other types, since
// the default weapons are then held. The type and flag are read on each call, so a weapon change
// needs no new registration.
void CChara::MAN_WeaponScaleDelegateNodeUpdateCallback(CChara* chara, CMotGfx2* mg, int idx)
{
    using WT = CCharaData::eEQUIPWEAPONTYPE;
    const std::string& name = mg->m_Data->m_NodeArray[idx].m_Name;
    float s = 1.0f;
    if (name == NODE_LWEAPON || name == NODE_RWEAPON)
    {
        const WT t = chara->Param().m_EquipWeaponType;
        const bool keep =
            !chara->tstFLG(FLAG::CHANGEDESTROYWEAPON) && (t == WT::LONGSWORD || t == WT::ARROW || t == WT::SHURIKEN);
        s = keep ? 1.0f : 1.3f;
    }
    else if (name == NODE_EXCEED)
        s = 1.2f;
    mg->m_NodeList[idx].m_Param.m_Scale.x *= s;
    mg->m_NodeList[idx].m_Param.m_Scale.y *= s;
}

// Only an equipped SHURIKEN is altered, to 0.9 in x and y, and only until the default weapons take
// over.
void CChara::WOMAN_WeaponScaleDelegateNodeUpdateCallback(CChara* chara, CMotGfx2* mg, int idx)
{
    const std::string& name = mg->m_Data->m_NodeArray[idx].m_Name;
    if ((name == NODE_LWEAPON || name == NODE_RWEAPON) && !chara->tstFLG(FLAG::CHANGEDESTROYWEAPON) &&
        chara->Param().m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::SHURIKEN)
    {
        mg->m_NodeList[idx].m_Param.m_Scale.x *= 0.9f;
        mg->m_NodeList[idx].m_Param.m_Scale.y *= 0.9f;
    }
}

// Returns true when nothing is pending and false while the body has still to arrive, so it can be
// called repeatedly. With rebind set, parts that already exist are hooked to the nodes of the new
// body.
bool CChara::SetupBodyAvatarMotGfx(bool rebind)
{
    const int req = m_MotGfxReqId[MT::BODY];
    if (req == 0)
        return true;
    // Waits until the loader has no scenes outstanding before searching for the object.
    if (CSceneLoader::GetNum() > 0)
        return false;
    engine::GameObject* go = FindRootObject<CMotGfx2>(EquipCode(req));
    if (!go)
        return false;
    CMotGfx2* body = go->GetComponent<CMotGfx2>();
    // Stored before SetupMotion, which fetches the model through Body() and would otherwise not
    // act on the new one. SetupMotion in turn puts the animation data in place before Setup runs.
    m_MotGfx[MT::BODY] = body;
    SetupMotion(CCharaData::eEQUIPWEAPONTYPE::NONE);
    body->Setup();
    AttachToChara(go, *this);
    body->NodeOverriderAlloc();
    body->SetUpdate(false);
    body->SetManagerPrw(m_Id + m_No);
    body->SetViewClip(true);
    body->SetUsedBuildboardMtx(true);
    body->SetBaseColor(glm::vec4(0.5f));
    m_MotGfxDefaultShader[MT::BODY] = body->m_ShaderType;
    const int sex = Param().m_Sex;
    if (sex == 1 || sex == 2)
    {
        auto scale =
            sex == 1 ? &MAN_WeaponScaleDelegateNodeUpdateCallback : &WOMAN_WeaponScaleDelegateNodeUpdateCallback;
        body->NodeUpdateCallbackAlloc();
        for (const char* n : {NODE_LWEAPON, NODE_RWEAPON, NODE_EXCEED})
        {
            const int idx = NodeIdx(body, n);
            // Missing nodes are skipped. The lambda holds a raw pointer to this character, so the
            // callback must not run after the character is gone.
            if (idx >= 0)
                body->SetNodeUpdateCallback(idx, [this, scale](CMotGfx2* mg, int i) { scale(this, mg, i); });
        }
    }
    body->CreateAnimationEntry(1);
    body->EnableAnimEntry(1, false);
    if (rebind)
    {
        // Both slots share the same two hand nodes, so only the weapons of the current slot are
        // bound.
        const int slot = Param().m_CurrentWeaponSlot;
        BindAvatarMotGfx(MT::HEAD, NODE_HEAD);
        BindAvatarMotGfx(MT::ACCES1, NODE_HEADACSE1);
        BindAvatarMotGfx(MT::ACCES2, NODE_HEADACSE2);
        BindAvatarMotGfx(slot == 0 ? MT::WEAPON_L : MT::WEAPON_L2, NODE_LWEAPON);
        BindAvatarMotGfx(slot == 0 ? MT::WEAPON_R : MT::WEAPON_R2, NODE_RWEAPON);
        BindAvatarMotGfx(MT::WEAPON_WAIST_L, NODE_LWAISTWEAPON);
        BindAvatarMotGfx(MT::WEAPON_WAIST_R, NODE_RWAISTWEAPON);
        BindAvatarMotGfx(MT::EXCEED, NODE_EXCEED);
    }
    m_MotGfxReqId[MT::BODY] = 0;
    SetupHeadVisibility();
    return true;
}

// Sets up one pending part, with the same return convention as the body. bBind decides whether it
// is hooked to its node now; weapons of the other slot and the default weapons are prepared but
// left unbound.
bool CChara::SetupAvatarMotGfx(int type, const char* constrainBone, bool bAnim, bool bBind)
{
    const int req = m_MotGfxReqId[type];
    if (req == 0)
        return true;
    if (CSceneLoader::GetNum() > 0)
        return false;
    engine::GameObject* go = FindRootObject<engine::Component>(EquipCode(req));
    if (!go)
    {
        // A part object without components is still a part (only parented).
        go = engine::GameObject::Find(EquipCode(req));
        // An object that has a parent already belongs to something else, so the wait goes on for a
        // free copy.
        if (!go || go->GetTransform().GetParent())
            return false;
    }
    if (CMotGfx2* mg = go->GetComponent<CMotGfx2>())
    {
        m_MotGfx[type] = mg;
        mg->SetCallbackDraw(true);
        mg->SetDraw(false);
        mg->SetUpdate(false);
        mg->SetUsedBuildboardMtx(true);
        mg->SetBaseColor(glm::vec4(0.5f));
        mg->SetWarningDisp(false);
        m_MotGfxDefaultShader[type] = mg->m_ShaderType;
        if (IsHandWeapon(type))
            mg->Play(0, "stand", 0.0f, true, false);
        else if (type == MT::HEAD)
        {
            m_HeadAnimType = eHEADANIMTYPE::NONE;
            for (int no = 0; no < 2; ++no)
            {
                int n = 0;
                // Counts the consecutive hair nodes after entry 0, stopping at the first gap. If
                // entries 1 to 3 exist and 4 does not, n is 3 and the chain length is 4, counting
                // entry 0. With no followers the length is 0 and no chain callback is set.
                while (n < 5 && NodeIdx(mg, ms_HairNameArray[no][n + 1]) >= 0)
                    ++n;
                m_HairChainNumTbl[no] = n > 0 ? n + 1 : 0;
                if (n > 0)
                {
                    mg->NodeUserDrawCallbackAlloc();
                    mg->SetNodeUserDrawCallback(NodeIdx(mg, ms_HairNameArray[no][0]), &CMotGfx2::DrawChain, n + 1);
                }
            }
        }
        else if (type == MT::EXCEED)
            mg->Play(0, "default", 0.0f, false, false);
        if (bAnim)
            mg->CreateAnimationEntry(0);
        if (bBind)
            BindAvatarMotGfx(type, constrainBone);
        if (CWeapon* w = go->GetComponent<CWeapon>())
        {
            // Parts other than the four hand weapons get slot 0 and NONE, which includes the
            // default weapons.
            const auto [slot, hand] = PartSlotHand(type);
            w->Setup(slot, hand, this);
            w->SetupBullet(slot, hand, this, bBind, true);
        }
    }
    AttachToChara(go, *this);
    m_MotGfxReqId[type] = 0;
    // The accessories decide whether the head node is shown, so this is evaluated again when
    // either one arrives.
    if (type == MT::ACCES1 || type == MT::ACCES2)
        SetupHeadVisibility();
    return true;
}

// Hooks a part's model to a named node of the body; type -1 unhooks whatever is there. If the part
// is not loaded a null model is passed. Nothing happens without a body, which is why body set-up
// can rebind the parts afterwards.
void CChara::BindAvatarMotGfx(int type, const char* constrainBone)
{
    CMotGfx2* body = Body();
    if (!body || !constrainBone)
        return;
    const int idx = NodeIdx(body, constrainBone);
    if (idx < 0)
    {
        engine::Log::Info(std::string(constrainBone) + " Not Found");
        return;
    }
    if (type == -1)
    {
        body->SetNodeCallback(idx, nullptr, 0);
        return;
    }
    body->SetNodeCallback(idx, MotGfx(type),
                          type == MT::HEAD ? 0 : static_cast<int>(CMotGfx2::CMotGfxNodeOverrider::PARENTPRW));
}

// Accessory ids 803 and 812, in either accessory slot, hide the head node. Other ids show it
// again, so calling this after a change is enough.
void CChara::SetupHeadVisibility()
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    const CCharaData& p = Param();
    auto hides = [](int id) { return id == 803 || id == 812; };
    const bool hide = hides(p.m_AvatarAccesId1) || hides(p.m_AvatarAccesId2);
    body->SetNodeVisibilityFromName(NODE_HEAD, !hide, false);
}

// Meant to be called until it returns true. Finished parts have a cleared request and pass at
// once, so each call resumes at the first part still pending.
bool CChara::UpdateSetupAvatarMotGfx(bool rebind)
{
    if (!IsHuman())
        return true;
    const bool pad = m_ControlMode == PAD;
    const int slot = Param().m_CurrentWeaponSlot;
    // The body comes first because the other parts bind to its nodes.
    if (!SetupBodyAvatarMotGfx(rebind) || !SetupAvatarMotGfx(MT::HEAD, NODE_HEAD, true, true) ||
        !SetupAvatarMotGfx(MT::ACCES1, NODE_HEADACSE1, false, true) ||
        !SetupAvatarMotGfx(MT::ACCES2, NODE_HEADACSE2, false, true))
        return false;
    if (pad && (!SetupAvatarMotGfx(MT::WEAPON_L, NODE_LWEAPON, false, slot == 0) ||
                !SetupAvatarMotGfx(MT::WEAPON_R, NODE_RWEAPON, false, slot == 0) ||
                !SetupAvatarMotGfx(MT::WEAPON_L2, NODE_LWEAPON, false, slot == 1) ||
                !SetupAvatarMotGfx(MT::WEAPON_R2, NODE_RWEAPON, false, slot == 1)))
        return false;
    if (!SetupAvatarMotGfx(MT::WEAPON_WAIST_L, NODE_LWAISTWEAPON, false, true) ||
        !SetupAvatarMotGfx(MT::WEAPON_WAIST_R, NODE_RWAISTWEAPON, false, true) ||
        !SetupAvatarMotGfx(MT::EXCEED, NODE_EXCEED, false, true))
        return false;
    if (pad && (!SetupAvatarMotGfx(MT::DST_WEAPON_L, NODE_LWEAPON, false, false) ||
                !SetupAvatarMotGfx(MT::DST_WEAPON_R, NODE_RWEAPON, false, false)))
        return false;
    return true;
}

const char* CChara::GetHairNodeName(int no, int idx)
{
    if (no < 0 || no > 2 || idx < 0 || idx > 5)
        return nullptr;
    return ms_HairNameArray[no][idx];
}

// Covers the hand weapons of both slots, not just the current one. The default weapons are reset
// in ChangeDefaultWeapon.
void CChara::ResetWeapon()
{
    for (int type = MT::WEAPON_L; type <= MT::WEAPON_R2; ++type)
        if (CWeapon* w = PartWeapon(MotGfx(type)))
            w->Reset();
}

// Shows every body node, including a head node that SetupHeadVisibility had hidden.
void CChara::EnableNodeVisibility()
{
    if (CMotGfx2* body = Body())
        for (int i = 0; i < body->GetNodeNum(); ++i)
            body->SetNodeVisibilityFromIdx(i, true);
}

// Swaps the hands to the default weapons loaded in advance. Does nothing if neither is loaded or
// the equipped type is already GUNANDSWORD. The equipped type is not rewritten here; the flag set
// at the end tells the scale callbacks that it no longer describes what is held.
void CChara::ChangeDefaultWeapon()
{
    if ((!MotGfx(MT::DST_WEAPON_L) && !MotGfx(MT::DST_WEAPON_R)) ||
        Param().m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD)
        return;
    BindAvatarMotGfx(MT::DST_WEAPON_L, NODE_LWEAPON);
    BindAvatarMotGfx(MT::DST_WEAPON_R, NODE_RWEAPON);
    for (int type : {MT::DST_WEAPON_L, MT::DST_WEAPON_R})
        if (CWeapon* w = PartWeapon(MotGfx(type)))
            w->Reset();
    // The type is passed explicitly because the equipped type still names the old weapon.
    SetupMotion(CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD);
    SetupAtkOperator();
    SetupCommboCommand();
    SetupCommand();
    orFLG(FLAG::CHANGEDESTROYWEAPON);
}

// For non-humans the model on the character's own object becomes the body. A human body comes from
// SetupBodyAvatarMotGfx, so it has to be set up before this for the hip node to be found;
// otherwise the index is -1.
void CChara::InitMotGfx()
{
    if (!IsHuman())
    {
        if (CMotGfx2* own = GetGameObject()->GetComponent<CMotGfx2>())
        {
            m_MotGfx[MT::BODY] = own;
            own->SetUpdate(false);
            own->SetManagerPrw(m_Id + m_No);
            own->SetViewClip(true);
            own->SetBaseColor(glm::vec4(0.5f));
            m_MotGfxDefaultShader[MT::BODY] = own->m_ShaderType;
            own->CreateAnimationEntry(1);
            own->EnableAnimEntry(1, false);
        }
    }
    m_NodeHipIdx = NodeIdx(Body(), NODE_HIP);
    if (!m_Shadow.Get())
        if (engine::Transform* sh = GetShadowTransform())
            m_Shadow = sh->GetGameObject()->GetComponent<engine::Component>();
}

// Uses the same condition as UpdateSetupVoice; the two must stay in step, or set-up would wait for
// a bank that was never requested.
void CChara::VoiceDataReq()
{
    if (m_ControlMode != PAD || Param().m_VoiceType == 0)
        return;
    CCharaAvatarScenes::Acquire(GetVoiceName());
}

// Call until it returns true. Success parents the bank to the character, which removes it from the
// root objects this search looks through.
bool CChara::UpdateSetupVoice()
{
    if (m_ControlMode != PAD || Param().m_VoiceType == 0)
        return true;
    engine::GameObject* go = FindRootObject<CCharaVoiceData>(GetVoiceName());
    if (!go)
        return false;
    go->GetTransform().SetParent(GetTransform(), false);
    m_VoiceData = go->GetComponent<CCharaVoiceData>();
    // The voice source (volume, distance, blend) arrives with the audio sources.
    return true;
}
