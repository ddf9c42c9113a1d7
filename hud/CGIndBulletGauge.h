#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CGIndPlayerHUD.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The ammo gauge beside the player: for each hand of the current weapon slot the weapon's icon,
// the rounds left in three digits and the reload bar.
class CGIndBulletGauge : public lib::Singleton<CGIndBulletGauge>
{
public:
    enum eTEXT : int
    {
        NUM1 = 0,
        NUM2 = 1,
    };
    enum eIMAGE : int
    {
        EMPTY1 = 0,
        EMPTY2 = 1,
        ICON1 = 2,
        ICON2 = 3,
    };

    static void Open();
    static void Clear();
    static void Warp();
    // Shows or hides both hand panels (a scripted pose hides them); the next update shows them
    // again while their conditions hold.
    static void SetEnabled(bool flag);

    // The icon of a weapon kind; null for kinds without one.
    std::shared_ptr<engine::Sprite> GetIcon(int equipType) const;
    engine::GameObject* Hand(int h) const { return m_BulletObjectArray[static_cast<size_t>(h)].Get(); }
    engine::Text* Num(int h) const { return m_TextArray[static_cast<size_t>(h)].Get(); }
    engine::Image* Empty(int h) const { return m_ImageArray[static_cast<size_t>(EMPTY1 + h)].Get(); }
    engine::Image* Icon(int h) const { return m_ImageArray[static_cast<size_t>(ICON1 + h)].Get(); }
    engine::GameObject* GetBaseObject() const { return m_BaseObject.Get(); }
    const CHudFollow& GetFollow() const { return m_Follow; }
    CHudFollow& Follow() { return m_Follow; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetHands(bool show);

    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::array<engine::WeakRef<engine::GameObject>, 2> m_BulletObjectArray;
    std::array<engine::WeakRef<engine::Text>, 2> m_TextArray;
    std::array<engine::WeakRef<engine::Image>, 4> m_ImageArray;
    std::vector<std::shared_ptr<engine::Sprite>> m_IconArray; // SWORD, LONGSWORD, GUN, ARROW, SHURIKEN
    std::array<int, 2> m_OldNum{-1, -1};
    std::array<int, 2> m_OldEquipType{-1, -1};
    CHudFollow m_Follow;
};
