/*
 * The first call loads and links inside a static's initializer; later calls return that stored
 * result, so a failed load is not tried again.
 */
#include "FuzzSetup.h"

#include "core/data/CDataLink.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"

#include <cstdio>
#include <string>

namespace fuzzsetup
{
bool LinkTables()
{
    // Static because CDataLink is handed its address and uses it after this call returns.
    static CGameTables tables;
    static const bool s_bLoaded = [] {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        std::string error;
        if (!tables.LoadAll(error))
        {
            std::fprintf(stderr, "tables: %s\n", error.c_str());
            return false;
        }
        CDataLink::SetTables(&tables);
        return true;
    }();
    return s_bLoaded;
}
} // namespace fuzzsetup
