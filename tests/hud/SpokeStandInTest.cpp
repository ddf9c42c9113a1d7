#include "HudFixture.h"
#include "engine/ui/Button.h"

using namespace engine;
using GM = CGameManager;

// The spoke not built yet (the skill tree): its one button goes back to the hub, and asks only once.
TEST_F(HudTest, SpokeStandInReturnsWhereItCameFrom)
{
    struct Case
    {
        const char* scene;
        GM::eGAMESTATUS status;
        GM::eGAMESTATUS back;
    };
    // the spokes' own components, from the menus and screens above: empty here
    RegisterStandIns({"CSkillTreeMenu"});
    GM* gm = GM::GetInstance();
    for (const Case c : {Case{"skilltreemenu", GM::SKILLTREEMENU, GM::BASEMENU}})
    {
        SCOPED_TRACE(c.scene);
        gm->m_GameStatus = c.status;
        gm->m_NextGameStatus = GM::NONE;
        ASSERT_NE(m_World.GetSceneManager().LoadScene(c.scene), nullptr);
        Frame();
        GameObject* back = GameObject::Find("button_back");
        ASSERT_NE(back, nullptr);
        back->GetComponent<Button>()->Click();
        EXPECT_EQ(gm->GetNextGameStatus(), c.back);
        gm->m_NextGameStatus = GM::NONE;
        back->GetComponent<Button>()->Click();
        EXPECT_EQ(gm->GetNextGameStatus(), GM::NONE);
        m_World.GetSceneManager().UnloadScene(c.scene);
        Frame();
    }
}
