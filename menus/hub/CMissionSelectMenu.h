/*
 * Declares the hub's mission select screen: a pooled list row, a map marker and the menu that owns
 * the map page and the detail page. The menu's progress is kept in three step numbers and a page
 * type, which the getters expose. Row data reaches a row through OnUpdateItem, and a click can go
 * back out through the callback carried in that data. Texts and images sit in flat arrays, one set
 * per page, and the enums and small getters turn a line or skill number into a slot. Scene objects
 * are held weakly and can become null.
 */
#pragma once

#include "core/Singleton.h"
#include "core/data/CZonePointParam.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"
#include "hud/PanuScrollList.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
struct Sprite;
} // namespace engine

// A row of the mission list: name, new label, main-mission icon and rank icon.
class CMissionSelectMenu_ScrollListItem_Mission
    : public engine::Cloneable<CMissionSelectMenu_ScrollListItem_Mission, PanuScrollListItem>
{
public:
    // Rows get this through OnUpdateItem as a pointer to the base PanuScrollListArg, so the row
    // has to cast it back to Data before it can read these fields.
    struct Data : PanuScrollListArg
    {
        int idx = 0;
        glm::vec4 color{1.0f};
        std::shared_ptr<engine::Sprite> rankSprite;
        // Empty until assigned; calling an empty std::function throws std::bad_function_call, so
        // test it before a call.
        std::function<void(int)> onClick;
        bool isAlreadyClear = false;
        bool isMainMission = false;
        bool isNew = false;
        std::string name;
        std::string newText;
    };

    CMissionSelectMenu_ScrollListItem_Mission() = default;
    // A pooled copy finds its own parts and shows no row until it is bound.
    CMissionSelectMenu_ScrollListItem_Mission(const CMissionSelectMenu_ScrollListItem_Mission& other)
        : engine::Cloneable<CMissionSelectMenu_ScrollListItem_Mission, PanuScrollListItem>(other)
    {}

    void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) override;
    void OnClick();
    // Borrowed pointer, null while the row holds no data. It lasts only as long as some shared
    // owner keeps that Data alive, so don't store it across a rebind.
    const Data* GetData() const { return m_Data.get(); }

    void Awake() override { FindParts(); }

    // The copy constructor above hands only the base part on, so in a copied row these references
    // start empty instead of pointing at the parts of the row it was copied from.
    engine::WeakRef<engine::Button> m_Button;
    engine::WeakRef<engine::Text> m_Text;
    engine::WeakRef<engine::Text> m_NewText;
    engine::WeakRef<engine::GameObject> m_MainIcon;
    engine::WeakRef<engine::Image> m_Rank;

private:
    void FindParts();

    std::shared_ptr<Data> m_Data;
    int m_ClickId = 0;
    // Back to false in a copy, in step with the empty part references. If it were copied as true,
    // a copy would claim parts it has not looked up.
    bool m_bFound = false;
};

// A zone marker of the world map: waits a random while, then shows and opens.
class CMissionSelectZone : public engine::Cloneable<CMissionSelectZone>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        WAIT = 0,
        INIT = 1,
        MAIN = 2,
    };

    void PlayOpenAnim();
    eSTEP GetStep() const { return m_Step; }
    float GetWait() const { return m_Wait; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static float DrawWait();

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    // This class declares no copy constructor, unlike the mission row, so copying a marker copies
    // its step, wait and references as they are at that moment.
    eSTEP m_Step = NONE;
    float m_Wait = 0.0f;
};

// The mission select: the world map of the eight battle lines (mode TOP) and the list, detail and
// start of one line's missions (mode MISSIONSELECT). Its scene "missionselectmenu" has a root
// object of the same name.
class CMissionSelectMenu : public lib::Singleton<CMissionSelectMenu>
{
public:
    // One set of values serves all three step levels of the menu, which are plain ints that start
    // at INIT. YESNODIALOG and CHECKPOINT have handlers of their own among the SELECT sub-steps.
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        YESNODIALOG = 1000,
        CHECKPOINT = 2000,
    };
    enum eMENUTYPE : int
    {
        TOP = 0,
        MISSIONSELECT = 1,
    };
    enum eBTLINENO : int
    {
        // Means no line and must not be used as an index: the getters cast to size_t, which turns
        // -1 into a huge number far outside the eight-entry arrays.
        BTLINE_NONE = -1,
        NY = 0,
        WI = 1,
        DUNGEON = 2,
        DETH = 3,
        CA = 4,
        AK = 5,
        NEST = 6,
        ARIZ = 7,
        BTLINE_NUM = 8,
    };
    enum eZONE : int
    {
        S = 0,
        M = 1,
        L = 2,
        XS = 3,
        XL = 4,
        ZONE_NUM = 5,
    };
    // Map panel texts; BUTTON_INFO and HELP are shared with the detail panel's numbering.
    enum eTEXT : int
    {
        TITLE = 0,
        MISSION_TITLE_01 = 1,
        MISSION_TITLE_TEXT = 2,
        MISSION_TITLE_02 = 3,
        LATE_NO = 4,
        TOP_BUTTON_BACK = 5,
        TOP_BUTTON_JOURNAL = 6,
        // Numbering starts again at 0 here for the detail panel, so one value has two meanings and
        // depends on the array it is used with: 1 is MISSION_TITLE_01 in the map texts and
        // MISSION_LIST_TITLE in the detail texts.
        LOCATION_TITLE_00 = 0,
        MISSION_LIST_TITLE = 1,
        DETAIL_TITLE = 2,
        LOCATION_TEXT_00 = 3,
        DETAIL_TITLE_00 = 4,
        DETAIL_TITLE_01 = 5,
        DETAIL_TITLE_TEXT_00 = 6,
        TARGET_TEXT_00 = 7,
        DETAIL_TITLE_02 = 8,
        DETAIL_TITLE_03 = 9,
        DIFFICULTY_TEXT_00 = 10,
        CONTINUE_TEXT_00 = 11,
        DETAIL_TITLE_04 = 12,
        // Two texts per bonus: SkillBonusText00 and SkillBonusText01 give 13 and 14 for bonus 0,
        // then 15 and 16 for bonus 1. Bonus 2 would land on 17, which is DETAIL_TITLE_05.
        SKILLBONUS_TEXT_00 = 13,
        DETAIL_TITLE_05 = 17,
        BONUS_TEXT_00 = 18,
        DETAIL_TITLE_06 = 21,
        SUMMARY_TEXT_00 = 22,
        DETAIL_TITLE_07 = 23,
        DETAIL_TITLE_08 = 24,
        SCORE_TEXT_00 = 25,
        DETAIL_BUTTON_BACK = 26,
        DETAIL_BUTTON_OK = 27,
        BUTTON_INFO = 28,
        HELP = 29,
        TEXT_NUM = 30,
    };
    enum eIMAGE : int
    {
        MAP_ICON_00 = 0,
        MAP_ICON_IMAGE_00 = 8,
        // Seven lines for eight icons, slots 16 to 22. GetMapLineImage takes n from 1 to 7: n = 1
        // gives 16 and n = 7 gives 22, while n = 0 would give 15, the last of the icon images.
        MAP_LINE_01 = 16,
        SELECT_IMAGE_NUM = 23,
        RANK_IMAGE = 0,
        SKILL_BONUS_LINE = 1,
        // Four images per skill: skill 0 has slots 2 to 5 and skill 1 has 6 to 9, which fills the
        // panel's ten slots. GetSkillCheckImage works this out, so idx must stay within 0 to 3 or
        // it reads another skill's image.
        SKILL_CHECK_00 = 2,
        DETAIL_IMAGE_NUM = 10,
    };
    static constexpr int LIST_ELEM_COUNT_MAX = 11;
    // Second index of m_CompRateArray, whose rows hold exactly these three ints.
    static constexpr int COMPRATE_COUNT = 0, COMPRATE_CLEAR = 1, COMPRATE_PERCENT = 2;
    static constexpr glm::vec4 SKILLCOMP_COLOR{1.0f, 1.0f, 0.43f, 1.0f};

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // Map handlers, bound by the set-up.
    void OnClick_MapIconButton(int n);
    void OnClick_BackButton();
    void OnClick_JournalButton();
    // List handlers, bound to the detail panel's buttons, rows and drop-down.
    void OnClick_MissionMenu(int n);
    void OnModeValueChanged(int value);
    void OnClick_DetailOKButton();
    void OnClick_DetailBackButton();

    // On the panel of the current mode.
    void SetHelp(const std::string& text);
    void ClearInfo();
    void SetInfoButton(int stringId);
    int GetCurrentBattleLineStringNo() const;

    // State, for the trace and tests.
    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    eMENUTYPE GetMenuType() const { return m_MenuType; }
    int GetCursor() const { return m_Cursor; }
    int GetListCursor() const { return m_ListCursor; }
    // No range check in this getter or in IsWorldMapNew and GetCompRate: n must be 0 to 7, and
    // what one of the COMPRATE values.
    bool IsEnableBtLine(int n) const { return m_bEnableBtLineArray[static_cast<size_t>(n)]; }
    bool IsWorldMapNew(int n) const { return m_bWorldMapNewArray[static_cast<size_t>(n)]; }
    int GetCompRate(int n, int what) const { return m_CompRateArray[static_cast<size_t>(n)][static_cast<size_t>(what)]; }
    const std::vector<int>& GetMissionIdxList() const { return m_MissionIdxList; }
    const std::vector<bool>& GetMissionSkillCompList() const { return m_MissionSkillCompList; }
    engine::Text* GetSelectText(int slot) const;
    engine::Text* GetDetailText(int slot) const;
    engine::Image* GetSelectImage(int slot) const;
    engine::Image* GetDetailImage(int slot) const;
    engine::GameObject* GetNewIcon(int n) const;
    engine::Button* GetMapIcon(int n) const;
    engine::Image* GetMapIconImage(int n) const { return GetSelectImage(n + MAP_ICON_IMAGE_00); }
    engine::Image* GetMapLineImage(int n) const { return GetSelectImage(n + MAP_LINE_01 - 1); }
    engine::Text* SkillBonusText00(int cnt) const { return GetDetailText(cnt * 2 + SKILLBONUS_TEXT_00); }
    engine::Text* SkillBonusText01(int cnt) const { return GetDetailText(cnt * 2 + SKILLBONUS_TEXT_00 + 1); }
    engine::Image* GetSkillCheckImage(int no, int idx) const { return GetDetailImage(no * 4 + idx + SKILL_CHECK_00); }
    PanuScrollList* GetDetailScrollList() const { return m_DetailScrollList.Get(); }
    engine::Dropdown* GetModeDropdown() const { return m_ModeDropdown.Get(); }
    engine::ScrollRect* GetMapScrollView() const { return m_MapScrollView.Get(); }
    engine::GameObject* GetCursorObject() const { return m_CursorObject.Get(); }
    engine::GameObject* GetDetailPanel() const { return m_DetailObject.Get(); }
    const std::vector<std::shared_ptr<engine::Sprite>>& GetRankIconSprites() const { return m_RankIconSpriteArray; }
    const std::vector<std::shared_ptr<engine::Sprite>>& GetRankSprites() const { return m_RankSpriteArray; }
    const std::vector<std::shared_ptr<engine::Sprite>>& GetSkillCheckSprites() const { return m_SkillCheckSpriteArray; }
    bool IsSelectInputOpen() const;
    bool IsDetailInputOpen() const;

    // Assets of the scene file (the editor's settings): sprite names and template paths.
    std::vector<std::string> m_RankIconSpriteNames, m_RankSpriteNames, m_SkillCheckSpriteNames;
    std::string m_RowTemplatePath;
    std::vector<std::string> m_ZoneTemplatePaths;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetStep(int step);
    void SetMenuType(eMENUTYPE type, int step);
    void SetSubStep(int step, int innerStep);

    void InitMotGfx();
    void InitZone();
    void CreateZone(const std::string& nodeName, const glm::vec3& offset, int no);
    void SetWorldMapNewMark(bool enable);
    void TOP_InitInfo();
    void TOP_Update();
    void TOP_UpdateCursor(bool bInit);
    bool CheckTutorial();

    void SELECT_Update();
    void SELECT_Init();
    void SELECT_UpdateMissionList(bool bCreate);
    void SELECT_UpdateMissionDetail(bool bCreate);
    void SELECT_SubStep_MAIN();
    void SELECT_SubStep_EXIT();
    void SELECT_SubStep_YESNODIALOG();
    void SELECT_SubStep_CHECKPOINT();

    engine::Transform* FindUnderSelect(const std::string& path) const;
    static void SetGate(engine::CanvasGroup* group, bool open);
    static bool IsGateOpen(const engine::CanvasGroup* group);
    static void PlaySE(int id);

    engine::WeakRef<engine::CanvasGroup> m_InputGroup;
    engine::WeakRef<engine::CanvasGroup> m_SelectInputGroup;
    engine::WeakRef<engine::CanvasGroup> m_DetailInputGroup;
    engine::WeakRef<engine::Animator> m_SelectAnimator;
    engine::WeakRef<engine::Animator> m_DetailAnimator;
    engine::WeakRef<engine::Animator> m_CursorAnimator;
    engine::WeakRef<engine::GameObject> m_SelectBaseObject, m_DetailBaseObject, m_CursorBaseObject;
    engine::WeakRef<engine::GameObject> m_DetailObject, m_CursorObject;
    // Indexed by eTEXT, each with its own numbering from that enum; a map slot used on the detail
    // array picks an unrelated text.
    std::vector<engine::WeakRef<engine::Text>> m_SelectTextArray, m_DetailTextArray;
    std::vector<engine::WeakRef<engine::Image>> m_SelectImageArray, m_DetailImageArray;
    std::vector<engine::WeakRef<engine::Button>> m_MapIconButtonArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_NewIconArray;
    engine::WeakRef<engine::RectTransform> m_MenuContent;
    engine::WeakRef<PanuScrollList> m_DetailScrollList;
    engine::WeakRef<engine::Dropdown> m_ModeDropdown;
    engine::WeakRef<engine::ScrollRect> m_MapScrollView;
    engine::WeakRef<engine::ScrollRect> m_ListScrollView;
    engine::WeakRef<CMissionSelectMenu_ScrollListItem_Mission> m_RowTemplate;
    // Shared ownership keeps these sprites alive for as long as the menu holds them, unlike the
    // weak references around them, which can go null when their object is destroyed.
    std::vector<std::shared_ptr<engine::Sprite>> m_RankIconSpriteArray, m_RankSpriteArray, m_SkillCheckSpriteArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_ZoneMotGfxArray;
    engine::WeakRef<engine::Button> m_Button_MissionSelectOK, m_Button_MissionSelectCancel;
    engine::WeakRef<engine::Button> m_Button_MissionTopBack, m_Button_MissionTopJournal;
    engine::WeakRef<engine::GameObject> m_Gra, m_Gra_Sm;

    int m_Step = INIT;
    int m_SubStep = INIT;
    int m_InnerStep = INIT;
    eMENUTYPE m_MenuType = TOP;
    int m_Cursor = 0;
    int m_ListCursor = 0;
    // Value-initialised, so until they are filled each line reads as not enabled, not new and with
    // zero rates.
    std::array<bool, BTLINE_NUM> m_bEnableBtLineArray{};
    std::array<std::array<int, 3>, BTLINE_NUM> m_CompRateArray{};
    std::array<bool, BTLINE_NUM> m_bWorldMapNewArray{};
    std::vector<int> m_MissionIdxList;
    std::vector<bool> m_MissionSkillCompList;
    bool m_bStarted = false; // the mission was handed over
    CPadNavigator m_PadNavi;
};
