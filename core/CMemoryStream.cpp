/*
 * A byte buffer that is written at its end and read from a separate position, with numbers stored
 * in little-endian order whatever the host uses. The typed Write and Read calls all go through
 * WriteBytes and ReadBytes, and ReadorWrite picks reading, writing or size counting so that one
 * routine can serve all three.
 */
#include "core/CMemoryStream.h"

#include <cstring>

namespace lib
{

CMemoryStream::CMemoryStream() = default;

CMemoryStream::CMemoryStream(std::vector<uint8_t> data) : m_Stream(std::move(data)), m_bReadable(true) {}

CMemoryStream::CMemoryStream(const uint8_t* data, size_t size) : m_Stream(data, data + size), m_bReadable(true) {}

void CMemoryStream::WriteBytes(const uint8_t* in, size_t count)
{
    const size_t at = m_Stream.size();
    m_Stream.resize(at + count);
    std::memcpy(m_Stream.data() + at, in, count);
}

bool CMemoryStream::ReadBytes(uint8_t* out, size_t count)
{
    // Comparing against the bytes left avoids the overflow that adding count to the position could
    // cause; it relies on the position staying within the size, as both paths here keep it.
    if (!m_bReadable || m_Stream.size() - m_Position < count)
    {
        m_bReadOverrun = true;
        // Moving to the end makes later non-empty reads fail too, so no value is taken from a
        // misaligned position.
        m_Position = m_Stream.size();
        return false;
    }
    std::memcpy(out, m_Stream.data() + m_Position, count);
    m_Position += count;
    return true;
}

namespace
{
template <typename T>
void ToLittle(T value, uint8_t (&out)[sizeof(T)])
{
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        // The value 258 is stored as 02 01 00 00.
        out[i] = static_cast<uint8_t>(u >> (8 * i));
    }
}

template <typename T>
T FromLittle(const uint8_t (&in)[sizeof(T)])
{
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        // Widening before the shift matters for 64-bit values, whose top byte moves by 56 bits,
        // more than an int can hold.
        u |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    }
    return static_cast<T>(u);
}
} // namespace

void CMemoryStream::Write(bool value)
{
    const uint8_t b = value ? 1 : 0;
    WriteBytes(&b, 1);
}

void CMemoryStream::Write(int32_t value)
{
    uint8_t b[4];
    ToLittle(value, b);
    WriteBytes(b, 4);
}

void CMemoryStream::Write(int64_t value)
{
    uint8_t b[8];
    ToLittle(value, b);
    WriteBytes(b, 8);
}

void CMemoryStream::Write(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern rather than converting the number, so the float returns exactly as it
    // was.
    std::memcpy(&bits, &value, 4);
    Write(static_cast<int32_t>(bits));
}

void CMemoryStream::Read(bool& value)
{
    uint8_t b = 0;
    value = ReadBytes(&b, 1) && b != 0;
}

void CMemoryStream::Read(int32_t& value)
{
    uint8_t b[4];
    // A failed read gives 0, not the old value.
    value = ReadBytes(b, 4) ? FromLittle<int32_t>(b) : 0;
}

void CMemoryStream::Read(int64_t& value)
{
    uint8_t b[8];
    value = ReadBytes(b, 8) ? FromLittle<int64_t>(b) : 0;
}

void CMemoryStream::Read(float& value)
{
    int32_t raw = 0;
    Read(raw);
    const uint32_t bits = static_cast<uint32_t>(raw);
    std::memcpy(&value, &bits, 4);
}

void CMemoryStream::ReadorWrite(bool& value, eTYPE type)
{
    switch (type)
    {
    case READ: Read(value); break;
    case WRITE: Write(value); break;
    // Each SIZE step must match the bytes its Write produces.
    case SIZE: m_TotalSize += 1; break;
    }
}

void CMemoryStream::ReadorWrite(int32_t& value, eTYPE type)
{
    switch (type)
    {
    case READ: Read(value); break;
    case WRITE: Write(value); break;
    case SIZE: m_TotalSize += 4; break;
    }
}

void CMemoryStream::ReadorWrite(int64_t& value, eTYPE type)
{
    switch (type)
    {
    case READ: Read(value); break;
    case WRITE: Write(value); break;
    case SIZE: m_TotalSize += 8; break;
    }
}

void CMemoryStream::ReadorWrite(float& value, eTYPE type)
{
    switch (type)
    {
    case READ: Read(value); break;
    case WRITE: Write(value); break;
    case SIZE: m_TotalSize += 4; break;
    }
}

bool CMemoryStream::IsEnd() const
{
    // Also true after a failed read.
    return m_Position >= m_Stream.size();
}

} // namespace lib
