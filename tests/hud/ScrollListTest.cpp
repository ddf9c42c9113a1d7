#include "HudFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "hud/PanuScrollList.h"

using namespace engine;

namespace
{
struct Arg : PanuScrollListArg
{
    int m_Value = 0;
};

// Records every bind.
class Row : public Cloneable<Row, PanuScrollListItem>
{
public:
    void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) override
    {
        m_Idx = idx;
        const auto* a = dynamic_cast<const Arg*>(arg.get());
        m_Value = a ? a->m_Value : -1;
        ++ms_Binds;
    }
    int m_Idx = -1;
    int m_Value = -1;
    static inline int ms_Binds = 0;
};

// A vertical list of rows of 40 over a viewport of 200: five rows in view, a window of 8.
class ScrollListTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", m_Scene);
        canvas->AddComponent<Canvas>();
        m_ListObj = Child(canvas, "List");
        RectTransform* rt = m_ListObj->AddComponent<RectTransform>();
        rt->m_SizeDelta = {300.0f, 200.0f};
        GameObject* content = Child(m_ListObj, "content");
        RectTransform* crt = content->AddComponent<RectTransform>();
        crt->m_AnchorMin = {0.0f, 1.0f};
        crt->m_AnchorMax = {1.0f, 1.0f};
        crt->m_Pivot = {0.5f, 1.0f};
        crt->m_SizeDelta = {0.0f, 0.0f};
        m_Scroll = m_ListObj->AddComponent<ScrollRect>();
        m_List = m_ListObj->AddComponent<PanuScrollList>();
        m_List->SetVisibleCountMax(8);
        GameObject* tmpl = Child(m_ListObj, "template");
        tmpl->AddComponent<RectTransform>()->m_SizeDelta = {300.0f, 40.0f};
        tmpl->AddComponent<Row>()->m_ScrollSize = 40.0f;
        tmpl->SetActive(false);
        Frame(); // layout
        m_Id = m_List->RegisterPrefab(tmpl->GetComponent<Row>());
        Row::ms_Binds = 0;
    }
    void AddRows(int n, bool refresh = false)
    {
        for (int i = 0; i < n; ++i)
        {
            auto a = std::make_shared<Arg>();
            a->m_Value = i * 10;
            m_List->Add(m_Id, a, refresh);
        }
    }
    std::vector<int> Bound()
    {
        std::vector<int> out;
        for (const auto& r : m_List->VisibleInstances())
            out.push_back(r.idx);
        return out;
    }
    float ContentHeight() { return m_Scroll->GetContent()->GetSize().y; }

    GameObject* m_ListObj = nullptr;
    ScrollRect* m_Scroll = nullptr;
    PanuScrollList* m_List = nullptr;
    int m_Id = -1;
};

TEST_F(ScrollListTest, EmptyAndShortLists)
{
    m_List->Reflesh(true);
    EXPECT_TRUE(Bound().empty());
    m_List->Cursor(0);
    m_List->Focus(3, false);
    EXPECT_EQ(m_List->GetPosition(), 0.0f);
    m_List->Clear();
    EXPECT_FLOAT_EQ(ContentHeight(), 200.0f); // the viewport plus the bottom padding

    AddRows(3, true);
    EXPECT_EQ(Bound(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_List->PoolSize(m_Id), 3);
    EXPECT_EQ(m_List->GetItem(1)->GetGameObject()->IsActiveSelf(), true);
    m_List->SetPosition(-500.0f);
    Frame();
    EXPECT_EQ(m_List->CurrentIdx(), 0); // shorter than the window: it never moves
}

TEST_F(ScrollListTest, PoolStopsAtThreeRowsPastTheViewportAndTheWindowMovesOneRowAtATime)
{
    AddRows(10000, false);
    EXPECT_EQ(m_List->PoolSize(m_Id), 8); // (8 - 3) x 40 >= 200
    EXPECT_TRUE(Bound().empty());         // not shown until a refresh
    EXPECT_EQ(m_List->Count(), 10000);
    m_List->Reflesh(true);
    EXPECT_EQ(Bound(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // 2 s forward drops the first row, s back brings it again
    m_List->SetPosition(-80.5f);
    Frame();
    EXPECT_EQ(m_List->CurrentIdx(), 1);
    EXPECT_EQ(Bound().back(), 8);
    m_List->SetPosition(-39.5f);
    Frame();
    EXPECT_EQ(m_List->CurrentIdx(), 0);
    // far down, still eight objects
    m_List->SetPosition(-40.0f * 5000.0f);
    Frame();
    EXPECT_EQ(m_List->PoolSize(m_Id), 8);
    EXPECT_EQ(m_List->CurrentIdx(), 4998);
    PanuScrollListItem* item = m_List->GetItem(5000);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<Row*>(item)->m_Value, 50000);
}

TEST_F(ScrollListTest, CursorSetArgRefreshClearAndRemove)
{
    AddRows(100, false);
    m_List->Reflesh(true);
    m_List->Cursor(100); // Count: ignored
    m_List->Cursor(-1);
    EXPECT_EQ(m_List->GetPosition(), 0.0f);
    m_List->Cursor(20); // focus row 16: row 15's centre on the leading edge
    EXPECT_FLOAT_EQ(m_List->GetPosition(), -m_List->GetPositionCache(15));
    const int first = m_List->CurrentIdx();

    // off the window: stored, shown when bound; on it: redrawn at once
    auto far = std::make_shared<Arg>();
    far->m_Value = 777;
    m_List->SetArg(90, far);
    EXPECT_EQ(m_List->GetItem(90), nullptr);
    EXPECT_EQ(m_List->GetArg(90), far);
    auto near = std::make_shared<Arg>();
    near->m_Value = 555;
    m_List->SetArg(first + 1, near);
    EXPECT_EQ(static_cast<Row*>(m_List->GetItem(first + 1))->m_Value, 555);

    // a refresh keeps the place and rebinds every window row
    Row::ms_Binds = 0;
    m_List->Reflesh(false);
    EXPECT_EQ(m_List->CurrentIdx(), first);
    EXPECT_EQ(Row::ms_Binds, 8);

    // fewer rows after a clear reuse the pool and hide the rest
    m_List->Clear();
    AddRows(2, true);
    EXPECT_EQ(m_List->PoolSize(m_Id), 8);
    int shown = 0;
    for (Transform* c : m_Scroll->GetContent()->GetTransform()->GetChildren())
        shown += c->GetGameObject()->IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    m_List->Remove(0);
    m_List->Remove(5); // out of range
    EXPECT_EQ(m_List->Count(), 1);
    EXPECT_EQ(static_cast<Row*>(m_List->GetItem(0))->m_Value, 10);
    EXPECT_FLOAT_EQ(m_List->GetPositionCache(0), 20.0f);
}

TEST_F(ScrollListTest, AnUnknownTemplateIsRefused)
{
    m_List->Add(5, nullptr, true);
    EXPECT_EQ(m_List->Count(), 0);
}
} // namespace
