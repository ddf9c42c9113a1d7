/*
 * Drives the screens around the end of the game. The credits and the coming-soon screen start a
 * puppet animation and a fade in Start, then poll in Update until playback has ended and ask the
 * game manager for the next status. The ending picture only picks its language nodes once. The
 * last two components wait until the game status has left NONE, then run a test script or show an
 * object of their scene. Puppets are held weakly and may be absent: the screens then log a warning
 * and still move on.
 */
#include "screens/CStaffRoll.h"

#include "anim/CMotGfx.h"
#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "hud/CScreenTrace.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <array>
#include <vector>

namespace
{
using L = CConfigData::eLANGUAGE;
constexpr glm::vec4 CLEAR(0.0f, 0.0f, 0.0f, 0.0f);
constexpr glm::vec4 BLACK(0.0f, 0.0f, 0.0f, 1.0f);

struct LanguageNodes
{
    L language;
    std::array<const char*, 3> nodes;
};
// A language without a row here matches none, so all nine nodes end up hidden for it.
constexpr LanguageNodes CREDIT_NODES[] = {
    {L::SPANISH, {"thankyou_sp", "sptanks_sp", "sptanks_sp_1"}},
    {L::GERMAN, {"thankyou_de", "sptanks_de", "sptanks_de_1"}},
    {L::FRENCH, {"thankyou_fr", "sptanks_fr", "sptanks_fr_1"}},
};

// On the named node alone: its children keep their own visibility.
void Show(CMotGfx& mg, const char* node, bool bShow)
{
    mg.SetNodeVisibilityFromName(node, bShow, false);
}

// The puppet on obj, set to be drawn as meshes by the animation manager.
CMotGfx* TakePuppet(engine::GameObject* obj)
{
    // Null when obj is null or carries no puppet, so callers test the result before they play
    // anything on it.
    CMotGfx* mg = obj ? obj->GetComponent<CMotGfx>() : nullptr;
    if (mg)
    {
        mg->SetMeshRender(true);
        mg->SetManagerDraw(true);
    }
    return mg;
}
} // namespace

// ---- The staff roll ----

void CStaffRoll::Term()
{
    TermScreenScene("staffroll", "staffroll");
}

void CStaffRoll::SetLanguageNodes(CMotGfx& mg, CConfigData::eLANGUAGE language)
{
    // Writes every row, not just the matching one, so a second call with another language also
    // hides what the first one showed. With GERMAN the three _de nodes are shown and the six _sp
    // and _fr nodes are hidden.
    for (const LanguageNodes& row : CREDIT_NODES)
        for (const char* node : row.nodes)
            Show(mg, node, row.language == language);
}

void CStaffRoll::Start()
{
    engine::Transform* credit = GetGameObject()->GetTransform().Find("credit");
    CMotGfx* mg = TakePuppet(credit ? credit->GetGameObject() : nullptr);
    m_MotGfx = mg;
    if (mg)
    {
        mg->Play(0, "credit_staff", 0.0f, false, false);
        SetLanguageNodes(*mg, CGameManager::ConfigData().GetLanguage());
    }
    else
        engine::Log::Warning("CStaffRoll: no credits puppet on \"credit\"; the roll waits only for the music");
    CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::ENDING, 1.0f, false, true, 120.0f);
    CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 1.0f, false);
    if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
        vj->SetType(CVirtualJoystick::OFF);
}

void CStaffRoll::Update()
{
    const CMotGfx* mg = m_MotGfx.Get();
    // Both have to be over, whichever runs longer. Without a puppet the second test is false and
    // the music alone decides.
    if (CSoundManager::IsPlayBGM(CSoundManager::eBGMCHANNEL::BGM_0) || (mg && !mg->IsAnimEnd(0)))
        return;
    // The flag keeps only the trace line from repeating; the request below is not guarded by it.
    if (!m_bHandedOver)
        CScreenTrace::Line("staffroll credits and music ended: demo " + std::to_string(END_DEMO_NO));
    m_bHandedOver = true;
    // asked again every frame until the status change takes the screen away
    if (CGameManager* gm = CGameManager::GetInstance())
    {
        // The demo number and the start field are set before the status, so they are in place by
        // the time DEMO is requested.
        gm->m_ReqDemoNo = END_DEMO_NO;
        if (CSceneManager* sm = CSceneManager::GetInstance())
            sm->m_ReqStartFieldName = END_START_FIELD;
        gm->SetGameStatus(CGameManager::DEMO);
    }
}

// ---- Coming soon ----

void CComingSoom::Term()
{
    TermScreenScene("comingsoon", "comingsoon");
}

void CComingSoom::Start()
{
    // Here the puppet sits on the screen's root object itself, not on a child as in the staff
    // roll.
    CMotGfx* mg = TakePuppet(GetGameObject());
    m_MotGfx = mg;
    if (mg)
    {
        // driven here, frame by frame
        mg->SetUpdate(false);
        mg->Play(0, "coming_open", 0.0f, false, false);
    }
    else
        engine::Log::Warning("CComingSoom: no puppet on its object");
    CCameraHelper::EnablePostEffect(false);
    CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 1.0f, false);
}

void CComingSoom::Update()
{
    CMotGfx* mg = m_MotGfx.Get();
    // A puppet that is missing or already destroyed counts as finished, so the screen goes on to
    // the title instead of staying up.
    if (!mg || mg->IsAnimEnd(0))
    {
        // Keeps the status request and Term to one call each, even if Update runs again before the
        // object is gone.
        if (m_bRequested)
            return;
        m_bRequested = true;
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(CGameManager::TITLE);
        // no status owns this screen, so it closes itself
        Term();
        return;
    }
    // Takes the place of the puppet's own update, which Start switched off. The animation is
    // advanced first, the node transforms are taken from it next, and the hierarchy matrices come
    // last because they build on those transforms.
    mg->UpdateAnimation();
    mg->UpdateTSR(mg->IsAnyPlayAnimation() ? CMotGfx::eEDITMODE::ANIMATION : CMotGfx::eEDITMODE::LAYOUT);
    mg->UpdateHierarchyMtx();
}

// ---- The ending picture ----

void CEndingLocalize::SetLanguageNodes(CMotGfx& mg, CConfigData::eLANGUAGE language)
{
    // Spanish takes the French node: for it demo12_theend_fr is shown and the other two are
    // hidden.
    const char* shown = language == L::GERMAN                             ? "demo12_theend_gm"
                        : language == L::FRENCH || language == L::SPANISH ? "demo12_theend_fr"
                                                                          : "demo12_theend";
    // The string_view compares characters; comparing the two pointers would depend on how the
    // literals are stored.
    for (const char* node : {"demo12_theend", "demo12_theend_gm", "demo12_theend_fr"})
        Show(mg, node, std::string_view(node) == shown);
}

void CEndingLocalize::Start()
{
    CMotGfx* mg = GetGameObject()->GetComponent<CMotGfx>();
    m_MotGfx = mg;
    if (mg)
        SetLanguageNodes(*mg, CGameManager::ConfigData().GetLanguage());
    else
        engine::Log::Warning("CEndingLocalize: no puppet on " + GetGameObject()->GetName());
}

// ---- The test scene of the ending ----

void CEndingTest::Update()
{
    // The NONE test applies only until the script has started; after that the script runs on
    // whatever the status is.
    CGameManager* gm = CGameManager::GetInstance();
    // start-up first: it ends with the first status of its own
    if (!gm || (!m_bStarted && gm->GetGameStatus() == CGameManager::NONE))
        return;
    if (!m_bStarted)
    {
        m_bStarted = true;
        // m_bStarted is already set, so a failed load is reported once and not tried again.
        if (!m_Scripte.Load("ending_test"))
        {
            engine::Log::Error("CEndingTest: the script ending_test could not be loaded");
            TermScreenScene("ending_test", "ending_test");
            return;
        }
        m_Scripte.Start();
    }
    m_Scripte.Update();
    // A pending status means the script has made its request; an inactive script has nothing left
    // to run. Either one closes the scene.
    if (gm->GetNextGameStatus() != CGameManager::NONE || !m_Scripte.IsActive())
        TermScreenScene("ending_test", "ending_test");
}

void CShowAfterStartUp::Update()
{
    const CGameManager* gm = CGameManager::GetInstance();
    if (!gm || gm->GetGameStatus() == CGameManager::NONE)
        return;
    bool bFound = false;
    // a copy: the object shown may make objects of its own
    const std::vector<engine::GameObject*> roots = GetGameObject()->GetScene()->GetRootObjects();
    // Only root objects are compared, and there is no break, so several roots of the same name are
    // all shown.
    for (engine::GameObject* go : roots)
        if (go->GetName() == m_Target)
        {
            go->SetActive(true);
            bFound = true;
        }
    if (!bFound)
        engine::Log::Error("CShowAfterStartUp: no object \"" + m_Target + "\" in its scene");
    // Runs whether or not the target was found, so the search and its error message happen once.
    engine::GameObject::Destroy(GetGameObject());
}
