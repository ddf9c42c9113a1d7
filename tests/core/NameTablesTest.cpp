#include "core/CGameFlags.h"
#include "core/data/CStringParam.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string SourceFile(const std::string& rel) { return std::string(GAME_CONTENT_DIR) + "/../" + rel; }

// The rows of a tab-separated name table, header skipped, each split into its fields.
std::vector<std::vector<std::string>> ReadRows(const std::string& rel)
{
    std::ifstream in(SourceFile(rel));
    EXPECT_TRUE(in) << rel;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line))
    {
        std::istringstream row(line);
        std::vector<std::string> fields;
        for (std::string f; row >> f;)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// kind -> name -> number, from the table beside the flag names.
std::map<std::string, std::map<std::string, int>> ReadFlagTable()
{
    std::map<std::string, std::map<std::string, int>> t;
    for (const auto& r : ReadRows("core/CGameFlags.tsv"))
    {
        EXPECT_EQ(r.size(), 3u);
        if (r.size() == 3)
        {
            EXPECT_TRUE(t[r[0]].emplace(r[1], std::stoi(r[2])).second) << "twice: " << r[1];
        }
    }
    return t;
}
} // namespace

// The numbers are save positions: the names in code must keep the table's numbers, and the table
// holds each number once per kind.
TEST(GameFlagsTable, NamesInCodeKeepTheTablesNumbers)
{
    auto t = ReadFlagTable();
    ASSERT_GT(t["flag"].size(), 500u);
    ASSERT_GT(t["value"].size(), 50u);
    using F = CGameFlags::eFLAG;
    using V = CGameFlags::eVAL;
    for (auto [name, no] : std::initializer_list<std::pair<const char*, F>>{{"SSENEMY_APP", F::SSENEMY_APP},
                                                                            {"CLEARSAVE", F::CLEARSAVE},
                                                                            {"CLEARCHARAMAKE", F::CLEARCHARAMAKE},
                                                                            {"TREASUREBOX_3", F::TREASUREBOX_3}})
        EXPECT_EQ(t["flag"][name], static_cast<int>(no)) << name;
    for (auto [name, no] :
         std::initializer_list<std::pair<const char*, V>>{{"SCORE_NUM", V::SCORE_NUM},
                                                          {"SCORE_0", V::SCORE_0},
                                                          {"SCOREDIFFICULT_4", V::SCOREDIFFICULT_4},
                                                          {"SCOREFLUSHSTEP", V::SCOREFLUSHSTEP},
                                                          {"LASTPLAYMISSIONID", V::LASTPLAYMISSIONID}})
        EXPECT_EQ(t["value"][name], static_cast<int>(no)) << name;
    for (const auto& [kind, names] : t)
    {
        std::set<int> seen;
        for (const auto& [name, no] : names)
            EXPECT_TRUE(kind == "flag" && name == "NUM" ? true : seen.insert(no).second) << kind << " " << no;
    }
}

// A text id is a row of string.json: every name the code keeps must have the table's number, or
// the screens show another text. The table names each id below STRING_NUM once.
TEST(StringNamesTable, NamesInCodeKeepTheTablesNumbers)
{
    std::map<std::string, int> table;
    std::set<int> numbers;
    for (const auto& r : ReadRows("core/data/CStringParam.tsv"))
    {
        ASSERT_EQ(r.size(), 2u);
        const int no = std::stoi(r[1]);
        EXPECT_TRUE(table.emplace(r[0], no).second) << "twice: " << r[0];
        EXPECT_TRUE(numbers.insert(no).second) << "number twice: " << no;
        EXPECT_TRUE(no >= 0 && no < CStringParam::STRING_NUM) << r[0] << " " << no;
    }
    EXPECT_EQ(table.size(), static_cast<size_t>(CStringParam::STRING_NUM - 1)); // 814 has no name

    // Every constant of the header, read from its source, so that none is left unchecked.
    std::ifstream in(SourceFile("core/data/CStringParam.h"));
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    const std::regex constant(R"(\n\s+([A-Z0-9_]+) = (\d+),)");
    int checked = 0;
    for (std::sregex_iterator it(src.begin(), src.end(), constant), end; it != end; ++it, ++checked)
    {
        const std::string name = (*it)[1];
        ASSERT_TRUE(table.count(name)) << name << " is not in CStringParam.tsv";
        EXPECT_EQ(table[name], std::stoi((*it)[2])) << name;
    }
    EXPECT_GT(checked, 0);
    // the source read is the one compiled
    for (auto [name, id] : std::initializer_list<std::pair<const char*, CStringParam::eSTRING>>{
             {"NONE_US", CStringParam::NONE_US},
             {"MISSION_BATTLELINE_0", CStringParam::MISSION_BATTLELINE_0},
             {"TITLE_LICENSE", CStringParam::TITLE_LICENSE}})
        EXPECT_EQ(table[name], static_cast<int>(id)) << name;
}
