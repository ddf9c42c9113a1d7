// Developer overlays: a character's flag words and the player's counters as text labels.
#include "chara/CChara.h"
#include "chara/CCharaManager.h"

#include <utility>

namespace
{
using Names = std::initializer_list<std::pair<int, const char*>>;

// The names of the bits of word that are set, separated by "|".
std::string BitNames(int word, Names names)
{
    // A word with none of the listed bits set gives an empty string, which callers still show as a
    // blank row.
    std::string out;
    // Names come out in the order of the list, not by bit value, so rearranging a list rearranges
    // the label. A set bit that has no entry is left out silently.
    for (const auto& [bit, name] : names)
        if (word & bit)
            out += (out.empty() ? "" : "|") + std::string(name);
    return out;
}

// RenderCountTbl indexes this table with the eCOUNTLIST value, so the order must follow that enum.
// A surplus name fails to compile, but a missing one leaves a null pointer at the end, and
// building a std::string from null is undefined. Add a name here whenever COUNT_NUM grows.
const char* const COUNT_NAMES[CCharaData::COUNT_NUM] = {
    "SWORDATKNUM",    "GUNATKNUM",         "LONGSWORDATKNUM", "ARROWATKNUM", "OFFSETNUM",    "ENEMYDESTROYNUM",
    "BOSSDESTROYNUM", "SSENEMYDESTROYNUM", "ITEMGETNUM",      "BURNHITNUM",  "FREEZEHITNUM", "PARALYSISHITNUM",
    "POISONHITNUM",   "DEATHHITNUM",       "BLINDNESSHITNUM", "SLEEPHITNUM", "CONFHITNUM",   "VAMPIREHITNUM",
    "ATKDOWNHITNUM",  "TECDOWNHITNUM",     "DEFDOWNHITNUM",   "ATKUPNUM",    "TECUPNUM",     "DEFUPNUM",
};
} // namespace

// Each call adds two entries to the shared label list: a black copy one unit to the right and
// down, then the white text, so the pair reads as text with a shadow. Keep the black one first if
// entries are drawn in list order.
void CChara::RenderDebugLabel(int idx, const std::string& str)
{
    // Rows are 16 units apart, so idx 3 starts at y = 48.
    const float y = 16.0f * static_cast<float>(idx);
    ms_DebugLabels.push_back({glm::vec2(1.0f, y + 1.0f), glm::vec2(640.0f, 32.0f), glm::vec4(0, 0, 0, 1), str});
    ms_DebugLabels.push_back({glm::vec2(0.0f, y), glm::vec2(640.0f, 32.0f), glm::vec4(1.0f), str});
}

// The row passed in is ignored; the position comes from the character's place in the manager's
// list, so characters do not write over each other.
int CChara::RenderDebugFlag(int /*idx*/) const
{
    using F = FLAG;
    using P = PRG_FLAG;
    using N = NOT_FLAG;
    // Each character owns four rows and fills three, which leaves a blank one before the next.
    // List index 2 uses rows 8, 9 and 10.
    const int k = 4 * CCharaManager::GetListIdx(this);
    // The first row is the code, the damage counter and the AI action as numbers split by colons.
    // The flag names follow the last number directly, so action 5 with DEAD and ALIVE set ends in
    // "5DEAD|ALIVE".
    RenderDebugLabel(k, m_BaseParam.m_Code + ":" + std::to_string(static_cast<int>(m_PrevDmgCounter)) + ":" +
                            std::to_string(static_cast<int>(m_AI.m_Act)) +
                            BitNames(m_Flag, Names{{F::DEAD, "DEAD"},
                                                   {F::DESTROY, "DESTROY"},
                                                   {F::ACTREQ, "ACTREQ"},
                                                   {F::DESTROYATKCHANCE, "DESTROYATKCHANCE"},
                                                   {F::PHYSICSINIT, "PHYSICSINIT"},
                                                   {F::DEATH, "DEATH"},
                                                   {F::REACT, "REACT"},
                                                   {F::CHANGEDESTROYWEAPON, "CHANGEDESTROYWEAPON"},
                                                   {F::ALIVE, "ALIVE"},
                                                   {F::CANCEL, "CANCEL"},
                                                   {F::OVERKILL, "OVERKILL"}}));
    // The second row is pushed even when no bit is set, so the third row keeps its place and the
    // labels do not jump as flags change.
    RenderDebugLabel(k + 1, BitNames(m_PrgFlag, Names{{P::DEFAULT, "DEFAULT"},
                                                      {P::ACTIVE, "ACTIVE"},
                                                      {P::FLOAT, "FLOAT"},
                                                      {P::ATTACK, "ATTACK"},
                                                      {P::ATTACKEND, "ATTACKEND"},
                                                      {P::NATTACK, "NATTACK"},
                                                      {P::NATTACK2, "NATTACK2"},
                                                      {P::DAMAGE, "DAMAGE"},
                                                      {P::GUARD, "GUARD"},
                                                      {P::FALL, "FALL"},
                                                      {P::TAKEONREV, "TAKEONREV"},
                                                      {P::FALLREV, "FALLREV"},
                                                      {P::HIT, "HIT"},
                                                      {P::GHIT, "GHIT"},
                                                      {P::FATKLEVERMOVE, "FATKLEVERMOVE"},
                                                      {P::NEARKABE, "NEARKABE"},
                                                      {P::GROUNDHIT, "GROUNDHIT"},
                                                      {P::ATKSPARM, "ATKSPARM"},
                                                      {P::KABE, "KABE"},
                                                      {P::BACKKABE, "BACKKABE"},
                                                      {P::CAMKABE, "CAMKABE"},
                                                      {P::COLLIDERTAKEON, "COLLIDERTAKEON"},
                                                      {P::EXCEED, "EXCEED"},
                                                      {P::EXCEED2, "EXCEED2"},
                                                      {P::DRAWBACK, "DRAWBACK"},
                                                      {P::COLLIDERKABE, "COLLIDERKABE"},
                                                      {P::REFLECT, "REFLECT"},
                                                      {P::EXCEEDMOVE, "EXCEEDMOVE"},
                                                      {P::FITFLOOR, "FITFLOOR"},
                                                      {P::AUTOMOVE, "AUTOMOVE"},
                                                      {P::ZFLOORROLLFIX, "ZFLOORROLLFIX"}}));
    // Some names, such as DAMAGE, occur in both this row and the one above; only the row tells
    // which flag word is meant.
    RenderDebugLabel(k + 2, BitNames(m_NotFlag, Names{{N::BODY, "BODY"},
                                                      {N::DAMAGE, "DAMAGE"},
                                                      {N::COMBO, "COMBO"},
                                                      {N::AIWARP, "AIWARP"},
                                                      {N::TAKEON, "TAKEON"},
                                                      {N::FLOATFLOORHIT, "FLOATFLOORHIT"},
                                                      {N::AREANUM, "AREANUM"},
                                                      {N::GAUGE, "GAUGE"},
                                                      {N::SHADOW, "SHADOW"},
                                                      {N::ATTACKDAMAGE, "ATTACKDAMAGE"},
                                                      {N::ZOOMBOX, "ZOOMBOX"},
                                                      {N::PARENTLINKMOVE, "PARENTLINKMOVE"},
                                                      {N::NOUPDATESPDXYZROLL, "NOUPDATESPDXYZROLL"},
                                                      {N::DESTROYATTACK, "DESTROYATTACK"},
                                                      {N::BACKSTAB, "BACKSTAB"}}));
    // This is the row after the last one written, which is also the blank spacer row.
    return k + 3;
}

// Takes the first free row and returns the next one, so further output can be stacked below the
// counters.
int CChara::RenderCountTbl(int idx) const
{
    // Other characters add nothing and return idx unchanged, so no gap is left for them.
    if (m_Id != 0)
        return idx;
    for (int i = 0; i < CCharaData::COUNT_NUM; ++i)
    {
        const std::string text = std::string(COUNT_NAMES[i]) + ":" +
                                 std::to_string(Param().GetCountTbl(static_cast<CCharaData::eCOUNTLIST>(i)));
        // These rows are 22 units apart and not the 16 of RenderDebugLabel, so the same idx lands
        // elsewhere: row 3 is y = 66 here and 48 there. The text is a single white entry without a
        // shadow.
        ms_DebugLabels.push_back(
            {glm::vec2(0.0f, 22.0f * static_cast<float>(idx + i)), glm::vec2(640.0f, 32.0f), glm::vec4(1.0f), text});
    }
    return idx + CCharaData::COUNT_NUM;
}
