/*
 * Checks that content files are read by names relative to a root folder, and that names of a
 * forbidden form are refused. The root is static state, so the fixture remembers the old one,
 * points the root at a temporary folder holding one small JSON file, and puts the old one back
 * after each test.
 */
#include "engine/platform/Content.h"

#include "TempFolder.h"
#include "engine/platform/Storage.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

class ContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before any ASSERT can fail, because gtest runs TearDown even after a failed SetUp.
        m_OldRoot = Content::Root();
        Content::SetRoot(m_Temp.Path());
        ASSERT_TRUE(Storage::CreateDirectories(m_Temp.File("tables")));
        const std::string text = "{\"rows\": []}\n";
        ASSERT_TRUE(Storage::WriteFileAtomic(m_Temp.File("tables/chara.json"), text.data(), text.size()));
    }
    void TearDown() override { Content::SetRoot(m_OldRoot); }

    TempFolder m_Temp;
    std::string m_OldRoot;
};

TEST_F(ContentTest, ReadsByRelativeName)
{
    std::string text;
    std::string error;
    ASSERT_TRUE(Content::ReadText("tables/chara.json", text, &error)) << error;
    EXPECT_EQ(text, "{\"rows\": []}\n");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Content::ReadBytes("tables/chara.json", bytes));
    EXPECT_EQ(bytes.size(), text.size());
    std::string path;
    ASSERT_TRUE(Content::Resolve("tables/chara.json", path));
    EXPECT_EQ(path, m_Temp.File("tables/chara.json"));
}

TEST_F(ContentTest, RefusesUnsafeNames)
{
    // Form alone decides: "tables//chara.json" would reach a real file and is still refused. The
    // last name is given a length because a plain literal would end at its zero byte and become a
    // valid name.
    const std::string names[] = {
        "",
        "/etc/passwd",
        "../secret",
        "tables/../../secret",
        "tables/..",
        "tables\\chara.json",
        "tables//chara.json",
        "tables/",
        "./tables/chara.json",
        std::string("tables/chara.json\0.png", 23),
    };
    for (const std::string& name : names)
    {
        std::string path = "unchanged";
        EXPECT_FALSE(Content::Resolve(name, path)) << name;
        EXPECT_EQ(path, "unchanged");
        std::string text;
        std::string error;
        EXPECT_FALSE(Content::ReadText(name, text, &error)) << name;
        EXPECT_NE(error.find("not a valid content name"), std::string::npos) << error;
    }
    std::string path;
    // Nothing was created under this name, so Resolve judges the name and not the disk.
    EXPECT_TRUE(Content::Resolve("a..b/.hidden", path)) << "dots inside a name are fine";
}

TEST_F(ContentTest, ErrorsNameTheFile)
{
    std::string text = "kept";
    std::string error;
    EXPECT_FALSE(Content::ReadText("tables/missing.json", text, &error));
    EXPECT_NE(error.find("tables/missing.json"), std::string::npos) << error;
    EXPECT_EQ(text, "kept");

    // The name was readable before, so only the missing root can cause this error.
    Content::SetRoot("");
    EXPECT_FALSE(Content::ReadText("tables/chara.json", text, &error));
    EXPECT_NE(error.find("no content root"), std::string::npos) << error;
}
