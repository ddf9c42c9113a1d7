/*
 * Builds a demonstration screen for the HUD widgets and reports what they do to a status text and
 * the trace. The first Update that finds both the common dialog and the extra panel runs Setup
 * once; later frames watch the dialog for an answer, drive the extra widgets and refresh the
 * status. Pad input goes either to the navigator or to the cursor list, chosen by m_bListFocus.
 * Widgets kept between frames are held by weak reference and tested before use, so one that is
 * gone is skipped.
 */
#include "hud/CHudShowcase.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "core/CInputManager.h"
#include "core/libdef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CPanuComponents.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CHudTrace.h"

// Rebinds this row object to another index. Index 42 gives the label "00042  row of the long
// list"; an argument that is null or of another type fails the cast and shows "-" instead of a
// name.
void CHudShowcaseRow::OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    m_ShownIdx = idx;
    const auto* data = dynamic_cast<const Data*>(arg.get());
    if (engine::Transform* t = GetTransform()->Find("label"))
        if (engine::Text* text = t->GetGameObject()->GetComponent<engine::Text>())
            text->SetText(engine::Format("{0:D5}  {1}", {idx, data ? data->m_Name : std::string("-")}));
    CHudTrace::Line("bind " + std::to_string(idx));
}

// Looks up the scene's objects by name and wires them. A missing object only leaves its own part
// out, since every lookup is tested.
void CHudShowcase::Setup()
{
    m_bSetup = true;
    engine::GameObject* list = engine::GameObject::Find("ShowcaseList");
    m_List = list ? list->GetComponent<PanuScrollList>() : nullptr;
    if (engine::GameObject* s = engine::GameObject::Find("ShowcaseStatus"))
        m_Status = s->GetComponent<engine::Text>();
    if (PanuScrollList* l = m_List.Get())
    {
        // the template is hidden, so it is looked up below the list
        engine::Transform* tmpl = list->GetTransform().Find("ShowcaseRow");
        CHudShowcaseRow* row = tmpl ? tmpl->GetGameObject()->GetComponent<CHudShowcaseRow>() : nullptr;
        // An id of -1 means there is no usable row template; the loop below then adds nothing.
        const int id = row ? l->RegisterPrefab(row) : -1;
        l->SetVisibleCountMax(8);
        for (int i = 0; i < ROW_NUM && id >= 0; ++i)
        {
            auto d = std::make_shared<CHudShowcaseRow::Data>();
            d->m_Name = "row of the long list";
            l->Add(id, std::move(d), false);
        }
        // Called once after the loop rather than for each of the 10,000 rows.
        l->Reflesh(true);
        CHudTrace::Line("list rows " + std::to_string(l->Count()) + " pool " + std::to_string(l->PoolSize(id)));
    }
    const char* buttons[] = {"ShowcaseOk", "ShowcaseYesNo", "ShowcaseNumber"};
    for (int k = 0; k < 3; ++k)
        if (engine::GameObject* b = engine::GameObject::Find(buttons[k]))
            if (engine::Button* button = b->GetComponent<engine::Button>())
            {
                // The listener holds a weak reference, so a button that outlives the showcase does
                // nothing when pressed. k is captured by value and selects the dialog in
                // OpenDialog.
                engine::WeakRef<CHudShowcase> self(this);
                button->AddListener([self, k] {
                    if (CHudShowcase* s = self.Get())
                        s->OpenDialog(k);
                });
                // the keys and a pad start on the first dialog button
                if (k == 0)
                    m_PadNavi.SetFirst(b);
            }
    SetupExtras();
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "3600", "");
    CGIndMissionTitle::Open();
    CGIndCaption::SetCaption("The HUD showcase: tap a button, drag the list.");
}

namespace
{
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, glm::vec2 pos, glm::vec2 size)
{
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->m_SizeDelta = size;
    rt->SetInitialAnchoredPosition(pos);
    return go;
}
engine::Image* Panel(engine::GameObject* go, const glm::vec4& color)
{
    engine::Image* img = go->AddComponent<engine::Image>();
    img->m_Sprite = engine::Sprite::Load("hud_panel");
    img->m_Color = color;
    return img;
}
engine::Text* Label(engine::GameObject* go, const std::string& s, float scale)
{
    engine::Text* t = go->AddComponent<engine::Text>();
    t->SetText(s);
    t->m_FontScale = scale;
    t->m_Align = engine::Text::Align::Center;
    return t;
}
const glm::vec4 ROW_COLOR{0.2f, 0.3f, 0.45f, 1.0f};
const glm::vec4 ROW_CURSOR_COLOR{0.9f, 0.7f, 0.2f, 1.0f};
const glm::vec4 ROW_FOCUS_COLOR{1.0f, 0.5f, 0.15f, 1.0f};
} // namespace

// Creates in code the widgets that the scene does not hold, all under this object's transform.
// Setup calls it once; a second call would create a second set and append more rows to the cursor
// vectors.
void CHudShowcase::SetupExtras()
{
    engine::Transform* root = GetTransform();
    // the cursor list: a button that takes the pad, over rows that a tap places the cursor on
    engine::GameObject* list = Rect("ShowcaseCursorList", root, {530, 170}, {190, 200});
    Panel(list, {0.08f, 0.1f, 0.14f, 1.0f});
    engine::WeakRef<CHudShowcase> self(this);
    list->AddComponent<engine::Button>()->AddListener([self] {
        if (CHudShowcase* s = self.Get())
            s->m_bListFocus = true;
    });
    Label(Rect("title", &list->GetTransform(), {0, 85}, {190, 26}), "cursor list", 0.5f);
    // Set up before ShowListCursor at the end reads the offset and the cursor from it.
    m_ListCursor.Init(CURSOR_LIST_ROWS, CURSOR_LIST_NUM, eSoundID::CURSOR);
    for (int i = 0; i < CURSOR_LIST_ROWS; ++i)
    {
        // Rows are 28 high and 32 apart, which leaves a gap of 4: their y runs 46, 14, -18, -50,
        // -82.
        engine::GameObject* row = Rect("cursor_row" + std::to_string(i), &list->GetTransform(),
                                       {0, 46 - 32 * i}, {170, 28});
        // The image and the label of a row go into their vectors in the same pass, so one index
        // serves both in ShowListCursor.
        m_CursorRowImages.emplace_back(Panel(row, ROW_COLOR));
        // i is the place in the window, not the entry. With the window at offset 7, a tap on the
        // third row (i = 2) sets the cursor to 9.
        row->AddComponent<engine::Button>()->AddListener([self, i] {
            if (CHudShowcase* s = self.Get())
                s->m_ListCursor.SetCursor(s->m_ListCursor.GetOffset() + i);
        });
        m_CursorRows.emplace_back(Label(Rect("label", &row->GetTransform(), {0, 0}, {170, 28}), "", 0.5f));
    }
    // a blinking image
    engine::GameObject* blink = Rect("ShowcaseBlink", root, {530, 30}, {190, 50});
    Panel(blink, glm::vec4(1.0f));
    CPanuImageBlink* b = blink->AddComponent<CPanuImageBlink>();
    b->m_StartColor = {0.2f, 0.45f, 0.8f, 1.0f};
    b->m_EndColor = {1.0f, 0.85f, 0.3f, 1.0f};
    // Rises from the start colour to the end colour at 0.6 and is back at 1.2, so the loop has no
    // visible jump.
    b->m_Curve.m_Keys = {{0.0f, 0.0f}, {0.6f, 1.0f}, {1.2f, 0.0f}};
    Label(Rect("label", &blink->GetTransform(), {0, 0}, {190, 50}), "blink", 0.6f);
    // a counter with its leading zeros dimmed
    engine::GameObject* counter = Rect("ShowcaseCounter", root, {530, -50}, {190, 50});
    m_Counter = Label(counter, "000", 1.0f);
    counter->AddComponent<CTextEffectZeroPadding>();
    // a chip dragged in its frame, springing back when let go past it
    engine::GameObject* frame = Rect("ShowcaseScroller", root, {530, -190}, {190, 170});
    // The frame takes the touches for the scroller on it; the chip's own image is no raycast
    // target, so it does not catch them first.
    Panel(frame, {0.08f, 0.1f, 0.14f, 1.0f})->m_bRaycastTarget = true;
    CPanuScroller* sc = frame->AddComponent<CPanuScroller>();
    sc->Mode = CPanuScroller::ElasticMode::Spring;
    sc->Min = {-45.0f, -50.0f};
    sc->Max = {45.0f, 50.0f};
    sc->ElasticPower = 0.9f;
    m_Scroller = sc;
    engine::GameObject* chip = Rect("chip", &frame->GetTransform(), {0, 0}, {90, 50});
    Panel(chip, {0.2f, 0.45f, 0.8f, 1.0f})->m_bRaycastTarget = false;
    Label(Rect("label", &chip->GetTransform(), {0, 0}, {90, 50}), "drag", 0.55f);
    m_Chip = chip;
    ShowListCursor();
}

// Rewrites the labels and colours from the cursor's state. It runs every frame, so a moved window,
// a tap or a change of focus needs no notice of its own.
void CHudShowcase::ShowListCursor()
{
    for (int i = 0; i < static_cast<int>(m_CursorRows.size()); ++i)
    {
        if (engine::Text* t = m_CursorRows[static_cast<size_t>(i)].Get())
            t->SetText(engine::Format("entry {0:D2}", {m_ListCursor.GetOffset() + i}));
        // Three cases: a plain row, the cursor's row while the list has the pad, and the cursor's
        // row while it does not.
        if (engine::Image* img = m_CursorRowImages[static_cast<size_t>(i)].Get())
            img->m_Color = i != m_ListCursor.GetDispCursor() ? ROW_COLOR
                                                             : (m_bListFocus ? ROW_FOCUS_COLOR : ROW_CURSOR_COLOR);
    }
}

void CHudShowcase::UpdateExtras()
{
    // While a dialog runs, a focused list falls through to the navigator, which is idle then too,
    // so neither reacts to the dialog's keys.
    if (m_bListFocus && !CPadNavigator::IsDialogRunning())
    {
        // The frame that gives the focus back does nothing else, so the same press of CANCEL or
        // left does not reach the navigator as well.
        if (CInputManager::IsPadTrigger(CInputManager::GetCANCEL()) ||
            CInputManager::IsPadTrigger(ePAD::LEFT | ePAD::RIGHT))
            m_bListFocus = false;
        else
            m_ListCursor.Update();
    }
    else
        m_PadNavi.Update(GetGameObject());
    ShowListCursor();
    if (m_ListCursor.GetCursor() != m_LastCursor)
    {
        m_LastCursor = m_ListCursor.GetCursor();
        CHudTrace::Line("cursor list " + std::to_string(m_LastCursor) + " window " +
                        std::to_string(m_ListCursor.GetOffset()));
    }
    // the counter counts seconds
    m_CounterTime += lib::libdef::GetDeltaTimeCount();
    // 60 ticks make a second, and the remainder keeps the value within three digits. 3750 ticks
    // give 62, shown as "062"; 60000 ticks start again at 0.
    const int value = static_cast<int>(m_CounterTime / 60.0f) % 1000;
    // The text is set only when the second changes. The initial -1 matches no value, so the first
    // frame writes too.
    if (value != m_CounterValue)
    {
        m_CounterValue = value;
        if (engine::Text* t = m_Counter.Get())
            t->SetText(engine::Format("{0:D3}", {value}));
    }
    if (CPanuScroller* sc = m_Scroller.Get())
    {
        // The scroller only computes its position; the chip has to be moved to it afterwards, each
        // frame.
        sc->UpdateDelta();
        if (engine::GameObject* chip = m_Chip.Get())
            chip->GetTransform().SetLocalPosition(sc->Position);
    }
}

// kind is the button's index from Setup, 0 to 2, and picks the same entry in the three tables.
void CHudShowcase::OpenDialog(int kind)
{
    // One dialog at a time: a request made while one runs is dropped, not queued.
    if (CGIndCommonDialog::IsRuning())
        return;
    static const char* const titles[] = {"Notice", "Question", "How many?"};
    static const char* const messages[] = {"A dialog with one button.", "Answer yes or no.",
                                           "Pick a number from 1 to 9 (3 is skipped)."};
    static const int flags[] = {CGIndCommonDialog::NONE, CGIndCommonDialog::YESNO, CGIndCommonDialog::NUMBER};
    CGIndCommonDialog::Open(flags[kind], titles[kind], messages[kind]);
    // The range and the skipped number have to agree with the message text above.
    if (kind == 2)
        CGIndCommonDialog::SetNumber(5, 1, 9, 3);
}

void CHudShowcase::Update()
{
    // the common UI scene loads at start-up, after this scene
    if (!m_bSetup)
    {
        engine::World* world = engine::World::Current();
        if (!world || !world->FindObjectOfType<CGIndCommonDialog>() || !world->FindObjectOfType<CGIndExtra>())
            return;
        Setup();
    }
    const bool running = CGIndCommonDialog::IsRuning();
    // True only on the frame after the dialog closed, so each answer is taken once. Any result
    // other than YES is written as "NO", the one-button notice included.
    if (m_bDialogWasRunning && !running)
    {
        m_LastAnswer = std::string(CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES ? "YES" : "NO") +
                       " number " + std::to_string(CGIndCommonDialog::GetNumber());
        CHudTrace::Line("showcase answer " + m_LastAnswer);
    }
    // Stored after the comparison above, which needs last frame's value.
    m_bDialogWasRunning = running;
    UpdateExtras();
    const PanuScrollList* l = m_List.Get();
    if (l && l->CurrentIdx() != m_LastCurrentIdx)
    {
        m_LastCurrentIdx = l->CurrentIdx();
        CHudTrace::Line("list window " + std::to_string(m_LastCurrentIdx) + " pool " + std::to_string(l->PoolSize(0)));
    }
    if (engine::Text* s = m_Status.Get())
        s->SetText(engine::Format("last answer: {0}\nrows {1}, first bound {2}, pool {3}",
                                  {m_LastAnswer, l ? l->Count() : 0, l ? l->CurrentIdx() : 0, l ? l->PoolSize(0) : 0}));
}
