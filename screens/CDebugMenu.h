#pragma once

#include "core/CDebugGUIList.h"

// The on-screen developer menu.
class CDebugMenu
{
public:
    CDebugMenu() = default;
    virtual ~CDebugMenu() = default;

    int m_MenuLineNum = 6;
    float m_PanelWidth = 250.0f;
    float m_PosX = 400.0f;
    float m_PosY = 400.0f;
};

class CGameManagerDebugMenu : public CDebugMenu
{};
