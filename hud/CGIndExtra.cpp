/*
 * Keeps one objective at a time and draws its progress as glyphs in a row of image cells. Open
 * hands its texts to SetParam, which fills the parameters, redraws and starts the step machine:
 * INIT, 1 and MAIN on the way in, EXIT and 201 on the way out after Close, ending in Clear. m_Type
 * decides what the parameters mean: m_ParamF is the ticks left, m_ParamI0 what is counted,
 * m_ParamI1 the target and m_ParamI2 the count so far. The static Add calls raise the count only
 * while their own type is open, then go through UpdateParam and SetCounter to the cells.
 */
#include "hud/CGIndExtra.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndMinMap.h"
#include "hud/CHudTrace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// Row ids for CStringParam::GetString. The two BODY rows are formats that Result joins into one
// message: the first takes the item name, the second the target count.
constexpr int STR_RESULT_EXTRA_ITEM_TITLE = 186;
constexpr int STR_RESULT_EXTRA_ITEM_BODY_0 = 187;
constexpr int STR_RESULT_EXTRA_ITEM_BODY_1 = 188;
constexpr int STR_EXTRA_TIMELIMIT = 307;
constexpr int STR_EXTRA_TARGET = 308;
constexpr int STR_EXTRA_ITEM = 309;
constexpr int STR_EXTRA_RESCUE = 310;
constexpr int STR_EXTRA_REMAINING_TIME = 311;
constexpr int STR_EXTRA_ENDCONTENTS_JP = 585;
constexpr int STR_EXTRA_ENDCONTENTS_US = 586;
constexpr int STR_EXTRA_ENDCONTENTS_RATE = 587;

// Script texts are outside input: a bad number opens nothing instead of throwing.
bool ParseInt(const std::string& text, int& out)
{
    // Leading spaces are skipped by hand because from_chars does not skip them.
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ')
        ++b;
    const auto r = std::from_chars(b, e, out);
    // The whole text must be consumed, so "12" and " -3" pass while "12x", "12 " and a number too
    // big for int fail. After a failure out may already be written ("12x" leaves 12), so callers
    // must not use it.
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// The order of these names is a contract with GetSprite: a digit is its own index, and dot, colon
// and slash are the last three.
std::string GlyphName(int i)
{
    static const char* const NAMES[CGIndExtra::GLYPH_NUM] = {"0", "1", "2", "3",   "4",     "5",    "6",
                                                             "7", "8", "9", "dot", "colon", "slash"};
    return std::string("hud_num_") + NAMES[i];
}
} // namespace

void CGIndExtra::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"timelimit_text_00", "timelimit_text_01", "endcontent_text", "endcontent_num"});
    m_TextArray.assign(texts.begin(), texts.end());
    std::vector<std::string> names;
    for (int i = 0; i < CELL_NUM; ++i)
        names.push_back("num" + std::to_string(i));
    // The backgrounds must follow all the glyph cells: GetBgImage(no) looks at CELL_NUM + no, so
    // bg0 is entry 11.
    for (int i = 0; i < CELL_NUM; ++i)
        names.push_back("bg" + std::to_string(i));
    std::vector<engine::Image*> images;
    KorvoUtil::ui::GetComponentArray(base, images, names);
    m_ImageArray.assign(images.begin(), images.end());
    // Direct children only are searched; an endcontent_base nested deeper would not be found and
    // SetParam would then leave it alone.
    if (base)
        for (engine::Transform* c : base->GetTransform().GetChildren())
            if (c->GetGameObject()->GetName() == "endcontent_base")
                m_EndcontentBaseObject = c->GetGameObject();
    m_Cmn05_SpriteArray.clear();
    if (base)
        for (int i = 0; i < GLYPH_NUM; ++i)
            m_Cmn05_SpriteArray.push_back(engine::Sprite::Load(GlyphName(i)));
    m_StringBuilder.reserve(64);
}

// The panel starts hidden and disabled until Open enables it.
void CGIndExtra::Start()
{
    Clear();
}

// Traces real changes only. The line includes m_Type, so callers set the type before the step.
void CGIndExtra::SetStep(int step)
{
    if (step != m_Step)
        CHudTrace::Line("extra step " + std::to_string(step) + " type " + std::to_string(static_cast<int>(m_Type)));
    m_Step = step;
}

engine::Text* CGIndExtra::GetText(int id) const
{
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Image* CGIndExtra::GetNumImage(int no) const
{
    return no >= 0 && no < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(no)].Get()
                                                                  : nullptr;
}

std::shared_ptr<engine::Sprite> CGIndExtra::GetSprite(char code) const
{
    const int n = static_cast<int>(m_Cmn05_SpriteArray.size());
    // With 13 glyphs '.' is 10, ':' is 11 and '/' is 12. If no glyphs were loaded n is 0, and the
    // range test below turns both the negative indices and the digits into null.
    int idx = -1;
    if (code == ':')
        idx = n - 2;
    else if (code == '.')
        idx = n - 3;
    else if (code == '/')
        idx = n - 1;
    else if (code >= '0' && code <= '9')
        idx = code - '0';
    return idx >= 0 && idx < n ? m_Cmn05_SpriteArray[static_cast<size_t>(idx)] : nullptr;
}

void CGIndExtra::SetTextOf(int id, const std::string& text)
{
    if (engine::Text* t = GetText(id))
        t->SetText(text);
}

// Shows the first count backgrounds and hides the rest, so a short counter does not keep the wide
// strip of an earlier clock.
void CGIndExtra::ShowBgCells(int count)
{
    m_BgCellNum = count;
    for (int i = 0; i < CELL_NUM; ++i)
        if (engine::Image* img = GetBgImage(i))
            img->GetGameObject()->SetActive(i < count);
}

void CGIndExtra::Open(eTYPE type, const std::string& str0, const std::string& str1)
{
    CGIndExtra* e = Instance();
    if (!e)
        return;
    // The wave panel cannot be replaced by another objective. This holds through its closing
    // animation too, since Clear is what disables the component.
    if (e->IsEnabled() && e->m_Type == eTYPE::ENDCONTENTS)
        return;
    // Stopping the clock changes only the type: RunUpdate no longer counts down, m_ParamF keeps
    // the ticks left for GetTime, and the panel stays on screen. IsFaild and IsAchevement both
    // answer false from here on.
    if (type == eTYPE::TIME_STOP)
    {
        e->m_Type = eTYPE::TIME_STOP;
        if (ms_SetTimeBonus)
            ms_SetTimeBonus(static_cast<int>(e->m_ParamF));
        return;
    }
    // The flag goes up only when an item panel really opened. Other types leave it as it was, and
    // it stays up past Clear until DisableCond.
    if (e->SetParam(type, str0, str1) && type == eTYPE::ITEM)
        e->m_bCondEnable = true;
}

// Texts are parsed before any member is changed, so a false return leaves the panel that was open
// untouched. What str0 holds depends on the type: ticks for TIME, an item id for ITEM, a character
// for ENEMY and RESCUE.
bool CGIndExtra::SetParam(eTYPE type, const std::string& str0, const std::string& str1)
{
    const CStringParam& strings = CGameManager::StringParam();
    int bg = 0;
    // Width of "count/target" when both have as many digits as the target: 12 gives "12:", 3
    // characters, so 2 * 3 - 1 = 5 cells for "00/12"; 100 gives 7. The D2 must match the format in
    // UpdateParam.
    auto targetCells = [](int target) {
        return 2 * static_cast<int>(engine::Format("{0:D2}:", {target}).size()) - 1;
    };
    int i0 = 0, i1 = 0;
    switch (type)
    {
    case eTYPE::TIME:
        if (!ParseInt(str0, i0))
        {
            engine::Log::Error("objective panel: the time \"" + str0 + "\" is not a number");
            return false;
        }
        m_ParamF = static_cast<float>(i0);
        SetTextOf(TEXT_00, strings.GetString(STR_EXTRA_REMAINING_TIME));
        SetTextOf(TEXT_01, strings.GetString(STR_EXTRA_TIMELIMIT));
        // The clock text "00:MM:SS.hh" fills all eleven cells.
        bg = CELL_NUM;
        break;
    case eTYPE::ENEMY:
    case eTYPE::RESCUE:
    case eTYPE::ITEM:
    {
        const bool item = type == eTYPE::ITEM;
        if ((item && !ParseInt(str0, i0)) || !ParseInt(str1, i1))
        {
            engine::Log::Error("objective panel: the target \"" + str0 + "\" / \"" + str1 + "\" is not a number");
            return false;
        }
        if (item && i1 > ELEMENT_MAX)
        {
            // only 32 pieces are recorded for the result's hand-over
            engine::Log::Error("objective panel: an item target of " + std::to_string(i1) + " is more than " +
                               std::to_string(ELEMENT_MAX) + "; counting to " + std::to_string(ELEMENT_MAX));
            i1 = ELEMENT_MAX;
        }
        m_ParamI0 = item ? i0 : CGameManager::CharaParam().GetIdx(str0);
        // The panel still opens after this message. AddEnemy then refuses every code and the count
        // stays at 0, whereas AddRescue does not look at the index.
        if (m_ParamI0 < 0)
            engine::Log::Error("objective panel: no character \"" + str0 + "\" to count");
        m_ParamI1 = i1;
        // The count restarts for each new target, but m_GetItemElementArray is not cleared; its
        // slots are overwritten as items come in.
        m_ParamI2 = 0;
        SetTextOf(TEXT_00, item ? CGameManager::ItemParam().GetName(i0) : CCharaParam::GetName(str0));
        SetTextOf(TEXT_01, strings.GetString(item                     ? STR_EXTRA_ITEM
                                             : type == eTYPE::ENEMY ? STR_EXTRA_TARGET
                                                                    : STR_EXTRA_RESCUE));
        bg = targetCells(m_ParamI1);
        break;
    }
    case eTYPE::ENDCONTENTS:
        m_ParamI1 = 0;
        m_ParamI2 = 0;
        SetTextOf(TEXT_00, strings.GetString(STR_EXTRA_ENDCONTENTS_JP));
        SetTextOf(TEXT_01, strings.GetString(STR_EXTRA_ENDCONTENTS_US));
        SetTextOf(ENDCONTENT_TEXT, strings.GetString(STR_EXTRA_ENDCONTENTS_RATE));
        break;
    default: break;
    }
    // The type must be in place before UpdateParam and RunUpdate, which both branch on it.
    m_Type = type;
    ShowBgCells(std::min(bg, CELL_NUM));
    if (engine::GameObject* part = m_EndcontentBaseObject.Get())
        part->SetActive(type == eTYPE::ENDCONTENTS);
    UpdateParam();
    SetEnabled(true);
    SetStep(INIT);
    // Runs INIT at once, so the base object is active and the open trigger set before Open
    // returns, without waiting for the next Update.
    RunUpdate();
    return true;
}

// Only asks for the closing; the animation plays over later updates and Clear follows at its end.
void CGIndExtra::Close()
{
    CGIndExtra* e = Instance();
    if (e && e->m_Step != NONE)
        e->SetStep(EXIT);
}

// Hides the panel at once, without the animation. The parameters and recorded elements are kept,
// so Result can still read them.
void CGIndExtra::Clear()
{
    CGIndExtra* e = GetInstance();
    if (!e)
        return;
    e->m_Type = eTYPE::NONE;
    e->SetStep(NONE);
    if (engine::GameObject* base = e->m_BaseObject.Get())
        base->SetActive(false);
    e->SetEnabled(false);
}

// Ticks left, at 60 to the second, with the fraction cut off. It is 0 for other types and for a
// disabled panel, so 0 alone does not mean the time ran out; IsFaild tells that.
int CGIndExtra::GetTime()
{
    const CGIndExtra* e = Instance();
    if (!e || !e->IsEnabled() || (e->m_Type != eTYPE::TIME && e->m_Type != eTYPE::TIME_STOP))
        return 0;
    return static_cast<int>(e->m_ParamF);
}

bool CGIndExtra::IsFaild()
{
    const CGIndExtra* e = Instance();
    return e && e->m_Type == eTYPE::TIME && e->m_ParamF <= 0.0f;
}

// Counted types are met at the target or above it, so a target of 0 is met as soon as it opens. A
// time limit counts as met for as long as time is left.
bool CGIndExtra::IsAchevement()
{
    const CGIndExtra* e = Instance();
    if (!e)
        return false;
    switch (e->m_Type)
    {
    case eTYPE::ENEMY:
    case eTYPE::ITEM:
    case eTYPE::RESCUE: return e->m_ParamI2 >= e->m_ParamI1;
    case eTYPE::TIME: return !IsFaild();
    default: return false;
    }
}

void CGIndExtra::DisableCond()
{
    if (CGIndExtra* e = Instance())
        e->m_bCondEnable = false;
}

bool CGIndExtra::IsCondEnable()
{
    const CGIndExtra* e = Instance();
    return e && e->m_bCondEnable;
}

// True means the code was the open target and was counted. The count is not capped, so it can go
// past the target.
bool CGIndExtra::AddEnemy(const std::string& code)
{
    CGIndExtra* e = GetInstance();
    // a target code the table lacks (-1) must not match every unknown code
    if (!e || e->m_Type != eTYPE::ENEMY || e->m_ParamI0 < 0 ||
        e->m_ParamI0 != CGameManager::CharaParam().GetIdxFromCode(code))
        return false;
    ++e->m_ParamI2;
    e->UpdateParam();
    return true;
}

bool CGIndExtra::AddItem(int id, int element)
{
    CGIndExtra* e = GetInstance();
    if (!e || e->m_Type != eTYPE::ITEM || e->m_ParamI0 != id)
        return false;
    CGIndMinMap::DelIcon(CGIndMinMap::eICONTYPE::ITEM, ms_FieldName ? ms_FieldName() : std::string());
    // The element goes into the slot of the current count, before the increment. With 32 recorded,
    // further items still count but their elements are dropped.
    if (e->m_ParamI2 < ELEMENT_MAX)
        e->m_GetItemElementArray[static_cast<size_t>(e->m_ParamI2)] = element;
    ++e->m_ParamI2;
    e->UpdateParam();
    return true;
}

void CGIndExtra::AddRescue()
{
    CGIndExtra* e = GetInstance();
    if (!e || e->m_Type != eTYPE::RESCUE)
        return;
    ++e->m_ParamI2;
    e->UpdateParam();
}

void CGIndExtra::AddEndContentGetItemRate(int rate)
{
    CGIndExtra* e = GetInstance();
    if (!e || e->m_Type != eTYPE::ENDCONTENTS)
        return;
    // The rate is kept by the mission layer, not here, so it has to be passed on before
    // UpdateParam reads it back.
    if (ms_AddEndContentItemGetRate)
        ms_AddEndContentItemGetRate(rate);
    e->UpdateParam();
}

void CGIndExtra::IncEndContentGetItemNum()
{
    CGIndExtra* e = GetInstance();
    if (!e || e->m_Type != eTYPE::ENDCONTENTS)
        return;
    ++e->m_ParamI2;
    e->UpdateParam();
}

// Redraws the wave panel from the current rate without changing the item count.
void CGIndExtra::UpdateEndContentParam()
{
    CGIndExtra* e = GetInstance();
    if (e && e->m_Type == eTYPE::ENDCONTENTS)
        e->UpdateParam();
}

// Shows the result dialog and hands the collected items over. It gives as many as the target asks
// for, not as many as were picked up, so call it once the target is reached: slots not filled this
// time hold older values.
void CGIndExtra::Result()
{
    CGIndExtra* e = Instance();
    if (!e)
        return;
    const CStringParam& strings = CGameManager::StringParam();
    const std::string name = CGameManager::ItemParam().GetName(e->m_ParamI0);
    const bool jp = CGameManager::ConfigData().GetLanguage() == CConfigData::eLANGUAGE::JP;
    // The two sentences are joined by a space except in Japanese.
    const std::string msg = engine::Format(strings.GetString(STR_RESULT_EXTRA_ITEM_BODY_0), {name}) +
                            (jp ? "" : " ") + engine::Format(strings.GetString(STR_RESULT_EXTRA_ITEM_BODY_1), {e->m_ParamI1});
    CGIndCommonDialog::Open(CGIndCommonDialog::NONE, strings.GetString(STR_RESULT_EXTRA_ITEM_TITLE), msg);
    const int n = std::min(e->m_ParamI1, ELEMENT_MAX);
    for (int i = 0; i < n; ++i)
        CGameManager::ItemData().AddItem(e->m_ParamI0, e->m_GetItemElementArray[static_cast<size_t>(i)], -1);
}

void CGIndExtra::UpdateParam()
{
    switch (m_Type)
    {
    case eTYPE::ENEMY:
    case eTYPE::ITEM:
    case eTYPE::RESCUE:
        m_StringBuilder.clear();
        m_StringBuilder += engine::Format("{0:D2}/{1:D2}", {m_ParamI2, m_ParamI1});
        SetCounter(m_StringBuilder);
        break;
    case eTYPE::ENDCONTENTS:
    {
        // The rate is in hundredths of a percent, written digit by digit: 1234 gives "012.34%" and
        // the ceiling 10000 gives "100.00%". Without a reader it shows as 0.
        const int r = std::clamp(ms_GetEndContentItemGetRate ? ms_GetEndContentItemGetRate() : 0, 0, 10000);
        SetTextOf(ENDCONTENT_NUM, engine::Format("{0}{1}{2}.{3}{4}%", {r / 10000 % 10, r / 1000 % 10, r / 100 % 10,
                                                                        r / 10 % 10, r % 10}));
        m_StringBuilder.clear();
        m_StringBuilder += engine::Format("{0:D3}", {m_ParamI2});
        SetCounter(m_StringBuilder);
        break;
    }
    case eTYPE::TIME: UpdateTime(); break;
    default: break;
    }
}

// Takes the frame's ticks off and redraws, stopping at exactly 0, which IsFaild tests. For example
// 5430 ticks are 5430 / 3600 = 1 minute, 1830 / 60 = 30 seconds and 30 ticks over, shown as
// "00:01:30.50".
void CGIndExtra::UpdateTime()
{
    m_ParamF = std::max(m_ParamF - lib::libdef::GetDeltaTimeCount(), 0.0f);
    const int t = static_cast<int>(m_ParamF);
    // the hundredths divide as floats: 90 ticks read 00:00:01.50
    const int hundredths = static_cast<int>(static_cast<float>(t % 60) / 60.0f * 100.0f);
    m_StringBuilder.clear();
    m_StringBuilder += engine::Format("00:{0:D2}:{1:D2}.{2:D2}", {t / 3600, (t % 3600) / 60, hundredths});
    SetCounter(m_StringBuilder);
    // Traces once per whole second instead of on every frame.
    if (t / 60 != m_TracedSecond)
    {
        m_TracedSecond = t / 60;
        CHudTrace::Line("clock " + m_CounterText);
    }
}

// Lays the text into the cells from the left, one character each, cutting it at eleven. A clock of
// 100 minutes or more would be twelve characters long. The length and glyph errors share one flag,
// so only the first of either is logged and a per-frame redraw cannot flood the log.
void CGIndExtra::SetCounter(const std::string& text)
{
    m_CounterText = text.substr(0, std::min<size_t>(text.size(), CELL_NUM));
    if (text.size() > static_cast<size_t>(CELL_NUM) && !m_bMissingGlyphLogged)
    {
        engine::Log::Error("objective panel: \"" + text + "\" is longer than the counter's cells");
        m_bMissingGlyphLogged = true;
    }
    for (size_t i = 0; i < m_CounterText.size(); ++i)
    {
        engine::Image* cell = GetNumImage(static_cast<int>(i));
        if (!cell)
            continue;
        std::shared_ptr<engine::Sprite> glyph = GetSprite(m_CounterText[i]);
        if (!glyph && !m_bMissingGlyphLogged)
        {
            engine::Log::Error(std::string("objective panel: no counter glyph for '") + m_CounterText[i] + "'");
            m_bMissingGlyphLogged = true;
        }
        // a character without a glyph empties its cell rather than showing a wrong one
        cell->m_Sprite = glyph;
        cell->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, glyph ? 1.0f : 0.0f));
    }
    // the cells past a shorter text (a count after a clock) would still show the old glyphs
    for (int i = static_cast<int>(m_CounterText.size()); i < CELL_NUM; ++i)
        if (engine::Image* cell = GetNumImage(i))
        {
            cell->m_Sprite = nullptr;
            cell->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        }
}

void CGIndExtra::Update()
{
    RunUpdate();
}

// Advances at most one step per call: INIT and EXIT fire a trigger, while 1 and 201 wait for the
// animation to end. Without an animator the waits pass at once, so the panel still opens and
// closes.
void CGIndExtra::RunUpdate()
{
    engine::Animator* anim = m_Animator.Get();
    switch (m_Step)
    {
    case INIT:
        if (engine::GameObject* base = m_BaseObject.Get())
            base->SetActive(true);
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::open());
        SetStep(1);
        break;
    case 1:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
            SetStep(MAIN);
        break;
    case EXIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        SetStep(201);
        break;
    case 201:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            Clear();
            return;
        }
        break;
    default: break;
    }
    // The clock runs in every step, including the opening and closing animations, not just in
    // MAIN.
    if (m_Type == eTYPE::TIME)
        UpdateTime();
}
