// Progress from kills and hits: experience and the player's level-up with its growth policies, the
// counters that skill learning reads, and the choice of what a defeated character drops.
#include "chara/CChara.h"
#include "chara/CItemCharaTaker.h"
#include "chara/actions/CShotManager.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CEquipParam.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndLevelUp.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CItemManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <array>

void CChara::AddExp(int exp)
{
    // At the level cap both the running and the lifetime experience stop growing. Levels are not
    // raised here; UpdateLvUp turns the running amount into levels later.
    CCharaData& p = Param();
    if (p.m_Lv >= CCharaData::LVMAX)
        return;
    p.m_Exp += exp;
    p.m_TotalExp += exp;
}

void CChara::IncCountTbl(CCharaData::eCOUNTLIST no)
{
    // In the special mission the player's own record counts as well.
    if (m_Id == 0 && CDataLink::ms_RunningMissionId && CDataLink::ms_RunningMissionId() == CGameManager::SPMISSIONID &&
        CDataLink::GameData() != nullptr)
    {
        // The own record may be the very one Param() returns, and comparing the addresses keeps
        // such a count from being added twice.
        CCharaData& own = CDataLink::GameData()->CharaData();
        if (&own != &Param())
            own.IncCountTbl(no);
    }
    Param().IncCountTbl(no);
    // A counter may have reached what a skill asks for, so the learning check is requested again.
    m_bCheckLearn = true;
}

void CChara::UpdateLvUp(CCharaData& data)
{
    // The stats are rebuilt from the default row for the character's sex and then given the growth
    // of all levels at once. Nothing is added on top of the previous level's result, so the call
    // can be repeated, and a changed policy applies to every level already gained.
    CDataLink::Tables().m_CharaParam.GetFromIdx(data.m_Sex == CCharaData::MAN ? 0 : 1).SetupDefaultStaus(data);
    // Level 1 has no growth, so the factor is the number of levels gained.
    const int n = data.m_Lv - 1;
    const float f = static_cast<float>(n);
    // Fractional rates are multiplied by all the levels first and cut to a whole number once, so
    // no fraction is lost per level. At level 6, n is 5: TECHNIQUE gives 1.5 * 5 = 7 attack and
    // 2.5 * 5 = 12 technique, and SPECIAL gives 12.5 * 5 = 62 HP.
    auto t = [f](float k) { return static_cast<int>(k * f); };
    // HP, ATK, DEF, TEC, LUC, MIN per policy.
    std::array<int, 6> add{};
    switch (data.m_LvPolicy)
    {
    case CCharaData::eLVPOLICY::BLANCE: add = {45 * n, 2 * n, 2 * n, 2 * n, n, 2 * n}; break;
    case CCharaData::eLVPOLICY::ATTACK: add = {25 * n, 3 * n, n, n, n, 3 * n}; break;
    case CCharaData::eLVPOLICY::TECHNIQUE: add = {25 * n, t(1.5f), n, t(2.5f), t(2.5f), 2 * n}; break;
    case CCharaData::eLVPOLICY::DEFENSE: add = {70 * n, t(1.5f), 2 * n, t(1.5f), n, 2 * n}; break;
    case CCharaData::eLVPOLICY::SPECIAL: add = {t(12.5f), n, n, n, t(0.5f), n}; break;
    default: break;
    }
    data.AddHp(add[0]);
    data.AddAtk(add[1]);
    data.AddDef(add[2]);
    data.AddTec(add[3]);
    data.AddLuc(add[4]);
    data.AddMin(add[5]);
}

void CChara::UpdateLvUp()
{
    CCharaData& p = Param();
    // Characters under AI control do not level up here, and whatever experience they hold stays as
    // it is.
    if (p.m_Lv >= CCharaData::LVMAX || m_ControlMode == AI)
        return;
    bool up = false;
    // One large gain can pay for several levels, and what is left over carries on to the next. The
    // stats, sound, effect and window below follow once, after the last level, while the command
    // line reports every level.
    while (p.m_Exp >= p.CalcNextExp())
    {
        // The price is read before the level rises, so that the level just left is the one paid
        // for.
        const int need = p.CalcNextExp();
        ++p.m_Lv;
        up = true;
        CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::LVUP, p.m_Lv);
        p.m_Exp -= need;
        if (p.m_Lv >= CCharaData::LVMAX)
        {
            // At the cap the remainder is thrown away, since no further level can use it.
            p.m_Exp = 0;
            break;
        }
    }
    if (!up)
        return;
    UpdateLvUp(p);
    CSoundManager::SetSeInstanceVolume(0.35f);
    CSoundManager::PlaySE(CSoundManager::eID::LVUP, GetPos(), 1.0f, false, false);
    // A character without a game object gets the identity rotation, so the effect can still be
    // created.
    const glm::quat rot = GetGameObject() ? GetGameObject()->GetTransform().GetRotation() : glm::quat(1, 0, 0, 0);
    if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::LVUP, GetPos(), rot))
        eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_BODY, glm::vec3(0.0f), rot, 0);
    m_bCheckLearn = true;
    CGIndCommuMessage::SetCheckFlag(CGIndCommuMessage::eCHECKFLAG::LVUP);
    CGIndLevelUp::Open();
}

int CChara::CalcDropItem(const CChara& target, bool bFinisher) const
{
    // The five weights are three fixed items, the random group and "nothing". They need not add up
    // to 100, because the draw runs over their actual sum.
    const CCharaParamData& row = target.m_BaseParam;
    const std::array<int, 3> items = {row.m_Item1, row.m_Item2, row.m_Item3};
    std::array<int, 5> w = {row.m_Item1Drop, row.m_Item2Drop, row.m_Item3Drop, row.m_ItemRndDrop, row.m_ItemNoneDrop};

    // The rarest item is the one with the smallest positive weight among the valid items; on a tie
    // the earlier slot wins. Only its weight is raised below.
    int rare = -1;
    for (int i = 0; i < 3; ++i)
        if (items[static_cast<size_t>(i)] > 0 && w[static_cast<size_t>(i)] > 0 &&
            (rare < 0 || w[static_cast<size_t>(i)] < w[static_cast<size_t>(rare)]))
            rare = i;
    if (rare >= 0)
    {
        int& rw = w[static_cast<size_t>(rare)];
        if (bFinisher)
            rw = static_cast<int>(static_cast<float>(rw) * 1.5f);
        // Hits beyond the first add up to 10 % at 21 hits, and each level above 1 adds 2.5 %. A
        // weight of 5 with a finisher becomes 7; with 21 hits on a level 11 target it is then 7 *
        // (0.1 + 0.25 + 1) = 9.45, cut to 9. The other weights stay, so the sum grows with it.
        const float h = static_cast<float>(std::clamp(static_cast<int>(m_DmgHit) - 1, 0, 20));
        const float lv = static_cast<float>(target.Param().m_Lv - 1);
        rw = static_cast<int>((h / 20.0f * 0.1f + lv * 0.025f + 1.0f) * static_cast<float>(rw));
    }
    else if (row.m_ItemRnd == -1)
    {
        engine::Log::Info("item not found");
        return 0;
    }

    int sum = 0;
    for (int v : w)
        sum += v;
    if (sum <= 0)
    {
        engine::Log::Info("item error");
        return 0;
    }
    // The upper bound is exclusive, so b runs from 1 to sum. The loop picks the first slot whose
    // running total reaches b, and a slot of weight 0 is passed over because it does not move the
    // total.
    const int b = engine::Random::Global().Range(1, sum + 1);
    int run = 0;
    for (int i = 0; i < 5; ++i)
    {
        run += w[static_cast<size_t>(i)];
        if (run < b)
            continue;
        if (i < 3)
            return items[static_cast<size_t>(i)];
        // Slot 4 is "nothing", and slot 3 without a group gives nothing either.
        if (i == 4 || row.m_ItemRnd < 0)
            return 0;
        const CGameManager* gm = CGameManager::GetInstance();
        if (gm == nullptr)
            return 0;
        const std::vector<int>& group = gm->GetRandomItemGroupList(row.m_ItemRnd);
        if (group.empty())
        {
            // A row naming an empty group drops nothing rather than drawing from nothing.
            engine::Log::Info("item group " + std::to_string(row.m_ItemRnd) + " is empty");
            return 0;
        }
        return group[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(group.size())))];
    }
    engine::Log::Info("item error");
    return 0;
}

int CChara::CalcDropItemElement() const
{
    // b is the percentage chance of having an element at all, and a is the share of those that
    // come from the lower range. RARECHEAT raises the first and lowers the second.
    int b = 15;
    int a = 90;
    switch (GetSkillTotalParam(CSkillParamData::RARECHEAT))
    {
    case 1: b = 25, a = 80; break;
    case 2: b = 35, a = 70; break;
    case 3: b = 45, a = 60; break;
    default: break;
    }
    const float k =
        Param().CalcAcssItemParam(m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_MATGETTER));
    // The accessory factor scales the chance before the difficulty shifts it by a flat 5 points.
    // RARECHEAT 2 with a factor of 1 on HARD gives 35 + 5 = 40 %.
    int c = static_cast<int>(static_cast<float>(b) * k);
    const CGameDataLink* game = CDataLink::GameData();
    const int difficult = game != nullptr ? game->GetDifficult() : CGameData::NORMAL;
    if (difficult == CGameData::HARD)
        c += 5;
    else if (difficult == CGameData::EASY)
        c -= 5;
    if (engine::Random::Global().Range(0, 100) >= c)
        return 0;
    // The lower range is 1 to 4 and the upper one 5 to 16, as the end of each range is exclusive.
    // In the example above 70 % of the elements are from the lower range.
    if (engine::Random::Global().Range(0, 100) < a)
        return engine::Random::Global().Range(1, 5);
    return engine::Random::Global().Range(5, 17);
}

void CChara::CalcDropItemAndElement(int& itemId, int& element) const
{
    // The character is its own target here: its hit count, level and drop row all feed the draw,
    // and dying in DESTROYDAMAGE counts as the finisher.
    itemId = CalcDropItem(*this, m_ActNo == eACT::DESTROYDAMAGE);
    element = 0;
    if (itemId == 0)
        return;
    // Only materials (no random group, use type 0) roll an element, on the last attacker's luck.
    const CItemParamData row = CDataLink::Tables().m_ItemParam.Get(itemId);
    if (row.m_RandomItemGroup < 0 && row.m_ItemUseType == 0)
        if (const CChara* killer = GetObjectFromUniqueId(m_LastDmgUniqueId))
            element = killer->CalcDropItemElement();
}

void CChara::DirectDropItem(const glm::vec3&)
{
    // The position is unused: the item is handed to the item manager with a taker made for the
    // controlled character, not placed in the stage.
    int id = 0, element = 0;
    CalcDropItemAndElement(id, element);
    CChara* player = GetControlChara();
    if (id != 0)
        CItemManager::AddItem(id, element, CItemCharaTaker::For(player));
    if (m_bMissionTarget)
        CGIndExtra::AddItem(id, element);
    if (player)
        player->IncCountTbl(CCharaData::ITEMGETNUM);
    CCombatEvalManager::EnableRecoveredItem();
}

void CChara::SetBossBreakDamageCommon(const glm::vec3& pos)
{
    // Effects, shots and the looping sound tied to this id are cleared before the rewards are
    // created.
    CEffectManager::ClearCharaUniqueIdInstance(m_UniqueId);
    // Its own shots and those stuck in it go with the broken part.
    CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
    CShotManager::ClearFromTargetCharaUniqueId(m_UniqueId);
    CSoundManager::ClearCharaUniqueIdSeInstance(CSoundManager::eID::CONVERGE, m_UniqueId);
    DropBossBreakDamageGassCrystal(pos);
    DirectDropItem(pos);
}

void CChara::DropBossBreakDamageGassCrystal(const glm::vec3& pos)
{
    engine::Random& rnd = engine::Random::Global();
    auto crystal = [&](CItemManager::eID id)
    {
        // Each crystal lands at its own random offset within one unit of pos in x and y; the depth
        // stays that of pos.
        const float x = rnd.Range(-1.0f, 1.0f);
        const float y = rnd.Range(-1.0f, 1.0f);
        CItemManager::CreateGrassCrystal(id, pos + glm::vec3(x, y, 0.0f), -1, true, 0.0f);
    };
    for (int i = 0; i < 5; ++i)
        crystal(CItemManager::CAPA_S);
    crystal(CItemManager::LIFE_S);
}

void CChara::SetBossBreakDamageExplosion(const glm::vec3& pos)
{
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    CSoundManager::SetSeInstanceVolume(0.35f);
    PlaySE(CSoundManager::eID::EXPLOSION1, false);
    CEffectManager::Create(CEffectManager::EXPLOSION_S, pos + glm::vec3(0.0f, 0.5f, 0.0f),
                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
