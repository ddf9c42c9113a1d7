/*
 * Runs the character creation page, where the player picks sex, head, voice, control type and
 * difficulty while one of two preview models is shown. Awake binds the scene's controls, Start
 * fills in texts and values, and Update then drives a step machine from opening through the menu
 * to closing. Control handlers change the choices and may move the machine to another sub-step,
 * which Update picks up. Sex, control type and difficulty go straight into the game's data,
 * whereas head and voice stay in the menu until the player confirms. Input is shut off while the
 * page loads parts, asks a question or closes.
 */
#include "screens/CCharaMakeMenu.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "chara/CCharaHelper.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

namespace
{
using MenuUi::PlaySE;
using MenuUi::Str;
using STR = CStringParam::eSTRING;
using FLAG = CGameFlags::eFLAG;
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec3 CAMERA_POS{100.0f, 0.0f, -10.4f};
constexpr glm::vec3 PREVIEW_POS{102.2f, 0.0f, 0.0f};
constexpr int PREVIEW_QUEUE = 200;
constexpr int PREVIEW_LAYER = 11;
// Matches no sub-step that the closing code handles, so setting it stops the closing from running
// twice.
constexpr int DONE = -1;

// Both previews: character 0 wears sex 1's parts, character 1 sex 2's.
int PreviewHeadId(int chara, int head)
{
    // Head 3 becomes part 103 on character 0 and 303 on character 1. ConfirmChoices adds the same
    // two offsets when it stores the head, so both places must change together.
    return head + (chara == 0 ? 100 : 300);
}

void ShowPreview(int sex)
{
    // Both characters are put in their stance, but only one body is enabled: character 0 for sex
    // 1, character 1 for any other value. A character that does not exist is skipped.
    for (int id = 0; id < 2; ++id)
        if (CChara* c = CChara::GetObjectFromId(id))
        {
            CCharaHelper::ActNoReq(id, CChara::eACT::KAMAE);
            if (CMotGfx2* body = c->MotGfx(CChara::eMOTGFXTYPE::BODY))
                body->SetEnabled(id == (sex == 1 ? 0 : 1));
        }
}

void HidePreviews()
{
    // Hides both bodies while new heads load; ShowPreview brings the right one back once loading
    // is over.
    for (int id = 0; id < 2; ++id)
        if (CChara* c = CChara::GetObjectFromId(id))
            if (CMotGfx2* body = c->MotGfx(CChara::eMOTGFXTYPE::BODY))
                body->SetEnabled(false);
}

// Gives a worn avatar part back to the equipment stock; false when the stock has no room.
bool ReturnToStock(int equipId)
{
    // Id 0 means nothing is worn, so there is nothing to store and the return counts as done. The
    // caller may then clear the field without using up a stock slot.
    if (equipId == 0)
        return true;
    CEquipData* slot = CGameManager::EquipData().GetEmpty(CEquipInvntory::EQUIP_MAX);
    if (!slot)
    {
        engine::Log::Warning("CCharaMakeMenu: the equipment stock is full; part " + std::to_string(equipId) +
                             " stays worn");
        return false;
    }
    // Writing the id into the empty slot is what puts the part in stock. The caller must then
    // clear or replace the worn id, or the part would exist twice.
    slot->m_BaseEquipId = equipId;
    return true;
}
} // namespace

std::unique_ptr<engine::Component> CCharaMakeMenu::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto m = std::make_unique<CCharaMakeMenu>();
    using engine::JsonFields::Get;
    // Reading stops at the first list that fails, so the error describes that one. The class name
    // is put in front of it and no component is returned.
    if (!Get(j, "voices", m->m_VoiceData, error) || !Get(j, "heads1", m->m_HeadSprites1, error) ||
        !Get(j, "heads2", m->m_HeadSprites2, error))
    {
        error = "CCharaMakeMenu: " + error;
        return nullptr;
    }
    return m;
}

void CCharaMakeMenu::Term()
{
    TermScreenScene("charamakemenu", "charamakemenu");
}

// ---- Set-up ----

void CCharaMakeMenu::Awake()
{
    // The menu's objects are looked up by path and held as weak references, with null checks where
    // they are used. A scene that lacks a control therefore loses that control and not the whole
    // page.
    ms_Instance = this;
    CScreenTrace::Forget("charamakemenu");
    engine::Transform* menu = GetTransform()->Find("menu");
    if (menu)
    {
        m_Animator = menu->GetGameObject()->GetComponent<engine::Animator>();
        m_MenuGroup = menu->GetGameObject()->GetComponent<engine::CanvasGroup>();
        m_BaseObject = KorvoUtil::ui::GetBaseObject(menu);
    }
    if (engine::Transform* ctype = GetTransform()->Find("controltype_info"))
    {
        m_CTypeAnimator = ctype->GetGameObject()->GetComponent<engine::Animator>();
        m_CTypeBaseObject = KorvoUtil::ui::GetBaseObject(ctype);
    }
    engine::GameObject* base = m_BaseObject.Get();
    if (!base)
        engine::Log::Warning("CCharaMakeMenu: menu/base not found");
    if (engine::Transform* t = base ? base->GetTransform().Find("select/chara_base") : nullptr)
        m_CharaGroup = t->GetGameObject()->GetComponent<engine::CanvasGroup>();

    using KorvoUtil::ui::GetComponentRefArray;
    // Texts, images and dropdowns are later fetched by slot number, so the order of names in these
    // lists has to match the enum constants used as indices. Inserting a name in the middle shifts
    // all slots after it.
    m_TextArray = GetComponentRefArray<engine::Text>(base, {"title", "title_gender", "title_head", "title_voice",
                                                            "title_controltype", "title_difficult", "button_ok_text",
                                                            "button_info_text", "help_text"});
    m_CTypeInfoText = GetComponentRefArray<engine::Text>(m_CTypeBaseObject.Get(), {"controltype_info_text"})[0];
    std::vector<std::string> imageNames{"chara_cursor", "chara_cursor2"};
    for (int n = 0; n < HEAD_NUM; ++n)
        imageNames.push_back("chara" + std::to_string(n));
    m_ImageArray = GetComponentRefArray<engine::Image>(base, imageNames);
    m_DropdownArray = GetComponentRefArray<engine::Dropdown>(
        base, {"gender_dropdown", "voice_dropdown", "controltype_dropdown", "difficult_dropdown"});
    if (engine::Transform* select = base ? base->GetTransform().Find("select") : nullptr)
        for (const char* path :
             {"gender_dropdown/gender_cursor", "chara_cursor", "voice_dropdown/voice_cursor", "play_cursor",
              "controltype_dropdown/controltype_cursor", "difficult_dropdown/difficult_cursor", "ok_cursor"})
        {
            engine::Transform* t = select->Find(path);
            // A missing cursor still adds a null entry, which keeps the later indices in place.
            // UpdateMake relies on index 1 being chara_cursor.
            m_CursorObjArray.emplace_back(t ? t->GetGameObject() : nullptr);
        }

    // 2. the preview's two models
    CSceneManager::InitScene2(glm::vec3(0.0f));
    // 3. the voice samples' own source
    m_VoiceSource = GetGameObject()->AddComponent<engine::AudioSource>();
    // 4. the head buttons, and the scene's other controls
    engine::WeakRef<CCharaMakeMenu> self(this);
    std::vector<engine::Button*> heads;
    std::vector<std::string> headNames;
    for (int n = 0; n < HEAD_NUM; ++n)
        headNames.push_back("chara_button" + std::to_string(n));
    KorvoUtil::ui::GetComponentArray(base, heads, headNames);
    for (int n = 0; n < HEAD_NUM; ++n)
        if (engine::Button* b = heads[static_cast<size_t>(n)])
            b->AddListener([self, n] {
                if (CCharaMakeMenu* m = self.Get())
                    m->OnClick_HeadButton(n);
            });
    std::vector<engine::Button*> buttons;
    KorvoUtil::ui::GetComponentArray(base, buttons, {"play_button", "button_ok"});
    const std::array<void (CCharaMakeMenu::*)(), 2> clicks{&CCharaMakeMenu::OnClick_VoicePlayButton,
                                                           &CCharaMakeMenu::OnClick_OkButton};
    for (size_t i = 0; i < clicks.size(); ++i)
        if (buttons[i])
            buttons[i]->AddListener([self, f = clicks[i]] {
                if (CCharaMakeMenu* m = self.Get())
                    (m->*f)();
            });
    // The order follows the dropdown slots: gender, voice, control type, difficulty. Each listener
    // copies its method pointer from the array, which is local to Awake and gone by the time a
    // value changes.
    const std::array<void (CCharaMakeMenu::*)(int), DROPDOWN_NUM> changes{
        &CCharaMakeMenu::OnGenderValueChanged, &CCharaMakeMenu::OnVoiceValueChanged,
        &CCharaMakeMenu::OnControlTypeValueChanged, &CCharaMakeMenu::OnDifficultValueChanged};
    for (int i = 0; i < DROPDOWN_NUM; ++i)
        if (engine::Dropdown* d = GetDropdown(i))
            d->AddListener([self, f = changes[static_cast<size_t>(i)]](int value) {
                if (CCharaMakeMenu* m = self.Get())
                    (m->*f)(value);
            });
    // 5-6.
    SetMenuInput(false);
    for (int id : {HELP_TEXT, BUTTON_INFO_TEXT})
        if (engine::Text* t = m_TextArray[static_cast<size_t>(id)].Get())
            t->GetGameObject()->SetActive(false);
    for (const auto& [path, shown] : {std::pair{"bg/gra_01", false},
                                      {"bg/bg_01", false},
                                      {"bg/shadow", false},
                                      {"bg/gra_01_sm", true},
                                      {"bg/bg_01_sm", true}})
        if (engine::Transform* t = GetTransform()->Find(path))
            t->GetGameObject()->SetActive(shown);
}

void CCharaMakeMenu::Start()
{
    const std::array<std::pair<int, int>, 7> titles{{{COMMON_TITLE, STR::UILOCALIZE_CM_CHARA_MAKE},
                                                     {GENDER_TITLE, STR::UILOCALIZE_CM_DISTINCTION_OF_SEX},
                                                     {HEAD_TITLE, STR::UILOCALIZE_CM_HEAD_PARTS},
                                                     {VOICE_TITLE, STR::UILOCALIZE_CM_VOICE},
                                                     {CONTROLTYEP_TITLE, STR::UILOCALIZE_CM_CONTRL_TYPE},
                                                     {DIFFICULT_TITLE, STR::UILOCALIZE_MSN_DIFFICULTY},
                                                     {BUTTON_OK, STR::UILOCALIZE_OK}}};
    for (const auto& [slot, id] : titles)
        if (engine::Text* t = m_TextArray[static_cast<size_t>(slot)].Get())
            t->SetText(Str(id));
    // Only the first string id of each dropdown is listed; option number o takes that id plus o.
    // The string ids of one dropdown must therefore stay consecutive and in option order.
    const std::array<int, DROPDOWN_NUM> firstOption{STR::CHARAMAKE_MAN, STR::CHARAMAKE_VOICE_0,
                                                    STR::CHARAMAKE_CONTROLTYPE_A, STR::DIFFICULT_0};
    for (int i = 0; i < DROPDOWN_NUM; ++i)
        if (engine::Dropdown* d = GetDropdown(i))
            for (size_t o = 0; o < d->m_Options.size(); ++o)
                d->m_Options[o] = Str(firstOption[static_cast<size_t>(i)] + static_cast<int>(o));
    const CGameData& gd = CGameManager::GameData();
    const CCharaData& cd = CGameManager::CharaData();
    const std::array<int, DROPDOWN_NUM> values{cd.m_Sex == 1 ? 0 : 1, m_VoiceType, gd.m_ControlType, gd.m_Difficult};
    for (int i = 0; i < DROPDOWN_NUM; ++i)
        if (engine::Dropdown* d = GetDropdown(i))
            d->SetValueWithoutNotify(values[static_cast<size_t>(i)]);
    // OnGenderValueChanged overwrites the stored sex at once, so the sex on entry is kept here.
    // ConfirmChoices compares against it to decide whether worn parts must go.
    m_OldSex = cd.m_Sex;
    CGameManager::GameData().m_ControlType = CGameManager::ConfigData().m_ControlType;
    m_Step = INIT;
    m_SubStep = 0;
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetType(CVirtualJoystick::OFF);
}

void CCharaMakeMenu::OnDestroy()
{
    // Ends the scene that Awake set up for the preview models.
    CSceneManager::TermScene();
    ClearInstance();
}

// ---- Accessors ----

engine::Dropdown* CCharaMakeMenu::GetDropdown(int id) const
{
    return id >= 0 && id < static_cast<int>(m_DropdownArray.size()) ? m_DropdownArray[static_cast<size_t>(id)].Get()
                                                                    : nullptr;
}

engine::Image* CCharaMakeMenu::GetImage(int id) const
{
    return id >= 0 && id < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(id)].Get()
                                                                 : nullptr;
}

bool CCharaMakeMenu::IsMenuInput() const
{
    const engine::CanvasGroup* g = m_MenuGroup.Get();
    // Only the raycast flag is read. SetMenuInput writes both flags together, so one stands for
    // both, and a menu without its group counts as closed.
    return g && g->m_bBlocksRaycasts;
}

void CCharaMakeMenu::SetMenuInput(bool on)
{
    if (engine::CanvasGroup* g = m_MenuGroup.Get())
    {
        g->m_bBlocksRaycasts = on;
        g->m_bInteractable = on;
    }
}

// ---- Controls ----

void CCharaMakeMenu::OnGenderValueChanged(int value)
{
    // m_MenuType becomes MAKE only when the opening has finished, so a change reported earlier
    // leaves the data alone. The other dropdown handlers begin with the same test.
    if (m_MenuType != MAKE)
        return;
    CGameManager::CharaData().m_Sex = value + 1;
    MAKE_UpdateGender();
    PlaySE(eSoundID::OK);
}

void CCharaMakeMenu::OnVoiceValueChanged(int value)
{
    if (m_MenuType != MAKE)
        return;
    m_VoiceType = value;
    // Another voice starts again from its first sample, so the play button does not carry on from
    // the position reached in the previous voice.
    m_VoiceIndex = 0;
    PlaySE(eSoundID::OK);
}

void CCharaMakeMenu::OnControlTypeValueChanged(int value)
{
    if (m_MenuType != MAKE)
        return;
    CGameManager::GameData().m_ControlType = value;
    UpdateControlTypeInfo();
    PlaySE(eSoundID::OK);
}

void CCharaMakeMenu::OnDifficultValueChanged(int value)
{
    if (m_MenuType != MAKE)
        return;
    CGameManager::GameData().m_Difficult = static_cast<CGameData::eDIFFICULT>(value);
    PlaySE(eSoundID::OK);
}

void CCharaMakeMenu::OnClick_HeadButton(int n)
{
    // Picking the head already shown is ignored, which avoids a needless reload and a spell of
    // blocked input.
    if (n == m_AvatarHeadId || n < 0 || n >= HEAD_NUM)
        return;
    m_AvatarHeadId = n;
    // Both characters get the new head, not just the visible one, so a later change of sex only
    // has to switch bodies and needs no loading.
    for (int id = 0; id < 2; ++id)
        if (CChara* c = CChara::GetObjectFromId(id))
        {
            c->Param().m_AvatarHeadId = PreviewHeadId(id, n);
            c->AvatarLoadReq(CChara::eMOTGFXTYPE::HEAD, PreviewHeadId(id, n), CChara::NODE_HEAD);
        }
    HidePreviews();
    SetHeadMarks(n);
    PlaySE(eSoundID::OK);
    // Input stays off until SETUPWAIT sees both heads finished. This keeps the player from asking
    // for another head, or pressing OK, in the middle of a load.
    SetMenuInput(false);
    m_SubStep = SETUPWAIT;
    m_InnerStep = 0;
}

void CCharaMakeMenu::OnClick_VoicePlayButton()
{
    PlayVoice();
    // The index moves on after playing, so repeated presses go through the samples of the voice
    // and wrap back to the first.
    m_VoiceIndex = (m_VoiceIndex + 1) % SAMPLE_NUM;
}

void CCharaMakeMenu::OnClick_OkButton()
{
    // Leaves the question to the EXIT sub-step, which opens the dialog at inner step 0 on a later
    // update. Inner step has to be reset here for that to happen.
    SetMenuInput(false);
    m_SubStep = EXIT;
    m_InnerStep = 0;
}

void CCharaMakeMenu::PlayVoice()
{
    // The list holds one sex's samples in its first half and sex 2's in the second, with
    // SAMPLE_NUM entries per voice. If it had 24 entries and SAMPLE_NUM were 3, then sex 2, voice
    // 1, sample 2 would give 12 + 3 + 2 = 17. Out-of-range indices and empty names play nothing.
    const int half = CGameManager::CharaData().m_Sex == 2 ? static_cast<int>(m_VoiceData.size()) / 2 : 0;
    const int idx = half + m_VoiceType * SAMPLE_NUM + m_VoiceIndex;
    if (idx < 0 || idx >= static_cast<int>(m_VoiceData.size()) || m_VoiceData[static_cast<size_t>(idx)].empty())
        return;
    m_LastVoiceSample = idx;
    engine::AudioSource* src = m_VoiceSource.Get();
    const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(m_VoiceData[static_cast<size_t>(idx)]);
    if (!src || !clip)
        return;
    src->SetClip(clip);
    src->Play();
}

// ---- Pieces of the page ----

void CCharaMakeMenu::MAKE_UpdateGender()
{
    const int sex = CGameManager::CharaData().m_Sex;
    const std::vector<std::string>& set = sex == 1 ? m_HeadSprites1 : m_HeadSprites2;
    // The loop is bounded by the list as well as by HEAD_NUM, so a short list leaves the remaining
    // buttons with the sprites they had.
    for (int n = 0; n < HEAD_NUM && n < static_cast<int>(set.size()); ++n)
        if (engine::Image* img = GetImage(CHARA0 + n))
            img->m_Sprite = engine::Sprite::Load(set[static_cast<size_t>(n)]);
    m_VoiceIndex = 0;
    ShowPreview(sex);
}

void CCharaMakeMenu::SetHeadMarks(int head)
{
    // Heads lie in rows of four, 110 units apart both ways, starting at the top left. Head 5 is
    // column 1, row 1, so x is 110 - 443 = -333 and y is about 82 - 110 = -28. Both cursor images
    // move together.
    const glm::vec3 pos(static_cast<float>(head % 4) * 110.0f - 443.0f,
                        81.99998f - static_cast<float>(head / 4) * 110.0f, 0.0f);
    for (int id : {CHARA_CURSOR, CHARA_CURSOR2})
        if (engine::Image* img = GetImage(id))
            img->GetTransform()->SetLocalPosition(pos);
}

void CCharaMakeMenu::UpdateControlTypeInfo()
{
    if (engine::Text* t = m_CTypeInfoText.Get())
        t->SetText(Str(CGameManager::GameData().m_ControlType == 0 ? STR::CHARAMAKE_CONTROLTYPE_A_HELP
                                                                      : STR::CHARAMAKE_CONTROLTYPE_B_HELP));
}

// ---- The step machine ----

void CCharaMakeMenu::Update()
{
    // One branch runs per update, so a change of m_Step takes effect on the next one. Pad
    // navigation is updated only in MAIN, after the page's own step, and so is idle while the page
    // opens and closes.
    if (m_Step == EXIT)
        UpdateClosing();
    else if (m_Step == MAIN)
    {
        if (m_MenuType == MAKE)
            UpdateMake();
        m_PadNavi.Update(GetGameObject());
    }
    else if (m_Step == INIT)
        UpdateOpening();
    // The models are not part of the UI, so the panel's effective alpha is copied to them on every
    // update, in all steps. An alpha of 0.5 gives them 0.5 * 0.5 = 0.25. Without the group they
    // are drawn as if the panel were fully opaque.
    const engine::CanvasGroup* group = m_CharaGroup.Get();
    const float alpha = group ? engine::CanvasGroup::EffectiveAlpha(group->GetGameObject()) : 1.0f;
    for (int id = 0; id < 2; ++id)
        CCharaHelper::SetColor(id, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f * alpha));
    CScreenTrace::Steps("charamakemenu", m_Step, m_SubStep, m_InnerStep);
}

void CCharaMakeMenu::UpdateOpening()
{
    if (m_SubStep == 0)
    {
        // Awake only starts the preview scene. Camera and characters are set up once it reports
        // active, and the screen starts its fade from black at the same moment.
        if (!CSceneManager::IsActive())
            return;
        CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 30.0f, false);
        CCameraHelper::SetFollowId(0);
        CCameraHelper::SetState(CCamera::eSTATE::FIX);
        CCameraHelper::SetPos(CAMERA_POS);
        CCameraHelper::EnablePostEffect(false);
        CCameraHelper::SetReverbZone(-1);
        CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
        // The 3D GUI shares the camera's x and y, but its depth is scaled by the UI expand rate.
        CCameraHelper::SetGUI3DPos(
            glm::vec3(CAMERA_POS.x, CAMERA_POS.y, CAMERA_POS.z * CCameraHelper::CalcUIExpandRate()));
        for (int id = 0; id < 2; ++id)
        {
            CCharaHelper::SetRenderQueueRev(id, PREVIEW_QUEUE);
            CCharaHelper::SetLayer(id, PREVIEW_LAYER);
            CCharaHelper::SetDefaultKamae(id, PREVIEW_POS, 0.0f, false);
        }
        if (engine::Text* t = m_TextArray[static_cast<size_t>(BUTTON_INFO_TEXT)].Get())
            t->SetText("");
        m_SubStep = 100;
    }
    else if (m_SubStep == 100 && !CFade::IsFade())
    {
        m_Step = MAIN;
        // m_SubStep takes its values from the same names as m_Step, so INIT, MAIN and EXIT can
        // mean either level. Here the outer step is MAIN while the page inside it begins at its
        // own INIT.
        m_SubStep = INIT;
        m_InnerStep = 0;
        m_MenuType = MAKE;
    }
}

void CCharaMakeMenu::UpdateMake()
{
    switch (m_SubStep)
    {
    case INIT:
        // Inner step 0 is the entry work, done once; 100 means it is done and the sub-step is
        // waiting. CLEARDIALOG and EXIT follow the same pattern, so whoever enters a sub-step must
        // leave the inner step at 0.
        if (m_InnerStep == 0)
        {
            for (const auto& a : {m_Animator, m_CTypeAnimator})
                if (engine::Animator* anim = a.Get())
                    anim->SetTrigger("open");
            MAKE_UpdateGender();
            UpdateControlTypeInfo();
            SetHeadMarks(m_AvatarHeadId);
            for (size_t i = 0; i < m_CursorObjArray.size(); ++i)
                if (engine::GameObject* c = m_CursorObjArray[i].Get())
                    c->SetActive(i == 1);
            m_InnerStep = 100;
        }
        else if (KorvoUtil::animator::IsEnd(m_Animator.Get(), 0) || !m_Animator.Get())
        {
            CGameData& gd = CGameManager::GameData();
            if (gd.GetFlag(FLAG::CLEARCHARAMAKE))
            {
                // The flag is cleared as soon as it is seen, so the rebirth notice comes up once.
                // m_bClearCharaMake remembers it for this visit and later decides how parts are
                // returned, whether to save and where the game goes next.
                m_bClearCharaMake = true;
                gd.SetFlag(FLAG::CLEARCHARAMAKE, false);
                m_SubStep = CLEARDIALOG;
            }
            else
            {
                SetMenuInput(true);
                m_SubStep = MAIN;
            }
            m_InnerStep = 0;
        }
        break;
    case CLEARDIALOG:
        if (m_InnerStep == 0)
        {
            CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR::TUTORIAL_TITLE_REBORN),
                                    Str(STR::TUTORIAL_BODY_REBORN));
            m_InnerStep = 100;
        }
        else if (!CGIndCommonDialog::IsRuning())
        {
            SetMenuInput(true);
            m_SubStep = MAIN;
            m_InnerStep = 0;
        }
        break;
    case SETUPWAIT:
        // Waits for the scene loader to be empty and for both characters to finish their avatar
        // set-up. Showing a body earlier could reveal it without its new head.
        if (CSceneLoader::GetNum() != 0 || CCharaHelper::IsSetupAvatarMotGfx(0) || CCharaHelper::IsSetupAvatarMotGfx(1))
            break;
        ShowPreview(CGameManager::CharaData().m_Sex);
        SetMenuInput(true);
        m_SubStep = MAIN;
        break;
    case EXIT: MAKE_SubStep_EXIT(); break;
    default: break;
    }
}

void CCharaMakeMenu::MAKE_SubStep_EXIT()
{
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR::CHARAMAKE_END_DIALOG_TITLE),
                                Str(STR::CHARAMAKE_END_DIALOG_BODY));
        m_InnerStep = 100;
        return;
    }
    if (CGIndCommonDialog::IsRuning())
        return;
    // Any result other than YES returns to the page with the choices intact and input open again.
    // Nothing has been committed by then, as ConfirmChoices runs only below.
    if (CGIndCommonDialog::GetResult() != CGIndCommonDialog::YES)
    {
        SetMenuInput(true);
        m_SubStep = MAIN;
        m_InnerStep = 0;
        return;
    }
    ConfirmChoices();
    m_Step = EXIT;
    m_SubStep = 0;
    m_InnerStep = 0;
}

void CCharaMakeMenu::ConfirmChoices()
{
    CCharaData& cd = CGameManager::CharaData();
    const bool sexChanged = cd.m_Sex != m_OldSex;
    bool bodyKept = false;
    // Worn parts go back to stock only on a rebirth that also changes sex. The body needs bodyKept
    // because its id is replaced further down, while an accessory is simply cleared once it has
    // been stored.
    if (m_bClearCharaMake && sexChanged)
    {
        // A part the full stock cannot take stays worn rather than being lost.
        bodyKept = !ReturnToStock(cd.m_AvatarBodyId);
        if (ReturnToStock(cd.m_AvatarAccesId1))
            cd.m_AvatarAccesId1 = 0;
        if (ReturnToStock(cd.m_AvatarAccesId2))
            cd.m_AvatarAccesId2 = 0;
    }
    // A first-time character always gets the default body, and a reborn one only after a change of
    // sex. Going from sex 1 to 2 stores the old body and wears 700, but with the stock full
    // bodyKept is true and the old id remains.
    const bool newBody = (!m_bClearCharaMake || sexChanged) && !bodyKept;
    if (cd.m_Sex == 1)
    {
        cd.m_AvatarHeadId = m_AvatarHeadId + 100;
        if (newBody)
            cd.m_AvatarBodyId = 500;
    }
    else
    {
        cd.m_AvatarHeadId = m_AvatarHeadId + 300;
        if (newBody)
            cd.m_AvatarBodyId = 700;
    }
    // The menu counts voices from 0 and the character data from 1, so the first option is stored
    // as 1.
    cd.m_VoiceType = m_VoiceType + 1;
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_ReqCharaName = cd.m_Sex == 1 ? "human000" : "human001";
}

void CCharaMakeMenu::UpdateClosing()
{
    if (m_SubStep == 0)
    {
        // The save is requested here, after ConfirmChoices has written the character, so it covers
        // the new choices. Only a rebirth asks for it.
        if (m_bClearCharaMake)
            CSaveLoad::AutoSaveReq();
        for (const auto& a : {m_Animator, m_CTypeAnimator})
            if (engine::Animator* anim = a.Get())
                anim->SetTrigger("close");
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 90.0f, false);
        m_SubStep = 100;
        return;
    }
    if (m_SubStep != 100 || CFade::IsFade())
        return;
    // Once the fade to black is over, the screen is held until the counter reaches 30. Only then
    // does the game move on, to the base menu after a rebirth or to the first mission for a new
    // character.
    m_Counter += lib::libdef::GetDeltaTimeCount();
    if (m_Counter < 30.0f)
        return;
    if (m_bClearCharaMake)
    {
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(CGameManager::BASEMENU);
    }
    else
        CSceneManager::SetupFirstMission(true);
    m_SubStep = DONE;
}
