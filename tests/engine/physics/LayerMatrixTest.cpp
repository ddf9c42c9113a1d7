/*
 * Checks the table of which layers collide, once as filled from a JSON text and once after texts
 * that must be refused. The table is static and shared by the whole process, so each test resets
 * it at both ends. The first reset counts too, because a failed ASSERT leaves a test before its
 * last line.
 */
#include "engine/physics/LayerMatrix.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(LayerMatrix, FileListsIgnoredPairsAndFieldOnlyLayers)
{
    LayerMatrix::Reset();
    std::string error;
    ASSERT_TRUE(LayerMatrix::LoadFromText(R"({"ignore": [[9, 9], [9, 10]], "only": {"19": [8, 23]}})", error)) << error;
    struct Case
    {
        int a, b;
        bool collides;
    };
    // Order does not matter: [9, 10] also stops (10, 9). Layer 19 meets only 8 and 23, so (19, 19)
    // is off though no pair ignores it.
    const Case cases[] = {{9, 9, false},  {10, 9, false}, {9, 8, true},    {19, 8, true}, {23, 19, true},
                          {19, 9, false}, {0, 19, false}, {19, 19, false}, {0, 0, true},  {31, 8, true}};
    for (const Case& k : cases)
        EXPECT_EQ(LayerMatrix::Collides(k.a, k.b), k.collides) << k.a << "-" << k.b;
    LayerMatrix::Reset();
}

TEST(LayerMatrix, BadFilesAreRefusedAndLeaveTheMatrixAlone)
{
    LayerMatrix::Reset();
    // A mark that differs from the default, so a refusal that reset the table would show.
    LayerMatrix::SetCollides(3, 4, false);
    // Each with the value the message must name: numbers past 32 bits are refused whole, not cut into
    // range.
    const std::pair<const char*, const char*> cases[] = {
        {"[", ""},
        {R"({"ignore": [[1, 32]]})", "32"},
        {R"({"ignore": [[1]]})", "[1]"},
        {R"({"only": {"x": [1]}})", "\"x\""},
        {R"({"only": {"5": [40]}})", "40"},
        {R"({"only": {"4294967308": [8, 23]}})", "4294967308"},
        {R"({"only": {" 5": [8]}})", "\" 5\""},
        {R"({"only": {"5": [4294967304]}})", "4294967304"},
        {R"({"ignore": [[4294967296, 9]]})", "4294967296"},
        {R"({"ignore": [[9, -4294967295]]})", "-4294967295"},
        {R"({"ignore": [[9, 18446744073709551615]]})", "18446744073709551615"},
    };
    // Cut to 32 bits, 4294967308 would pass as layer 12.
    for (const auto& [text, value] : cases)
    {
        std::string error;
        EXPECT_FALSE(LayerMatrix::LoadFromText(text, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(value), std::string::npos) << error;
        EXPECT_FALSE(LayerMatrix::Collides(3, 4));
        EXPECT_TRUE(LayerMatrix::Collides(1, 5));
    }
    LayerMatrix::Reset();
}
