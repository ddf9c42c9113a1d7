#pragma once

#include "core/data/CEquipData.h"
#include "core/sPAD.h"
#include "stage/CSoundIds.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
struct Sprite;
}
class CMotGfx;

// What the menus and indicators share: integer cursors stepped from the pad (with repeat, clipping
// at the ends and page jumps), a cursor over a long list seen through a window, and lookups of rank
// letters to images and colours and of status effects to colours.
class CGIndHelper
{
public:
    static constexpr int RANK_NUM = 7; // S A B C D E F

    // One frame of stepping cursor over min..max with the two buttons (held ones repeat). With
    // bClip a held button stops at an end and a fresh press there wraps; without it repeats wrap
    // too. se plays on a change (NONE: silent). True when the cursor changed.
    static bool UpdateCursor(int& cursor, int min, int max, eSoundID se, ePAD minusButton, ePAD plusButton,
                             bool bClip);
    static bool UpdateUpDownCursor(int& cursor, int min, int max, eSoundID se, bool bClip);
    static bool UpdateLeftRightCursor(int& cursor, int min, int max, eSoundID se, bool bClip);
    // Page jumps on the right stick (fresh presses only): down by onePageCount up to max, and from
    // max round to min; up the same way.
    static bool UpdateUpDownPageCursor(int& cursor, int min, int max, int onePageCount, eSoundID se);

    // A cursor over a list of m_ListMax entries seen through a window of m_DispNum rows, with
    // animated page scrolls (16 ticks a window height) and a scroll bar on a puppet node.
    class CListCursor
    {
    public:
        static constexpr float PAGE_TICKS = 16.0f;

        // A list shorter than the window shrinks the window to it.
        void Init(int dispNum, int listMax, eSoundID cursorSE);
        void ResetCursor() { m_DispCursor = m_Offset = 0; }
        void SetCursor(int cursor);
        int GetCursor() const { return m_Offset + m_DispCursor; }
        int GetDispCursor() const { return m_DispCursor; }
        int GetOffset() const { return m_Offset; }
        int GetListNum() const { return m_ListMax; }
        int GetDispNum() const { return m_DispNum; }
        bool IsPageScroll() const { return m_bPS; }
        void StopPageScroll() { m_bPS = false; }
        void plusCursor();
        void minusCursor();
        // One frame of pad input and page-scroll animation; true when the place changed or a move
        // began. bOffsetScroll scrolls the window on every step with the cursor pinned to an end row.
        bool Update(bool bPage = true, bool bOffsetScroll = false);
        // Shortens the node's thumb by the share of the list past dispMax (clampNum entries give
        // maxRate) and moves it along the track with the window's offset.
        void UpdateScrollBar(CMotGfx* mg, const std::string& nodeName, int dispMax, int clampNum,
                             float maxRate) const;

    private:
        bool StepUp(bool bOffsetScroll);
        bool StepDown(bool bOffsetScroll);

        int m_DispCursor = 0;
        int m_Offset = 0;
        int m_DispNum = 0;
        int m_ListMax = 0;
        bool m_bPS = false;
        int m_PSStartOffset = 0;
        int m_PSEndOffset = 0;
        int m_PSStartCursor = 0;
        int m_PSEndCursor = 0;
        float m_PSTime = 0.0f;
        eSoundID m_CursorSE = eSoundID::CURSOR;
    };

    // The image of a rank letter ("S" 0 .. "F" 6); null for any other text or a short array.
    static std::shared_ptr<engine::Sprite> GetRankSprite(const std::vector<std::shared_ptr<engine::Sprite>>& spriteArray,
                                                         const std::string& rank);
    // 0..6 for "S".."F", -1 otherwise.
    static int GetRankIndex(const std::string& rank);
    static void GetRankColor(const std::string& rank, glm::vec4& colorR, glm::vec4& colorG, glm::vec4& colorB);
    static glm::vec4 GetAddEffColor(CEquipData::eADDEFF addEft);
};
