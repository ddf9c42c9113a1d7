// The batched draw of the runtime puppet. The renderer fills this in; until then a puppet
// computes its pose and submits nothing.
#include "anim/CMotGfx2.h"

void CMotGfx2::RenderObject()
{
}
