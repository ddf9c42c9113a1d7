/*
 * Runs one timed colour blend over the screen, driven through static calls. SetFade stores the
 * colours, length and choice of clock on the single instance and prepares its image and canvas;
 * Update then advances the time, blends the colour and hands it to the image, while IsFade,
 * IsFadeOut and GetColor read that state. Awake has to run first, since it finds the image, parent
 * rectangle and canvas that the rest reach through weak references. Frame capture runs beside
 * this: SetBackup raises a flag, and CaptureNow fills the back texture and lowers it.
 */
#include "stage/CFade.h"

#include "core/libdef.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage/CCameraCompanions.h"

#include <vector>

namespace
{
CFade* Fade()
{
    return CFade::GetInstance() ? CFade::GetInstance() : CFade::Instance();
}
} // namespace

void CFade::Awake()
{
    ms_Instance = this;
    std::vector<uint8_t> black(32 * 32 * 3, 0);
    black[0] = black[1] = black[2] = 255;
    m_BlackTexture = engine::Texture::FromPixels(32, 32, engine::TextureFormat::RGB24, black.data(), black.size());
    m_BlackTexture->m_Name = "fade black";
    CreateBackTexture();
    m_FadeIamage = GetComponent<engine::Image>();
    if (engine::Image* image = m_FadeIamage.Get())
        image->SetEnabled(false);
    if (engine::Transform* parent = GetTransform()->GetParent())
    {
        m_ParentRect = parent->GetGameObject()->GetComponent<engine::RectTransform>();
        m_Canvas = parent->GetGameObject()->GetComponent<engine::Canvas>();
    }
    // CreateBackTexture has already called FitImage, but before m_ParentRect was set, so that call
    // changed nothing; this one can stretch the image.
    FitImage();
}

void CFade::FitImage()
{
    // stretched over the parent, so it covers the screen whenever the canvas is laid out
    engine::RectTransform* own = GetComponent<engine::RectTransform>();
    if (own && m_ParentRect.Get())
    {
        own->m_AnchorMin = glm::vec2(0.0f);
        own->m_AnchorMax = glm::vec2(1.0f);
        own->m_SizeDelta = glm::vec2(0.0f);
        own->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

void CFade::CreateBackTexture()
{
    const glm::ivec2 size = engine::RenderDevice::MainSize();
    m_BackupTexture = std::make_shared<engine::Texture>(size.x, size.y, engine::TextureFormat::RGB24);
    m_BackupTexture->m_Name = "fade back";
    // a NORMAL_FB fade that is showing picks up the new texture
    if (m_Type == NORMAL_FB)
        if (engine::Image* image = m_FadeIamage.Get(); image && image->m_Sprite)
            image->m_Sprite->m_Texture = m_BackupTexture;
    FitImage();
}

void CFade::SetFade(eTYPE type, const glm::vec4& start, const glm::vec4& end, float time, bool bNotPause)
{
    CFade* f = Fade();
    if (!f)
        return;
    f->m_Type = type;
    f->m_SColor = start;
    f->m_EColor = end;
    // Readers see the start colour before the first Update, so a fade that begins at alpha 1
    // counts as IsFadeOut at once.
    f->m_Color = start;
    f->m_Time = 0.0f;
    f->m_MaxTime = time;
    f->m_bNotPause = bNotPause;
    engine::Image* image = f->m_FadeIamage.Get();
    if (type == NORMAL_FB)
    {
        if (image)
        {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->m_Name = "fade back";
            sprite->m_Texture = f->m_BackupTexture;
            image->m_Sprite = std::move(sprite);
        }
        if (engine::Canvas* canvas = f->m_Canvas.Get())
            canvas->m_SortingOrder = 99;
    }
    else
    {
        if (image)
            image->m_Sprite.reset();
        if (engine::Canvas* canvas = f->m_Canvas.Get())
            canvas->m_SortingOrder = 1000;
    }
    if (image)
        image->SetEnabled(true);
}

bool CFade::IsFade()
{
    const CFade* f = Fade();
    // Update clamps m_Time to m_MaxTime, so this turns false in the update that reaches the end;
    // with a length of 0 it is false from the start.
    return f && f->m_Type != NONE && f->m_Time < f->m_MaxTime;
}

bool CFade::IsFadeOut()
{
    const CFade* f = Fade();
    // m_Type keeps its value when a fade ends, so after a fade to alpha 1 this stays true until
    // another fade changes the colour.
    return f && f->m_Type != NONE && f->m_Color.a == 1.0f;
}

glm::vec4 CFade::GetColor()
{
    const CFade* f = Fade();
    return f ? f->m_Color : glm::vec4(1.0f);
}

void CFade::SetBackup(bool enable)
{
    CFade* f = Fade();
    if (!f)
        return;
    f->m_bBackupFlag = enable;
    if (engine::World* world = engine::World::Current())
        if (CCameraPostRender* post = world->FindObjectOfType<CCameraPostRender>())
            post->SetEnabled(enable);
}

void CFade::CaptureNow()
{
    if (engine::RenderDevice* device = engine::RenderDevice::Current(); device && m_BackupTexture)
        device->CaptureScreen(*m_BackupTexture);
    // Lowered even when there was no device or texture to capture with, so code waiting on the
    // flag is not held up.
    m_bBackupFlag = false;
    lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev = true;
}

void CFade::Update()
{
    // After a screen resize the texture is replaced, and a picture captured at the old size is not
    // carried over.
    if (m_BackupTexture && (m_BackupTexture->Width() != engine::RenderDevice::MainSize().x ||
                            m_BackupTexture->Height() != engine::RenderDevice::MainSize().y))
        CreateBackTexture();

    // A capture nobody will take (no capture component on a camera, or it is not drawing) is taken
    // here from the last drawn frame, so a field change waiting for it never hangs.
    if (m_bBackupFlag)
    {
        engine::World* world = engine::World::Current();
        const CCameraPostRender* post = world ? world->FindObjectOfType<CCameraPostRender>() : nullptr;
        if (!post || !post->IsActiveAndEnabled())
            CaptureNow();
    }

    if (m_Type != NORMAL && m_Type != NORMAL_FB)
        return;
    m_Time += m_bNotPause ? lib::libdef::GetUnscaledTimeCount() : lib::libdef::GetDeltaTimeCount();
    if (m_Time > m_MaxTime)
        m_Time = m_MaxTime;
    // A fade of no length is at its end colour at once.
    const float k = m_MaxTime > 0.0f ? m_Time / m_MaxTime : 1.0f;
    // Going from alpha 0 to 1 over 20 ticks, m_Time = 5 gives k = 0.25 and alpha 0.25.
    m_Color = m_SColor + (m_EColor - m_SColor) * k;
    if (engine::Image* image = m_FadeIamage.Get())
    {
        image->SetColor(m_Color);
        if (m_Color.a == 0.0f)
            image->SetEnabled(false);
    }
}
