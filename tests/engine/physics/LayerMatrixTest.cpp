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
    const Case cases[] = {{9, 9, false},  {10, 9, false}, {9, 8, true},    {19, 8, true}, {23, 19, true},
                          {19, 9, false}, {0, 19, false}, {19, 19, false}, {0, 0, true},  {31, 8, true}};
    for (const Case& k : cases)
        EXPECT_EQ(LayerMatrix::Collides(k.a, k.b), k.collides) << k.a << "-" << k.b;
    LayerMatrix::Reset();
}

TEST(LayerMatrix, BadFilesAreRefusedAndLeaveTheMatrixAlone)
{
    LayerMatrix::Reset();
    LayerMatrix::SetCollides(3, 4, false);
    for (const char* text : {"[", R"({"ignore": [[1, 32]]})", R"({"ignore": [[1]]})", R"({"only": {"x": [1]}})",
                             R"({"only": {"5": [40]}})"})
    {
        std::string error;
        EXPECT_FALSE(LayerMatrix::LoadFromText(text, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(LayerMatrix::Collides(3, 4));
        EXPECT_TRUE(LayerMatrix::Collides(1, 5));
    }
    LayerMatrix::Reset();
}
