#include "hud/CGIndCaption.h"

#include "engine/base/Log.h"

void CGIndCaption::SetCaption(const std::string& caption)
{
    ms_Caption = caption;
    ms_bShow = true;
    engine::Log::Info("caption: " + caption);
}

void CGIndCaption::ClearCaption()
{
    ms_Caption.clear();
    ms_bShow = false;
}
