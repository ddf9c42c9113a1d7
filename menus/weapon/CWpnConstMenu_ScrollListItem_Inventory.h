#pragma once

#include "engine/scene/WeakRef.h"
#include "hud/PanuScrollList.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine
{
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// A row of every list of the weapon construction menu: a name row, a row with counts and minus and
// plus buttons, a row with a price, or an equipment row with its equipped mark. The record says
// what it shows and what its three buttons call.
class CWpnConstMenu_ScrollListItem_Inventory
    : public engine::Cloneable<CWpnConstMenu_ScrollListItem_Inventory, PanuScrollListItem>
{
public:
    enum class eType
    {
        Normal = 0,
        Count = 1,
        Count_DrawPrice = 2,
        Equip = 3,
        Equip_Buy = 4,
        Material = 5,
    };
    struct Data : PanuScrollListArg
    {
        eType type = eType::Normal;
        std::function<void(int)> onClick;
        std::function<void(int)> onClickR;
        std::function<void(int)> onClickL;
        std::string text;
        std::shared_ptr<engine::Sprite> categorySprite;
        std::shared_ptr<engine::Sprite> rankSprite;
        std::string priceStr;
        std::string nowCountStr;
        std::string maxCountStr;
        bool isNew = false;
        std::string newText;
        glm::vec4 baseColor{0.0f};
        bool isEquip = false;
    };

    CWpnConstMenu_ScrollListItem_Inventory() = default;
    // A pooled copy finds its own parts.
    CWpnConstMenu_ScrollListItem_Inventory(const CWpnConstMenu_ScrollListItem_Inventory& other)
        : engine::Cloneable<CWpnConstMenu_ScrollListItem_Inventory, PanuScrollListItem>(other)
    {}

    void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) override;
    // Shows or hides an object; nothing for none or when it is already so.
    static void SetActive(engine::GameObject* go, bool flag);
    const Data* GetData() const { return m_data.get(); }
    int GetIndex() const { return m_Idx; }

    void Awake() override { FindParts(); }

    engine::WeakRef<engine::Button> m_Button, m_LButton, m_RButton;
    engine::WeakRef<engine::Text> m_Text, m_NewText, m_PriceText, m_NumText1, m_NumText2, m_NumSlash;
    engine::WeakRef<engine::GameObject> m_PriceIcon, m_Equip;
    engine::WeakRef<engine::Image> m_Category, m_Rank;

private:
    void FindParts();
    void Unbind();

    std::shared_ptr<Data> m_data;
    int m_Idx = -1;
    bool m_bFound = false;
};
