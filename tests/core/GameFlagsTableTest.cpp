/*
 * Guards the link between the flag and value enums in code and the table that lists their numbers.
 * ReadTable parses the file into a map by kind and name; the test compares a sample of enum names
 * with it, then checks the table itself for repeated numbers.
 */
#include "core/CGameFlags.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
// kind -> name -> number, from the table beside the flag names.
std::map<std::string, std::map<std::string, int>> ReadTable()
{
    // A file that cannot be opened raises no error here and gives an empty map; the size checks in
    // the test catch that.
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/../core/CGameFlags.tsv");
    std::map<std::string, std::map<std::string, int>> t;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line))
    {
        std::istringstream row(line);
        std::string kind, name;
        int number = -1;
        row >> kind >> name >> number;
        // emplace keeps the first entry and returns false for a repeated name.
        EXPECT_TRUE(t[kind].emplace(name, number).second) << "twice: " << name;
    }
    return t;
}
} // namespace

// The numbers are save positions: the names in code must keep the table's numbers, and the table
// holds each number once per kind.
TEST(GameFlagsTable, NamesInCodeKeepTheTablesNumbers)
{
    auto t = ReadTable();
    // Lower bounds, so adding names to the table needs no change here.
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
        // A new set for each kind, because flags and values are numbered separately. The flag
        // entry NUM is skipped, so it may share its number with a flag.
        std::set<int> seen;
        for (const auto& [name, no] : names)
            EXPECT_TRUE(kind == "flag" && name == "NUM" ? true : seen.insert(no).second) << kind << " " << no;
    }
}
