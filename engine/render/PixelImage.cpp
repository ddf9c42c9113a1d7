#include "engine/render/PixelImage.h"

#include <cstdio>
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

} // namespace

bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string* error)
{
    if (!data || size == 0 || size > 0x7fffffff)
    {
        SetError(error, "empty or oversized PNG data");
        return false;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels)
    {
        SetError(error, std::string("PNG decode failed: ") + stbi_failure_reason());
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
    // Write beside the target and rename, so a failed write never leaves half a picture.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file ||
            !file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        {
            SetError(error, "cannot write " + path);
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        SetError(error, "cannot write " + path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace engine
