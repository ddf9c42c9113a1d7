/*
 * Builds the field's markers from scene templates and keeps track of the enemy gauges among them.
 * Most of the marker functions first ask UIOn, then go through Spawn, which calls Create for the
 * template copy, adds the component and hangs the object under the field's screen canvas; only
 * then is it placed or given its position and data. Create is also where gauges enter m_GaugeList,
 * which DestoryGauge and RemoveGaugeList shrink again. Floating numbers and texts additionally
 * pass DeleteNumber, which retires the oldest of their kind. The two canvas classes at the end
 * take children through their singleton, and the world canvas follows the current game camera.
 */
#include "hud/CGIndScreenManager.h"

#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndNumber.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using ID = CGIndScreenManager::eINDID;
using ADDEFF = CEquipData::eADDEFF;

struct sTextRow
{
    int m_StringId;
    // Ends up as the background colour: CreateString draws the text itself in white.
    glm::vec4 m_Color;
};

// The names of the status effects as floating texts; effects without a row show nothing.
bool AddEftRow(ADDEFF e, sTextRow& out)
{
    // A false return leaves out untouched, so callers must test the result before they use the
    // row. The DUAL variants share the row of their single counterpart.
    const glm::vec4 red(1, 0, 0, 1), up(0.3f, 0.5f, 1, 1), purple(0.7f, 0, 0.7f, 1), grey(0.5f, 0.5f, 0.5f, 1),
        yellow(0.7f, 0.7f, 0, 1);
    switch (e)
    {
    case ADDEFF::BURN: out = {500, red}; return true;
    case ADDEFF::FREEZE: out = {501, {0.2f, 0.5f, 1, 1}}; return true;
    case ADDEFF::PARALYSIS: out = {502, yellow}; return true;
    case ADDEFF::POISON: out = {503, purple}; return true;
    case ADDEFF::DEATH: out = {504, purple}; return true;
    case ADDEFF::BLINDNESS: out = {505, grey}; return true;
    case ADDEFF::SLEEP: out = {506, grey}; return true;
    case ADDEFF::CONF: out = {507, yellow}; return true;
    case ADDEFF::ATKDOWN: out = {508, red}; return true;
    case ADDEFF::TECDOWN: out = {509, red}; return true;
    case ADDEFF::DEFDOWN: out = {510, red}; return true;
    case ADDEFF::ATKUP:
    case ADDEFF::DUALATKUP: out = {511, up}; return true;
    case ADDEFF::TECUP:
    case ADDEFF::DUALTECUP: out = {512, up}; return true;
    case ADDEFF::DEFUP: out = {513, up}; return true;
    default: return false;
    }
}

bool AttackInfoRow(CGIndScreenManager::eATKINFOSTRING info, sTextRow& out)
{
    using INFO = CGIndScreenManager::eATKINFOSTRING;
    // The string ids do not run in step with the enum (517 is followed by 523 and 629), so a new
    // value needs its own case rather than an offset from 514.
    const glm::vec4 yellow(0.7f, 0.7f, 0, 1), blue(0, 0.45f, 1, 1);
    switch (info)
    {
    case INFO::CRITICAL: out = {514, yellow}; return true;
    case INFO::BACKATTACK: out = {515, blue}; return true;
    case INFO::WEEK: out = {516, blue}; return true;
    case INFO::RESIST: out = {517, blue}; return true;
    case INFO::BACKSTAB: out = {523, yellow}; return true;
    case INFO::OVERKILL: out = {629, yellow}; return true;
    default: return false;
    }
}

bool UIOn()
{
    // Without a game manager the UI counts as on, so markers can still be made where none was
    // created.
    const CGameManager* gm = CGameManager::GetInstance();
    return !gm || gm->m_bUI;
}

void HangOnField(engine::GameObject* go)
{
    // An empty std::function throws when called, so without the hook the object simply stays at
    // the scene root.
    if (CGIndScreenManager::ms_SetFieldScreenCanvasChild)
        CGIndScreenManager::ms_SetFieldScreenCanvasChild(&go->GetTransform());
}

// A marker from its slot with its component, hung under the field's screen canvas; null when the
// slot gives no object.
template <class T>
T* Spawn(CGIndScreenManager::eINDID id, const glm::vec3& pos, const glm::quat& rot)
{
    engine::GameObject* go = CGIndScreenManager::Create(id, pos, rot);
    if (!go)
        return nullptr;
    // The component is added to an object Create has already activated. Hanging it here, before
    // the caller goes on, is what gives Place a parent rectangle to work with.
    T* t = go->AddComponent<T>();
    HangOnField(go);
    return t;
}

// Places a marker where its world point shows; one without a parent rectangle goes to the origin.
void Place(engine::GameObject* go, const glm::vec3& pos)
{
    // Call it after HangOnField: the canvas position is worked out only when the rectangle already
    // has a parent one.
    engine::RectTransform* rt = go->GetComponent<engine::RectTransform>();
    if (rt && rt->GetParentRect())
        CCameraHelper::CalcWorldToCanvas(rt, pos, nullptr);
    else
        go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

glm::quat Euler(float x, float y, float z)
{
    // Takes degrees; glm builds the quaternion from radians.
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}
} // namespace

CGIndScreenManager* CGIndScreenManager::Quiet()
{
    // fields and characters ask as they load and fight, also where no HUD scene is loaded (tools,
    // tests of one layer): no HUD there is no error
    CGIndScreenManager* m = GetInstance();
    // Covers calls that come before Awake has set the instance: the scene is searched and a find
    // is cached in ms_Instance. A miss stores null, so a later call can search again once a HUD
    // scene is there.
    if (!m)
        if (engine::World* world = engine::World::Current())
        {
            m = world->FindObjectOfType<CGIndScreenManager>();
            ms_Instance = m;
        }
    return m;
}

std::unique_ptr<engine::Component> CGIndScreenManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto m = std::make_unique<CGIndScreenManager>();
    std::vector<std::string> names;
    // Either field failing to read gives null, with error left as the reader set it.
    if (!engine::JsonFields::Get(fields, "m_IndTemplateArray", names, error) ||
        !engine::JsonFields::Get(fields, "m_ScreenCanvasTemplate", m->m_ScreenCanvasTemplate, error))
        return nullptr;
    // The array holds IND_NUM (9) names and the copy below does not check bounds, so a longer list
    // has to be refused first. A shorter one is fine: the remaining slots stay empty and Create
    // returns null for them. The position in the list is the eINDID value.
    if (names.size() > m->m_IndTemplateArray.size())
    {
        error = "CGIndScreenManager: m_IndTemplateArray has " + std::to_string(names.size()) + " entries, at most " +
                std::to_string(IND_NUM);
        return nullptr;
    }
    std::copy(names.begin(), names.end(), m->m_IndTemplateArray.begin());
    return m;
}

const std::string& CGIndScreenManager::GetScreenCanvasTemplate()
{
    // Static because a reference is returned and must outlive the call when there is no manager.
    static const std::string none;
    const CGIndScreenManager* m = Quiet();
    return m ? m->m_ScreenCanvasTemplate : none;
}

engine::GameObject* CGIndScreenManager::Create(eINDID id, const glm::vec3& pos, const glm::quat& rot)
{
    // The range is checked before the manager is looked up, so a bad id is logged even where no
    // HUD exists, while an empty slot or a missing manager returns null silently.
    const int i = static_cast<int>(id);
    if (i < 0 || i >= IND_NUM)
    {
        engine::Log::Warning("CGIndScreenManager.Create: no template id " + std::to_string(i));
        return nullptr;
    }
    CGIndScreenManager* m = Quiet();
    if (!m || m->m_IndTemplateArray[static_cast<size_t>(i)].empty())
        return nullptr;
    engine::GameObject* go = engine::Template::Instantiate(m->m_IndTemplateArray[static_cast<size_t>(i)], nullptr);
    if (!go)
        return nullptr;
    go->SetActive(true);
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetRotation(rot);
    // Only the two gauge kinds are remembered, as weak references: the list does not keep them
    // alive, and readers must expect null entries.
    if (id == eINDID::ENEMYGUAGE || id == eINDID::ENEMYGUAGE_OFFSCREEN)
        m->m_GaugeList.emplace_back(go);
    return go;
}

void CGIndScreenManager::DeleteNumber(int type)
{
    // Numbers and texts are counted and capped separately, at 10 each under pad control and 5
    // otherwise. Count is a local copy, so the shared counters are not changed here; the surplus
    // is only flagged through m_bDestroy. With 12 numbers and a limit of 10, the two with the
    // lowest m_FrameCount are flagged.
    const auto t = static_cast<CGIndNumber::eTYPE>(type);
    int count = t == CGIndNumber::eTYPE::NUM ? CGIndNumber::ms_NumberNum : CGIndNumber::ms_StringNum;
    const int limit = CGameManager::IsEnablePadControl() ? 10 : 5;
    if (count < limit)
        return;
    const std::vector<CGIndNumber*> numbers = CGIndNumber::LiveNumbers();
    while (count > limit)
    {
        CGIndNumber* oldest = nullptr;
        // Already flagged entries are skipped, otherwise the same one would be picked on each
        // pass.
        for (CGIndNumber* n : numbers)
            if (n->m_Type == t && !n->m_bDestroy && (!oldest || n->m_FrameCount < oldest->m_FrameCount))
                oldest = n;
        // The counter can be higher than the number of unflagged entries; without this exit the
        // loop would then dereference null.
        if (!oldest)
            break;
        oldest->m_bDestroy = true;
        --count;
    }
}

engine::GameObject* CGIndScreenManager::CreateNum(const glm::vec3& pos, int num)
{
    if (!UIOn())
        return nullptr;
    // Runs before the spawn, so the new number is never a candidate for removal.
    DeleteNumber(static_cast<int>(CGIndNumber::eTYPE::NUM));
    CGIndNumber* n = Spawn<CGIndNumber>(eINDID::SCREEN, pos, glm::quat(1, 0, 0, 0));
    if (!n)
        return nullptr;
    engine::GameObject* go = n->GetGameObject();
    Place(go, pos);
    // plain decimal of the magnitude; widened so the most negative int has one
    n->SetText(std::to_string(std::llabs(static_cast<long long>(num))));
    n->m_Type = CGIndNumber::eTYPE::NUM;
    // Zero falls on the red side; blue starts at 1.
    n->SetTextColor(num < 1 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0.45f, 1, 1));
    return go;
}

engine::GameObject* CGIndScreenManager::CreateString(const glm::vec3& pos, const std::string& str, const glm::vec4& col)
{
    if (!UIOn())
        return nullptr;
    DeleteNumber(static_cast<int>(CGIndNumber::eTYPE::STRING));
    CGIndNumber* n = Spawn<CGIndNumber>(eINDID::SCREEN, pos, glm::quat(1, 0, 0, 0));
    if (!n)
        return nullptr;
    engine::GameObject* go = n->GetGameObject();
    Place(go, pos);
    n->m_Type = CGIndNumber::eTYPE::STRING;
    n->SetText(str);
    n->SetTextColor(glm::vec4(1.0f));
    n->SetBgColor(col);
    return go;
}

engine::GameObject* CGIndScreenManager::CreateAddEftString(const glm::vec3& pos, CEquipData::eADDEFF addEft)
{
    sTextRow row{};
    // Effects without a row leave before CreateString, so they do not push out an older text
    // either.
    if (addEft == ADDEFF::NONE || !AddEftRow(addEft, row))
        return nullptr;
    return CreateString(pos, CGameManager::StringParam().GetString(row.m_StringId), row.m_Color);
}

engine::GameObject* CGIndScreenManager::CreateAttackInfoString(const glm::vec3& pos, eATKINFOSTRING info)
{
    sTextRow row{};
    if (!AttackInfoRow(info, row))
        return nullptr;
    engine::GameObject* go = CreateString(pos, CGameManager::StringParam().GetString(row.m_StringId), row.m_Color);
    // CreateString gives null while the UI is off or the slot is empty, so the scale is set only
    // on a real object.
    if (go)
        go->GetTransform().SetLocalScale(glm::vec3(0.75f));
    return go;
}

engine::GameObject* CGIndScreenManager::CreateExclamation(CChara* chara, const glm::vec3& pos, eINDID id)
{
    if (!UIOn())
        return nullptr;
    // Without a character or the hook, the defaults stand: not a boss, not attacking, id 0.
    sCharaInfo info;
    if (chara && ms_CharaInfo)
        info = ms_CharaInfo(chara);
    // A boss overrides the id the caller asked for.
    if (chara && info.m_bBoss)
        id = eINDID::EXCLAMATION_LARGE;
    CGIndExclamation* e = Spawn<CGIndExclamation>(id, pos, glm::quat(1, 0, 0, 0));
    if (!e)
        return nullptr;
    engine::GameObject* go = e->GetGameObject();
    e->SetOffset(pos);
    Place(go, pos);
    if (chara)
        e->SetParam(info.m_UniqueId, info.m_bAttacking);
    return go;
}

engine::GameObject* CGIndScreenManager::CreateLandingArea(const glm::vec3& pos, float time, float delay, bool bGroundFit)
{
    if (!UIOn())
        return nullptr;
    // Tilted by -70 degrees about x. Place is not used here; the component gets the world point
    // through SetPos.
    CGIndLandingArea* a = Spawn<CGIndLandingArea>(eINDID::LANDING_AREA, pos, Euler(-70.0f, 0.0f, 0.0f));
    if (!a)
        return nullptr;
    a->SetPos(pos);
    a->SetTime(time, delay, bGroundFit);
    return a->GetGameObject();
}

engine::GameObject* CGIndScreenManager::CreateAttention(const glm::vec3& pos, const std::string& name)
{
    if (!UIOn())
        return nullptr;
    CGIndAttention* a = Spawn<CGIndAttention>(eINDID::ATTENTION, pos, glm::quat(1, 0, 0, 0));
    if (!a)
        return nullptr;
    a->SetPos(pos);
    a->SetParam(name);
    return a->GetGameObject();
}

engine::GameObject* CGIndScreenManager::CreateFlag(const glm::vec3& pos, int id)
{
    if (!UIOn())
        return nullptr;
    CGIndFlag* f = Spawn<CGIndFlag>(eINDID::FLAG, pos, glm::quat(1, 0, 0, 0));
    if (!f)
        return nullptr;
    f->SetId(id);
    f->SetPos(pos);
    return f->GetGameObject();
}

engine::GameObject* CGIndScreenManager::CreateFieldChange(engine::Transform* parent)
{
    // Does not ask UIOn, so the arrow is also made while the UI is off.
    if (!parent)
        return nullptr;
    // the z angle in 0..360, as a rotation reads it back
    float z = glm::degrees(glm::eulerAngles(parent->GetRotation()).z);
    // The angle comes back in -180..180, so a parent turned by 270 reads as -90 and becomes 270
    // here, which selects the offset (0, 4). A tiny negative angle ends up just under 360, which
    // is why both 0 and 360 are tested below. Angles off the four right-angle directions keep a
    // zero offset.
    if (z < 0.0f)
        z += 360.0f;
    glm::vec3 offset(0.0f);
    if (lib::libdef::IsDelta(z, 0.0f) || lib::libdef::IsDelta(z, 360.0f))
        offset = {-1.65f, 2.25f, 0.0f};
    else if (lib::libdef::IsDelta(z, 180.0f))
        offset = {1.65f, 2.25f, 0.0f};
    else if (lib::libdef::IsDelta(z, 270.0f))
        offset = {0.0f, 4.0f, 0.0f};
    else if (lib::libdef::IsDelta(z, 90.0f))
        offset = {0.0f, -4.0f, 0.0f};
    const glm::vec3 pos = parent->GetPosition() + offset;
    CGIndFieldChange* f = Spawn<CGIndFieldChange>(eINDID::ARROW, pos, Euler(0.0f, 0.0f, z));
    if (!f)
        return nullptr;
    f->SetPos(pos);
    return f->GetGameObject();
}

bool CGIndScreenManager::DestoryGauge(const CChara* chara)
{
    CGIndScreenManager* m = GetInstance();
    if (!m)
        return true;
    // Entries whose object is gone give null for both components and are passed over.
    for (auto it = m->m_GaugeList.begin(); it != m->m_GaugeList.end(); ++it)
    {
        engine::GameObject* go = it->Get();
        const auto* g = go ? go->GetComponent<CGIndEnemyGauge>() : nullptr;
        const auto* o = go ? go->GetComponent<CGIndEnemyGaugeOffScreen>() : nullptr;
        if ((g && g->CheckChara(chara)) || (o && o->CheckChara(chara)))
        {
            // Erasing invalidates the iterator, so the function returns right after; go was read
            // beforehand and stays usable for Destroy. As one call removes at most one gauge, a
            // caller clearing them all repeats it until it answers true.
            m->m_GaugeList.erase(it);
            engine::GameObject::Destroy(go);
            return false;
        }
    }
    return true;
}

void CGIndScreenManager::RemoveGaugeList(engine::GameObject* obj)
{
    // Only forgets the object, without destroying it. A null obj would drop the entries whose
    // reference reads null.
    m_GaugeList.erase(std::remove_if(m_GaugeList.begin(), m_GaugeList.end(),
                                     [obj](const engine::WeakRef<engine::GameObject>& g) { return g.Get() == obj; }),
                      m_GaugeList.end());
}

void CGIndScreenManager::Update()
{
    // Outside the special mission, or without either hook, m_CharaNo1Num keeps its last value.
    if (CDataLink::ms_RunningMissionId && CDataLink::ms_RunningMissionId() == CGameManager::SPMISSIONID &&
        ms_AreaEnemyNum)
        m_CharaNo1Num = ms_AreaEnemyNum();
}

void CGIndScreenCanvas::SetChild(engine::Transform* child)
{
    // A missing canvas or a null child is ignored, and the child keeps its current parent.
    if (CGIndScreenCanvas* c = Instance(); c && child)
        child->SetParent(c->GetTransform(), true);
}

void CGIndWorldCanvas::Update()
{
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    const CCamera* cam = CCamera::GetCamera();
    engine::CameraComponent* game = cam ? cam->m_Camera.Get() : nullptr;
    // Checked on each update because a new field brings a new camera. While there is none, the
    // canvas keeps the one it had.
    if (canvas && game && canvas->GetWorldCamera() != game)
        canvas->SetWorldCamera(game);
}

void CGIndWorldCanvas::SetChild(engine::Transform* child)
{
    if (CGIndWorldCanvas* c = Instance(); c && child)
        child->SetParent(c->GetTransform(), true);
}

void CIndcatorDumyCamera::Awake()
{
    // Removes the whole object, not just this component.
    engine::GameObject::Destroy(GetGameObject());
}
