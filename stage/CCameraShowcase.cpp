/*
 * Sets up the camera with a background colour and an edge effect that fades in, then optionally
 * plays one clip. Start does the one-off setup; Update counts ticks and moves from waiting to
 * playing to done through m_bClipStarted and m_bClipDone. FromSceneFields fills the settings from
 * JSON and returns null when the fields fail their check.
 */
#include "stage/CCameraShowcase.h"

#include "core/libdef.h"
#include "stage/CCameraHelper.h"
#include "stage/CSceneFields.h"

void CCameraShowcase::Start()
{
    CCameraHelper::Reset();
    CCameraHelper::SetBackGroundColor(m_BackgroundColor);
    CCameraHelper::VignettingParam to = CCameraHelper::VignettingGetNowParam();
    to.m_Vignetting = m_Vignetting;
    to.m_BlurredCorners = m_BlurredCorners;
    to.m_ChromaticAberration = m_ChromaticAberration;
    // Copying first keeps the remaining parameters equal at both ends, so the three strengths
    // alone change during the fade.
    CCameraHelper::VignettingParam from = to;
    from.m_Vignetting = from.m_BlurredCorners = from.m_ChromaticAberration = 0.0f;
    CCameraHelper::VignettingSetAnim(CCamera::CVignettingAnim::NORMAL, from, to, m_FadeTime);
    CCameraHelper::ChromaticAberrationSetAnim(CCamera::CVignettingAnim::NORMAL, from, to, m_FadeTime);
}

void CCameraShowcase::Update()
{
    if (m_Clip.empty() || m_bClipDone)
        return;
    m_Time += lib::libdef::GetDeltaTimeCount();
    // With a delay of 0 the clip starts on the first Update. Its end is tested from the following
    // Update on, not in the call that started it.
    if (!m_bClipStarted && m_Time >= m_ClipDelay)
    {
        m_bClipStarted = true;
        CCameraHelper::PlayAnim(m_Clip);
    }
    else if (m_bClipStarted && CCameraHelper::IsAnimEnd())
    {
        m_bClipDone = true;
        CCameraHelper::SetState(CCamera::eSTATE::FIELD);
        CCameraHelper::orFLG(CCamera::WARP);
    }
}

std::unique_ptr<engine::Component> CCameraShowcase::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CCameraShowcase>();
    CSceneFields f(fields, "CCameraShowcase");
    f.Vec4("m_BackgroundColor", c->m_BackgroundColor)
        .Float("m_Vignetting", c->m_Vignetting)
        .Float("m_BlurredCorners", c->m_BlurredCorners)
        .Float("m_ChromaticAberration", c->m_ChromaticAberration)
        .Float("m_FadeTime", c->m_FadeTime)
        .String("m_Clip", c->m_Clip)
        .Float("m_ClipDelay", c->m_ClipDelay);
    if (!f.Ok(error))
        return nullptr;
    return c;
}
