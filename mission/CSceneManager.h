#pragma once

#include "core/Singleton.h"

// Runs a mission: set-up, fields, characters, events and its end. Lives on "SceneManager" under the
// game manager.
class CSceneManager : public lib::Singleton<CSceneManager>
{
public:
    // Starts the mission prepared by the mission select when status GAME starts.
    static void InitScene();
    // Ends the mission or menu scene; does nothing without a scene manager.
    static void TermScene();

    void Awake() override { ms_Instance = this; }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }
    // Moves the one-frame tick flag before anything else reads the time counts this frame.
    int ExecutionOrder() const override { return -950; }

    int m_MissionId = 0;
};
