/*
 * Runs the hub menu as a step machine, with a slowly panning camera behind it, one-time tutorials
 * and the countdown to the counter-attack. FromSceneFields stores names from the scene file, Awake
 * turns them into references with the input closed, Start picks the first step, and Update runs
 * the current step and then redraws the countdown. m_Step and m_SubStep carry the control flow: a
 * tap on a menu item closes the input, notes the item and sets a step, and the next Update goes on
 * from there. CheckTutorial opens the input once nothing is left to show. Scene objects are held
 * as weak references and tested before use, so a lost one leaves its part undrawn.
 */
#include "menus/hub/CBaseMenu.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CScreenTrace.h"
#include "mission/CSceneLoader.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CSoundManager.h"

#include <array>
#include <charconv>

namespace
{
using GM = CGameManager;
using F = CGameFlags::eFLAG;
using S = CStringParam::eSTRING;

// One string serves as the scene to unload, the root object that Term looks for and the key of the
// screen trace, so the three have to keep the same name.
const char* const SCENE_NAME = "basemenu";

// The camera's two ends of its slow pan, and the length of one pan and of the rest between them.
constexpr glm::vec3 CAM_POS_LEFT{5.0f, 4.0f, -50.0f};
// The ends differ in x alone, so the pan is a sideways slide of 5 units.
constexpr glm::vec3 CAM_POS_RIGHT{10.0f, 4.0f, -50.0f};
constexpr float CAM_MOVE_TIME = 1800.0f;
// Counted down by GetDeltaTimeCount() in UpdateCamera, after the camera has come to a stop.
constexpr float CAM_MOVE_DELAY = 120.0f;

const glm::vec4 TIME_RED{0.9f, 0.0f, 0.0f, 1.0f};

bool IsCounterAttack()
{
    // Exactly -1 marks that no counter-attack is pending; any other value, 0 included, counts as
    // one.
    return GM::GameData().m_CounterAttackRemainingTime != -1.0f;
}

bool IsCounterAttackSoon()
{
    // The first test keeps the -1 marker from being taken for a very short remaining time.
    return IsCounterAttack() && GM::GameData().m_CounterAttackRemainingTime < CBaseMenu::EARLYSTART;
}

bool IsMissionClear(int id)
{
    return GM::MissionScoreBoard().IsMissionClear(id);
}

// The one-time tutorials, in the order they are offered.
struct sTutorial
{
    // Remembers that the entry was shown; for WPNNEWLINEUP it works the other way round and says
    // that the notice is still to be shown.
    F m_Flag;
    // The dialog's text is the string right after this one, since CheckTutorial shows m_Title and
    // m_Title + 1. The two ids have to stay neighbours.
    S m_Title;
    // A plain function pointer, so it takes functions and lambdas without captures.
    bool (*m_Cond)();
};
// The order is the priority, because CheckTutorial shows the first due entry and stops. Tutorials
// of several pages are neighbouring entries with one condition, shown on successive calls. The
// array size has to match the entries: a missing one would be filled with a null m_Cond, which
// CheckTutorial would call.
const std::array<sTutorial, 18> TUTORIALS{{
    {F::TUTORIAL_BASEMENU, S::TUTORIAL_TITLE_BASEMENU, [] { return true; }},
    {F::TUTORIAL_OPERATIONCOUNTER_1, S::TUTORIAL_TITLE_OPERATIONCOUNTER_1, &IsCounterAttack},
    {F::TUTORIAL_OPERATIONCOUNTER_2, S::TUTORIAL_TITLE_OPERATIONCOUNTER_2, &IsCounterAttack},
    {F::TUTORIAL_OPERATIONCOUNTER_3, S::TUTORIAL_TITLE_OPERATIONCOUNTER_3, &IsCounterAttack},
    {F::TUTORIAL_NEWWEAPON_1, S::TUTORIAL_TITLE_NEWWEAPON_1, [] { return IsMissionClear(5); }},
    {F::TUTORIAL_NEWWEAPON_2, S::TUTORIAL_TITLE_NEWWEAPON_2, [] { return IsMissionClear(5); }},
    {F::TUTORIAL_DOUBLESWORD_1, S::TUTORIAL_TITLE_DOUBLESWORD_1,
     [] { return GM::SkillData().GetTotalLearnParam(CSkillParamData::SWORDMST) > 4; }},
    {F::TUTORIAL_DOUBLESWORD_2, S::TUTORIAL_TITLE_DOUBLESWORD_2,
     [] { return GM::SkillData().GetTotalLearnParam(CSkillParamData::SWORDMST) > 4; }},
    {F::TUTORIAL_DOUBLEGUN_1, S::TUTORIAL_TITLE_DOUBLEGUN_1,
     [] { return GM::SkillData().GetTotalLearnParam(CSkillParamData::GUNMST) > 4; }},
    {F::TUTORIAL_DOUBLEGUN_2, S::TUTORIAL_TITLE_DOUBLEGUN_2,
     [] { return GM::SkillData().GetTotalLearnParam(CSkillParamData::GUNMST) > 4; }},
    {F::WPNNEWLINEUP, S::TUTORIAL_TITLE_WPNCONST_NEWLINEUP_1, [] { return true; }},
    {F::TUTORIAL_ARMEDPERPARE_1, S::TUTORIAL_TITLE_ARMEDPERPARE_1, &IsCounterAttackSoon},
    {F::TUTORIAL_ARMEDPERPARE_2, S::TUTORIAL_TITLE_ARMEDPERPARE_2, &IsCounterAttackSoon},
    {F::TUTORIAL_ARMEDPERPARE, S::TUTORIAL_TITLE_ARMEDPERPARE, &IsCounterAttackSoon},
    {F::TUTORIAL_TEKUTEKU_NOTICE, S::TUTORIAL_TITLE_TEKUTEKU_NOTICE,
     [] { return GM::GameData().GetFlag(F::CLEARSAVE); }},
    {F::TUTORIAL_ENDCONTENT_1, S::TUTORIAL_ENDCONTENT_TITLE_DIALOG,
     [] { return GM::MissionScoreBoard().IsFreeMissionAllClear(); }},
    {F::TUTORIAL_SHURIKEN_1, S::TUTORIAL_TITLE_DLC1_SHURIKEN_1, [] { return IsMissionClear(GM::ADDNEWMISSIONID1); }},
    {F::TUTORIAL_SHURIKEN_2, S::TUTORIAL_TITLE_DLC1_SHURIKEN_2, [] { return IsMissionClear(GM::ADDNEWMISSIONID1); }},
}};

// Takes a plain int so that computed ids, such as a title + 1, pass as well as eSTRING values.
const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

void PlaySE(CSoundManager::eID id)
{
    CSoundManager::PlaySE(id, glm::vec3(0.0f), 1.0f, false, false, true);
}

template <class T>
void FillArray(engine::GameObject* base, std::vector<engine::WeakRef<T>>& out, const std::vector<std::string>& names)
{
    std::vector<T*> found;
    KorvoUtil::ui::GetComponentArray(base, found, names);
    // The raw pointers live only during this call; the menu keeps weak references. The arrays are
    // later indexed by slot enums, so the name lists given here have to stay in the order of those
    // enums.
    out.assign(found.begin(), found.end());
}

// Looks at direct children only, so a deeper object of the same name is not mistaken for one of
// the hub's panels.
engine::GameObject* FindChild(engine::Transform* ts, const std::string& name)
{
    for (engine::Transform* c : ts->GetChildren())
        if (c->GetGameObject()->GetName() == name)
            return c->GetGameObject();
    return nullptr;
}

// Depth first, the object before its children.
engine::GameObject* FindDescendant(engine::Transform* ts, const std::string& name)
{
    // ts itself is not tested. Where names repeat, a match deep in an earlier branch wins over a
    // shallower one in a later branch.
    for (engine::Transform* c : ts->GetChildren())
    {
        if (c->GetGameObject()->GetName() == name)
            return c->GetGameObject();
        if (engine::GameObject* go = FindDescendant(c, name))
            return go;
    }
    return nullptr;
}

void SetText(const engine::WeakRef<engine::Text>& t, const std::string& s)
{
    if (engine::Text* text = t.Get())
        text->SetText(s);
}
// "{0:Dw}" of v, appended without a temporary string.
void AppendPadded(std::string& out, int v, int width)
{
    // The sign is written first and not counted in the width: -5 with width 2 gives "-05".
    if (v < 0)
    {
        out += '-';
        v = -v;
    }
    // Twelve characters hold the ten digits of the largest 32-bit int, so to_chars cannot run out
    // of room and its error code is not looked at.
    std::array<char, 12> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    const int n = static_cast<int>(r.ptr - buf.data());
    // Zeros go in before the digits. A number wider than the width is written whole: 1234 with
    // width 3 stays "1234".
    for (int i = n; i < width; ++i)
        out += '0';
    out.append(buf.data(), static_cast<size_t>(n));
}
} // namespace

std::unique_ptr<engine::Component> CBaseMenu::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CBaseMenu>();
    using engine::JsonFields::Get;
    if (!Get(fields, "buttons", c->m_ButtonNames, error) ||
        !Get(fields, "journalButton", c->m_JournalButtonName, error) ||
        !Get(fields, "backdropImage", c->m_GraImageName, error) ||
        !Get(fields, "backdropSprite", c->m_TexCmnSpriteName, error) ||
        !Get(fields, "digitSprites", c->m_Cmn05_SpriteNames, error))
        return nullptr;
    // No list at all is accepted, and Awake then leaves the buttons empty. A list of another
    // length is refused because Awake pairs names and click methods by index.
    if (!c->m_ButtonNames.empty() && c->m_ButtonNames.size() != MENUNO_NUM)
    {
        error = "\"buttons\" names one button for each of the 5 menu items";
        return nullptr;
    }
    // Twelve is the least GetSprite can work with: 0 to 9 are the digits, the last but one is the
    // point and the last is the colon. A longer list is accepted, but those two must still end it.
    if (!c->m_Cmn05_SpriteNames.empty() && c->m_Cmn05_SpriteNames.size() < 12)
    {
        error = "\"digitSprites\" needs the ten digits, the point and the colon";
        return nullptr;
    }
    return c;
}

void CBaseMenu::Term()
{
    engine::GameObject* go = engine::GameObject::Find(SCENE_NAME);
    // No root object means there is no hub to take down, so nothing is unloaded.
    if (!go)
        return;
    engine::GameObject::Destroy(go);
    engine::SceneManager& scenes = engine::World::Current()->GetSceneManager();
    // -1 means no field scene was chosen. The number stored by Awake is used instead of being
    // worked out again, as the counter-attack count may have changed since then and would name
    // another scene.
    if (ms_BaseMenuFieldNo != -1)
        scenes.UnloadScene("basemenu_field_0" + std::to_string(ms_BaseMenuFieldNo));
    scenes.UnloadScene(SCENE_NAME);
}

// Turns the number of counter-attacks fought into the field scene's number: 0 to 2 give 1, 3 to 6
// give 2, 7 and 8 give 3, 9 gives 4, and 10 or more give 5. The tests run from the top down, so
// each relies on the ones before it.
int CBaseMenu::FieldNoOfCount(int count)
{
    if (count >= 10)
        return 5;
    if (count == 9)
        return 4;
    if (count >= 7)
        return 3;
    if (count >= 3)
        return 2;
    return 1;
}

// Has its own steps, apart from those of the field number: below 3, 3 to 5, 6 to 8, 9, and 10 or
// more.
glm::vec4 CBaseMenu::TintOfCount(int count)
{
    glm::vec3 rgb;
    if (count >= 10)
        rgb = {50, 125, 185};
    else if (count == 9)
        rgb = {0, 125, 185};
    else if (count >= 6)
        rgb = {40, 130, 200};
    else if (count >= 3)
        rgb = {40, 125, 200};
    else
        rgb = {95, 185, 255};
    // The colours above are written in 0 to 255 and scaled here: 95, 185, 255 becomes about 0.37,
    // 0.73, 1.0. Alpha is 1 in each case.
    return {rgb / 255.0f, 1.0f};
}

int CBaseMenu::GetMenuNo2ThumNo(int menuNo)
{
    // ONLINE and unknown numbers share 0 with MISSION, and no case gives 3.
    switch (menuNo)
    {
    case MISSION: return 0;
    case WEAPONCONSTRUCTION: return 1;
    case SKILLTREEDIAGRAM: return 2;
    case ONLINE: return 0;
    case SYSTEM: return 4;
    default: return 0;
    }
}

void CBaseMenu::Awake()
{
    CScreenTrace::Forget(SCENE_NAME);
    engine::Transform* root = GetTransform();
    engine::GameObject* main = FindChild(root, "base_main");
    engine::GameObject* ongoing = FindChild(root, "base_Ongoing");
    engine::GameObject* rebellious = FindChild(root, "base_rebellious");
    engine::GameObject* story = FindChild(root, "base_story");
    // Has to be fetched before SetInput, which works through this group and does nothing without
    // it.
    m_InputGroup = GetComponent<engine::CanvasGroup>();
    SetInput(false);
    if (main)
    {
        m_Animator = main->GetComponent<engine::Animator>();
        m_BaseObject = KorvoUtil::ui::GetBaseObject(&main->GetTransform());
    }
    if (ongoing)
    {
        m_OngoingAnimator = ongoing->GetComponent<engine::Animator>();
        m_OngoingBaseObject = KorvoUtil::ui::GetBaseObject(&ongoing->GetTransform());
    }
    if (rebellious)
    {
        m_RebelliousAnimator = rebellious->GetComponent<engine::Animator>();
        m_RebelliousBaseObject = KorvoUtil::ui::GetBaseObject(&rebellious->GetTransform());
    }
    if (story)
        m_StoryBaseObject = KorvoUtil::ui::GetBaseObject(&story->GetTransform());
    engine::GameObject* base = m_BaseObject.Get();
    if (base)
        m_TimeBaseObject = FindDescendant(&base->GetTransform(), "time_base");
    FillArray(base, m_TextArray,
              {"title_text_0", "title_text_1", "title_text_2", "title_text_3", "time_sub_text", "time_text", "en_text",
               "button_journal_text", "button_info_text", "help_text"});
    // The order matters more than the names: GetNumImage counts slots upward from NUM0, and
    // SetupNumImage gives number 0 the last character. Reordering the names moves the digits on
    // screen.
    FillArray(base, m_ImageArray,
              {"time_obj", "num12", "num11", "num10", "num9", "num8", "num7", "num6", "num5", "num4", "num3", "num2",
               "num1", "num0"});
    FillArray(m_OngoingBaseObject.Get(), m_OngoinTextArray, {"time_sub_text", "time_text"});
    FillArray(m_RebelliousBaseObject.Get(), m_RebelliousTextArray, {"localize_text", "ele_text"});
    FillArray(m_StoryBaseObject.Get(), m_StoryTextArray, {"text"});

    // the editor-set references, by name under the hub's root
    using Handler = void (CBaseMenu::*)();
    // Matched to m_ButtonNames by index. The fourth item has no click method.
    const std::array<Handler, MENUNO_NUM> handlers{&CBaseMenu::OnClick_Mission, &CBaseMenu::OnClick_WeaponConstruction,
                                                   &CBaseMenu::OnClick_SkillCustom, nullptr,
                                                   &CBaseMenu::OnClick_System};
    auto bind = [this](engine::Button* b, Handler h) { KorvoUtil::ui::BindClick(b, this, h); };
    m_Buttons.clear();
    for (size_t i = 0; i < m_ButtonNames.size(); ++i)
    {
        engine::GameObject* go = FindDescendant(root, m_ButtonNames[i]);
        engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
        // A name that is not found still adds an empty reference, so the later buttons keep their
        // menu numbers.
        m_Buttons.emplace_back(b);
        bind(b, handlers[i]);
    }
    // Without names in the scene file this makes MENUNO_NUM empty references, so the list has its
    // full length either way.
    m_Buttons.resize(MENUNO_NUM);
    // An empty name means the scene sets no such button, and the tree is not searched for it.
    if (engine::GameObject* go = m_JournalButtonName.empty() ? nullptr : FindDescendant(root, m_JournalButtonName))
    {
        m_Button_Journal = go->GetComponent<engine::Button>();
        bind(m_Button_Journal.Get(), &CBaseMenu::OnClick_JournalButton);
    }
    if (engine::GameObject* go = m_GraImageName.empty() ? nullptr : FindDescendant(root, m_GraImageName))
        m_GraImage_BaseMain = go->GetComponent<engine::Image>();
    if (!m_TexCmnSpriteName.empty())
        m_TexCmnSprite = engine::Sprite::Load(m_TexCmnSpriteName);
    m_Cmn05_SpriteArray.clear();
    for (const std::string& name : m_Cmn05_SpriteNames)
        m_Cmn05_SpriteArray.push_back(engine::Sprite::Load(name));

    // the field behind the menu, by the counter-attacks fought
    const int n = FieldNoOfCount(GM::GameData().m_CounterAttackCount);
    // With 8 fought, n is 3 and basemenu_field_03 is loaded in addition to the hub. The static
    // lets Term unload the same one.
    ms_BaseMenuFieldNo = n;
    CSceneLoader::LoadLevelAdditiveAsync("basemenu_field_0" + std::to_string(n));
    CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
    // The counter is rewritten into this one string again and again. Its usual 13 characters fit
    // easily, so the updates need no new memory.
    m_TimeCounterStringBuilder.reserve(40);

    if (engine::Text* t = HelpText())
        t->GetGameObject()->SetActive(false);
    if (engine::Text* t = ButtonInfoText())
        t->GetGameObject()->SetActive(false);
    if (engine::Button* b = m_Button_Journal.Get())
        b->GetGameObject()->SetActive(true);
    if (engine::Image* img = m_GraImage_BaseMain.Get())
    {
        img->m_Sprite = m_TexCmnSprite;
        // Black, but with the alpha the scene gave the image.
        img->SetColor({0.0f, 0.0f, 0.0f, img->GetColor().a});
        engine::Transform& ts = img->GetGameObject()->GetTransform();
        glm::vec3 s = ts.GetLocalScale();
        // Relative to the scale the scene set, so applying it twice would give 2.25 times the
        // height.
        s.y *= 1.5f;
        ts.SetLocalScale(s);
    }
    UpdateCursor();
}

void CBaseMenu::Start()
{
    InitMotGfx();
    CGameManager* gm = CGameManager::GetInstance();
    // With MENU stored in the game data the logo step is skipped and the cursor goes back to the
    // position kept in the game manager. Without a manager the cursor stays where it is.
    if (GM::GameData().m_BaseMenuStep == CGameData::MENU)
    {
        SetStep(DEMO);
        if (gm)
        {
            m_CursorX = gm->m_BackupBaseMenuCursorX;
            m_CursorY = gm->m_BackupBaseMenuCursorY;
        }
        UpdateCursor();
    }
    else
        SetStep(LOGO);
    ShowObject(m_BaseObject, false);
    ShowObject(m_RebelliousBaseObject, false);
    ShowObject(m_OngoingBaseObject, false);
    ShowObject(m_StoryBaseObject, false);
    // Comes last because UpdateCursor makes its sound only when this is set: the calls in Awake
    // and above place the cursor silently.
    m_IsInited = true;
}

void CBaseMenu::Update()
{
    // The pan is not driven during DEMO.
    if (m_Step != DEMO)
        UpdateCamera();
    // The exit step alone can ask for the countdown to be left out this time.
    bool bSkipCounter = false;
    switch (m_Step)
    {
    case LOGO: Step_LOGO(); break;
    case DEMO: Step_DEMO(); break;
    case MENUINIT: Step_MENUINIT(); break;
    case MENUMAIN:
        Step_MENUMAIN();
        m_PadNavi.Update(GetGameObject());
        break;
    case COUNTERATTACKDEMO: Step_COUNTERATTACKDEMO(); break;
    case COUNTERATTACKDIALOG: Step_COUNTERATTACKDIALOG(); break;
    case MENUEXIT: bSkipCounter = Step_MENUEXIT(); break;
    case WEAPONSTOCKERRORDIALOG: Step_WEAPONSTOCKERRORDIALOG(); break;
    default: break;
    }
    if (!bSkipCounter)
        UpdateTimeCounter();
    // Reported after the step has run, so a step change made in this call is what the trace sees.
    CScreenTrace::Steps(SCENE_NAME, m_Step, m_SubStep);
}

void CBaseMenu::SetStep(eSTEP step)
{
    m_Step = step;
    // A new step begins at INIT. Writing m_Step directly would drop the new step into the old
    // one's sub-step.
    m_SubStep = INIT;
}

void CBaseMenu::InitMotGfx()
{
    const std::array<std::pair<int, S>, 8> fixed{{{TITLE_TEXT_0, S::UILOCALIZE_MSN_MISSION_SELECT},
                                                  {TITLE_TEXT_1, S::UILOCALIZE_WPN_WEAPON_CONSTRUCTION},
                                                  {TITLE_TEXT_2, S::UILOCALIZE_SKL_SKILL_CUSTOM},
                                                  {TITLE_TEXT_3, S::UILOCALIZE_SYS_SYSTEM},
                                                  {TIME_SUB_TEXT, S::UILOCALIZE_BASE_TIME_REMAINING},
                                                  {TIME_TEXT, S::UILOCALIZE_BASE_COUNTERATTACKTIME_0},
                                                  {BUTTON_JOURNAL_TEXT, S::SMCMN_BTN_JOURNAL},
                                                  {BUTTON_INFO_TEXT, S::INFO_BUTTON_BASEMENU}}};
    for (const auto& [slot, id] : fixed)
        SetText(m_TextArray[static_cast<size_t>(slot)], Str(id));
    // Padded with zeros to nine digits: 1234 is shown as 000001234.
    SetText(m_TextArray[EN_TEXT], engine::Format("{0:D9}", {GM::GameData().GetMoeny()}));
    SetText(m_OngoinTextArray[ONGOING_TIME_SUB_TEXT], Str(S::UILOCALIZE_BASE_ONGOING));
    SetText(m_OngoinTextArray[ONGOING_TIME_TEXT], Str(S::UILOCALIZE_BASE_COUNTERATTACKTIME_1));
    SetText(m_RebelliousTextArray[REBE_LOCALIZE_TEXT], Str(S::UILOCALIZE_BAS_REBELLIOUS));
    SetText(m_RebelliousTextArray[REBE_ELE_TEXT], Str(S::UILOCALIZE_BAS_REBELLIOUS_3));
}

void CBaseMenu::SetInfoButton(int id)
{
    SetText(m_TextArray[BUTTON_INFO_TEXT], Str(id));
}

engine::Text* CBaseMenu::GetText(int id) const
{
    // Null stands both for a number outside the array and for a text that no longer exists.
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Text* CBaseMenu::StoryText() const
{
    return m_StoryTextArray.empty() ? nullptr : m_StoryTextArray[STORY_TEXT].Get();
}

engine::Image* CBaseMenu::TimeObjImage() const
{
    return m_ImageArray.empty() ? nullptr : m_ImageArray[TIMEOBJ].Get();
}

engine::Image* CBaseMenu::GetNumImage(int no) const
{
    // no counts the countdown's characters from the right, 0 being the last one. It is tested for
    // being negative by itself, since -1 would otherwise land on the slot before NUM0.
    const int slot = no + NUM0;
    return no >= 0 && slot < static_cast<int>(m_ImageArray.size()) ? m_ImageArray[static_cast<size_t>(slot)].Get()
                                                                   : nullptr;
}

bool CBaseMenu::IsInputOpen() const
{
    const engine::CanvasGroup* g = m_InputGroup.Get();
    // A hub without a canvas group counts as closed.
    return g && g->m_bInteractable;
}

void CBaseMenu::SetInput(bool open)
{
    if (engine::CanvasGroup* g = m_InputGroup.Get())
    {
        // IsInputOpen reads only the first of these flags, so the two have to change together.
        g->m_bInteractable = open;
        g->m_bBlocksRaycasts = open;
    }
}

void CBaseMenu::ShowObject(const engine::WeakRef<engine::GameObject>& go, bool show)
{
    if (engine::GameObject* o = go.Get())
        o->SetActive(show);
}

// --- cursor

CBaseMenu::eMENUNO CBaseMenu::GetCursor2MenuNo() const
{
    // The cursor moves on a grid whose column 0 has two rows, mission above weapon construction.
    // In columns 1 and 2 the row is ignored.
    if (m_CursorX == 1)
        return SKILLTREEDIAGRAM;
    if (m_CursorX == 2)
        return SYSTEM;
    return m_CursorY == 1 ? WEAPONCONSTRUCTION : MISSION;
}

void CBaseMenu::GetMenuNo2Cursor(eMENUNO menuNo, int& x, int& y) const
{
    // The inverse of GetCursor2MenuNo. Items without a place on the grid, such as ONLINE, go to
    // the mission's cell at 0, 0.
    switch (menuNo)
    {
    case WEAPONCONSTRUCTION: x = 0, y = 1; break;
    case SKILLTREEDIAGRAM: x = 1, y = 0; break;
    case SYSTEM: x = 2, y = 0; break;
    default: x = 0, y = 0; break;
    }
}

void CBaseMenu::UpdateCursor()
{
    const eMENUNO no = GetCursor2MenuNo();
    // Touch buttons carry no interface selection here; the move is heard once the hub is set up.
    if (no != m_PrevButton && m_IsInited)
        PlaySE(CSoundManager::eID::CURSOR);
    // Keeps the item, not the coordinates, so a row change within column 1 gives the same item and
    // no sound.
    m_PrevButton = no;
    // The help strings follow one another from BASEMENU_MISSION_HELP and are picked by adding the
    // menu number, so they have to keep the order of eMENUNO.
    SetText(m_TextArray[HELP_TEXT], Str(static_cast<int>(S::BASEMENU_MISSION_HELP) + static_cast<int>(no)));
    SetInfoButton(S::INFO_BUTTON_BASEMENU);
}

// --- buttons

void CBaseMenu::OnClick_Mission()
{
    // Closed at once, before the step changes, so that a second tap does not choose another item.
    SetInput(false);
    m_SelectMenuNo = MISSION;
    // An overfull weapon stock is dealt with before the question about an imminent counter-attack.
    // The OK sound belongs to the direct way out and is not played on the way to either dialog.
    if (GM::EquipData().IsStockOver())
        SetStep(WEAPONSTOCKERRORDIALOG);
    else if (IsCounterAttackSoon())
        SetStep(COUNTERATTACKDIALOG);
    else
    {
        PlaySE(CSoundManager::eID::OK);
        SetStep(MENUEXIT);
    }
}

void CBaseMenu::OnClick_Common(eMENUNO menuNo)
{
    SetInput(false);
    // Noted before the step is set, so the exit step finds the chosen item.
    m_SelectMenuNo = menuNo;
    PlaySE(CSoundManager::eID::OK);
    SetStep(MENUEXIT);
}

void CBaseMenu::OnClick_WeaponConstruction()
{
    OnClick_Common(WEAPONCONSTRUCTION);
}

void CBaseMenu::OnClick_SkillCustom()
{
    OnClick_Common(SKILLTREEDIAGRAM);
}

void CBaseMenu::OnClick_System()
{
    OnClick_Common(SYSTEM);
}

void CBaseMenu::OnClick_Journal()
{
    // The step is left as it is; opening the journal closes only the input.
    SetInput(false);
    CGIndJournalSeam::OpenJournl();
}

void CBaseMenu::OnClick_JournalButton()
{
    OnClick_Journal();
}

// --- tutorials

bool CBaseMenu::CheckTutorial()
{
    // A common dialog on screen counts as a tutorial in progress, whoever opened it: the input is
    // left alone and no second dialog is opened.
    if (CGIndCommonDialog::IsRuning())
        return true;
    CGameData& gd = GM::GameData();
    for (const sTutorial& t : TUTORIALS)
    {
        // the new-lineup notice is due while its flag is set; the others until theirs is
        const bool set = gd.GetFlag(t.m_Flag);
        // For an ordinary entry the left side is false, so a set flag skips it; for WPNNEWLINEUP
        // it is true, so a cleared flag skips it. m_Cond is asked only about entries that are
        // still due.
        if ((t.m_Flag == F::WPNNEWLINEUP) != set || !t.m_Cond())
            continue;
        // Writes true for ordinary entries and false for the lineup notice. Either way the entry
        // is no longer due at the next call, and the one after it gets its turn.
        gd.SetFlag(t.m_Flag, t.m_Flag != F::WPNNEWLINEUP);
        // The plain ARMEDPERPARE entry stands after these two with the same condition. Marking it
        // as seen keeps it from following them.
        if (t.m_Flag == F::TUTORIAL_ARMEDPERPARE_1 || t.m_Flag == F::TUTORIAL_ARMEDPERPARE_2)
            gd.SetFlag(F::TUTORIAL_ARMEDPERPARE, true);
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(t.m_Title), Str(static_cast<int>(t.m_Title) + 1));
        SetInput(false);
        return true;
    }
    // Reached only with no dialog running and no entry due, so this is where input closed by a
    // tutorial or by Awake opens again.
    if (!IsInputOpen())
        SetInput(true);
    return false;
}

// --- camera, post effects, countdown

void CBaseMenu::UpdateCamera()
{
    CCamera* cam = CCamera::GetCamera();
    if (!cam)
        return;
    // NONE means that no pan was started from here yet, so the first one does not wait for a move
    // already under way.
    if (cam->IsMove() && m_CamMoveType != NONE)
        return;
    // Not reached while a pan is moving, so the rest is counted from the moment the camera stops.
    if (m_CamMoveChangeDelay > 0.0f)
    {
        m_CamMoveChangeDelay -= lib::libdef::GetDeltaTimeCount();
        return;
    }
    // Everything but RIGHT, the initial NONE included, goes on to the right end.
    if (m_CamMoveType == RIGHT)
    {
        cam->SetMove(CCamera::NORMAL, CAM_POS_LEFT, CAM_MOVE_TIME);
        m_CamMoveType = LEFT;
    }
    else
    {
        cam->SetMove(CCamera::NORMAL, CAM_POS_RIGHT, CAM_MOVE_TIME);
        m_CamMoveType = RIGHT;
    }
    // Set as the pan starts, though it runs down only after the pan has ended.
    m_CamMoveChangeDelay = CAM_MOVE_DELAY;
}

void CBaseMenu::SetPostEffect()
{
    CCameraHelper::EnablePostEffect(true);
    CCameraHelper::EnableBaseMenuPostEffect(true, TintOfCount(GM::GameData().m_CounterAttackCount));
    CCameraHelper::EnableNoiseEffect(false);
    CCameraHelper::SetReverbZone(-1);
}

void CBaseMenu::FormatTimeCounter(int t, std::string& out)
{
    out.clear();
    // t counts sixtieths of a second, which makes 216000 an hour and 3600 a minute. For 225045 the
    // parts are 1 hour, 2 minutes, 30 seconds and 45 sixtieths: "001:02:30.750".
    AppendPadded(out, t / 216000, 3);
    out += ':';
    AppendPadded(out, (t / 3600) % 60, 2);
    out += ':';
    AppendPadded(out, (t % 3600) / 60, 2);
    out += '.';
    // Dividing by 60.0 keeps the fraction; with an integer 60 the result would be 0 each time. The
    // rest is cut off, so 59 sixtieths give 983.
    AppendPadded(out, static_cast<int>((t % 60) / 60.0 * 1000), 3);
}

void CBaseMenu::UpdateTimeCounter()
{
    const float remaining = GM::GameData().m_CounterAttackRemainingTime;
    int t = static_cast<int>(remaining);
    // The cast turns the marker -1.0f into exactly -1, which is shown as all zeros.
    if (t == -1)
        t = 0;
    FormatTimeCounter(t, m_TimeCounterStringBuilder);
    SetupNumImage();
    // The red is applied once, at the first update with the time at or below TIMECHECK. The flag
    // spares later updates the work, and nothing here turns the colour back.
    if (t <= TIMECHECK && !m_bTimeCheck)
    {
        // Thirteen is the length of "000:00:00.000": the colons and the point are images too.
        for (int no = 0; no < 13; ++no)
            if (engine::Image* img = GetNumImage(no))
                img->SetColor(TIME_RED);
        for (int slot : {TIME_TEXT, TIME_SUB_TEXT})
            if (engine::Text* text = GetText(slot))
                text->SetColor(TIME_RED);
        if (engine::Image* img = TimeObjImage())
            img->SetColor(TIME_RED);
        m_bTimeCheck = true;
    }
}

void CBaseMenu::SetupNumImage()
{
    const std::string& s = m_TimeCounterStringBuilder;
    const int len = static_cast<int>(s.size());
    // Filled from the right: for "001:02:30.750" image 0 gets the final 0, image 3 the point and
    // image 12 the leading 0. A character for which there is no image is left out.
    for (int no = 0; no < len; ++no)
        if (engine::Image* img = GetNumImage(no))
            img->m_Sprite = GetSprite(s[static_cast<size_t>(len - 1 - no)]);
}

std::shared_ptr<engine::Sprite> CBaseMenu::GetSprite(char c) const
{
    const std::vector<std::shared_ptr<engine::Sprite>>& a = m_Cmn05_SpriteArray;
    // Digits are found by their value from the front of the list, the point and the colon from its
    // end. With no sprites loaded each character gives null.
    if (c >= '0' && c <= '9' && static_cast<size_t>(c - '0') < a.size())
        return a[static_cast<size_t>(c - '0')];
    if (c == '.' && a.size() >= 2)
        return a[a.size() - 2];
    if (c == ':' && !a.empty())
        return a.back();
    return nullptr;
}
