/*
 * Answers the pickups' questions about a character and passes their rewards on to it. Install
 * points the CItemTaker seams at this class, For hands out one cached view per character, and the
 * view's methods read or change that character. A view holds only a weak reference, so each method
 * resolves it anew and gives a neutral answer, or does nothing, once the character is gone.
 */
#include "chara/CItemCharaTaker.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "chara/CCharaOfCollider.h"
#include "core/data/CEquipParam.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <memory>

CItemCharaTaker::CItemCharaTaker(CChara* chara) : m_Chara(chara) {}

CItemTaker* CItemCharaTaker::For(CChara* chara)
{
    // Main thread only. Views of characters that are gone are dropped on the way.
    static std::map<const CChara*, std::pair<engine::WeakRef<CChara>, std::unique_ptr<CItemCharaTaker>>> views;
    if (!chara)
        return nullptr;
    // This destroys the views of vanished characters, so a pointer returned earlier is good only
    // while its character lives.
    std::erase_if(views, [](const auto& v) { return !v.second.first.Get(); });
    auto& slot = views[chara];
    // A new slot has no view yet. The key is a bare address that a later character could reuse, so
    // the weak reference must match too before an old view is handed out.
    if (!slot.second || slot.first.Get() != chara)
        slot = {chara, std::make_unique<CItemCharaTaker>(chara)};
    return slot.second.get();
}

void CItemCharaTaker::Install()
{
    CItemTaker::ms_Seams.m_Control = [] { return For(CChara::GetControlChara()); };
    CItemTaker::ms_Seams.m_FromUniqueId = [](unsigned int id) { return For(CChara::GetObjectFromUniqueId(id)); };
    CItemTaker::ms_Seams.m_IsControl = [] { return CChara::ms_bControl; };
    CItemTaker::ms_Seams.m_IsAdsorb = [] { return CChara::ms_bAdsorbItem; };
    // Squad companions walk through collectibles without taking them.
    CItemTaker::ms_Seams.m_IsPadChara = [](engine::Collider* other) {
        // A collider that belongs to no character gives null here and counts as not
        // pad-controlled.
        const CChara* c = CharaOfCollider(other);
        return c && c->m_ControlMode == CChara::PAD;
    };
}

bool CItemCharaTaker::HasBody() const
{
    const CChara* c = m_Chara.Get();
    return c && c->Body();
}

glm::vec3 CItemCharaTaker::Pos() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->GetPos() : glm::vec3(0.0f);
}

glm::vec3 CItemCharaTaker::FootPos() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->GetFootPos() : glm::vec3(0.0f);
}

glm::vec3 CItemCharaTaker::HipPos() const
{
    const CChara* c = m_Chara.Get();
    if (!c)
        return glm::vec3(0.0f);
    const CMotGfx2* body = c->Body();
    // Column 3 of the world matrix is the node's position. Without a body, or with a hip index
    // below 0, the character's own position stands in.
    return body && c->m_NodeHipIdx >= 0 ? glm::vec3(body->GetWorldMatrix(c->m_NodeHipIdx)[3]) : c->GetPos();
}

bool CItemCharaTaker::IsDead() const
{
    // A character that no longer exists counts as dead.
    const CChara* c = m_Chara.Get();
    return !c || c->IsDead();
}

bool CItemCharaTaker::IsFirst() const
{
    const CChara* c = m_Chara.Get();
    return c && c->m_Id == 0;
}

int CItemCharaTaker::TotalHp()
{
    CChara* c = m_Chara.Get();
    return c ? c->GetTotalHp() : 0;
}

void CItemCharaTaker::AddLife(int add, bool bLog, bool bDisp, const glm::vec3& pos)
{
    if (CChara* c = m_Chara.Get())
        c->AddLife(add, bLog, bDisp, pos);
}

void CItemCharaTaker::AddSp(int sp)
{
    if (CChara* c = m_Chara.Get())
        c->AddSp(sp);
}

void CItemCharaTaker::AddCapacity(int add)
{
    if (CChara* c = m_Chara.Get())
        c->Param().AddCapacity(add);
}

float CItemCharaTaker::MoneyRate() const
{
    const CChara* c = m_Chara.Get();
    if (!c)
        return 1.0f;
    return c->Param().CalcAcssItemParam(c->m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_ENGETTER));
}

void CItemCharaTaker::CountItemGet()
{
    if (CChara* c = m_Chara.Get())
        c->IncCountTbl(CCharaData::ITEMGETNUM);
}

void CItemCharaTaker::Flash(const glm::vec4& start, const glm::vec4& end)
{
    if (CChara* c = m_Chara.Get())
        c->m_ColorAnim[0].SetAnim(CChara::CColorAnim::eTYPE::NORMAL, start, end, 60.0f, 0.0f, true);
}
