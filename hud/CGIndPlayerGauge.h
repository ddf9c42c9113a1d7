#pragma once

#include "core/Singleton.h"
#include "core/data/CEquipData.h"
#include "engine/scene/WeakRef.h"
#include "hud/CGIndCommandLine.h"
#include "stage/CShake.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The mission HUD panel of the pad-controlled character: level, HP, EXP, exceed gauge, boost
// chips, two status icons and the continues, with the combat log beneath. It flashes on damage,
// blinks a warning at 30 percent life and shakes on heavy impacts.
class CGIndPlayerGauge : public lib::Singleton<CGIndPlayerGauge>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum eLAYERINDEX : int
    {
        BASE = 0,
        WARNING = 1,
        DAMAGE = 2,
        ST = 3,
    };
    enum eTEXT : int
    {
        LEVEL = 0,
        LEVELFONT,
        HP,
        EXCEEDNUM,
        COUNTINUENU,
        BOOST,
        LOG0,
        TEXT_NUM = LOG0 + 7,
    };
    enum eIMAGE : int
    {
        IMG_HP = 0,
        IMG_EXCEED,
        IMG_EXP,
        IMG_DAMAGE,
        IMG_WARNING,
        STBG0,
        ST0 = STBG0 + 2,
        STADD0 = ST0 + 2,
        BOOSTCHIP0 = STADD0 + 2,
        BOOSTBG0 = BOOSTCHIP0 + 10,
        IMAGE_NUM = BOOSTBG0 + 10,
    };
    static constexpr int LOG_NUM = 7;
    static constexpr int BOOST_CHIP_NUM = 10;
    static constexpr int ADDEFF_ICON_NUM = 16; // BURN .. LIFERECOVER

    // What the gauge reads of the pad-controlled character; the character layer fills it.
    struct sGaugeChara
    {
        int m_Lv = 1;
        int m_Exp = 0;
        int m_NextExp = 0;
        int m_Life = 0;
        float m_LifePercent = 0.0f;    // GetLifePercent(1)
        float m_LifePercent100 = 0.0f; // GetLifePercent(100)
        float m_SpPercent = 0.0f;      // GetSpPercent
        int m_BoostNum = 0;
        int m_SkillBoostMax = 0;
        std::array<CEquipData::eADDEFF, 2> m_AddEffect{};
    };
    // False without a controlled character. Set by the character layer.
    static inline std::function<bool(sGaugeChara&)> ms_ReadControlChara;
    // The continues left in the mission (100: unlimited). Set by the mission layer.
    static inline std::function<int()> ms_RespawnNum;

    static void Open();
    static void Close();
    static void Clear();
    static void SetShake();
    static void PlayDamageAnim();
    // Refreshes both status slots from the controlled character's effects.
    static void SetAddEftIcon();

    void SetAddEftIcon(CEquipData::eADDEFF addEft, int no);
    void SetEnabledGauge(bool flag);

    CGIndCommandLine& GetCommandLine() { return m_CommandLine; }
    engine::Text* Log(int no) const { return GetText(LOG0 + no); }
    engine::Text* GetText(int id) const;
    engine::Image* GetImage(int id) const;
    int GetStep() const { return m_Step; }
    bool IsPlayDamageAnim() const { return m_bPlayDamageAnim; }
    bool IsWarningAnim() const { return m_bWarningAnim; }
    int GetOldBoostNum() const { return m_OldBoostNum; }
    const CShake& GetShake() const { return m_Shake; }
    CEquipData::eADDEFF GetSlotEffect(int no) const { return m_SlotEffect[static_cast<size_t>(no & 1)]; }
    const std::vector<std::shared_ptr<engine::Sprite>>& GetAddEffSpriteArray() const { return m_AddEffSpriteArray; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetStep(int step);
    void RunUpdate();
    void UpdateIndicator(const sGaugeChara& chara);
    void UpdateNumbers(const sGaugeChara& chara);
    void SetImageActive(int id, bool active);

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_ShakeBaseObject;
    engine::WeakRef<engine::GameObject> m_BoostObjBase;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<std::shared_ptr<engine::Sprite>> m_AddEffSpriteArray;
    std::array<CEquipData::eADDEFF, 2> m_SlotEffect{};

    int m_Step = NONE;
    CGIndCommandLine m_CommandLine{LOG_NUM, 0};
    glm::vec3 m_BasePos{0.0f};
    bool m_bBasePosTaken = false;
    CShake m_Shake;
    bool m_bPlayDamageAnim = false;
    bool m_bPlayDamageAnimNext = false;
    bool m_bWarningAnim = false;
    // A count of -1 is a real value ("00"), so the continue cache has its own rebuild mark.
    static constexpr int FORCE_CONTINUE = -0x7fffffff;
    int m_OldLv = -1, m_OldExp = -1, m_OldHp = -1, m_OldSp = -1, m_OldContinue = FORCE_CONTINUE, m_OldBoostNum = -1;
};
