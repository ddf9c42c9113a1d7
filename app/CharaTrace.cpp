/*
 * Turns the live state of the characters and the camera into lines of text that two runs can be
 * compared by. The per-frame recorders take a frame number counted from 0, print it counted from
 * 1, and append finished lines to a text buffer of their own. Some sample at a fixed interval,
 * while others remember what they last saw and write only when it differs. The hit recorder is
 * driven by a callback from the characters instead, so its frame number has to be set before the
 * step. Apart from these, the last function writes chosen weapons into the player's record.
 */
#include "app/CharaTrace.h"

#include "anim/CMotGfx2.h"
#include "app/CommandLine.h"
#include "bosses/CChara_Boss006.h"
#include "bosses/CChara_Boss008.h"
#include "bosses/CCarrierTurret.h"
#include "chara/CChara.h"
#include "core/CGameManager.h"
#include "core/data/CEquipParam.h"
#include "engine/render/CameraComponent.h"
#include "stage/CCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

void CharaTrace::AfterFrame(long long frame)
{
    if ((frame + 1) % INTERVAL != 0)
        return;
    char line[160];
    const CChara* c = CChara::GetControlChara();
    // A sample without a controlled character still writes a line, so that records of two runs
    // keep one line an interval and stay aligned.
    if (!c)
        std::snprintf(line, sizeof line, "%lld none\n", frame + 1);
    else
    {
        const glm::vec3 p = c->GetPos();
        // Nine significant digits give every float back exactly.
        std::snprintf(line, sizeof line, "%lld pos %.9g %.9g %.9g act %d\n", frame + 1, static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z), static_cast<int>(c->m_ActNo));
    }
    m_Text += line;
}

void EnemyTrace::AfterFrame(long long frame)
{
    // Adding 1 makes frame 29 the first sample (30 % 30 is 0); testing the bare frame number would
    // already fire at frame 0, before an interval has passed.
    if ((frame + 1) % INTERVAL != 0)
        return;
    char line[200];
    // The player's life first: what the enemies did to it.
    if (const CChara* p = CChara::GetControlChara())
    {
        std::snprintf(line, sizeof line, "%lld player life %d/%d act %d\n", frame + 1, p->m_Life,
                      const_cast<CChara*>(p)->GetTotalHp(), static_cast<int>(p->m_ActNo));
        m_Text += line;
    }
    int n = 0;
    for (CChara* c : CChara::ms_ObjectList)
    {
        // Only characters whose m_No is 1 are written and counted. Inactive ones count too and get
        // a suffix, so "no enemies" means that none is in the list, not that none is active.
        if (c->m_No != 1)
            continue;
        const glm::vec3 p = c->GetPos();
        std::snprintf(line, sizeof line, "%lld %d %s life %d/%d act %d pos %.9g %.9g %.9g%s\n", frame + 1, c->m_Id,
                      c->GetCode().c_str(), c->m_Life, c->GetTotalHp(), static_cast<int>(c->m_ActNo),
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                      c->m_bActive ? "" : " inactive");
        m_Text += line;
        ++n;
    }
    if (n == 0)
    {
        std::snprintf(line, sizeof line, "%lld no enemies\n", frame + 1);
        m_Text += line;
    }
}

namespace
{
// Builds the carrier's extra text: a number from the game data, then twelve digits. Slot k reads
// the nodes b1 + k and b2 + k, so each base's twelve nodes must follow one another in the model.
// Without a body, or with either base index negative, the digits give way to "none".
std::string CarrierSlots(CChara& carrier)
{
    std::string out = " stage " + std::to_string(CGameManager::GameData().GetVal(241)) + " slots ";
    const CMotGfx2* body = carrier.Body();
    const int b1 = carrier.GetCannonBase1Idex(), b2 = carrier.GetCannonBase2Idex();
    if (!body || b1 < 0 || b2 < 0)
        return out + "none";
    for (int k = 0; k < 12; ++k)
    {
        int state = 0;
        // A hidden base-1 node means both turrets are lost, whatever the overrides say. Otherwise
        // a non-empty atlas override marks a loss, bit 0 for base 1 and bit 1 for base 2: an
        // override on the base-2 node alone gives 0 | 2 = 2, on both nodes 1 | 2 = 3.
        if (!body->IsNodeVisibility(b1 + k))
            state = 3;
        else
            state = (body->GetNodeOverriderAtlas(b1 + k).empty() ? 0 : 1) |
                    (body->GetNodeOverriderAtlas(b2 + k).empty() ? 0 : 2);
        out += static_cast<char>('0' + state);
    }
    return out;
}
} // namespace

// Writes each boss's line in pieces: the common fields go through the fixed buffer without a line
// end, the optional sections are appended straight to the text, and the line end comes last. A new
// section has to go in before that line end.
void BossTrace::AfterFrame(long long frame)
{
    if ((frame + 1) % INTERVAL != 0)
        return;
    char line[200];
    int n = 0;
    for (CChara* c : CChara::ms_ObjectList)
    {
        if (!c->m_bBoss)
            continue;
        // A run of three or more equal entries is written once with its count ("800*22").
        std::vector<std::string> lives;
        // Spheres without a life of their own are left out, so an entry's position in the text is
        // not the sphere's index in the list. Entries are kept as strings so that broken ones fold
        // into runs as well, as in "x*5".
        for (const auto& d : c->m_DamageCollision)
            if (d->m_LifeMax > 0)
                lives.push_back(d->m_bEnable ? std::to_string(d->m_Life) : std::string("x"));
        std::string parts;
        for (size_t i = 0; i < lives.size();)
        {
            // Measures the run that starts at i. The lives 800 800 800 x x give n = 3 and then n =
            // 2, written as " 800*3 x x". This n is local to the run and hides the count of bosses
            // outside the loop.
            size_t n = 1;
            while (i + n < lives.size() && lives[i + n] == lives[i])
                ++n;
            if (n >= 3)
                parts += " " + lives[i] + "*" + std::to_string(n);
            else
                for (size_t k = 0; k < n; ++k)
                    parts += " " + lives[i];
            i += n;
        }
        // A boss with cells of its own ("boss003cell" beside "boss003a"): how many are out.
        const std::string cellCode = c->GetCode().substr(0, 7) + "cell";
        // Stays -1 when no character has the cell code, and the section is then left out. The
        // first match raises it to 0 and only active cells add 1, so a boss whose cells are all
        // inactive still writes "cells 0".
        int cells = -1;
        for (const CChara* k : CChara::ms_ObjectList)
            if (k->GetCode() == cellCode)
                cells = std::max(cells, 0) + (k->m_bActive ? 1 : 0);
        std::snprintf(line, sizeof line, "%lld %d %s life %d/%d parts%s ai %d act %d step %d", frame + 1, c->m_Id,
                      c->GetCode().c_str(), c->m_Life, c->GetTotalHp(), parts.empty() ? " none" : parts.c_str(),
                      static_cast<int>(c->m_AIType), static_cast<int>(c->m_ActNo), c->m_ActStep);
        m_Text += line;
        if (cells >= 0)
            m_Text += " cells " + std::to_string(cells);
        // The carrier: its stage number and each slot's state, slot 0 first (0 both turrets up, 1 the
        // base-1 one lost, 2 the base-2 one lost, 3 both lost).
        if (c->GetCode() == "boss013")
            m_Text += CarrierSlots(*c);
        // The rideable beast: its damage mode, whether anyone rides it and its volley step.
        if (const auto* b6 = dynamic_cast<const CChara_Boss006*>(c))
            m_Text += " mode " + std::to_string(b6->m_Boss006_DmgMode ? 1 : 0) + " ride " +
                      std::to_string(b6->IsRideOn() ? 1 : 0) + " volley " +
                      std::to_string(static_cast<int>(b6->m_Boss006_DmgModeStep)) + " loc " +
                      std::to_string(b6->m_Boss006_TgtMoveLocatorId);
        // A boss that shots pass through (boss 005 invisible) says so.
        if (!c->IsDamageCheck())
            m_Text += " invisible";
        // The machine's mode, thunder step and barrage step.
        if (const auto* m = dynamic_cast<const CChara_Boss008*>(c))
            m_Text += " mode " + std::to_string(static_cast<int>(m->m_Boss008Mode)) + " thunder " +
                      std::to_string(m->m_ThunderStep) + " volley " + std::to_string(m->m_Boss008_FinalStep);
        m_Text += "\n";
        ++n;
    }
    // Counts bosses only; the turrets below are written whether or not a boss was found.
    if (n == 0)
    {
        std::snprintf(line, sizeof line, "%lld no bosses\n", frame + 1);
        m_Text += line;
    }
    // The carrier's turrets, each a character of its own: its life, action and facing.
    for (CChara* c : CChara::ms_ObjectList)
    {
        const auto* t = dynamic_cast<const CCarrierTurret*>(c);
        if (!t)
            continue;
        // The remainder is taken after rounding, so 359.6 becomes 360 and prints as 0. A negative
        // angle keeps its sign: -90 prints as -90.
        std::snprintf(line, sizeof line, "%lld %d %s turret life %d/%d act %d step %d aim %d\n", frame + 1, c->m_Id,
                      c->GetCode().c_str(), c->m_Life, c->GetTotalHp(), static_cast<int>(c->m_ActNo), c->m_ActStep,
                      static_cast<int>(std::lround(t->AimAngle())) % 360);
        m_Text += line;
    }
}

// Finds the leavers by marking: every known entry is unmarked, each character still in the list
// marks its own, and whatever is left unmarked afterwards has gone.
void StateTrace::AfterFrame(long long frame)
{
    char line[200];
    for (auto& [uid, seen] : m_Seen)
        seen.m_bHere = false;
    for (CChara* c : CChara::ms_ObjectList)
    {
        const int act = static_cast<int>(c->m_ActNo);
        // An entry already there is left as it is. The added flag is needed because a new entry
        // starts with action 0, so a character that first appears in action 0 would otherwise
        // write no line.
        auto [it, added] = m_Seen.try_emplace(c->m_UniqueId);
        sSeen& seen = it->second;
        seen.m_bHere = true;
        if (!added && seen.m_Act == act)
            continue;
        seen.m_Act = act;
        // The id and code are copied because the character can no longer be asked once it has left
        // the list, and its "gone" line needs both.
        seen.m_Id = c->m_Id;
        seen.m_Code = c->GetCode();
        std::snprintf(line, sizeof line, "%lld %d %s act %d\n", frame + 1, c->m_Id, seen.m_Code.c_str(), act);
        m_Text += line;
    }
    for (auto it = m_Seen.begin(); it != m_Seen.end();)
    {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps by itself only past entries it keeps.
        if (it->second.m_bHere)
        {
            ++it;
            continue;
        }
        std::snprintf(line, sizeof line, "%lld %d %s gone\n", frame + 1, it->second.m_Id, it->second.m_Code.c_str());
        m_Text += line;
        it = m_Seen.erase(it);
    }
    const CCamera* cam = CCamera::GetCamera();
    // No camera reads as -1, which is also the starting value of m_Camera, so a run writes no
    // camera line until a camera exists.
    const int view = cam ? static_cast<int>(cam->m_PGCameraType) : -1;
    if (view != m_Camera)
    {
        std::snprintf(line, sizeof line, "%lld camera %d\n", frame + 1, view);
        m_Text += line;
        m_Camera = view;
    }
}

void AITrace::AfterFrame(long long frame)
{
    char line[200];
    for (CChara* c : CChara::ms_ObjectList)
    {
        // A character not under AI control is passed over but keeps its entry, so if it comes back
        // to the AI with the same state and type, no line is written.
        if (c->m_ControlMode != CChara::AI)
            continue;
        const std::pair<int, int> now(static_cast<int>(c->m_AI.m_Act), static_cast<int>(c->m_AI.m_ActionType));
        // A new entry is created already equal to the current pair, so it is the added flag that
        // lets its first line through.
        auto [it, added] = m_Seen.try_emplace(c->m_UniqueId, now);
        if (!added && it->second == now)
            continue;
        it->second = now;
        std::snprintf(line, sizeof line, "%lld %d %s ai %d type %d\n", frame + 1, c->m_Id, c->GetCode().c_str(),
                      now.first, now.second);
        m_Text += line;
    }
}

void FramingTrace::AfterFrame(long long frame)
{
    // The scripted view is looked for on every frame, ahead of the interval test; otherwise one
    // that began and ended between two samples would go unnoticed.
    CCamera* cam = CCamera::GetCamera();
    // A scripted view (the critical zoom, a throw's or finisher's camera) frames its shot on purpose,
    // and the camera takes a moment to come back from it.
    if (cam && cam->m_PGCameraType != CCamera::NONE)
        m_LastScriptedView = frame;
    // With a scripted view last seen at frame 100, frame 139 is still held back (39 < 40) and the
    // next sample is frame 149. The starting value of -1000 keeps the first samples of a run from
    // being held back.
    if ((frame + 1) % INTERVAL != 0 || frame - m_LastScriptedView < SCRIPTED_VIEW_RETURN)
        return;
    const CChara* c = CChara::GetControlChara();
    engine::CameraComponent* view = cam ? cam->m_Camera.Get() : nullptr;
    if (!c || !view)
        return;
    const engine::Camera& v = view->GetCamera();
    const glm::vec3 head = v.WorldToViewportPoint(c->GetNodePos("head"));
    const glm::vec3 feet = v.WorldToViewportPoint(c->GetFootPos());
    char line[160];
    std::snprintf(line, sizeof line, "%lld head %.3f %.3f feet %.3f %.3f act %d y %.3f roll %.0f\n", frame + 1,
                  static_cast<double>(head.x), static_cast<double>(head.y), static_cast<double>(feet.x),
                  static_cast<double>(feet.y), static_cast<int>(c->m_ActNo), static_cast<double>(c->GetPos().y),
                  static_cast<double>(c->m_RollZ));
    m_Text += line;
    // The squad fights beside the player: it belongs in the picture too, while it stands.
    for (const CChara* s : CChara::ms_ObjectList)
    {
        if (!s->m_bActive || !s->IsSquad())
            continue;
        const glm::vec3 sh = v.WorldToViewportPoint(s->GetNodePos("head"));
        const glm::vec3 sf = v.WorldToViewportPoint(s->GetFootPos());
        std::snprintf(line, sizeof line, "%lld squad %d head %.3f %.3f feet %.3f %.3f act %d %s y %.3f\n", frame + 1, s->m_Id,
                      static_cast<double>(sh.x), static_cast<double>(sh.y), static_cast<double>(sf.x),
                      static_cast<double>(sf.y), static_cast<int>(s->m_ActNo),
                      s->tstPRGFLG(CChara::PRG_FLAG::FLOAT) ? "air" : "ground", static_cast<double>(s->GetPos().y));
        m_Text += line;
    }
}

namespace
{
// The hit callback captures nothing and reaches its recorder through this pointer. Pointer and
// callback are both shared, so only one HitTrace can listen at a time.
HitTrace* g_HitTrace = nullptr;
}

HitTrace::HitTrace()
{
    g_HitTrace = this;
    CChara::ms_OnHit = [](const CChara& victim, const CChara::sAttackResultDesc& desc) {
        if (!g_HitTrace)
            return;
        char line[200];
        const CChara* u = desc.m_UserChara;
        // A hit without an attacking character prints "-" for its code. The life is m_Life plus
        // m_AddLife, so it can differ from the other traces, which print m_Life alone.
        std::snprintf(line, sizeof line, "%lld %s atk %u -> %s %u life %d%s\n", g_HitTrace->m_Frame,
                      u ? u->GetCode().c_str() : "-", desc.m_AttackId, victim.GetCode().c_str(), victim.m_UniqueId,
                      victim.m_Life + victim.m_AddLife, desc.m_AtkType == CChara::eATKTYPE::SHOT ? " shot" : "");
        g_HitTrace->m_Text += line;
    };
}

HitTrace::~HitTrace()
{
    // The callback outlives the object unless it is removed here, and would then write into a
    // destroyed buffer.
    CChara::ms_OnHit = nullptr;
    g_HitTrace = nullptr;
}

// Picks fill the slots in the order right 0, left 0, right 1, left 1, so two picks leave slot 1 as
// it was, and an empty list changes nothing. The picks are checked and written one by one: when it
// returns false, those before the bad one are already in the record.
bool ApplyWeaponPicks(const std::vector<sWeaponPick>& picks, std::string& error)
{
    if (picks.empty())
        return true;
    const CEquipParam& equip = CGameManager::EquipParam();
    CCharaData& rec = CGameManager::CharaData();
    CEquipData* slots[] = {&rec.m_WeaponR[0], &rec.m_WeaponL[0], &rec.m_WeaponR[1], &rec.m_WeaponL[1]};
    for (size_t i = 0; i < picks.size() && i < std::size(slots); ++i)
    {
        const CEquipParamData& row = equip.GetRef(picks[i].m_Id);
        // A row id of -1 means the table has no such equipment. Id 0, the empty hand, must have a
        // row too but skips the weapon test.
        if (row.m_Id == -1 || (picks[i].m_Id != 0 && CEquipParamData::Type2EquipCategory(row.m_Type) !=
                                                         CEquipParamData::eEQUIPCATEGORY::WEAPON))
        {
            error = "--weapons: " + std::to_string(picks[i].m_Id) +
                    (row.m_Id == -1 ? " is in no row of the equipment table" : " is no weapon");
            return false;
        }
        row.SetupEquipData(*slots[i]);
        slots[i]->SetElement(picks[i].m_Element);
    }
    rec.UpdateEquipWeaponType();
    return true;
}
