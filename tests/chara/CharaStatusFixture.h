#pragma once

#include "chara/CChara.h"
#include "core/data/TestGame.h"
#include "core/libdef.h"

#include <gtest/gtest.h>

// Characters without a world, frames of exactly one tick, character control on.
class CharaStatusTest : public ::testing::Test
{
protected:
    CharaStatusTest()
    {
        CChara::ResetStatics();
        CChara::ms_bControl = true;
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
    }
    ~CharaStatusTest() override
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
        CChara::ResetStatics();
    }

    // A character of hp total life at full life: the player (id 0) on side 0, else an enemy.
    struct Chara : CChara
    {
        explicit Chara(int hp = 1000, int no = 1)
        {
            m_Param.m_Hp = hp;
            m_Life = hp;
            m_No = no;
            m_Id = no == 0 ? 0 : 100;
            m_ActFlag = ACT_FLAG::STAND;
        }
        // A hit of the given flags as the attack result hands it over.
        void Hit(int dmgFlag, float angle = 45.0f)
        {
            m_DmgFlag = dmgFlag;
            m_DmgAngle = angle;
            m_DmgDir = 90.0f;
            orPRGFLG(PRG_FLAG::DAMAGE);
        }
    };

    CTestGame m_Game{false};
};
