#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct PixelImage;

enum class TextureFormat
{
    RGBA32,
    RGB24,
};

enum class FilterMode
{
    Point,
    Bilinear,
};

enum class WrapMode
{
    Repeat,
    Clamp,
};

// A 2D texture. The pixels are kept on the CPU and uploaded on first use, so textures can be
// made before a device exists (content loading, tests without GL) and survive a device change.
// Pixel rows run bottom first: row 0 is v = 0. Images (top row first) are flipped on the way in.
class Texture
{
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // size must be width * height * channels; rows bottom first.
    static std::shared_ptr<Texture> FromPixels(int width, int height, TextureFormat format, const uint8_t* data,
                                               size_t size);
    static std::shared_ptr<Texture> FromImage(const PixelImage& image);
    static std::shared_ptr<Texture> FromPng(const uint8_t* data, size_t size, std::string* error = nullptr);
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);
    // 1x1 opaque white, bound wherever a material names no texture.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    TextureFormat Format() const { return m_Format; }
    int Channels() const { return m_Format == TextureFormat::RGBA32 ? 4 : 3; }

    FilterMode GetFilterMode() const { return m_Filter; }
    void SetFilterMode(FilterMode mode);
    WrapMode GetWrapMode() const { return m_Wrap; }
    void SetWrapMode(WrapMode mode);

    // Replaces every pixel; false (and nothing changes) when size does not match.
    bool SetPixels(const uint8_t* data, size_t size);
    // The CPU copy; empty after the GPU wrote the texture (render targets, screen captures).
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

    std::string m_Name;

    // Engine-internal: the GL name, uploading first when needed; 0 without a device.
    uint32_t NativeHandle();
    // Engine-internal: the GPU now holds contents the CPU copy lacks.
    void MarkGpuWritten();
    // Engine-internal: changes whenever the pixels or the sampler settings change, so copies of
    // the texture (texture arrays) know when they are stale.
    uint32_t ContentVersion() const { return m_Version; }

private:
    int m_Width;
    int m_Height;
    TextureFormat m_Format;
    FilterMode m_Filter = FilterMode::Bilinear;
    WrapMode m_Wrap = WrapMode::Repeat;
    std::vector<uint8_t> m_Pixels;
    uint32_t m_Handle = 0;
    uint32_t m_Generation = 0;
    bool m_bPixelsDirty = true;
    bool m_bSamplerDirty = true;
    uint32_t m_Version = 0;
};

} // namespace engine
