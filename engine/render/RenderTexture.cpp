/*
 * Builds the GL framebuffers behind a render texture on demand: Bind and BindColorOnly both go
 * through Make, which creates the objects once per device generation and remembers whether they
 * came out complete. With depth there are two framebuffers over one colour texture; without it
 * both handles name the same one. A window target creates none and binds framebuffer 0, the
 * default one.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/GpuGeneration.h"
#include "engine/render/RenderLog.h"

#include <epoxy/gl.h>

namespace engine
{

RenderTexture::RenderTexture(int width, int height, bool bDepth)
    : m_Color(std::make_shared<Texture>(width, height, TextureFormat::RGBA32)), m_bDepth(bDepth)
{
    m_Color->SetFilterMode(FilterMode::Point);
    m_Color->SetWrapMode(WrapMode::Clamp);
    m_Color->m_Name = "render texture";
}

std::unique_ptr<RenderTexture> RenderTexture::Window(int width, int height)
{
    auto rt = std::make_unique<RenderTexture>(width, height, true);
    rt->m_bWindow = true;
    rt->m_Color->MarkGpuWritten(); // no pixels of its own to keep
    rt->m_Color->m_Name = "window";
    return rt;
}

RenderTexture::~RenderTexture()
{
    // Handles of an earlier generation could name unrelated objects on the live device, so they
    // are deleted only while the generations match.
    if (m_Framebuffer && m_Generation == gpu::LiveGeneration())
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        if (m_ColorFramebuffer != m_Framebuffer)
            glDeleteFramebuffers(1, &m_ColorFramebuffer);
        if (m_DepthBuffer)
            glDeleteRenderbuffers(1, &m_DepthBuffer);
    }
}

bool RenderTexture::Make()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return false;
    // the window's framebuffer is there already: nothing to make
    if (m_bWindow)
        return true;
    // A failed build is remembered too: later calls return false without rebuilding or logging
    // again until the generation changes.
    if (m_Generation == live && m_Framebuffer != 0)
        return m_bComplete;
    m_Generation = live;
    m_Framebuffer = m_ColorFramebuffer = m_DepthBuffer = 0;
    // Must come before glTexImage2D, which acts on whatever texture is bound to GL_TEXTURE_2D.
    const uint32_t color = m_Color->NativeHandle();
    // Stored in BGRA order: the same 8-bit levels, but the software renderer draws plain copies
    // into such a target and from such a texture several times faster.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Width(), Height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    m_Color->MarkGpuWritten();
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    m_bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m_ColorFramebuffer = m_Framebuffer;
    if (m_bDepth)
    {
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glGenRenderbuffers(1, &m_DepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
        m_bComplete = m_bComplete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!m_bComplete)
        renderlog::Error("RenderTexture: framebuffer incomplete");
    return m_bComplete;
}

bool RenderTexture::Bind()
{
    if (!Make())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    return true;
}

bool RenderTexture::BindColorOnly()
{
    if (!Make())
        return false;
    // A fresh build leaves the framebuffer with depth bound, so this bind is needed even straight
    // after Make.
    glBindFramebuffer(GL_FRAMEBUFFER, m_ColorFramebuffer);
    return true;
}

} // namespace engine
