// The draw of the editable puppet (batched or immediate mode). The renderer fills this in.
#include "anim/CMotGfx.h"

void CMotGfx::RenderObject()
{
}
