#pragma once

#include "core/Singleton.h"

// The hub between missions. Its scene "basemenu" may bring a field scene "basemenu_field_0N" with it.
class CBaseMenu : public lib::Singleton<CBaseMenu>
{
public:
    static void Term();

    // The field scene shown behind the menu, -1 for none.
    static inline int m_BaseMenuFieldNo = -1;

    void OnDestroy() override { ClearInstance(); }
};
