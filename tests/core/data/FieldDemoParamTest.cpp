/*
 * Loads the field and demo tables from the game's content folder and checks lookups by code and
 * index, including missing ones, plus the refusal of a bad demo row.
 */
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/platform/Content.h"

#include <gtest/gtest.h>

namespace
{
struct Tables
{
    // The content root is set first, because the loads depend on it. A failed load is an EXPECT,
    // since googletest's ASSERT macros cannot be used in a constructor.
    Tables()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        std::string error;
        EXPECT_TRUE(m_Field.Load(error)) << error;
        EXPECT_TRUE(m_Demo.Load(error)) << error;
    }
    CFieldParam m_Field;
    CDemoParam m_Demo;
};
} // namespace

TEST(FieldParam, LookupsByCodeAndIndex)
{
    Tables t;
    EXPECT_EQ(t.m_Field.GetIdx("field_005_005"), 2);
    EXPECT_EQ(t.m_Field.GetIdx("field_999_999"), -1);
    // A missing code gives a row whose code is none, not a null.
    EXPECT_EQ(t.m_Field.Get("field_999_999").m_Code, "none");
    EXPECT_EQ(t.m_Field.Get("field_001_002").m_EarthQuake, 1);
    EXPECT_EQ(t.m_Field.GetCode(1), "field_001_002");
    EXPECT_EQ(t.m_Field.GetFootSE(2), 2);
    EXPECT_EQ(t.m_Field.GetTowerShake(2), 1);
    EXPECT_EQ(t.m_Field.GetCode(99), "none");
    EXPECT_EQ(t.m_Field.GetEarthQuake(-1), 0);
    EXPECT_EQ(t.m_Field.GetFromIdx(0).GetName(), t.m_Field.GetFromIdx(0).m_NameUS);
}

TEST(DemoParam, RowsByIndex)
{
    Tables t;
    ASSERT_EQ(t.m_Demo.GetNum(), 3);
    EXPECT_EQ(t.m_Demo.GetId(0), 1);
    EXPECT_EQ(t.m_Demo.GetFormIdx(1).m_Place, CDemoParamData::ePLACE::BASEMENU);
    EXPECT_EQ(t.m_Demo.GetFormIdx(1).m_Cond, CDemoParamData::eCOND::MISSIONCLEAR);
    EXPECT_EQ(t.m_Demo.GetId(2), 1037);

    std::string error;
    CDemoParam bad;
    // Place 9 is refused, and the message has to name the field.
    EXPECT_FALSE(bad.LoadText(R"([{"m_Id":1,"m_Place":9,"m_Cond":0,"m_CondParam":0,"m_Flag":-1}])", error));
    EXPECT_NE(error.find("m_Place"), std::string::npos) << error;
}
