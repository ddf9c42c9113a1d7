#pragma once

#include "core/Singleton.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine
{
class Canvas;
class Image;
class RectTransform;
class Texture;
} // namespace engine

// The full-screen fade: a UI image whose colour runs straight from a start colour to an end colour
// over a number of ticks. NORMAL_FB shows a captured picture of the last frame, tinted by that
// colour, so the game can freeze the picture and darken it while a field loads. The image is on
// this object; its parent carries the canvas and the full-screen rectangle.
class CFade : public lib::Singleton<CFade>
{
public:
    enum eTYPE : int
    {
        NONE = 0,
        NORMAL = 1,
        NORMAL_FB = 2,
    };

    eTYPE m_Type = NONE;
    glm::vec4 m_Color{1.0f};
    glm::vec4 m_SColor{1.0f};
    glm::vec4 m_EColor{1.0f};
    float m_Time = 0.0f;
    float m_MaxTime = 0.0f;
    std::shared_ptr<engine::Texture> m_BackupTexture; // screen-sized RGB, the captured frame
    std::shared_ptr<engine::Texture> m_BlackTexture;  // 32 x 32 RGB, pixel (0, 0) white
    engine::WeakRef<engine::Image> m_FadeIamage;
    engine::WeakRef<engine::RectTransform> m_ParentRect;
    engine::WeakRef<engine::Canvas> m_Canvas;
    // A capture of the next rendered frame is asked for.
    bool m_bBackupFlag = false;
    // The fade counts unscaled time (it runs while the game is paused).
    bool m_bNotPause = false;

    static void SetFade(eTYPE type, const glm::vec4& start, const glm::vec4& end, float time, bool bNotPause);
    static bool IsFade();
    static bool IsFadeOut();
    static glm::vec4 GetColor();
    // Asks for (or cancels) a capture of the next frame by the capture component on a camera.
    static void SetBackup(bool enable);

    // A new back texture of the screen's size; the image takes the parent rectangle's size.
    void CreateBackTexture();
    bool HasBackTexture() const { return m_BackupTexture != nullptr; }
    // Reads the screen into the back texture now and clears the request; the next frame counts one tick.
    void CaptureNow();

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void FitImage();
};
