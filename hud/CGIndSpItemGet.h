#pragma once

#include "core/Singleton.h"
#include "hud/CGIndMissionBanner.h"

// The banner of a special material awarded at the end of the special mission; one animation
// plays the whole banner.
class CGIndSpItemGet : public lib::Singleton<CGIndSpItemGet>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
    };
    enum eTEXT : int
    {
        TEXT_01 = 0,
        TEXT_02,
        INFO_TEXT,
    };
    static void Open(int itemId);
    static void Clear();
    static void SetEnable(bool flag);

    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }

    void Awake() override;
    void Start() override { SetEnable(false); }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = NONE;
};
