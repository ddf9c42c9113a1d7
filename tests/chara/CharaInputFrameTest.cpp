#include "AttackFixture.h"
#include "core/CInputManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/input/VirtualButtons.h"

#include <algorithm>

#include <string>
#include <vector>

namespace
{
using A = CChara::eACT;

// A pad-controlled fighter with two attacks: X starts ATTACK1, and X during it links to ATTACK2
// three ticks after ATTACK1's window (ticks 2 to 6) has closed.
class CFrameChara : public CChara
{
public:
    std::vector<std::string> m_Log;

    void SetupAtkOperator() override
    {
        m_AtkOperator.clear();
        AddAttackOperator(ePAD::X, ePAD::NONE, ACT_FLAG::STAND, eACT::ATTACK1, false);
    }
    void SetupCommboCommand() override
    {
        m_ComboCommboList.clear();
        AddComboCommand(ePAD::NONE, ePAD::X, 3, -1, eACT::ATTACK2, false, false, false).AddConnectAct(eACT::ATTACK1);
    }
    bool ActAttack1() override { return Attack("ATTACK1"); }
    bool ActAttack2() override { return Attack("ATTACK2"); }

private:
    bool Attack(const char* name)
    {
        if (m_ActStep == 0)
        {
            setACTFLG(ACT_FLAG::STAND_ATTACK);
            SetAttackTime(2.0f, 6.0f);
            m_ActStep = 1;
        }
        m_Log.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(m_ActionTime)));
        return m_ActionTime < 30.0f;
    }
};

class CharaInputFrameTest : public AttackTest
{
protected:
    CharaInputFrameTest()
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        m_Input = engine::GameObject::Create("Input")->AddComponent<CInputManager>();
        m_Input->SetEnabled(false); // the test writes the raw pad itself
        CChara::ms_bControl = true;
    }
    ~CharaInputFrameTest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    void FrameWith(ePAD low)
    {
        m_Input->m_Pad.low = low;
        Frame();
    }

    CInputManager* m_Input = nullptr;
};
} // namespace

TEST_F(CharaInputFrameTest, AComboEnteredDuringTheWindowStartsOnItsOwnAfterTheCancelTicks)
{
    CDataLink::GameData()->CharaData().m_Hp = 100; // the game manager's record: alive
    CFrameChara* c = MakeEnemy<CFrameChara>(glm::vec3(0.0f), 0);
    c->m_ControlMode = CChara::PAD;
    c->m_No = 0;
    Live();
    FrameWith(ePAD::NONE);
    ASSERT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    ASSERT_EQ(c->m_ActNo, A::KAMAE);

    FrameWith(ePAD::X);
    EXPECT_EQ(c->m_ActNo, A::ATTACK1) << "the press starts the attack in its own frame";
    FrameWith(ePAD::NONE);
    FrameWith(ePAD::NONE);
    FrameWith(ePAD::X); // ATTACK1 at tick 3: its window is open
    EXPECT_EQ(c->m_ComboActNo, A::ATTACK2) << "recorded, pending";
    for (int i = 0; i < 12; ++i)
        FrameWith(ePAD::NONE);
    const std::vector<std::string>& log = c->m_Log;
    const auto first2 = std::find(log.begin(), log.end(), "ATTACK2@0");
    ASSERT_NE(first2, log.end()) << "started without a new press";
    ASSERT_NE(first2, log.begin());
    EXPECT_EQ(*(first2 - 1), "ATTACK1@8") << "the window closed at 6, the link opens 3 ticks later, at 9";
}

// The whole path of a press: the on-screen button the keyboard and pads also hold, the input
// manager's pad, the character's own update. The order table runs the input manager first, so the
// character acts on the press in the frame it was read (the input manager here was even made after
// the character manager, which a creation order would run before it).
TEST_F(CharaInputFrameTest, APressReadInAFrameStartsTheAttackInThatFrame)
{
    CDataLink::GameData()->CharaData().m_Hp = 100;
    CFrameChara* c = MakeEnemy<CFrameChara>(glm::vec3(0.0f), 0);
    c->m_ControlMode = CChara::PAD;
    c->m_No = 0;
    m_Input->SetEnabled(true);
    Live();
    Frame();
    ASSERT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    ASSERT_EQ(c->m_ActNo, A::KAMAE);

    engine::VirtualButtons::Press("Fire1");
    Frame();
    engine::VirtualButtons::Reset();
    EXPECT_TRUE(TstPad(m_Input->m_Pad.trigger, ePAD::X)) << "the press was read in this frame";
    EXPECT_EQ(c->m_ActNo, A::ATTACK1) << "and acted on in the same frame";
}

TEST_F(CharaInputFrameTest, AChargeMarksItsCompletionWithItsSoundAndEffect)
{
    CEquipParamData gun;
    gun.m_Id = 99001;
    gun.m_Type = CEquipParamData::GUN;
    gun.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::CHARGE);
    CDataLink::Tables().m_EquipParam.m_Param.push_back(gun);
    CChara* c = MakeEnemy(glm::vec3(0.0f), 200);
    Live();
    Frame();
    c->m_Param.m_WeaponL[0].m_BaseEquipId = gun.m_Id;
    c->SetupCommand_GUNSWORD();
    ASSERT_EQ(c->m_CommandList.size(), 1u);
    c->m_Pad = sPAD();
    auto input = [c](ePAD normal) {
        sPAD& p = c->m_Pad;
        p.old = p.normal;
        p.normal = normal;
        p.trigger = normal & ~p.old;
        p.endt = p.old & ~normal;
        c->UpdateCommand();
    };
    for (int i = 0; i < 89; ++i)
        input(ePAD::Y);
    EXPECT_TRUE(Sounds(eSoundID::CHARGE).empty());
    EXPECT_EQ(Effects(CEffectManager::CHARGEEND), 0);
    input(ePAD::Y);
    EXPECT_EQ(Sounds(eSoundID::CHARGE).size(), 1u) << "the 90th tick";
    EXPECT_EQ(Effects(CEffectManager::CHARGEEND), 1);
    for (int i = 0; i < 30; ++i)
        input(ePAD::Y);
    EXPECT_EQ(Effects(CEffectManager::CHARGEEND), 1) << "once per charge";
}
