#pragma once

#include "core/Singleton.h"

// Caches the frame's tick count, so every reader sees one value per frame whatever the update order.
class CTimeManager : public lib::Singleton<CTimeManager>
{
public:
    static float DeltaTimeCount();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    float m_CacheDeltaTimeCount = 0.0f;
};

// A singleton without state or behaviour; scenes hold one as a marker.
class CConstrainedNotifier : public lib::Singleton<CConstrainedNotifier>
{
public:
    void OnDestroy() override { ClearInstance(); }
};

// Trace lines of the score cache, the ranking facade and the result screen; they are discarded.
class OnScreenLog : public engine::Component
{
public:
    static void Add(const std::string&) {}
};
