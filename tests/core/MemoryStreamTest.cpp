/*
 * Fixes the byte layout of CMemoryStream, where one ReadorWrite call per field writes, reads or
 * adds up sizes depending on the type passed. Since the same walk serves the three modes, the
 * fields must be visited in the same order and with the same C++ types each time. The tests
 * compare written bytes with hand-made vectors and feed bytes back through a reader, including
 * input that is short, empty or used with an unknown mode.
 */
#include "core/CMemoryStream.h"

#include <gtest/gtest.h>

using lib::CMemoryStream;

namespace
{
enum class eTEST
{
    MINUS = -1,
    SEVEN = 7,
};

void WalkFour(CMemoryStream& s, CMemoryStream::eTYPE type, bool& b, int32_t& i, int64_t& l, float& f)
{
    s.ReadorWrite(b, type);
    s.ReadorWrite(i, type);
    s.ReadorWrite(l, type);
    s.ReadorWrite(f, type);
}
} // namespace

TEST(MemoryStream, SeventeenByteExampleWritesSizesAndReadsBack)
{
    bool b = true;
    int32_t i = 1;
    int64_t l = 1;
    float f = 1.0f;
    CMemoryStream writer;
    WalkFour(writer, CMemoryStream::WRITE, b, i, l, f);
    // The fields take 1 + 4 + 8 + 4 = 17 bytes with no padding, low byte first; 1.0f is 0x3F800000
    // and so ends in 80 3F.
    const std::vector<uint8_t> expected = {0x01, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(writer.ToBytes(), expected);

    CMemoryStream sizer;
    WalkFour(sizer, CMemoryStream::SIZE, b, i, l, f);
    EXPECT_EQ(sizer.GetTotalSize(), 17);
    // SIZE adds to the total without storing a byte.
    EXPECT_TRUE(sizer.ToBytes().empty());

    bool rb = false;
    int32_t ri = 0;
    int64_t rl = 0;
    float rf = 0.0f;
    CMemoryStream reader(expected);
    WalkFour(reader, CMemoryStream::READ, rb, ri, rl, rf);
    EXPECT_TRUE(rb);
    EXPECT_EQ(ri, 1);
    EXPECT_EQ(rl, 1);
    EXPECT_EQ(rf, 1.0f);
    EXPECT_TRUE(reader.IsEnd());
    EXPECT_FALSE(reader.IsReadOverrun());
}

TEST(MemoryStream, AnyNonZeroByteReadsTrue)
{
    CMemoryStream reader(std::vector<uint8_t>{0x02, 0x00});
    bool a = false;
    bool b = true;
    reader.ReadorWrite(a, CMemoryStream::READ);
    reader.ReadorWrite(b, CMemoryStream::READ);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

TEST(MemoryStream, EnumTravelsAsFourByteInt)
{
    eTEST value = eTEST::MINUS;
    CMemoryStream writer;
    writer.ReadorWrite(value, CMemoryStream::WRITE);
    // MINUS is -1, which as a 32-bit integer has all bits set.
    EXPECT_EQ(writer.ToBytes(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    eTEST back = eTEST::SEVEN;
    CMemoryStream reader(writer.ToBytes());
    reader.ReadorWrite(back, CMemoryStream::READ);
    EXPECT_EQ(back, eTEST::MINUS);

    CMemoryStream sizer;
    sizer.ReadorWrite(value, CMemoryStream::SIZE);
    EXPECT_EQ(sizer.GetTotalSize(), 4);
}

TEST(MemoryStream, IsEndOnEmptyAndAfterLastByte)
{
    EXPECT_TRUE(CMemoryStream(std::vector<uint8_t>{}).IsEnd());
    CMemoryStream reader(std::vector<uint8_t>{1, 0, 0, 0});
    EXPECT_FALSE(reader.IsEnd());
    int32_t v = 0;
    reader.Read(v);
    EXPECT_TRUE(reader.IsEnd());
}

TEST(MemoryStream, UnknownTypeNumberChangesNothing)
{
    const auto other = static_cast<CMemoryStream::eTYPE>(7);
    int32_t value = 42;
    CMemoryStream writer;
    writer.ReadorWrite(value, other);
    EXPECT_TRUE(writer.ToBytes().empty());
    EXPECT_EQ(writer.GetTotalSize(), 0);

    CMemoryStream reader(std::vector<uint8_t>{9, 9, 9, 9});
    reader.ReadorWrite(value, other);
    EXPECT_EQ(value, 42);
    // The unknown mode must not move the read position either, or the following fields would
    // shift.
    EXPECT_FALSE(reader.IsEnd());
}

TEST(MemoryStream, ReadingPastTheEndGivesZeroAndIsReported)
{
    CMemoryStream reader(std::vector<uint8_t>{1, 2});
    int32_t v = 5;
    reader.Read(v);
    // Two bytes cannot fill the int: the value becomes 0, neither the old 5 nor a partial number,
    // and the position moves to the end, so the float read next is 0 as well.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(reader.IsReadOverrun());
    EXPECT_TRUE(reader.IsEnd());
    float f = 3.0f;
    reader.Read(f);
    EXPECT_EQ(f, 0.0f);
}
