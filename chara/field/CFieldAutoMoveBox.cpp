/*
 * Puts the pad-controlled character into the auto-move flight while a zone's collider reports it.
 * The AUTOMOVE mark works only if the clearing in FixedUpdate comes before the reports of the same
 * step, since each box clears the same character's mark.
 */
#include "chara/field/CFieldAutoMoveBox.h"

#include "chara/CChara.h"
#include "chara/CCharaOfCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldTrace.h"

#include <nlohmann/json.hpp>

namespace
{
// Damage, down and thrown-down poses keep the character out of the flight.
constexpr int POSE_BLOCKS_AUTOMOVE = CChara::ACT_FLAG::DAMAGE | CChara::ACT_FLAG::DOWN | CChara::ACT_FLAG::DOWNB |
                                     CChara::ACT_FLAG::TDOWN;
} // namespace

std::unique_ptr<engine::Component> CFieldAutoMoveBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto b = std::make_unique<CFieldAutoMoveBox>();
    try
    {
        b->m_Type = j.value("m_Type", 0);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CFieldAutoMoveBox: ") + e.what();
        return nullptr;
    }
    return b;
}

void CFieldAutoMoveBox::FixedUpdate()
{
    if (CChara* c = CChara::GetControlChara())
        c->clrPRGFLG(CChara::PRG_FLAG::AUTOMOVE);
}

void CFieldAutoMoveBox::Trigger(engine::Collider* other)
{
    CChara* c = CharaOfCollider(other);
    // Characters not under pad control are ignored, and so is the player while control is switched
    // off.
    if (!c || c->m_ControlMode != CChara::PAD || !CChara::ms_bControl)
        return;
    using A = CChara::eACT;
    if (c->m_ActNo == A::GRAVITYCHANGE || c->tstACTFLG(POSE_BLOCKS_AUTOMOVE))
        return;
    c->orPRGFLG(CChara::PRG_FLAG::AUTOMOVE);
    // The mark is already renewed above, so a flight under way keeps it; place, kind and angle
    // stay those of the zone that started the flight.
    if (c->m_ActNo == A::AUTOMOVE || (c->tstFLG(CChara::FLAG::ACTREQ) && c->m_ActNoReq == A::AUTOMOVE))
        return;
    const engine::Transform& t = GetGameObject()->GetTransform();
    c->m_AutoMoveBoxPos = t.GetPosition();
    c->m_AutoMoveType = m_Type;
    c->m_AutoMoveAngle = engine::Transform::QuatToEuler(t.GetRotation()).z;
    c->ActNoReq(A::AUTOMOVE);
    // The cast cuts the fraction off: 89.9 is traced as 89.
    CFieldTrace::Line(GetGameObject()->GetName() + " auto-move " + (m_Type == 1 ? "FLOAT" : "MOVE") + " at " +
                      std::to_string(static_cast<int>(c->m_AutoMoveAngle)));
}
