#include "hud/CGIndAutoSave.h"

#include "core/CSaveLoad.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"

void CGIndAutoSave::Awake()
{
    ms_Instance = this;
    m_BaseObject = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(false);
    // Hidden and idle until the first save request.
    SetEnabled(false);
}

void CGIndAutoSave::Open()
{
    CGIndAutoSave* ind = Instance();
    if (!ind || ind->IsEnabled())
        return;
    engine::Log::Info("auto save open");
    if (engine::GameObject* base = ind->m_BaseObject.Get())
        base->SetActive(true);
    ind->SetEnabled(true);
    ind->m_DispTime = DISP_MIN_TIME;
    if (engine::Animator* anim = ind->m_Animator.Get())
        anim->SetTrigger(KorvoUtil::animator::open());
}

void CGIndAutoSave::Update()
{
    // the time runs from the end of the writing, unscaled: a save from the pause window must
    // not keep the indicator up for ever
    if (!CSaveLoad::IsDoneAll())
        return;
    m_DispTime -= lib::libdef::GetUnscaledTimeCount();
    if (m_DispTime <= 0.0f)
        Close();
}

void CGIndAutoSave::Close()
{
    m_DispTime = 0.0f;
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(false);
    SetEnabled(false);
}
