#pragma once

#include "core/data/CEquipData.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class CChara;
namespace engine
{
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

// What both enemy gauges read of their enemy each frame, filled by the character layer.
struct sEnemyGaugeChara
{
    bool m_bDraw = true;         // its first puppet is drawn
    glm::vec3 m_NodePos{0.0f};   // the gauge node (the feet when the gauge has no node)
    bool m_bAtNode = false;      // m_NodePos is a puppet node, not the feet
    int m_Life = 0;
    int m_TotalHp = 0;
    float m_LifePercent = 0.0f;  // 0..1
    bool m_bMissionTarget = false;
    bool m_bBoss = false;
    int m_SuperArmMaxDmg = 0;
    int m_SuperArmNowDmg = 0;
    bool m_bDamageAction = false; // damaged or down: armour shows empty
    bool m_bActive = false;
    bool m_bNotGauge = false;
    int m_Side = 0;
    bool m_bAI = false;
    bool m_bBack = false;
    bool m_bWarping = false;      // warping back to its place
    bool m_bEventChara = false;
    bool m_bDestroyAtkChance = false;
    std::array<CEquipData::eADDEFF, 2> m_AddEffect{CEquipData::eADDEFF::NONE, CEquipData::eADDEFF::NONE};
    int m_Lv = 1;
    int m_NameChangeCodeIdx = -1;
    std::string m_Name; // its own row's name, in the text language
};

// The gauge floating at an enemy while it is in view: life (blue unhurt, red hurt), armour, name
// with level, target and destroy-attack tags, finish icon and two status icons.
class CGIndEnemyGauge : public engine::Component
{
public:
    enum eLAYERINDEX : int
    {
        BASE = 0,
        ST = 1,
    };
    enum eTEXT : int
    {
        NAME = 0,
        DESTROYATTACK = 1,
        TARGET = 2,
        TEXT_NUM = 3,
    };
    enum eIMAGE : int
    {
        ENEMY_GAGE = 0,
        ARMOR_GAGE = 1,
        ARMOR_GAGEBG = 2,
        ENEMY_FINISH_ICON = 3,
        STBG0 = 4,
        STBG1 = 5,
        ST0 = 6,
        ST1 = 7,
        STADD0 = 8,
        STADD1 = 9,
        IMAGE_NUM = 10,
    };
    enum class eGAUGECOLORTYPE : int
    {
        NONE = -1,
        FULL = 0,
        DAMAGE = 1,
    };
    static constexpr glm::vec4 FULL_COLOR{0.0f, 0.35f, 1.0f, 1.0f};
    static constexpr glm::vec4 DAMAGE_COLOR{1.0f, 0.0f, 0.21f, 1.0f};
    static constexpr int UILOCALIZE_ENEMYLV = 735;

    void SetChara(const CChara* chara);
    bool CheckChara(const CChara* chara) const { return chara && m_Chara == chara; }
    void SetGaugeNodeIndex(int idx) { m_GaugeNodeIndex = idx; }
    int GetGaugeNodeIndex() const { return m_GaugeNodeIndex; }
    void SetName();
    void UpdateEftIcon();

    engine::Text* NameText() const { return Txt(NAME); }
    engine::Text* DestroyAttackText() const { return Txt(DESTROYATTACK); }
    engine::Text* TargetText() const { return Txt(TARGET); }
    engine::Image* EnemyGageImage() const { return Img(ENEMY_GAGE); }
    engine::Image* ArmorGageImage() const { return Img(ARMOR_GAGE); }
    engine::Image* ArmorGageBgImage() const { return Img(ARMOR_GAGEBG); }
    engine::Image* EnemyFinishIconImage() const { return Img(ENEMY_FINISH_ICON); }
    engine::Image* StBg(int no) const { return Img(STBG0 + no); }
    engine::Image* St(int no) const { return Img(ST0 + no); }
    engine::Image* StAdd(int no) const { return Img(STADD0 + no); }
    engine::GameObject* GetBaseObject() const { return m_BaseObject.Get(); }
    eGAUGECOLORTYPE GetGaugeColorType() const { return m_GaugeColorType; }

    // The character layer's reading of an enemy by its unique id; false when it is gone.
    static inline std::function<bool(uint32_t, int, sEnemyGaugeChara&)> ms_ReadChara;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Text* Txt(int i) const;
    engine::Image* Img(int i) const;
    void SetActive(int image, bool active) const;
    void SetAddEftIcon(CEquipData::eADDEFF e, int no);
    void UpdateGaugeColor(const sEnemyGaugeChara& c);
    void UpdateFrame();

    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::Animator> m_Animator;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    int m_OldHp = -1;
    float m_OldArmPar = -1.0f;
    eGAUGECOLORTYPE m_GaugeColorType = eGAUGECOLORTYPE::NONE;
    bool m_bActive = true;
    bool m_bFinishIcon = false;
    const CChara* m_Chara = nullptr; // compared only, never read: the enemy is read by its id
    uint32_t m_UniqueId = 0;
    int m_GaugeNodeIndex = -1;
    bool m_bStarted = false;
};

// The small life gauge held at the screen edge while a nearby enemy is out of view, with an arrow
// to the edge it lies beyond.
class CGIndEnemyGaugeOffScreen : public engine::Component
{
public:
    enum eIMAGE : int
    {
        GAUGE = 0,
        OBJ0 = 1,
        OBJ1 = 2,
        IMAGE_NUM = 3,
    };
    using eGAUGECOLORTYPE = CGIndEnemyGauge::eGAUGECOLORTYPE;
    static constexpr glm::vec4 ARROW_DAMAGE_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float EDGE_X = 160.0f;
    static constexpr float EDGE_Y = 85.0f;

    void SetChara(const CChara* chara);
    bool CheckChara(const CChara* chara) const { return chara && m_Chara == chara; }
    void SetGaugeNodeIndex(int idx) { m_GaugeNodeIndex = idx; }
    engine::Image* GageImage() const { return Img(GAUGE); }
    engine::Image* Obj0Image() const { return Img(OBJ0); }
    engine::Image* Obj1Image() const { return Img(OBJ1); }
    engine::Image* Arrow(int edge) const;
    engine::GameObject* GetBaseObject() const { return m_BaseObject.Get(); }
    // The edge picked last: 0 top, 1 right, 2 left, 3 bottom, -1 none.
    int GetEdge() const { return m_Edge; }

    // The edge a local point of the screen canvas lies beyond, for a screen of w by h pixels.
    static int PickEdge(const glm::vec2& local, int w, int h);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Image* Img(int i) const;
    void UpdateGaugeColor(const sEnemyGaugeChara& c);
    void UpdateFrame();

    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::array<engine::WeakRef<engine::Image>, 4> m_ArrowImageArray;
    std::array<bool, 4> m_bArrowActiveArray{};
    const CChara* m_Chara = nullptr;
    uint32_t m_UniqueId = 0;
    int m_GaugeNodeIndex = -1;
    bool m_bActive = false;
    int m_OldHp = -1;
    eGAUGECOLORTYPE m_GaugeColorType = eGAUGECOLORTYPE::NONE;
    int m_Edge = -1;
};
