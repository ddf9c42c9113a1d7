/*
 * Holds the one live OpenGL 3.3 core device and the main target that frames are drawn into, on a
 * surfaceless EGL context of its own or on the window context that SDL has current. A factory
 * makes the device, and Init checks the context, publishes the device through g_Current and calls
 * Resize to build the target. That target is the window's back buffer when the sizes agree, else
 * an off-screen texture that Present copies to the window. Reads go through BindForRead, which may
 * ask for off-screen frames; MatchScreenSize or KeepFramesReadable then makes the change.
 */
#include "engine/render/RenderDevice.h"

#include "engine/platform/Screen.h"
#include "engine/render/DrawMerging.h"
#include "engine/render/GLState.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Immediate.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureArrays.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine
{

namespace
{

// Does not own the device: the unique_ptr from the factory does. Init sets it and the destructor
// clears it.
RenderDevice* g_Current = nullptr;
// The number of the live device, 0 while there is none.
uint32_t g_LiveGeneration = 0;
// Not turned back when a device goes: after device 1 the next is 2, so a number kept from the
// first does not match the second.
uint32_t g_NextGeneration = 0;

// The text is logged even when the caller passes no error string.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    renderlog::Error(text);
}

bool HasExtension(const char* list, const char* name);

// The surfaceless display is opened once and kept for the life of the process: terminating it
// unloads the driver, and opening it again for every device is slow.
EGLDisplay HeadlessDisplay(std::string& why)
{
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool bTried = false;
    // The first outcome stands, a failure too: later calls get the same display and text without
    // another try.
    if (bTried)
    {
        why = failure;
        return display;
    }
    bTried = true;
    // Asked without a display, EGL lists its client extensions, or returns null if it cannot;
    // HasExtension takes null as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        HasExtension(clientExtensions, "EGL_EXT_platform_base"))
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY)
        failure = "RenderDevice: no EGL surfaceless display (Mesa's EGL is needed for headless drawing)";
    else if (!eglInitialize(display, &major, &minor))
    {
        failure = "RenderDevice: eglInitialize failed on the surfaceless display";
        display = EGL_NO_DISPLAY;
    }
    why = failure;
    return display;
}

// Matches whole words only: "EGL_EXT_platform" is not found in "EGL_EXT_platform_base", because
// the character after the match is '_' and not a space or the end.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

} // namespace

namespace gpu
{
uint32_t LiveGeneration()
{
    return g_LiveGeneration;
}
} // namespace gpu

// Only a headless device has one; a null m_Egl means the context belongs to the window. It has no
// destructor, so whoever drops it must destroy the context first.
struct RenderDevice::EglState
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

RenderDevice* RenderDevice::Current()
{
    return g_Current;
}

glm::ivec2 RenderDevice::MainSize()
{
    if (g_Current)
        return {g_Current->Width(), g_Current->Height()};
    return {Screen::Width(), Screen::Height()};
}

RenderDevice::RenderDevice(Kind kind, std::unique_ptr<EglState> egl) : m_Kind(kind), m_Egl(std::move(egl)) {}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height, std::string* error)
{
    if (g_Current)
    {
        SetError(error, "RenderDevice: a device exists already");
        return nullptr;
    }
    auto egl = std::make_unique<EglState>();
    std::string why;
    egl->display = HeadlessDisplay(why);
    if (egl->display == EGL_NO_DISPLAY)
    {
        SetError(error, why);
        return nullptr;
    }
    // Returns a plain nullptr, which converts to the empty unique_ptr that each failing step gives
    // back.
    auto fail = [&](const std::string& text) {
        SetError(error, text);
        return nullptr;
    };
    // Must come before eglCreateContext: EGL makes contexts for the bound API, which is OpenGL ES
    // by default.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail("RenderDevice: EGL has no desktop OpenGL");
    if (!HasExtension(eglQueryString(egl->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return fail("RenderDevice: EGL cannot make a context current without a surface");

    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    if (!eglChooseConfig(egl->display, configAttribs, &config, 1, &count) || count < 1)
        config = nullptr; // EGL_KHR_no_config_context: a context needs no config without a surface
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (egl->context == EGL_NO_CONTEXT)
        return fail("RenderDevice: no OpenGL 3.3 core context from EGL");
    if (!eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context))
    {
        eglDestroyContext(egl->display, egl->context);
        return fail("RenderDevice: cannot make the EGL context current");
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice(Kind::Headless, std::move(egl)));
    if (!device->Init(width, height, error))
        return nullptr;
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::Create(int width, int height, bool bHeadless, std::string* error)
{
    // Without a current SDL context the device is headless even when bHeadless is false.
    if (!bHeadless && SDL_GL_GetCurrentContext())
        return CreateOnCurrentContext(width, height, error);
    return CreateHeadless(width, height, error);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOnCurrentContext(int width, int height, std::string* error)
{
    if (g_Current)
    {
        SetError(error, "RenderDevice: a device exists already");
        return nullptr;
    }
    if (!SDL_GL_GetCurrentContext())
    {
        SetError(error, "RenderDevice: no GL context is current (open the window first)");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice(Kind::Window, nullptr));
    if (!device->Init(width, height, error))
        return nullptr;
    return device;
}

bool RenderDevice::Init(int width, int height, std::string* error)
{
    // epoxy gives ten times the major version plus the minor, so 3.3 reads as 33 and a 3.2 context
    // is refused with 32. It asks the current context, so one must be current before Init.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl())
    {
        SetError(error,
                 "RenderDevice: OpenGL 3.3 core is needed, the context gives " + std::to_string(epoxy_gl_version()));
        // The caller drops the device after this failure; with m_Egl reset, the destructor does
        // not destroy the context a second time.
        if (m_Egl)
        {
            eglMakeCurrent(m_Egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_Egl->display, m_Egl->context);
            m_Egl.reset();
        }
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which a std::string must not be built from.
    m_RendererName = renderer ? renderer : "unknown";
    // Set before Resize below, so LiveGeneration already gives the new number while the main
    // target is being made.
    m_Generation = ++g_NextGeneration;
    g_LiveGeneration = m_Generation;
    g_Current = this;
    gpu::ResetRenderState();
    // Front faces wind clockwise on screen, with the left-handed world and projections.
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    Resize(width, height);
    return true;
}

RenderDevice::~RenderDevice()
{
    // False for a device whose Init failed: it was never published, so there is nothing of it to
    // release here.
    if (g_Current == this)
    {
        // GL objects can only be deleted while their context is current, so the releases come
        // before the context is let go, and the generation falls to 0 after them.
        Immediate::ReleaseDeviceObjects();
        gpu::ReleaseMergeBuffers();
        gpu::ReleaseTextureArrays();
        m_MainTarget.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
        g_Current = nullptr;
        g_LiveGeneration = 0;
    }
    if (m_Egl)
    {
        // EGL puts off destroying a context that is still current, so it is made uncurrent first.
        eglMakeCurrent(m_Egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Egl->display, m_Egl->context);
    }
}

int RenderDevice::Width() const
{
    return m_MainTarget ? m_MainTarget->Width() : 0;
}

int RenderDevice::Height() const
{
    return m_MainTarget ? m_MainTarget->Height() : 0;
}

// A frame of the window's size goes straight into it: copying it there would cost the software
// renderer a full-screen pass a frame.
bool RenderDevice::WantsWindowTarget(int width, int height) const
{
    if (m_Kind != Kind::Window || m_bKeepReadable)
        return false;
    // The drawable size is in pixels, which may exceed the window's size in screen units: 800x600
    // at a scale of 2 gives 1600x1200. Without a window both stay 0, which no size clamped by
    // Resize equals.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int w = 0, h = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    return w == width && h == height;
}

void RenderDevice::Resize(int width, int height)
{
    // A framebuffer attachment of zero width or height is incomplete, so 0 or less becomes 1.
    width = std::max(1, width);
    height = std::max(1, height);
    if (WantsWindowTarget(width, height))
        m_MainTarget = RenderTexture::Window(width, height);
    else
    {
        m_MainTarget = std::make_unique<RenderTexture>(width, height, true);
        m_MainTarget->ColorTexture()->m_Name = "main target";
    }
    // Set here as well, because ClearMainTarget returns early when the target cannot be bound.
    m_bPresented = false;
    ClearMainTarget();
}

void RenderDevice::MatchScreenSize()
{
    // The last test catches a change of target at an unchanged size, as after BindForRead has
    // asked for off-screen frames. Resize clears the new target, so what was drawn before is gone.
    if (Width() != Screen::Width() || Height() != Screen::Height() ||
        DrawsIntoWindow() != WantsWindowTarget(Screen::Width(), Screen::Height()))
        Resize(Screen::Width(), Screen::Height());
}

bool RenderDevice::DrawsIntoWindow() const
{
    return m_MainTarget && m_MainTarget->IsWindow();
}

void RenderDevice::KeepFramesReadable(bool bKeep)
{
    if (m_bKeepReadable == bKeep)
        return;
    m_bKeepReadable = bKeep;
    // Switches at once when the setting calls for the other kind of target, and the frame drawn so
    // far is lost with the old one.
    if (DrawsIntoWindow() != WantsWindowTarget(Width(), Height()))
        Resize(Width(), Height());
}

// Binds the main target for reading. A window's back buffer is undefined once swapped: a read
// then gets what the driver left there, and later frames are kept off-screen so the next such
// read is sound.
bool RenderDevice::BindForRead()
{
    if (!m_MainTarget->Bind())
        return false;
    // The window's framebuffer is read from GL_BACK and a framebuffer object from its colour
    // attachments; naming the wrong kind is a GL error.
    if (!m_MainTarget->IsWindow())
    {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return true;
    }
    glReadBuffer(GL_BACK);
    if (m_bPresented && !m_bKeepReadable)
    {
        renderlog::Info("RenderDevice: a frame was read after its swap; frames are kept off-screen from now on");
        // Only the flag changes here; the target stays, so the read in progress still has
        // something to read.
        m_bKeepReadable = true;
    }
    return true;
}

void RenderDevice::ClearMainTarget()
{
    if (!m_MainTarget->Bind())
        return;
    glViewport(0, 0, Width(), Height());
    // glClear obeys the scissor box and the write masks, so all of them are opened first; leftover
    // state would otherwise keep parts of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gpu::ResetRenderState();
    m_bPresented = false;
}

void RenderDevice::Present()
{
    if (m_Kind != Kind::Window)
    {
        // Without a swap nothing ends the frame, and the driver queues every frame's commands and
        // buffers without bound: hand the frame over to it.
        glFlush();
        return;
    }
    // The frame is in the back buffer already, and no swap is made here. The flag tells
    // BindForRead that the buffer's contents may no longer be this frame.
    if (m_MainTarget->IsWindow())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_bPresented = true;
        return;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // Without a window the frame's own size stands in for the drawable's.
    int w = Width(), h = Height();
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_MainTarget->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Never stretched: a window of another aspect shows the frame between black bars.
    const Screen::Rect r = Screen::FitAspect(Width(), Height(), w, h);
    // A 1600x900 frame in a 1600x1200 window leaves 300 rows uncovered, and this clear blackens
    // them. Only the window is bound for drawing, so the frame itself is untouched.
    if (r.w != w || r.h != h)
    {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        gpu::ResetRenderState();
    }
    // At equal size each pixel is copied as it is; filtering is only for a scaled frame.
    const bool bSameSize = r.w == Width() && r.h == Height();
    glBlitFramebuffer(0, 0, Width(), Height(), r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT,
                      bSameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderDevice::ReadPixels(PixelImage& out)
{
    if (!BindForRead())
        return false;
    const int w = Width(), h = Height();
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 3);
    // The default alignment of 4 pads rows: 5 RGB pixels take 15 bytes but would be written as 16,
    // past the end of the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    out.width = w;
    out.height = h;
    out.channels = 3;
    out.pixels.resize(rows.size());
    const size_t stride = static_cast<size_t>(w) * 3;
    // GL gives the bottom row first and PixelImage wants the top one first: with 3 rows, row 0
    // comes from row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.pixels.data() + stride * y, rows.data() + stride * (h - 1 - y), stride);
    return true;
}

// Here y counts from the bottom, unlike in PixelImage. A failed read returns all zeros, which
// looks the same as a transparent black pixel.
glm::u8vec4 RenderDevice::ReadPixel(int x, int y)
{
    glm::u8vec4 pixel(0);
    // BindForRead comes last, so coordinates outside the frame neither bind anything nor move
    // later frames off-screen.
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || !BindForRead())
        return pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel[0]);
    return pixel;
}

bool RenderDevice::SaveScreenshot(const std::string& path)
{
    PixelImage image;
    std::string why;
    // ReadPixels gives no reason for a failure, so one is supplied here; WritePngFile fills in its
    // own.
    if (!ReadPixels(image))
        why = "cannot read the frame";
    else if (WritePngFile(path, image, &why))
    {
        renderlog::Info("Screenshot written: " + path);
        return true;
    }
    renderlog::Error("Screenshot failed: " + why);
    return false;
}

// Blocks until the GPU has carried out all commands, while the glFlush in Present only hands them
// over.
void RenderDevice::Finish()
{
    glFinish();
}

bool RenderDevice::CaptureScreen(Texture& texture)
{
    if (!BindForRead())
        return false;
    const uint32_t handle = texture.NativeHandle();
    if (!handle)
        return false;
    // Copies the lower-left part that both share, since a region beyond the texture is a GL error:
    // an 800x600 frame into a 1024x512 texture copies 800x512 and leaves the other texels alone.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(Width(), texture.Width()),
                        std::min(Height(), texture.Height()));
    texture.MarkGpuWritten();
    return true;
}

} // namespace engine
