// Feeds text to every data table reader, to the sound table and to the physics layer table: each
// input is read by all of them, since each refuses what is not its own shape quickly. A crash or a sanitizer report is a
// finding; so is a layer table that takes a file and then answers a pair one way and its mirror the
// other.
#include "core/data/CGameTables.h"
#include "engine/base/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/platform/Content.h"
#include "stage/CSoundManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
template <class Table>
void Read(std::string_view text)
{
    Table table;
    std::string error;
    if (!table.LoadText(text, error) && error.empty())
    {
        std::fprintf(stderr, "tables fuzz: a refused table gave no reason\n");
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bQuiet = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Content::SetRoot(GAME_CONTENT_DIR); // the clips a sound table names
        return true;
    }();
    (void)s_bQuiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<CStringParam>(text);
    Read<CCharaParam>(text);
    Read<CSkillParam>(text);
    Read<CFieldParam>(text);
    Read<CItemParam>(text);
    Read<CEquipParam>(text);
    Read<CMissionParam>(text);
    Read<CMissionBonusParam>(text);
    Read<CCommuParam>(text);
    Read<CDemoParam>(text);
    Read<CTutorialParam>(text);
    Read<CJournalParam>(text);
    Read<CZonePointParam>(text);
    Read<CWaveLevelParam>(text);

    std::string error;
    if (const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false); !doc.is_discarded())
    {
        CSoundManager sounds;
        if (!sounds.LoadTable(doc, "fuzz", error) && error.empty())
        {
            std::fprintf(stderr, "tables fuzz: a refused sound table gave no reason\n");
            std::abort();
        }
        error.clear();
    }
    engine::LayerMatrix::Reset();
    if (engine::LayerMatrix::LoadFromText(std::string(text), error))
    {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (engine::LayerMatrix::Collides(a, b) != engine::LayerMatrix::Collides(b, a))
                {
                    std::fprintf(stderr, "tables fuzz: layers %d and %d collide one way only\n", a, b);
                    std::abort();
                }
    }
    else if (error.empty())
    {
        std::fprintf(stderr, "tables fuzz: a refused layer table gave no reason\n");
        std::abort();
    }
    return 0;
}
