/*
 * Keeps the caption and its shown flag in statics and mirrors them into the panel when there is
 * one. SetCaption and ClearCaption change the statics first and then call Show, which takes the
 * text from there.
 */
#include "hud/CGIndCaption.h"

#include "core/KorvoUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"

void CGIndCaption::Awake()
{
    ms_Instance = this;
    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(GetGameObject(), texts, {"caption"});
    m_Text = texts[0];
    Show(false);
}

void CGIndCaption::Show(bool shown)
{
    // Written on hiding too, so the text matches ms_Caption after either call.
    if (engine::Text* t = m_Text.Get())
    {
        t->SetText(ms_Caption);
        t->SetEnabled(shown);
    }
    SetEnabled(shown);
}

void CGIndCaption::SetCaption(const std::string& caption)
{
    ms_Caption = caption;
    ms_bShow = true;
    engine::Log::Info("caption: " + caption);
    CHudTrace::Line("caption " + caption);
    if (CGIndCaption* c = GetInstance())
        c->Show(true);
}

void CGIndCaption::ClearCaption()
{
    // the text stays for the next caption to replace
    ms_bShow = false;
    if (CGIndCaption* c = GetInstance())
        c->Show(false);
}
