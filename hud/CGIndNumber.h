#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Image;
class Text;
} // namespace engine

// A damage or healing number, or a short text on a coloured band, floating where its world point
// showed on screen when it was made; it ends with its animation, or when the cull marks it.
class CGIndNumber : public engine::Component
{
public:
    enum class eTYPE : int
    {
        NUM = 0,
        STRING = 1,
    };

    void SetText(const std::string& text);
    void SetTextColor(const glm::vec4& col);
    void SetBgColor(const glm::vec4& col);
    // The first frame's set-up: counted, then its animation fired.
    void Open();

    eTYPE m_Type = eTYPE::NUM;
    bool m_bDestroy = false;
    int64_t m_FrameCount = 0;
    static inline int ms_NumberNum = 0;
    static inline int ms_StringNum = 0;

    // Every live number, in creation order (the cull's collection order).
    static const std::vector<CGIndNumber*>& LiveNumbers() { return ms_Live; }
    engine::Text* GetText() const { return m_Text.Get(); }
    engine::Image* GetBgImage() const { return m_BgImage.Get(); }
    bool IsCounted() const { return m_bCounted; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline std::vector<CGIndNumber*> ms_Live;
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::Text> m_Text;
    engine::WeakRef<engine::Image> m_BgImage;
    engine::WeakRef<engine::Image> m_BlackBgImage;
    bool m_bOpened = false;
    bool m_bCounted = false;
};

// The character an exclamation mark warns for, as the mark reads it each frame.
struct sExclamationChara
{
    bool m_bAttacking = false;
    glm::vec3 m_NodePos{0.0f}; // its "exclamation" node
};

// An exclamation mark over a character about to attack; it follows the character and ends with its
// animation, when the character is gone, or when the attack it warned of is over.
class CGIndExclamation : public engine::Component
{
public:
    // Binds the mark to a character: its unique id and whether it attacks at this moment.
    void SetParam(uint32_t uniqueId, bool bAttacking)
    {
        m_UniqueId = uniqueId;
        m_bAttackCheck = bAttacking;
    }
    void SetOffset(const glm::vec3& offset) { m_Offset = offset; }
    uint32_t m_UniqueId = 0;
    bool m_bAttackCheck = false;
    glm::vec3 m_Offset{0.0f};

    // The character layer's answer for a unique id; false when the character is gone.
    static inline std::function<bool(uint32_t, sExclamationChara&)> ms_FindChara;

    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<engine::Animator> m_Animator;
};

// A named mark on a field object; it stands on its world point and ends with its animation.
class CGIndAttention : public engine::Component
{
public:
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    void SetParam(const std::string& name) { m_Name = name; }
    glm::vec3 m_Pos{0.0f};
    std::string m_Name;
    engine::Text* GetText() const { return m_Text.Get(); }

    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::Text> m_Text;
    bool m_bStarted = false;
};

// The flag of an event box; it lives with the field and plays its leaving clip once switched off.
class CGIndFlag : public engine::Component
{
public:
    enum class eSTEP : int
    {
        INIT = 0,
        MAIN = 1,
        EXIT = 2,
    };
    void SetId(int id) { m_Id = id; }
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    // Switches off (or on) every live flag of this id, and every flag of id -1.
    static void SetEanble(bool enable, int id);
    bool m_bEnable = true;
    int m_Id = -1;
    glm::vec3 m_Pos{0.0f};
    eSTEP m_Step = eSTEP::INIT;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline std::vector<CGIndFlag*> ms_Live;
    engine::WeakRef<engine::Animator> m_Animator;
};

// Where a shot or attack will land: hidden for its delay, then shown for its lifetime.
class CGIndLandingArea : public engine::Component
{
public:
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    void SetTime(float time, float delay, bool bGroundFit)
    {
        m_Time = time;
        m_Delay = delay;
        m_bGroundFit = bGroundFit;
    }
    float m_Time = 0.0f;
    float m_Delay = 0.0f;
    bool m_bGroundFit = false;
    glm::vec3 m_Pos{0.0f};

    // The character layer's ground cast straight down from a point; false when nothing is hit.
    static inline std::function<bool(const glm::vec3&, glm::vec3&)> ms_GroundPos;

    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::Animator> m_Animator;
    bool m_bStarted = false;
};

// The arrow at a field exit: hidden while the field is locked, kept still during loads and fades.
class CGIndFieldChange : public engine::Component
{
public:
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    glm::vec3 m_Pos{0.0f};
    bool m_bActive = false;

    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<engine::GameObject> m_BaseObject;
};
