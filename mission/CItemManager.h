#pragma once

#include "core/CGameFlags.h"
#include "core/Singleton.h"
#include "core/data/CItemParam.h"
#include "core/data/CStringParam.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class CItemTaker;
class CItemGassCrystalInstance;
namespace engine
{
class GameObject;
}

// Makes the pickups from its template objects and holds those in flight as children of its own
// object ("ItemManager" in the manager scene "itemmanager"); gives what is collected to the player.
class CItemManager : public lib::Singleton<CItemManager>
{
public:
    // The template kinds; an item-table row names one in m_IconType (+3 is the rare material).
    enum eID : int
    {
        MATERIAL_METAL = 0,
        MATERIAL_MEET = 1,
        MATERIAL_VISCERA = 2,
        MATERIAL_METAL_RARE = 3,
        MATERIAL_MEET_RARE = 4,
        MATERIAL_VISCERA_RARE = 5,
        CAPA_S = 6,
        CAPA_B = 7,
        LIFE_S = 8,
        MONEY = 9,
        GEN_ITEM = 10,
        INACTIVECRYSTAL = 11,
        TREASUREBOX = 12,
    };
    static constexpr int ID_NUM = 13;
    enum eFIELDCHANGESTEP : int
    {
        INIT_0 = 0,
        INIT_1 = 1,
    };

    // The add-parameter id range is the item table's (the records below need it too).
    static constexpr int ADDPARAMSTARTID = CItemParam::ADDPARAMSTARTID;
    static constexpr int ADDPARAMSTARTIDEND = CItemParam::ADDPARAMSTARTIDEND;
    static bool IsAddParamItem(int id) { return CItemParam::IsAddParamItem(id); }

    // "m_ItemObject": the template names by eID (13 strings; "" for none).
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }

    // An item pickup of the table's item id; an id the table lacks makes nothing.
    static void Create(int itemId, int element, const glm::vec3& pos, bool bMissionTarget);
    static void CreateMoney(int money, const glm::vec3& pos, bool bMoveStatus, float delay);
    // A crystal of kind CAPA_S, CAPA_B or LIFE_S; idx is its field marker's index (-1: dropped).
    static CItemGassCrystalInstance* CreateGrassCrystal(eID id, const glm::vec3& pos, int idx, bool bMoveStatus,
                                                        float delay);
    // A plain copy of a template under the field (treasure boxes and their contents).
    engine::GameObject* CreateObject(eID id, const glm::vec3& pos, const glm::quat& rot);
    // Gives an item to chara by the row's type; nothing without a character or a row.
    static void AddItem(int itemId, int element, CItemTaker* chara);
    // Destroys every pickup in flight (the manager's children).
    static void DeleteAll();
    // The pickups in flight now (destroyed ones not counted).
    static int GetFlyingNum();
    // INIT_0 moves the pickups in flight by offset and hides their trails; INIT_1 shows the trails.
    static void FieldChange(eFIELDCHANGESTEP step, const glm::vec3& offset);

    // Puts a pickup that starts to fly under the manager's object.
    static void SetParentManager(engine::GameObject* obj);
    // Queues the titles once per saved game: flag marks them shown.
    static void PlayTutorialOnce(CGameFlags::eFLAG flag, std::initializer_list<CStringParam::eSTRING> titles);

    std::array<std::string, ID_NUM> m_ItemObject;

private:
    // A copy of template id at pos under parent; null (with a warning) for an empty or bad slot.
    engine::GameObject* Copy(int id, const glm::vec3& pos, const glm::quat& rot, engine::Transform* parent) const;
};
