#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine
{

struct PixelImage;
class RenderTexture;
class Texture;

// The GL 3.3 core device. Every frame is drawn into a main target of a fixed size: headless, an
// off-screen one; on a window, the window's own back buffer when it has the target's size (so
// presenting is the swap alone), else an off-screen one copied to the window between bars. The
// pixels are the same on every path. One device at a time.
class RenderDevice
{
public:
    enum class Kind
    {
        Window,
        Headless,
    };

    // EGL on Mesa without a surface. nullptr, with the reason in error, when EGL or a 3.3 core
    // context cannot be had.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height, std::string* error = nullptr);
    // On the GL context current on this thread (the SDL window's).
    static std::unique_ptr<RenderDevice> CreateOnCurrentContext(int width, int height, std::string* error = nullptr);

    // The window's context when one is current and bHeadless is false, else headless; nullptr
    // with the reason when neither can be had.
    static std::unique_ptr<RenderDevice> Create(int width, int height, bool bHeadless, std::string* error = nullptr);

    static RenderDevice* Current();
    // The main target's size, or the screen resolution while there is no device.
    static glm::ivec2 MainSize();

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    Kind GetKind() const { return m_Kind; }
    int Width() const;
    int Height() const;
    const std::string& RendererName() const { return m_RendererName; }
    RenderTexture& MainTarget() { return *m_MainTarget; }
    // A new main target of this size (contents lost).
    void Resize(int width, int height);
    // Resizes the main target to the screen resolution when they differ, so that a window of any
    // aspect gets frames of its own aspect (the game's screen rules widen or narrow the view).
    void MatchScreenSize();
    // Opaque black, depth and stencil cleared: each frame starts from this.
    void ClearMainTarget();

    // Ends a frame. Window: copies an off-screen main target to the window's back buffer, scaled to
    // the drawable; the window then swaps. Headless: flushes, as nothing else would.
    void Present();
    // Window: whether frames are drawn straight into the window (see the class comment).
    bool DrawsIntoWindow() const;
    // Window: keep every frame in an off-screen target, so it can still be read after the swap
    // (a screenshot taken once the run has ended). Off by default.
    void KeepFramesReadable(bool bKeep);

    // The main target as RGB, top row first. A frame drawn into the window is read before Present
    // (its swap follows).
    bool ReadPixels(PixelImage& out);
    // One pixel of the main target in screen coordinates (y from the bottom); RGBA.
    glm::u8vec4 ReadPixel(int x, int y);
    // Writes the main target as a PNG; false with a log line when it cannot.
    bool SaveScreenshot(const std::string& path);
    // Copies the main target into a texture (a screen capture); the overlap when sizes differ.
    bool CaptureScreen(Texture& texture);

    // Waits until the GPU has done everything asked of it so far (timing what the GPU costs).
    void Finish();

    uint32_t Generation() const { return m_Generation; }

private:
    struct EglState;

    RenderDevice(Kind kind, std::unique_ptr<EglState> egl);
    bool Init(int width, int height, std::string* error);
    bool WantsWindowTarget(int width, int height) const;
    bool BindForRead();

    Kind m_Kind;
    std::unique_ptr<EglState> m_Egl;
    std::unique_ptr<RenderTexture> m_MainTarget;
    std::string m_RendererName;
    uint32_t m_Generation = 0;
    bool m_bKeepReadable = false;
    bool m_bPresented = false; // a frame drawn into the window was swapped away
};

} // namespace engine
