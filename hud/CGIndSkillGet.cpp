#include "hud/CGIndSkillGet.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Format.h"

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
    SetEnabled(false);
}

bool CGIndSkillGet::Open(int skillId)
{
    CGIndSkillGet* banner = Instance();
    if (!banner)
        return false;
    if (banner->m_Step == -1)
    {
        banner->Show(skillId);
        return true;
    }
    if (banner->m_BuffNum < BUFF_NUM)
    {
        banner->m_Buff[static_cast<size_t>((banner->m_BuffTop + banner->m_BuffNum) % BUFF_NUM)] = skillId;
        ++banner->m_BuffNum;
    }
    return false;
}

bool CGIndSkillGet::IsRuning()
{
    const CGIndSkillGet* banner = GetInstance();
    return banner && (banner->m_Step >= 0 || banner->m_BuffNum > 0);
}

void CGIndSkillGet::Show(int skillId)
{
    const CStringParam& strings = CGameManager::StringParam();
    const CSkillParamData row = CGameManager::SkillParam().Get(skillId);
    m_HeaderText[0] = strings.GetString(STR_NEW_SKILL_GET_0);
    m_HeaderText[1] = strings.GetString(STR_NEW_SKILL_GET_1);
    const bool lvUp = row.IsLvUpdateSkill() && row.m_ParentId != 0;
    m_InfoText = engine::Format(strings.GetString(lvUp ? STR_INFO_SKILL_LVUP : STR_INFO_SKILL_GET), {row.GetName()});
    m_Step = 0;
    m_Time = 0.0f;
    SetEnabled(true);
}

void CGIndSkillGet::Update()
{
    if (m_Step < 0)
        return;
    m_Time += lib::libdef::GetUnscaledTimeCount();
    if (m_Time < DISP_TIME)
        return;
    if (m_BuffNum > 0)
    {
        const int next = m_Buff[static_cast<size_t>(m_BuffTop)];
        m_BuffTop = (m_BuffTop + 1) % BUFF_NUM;
        --m_BuffNum;
        Show(next);
        return;
    }
    m_Step = -1;
    SetEnabled(false);
}
