#include "hud/CGIndNoise.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "engine/base/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CHudTrace.h"
#include "stage/CCameraHelper.h"
#include "stage/CSoundManager.h"

namespace
{
constexpr const char* ANIM_NAMES[] = {"noise_0", "noise_1", "noise_2"};
} // namespace

void CGIndNoise::Awake()
{
    ms_Instance = this;
    // the puppet comes with the component, so the UI scene loads without the puppet's scene reader
    if (!GetGameObject()->GetComponent<CMotGfx2>())
    {
        std::string error;
        if (std::shared_ptr<CMotGfxData> data = CMotGfxData::Load(PUPPET, &error))
            GetGameObject()->AddComponent(std::make_unique<CMotGfx2>(std::move(data), nullptr));
        else
            engine::Log::Error("CGIndNoise: " + error);
    }
    // An orthographic camera of its own, one unit behind the puppet, that sees only the puppet's
    // layer: 720 units high, so the puppet's layout pixels fill the picture. It is on only while a
    // noise plays, so it never stands in for a scene's main camera.
    engine::GameObject* go = engine::GameObject::Create("NoiseCamera", &GetGameObject()->GetTransform());
    go->GetTransform().SetLocalPosition({0.0f, 0.0f, -1.0f});
    engine::CameraComponent* cam = go->AddComponent<engine::CameraComponent>();
    cam->m_Camera.m_bOrthographic = true;
    cam->m_Camera.m_OrthographicSize = 360.0f;
    cam->m_Camera.m_NearClip = 0.1f;
    cam->m_Camera.m_FarClip = 10.0f;
    cam->m_Camera.m_Depth = 30.0f;
    cam->m_Camera.m_CullingMask = 1u << GetGameObject()->GetLayer();
    cam->m_Camera.m_ClearMode = engine::CameraClearMode::Nothing;
    go->SetActive(false);
    m_CameraObject = go;
}

void CGIndNoise::ShowCamera(bool shown) const
{
    if (engine::GameObject* go = m_CameraObject.Get())
        go->SetActive(shown);
}

void CGIndNoise::Start()
{
    // the puppet is stepped by this component alone, and only while a noise plays
    m_MotGfx = GetGameObject()->GetComponent<CMotGfx2>();
    if (CMotGfx2* mg = m_MotGfx.Get())
        mg->SetupGIndSetting(false);
    SetEnabled(false);
}

void CGIndNoise::Start(eTYPE type)
{
    CGIndNoise* p = Instance();
    if (!p)
        return;
    if (type < NOISE_0 || type > NOISE_2)
        type = NOISE_0;
    // Start may come before the component's own first frame: take the puppet now
    if (!p->m_MotGfx.Get())
        p->m_MotGfx = p->GetGameObject()->GetComponent<CMotGfx2>();
    p->m_Type = type;
    CCameraHelper::SetShimmerWorldCameraObjectActive(true);
    CCameraHelper::SetShimmerFilterEnable(true);
    CMotGfx2* mg = p->m_MotGfx.Get();
    if (mg)
    {
        mg->SetupGIndSetting(true);
        mg->Play(ANIM_NAMES[type], 0.0f, false);
    }
    p->ShowCamera(true);
    p->SetEnabled(true);
    const glm::vec3 origin(0.0f);
    switch (type)
    {
    case NOISE_0: CSoundManager::PlaySE(CSoundManager::eID::NOISE, origin, 0.2f); break;
    case NOISE_1:
        CSoundManager::PlaySE(CSoundManager::eID::NOISE, origin, 0.2f);
        CSoundManager::PlaySE(CSoundManager::eID::NOISE2, origin, 0.25f);
        break;
    default: break;
    }
    CHudTrace::Line("noise " + std::to_string(static_cast<int>(type)));
    p->Update();
}

void CGIndNoise::Stop()
{
    CCameraHelper::SetShimmerWorldCameraObjectActive(false);
    CCameraHelper::SetShimmerFilterEnable(false);
    if (CMotGfx2* mg = m_MotGfx.Get())
        mg->SetEnabled(false);
    ShowCamera(false);
    SetEnabled(false);
}

void CGIndNoise::Update()
{
    CMotGfx2* mg = m_MotGfx.Get();
    // without its puppet the noise has nothing to play and ends at once
    if (mg && !mg->IsAnimEnd(0))
        mg->UpdateFrame();
    else
        Stop();
}
