/*
 * Checks the byte format of the game's saved records. A record's SaveReadorWrite runs in SIZE,
 * WRITE and READ mode over a memory stream, so a single function sets the length, the order and
 * the restore. The first test compares sizes and round trips, the second pins absolute offsets,
 * and the third writes bad values and expects them corrected on reading. Records are filled from
 * the tables of a local CTestGame, which is therefore built first.
 */
#include "TestGame.h"

#include "core/CConfigData.h"
#include "engine/base/Log.h"

#include <functional>

using lib::CMemoryStream;

namespace
{
using Walk = std::function<void(CMemoryStream&, CMemoryStream::eTYPE)>;

int SizeOf(const Walk& walk)
{
    CMemoryStream sizer;
    walk(sizer, CMemoryStream::SIZE);
    return sizer.GetTotalSize();
}

std::vector<uint8_t> Write(const Walk& walk)
{
    CMemoryStream writer;
    walk(writer, CMemoryStream::WRITE);
    return writer.ToBytes();
}
} // namespace

// Each chunk: its SIZE pass, its WRITE pass and a READ of those bytes into a fresh record agree.
TEST(SaveChunks, SizesAndRoundTrips)
{
    CTestGame game;
    CConfigData config, configBack;
    config.DefaultSetting();
    CSkillData skill, skillBack;
    skill._SetFlag(3, true);
    skill.m_LinkSkillId[1023] = 77;
    CItemInvntory items, itemsBack;
    items.AddItem(101, 2, 5);
    CEquipData equip, equipBack;
    game.m_Tables.m_EquipParam.Get(10000).SetupEquipData(equip);
    equip.SetAddParam(4, 200);
    CEquipInvntory stock, stockBack;
    // Last slot: the inventory's 11520 bytes are 256 records of 45 bytes, so a walk that stopped
    // early would lose this id.
    stock.m_Data[255].m_BaseEquipId = 14000;
    CCharaData chara, charaBack;
    game.m_Tables.m_CharaParam.GetFromIdx(0).SetupCharaData(chara, true, 3);
    // Last counter: 24 counters of 4 bytes close the 626-byte record, starting at offset 530.
    chara.m_CountTbl[23] = 9;
    CMissionScoreBoard board, boardBack;
    board.SetMissionParam(2, 181, 1234, 1);
    board.SetSkillGetNum(181, 1, 5);

    // walk is bound to the filled record and walkBack to a fresh one of the same type. The lambdas
    // capture by reference, so the records have to outlive the table.
    struct Case
    {
        const char* name;
        int size;
        Walk walk;
        Walk walkBack;
    };
    const Case cases[] = {
        {"options", 24, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { config.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { configBack.SaveReadorWrite(s, t); }},
        {"skills", 4480, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { skill.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { skillBack.SaveReadorWrite(s, t); }},
        {"items", 36100, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { items.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { itemsBack.SaveReadorWrite(s, t); }},
        {"equipment record", 45, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { equip.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { equipBack.SaveReadorWrite(s, t); }},
        {"equipment inventory", 11520, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { stock.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { stockBack.SaveReadorWrite(s, t); }},
        {"character", 626, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { chara.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { charaBack.SaveReadorWrite(s, t); }},
        {"score board", 8192, [&](CMemoryStream& s, CMemoryStream::eTYPE t) { board.SaveReadorWrite(s, t); },
         [&](CMemoryStream& s, CMemoryStream::eTYPE t) { boardBack.SaveReadorWrite(s, t); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SizeOf(c.walk), c.size);
        const std::vector<uint8_t> bytes = Write(c.walk);
        ASSERT_EQ(static_cast<int>(bytes.size()), c.size);
        CMemoryStream reader(bytes);
        c.walkBack(reader, CMemoryStream::READ);
        // Together these two mean that the read consumed exactly the bytes written: a short read
        // would leave IsEnd false, and a long one would set the overrun flag.
        EXPECT_TRUE(reader.IsEnd());
        EXPECT_FALSE(reader.IsReadOverrun());
        // Writing the restored record again compares its saved fields at once, without naming
        // them.
        EXPECT_EQ(Write(c.walkBack), bytes);
    }
    EXPECT_EQ(itemsBack.GetItemNum(101, 2), 5);
    EXPECT_EQ(equipBack.GetAddParam(4), 200);
    EXPECT_EQ(charaBack.m_WeaponR[0].m_BaseEquipId, 10000);
    EXPECT_EQ(boardBack.GetScoreData(2, 181).m_Score, 1234);
}

TEST(SaveChunks, CharacterLayoutPutsEnumsInReverseOrder)
{
    CTestGame game;
    CCharaData chara;
    chara.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::ARROW;
    chara.m_LvPolicy = CCharaData::eLVPOLICY::DEFENSE;
    chara.m_CurrentWeaponSlot = 1;
    chara.m_Lv = 7;
    chara.m_Exceed.m_BaseEquipId = 11000;
    chara.m_CountTbl[0] = 0x01020304;
    CMemoryStream writer;
    chara.SaveReadorWrite(writer, CMemoryStream::WRITE);
    const std::vector<uint8_t> b = writer.ToBytes();
    // Builds the value from single bytes, lowest first, so 04 03 02 01 gives 0x01020304. Offsets
    // need no alignment, which matters for 485.
    auto at = [&b](size_t offset) {
        return static_cast<int32_t>(b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) | (b[offset + 3] << 24));
    };
    // A round trip cannot notice two fields that swap places, since write and read move together;
    // fixed offsets can.
    EXPECT_EQ(at(28), 7);
    EXPECT_EQ(at(52), 5); // weapon type
    EXPECT_EQ(at(56), 3); // level policy
    EXPECT_EQ(at(60), 1); // weapon slot
    // The piece takes 45 bytes, so the counters follow at 485 + 45 = 530.
    EXPECT_EQ(at(485), 11000);
    EXPECT_EQ(at(530), 0x01020304);
}

// Saved values that index arrays or feed the level formulas are held in range after a read.
TEST(SaveChunks, ReadClampsWhatWouldIndexOutOfRange)
{
    CTestGame game;
    CCharaData chara;
    chara.m_Lv = 5000;
    chara.m_CurrentWeaponSlot = 7;
    chara.m_EquipWeaponType = static_cast<CCharaData::eEQUIPWEAPONTYPE>(42);
    chara.m_LvPolicy = static_cast<CCharaData::eLVPOLICY>(-3);
    chara.m_WeaponL[1].m_Lv = -8;
    CMemoryStream writer;
    chara.SaveReadorWrite(writer, CMemoryStream::WRITE);

    CCharaData back;
    // Created after the write, so the lines counted come from the read; five bad fields give at
    // least five lines.
    engine::LogCapture log;
    CMemoryStream reader(writer.ToBytes());
    back.SaveReadorWrite(reader, CMemoryStream::READ);
    EXPECT_EQ(back.m_Lv, CCharaData::LVMAX);
    // A bad slot or enum falls back to a default, not to the nearest value: slot 7 becomes 0,
    // although 1 is valid too. Levels move to the closer limit, 5000 to LVMAX and -8 to 1.
    EXPECT_EQ(back.m_CurrentWeaponSlot, 0);
    EXPECT_EQ(back.m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::NONE);
    EXPECT_EQ(back.m_LvPolicy, CCharaData::eLVPOLICY::BLANCE);
    EXPECT_EQ(back.m_WeaponL[1].m_Lv, 1);
    EXPECT_GE(log.Lines().size(), 5u);

    CItemInvntory items;
    items.m_ItemNum[3][4] = 500;
    items.m_ItemNum[4][0] = -2;
    CMemoryStream itemWriter;
    items.SaveReadorWrite(itemWriter, CMemoryStream::WRITE);
    CItemInvntory itemsBack;
    CMemoryStream itemReader(itemWriter.ToBytes());
    itemsBack.SaveReadorWrite(itemReader, CMemoryStream::READ);
    // Counts are held in 0..99, so 500 becomes 99 and -2 becomes 0.
    EXPECT_EQ(itemsBack.m_ItemNum[3][4], 99);
    EXPECT_EQ(itemsBack.m_ItemNum[4][0], 0);
}
