#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace engine
{

// An off-screen target: an RGBA colour texture (usable in materials) and an optional depth buffer.
// The GL objects are made on first use; contents do not survive a device change.
class RenderTexture
{
public:
    RenderTexture(int width, int height, bool bDepth = true);
    // The window's own framebuffer, drawn into straight and shown by the swap: it has depth but
    // no texture to read from (ColorTexture() is a stand-in that holds none of its pixels).
    static std::unique_ptr<RenderTexture> Window(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_Color->Width(); }
    int Height() const { return m_Color->Height(); }
    bool HasDepth() const { return m_bDepth; }
    const std::shared_ptr<Texture>& ColorTexture() const { return m_Color; }

    // Engine-internal: binds the framebuffer for drawing; false without a device or when incomplete.
    bool Bind();
    // Engine-internal: binds a framebuffer of the colour alone, for passes that use no depth (the
    // software renderer keeps its fast path for plain copies only without a depth buffer).
    bool BindColorOnly();
    uint32_t Framebuffer() const { return m_Framebuffer; }
    bool IsWindow() const { return m_bWindow; }

private:
    bool Make();

    std::shared_ptr<Texture> m_Color;
    bool m_bDepth;
    uint32_t m_Framebuffer = 0;
    uint32_t m_ColorFramebuffer = 0; // with a depth buffer: the colour alone; else m_Framebuffer
    uint32_t m_DepthBuffer = 0;
    uint32_t m_Generation = 0;
    bool m_bComplete = false;
    bool m_bWindow = false;
};

} // namespace engine
