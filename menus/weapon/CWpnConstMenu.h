/*
 * Runs the weapon construction screen as a state machine of four nested values: the step, the menu
 * type, the sub-step and the inner step. Awake binds the scene's objects and requests the preview
 * scene, Start picks the first step, and Update then advances the machine once a frame, from demos
 * through opening and the modes to the exit. The top menu's click handlers only check and change
 * that state, and the next update acts on it. The modes share one set of panels, so which panel
 * takes input is itself part of the state.
 */
#pragma once

#include "core/Singleton.h"
#include "core/CPoint3F.h"
#include "core/data/CCharaData.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CItemInvntory.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class Component;
class Dropdown;
class GameObject;
class Image;
class Material;
class ScrollRect;
class Text;
class Transform;
struct Sprite;
} // namespace engine

class PanuScrollList;
class CWpnConstMenu_ScrollListItem_Inventory;

// The weapon construction menu: the top menu and its modes (building, strengthening, dismantling,
// selling materials and the equipment of the player's character with a live preview). Its scene
// "weaponconstructionmenu" has a root object of the same name.
class CWpnConstMenu : public lib::Singleton<CWpnConstMenu>
{
public:
    // Serves both m_Step and m_SubStep: INIT, MAIN and EXIT are used at both levels. The numbers
    // from 400 up repeat between modes, so 400 is EQUIPHAVESELECT, DISMANTLECHECK or
    // BUILDMATSELECT depending on m_MenuType, and labels of equal value cannot stand in one
    // switch.
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 500,
        EXIT = 2000,
        // Comes first in time in spite of its number: the order is DEMO, INIT, MAIN, EXIT.
        DEMO = 3000,
        EQUIPHAVESELECT = 400,
        EQUIPERROR = 401,
        CURRENTSKILLERROR = 402,
        NOTSPACEERROR = 403,
        AVATABODYTAKEOFFERROR = 404,
        EXCEEDUNITTAKEOFFDIALOG = 405,
        // The numbering starts again at 400 for the dismantle mode, and again below for the build,
        // the sale and the strengthening.
        DISMANTLECHECK = 400,
        DISMANTLERESULT = 401,
        DISMANTLEEXCEED = 402,
        BUILDMATSELECT = 400,
        BUILDMATCHECK = 401,
        BUILDCOMPLETE = 402,
        // Outside the shared 400 range; no other name here has this value.
        BUILDHAVEWEAPONCHECK = 600,
        MATDISMANTLECHECK = 400,
        MATDISMANTLERESULT = 401,
        STRENGTHENITEMSELECT = 400,
        LVUP = 401,
    };
    // Each mode is one above its entry in eCURSOR_TOP, because TOP takes 0 here. Convert between
    // the two by name and not by cast.
    enum eMENUTYPE : int
    {
        TOP = 0,
        WEAPONBUILD = 1,
        WEAPONSTRENGTHEN = 2,
        WEAPONDISMANTLE = 3,
        MATERIALDISMANTLE = 4,
        WEAPONEQUIPMENT = 5,
    };
    // The value of an entry also selects its text slot and its string: entry n uses slot
    // TOP_BUTTON_TEXT_0 + n and string 55 + n. Entry 4 thus takes slot 7 and string 59, and
    // reordering the entries means reordering both.
    enum eCURSOR_TOP : int
    {
        CUR_WEAPONBUILD = 0,
        CUR_WEAPONSTRENGTHEN = 1,
        CUR_WEAPONDISMANTLE = 2,
        CUR_WEAPONITEMDISMANTLE = 3,
        CUR_WEAPONEQUIPMENT = 4,
        // Has no mode behind it: taking it leaves the screen. Its button is m_TopBackButton and
        // not one of the cursor buttons.
        CUR_RETURN = 5,
        CUR_NUM = 6,
    };
    enum eEQUIPLISTCATEGORY : int
    {
        CAT_ALL = 0,
        CAT_SWORD = 1,
        CAT_GUN = 2,
        CAT_LONGSWORD = 3,
        CAT_ARROW = 4,
        CAT_SHURIKEN = 5,
        CAT_EXCEED = 6,
        CAT_ARMOR = 7,
        CAT_ACCES = 8,
        CAT_AVATERBODY = 9,
        CAT_AVATERACCES = 10,
        CAT_NUM = 11,
    };
    enum eSTATUSPAGE : int
    {
        STATUS0 = 0,
        STATUS1 = 1,
    };
    enum eLOWERSTATUS : int
    {
        LOWER_MATERIAL = 0,
        LOWER_EFFECT = 1,
    };
    // The panels, in the order they are bound.
    enum ePANEL : int
    {
        // These values index m_Panels, m_TextArrays and m_ImageArrays alike, so the order here has
        // to match the order in which the scene's panels are bound.
        P_COMMON = 0,
        P_TOP,
        P_EQUIP,
        P_BUY,
        P_ITEM,
        P_STRONG,
        P_STATUS,
        P_CHARABG,
        P_DIRECT,
        P_IMAGE,
        P_DIALOG,
        // Sizes the three per-panel arrays and must stay last.
        P_NUM,
    };
    // Text slots, one numbering per panel.
    enum eTEXT : int
    {
        // A slot number means nothing without its panel: 3 is the button info line on P_COMMON,
        // the first entry's text on P_TOP and the slot change button on none of them. Names that
        // end in _0 open a run of slots, reached by adding an index.
        COMMON_TITLE = 0,
        COMMON_EN_TEXT = 1,
        COMMON_INFO_TEXT = 2,
        COMMON_BUTTON_INFO_TEXT = 3,
        TOP_LIST_TITLE = 0,
        TOP_BACK_BUTTON_TEXT = 1,
        TOP_JOURNAL_BUTTON_TEXT = 2,
        // Opens a run of six, slots 3 to 8, one for each top entry including the return.
        TOP_BUTTON_TEXT_0 = 3,
        // The run covers slots 0 to 5; the next slot, 6, already belongs to the back button.
        EQUIP_LIST_TITLE_0 = 0,
        EQUIP_BUTTON_BACK = 6,
        EQUIP_BUTTON_REMOVE = 7,
        EQUIP_BUTTON_SLOTCHANGE = 8,
        EQUIP_BUTTON_OK = 9,
        EUQIP_BUTTON_TEXT_0 = 10,
        BUY_LIST_INFO = 0,
        BUY_LIST_TITLE = 1,
        BUY_EN0 = 2,
        BUY_EN_TEXT = 3,
        BUY_BUTTON_BACK = 4,
        BUY_BUTTON_OK = 5,
        ITEM_LIST_INFO = 0,
        ITEM_LIST_TITLE = 1,
        ITEM_STOCK_0 = 2,
        ITEM_STOCK_1 = 3,
        ITEM_STOCK_SLASH = 4,
        ITEM_BUTTON_BACK = 5,
        ITEM_BUTTON_OK = 6,
        ITEM_BUTTON_LIST = 7,
        STRONG_LIST_INFO = 0,
        STRONG_LIST_TITLE = 1,
        STRONG_EN0 = 2,
        STRONG_EN_TEXT = 3,
        STRONG_BUTTON_BACK = 4,
        STRONG_BUTTON_OK = 5,
        ST_LIST_TITLE_0 = 0,
        ST_LIST_TITLE_1 = 1,
        ST_BUTTON_TEXT_0 = 2,
        ST_BUTTON_TEXT_1 = 3,
        ST_LV_TEXT = 4,
        ST_NEXT_TEXT = 5,
        ST_HP_TEXT = 6,
        ST_LV_NO_TEXT = 12,
        ST_NEXT_NO_TEXT = 13,
        ST_HP_NO_TEXT = 14,
        ST_HP_PLUS = 20,
        ST_HP_TEXT_2 = 26,
        ST_HP_NO_TEXT_2 = 32,
        ST_HP_PLUS_2 = 38,
        // Eleven slots, 44 to 54, matched by eleven value texts from 55 to 65 and by status icons
        // 0 to 10, so one index addresses the same row in all three runs.
        ST_PLUS_0 = 44,
        ST_NO_TEXT_0 = 55,
        // Five slots, followed by two more runs of five for the numbers. Material 2 therefore uses
        // 68, 73 and 78.
        ST_MAT_TEXT_0 = 66,
        ST_MAT_NUM_0_0 = 71,
        ST_MAT_NUM_0_1 = 76,
        DIRECT_TEXT_00 = 0,
        DIRECT_TEXT_01 = 1,
        DIRECT_WEAPON_TEXT_0 = 2,
        DIRECT_NO_IMAGE = 3,
        IMAGE_LIST_TITLE = 0,
        IMAGE_WEAPON_TEXT_0 = 1,
        IMAGE_EXP_NO_TEXT_0 = 2,
        IMAGE_EXP_NO_TEXT_1 = 3,
        IMAGE_EXP_TEXT = 4,
        IMAGE_LV_NO_TEXT_0 = 5,
        IMAGE_LV_NO_TEXT_1 = 6,
        IMAGE_LV_TEXT = 7,
        IMAGE_NOIMAGE_TEXT = 8,
        // Again three runs of five: names from 9, then numbers from 14 and from 19, in step with
        // MATERIAL_MAX.
        IMAGE_LIST_TEXT_00 = 9,
        IMAGE_LIST_NO_00_00 = 14,
        IMAGE_LIST_NO_00_01 = 19,
        IMAGE_MONEY_BASE_TEXT = 24,
        IMAGE_MONEY_BASE_NO = 25,
        IMAGE_MONEY_MAT_TEXT = 26,
        IMAGE_MONEY_MAT_NO = 27,
        IMAGE_MONEY_TOTAL_TEXT = 28,
        IMAGE_MONEY_TOTAL_NO = 29,
        IMAGE_COMP_0 = 30,
        DIALOG_TITLE = 0,
        DIALOG_TITLE_TEXT = 1,
        DIALOG_BUTTON_L_TEXT = 2,
        DIALOG_BUTTON_R_TEXT = 3,
        DIALOG_BUTTON_C_TEXT = 4,
    };
    // Image slots, one numbering per panel.
    enum eIMAGE : int
    {
        // Nine category icons, 0 to 8, followed by the rank icons from 9, so the rank icon of row
        // n lies nine slots after its category icon.
        EQUIP_ICON_CATEGORY_0 = 0,
        EQUIP_ICON_RANK_0 = 9,
        // Status icons fill 0 to 10 and material icons start at 11.
        ST_STATUS_ICON_0 = 0,
        ST_MAT_ICON_0 = 11,
        DIRECT_WEAPONIMAGE = 0,
        DIRECT_WEAPONIMAGE_ADD = 1,
        DIRECT_ICON_CATEGORY = 2,
        DIRECT_ICON_RANK = 3,
        IMAGE_ICON_CATEGORY = 0,
        IMAGE_ICON_RANK = 1,
        IMAGE_ICON_0 = 2,
        IMAGE_WEAPONIMAGE = 7,
        // Five slots, 8 to 12; the matching second set follows at 13 to 17, just before the
        // experience gauge at 18.
        IMAGE_COMP_GAGUE_00 = 8,
        IMAGE_COMP_GAGUE_ADD_00 = 13,
        IMAGE_EXP_GAGE = 18,
    };
    static constexpr float LIST_ELEM_SIZE = 33.4f;
    static constexpr int LIST_ELEM_COUNT_MAX = 11;
    static constexpr int ITEMLIST_DISPMAX = 13;
    static constexpr int DIALOGLIST_DISPMAX = 9;
    static constexpr int STRONGLIST_DISPMAX = 12;
    static constexpr int BUYLIST_DISPMAX = 12;
    static constexpr const char* NODE_LISTCURSOR = "list_scroll_cursor";
    static constexpr int TUTORIAL_NUM = 9;
    // Taken from the inventory's own size, so the limit used by the menu cannot drift from the
    // storage.
    static constexpr int STOCK_LIMIT = CEquipInvntory::EQUIP_INV_MAX;
    static constexpr glm::vec4 RED{1.0f, 0.33f, 0.33f, 1.0f};
    static constexpr glm::vec4 WHITE{1.0f};
    static constexpr glm::vec4 GREEN{0.3f, 1.0f, 0.3f, 1.0f};
    static constexpr glm::vec4 GREY{0.59f, 0.59f, 0.59f, 1.0f};
    // Sizes the per-page item lists and gauge animations and equals the length of the material
    // slot runs. Raising it needs more slots in the scene and new numbers in eTEXT and eIMAGE.
    static constexpr int MATERIAL_MAX = 5;
    // The ticks the completion panel holds every input off.
    static constexpr float BUILDCOMPLETE_WAIT = 40.0f;
    // What dismantling draws from, one unit per build material of the piece's row.
    static constexpr std::array<int, 3> DISMANTLE_ITEMS{900, 901, 902};
    // A drawn item and its units (m_SelectNum); m_HaveNum counts those its full stock could not take.
    struct CHaveItemElement
    {
        int m_ItemId = 0;
        int m_ElementId = 0;
        int m_HaveNum = 0;
        int m_SelectNum = 0;
    };

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // ---- Shared operations of the modes ----
    void SetStep(int step);
    // Call it while the step is MAIN, or set the step first as Step_INIT does, since the type is
    // not acted on in other steps.
    void SetMenuType(eMENUTYPE type);
    // The inner step has to be given each time, so a stage cannot start with the last one's count
    // by accident.
    void SetSubStep(int step, int inner);
    void UpdateMoney();
    void SetHelp(const std::string& help);
    // Goes through SetHelp, so the text object is hidden as well, which ClearInfo does not do for
    // the button line.
    void ClearHelp() { SetHelp(""); }
    void SetInfoButton(int id);
    void ClearInfo();
    // Shows the next tutorial of the current mode; true while one is due or open.
    bool CheckTutorial();

    // ---- Click operations (bound to the scene's buttons) ----
    void OnClick_TopButtonCommon(int cursor);
    // Needs the top menu with its input on, and takes that input away before opening the journal.
    void OnClick_JournalButton();
    void OnClick_ItemListOk();
    void OnClick_ItemListBack();
    void OnClick_ItemListPlusButton(int n);
    void OnClick_ItemListMinusButton(int n);
    void OnClick_HaveEquipList(int n);
    void OnClick_StatusButton(int n);
    void OnCategoryValueChanged(int value);
    void OnClick_EquipMenuButton(int n);
    void OnClick_EquipRemove();
    void OnClick_WeaponSlotChange();
    void OnClick_ItemListOk_WEAPONEQUIPMENT();
    void OnClick_ItemListBack_WEAPONEQUIPMENT();
    void ExitCommon();
    void OnClick_ItemListOk_WEAPONDISMANTLE();

    // ---- Lists and the status panel ----
    void MakeHaveEquipList(bool bCharaEquip, bool bLvCheck, bool bSexCheck);
    void UpdateHaveEquipList(engine::GameObject* baseObject, bool bEquipMark, bool bCreate);
    void UpdateHaveEquipNum(engine::Text* stock00, engine::Text* stock01, engine::Text* slash);
    static void SetStockVisibility(engine::Text* stock00, engine::Text* stock01, engine::Text* slash, bool flag);
    std::shared_ptr<engine::Sprite> GetCategoryIconSprite(int category) const;
    std::shared_ptr<engine::Sprite> GetRankIconSprite(int rank) const;
    static int Idx2Category(int idx);
    void SetTabMax(engine::Dropdown* dropdown, int max, int addString);
    void UpdateHaveEquipParam(bool bPreview);
    void _UpdateHaveEquipListAll();
    void UpdateEquipDataStatus(const CEquipData& param, const CEquipData* preview);
    void ClearStatusColor();
    void UpdateEquipEffList(const CEquipData* equip);
    void UpdateHaveEquipEffList();
    void UpdateHaveEquipListHelp();
    void UpdateLvString(const CEquipData& equip, const glm::vec4& color);
    void SetImageWeaponTexture(int equipId);
    std::shared_ptr<engine::Sprite> GetWeaponTexture(const std::string& code, engine::Text* noImageText) const;
    std::shared_ptr<engine::Sprite> GetStatusIconSprite(const std::string& code) const;
    static std::string GetStIconString(int element);
    static std::string GetStIconStringAddEff(int addEffect);
    static std::string GetItemElementIcon(int itemElement);
    void SetLowerStatusTitle(int status);
    void SetStatusButtonInputEnable(bool flag);
    void SetDirectWeaponTexture(int equipId);

    // ---- The equipment mode ----
    bool WEAPONEQUIPMENT_SetEquipmet(CCharaData& chara, CEquipData& equipNew, bool Change);
    bool WEAPONEQUIPMENT_IsEquipByCurrentSkill(const CEquipData& equipNew) const;
    bool WEAPONEQUIPMENU_EquipTakeOff();
    void WEAPONEQUIPMENT_MakeHaveEquipList();
    void WEAPONEQUIPMENT_UpdateEquipMentList();
    void WEAPONEQUIPMENT_UpdateEquipEffList();
    void WEAPONEQUIPMENT_UpdateSlotNo();
    void WEAPONEQUIPMENT_SetCharactorParameterPreview(const CCharaData& param, const CCharaData& preview);
    int WEAPONEQUIPMENT_GetEquipId(int slot) const;
    std::string WEAPONEQUIPMENT_GetEquipName(int slot) const;
    int WEAPONEQUIPMENT_GetEquipType(int slot) const;
    int WEAPONEQUIPMENT_GetRank(int slot) const;
    int WEAPONEQUIPMENT_GetLv(int slot) const;
    int WEAPONEQUIPMENT_GetLvMax(int slot) const;
    int WEAPONEQUIPMENT_GetExp(int slot) const;
    int WEAPONEQUIPMENT_GetNextExp(int slot) const;
    std::string WEAPONEQUIPMENT_GetEquipCommnet(int slot) const;

    // ---- The dismantle mode ----
    // Destroys the piece under the list cursor and gives its drawn items.
    void Dismantle();
    // A reference to the menu's own list: it changes with the next draw and must not outlive the
    // menu.
    const std::vector<CHaveItemElement>& GetDismantleItemList() const { return m_DismantleItemList; }

    // ---- Lists of owned items by count (strengthening, sale) ----
    // Fills list from m_ItemInvntoryList: rows of the given type, red when locked, green when chosen.
    void UpdateHaveMatSelectList(PanuScrollList* list, int type, bool bCreate, int tgtNo);
    void UpdateHaveMatSelectListHelp();
    void OnClick_HaveMatSelectList(int n);
    // Six digits and the price mark.
    static std::string PriceString(int money);
    // Gives write access to the list itself, unlike the const getters further down, so a caller's
    // change is seen by the menu at once.
    CItemInvntory::CItemInvntoryList& GetItemInvntoryList() { return m_ItemInvntoryList; }

    // ---- The strengthening ----
    void OnClick_ItemListOk_WEAPONSTRENGTHEN();
    void OnClick_ItemListBack_WEAPONSTRENGTHEN();
    void OnClick_ItemListPlusButton_WEAPONSTRENGTHEN(int n);
    void OnClick_ItemListMinusButton_WEAPONSTRENGTHEN(int n);
    void OnStrongCategoryValueChanged(int value);
    int WEAPONSTRENGTHEN_CalcSelectItemExp() const;
    int WEAPONGSTRENGTHEN_CalcSelectItemMoney() const;
    int GetSelectItemNum() const;
    bool IsSelectItemMaterial() const;
    void WEAPONSTRENGTHEN_SetupAddExp();
    void WEAPONSTRENGTHEN_UpdateAddExp();
    void WEAPONSTRENGTHEN_UpdateHaveMatSelectList(bool bCreate, int tgtNo);
    void WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT_MakeList(int type);
    void WEAPONSTRENGTHEN_Strengthen();
    CItemInvntory::CItemInvntoryList& GetItemInvntoryList2() { return m_ItemInvntoryList2; }
    int GetAddParamCnt() const { return m_AddParamCnt; }
    bool IsLvUp() const { return m_bLvUp; }

    // ---- The material sale ----
    void OnClick_ItemListOk_MATERIALDISMANTLE();
    void OnClick_ItemListBack_MATERIALDISMANTLE();
    void OnClick_ItemListPlusButton_MATERIALDISMANTLE(int n);
    void OnClick_ItemListMinusButton_MATERIALDISMANTLE(int n);
    int MATDISMANTLE_CalcTotalMoney() const;
    void MATDISMANTLE_UpdateHaveMatSelectList(bool bCreate);
    // Sells the chosen units; the result counts what the money could take.
    void MatDismantle();
    int GetMatDismantleResultNum() const { return m_MatDismatleResult_Num; }
    int GetMatDismantleResultMoney() const { return m_MatDismatleResult_Money; }

    // ---- The build mode ----
    void WEAPONBUILD_MakeBuildEquipList();
    bool IsBuildMaterialEnough(int equipId) const;
    void WEAPONBUILD_UpdateBuildList(bool bCreate);
    void WEAPONBUILD_UpdateBuildWeaponStatus();
    void WEAPONBUILD_UpdateBuildWeaponHelp();
    void OnClick_BuildEquipList(int n);
    void OnClick_MaterialListButton_Common(int n);
    void OnClick_ItemListOk_WEAPONBUILD();
    void OnClick_ItemListBack_WEAPONBUILD();
    void WEAPONBUILD_SetupBuildMaterialParam();
    void WEAPONBUILD_ClearHaveItemElementList();
    void WEAPONBUILD_MakeHaveItemElementList(int idx, int itemId);
    int WEAPONBUILD_HaveItemElementListSelectNum(int idx) const;
    bool IsBuildMaterialSelectPageComp() const;
    void BUILDMATSELECT_UpdateHaveItemList(int itemId, bool bCreate);
    void BUILDMATSELECT_UpdateHaveItemListHelp();
    void BUILDMATSELECT_UpdateMaterialList();
    void BUILDMATSELECT_ResetAnim();
    void BUILDMATSELECT_SetAnim(float time);
    void BUILDMATSELECT_UpdateAnim();
    void WEAPONBUILD_PlayCompAnim();
    void WEAPONBUILD_EnableCompGageNode(bool bEnable);
    int BUILDMATCHKEC_CalcAddBuildMoney() const;
    int BUILDMATCHECK__CalcTotalMoney() const;
    void OnClick_HaveItemList(int n);
    void OnClick_ItemListPlusButton_WEAPONBUILD(int n);
    void OnClick_ItemListMinusButton_WEAPONBUILD(int n);
    void BUILDMATCHECK_MakeSelectMaterialList();
    void BUILDMATCHECK_UpdateCheckSelectMaterialList();
    void WEAPONBUILD_UpdateHaveWeaponCheckList();
    void ClearWeaponDialogContentArray();
    void WEAPONBUILD_BuildWeapon();
    // Left and right share one handler and differ only in the cursor they pass, 0 and 1.
    void OnClick_WeaponDialogL() { OnClickWeaponDialogLRCommon(0); }
    void OnClick_WeaponDialogR() { OnClickWeaponDialogLRCommon(1); }
    void OnClickWeaponDialogLRCommon(int cursor);
    void OnClick_WeaponDialogC();
    void OnClick_HaveWeaponList();
    // The material page's help text: the page and the count it asks for, in the configured language.
    std::string BUILDMATSELECT_PageText() const;
    const std::vector<int>& GetBuildList() const { return m_List; }
    // The page is not checked: it must lie between 0 and 4, as the storage is an array of
    // MATERIAL_MAX lists.
    const std::vector<CHaveItemElement>& GetHaveItemElementList(int page) const
    {
        return m_HaveItemElementList[static_cast<size_t>(page)];
    }
    const std::vector<CHaveItemElement>& GetSelectItemElementList() const { return m_SelectItemElementList; }
    int GetBuildEquipId() const { return m_BuildEquipId; }
    int GetMatSelectPage() const { return m_MatSelectPage; }
    int GetMatSelectPageMax() const { return m_MatSelectPageMax; }
    const CEquipData& GetBuildEquip() const { return m_BuildEquip; }
    size_t GetWeaponDialogRowNum() const { return m_WeaponDialogContentArray.size(); }
    // Null for an index past the last row. The stored reference is weak, so a row object that has
    // been destroyed must be reckoned with too.
    engine::GameObject* GetWeaponDialogRow(size_t n) const
    {
        return n < m_WeaponDialogContentArray.size() ? m_WeaponDialogContentArray[n].Get() : nullptr;
    }

    // ---- Slots (empty for an index outside the group) ----
    engine::Text* GetText(ePANEL panel, int slot) const;
    engine::Image* GetImage(ePANEL panel, int slot) const;
    // Only the sum is a slot number, so an n outside the run can land on a neighbour instead of
    // giving null: n of -1 asks for slot 2, the journal button's text. Keep n between 0 and 5.
    engine::Text* GetTopButtonText(int n) const { return GetText(P_TOP, TOP_BUTTON_TEXT_0 + n); }
    // Valid for n from 0 to 5; 6 would be the back button's text.
    engine::Text* GetEquipListTitle(int n) const { return GetText(P_EQUIP, EQUIP_LIST_TITLE_0 + n); }
    engine::Text* GetEquipButtonText(int n) const { return GetText(P_EQUIP, EUQIP_BUTTON_TEXT_0 + n); }
    // Valid for n from 0 to 10; 11 would be slot 55, the first of the value texts.
    engine::Text* GetStStatusPlus(int n) const { return GetText(P_STATUS, ST_PLUS_0 + n); }
    engine::Text* GetStStatusNoText(int n) const { return GetText(P_STATUS, ST_NO_TEXT_0 + n); }
    // This and the two number getters below take the same n for one material, from 0 to 4.
    engine::Text* GetStMatText(int n) const { return GetText(P_STATUS, ST_MAT_TEXT_0 + n); }
    engine::Text* GetStMatNum0(int n) const { return GetText(P_STATUS, ST_MAT_NUM_0_0 + n); }
    engine::Text* GetStMatNum1(int n) const { return GetText(P_STATUS, ST_MAT_NUM_0_1 + n); }
    // Valid for n from 0 to 8; 9 is already the first rank icon.
    engine::Image* GetEquipIconCategoryImage(int n) const { return GetImage(P_EQUIP, EQUIP_ICON_CATEGORY_0 + n); }
    engine::Image* GetEquipIconRankImage(int n) const { return GetImage(P_EQUIP, EQUIP_ICON_RANK_0 + n); }
    // Valid for n from 0 to 10; 11 is already the first material icon.
    engine::Image* GetStStatusIconImage(int n) const { return GetImage(P_STATUS, ST_STATUS_ICON_0 + n); }
    engine::Image* GetStMatIconImage(int n) const { return GetImage(P_STATUS, ST_MAT_ICON_0 + n); }
    // The result may be null. Trigger and IsAnimEnd accept that, so pass the pointer on to them
    // and do not use it unchecked.
    engine::Animator* GetAnimator(ePANEL p) const;
    // Switch the group with SetInput and ask it with IsInputOn; both take null.
    engine::CanvasGroup* GetInputGroup(ePANEL p) const;
    engine::GameObject* GetBaseObject(ePANEL p) const;
    engine::GameObject* GetStatusPageObject(int n) const;
    engine::GameObject* GetLvObject() const { return m_LvObject.Get(); }
    PanuScrollList* GetItemScrollList() const { return m_ItemScrollList.Get(); }
    PanuScrollList* GetBuyScrollList() const { return m_BuyScrollList.Get(); }
    PanuScrollList* GetStrongScrollList() const { return m_StrongScrollList.Get(); }
    engine::Dropdown* GetItemCategoryDropdown() const { return m_ItemCategoryDropdown.Get(); }
    engine::Button* GetTopCursorButton(int n) const;
    engine::Button* GetEquipCursorButton(int n) const;
    engine::Button* GetWeaponSlotChangeButton() const { return m_WeaponSlotChange.Get(); }
    // Public together with SetInput so that a caller holding a group can ask for and change its
    // state in the same way the modes do.
    static bool IsInputOn(const engine::CanvasGroup* g);
    static void SetInput(engine::CanvasGroup* g, bool on);

    // ---- State, for the trace and tests ----
    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    eMENUTYPE GetMenuType() const { return m_MenuType; }
    int GetCursor() const { return m_Cursor; }
    // Read by the exit step, which requests an autosave only when this is true.
    bool IsDirty() const { return m_bDirty; }
    int GetListCursor() const { return m_ListCursor; }
    int GetHaveItemListCursor() const { return m_HaveItemListCursor; }
    int GetEquipmentSlot() const { return m_EquipmentSlot; }
    const CEquipInvntory::CEquipInvntoryList& GetEquipInvntoryList() const { return m_EquipInvntoryList; }
    const std::vector<int>& GetEquipCategoryTabList() const { return m_EquipCategoryTabList; }
    const CCharaData& GetTmpCharaData() const { return m_TmpCharaData; }
    // The last cleared mission ahead of the first FREE row of the mission table, or 0 when there
    // is none. Start works it out once, so it does not follow later changes.
    int GetCurrentClearMissionId() const { return m_CurrentClearMissionId; }
    int GetStatusPage() const { return m_StatusPage; }
    // The material of the weapon picture (a silhouette until the piece was built once), or none.
    const std::shared_ptr<engine::Material>& GetWeaponImageMaterial() const;
    // Test hooks: the mode a test drives, and the list cursor.
    void SetEquipmentSlotForTest(int slot) { m_EquipmentSlot = slot; }
    // Like the other test hooks it writes the member and nothing more: no list is filled again and
    // no panel is redrawn.
    void SetListCursorForTest(int n) { m_ListCursor = n; }
    void SetEquipCategoryForTest(int c) { m_EquipCategory = c; }
    void SetCurrentClearMissionIdForTest(int id) { m_CurrentClearMissionId = id; }

    // Assets of the scene file: sprite names and row template paths.
    std::vector<std::string> m_CategoryIconSpriteNames, m_RankIconSpriteNames, m_StatusIconSpriteNames,
        m_WeaponImageSpriteNames, m_RowTemplatePaths;

    // Binds the objects and requests the preview scene, so both are under way before Start and the
    // first Update.
    void Awake() override;
    void Start() override;
    void Update() override;
    // Ends the preview scene and gives up the singleton, in that order.
    void OnDestroy() override;

private:
    // Binding and fixed texts.
    void AwakeComponent();
    void InitMotGfx();
    void BindButtons();
    void Setup();

    // The step machine.
    void Step_DEMO();
    void Step_INIT();
    void Step_MAIN();
    void Step_EXIT();
    void TOP_Update();
    void TOP_UpdateHelp();
    // The common way out for a number that no switch handles. New sub-steps need their own case,
    // or the default branch sends the player back to the top menu.
    void UnknownState(const std::string& what);

    // The equipment mode's sub-steps.
    void WEAPONEQUIPMENT_Update();
    void WEAPONEQUIPMENT_SubStep_INIT();
    void WEAPONEQUIPMENT_SubStep_MAIN();
    void WEAPONEQUIPMENT_SubStep_EQUIPHAVESELECT();
    void WEAPONEQUIPMENT_SubStep_Dialog(int flag, int title, int message);
    void WEAPONEQUIPMENT_SubStep_EXCEEDUNITTAKEOFFDIALOG();
    void WEAPONEQUIPMENT_SubStep_EXIT();
    void WEAPONEQUIPMENT_UpdateChara();

    // The dismantle mode's sub-steps.
    void WEAPONDISMANTLE_Update();
    void WEAPONDISMANTLE_SubStep_INIT();
    void WEAPONDISMANTLE_SubStep_MAIN();
    void WEAPONDISMANTLE_SubStep_CHECK();
    void WEAPONDISMANTLE_SubStep_RESULT();
    void WEAPONDISMANTLE_SubStep_DISMANTLEEXCEED();
    void WEAPONDISMANTLE_SubStep_EXIT();

    // The strengthening's sub-steps.
    void WEAPONSTRENGTHEN_Update();
    void WEAPONSTRENGTHEN_SubStep_INIT();
    void WEAPONSTRENGTHEN_SubStep_MAIN();
    void WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT();
    void WEAPONSTRENGTHEN_SubStep_LVUP();
    void WEAPONSTRENGTHEN_SubStep_EXIT();
    void WEAPONSTRENGTHEN_MakePieceList();
    CEquipData* StrengthenPiece() const;
    // Parameter units the piece could still take: its free enhancement places less those chosen.
    int FreeParamPlaces() const;

    // The material sale's sub-steps.
    void MATDISMANTLE_Update();
    void MATDISMANTLE_SubStep_INIT();
    void MATDISMANTLE_SubStep_MAIN();
    void MATDISMANTLE_SubStep_CHECK();
    void MATDISMANTLE_SubStep_RESULT();
    void MATDISMANTLE_SubStep_EXIT();

    // The build mode's sub-steps.
    void WEAPONBUILD_Update();
    void WEAPONBUILD_SubStep_INIT();
    void WEAPONBUILD_SubStep_MAIN();
    void WEAPONBUILD_SubStep_NOTSPACEERROR();
    void WEAPONBUILD_SubStep_EXIT();
    void WEAPONBUILD_SubStep_BUILDMATSELECT();
    void WEAPONBUILD_SubStep_BUILDMATCHECK();
    void WEAPONBUILD_SubStep_BUILDCOMPLETE();
    void WEAPONBUILD_SubStep_BUILDHAVEWEAPONCHECK();
    // The material pages open: movers, gauges and the image panel's material part.
    void BUILDMATSELECT_Open();
    // After a selection changed on the current page: completion marks, gauges, prices, rows.
    void BUILDMATSELECT_AfterChange(bool wasComplete);
    // A copy of the weapon dialog's row template under its list, showing text and two icons.
    void AddWeaponDialogRow(const std::string& text, const std::shared_ptr<engine::Sprite>& category,
                            const std::shared_ptr<engine::Sprite>& rank);
    int ItemRankIcon(int itemId, int element) const;
    // The highlight starts on the owned-pieces row under the cursor, or on the list's OK.
    void SetListPadFirst();
    void WEAPONEQUIPMENT_LWeaponOff(CCharaData& chara, CEquipData& equipNow2, int& motGfx);
    void WEAPONEQUIPMENT_RWeaponOff(CCharaData& chara, CEquipData& equipNow2, int& motGfx);
    // Asks the skill data on each call and keeps no copy, so a skill learned in the meantime
    // counts at once.
    static bool IsDualWeaponLearned();
    // Keys and pad: the highlight walks the controls a touch could press (m_PadNavi); on the
    // owned-pieces list up and down step the list's cursor instead, scrolling it, so rows out of
    // sight can be reached. True when the list took the input this frame.
    bool UpdateListPad();
    // True when at least one of the six panels it checks takes input. Update moves the highlight
    // only then.
    bool IsPanelInputOn() const;
    static bool IsTopEntryOpen(int cursor);
    // Where the highlight starts on a panel just opened.
    void SetPadFirst(engine::Component* c);
    void TraceHoldings();

    static void PlaySE(int id);
    static void Trigger(engine::Animator* a, const char* name);
    static bool IsAnimEnd(engine::Animator* a);

    // What the steps need of a panel: an animator to open and close it, a group that gates its
    // input and the object that shows or hides it. The references are weak because the scene owns
    // the objects.
    struct sPanel
    {
        // May be empty; the panel then opens and closes without a wait.
        engine::WeakRef<engine::Animator> m_Animator;
        // Doubles as the record of whether the panel accepts presses: no separate flag exists, and
        // the top menu's click handlers test this group.
        engine::WeakRef<engine::CanvasGroup> m_InputGroup;
        engine::WeakRef<engine::GameObject> m_BaseObject;
    };
    // Indexed by ePANEL.
    std::array<sPanel, P_NUM> m_Panels;
    // The outer index is ePANEL and the inner one eTEXT. Vectors, because the number of slots
    // differs from panel to panel.
    std::array<std::vector<engine::WeakRef<engine::Text>>, P_NUM> m_TextArrays;
    std::array<std::vector<engine::WeakRef<engine::Image>>, P_NUM> m_ImageArrays;
    engine::WeakRef<engine::CanvasGroup> m_ImageCharaBaseInputGroup;
    std::array<engine::WeakRef<engine::CanvasGroup>, 5> m_StatusButtonInputGroupArray;
    engine::WeakRef<engine::Dropdown> m_BuyCategoryDropdown, m_ItemCategoryDropdown, m_StrongCategoryDropdown;
    std::array<engine::WeakRef<engine::GameObject>, 3> m_StatusPageObjects;
    engine::WeakRef<engine::GameObject> m_LvObject, m_DialogContent, m_CommonExtra;
    engine::WeakRef<PanuScrollList> m_BuyScrollList, m_ItemScrollList, m_StrongScrollList;
    // Among these, m_TopBackButton stands for CUR_RETURN when the top menu chooses where the
    // highlight starts.
    engine::WeakRef<engine::Button> m_ItemHaveWeaponButton, m_WeaponDialogButtonL, m_WeaponDialogButtonR,
        m_WeaponDialogButtonC, m_WeaponSlotChange, m_TopBackButton, m_ItemOkButton, m_BuyBackButton;
    engine::WeakRef<engine::ScrollRect> m_ItemScrollView, m_DialogScrollView;
    std::vector<engine::WeakRef<engine::Button>> m_TopCursorButtons, m_EquipCursorButtons;
    std::vector<engine::WeakRef<engine::GameObject>> m_WeaponDialogContentArray;
    std::vector<engine::WeakRef<CWpnConstMenu_ScrollListItem_Inventory>> m_RowTemplates;
    std::vector<std::shared_ptr<engine::Sprite>> m_CategoryIconSpriteArray, m_RankIconSpriteArray,
        m_StatusIconSpriteArray, m_WeaponImageSpriteArray;
    std::shared_ptr<engine::Material> m_WeaponImageMaterial;

    // The same value Start sets.
    int m_Step = DEMO;
    // A value of eSTEP or a plain stage number such as 500 or 2000, read according to m_Step and,
    // in MAIN, m_MenuType.
    int m_SubStep = 0;
    // Splits a sub-step into a part that runs once, at 0, and a part that waits, at 500 in the top
    // menu.
    int m_InnerStep = 0;
    // Acted on only while m_Step is MAIN; in the other steps it just keeps its last value.
    eMENUTYPE m_MenuType = TOP;
    // The top entry taken last. It must survive the closing animation, since the mode is chosen
    // from it afterwards, and it is kept while a mode runs so that the highlight can return to it.
    int m_Cursor = 0;
    // Starts false, so opening the menu and leaving it without a change asks for no save.
    bool m_bDirty = false;
    int m_CurrentClearMissionId = 0;
    int m_StatusPage = STATUS0;
    int m_EquipCategory = 0;
    std::vector<int> m_EquipCategoryTabList;
    CEquipInvntory::CEquipInvntoryList m_EquipInvntoryList;
    // A full character record held by value, apart from the one the game manager owns.
    CCharaData m_TmpCharaData;
    int m_HaveItemListCursor = 0;
    int m_PrevHaveItemListCursor = 0;
    int m_ListCursor = 0;
    int m_PrevListCursor = 0;
    int m_EquipmentSlot = 0;
    int m_NextSubStep = 0;
    int m_NextInnerStep = 0;
    bool m_bOnCategoryValueChanged = true;
    // Limits UnknownState to one warning for the life of this object.
    bool m_bUnknownLogged = false;
    std::vector<CHaveItemElement> m_DismantleItemList;
    int m_DismantleStep = 0;
    CItemInvntory::CItemInvntoryList m_ItemInvntoryList;
    int m_PrevListCursorSale = 0;
    CItemInvntory::CItemInvntoryList m_ItemInvntoryList2;
    int m_ItemCategory = 1;
    bool m_bOnStrongCategoryValueChanged = true;
    int m_AddExp = 0, m_AddOldExp = 0, m_AddNowExp = 0;
    float m_AddExpTime = 16.0f;
    bool m_bLvUp = false, m_bLvMax = false;
    std::array<int, 5> m_AddParamList{};
    int m_AddParamCnt = 0;
    int m_MatDismatleResult_Num = 0;
    int m_MatDismatleResult_Money = 0;
    // the build
    std::vector<int> m_List;
    int m_BuildEquipId = 0;
    // One list per material page, indexed from 0 to MATERIAL_MAX - 1.
    std::array<std::vector<CHaveItemElement>, MATERIAL_MAX> m_HaveItemElementList;
    int m_MatSelectPage = 0;
    int m_MatSelectPageMax = 0;
    bool m_bMatSelectCompReq = false;
    // The starting -1 lies outside the pages 0 to 4, so it names none of them. Check it before
    // using it as an index.
    int m_MatSelectCompReqPage = -1;
    // Runs parallel to the page lists: the same index belongs to the same material.
    std::array<CPoint3F, MATERIAL_MAX> m_CompGaugeAnim;
    CPoint3F m_AddMoneyAnim, m_TotalMoneyAnim;
    std::vector<CHaveItemElement> m_SelectItemElementList;
    int m_DialogListCursor = 0;
    CEquipData m_BuildEquip;
    int m_YesNoCursor = 0;
    float m_Counter = 0.0f;
    engine::WeakRef<engine::GameObject> m_WeaponDialogRowTemplate;
    // Given its starting object by SetPadFirst when a panel opens. Update advances it only in
    // MAIN, with a panel's input on and when UpdateListPad has not taken the input for itself.
    CPadNavigator m_PadNavi;
};
