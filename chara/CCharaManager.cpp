// The character manager's per-frame pipeline, its physics-step and late-frame passes, and the
// poll that tells the mission flow when every character has set up.
#include "chara/CCharaManager.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/FramePhases.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CCamera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

std::vector<engine::WeakRef<CChara>> CCharaManager::ms_IsSetupAllCharaTbl;

namespace
{
bool PausedReal()
{
    return CGameManager::GetInstance() && CGameManager::TstPauseReal();
}

// Active characters with a body model, in registry order: the members of most passes.
template <class F>
void ForEachActive(F&& f)
{
    // By index: a pass may not add characters, but it can deactivate one.
    for (size_t i = 0; i < CChara::ms_ObjectList.size(); ++i)
    {
        CChara* c = CChara::ms_ObjectList[i];
        if (c->IsActive() && c->Body())
            f(*c);
    }
}
} // namespace

std::unique_ptr<engine::Component> CCharaManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto m = std::make_unique<CCharaManager>();
    for (const char* key : {"human000", "human001"})
    {
        if (!fields.contains(key))
            continue;
        if (!fields[key].is_array())
        {
            error = std::string("CCharaManager: ") + key + " must be a list of motion files";
            return nullptr;
        }
        auto& names = std::string(key) == "human000" ? m->m_human000Names : m->m_human001Names;
        for (const auto& n : fields[key])
            names.push_back(n.get<std::string>());
    }
    return m;
}

void CCharaManager::Awake()
{
    ms_Instance = this;
    // Each motion set names one file once per slot: a missing file is said once, not per slot.
    std::set<std::string> failed;
    auto load = [&failed](const std::vector<std::string>& names, std::vector<std::shared_ptr<CMotGfxData>>& out) {
        out.clear();
        for (const std::string& n : names)
        {
            std::string error;
            std::shared_ptr<CMotGfxData> d = failed.count(n) ? nullptr : CMotGfxData::Load(n, &error);
            if (!d && failed.insert(n).second)
                engine::Log::Error("CCharaManager: " + error);
            out.push_back(std::move(d));
        }
    };
    load(m_human000Names, m_human000);
    load(m_human001Names, m_human001);
}

void CCharaManager::OnDestroy()
{
    ClearInstance();
}

void CCharaManager::Update()
{
    UpdatePipeline();
}

bool CCharaManager::IsBoxInView(const glm::vec3& pos, float edge)
{
    const CCamera* cam = CCamera::GetCamera();
    if (!cam || !cam->m_CamPlane)
        return true; // no camera planes yet: nothing to cull against
    return CCamera::IsBoxInPlanes(*cam->m_CamPlane, pos, edge);
}

bool CCharaManager::UpdatePipeline()
{
    if (PausedReal() || !CChara::ms_bMainUpdate)
        return false;
    using NOT = CChara::NOT_FLAG;

    // 1. View culling, shadows, half-rate drawing of idle companions, the animation advance.
    // Steps 1 to 4 are the puppet pipeline in the frame's phase times.
    engine::FramePhases::Enter(engine::FramePhase::Puppet);
    ForEachActive([](CChara& c) {
        CMotGfx2* body = c.Body();
        const float alpha0 = c.m_ColorAnim[0].m_Color.a; // a faded-out character drops its shadow
        if (!c.m_bBoss)
        {
            const bool d0 = body->GetDraw();
            bool draw = true;
            if (c.m_ControlMode == CChara::AI)
            {
                draw = IsBoxInView(c.GetPos(), c.m_No == 1 ? 10.0f : 5.0f);
                body->SetDraw(draw);
            }
            if (!c.tstNOTFLG(NOT::SHADOW) && c.m_Shadow.Get())
                c.SetShadow(draw && alpha0 != 0.0f);
            if (c.m_No == 0 && c.m_Id > 99)
            {
                bool half = false;
                if (c.m_ActNo == CChara::eACT::KAMAE)
                    half = (c.m_bAI || !draw) ? !c.m_bAI : d0;
                body->HalfDrawMesh(half, static_cast<int>(c.m_UniqueId & 1u));
            }
        }
        else if (c.m_BaseParam.m_SSEnemy == 1 && !c.tstNOTFLG(NOT::SHADOW) && c.m_Shadow.Get())
            c.SetShadow(alpha0 != 0.0f);
        c.UpdateMotGfx1();
    });

    // 2 and 3. Node matrices: lanes 0 and 1 on the workers, lane 2 here, then wait for both.
    m_PoseList.clear();
    ForEachActive([&](CChara& c) {
        if (c.Body()->IsUpdateAndDraw() && !(c.m_Sleep > 0.0f))
            m_PoseList.push_back(c.Body());
    });
    CMotGfxManager::PoseMatrices(m_PoseList, ms_bWorkerLanes);

    // 4 to 10.
    ForEachActive([](CChara& c) {
        c.UpdateMotGfx2();
        c.UpdateTakeOn();
    });
    engine::FramePhases::Leave();
    ForEachActive([](CChara& c) {
        c.BodyExec();
        c.PostProc0();
    });
    for (size_t i = 0; i < CChara::ms_ObjectList.size(); ++i)
        if (CChara* c = CChara::ms_ObjectList[i]; c->Body())
            c->CalcDamageNodePos();
    CChara::ShotVsShotExec();
    ForEachActive([](CChara& c) { c.PostProc1(); });
    ForEachActive([](CChara& c) { c.UpdateJointLifeCallback(); });
    ForEachActive([](CChara& c) {
        c.PostProc2();
        c.UpdateLvUp();
        c.UpdatePhysics();
    });

    // 11 and 12.
    UpdateRenderQueue();
    CChara::ms_CrtCameraWaitTime -= lib::libdef::GetDeltaTimeCount();
    return true;
}

void CCharaManager::UpdateRenderQueue()
{
    using PRG = CChara::PRG_FLAG;
    using ACT = CChara::ACT_FLAG;
    std::vector<CChara*> list;
    ForEachActive([&](CChara& c) {
        if (c.m_ObjectType != CChara::eOBJTYPE::CHARA)
            return;
        float b = 0.0f;
        if (c.tstPRGFLG(PRG::DRAWBACK) || c.m_bBackDraw)
            b = -1.0f;
        else if (c.tstACTFLG(ACT::THROW | ACT::TDOWN))
            b = c.m_ControlMode == CChara::PAD ? 101.0f : 100.0f;
        c.m_TmpFVal = c.GetPos().z * 10000.0f - b;
        list.push_back(&c);
    });
    // The truncated difference is not a strict weak ordering; its key is: equal keys keep registry
    // order, so every run draws the same way.
    auto key = [](const CChara* c) { return std::trunc(c->m_TmpFVal); };
    std::stable_sort(list.begin(), list.end(), [&](const CChara* a, const CChara* b) { return key(a) < key(b); });
    int q = 300;
    for (CChara* c : list)
    {
        if (c->m_RenderQueueRev != 0)
        {
            c->Body()->SetMaterialRenderQueue(c->m_RenderQueueRev);
            continue;
        }
        c->Body()->SetMaterialRenderQueue(q);
        q = std::max(10, q - 15);
    }
}

void CCharaManager::FixedUpdate()
{
    if (!CChara::ms_bMainUpdate)
        return;
    ForEachActive([](CChara& c) { c.UpdatePhysics(); });
}

void CCharaManager::LateUpdate()
{
    if (PausedReal() || !CChara::ms_bMainUpdate)
        return;
    ForEachActive([](CChara& c) { c.UpdatePhysicsMotGfx(); });
}

bool CCharaManager::IsSetupAll()
{
    if (ms_IsSetupAllCharaTbl.empty())
    {
        if (engine::World* world = engine::World::Current())
            for (engine::Component* comp : world->GetComponentsInOrder())
                if (auto* c = dynamic_cast<CChara*>(comp);
                    c && !c->IsDestroyRequested() && c->GetGameObject()->IsActiveInHierarchy())
                    ms_IsSetupAllCharaTbl.emplace_back(c);
    }
    for (const auto& ref : ms_IsSetupAllCharaTbl)
        if (const CChara* c = ref.Get(); c && c->m_Step != CChara::eSTEP::MAIN)
            return false;
    std::stable_sort(CChara::ms_ObjectList.begin(), CChara::ms_ObjectList.end(),
                     [](const CChara* a, const CChara* b) { return a->m_Id < b->m_Id; });
    ms_IsSetupAllCharaTbl.clear();
    return true;
}
