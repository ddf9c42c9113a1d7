// The skill tree's level policy page, its status panel, the help of a selected skill and the
// preset and weapon-set arrows.
#include "chara/CChara.h"
#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNodeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using GM = CGameManager;
using L = CSkillParamData::eLEARNTYPE;
// First id of a run of help strings, one per level policy. The policy number is added to it, so
// policy 2 reads string 142.
constexpr int SKILLTREE_LVPOLICY_HELP_01 = 140;
// SKILLTREE_LEARN_SWORD is the base of another run: the offset of the learn type from SWORDATKNUM
// is added to it. The strings must therefore stay in the same order as those learn types.
constexpr int SKILLTREE_LEARN_1 = 145, SKILLTREE_LEARN_2 = 146, SKILLTREE_LEARN_COND = 147, SKILLTREE_LVUP_COND = 148,
              SKILLTREE_LEARN_UNKNOWN = 149, SKILLTREE_LEARN_SEPA = 150, SKILLTREE_LEARN_SWORD = 151,
              SKILLTREE_LEARN_USED = 155, SKILLTREE_NAME_LV = 160;
constexpr int SKILLTREE_EQUIPWEAPONSLOT1 = 133, SKILLTREE_EQUIPWEAPONSLOT2 = 134;
// A weapon's name string is the base plus its equip type, so type 4 reads string 123. Two cases
// leave that run: the shuriken type has its own id, and an empty hand uses NONE_US.
constexpr int SKILLTREE_WEAPON_BASE = 119, SKILLTREE_WEAPON_SHURIKEN = 619, NONE_US = 1;
constexpr int SKILLTREE_BUTTON_SKILLSET = 799;
constexpr int EQUIP_SHURIKEN = 11;
// The help text is measured in the text font (font 0): a font the game lacks measures every line as
// 0 wide, and the help would never break.
constexpr int HELP_FONT = 0;

const std::string& Str(int id)
{
    return MenuUi::Str(id);
}

bool IsJapanese()
{
    return CDataLink::Language() == CConfigData::JP;
}

// Switches an object only when its state differs, so repeated calls do not activate it again. A
// null object is ignored.
void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

// Text and colour come as a pair and are set together, so a label never keeps the colour of an
// earlier value. A missing label is skipped.
void Put(engine::Text* t, const CCharaData::sPanelText& p)
{
    if (t)
    {
        t->SetText(p.m_Text);
        t->SetColor(p.m_Color);
    }
}

// Mission names are placed inside a sentence of the help, so their own line breaks become spaces.
// The argument is a copy, and the caller's string stays as it was.
std::string NoBreaks(std::string s)
{
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Level policy page

void CSkillTreeMenu::LVPOLICY_Update()
{
    // The page runs from sub-step 0 (opening) to MAIN; 200 closes it and hands over to the SET
    // page. A sub-step without a case does nothing.
    switch (m_SubStep)
    {
    case 0: LVPOLICY_SubStep_INIT(); break;
    case MAIN: LVPOLICY_SubStep_MAIN(); break;
    case 200: LVPOLICY_SubStep_EXIT(); break;
    case CAPAOVER: SET_SubStep_CAPAOVER(); break;
    default: break;
    }
}

void CSkillTreeMenu::LVPOLICY_SubStep_INIT()
{
    // Opening takes two stages. Inner step 0 fires the triggers once and returns; inner step 100
    // waits for the mode panel's animation. Without the change to 100 the triggers would fire
    // again on each update.
    if (m_InnerStep == 0)
    {
        // Until m_bOpenInit is set, the status and button panels have yet to appear, so all the
        // panels open together. After that only the mode panel is brought back, with its "open2"
        // trigger.
        if (!m_bOpenInit)
        {
            Show(GetBaseObject(P_STATUS), true);
            Show(GetBaseObject(P_BUTTON), true);
            Trigger(P_COMMON, "open");
            Trigger(P_MODE, "open");
            Trigger(P_STATUS, "open");
            Trigger(P_BUTTON, "open");
        }
        else
        {
            Show(GetBaseObject(P_MODE), true);
            Trigger(P_MODE, "open2");
        }
        SetHelp(Str(SKILLTREE_LVPOLICY_HELP_01 + static_cast<int>(GM::CharaData().m_LvPolicy)));
        if (engine::Text* t = GetButtonText(3))
            t->SetText(Str(SKILLTREE_BUTTON_SKILLSET));
        LVPOLICY_UpdateBrain();
        SetButtonInteractable(true, false, false, false, true);
        m_InnerStep = 100;
        return;
    }
    // Only the status panel takes input from here. The mode and button panels wait for
    // LVPOLICY_SubStep_MAIN, which first lets the journal and the tutorial go ahead.
    if (m_InnerStep == 100 && IsAnimEnd(P_MODE))
    {
        ShowHelpText(false, true);
        m_bOpenInit = true;
        SetInput(P_STATUS, true);
        SetSubStep(MAIN, 0);
    }
}

void CSkillTreeMenu::LVPOLICY_SubStep_MAIN()
{
    // As long as either check holds, the input switch below is not reached. The input state of
    // P_BUTTON then stands for both panels, so they are switched on once and not on each update.
    if (CGIndJournalSeam::CheckJournal() || CheckTutorial())
        return;
    if (!IsInputOn(P_BUTTON))
    {
        SetInput(P_MODE, true);
        SetInput(P_BUTTON, true);
    }
}

void CSkillTreeMenu::LVPOLICY_SubStep_EXIT()
{
    // This mirrors the opening: trigger once, then wait. The mode panel is hidden only when its
    // close animation has ended, since hiding it sooner would cut the animation off. m_MenuType
    // changes last, and sub-step 0 starts the SET page from its beginning.
    if (m_InnerStep == 0)
    {
        Trigger(P_MODE, "close");
        m_InnerStep = 100;
        return;
    }
    if (m_InnerStep == 100 && IsAnimEnd(P_MODE))
    {
        Show(GetBaseObject(P_MODE), false);
        m_MenuType = SET;
        SetSubStep(0, 0);
    }
}

// Applies a policy only if it differs from the current one and lies in 0 to POLICY_NUM - 1. A
// click on the current policy changes no data and plays no sound.
void CSkillTreeMenu::OnClick_BrainButton(int n)
{
    CCharaData& chara = GM::CharaData();
    if (n != static_cast<int>(chara.m_LvPolicy) && n >= 0 && n < POLICY_NUM)
    {
        // Dropping the previewed policy first makes UpdateCharactorParameter compare the character
        // with itself. UpdateLvUp must also come before that refresh, because the panel reads the
        // values of the character.
        m_TmpLvPolicyNo = -1;
        chara.m_LvPolicy = static_cast<CCharaData::eLVPOLICY>(n);
        CChara::UpdateLvUp(chara);
        UpdateCharactorParameter();
        LVPOLICY_UpdateBrain();
        MenuUi::PlaySE(eSoundID::SKILLSET);
        SetHelp(Str(SKILLTREE_LVPOLICY_HELP_01 + n));
        m_bDirty = true;
        CScreenTrace::Line("skilltreemenu policy " + std::to_string(n) + " hp " + std::to_string(chara.m_Hp));
    }
    // Reached for refused clicks too, so the lit images always agree with the stored policy.
    LVPOLICY_UpdateBrain();
}

void CSkillTreeMenu::LVPOLICY_UpdateBrain()
{
    const int policy = static_cast<int>(GM::CharaData().m_LvPolicy);
    for (int n = 0; n < POLICY_NUM; ++n)
        for (int kind = 0; kind < 2; ++kind)
        {
            // m_ModeImage holds two runs of POLICY_NUM images, one after the other. Policy 1
            // lights slot 1 of the first run and slot POLICY_NUM + 1 of the second; the rest are
            // hidden. Slots beyond the array and empty ones are skipped.
            const size_t slot = static_cast<size_t>(kind * POLICY_NUM + n);
            if (slot < m_ModeImage.size() && m_ModeImage[slot])
                Show(m_ModeImage[slot]->GetGameObject(), n == policy);
        }
}

// ---------------------------------------------------------------------------------------------
// Status panel

void CSkillTreeMenu::UpdateCharactorParameter()
{
    CCharaData& chara = GM::CharaData();
    CSkillData& skill = GM::SkillData();
    // Capacity is kept in hundredths and padded with zeros to six characters: 1250 becomes "12.50"
    // and then "012.50". A longer number is left at its full length.
    std::string capa = engine::Format("{0:F2}", {static_cast<double>(chara.m_Capa) / 100.0});
    while (capa.size() < 6)
        capa.insert(capa.begin(), '0');
    if (engine::Text* t = GetStatusText(SKILL_CAPA_NO1))
        t->SetText(capa);
    if (engine::Text* t = GetStatusText(SKILL_CAPA_NO0))
    {
        // The used cost is also in hundredths but is shown as a whole number, cut and not rounded:
        // 1299 shows as "012". The colour comes from IsCapaOver and not from this shortened
        // figure.
        const int used = static_cast<int>(static_cast<float>(skill.CalcTotalCost()) / 100.0f);
        t->SetText(engine::Format("{0:D3}", {used}));
        t->SetColor(IsCapaOver() ? CAPAOVER_COLOR : glm::vec4(1.0f));
    }
    if (engine::Text* t = GetStatusText(SKILL_SLOT_NO0))
        t->SetText(engine::Format("{0:D2}", {GM::GameData().m_CurrentSkillDataSlotNo + 1}));

    // A value of -1 in m_TmpLvPolicyNo means that no policy is being tried out, and the character
    // is its own preview. Otherwise the new policy is levelled up on a copy, so the real character
    // keeps its values while the panel receives both.
    const CCharaData* preview = &chara;
    if (m_TmpLvPolicyNo != -1)
    {
        m_TmpCharaData.Copy(chara);
        m_TmpCharaData.m_LvPolicy = static_cast<CCharaData::eLVPOLICY>(m_TmpLvPolicyNo);
        CChara::UpdateLvUp(m_TmpCharaData);
        preview = &m_TmpCharaData;
    }
    CCharaData::sStatusPanel0 p0;
    chara.SetMotGfxStatus0(p0, &skill, *preview);
    // The order of these pointers must match the status text slots counted up from LV_NO_TEXT, as
    // the loop pairs them by position only. The same holds for the six plus values from HP_PLUS.
    const CCharaData::sPanelText* nums[8] = {&p0.LvNoText,  &p0.NextNoText, &p0.HpNoText,  &p0.AtkNoText,
                                             &p0.DefNoText, &p0.TecNoText,  &p0.LucNoText, &p0.MinNoText};
    for (int i = 0; i < 8; ++i)
        Put(GetStatusText(LV_NO_TEXT + i), *nums[i]);
    const CCharaData::sPanelText* plus[6] = {&p0.HpPlusText,  &p0.AtkPlusText, &p0.DefPlusText,
                                             &p0.TecPlusText, &p0.LucPlusText, &p0.MinPlusText};
    for (int i = 0; i < 6; ++i)
        Put(GetStatusText(HP_PLUS + i), *plus[i]);
    CCharaData::sStatusPanel1 p1;
    chara.SetMotGfxStatus1(p1, *preview);
    for (int i = 0; i < 10; ++i)
    {
        Put(GetStatusText(STATUE_NO_TEXT_0 + i), p1.No[static_cast<size_t>(i)]);
        Put(GetStatusText(STATUE_PLUS_0 + i), p1.Plus[static_cast<size_t>(i)]);
    }

    // The clamp keeps the index inside the weapon arrays and leaves the stored slot number
    // untouched. Entry 0 of hands is the left hand and entry 1 the right, which the text and icon
    // offsets below depend on.
    const int slot = std::clamp(chara.m_CurrentWeaponSlot, 0, CCharaData::WEAPONSLOT_NUM - 1);
    const CEquipData* hands[2] = {&chara.m_WeaponL[static_cast<size_t>(slot)],
                                  &chara.m_WeaponR[static_cast<size_t>(slot)]};
    for (int h = 0; h < 2; ++h)
    {
        const CEquipData& e = *hands[h];
        const int type = e.GetEquipType();
        // An equip id of 0 is an empty hand and is tested first, since the type should not choose
        // the name then. The icon follows the same rule and takes category 0 for an empty hand.
        int name = SKILLTREE_WEAPON_BASE + type;
        if (e.m_BaseEquipId == 0)
            name = NONE_US;
        else if (type == EQUIP_SHURIKEN)
            name = SKILLTREE_WEAPON_SHURIKEN;
        if (engine::Text* t = GetStatusText(SKILL_WAP_LEFT_WEP + h))
            t->SetText(Str(name));
        // The two weapon icons sit at 10 and 11 of m_StatusImage, left then right.
        const size_t icon = static_cast<size_t>(10 + h);
        if (icon < m_StatusImage.size() && m_StatusImage[icon])
            m_StatusImage[icon]->m_Sprite = GetWeaponCategoryIconSprite(e.m_BaseEquipId == 0 ? 0 : type);
    }
    // The slot counts from 0 in the data and from 1 on screen, so slot 0 ends the title with
    // "01]".
    if (engine::Text* t = GetStatusText(LIST_TITLE_3))
        t->SetText(Str(SKILLTREE_EQUIPWEAPONSLOT1) + "[" + Str(SKILLTREE_EQUIPWEAPONSLOT2) +
                   engine::Format("{0:D2}", {slot + 1}) + "]");
}

// The valid range is the size of the sprite array. A category outside it is logged and gives null,
// which the status panel then stores as the icon's sprite.
std::shared_ptr<engine::Sprite> CSkillTreeMenu::GetWeaponCategoryIconSprite(int category) const
{
    if (category < 0 || static_cast<size_t>(category) >= m_WeaponCategoryIconSpriteArray.size())
    {
        engine::Log::Warning("GetWeaponCategoryIconSprite array over");
        return nullptr;
    }
    return m_WeaponCategoryIconSpriteArray[static_cast<size_t>(category)];
}

std::shared_ptr<engine::Sprite> CSkillTreeMenu::GetStatusIconSprite(const std::string& code) const
{
    for (const auto& s : m_StatusIconSpriteArray)
        if (s && s->m_Name == code)
            return s;
    return nullptr;
}

// The policy page and the other pages have separate help labels, chosen by m_MenuType at the time
// of the call. Set m_MenuType before calling this, or the text lands in the other page's label.
void CSkillTreeMenu::SetHelp(const std::string& help)
{
    if (engine::Text* t = GetStatusText(m_MenuType == LVPOLICY ? INFO_TEXT : INFO_TEXT_SKILLTREE))
        t->SetText(help);
}

// ---------------------------------------------------------------------------------------------
// Help of a selected skill

void CSkillTreeMenu::UpdateSkillHelp()
{
    // Id 0 means no selection and clears the help.
    if (m_CurrentSkillId == 0)
    {
        SetHelp("");
        return;
    }
    const CSkillParam& table = GM::SkillParam();
    const CSkillParamData row = table.Get(m_CurrentSkillId);
    const bool jp = IsJapanese();
    std::string suffix;
    int caption = SKILLTREE_LEARN_COND;
    // A skill with levels gets its level behind the name, counted from the root: the root is level
    // 1, and a row with index 2 is level 3. A row with a parent is an upgrade, so its condition
    // gets the level-up caption.
    if (row.IsLvUpdateSkill())
    {
        const int lv = CSkillData::GetIndexToRoot(row) + 1;
        suffix =
            jp ? Str(SKILLTREE_NAME_LV) + std::to_string(lv) : " " + Str(SKILLTREE_NAME_LV) + " " + std::to_string(lv);
        if (row.m_ParentId != 0)
            caption = SKILLTREE_LVUP_COND;
    }
    const std::string header = "\xe3\x80\x90" + row.GetName() + suffix + "\xe3\x80\x91\n";
    // A learned skill shows its comment. Everything below builds the learning condition of an
    // unlearned one.
    if (GM::SkillData().IsLearn(m_CurrentSkillId))
    {
        SetHelp(header + row.GetComment());
        return;
    }
    // An empty cond is the sign for "unknown" at the end of the method. Each branch that has
    // nothing to tell simply leaves it empty, as does a learn type without a branch.
    std::string cond;
    const int type = row.m_LearnType;
    if (type == static_cast<int>(L::SKILL))
        cond = table.GetName(row.m_LearnParam1);
    else if (type == static_cast<int>(L::MISSIONCLEAR))
    {
        if (GM::MissionParam().IsAppend(row.m_LearnParam1))
            cond =
                engine::Format(Str(SKILLTREE_LEARN_1), {NoBreaks(GM::MissionParam().GetName(row.m_LearnParam1, true))});
    }
    else if (type >= static_cast<int>(L::SWORDATKNUM) && type <= static_cast<int>(L::ARROWATKNUM))
    {
        // One offset selects both the counter and the weapon wording, so the learn types,
        // eCOUNTLIST and the strings must share one order. With an offset of 2, a goal of 50 and
        // 12 uses so far, string 153 is followed by 50, and the text ends in "(12/50)".
        const int p = row.m_LearnParam1;
        const int n =
            GM::CharaData().GetCountTbl(static_cast<CCharaData::eCOUNTLIST>(type - static_cast<int>(L::SWORDATKNUM)));
        const std::string& w = Str(SKILLTREE_LEARN_SWORD + type - static_cast<int>(L::SWORDATKNUM));
        cond = jp ? w + std::to_string(p) + Str(SKILLTREE_LEARN_USED) + "(" + std::to_string(n) + "/" +
                        std::to_string(p) + ")"
                  : w + std::to_string(p) + " " + Str(SKILLTREE_LEARN_USED) + " (" + std::to_string(n) + "/" +
                        std::to_string(p) + ")";
    }
    else if (type == static_cast<int>(L::MISSIONCLEAR2))
    {
        // The condition is shared by a group of rows: those with this learn type, the same
        // m_LearnParam2 and the same m_Type. The loop collects the missions of the whole group,
        // not just that of the selected row.
        m_TmpLeanCondMissionIdList.clear();
        std::string joined;
        int count = 0;
        bool broken = false;
        for (const CSkillParamData& r : table.m_Param)
        {
            if (r.m_LearnType != static_cast<int>(L::MISSIONCLEAR2) || r.m_LearnParam2 != row.m_LearnParam2 ||
                r.m_Type != row.m_Type)
                continue;
            const int mission = r.m_LearnParam1;
            // Leaves out a mission that IsAppend rejects, one whose count has reached
            // m_LearnParam3, and one already listed. With a goal of 3, a count of 2 keeps the
            // mission and a count of 3 drops it.
            if (!GM::MissionParam().IsAppend(mission) ||
                GM::MissionScoreBoard().GetSkillGetNum(mission, r.m_SkillGetNumBuffIdx) >= r.m_LearnParam3 ||
                std::find(m_TmpLeanCondMissionIdList.begin(), m_TmpLeanCondMissionIdList.end(), mission) !=
                    m_TmpLeanCondMissionIdList.end())
                continue;
            m_TmpLeanCondMissionIdList.push_back(mission);
            const std::string name = NoBreaks(GM::MissionParam().GetName(mission, true));
            // Outside Japanese the list is broken at most once, before the name that would take it
            // past 1380. The line break stands in place of the separator.
            if (!broken && !jp && lib::libdef::CalcStringEnterWidth(HELP_FONT, joined + name, 0, 4, 0.0f) > 1380.0f)
            {
                joined += "\n";
                broken = true;
            }
            else if (!joined.empty())
            {
                if (jp)
                    joined += Str(SKILLTREE_LEARN_SEPA);
                else
                {
                    // A name that already ends in a sentence mark gets only two spaces: "Go!" and
                    // "Run" join as "Go!  Run", while "Go" and "Run" join as "Go.  Run".
                    const char last = joined.back();
                    joined += (last == '!' || last == '.' || last == '?') ? "  " : ".  ";
                }
            }
            joined += name;
            ++count;
        }
        // One mission and several use different sentences. With none left, cond stays empty and
        // the help says unknown.
        if (count == 1)
            cond = engine::Format(Str(SKILLTREE_LEARN_1), {joined});
        else if (count >= 2)
            cond = engine::Format(Str(SKILLTREE_LEARN_2), {joined});
    }
    if (cond.empty())
        SetHelp(header + Str(SKILLTREE_LEARN_UNKNOWN));
    else
        SetHelp(header + Str(caption) + (jp ? "" : " ") + cond);
}

// ---------------------------------------------------------------------------------------------
// Preset and weapon-set arrows

void CSkillTreeMenu::OnClick_SlotButton(int n)
{
    UpdateSkillDataSlot(n);
    MenuUi::PlaySE(eSoundID::CURSOR);
}

// Moves to a neighbouring preset and wraps at both ends: from 0 a step of -1 gives the last
// preset, and a step of 1 from the last gives 0. A larger step past an end also lands on the
// opposite end, without carrying the remainder over.
void CSkillTreeMenu::UpdateSkillDataSlot(int add)
{
    // A reference into the game data, so the new number is already stored when the panel and the
    // nodes are refreshed below.
    int& slot = GM::GameData().m_CurrentSkillDataSlotNo;
    slot += add;
    if (slot < 0)
        slot = CGameData::SKILLDATASLOT_MAX - 1;
    else if (slot >= CGameData::SKILLDATASLOT_MAX)
        slot = 0;
    UpdateCharactorParameter();
    if (CSkillTreeNodeManager* mgr = m_TreeNodeManager.Get())
        mgr->UpdateTreeNodeAll();
    m_bDirty = true;
    CScreenTrace::Line("skilltreemenu preset " + std::to_string(slot + 1) + " cost " +
                       std::to_string(GM::SkillData().CalcTotalCost()));
}

void CSkillTreeMenu::OnClick_WeaponSlotButton()
{
    ChangeEquipSlot();
}

void CSkillTreeMenu::ChangeEquipSlot()
{
    CCharaData& chara = GM::CharaData();
    // Slot 0 goes to 1, and whatever else is stored goes to 0. The weapon type is updated before
    // the panel is redrawn for the new slot.
    chara.m_CurrentWeaponSlot = chara.m_CurrentWeaponSlot == 0 ? 1 : 0;
    chara.UpdateEquipWeaponType();
    UpdateCharactorParameter();
    MenuUi::PlaySE(eSoundID::CURSOR);
}
