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
    if (m_Framebuffer && m_Generation == gpu::LiveGeneration())
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        if (m_DepthBuffer)
            glDeleteRenderbuffers(1, &m_DepthBuffer);
    }
}

bool RenderTexture::Bind()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return false;
    if (m_bWindow)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    if (m_Generation != live || m_Framebuffer == 0)
    {
        m_Generation = live;
        m_Framebuffer = 0;
        m_DepthBuffer = 0;
        const uint32_t color = m_Color->NativeHandle();
        m_Color->MarkGpuWritten();
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (m_bDepth)
        {
            glGenRenderbuffers(1, &m_DepthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
        }
        m_bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!m_bComplete)
            renderlog::Error("RenderTexture: framebuffer incomplete");
        return m_bComplete;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    return m_bComplete;
}

} // namespace engine
