/*
 * Connects the stage code to the engine in two steps. First it enters each component type in the
 * registry under a name, either by type alone or with a function that builds the component from
 * its scene fields. Then it fills the puppet code's static hooks, so that the puppets can draw and
 * ask about the camera without including the stage headers themselves. The hooks look the camera
 * up at each call, so no camera has to exist when this runs.
 */
#include "stage/RegisterStageComponents.h"

#include "anim/CMotGfxCore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "stage/CCamera.h"
#include "stage/CCameraCompanions.h"
#include "stage/CCameraGUI3D.h"
#include "stage/CCameraShowcase.h"
#include "stage/CCameraTestTarget.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectShowcase.h"
#include "stage/CFade.h"
#include "stage/CMesh.h"
#include "stage/CPuppetShowcase.h"
#include "stage/CRadialBlur.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundShowcase.h"
#include "stage/MotGfxBatchDraw.h"

namespace
{
// A component whose only scene field is "enabled": the game's filter waits switched off until a
// dark field switches it on, while a showcase leaves it on.
template <class T>
std::unique_ptr<engine::Component> SwitchedFromScene(const nlohmann::json& fields, std::string& error)
{
    // Handed to the reader as the starting value. If the read reports failure no component is
    // made, and the caller gets null together with error.
    bool bEnabled = true;
    if (!engine::JsonFields::Get(fields, "enabled", bEnabled, error))
        return nullptr;
    auto c = std::make_unique<T>();
    // Set before the component is handed over, so its owner receives it already in the state the
    // scene asked for.
    c->SetEnabled(bEnabled);
    return c;
}
} // namespace

void RegisterStageComponents()
{
    using engine::ComponentRegistry;
    // The string is the key of the type, separate from the C++ name, so renaming a class does not
    // rename its key. Types with a FromSceneFields function read their own settings; those
    // registered by template argument bring no such function.
    ComponentRegistry::Register("CSoundManager", &CSoundManager::FromSceneFields);
    ComponentRegistry::Register<CSoundShowcase>("CSoundShowcase");
    ComponentRegistry::Register<CFade>("CFade");
    ComponentRegistry::Register<CShaderManager>("CShaderManager");
    ComponentRegistry::Register("CCamera", &CCamera::FromSceneFields);
    ComponentRegistry::Register("CCameraTestTarget", &CCameraTestTarget::FromSceneFields);
    ComponentRegistry::Register("CCameraShowcase", &CCameraShowcase::FromSceneFields);
    ComponentRegistry::Register<CCameraGUI3D>("CCameraGUI3D");
    ComponentRegistry::Register<CCameraSys>("CCameraSys");
    ComponentRegistry::Register("CParentCameraCopy", &CParentCameraCopy::FromSceneFields);
    ComponentRegistry::Register("CObjectTransformCopy", &CObjectTransformCopy::FromSceneFields);
    // An image effect goes in through its own helper and not through a direct Register call.
    engine::RegisterImageEffect<CCameraPostRender>("CCameraPostRender");
    ComponentRegistry::Register("CEffectManager", &CEffectManager::FromSceneFields);
    RegisterEffectGameComponents(); // the parts of effect templates
    ComponentRegistry::Register<CMeshUVScroll>("CMeshUVScroll");
    // The two torch filters share the template above; each instantiation is a separate function
    // that makes its own type.
    ComponentRegistry::Register("CCameraTorchLightFilter", &SwitchedFromScene<CCameraTorchLightFilter>);
    ComponentRegistry::Register("CCameraTorchLightFilterAfter", &SwitchedFromScene<CCameraTorchLightFilterAfter>);
    ComponentRegistry::Register<CRadialBlur>("CRadialBlur");
    ComponentRegistry::Register<CMonoFilter>("CMonoFilter");
    ComponentRegistry::Register<CShimmerFilter>("CShimmerFilter");
    ComponentRegistry::Register<CGlowGUI3D>("CGlowGUI3D");
    ComponentRegistry::Register<CEffectShowcase>("CEffectShowcase");
    ComponentRegistry::Register<CPuppetShowcase>("CPuppetShowcase");

    // The puppets draw through the shaders here and see the game camera as values.
    CMotGfxCore::ms_DrawBatch = &DrawMotGfxBatch;
    // Copies each plane as a normal and a distance, so the puppet code never holds a pointer into
    // the camera.
    CMotGfxCore::ms_GetCamPlanes = [](CMotGfxCore::CamPlaneArray& out) {
        const CCamera* cam = CCamera::GetCamera();
        // False means there are no planes to test against, either for want of a camera or because
        // it has none yet; out is then left as the caller passed it.
        if (!cam || !cam->m_CamPlane)
            return false;
        // The loop runs to the size of out, so the camera must hold at least that many planes.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = {(*cam->m_CamPlane)[i].m_Normal, (*cam->m_CamPlane)[i].m_Distance};
        return true;
    };
    // Gives the billboard matrix, position and forward direction as copies. Without a camera it
    // returns false and writes nothing.
    CMotGfxCore::ms_GetCamView = [](CMotGfxCore::sCamView& out) {
        const CCamera* cam = CCamera::GetCamera();
        if (!cam)
            return false;
        out.m_BillboardMtx = cam->m_BuildboardMtx;
        // A camera without a transform still returns true, but position and forward then keep the
        // values the caller put in out.
        if (const engine::Transform* t = cam->GetTransform())
        {
            out.m_Pos = t->GetPosition();
            out.m_Forward = t->GetForward();
        }
        return true;
    };
}
