/*
 * Small components that change how a UI object looks or where it sits: a curve-driven blink,
 * offsets and scales for language, platform or line count, a drag scroller, and a mesh effect that
 * dims leading zeros. The two layout adjusters remember the transform they started with and
 * compute from that base, so they can run repeatedly without drifting. The scroller only updates
 * its Position from the drag events; its owner has to call UpdateDelta and apply the result.
 */
#include "hud/CPanuComponents.h"

#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

float CPanuCurve::Evaluate(float t) const
{
    if (m_Keys.empty())
        return 0.0f;
    if (t <= m_Keys.front().first)
        return m_Keys.front().second;
    for (size_t i = 1; i < m_Keys.size(); ++i)
        if (t <= m_Keys[i].first)
        {
            const auto& [t0, v0] = m_Keys[i - 1];
            const auto& [t1, v1] = m_Keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    return m_Keys.back().second;
}

// ---- Blink ----

void CPanuImageBlink::Awake()
{
    // With neither an image nor a text there is nothing to colour, so Update is switched off.
    if (!GetComponent<engine::Image>() && !GetComponent<engine::Text>())
        SetEnabled(false);
}

void CPanuImageBlink::SetColor(const glm::vec4& c)
{
    if (engine::Image* img = GetComponent<engine::Image>())
        img->m_Color = c;
    else if (engine::Text* text = GetComponent<engine::Text>())
        text->SetColor(c);
}

void CPanuImageBlink::Update()
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        // Starting from the game clock instead of 0 lets blinks of equal length run in step even
        // when they began at different times.
        m_Time = engine::Time::GetTime();
        // The length is read once; keys changed after the first Update do not alter it.
        m_Length = m_Curve.Length();
    }
    // a curve over no time has nowhere to go
    if (!(m_Length > 0.0f))
    {
        SetColor(m_StartColor);
        return;
    }
    m_Time += engine::Time::DeltaTime();
    if (m_Time > m_Length)
    {
        // L taken off until t <= L: a whole number of lengths leaves L, not 0
        m_Time = std::fmod(m_Time, m_Length);
        if (m_Time == 0.0f)
            m_Time = m_Length;
    }
    // The curve may go outside 0 to 1; the clamp keeps the colour between the two ends.
    SetColor(glm::mix(m_StartColor, m_EndColor, std::clamp(m_Curve.Evaluate(m_Time), 0.0f, 1.0f)));
}

// ---- Language layout ----

void CPanuLanguageAutoAdjust::TakeBase()
{
    // The base must be taken once only: a second reading would take an adjusted transform as the
    // base.
    if (m_bBase)
        return;
    m_bBase = true;
    m_BasePos = GetTransform()->GetLocalPosition();
    m_BaseScale = GetTransform()->GetLocalScale();
}

void CPanuLanguageAutoAdjust::Start()
{
    TakeBase();
    // With a text on the object only the base is taken here; the layout then needs its own call to
    // AutoAdjust.
    if (!GetComponent<engine::Text>())
        AutoAdjust();
}

void CPanuLanguageAutoAdjust::AutoAdjust()
{
    TakeBase();
    engine::Transform* t = GetTransform();
    const engine::Text* text = GetComponent<engine::Text>();
    // A line break in the text overrides the language settings altogether, unless m_Scale is 0,
    // which turns this case off.
    if (m_Scale != 0.0f && text && lib::libdef::CalcEnterNum(text->GetText()) > 0)
    {
        t->SetLocalPosition(m_BasePos + glm::vec3(m_OffsetX, m_OffsetY, 0.0f));
        t->SetLocalScale(m_BaseScale * m_Scale);
        return;
    }
    glm::vec2 ofs(0.0f);
    float f = 1.0f;
    switch (CGameManager::ConfigData().GetLanguage())
    {
    case CConfigData::JP: ofs = {m_JapneOfsX, m_JapneOfsY}, f = m_Japne; break;
    case CConfigData::US: ofs = {m_EnglishOfsX, m_EnglishOfsY}, f = m_English; break;
    case CConfigData::FRENCH: ofs = {m_FrenchOfsX, m_FrenchOfsY}, f = m_French; break;
    case CConfigData::GERMAN: ofs = {m_GermanOfsX, m_GermanOfsY}, f = m_German; break;
    case CConfigData::SPANISH: ofs = {m_SpanishOfsX, m_SpanishOfsY}, f = m_Spanish; break;
    default: break;
    }
    // A scale type other than the three below keeps the base scale, but the language's offset
    // still applies.
    glm::vec3 scale(1.0f);
    if (m_ScaleType == XY)
        scale = {f, f, 1.0f};
    else if (m_ScaleType == X)
        scale = {f, 1.0f, 1.0f};
    else if (m_ScaleType == Y)
        scale = {1.0f, f, 1.0f};
    t->SetLocalPosition(m_BasePos + glm::vec3(ofs, 0.0f));
    t->SetLocalScale(m_BaseScale * scale);
}

// ---- Platform offset ----

void CPanuPlatformOffset::Start()
{
    // The offset and scale are for play without pad control. They are added to the current
    // transform, not to a stored base, so running this twice would apply them twice.
    if (CGameManager::IsEnablePadControl())
        return;
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(t->GetLocalPosition() + m_SmOffset);
    t->SetLocalScale(t->GetLocalScale() * m_SmScale);
}

// ---- Scroller ----

void CPanuScroller::Clamp()
{
    // An upper bound below the lower one is raised to it, because std::clamp needs ordered bounds:
    // Min 10 and Max 0 pin the position to 10.
    Position.x = std::clamp(Position.x, Min.x, std::max(Min.x, Max.x));
    Position.y = std::clamp(Position.y, Min.y, std::max(Min.y, Max.y));
}

// One step of movement, meant to be called once a frame: apply the speed, enforce the bounds, then
// slow down.
void CPanuScroller::UpdateDelta()
{
    if (blocksRaycasts)
        Position += m_Power;
    if (Mode == ElasticMode::Spring)
    {
        // held, the content may be dragged past its bounds
        if (engine::Input::TouchCount() == 0)
        {
            m_TargetPos = Position;
            m_TargetPos.x = std::clamp(m_TargetPos.x, Min.x, std::max(Min.x, Max.x));
            m_TargetPos.y = std::clamp(m_TargetPos.y, Min.y, std::max(Min.y, Max.y));
            const glm::vec3 d = m_TargetPos - Position;
            const float m = glm::length(d);
            // The step has length m to the power 1 - SpringPower: with 0.5, content 16 past its
            // bound moves back 4. Within 0.1 it snaps, which ends the approach.
            if (m > 0.1f)
                Position += d * std::pow(m, -SpringPower);
            else
                Position = m_TargetPos;
        }
    }
    else
        Clamp();
    if (m_IsScroll)
    {
        // After release the speed fades by a factor: at 0.9, a speed of 10 moves 10, 9, 8.1 and so
        // on until it is 0.01 or less. A factor of 1 or more would never stop.
        m_Power *= ElasticPower;
        if (glm::length(m_Power) <= 0.01f)
        {
            m_Power = glm::vec3(0.0f);
            m_IsScroll = false;
        }
    }
    else
        m_Power = glm::vec3(0.0f);
}

void CPanuScroller::OnBeginDrag(const engine::PointerEventData&)
{
    // A new touch ends the glide; the speed left over is cleared by the next UpdateDelta.
    m_IsScroll = false;
}

void CPanuScroller::OnDrag(const engine::PointerEventData& data)
{
    m_Power = glm::vec3(data.m_Delta, 0.0f);
}

void CPanuScroller::OnEndDrag(const engine::PointerEventData& data)
{
    m_Power += glm::vec3(data.m_Delta, 0.0f);
    m_IsScroll = true;
}

// ---- Multi-line adjust ----

void CTextEffectMultiLineAutoAdjust::TakeBase()
{
    if (m_bBase)
        return;
    m_bBase = true;
    m_BasePos = GetTransform()->GetLocalPosition();
    m_BaseScale = GetTransform()->GetLocalScale();
}

void CTextEffectMultiLineAutoAdjust::Start()
{
    TakeBase();
}

// Uses the mesh rebuild as the sign that the text may have changed and leaves the vertices alone.
// It may come before Start, so it takes the base itself.
void CTextEffectMultiLineAutoAdjust::ModifyMesh(const engine::Text& text, std::vector<engine::UIVertex>&)
{
    TakeBase();
    engine::Transform* t = GetTransform();
    if (lib::libdef::CalcEnterNum(text.GetText()) > 0)
    {
        t->SetLocalPosition(m_BasePos + glm::vec3(m_OffsetX + m_AddX, m_OffsetY, 0.0f));
        t->SetLocalScale(m_BaseScale * m_Scale);
    }
    else
    {
        // m_AddX applies in both cases; the other offsets and the scale are for text with line
        // breaks.
        t->SetLocalPosition(m_BasePos + glm::vec3(m_AddX, 0.0f, 0.0f));
        t->SetLocalScale(m_BaseScale);
    }
}

// ---- Leading zeros ----

void CTextEffectZeroPadding::text_modify(const std::u16string& text, std::vector<engine::UIVertex>& vertices,
                                         size_t start, size_t end)
{
    bool other = false;
    for (size_t c = 0; c < text.size() && start + c * 6 + 6 <= end; ++c)
    {
        if (text[c] != u'0')
            other = true;
        // The last character is never dimmed: "007" dims two zeros, "000" also two, and "100"
        // none.
        if (other || c + 1 == text.size())
            break;
        for (size_t v = start + c * 6; v < start + c * 6 + 6; ++v)
        {
            // alpha as a byte, halved and truncated (255 gives 127)
            const int a = static_cast<int>(std::lround(std::clamp(vertices[v].color.a, 0.0f, 1.0f) * 255.0f));
            vertices[v].color.a = static_cast<float>(a / 2) / 255.0f;
        }
    }
}

void CTextEffectZeroPadding::ModifyMesh(const engine::Text& text, std::vector<engine::UIVertex>& vertices)
{
    // UTF-16 units are matched to quads of six vertices each.
    const std::u16string s = engine::Utf8ToUtf16(text.GetText());
    const size_t quads = vertices.size() / 6;
    const bool doubled = m_bShadow && s.size() < quads;
    // one quad a character (twice with a shadow), or the zeros cannot be told from the rest
    if (quads != (doubled ? s.size() * 2 : s.size()))
    {
        if (!m_bLogged)
            engine::Log::Warning("CTextEffectZeroPadding: the glyphs of \"" + text.GetText() +
                                 "\" do not follow its characters; its zeros are left as they are");
        m_bLogged = true;
        return;
    }
    if (doubled)
    {
        // The mesh holds the text twice, so both halves get the same treatment: "042" with a
        // shadow has 36 vertices, handled as 0 to 18 and 18 to 36.
        text_modify(s, vertices, 0, quads / 2 * 6);
        text_modify(s, vertices, quads / 2 * 6, quads * 6);
    }
    else
        text_modify(s, vertices, 0, vertices.size());
}
