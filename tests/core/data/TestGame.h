/*
 * Gives the table tests a game to run against. Construction loads the tables if asked, then links
 * them and the object itself into CDataLink, where records find the language, flags and other live
 * values; destruction clears those links. The members are public so that a test can change a
 * setting and ask the same record again. The link is shared, so keep one object alive at a time.
 */
#pragma once

#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CGameTables.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CMissionScoreBoard.h"
#include "core/data/CSkillData.h"
#include "engine/platform/Content.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// A stand-in for the live game data: owns the records, flags and values the records reach through the
// link, and links the built-in tables (or tables a test fills by hand).
class CTestGame : public CGameDataLink
{
public:
    explicit CTestGame(bool loadContent = true)
    {
        if (loadContent)
        {
            engine::Content::SetRoot(GAME_CONTENT_DIR);
            std::string error;
            EXPECT_TRUE(m_Tables.LoadAll(error)) << error;
        }
        // Linked with or without content, so tests that fill the tables by hand go through the
        // same path.
        CDataLink::SetTables(&m_Tables);
        CDataLink::SetGameData(this);
        m_Config.m_Language = CConfigData::US;
    }
    ~CTestGame() override
    {
        // The link holds plain addresses into this object, so they are cleared before its members
        // go away. The two hooks below are reset too, so one set by a test does not reach the
        // next.
        CDataLink::SetTables(nullptr);
        CDataLink::SetGameData(nullptr);
        CDataLink::ms_SkillGetOpen = nullptr;
        CDataLink::ms_RunningMissionId = nullptr;
    }
    // A copy's destructor would clear the link while the first object still needs it.
    CTestGame(const CTestGame&) = delete;

    CConfigData& ConfigData() override { return m_Config; }
    CCharaData& CharaData() override { return m_Chara; }
    CSkillData& MainSkillData() override { return m_Skill[0]; }
    // Follows m_Slot, which must stay within 0 to 4, while the main data is fixed at slot 0.
    CSkillData& SkillData() override { return m_Skill[static_cast<size_t>(m_Slot)]; }
    CItemInvntory& ItemData() override { return m_Items; }
    CEquipInvntory& EquipData() override { return m_Equip; }
    CMissionScoreBoard& MissionScoreBoard() override { return m_Board; }
    bool GetFlag(int no) const override
    {
        // Flags are packed 32 to an int, 256 * 32 = 8192 in total: flag 37 is bit 5 of word 1.
        // Numbers outside that range read as off.
        return no >= 0 && no < 8192 && (static_cast<unsigned>(m_Flag[static_cast<size_t>(no / 32)]) >> (no % 32)) & 1u;
    }
    void SetFlag(int no, bool on)
    {
        unsigned w = static_cast<unsigned>(m_Flag[static_cast<size_t>(no / 32)]);
        w = on ? (w | (1u << (no % 32))) : (w & ~(1u << (no % 32)));
        m_Flag[static_cast<size_t>(no / 32)] = static_cast<int>(w);
    }
    int GetVal(int no) const override { return no >= 0 && no < 256 ? m_Val[static_cast<size_t>(no)] : 0; }
    void SetVal(int no, int val) override
    {
        if (no >= 0 && no < 256)
        {
            m_Val[static_cast<size_t>(no)] = val;
        }
    }
    int GetControlType() const override { return m_ControlType; }
    int GetDifficult() const override { return m_Difficult; }

    CGameTables m_Tables;
    CConfigData m_Config;
    CCharaData m_Chara;
    std::array<CSkillData, 5> m_Skill{};
    int m_Slot = 0;
    CItemInvntory m_Items;
    CEquipInvntory m_Equip;
    CMissionScoreBoard m_Board;
    std::array<int, 256> m_Flag{};
    std::array<int, 256> m_Val{};
    int m_ControlType = 0;
    int m_Difficult = 1;
};
