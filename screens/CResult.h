#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class Component;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct Sprite;
} // namespace engine

// The result screen of a cleared mission (scene "result", root object "result"). It books the
// result into the saved game, shows the mission's bonus list row by row with the total and the
// rank, awards the clear-bonus items, autosaves and returns to the base menu. The booking and the
// ranking entry are static: event scripts book a result without the screen.
class CResult : public lib::Singleton<CResult>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        RESULT_IN = 100,
        MAIN = 200,
        EXTRA = 300,
        GETBONUSITEM = 400,
        RESULT_OUT = 500, // never entered
        EXIT = 600,
    };
    enum eTEXT : int
    {
        TITLE = 0,
        MISSION_LABLE,
        BONUS_LABLE,
        TOTALSCORE_LABLE,
        RANK_LABLE,
        MISSION_TITLE,
        TOTALSCORE_TEXT,
        BUTTON_OK,
        BUTTON_INFO,
        TEXT_NUM,
    };
    enum eSKILLCOMPTEXT : int
    {
        SKILL_COMP_TEXT_01 = 0,
        SKILL_COMP_TEXT_02,
        SKILL_COMP_TEXT_NUM,
    };
    enum eIMAGE : int
    {
        RANK_R = 0,
        RANK_G,
        RANK_B,
        IMAGE_NUM,
    };
    // Ticks between two bonus rows, and the wait before the first and after the last.
    static constexpr float ROW_INTERVAL = 10.0f;
    static constexpr float ROW_FIRST = 3.0f;
    static constexpr float RANK_WAIT = 5.0f;
    static constexpr float FADE_TIME = 60.0f;
    // The counter-attack timer a booking that runs it out leaves: just under a minute.
    static constexpr float COUNTERATTACK_LAST = 3540.0f;
    static constexpr float HOUR_TICKS = 216000.0f;

    class CBonusItem
    {
    public:
        enum eTYPE : int
        {
            NORMAL = 0,
            RANKA = 1,
            RANKS = 2,
        };
        eTYPE m_Type = NORMAL;
        int m_ItemId = 0;
    };

    // Books the cleared mission (the scene manager's mission id) into the game data; always false.
    static bool SetResult();
    // The stored score of this difficulty beats the ranking's cached best.
    static bool CheckOnlineScoreEntry();
    static void SetOnlineRanking();
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // The OK button.
    void OnClick_Button();

    // The scene's settings: the rank sprites (S to F), the OK button and the two decorations by
    // path under the root, and the bonus row template (an inactive child of the root).
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetBonusListAnimNum() const { return m_BounsListAnimNum; }
    const std::vector<CBonusItem>& GetBonusItemList() const { return m_BonusItemList; }
    int GetBonusItemIdx() const { return m_BonusItemIdx; }
    engine::Text* GetText(int id) const;
    engine::Text* GetSkillCompText(int id) const;
    engine::Image* GetImage(int id) const;
    engine::Button* GetOkButton() const { return m_OkButton.Get(); }
    engine::GameObject* GetSkillCompObject() const { return m_SkillCompObject.Get(); }
    engine::GameObject* GetEffectObject() const { return m_EffectObject.Get(); }
    // The bonus rows made so far, in list order.
    const std::vector<engine::WeakRef<engine::GameObject>>& GetBonusRows() const { return m_BonusRows; }
    bool IsInputOpen() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetStep(int step);
    void SetStep_MAIN();
    void UpdateInit();
    void UpdateResultIn();
    void UpdateExtra();
    void UpdateGetBonusItem();
    void UpdateExit();
    void CalcBonusItem();
    void AddBonusList(int idx);
    void FixBonusList();
    void UpdateAddBounsList();
    void UpdateTotalScore();
    void SetInput(bool on);
    void SetTextOf(int id, const std::string& text);
    void ShowRowsInView();
    void Trigger(engine::Animator* animator, const char* name);

    int m_Step = INIT;
    int m_SubStep = 0;
    int m_BonusItemIdx = 0;
    int m_BounsListAnimNum = 0;
    float m_BounsListAnimTimer = 0.0f;
    bool m_bOkButton = false;
    std::vector<CBonusItem> m_BonusItemList;
    // The row that waits for its highlight effect.
    engine::WeakRef<engine::GameObject> m_EffectReq;

    // Scene settings.
    std::vector<std::string> m_RankSpriteNames;
    std::string m_OkButtonPath;
    std::string m_GraSmPath;
    std::string m_GraPath;
    std::string m_RowTemplatePath;
    float m_RowHeight = 40.0f;

    std::vector<std::shared_ptr<engine::Sprite>> m_RankSpriteArray;
    engine::WeakRef<engine::CanvasGroup> m_CanvasGroup;
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::Animator> m_SkillCompAnimator;
    engine::WeakRef<engine::GameObject> m_SkillCompObject;
    engine::WeakRef<engine::ScrollRect> m_ScrollView;
    engine::WeakRef<engine::RectTransform> m_Content;
    engine::WeakRef<engine::GameObject> m_EffectObject;
    engine::WeakRef<engine::Button> m_OkButton;
    engine::WeakRef<engine::GameObject> m_Gra_00_Sm;
    engine::WeakRef<engine::GameObject> m_Gra_00;
    engine::WeakRef<engine::GameObject> m_RowTemplate;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Text>> m_SkillCompTextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_BonusRows;
    CPadNavigator m_PadNavi;
};
