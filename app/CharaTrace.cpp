#include "app/CharaTrace.h"

#include "chara/CChara.h"

#include <cstdio>

void CharaTrace::AfterFrame(long long frame)
{
    if ((frame + 1) % INTERVAL != 0)
        return;
    char line[160];
    const CChara* c = CChara::GetControlChara();
    if (!c)
        std::snprintf(line, sizeof line, "%lld none\n", frame + 1);
    else
    {
        const glm::vec3 p = c->GetPos();
        // Nine significant digits give every float back exactly.
        std::snprintf(line, sizeof line, "%lld pos %.9g %.9g %.9g act %d\n", frame + 1, static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z), static_cast<int>(c->m_ActNo));
    }
    m_Text += line;
}
