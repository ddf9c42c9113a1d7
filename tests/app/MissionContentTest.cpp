// Every mission the mission select can show has the content to be played: its start field is a
// field of the table and a scene that loads, the field holds the mission's start script, the
// scripts assemble, and each field a script changes to exists in its turn. A row naming a missing
// scene fails here, not in the player's hands.
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CEventScriptFormat.h"
#include "mission/CEventScripte.h"
#include "mission/CField.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
class MissionContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("main"), nullptr);
        ASSERT_NE(CGameManager::GetInstance(), nullptr);
        ASSERT_TRUE(CGameManager::GetInstance()->IsContentReady()) << CGameManager::GetInstance()->GetContentError();
    }

    // The rows the select can ever show: those whose conditions rows of the table can meet, by
    // clearing what is shown first. A condition flag is set by play, so it holds back nothing here.
    static std::vector<CMissionParamData> Reachable()
    {
        const CMissionParam& table = CGameManager::MissionParam();
        std::set<int> cleared;
        std::vector<CMissionParamData> rows;
        for (bool grew = true; grew;)
        {
            grew = false;
            for (int i = 0; i < table.GetNum(); ++i)
            {
                const CMissionParamData r = table.GetIdx(i);
                auto met = [&](int cond) { return cond == -1 || cleared.count(cond) != 0; };
                if (cleared.count(r.m_Id) || !met(r.m_CondMission) || !met(r.m_CondMission2))
                    continue;
                cleared.insert(r.m_Id);
                rows.push_back(r);
                grew = true;
            }
        }
        return rows;
    }

    // Loads the field, checks it, and returns the fields its scripts change to.
    std::vector<std::string> CheckField(const std::string& code, int missionId, int waveNo)
    {
        std::vector<std::string> next;
        SCOPED_TRACE(code + " in mission " + std::to_string(missionId));
        EXPECT_GE(CGameManager::FieldParam().GetIdx(code), 0) << "no field row";
        engine::Scene* scene = m_World.GetSceneManager().LoadScene(code);
        if (!scene)
        {
            ADD_FAILURE() << "the scene does not load";
            return next;
        }
        engine::GameObject* root = engine::GameObject::Find("field");
        CField* field = root ? root->GetComponent<CField>() : nullptr;
        if (!field)
        {
            ADD_FAILURE() << "no field root";
            m_World.GetSceneManager().UnloadScene(code);
            return next;
        }
        // The start and job scripts the mission runs here: where their field changes lead.
        const std::optional<std::string> start = field->GetStartEventScripteName(missionId, code, waveNo);
        EXPECT_TRUE(start.has_value()) << "no start script";
        const std::optional<std::string> job = field->GetJobEventScripteName(missionId);
        for (const CField::sScriptAsset& a : field->m_EventScripteTbl)
        {
            evs::sAsset asset;
            int word = -1;
            std::string cause;
            if (!evs::Parse(a.m_Bytes, CEventScripte::CurrentLimits(), asset, word, cause))
            {
                ADD_FAILURE() << a.m_Name << ": " << cause;
                continue;
            }
            if (a.m_Name != start && a.m_Name != job)
                continue;
            for (size_t pc = 0; pc < asset.m_Words.size();)
            {
                const evs::sOp* op = evs::FindOp(asset.m_Words[pc]);
                if (op->m_No == 61) // fieldchange
                    next.push_back(asset.m_Strings[static_cast<size_t>(asset.m_Words[pc + 1])]);
                pc += static_cast<size_t>(op->Words());
            }
        }
        m_World.GetSceneManager().UnloadScene(code);
        return next;
    }

    engine::World m_World;
};
} // namespace

TEST_F(MissionContent, EveryMissionTheSelectCanShowHasItsFieldsAndScripts)
{
    const std::vector<CMissionParamData> rows = Reachable();
    std::set<int> ids;
    for (const CMissionParamData& r : rows)
        ids.insert(r.m_Id);
    // the key chain, the free missions (the boss missions 5, 11, 101 and 102 among them) and the two
    // special ones; the gimmick yard needs itself
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 5, 11, 100, 101, 102, 103, 105, 106, 180, 181}));
    for (const CMissionParamData& r : rows)
    {
        const bool waves = r.m_Id == CGameManager::SPMISSIONID;
        // The wave mission starts in its first tier's field; each tier's script ends by changing to
        // the field of the next tier, twenty waves on, up to the row's own field from tier 16.
        std::vector<std::pair<std::string, int>> todo{{waves ? "field_008_100" : r.m_StartField, 0}};
        std::set<std::pair<std::string, int>> seen;
        while (!todo.empty())
        {
            const auto [code, waveNo] = todo.back();
            todo.pop_back();
            if (!seen.insert({code, waveNo}).second || waveNo > 17 * 20)
                continue;
            for (const std::string& n : CheckField(code, r.m_Id, waveNo))
                todo.emplace_back(n, waves ? waveNo + 20 : 0);
        }
        if (waves)
        {
            EXPECT_TRUE(seen.count({"field_001_100", 20}) && seen.count({"field_005_005", 17 * 20}));
        }
        if (r.m_StartDemoNo != -1)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "demo%04d", r.m_StartDemoNo);
            std::string text;
            EXPECT_TRUE(engine::Content::ReadText("scenes/" + std::string(name) + ".json", text)) << name;
        }
    }
}
