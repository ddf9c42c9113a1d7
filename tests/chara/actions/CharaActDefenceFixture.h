#pragma once

#include "CharaActFixture.h"

#include "core/data/CSkillData.h"
#include "engine/base/Random.h"
#include "stage/CEffectManager.h"

#include <vector>

// The player of CharaActTest with the effects manager, a seeded random source, skills granted by
// the test and a trace of the states a character runs through.
class CharaActDefenceTest : public CharaActTest
{
protected:
    using NOT = CChara::NOT_FLAG;
    static constexpr int UP = static_cast<int>(ePAD::UP), BUTTON_X = static_cast<int>(ePAD::X),
                         BUTTON_R = static_cast<int>(ePAD::R);

    CharaActDefenceTest() : CharaActDefenceTest(nullptr) {}
    explicit CharaActDefenceTest(const char* field) : CharaActTest(field)
    {
        if (!field)
            engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(11);
    }

    // A skill row of that type, learned for every weapon set.
    void Grant(CSkillParamData::eTYPE type)
    {
        auto& rows = m_Game.m_Tables.m_SkillParam.m_Param;
        CSkillParamData row;
        row.m_Id = 900 + static_cast<int>(rows.size());
        row.m_Idx = static_cast<int>(rows.size());
        row.m_ParentIdx = -1;
        row.m_Type = type;
        row.m_TypeParam = 1;
        rows.push_back(row);
        m_Game.m_Skill[0].SetFlag(row.m_Id, true);
    }

    // The states the character runs through in up to n frames, stopping at until.
    std::vector<A> Run(CChara* c, int n, A until = A::NONE)
    {
        std::vector<A> seq{c->m_ActNo};
        for (int i = 0; i < n && seq.back() != until; ++i)
        {
            Frame();
            if (c->m_ActNo != seq.back())
                seq.push_back(c->m_ActNo);
        }
        return seq;
    }

    // Frames until pred holds, at most n; the frames run, -1 when it never did.
    template <class Pred>
    int Until(int n, Pred pred)
    {
        for (int i = 1; i <= n; ++i)
        {
            Frame();
            if (pred())
                return i;
        }
        return -1;
    }

    // The tick the body last ran with: the core counts the state's time on after the body.
    static float BodyTick(const CChara* c) { return c->m_ActionTime - 1.0f; }

    int Effects(CEffectManager::eEFTID id) const { return CountEffects(m_World, id); }
    static void Destroy(CChara* c) { engine::GameObject::Destroy(c->GetGameObject()); }
};
