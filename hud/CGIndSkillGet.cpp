/*
 * Shows learnt skills one at a time on a single banner. Open either starts the idle banner or puts
 * the id into a ring, and Update plays the opening animation, waits for its end and then takes the
 * next id from the ring. When the ring is empty, SetEnable(false) hides the banner and returns the
 * state to NONE, which is what lets Open start afresh.
 */
#include "hud/CGIndSkillGet.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "hud/CHudTrace.h"

namespace
{
constexpr int STR_NEW_SKILL_GET_0 = 662;
constexpr int STR_NEW_SKILL_GET_1 = 663;
constexpr int STR_INFO_SKILL_GET = 305;
constexpr int STR_INFO_SKILL_LVUP = 306;
} // namespace

void CGIndSkillGet::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text_01", "text_02", "info_text"});
}

bool CGIndSkillGet::Open(int skillId)
{
    CGIndSkillGet* p = GetInstance();
    if (!p)
        return false;
    if (p->m_Step == NONE)
    {
        const CStringParam& strings = CGameManager::StringParam();
        p->m_Parts.SetText(TEXT_01, strings.GetString(STR_NEW_SKILL_GET_0));
        p->m_Parts.SetText(TEXT_02, strings.GetString(STR_NEW_SKILL_GET_1));
        p->SetSkillId(skillId);
        p->m_Step = INIT;
        p->SetEnabled(true);
        return true;
    }
    if (p->m_BuffNum >= BUFF_NUM)
        return false; // a full ring drops the skill
    // The write index always equals (m_BuffPlayOfs + m_BuffNum) % 16: with 3 waiting from slot 14,
    // the next id goes to slot 1.
    p->m_SkillIdBuff[static_cast<size_t>(p->m_BuffOfs)] = skillId;
    p->m_BuffOfs = (p->m_BuffOfs + 1) % BUFF_NUM;
    ++p->m_BuffNum;
    return false;
}

bool CGIndSkillGet::IsRuning()
{
    const CGIndSkillGet* p = GetInstance();
    return p && p->IsEnabled();
}

void CGIndSkillGet::Clear()
{
    SetEnable(false);
}

void CGIndSkillGet::SetEnable(bool flag)
{
    CGIndSkillGet* p = GetInstance();
    if (!p)
        return;
    p->m_Parts.ShowBase(flag);
    p->SetEnabled(flag);
    if (flag)
        return;
    // Drops whatever is still queued. The old ids may stay in the array, since a slot is written
    // again before a zero count lets it be read.
    p->m_BuffNum = p->m_BuffOfs = p->m_BuffPlayOfs = 0;
    p->m_Step = NONE;
}

void CGIndSkillGet::SetSkillId(int skillId)
{
    const CStringParam& strings = CGameManager::StringParam();
    const CSkillParamData row = CGameManager::SkillParam().Get(skillId);
    // a level-up row without a parent is announced as a new skill
    const bool lvUp = row.IsLvUpdateSkill() && row.m_ParentId != 0;
    const std::string name = CGameManager::SkillParam().GetName(skillId);
    m_Parts.SetText(INFO_TEXT, engine::Format(strings.GetString(lvUp ? STR_INFO_SKILL_LVUP : STR_INFO_SKILL_GET), {name}));
    CHudTrace::Line("skill " + std::to_string(skillId));
}

void CGIndSkillGet::Update()
{
    switch (m_Step)
    {
    case INIT:
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = MAIN;
        break;
    case MAIN:
        // The next skill waits until the current animation has ended.
        if (!m_Parts.IsEnd())
            break;
        if (m_BuffNum == 0)
        {
            SetEnable(false);
            break;
        }
        m_Parts.Fire(engine::Animator::StringToHash("open2"));
        // Only the info text changes here; the two header lines are still those Open set for the
        // first skill.
        SetSkillId(m_SkillIdBuff[static_cast<size_t>(m_BuffPlayOfs)]);
        m_SkillIdBuff[static_cast<size_t>(m_BuffPlayOfs)] = 0;
        m_BuffPlayOfs = (m_BuffPlayOfs + 1) % BUFF_NUM;
        --m_BuffNum;
        break;
    default: break;
    }
}
