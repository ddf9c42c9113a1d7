#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class AnimationPlayer;
class GameObject;
class ParticleSystem;
} // namespace engine
class CEffectEmitter;

// Watches one created effect: ends it when it has finished or its lifetime has run out, follows a
// node of a character's puppet, ends with a character state and chains a follow-up effect.
class CEffectInstance : public engine::Cloneable<CEffectInstance>
{
public:
    enum eTIMEENDTYPE : int
    {
        NONE = -1,
        LOOP_OFF = 0,
    };
    enum eLINKFLAG : int
    {
        DAMAGE = 1,
        NOTCLEAR = 2,
        SCALE = 4,
        GROUND = 8,
        ACTIONID = 16,
    };
    // The cached parts of one object of the effect's tree.
    struct sComponent
    {
        engine::WeakRef<engine::GameObject> m_Object;
        engine::WeakRef<CEffectEmitter> m_EftEmitter;
        engine::WeakRef<engine::ParticleSystem> m_Particle;
        engine::WeakRef<engine::AnimationPlayer> m_TrailRendererAnim;
        engine::WeakRef<engine::Animator> m_Animator;
        engine::WeakRef<engine::AnimationPlayer> m_Animation;
        bool m_bEnd = false;
    };

    int m_Id = -1; // CEffectManager::eEFTID
    eTIMEENDTYPE m_TimeEndType = NONE;
    float m_Time = -1.0f;
    int m_DestroyEftId = -1;
    uint32_t m_CharaUniqueId = 0;
    int m_LinkMotGfxType = 0; // CChara::eMOTGFXTYPE
    std::optional<std::string> m_LinkNodeName;
    glm::vec3 m_LinkOffsetPos{0.0f};
    glm::quat m_LinkOffsetRot{1.0f, 0.0f, 0.0f, 0.0f};
    int m_LinkFlag = 0;
    uint32_t m_LinkActionId = 0;
    std::vector<sComponent> m_ComponentList;
    // Made by CEffectManager::CreateBurst: no one holds it, so it may go back to the pool.
    bool m_bBurst = false;

    void SetMotGfxNodeLink(uint32_t charaUniqueId, int linkMotGfxType, const std::string& linkNodeName,
                           const glm::vec3& ofs, const glm::quat& rot, int flag);
    void SetTime(float time, eTIMEENDTYPE type)
    {
        m_TimeEndType = type;
        m_Time = time;
    }
    static void SetParticleLoop(engine::GameObject* obj, bool bLoop);
    void SetParticleLoopAll(bool bLoop);

    static void MakeComponetList(engine::GameObject* obj, std::vector<sComponent>& list);
    static int FindComponent(const engine::GameObject* obj, const std::vector<sComponent>& list);
    // True when obj and its whole active tree have finished; list caches per-object results.
    static bool IsEnd(engine::GameObject* obj, std::vector<sComponent>* list);

    void Update() override;
    void OnDestroy() override;
    // The manager's pool: out of the live list while parked; back in it, every field at its
    // default, when made new.
    void Park();
    void Unpark();

    // Live instances in creation order (the bulk operations walk this).
    static const std::vector<CEffectInstance*>& All() { return ms_All; }
    void Awake() override;

private:
    static bool IsRunning(const sComponent& c);
    static inline std::vector<CEffectInstance*> ms_All;
};
