#pragma once

#include "CharaFixture.h"

#include <initializer_list>

// A set-up fighter whose pad, flags and skills a test writes directly, and the action checks and
// matchers called on it frame by frame (one tick each).
class CharaInputTest : public CharaTest
{
protected:
    using A = CChara::eACT;
    using ACT = CChara::ACT_FLAG;
    using PRG = CChara::PRG_FLAG;
    using ATK = CChara::ATK_FLAG;
    using T = CSkillParamData;

    CharaInputTest()
    {
        Ground();
        // One learned-by-default skill row per type the checks ask about, for any weapon set.
        auto& rows = m_Game.m_Tables.m_SkillParam.m_Param;
        rows.clear();
        for (T::eTYPE t : {T::PASSIVE, T::SLIDING, T::BURST, T::EXCEEDDESTROY, T::SWORDSHIELD, T::LONGSWORDGUARD,
                           T::DUALWEAPON, T::REFLECT})
        {
            T row;
            row.m_Id = static_cast<int>(rows.size()) + 1;
            row.m_Idx = static_cast<int>(rows.size());
            row.m_ParentIdx = -1;
            row.m_Type = t;
            rows.push_back(row);
        }
    }

    // An enemy brought to its MAIN step, then standing, alive and with an empty pad.
    CChara* Fighter(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara* c = MakeEnemy(pos, id);
        Live();
        Frame();
        c->m_Life = 100;
        c->m_SkillData = &m_Game.m_Skill[0];
        c->m_Pad = sPAD();
        return c;
    }

    void Grant(T::eTYPE type)
    {
        for (const T& row : m_Game.m_Tables.m_SkillParam.m_Param)
            if (row.m_Type == type)
                m_Game.m_Skill[0].SetFlag(row.m_Id, true);
    }

    // The attack actions the tables may add (as learned skills do).
    static void Allow(CChara* c, std::initializer_list<A> acts)
    {
        for (A a : acts)
        {
            CChara::CSkillAddActParam p;
            p.m_ActNo = a;
            c->m_SkillAddActList.push_back(p);
        }
    }

    // The pad of one frame: what is held, with the edges against the frame before.
    static void Hold(CChara* c, ePAD normal)
    {
        sPAD& p = c->m_Pad;
        p.old = p.normal;
        p.normal = p.low = normal;
        p.trigger = normal & ~p.old;
        p.endt = p.old & ~normal;
        p.allt = normal ^ p.old;
    }

    // One frame of the matchers with that pad.
    static void Input(CChara* c, ePAD normal)
    {
        Hold(c, normal);
        c->UpdateCommand();
        c->UpdateCombo();
    }
};
