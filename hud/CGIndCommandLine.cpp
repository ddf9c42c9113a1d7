/*
 * Turns combat events into log lines and types them out in a fixed number of slots. SetCommandLine
 * passes an event to the player gauge's log, MakeText looks up its pattern and fills in the value,
 * and AddLine puts the text in the next slot. Update reveals the lines and removes the oldest when
 * the line time runs out. Slots 0 to m_Offset - 1 hold the lines, oldest first, and m_Offset is
 * where the next one goes.
 */
#include "hud/CGIndCommandLine.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Utf.h"
#include "engine/ui/Text.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CHudTrace.h"

#include <algorithm>
#include <array>

namespace
{
enum class eARG
{
    PLAIN,
    INT,
    FLOAT100, // the value divided by 100, as a float
    ITEMNAME, // the value is an item id; the line shows its name
};
struct sLineType
{
    int m_StringId;
    eARG m_Arg;
};
// Indexed by eCMDTYPE, so the rows must keep the order of that enum. The ids are listed singly
// because BACKSTAB's 522 breaks the run.
constexpr std::array<sLineType, CGIndCommandLine::CMDTYPE_NUM> LINE_TYPES{{
    {478, eARG::INT},      // MYDAMAGE
    {479, eARG::PLAIN},    // COUNTER
    {480, eARG::FLOAT100}, // MAXHIT
    {481, eARG::PLAIN},    // DESTROYATTACK
    {482, eARG::INT},      // LIFERECOVER
    {483, eARG::INT},      // SPRECOVER
    {484, eARG::PLAIN},    // BOOSTRECOVER
    {485, eARG::PLAIN},    // BOOSTEMPTY
    {486, eARG::INT},      // LVUP
    {487, eARG::ITEMNAME}, // ITEMGET
    {488, eARG::FLOAT100}, // CAPACITY
    {489, eARG::INT},      // RELOAD_L
    {490, eARG::INT},      // RELOAD_R
    {491, eARG::PLAIN},    // BACKATK
    {492, eARG::INT},      // MONEY
    {522, eARG::PLAIN},    // BACKSTAB
}};

// Characters, not bytes: the reveal counts what the player sees.
std::string Prefix(const std::string& text, size_t chars)
{
    const std::u16string wide = engine::Utf8ToUtf16(text);
    return engine::Utf16ToUtf8(std::u16string_view(wide).substr(0, std::min(chars, wide.size())));
}

size_t Length(const std::string& text)
{
    return engine::Utf8ToUtf16(text).size();
}
} // namespace

// A negative count becomes 0, and with no slots AddLine does nothing.
CGIndCommandLine::CGIndCommandLine(int num, int time)
    : m_Data(static_cast<size_t>(std::max(num, 0))), m_UpdateTime(time == 0 ? DEFAULT_UPDATE_TIME : time),
      m_Num(std::max(num, 0))
{
}

std::string CGIndCommandLine::MakeText(eCMDTYPE type, int data)
{
    // The unsigned cast turns a negative type into a huge number, so one comparison rejects both
    // ends.
    const auto t = static_cast<unsigned>(type);
    if (t >= static_cast<unsigned>(CMDTYPE_NUM))
        return {};
    const sLineType& row = LINE_TYPES[t];
    const std::string& pattern = CGameManager::StringParam().GetString(row.m_StringId);
    switch (row.m_Arg)
    {
    case eARG::PLAIN: return pattern;
    case eARG::INT: return engine::Format(pattern, {data});
    // A value of 250 is handed to the pattern as 2.5.
    case eARG::FLOAT100: return engine::Format(pattern, {static_cast<float>(data) / 100.0f});
    case eARG::ITEMNAME: return engine::Format(pattern, {CGameManager::ItemParam().GetName(data)});
    }
    return pattern;
}

void CGIndCommandLine::SetCommandLine(eCMDTYPE type, int data)
{
    if (static_cast<unsigned>(type) >= static_cast<unsigned>(CMDTYPE_NUM))
        return;
    if (CGIndPlayerGauge* gauge = CGIndPlayerGauge::Instance())
    {
        gauge->GetCommandLine()._SetCommandLine(type, data);
        CHudTrace::Line("log " + MakeText(type, data));
    }
}

void CGIndCommandLine::_SetCommandLine(eCMDTYPE type, int data)
{
    // Checked here as well because MakeText returns an empty text for a bad type, which would
    // otherwise take up a slot.
    if (static_cast<unsigned>(type) >= static_cast<unsigned>(CMDTYPE_NUM))
        return;
    AddLine(MakeText(type, data));
}

void CGIndCommandLine::AddLine(const std::string& text)
{
    if (m_Num == 0)
        return;
    // In a full log the oldest line makes room. With three slots, the lines in 1 and 2 move to 0
    // and 1 and the new one goes into slot 2.
    if (m_Offset >= m_Num)
        EraseCommandLine();
    sCommandLineData& d = m_Data[static_cast<size_t>(m_Offset)];
    d.m_String = text;
    d.m_Counter = 0.0f;
    SetShown(m_Offset, {});
    ++m_Offset;
    // A new line restarts the wait for the whole log, so nothing scrolls away while lines keep
    // coming.
    m_UpdateCounter = static_cast<float>(m_UpdateTime);
}

void CGIndCommandLine::Update()
{
    if (m_Offset == 0)
        return;
    const float dt = lib::libdef::GetDeltaTimeCount();
    for (int i = 0; i < m_Num; ++i)
    {
        sCommandLineData& d = m_Data[static_cast<size_t>(i)];
        if (!d.m_String)
            continue;
        // A line of 3 characters needs 12 ticks. At 9 ticks, 9 * 0.25 = 2.25 shows two of them; at
        // 12 the line is whole and is skipped from then on.
        const float full = 4.0f * static_cast<float>(Length(*d.m_String));
        if (d.m_Counter >= full)
            continue;
        d.m_Counter = std::clamp(d.m_Counter + dt, 0.0f, full);
        SetShown(i, Prefix(*d.m_String, static_cast<size_t>(d.m_Counter * 0.25f)));
    }
    m_UpdateCounter -= dt;
    if (m_UpdateCounter <= 0.0f)
    {
        EraseCommandLine();
        // Once the line time has run out, the remaining lines follow 10 ticks apart unless AddLine
        // sets the full time again.
        m_UpdateCounter = 10.0f;
    }
}

void CGIndCommandLine::EraseCommandLine()
{
    if (m_Offset <= 0)
        return;
    // Moves each line down with its reveal counter, so a half-typed line goes on from where it
    // was. Update skips finished lines, so their text has to be written to the new slot here.
    for (int i = 0; i + 1 < m_Offset; ++i)
    {
        sCommandLineData& to = m_Data[static_cast<size_t>(i)];
        const sCommandLineData& from = m_Data[static_cast<size_t>(i + 1)];
        to.m_String = from.m_String;
        to.m_Counter = from.m_Counter;
        // the whole line until the next reveal step cuts it back
        SetShown(i, from.m_String.value_or(std::string()));
    }
    // The last slot still holds a copy of the line just moved. It is cleared before m_Offset
    // drops, while m_Offset - 1 still names it.
    ClearCommandLine(m_Offset - 1);
    --m_Offset;
}

void CGIndCommandLine::ClearCommandLine(int no)
{
    if (no < 0 || no >= m_Num)
        return;
    // Empties the slot but leaves m_Offset alone; the callers here adjust it themselves.
    m_Data[static_cast<size_t>(no)].m_String.reset();
    SetShown(no, {});
}

void CGIndCommandLine::ClearCommandLineAll()
{
    for (int i = 0; i < m_Num; ++i)
        ClearCommandLine(i);
    m_Offset = 0;
    m_UpdateCounter = 0.0f;
}

void CGIndCommandLine::SetShown(int no, std::string text)
{
    if (no < static_cast<int>(m_Texts.size()))
        if (engine::Text* t = m_Texts[static_cast<size_t>(no)].Get())
            t->SetText(text);
    // The text is moved away last, after the widget has used it. m_Shown is kept even where no
    // text widget is set.
    m_Data[static_cast<size_t>(no)].m_Shown = std::move(text);
}
