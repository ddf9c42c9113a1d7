// The base bodies of the action states. Standing (KAMAE) is here; every base body not built yet refuses,
// so a state whose body is not built falls back to KAMAE in the same frame and never stalls.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "stage/CEffectManager.h"

bool CChara::ActKamae()
{
    if (m_ActStep == 0)
    {
        if (!tstACTFLG(ACT_FLAG::FORWARD))
        {
            PlayAnim("stand", 1.0f, 0.0f);
            m_XSpd = m_XAcc = 0.0f;
        }
        else if (tstACTFLG(ACT_FLAG::DASH))
        {
            const CMotGfx2* body = Body();
            PlayAnim(body && body->IsAnimation("dash_end") ? "dash_end" : "run_end", 1.0f, 0.0f);
            m_XSpd = IsValidSkillType(CSkillParamData::HIDASH) ? 0.1725f : 0.1425f;
            m_XAcc = -0.008f;
            CreateEffectAtChara(CEffectManager::SMOKE_DOWN); // the heels dig in
        }
        else
        {
            PlayAnim("run_end", 1.0f, 0.0f);
            m_XSpd = 0.015f;
            m_XAcc = 0.0f;
        }
        m_YSpd = m_YAcc = 0.0f;
        m_FloatDirXSpd = 1.0f;
        SetHeadAnim(eHEADANIMTYPE::DEFAULT, false);
        SetWeaponDefaultAnim();
        setACTFLG(ACT_FLAG::STAND);
        m_ActStep = 1;
        return true;
    }
    if (IsAnimEnd(0))
        NextAction(eACT::KAMAE);
    return true;
}

#define X(name)                                                                                                        \
    bool CChara::name()                                                                                                \
    {                                                                                                                  \
        return false;                                                                                                  \
    }
#define W(name) X(name)
#define K(name)
#include "chara/CCharaActList.h"
#undef K
#undef X
#undef W
