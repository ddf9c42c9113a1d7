#include "engine/render/PixelImage.h"

#include "engine/platform/Storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// The one translation unit that holds the stb implementations; static so they never clash with
// another copy linked into the program.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine
{

namespace
{

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

uint32_t ReadBe32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Walks a PNG's chunks (length, type, data, CRC). False when one says it is longer than what is
// left: the decoder would first make room for that length (gigabytes from a small file) and only
// then find the bytes missing; a header at the very end without its CRC counts too. bEmptyData
// tells of IDAT chunks without data, which the decoder copies into its buffer before it has made
// one (a copy from a null pointer).
bool CheckChunks(const uint8_t* data, size_t size, bool& bEmptyData)
{
    bEmptyData = false;
    if (size < sizeof PNG_SIGNATURE || std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return true; // not a PNG: the decoder refuses it
    for (size_t at = sizeof PNG_SIGNATURE; at + 8 <= size;)
    {
        const uint32_t length = ReadBe32(data + at);
        if (size - at < 12 || length > size - at - 12)
            return false;
        if (length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0)
            bEmptyData = true;
        at += 12 + length;
    }
    return true;
}

// The same bytes without the IDAT chunks that hold nothing.
std::vector<uint8_t> WithoutEmptyDataChunks(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out(data, data + sizeof PNG_SIGNATURE);
    size_t at = sizeof PNG_SIGNATURE;
    while (at + 12 <= size)
    {
        const uint32_t length = ReadBe32(data + at);
        if (length != 0 || std::memcmp(data + at + 4, "IDAT", 4) != 0)
            out.insert(out.end(), data + at, data + at + 12 + length);
        at += 12 + length;
    }
    out.insert(out.end(), data + at, data + size); // whatever is left, as it was
    return out;
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string* error)
{
    if (!data || size == 0 || size > 0x7fffffff)
    {
        SetError(error, "empty or oversized PNG data");
        return false;
    }
    bool bEmptyData = false;
    if (!CheckChunks(data, size, bEmptyData))
    {
        SetError(error, "PNG decode failed: a chunk runs past the end of the data");
        return false;
    }
    std::vector<uint8_t> cleaned;
    if (bEmptyData)
    {
        cleaned = WithoutEmptyDataChunks(data, size);
        data = cleaned.data();
        size = cleaned.size();
    }
    int w = 0, h = 0, n = 0;
    // The size is read from the header first: a small file can claim a picture of gigabytes.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) && (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE))
    {
        SetError(error, "a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                            " pixels, larger than the largest taken (" + std::to_string(MAX_IMAGE_SIDE) + " a side)");
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels)
    {
        // Some of the decoder's failures leave no reason behind.
        const char* reason = stbi_failure_reason();
        SetError(error, std::string("PNG decode failed: ") + (reason ? reason : "corrupt data"));
        return false;
    }
    out.width = w;
    out.height = h;
    out.channels = 4;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool LoadPngFile(const std::string& path, PixelImage& out, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        SetError(error, "cannot open " + path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    if (!DecodePng(bytes.data(), bytes.size(), out, &why))
    {
        SetError(error, path + ": " + why);
        return false;
    }
    return true;
}

bool EncodePng(const PixelImage& image, std::vector<uint8_t>& out)
{
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels)
        return false;
    out.clear();
    return stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, image.channels, image.pixels.data(),
                                  image.width * image.channels) != 0;
}

bool WritePngFile(const std::string& path, const PixelImage& image, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!EncodePng(image, bytes))
    {
        SetError(error, "PNG encode failed for " + path);
        return false;
    }
    // Written beside the target and renamed, so a failed write never leaves half a picture, and a
    // link or a device in the target's place is not written through.
    std::string why;
    if (!Storage::WriteFileAtomic(path, bytes.data(), bytes.size(), &why))
    {
        SetError(error, "cannot write " + path + ": " + why);
        return false;
    }
    return true;
}

} // namespace engine
