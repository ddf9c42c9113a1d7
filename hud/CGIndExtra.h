#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The mission objective panel: a time limit, enemies to beat, items to collect, people to rescue or
// the wave mission's item-get rate, on an eleven-cell glyph counter. Event scripts open it and wait
// for IsAchevement; the scene manager fails the mission when the time runs out.
class CGIndExtra : public lib::Singleton<CGIndExtra>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum class eTYPE : int
    {
        NONE = -1,
        TIME = 0,
        ENEMY = 1,
        ITEM = 2,
        RESCUE = 3,
        TIME_STOP = 4,
        ENDCONTENTS = 5,
    };
    enum eTEXT : int
    {
        TEXT_00 = 0,
        TEXT_01,
        ENDCONTENT_TEXT,
        ENDCONTENT_NUM,
    };
    static constexpr int CELL_NUM = 11;
    static constexpr int ELEMENT_MAX = 32;
    static constexpr int GLYPH_NUM = 13; // 0..9 . : /

    // Services of the mission layer, set by it: the time bonus of the combat evaluation, the wave
    // mission's item-get rate (add, read) and the current field's code.
    static inline std::function<void(int)> ms_SetTimeBonus;
    static inline std::function<void(int)> ms_AddEndContentItemGetRate;
    static inline std::function<int()> ms_GetEndContentItemGetRate;
    static inline std::function<std::string()> ms_FieldName;

    static void Open(eTYPE type, const std::string& str0, const std::string& str1);
    static void Close();
    static void Clear();
    static int GetTime();
    static bool IsFaild();
    static bool IsAchevement();
    static void DisableCond();
    static bool IsCondEnable();
    static bool AddEnemy(const std::string& code);
    static bool AddItem(int id, int element);
    static void AddRescue();
    static void AddEndContentGetItemRate(int rate);
    static void IncEndContentGetItemNum();
    static void UpdateEndContentParam();
    static void Result();

    int GetStep() const { return m_Step; }
    eTYPE GetType() const { return m_Type; }
    int GetParamI0() const { return m_ParamI0; }
    int GetParamI1() const { return m_ParamI1; }
    int GetParamI2() const { return m_ParamI2; }
    float GetParamF() const { return m_ParamF; }
    int GetElement(int i) const { return m_GetItemElementArray[static_cast<size_t>(i)]; }
    // The text last laid into the cells, and how many background cells show.
    const std::string& GetCounterText() const { return m_CounterText; }
    int GetBgCellNum() const { return m_BgCellNum; }
    engine::Text* GetText(int id) const;
    engine::Image* GetNumImage(int no) const;
    engine::Image* GetBgImage(int no) const { return GetNumImage(CELL_NUM + no); }
    std::shared_ptr<engine::Sprite> GetSprite(char code) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    bool SetParam(eTYPE type, const std::string& str0, const std::string& str1);
    void SetStep(int step);
    void RunUpdate();
    void UpdateParam();
    void UpdateTime();
    void SetCounter(const std::string& text);
    void SetTextOf(int id, const std::string& text);
    void ShowBgCells(int count);

    int m_Step = NONE;
    eTYPE m_Type = eTYPE::NONE;
    int m_ParamI0 = 0;
    int m_ParamI1 = 0;
    int m_ParamI2 = 0;
    float m_ParamF = 0.0f;
    bool m_bCondEnable = false;
    std::array<int, ELEMENT_MAX> m_GetItemElementArray{};
    std::string m_StringBuilder;
    std::string m_CounterText;
    int m_BgCellNum = 0;
    bool m_bMissingGlyphLogged = false;
    int m_TracedSecond = -1;

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_EndcontentBaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<std::shared_ptr<engine::Sprite>> m_Cmn05_SpriteArray;
};
