#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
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

// First versions of the other field markers: each keeps what the factory hands it and stays where
// it was placed until the field it hangs under is unloaded.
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
};

class CGIndAttention : public engine::Component
{
public:
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    void SetParam(const std::string& name) { m_Name = name; }
    glm::vec3 m_Pos{0.0f};
    std::string m_Name;
};

class CGIndFlag : public engine::Component
{
public:
    void SetId(int id) { m_Id = id; }
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    bool m_bEnable = true;
    int m_Id = -1;
    glm::vec3 m_Pos{0.0f};
};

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
};

class CGIndFieldChange : public engine::Component
{
public:
    void SetPos(const glm::vec3& pos) { m_Pos = pos; }
    glm::vec3 m_Pos{0.0f};
};
