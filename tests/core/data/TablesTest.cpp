/*
 * Checks the loaders and lookups of the game's data tables. The refusal and limit tests take row 0
 * of a built-in table, copy it with small edits, turn it back into text and pass it to LoadText,
 * so each case differs from good content in one known way. The lookup tests build a CTestGame,
 * which loads and links the tables, then read rows through it, sometimes after changing a row in
 * place. The content root and the table link outlive a single call, so the root has to be set
 * before content is read and the game object must live as long as the lookups.
 */
#include "TestGame.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace
{
// A row object with every field of a table row, read back from the built-in table.
nlohmann::json FirstRow(const char* file)
{
    // The root has to be set before ReadContent, because a test may call this helper without
    // having built a CTestGame first.
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    std::string text;
    std::string error;
    EXPECT_TRUE(CTableReader::ReadContent(file, text, error)) << error;
    // The row is returned by value, so it outlives the parsed document. An empty array would make
    // at(0) throw.
    return nlohmann::json::parse(text).at(0);
}

// Builds an array of count copies of one row. The edit callback receives each copy with its
// zero-based index, which lets a test number the rows; without a callback the rows are identical,
// ids included.
nlohmann::json Rows(const nlohmann::json& row, size_t count,
                    const std::function<void(nlohmann::json&, size_t)>& edit = {})
{
    nlohmann::json rows = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i)
    {
        // A fresh copy per turn keeps an edit made to one row from leaking into the next.
        nlohmann::json r = row;
        if (edit)
        {
            edit(r, i);
        }
        rows.push_back(r);
    }
    return rows;
}
} // namespace

TEST(Tables, BuiltInContentLoads)
{
    CTestGame game;
    const CGameTables& t = game.m_Tables;
    // String ids are used directly as row indexes, so the row count must match the enum exactly,
    // where the other tables just need a minimum.
    EXPECT_EQ(t.m_StringParam.GetNum(), CStringParam::STRING_NUM);
    EXPECT_GE(t.m_CharaParam.GetNum(), 2);
    EXPECT_GT(t.m_SkillParam.GetNum(), 0);
    EXPECT_GT(t.m_ItemParam.GetNum(), 0);
    EXPECT_GT(t.m_EquipParam.GetNum(), 0);
    EXPECT_GT(t.m_MissionParam.GetNum(), 0);
    EXPECT_GT(t.m_FieldParam.GetNum(), 0);
    EXPECT_GT(t.m_DemoParam.GetNum(), 0);
    EXPECT_FALSE(t.m_TutorialParam.m_Param.empty());
    EXPECT_FALSE(t.m_ZonePointParam.m_Param.empty());
    // The ids a new game is equipped from.
    for (int id : {0, 300, 500, 700, 10000, 10600})
    {
        // Get answers an unknown id with a row whose m_Id is -1, so this comparison is the test
        // for existence.
        EXPECT_NE(t.m_EquipParam.Get(id).m_Id, -1) << id;
    }
    for (int id : {1, 180, 181})
    {
        EXPECT_NE(t.m_MissionParam.GetIdxFromId(id), -1) << id;
    }
    EXPECT_EQ(t.m_CharaParam.GetFromIdx(0).m_ResCode, "human000");
}

// Every way a table file can be wrong gives one error naming the file, the row and the field.
TEST(Tables, BadContentIsRefusedWithFileRowAndField)
{
    const nlohmann::json item = FirstRow(CItemParam::FILE);
    const nlohmann::json mission = FirstRow(CMissionParam::FILE);
    const nlohmann::json tutorial = FirstRow(CTutorialParam::FILE);
    const nlohmann::json journal = FirstRow(CJournalParam::FILE);
    const nlohmann::json skill = FirstRow(CSkillParam::FILE);

    // One refused load: the loader under test, which fills the error text and returns its result,
    // and the fragments that text has to contain. Fragments are matched separately, so the wording
    // between them may change.
    struct Case
    {
        const char* what;
        std::function<bool(std::string&)> load;
        std::vector<std::string> expect;
    };
    // Makes two item rows with ids 0 and 1 and spoils just the second. Rows are counted from zero
    // in messages, so the error must say "row 1"; a loader that reported the first row by default
    // would fail.
    auto item1 = [&](const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json rows = Rows(item, 2, [](nlohmann::json& r, size_t i) { r["m_Id"] = static_cast<int>(i); });
        edit(rows[1]);
        return rows.dump();
    };
    const Case cases[] = {
        {"not json",
         [](std::string& e) {
             CItemParam t;
             return t.LoadText("[{", e);
         },
         {"tables/item.json", "JSON"}},
        {"number past a double",
         [](std::string& e) {
             CItemParam t;
             // A double ends near 1.8e308, so 1e400 is well-formed JSON that cannot be stored. The
             // error has to quote the number as written.
             return t.LoadText(R"([{"m_Id": 1e400}])", e);
         },
         {"tables/item.json", "1e400"}},
        {"number past a double, below",
         [](std::string& e) {
             CWaveLevelParam t;
             return t.LoadText("[-1e400]", e);
         },
         {"tables/wave_level.json", "-1e400"}},
        {"not an array",
         [](std::string& e) {
             CItemParam t;
             return t.LoadText("{}", e);
         },
         {"tables/item.json", "array"}},
        {"missing field",
         [&](std::string& e) {
             CItemParam t;
             return t.LoadText(item1([](nlohmann::json& r) { r.erase("m_Exp"); }), e);
         },
         {"tables/item.json", "row 1", "m_Exp", "missing"}},
        {"wrong type",
         [&](std::string& e) {
             CItemParam t;
             return t.LoadText(item1([](nlohmann::json& r) { r["m_Type"] = "x"; }), e);
         },
         {"row 1", "m_Type", "integer"}},
        {"out of 32 bits",
         [&](std::string& e) {
             CItemParam t;
             // 1 << 40 is 1099511627776, which is a valid JSON integer but does not fit a 32-bit
             // field. It must be refused, not cut down to its low bits.
             return t.LoadText(item1([](nlohmann::json& r) { r["m_Id"] = 1LL << 40; }), e);
         },
         {"row 1", "m_Id", "range"}},
        {"unknown field",
         [&](std::string& e) {
             CItemParam t;
             return t.LoadText(item1([](nlohmann::json& r) { r["m_Typo"] = 1; }), e);
         },
         {"row 1", "m_Typo", "unknown"}},
        {"random group",
         [&](std::string& e) {
             CItemParam t;
             return t.LoadText(item1([](nlohmann::json& r) { r["m_RandomItemGroup"] = 10; }), e);
         },
         {"row 1", "m_RandomItemGroup"}},
        {"481 items",
         [&](std::string& e) {
             CItemParam t;
             // One row over the limit of 480; the message must give both the actual count and the
             // limit. The repeated ids are not what is refused, since 480 identical rows load in
             // LimitsAcceptTheirLargestTables.
             return t.LoadText(Rows(item, 481).dump(), e);
         },
         {"tables/item.json", "481", "480"}},
        {"257 missions",
         [&](std::string& e) {
             CMissionParam t;
             // Each row gets its own position as save index, because a mismatch there is an error
             // in itself and would hide the check on the row count.
             return t.LoadText(Rows(mission, 257, [](nlohmann::json& r, size_t i) { r["m_SaveDataIdx"] = i; }).dump(),
                               e);
         },
         {"tables/mission.json", "256"}},
        {"save index off",
         [&](std::string& e) {
             CMissionParam t;
             // The save indexes become 0, 1, 5. The first two match their positions, so the error
             // must point at row 2.
             return t.LoadText(
                 Rows(mission, 3, [](nlohmann::json& r, size_t i) { r["m_SaveDataIdx"] = i == 2 ? 5 : i; }).dump(), e);
         },
         {"tables/mission.json", "row 2", "m_SaveDataIdx"}},
        {"51 tutorials",
         [&](std::string& e) {
             CTutorialParam t;
             return t.LoadText(Rows(tutorial, 51).dump(), e);
         },
         {"tables/tutorial.json", "50"}},
        {"1149 journal rows",
         [&](std::string& e) {
             CJournalParam t;
             return t.LoadText(Rows(journal, 1149).dump(), e);
         },
         {"tables/journal.json", "1148"}},
        {"skill index off",
         [&](std::string& e) {
             CSkillParam t;
             // The single row sits at position 0 but claims index 3, and a skill's m_Idx has to
             // equal its position.
             return t.LoadText(Rows(skill, 1, [](nlohmann::json& r, size_t) { r["m_Idx"] = 3; }).dump(), e);
         },
         {"tables/skill.json", "row 0", "m_Idx"}},
        {"skill cycle",
         [&](std::string& e) {
             CSkillParam t;
             // Row 0 has id 1 and names row 1, id 2, as its parent; row 1 names row 0, id 1.
             // Indexes and parent ids agree with each other, so the loop itself is the one thing
             // left to refuse.
             return t.LoadText(Rows(skill, 2,
                                    [](nlohmann::json& r, size_t i) {
                                        r["m_Id"] = static_cast<int>(i) + 1;
                                        r["m_Idx"] = i;
                                        r["m_ParentIdx"] = 1 - static_cast<int>(i);
                                        r["m_ParentId"] = 2 - static_cast<int>(i);
                                    })
                                   .dump(),
                               e);
         },
         {"tables/skill.json", "m_ParentIdx", "cycle"}},
        {"skill parent id",
         [&](std::string& e) {
             CSkillParam t;
             return t.LoadText(Rows(skill, 2,
                                    [](nlohmann::json& r, size_t i) {
                                        r["m_Id"] = static_cast<int>(i) + 1;
                                        r["m_Idx"] = i;
                                        // Row 1 points at row 0 by index, whose id is 1, yet gives
                                        // 9 as the parent's id. The two ways of naming a parent
                                        // must agree.
                                        if (i == 1)
                                        {
                                            r["m_ParentIdx"] = 0;
                                            r["m_ParentId"] = 9;
                                        }
                                    })
                                   .dump(),
                               e);
         },
         {"row 1", "m_ParentId"}},
        {"one string row short of a NONE text",
         [](std::string& e) {
             CStringParam t;
             return t.LoadText("[]", e);
         },
         {"tables/string.json"}},
        {"character base rows",
         [](std::string& e) {
             CCharaParam t;
             // An empty array is well-formed JSON, so the refusal has to come from the table's own
             // demand for rows.
             return t.LoadText("[]", e);
         },
         {"tables/chara.json"}},
    };
    for (const Case& c : cases)
    {
        // Adds the case name to a failure message, since the cases share the same expectations.
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that text left by an earlier case cannot satisfy the
        // fragments of this one.
        std::string error;
        EXPECT_FALSE(c.load(error));
        for (const std::string& part : c.expect)
        {
            EXPECT_NE(error.find(part), std::string::npos) << error;
        }
    }
}

// The accepting side of the limits refused above: 480 items, 50 tutorials and 256 missions must
// still load, so a limit that is off by one fails here or there. Items and tutorials repeat one
// row, while missions need a save index equal to their position.
TEST(Tables, LimitsAcceptTheirLargestTables)
{
    std::string error;
    CItemParam items;
    EXPECT_TRUE(items.LoadText(Rows(FirstRow(CItemParam::FILE), 480).dump(), error)) << error;
    CTutorialParam tutorials;
    EXPECT_TRUE(tutorials.LoadText(Rows(FirstRow(CTutorialParam::FILE), 50).dump(), error)) << error;
    CMissionParam missions;
    EXPECT_TRUE(missions.LoadText(
        Rows(FirstRow(CMissionParam::FILE), 256, [](nlohmann::json& r, size_t i) { r["m_SaveDataIdx"] = i; }).dump(),
        error))
        << error;
}

TEST(Tables, MissingFileNamesIt)
{
    // The folder does not exist, so LoadAll must return false and name the string table in its
    // error.
    engine::Content::SetRoot(std::string(GAME_TEST_DATA_DIR) + "/no_such_content");
    CGameTables tables;
    std::string error;
    EXPECT_FALSE(tables.LoadAll(error));
    EXPECT_NE(error.find("tables/string.json"), std::string::npos) << error;
    // The root is shared state that outlives this test, and a CTestGame built without content does
    // not set it again, so it is put back here.
    engine::Content::SetRoot(GAME_CONTENT_DIR);
}

// JP, FR, GM and SP pick their own column; every other language reads US; PR is never chosen.
TEST(Tables, LanguageColumnRule)
{
    // Passing false skips the content, so the tables hold just the rows filled in below.
    CTestGame game(false);
    CEquipParamData equip;
    equip.m_Id = 5;
    equip.m_NameJP = "jp";
    equip.m_NameUS = "us";
    equip.m_NameSP = "sp";
    equip.m_NameGM = "gm";
    equip.m_NameFR = "fr";
    equip.m_NamePR = "pr";
    game.m_Tables.m_EquipParam.m_Param = {equip};
    CStringParamData text;
    text.m_StringJP = "jp";
    text.m_StringUS = "us";
    text.m_StringSP = "sp";
    text.m_StringGM = "gm";
    text.m_StringFR = "fr";
    text.m_StringPR = "pr";
    game.m_Tables.m_StringParam.m_Param = {text};
    // NUM and 99 lie outside the real languages and check that an unexpected setting falls back to
    // the US column.
    const std::pair<int, const char*> cases[] = {{CConfigData::NONE, "us"},   {CConfigData::JP, "jp"},
                                                 {CConfigData::US, "us"},     {CConfigData::FRENCH, "fr"},
                                                 {CConfigData::GERMAN, "gm"}, {CConfigData::SPANISH, "sp"},
                                                 {CConfigData::NUM, "us"},    {99, "us"}};
    for (const auto& [language, column] : cases)
    {
        // The same rows are asked again after each change, so the column has to be chosen at the
        // call, not when the table is filled.
        game.m_Config.m_Language = static_cast<CConfigData::eLANGUAGE>(language);
        EXPECT_EQ(game.m_Tables.m_EquipParam.GetName(5, false, false), column) << language;
        EXPECT_EQ(game.m_Tables.m_StringParam.GetString(0), column) << language;
    }
}

TEST(Tables, StringIndexPastTheEndGivesRowZero)
{
    CTestGame game;
    CStringParam& strings = game.m_Tables.m_StringParam;
    EXPECT_EQ(strings.GetString(CStringParam::UILOCALIZE_OK), "OK");
    EXPECT_EQ(strings.GetString(CStringParam::ITEM_ELEMENT_1), "Fire");
    // With 815 rows the last valid index is 814, which makes 815 the first one past the end. It
    // and a negative index must both give the NONE text.
    strings.m_Param.resize(815);
    EXPECT_EQ(strings.GetString(815), strings.GetString(CStringParam::NONE));
    EXPECT_EQ(strings.GetString(-4), strings.GetString(CStringParam::NONE));
}

// The texts a mission shows today, from its flow, pickups, scripts and HUD: each is written, not a
// "[NAME]" placeholder or a stand-in word (a row lost in a merge of the string table shows here).
TEST(Tables, TextsShownInAMissionAreWritten)
{
    CTestGame game;
    const CStringParam& strings = game.m_Tables.m_StringParam;
    using S = CStringParam;
    const int tutorials[] = {S::TUTORIAL_TITLE_GASSCRYSTAL_1, S::TUTORIAL_TITLE_GASSCRYSTAL_2, S::TUTORIAL_TITLE_ITEM_1,
                             S::TUTORIAL_TITLE_ITEM_2,        S::TUTORIAL_TITLE_MONEY_1,       S::TUTORIAL_TITLE_MONEY_2,
                             S::TUTORIAL_TITLE_RESPAWN_1};
    std::vector<int> ids = {186, 187, 188, 305, 306, 307, 308, 309, 310, 311, 312, 518, 585, 586, 587,
                            588, 589, 590, 591, 592, 593, 594, 595, 596, 597, 617, 633, 636, 637, 640,
                            662, 663, 664, 665, 666, 669, 670, 717, 719, 722, 723};
    // Relies on the gauge ids being consecutive in the enum; BACKSTAB is added on its own after
    // the loop.
    for (int id = S::PLAYERGAUGE_INFO_MYDAMAGE; id <= S::PLAYERGAUGE_INFO_MONEY; ++id)
        ids.push_back(id);
    ids.push_back(S::PLAYERGAUGE_INFO_BACKSTAB);
    for (int t : tutorials)
    {
        // A tutorial's body text sits in the row right after its title, so listing the title ids
        // covers both.
        ids.push_back(t);     // title
        ids.push_back(t + 1); // body
    }
    for (int id : ids)
    {
        const std::string& text = strings.GetString(id);
        EXPECT_FALSE(text.empty() || text[0] == '[' || text == "Title") << "string " << id << ": \"" << text << "\"";
    }
}

TEST(Tables, CharacterLookups)
{
    CTestGame game;
    CCharaParam& t = game.m_Tables.m_CharaParam;
    EXPECT_EQ(t.Get("enemy002").m_Id, 1002);
    // A failed lookup returns a row with code "none", so callers can read the result without
    // testing for null.
    EXPECT_EQ(t.Get("nobody").m_Code, "none");
    EXPECT_EQ(t.GetFromIdx(-1).m_Code, "none");
    // GetNum() is the first index past the end, the closest value that must be refused.
    EXPECT_EQ(t.GetFromIdx(t.GetNum()).m_Code, "none");
    EXPECT_EQ(t.GetIdx("enemy001"), 2);
    // These are static and take no table object, so they depend on the tables that the CTestGame
    // above has linked.
    EXPECT_EQ(CCharaParam::GetResCode("player_man"), "human000");
    EXPECT_EQ(CCharaParam::GetResCode("nobody"), "");
    EXPECT_EQ(CCharaParam::GetName("nobody"), "---");
    // With row 3's code blanked, GetIdx matches the empty code like any other, while
    // GetIdxFromCode treats it as no code and gives -1.
    t.m_Param[3].m_Code = "";
    EXPECT_EQ(t.GetIdx(""), 3);
    EXPECT_EQ(t.GetIdxFromCode(""), -1);

    // A copy, so the edited names do not reach the table.
    CCharaParamData row = t.GetFromIdx(2);
    row.m_NameUS = "Crawler";
    row.m_GaugeNameGM = "Kriecher";
    game.m_Config.m_Language = CConfigData::GERMAN;
    // In German the name still comes from the US column; the gauge name does follow the language.
    EXPECT_EQ(row.GetName(), "Crawler");
    EXPECT_EQ(row.GetGaugeName(), "Kriecher");
}

TEST(Tables, CharacterLevelUpAndSetUp)
{
    CTestGame game;
    CCharaParamData row = game.m_Tables.m_CharaParam.GetFromIdx(0);
    row.m_LvUpHp = 12;
    row.m_Money = 7;
    CCharaData data;
    // Level 1 gives the base values and no money. Level 10 is nine steps up: 9 * 12 = 108 hp over
    // the base and 9 * 7 = 63 money. The second call works from the row again and does not add to
    // what the first one stored.
    row.LvUp(data, 1);
    EXPECT_EQ(data.m_Hp, row.m_Hp);
    EXPECT_EQ(data.m_Atk, row.m_Atk);
    EXPECT_EQ(data.m_Money, 0);
    row.LvUp(data, 10);
    EXPECT_EQ(data.m_Hp, row.m_Hp + 108);
    EXPECT_EQ(data.m_Money, 63);

    // Set beforehand to show what SetupCharaData keeps and what it resets: the voice type
    // survives, the counter goes back to 0.
    data.m_VoiceType = 3;
    data.m_CountTbl[5] = 9;
    row.SetupCharaData(data, true, 1);
    EXPECT_EQ(data.m_Sex, CCharaData::MAN);
    EXPECT_EQ(data.m_VoiceType, 3);
    EXPECT_EQ(data.m_CountTbl[5], 0);
    EXPECT_EQ(data.m_WeaponL[0].m_BaseEquipId, 10600);
    EXPECT_EQ(data.m_WeaponR[0].m_BaseEquipId, 10000);
    EXPECT_TRUE(data.m_WeaponR[0].m_New);
    EXPECT_EQ(data.m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD);

    // Sex follows the resource code: the row's "human000" gave MAN above, and an empty code gives
    // WOMAN. A default weapon of 0 leaves the right hand with equip id 0.
    row.m_ResCode = "";
    row.m_DefWeaponR = 0;
    row.SetupCharaData(data, true, 1);
    EXPECT_EQ(data.m_Sex, CCharaData::WOMAN);
    EXPECT_EQ(data.m_WeaponR[0].m_BaseEquipId, 0);
}

TEST(Tables, EquipmentLookups)
{
    CTestGame game;
    CEquipParam& t = game.m_Tables.m_EquipParam;
    EXPECT_EQ(t.GetFromCode("gun_10600").m_Id, 10600);
    // Codes are matched with case, and a miss returns a row with id -1.
    EXPECT_EQ(t.GetFromCode("GUN_10600").m_Id, -1);
    EXPECT_EQ(t.Get(424242).m_Id, -1);
    EXPECT_EQ(t.GetEquipType(424242), 0);
    EXPECT_EQ(t.GetName(424242, false, true), "---");
    EXPECT_EQ(t.GetIdxFromId(10000), t.GetIdxFromId(10000));

    CEquipParamData twin = t.Get(10000);
    twin.m_NameUS = "Second";
    // Materials 100, 101, 0, 102 leave a gap in the third slot. The count stops at the gap and
    // gives 2, yet slot 3, counted from zero, still returns 102. Slot 5 is past the materials and
    // gives 0.
    twin.m_BuildMat1 = 100;
    twin.m_BuildMat2 = 101;
    twin.m_BuildMat3 = 0;
    twin.m_BuildMat4 = 102;
    t.m_Param.push_back(twin);
    EXPECT_NE(t.Get(10000).m_NameUS, "Second"); // the first of two equal ids wins
    EXPECT_EQ(twin.GetBuildMaterialNum(), 2);
    EXPECT_EQ(twin.GetBuildMaterialItemId(3), 102);
    EXPECT_EQ(twin.GetBuildMaterialItemId(5), 0);

    t.m_Param[1].m_NameUS = "Two\nLines";
    // The last argument asks for a single line and turns the line break into a space; with false
    // the name keeps it.
    EXPECT_EQ(t.GetName(t.m_Param[1].m_Id, false, true), "Two Lines");
    EXPECT_EQ(t.GetName(t.m_Param[1].m_Id, false, false), "Two\nLines");
}

// Equipment type, slot and detail category are three separate numberings mapped onto one category
// enum: 7 is a weapon as a type but an avatar accessory as a slot. Numbers outside a map give
// NONE.
TEST(Tables, EquipmentCategoryMaps)
{
    using C = CEquipParamData::eEQUIPCATEGORY;
    const std::pair<int, C> types[] = {{0, C::NONE},    {1, C::AVATARHEAD}, {3, C::AVATERACCES}, {4, C::WEAPON},
                                       {7, C::WEAPON},  {8, C::EXCEED},     {9, C::ARMOR},       {10, C::ACCES},
                                       {11, C::WEAPON}, {12, C::NONE}};
    for (const auto& [type, category] : types)
    {
        EXPECT_EQ(CEquipParamData::Type2EquipCategory(type), category) << type;
    }
    EXPECT_EQ(CEquipParamData::EquipSlot2EquipCategory(7), C::AVATERACCES);
    EXPECT_EQ(CEquipParamData::EquipSlot2EquipCategory(9), C::NONE);
    EXPECT_EQ(CEquipParamData::EquipDetailCategory2EquipCategory(10), C::WEAPON);
    EXPECT_EQ(CEquipParamData::EquipDetailCategory2EquipCategory(0), C::NONE);
    // 204 and 205 are neighbours on either side of the long sword boundary.
    EXPECT_TRUE(CEquipParamData::IsLongSwordWeaponType(204));
    EXPECT_FALSE(CEquipParamData::IsLongSwordWeaponType(205));
}
