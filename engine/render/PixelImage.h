#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// A CPU-side picture. Rows run top first, as in image files; channels is 3 (RGB) or 4 (RGBA).
struct PixelImage
{
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int yFromTop) const
    {
        return pixels.data() + (static_cast<size_t>(yFromTop) * width + x) * channels;
    }
};

// The largest picture decoded, a side in pixels: 8192 x 8192 RGBA is 256 MB. A larger one is
// refused from its header, before any pixel is decoded.
constexpr int MAX_IMAGE_SIDE = 8192;

// PNG decoding always yields 4 channels. Errors are reported, never thrown.
bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string* error = nullptr);
bool LoadPngFile(const std::string& path, PixelImage& out, std::string* error = nullptr);
bool EncodePng(const PixelImage& image, std::vector<uint8_t>& out);
bool WritePngFile(const std::string& path, const PixelImage& image, std::string* error = nullptr);

} // namespace engine
