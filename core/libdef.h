#pragma once

#include "core/CMemoryStream.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string_view>

namespace engine
{
class Material;
class Transform;
} // namespace engine

namespace lib
{

// Static helpers every subsystem uses: the tick clock, flag words, closeness tests, the name hash,
// interpolation curves and angle maths. Apart from the two one-frame flags nothing here holds state,
// so the worker threads may call everything except the time counts.
class libdef
{
public:
    using CMemoryStream = lib::CMemoryStream;

    // Single precision on purpose: a 1/60 s frame counts 1.000004 ticks.
    static constexpr float TICK_DIVISOR = 0.0166666f;

    // While set, both time counts are exactly 1 (the frame after a screen capture).
    static bool ms_bNextGetDeltaTimeCountNormal;
    // Set by the capture hook; moved into the flag above once per frame by the scene manager.
    static bool ms_bNextGetDeltaTimeCountNormalPrev;

    static float GetDeltaTimeCount();
    static float GetUnscaledTimeCount();

    static uint32_t orFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data |= flag); }
    static uint32_t andFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data &= flag); }
    static uint32_t xorFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data ^= flag); }
    static uint32_t clrFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data &= ~flag); }
    static uint32_t tstFLG(int32_t data, int32_t flag) { return static_cast<uint32_t>(data & flag); }

    static bool IsDelta(float data, float check);
    static bool IsDelta2(float data, float check);
    static bool IsDelta3(float data, float check);

    // Sum of the UTF-16 code units of the text; 0 for an empty one.
    static int32_t MakeHash(std::string_view str);
    static int32_t MakeHash(std::u16string_view str);

    static glm::vec3 InterAcc(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime);
    static glm::vec3 InterBrk(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime);
    static int InterBrk(int start, int end, float nowTime, float endTime);
    static glm::vec3 BSPLINE(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2, float t);

    static int MOD(int data, int max);

    static float CalcFallTimeFromLength(float length, float spd, float acc);
    static float CalcFallTimeFromLength(float length, float spd, float acc, float clamp);
    // A fall that can never cover its length stops counting here instead of spinning forever.
    static constexpr int FALLTIME_LIMIT = 1000000;

    static float GapAngle(float ang0, float ang1);
    static void LookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up, glm::mat4& mtx);
    static float Matrix2AngleZ(const glm::mat4& mtx);
    static glm::quat Normal2Quaternion(const glm::vec3& normal, const glm::vec3& upVector);

    // Text lines, counted in UTF-16 code units (one glyph each); code unit 10 ends a line, lines
    // count from 0. An empty text answers 0 everywhere. The UTF-8 forms convert first.
    static int CalcEnterNum(std::u16string_view text);
    static int CalcEnterNum(std::string_view text);
    // Code units on line lineNo; a line that does not exist answers the count of the last line.
    static int CalcStringEnter(std::u16string_view text, int lineNo);
    static int CalcStringEnter(std::string_view text, int lineNo);
    // What text measuring asks of the fonts. The font code (anim/) sets it at start; unset, the fonts
    // lack every glyph.
    struct sTextFont
    {
        // The advance of the glyph with that code, or false when the font lacks it.
        bool (*m_Advance)(int fontId, char16_t code, float& advance) = nullptr;
        // The same for a glyph index a text node built (-1: missing).
        bool (*m_AdvanceAt)(int fontId, int idx, float& advance) = nullptr;
        // The pair's adjustment; 0 without one.
        float (*m_Kerning)(int fontId, char16_t first, char16_t second) = nullptr;
    };
    static sTextFont ms_TextFont;

    // Width of line lineNo in font fontId. flag holds the text node's option bits: with KERNING
    // (4) glyphs advance by their own width and pair kerning, else by a fixed 24. kerning is added
    // after every glyph. Glyphs the font lacks are skipped; a missing line measures 0.
    static float CalcStringEnterWidth(int fontId, std::u16string_view text, int lineNo, int flag, float kerning);
    static float CalcStringEnterWidth(int fontId, std::string_view text, int lineNo, int flag, float kerning);
    // The same with the glyph indices and pair terms a text node built, one per code unit of the
    // whole text.
    static float CalcStringEnterWidthFromIndexList(int fontId, std::u16string_view text,
                                                   std::span<const int32_t> indexList,
                                                   std::span<const float> kerningList, int lineNo, int flag,
                                                   float kerning);
    static float CalcStringEnterWidthFromIndexList(int fontId, std::string_view text,
                                                   std::span<const int32_t> indexList,
                                                   std::span<const float> kerningList, int lineNo, int flag,
                                                   float kerning);

    // The first descendant of ts named name, depth-first in child order; ts itself is not tested.
    static engine::Transform* FindChildAll(std::string_view name, engine::Transform* ts);
    // Moves a material into the band that starts at queue, keeping its offset from 3003 (queues
    // below 3900) or from 3900.
    static void SetMaterialRenderQueue(engine::Material* mat, int queue);
    // SetMaterialRenderQueue on every per-object material of the renderers of ts and its descendants.
    static void SetRenderQueueAll(engine::Transform* ts, int queue);
};

} // namespace lib
