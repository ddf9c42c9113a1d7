/*
 * Works out where one-shot effects want the game camera and fades the values of its image effects.
 * SetPGCameraType ends the running effect and starts the next; CalcPGCameraGoal then turns the
 * type, its parameters and the elapsed time into a goal position, and ends the effect itself when
 * what it depends on is gone. Each animation object stores the image effect's values in m_Base
 * when built, begins a change in SetAnim or DefaultAnim, and writes the values in Update. The end
 * of a change may also set the effect's switch.
 */
#include "stage/CCamera.h"

#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/render/VignettingEffect.h"
#include "stage/CCameraTarget.h"
#include "stage/CRadialBlur.h"

#include <algorithm>

// The one-shot camera effects and the post-effect animations and switches.

namespace
{
// Accepts null, so callers can pass on the result of GetEffect without testing it.
void SetEffectEnabled(engine::ImageEffect* e, bool bEnable)
{
    if (e)
        e->SetEnabled(bEnable);
}

// k isn't clamped: 0 gives a, 1 gives b. The parameter structures call it as ::Lerp because their
// own static Lerp hides this name.
float Lerp(float a, float b, float k)
{
    return a + k * (b - a);
}
} // namespace

void CCamera::SetPGCameraType(ePGCAMTYPE type, float time)
{
    // Has to come first: it reads the old type to wind down what that effect started, then sets
    // the type to NONE, which would wipe out a new type stored earlier.
    ClearPGCamera();
    m_PGCameraType = type;
    m_PGCameraCounter = time;
    m_PGCameraTime = 0.0f;
    orFLG(m_Flag, WARP);
}

// The meaning depends on the type. LOOCKNODE takes param0 as the node to look up. SNIPE takes
// param1 as the action id it lasts for and param0 as a first-call mark, which must be 0 at the
// start. Neither SetPGCameraType nor ClearPGCamera resets them, so old values carry over to the
// next effect.
void CCamera::SetPGCameraParam(int param0, uint32_t param1)
{
    m_PGCameraParam0 = param0;
    m_PGCameraParam1 = param1;
}

void CCamera::SetPGCameraParamVec(const glm::vec3& vec)
{
    m_PGCameraParamVec = vec;
}

void CCamera::ClearPGCamera()
{
    // Must run before the type is reset below. The vignetting is left alone while the followed
    // character reports CamIsBlind, and also when there is no such character.
    if (m_PGCameraType == SNIPE && m_VignettingAnim)
        if (CCameraTarget* ch = GetFollowChara(); ch && !ch->CamIsBlind())
            m_VignettingAnim->DefaultAnim(1.0f);
    // Fades the blur size to 0 while the blur area keeps its current value; the animation's Update
    // switches the effect off when the fade ends.
    if (m_TiltShiftHdrAnim && m_TiltShiftHdrAnim->IsEnable())
    {
        const CTiltShiftHdrAnim::sParam now = m_TiltShiftHdrAnim->GetNowParam();
        m_TiltShiftHdrAnim->SetAnim(CTiltShiftHdrAnim::NORMAL, now, {now.m_BlurArea, 0.0f}, 16.0f);
    }
    m_PGCameraType = NONE;
    m_PGCameraCounter = 0.0f;
    m_PGCameraTime = 0.0f;
}

glm::vec3 CCamera::CalcZommPos(const glm::vec3& tmpZoom) const
{
    // Only x is scaled, and the clamp holds the final value after 600. At a time of 150, t is
    // 0.25: SLOWZOOMOUT keeps a quarter of x, SLOWZOOM three quarters.
    const float t = std::clamp(m_PGCameraTime / 600.0f, 0.0f, 1.0f);
    glm::vec3 v = tmpZoom;
    if (m_PGCameraType == SLOWZOOMOUT)
        v.x *= t;
    else if (m_PGCameraType == SLOWZOOM)
        v.x *= 1.0f - t;
    return v;
}

glm::vec3 CCamera::CalcPGCameraGoal(CCameraTarget* ch, float& rate)
{
    const float t = std::clamp(m_PGCameraTime / 600.0f, 0.0f, 1.0f);
    const glm::vec3 feet = ch->CamFootPos();
    // A fixed offset along the world axes that doesn't turn with the character; the three zoom
    // types share it.
    const glm::vec3 close = feet + glm::vec3(0.0f, 1.6f, -20.0f);
    glm::vec3 node;
    switch (m_PGCameraType)
    {
    case CRT: return feet + ch->CamVectorFromRollZ(m_FieldCrtCameraOffset);
    case DESTROYATK:
        if (ch->CamBodyNodePos("hip", node))
            return node + ch->CamVectorFromRollZ(glm::vec3(0.0f, 0.3f, -26.0f)) * 0.85f;
        engine::Log::Warning("CCamera: DESTROYATK without a \"hip\" node; the effect ends");
        // Setting the type to NONE means later calls take the normal path and don't log again.
        // This call still has to return a goal, hence the normal camera.
        ClearPGCamera();
        return CalcNormalCamera(ch, rate, true);
    case LOOCKNODE:
        if (ch->CamBodyNodePos(m_PGCameraParam0, node))
            return node + m_PGCameraParamVec;
        engine::Log::Warning("CCamera: LOOCKNODE without node " + std::to_string(m_PGCameraParam0) +
                             "; the effect ends");
        ClearPGCamera();
        return CalcNormalCamera(ch, rate, true);
    case SLOWZOOM:
    {
        const glm::vec3 n = CalcNormalCamera(ch, rate, true);
        // The normal goal is computed anew on each call, so the path follows a moving character.
        // At a time of 300 the goal is halfway; from 600 on it stays at close.
        return n + (close - n) * t;
    }
    case SLOWZOOMOUT:
    {
        const glm::vec3 n = CalcNormalCamera(ch, rate, true);
        return n + (close - n) * (1.0f - t);
    }
    case ZOOMIN:
        CalcNormalCamera(ch, rate, true); // its smoothed offsets keep moving
        return close;
    case SNIPE:
    {
        CCameraTarget* target = nullptr;
        // Lasts only while the character is still in the action stored at the start; any other
        // action id ends the effect. Param0 makes sure that rate is forced to 1 just once, on the
        // first matching call. Without an attack target the goal falls back to the character
        // itself.
        if (m_PGCameraParam1 == ch->CamActionId())
        {
            target = ch->CamAttackRangeTarget();
            if (m_PGCameraParam0 == 0)
            {
                m_PGCameraParam0 = 1;
                rate = 1.0f;
            }
        }
        else
        {
            ClearPGCamera();
            rate = 1.0f;
        }
        return target ? CalcNormalCamera(target, rate, false) : CalcNormalCamera(ch, rate, true);
    }
    case NONE: break;
    }
    return CalcNormalCamera(ch, rate, true);
}

// Neither value switches an effect on. True turns off tilt shift, mono filter and blur; false
// turns off bloom, vignetting and colour curves as well.
void CCamera::EnablePostEffect(bool enable)
{
    SetEffectEnabled(GetEffect<engine::TiltShiftEffect>(), false);
    EnableMonoPostFilter(false, glm::vec4(1.0f));
    SetEffectEnabled(GetEffect<engine::BlurEffect>(), false);
    if (!enable)
    {
        SetEffectEnabled(GetEffect<engine::BloomEffect>(), false);
        SetEffectEnabled(GetEffect<engine::VignettingEffect>(), false);
        SetEffectEnabled(GetEffect<engine::ColorCurvesEffect>(), false);
    }
}

void CCamera::EnableBaseMenuPostEffect(bool enable, const glm::vec4& col)
{
    EnableMonoPostFilter(enable, col);
    EnableBlurePostEffect(enable);
}

void CCamera::EnableMonoPostFilter(bool enable, const glm::vec4& color)
{
    if (CMonoFilter* mono = GetComponent<CMonoFilter>())
    {
        mono->SetEnabled(enable);
        // Written when disabling too, so the colour passed with false replaces the previous one.
        mono->m_Color = color;
    }
}

void CCamera::EnableBlurePostEffect(bool enable)
{
    SetEffectEnabled(GetEffect<engine::BlurEffect>(), enable);
}

void CCamera::EnableTitlePostEffect()
{
    EnableBlurePostEffect(true);
}

// --- vignetting animation ---

CCamera::sVignettingParam CCamera::sVignettingParam::Lerp(const sVignettingParam& a, const sVignettingParam& b, float k)
{
    return {::Lerp(a.m_Vignetting, b.m_Vignetting, k), ::Lerp(a.m_BlurredCorners, b.m_BlurredCorners, k),
            ::Lerp(a.m_BlureDistance, b.m_BlureDistance, k),
            ::Lerp(a.m_ChromaticAberration, b.m_ChromaticAberration, k)};
}

CCamera::sTiltShiftParam CCamera::sTiltShiftParam::Lerp(const sTiltShiftParam& a, const sTiltShiftParam& b, float k)
{
    return {::Lerp(a.m_BlurArea, b.m_BlurArea, k), ::Lerp(a.m_MaxBlurSize, b.m_MaxBlurSize, k)};
}

CCamera::CVignettingAnim::CVignettingAnim(CCamera* camera, int flag) : m_Camera(camera), m_Flag(flag)
{
    m_Base = GetNowParam();
}

CCamera::CVignettingAnim::sParam CCamera::CVignettingAnim::GetNowParam() const
{
    sParam p;
    if (const engine::VignettingEffect* v = m_Camera->GetEffect<engine::VignettingEffect>())
    {
        p.m_Vignetting = v->GetFloat("intensity");
        p.m_BlurredCorners = v->GetFloat("blurredCorners");
        p.m_BlureDistance = v->GetFloat("blurDistance");
        p.m_ChromaticAberration = v->GetFloat("chromaticAberration");
    }
    return p;
}

// Writes only the values chosen by m_Flag, although GetNowParam reads all four. Animations with
// different flags can thus work on the same effect without overwriting each other's values.
void CCamera::CVignettingAnim::Write(const sParam& p) const
{
    engine::VignettingEffect* v = m_Camera->GetEffect<engine::VignettingEffect>();
    if (!v)
        return;
    if (m_Flag & VIGNETTING)
        v->SetFloat("intensity", p.m_Vignetting);
    if (m_Flag & BLURREDCORNERS)
        v->SetFloat("blurredCorners", p.m_BlurredCorners);
    if (m_Flag & BLUREDISTANCE)
        v->SetFloat("blurDistance", p.m_BlureDistance);
    if (m_Flag & CHROMATICABERRATION)
        v->SetFloat("chromaticAberration", p.m_ChromaticAberration);
}

void CCamera::CVignettingAnim::SetAnim(eTYPE type, const sParam& start, const sParam& end, float time)
{
    Begin(type, start, end, time);
    SetEffectEnabled(m_Camera->GetEffect<engine::VignettingEffect>(), true);
    // Tells Update to leave the effect on when this change ends, so the end values stay visible.
    m_bDefault = false;
}

void CCamera::CVignettingAnim::DefaultAnim(float time)
{
    Begin(NORMAL, GetNowParam(), m_Base, time);
    SetEffectEnabled(m_Camera->GetEffect<engine::VignettingEffect>(), true);
    m_bDefault = true;
}

void CCamera::CVignettingAnim::Update()
{
    sParam now;
    bool bEnded = false;
    if (!Advance(lib::libdef::GetDeltaTimeCount(), now, bEnded))
        return;
    // Only a return to the base values gives the switch back to m_bVignetting; until then the
    // effect was forced on so that the fade could be seen.
    if (bEnded && m_bDefault)
        SetEffectEnabled(m_Camera->GetEffect<engine::VignettingEffect>(), m_Camera->m_bVignetting);
    Write(now);
}

void CCamera::CVignettingAnim::Clear()
{
    Write(m_Base);
    SetEffectEnabled(m_Camera->GetEffect<engine::VignettingEffect>(), m_Camera->m_bVignetting);
    m_Type = NONE;
}

// --- tilt-shift animation ---

CCamera::CTiltShiftHdrAnim::CTiltShiftHdrAnim(CCamera* camera) : m_Camera(camera)
{
    m_Base = GetNowParam();
}

CCamera::CTiltShiftHdrAnim::sParam CCamera::CTiltShiftHdrAnim::GetNowParam() const
{
    sParam p;
    if (const engine::TiltShiftEffect* e = m_Camera->GetEffect<engine::TiltShiftEffect>())
    {
        p.m_BlurArea = e->GetFloat("blurArea");
        p.m_MaxBlurSize = e->GetFloat("maxBlurSize");
    }
    return p;
}

bool CCamera::CTiltShiftHdrAnim::IsEnable() const
{
    const engine::TiltShiftEffect* e = m_Camera->GetEffect<engine::TiltShiftEffect>();
    return e && e->IsEnabled();
}

void CCamera::CTiltShiftHdrAnim::Write(const sParam& p) const
{
    if (engine::TiltShiftEffect* e = m_Camera->GetEffect<engine::TiltShiftEffect>())
    {
        e->SetFloat("blurArea", p.m_BlurArea);
        e->SetFloat("maxBlurSize", p.m_MaxBlurSize);
    }
}

void CCamera::CTiltShiftHdrAnim::SetEnabled(bool bEnable) const
{
    SetEffectEnabled(m_Camera->GetEffect<engine::TiltShiftEffect>(), bEnable);
}

void CCamera::CTiltShiftHdrAnim::Enable()
{
    // Base values go in before the switch, so the effect doesn't come on with what the last fade
    // left behind.
    Write(m_Base);
    SetEnabled(true);
}

void CCamera::CTiltShiftHdrAnim::SetAnim(eTYPE type, const sParam& start, const sParam& end, float time)
{
    Begin(type, start, end, time);
    SetEnabled(true);
}

void CCamera::CTiltShiftHdrAnim::DefaultAnim(float time)
{
    SetAnim(NORMAL, GetNowParam(), m_Base, time);
}

void CCamera::CTiltShiftHdrAnim::Update()
{
    sParam now;
    bool bEnded = false;
    if (!Advance(lib::libdef::GetDeltaTimeCount(), now, bEnded))
        return;
    Write(now);
    // Any finished change switches the effect off, whatever its end values were. To keep the blur
    // on, Enable is the way, as it starts no timed change.
    if (bEnded)
        SetEnabled(false);
}

void CCamera::CTiltShiftHdrAnim::Clear()
{
    Write(m_Base);
    SetEnabled(false);
}
