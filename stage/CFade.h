#pragma once

#include "core/Singleton.h"

// The full-screen colour fade, optionally over a captured picture of the screen.
class CFade : public lib::Singleton<CFade>
{
public:
    // Prepares the screen-sized texture that receives the capture for captured-background fades.
    void CreateBackTexture();
    bool HasBackTexture() const { return m_bBackTexture; }

    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }

    // Asks the main camera's capture hook for a screen capture; the hook clears it.
    bool m_bBackupFlag = false;

private:
    bool m_bBackTexture = false;
};
