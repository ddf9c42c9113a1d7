#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"
#include "hud/PanuScrollList.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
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
class ScrollRect;
class Text;
struct Sprite;
} // namespace engine

// A row of the journal list: one button with the entry's title.
class CGIndJournalMenu_ScrollListItem_Journal
    : public engine::Cloneable<CGIndJournalMenu_ScrollListItem_Journal, PanuScrollListItem>
{
public:
    struct Data : PanuScrollListArg
    {
        int idx = 0;
        std::function<void(int)> onClick;
        std::string text;
        bool bSelected = false; // the keys' cursor is on this row
    };

    CGIndJournalMenu_ScrollListItem_Journal() = default;
    // A pooled copy finds its own parts.
    CGIndJournalMenu_ScrollListItem_Journal(const CGIndJournalMenu_ScrollListItem_Journal& other)
        : engine::Cloneable<CGIndJournalMenu_ScrollListItem_Journal, PanuScrollListItem>(other)
    {}

    void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) override;
    void OnClick();
    const Data* GetData() const { return m_Data.get(); }

    void Awake() override { FindParts(); }

    engine::WeakRef<engine::Button> m_Button;
    engine::WeakRef<engine::Text> m_Text;

private:
    void FindParts();

    std::shared_ptr<Data> m_Data;
    int m_ClickId = 0;
    bool m_bFound = false;
};

// The journal window over the hub menus; its scene "journal" stays loaded once start-up asked for
// it. It lists the unlocked journal and help entries and the enemies seen, opens their pages, pops
// a notice entry by itself when it unlocks at a hub menu, and opens an enemy's page from a
// material. Unlocked row r sets game flag 900 + r, saved with the game.
class CGIndJournalMenu : public lib::Singleton<CGIndJournalMenu>
{
public:
    static constexpr int JOURNALLIST_ENEMY_START_ID = 1000;
    static constexpr int NOIMAGE_ID = 99;

    enum eMENUTYPE : int
    {
        DETAIL = 0,
        MENU = 1,
    };
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum eJOURNALCATEGORY : int
    {
        ALL = 0,
        JOURNAL = 1,
        ENEMY = 2,
        HELP = 3,
        CATEGORY_NUM = 4,
    };
    enum eCOMMONTEXT : int
    {
        COMMON_TITLE = 0,
        COMMON_TEXT_NUM,
    };
    enum eTEXT : int
    {
        DETAIL_LIST_TITLE_0 = 0,
        DETAIL_LIST_TITLE_1,
        DETAIL_LIST_TITLE_2,
        DETAIL_LIST_TITLE_3,
        DETAIL_LIST_INFO_0,
        DETAIL_BUTTON_OK_TEXT,
        DETAIL_BUTTON_CLOSE_TEXT,
        DETAIL_TEXT,
        DETAIL_NODATA,
        BUTTON_INFO,
        TEXT_NUM,
    };
    enum eIMAGE : int
    {
        DETAIL_IMAGE = 0,
        IMAGE_NUM,
    };

    struct sJournalIdx
    {
        int m_Sort = 0;
        int m_Idx = 0;
    };

    // Requests the scene "journal" unless an object "journal" exists.
    static void Load();
    // The hub menus skip their frame while this is true: the window is open, or a notice due at
    // this menu has just opened it.
    static bool CheckJournal();
    // The journal buttons of the hub menus: the list page.
    static void OpenJournl();
    // The weapon menu's material: the page of the enemy that drops it. False (with a dialog when
    // the page cannot be shown) when no page opened.
    static bool OpenEnemyJournalFromItemId(int itemId);
    static void Term();
    static bool IsSetup();

    bool IsCheckJournal() const { return m_bEnable; }

    // Handlers of the scene's controls.
    void OnCategoryValueChanged(int value);
    void OnClick_OkButton();
    void OnClick_BackButton();
    void OnClick_List(int n);

    // The unlock pass of the current hub menu; true when it unlocked a notice (now m_journalIdx).
    bool ReqJournal();
    bool ReqEnemyJournalFromItemId(int itemId);
    void MakeJournalList();

    static std::string GetWeakString(int charaIdx);
    static std::string GetResistString(int charaIdx);
    // The page text of an enemy (character row).
    static std::string GetEnemyDetailText(int charaIdx);
    static std::string ImageName(int imageId);

    int GetMenuType() const { return m_MenuType; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    int GetCategory() const { return m_Category; }
    int GetJournalIdx() const { return m_journalIdx; }
    int GetListCursor() const { return m_ListCursor; }
    bool IsSingle() const { return m_bCheckJournal; }
    const std::vector<sJournalIdx>& GetJournalList() const { return m_JournalList; }
    engine::Text* GetText(int id) const;
    engine::Image* GetImage() const { return m_Image.Get(); }
    engine::GameObject* GetNoData() const;
    PanuScrollList* GetScrollList() const { return m_ScrollList.Get(); }

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Setup();
    void SetupLocalize();
    void OpenSingle();
    void MENU_UpdateJournalList();
    void DETAIL_UpdateList();
    void UpdateMenu();
    void UpdateDetail();
    bool UpdateListPad();
    engine::GameObject* RowButton(int idx) const;
    void PadFirstOnCursorRow();
    void MoveCursor(int to);
    void SetBases(bool bActive);
    void Trigger(engine::Animator* anim, const char* name);
    bool IsEnd() const;
    void SetListInput(bool bOn);
    std::shared_ptr<engine::Sprite> GetImageTexture(int imageId) const;
    std::shared_ptr<engine::Sprite> GetEnemyTexture(const std::string& resCode) const;

    eMENUTYPE m_MenuType = MENU;
    int m_SubStep = INIT;
    int m_InnerStep = 0;
    int m_Category = ALL;
    bool m_bSetup = false;
    bool m_bEnable = false;
    bool m_bCheckJournal = false;
    int m_journalIdx = 0;
    std::vector<sJournalIdx> m_JournalList;
    int m_ListCursor = 0;
    int m_PrevListCursor = 0;
    bool m_bOnCategoryValueChanged = true;

    std::vector<std::string> m_ImageSpriteNames;
    std::vector<std::string> m_EnemySpriteNames;
    std::string m_RowTemplatePath;
    std::vector<std::shared_ptr<engine::Sprite>> m_ImageSpriteList;
    std::vector<std::shared_ptr<engine::Sprite>> m_EnemySpriteList;

    engine::WeakRef<engine::Animator> m_CommonAnimator, m_DetailAnimator;
    engine::WeakRef<engine::GameObject> m_CommonBase, m_DetailBase;
    engine::WeakRef<engine::CanvasGroup> m_ListGroup;
    engine::WeakRef<engine::ScrollRect> m_ScrollView;
    engine::WeakRef<PanuScrollList> m_ScrollList;
    engine::WeakRef<engine::Dropdown> m_Dropdown;
    CPadNavigator m_PadNavi;
    std::vector<engine::WeakRef<engine::Text>> m_CommonTexts, m_DetailTexts;
    engine::WeakRef<engine::Image> m_Image;
};
