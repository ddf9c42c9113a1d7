/*
 * Plays the death of a finisher's victim in time with the finisher. ActDestroyDamage starts the
 * numbered clip, waits for the moment of the blow to break the arm, and then raises DESTROY. The
 * wait is either half the clip or a signal read from the controlled character. The nodes it breaks
 * are made visible again by InitCharaCallback.
 */
#include "enemies/CChara_FinishTarget.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotManager.h"
#include "enemies/CEnemyFrame.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using NOT = CChara::NOT_FLAG;

constexpr const char* BROKEN_PARTS[] = {"l_armu", "l_arml", "l_hand", "l_weapon"};
} // namespace

void CChara_FinishTarget::SetupAtkOperator()
{
    enemy_frame::AddBodySpheres(*this, enemy_frame::HUMANOID_BODY_SPHERES); // the armed humanoid's puppet
    enemy_frame::AddDamageSpheres(*this, enemy_frame::HUMANOID_DAMAGE_SPHERES);
}

void CChara_FinishTarget::InitCharaCallback()
{
    EnableNodeVisibility(); // a broken arm comes back with a re-pop
}

bool CChara_FinishTarget::ActDestroyDamage()
{
    // Worked out again on every call, so m_DestroyAttack must not change while the death plays.
    const bool bSignal = m_DestroyAttack == static_cast<int>(A::DESTROYATTACK22);
    switch (m_ActStep)
    {
    case 0:
    {
        CEffectManager::ClearCharaUniqueIdInstance(m_UniqueId);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearCharaUniqueIdInstance(m_UniqueId);
        setACTFLG(AF::STAND | AF::DAMAGE | AF::TDOWN);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        ResetSpdAll();
        // Counts from 1: DESTROYATTACK1 gives "destroydamage1". This relies on the finisher
        // actions being numbered in sequence.
        const int n = m_DestroyAttack - static_cast<int>(A::DESTROYATTACK1) + 1;
        PlayAnimNotBaseMtxUpdate("destroydamage" + std::to_string(n), 1.0f, 0.0f);
        const CMotGfx2* body = Body();
        // A clip of length 80 breaks the arm at 40. With no body the time is 0.
        m_ScripteFTmp[0] = body ? body->GetCurrentAnimationMaxTime(0) * 0.5f : 0.0f;
        m_ActStep = 1;
        return true;
    }
    case 1:
    {
        if (bSignal)
        {
            const CChara* player = GetControlChara();
            // With no controlled character it goes on waiting, just as it does without the signal.
            if (!player || player->m_ScripteTmp[0] != 1)
                return true;
        }
        else if (!IsActionTime(m_ScripteFTmp[0]))
            return true;
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        for (const char* node : BROKEN_PARTS)
            BreakParts(node, finisher);
        CEffectManager::Create(CEffectManager::HIT_BREAK, GetNodePos(NODE_BODY), GetTransform()->GetRotation());
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(eSoundID::SLASH2, false);
        m_ActStep = 2;
        // The ordinary death lets the clip finish; the signalled one goes on to DESTROY in the
        // same update.
        if (!bSignal)
            return true;
        [[fallthrough]];
    }
    case 2:
        if (!bSignal && !IsAnimEnd(0))
            return true;
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        m_ActStep = 3;
        return true;
    default: return true;
    }
}
