#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

// Small components UI layouts put on their objects, each doing one job without code in the screen
// that owns the layout.

// A keyframed float over time in seconds: linear between keys, held outside them. Its length is
// the time of its last key.
struct CPanuCurve
{
    std::vector<std::pair<float, float>> m_Keys; // (time, value), by time
    float Evaluate(float t) const;
    float Length() const { return m_Keys.empty() ? 0.0f : m_Keys.back().first; }
};

// Pulses the colour of the image or text on its object from m_StartColor (curve 0) to m_EndColor
// (curve 1) along m_Curve, looped. Every blinker runs on the scaled time since start, so blinkers
// made at different moments are in phase; under time scale 0 the colour holds. A curve that spans
// no time holds the start colour.
class CPanuImageBlink : public engine::Cloneable<CPanuImageBlink>
{
public:
    glm::vec4 m_StartColor{1.0f};
    glm::vec4 m_EndColor{1.0f};
    CPanuCurve m_Curve;

    float GetClock() const { return m_Time; }
    void Awake() override;
    void Update() override;

private:
    void SetColor(const glm::vec4& c);
    bool m_bStarted = false;
    float m_Time = 0.0f;
    float m_Length = 0.0f;
};

// Moves and scales its element by the configured language (factor and offset per language), or by
// a fixed amount when its text runs over several lines. Runs at every rebuild of the text's mesh;
// an element without a text is adjusted once.
class CPanuLanguageAutoAdjust : public engine::Cloneable<CPanuLanguageAutoAdjust>, public engine::TextMeshModifier
{
public:
    enum eSCALETYPE : int
    {
        XY = 0,
        X = 1,
        Y = 2,
    };
    float m_Japne = 1.0f, m_English = 1.0f, m_French = 1.0f, m_German = 1.0f, m_Spanish = 1.0f;
    int m_ScaleType = XY;
    float m_JapneOfsX = 0.0f, m_EnglishOfsX = 0.0f, m_FrenchOfsX = 0.0f, m_GermanOfsX = 0.0f, m_SpanishOfsX = 0.0f;
    float m_JapneOfsY = 0.0f, m_EnglishOfsY = 0.0f, m_FrenchOfsY = 0.0f, m_GermanOfsY = 0.0f, m_SpanishOfsY = 0.0f;
    // 0 switches the multi-line rule off
    float m_Scale = 0.65f;
    float m_OffsetX = -12.6f;
    float m_OffsetY = -3.9f;

    void AutoAdjust();
    void ModifyMesh(const engine::Text&, std::vector<engine::UIVertex>&) override { AutoAdjust(); }
    void Start() override;

private:
    void TakeBase();
    bool m_bBase = false;
    glm::vec3 m_BasePos{0.0f};
    glm::vec3 m_BaseScale{1.0f};
};

// Shifts and scales its element once when it starts, on touch screens (when pad control is off).
class CPanuPlatformOffset : public engine::Cloneable<CPanuPlatformOffset>
{
public:
    glm::vec3 m_SmOffset{0.0f};
    float m_SmScale = 1.0f;
    void Start() override;
};

// Turns drags on its object into a scroll position with inertia, and either a hard clamp or a
// spring back into [Min, Max] once let go. The owner sets Position, calls UpdateDelta once a frame
// and reads Position back.
class CPanuScroller : public engine::Cloneable<CPanuScroller>, public engine::PointerHandler
{
public:
    enum class ElasticMode : int
    {
        Clamp = 0,
        Spring = 1,
    };
    float SpringPower = 0.35f;
    ElasticMode Mode = ElasticMode::Clamp;
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
    float ElasticPower = 0.9f;
    glm::vec3 Position{0.0f};
    bool blocksRaycasts = true;

    void UpdateDelta();
    void Clamp();
    bool IsScroll() const { return m_IsScroll; }
    const glm::vec3& GetPower() const { return m_Power; }

    bool WantsDrag() const override { return true; }
    bool IsPointerTarget() const override { return false; }
    void OnBeginDrag(const engine::PointerEventData&) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    bool m_IsScroll = false;
    glm::vec3 m_Power{0.0f};
    glm::vec3 m_TargetPos{0.0f};
};

// Moves and shrinks its text when it runs over several lines, plus a horizontal shift the owner
// may set (AddX, read at the next rebuild, so set it before changing the text).
class CTextEffectMultiLineAutoAdjust : public engine::Cloneable<CTextEffectMultiLineAutoAdjust>,
                                       public engine::TextMeshModifier
{
public:
    float m_Scale = 0.65f;
    float m_OffsetX = -12.6f;
    float m_OffsetY = -3.9f;
    void SetAddX(float x) { m_AddX = x; }

    void ModifyMesh(const engine::Text& text, std::vector<engine::UIVertex>&) override;
    void Start() override;

private:
    void TakeBase();
    bool m_bBase = false;
    float m_AddX = 0.0f;
    glm::vec3 m_BasePos{0.0f};
    glm::vec3 m_BaseScale{1.0f};
};

// Dims the leading zeros of a number text ("00" of "007", never the last character) to half alpha
// in the text's mesh. With m_bShadow the mesh holds every glyph twice (shadow copy first), and
// both copies are dimmed. A text whose quads do not follow its characters one to one (spaces,
// markup) is left as it is, with one log line.
class CTextEffectZeroPadding : public engine::Cloneable<CTextEffectZeroPadding>, public engine::TextMeshModifier
{
public:
    bool m_bShadow = false;
    void ModifyMesh(const engine::Text& text, std::vector<engine::UIVertex>& vertices) override;
    bool HasLoggedMismatch() const { return m_bLogged; }

private:
    static void text_modify(const std::u16string& text, std::vector<engine::UIVertex>& vertices, size_t start,
                            size_t end);
    bool m_bLogged = false;
};
