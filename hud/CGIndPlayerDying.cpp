/*
 * Shows or hides the low-life overlay by testing the controlled character's life fraction against
 * 0.3 on each update. The base object is switched only when that test disagrees with m_bActive, so
 * a steady life value costs no further calls.
 */
#include "hud/CGIndPlayerDying.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndPlayerGauge.h"

bool CGIndPlayerDying::ReadLifePercent(float& percent)
{
    CGIndPlayerGauge::sGaugeChara chara;
    if (!CGIndPlayerGauge::ms_ReadControlChara || !CGIndPlayerGauge::ms_ReadControlChara(chara))
        return false;
    // The output is written only on success; on false the caller's value stays as it was.
    percent = chara.m_LifePercent;
    return true;
}

void CGIndPlayerDying::Awake()
{
    ms_Instance = this;
    m_BaseObject = KorvoUtil::ui::GetBaseObject(GetTransform());
    if (engine::GameObject* base = m_BaseObject.Get(); base && !CGameManager::IsEnablePadControl())
        base->GetTransform().SetLocalScale(glm::vec3(1.35f));
    m_bActive = true;
}

void CGIndPlayerDying::Start()
{
    SetEnable(false);
}

void CGIndPlayerDying::SetActive(bool active)
{
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(active);
    m_bActive = active;
}

void CGIndPlayerDying::SetEnable(bool enable)
{
    CGIndPlayerDying* d = Instance();
    if (!d)
        return;
    d->SetEnabled(enable);
    // The overlay starts hidden either way; a later Update shows it if life is already low.
    d->SetActive(false);
}

void CGIndPlayerDying::Update()
{
    float f = 0.0f;
    if (!ReadLifePercent(f))
        return;
    if (f <= 0.3f && !m_bActive)
        SetActive(true);
    else if (f > 0.3f && m_bActive)
        SetActive(false);
}
