#pragma once

#include <string>

// The caption line of events and radio voices. First version: it keeps the text as plain text (and
// logs it); its panel comes with the HUD.
class CGIndCaption
{
public:
    static void SetCaption(const std::string& caption);
    static void ClearCaption();
    static const std::string& GetCaption() { return ms_Caption; }
    static bool IsShow() { return ms_bShow; }

private:
    static inline std::string ms_Caption;
    static inline bool ms_bShow = false;
};
