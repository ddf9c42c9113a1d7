#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace lib
{

// Field-by-field serializer of the saved game. A record names its fields once, in save order, through
// ReadorWrite; the same walk then reads, writes or measures it, so the three can never disagree.
// Little endian, back to back: no tags, no lengths, no alignment.
class CMemoryStream
{
public:
    enum eTYPE
    {
        READ = 0,
        WRITE = 1,
        SIZE = 2,
    };

    // A stream for WRITE or SIZE.
    CMemoryStream();
    // A stream for READ over a copy of the bytes, positioned at the first one.
    explicit CMemoryStream(std::vector<uint8_t> data);
    CMemoryStream(const uint8_t* data, size_t size);

    void Write(bool value);
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(float value);

    // Reading past the end never touches memory outside the bytes: the value becomes 0 (false) and
    // IsReadOverrun turns true, so a caller can refuse the whole record.
    void Read(bool& value);
    void Read(int32_t& value);
    void Read(int64_t& value);
    void Read(float& value);

    void ReadorWrite(bool& value, eTYPE type);
    void ReadorWrite(int32_t& value, eTYPE type);
    void ReadorWrite(int64_t& value, eTYPE type);
    void ReadorWrite(float& value, eTYPE type);

    // Enums travel as their value in a 4-byte int.
    template <typename E>
    requires std::is_enum_v<E>
    void ReadorWrite(E& value, eTYPE type)
    {
        int32_t raw = static_cast<int32_t>(value);
        ReadorWrite(raw, type);
        if (type == READ)
        {
            value = static_cast<E>(raw);
        }
    }

    bool IsEnd() const;
    bool IsReadOverrun() const { return m_bReadOverrun; }
    std::vector<uint8_t> ToBytes() const { return m_Stream; }
    // The written bytes, moved out: the stream is empty afterwards.
    std::vector<uint8_t> TakeBytes() { return std::move(m_Stream); }
    // Room for a write of this many bytes, so a whole record is written without regrowing.
    void Reserve(size_t bytes) { m_Stream.reserve(bytes); }
    int GetTotalSize() const { return m_TotalSize; }

private:
    bool ReadBytes(uint8_t* out, size_t count);
    void WriteBytes(const uint8_t* in, size_t count);

    std::vector<uint8_t> m_Stream;
    size_t m_Position = 0;
    bool m_bReadable = false;
    bool m_bReadOverrun = false;
    int m_TotalSize = 0;
};

} // namespace lib
