// Identity, the registry of live characters and its queries, the class switches, activation,
// the shadow switch and destruction.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaAvatarScenes.h"
#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipData.h"
#include "core/data/CGameTables.h"
#include "core/data/CMissionParam.h"
#include "core/data/CSkillData.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <cmath>

// The list does not own its characters. DestroyObject, OnDestroy and the destructor each take the
// entry out, so that the queries below do not follow a freed pointer.
std::vector<CChara*> CChara::ms_ObjectList;
unsigned int CChara::ms_UniqueIdBase = 0;
unsigned int CChara::ms_AttackIdBase = 0;
unsigned int CChara::ms_ActionIdBase = 0;
bool CChara::ms_bControl = false;
bool CChara::ms_bAdsorbItem = false;
bool CChara::ms_bAI = true;
bool CChara::ms_bUpdate = false;
bool CChara::ms_bMainUpdate = false;
bool CChara::ms_DebugPrint = false;
bool CChara::ms_DebugCountTblPrint = false;
bool CChara::ms_DebugColl = false;
bool CChara::ms_EventColl = true;
std::array<engine::WeakRef<CChara>, CChara::AIATTACKCHARA_MAX> CChara::ms_AIAttackChara;
float CChara::ms_CrtCameraWaitTime = 0.0f;

// Indexed by chain, then link. Link 0 carries no suffix, so [1][0] is "hair_1" and [1][3] is
// "hair_1_3".
const std::array<std::array<const char*, 6>, 3> CChara::ms_HairNameArray = {{
    {"hair_0", "hair_0_1", "hair_0_2", "hair_0_3", "hair_0_4", "hair_0_5"},
    {"hair_1", "hair_1_1", "hair_1_2", "hair_1_3", "hair_1_4", "hair_1_5"},
    {"hair_2", "hair_2_1", "hair_2_2", "hair_2_3", "hair_2_4", "hair_2_5"},
}};

namespace
{
// The nearest-distance searches compare squared distances, so they start from this value squared,
// about 1e12.
constexpr float FAR_SENTINEL = 999999.9f;
} // namespace

// The starting id is the number of characters registered so far: with three in the list it is 3.
// Construction does not register the character, so the next one made gets the same number until
// AddObjectList has run.
CChara::CChara() : m_Id(static_cast<int>(ms_ObjectList.size()))
{
    m_ActionDelegateTbl.fill(nullptr);
}

// A template copy is a new character: it keeps the editor-set values, not the live state.
CChara::CChara(const CChara& other) : engine::Component(other)
{
    // Members not assigned here take their default initialisers. That matters for m_ColorAnim,
    // whose entries must point at this copy and not at other, and for m_UniqueId, which Awake
    // draws anew.
    m_Id = other.m_Id;
    m_No = other.m_No;
    m_bActive = other.m_bActive;
    m_ControlMode = other.m_ControlMode;
    m_AIType = other.m_AIType;
    m_bAI = other.m_bAI;
    m_bBoss = other.m_bBoss;
    m_DefaultAct = other.m_DefaultAct;
    m_DestroyAttack = other.m_DestroyAttack;
    m_DestroyAttackAlways = other.m_DestroyAttackAlways;
    m_MoveType = other.m_MoveType;
    m_bThrowAction = other.m_bThrowAction;
    m_bDestroyDamageNotMove = other.m_bDestroyDamageNotMove;
    m_bNotDamageNockBack = other.m_bNotDamageNockBack;
    m_bNotFloatDamage = other.m_bNotFloatDamage;
    m_bNotTDown = other.m_bNotTDown;
    m_RePopTimeMax = other.m_RePopTimeMax;
    m_bBackDraw = other.m_bBackDraw;
    m_RenderQueueRev = other.m_RenderQueueRev;
    m_bNormalFootSe = other.m_bNormalFootSe;
    m_ActionDelegateTbl.fill(nullptr);
}

CChara::~CChara()
{
    // Harmless when OnDestroy has already removed the entry, and needed when a character is
    // deleted without that callback.
    RemoveObjectList(this);
}

void CChara::Awake()
{
    // When the object is created: the part arrays, white base colours and a unique id.
    m_MotGfx = {};
    m_MotGfxDefaultShader.fill(0);
    m_MotGfxReqId.fill(0);
    m_BaseColorArray.fill(glm::vec4(1.0f));
    m_bPartsMade = true;
    m_Step = eSTEP::INIT;
    // The search for a free id looks only at registered characters, and this step does not
    // register the new one.
    m_UniqueId = GetUniqueId();
    if (engine::Transform* sh = GetShadowTransform())
        m_Shadow = sh->GetGameObject()->GetComponent<engine::Component>();
}

void CChara::Update()
{
    UpdateChara();
}

bool CChara::DestroyGauges(const CChara* chara, bool (*destroyOne)(const CChara*))
{
    for (int i = 0; i < GAUGE_DESTROY_TRIES; ++i)
        if (destroyOne(chara))
            return true;
    const engine::GameObject* go = chara->GetGameObject();
    engine::Log::Warning("gauges of " + (go ? go->GetName() : std::string("a character")) + " still there after " +
                         std::to_string(GAUGE_DESTROY_TRIES) + " removals");
    return false;
}

void CChara::OnDestroy()
{
    // The subclass callback runs first, while the character is still in the registry and its
    // gauges have not been removed.
    OnDestroyCallback();
    ClearAIAttackChara();
    DestroyGauges(this, &CGIndScreenManager::DestoryGauge);
    RemoveObjectList(this);
    // An AI character whose base id is above 1 stops here and releases no avatar scenes. Pad
    // characters, and AI characters with id 0 or 1, go on to the releases below.
    if (m_ControlMode == AI && m_BaseParam.m_Id > 1)
        return;
    if (CGameManager::GetInstance())
    {
        const CCharaData& p = Param();
        const CEquipParam& equip = CDataLink::Tables().m_EquipParam;
        // Gathers the body, head and accessory ids, both hands of both weapon slots, the waist
        // weapons and the exceed unit. An id of 0 is an empty place and is skipped.
        for (int id :
             {p.m_AvatarBodyId, p.m_AvatarHeadId, p.m_AvatarAccesId1, p.m_AvatarAccesId2, p.m_WeaponL[0].m_BaseEquipId,
              p.m_WeaponR[0].m_BaseEquipId, p.m_WeaponL[1].m_BaseEquipId, p.m_WeaponR[1].m_BaseEquipId,
              p.m_WeaponWaistL.m_BaseEquipId, p.m_WeaponWaistR.m_BaseEquipId, p.m_Exceed.m_BaseEquipId})
            if (id != 0)
                UnloadAvatorScene(equip.Get(id).m_Code);
        // These two rows are released whatever the character's record holds.
        UnloadAvatorScene(equip.Get(10600).m_Code);
        UnloadAvatorScene(equip.Get(10000).m_Code);
    }
    // The voice scene goes straight to Release, so the pre-cache test in UnloadAvatorScene does
    // not apply to it.
    if (m_ControlMode == PAD)
        CCharaAvatarScenes::Release(GetVoiceName());
}

// Counts up and skips 0, so after 4294967295 comes 1. Since numbers can come round again, each
// candidate is checked against the registered characters and passed over while one of them still
// holds it.
unsigned int CChara::GetUniqueId()
{
    for (;;)
    {
        ++ms_UniqueIdBase;
        if (ms_UniqueIdBase == 0)
            ms_UniqueIdBase = 1;
        const bool taken = std::any_of(ms_ObjectList.begin(), ms_ObjectList.end(),
                                       [](const CChara* c) { return c->m_UniqueId == ms_UniqueIdBase; });
        if (!taken)
            return ms_UniqueIdBase;
    }
}

namespace
{
// Advances the counter in place and never yields 0, which the attack id table uses for an empty
// entry.
unsigned int NextNonZero(unsigned int& base)
{
    ++base;
    if (base == 0)
        base = 1;
    return base;
}
} // namespace

unsigned int CChara::GetAttackId()
{
    return NextNonZero(ms_AttackIdBase);
}

unsigned int CChara::GetActionId()
{
    return NextNonZero(ms_ActionIdBase);
}

// Peeks at the next action id by advancing a copy. Repeated calls give the same number, and the
// next GetActionId returns it for real.
unsigned int CChara::GetTmpActionId()
{
    unsigned int copy = ms_ActionIdBase;
    return NextNonZero(copy);
}

// Remembers an attack id in a ring of 16 and returns false if it is already there, which lets a
// caller act on each attack once. The seventeenth different id overwrites the first, which would
// then be accepted again.
bool CChara::SetAttackId(unsigned int attackId)
{
    if (IsAttackId(attackId))
        return false;
    m_AttackIdTbl[m_AttackIdTblOfs] = attackId;
    // The mask works as a wrap because the table size is a power of two: 15 + 1 = 16, and 16 & 15
    // = 0.
    m_AttackIdTblOfs = (m_AttackIdTblOfs + 1) & (ATTACKIDTBL_NUM - 1);
    return true;
}

// Empty entries hold 0, so asking for id 0 gives true until the ring has filled up.
bool CChara::IsAttackId(unsigned int attackId) const
{
    return std::find(m_AttackIdTbl.begin(), m_AttackIdTbl.end(), attackId) != m_AttackIdTbl.end();
}

void CChara::ResetAttackId()
{
    m_AttackIdTbl.fill(0);
    m_AttackIdTblOfs = 0;
}

// Registering twice adds no second entry, which would make the queries visit the character twice.
// The type and the attack memory are still set afresh on each call.
void CChara::AddObjectList(CChara* obj, eOBJTYPE type)
{
    if (!obj)
        return;
    obj->m_ObjectType = type;
    if (std::find(ms_ObjectList.begin(), ms_ObjectList.end(), obj) == ms_ObjectList.end())
        ms_ObjectList.push_back(obj);
    obj->ResetAttackId();
}

void CChara::RemoveObjectList(CChara* obj)
{
    ms_ObjectList.erase(std::remove(ms_ObjectList.begin(), ms_ObjectList.end(), obj), ms_ObjectList.end());
}

void CChara::DestroyObject()
{
    // The character leaves the registry before its object is destroyed, so queries stop finding it
    // even if the teardown runs later.
    RemoveObjectList(this);
    if (engine::GameObject* go = GetGameObject())
        engine::GameObject::Destroy(go);
}

// Without a transform the answer is the origin, and the distance queries then measure from there.
glm::vec3 CChara::GetPos() const
{
    const engine::Transform* t = GetTransform();
    return t ? t->GetPosition() : glm::vec3(0.0f);
}

void CChara::SetPos(const glm::vec3& pos)
{
    if (engine::Transform* t = GetTransform())
        t->SetPosition(pos);
}

CChara* CChara::GetControlChara()
{
    for (CChara* c : ms_ObjectList)
        if (c->m_bActive && c->m_ControlMode == PAD)
            return c;
    return nullptr;
}

// Inactive characters are found too, unlike in GetControlChara. If two share an id, the one
// registered first wins.
CChara* CChara::GetObjectFromId(int id)
{
    for (CChara* c : ms_ObjectList)
        if (c->m_Id == id)
            return c;
    return nullptr;
}

CChara* CChara::GetObjectFromUniqueId(unsigned int uniqueId)
{
    for (CChara* c : ms_ObjectList)
        if (c->m_UniqueId == uniqueId)
            return c;
    return nullptr;
}

unsigned int CChara::GetLastDestroyAttackActionIdFormUniqueId(unsigned int uniqueId)
{
    const CChara* c = GetObjectFromUniqueId(uniqueId);
    return c ? c->m_LastDestroyAttackActionId : 0;
}

// Looks for an idle character that can be brought in under this code; those with m_bRide set are
// passed over.
CChara* CChara::GetNotActiveCharaFromCode(const std::string& code)
{
    for (CChara* c : ms_ObjectList)
        if (!c->m_bActive && !c->m_bRide && c->m_BaseParam.m_Code == code)
            return c;
    return nullptr;
}

namespace
{
float Dist2(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}
// Side -1 matches everyone.
bool SideMatches(const CChara* c, int no)
{
    return no == -1 || c->m_No == no;
}
} // namespace

CChara* CChara::GetNearChara(int no, const glm::vec3& pos)
{
    CChara* best = nullptr;
    float bestD = 0.0f;
    for (CChara* c : ms_ObjectList)
    {
        if (!c->m_bActive || !SideMatches(c, no))
            continue;
        const float d = Dist2(c->GetPos(), pos);
        // The test on best lets the first candidate in whatever its distance. The strict
        // comparison keeps the earlier registered character on a tie.
        if (!best || d < bestD)
        {
            best = c;
            bestD = d;
        }
    }
    return best;
}

// bCheckSameNo leaves out characters on the same side as chara. bFront leaves out those behind it,
// judged against the transform's right axis, which serves as the facing.
CChara* CChara::GetNearChara(const CChara* chara, bool bFront, bool bCheckSameNo)
{
    if (!chara)
        return nullptr;
    const glm::vec3 pos = chara->GetPos();
    const engine::Transform* t = chara->GetTransform();
    const glm::vec3 facing = t ? t->GetRight() : glm::vec3(1, 0, 0);
    const float cos120 = -0.5f;
    CChara* best = nullptr;
    float bestD = 0.0f;
    for (CChara* c : ms_ObjectList)
    {
        if (!c->m_bActive || c == chara || (bCheckSameNo && c->m_No == chara->m_No))
            continue;
        const glm::vec3 to = c->GetPos() - pos;
        const float d = glm::dot(to, to);
        // dot / sqrt(d) is the cosine of the angle to the facing. Straight behind gives -1 and is
        // skipped, while 90 degrees gives 0 and is kept. The small margin keeps a character at
        // exactly 120 degrees despite rounding. Testing d first avoids dividing by zero, so a
        // character on the same spot counts as in front.
        if (bFront && d > 0.0f && glm::dot(to, facing) / std::sqrt(d) < cos120 - 1e-4f)
            continue;
        if (!best || d < bestD)
        {
            best = c;
            bestD = d;
        }
    }
    return best;
}

// dist comes back as a squared distance: an offset of 3 and 4 gives 25, not 5. With no match it
// holds the squared sentinel, about 1e12, and the result is null.
CChara* CChara::GetNearNeverSeenChara(const CChara* chara, float& dist)
{
    dist = FAR_SENTINEL * FAR_SENTINEL;
    if (!chara)
        return nullptr;
    const bool game = CGameManager::GetInstance() != nullptr;
    CChara* best = nullptr;
    for (CChara* c : ms_ObjectList)
    {
        if (!c->m_bActive || c->m_No == 0 || c->m_ObjectType != eOBJTYPE::CHARA)
            continue;
        // Without a game manager there is no record of seen enemies, so every candidate counts as
        // unseen.
        if (game && CGameManager::GameData().IsHaveSeenEnemyFlag(c->m_BaseParam.m_Code))
            continue;
        const float d = Dist2(c->GetPos(), chara->GetPos());
        if (d < dist)
        {
            dist = d;
            best = c;
        }
    }
    return best;
}

// With no candidate this gives the sentinel, about 999999.9, so a "closer than" test fails without
// a special case. Characters with m_bBack set do not count, nor do those without AI when checkAI
// is set.
float CChara::GetNearCharaDistance(int no, const glm::vec3& pos, bool checkAI)
{
    float best = FAR_SENTINEL * FAR_SENTINEL;
    for (const CChara* c : ms_ObjectList)
        if (c->m_bActive && SideMatches(c, no) && !c->m_bBack && (!checkAI || c->m_bAI))
            best = std::min(best, Dist2(c->GetPos(), pos));
    return std::sqrt(best);
}

// With no candidate these give 0: the square root of the negative start value would be NaN.
float CChara::GetFarCharaDistance(int no, const glm::vec3& pos)
{
    float best = -1.0f;
    for (const CChara* c : ms_ObjectList)
        if (c->m_bActive && SideMatches(c, no) && c->m_bAI && !c->m_bBack)
            best = std::max(best, Dist2(c->GetPos(), pos));
    return best < 0.0f ? 0.0f : std::sqrt(best);
}

float CChara::GetFarCharaDistanceX(int no, const glm::vec3& pos, bool bVersus, glm::vec3& retPos)
{
    float distance = 0.0f;
    FindFarCharaX(no, pos, bVersus, distance, retPos);
    return distance;
}

// Only the x offset decides who is farthest, but retPos receives that character's full position.
// From x = 0, characters at 3 and -5 give squares 9 and 25, so distance is 5 and retPos is the
// second one's place. With bVersus only bosses count.
bool CChara::FindFarCharaX(int no, const glm::vec3& pos, bool bVersus, float& distance, glm::vec3& retPos)
{
    retPos = glm::vec3(0.0f);
    // Any real square is at least 0, so starting at -1 lets a character at the same x qualify and
    // leaves a negative value only when nobody did.
    float best = -1.0f;
    for (const CChara* c : ms_ObjectList)
    {
        if (!c->m_bActive || !SideMatches(c, no) || !c->m_bAI || c->m_bBack || c->tstNOTFLG(NOT_FLAG::AREANUM) ||
            (bVersus && !c->m_bBoss))
            continue;
        const float dx = c->GetPos().x - pos.x;
        if (dx * dx > best)
        {
            best = dx * dx;
            retPos = c->GetPos();
        }
    }
    distance = best < 0.0f ? 0.0f : std::sqrt(best);
    return best >= 0.0f;
}

// Applies the same filter as FindFarCharaX with bVersus set, but on every side.
bool CChara::IsBossChara()
{
    return std::any_of(ms_ObjectList.begin(), ms_ObjectList.end(), [](const CChara* c) {
        return c->m_bActive && c->m_bAI && !c->m_bBack && !c->tstNOTFLG(NOT_FLAG::AREANUM) && c->m_bBoss;
    });
}

// Reaches inactive characters as well, since only the side is tested.
void CChara::SetTmpVal(int no, int flag)
{
    for (CChara* c : ms_ObjectList)
        if (SideMatches(c, no))
            c->m_TmpVal = flag;
}

void CChara::OnControl()
{
    // The joystick type is set only when control goes from off to on. The steps after it run on
    // every call, even if control was already on.
    if (!ms_bControl)
        if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
            vj->SetType(CVirtualJoystick::GAMEPAD);
    ms_bControl = true;
    CSceneManager::SetEnablePause(true);
    // The mission summary delay is set only in an active free mission with no event running.
    if (CSceneManager::GetMissionType() == CMissionParamData::FREE && CSceneManager::IsActive() &&
        !CSceneManager::IsEvent())
        CSceneManager::SetMissionSummaryOpenDelayTime();
    CGIndPlayerGauge::Open();
    CGIndMinMap::Open();
}

// Turns off control and the virtual joystick only. The pause permission, player gauge and minimap
// that OnControl switched on stay as they are.
void CChara::OffControl()
{
    ms_bControl = false;
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::OFF);
}

// Empties the registry without destroying the characters in it. One that is still alive can be
// destroyed later, because removing an absent entry does nothing. The id counters start over, so
// the next ids drawn begin at 1.
void CChara::ResetStatics()
{
    ms_ObjectList.clear();
    ms_UniqueIdBase = ms_AttackIdBase = ms_ActionIdBase = 0;
    ms_bControl = ms_bAdsorbItem = false;
    ms_bAI = true;
    ms_bUpdate = ms_bMainUpdate = false;
    ms_EventColl = true;
    ms_AIAttackChara = {};
    ms_CrtCameraWaitTime = 0.0f;
}

void CChara::SetActive(bool flag)
{
    m_bActive = flag;
    SetEnabled(flag);
    if (engine::GameObject* go = GetGameObject())
        go->SetActive(flag);
    // The shadow goes off in both directions. After activation it stays hidden until
    // SetShadow(true) is called.
    SetShadow(false);
    // Parts are weak references, so a part that was never made or is already gone is skipped.
    for (const auto& part : m_MotGfx)
        if (CMotGfx2* mg = part.Get())
            mg->SetEnabled(flag);
}

// The shadow is looked up by child name on each call, and a character without that child has none.
// SetShadow then does nothing and IsShadowEnable gives false.
engine::Transform* CChara::GetShadowTransform() const
{
    const engine::Transform* t = GetTransform();
    return t ? t->Find(SHADOW_NAME) : nullptr;
}

void CChara::SetShadow(bool flag)
{
    if (engine::Transform* sh = GetShadowTransform())
        sh->GetGameObject()->SetActive(flag);
}

bool CChara::IsShadowEnable() const
{
    const engine::Transform* sh = GetShadowTransform();
    return sh && sh->GetGameObject()->IsActiveSelf();
}

// Codes that the game manager holds in its pre-cache stay loaded. Without a manager the scene is
// released directly.
void CChara::UnloadAvatorScene(const std::string& code)
{
    CGameManager* gm = CGameManager::GetInstance();
    if (gm && gm->IsPreCacheGameObject(code))
        return;
    CCharaAvatarScenes::Release(code);
}

// The voice number is appended to a prefix chosen by sex: sex 1 with voice type 3 gives "pl00_03",
// any other sex "pl01_03".
std::string CChara::GetVoiceName() const
{
    const CCharaData& p = Param();
    return (p.m_Sex == 1 ? "pl00_0" : "pl01_0") + std::to_string(p.m_VoiceType);
}

int CChara::GetExceedType() const
{
    return CDataLink::Tables().m_EquipParam.Get(Param().m_Exceed.m_BaseEquipId).m_WeaponType;
}

// False until the skill data has been set. The answer also depends on the weapon type now equipped
// in the character's record.
bool CChara::IsValidSkillType(CSkillParamData::eTYPE type) const
{
    return m_SkillData != nullptr && m_SkillData->IsValidSkillType(type, Param().m_EquipWeaponType);
}

// True in either exceed mode, or with the gauge at least half full: out of 1000, a value of 500
// passes and 499 does not.
bool CChara::IsExceedMove() const
{
    return (m_PrgFlag & (PRG_FLAG::EXCEED | PRG_FLAG::EXCEED2)) != 0 || m_Sp / SP_MAX >= 0.5f;
}

void CChara::_CalcSkillWeaponMasteryLevel(int lv, int& atk, int& tec)
{
    // The formula lives with the equipment records, which need it below the characters.
    CEquipData::CalcWeaponMasteryLevel(lv, atk, tec);
}
