#pragma once

#include "chara/CChara.h"
#include "engine/scene/Component.h"
#include "mission/CFieldPresence.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine
{
class GameObject;
}
class CAttentionEmitter;

// The field objects the player uses with X while standing at them: a crystal block, a switch and a
// treasure box. Each keeps its use in a game flag, so a used object stays used. A qualifying stay
// report shows the object's prompt and marks the character's touch id of the object's kind (an X
// press then starts no attack); the frame update takes a leave first, then looks for the press.
class CFieldUseObject : public engine::Component
{
public:
    enum eSTEP : int
    {
        NONE = 0,
        OPENWAIT = 1,
    };

    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerStay(engine::Collider* other) override;

    // The shared leave: the characters touching this object let go, its prompt closes.
    void OutSide();

    int m_Id = 0;
    int m_Step = NONE;
    CFieldPresence m_Presence;

protected:
    // The touch id of this object's kind on a character.
    virtual int CChara::*TouchId() const = 0;
    // The game flag that records the use.
    virtual int Flag() const = 0;
    // Further gates of the approach (the crystal's field lock).
    virtual bool ApproachOpen() const { return true; }
    // The prompt of a new approach.
    virtual void OpenPrompt() = 0;
    bool FlagSet() const;
    void SetFlag() const;
    // The character that pressed X at this object in this frame, or none.
    CChara* Presser() const;
    // A flag id outside the object's own range would write unrelated flags: such an object stays
    // out of the game. False (and the object inactive, logged) when id is outside [0, max].
    bool CheckId(const char* type, int max);
};

template <typename Derived>
using UseObjectClone = engine::Cloneable<Derived, CFieldUseObject>;

// A crystal block: a player whose exceed unit is strong enough breaks it with its crystal-break
// action, and its pieces fly off as fragments.
class CFieldCrystalBreakBox : public UseObjectClone<CFieldCrystalBreakBox>
{
public:
    enum eSTEP : int
    {
        NONE = 0,
        OPENWAIT = 1,
        BREAK = 2,
    };
    static constexpr int ID_MAX = 32;
    static constexpr const char* COLL_NAME = "crystalblock_col";

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Into BREAK; the frame update shatters the block.
    void Break() { m_Step = BREAK; }
    // The first live block with that id; null for none.
    static CFieldCrystalBreakBox* Find(int id);

    int m_ExceedLv = 0;
    // The refusal was shown in this approach.
    bool m_bNotDestroy = false;

    // Called with each fragment made (tests watch the pieces fly).
    static inline void (*ms_OnFragment)(engine::GameObject* fragment, const glm::vec3& force) = nullptr;

protected:
    int CChara::*TouchId() const override { return &CChara::m_TouchCystalBreakBoxId; }
    int Flag() const override;
    bool ApproachOpen() const override;
    void OpenPrompt() override;

private:
    void Press(CChara& c);
    void Shatter();
    bool m_bLight = false;
};

// A switch: X opens its linked door in a short camera sequence with control off.
class CFieldSwitch : public UseObjectClone<CFieldSwitch>
{
public:
    enum eSTEP : int
    {
        NONE = 0,
        OPENWAIT = 1,
        SWITCHON = 2,
        DOOROPEN = 3,
        EXIT = 4,
    };
    static constexpr int ID_MAX = 31;
    static constexpr float SWITCHON_TIME = 110.0f;
    static constexpr float DOOROPEN_TIME = 280.0f;
    static constexpr float FADE_TIME = 16.0f;
    static inline const std::string map_object_door_Name = "map_object_door_";

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void Start() override;
    void Update() override;

    // Plays the animations under obj, depth first: a clip player that plays by itself goes
    // inactive, any other plays its default clip (at its end with bEndFrame). Null does nothing.
    static void PlayAnim(engine::GameObject* obj, bool bEndFrame);
    engine::GameObject* FindDoor() const;

    int m_LinkDoorId = 0;
    float m_Time = 0.0f;

protected:
    int CChara::*TouchId() const override { return &CChara::m_TouchSwitchId; }
    int Flag() const override;
    void OpenPrompt() override;

private:
    void OpenDoor();
};

// A treasure box, an objective item or an inactive crystal: X hands over its item once.
class CFieldTreasureBox : public UseObjectClone<CFieldTreasureBox>
{
public:
    enum eTYPE : int
    {
        BOX = 0,
        RAREBOX = 1,
        OBJECTIVE = 2,
        INACTIVECRYSTAL = 3,
    };
    // Ids past 255 use the flags every mission start clears.
    static constexpr int ID_MAX = 319;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    CFieldTreasureBox();
    CFieldTreasureBox(const CFieldTreasureBox& o);
    ~CFieldTreasureBox() override;
    void Start() override;
    void Update() override;

    eTYPE m_Type = BOX;
    int m_ItemId = 0;
    int m_Element = 0;
    std::string ms_AnimName = "map_obj_container_huta";
    // The objective's and the inactive crystal's marker while not taken.
    std::unique_ptr<CAttentionEmitter> m_AttentionEmitter;

protected:
    int CChara::*TouchId() const override { return &CChara::m_TouchTreasureBoxId; }
    int Flag() const override;
    void OpenPrompt() override;

private:
    // The lid's clip from its start, or its end pose at once.
    void PlayLid(bool bEnd);
};

// A placement marker: makes the treasure box of its type from the item manager's templates when
// the field loads (for its mission only), then goes.
class CFieldTreasureBoxRequest : public engine::Cloneable<CFieldTreasureBoxRequest>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    bool IsEnable() const;
    // The approach volume a box gets when its template has none.
    static inline const glm::vec3 APPROACH_SIZE{2.0f, 2.5f, 8.0f};

    int m_Type = CFieldTreasureBox::BOX;
    int m_Id = 0;
    int m_MissionId = 0; // 0: every mission
    int m_ItemId = 0;
    int m_Element = 0;
};
