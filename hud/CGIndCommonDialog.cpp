#include "hud/CGIndCommonDialog.h"

#include "core/CInputManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Time.h"

void CGIndCommonDialog::Open(int flags, const std::string& title, const std::string& message)
{
    ms_bOpen = true;
    ms_Flags = flags;
    ms_Cursor = NO;
    ms_Title = title;
    ms_Message = message;
    ms_OpenFrame = engine::Time::FrameCount();
    engine::Log::Info("dialog: " + title + " / " + message);
}

void CGIndCommonDialog::Close(eRESULT result)
{
    ms_Result = result;
    ms_bOpen = false;
}

void CGIndCommonDialog::Update()
{
    if (!ms_bOpen || engine::Time::FrameCount() == ms_OpenFrame)
        return;
    if ((ms_Flags & YESNO) && CInputManager::IsPadTrigger(ePAD::LEFT))
        ms_Cursor = YES;
    else if ((ms_Flags & YESNO) && CInputManager::IsPadTrigger(ePAD::RIGHT))
        ms_Cursor = NO;
    if (CInputManager::IsPadTrigger(CInputManager::GetOK()))
        Close((ms_Flags & YESNO) && ms_Cursor == YES ? YES : NO);
    else if (CInputManager::IsPadTrigger(CInputManager::GetCANCEL()))
        Close(NO);
}
