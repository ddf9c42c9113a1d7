/*
 * Drives the player's HUD panel through a step machine: opening, main, closing and hidden. Open
 * and Close set a step and run one update at once, and later updates advance it as the animator's
 * base layer finishes. Unless closing has just ended, each pass then reads the controlled
 * character through a callback and refreshes numbers, bars, shake, log, damage flash and warning.
 * The numbers are compared with values cached from the previous pass, so Clear must reset those
 * caches for a reopened panel to be redrawn.
 */
#include "hud/CGIndPlayerGauge.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndHelper.h"
#include "hud/CHudTrace.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int STR_LEVEL = 640;
constexpr int STR_BOOST = 670;
constexpr float WARNING_PERCENT = 30.0f;
// Life at exactly 30 percent reads 30.0000019 in float (0.3f x 100): the edge must still warn.
constexpr float WARNING_EPS = 1e-4f;

// The order must match eTEXT, because GetText uses the enum value as an index. Six fixed names
// come first, so "log0" lands on LOG0 (6), and seven log lines bring the total to TEXT_NUM (13).
std::vector<std::string> TextNames()
{
    std::vector<std::string> n{"level", "levelfont", "hp", "exceednum", "continuenum", "boost_title"};
    for (int i = 0; i < CGIndPlayerGauge::LOG_NUM; ++i)
        n.push_back("log" + std::to_string(i));
    return n;
}

// The order must match eIMAGE. The eleven fixed names put "boostchip0" at index 11 (BOOSTCHIP0),
// and ten chips later "boostbg0" falls on 21 (BOOSTBG0). A name added in the middle needs the enum
// moved with it.
std::vector<std::string> ImageNames()
{
    std::vector<std::string> n{"hpgauge", "exceedgauge", "expgauge", "damage", "hpgauge_warning",
                               "stbg0",   "stbg1",       "st0",      "st1",    "stadd0",
                               "stadd1"};
    for (int i = 0; i < CGIndPlayerGauge::BOOST_CHIP_NUM; ++i)
        n.push_back("boostchip" + std::to_string(i));
    for (int i = 0; i < CGIndPlayerGauge::BOOST_CHIP_NUM; ++i)
        n.push_back("boostbg" + std::to_string(i));
    return n;
}

// Looks at direct children only and returns the first match. A null parent gives null, which lets
// Awake nest one lookup inside another.
engine::GameObject* FindChild(engine::GameObject* parent, const std::string& name)
{
    if (!parent)
        return nullptr;
    for (engine::Transform* c : parent->GetTransform().GetChildren())
        if (c->GetGameObject()->GetName() == name)
            return c->GetGameObject();
    return nullptr;
}

template <class T>
std::vector<engine::WeakRef<T>> FindArray(engine::GameObject* base, const std::vector<std::string>& names)
{
    return KorvoUtil::ui::GetComponentRefArray<T>(base, names);
}
} // namespace

void CGIndPlayerGauge::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    m_ShakeBaseObject = FindChild(base, "shakebase");
    m_BoostObjBase = FindChild(FindChild(m_ShakeBaseObject.Get(), "boost"), "boostobjbase");
    m_TextArray = FindArray<engine::Text>(base, TextNames());
    m_ImageArray = FindArray<engine::Image>(base, ImageNames());
    // Everything from LOG0 to the end goes to the command line, so the log names have to stay last
    // in TextNames.
    std::vector<engine::WeakRef<engine::Text>> logs(m_TextArray.begin() + LOG0, m_TextArray.end());
    m_CommandLine.SetTexts(std::move(logs));
    m_AddEffSpriteArray.clear();
    // Sprite names count from 01 while the array counts from 0: "hud_st_01" sits at index 0.
    // SetAddEftIcon relies on this when it subtracts one from the effect's value.
    for (int i = 1; i <= ADDEFF_ICON_NUM; ++i)
        m_AddEffSpriteArray.push_back(base ? engine::Sprite::Load(engine::Format("hud_st_{0:D2}", {i})) : nullptr);
    SetStep(NONE);
}

void CGIndPlayerGauge::Start()
{
    if (engine::Animator* anim = m_Animator.Get())
    {
        // Both triggers are fired once here; afterwards the code only changes the weights of the
        // WARNING and ST layers to bring them in or out.
        anim->SetTrigger("warning");
        anim->SetTrigger("st");
    }
    // Leaves the panel hidden and the component disabled until Open.
    Clear();
}

engine::Text* CGIndPlayerGauge::GetText(int id) const
{
    // An id out of range gives null, as does a reference that no longer resolves, so callers test
    // the result before use.
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Image* CGIndPlayerGauge::GetImage(int id) const
{
    return id >= 0 && id < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(id)].Get()
                                                                    : nullptr;
}

void CGIndPlayerGauge::SetStep(int step)
{
    if (step != m_Step)
        CHudTrace::Line("gauge step " + std::to_string(step));
    m_Step = step;
}

void CGIndPlayerGauge::SetImageActive(int id, bool active)
{
    if (engine::Image* img = GetImage(id))
        img->GetGameObject()->SetActive(active);
}

// Switches the visible base object and this component's own updates together, so a hidden panel is
// also a disabled one.
void CGIndPlayerGauge::SetEnabledGauge(bool flag)
{
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(flag);
    SetEnabled(flag);
}

void CGIndPlayerGauge::Open()
{
    CGIndPlayerGauge* g = Instance();
    if (!g)
        return;
    // A panel that is opening or open ignores the call. One that is closing passes, and starts
    // again from INIT.
    if (g->m_Step == INIT || g->m_Step == 1 || g->m_Step == MAIN)
        return;
    sGaugeChara chara;
    if (ms_ReadControlChara && ms_ReadControlChara(chara))
    {
        for (int no = 0; no < BOOST_CHIP_NUM; ++no)
        {
            const bool shown = no < chara.m_SkillBoostMax;
            g->SetImageActive(BOOSTCHIP0 + no, shown);
            g->SetImageActive(BOOSTBG0 + no, shown);
        }
        // Moves the row by 17 units per chip so that it fits the number in use: a maximum of 10
        // gives x = 0, a maximum of 4 gives 68 - 170 = -102.
        if (engine::GameObject* row = g->m_BoostObjBase.Get())
            row->GetTransform().SetLocalPosition(
                {17.0f * static_cast<float>(chara.m_SkillBoostMax) - 170.0f, 0.0f, 0.0f});
    }
    const CStringParam& strings = CGameManager::StringParam();
    if (engine::Text* t = g->GetText(LEVELFONT))
        t->SetText(strings.GetString(STR_LEVEL));
    if (engine::Text* t = g->GetText(BOOST))
        t->SetText(strings.GetString(STR_BOOST));
    g->SetEnabledGauge(true);
    g->SetStep(INIT);
    SetAddEftIcon();
    // Runs the INIT step within this call, so the open trigger is fired and the first values are
    // written before Open returns, leaving the panel in step 1.
    g->RunUpdate();
}

void CGIndPlayerGauge::Close()
{
    CGIndPlayerGauge* g = Instance();
    if (!g || !g->IsEnabled() || g->m_Step == EXIT)
        return;
    // The flash and warning images are hidden first so that they don't stay visible over the
    // closing clip.
    g->SetImageActive(IMG_DAMAGE, false);
    g->SetImageActive(IMG_WARNING, false);
    g->SetStep(EXIT);
    g->RunUpdate();
}

void CGIndPlayerGauge::Clear()
{
    CGIndPlayerGauge* g = Instance();
    if (!g)
        return;
    g->m_CommandLine.ClearCommandLineAll();
    g->SetImageActive(IMG_DAMAGE, false);
    g->SetImageActive(IMG_WARNING, false);
    g->m_bPlayDamageAnim = false;
    g->m_bWarningAnim = false;
    g->SetEnabledGauge(false);
    g->SetStep(NONE);
    // With -1 in the caches, the next refresh sees a difference for any other reading and writes
    // it again, even if the character's values haven't changed since the panel was last shown.
    g->m_OldLv = g->m_OldExp = g->m_OldHp = g->m_OldSp = -1;
    g->m_OldContinue = FORCE_CONTINUE;
    // The boost cache goes too: a reopened gauge would otherwise keep every chip up to the maximum
    // until the count changed.
    g->m_OldBoostNum = -1;
}

// Only starts the shake; UpdateIndicator advances it and applies the offset to the panel.
void CGIndPlayerGauge::SetShake()
{
    if (CGIndPlayerGauge* g = Instance())
        g->m_Shake.SetShake({8.0f, 4.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {40.0f, 40.0f, 0.0f}, {0.85f, 0.85f, 0.0f}, 60.0f);
}

void CGIndPlayerGauge::PlayDamageAnim()
{
    CGIndPlayerGauge* g = Instance();
    if (!g)
        return;
    if (engine::Animator* anim = g->m_Animator.Get())
    {
        anim->SetTrigger("damage");
        anim->SetLayerWeight(DAMAGE, 1.0f);
    }
    g->SetImageActive(IMG_DAMAGE, true);
    g->m_bPlayDamageAnim = true;
    // Makes UpdateIndicator let one refresh pass before it tests for the end of the clip. Without
    // that, the test could run before the animator has acted on the trigger and end the flash at
    // once. Calling this again during a flash restarts the wait.
    g->m_bPlayDamageAnimNext = false;
    engine::Log::Info("damage anim on:" + std::to_string(engine::Time::FrameCount()));
}

void CGIndPlayerGauge::SetAddEftIcon()
{
    CGIndPlayerGauge* g = Instance();
    sGaugeChara chara;
    if (!g || !ms_ReadControlChara || !ms_ReadControlChara(chara))
        return;
    int slot = 0;
    // Packs the effects to the left: if the first entry is NONE and the second is set, the second
    // takes slot 0 and slot 1 is cleared below.
    for (CEquipData::eADDEFF eff : chara.m_AddEffect)
        if (eff != CEquipData::eADDEFF::NONE && slot < 2)
            g->SetAddEftIcon(eff, slot++);
    const bool any = slot > 0;
    for (; slot < 2; ++slot)
        g->SetAddEftIcon(CEquipData::eADDEFF::NONE, slot);
    // The status layer has weight only while at least one slot is filled.
    if (engine::Animator* anim = g->m_Animator.Get())
        anim->SetLayerWeight(ST, any ? 1.0f : 0.0f);
}

void CGIndPlayerGauge::SetAddEftIcon(CEquipData::eADDEFF addEft, int no)
{
    if (no < 0 || no > 1)
        return;
    using E = CEquipData::eADDEFF;
    if (addEft == E::NONE)
    {
        m_SlotEffect[static_cast<size_t>(no)] = E::NONE;
        SetImageActive(STBG0 + no, false);
        SetImageActive(ST0 + no, false);
        SetImageActive(STADD0 + no, false);
        return;
    }
    // The dual effects have no icon of their own here: they are folded into the single one, so
    // m_SlotEffect and the tint also use the single effect.
    if (addEft == E::DUALATKUP)
        addEft = E::ATKUP;
    else if (addEft == E::DUALTECUP)
        addEft = E::TECUP;
    m_SlotEffect[static_cast<size_t>(no)] = addEft;
    const int idx = static_cast<int>(addEft) - 1;
    // An effect whose value lies outside 1 to 16 gets a null sprite instead of reading past the
    // array.
    std::shared_ptr<engine::Sprite> sprite =
        idx >= 0 && idx < static_cast<int>(m_AddEffSpriteArray.size()) ? m_AddEffSpriteArray[static_cast<size_t>(idx)]
                                                                       : nullptr;
    if (engine::Image* add = GetImage(STADD0 + no))
    {
        // Only the additive image is tinted by effect; the plain icon shares the sprite and keeps
        // its colour.
        add->SetColor(CGIndHelper::GetAddEffColor(addEft));
        add->m_Sprite = sprite;
    }
    if (engine::Image* st = GetImage(ST0 + no))
        st->m_Sprite = sprite;
    SetImageActive(STBG0 + no, true);
    SetImageActive(ST0 + no, true);
    SetImageActive(STADD0 + no, true);
}

void CGIndPlayerGauge::Update()
{
    RunUpdate();
}

// Advances the step machine, then refreshes the values. INIT and EXIT each last one call: they
// fire a trigger and hand over to a waiting step (1 or 201), so the end of the clip is first
// tested on a later call.
void CGIndPlayerGauge::RunUpdate()
{
    engine::Animator* anim = m_Animator.Get();
    switch (m_Step)
    {
    case INIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::open());
        SetStep(1);
        break;
    case 1:
        // A missing animator counts as a finished clip, so the panel still reaches MAIN.
        if (!anim || KorvoUtil::animator::IsEnd(anim, BASE))
        {
            if (anim)
                anim->SetTrigger(KorvoUtil::animator::loop());
            SetStep(MAIN);
        }
        break;
    case EXIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        SetStep(201);
        break;
    case 201:
        if (!anim || KorvoUtil::animator::IsEnd(anim, BASE))
        {
            SetEnabledGauge(false);
            SetStep(NONE);
            // Leaves early because the panel has just been hidden; in the other steps, closing
            // included, the refresh below still runs.
            return;
        }
        break;
    default: break;
    }
    sGaugeChara chara;
    if (ms_ReadControlChara && ms_ReadControlChara(chara))
        UpdateIndicator(chara);
}

void CGIndPlayerGauge::UpdateIndicator(const sGaugeChara& chara)
{
    m_Shake.Update();
    if (engine::GameObject* shake = m_ShakeBaseObject.Get())
    {
        // taken at the first refresh, once the canvas has laid the panel out
        if (!m_bBasePosTaken)
        {
            m_BasePos = shake->GetTransform().GetLocalPosition();
            m_bBasePosTaken = true;
        }
        // The offset is added to the stored rest position, not to the current one, so shakes don't
        // add up and the panel returns to its place.
        shake->GetTransform().SetLocalPosition(m_BasePos + m_Shake.GetShake());
    }
    m_CommandLine.Update();
    // Must run before the caches are overwritten at the end of this method, or no change would
    // ever be seen.
    UpdateNumbers(chara);

    engine::Animator* anim = m_Animator.Get();
    if (m_bPlayDamageAnim)
    {
        if (!m_bPlayDamageAnimNext)
            m_bPlayDamageAnimNext = true;
        else if (!anim || KorvoUtil::animator::IsEnd(anim, DAMAGE))
        {
            if (anim)
                anim->SetLayerWeight(DAMAGE, 0.0f);
            SetImageActive(IMG_DAMAGE, false);
            m_bPlayDamageAnim = false;
        }
    }
    // The flag makes each branch act once per crossing. Both use the same tolerance: 30.0000019
    // still warns, while 30.1 switches the warning off.
    const float p = chara.m_LifePercent100;
    if (!m_bWarningAnim && p <= WARNING_PERCENT + WARNING_EPS)
    {
        if (anim)
            anim->SetLayerWeight(WARNING, 1.0f);
        SetImageActive(IMG_WARNING, true);
        m_bWarningAnim = true;
    }
    else if (m_bWarningAnim && p > WARNING_PERCENT + WARNING_EPS)
    {
        if (anim)
            anim->SetLayerWeight(WARNING, 0.0f);
        SetImageActive(IMG_WARNING, false);
        m_bWarningAnim = false;
    }
    m_OldLv = chara.m_Lv;
    m_OldExp = chara.m_Exp;
    m_OldHp = chara.m_Life;
    // Has to be cut to a whole number exactly as UpdateNumbers does it, or the comparison there
    // would report false changes.
    m_OldSp = static_cast<int>(chara.m_SpPercent * 100.0f);
    m_OldContinue = ms_RespawnNum ? ms_RespawnNum() : 0;
    m_OldBoostNum = chara.m_BoostNum;
}

void CGIndPlayerGauge::UpdateNumbers(const sGaugeChara& chara)
{
    auto setText = [this](int id, const std::string& s) {
        if (engine::Text* t = GetText(id))
            t->SetText(s);
    };
    auto setFill = [this](int id, float f) {
        if (engine::Image* img = GetImage(id))
            img->SetFillAmount(f);
    };
    if (chara.m_Lv != m_OldLv)
        setText(LEVEL, engine::Format("{0:D2}", {chara.m_Lv}));
    // A next-level requirement of 0 shows an empty bar and avoids dividing by zero; otherwise 50
    // of 200 fills a quarter.
    if (chara.m_Exp != m_OldExp)
        setFill(IMG_EXP, chara.m_NextExp == 0 ? 0.0f
                                              : static_cast<float>(chara.m_Exp) / static_cast<float>(chara.m_NextExp));
    // A new level redraws the life display even when the life number is the same, since the filled
    // fraction may differ.
    if (chara.m_Life != m_OldHp || chara.m_Lv != m_OldLv)
    {
        setText(HP, engine::Format("{0:D4}", {chara.m_Life}));
        setFill(IMG_HP, chara.m_LifePercent);
    }
    const int sp = static_cast<int>(chara.m_SpPercent * 100.0f);
    if (sp != m_OldSp)
    {
        setText(EXCEEDNUM, engine::Format("{0:D3}", {sp}));
        setFill(IMG_EXCEED, chara.m_SpPercent);
    }
    const int respawn = ms_RespawnNum ? ms_RespawnNum() : 0;
    // Exactly 100 is drawn as the infinity sign, and negative counts are clamped, so -1 reads
    // "00".
    if (respawn != m_OldContinue)
        setText(COUNTINUENU, respawn == 100 ? std::string("∞") : engine::Format("{0:D2}", {std::max(respawn, 0)}));
    // Touches only chips below the character's maximum, leaving the rest as Open hid them. With 3
    // boosts out of 5, chips 0 to 2 are shown and 3 and 4 hidden. The cap of 10 keeps the ids
    // inside the chip range.
    if (chara.m_BoostNum != m_OldBoostNum)
        for (int no = 0; no < std::min(chara.m_SkillBoostMax, BOOST_CHIP_NUM); ++no)
            SetImageActive(BOOSTCHIP0 + no, no < chara.m_BoostNum);
}
