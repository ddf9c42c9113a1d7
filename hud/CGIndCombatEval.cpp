/*
 * Shows the result of a finished combat area and closes by itself. Open books the area through the
 * mission layer's callbacks, stretches the parts for the language and sets INIT; Update then fills
 * in the texts and the rank, waits for the opening animation, holds the panel for GetWaitTime
 * ticks and plays the closing one. SetEnable(false) is the common end: it hides the base and sets
 * the step back to NONE. The callbacks may be unset, and each is tested before it is called.
 */
#include "hud/CGIndCombatEval.h"

#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndHelper.h"
#include "hud/CHudTrace.h"

namespace
{
constexpr int STR_COMBAT_EVALUATION = 671;
constexpr int STR_SCORE = 672;
constexpr int STR_RANK = 673;

void SetBattleResult(bool on)
{
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetBattleResultEnable(on);
}
} // namespace

void CGIndCombatEval::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text", "score_no", "score", "rank_title"});
    engine::GameObject* base = m_Parts.Base();
    m_AllObjects.clear();
    // A part that is not found still gets its null entry, so the index keeps matching the rows of
    // the scale table in Open.
    for (const char* name : {"title_all", "score_all", "rank_all"})
    {
        engine::Transform* t = base ? base->GetTransform().Find(name) : nullptr;
        m_AllObjects.emplace_back(t ? t->GetGameObject() : nullptr);
    }
    std::vector<engine::Image*> images;
    KorvoUtil::ui::GetComponentArray(base, images, {"rank_R", "rank_G", "rank_B"});
    m_ImageArray.assign(images.begin(), images.end());
    m_RankSpriteArray.clear();
    for (const char* r : {"S", "A", "B", "C", "D", "E", "F"})
        m_RankSpriteArray.push_back(engine::Sprite::Load(std::string("hud_rank_") + r));
}

engine::Image* CGIndCombatEval::GetImage(int i) const
{
    return i >= 0 && i < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(i)].Get() : nullptr;
}

engine::GameObject* CGIndCombatEval::GetPart(int i) const
{
    return i >= 0 && i < static_cast<int>(m_AllObjects.size()) ? m_AllObjects[static_cast<size_t>(i)].Get() : nullptr;
}

bool CGIndCombatEval::IsWaveMission()
{
    // Without the callback no mission counts as the wave mission, which also gives the longer wait
    // time.
    return CDataLink::ms_RunningMissionId && CDataLink::ms_RunningMissionId() == CGameManager::SPMISSIONID;
}

float CGIndCombatEval::GetWaitTime()
{
    return IsWaveMission() ? 85.0f : 100.0f;
}

// The bookkeeping happens at once, the drawing later in Update, so rank and score are asked for
// after the area has been added to the totals.
void CGIndCombatEval::Open()
{
    // the area is booked and the wave counted also where no panel shows it
    if (ms_AddAreaScoreTotal)
        ms_AddAreaScoreTotal();
    if (IsWaveMission() && ms_NextWave)
        CGIndExtra::AddEndContentGetItemRate(ms_NextWave());
    CGIndCombatEval* p = Instance();
    if (!p)
        return;
    // the three parts are widened for the languages whose words run longer
    struct sScale
    {
        float fr, gm, sp;
    };
    // One row per entry of m_AllObjects: title, score, rank. In German the score part gets x =
    // 1.0712802 and the title 0.9579832, the one factor that narrows; a language without a column
    // gets 1.
    const sScale scales[] = {{1.1428572f, 0.9579832f, 1.2689075f}, {1.0f, 1.0712802f, 1.3321799f}, {1.0f, 1.0f, 1.1f}};
    const CConfigData::eLANGUAGE lang = CGameManager::ConfigData().GetLanguage();
    for (int i = 0; i < 3; ++i)
    {
        const sScale& s = scales[i];
        const float x = lang == CConfigData::FRENCH    ? s.fr
                        : lang == CConfigData::GERMAN  ? s.gm
                        : lang == CConfigData::SPANISH ? s.sp
                                                       : 1.0f;
        if (engine::GameObject* part = p->GetPart(i))
            part->GetTransform().SetLocalScale({x, 1.0f, 1.0f});
    }
    p->SetEnabled(true);
    p->m_Step = INIT;
    // Stays on until the closing animation has ended; Update switches it off in EXIT.
    SetBattleResult(true);
}

void CGIndCombatEval::SetEnable(bool flag)
{
    CGIndCombatEval* p = GetInstance();
    if (!p)
        return;
    // Passing true enables the component but starts nothing: with the step at NONE Update does
    // nothing until Open sets INIT.
    p->SetEnabled(flag);
    if (!flag)
    {
        p->m_Parts.ShowBase(false);
        p->m_Step = NONE;
    }
}

void CGIndCombatEval::Update()
{
    switch (m_Step)
    {
    case INIT:
    {
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        // Without the mission callbacks the panel still opens, with an empty rank and the score
        // 00000000.
        const std::string rank = ms_CalcAreaRank ? ms_CalcAreaRank() : std::string();
        const int score = ms_CalcAreaScore ? ms_CalcAreaScore() : 0;
        m_Parts.SetText(SCORE_NO, engine::Format("{0:D8}", {score}));
        // The three rank images share one sprite, so they have to be set together.
        const std::shared_ptr<engine::Sprite> sprite = CGIndHelper::GetRankSprite(m_RankSpriteArray, rank);
        for (int i = RANK_R; i <= RANK_B; ++i)
            if (engine::Image* img = GetImage(i))
                img->m_Sprite = sprite;
        const CStringParam& str = CGameManager::StringParam();
        m_Parts.SetText(TITLE_TEXT, str.GetString(STR_COMBAT_EVALUATION));
        m_Parts.SetText(SCORE_TITLE, str.GetString(STR_SCORE));
        m_Parts.SetText(RANK_TITLE, str.GetString(STR_RANK));
        CHudTrace::Line("combat eval " + rank + " " + std::to_string(score));
        m_Step = 1;
        break;
    }
    case 1:
        if (m_Parts.IsEnd())
        {
            m_Parts.Fire(KorvoUtil::animator::loop());
            // Reset here and not in Open, so the time spent on the opening animation does not
            // shorten the wait.
            m_Counter = 0.0f;
            m_Step = MAIN;
        }
        break;
    case MAIN:
        m_Counter += lib::libdef::GetDeltaTimeCount();
        if (m_Counter >= GetWaitTime())
        {
            // The step changes along with the trigger, so the close is fired once and EXIT merely
            // waits for it to end.
            m_Parts.Fire(KorvoUtil::animator::close());
            m_Step = EXIT;
        }
        break;
    case EXIT:
        if (m_Parts.IsEnd())
        {
            // SetEnable does not touch the joystick, so its result mode is ended here first.
            SetBattleResult(false);
            SetEnable(false);
        }
        break;
    default: break;
    }
}
