#include "stage/RegisterStageComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"
#include "stage/CFade.h"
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
}
