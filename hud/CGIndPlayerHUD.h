#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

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
class RectTransform;
class Text;
struct Sprite;
} // namespace engine

// What the container and the ammo gauge read of the pad-controlled character, filled by the
// character layer.
struct sHudFollowChara
{
    bool m_bBody = false;        // it has its first puppet
    glm::mat4 m_Node0{1.0f};     // the world matrix of that puppet's node 0
    float m_Roll = 0.0f;         // degrees; beyond 90 either way it faces the other way
    bool m_bFloat = false;       // airborne
    float m_TakeOnOffsetY = 0.0f;
    bool m_bActive = true;
    bool m_bNotGauge = false;
    struct sHand
    {
        int m_BulletMax = 0;
        int m_BulletNum = 0;
        float m_CollTime = 0.0f;
        float m_CollTimeMax = 0.0f;
        int m_EquipType = 0;
    };
    std::array<sHand, 2> m_Hand{}; // 0 right, 1 left, of the current weapon slot
};

// The soft, adaptive follow of a point beside the character that the container and the ammo gauge
// share: the rate rises while the point runs away and sinks back slowly once it is caught.
struct CHudFollow
{
    glm::vec3 m_Pos{0.0f};
    float m_BaseRate = 0.25f;
    float m_BaseRateReturnTime = 0.0f;
    bool m_bWarpPos = false;
    float m_SinDeg = 0.0f;

    void Restart()
    {
        m_BaseRate = 0.25f;
        m_BaseRateReturnTime = 0.0f;
    }
    // The followed point for a layout offset (in puppet units), bobbing; wrap keeps the angle in 0..360.
    glm::vec3 Target(const sHudFollowChara& c, const glm::vec2& offset, bool wrap);
    // Eases m_Pos towards target and places rt at it; a warp jumps when jumpOnWarp, else keeps the rate.
    void Follow(const glm::vec3& target, bool jumpOnWarp, engine::RectTransform* rt);
};

// The container beside the player: the radio window (the speaker's face), the item window (120
// ticks after a pickup) and the monster window (240 ticks after an analysis).
class CGIndPlayerHUD : public lib::Singleton<CGIndPlayerHUD>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        WAIT_OPEN = 1,
        MAIN = 100,
        EXIT = 200,
        WAIT_CLOSE = 201,
    };
    static constexpr float ITEM_TIME = 120.0f;
    static constexpr float MONSTER_TIME = 240.0f;
    static constexpr int SOUNDONLY_CHARA = 4;
    static constexpr int UILOCALIZE_SOUNDONLY_0 = 733;
    static constexpr int UILOCALIZE_SOUNDONLY_1 = 734;
    static constexpr int FACE_NUM = 8;

    static void SetEnable(bool flag);
    static void Warp();
    static void OpenItem();
    void OpenCommu(int charaid);
    void CloseCommu();
    void ClearCommu();
    void ClearItem();
    void ClearMonster();
    void OpenMonster();

    int GetCommuStep() const { return m_CommuStep; }
    int GetItemStep() const { return m_ItemStep; }
    int GetMonsterStep() const { return m_MonsterStep; }
    int GetCommuCharaId() const { return m_CommuCharaId; }
    bool IsCommuShown() const;
    engine::Text* SoundOnly(int i) const;
    engine::Image* CharaImage() const { return m_CharaImage.Get(); }
    const CHudFollow& GetFollow() const { return m_Follow; }
    CHudFollow& Follow() { return m_Follow; }

    // The character layer's reading of the pad-controlled character; false when there is none.
    static inline std::function<bool(sHudFollowChara&)> ms_ReadControlChara;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    struct sWindow
    {
        engine::WeakRef<engine::GameObject> m_Object;
        engine::WeakRef<engine::Animator> m_Animator;
    };
    static void Show(sWindow& w, bool show);
    void UpdateCommu();
    void UpdateTimed(sWindow& w, int& step, float& time, float limit);

    sWindow m_Commu, m_Item, m_Monster;
    engine::WeakRef<engine::Image> m_CharaImage;
    engine::WeakRef<engine::Text> m_SoundOnldy0, m_SoundOnldy1;
    std::vector<std::shared_ptr<engine::Sprite>> m_CharaSpriteArray;
    int m_CommuCharaId = -1;
    int m_CommuStep = NONE, m_ItemStep = NONE, m_MonsterStep = NONE;
    float m_ItemTime = 0.0f, m_MonsterTime = 0.0f;
    CHudFollow m_Follow;
    float m_BaseRollY = 0.0f;
};
