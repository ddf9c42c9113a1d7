/*
 * Books a finished mission and plays its result screen. Start writes score, rank, clear counts,
 * countdown and flags through SetResult before anything is shown. Update then walks from INIT
 * through RESULT_IN, where the bonus rows, the rank and any learnt skills appear, to MAIN, which
 * waits for OK. The OK press puts the bonus items into the inventory and leads through EXTRA and
 * GETBONUSITEM, where they apply, to EXIT, which autosaves and hands over to the base menu.
 * m_SubStep is the position inside a step, and m_BounsListAnimNum counts the bonuses shown so far
 * and drives both the rows and the running total.
 */
#include "screens/CResult.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CRankingManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CMissionParam.h"
#include "core/data/CMissionScoreBoard.h"
#include "core/data/CSkillData.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndHelper.h"
#include "hud/CGIndSkillGet.h"
#include "hud/CScreenTrace.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "screens/SaveFailure.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
using S = CStringParam::eSTRING;
using F = CGameFlags::eFLAG;

int MissionId()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    return sm ? sm->m_MissionId : 0;
}

void PlaySE(eSoundID se, float volRate = 1.0f)
{
    CSoundManager::PlaySE(se, glm::vec3(0.0f), volRate, false, false, true);
}

// Pads with zeros to eight digits: 12345 becomes "00012345".
std::string Score8(int score)
{
    return engine::Format("{0:D8}", {score});
}

const std::string& Str(S id)
{
    return CGameManager::StringParam().GetString(id);
}

// A mission's table index and the stored score of the current difficulty; false without a row.
bool StoredScore(int& missionIdx, int& score)
{
    const int id = MissionId();
    // The table index is what the ranking calls take, while the score board is asked by mission
    // id, so both are needed. An index of -1 means the table has no such mission.
    missionIdx = CGameManager::MissionParam().GetIdxFromId(id);
    if (missionIdx == -1)
        return false;
    score = CGameManager::MissionScoreBoard().GetScoreData(CGameManager::GameData().m_Difficult, id).m_Score;
    return true;
}

// A null root, an empty path and a child that is not found all give null, so lookups can be
// chained without a test between them.
engine::GameObject* FindUnder(engine::Transform* root, const std::string& path)
{
    if (!root || path.empty())
        return nullptr;
    engine::Transform* t = root->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

// Gives null for an id outside the array and for an object that is gone. The GetText,
// GetSkillCompText and GetImage getters rest on this.
template <class T>
T* At(const std::vector<engine::WeakRef<T>>& array, int id)
{
    return id >= 0 && id < static_cast<int>(array.size()) ? array[static_cast<size_t>(id)].Get() : nullptr;
}
} // namespace

// Must run once per finished mission: each call raises the clear count again and may take more
// time off the countdown.
bool CResult::SetResult()
{
    CGameData& game = CGameManager::GameData();
    CMissionScoreBoard& board = CGameManager::MissionScoreBoard();
    const int difficult = game.m_Difficult;
    const int id = MissionId();

    // Read before the board is changed below, so it still tells whether this is the first clear.
    // The counter, the fresh countdown and the mission's own flag depend on that.
    const bool wasClear = board.IsMissionClear(id);
    CCombatEvalManager::CalcMissionBonus();
    const CMissionScoreBoard::sScoreData stored = board.GetScoreData(difficult, id);
    // Capped in the same way as in UpdateTotalScore, so the booked score and the displayed total
    // have the same upper limit.
    const int score = std::min(CCombatEvalManager::CalcMissionScore(-1), CGameData::SCORE_MAX);
    const int rank = CCombatEvalManager::CalcMissionRankType();

    // A smaller rank number is better. Score and rank are kept as separate bests: with 5000 and
    // rank 2 stored, a run of 4000 with rank 1 passes on its rank and stores 5000 with rank 1.
    if (stored.IsValid() && (score >= stored.m_Score || rank < stored.m_Rank))
    {
        const int bestScore = score >= stored.m_Score ? score : stored.m_Score;
        // A negative stored rank counts as none yet. With -1 stored and a new rank of 3, the first
        // test fails but the second holds, so 3 is taken.
        const int bestRank = rank < stored.m_Rank || stored.m_Rank < 0 ? rank : stored.m_Rank;
        engine::Log::Info(std::to_string(score));
        engine::Log::Info(std::to_string(bestRank));
        board.SetMissionParam(difficult, id, bestScore, bestRank);
    }

    // Gets the rank of this run, not the best one stored above.
    CGameManager::SkillData().UpdateMissionClear(rank);
    // Counts the clear even when the run set no new best.
    board.IncClearNum(difficult, id);

    const CMissionParamData row = CGameManager::MissionParam().Get(id);
    if (row.m_Id != -1)
    {
        bool timerTouched = false;
        // The column works as a switch: any value but -1 adds one on the first clear, and the
        // value itself is not added.
        if (!wasClear && row.m_CounterAttackCount != -1)
            ++game.m_CounterAttackCount;
        // A first clear of a mission with a rest time starts the countdown afresh. Any other clear
        // takes the stored step off a running one, where -1 means none is running. With m_RestTime
        // 10 and m_MinusTime 2, the first clear sets 10 * HOUR_TICKS and a replay leaves 8 *
        // HOUR_TICKS.
        if (!wasClear && row.m_RestTime != -1)
        {
            game.m_CounterAttackRemainingTime = static_cast<float>(row.m_RestTime) * HOUR_TICKS;
            game.m_CounterAttackMinusTime = row.m_MinusTime * static_cast<int>(HOUR_TICKS);
            timerTouched = true;
        }
        else if (game.m_CounterAttackRemainingTime != -1.0f)
        {
            game.m_CounterAttackRemainingTime -= static_cast<float>(game.m_CounterAttackMinusTime);
            timerTouched = true;
        }
        // timerTouched is needed because the idle value -1 would also pass the test for a
        // countdown that has run out.
        if (timerTouched && game.m_CounterAttackRemainingTime <= 0.0f)
        {
            game.m_CounterAttackRemainingTime = COUNTERATTACK_LAST;
            game.SetFlag(F::TUTORIAL_ARMEDPERPARE, false);
        }
        game.IncMissionClearNum(row.m_Type);
        if (!game.GetFlag(F::SSENEMY_ON))
            game.SetFlag(F::SSENEMY_ON, true);
        if (!wasClear)
            game.SetFlag(row.m_OnFlag, true);
    }
    // Stands outside the row check, so mission items are dropped even for a mission without a
    // table row, and before the autosave in UpdateExit.
    CGameManager::ItemData().ClearMissionItem();

    const CMissionScoreBoard::sScoreData now = board.GetScoreData(difficult, id);
    CScreenTrace::Line(engine::Format("booking mission {0} score {1} rank {2} best {3} {4} clears {5} countdown {6} "
                                      "minus {7} flags ssenemy {8} armedprepare {9} on {10}",
                                      {id, score, rank, now.m_Score, now.m_Rank, now.m_ClearNum,
                                       static_cast<int>(game.m_CounterAttackRemainingTime),
                                       game.m_CounterAttackMinusTime, game.GetFlag(F::SSENEMY_ON) ? 1 : 0,
                                       game.GetFlag(F::TUTORIAL_ARMEDPERPARE) ? 1 : 0,
                                       row.m_Id != -1 && game.GetFlag(row.m_OnFlag) ? 1 : 0}));
    return false;
}

// Asks about the stored best of this difficulty, not the score of this run, so SetResult has to
// have booked the run first.
bool CResult::CheckOnlineScoreEntry()
{
    int idx = -1;
    int score = 0;
    if (!StoredScore(idx, score))
        return false;
    const CRankingManager* ranking = CRankingManager::GetInstance();
    return ranking && ranking->IsNewScore(idx, CGameManager::GameData().m_Difficult, score);
}

void CResult::SetOnlineRanking()
{
    int idx = -1;
    int score = 0;
    if (!StoredScore(idx, score))
        return;
    const int difficult = CGameManager::GameData().m_Difficult;
    if (CGameManager* gm = CGameManager::GetInstance())
        gm->ClearLastScoreEntryTime();
    // The cache takes the score only when registering returns 1; any other answer leaves it as it
    // was.
    if (CRankingManager::RegisterMissionScore(idx, difficult, score) == 1)
        if (CRankingManager* ranking = CRankingManager::GetInstance())
            ranking->SetNewScoreCache(idx, difficult, score);
}

void CResult::Term()
{
    TermScreenScene("result", "result");
}

// Builds the component from scene data. Every field is optional and a missing one keeps its
// default, but a field of the wrong kind sets the error and returns null, which also frees the
// half-built object.
std::unique_ptr<engine::Component> CResult::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto r = std::make_unique<CResult>();
    auto path = [&](const char* key, std::string& out) {
        if (auto it = fields.find(key); it != fields.end())
        {
            if (!it->is_string())
            {
                error = std::string("CResult: ") + key + " must be a path";
                return false;
            }
            out = it->get<std::string>();
        }
        return true;
    };
    // Stops at the first bad path, so the error names that one.
    if (!path("okButton", r->m_OkButtonPath) || !path("gra00Sm", r->m_GraSmPath) || !path("gra00", r->m_GraPath) ||
        !path("bonusRowTemplate", r->m_RowTemplatePath))
        return nullptr;
    if (auto it = fields.find("rankSprites"); it != fields.end())
    {
        // The whole array is checked before any name is read, since get<std::string> throws on a
        // value that is not a string.
        if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const nlohmann::json& j) { return j.is_string(); }))
        {
            error = "CResult: rankSprites must be an array of sprite names";
            return nullptr;
        }
        for (const nlohmann::json& j : *it)
            r->m_RankSpriteNames.push_back(j.get<std::string>());
    }
    if (auto it = fields.find("rowHeight"); it != fields.end())
    {
        // Rows are placed by multiplying their index with this height, so zero would stack them on
        // one spot and a negative value would turn the list upside down.
        if (!it->is_number() || it->get<float>() <= 0.0f)
        {
            error = "CResult: rowHeight must be a positive number";
            return nullptr;
        }
        r->m_RowHeight = it->get<float>();
    }
    return r;
}

// Finds the children and keeps weak references to them, then leaves the screen shut: input off and
// the OK button hidden until SetStep_MAIN. Texts and images are filled later, in Start.
void CResult::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget("result");
    engine::Transform* root = GetTransform();
    m_CanvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();

    engine::GameObject* result = FindUnder(root, "mission_result");
    engine::GameObject* base = result ? KorvoUtil::ui::GetBaseObject(&result->GetTransform()) : nullptr;
    if (result)
        m_Animator = result->GetComponent<engine::Animator>();
    if (base)
    {
        if (engine::GameObject* sv = FindUnder(&base->GetTransform(), "Scroll View"))
        {
            m_ScrollView = sv->GetComponent<engine::ScrollRect>();
            if (engine::GameObject* c = FindUnder(&sv->GetTransform(), "Viewport/Content"))
            {
                m_Content = c->GetComponent<engine::RectTransform>();
                // Makes the scroll view move the same rect that AddBonusList fills and
                // ShowRowsInView measures.
                if (engine::ScrollRect* scroll = m_ScrollView.Get())
                    scroll->m_Content = m_Content.Get();
            }
        }
        m_EffectObject = FindUnder(&base->GetTransform(), "eff");
    }
    std::vector<engine::Text*> texts;
    // The names must stand in the order of the ids given to GetText, because those ids index this
    // array.
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"title", "mission_lable", "bonus_lable", "totalscore_lable", "rank_lable",
                                      "mission_title", "totalscore_text", "button_ok_text", "button_info_text"});
    m_TextArray.assign(texts.begin(), texts.end());
    std::vector<engine::Image*> images;
    KorvoUtil::ui::GetComponentArray(base, images, {"rank_r", "rank_g", "rank_b"});
    m_ImageArray.assign(images.begin(), images.end());

    engine::GameObject* comp = FindUnder(root, "skill_comp");
    m_SkillCompObject = comp;
    if (comp)
        m_SkillCompAnimator = comp->GetComponent<engine::Animator>();
    std::vector<engine::Text*> compTexts;
    KorvoUtil::ui::GetComponentArray(comp ? KorvoUtil::ui::GetBaseObject(&comp->GetTransform()) : nullptr, compTexts,
                                     {"text_01", "text_02"});
    m_SkillCompTextArray.assign(compTexts.begin(), compTexts.end());

    if (engine::GameObject* ok = FindUnder(root, m_OkButtonPath))
        m_OkButton = ok->GetComponent<engine::Button>();
    if (engine::Button* ok = m_OkButton.Get())
    {
        // The button keeps the listener, so it holds a weak reference: a click after this
        // component is gone does nothing.
        engine::WeakRef<CResult> self(this);
        ok->AddListener([self] {
            if (CResult* r = self.Get())
                r->OnClick_Button();
        });
    }
    else
        engine::Log::Warning("CResult: no OK button at " + m_OkButtonPath);
    m_Gra_00_Sm = FindUnder(root, m_GraSmPath);
    m_Gra_00 = FindUnder(root, m_GraPath);
    m_RowTemplate = FindUnder(root, m_RowTemplatePath);
    // The template is only a source for copies. It stays hidden, and AddBonusList switches each
    // copy on.
    if (engine::GameObject* t = m_RowTemplate.Get())
        t->SetActive(false);
    else
        engine::Log::Warning("CResult: no bonus row template at " + m_RowTemplatePath);
    for (const std::string& name : m_RankSpriteNames)
        m_RankSpriteArray.push_back(engine::Sprite::Load(name));

    SetInput(false);
    if (engine::Button* ok = m_OkButton.Get())
        ok->GetGameObject()->SetActive(false);
    m_bOkButton = false;
    if (engine::Text* info = GetText(BUTTON_INFO))
        info->GetGameObject()->SetActive(false);
    if (engine::GameObject* g = m_Gra_00_Sm.Get())
        g->SetActive(true);
    if (engine::GameObject* g = m_Gra_00.Get())
        g->SetActive(false);
}

void CResult::Start()
{
    SetTextOf(TITLE, Str(S::UILOCALIZE_RLT_MISSION_RESULT));
    SetTextOf(MISSION_LABLE, Str(S::UILOCALIZE_RLT_MISSION));
    SetTextOf(BONUS_LABLE, Str(S::UILOCALIZE_RLT_BONUS_LIST));
    SetTextOf(TOTALSCORE_LABLE, Str(S::UILOCALIZE_RLT_TOTAL_SCORE));
    SetTextOf(RANK_LABLE, Str(S::UILOCALIZE_RLT_RANK));
    SetTextOf(BUTTON_OK, Str(S::UILOCALIZE_OK));
    if (engine::Text* t = GetSkillCompText(SKILL_COMP_TEXT_01))
        t->SetText(Str(S::UILOCALIZE_RLT_MISSION_SKILL_COMPLETE_0));
    if (engine::Text* t = GetSkillCompText(SKILL_COMP_TEXT_02))
        t->SetText(Str(S::UILOCALIZE_RLT_MISSION_SKILL_COMPLETE_1));

    m_Step = INIT;
    m_SubStep = 0;
    m_BonusItemIdx = 0;
    // Comes before the total and the rank are displayed, because CalcMissionBonus runs inside it.
    SetResult();
    SetTextOf(MISSION_TITLE, CGameManager::MissionParam().GetName(MissionId(), true));
    UpdateTotalScore();
    // Shows the rank of this run, which can be worse than the best one on the board. The three
    // images share one sprite.
    const std::shared_ptr<engine::Sprite> rank =
        CGIndHelper::GetRankSprite(m_RankSpriteArray, CCombatEvalManager::CalcMissionRank());
    for (int i = 0; i < IMAGE_NUM; ++i)
        if (engine::Image* img = GetImage(i))
            img->m_Sprite = rank;
    CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::MISSION_RESULT, 1.0f, true, true, 120.0f);
    CCameraHelper::EnablePostEffect(false);
    CCameraHelper::SetReverbZone(-1);
    if (engine::GameObject* comp = m_SkillCompObject.Get())
        comp->SetActive(false);
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::OFF);
}

void CResult::Update()
{
    switch (m_Step)
    {
    case INIT: UpdateInit(); break;
    case RESULT_IN: UpdateResultIn(); break;
    case EXTRA: UpdateExtra(); break;
    case GETBONUSITEM: UpdateGetBonusItem(); break;
    case EXIT: UpdateExit(); break;
    case MAIN: m_PadNavi.Update(GetGameObject()); break; // waits for the OK button
    default: break;
    }
    CScreenTrace::Steps("result", m_Step, m_SubStep, 0);
}

// Steps are changed through here so that the new one begins at its sub-step 0. A sub-step of 200
// left over from the last step would skip the set-up and go straight to the waiting part.
void CResult::SetStep(int step)
{
    m_Step = step;
    m_SubStep = 0;
}

// The only place that opens input and shows the OK button, reached once the rank and skill
// displays are over.
void CResult::SetStep_MAIN()
{
    SetStep(MAIN);
    SetInput(true);
    if (engine::Button* ok = m_OkButton.Get())
        ok->GetGameObject()->SetActive(true);
}

// Sends a new best to the ranking first, then fades in from black and waits for the fade to end
// before the result opens.
void CResult::UpdateInit()
{
    switch (m_SubStep)
    {
    case 0:
        if (CheckOnlineScoreEntry())
            SetOnlineRanking();
        m_SubStep = 2;
        break;
    case 2:
        CFade::SetFade(CFade::eTYPE::NORMAL, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 0), FADE_TIME, false);
        m_SubStep = 200;
        break;
    case 200:
        if (!CFade::IsFade())
            SetStep(RESULT_IN);
        break;
    default: break;
    }
}

// Opens the panel, adds the rows one by one in 201, pauses and shows the rank in 202, and waits
// for its animation in 600. Learnt skills then take 601, and a completed set takes 602; without
// them the screen goes straight to MAIN.
void CResult::UpdateResultIn()
{
    const int bonusNum = CCombatEvalManager::GetMissionBonusNum();
    switch (m_SubStep)
    {
    case 0:
        Trigger(m_Animator.Get(), "open");
        m_SubStep = 200;
        break;
    case 200:
        if (KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
        {
            // The timer starts at ROW_FIRST instead of zero, so the first row comes after
            // ROW_INTERVAL less ROW_FIRST.
            m_BounsListAnimTimer = ROW_FIRST;
            // an empty bonus list has no row to wait for
            m_SubStep = bonusNum > 0 ? 201 : 202;
            if (bonusNum == 0)
                m_BounsListAnimTimer = 0.0f;
        }
        break;
    case 201:
        // A touch, or OK on a pad, skips the row animation: the remaining rows are added at once
        // and the total jumps to its end value. The wait before the rank still runs in full.
        if (CInputManager::IsPadTrigger(ePAD::TOUCH) ||
            (CGameManager::IsEnablePadNavigation() && CInputManager::IsPadTrigger(CInputManager::GetOK())))
        {
            m_BounsListAnimTimer = 0.0f;
            FixBonusList();
            UpdateTotalScore();
            m_SubStep = 202;
            break;
        }
        // Runs before a row is added, so a new row gets its scrolling and effect on the next call.
        UpdateAddBounsList();
        m_BounsListAnimTimer += lib::libdef::GetDeltaTimeCount();
        if (m_BounsListAnimTimer >= ROW_INTERVAL)
        {
            // Subtracts the interval instead of clearing the timer, so time left over counts
            // towards the next row and the pace stays even. At most one row is added per call.
            m_BounsListAnimTimer -= ROW_INTERVAL;
            AddBonusList(m_BounsListAnimNum);
            ++m_BounsListAnimNum;
            UpdateTotalScore();
            CSoundManager::SetSeInstanceVolume(0.35f);
            PlaySE(eSoundID::OFFSET, 0.25f);
        }
        if (m_BounsListAnimNum >= bonusNum)
        {
            m_BounsListAnimTimer = 0.0f;
            m_SubStep = 202;
        }
        break;
    case 202:
        // Still needed here, because the last row was added after this call in 201 and has yet to
        // be scrolled to and given its effect.
        UpdateAddBounsList();
        m_BounsListAnimTimer += lib::libdef::GetDeltaTimeCount();
        if (m_BounsListAnimTimer > RANK_WAIT)
        {
            Trigger(m_Animator.Get(), "rank");
            PlaySE(eSoundID::RESULTRANK);
            m_SubStep = 600;
        }
        break;
    case 600:
        if (KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
        {
            // False means there is nothing new to show, so the skill window is not waited for.
            if (!CGameManager::SkillData().UpdateSkillLearn())
            {
                SetStep_MAIN();
                break;
            }
            PlaySE(eSoundID::SKILLGET);
            m_SubStep = 601;
        }
        break;
    case 601:
        if (CGIndSkillGet::IsRuning())
            break;
        if (CGameManager::SkillData().IsSkillComp(MissionId()))
        {
            PlaySE(eSoundID::SKILLGET);
            if (engine::GameObject* comp = m_SkillCompObject.Get())
                comp->SetActive(true);
            Trigger(m_SkillCompAnimator.Get(), "open");
            m_SubStep = 602;
        }
        else
            SetStep_MAIN();
        break;
    case 602:
        if (KorvoUtil::animator::IsEnd(m_SkillCompAnimator.Get(), 0))
        {
            if (engine::GameObject* comp = m_SkillCompObject.Get())
                comp->SetActive(false);
            SetStep_MAIN();
        }
        break;
    default: break;
    }
}

void CResult::OnClick_Button()
{
    // A second press would run CalcBonusItem again and add the items twice.
    if (m_bOkButton)
        return;
    PlaySE(eSoundID::OK);
    // Has to come before the step is chosen, here and in UpdateExtra, because an empty list means
    // GETBONUSITEM is skipped.
    CalcBonusItem();
    if (CGIndExtra::IsCondEnable())
        SetStep(EXTRA);
    else
        SetStep(m_BonusItemList.empty() ? EXIT : GETBONUSITEM);
    SetInput(false);
    m_bOkButton = true;
}

void CResult::UpdateExtra()
{
    switch (m_SubStep)
    {
    case 0:
        CGIndExtra::Result();
        m_SubStep = 200;
        break;
    case 200:
        // Goes on at the next call when no dialog is running, so the step also ends if Result
        // opened none.
        if (!CGIndCommonDialog::IsRuning())
            SetStep(m_BonusItemList.empty() ? EXIT : GETBONUSITEM);
        break;
    default: break;
    }
}

void CResult::UpdateGetBonusItem()
{
    switch (m_SubStep)
    {
    case 0:
    {
        // The index needs no check: this step is entered only with a filled list, and sub-step 200
        // tests the index before coming back here.
        const int itemId = m_BonusItemList[static_cast<size_t>(m_BonusItemIdx)].m_ItemId;
        const std::string name = CGameManager::ItemParam().Get(itemId).GetName();
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(S::RESULT_CLEAR_BOUNS_TITLE),
                                engine::Format(Str(S::RESULT_CLEAR_BOUNS_BODY), {name}));
        m_SubStep = 200;
        break;
    }
    case 200:
        if (CGIndCommonDialog::IsRuning())
            break;
        ++m_BonusItemIdx;
        // With two items the index goes 0, 1, and at 2 the step ends, giving one dialog for each
        // item.
        if (m_BonusItemIdx >= static_cast<int>(m_BonusItemList.size()))
            SetStep(EXIT);
        else
            m_SubStep = 0;
        break;
    default: break;
    }
}

void CResult::UpdateExit()
{
    switch (m_SubStep)
    {
    case 0:
        // the hub reads the slot as it is saved here, so the base-menu step is set first
        CGameManager::GameData().m_BaseMenuStep = CGameData::START;
        // A failed save only delays the exit: sub-step 100 waits for the dialog and then starts
        // the same fade.
        if (OpenDialogIfSaveFailed(CSaveLoad::AutoSaveReq()))
        {
            m_SubStep = 100;
            break;
        }
        CFade::SetFade(CFade::eTYPE::NORMAL, glm::vec4(0, 0, 0, 0), glm::vec4(0, 0, 0, 1), FADE_TIME, false);
        m_SubStep = 200;
        break;
    case 100:
        // the autosave failed: the player has read so before the screen goes on as it would
        if (CGIndCommonDialog::IsRuning())
            break;
        CFade::SetFade(CFade::eTYPE::NORMAL, glm::vec4(0, 0, 0, 0), glm::vec4(0, 0, 0, 1), FADE_TIME, false);
        m_SubStep = 200;
        break;
    case 200:
        if (CFade::IsFade())
            break;
        CGameManager::GameData().m_BaseMenuStep = CGameData::START;
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(CGameManager::BASEMENU);
        // No case handles 201, so the status change is requested once and the screen then stands
        // still under black.
        m_SubStep = 201;
        break;
    default: break; // the game manager ends the screen
    }
}

// Fills the list for the dialogs and adds the items to the inventory right away; the dialogs only
// announce them. The autosave in UpdateExit comes later and so finds them there.
void CResult::CalcBonusItem()
{
    m_BonusItemList.clear();
    const CMissionParamData row = CGameManager::MissionParam().Get(MissionId());
    if (row.m_Id == -1)
        return;
    // A difficulty without a case keeps the three zeros and gives no items.
    int ids[3] = {0, 0, 0};
    switch (CGameManager::GameData().m_Difficult)
    {
    case CGameData::EASY: ids[0] = row.m_BonusEasy1, ids[1] = row.m_BonusEasy2, ids[2] = row.m_BonusEasy3; break;
    case CGameData::NORMAL:
        ids[0] = row.m_BonusNormal1, ids[1] = row.m_BonusNormal2, ids[2] = row.m_BonusNormal3;
        break;
    case CGameData::HARD: ids[0] = row.m_BonusHard1, ids[1] = row.m_BonusHard2, ids[2] = row.m_BonusHard3; break;
    default: break;
    }
    for (const int id : ids)
    {
        // Values below 1 are empty slots: 12, 0 and 7 give two entries in the list.
        if (id < 1)
            continue;
        m_BonusItemList.push_back({CBonusItem::NORMAL, id});
        CGameManager::ItemData().AddItem(id, 0, 1);
    }
    CSceneManager::AwardEndContentItem();
}

// Rows hang downwards from the top, and the content grows with them. With a row height of 40, the
// third row finds n = 2, sits at y = -80 and makes the content 120 high. Without a template or
// content nothing is added, but the callers still count on, so the screen does not stall.
void CResult::AddBonusList(int idx)
{
    engine::GameObject* tmpl = m_RowTemplate.Get();
    engine::RectTransform* content = m_Content.Get();
    if (!tmpl || !content)
        return;
    engine::GameObject* row = engine::GameObject::Instantiate(*tmpl, content->GetTransform());
    row->SetActive(true);
    const int n = static_cast<int>(m_BonusRows.size());
    if (engine::RectTransform* rt = row->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(glm::vec2(rt->GetAnchoredPosition().x, -m_RowHeight * static_cast<float>(n)));
    content->m_SizeDelta.y = m_RowHeight * static_cast<float>(n + 1);
    const int type = CCombatEvalManager::GetMissionBonusType(idx);
    if (engine::Transform* t = row->GetTransform().Find("bonusbg/bonus_text_0"))
        if (engine::Text* text = t->GetGameObject()->GetComponent<engine::Text>())
            text->SetText(CGameManager::MissionBonusParam().Get(type).GetName());
    if (engine::Transform* t = row->GetTransform().Find("bonusbg/point_text_0"))
        if (engine::Text* text = t->GetGameObject()->GetComponent<engine::Text>())
            text->SetText(Score8(CCombatEvalManager::GetMissionBonusScore(idx)));
    m_BonusRows.emplace_back(row);
    // Holds just the newest row, so when several are added at once the effect plays on the last of
    // them.
    m_EffectReq = row;
}

void CResult::FixBonusList()
{
    const int num = CCombatEvalManager::GetMissionBonusNum();
    // Begins after the rows already shown so that none appears twice: with 2 of 5 shown, it adds
    // indexes 2, 3 and 4.
    for (int i = m_BounsListAnimNum; i < num; ++i)
        AddBonusList(i);
    m_BounsListAnimNum = num;
}

void CResult::UpdateAddBounsList()
{
    // Keeps the list at its lower end, where the newest row is.
    if (engine::ScrollRect* scroll = m_ScrollView.Get())
        if (scroll->GetVerticalNormalizedPosition() > 0.0f)
            scroll->SetVerticalNormalizedPosition(0.0f);
    ShowRowsInView();
    engine::GameObject* row = m_EffectReq.Get();
    if (!row)
        return;
    if (engine::GameObject* eff = m_EffectObject.Get())
        eff->GetTransform().SetPosition(row->GetTransform().GetPosition());
    Trigger(m_Animator.Get(), "eff");
    // Cleared so that the effect plays once per request and not on every call.
    m_EffectReq.Reset();
}

// The scroll view cuts what lies outside its viewport; rows wholly outside are switched off.
void CResult::ShowRowsInView()
{
    const engine::ScrollRect* scroll = m_ScrollView.Get();
    const engine::RectTransform* content = m_Content.Get();
    if (!scroll || !content)
        return;
    const float top = content->GetAnchoredPosition().y;
    const engine::RectTransform* view = scroll->GetGameObject()->GetComponent<engine::RectTransform>();
    const float viewH = view ? view->GetSize().y : 0.0f;
    for (size_t i = 0; i < m_BonusRows.size(); ++i)
        if (engine::GameObject* row = m_BonusRows[i].Get())
        {
            const float y0 = m_RowHeight * static_cast<float>(i) - top; // row top below the viewport's top
            // The half-unit margin keeps a row that only touches an edge switched off. With height
            // 40, a view of 120 and top at 40, row 0 ends at 0 and is off, row 3 starts at 80 and
            // is on, and row 4 starts at 120 and is off.
            row->SetActive(y0 < viewH - 0.5f && y0 + m_RowHeight > 0.5f);
        }
}

// Counts only the bonuses whose rows have been added, so the total climbs along with the list.
void CResult::UpdateTotalScore()
{
    SetTextOf(TOTALSCORE_TEXT,
              Score8(std::min(CCombatEvalManager::CalcMissionScore(m_BounsListAnimNum), CGameData::SCORE_MAX)));
}

void CResult::Trigger(engine::Animator* animator, const char* name)
{
    if (animator)
        animator->SetTrigger(name);
}

// Sets both flags together, as IsInputOpen calls the screen open only when both are on.
void CResult::SetInput(bool on)
{
    if (engine::CanvasGroup* g = m_CanvasGroup.Get())
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

// A screen without a canvas group counts as closed.
bool CResult::IsInputOpen() const
{
    const engine::CanvasGroup* g = m_CanvasGroup.Get();
    return g && g->m_bBlocksRaycasts && g->m_bInteractable;
}

void CResult::SetTextOf(int id, const std::string& text)
{
    if (engine::Text* t = GetText(id))
        t->SetText(text);
}

engine::Text* CResult::GetText(int id) const
{
    return At(m_TextArray, id);
}

engine::Text* CResult::GetSkillCompText(int id) const
{
    return At(m_SkillCompTextArray, id);
}

engine::Image* CResult::GetImage(int id) const
{
    return At(m_ImageArray, id);
}
