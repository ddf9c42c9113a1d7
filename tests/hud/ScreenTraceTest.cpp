#include "hud/CScreenTrace.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
std::string Traced(const std::vector<uint8_t>& bytes, bool bOk)
{
    std::ostringstream out;
    CScreenTrace::ms_Trace = &out;
    CScreenTrace::Save(1, bytes, bOk);
    CScreenTrace::ms_Trace = nullptr;
    const std::string line = out.str();
    return line.substr(line.find(": ") + 2); // past the frame number
}
} // namespace

TEST(ScreenTraceTest, SavesNameSlotSizeAndTheFnvHashOfTheirBytes)
{
    // FNV-1a 64 of nothing and of "a", as published
    EXPECT_EQ(Traced({}, true), "save slot 1 size 0 hash cbf29ce484222325\n");
    EXPECT_EQ(Traced({'a'}, true), "save slot 1 size 1 hash af63dc4c8601ec8c\n");
    EXPECT_EQ(Traced({'a'}, false), "save slot 1 size 1 hash af63dc4c8601ec8c failed\n");
    // one byte changed anywhere changes the hash
    std::vector<uint8_t> bytes(4096, 0);
    const std::string before = Traced(bytes, true);
    bytes[4000] = 1;
    EXPECT_NE(Traced(bytes, true), before);
    // without a stream nothing is written, and nothing breaks
    CScreenTrace::Save(2, bytes, true);
}
