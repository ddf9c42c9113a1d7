/*
 * Keeps the minimap of the current world: which areas, links and points show, where the map lies,
 * and the icons on it. Awake reads the entries from the names of the map objects' children,
 * SetCurrentParam picks the world and area of a field, and most other methods work on that world's
 * entry list through Current, doing little or nothing when no world is set. The static functions
 * forward to the instance if there is one. Close only sets the step to EXIT, and the clearing
 * follows in Update.
 */
#include "hud/CGIndMinMap.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CHudTrace.h"

#include <algorithm>
#include <charconv>

namespace
{
using Entry = CGIndMinMap::sParam2FieldIdx;
const char* ICON_TEMPLATE = "hud/minmap_icon";

// A null parent gives null, so lookups can be chained without a check at each level.
engine::GameObject* FindChild(engine::GameObject* parent, const std::string& path)
{
    if (!parent)
        return nullptr;
    engine::Transform* t = parent->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

int FieldIdx(const std::string& code) { return CDataLink::Tables().m_FieldParam.GetIdx(code); }

// A point number: decimal digits only, or -1.
bool ParsePoint(const std::string& s, int& out)
{
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be used up: "12a" stops at the letter and fails.
    return ec == std::errc() && end == s.data() + s.size();
}

// Position, scale and rotation are all set after the parent changes, so nothing of the old
// placement remains.
void PlaceUnder(engine::GameObject* go, engine::GameObject* parent, const glm::vec3& pos)
{
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalScale(glm::vec3(1.0f));
    go->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}
} // namespace

void CGIndMinMap::Awake()
{
    ms_Instance = this;
    m_MinmapIconSpriteArray.clear();
    // The place in this array is the icon type's number, which MakeIcon uses as its index.
    for (int i = 0; i < ICON_NUM; ++i)
        m_MinmapIconSpriteArray.push_back(engine::Sprite::Load(engine::Format("hud_map_icon_{0:D2}", {i})));
    // the UI scene opened by itself (its editor view) has no maps to read
    if (!engine::GameObject::Find("GameManager"))
        return;
    ReadWorldMaps();
}

// Sorts each child by its name: "X@Y" is a link between fields X and Y, "X#3" is point 3 of field
// X, and a name with neither sign is the area of that field. The '@' is looked for first. A
// missing map leaves its world with an empty list.
void CGIndMinMap::ReadWorldMaps()
{
    engine::GameObject* base = FindChild(GetGameObject(), "base");
    m_BaseObject = base;
    m_ShakeBaseObject = FindChild(base, "shakebase");
    m_PlayerIcon = FindChild(m_ShakeBaseObject.Get(), "map_player");
    for (int w = 0; w < WORLD_NUM; ++w)
    {
        engine::GameObject* map = FindChild(m_ShakeBaseObject.Get(), "bg01/minmap" + std::to_string(w));
        m_MinmapObjectArray[static_cast<size_t>(w)] = map;
        std::vector<Entry>& list = m_Param2FieldIdxListArray[static_cast<size_t>(w)];
        list.clear();
        if (!map)
            continue;
        // The parent of world 0's map serves for the maps of all worlds when BackMinmapObject
        // places them.
        if (w == 0)
            m_MinmapParent = map->GetTransform().GetParent() ? map->GetTransform().GetParent()->GetGameObject() : nullptr;
        for (engine::Transform* child : map->GetTransform().GetChildren())
        {
            Entry e;
            e.m_Object = child->GetGameObject();
            const std::string& name = child->GetGameObject()->GetName();
            if (const size_t at = name.find('@'); at != std::string::npos)
            {
                e.m_Type = Entry::CONNECT;
                e.m_Idx0 = FieldIdx(name.substr(0, at));
                e.m_Idx1 = FieldIdx(name.substr(at + 1));
            }
            else if (const size_t hash = name.find('#'); hash != std::string::npos)
            {
                int no = -1;
                if (ParsePoint(name.substr(hash + 1), no))
                {
                    e.m_Type = Entry::POINT;
                    e.m_Idx0 = FieldIdx(name.substr(0, hash));
                    e.m_Idx1 = no;
                }
                else
                {
                    // a point that names no number stands for nothing
                    static bool logged = false;
                    if (!logged)
                        engine::Log::Warning("CGIndMinMap: point name without a number: " + name);
                    logged = true;
                }
            }
            else
            {
                e.m_Type = Entry::AREA;
                e.m_Idx0 = FieldIdx(name);
                if (const auto* rt = child->GetGameObject()->GetComponent<engine::RectTransform>())
                {
                    // Half the size, which leads from the area's position to its centre in the
                    // sums below.
                    e.m_PivotX = rt->m_SizeDelta.x * 0.5f;
                    e.m_PivotY = rt->m_SizeDelta.y * 0.5f;
                }
            }
            // A child whose name could not be read is added too, so an entry's index stays equal
            // to the child's place under the map.
            list.push_back(e);
        }
        map->SetActive(false);
    }
    m_IconList.clear();
    m_CurrentMinmapPos = glm::vec3(0.0f);
}

void CGIndMinMap::Start()
{
    // The rest position is taken once, before Update adds any shake to it.
    if (engine::GameObject* s = m_ShakeBaseObject.Get())
        m_BasePos = s->GetTransform().GetLocalPosition();
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(false);
    SetEnabled(false);
}

void CGIndMinMap::Update()
{
    // While no character is under control the step stands still as well, so a Close waits until
    // control returns.
    if (!ms_IsControlChara || !ms_IsControlChara())
        return;
    if (engine::GameObject* s = m_ShakeBaseObject.Get())
    {
        const CGIndPlayerGauge* g = CGIndPlayerGauge::GetInstance();
        // The shake is added to the rest position and not to the current one, so it cannot build
        // up, and the map returns to its place when the shake is zero.
        s->GetTransform().SetLocalPosition(m_BasePos + (g ? g->GetShake().GetShake() : glm::vec3(0.0f)));
    }
    if (m_Step == EXIT)
        _Clear();
    else if (m_Step == INIT)
        m_Step = MAIN;
}

int CGIndMinMap::MissionId() const { return CDataLink::ms_RunningMissionId ? CDataLink::ms_RunningMissionId() : -1; }

// A negative index, as an unknown field name gives, counts as not visited.
bool CGIndMinMap::IsVisited(int fieldIdx) const
{
    const CGameManager* gm = CGameManager::GetInstance();
    return gm && fieldIdx >= 0 && CGameManager::GameData().GetFieldFlag(fieldIdx);
}

// Null stands for no current world. Both indices are -1 until SetCurrentParam finds a field.
const std::vector<Entry>* CGIndMinMap::Current() const
{
    if (m_CurrentWorldIdx < 0 || m_CurrentWorldIdx >= WORLD_NUM)
        return nullptr;
    return &m_Param2FieldIdxListArray[static_cast<size_t>(m_CurrentWorldIdx)];
}

const Entry* CGIndMinMap::GetCurrentArea() const
{
    const std::vector<Entry>* list = Current();
    if (!list || m_CurrentFieldParamIdx < 0 || m_CurrentFieldParamIdx >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<size_t>(m_CurrentFieldParamIdx)];
}

void CGIndMinMap::Open()
{
    if (CGIndMinMap* m = GetInstance())
        m->_Open();
}

void CGIndMinMap::_Open()
{
    // Missions with this id get no map; the step and the objects stay as they were.
    if (MissionId() == CGameManager::SPMISSIONID)
        return;
    m_Step = INIT;
    SetEnable(true);
    const std::vector<Entry>* list = Current();
    if (!list)
        return;
    CHudTrace::Line(engine::Format("map open world {0} rate {1:D3}%", {m_CurrentWorldIdx, CalcCompleteRate()}));
    for (const Entry& e : *list)
    {
        engine::GameObject* go = e.m_Object.Get();
        if (!go)
            continue;
        // A link shows only when the fields at both its ends were visited; areas and points need
        // just their own field.
        const bool shown = e.m_Type == Entry::CONNECT ? IsVisited(e.m_Idx0) && IsVisited(e.m_Idx1) : IsVisited(e.m_Idx0);
        go->SetActive(shown);
    }
}

void CGIndMinMap::Close()
{
    if (CGIndMinMap* m = GetInstance())
        m->m_Step = EXIT;
}

void CGIndMinMap::Clear()
{
    if (CGIndMinMap* m = GetInstance())
        m->_Clear();
}

// Destroys the icons and hides the maps but keeps the current world and area. Of the methods here
// only SetCurrentParam makes a map object visible again.
void CGIndMinMap::_Clear()
{
    m_Step = NONE;
    for (CMinMapIcon& icon : m_IconList)
        if (engine::GameObject* go = icon.m_IconObject.Get())
            engine::GameObject::Destroy(go);
    m_IconList.clear();
    for (auto& map : m_MinmapObjectArray)
        if (engine::GameObject* go = map.Get())
            go->SetActive(false);
    SetEnable(false);
}

void CGIndMinMap::SetEnable(bool flag)
{
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(flag);
    SetEnabled(flag);
    if (!flag)
        m_Step = NONE;
}

void CGIndMinMap::SetPlayerIconActive(bool bFlag)
{
    if (CGIndMinMap* m = GetInstance())
        if (engine::GameObject* icon = m->m_PlayerIcon.Get())
            icon->SetActive(bFlag);
}

// Finds the area entry of the field in any world and makes its map current. When none matches,
// both indices stay -1 and Current returns null.
void CGIndMinMap::SetCurrentParam(int fieldIdx)
{
    m_CurrentWorldIdx = -1;
    m_CurrentFieldParamIdx = -1;
    for (int w = 0; w < WORLD_NUM && m_CurrentWorldIdx == -1; ++w)
    {
        const std::vector<Entry>& list = m_Param2FieldIdxListArray[static_cast<size_t>(w)];
        for (size_t i = 0; i < list.size(); ++i)
        {
            const Entry& e = list[i];
            // Unknown names in the list also carry a negative index, so a negative fieldIdx must
            // not match them.
            if (e.m_Type != Entry::AREA || e.m_Idx0 != fieldIdx || fieldIdx < 0)
                continue;
            engine::GameObject* go = e.m_Object.Get();
            engine::GameObject* map = m_MinmapObjectArray[static_cast<size_t>(w)].Get();
            if (go)
            {
                go->SetActive(true);
                const glm::vec3 p = go->GetTransform().GetLocalPosition();
                // Shifts the map so that the area's centre lies at the parent's origin. An area at
                // (100, -40) with half sizes 30 and 20 has its centre at (130, -60), so the map
                // goes to (-130, 60).
                m_CurrentMinmapPos = {-p.x - e.m_PivotX, e.m_PivotY - p.y, p.z};
            }
            // This places the map at m_CurrentMinmapPos, so it has to come after the position is
            // worked out.
            if (map)
                BackMinmapObject(map);
            m_CurrentWorldIdx = w;
            m_CurrentFieldParamIdx = static_cast<int>(i);
            // Forgets the point, so that the same id on the new field is not taken for a repeat by
            // SetPointIdOnMap.
            m_PointId = -1;
            if (map)
                map->SetActive(true);
            if (engine::GameObject* icon = m_PlayerIcon.Get())
            {
                // The origin is the centre of the current area. The icon stays hidden until
                // SetPlayerIconActive shows it.
                icon->GetTransform().SetLocalPosition(glm::vec3(0.0f));
                icon->SetActive(false);
            }
            engine::Log::Info("SetCurrentParam:" + std::to_string(i));
            // This leaves the entry loop; the outer loop ends because m_CurrentWorldIdx is no
            // longer -1.
            break;
        }
    }
}

void CGIndMinMap::SetPointId(int id)
{
    if (CGIndMinMap* m = GetInstance())
        m->SetPointIdOnMap(id);
}

void CGIndMinMap::SetPointIdOnMap(int id)
{
    const std::vector<Entry>* list = Current();
    // A repeated id returns at once, so calling this with an unchanged point costs no search.
    if (!list || id == m_PointId)
        return;
    const int field = ms_CurrentFieldIdx ? ms_CurrentFieldIdx() : -1;
    for (const Entry& e : *list)
    {
        // Point ids are only matched together with their field, so different fields can use the
        // same numbers.
        if (e.m_Type != Entry::POINT || e.m_Idx0 != field || e.m_Idx1 != id)
            continue;
        engine::GameObject* map = m_MinmapObjectArray[static_cast<size_t>(m_CurrentWorldIdx)].Get();
        engine::GameObject* point = e.m_Object.Get();
        if (map && point)
            if (engine::GameObject* icon = m_PlayerIcon.Get())
            {
                const glm::vec3 mp = map->GetTransform().GetLocalPosition();
                const glm::vec3 pp = point->GetTransform().GetLocalPosition();
                // The map has unit scale and no rotation after PlaceUnder, so adding the two
                // positions is enough: map (-130, 60) and point (150, -70) put the icon at (20,
                // -10).
                icon->GetTransform().SetLocalPosition({mp.x + pp.x, mp.y + pp.y, mp.z - pp.z});
            }
        // Only a point that was found is remembered; an unknown id is searched for again on the
        // next call.
        m_PointId = id;
        CHudTrace::Line("map point " + std::to_string(id));
        return;
    }
}

engine::GameObject* CGIndMinMap::MakeIcon(int type, engine::GameObject* map, const glm::vec3& pos)
{
    engine::GameObject* go = engine::Template::Instantiate(ICON_TEMPLATE, nullptr);
    if (!go)
    {
        static bool logged = false;
        if (!logged)
            engine::Log::Warning(std::string("CGIndMinMap: no icon template ") + ICON_TEMPLATE);
        logged = true;
        return nullptr;
    }
    go->SetActive(true);
    // A type outside the sprite array still makes an icon, but with no sprite.
    if (engine::Image* img = go->GetComponent<engine::Image>())
        img->m_Sprite = type >= 0 && type < static_cast<int>(m_MinmapIconSpriteArray.size())
                            ? m_MinmapIconSpriteArray[static_cast<size_t>(type)]
                            : nullptr;
    PlaceUnder(go, map, pos);
    return go;
}

void CGIndMinMap::AddIcon(eICONTYPE type, const std::string& fieldName, int pointId)
{
    if (CGIndMinMap* m = GetInstance())
        m->AddIconOnMap(type, fieldName, pointId);
}

void CGIndMinMap::AddIconOnMap(eICONTYPE type, const std::string& fieldName, int pointId)
{
    const int field = FieldIdx(fieldName);
    if (field == -1)
    {
        engine::Log::Info("CGIndMinMap.AddIcon Not Found " + fieldName);
        return;
    }
    const std::vector<Entry>* list = Current();
    if (!list)
    {
        engine::Log::Info("CGIndMinMap.AddIcon m_CurrentWorldIdx=" + std::to_string(m_CurrentWorldIdx));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        const Entry& e = (*list)[i];
        // The first area or point of the field in list order takes the icon, whichever of the two
        // kinds it is.
        if (e.m_Type == Entry::CONNECT || e.m_Idx0 != field)
            continue;
        engine::GameObject* map = m_MinmapObjectArray[static_cast<size_t>(m_CurrentWorldIdx)].Get();
        engine::GameObject* at = e.m_Object.Get();
        // Leaves the loop for the error log below, so no icon is recorded without an object.
        if (!map || !at)
            break;
        // The centre of an area: position (100, -40) with half sizes 30 and 20 gives (130, -60) on
        // the map.
        const glm::vec3 p = at->GetTransform().GetLocalPosition() + glm::vec3(e.m_PivotX, -e.m_PivotY, 0.0f);
        engine::GameObject* go = MakeIcon(static_cast<int>(type), map, p);
        if (!go)
            return;
        CMinMapIcon icon;
        icon.m_IconType = type;
        // The index only has meaning in the list of the world that is current now; DelIconOnMap
        // uses it to get back to the field.
        icon.m_Param2FieldIdx = static_cast<int>(i);
        // This is -1 when the field has no such point; the icon is added all the same.
        icon.m_PointIdx = GetPointIdx(field, pointId);
        icon.m_IconObject = go;
        m_IconList.push_back(icon);
        engine::Log::Info("AddIcon Set OK");
        CHudTrace::Line("map icon " + std::to_string(static_cast<int>(type)) + " on " + fieldName);
        return;
    }
    engine::Log::Info("AddIcon Set Error");
}

void CGIndMinMap::DelIcon(eICONTYPE type, const std::string& fieldName)
{
    if (CGIndMinMap* m = GetInstance())
        m->DelIconOnMap(type, fieldName);
}

void CGIndMinMap::DelIconOnMap(eICONTYPE type, const std::string& fieldName)
{
    // The name "none" stands for the field the player is in, provided the hook for its name is
    // set.
    const std::string name = fieldName == "none" && ms_CurrentFieldName ? ms_CurrentFieldName() : fieldName;
    const int field = FieldIdx(name);
    if (field == -1)
    {
        engine::Log::Info("CGIndMinMap.DelIcon Not Found " + name);
        return;
    }
    const std::vector<Entry>* list = Current();
    engine::GameObject* map = list ? m_MinmapObjectArray[static_cast<size_t>(m_CurrentWorldIdx)].Get() : nullptr;
    // Removes the first icon that matches both type and field, so of several equal ones the others
    // stay.
    for (auto it = m_IconList.begin(); list && it != m_IconList.end(); ++it)
    {
        if (it->m_IconType != type || it->m_Param2FieldIdx < 0 || it->m_Param2FieldIdx >= static_cast<int>(list->size()))
            continue;
        // an icon left on another world map matches nothing here
        engine::GameObject* go = it->m_IconObject.Get();
        if (go && map && go->GetTransform().GetParent() != &map->GetTransform())
            continue;
        if ((*list)[static_cast<size_t>(it->m_Param2FieldIdx)].m_Idx0 != field)
            continue;
        if (go)
            engine::GameObject::Destroy(go);
        // The erase invalidates the iterator; the loop is left through the return below without
        // using it again.
        m_IconList.erase(it);
        // Taking a HUMAN icon off the map is also what reports a rescue to CGIndExtra.
        if (type == eICONTYPE::HUMAN)
            CGIndExtra::AddRescue();
        engine::Log::Info("Del Icon");
        CHudTrace::Line("map icon " + std::to_string(static_cast<int>(type)) + " off " + name);
        return;
    }
    engine::Log::Info("Del Icon Error");
}

engine::GameObject* CGIndMinMap::GetCurrentMinmapObject() const
{
    return m_CurrentWorldIdx >= 0 && m_CurrentWorldIdx < WORLD_NUM
               ? m_MinmapObjectArray[static_cast<size_t>(m_CurrentWorldIdx)].Get()
               : nullptr;
}

// Puts a map object back under the common map parent, at the position that centres the current
// area.
void CGIndMinMap::BackMinmapObject(engine::GameObject* obj)
{
    if (obj && m_MinmapParent.Get())
        PlaceUnder(obj, m_MinmapParent.Get(), m_CurrentMinmapPos);
}

void CGIndMinMap::GetMinMapMinMax(glm::vec2& min, glm::vec2& max, glm::vec3&) const
{
    // The limits start inverted so that the first area sets both. Without any area they stay that
    // way, with min above max. The third argument is not written.
    min = glm::vec2(99999.0f);
    max = glm::vec2(-99999.0f);
    const std::vector<Entry>* list = Current();
    if (!list)
        return;
    for (const Entry& e : *list)
    {
        engine::GameObject* go = e.m_Object.Get();
        auto* rt = go && e.m_Type == Entry::AREA ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt)
            continue;
        // The hook, when set, decides how an area's position is measured; otherwise its anchored
        // position is used.
        const glm::vec2 p = ms_CalcFieldPos ? ms_CalcFieldPos(rt) : rt->GetAnchoredPosition();
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

// Percentage of the current world's areas and points whose field was visited. It is rounded down,
// so 2 of 3 gives 66 and 100 means all of them; a world with nothing to count gives 0.
int CGIndMinMap::CalcCompleteRate() const
{
    const std::vector<Entry>* list = Current();
    if (!list)
        return 0;
    int counted = 0, visited = 0;
    for (const Entry& e : *list)
    {
        // links do not count; nor does an entry that stands for nothing
        if (e.m_Type == Entry::CONNECT || e.m_Type == Entry::NONE)
            continue;
        ++counted;
        visited += IsVisited(e.m_Idx0) ? 1 : 0;
    }
    return counted == 0 ? 0 : visited * 100 / counted;
}

// Counts the areas of the current world and those whose flag is set. Both results are 0 without a
// world or a game manager, and in missions from ADDNEWMISSIONID1 on.
void CGIndMinMap::GetCoinParam(int& getNum, int& maxNum) const
{
    getNum = maxNum = 0;
    const std::vector<Entry>* list = Current();
    if (!list || MissionId() >= CGameManager::ADDNEWMISSIONID1 || !CGameManager::GetInstance())
        return;
    for (const Entry& e : *list)
    {
        if (e.m_Type != Entry::AREA)
            continue;
        ++maxNum;
        // The flags are laid out in field order from TEKUTEKU_0; a negative index would read a
        // flag in front of that block.
        if (e.m_Idx0 >= 0 && CGameManager::GameData().GetFlag(static_cast<int>(CGameFlags::eFLAG::TEKUTEKU_0) + e.m_Idx0))
            ++getNum;
    }
}

// Makes an icon for each visited area whose TEKUTEKU flag is not yet set, and only when the
// CLEARSAVE flag is set. The icons are handed over in list and not entered in m_IconList, so
// _Clear does not destroy them. Clearing list at the start only drops the references and leaves
// earlier icons alive.
void CGIndMinMap::CreateTekutekuIcon(std::vector<engine::WeakRef<engine::GameObject>>& list)
{
    list.clear();
    const std::vector<Entry>* entries = Current();
    if (!entries || !CGameManager::GetInstance() || !CGameManager::GameData().GetFlag(CGameFlags::eFLAG::CLEARSAVE))
        return;
    engine::GameObject* map = GetCurrentMinmapObject();
    for (const Entry& e : *entries)
    {
        if (e.m_Type == Entry::POINT || e.m_Type == Entry::CONNECT || !e.m_Object.Get() || !map)
            continue;
        // IsVisited is tested first and refuses negative indices, so the flag number behind it
        // stays within the block.
        if (!IsVisited(e.m_Idx0) || MissionId() >= CGameManager::ADDNEWMISSIONID1 ||
            CGameManager::GameData().GetFlag(static_cast<int>(CGameFlags::eFLAG::TEKUTEKU_0) + e.m_Idx0))
            continue;
        // Set off from the area's centre by 48 and 24: a centre at (130, -60) puts the icon at
        // (178, -36).
        const glm::vec3 p =
            e.m_Object->GetTransform().GetLocalPosition() + glm::vec3(e.m_PivotX + 48.0f, -e.m_PivotY + 24.0f, 0.0f);
        if (engine::GameObject* go = MakeIcon(static_cast<int>(eICONTYPE::TEKUTEKU), map, p))
            list.emplace_back(go);
    }
}

// The result is an index into the current world's list, or -1 when there is no world or no such
// point.
int CGIndMinMap::GetPointIdx(int fieldIdx, int pointId) const
{
    const std::vector<Entry>* list = Current();
    if (!list)
        return -1;
    for (size_t i = 0; i < list->size(); ++i)
    {
        const Entry& e = (*list)[i];
        if (e.m_Type == Entry::POINT && e.m_Idx0 == fieldIdx && e.m_Idx1 == pointId)
            return static_cast<int>(i);
    }
    return -1;
}
