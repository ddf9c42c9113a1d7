/*
 * Calls the setters by node name and reads the option objects directly to see what changed. A
 * setter needs both a node of that name and an option of its own kind; otherwise it logs and
 * leaves everything alone. Strings are cut to the option's capacity, and the atlas index list
 * follows the string and the base name. Every test starts from the three-node puppet that Puppet
 * builds.
 */
#include "PuppetFixture.h"

#include "engine/base/Log.h"

// The text and digit setters of the editable puppet.
class TextEditTest : public PuppetTest
{
protected:
    CMotGfx* Puppet()
    {
        m_World.BeginBatch();
        CMotGfx* mg = engine::GameObject::Create("menu")->AddComponent<CMotGfx>();
        m_World.EndBatch();
        auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
        // The order fixes the atlas indexes the tests expect: 0 and 1 for the ascii pair, 2 for
        // big_1. A digit with no atlas here, such as 2 under "big", gets -1.
        for (const char* name : {"ascii_16x16_1", "ascii_16x16_2", "big_1"})
        {
            auto a = std::make_unique<CMotGfx::CTextureAtlas>();
            a->m_Name = name;
            bank->m_TextureAtlasList.push_back(std::move(a));
        }
        mg->m_TextureAtlasBnk.push_back(std::move(bank));
        // "pic" gets no option at all, and the other two get one kind each, which gives the tests
        // nodes that exist but do not fit the setter.
        for (auto [name, type] :
             {std::pair{"text", CMotGfx::eNODETYPE::FONT}, std::pair{"digits", CMotGfx::eNODETYPE::ASCII},
              std::pair{"pic", CMotGfx::eNODETYPE::PRIM}})
        {
            auto n = std::make_unique<CMotGfx::CMotGfxNode>();
            n->m_Name = name;
            n->m_Type = type;
            mg->m_NodeList.push_back(std::move(n));
        }
        auto f = std::make_unique<CMotGfx::CFontNodeOption>();
        f->m_NodeName = "text";
        f->m_BuffNum = 10;
        mg->m_FontNodeOptionList.push_back(std::move(f));
        auto d = std::make_unique<CMotGfx::CASCIINodeOption>();
        d->m_NodeName = "digits";
        d->m_BuffNum = 4;
        mg->m_ASCIINodeOptionList.push_back(std::move(d));
        return mg;
    }
};

TEST_F(TextEditTest, MissingAndWrongNodesLogAndChangeNothing)
{
    CMotGfx* mg = Puppet();
    engine::LogCapture log;
    // "none" fails the node look-up, while "digits" is found but has no font option, so the two
    // calls log different messages.
    mg->SetFontNodeString("none", "x");
    mg->SetFontNodeString("digits", "x");
    mg->SetFontNodeColor("pic", glm::vec4(0.0f));
    mg->SetAsciiNodeString("text", "1");
    mg->SetAsciiNodeColor("none", glm::vec4(0.0f));
    mg->SetAsciiNodeBaseName("pic", "big");
    EXPECT_TRUE(log.Contains("SetFontNodeString:noneは存在しません"));
    EXPECT_TRUE(log.Contains("SetFontNodeString:digitsにはCFontNodeOptionが存在しません"));
    EXPECT_TRUE(log.Contains("SetFontNodeColor:picにはCFontNodeOptionが存在しません"));
    EXPECT_TRUE(log.Contains("SetAsciiNodeString:textにはCASCIINodeOptionが存在しません"));
    EXPECT_TRUE(log.Contains("SetAsciiNodeColor:noneは存在しません"));
    EXPECT_TRUE(log.Contains("SetAsciiNodeBaseName:picにはCASCIINodeOptionが存在しません"));
    // The default strings and base name are still there, so no failed call wrote to an option
    // belonging to another node.
    EXPECT_EQ(mg->m_FontNodeOptionList[0]->m_String, "DefaultString");
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0]->m_String, "123456789");
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0]->m_BaseName, "ascii_16x16");
}

TEST_F(TextEditTest, LongStringsAreCutToCapacityExceptForListChildren)
{
    CMotGfx* mg = Puppet();
    engine::LogCapture log;
    mg->SetFontNodeString("text", "abcdefghijkl");
    // The message reports the whole string and its length against the capacity, 12/10; only the
    // first 10 characters are stored, and both per-character lists match that length.
    EXPECT_TRUE(log.Contains("SetFontNodeString Buff Over(text,abcdefghijkl):menu(12/10)"));
    const CMotGfx::CFontNodeOption& f = *mg->m_FontNodeOptionList[0];
    EXPECT_EQ(f.m_String, "abcdefghij");
    EXPECT_EQ(f.m_FontIndexList.size(), 10u);
    EXPECT_EQ(f.m_KerningList.size(), 10u);

    mg->SetAsciiNodeString("digits", "12x21");
    EXPECT_TRUE(log.Contains("SetAsciiNodeString Buff Over(digits,12x21):menu(5/4)"));
    // The cut leaves "12x2": 1 is atlas 0, 2 is atlas 1, x has none and gives -1, and the last 2
    // is atlas 1 again.
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0]->m_AtlasIndexList, (std::vector<int32_t>{0, 1, -1, 1}));

    // Without this the earlier "Buff Over" lines would still be in the log and fail the last
    // check.
    log.Clear();
    mg->SetListDrawChild(true);
    mg->SetAsciiNodeString("digits", "121212");
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0]->m_String, "121212");
    EXPECT_FALSE(log.Contains("Buff Over"));
}

TEST_F(TextEditTest, BaseNameRebuildsTheDigitAtlasesAndColoursLeaveThem)
{
    CMotGfx* mg = Puppet();
    mg->SetAsciiNodeString("digits", "12");
    CMotGfx::CASCIINodeOption& d = *mg->m_ASCIINodeOptionList[0];
    EXPECT_EQ(d.m_AtlasIndexList, (std::vector<int32_t>{0, 1}));
    mg->SetAsciiNodeBaseName("digits", "big");
    EXPECT_EQ(d.m_BaseNameStartCode, "big_0");
    // The string "12" is kept and looked up again under the new base: big_1 is atlas 2, and there
    // is no big_2. The start name becomes "big_0" although no such atlas exists.
    EXPECT_EQ(d.m_AtlasIndexList, (std::vector<int32_t>{2, -1}));
    mg->SetAsciiNodeColor("digits", glm::vec4(0.25f));
    EXPECT_EQ(d.m_Color, glm::vec4(0.25f));
    EXPECT_EQ(d.m_AtlasIndexList, (std::vector<int32_t>{2, -1}));

    d.m_String = "12a";
    d.m_Flag = CMotGfx::CASCIINodeOption::ZEROPADDING;
    // In "12a", index 1 is the 2, the last digit, and index 2 is the a, the last character. The
    // flag alone changes the result.
    EXPECT_EQ(CMotGfx::CalcZeroPaddingEnd(d), 1);
    d.m_Flag = 0;
    EXPECT_EQ(CMotGfx::CalcZeroPaddingEnd(d), 2);
}
