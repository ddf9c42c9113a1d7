#include "chara/field/CChara_FieldCarrier.h"

#include "core/libdef.h"
#include "mission/CFieldFloatColl.h"

#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CChara_FieldCarrier::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto c = std::make_unique<CChara_FieldCarrier>();
    try
    {
        c->m_RouteLength = j.value("m_RouteLength", c->m_RouteLength);
        c->m_RestTicks = j.value("m_RestTicks", c->m_RestTicks);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CChara_FieldCarrier: ") + e.what();
        return nullptr;
    }
    return c;
}

bool CChara_FieldCarrier::IsRider(const CChara& c) const
{
    if (&c == this || !c.IsActive() || c.tstPRGFLG(PRG_FLAG::FLOAT))
        return false;
    const CFieldFloatColl* floor = c.GetFloorFloatColl();
    return floor && floor->m_Chara.Get() == this;
}

void CChara_FieldCarrier::UpdateActionScripteCallback()
{
    // Its facing is read from its pose, and it has to turn at the ends of its route also while off
    // screen: keep the body posed when not drawn (a change of state may have switched that off).
    SetForceUpdate();
}

void CChara_FieldCarrier::PostProc2Callback()
{
    if (!m_bRouteSet)
    {
        m_RouteStart = GetPos();
        m_bRouteSet = true;
    }
    // Walking, or not yet standing still at an end.
    if (m_FuncPadType != eFUNCPADTYPE::NONE || tstPRGFLG(PRG_FLAG::FLOAT) || m_ActNo != eACT::KAMAE || m_XSpd != 0.0f)
    {
        m_RestTime = 0.0f;
        return;
    }
    m_RestTime += lib::libdef::GetDeltaTimeCount();
    if (m_RestTime < m_RestTicks)
        return;
    m_RestTime = 0.0f;
    m_bOutward = !m_bOutward;
    glm::vec3 to = m_RouteStart;
    if (m_bOutward)
        to.x += m_RouteLength;
    MoveTo(to, false);
}

void CChara_FieldCarrier::UpdateMoveCallback(const glm::vec3& add)
{
    // The riders go where the floor under them went.
    for (CChara* c : ms_ObjectList)
        if (c && IsRider(*c))
            c->AddPos(add, true, false);
}
