/*
 * Tests the item stock and the item table. Counts and marks live in the game's CItemInvntory,
 * addressed by item id and element, while CItemParam supplies names, comments and the row order
 * that lists follow. Language is read from the game's configuration at the time of the call, so
 * the tests switch it between calls.
 */
#include "TestGame.h"


TEST(ItemInvntory, CountsSaturateAndMarkOnce)
{
    CTestGame game;
    CItemInvntory& items = game.m_Items;
    // Zero or negative amounts on an empty count leave neither a count nor a mark.
    items.AddItem(100, 0, 0);
    items.AddItem(100, 0, -3);
    EXPECT_FALSE(items.GetNewFlag(100, 0));
    EXPECT_EQ(items.GetItemNum(100, 0), 0);
    items.AddItem(100, 0, 150);
    EXPECT_EQ(items.GetItemNum(100, 0), 99);
    EXPECT_TRUE(items.GetNewFlag(100, 0));
    items.m_NewFlag[0][0] = 0; // seen
    items.AddItem(100, 0, 1);
    EXPECT_FALSE(items.GetNewFlag(100, 0)); // obtained before: no new mark again
    items.AddItem(100, 0, -200);
    EXPECT_EQ(items.GetItemNum(100, 0), 0);
    // The count is 0 here, so the sum still fits an int before it is held at 99.
    items.AddItem(100, 0, 2147483647);
    EXPECT_EQ(items.GetItemNum(100, 0), 99);

    items.AddItem(100, 3, 4);
    EXPECT_EQ(items.GetItemNum(100, 3), 4);
    EXPECT_TRUE(items.GetNewFlag(100, 3));
    // 99 + 4: the limit of 99 holds per element, not per id.
    EXPECT_EQ(items.GetItemNumAllElement(100), 103);
    items.SetLockFlag(100, true);
    EXPECT_TRUE(items.GetLockFlag(100));
    EXPECT_FALSE(items.GetLockFlag(101));

    // Unknown ids and elements outside 0..16 change and find nothing.
    items.AddItem(999999, 0, 5);
    items.AddItem(100, 17, 5);
    items.AddItem(100, -1, 5);
    EXPECT_EQ(items.GetItemNum(999999, 0), 0);
    EXPECT_EQ(items.GetItemNum(100, 17), 0);
    EXPECT_EQ(items.GetItemNumFromIdx(500, 0), 0);
}

TEST(ItemInvntory, MissionItemsClearOnlyElementNone)
{
    CTestGame game;
    game.m_Items.AddItem(300, 0, 5);
    game.m_Items.AddItem(300, 1, 5);
    game.m_Items.AddItem(100, 0, 5);
    game.m_Items.ClearMissionItem();
    EXPECT_EQ(game.m_Items.GetItemNum(300, 0), 0);
    EXPECT_EQ(game.m_Items.GetItemNum(300, 1), 5);
    EXPECT_EQ(game.m_Items.GetItemNum(100, 0), 5);
}

TEST(ItemInvntory, ListsByRowThenElementAndNeverRowZero)
{
    CTestGame game;
    game.m_Items.m_ItemNum[0][0] = 3; // row 0 holds items but is never listed
    // The insertion order differs from the order expected below, so the list cannot simply follow
    // the calls.
    game.m_Items.AddItem(101, 4, 1);
    game.m_Items.AddItem(100, 9, 2);
    game.m_Items.AddItem(100, 0, 1);
    game.m_Items.AddItem(6002, 0, 1);
    CItemInvntory::CItemInvntoryList list;
    list.MakeList(-1, false, false);
    ASSERT_EQ(list.GetNum(), 4);
    EXPECT_EQ(list.GetItemId(0), 100);
    EXPECT_EQ(list.GetElement(0), 0);
    EXPECT_EQ(list.GetElement(1), 9);
    EXPECT_EQ(list.GetItemNum(1), 2);
    EXPECT_EQ(list.GetItemId(2), 101);
    EXPECT_EQ(list.GetItemId(3), 6002);
    // The second argument leaves 6002 alone of the four entries, and the third, further down,
    // leaves three.
    list.MakeList(-1, true, false);
    ASSERT_EQ(list.GetNum(), 1);
    EXPECT_EQ(list.GetItemId(0), 6002);
    list.MakeList(-1, false, true);
    EXPECT_EQ(list.GetNum(), 3);
    list.MakeList(1, false, false); // strengthening use only
    EXPECT_EQ(list.GetNum(), 1);
    // GetData gives access to the entry itself, so the pick count is stored in the list and
    // GetTotalSelectNum adds it up.
    list.GetData(0).m_SelectNum = 4;
    EXPECT_EQ(list.GetTotalSelectNum(), 4);
}

TEST(ItemInvntory, NamesPricesAndComments)
{
    CTestGame game;
    game.m_Tables.m_ItemParam.m_Param[1].m_NameUS = std::string(30, 'n');
    // "Electric " is 9 units: 39 > 32 puts a line break after the prefix.
    EXPECT_EQ(CItemInvntory::MakeItemName(100, 3, true), "Electric \n" + std::string(30, 'n'));
    EXPECT_EQ(CItemInvntory::MakeItemName(100, 3, false), "Electric " + std::string(30, 'n'));
    // 39 characters without a prefix: the space at offset 34 becomes the break. The 40 letters
    // below have no space and stay on one line.
    game.m_Tables.m_ItemParam.m_Param[1].m_NameUS = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
    EXPECT_EQ(CItemInvntory::MakeItemName(100, 0, true), "aaaa bbbb cccc dddd eeee ffff gggg\nhhhh");
    game.m_Tables.m_ItemParam.m_Param[1].m_NameUS = std::string(40, 'z');
    EXPECT_EQ(CItemInvntory::MakeItemName(100, 0, true), std::string(40, 'z'));
    game.m_Config.m_Language = CConfigData::JP;
    EXPECT_EQ(CItemInvntory::MakeItemName(101, 1, false), "炎生皮");

    EXPECT_FLOAT_EQ(CItemInvntory::Element2AddMoneyRate(0), 0.0f);
    // 4 and 5 stand on either side of the step in the rate.
    EXPECT_FLOAT_EQ(CItemInvntory::Element2AddMoneyRate(4), 0.1f);
    EXPECT_FLOAT_EQ(CItemInvntory::Element2AddMoneyRate(5), 0.25f);

    game.m_Config.m_Language = CConfigData::US;
    const CItemParam& table = game.m_Tables.m_ItemParam;
    EXPECT_EQ(table.GetComment(102), "[Material] " + table.Get(102).m_CommentUS);
    // rfind from position 0 can match at the start alone, so this tests the prefix.
    EXPECT_EQ(table.GetComment(6002).rfind("[Strengthen] ", 0), 0u);
    EXPECT_EQ(table.GetComment(424242), "---");
    EXPECT_EQ(table.Get(424242).m_ItemUseType, 0);
    EXPECT_EQ(table.GetSaveDataIdx(101), 2);
    game.m_Config.m_Language = CConfigData::JP;
    EXPECT_EQ(table.GetComment(102), "【素材】" + table.Get(102).m_CommentJP);
}

TEST(ItemParam, AddParameterRange)
{
    EXPECT_FALSE(CItemParam::IsAddParamItem(5999));
    EXPECT_TRUE(CItemParam::IsAddParamItem(6000));
    EXPECT_TRUE(CItemParam::IsAddParamItem(6999));
    EXPECT_FALSE(CItemParam::IsAddParamItem(7000));
}
