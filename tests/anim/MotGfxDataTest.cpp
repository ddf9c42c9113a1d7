/*
 * Loads the test puppets and checks that good data arrives complete and that bad data is refused
 * with a message a content author can act on. The good cases read the parsed nodes, atlases,
 * options and animations. The bad cases are table driven: one test body parses the good puppet,
 * lets the case damage it in memory and passes the text to FromJson. A separate test covers the
 * editable form, which needs its own parse mode.
 */
#include "PuppetFixture.h"

#include "anim/MotGfxJson.h"

#include <nlohmann/json.hpp>

namespace
{
std::string ReadContent(const char* name)
{
    // The root is set on each call, so a test that reads content does not depend on another having
    // run first.
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    std::string text;
    EXPECT_TRUE(engine::Content::ReadText(name, text));
    return text;
}
} // namespace

TEST(MotGfxData, TestPuppetsLoadWithEveryKindAndOption)
{
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    std::string error;
    auto body = CMotGfxData::Load("puppets/test_body.json", &error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(body, CMotGfxData::Load("puppets/test_body.json")) << "a loaded asset is shared";
    ASSERT_TRUE(CMotGfxData::Load("puppets/test_weapon.json", &error)) << error;

    using T = CMotGfxDefs::eNODETYPE;
    int kinds[6] = {};
    int32_t flags = 0;
    for (const auto& n : body->m_NodeArray)
    {
        // The range check keeps an unexpected type from writing outside kinds; such a node is just
        // not counted.
        if (n.m_Type >= 0 && n.m_Type <= 4)
            ++kinds[n.m_Type];
        // Flags are gathered over all nodes, so each flag tested below has to appear on at least
        // one node, not on a particular one.
        flags |= n.m_Param.m_Flag;
        EXPECT_EQ(n.m_Hash, lib::libdef::MakeHash(n.m_Name));
    }
    for (int k = 0; k <= static_cast<int>(T::ASCII); ++k)
        EXPECT_GT(kinds[k], 0) << "node kind " << k;
    for (int32_t f : {CMotGfxDefs::ALPHAINHERITANCE, CMotGfxDefs::BLENDADD, CMotGfxDefs::SILHOUETTE,
                      CMotGfxDefs::POSACC, CMotGfxDefs::CHAINAVERAGEUV})
        EXPECT_TRUE(flags & f) << f;
    EXPECT_EQ(body->m_TextureAtlasBnk.size(), 2u);
    EXPECT_EQ(body->m_TextureName[1], "puppets/test_fx.png");
    ASSERT_EQ(body->m_FontNodeOption.size(), 1u);
    EXPECT_EQ(body->m_FontNodeOption[0].m_String, "Test");
    ASSERT_EQ(body->m_ASCIINodeOption.size(), 1u);
    EXPECT_EQ(body->m_ASCIINodeOption[0].m_Flag, 8 | 2);

    const auto& cape = body->m_NodeArray[6];
    EXPECT_EQ(cape.m_Name, "cape");
    EXPECT_EQ(cape.CalcVertexNum(), 9);
    ASSERT_TRUE(cape.m_Param.m_VertexParam);
    EXPECT_EQ(cape.m_Param.m_VertexParam->size(), 9u);
    EXPECT_EQ(body->m_NodeArray[2].m_ParentIdx, 1);
    EXPECT_EQ(body->m_AnimationBnk[0].m_Name, "idle");
    EXPECT_EQ(body->m_AnimationBnk[0].m_LoopTime, 10.0f);
}

TEST(MotGfxData, EditableTwinLoadsOnlyAsEditable)
{
    const std::string text = ReadContent("puppets/test_body.edit.json");
    std::string error;
    // The runtime loader must turn the editable form away and say why. Parse accepts the same text
    // below because its third argument asks for the editable form.
    EXPECT_FALSE(CMotGfxData::FromJson("puppets/test_body.edit.json", text, &error));
    EXPECT_NE(error.find("editable"), std::string::npos) << error;
    CMotGfxData data;
    MotGfxJson::sEditableExtra extra;
    ASSERT_TRUE(MotGfxJson::Parse("twin", text, true, data, &extra, &error)) << error;
    EXPECT_EQ(extra.m_RectOption.size(), 1u);
    EXPECT_EQ(extra.m_AnimIdFilter[7], 2);
}

// Each case breaks one thing in the test puppet; the error names the asset and the node or atlas.
struct BadCase
{
    const char* m_Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // edits the parsed document in place.
    void (*m_Break)(nlohmann::json&);
    const char* m_Expect1;
    const char* m_Expect2;
};

class MotGfxDataBad : public ::testing::TestWithParam<BadCase>
{};

TEST_P(MotGfxDataBad, IsRefusedWithAClearMessage)
{
    // The good puppet is parsed afresh for each case, so the damage done by one case never reaches
    // the next.
    nlohmann::json doc = nlohmann::json::parse(ReadContent("puppets/test_body.json"));
    GetParam().m_Break(doc);
    std::string error;
    // The name passed here serves to label the message; the content comes from the edited
    // document. Searching backwards from position 0 then tests that the error begins with that
    // name.
    EXPECT_FALSE(CMotGfxData::FromJson("puppets/broken.json", doc.dump(), &error));
    EXPECT_EQ(error.rfind("puppets/broken.json", 0), 0u) << error;
    // The first fragment says where the fault is, the second what it is.
    EXPECT_NE(error.find(GetParam().m_Expect1), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().m_Expect2), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotGfxDataBad,
    ::testing::Values(
        BadCase{"NodeHash", [](nlohmann::json& d) { d["nodes"][2]["hash"] = 421; }, "node \"hair\"", "stored hash 421"},
        BadCase{"AtlasHash", [](nlohmann::json& d) { d["atlasBanks"][0]["atlases"][1]["hash"] = 1; }, "atlas \"head\"",
                "stored hash 1"},
        BadCase{"HeaderHash", [](nlohmann::json& d) { d["animations"][0]["headers"][0]["hash"] = 5; },
                "animation \"idle\": node \"body\"", "stored hash 5"},
        BadCase{"ParentIndexOutOfRange", [](nlohmann::json& d) { d["nodes"][2]["parentIdx"] = 40; }, "node \"hair\"",
                "out of range"},
        BadCase{"ParentIndexDisagrees", [](nlohmann::json& d) { d["nodes"][2]["parentIdx"] = 0; }, "node \"hair\"",
                "does not name parent"},
        BadCase{"Cycle",
                [](nlohmann::json& d) {
                    // Putting body below hair closes the loop, since hair already descends from
                    // body through node 1. Name and index are changed together, because an index
                    // that disagrees with the name is refused for that reason, as in
                    // ParentIndexDisagrees.
                    d["nodes"][0]["parentName"] = "hair";
                    d["nodes"][0]["parentIdx"] = 2;
                },
                "node \"body\"", "cycle"},
        BadCase{"MissingParent",
                [](nlohmann::json& d) {
                    // Without the stored index the parent has to be found by name, which is the
                    // step this case wants to fail.
                    d["nodes"][2].erase("parentIdx");
                    d["nodes"][2]["parentName"] = "nobody";
                },
                "node \"hair\"", "\"nobody\""},
        BadCase{"MissingAtlas", [](nlohmann::json& d) { d["nodes"][3]["param"]["atlasName"] = "arm_x"; },
                "node \"arm_l\"", "atlas \"arm_x\""},
        BadCase{
            "KeyframeAtlasMissing",
            [](nlohmann::json& d) { d["animations"][1]["headers"][1]["keyframes"][0]["param"]["atlasName"] = "nope"; },
            "node \"glow\": keyframe 0", "atlas \"nope\""},
        BadCase{"KeyframesGoDown",
                [](nlohmann::json& d) { d["animations"][0]["headers"][0]["keyframes"][2]["time"] = 10; },
                "node \"body\": keyframe 2", "must not go down"},
        BadCase{"HeaderForUnknownNode",
                [](nlohmann::json& d) {
                    d["animations"][0]["headers"][0]["nodeName"] = "tail";
                    // The stored hash belongs to the old name. Left in place it could be reported
                    // first, as in HeaderHash, instead of the unknown node.
                    d["animations"][0]["headers"][0].erase("hash");
                },
                "node \"tail\"", "does not have"},
        BadCase{"FontNodeWithoutOption", [](nlohmann::json& d) { d["fontOptions"] = nlohmann::json::array(); },
                "node \"name\"", "font option"},
        BadCase{"VertexCount", [](nlohmann::json& d) { d["nodes"][6]["divW"] = 3; }, "node \"cape\"",
                "vertexParam has 9"},
        BadCase{"UnknownField", [](nlohmann::json& d) { d["nodes"][1]["colour"] = 1; }, "node 1", "\"colour\""},
        BadCase{"WrongType", [](nlohmann::json& d) { d["nodes"][1]["param"]["pos"] = "up"; }, "node \"head\"",
                "\"pos\""},
        BadCase{"UvCorners", [](nlohmann::json& d) { d["atlasBanks"][1]["atlases"][0]["uv"].erase(3); },
                "atlas \"glow\"", "4 corners"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.m_Name); });

TEST(MotGfxData, NotJsonAndMissingFileNameTheAsset)
{
    std::string error;
    EXPECT_FALSE(CMotGfxData::FromJson("puppets/x.json", "{ nodes", &error));
    EXPECT_EQ(error.rfind("puppets/x.json: ", 0), 0u) << error;
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    // The same string still holds the previous message, so the check on its beginning also shows
    // that a failed load replaces the text.
    EXPECT_FALSE(CMotGfxData::Load("puppets/none.json", &error));
    EXPECT_EQ(error.rfind("puppets/none.json", 0), 0u) << error;
}
