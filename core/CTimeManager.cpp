/*
 * Samples the tick count in Awake, Start and each Update and hands out that copy, or 0 when there
 * is no instance.
 */
#include "core/CTimeManager.h"

#include "core/libdef.h"

float CTimeManager::DeltaTimeCount()
{
    CTimeManager* tm = Instance();
    return tm ? tm->m_CacheDeltaTimeCount : 0.0f;
}

void CTimeManager::Awake()
{
    m_CacheDeltaTimeCount = lib::libdef::GetDeltaTimeCount();
}

void CTimeManager::Start()
{
    m_CacheDeltaTimeCount = lib::libdef::GetDeltaTimeCount();
}

void CTimeManager::Update()
{
    m_CacheDeltaTimeCount = lib::libdef::GetDeltaTimeCount();
}
