#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine
{
class Text;
}

// The caption line under event dialogue and radio voices; it stays until cleared. The text is
// kept (and logged) even without the panel, so scripts and tests can read it.
class CGIndCaption : public lib::Singleton<CGIndCaption>
{
public:
    static void SetCaption(const std::string& caption);
    static void ClearCaption();
    static void SetOffsetY() {}
    static void ClearOffsetY() {}
    static const std::string& GetCaption() { return ms_Caption; }
    static bool IsShow() { return ms_bShow; }

    void Awake() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Show(bool shown);

    engine::WeakRef<engine::Text> m_Text;
    static inline std::string ms_Caption;
    static inline bool ms_bShow = false;
};
