#include "stage/CCameraHelper.h"

// The game camera's image effects and the torch-light filter join the stage with the camera work;
// until a scene holds them there is nothing to switch.
void CCameraHelper::EnablePostEffect(bool /*enable*/)
{
}

void CCameraHelper::UpdateTorchLightFilter(bool /*bInit*/)
{
}
