#include "stage/CFade.h"

void CFade::CreateBackTexture()
{
    m_bBackTexture = true;
}
