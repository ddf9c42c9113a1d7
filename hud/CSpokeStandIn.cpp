#include "hud/CSpokeStandIn.h"

#include "core/CGameManager.h"
#include "engine/ui/Button.h"
#include "stage/CSoundManager.h"

void CSpokeStandIn::Awake()
{
    if (engine::Button* b = GetComponent<engine::Button>())
    {
        engine::WeakRef<CSpokeStandIn> self(this);
        b->AddListener([self] {
            if (CSpokeStandIn* s = self.Get())
                s->OnClick_Back();
        });
    }
    m_PadNavi.AddCancel(GetGameObject());
}

void CSpokeStandIn::Update()
{
    // the keys and a pad: OK or CANCEL on the one button
    m_PadNavi.Update(GetGameObject());
}

void CSpokeStandIn::OnClick_Back()
{
    CGameManager* gm = CGameManager::GetInstance();
    // once: the screen lives on for the frame in which the game manager takes the request
    if (!gm || m_bRequested)
        return;
    m_bRequested = true;
    CSoundManager::PlaySE(CSoundManager::eID::CANCEL, glm::vec3(0.0f), 1.0f, false, false, true);
    gm->SetGameStatus(CGameManager::BASEMENU);
}
