#include "hud/CHudShowcase.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CHudTrace.h"

void CHudShowcaseRow::OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    m_ShownIdx = idx;
    const auto* data = dynamic_cast<const Data*>(arg.get());
    if (engine::Transform* t = GetTransform()->Find("label"))
        if (engine::Text* text = t->GetGameObject()->GetComponent<engine::Text>())
            text->SetText(engine::Format("{0:D5}  {1}", {idx, data ? data->m_Name : std::string("-")}));
    CHudTrace::Line("bind " + std::to_string(idx));
}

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
        const int id = row ? l->RegisterPrefab(row) : -1;
        l->SetVisibleCountMax(8);
        for (int i = 0; i < ROW_NUM && id >= 0; ++i)
        {
            auto d = std::make_shared<CHudShowcaseRow::Data>();
            d->m_Name = "row of the long list";
            l->Add(id, std::move(d), false);
        }
        l->Reflesh(true);
        CHudTrace::Line("list rows " + std::to_string(l->Count()) + " pool " + std::to_string(l->PoolSize(id)));
    }
    const char* buttons[] = {"ShowcaseOk", "ShowcaseYesNo", "ShowcaseNumber"};
    for (int k = 0; k < 3; ++k)
        if (engine::GameObject* b = engine::GameObject::Find(buttons[k]))
            if (engine::Button* button = b->GetComponent<engine::Button>())
            {
                engine::WeakRef<CHudShowcase> self(this);
                button->AddListener([self, k] {
                    if (CHudShowcase* s = self.Get())
                        s->OpenDialog(k);
                });
            }
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "3600", "");
    CGIndMissionTitle::Open();
    CGIndCaption::SetCaption("The HUD showcase: tap a button, drag the list.");
}

void CHudShowcase::OpenDialog(int kind)
{
    if (CGIndCommonDialog::IsRuning())
        return;
    static const char* const titles[] = {"Notice", "Question", "How many?"};
    static const char* const messages[] = {"A dialog with one button.", "Answer yes or no.",
                                           "Pick a number from 1 to 9 (3 is skipped)."};
    static const int flags[] = {CGIndCommonDialog::NONE, CGIndCommonDialog::YESNO, CGIndCommonDialog::NUMBER};
    CGIndCommonDialog::Open(flags[kind], titles[kind], messages[kind]);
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
    if (m_bDialogWasRunning && !running)
    {
        m_LastAnswer = std::string(CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES ? "YES" : "NO") +
                       " number " + std::to_string(CGIndCommonDialog::GetNumber());
        CHudTrace::Line("showcase answer " + m_LastAnswer);
    }
    m_bDialogWasRunning = running;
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
