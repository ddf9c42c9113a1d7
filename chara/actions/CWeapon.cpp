// The weapon base: kind and magazine from the equipment row named like the model, node positions,
// and the chain hanging from the model; and the gun's motion type and ticks by kind.
#include "chara/actions/CWeapon.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaChain.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipParam.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;

// The hash is made from the same text on each call, so callers pass just the name. Setup and
// GetNodePos take a negative index as no such node.
int NodeIdx(const CMotGfx2& mg, std::string_view name)
{
    return mg.GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
}

// One user-draw callback shared by every chained model, made when the first chain is set up.
const CMotGfx2::DelegateUserDrawCallback& ChainDrawCallback()
{
    static const CMotGfx2::DelegateUserDrawCallback callback = &CMotGfx2::DrawChain;
    return callback;
}

// Slot 0 holds the bare root and slot i the root plus _i, so "chain_0" fills chain_0, chain_0_1
// and so on up to chain_0_8. The names must match the model's nodes and the cube objects letter
// for letter, as they are searched by name.
void FillNames(std::array<std::string, CWeapon::CHAIN_LINK_MAX>& names, const std::string& root)
{
    names[0] = root;
    for (int i = 1; i < CWeapon::CHAIN_LINK_MAX; ++i)
        names[static_cast<size_t>(i)] = root + "_" + std::to_string(i);
}

CEquipParamData RowOf(const engine::GameObject* go)
{
    return CDataLink::Tables().m_EquipParam.GetFromCode(go ? go->GetName() : std::string());
}
} // namespace

CWeapon::CWeapon()
{
    FillNames(chainCubeNameArray0, "chainCube_0");
    FillNames(chainCubeNameArray1, "chainCube_1");
    FillNames(chainCubeNameArray2, "chainCube_2");
    FillNames(chainNameArray0, "chain_0");
    FillNames(chainNameArray1, "chain_1");
    FillNames(chainNameArray2, "chain_2");
}

void CWeapon::Awake()
{
    m_MotGfx = GetComponent<CMotGfx2>();
    SetEnabled(false);
}

// A dead cache or one owned by another object falls through to a component search. This const
// method does not store what it finds; Setup does.
CMotGfx2* CWeapon::MotGfx() const
{
    CMotGfx2* mg = m_MotGfx.Get();
    return mg && mg->GetGameObject() == GetGameObject() ? mg : GetComponent<CMotGfx2>();
}

void CWeapon::Setup(int, HAND, CChara*)
{
    // Stored first so that later MotGfx calls on a copied component hit the cache instead of
    // searching each time.
    m_MotGfx = MotGfx();
    const CEquipParamData row = RowOf(GetGameObject());
    // Without a row the kind keeps the value it had, which is 0 on a fresh component.
    if (row.m_Id != -1)
        m_WeaponType = row.m_WeaponType;
    CMotGfx2* mg = MotGfx();
    m_ChainNum = 0;
    if (!mg)
        return;
    // Counts links from 1 and stops at the first gap: a model with chain_0_1, chain_0_2 and
    // chain_0_4 counts two. The name getter gives null at index 9, which bounds the loop to eight
    // links.
    for (int idx = 1; const char* name = GetChainNodeName(0, idx); ++idx)
    {
        if (NodeIdx(*mg, name) < 0)
            break;
        ++m_ChainNum;
    }
    // A root node without a first link counts as no chain, so no callback is set.
    if (m_ChainNum == 0)
        return;
    // Adds the root: three links give 4, and UpdateChainMotGfx then runs over 1 to 3.
    ++m_ChainNum;
    mg->NodeUserDrawCallbackAlloc();
    mg->SetNodeUserDrawCallback(NodeIdx(*mg, chainNameArray0[0]), ChainDrawCallback(), m_ChainNum);
}

// Writes to the character's arrays and leaves the weapon unchanged. A slot outside 0 to
// WEAPONSLOT_NUM - 1 is refused here because it indexes those arrays directly.
void CWeapon::SetupBullet(int slot, HAND weaponHandType, CChara* chara, bool bInitMax, bool bInitBullet) const
{
    if (!chara || slot < 0 || slot >= CCharaData::WEAPONSLOT_NUM || weaponHandType == HAND::NONE)
        return;
    const CEquipParamData row = RowOf(GetGameObject());
    int count = row.m_BulletNum;
    // Long swords gain two rounds for each point of the skill total: a row of 3 with a total of 2
    // gives 7.
    if (row.m_Type == CEquipParamData::LONGSWORD)
        count += 2 * chara->GetSkillTotalParam(CSkillParamData::LCHARGE);
    const float reload = static_cast<float>(row.m_CollTime);
    const size_t s = static_cast<size_t>(slot);
    const bool right = weaponHandType == HAND::RIGHT;
    // The hand is chosen once for four arrays, so the writes below serve both hands. NONE was
    // turned away above, since it would otherwise land in the left arrays.
    auto& max = right ? chara->m_RWeaponBulletMax : chara->m_LWeaponBulletMax;
    auto& num = right ? chara->m_RWeaponBulletNum : chara->m_LWeaponBulletNum;
    auto& time = right ? chara->m_RWeaponCollTime : chara->m_LWeaponCollTime;
    auto& timeMax = right ? chara->m_RWeaponCollTimeMax : chara->m_LWeaponCollTimeMax;
    if (bInitMax)
    {
        max[s] = count;
        timeMax[s] = reload;
    }
    // The refill uses the count worked out now and not the stored maximum, so calling with
    // bInitBullet alone can leave the two different if the skill total has changed.
    if (bInitBullet)
    {
        num[s] = count;
        time[s] = 0.0f;
    }
}

glm::vec3 CWeapon::GetNodePos(std::string_view name) const
{
    const CMotGfx2* mg = MotGfx();
    const int idx = mg ? NodeIdx(*mg, name) : -1;
    // A missing model and a missing node end up here alike. Without a transform the result is the
    // world origin.
    if (idx < 0)
    {
        engine::Log::Info("GetNodePos:" + std::string(name) + " Not Found");
        return GetTransform() ? GetTransform()->GetPosition() : glm::vec3(0.0f);
    }
    // GLM matrices are stored by column, so column 3 is the translation.
    return glm::vec3(mg->GetWorldMatrix(idx)[3]);
}

const std::array<std::string, CWeapon::CHAIN_LINK_MAX>* CWeapon::NodeNames(int no) const
{
    switch (no)
    {
    case 0: return &chainNameArray0;
    case 1: return &chainNameArray1;
    case 2: return &chainNameArray2;
    default: return nullptr;
    }
}

const std::array<std::string, CWeapon::CHAIN_LINK_MAX>* CWeapon::CubeNames(int no) const
{
    switch (no)
    {
    case 0: return &chainCubeNameArray0;
    case 1: return &chainCubeNameArray1;
    case 2: return &chainCubeNameArray2;
    default: return nullptr;
    }
}

// The pointer leads into this component's own strings; it must not be kept beyond the component's
// life or across a change of the name tables.
const char* CWeapon::GetChainNodeName(int no, int idx) const
{
    const auto* names = NodeNames(no);
    if (!names || idx < 0 || idx >= CHAIN_LINK_MAX)
        return nullptr;
    return (*names)[static_cast<size_t>(idx)].c_str();
}

const char* CWeapon::GetChainCubeName(int no, int idx) const
{
    const auto* names = CubeNames(no);
    if (!names || idx < 0 || idx >= CHAIN_LINK_MAX)
        return nullptr;
    return (*names)[static_cast<size_t>(idx)].c_str();
}

// Looks at chain 0 alone and searches the children by name on every call, so nothing needs
// refreshing when the object is copied.
engine::Transform* CWeapon::FindChainCube(int idx) const
{
    const char* name = GetChainCubeName(0, idx);
    engine::Transform* ts = GetTransform();
    return name && ts ? lib::libdef::FindChildAll(name, ts) : nullptr;
}

// Goes through all nine names and not up to m_ChainNum, so it does not depend on Setup having
// counted the links first.
void CWeapon::PhysicsInit(bool bInit)
{
    const glm::vec3 pos = GetTransform() ? GetTransform()->GetPosition() : glm::vec3(0.0f);
    for (int idx = 0; idx < CHAIN_LINK_MAX; ++idx)
        CharaChain::Hold(FindChainCube(idx), pos, bInit);
}

// Each cube gets the same offset, which keeps the chain's shape while the character is shifted.
void CWeapon::AddPhysicsPos(const glm::vec3& addPos)
{
    for (int idx = 0; idx < CHAIN_LINK_MAX; ++idx)
        if (engine::Transform* cube = FindChainCube(idx))
            cube->SetPosition(cube->GetPosition() + addPos);
}

void CWeapon::UpdateChainCube()
{
    if (const CMotGfx2* mg = MotGfx())
        CharaChain::Anchor(FindChainCube(0), *mg, GetChainNodeName(0, 0));
}

void CWeapon::UpdateChainMotGfx()
{
    if (CMotGfx2* mg = MotGfx())
    {
        const CField* field = CSceneManager::GetField();
        // Starts at 1 because the root cube follows its node in UpdateChainCube; writing it back
        // too would close a loop between the two. With m_ChainNum at 0 the loop does not run.
        for (int idx = 1; idx < m_ChainNum; ++idx)
            CharaChain::WriteBack(FindChainCube(idx), *mg, GetChainNodeName(0, idx), field);
    }
    // Stands outside the test above, so a kind's own update runs even when the object has no
    // puppet.
    UpdateWeapon();
}

// GRAZE, HIGRAZE and INDUCTORRAY have no case and get NORMAL; INDUCTORRAY thus moves differently
// from INDUCTOR and INDUCTORMECH.
CWeapon::eMOTIONTYPE CWeaponGun::GetMotionType() const
{
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::BULLET:
    case WT::INDUCTOR:
    case WT::RAY:
    case WT::MECH:
    case WT::HIBULLET:
    case WT::CHARGE:
    case WT::CHARGERAY:
    case WT::INDUCTORMECH: return eMOTIONTYPE::BULLET;
    case WT::EXPLOSION:
    case WT::MINE:
    case WT::GRENADE:
    case WT::RICOCHET:
    case WT::HIEXPLOSION:
    case WT::RICOCHETRAY: return eMOTIONTYPE::NONEDIR;
    case WT::SNIPE:
    case WT::HISNIPE: return eMOTIONTYPE::SNIPE;
    case WT::RADIATOR:
    case WT::RAPID:
    case WT::BUBBLE:
    case WT::WIDERAPID: return eMOTIONTYPE::GUNRAPID;
    case WT::SWORD: return eMOTIONTYPE::PILE;
    default: return eMOTIONTYPE::NORMAL;
    }
}

// The 34 of the sniping kinds and the 10 of SWORD equal the window starts given to SetAttackTime
// in SetFlagSNIPE and SetFlag. Change them together, or shot and hit drift apart.
float CWeaponGun::AttackStartTime(CChara*, HAND) const
{
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::SNIPE:
    case WT::HISNIPE: return 34.0f;
    case WT::SWORD: return 10.0f;
    default: return 3.0f;
    }
}

// Each end lies after the start of the same kind; SWORD has the shortest span, 10 to 13. RICOCHET
// ends at 26 with the rays, although it shares its motion type with the kinds that end at 42.
float CWeaponGun::AttackEndTime(CChara*, HAND) const
{
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::EXPLOSION:
    case WT::MINE:
    case WT::GRENADE:
    case WT::HIEXPLOSION: return 42.0f;
    case WT::RAY:
    case WT::MECH:
    case WT::RICOCHET:
    case WT::CHARGERAY:
    case WT::RICOCHETRAY:
    case WT::INDUCTORMECH: return 26.0f;
    case WT::SNIPE:
    case WT::HISNIPE: return 54.0f;
    case WT::SWORD: return 13.0f;
    default: return 14.0f;
    }
}
