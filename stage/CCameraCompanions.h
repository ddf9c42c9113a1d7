#pragma once

#include "engine/render/ImageEffect.h"
#include "engine/scene/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

// A 2D orthographic camera that maps one world unit to one screen pixel, origin bottom left.
class CCameraSys : public engine::Cloneable<CCameraSys>
{
public:
    void Awake() override;
    void Update() override;
};

// Makes the camera on this object copy its parent camera's lens (field of view, clip planes),
// late in every frame; with m_bAspect_16_9 its aspect is held at 16:9.
class CParentCameraCopy : public engine::Cloneable<CParentCameraCopy>
{
public:
    bool m_bAspect_16_9 = true;
    void LateUpdate() override;
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
};

// Keeps this object at the position of the object named m_CopyObjectName, late in every frame
// (rotation and scale are not copied); nothing when no such object exists.
class CObjectTransformCopy : public engine::Cloneable<CObjectTransformCopy>
{
public:
    std::string m_CopyObjectName;
    void LateUpdate() override;
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
};

// Passes its camera's frame through and, while switched on, captures the first frame into the
// fade's back texture, then switches itself off. CFade::SetBackup switches it on.
class CCameraPostRender : public engine::Cloneable<CCameraPostRender, engine::ImageEffect>
{
public:
    CCameraPostRender();
    void OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination) override;
};
