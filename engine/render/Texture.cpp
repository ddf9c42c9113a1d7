/*
 * Holds a picture on the CPU and mirrors it into a GL texture only when NativeHandle is asked for
 * a name. PNG and image input is checked, turned bottom row first and passed through FromPixels to
 * SetPixels, which fills the CPU copy. Setters touch no GL: they raise a dirty flag, which the
 * next NativeHandle call works off, and the version, which tells holders of copies to renew them.
 * The handle counts only together with the device generation it was made in, so a new device leads
 * to a new GL object filled from the CPU copy.
 */
#include "engine/render/Texture.h"

#include "engine/render/GpuGeneration.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderLog.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace engine
{

namespace
{

// Textures larger than this are refused: no real asset comes near it, and it keeps size sums in range.
constexpr int MAX_SIZE = 16384;

int ClampSize(int v)
{
    return std::clamp(v, 1, MAX_SIZE);
}

} // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : m_Width(ClampSize(width)), m_Height(ClampSize(height)), m_Format(format)
{
    // Widening the first factor makes the whole product size_t; 16384 x 16384 x 4 is 2^30 bytes,
    // but the sum no longer rests on int.
    m_Pixels.assign(static_cast<size_t>(m_Width) * m_Height * Channels(), 0);
}

Texture::~Texture()
{
    // GL names belong to their context. After a device change the same number may name another
    // texture, so a handle from an older generation is dropped without a delete.
    if (m_Handle && m_Generation == gpu::LiveGeneration())
        glDeleteTextures(1, &m_Handle);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, TextureFormat format, const uint8_t* data,
                                             size_t size)
{
    // The constructor would clamp a bad size silently, and the data would then be measured against
    // a size nobody asked for, so it is refused here first.
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE)
    {
        renderlog::Error("Texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height, format);
    if (!texture->SetPixels(data, size))
    {
        renderlog::Error("Texture: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::FromImage(const PixelImage& image)
{
    if ((image.channels != 3 && image.channels != 4) || image.width <= 0 || image.height <= 0)
        return nullptr;
    const size_t row = static_cast<size_t>(image.width) * image.channels;
    if (image.pixels.size() < row * image.height)
        return nullptr;
    // Images run top row first, textures bottom row first. With height 3, y = 0 takes source row
    // 2, y = 1 row 1 and y = 2 row 0.
    std::vector<uint8_t> flipped(row * image.height);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(flipped.data() + row * y, image.pixels.data() + row * (image.height - 1 - y), row);
    return FromPixels(image.width, image.height, image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                      flipped.data(), flipped.size());
}

std::shared_ptr<Texture> Texture::FromPng(const uint8_t* data, size_t size, std::string* error)
{
    PixelImage image;
    if (!DecodePng(data, size, image, error))
        return nullptr;
    return FromImage(image);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error)
{
    PixelImage image;
    if (!LoadPngFile(path, image, error))
        return nullptr;
    auto texture = FromImage(image);
    if (texture)
        texture->m_Name = path;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White()
{
    // Built once, on the first call, and shared by all callers; a filter or wrap change made
    // through it is seen everywhere.
    static const std::shared_ptr<Texture> white = [] {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        auto t = FromPixels(1, 1, TextureFormat::RGBA32, pixel, sizeof pixel);
        t->m_Name = "white";
        return t;
    }();
    return white;
}

void Texture::SetFilterMode(FilterMode mode)
{
    // The |= keeps a change that still waits for upload, and the version rises by one only when
    // the mode really differs, so setting the same mode again makes no copy stale.
    m_bSamplerDirty |= mode != m_Filter;
    m_Version += mode != m_Filter;
    m_Filter = mode;
}

void Texture::SetWrapMode(WrapMode mode)
{
    m_bSamplerDirty |= mode != m_Wrap;
    m_Version += mode != m_Wrap;
    m_Wrap = mode;
}

bool Texture::SetPixels(const uint8_t* data, size_t size)
{
    // The match is exact: a 2 x 2 RGB24 texture takes 12 bytes, with no padding at the row ends.
    const size_t expected = static_cast<size_t>(m_Width) * m_Height * Channels();
    if (!data || size != expected)
        return false;
    m_Pixels.assign(data, data + size);
    m_bPixelsDirty = true;
    ++m_Version;
    return true;
}

void Texture::MarkGpuWritten()
{
    // The CPU copy is out of date now. Clearing the flag as well keeps the next NativeHandle call
    // from treating old pixels as pending.
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    m_bPixelsDirty = false;
    ++m_Version;
}

uint32_t Texture::NativeHandle()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return 0;
    const GLenum format = m_Format == TextureFormat::RGBA32 ? GL_RGBA : GL_RGB;
    const GLenum internal = m_Format == TextureFormat::RGBA32 ? GL_RGBA8 : GL_RGB8;
    if (m_Generation != live || m_Handle == 0)
    {
        // Made in another device (or never): the old name is gone with its context.
        m_Handle = 0;
        glGenTextures(1, &m_Handle);
        m_Generation = live;
        glBindTexture(GL_TEXTURE_2D, m_Handle);
        // Storage only, no data yet. The new object has neither pixels nor sampler settings, so
        // both flags are raised to make the steps below run even if the old object was up to date.
        glTexImage2D(GL_TEXTURE_2D, 0, internal, m_Width, m_Height, 0, format, GL_UNSIGNED_BYTE, nullptr);
        m_bPixelsDirty = true;
        m_bSamplerDirty = true;
    }
    else
    {
        glBindTexture(GL_TEXTURE_2D, m_Handle);
    }
    if (m_bPixelsDirty)
    {
        if (!m_Pixels.empty())
        {
            // Rows are packed tightly. At GL's default alignment of 4, an RGB row 3 pixels wide (9
            // bytes) would be read as 12 and the picture would shear.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_Width, m_Height, format, GL_UNSIGNED_BYTE, m_Pixels.data());
        }
        m_bPixelsDirty = false;
    }
    if (m_bSamplerDirty)
    {
        // Only level 0 exists, so the minifying filter must be set to one without mipmaps; GL's
        // default expects them and would leave the texture incomplete.
        const GLint filter = m_Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = m_Wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        m_bSamplerDirty = false;
    }
    return m_Handle;
}

} // namespace engine
