#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

// The hub between missions. Its scene "basemenu" brings one of five field scenes
// "basemenu_field_0N" with it. It plays the base demos that are due, shows the money and the
// counter-attack countdown, counts that countdown down while it waits for a touch, and when it runs
// out (or the player starts early) plays the counter-attack sequence and starts the next main
// mission itself.
class CBaseMenu : public lib::Singleton<CBaseMenu>
{
public:
    // Steps, then the sub-step values; the counter-attack sequence also uses 201, 301 and 302.
    enum eSTEP : int
    {
        LOGO = 0,
        DEMO = 1,
        MENUINIT = 2,
        MENUMAIN = 3,
        COUNTERATTACKDEMO = 4,
        COUNTERATTACKDIALOG = 5,
        MENUEXIT = 6,
        WEAPONSTOCKERRORDIALOG = 7,
        INIT = 100,
        MAIN = 200,
        EXIT = 300,
    };
    // Also the index of the button and of the help text.
    enum eMENUNO : int
    {
        MISSION = 0,
        WEAPONCONSTRUCTION = 1,
        SKILLTREEDIAGRAM = 2,
        ONLINE = 3,
        SYSTEM = 4,
        MENUNO_NUM = 5,
    };
    enum eCAMMOVETYPE : int
    {
        NONE = 0,
        LEFT = 1,
        RIGHT = 2,
    };
    enum eTEXT : int
    {
        TITLE_TEXT_0 = 0,
        TITLE_TEXT_1,
        TITLE_TEXT_2,
        TITLE_TEXT_3,
        TIME_SUB_TEXT,
        TIME_TEXT,
        EN_TEXT,
        BUTTON_JOURNAL_TEXT,
        BUTTON_INFO_TEXT,
        HELP_TEXT,
        TEXT_NUM,
    };
    enum eIMAGE : int
    {
        TIMEOBJ = 0,
        NUM0 = 1,
        IMAGE_NUM = 14,
    };
    enum eONGOINGTEXT : int
    {
        ONGOING_TIME_SUB_TEXT = 0,
        ONGOING_TIME_TEXT = 1,
    };
    enum eREBELLIOUSTEXT : int
    {
        REBE_LOCALIZE_TEXT = 0,
        REBE_ELE_TEXT = 1,
    };
    enum eSTORYTEXT : int
    {
        STORY_TEXT = 0,
    };

    // The countdown's red threshold and the mission item's early-start offer, in ticks.
    static constexpr int TIMECHECK = 3540;
    static constexpr float EARLYSTART = 3600.0f;

    // Unloads the hub's scenes when BASEMENU ends; the field number is kept.
    static void Term();

    // Number n of the loaded field scene "basemenu_field_0n"; -1 until the hub first opens.
    static inline int ms_BaseMenuFieldNo = -1;

    // The editor-set fields: buttons by object name in eMENUNO order, the journal button, the
    // backdrop image and its sprite, the countdown's digit sprites ("0".."9", then the point and
    // the colon last).
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
    std::vector<std::string> m_ButtonNames;
    std::string m_JournalButtonName;
    std::string m_GraImageName;
    std::string m_TexCmnSpriteName;
    std::vector<std::string> m_Cmn05_SpriteNames;

    // Bound to the scene's buttons.
    void OnClick_Mission();
    void OnClick_WeaponConstruction();
    void OnClick_SkillCustom();
    void OnClick_System();
    void OnClick_Journal();
    void OnClick_JournalButton();

    engine::Text* TitleText0() const { return GetText(TITLE_TEXT_0); }
    engine::Text* TimeSubText() const { return GetText(TIME_SUB_TEXT); }
    engine::Text* TimeText() const { return GetText(TIME_TEXT); }
    engine::Text* EnText() const { return GetText(EN_TEXT); }
    engine::Text* HelpText() const { return GetText(HELP_TEXT); }
    engine::Text* ButtonInfoText() const { return GetText(BUTTON_INFO_TEXT); }
    engine::Text* StoryText() const;
    engine::Image* TimeObjImage() const;
    // Digit image no of the countdown (slot no + 1), null past the array.
    engine::Image* GetNumImage(int no) const;
    engine::Text* GetText(int id) const;

    eSTEP GetStep() const { return m_Step; }
    eSTEP GetSubStep() const { return m_SubStep; }
    int GetCursorX() const { return m_CursorX; }
    int GetCursorY() const { return m_CursorY; }
    eMENUNO GetPrevButton() const { return m_PrevButton; }
    bool IsTimeCheck() const { return m_bTimeCheck; }
    bool IsInputOpen() const;
    const std::string& GetTimeCounterString() const { return m_TimeCounterStringBuilder; }
    engine::GameObject* GetField() const { return m_Field.Get(); }
    engine::GameObject* GetOngoingBaseObject() const { return m_OngoingBaseObject.Get(); }
    engine::GameObject* GetTimeBaseObject() const { return m_TimeBaseObject.Get(); }
    engine::GameObject* GetStoryBaseObject() const { return m_StoryBaseObject.Get(); }

    static int GetMenuNo2ThumNo(int menuNo);
    // The countdown text of t ticks, "hhh:mm:ss.ttt".
    static void FormatTimeCounter(int t, std::string& out);
    // The field scene number and the tint of a number of counter-attacks fought.
    static int FieldNoOfCount(int counterAttackCount);
    static glm::vec4 TintOfCount(int counterAttackCount);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetStep(eSTEP step);
    void SetSubStep(eSTEP subStep) { m_SubStep = subStep; }
    void SetSubStep(int subStep) { m_SubStep = static_cast<eSTEP>(subStep); }
    void InitMotGfx();
    void Init() { InitMotGfx(); }
    void SetInfoButton(int id);
    eMENUNO GetCursor2MenuNo() const;
    void GetMenuNo2Cursor(eMENUNO menuNo, int& x, int& y) const;
    void UpdateCursor();
    void OnClick_Common(eMENUNO menuNo);
    bool CheckTutorial();
    void UpdateCamera();
    void SetPostEffect();
    void UpdateTimeCounter();
    void SetupNumImage();
    std::shared_ptr<engine::Sprite> GetSprite(char c) const;
    void SetInput(bool open);
    void ShowObject(const engine::WeakRef<engine::GameObject>& go, bool show);

    void Step_LOGO();
    void Step_DEMO();
    void Step_MENUINIT();
    void Step_MENUMAIN();
    void Step_COUNTERATTACKDEMO();
    void Step_COUNTERATTACKDIALOG();
    bool Step_MENUEXIT();
    void Step_WEAPONSTOCKERRORDIALOG();

    engine::WeakRef<engine::CanvasGroup> m_InputGroup;
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::Animator> m_OngoingAnimator;
    engine::WeakRef<engine::Animator> m_RebelliousAnimator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_OngoingBaseObject;
    engine::WeakRef<engine::GameObject> m_RebelliousBaseObject;
    engine::WeakRef<engine::GameObject> m_StoryBaseObject;
    engine::WeakRef<engine::GameObject> m_TimeBaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<engine::WeakRef<engine::Text>> m_OngoinTextArray;
    std::vector<engine::WeakRef<engine::Text>> m_RebelliousTextArray;
    std::vector<engine::WeakRef<engine::Text>> m_StoryTextArray;
    eMENUNO m_PrevButton = MISSION;
    std::string m_TimeCounterStringBuilder;
    engine::WeakRef<engine::Button> m_Button_Journal;
    engine::WeakRef<engine::Image> m_GraImage_BaseMain;
    std::shared_ptr<engine::Sprite> m_TexCmnSprite;
    eSTEP m_Step = LOGO;
    eSTEP m_SubStep = INIT;
    int m_CursorX = 0;
    int m_CursorY = 0;
    eMENUNO m_SelectMenuNo = MISSION;
    engine::WeakRef<engine::GameObject> m_Field;
    bool m_bFieldTaken = false;
    eCAMMOVETYPE m_CamMoveType = NONE;
    float m_CamMoveChangeDelay = 0.0f;
    float m_Counter = 0.0f;
    bool m_bTimeCheck = false;
    std::vector<std::shared_ptr<engine::Sprite>> m_Cmn05_SpriteArray;
    std::vector<engine::WeakRef<engine::Button>> m_Buttons;
    bool m_IsInited = false;
    // The exit's status request is made once: the hub lives one more frame after the game
    // manager takes it, and a second request would restart the next screen.
    bool m_bStatusRequested = false;
    CPadNavigator m_PadNavi;
};
