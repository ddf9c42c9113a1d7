#include "stage/RegisterStageComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "stage/CCamera.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectShowcase.h"
#include "stage/CFade.h"
#include "stage/CMesh.h"
#include "stage/CRadialBlur.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundShowcase.h"

void RegisterStageComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register("CSoundManager", &CSoundManager::FromSceneFields);
    ComponentRegistry::Register<CSoundShowcase>("CSoundShowcase");
    ComponentRegistry::Register<CFade>("CFade");
    ComponentRegistry::Register<CShaderManager>("CShaderManager");
    ComponentRegistry::Register<CCamera>("CCamera");
    ComponentRegistry::Register("CEffectManager", &CEffectManager::FromSceneFields);
    RegisterEffectGameComponents(); // the parts of effect templates
    ComponentRegistry::Register<CMeshUVScroll>("CMeshUVScroll");
    ComponentRegistry::Register<CCameraTorchLightFilter>("CCameraTorchLightFilter");
    ComponentRegistry::Register<CCameraTorchLightFilterAfter>("CCameraTorchLightFilterAfter");
    ComponentRegistry::Register<CRadialBlur>("CRadialBlur");
    ComponentRegistry::Register<CMonoFilter>("CMonoFilter");
    ComponentRegistry::Register<CShimmerFilter>("CShimmerFilter");
    ComponentRegistry::Register<CGlowGUI3D>("CGlowGUI3D");
    ComponentRegistry::Register<CEffectShowcase>("CEffectShowcase");
}
