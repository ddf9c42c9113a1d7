// Feeds bytes to the texture loader's picture decoder. A picture it takes is encoded again and decoded
// once more: size, channels and every pixel must come back the same.
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::PixelImage image;
    std::string error;
    if (!engine::DecodePng(data, size, image, &error))
        return 0;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels)
    {
        std::fprintf(stderr, "image fuzz: a decoded picture's pixels do not fit its size\n");
        std::abort();
    }
    std::vector<uint8_t> png;
    engine::PixelImage again;
    if (!engine::EncodePng(image, png) || !engine::DecodePng(png.data(), png.size(), again, &error) ||
        again.width != image.width || again.height != image.height || again.channels != image.channels ||
        again.pixels != image.pixels)
    {
        std::fprintf(stderr, "image fuzz: a decoded picture did not come back the same (%s)\n", error.c_str());
        std::abort();
    }
    return 0;
}
