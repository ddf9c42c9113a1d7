/*
 * Steps integer cursors from pad input and maps rank letters and status effects to indices, images
 * and colours. The plain cursor functions work on the caller's int and report whether it changed.
 * CListCursor keeps its place as a window offset plus a row within the window, and the selected
 * entry is the sum of both. Init has to set the list and window sizes first; after that Update,
 * run once a frame, takes page presses before single steps and moves a running page scroll on only
 * when neither came.
 */
#include "hud/CGIndHelper.h"

#include "anim/CMotGfx.h"
#include "core/CInputManager.h"
#include "core/libdef.h"
#include "engine/ui/Image.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
void PlayCursorSE(eSoundID se)
{
    if (se != eSoundID::NONE)
        CSoundManager::PlaySE(se, glm::vec3(0.0f), 1.0f, false, false, true);
}
} // namespace

bool CGIndHelper::UpdateCursor(int& cursor, int min, int max, eSoundID se, ePAD minusButton, ePAD plusButton,
                               bool bClip)
{
    // An empty range collapses to the single value min: with min 0 and max -1, max becomes 0. Both
    // directions then wrap cursor 0 onto itself and the function returns false without a sound.
    max = std::max(max, min);
    const int before = cursor;
    if (CInputManager::IsPadRepeat(minusButton))
    {
        // Only a held button is stopped at the end; a fresh press falls through to the wrap below.
        if (bClip && cursor == min && !CInputManager::IsPadTrigger(minusButton))
            return false;
        // Over 0..4, stepping back from 0 gives -1, which is below min, so the cursor lands on 4.
        cursor = cursor - 1 < min ? max : cursor - 1;
    }
    else if (CInputManager::IsPadRepeat(plusButton))
    {
        if (bClip && cursor == max && !CInputManager::IsPadTrigger(plusButton))
            return false;
        cursor = cursor + 1 > max ? min : cursor + 1;
    }
    if (cursor == before)
        return false;
    PlayCursorSE(se);
    return true;
}

bool CGIndHelper::UpdateUpDownCursor(int& cursor, int min, int max, eSoundID se, bool bClip)
{
    return UpdateCursor(cursor, min, max, se, ePAD::UP, ePAD::DOWN, bClip);
}

bool CGIndHelper::UpdateLeftRightCursor(int& cursor, int min, int max, eSoundID se, bool bClip)
{
    return UpdateCursor(cursor, min, max, se, ePAD::LEFT, ePAD::RIGHT, bClip);
}

bool CGIndHelper::UpdateUpDownPageCursor(int& cursor, int min, int max, int onePageCount, eSoundID se)
{
    max = std::max(max, min);
    const int before = cursor;
    // The last jump is cut short at max before the wrap, so the final entry is not skipped: over
    // 0..9 with pages of 4 the cursor goes 0, 4, 8, 9, 0.
    if (CInputManager::IsPadTrigger(ePAD::R_DOWN))
        cursor = cursor >= max ? min : std::min(cursor + onePageCount, max);
    else if (CInputManager::IsPadTrigger(ePAD::R_UP))
        cursor = cursor > min ? std::max(cursor - onePageCount, min) : max;
    if (cursor == before)
        return false;
    PlayCursorSE(se);
    return true;
}

// ---- The list cursor ----

void CGIndHelper::CListCursor::Init(int dispNum, int listMax, eSoundID cursorSE)
{
    m_ListMax = std::max(listMax, 0);
    // the single steps need a list at least as long as the window
    m_DispNum = std::clamp(dispNum, std::min(1, m_ListMax), m_ListMax);
    m_CursorSE = cursorSE;
    m_DispCursor = m_Offset = 0;
    m_bPS = false;
    m_PSStartOffset = m_PSEndOffset = m_PSStartCursor = m_PSEndCursor = 0;
    m_PSTime = 0.0f;
}

// Puts the entry on the top row unless too few entries follow it to fill the window; then the
// window rests on the list's end and the row makes up the difference. With 10 entries and 4 rows,
// cursor 3 gives offset 3 and row 0, while cursor 8 gives row 8 + 4 - 10 = 2 and offset 6. The
// cursor is not range checked, so it must lie within the list.
void CGIndHelper::CListCursor::SetCursor(int cursor)
{
    if (m_ListMax - cursor - 1 < m_DispNum - 1)
        m_DispCursor = cursor + m_DispNum - m_ListMax;
    else
        m_DispCursor = 0;
    m_Offset = cursor - m_DispCursor;
}

// Moves the row first and the window only once the row is at the bottom. It reads no pad and plays
// no sound, and it wraps from the last entry to the first on every call.
void CGIndHelper::CListCursor::plusCursor()
{
    if (m_DispCursor == m_DispNum - 1)
    {
        if (m_Offset + m_DispCursor == m_ListMax - 1)
            m_DispCursor = m_Offset = 0;
        else
            ++m_Offset;
    }
    else
        ++m_DispCursor;
}

void CGIndHelper::CListCursor::minusCursor()
{
    if (m_DispCursor > 0)
        --m_DispCursor;
    else if (m_Offset > 0)
        --m_Offset;
    else
    {
        // Last row plus last offset is m_ListMax - 1, the final entry.
        m_DispCursor = m_DispNum - 1;
        m_Offset = m_ListMax - m_DispNum;
    }
}

bool CGIndHelper::CListCursor::StepUp(bool bOffsetScroll)
{
    // A single step ends a page scroll; otherwise the next Update would write the interpolated
    // position over this step.
    m_bPS = false;
    // Pinned to the top row, the cursor can only move by moving the window, so the row branch is
    // skipped.
    if (bOffsetScroll)
        m_DispCursor = 0;
    else if (m_DispCursor > 0)
    {
        --m_DispCursor;
        PlayCursorSE(m_CursorSE);
        return true;
    }
    // At the first entry a held button stops and only a fresh press wraps to the end.
    if (m_Offset > 0)
        --m_Offset;
    else if (CInputManager::IsPadTrigger(ePAD::UP))
    {
        m_DispCursor = m_DispNum - 1;
        m_Offset = m_ListMax - m_DispNum;
    }
    else
        return false;
    // With the whole list in view the window has nothing to scroll, so the wrap stays silent.
    if (bOffsetScroll && m_ListMax <= m_DispNum)
        return true;
    PlayCursorSE(m_CursorSE);
    return true;
}

bool CGIndHelper::CListCursor::StepDown(bool bOffsetScroll)
{
    m_bPS = false;
    // Pinning to the bottom row makes the test below succeed, so each step scrolls the window or
    // wraps.
    if (bOffsetScroll)
        m_DispCursor = m_DispNum - 1;
    if (m_DispCursor == m_DispNum - 1)
    {
        if (m_Offset + m_DispCursor == m_ListMax - 1)
        {
            if (!CInputManager::IsPadTrigger(ePAD::DOWN))
                return false;
            m_DispCursor = m_Offset = 0;
        }
        else
            ++m_Offset;
    }
    else
        ++m_DispCursor;
    if (bOffsetScroll && m_ListMax <= m_DispNum)
        return true;
    PlayCursorSE(m_CursorSE);
    return true;
}

bool CGIndHelper::CListCursor::Update(bool bPage, bool bOffsetScroll)
{
    // Fewer than two entries leave nothing to move to. It also keeps an empty window, and so a
    // zero divisor, away from the code below.
    if (m_ListMax < 2)
        return false;
    const int offset = m_Offset, row = m_DispCursor;
    if (bPage)
    {
        bool page = false;
        if (CInputManager::IsPadTrigger(ePAD::R_UP))
        {
            // Already at the top: no scroll starts and no sound plays. With bOffsetScroll the row
            // does not matter, only the offset.
            if (m_Offset == 0 && (m_DispCursor == 0 || bOffsetScroll))
                return false;
            // The start is the place shown now, so a page press during a running scroll carries on
            // from there without a jump.
            m_PSStartOffset = m_Offset;
            m_PSStartCursor = m_DispCursor;
            // an unclamped page keeps the cursor on its row
            m_PSEndOffset = m_Offset - m_DispNum;
            m_PSEndCursor = m_DispCursor;
            // A page that would pass the top ends on the first entry. With 4 rows, offset 5 and
            // row 2 goes to offset 1 and row 2; the next page would reach -3 and ends at offset 0
            // and row 0.
            if (m_PSEndOffset < 0)
                m_PSEndOffset = m_PSEndCursor = 0;
            page = true;
        }
        else if (CInputManager::IsPadTrigger(ePAD::R_DOWN))
        {
            const int last = m_ListMax - m_DispNum;
            if (m_Offset == last && (m_DispCursor == m_DispNum - 1 || bOffsetScroll))
                return false;
            m_PSStartOffset = m_Offset;
            m_PSStartCursor = m_DispCursor;
            m_PSEndOffset = m_Offset + m_DispNum;
            m_PSEndCursor = m_DispCursor;
            // The same at the bottom: with 10 entries and 4 rows the last offset is 6, so a page
            // from offset 5 aims at 9 and ends at offset 6 and row 3, the last entry.
            if (m_PSEndOffset > last)
            {
                m_PSEndOffset = last;
                m_PSEndCursor = m_DispNum - 1;
            }
            page = true;
        }
        if (page)
        {
            m_PSTime = 0.0f;
            m_bPS = true;
            PlayCursorSE(m_CursorSE);
            return true;
        }
    }
    if (CInputManager::IsPadRepeat(ePAD::UP))
        return StepUp(bOffsetScroll);
    if (CInputManager::IsPadRepeat(ePAD::DOWN))
        return StepDown(bOffsetScroll);
    if (m_bPS)
    {
        // The longer of the two distances sets the time, so offset and row arrive together. With 4
        // rows, offset 2 to 0 takes 2 * 16 / 4 = 8 ticks and row 3 to 0 takes 12, so the scroll
        // lasts 12. The early returns above mean that at least one distance is not zero.
        const float a = static_cast<float>(std::abs(m_PSEndOffset - m_PSStartOffset)) * PAGE_TICKS /
                        static_cast<float>(m_DispNum);
        const float b = static_cast<float>(std::abs(m_PSStartCursor - m_PSEndCursor)) * PAGE_TICKS /
                        static_cast<float>(m_DispNum);
        const float t = std::max(a, b);
        m_PSTime += lib::libdef::GetDeltaTimeCount();
        if (m_PSTime >= t)
        {
            // The end values are assigned outright, so the truncation in the interpolation cannot
            // leave the cursor one short.
            m_Offset = m_PSEndOffset;
            m_DispCursor = m_PSEndCursor;
            m_bPS = false;
            return true;
        }
        const float f = m_PSTime / t;
        m_Offset = static_cast<int>(static_cast<float>(m_PSStartOffset) +
                                    static_cast<float>(m_PSEndOffset - m_PSStartOffset) * f);
        m_DispCursor = static_cast<int>(static_cast<float>(m_PSStartCursor) +
                                        static_cast<float>(m_PSEndCursor - m_PSStartCursor) * f);
    }
    // During a scroll this is true only on frames where the truncated offset or row really
    // changed.
    return m_Offset != offset || m_DispCursor != row;
}

void CGIndHelper::CListCursor::UpdateScrollBar(CMotGfx* mg, const std::string& nodeName, int dispMax, int clampNum,
                                               float maxRate) const
{
    if (!mg || dispMax >= m_ListMax)
        return;
    CMotGfx::CMotGfxNode* node = mg->GetNodeFromName(nodeName);
    if (!node)
        return;
    // With 30 entries, dispMax 10, clampNum 40 and maxRate 0.8 the rate is 20 / 40 * 0.8 = 0.4,
    // leaving the thumb 60% of its length.
    const float rate = std::clamp(static_cast<float>(m_ListMax - dispMax) / static_cast<float>(clampNum) * maxRate,
                                  0.0f, maxRate);
    const float oldScale = node->m_Scale.y;
    // Scale and position are changed relative to what the node holds now, so a repeated call adds
    // up unless the node is set back in between.
    node->m_Scale.y *= 1.0f - rate;
    if (const auto* atlas = mg->GetAtlasFromName(node->m_Param.m_AtlasName); atlas && m_ListMax > m_DispNum)
    {
        const float h = atlas->m_Size.y;
        // The length the thumb lost is the track it can travel. With height 100 and scale 1 cut to
        // 0.6 that is 40 units, so offset 5 of a possible 20 moves it by 10.
        node->m_Pos.y += static_cast<float>(m_Offset) * (h * oldScale - h * node->m_Scale.y) /
                         static_cast<float>(m_ListMax - m_DispNum);
    }
    node->m_bDirty = true;
}

int CGIndHelper::GetRankIndex(const std::string& rank)
{
    static const std::string LETTERS[RANK_NUM] = {"S", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < RANK_NUM; ++i)
        if (rank == LETTERS[i])
            return i;
    return -1;
}

std::shared_ptr<engine::Sprite> CGIndHelper::GetRankSprite(const std::vector<std::shared_ptr<engine::Sprite>>& spriteArray,
                                                            const std::string& rank)
{
    const int idx = GetRankIndex(rank);
    // The array has to hold all the ranks, even when an early one is asked for.
    if (idx < 0 || spriteArray.size() < static_cast<size_t>(RANK_NUM))
        return nullptr;
    return spriteArray[static_cast<size_t>(idx)];
}

void CGIndHelper::GetRankColor(const std::string& rank, glm::vec4& colorR, glm::vec4& colorG, glm::vec4& colorB)
{
    if (rank == "S")
    {
        colorR = {1, 0, 0, 1}, colorG = {0, 0.9f, 1, 1}, colorB = {0, 0, 0.45f, 1};
        return;
    }
    if (rank == "A")
    {
        colorR = {1, 0, 0, 1}, colorG = {0, 0.2f, 0, 1}, colorB = {0, 0, 0.2f, 1};
        return;
    }
    // Every other rank, unknown text included, gets this set, so the three outputs are always
    // written.
    colorR = {0.8f, 0, 0, 1}, colorG = {0, 0.8f, 0, 1}, colorB = {0, 0, 0.8f, 1};
}

glm::vec4 CGIndHelper::GetAddEffColor(CEquipData::eADDEFF addEft)
{
    using E = CEquipData::eADDEFF;
    switch (addEft)
    {
    case E::BURN:
    case E::ATKDOWN:
    case E::TECDOWN:
    case E::DEFDOWN: return {1, 0, 0, 1};
    case E::FREEZE: return {0.2f, 0.5f, 1, 1};
    case E::PARALYSIS:
    case E::CONF: return {0.7f, 0.7f, 0, 1};
    case E::POISON: return {0.7f, 0, 0.7f, 1};
    case E::DEATH: return {0.5f, 0, 1, 1};
    case E::BLINDNESS:
    case E::SLEEP: return {0.5f, 0.5f, 0.5f, 1};
    case E::ATKUP:
    case E::TECUP:
    case E::DEFUP: return {0.3f, 0.5f, 1, 1};
    default: return {1, 1, 1, 1};
    }
}
