// The swords: the attack window and hit spheres by kind, the extras a strike fires (ground effects
// of the long swords, the sonic waves and geysers), and the blade trail of the pad-controlled character's swords.
#include "chara/actions/CWeaponSword.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotManager.h"
#include "core/data/CCharaData.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using HAND = CChara::eWEAPONHANDTYPE;

bool Is(int kind, WT t)
{
    return kind == static_cast<int>(t);
}

int NodeIdx(const CMotGfx2& mg, std::string_view name)
{
    return mg.GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
}

void SetLongSwordAttackCollision(CChara* chara)
{
    static constexpr float X[] = {0.0f, 0.35f, 0.7f, 1.05f, 1.4f, 1.75f, 1.5f, 1.75f,
                                  2.1f, 2.45f, 2.8f, 3.15f, 3.5f, 3.85f, 4.2f};
    for (float x : X)
        chara->SetAttackCollision(CChara::NODE_RWEAPON, 0.65f, glm::vec3(x, 0.0f, 0.0f));
}

// The spheres sit on the model's own nodes, sword_f_0 to sword_f_7, with no offset, so they go
// where the animation takes each part instead of along a straight line.
void SetBellowsAttackCollision(CChara* chara, HAND hand)
{
    for (int i = 0; i < 8; ++i)
        chara->SetWeaponAttackCollision(hand, "sword_f_" + std::to_string(i), 0.65f, glm::vec3(0.0f));
}
} // namespace

// SetupLocus reads the weapon's kind and model, so the base set-up goes first.
void CWeaponSword::Setup(int slot, HAND weaponHandType, CChara* chara)
{
    CWeapon::Setup(slot, weaponHandType, chara);
    SetupLocus(slot, weaponHandType, chara);
}

void CWeaponSword::SetupLocus(int slot, HAND weaponHandType, CChara* chara)
{
    // A second set-up of the same model makes the trail anew.
    if (CLocus* old = m_Locus.Get())
        engine::GameObject::Destroy(old->GetGameObject());
    // Cleared before the early return below, so a weapon that gets no new trail doesn't keep a
    // reference to the destroyed one.
    m_Locus.Reset();
    CMotGfx2* mg = MotGfx();
    if (!chara || !mg || CEquipParamData::IsLongSwordWeaponType(m_WeaponType) || chara->m_ControlMode == CChara::AI)
        return;
    // The trail lives on an object of its own under the weapon, which is why a new set-up destroys
    // that whole object and not just the component.
    engine::GameObject* go = engine::GameObject::Create("locus", GetTransform());
    go->GetTransform().SetPosition(GetTransform()->GetPosition());
    CLocus* locus = go->AddComponent<CLocus>();
    if (Is(m_WeaponType, WT::BELLOWS))
    {
        // This kind follows a single node and takes its breadth from the width, hence the -1 for
        // the second node. The other kinds span the two nodes sword_0 and sword_1.
        locus->Setup(CLocus::NODEOFSET, 2, 10, 8, CShaderManager::DEFAULT_ADD);
        locus->SetMotGfxNodeIdx(NodeIdx(*mg, "sword_1"), -1);
        locus->SetWidth(0.35f);
    }
    else
    {
        locus->Setup(CLocus::NODE2, 2, 10, 8, CShaderManager::DEFAULT_ADD);
        locus->SetMotGfxNodeIdx(NodeIdx(*mg, "sword_0"), NodeIdx(*mg, "sword_1"));
        locus->SetWidth(Is(m_WeaponType, WT::KNIFE) ? 1.0f : 2.0f);
    }
    locus->SetMotGfx(mg);
    locus->SetAlphaRate(0.96f);
    locus->SetScaleRate(0.96f);
    // LOCUS_NORMAL to LOCUS_DARK follow the elements NONE to SHINE.
    const int element = chara->GetWeaponElement(weaponHandType, slot);
    locus->SetTexture(CEffectManager::GetTexture(CEffectManager::LOCUS_NORMAL + element));
    // Ties the trail to the body's node for the hand that holds the weapon. Without a body this
    // link is left out and the trail is still kept.
    if (CMotGfx2* body = chara->Body())
        locus->SetVisibleMotGfx(
            body, NodeIdx(*body, weaponHandType == HAND::LEFT ? CChara::NODE_LWEAPON : CChara::NODE_RWEAPON));
    m_Locus = locus;
}

// Any hand other than RIGHT uses the left node. In exceed mode the outer part is laid first, from
// 1.75 to 1.75 + 6 * 0.25 = 3.25, and the inner part grows from 0.55 to 0.75 to match its radius.
void CWeaponSword::SetDefaultAttackCollision(CChara* chara, HAND weaponHandType)
{
    if (!chara)
        return;
    const char* node = weaponHandType == HAND::RIGHT ? CChara::NODE_RWEAPON : CChara::NODE_LWEAPON;
    const bool exceed = chara->tstPRGFLG(CChara::PRG_FLAG::EXCEED);
    if (exceed)
        for (int i = 0; i < 7; ++i)
            chara->SetAttackCollision(node, 0.75f, glm::vec3(1.75f + 0.25f * static_cast<float>(i), 0.0f, 0.0f));
    for (int i = 0; i < 9; ++i)
        chara->SetAttackCollision(node, exceed ? 0.75f : 0.55f, glm::vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
}

// Runs once per strike at its set-up, so the attack count rises and a GOLDRUSH shot is spent even
// when the strike hits nothing.
void CWeaponSword::SetFlag(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd)
{
    if (!chara)
        return;
    const bool longSword = CEquipParamData::IsLongSwordWeaponType(m_WeaponType);
    chara->IncCountTbl(longSword ? CCharaData::LONGSWORDATKNUM : CCharaData::SWORDATKNUM);
    // (0, 0) lays the spheres and keeps the window the character has.
    const bool window = !(atkStart == 0.0f && atkEnd == 0.0f);
    // The flag depends on UseBullet succeeding, so without a shot the strike goes on as a plain
    // one.
    if (Is(m_WeaponType, WT::GOLDRUSH) && chara->UseBullet(HAND::RIGHT))
        chara->orATKFLG2(CChara::ATK_FLAG2::GOLDRUSH);
    // Some kinds stay dangerous longer than the caller asks: (10, 14) becomes 10 to 17 for AXE and
    // 10 to 16 for BELLOWS.
    float end = atkEnd;
    if (Is(m_WeaponType, WT::AXE))
        end = atkEnd + 3.0f;
    else if (Is(m_WeaponType, WT::BELLOWS))
        end = atkEnd + 2.0f;
    if (window)
    {
        chara->SetAttackTime(atkStart, end);
        // SAW gets a second, short window after a gap. It counts from the caller's end: (10, 14)
        // gives 10 to 14, then 17 to 18.
        if (Is(m_WeaponType, WT::SAW))
            chara->SetAttackTime2(atkEnd + 3.0f, atkEnd + 4.0f);
    }
    if (longSword)
        SetLongSwordAttackCollision(chara);
    else if (Is(m_WeaponType, WT::BELLOWS))
        SetBellowsAttackCollision(chara, weaponHandType);
    else
        SetDefaultAttackCollision(chara, weaponHandType);
}

// Takes times relative to now: at action time 20, (2, 6) opens the window from 22 to 26. The shift
// is made before SetFlag compares with (0, 0), so that test sees the shifted times.
void CWeaponSword::SetFlagNext(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd)
{
    if (!chara)
        return;
    SetFlag(chara, weaponHandType, atkStart + chara->m_ActionTime, atkEnd + chara->m_ActionTime);
}

namespace
{
// A sonic wave at hip height (the hip's X on a wall), 1.75 over the ground unless airborne.
void Sonic(CChara* c, CChara::eWEAPONHANDTYPE hand, glm::vec3 p, float moveAngle)
{
    const glm::vec3 hip = c->GetNodePos("hip");
    if (lib::libdef::IsDelta(c->m_RollZ, 90.0f) || lib::libdef::IsDelta(c->m_RollZ, 270.0f))
        p.x = hip.x;
    else
        p.y = hip.y;
    // On the ground the hip height only serves as the start of the ground search, and its result
    // replaces it. The 1.75 is turned by the roll, so on a wall it points away from the surface.
    if (!c->tstPRGFLG(CChara::PRG_FLAG::FLOAT))
        p = c->GetGroundPos(p) + c->CalcVectorFromRollZ(glm::vec3(0.0f, 1.75f, 0.0f));
    CShotManager::CreateSonic(c, hand, static_cast<CEquipData::eELEMENT>(c->GetWeaponElement(hand, -1)),
                              static_cast<CEquipData::eADDEFF>(c->GetWeaponAddEff(hand)), p, moveAngle);
}
} // namespace

// Every kind finishes in one call, so the result is always true. Bits of mode pick variants: 2
// turns the SONIC wave round, and 1 forces the ground break of the boost kinds.
bool CWeaponSword::Fire(CChara* chara, HAND hand, const glm::vec3& pos, int mode)
{
    if (!chara)
        return true;
    // Offsets go along the character's own up direction, which keeps effects off the surface on
    // walls and ceilings too.
    const auto up = [chara](float d) { return chara->CalcVectorFromRollZ(glm::vec3(0.0f, d, 0.0f)); };
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::SWORDSONIC: Sonic(chara, hand, pos, 0.0f); break;
    case WT::SONIC:
        if (chara->UseBullet(HAND::RIGHT))
            Sonic(chara, hand, pos, (mode & 2) ? 180.0f : 0.0f);
        break;
    case WT::GEYSER:
    {
        const glm::vec3 p = pos + up(2.5f);
        // The shot is spent here. With none left, the strike still breaks the ground at the same
        // point but raises no geyser.
        if (chara->UseBullet(HAND::RIGHT))
            CShotManager::CreateGeyser(chara, HAND::RIGHT, static_cast<CEquipData::eELEMENT>(chara->GetWeaponElement(hand, -1)),
                                       static_cast<CEquipData::eADDEFF>(chara->GetWeaponAddEff(hand)), p,
                                       !lib::libdef::IsDelta(chara->m_RollZ, 0.0f));
        else
            chara->EFT_GroundBreak(p, true);
        break;
    }
    case WT::ATKUP:
    case WT::TECUP:
    case WT::GOLDRUSH:
    {
        const glm::vec3 p = pos + up(3.5f);
        // m_bUsedBulletAttack tells a strike that used a shot from a plain one, which only leaves
        // smoke on the ground.
        if (chara->m_bUsedBulletAttack || (mode & 1))
            chara->EFT_GroundBreak(p, false);
        else
            CEffectManager::Create(CEffectManager::SMOKE_DOWN, chara->GetGroundPos(p), GetTransform()->GetRotation());
        break;
    }
    default: break;
    }
    return true;
}

// The weak reference gives null when there is no trail or its object is gone, so this and
// SetLocusDraw then do nothing.
void CWeaponSword::Reset()
{
    if (CLocus* locus = m_Locus.Get())
        locus->Reset();
}

void CWeaponSword::SetLocusDraw(bool bDraw)
{
    if (CLocus* locus = m_Locus.Get())
        locus->SetDraw(bDraw);
}
