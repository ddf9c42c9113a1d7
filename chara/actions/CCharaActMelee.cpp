// The melee states: each plain body runs the variant of the weapon set the character carries, or
// refuses the state where the set has no such move; the attack voice and the exceed slash; and the
// sword bodies of the gun-and-sword set, which the dual-sword set shares. Every strike is put
// together the same way: posture and attack word, body clip, the window handed to the right-hand
// weapon, its attack figures, the weapon clip; at the fire tick the sword fires from its tip and
// the lunge starts; a ground strike ends with its clip, an air strike turns into a fall.
#include "chara/actions/CCharaStrike.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using EFT = CEffectManager::eEFTID;
using Body = bool (CChara::*)();

using namespace strike;

// ---------------------------------------------------------------- routing

// The variant one weapon set runs for a state; no body refuses the state. With bKeep the plain
// body stays in the state whatever the variant returned (air strikes last until landing).
struct sRoute
{
    // A null body is how an empty cell is stored; Route answers false for it without calling
    // anything.
    Body body = nullptr;
    bool bKeep = false;
};
// By weapon set, GUNANDSWORD 1 to SHURIKEN 6.
using Routes = std::array<sRoute, 6>;

// Looks up the cell for the carried weapon set and runs its body on the character. False means the
// state is refused or over, so callers can't tell those two apart from the result alone.
bool Route(CChara& c, const Routes& routes)
{
    const int set = static_cast<int>(c.Param().m_EquipWeaponType);
    // The set number is one-based and becomes the array index below, so anything outside 1 to 6
    // has to be turned away here. DUALSWORD, number 2, reads cell 1.
    if (set < 1 || set > 6)
        return false;
    const sRoute& r = routes[static_cast<size_t>(set - 1)];
    if (!r.body)
        return false;
    // The body runs first and its result is only overridden afterwards, so a kept state still gets
    // its full tick of work. Merging the two lines with bKeep in front would short-circuit the
    // call away.
    const bool ret = (c.*r.body)();
    return r.bKeep || ret;
}

// ---------------------------------------------------------------- the strike frame

// The figures of one strike.
struct sStrike
{
    const char* clip;
    const char* weaponClip; // null: none
    int atkFlag;
    // Both ends are in ticks of the action time: 10 and 13 in the first ground strike mean the
    // blade is live from tick 10 to tick 13.
    float atkStart, atkEnd; // the window handed to the sword
    float pow, tec, angle;
    bool hip;   // the extra sphere of radius 0.75 on "hip" at (1, 0, 0)
    bool head;  // the head's attack look
    bool voice; // the attack voice of the power class
    // An effect id; a negative value means no slash. The moves that pass -1 either have none or
    // request it themselves with their own rotation or timing.
    int exceed; // the exceed slash
    glm::vec3 exceedOfs;
};

// The common first tick of a strike. It leaves the vertical speed, the event bits and m_ActStep
// alone, so each caller must set those it relies on, and it must do so after this call where a
// value here would overwrite its own.
void StrikeSetup(CChara& c, int actFlag, const sStrike& s)
{
    c.setACTFLG(actFlag);
    // The attack word has to be in place before the voice below, because PlayAttackVoice with 0
    // takes its power class from the character's current attack flags.
    c.setATKFLG(s.atkFlag);
    c.PlayAnim(s.clip, 1.0f, 0.0f);
    // The window comes before the exceed slash, whose delay is worked out from the attack time at
    // the moment EFT_EXCEED is called.
    c.SetWeaponFlag(HAND::RIGHT, s.atkStart, s.atkEnd);
    c.SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
    if (s.hip)
        c.SetAttackCollision(CChara::NODE_HIP, 0.75f, glm::vec3(1.0f, 0.0f, 0.0f));
    c.SetAtkPowRate(s.pow, s.tec, CChara::eATKTYPE::NORMAL);
    c.SetAttackAngle(0.0f, s.angle);
    c.m_FloatDirXSpd = 1.0f;
    // Stops whatever horizontal run the character brought in. A move that wants speed from its
    // first tick must call SetXSpd after this set-up, as the dash attack and the air strikes do.
    c.SetXSpd(0.0f, 0.0f);
    if (s.head)
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    if (s.voice)
        c.PlayAttackVoice(0, false);
    if (s.exceed >= 0)
        c.EFT_EXCEED(s.exceed, s.exceedOfs, ZERO);
    if (s.weaponClip)
        c.PlayMotGfxAnim(c.RightWeaponMotGfxType(), s.weaponClip, 1.0f, 0.0f, false);
}



// A ground strike: the lunge (with its smoke) at lungeTick, at the fire tick unless told apart,
// none for lungeTick < 0; the end with the clip.
struct sGround
{
    // The set-up figures are used once, in step 0; the ticks and speeds below are read on each
    // later tick of the state.
    sStrike s;
    float fireTick;
    // Kept apart from fireTick so a step can lead the cut: ATTACK2_GS lunges at 4 and fires at 10,
    // while its window opens at 12.
    float lungeTick;
    float lungeSpd, lungeAcc;
};

// Split from GroundStrike so that moves with extra events, such as ActAttack7 and the dash attack,
// can share the set-up and add their own work around it.
void GroundStrikeSetup(CChara& c, int actFlag, const sGround& g)
{
    StrikeSetup(c, actFlag, g.s);
    // The word holds one bit for each event already done. Bits left over from an earlier state
    // would make this strike skip its fire or its lunge.
    c.m_ScripteTmp[0] = 0;
    c.m_ActStep = 1;
}

// The fire tick and the lunge; true once the clip has ended.
bool GroundStrikeMain(CChara& c, const sGround& g)
{
    // The sign test comes first, so a strike with a negative lungeTick never reaches Once and its
    // lunge bit stays clear.
    if (g.lungeTick >= 0.0f && Once(c, EV_LUNGE, g.lungeTick))
        Lunge(c, g.lungeSpd, g.lungeAcc);
    if (Once(c, EV_FIRE, g.fireTick))
        FireSword(c);
    return c.IsAnimEnd(0);
}

// The whole state of a plain ground strike. The first call only sets up and returns true; later
// calls run the events until the clip ends.
bool GroundStrike(CChara& c, const sGround& g)
{
    if (c.m_ActStep == 0)
    {
        GroundStrikeSetup(c, ACT::STAND_ATTACK, g);
        return true;
    }
    if (!GroundStrikeMain(c, g))
        return true;
    // The next state is requested before false is returned; the two belong together, since false
    // by itself doesn't say where to go.
    c.NextAction(A::KAMAE);
    return false;
}

// Ground strikes of the sword chain.
const sGround ATTACK1_GS{{"attack1", "attack1", ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 10, 13, 1, 0.75f,
                          70, true, true, true, EFT::EXCEED_BLADE, ZERO},
                         8,
                         8,
                         0.15f,
                         -0.0175f};
// The step comes early here: the lunge is at tick 4, six ticks ahead of the sword's fire and eight
// ahead of the window.
const sGround ATTACK2_GS{{"attack2", "attack2", ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 12, 16, 1, 0.75f,
                          70, true, true, true, EFT::EXCEED_BLADE2, ZERO},
                         10,
                         4,
                         0.18f,
                         -0.0175f};
// The one medium strike in the chain of the first five. It keeps the hip sphere but leaves the
// head look off.
const sGround ATTACK3_GS{{"attack3", "attack3", ATK::POW_M | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 9, 14, 1, 0.75f,
                          70, true, false, true, EFT::EXCEED_BLADE, ZERO},
                         9,
                         9,
                         0.18f,
                         -0.0175f};
const sGround ATTACK4_GS{{"attack4", "attack4", ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 12, 14, 1, 0.5f,
                          70, false, false, true, EFT::EXCEED_THRUST, ZERO},
                         6,
                         6,
                         0.21f,
                         -0.0175f};
// The body has its own clip, but the weapon replays the one from the fourth strike, so the window
// 12 to 14 and the fire tick 6 match that strike as well.
const sGround ATTACK5_GS{{"attack5", "attack4", ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 12, 14, 1, 0.75f,
                          70, false, false, true, EFT::EXCEED_THRUST, ZERO},
                         6,
                         6,
                         0.1f,
                         -0.0175f};
const sGround ATTACK6{{"attack6", "attack4", ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 12, 14, 1, 1, 70,
                       false, false, false, EFT::EXCEED_THRUST, ZERO},
                      6,
                      6,
                      0.1f,
                      -0.0175f};
// Without CANCEL or JCANCEL in its word at first; ActAttack7 swaps the word later in the clip to
// bring them in.
const sGround ATTACK7{{"attack7", "attack7", ATK::POW_S | ATK::BUTT | ATK::SPCANCEL | ATK::OFFSET, 16, 20, 1, 1, 15,
                       false, false, true, EFT::EXCEED_THRUST, glm::vec3(2.0f, 0.0f, 0.0f)},
                      16,
                      16,
                      0.62f,
                      -0.0636f};
// The dash attack keeps the dash's run from its set-up and has no lunge of its own.
const sGround DASHATTACK_GS{{"dashattack", "attack2", ATK::POW_S | ATK::BUTT | ATK::OFFSET | ATK::CANCEL, 6, 10, 1,
                             0.75f, 15, false, true, true, EFT::EXCEED_BLADE, ZERO},
                            6,
                            -1,
                            0,
                            0};

// An air strike of the chain: a slow glide while it swings, the fire at tick 9, then the fall.
struct sAir
{
    sStrike s;
    bool weaponSpheres; // the two spheres on the weapon bone
    bool ownWindow;     // sets its window again itself, which drops a second window of the sword
};

// The attack word of five of the six air strikes. The second spells its own out because it is
// POW_M instead of POW_W.
constexpr int AIR_FLAG = ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::NBACK;
// Indexed from zero by AirStrike, so ActFAttack1_GUNSWORD uses entry 0 and ActFAttack6_GUNSWORD
// entry 5. From the third on they share the weapon clip "fattack3" and differ in the body clip.
const sAir FATTACK_GS[6] = {
    {{"fattack1", "fattack1", AIR_FLAG, 8, 11, 1, 0.75f, 40, true, true, true, EFT::EXCEED_BLADE2, ZERO}, false, false},
    {{"fattack2", "fattack2", ATK::POW_M | ATK::OFFSET | ATK::CANCEL | ATK::NBACK, 6, 9, 1, 0.75f, 40, true, true, true,
      EFT::EXCEED_BLADE, ZERO},
     false,
     false},
    {{"fattack3", "fattack3", AIR_FLAG, 8, 11, 1, 0.75f, 40, false, false, true, EFT::EXCEED_THRUST, ZERO}, true, true},
    {{"fattack4", "fattack3", AIR_FLAG, 8, 11, 1, 0.75f, 40, false, false, true, EFT::EXCEED_THRUST, ZERO},
     true,
     false},
    {{"fattack5", "fattack3", AIR_FLAG, 8, 11, 1, 0.75f, 40, false, false, true, EFT::EXCEED_THRUST, ZERO},
     true,
     false},
    {{"fattack6", "fattack3", AIR_FLAG, 8, 11, 1, 0.75f, 40, false, false, true, EFT::EXCEED_THRUST, ZERO},
     true,
     false},
};

// Runs one air strike, with no from 0 to 5 as the row of the table. It returns true on every path
// and never picks a next state itself, so the state has to be ended from outside this body.
bool AirStrike(CChara& c, int no)
{
    const sAir& a = FATTACK_GS[no];
    switch (c.m_ActStep)
    {
    case 0:
        StrikeSetup(c, ACT::FLOAT_ATTACK, a.s);
        c.orPRGFLG(PRG::FATKLEVERMOVE);
        // These speeds must follow StrikeSetup, which zeroes the horizontal one. The vertical one
        // has no acceleration, so the character sinks at a steady 0.01 instead of gathering speed
        // while the clip plays.
        c.SetXSpd(0.015f, 0.0f);
        c.SetYSpd(-0.01f, 0.0f);
        if (a.weaponSpheres)
        {
            c.SetAttackCollision(CChara::NODE_RWEAPON, 1.0f, glm::vec3(1.0f, 0.0f, 0.0f));
            c.SetAttackCollision(CChara::NODE_RWEAPON, 1.25f, glm::vec3(0.75f, 0.0f, 0.0f));
        }
        // The same two figures that went to the sword, given again straight to the character; for
        // the third strike that is 8 to 11.
        if (a.ownWindow)
            c.SetAttackTime(a.s.atkStart, a.s.atkEnd);
        // Only the opening strike resets the landing state. The later ones leave m_ActTakeOnRev as
        // they find it.
        if (no == 0)
            c.m_ActTakeOnRev = A::NONE;
        c.m_ScripteTmp[0] = 0;
        c.m_ActStep = 1;
        return true;
    case 1:
        if (Once(c, EV_FIRE, 9.0f))
            FireSword(c);
        if (c.IsAnimEnd(0))
        {
            // Called once, as the step moves on in the same tick. From step 2 the body does
            // nothing but hold the state.
            FallAfterStrike(c);
            c.m_ActStep = 2;
        }
        return true;
    default: return true;
    }
}

// In exceed mode the plunge's blade shows at the hip as it falls.
void PlungeExceed(CChara& c)
{
    if (!c.tstPRGFLG(PRG::EXCEED))
        return;
    // The effect is created at once at a world position one unit below the hip, turned with the
    // character, unlike EFT_EXCEED, which queues a request with a delay.
    const glm::vec3 pos = c.GetNodePos(CChara::NODE_HIP) + glm::vec3(0.0f, -1.0f, 0.0f);
    CEffectManager::Create(EFT::EXCEED_BLADE, pos, c.GetTransform()->GetRotation());
}
} // namespace

// ---------------------------------------------------------------- services

void CChara::PlayAttackVoice(int atk_flag, bool bFroce)
{
    // A roll of 1 to 15 speaks and anything higher is silent. The wider range of an unforced call
    // leaves more room above 15, so it stays silent more often than a forced one.
    const int r = engine::Random::Global().Range(1, bFroce ? 16 : 21);
    // A non-zero argument overrides the attack word for the choice of voice only.
    // ActAttackSkill1_GUNSWORD uses this to shout as POW_S while it strikes as POW_W.
    const int f = atk_flag != 0 ? atk_flag : m_AtkFlag;
    eVOICEID base = eVOICEID::ATK_W1;
    // The tests run from weak to strong and the first match wins, so a word with two power bits
    // takes the weaker voice. A word with none falls back to the weak group as well.
    if (f & ATK::POW_W)
        base = eVOICEID::ATK_W1;
    else if (f & ATK::POW_M)
        base = eVOICEID::ATK_M1;
    else if (f & ATK::POW_S)
        base = eVOICEID::ATK_S1;
    if (r > 15)
        return;
    // Five rolls share each of three voices: 1 to 5 give the base, 6 to 10 the next id and 11 to
    // 15 the one after. A roll of 7 gives (7 - 1) / 5 = 1. The three ids of a power class must
    // therefore stay consecutive in eVOICEID.
    PlayVoice(static_cast<eVOICEID>(static_cast<int>(base) + (r - 1) / 5));
}

// Asks for the slash three ticks before the attack window opens. The window must already be set,
// as the delay is computed here and doesn't follow later changes.
void CChara::EFT_EXCEED(int eftId, const glm::vec3& ofs, const glm::vec3& rot)
{
    if (!tstPRGFLG(PRG::EXCEED))
        return;
    // With an attack time of 10 and an action time of 0 the delay is 7. For a window opening at 2
    // the difference is negative, and the clamp makes the slash appear without delay.
    ReqDelayEffect(eftId, std::max(0.0f, m_AttackTime - 3.0f - m_ActionTime), ofs, rot, glm::vec3(1.0f));
}

// ---------------------------------------------------------------- the plain bodies

namespace
{
// A routing cell: R returns the variant's result, T stays in the state whatever it returned, and
// an empty cell refuses.
constexpr sRoute R(Body b)
{
    return {b, false};
}
constexpr sRoute T(Body b)
{
    return {b, true};
}
constexpr sRoute NO{};
using C = CChara;
} // namespace

// By weapon set: GUNANDSWORD, DUALSWORD, LONGSWORD, DUALWIELD, ARROW, SHURIKEN.
bool CChara::ActAttack1()
{
    // Cells go by position, so their order must match the weapon set numbers. The table is built
    // once and shared by all characters, which works because it holds only body pointers and
    // flags.
    static const Routes r{R(&C::ActAttack1_GUNSWORD),   R(&C::ActAttack1_GUNSWORD), R(&C::ActAttack1_LONGSWORD),
                          R(&C::ActAttack1_DUALWIELD), T(&C::ActAttack1_ARROW),    R(&C::ActAttack1_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActAttack2()
{
    // From the second strike on the dual-wield set has no cell in the ground chain, so its chain
    // stops after the first attack.
    static const Routes r{R(&C::ActAttack2_GUNSWORD), R(&C::ActAttack2_GUNSWORD), R(&C::ActAttack2_LONGSWORD),
                          NO,                         T(&C::ActAttack2_ARROW),    R(&C::ActAttack2_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActAttack3()
{
    static const Routes r{R(&C::ActAttack3_GUNSWORD), R(&C::ActAttack3_GUNSWORD), R(&C::ActAttack3_LONGSWORD),
                          NO,                         T(&C::ActAttack3_ARROW),    R(&C::ActAttack3_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActAttack4()
{
    // Here the dual-sword set leaves the shared sword bodies for its own leaping cut, which ends
    // in the air and so is kept like an air strike.
    static const Routes r{R(&C::ActAttack4_GUNSWORD), T(&C::ActAttack4_DUALSWORD), NO, NO, T(&C::ActAttack4_ARROW),
                          R(&C::ActAttack4_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActAttack5()
{
    static const Routes r{R(&C::ActAttack5_GUNSWORD), NO, NO, NO, T(&C::ActAttack5_ARROW), NO};
    return Route(*this, r);
}

bool CChara::ActUpAttack1()
{
    // The dual-wield set has no separate upward move: up, and down in the next table, run the same
    // body as its plain attack.
    static const Routes r{R(&C::ActUpAttack1_GUNSWORD),  R(&C::ActUpAttack1_GUNSWORD), R(&C::ActUpAttack1_LONGSWORD),
                          R(&C::ActAttack1_DUALWIELD),   T(&C::ActUpAttack1_ARROW),    T(&C::ActUpAttack1_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActDownAttack1()
{
    static const Routes r{R(&C::ActDownAttack1_GUNSWORD), R(&C::ActDownAttack1_GUNSWORD),
                          R(&C::ActDownAttack1_LONGSWORD), R(&C::ActAttack1_DUALWIELD),
                          T(&C::ActDownAttack1_ARROW),    R(&C::ActDownAttack1_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActFAttack1()
{
    static const Routes r{T(&C::ActFAttack1_GUNSWORD),  T(&C::ActFAttack1_GUNSWORD), T(&C::ActFAttack1_LONGSWORD),
                          T(&C::ActFAttack1_DUALWIELD), T(&C::ActFAttack1_ARROW),    T(&C::ActFAttack1_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActFAttack2()
{
    static const Routes r{T(&C::ActFAttack2_GUNSWORD), T(&C::ActFAttack2_GUNSWORD), T(&C::ActFAttack2_LONGSWORD),
                          NO,                          T(&C::ActFAttack2_ARROW),    T(&C::ActFAttack2_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActFAttack3()
{
    // The long sword's cell passes its result through, unlike its first two air strikes, so that
    // body can end the state by returning false.
    static const Routes r{T(&C::ActFAttack3_GUNSWORD), T(&C::ActFAttack3_GUNSWORD), R(&C::ActFAttack3_LONGSWORD),
                          NO,                          T(&C::ActFAttack3_ARROW),    T(&C::ActFAttack3_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActFAttack4()
{
    static const Routes r{T(&C::ActFAttack4_GUNSWORD), T(&C::ActFAttack4_GUNSWORD), NO, NO, T(&C::ActFAttack4_ARROW),
                          NO};
    return Route(*this, r);
}

bool CChara::ActFAttack5()
{
    static const Routes r{T(&C::ActFAttack5_GUNSWORD), T(&C::ActFAttack5_GUNSWORD), NO, NO, NO, NO};
    return Route(*this, r);
}

bool CChara::ActFAttack6()
{
    static const Routes r{T(&C::ActFAttack6_GUNSWORD), T(&C::ActFAttack6_GUNSWORD), NO, NO, NO, NO};
    return Route(*this, r);
}

bool CChara::ActFUpAttack1()
{
    // As on the ground, the dual-wield set answers up and down in the air with its first air
    // attack.
    static const Routes r{T(&C::ActFUpAttack1_GUNSWORD), T(&C::ActFUpAttack1_GUNSWORD),
                          R(&C::ActFUpAttack1_LONGSWORD), T(&C::ActFAttack1_DUALWIELD),
                          T(&C::ActFUpAttack1_ARROW),    T(&C::ActFUpAttack1_SHURIKEN)};
    return Route(*this, r);
}

bool CChara::ActFDownAttack1()
{
    // The sword sets use R here because the plunge finishes on the ground: its body asks for KAMAE
    // and returns false after the landing clip. A kept cell would turn that false into true.
    static const Routes r{R(&C::ActFDownAttack1_GUNSWORD), R(&C::ActFDownAttack1_GUNSWORD),
                          R(&C::ActFDownAttack1_LONGSWORD), T(&C::ActFAttack1_DUALWIELD),
                          R(&C::ActFDownAttack1_ARROW),    T(&C::ActFDownAttack1_SHURIKEN)};
    return Route(*this, r);
}

// Only the dual-wield set charges a melee attack: its gun fires charged.
bool CChara::ActChargeAttack()
{
    static const Routes r{NO, NO, NO, R(&C::ActAttack1_DUALWIELD), NO, NO};
    return Route(*this, r);
}

bool CChara::ActChargeFAttack()
{
    static const Routes r{NO, NO, NO, T(&C::ActFAttack1_DUALWIELD), NO, NO};
    return Route(*this, r);
}

bool CChara::ActAttackSkill1()
{
    static const Routes r{R(&C::ActAttackSkill1_GUNSWORD), R(&C::ActAttackSkill1_GUNSWORD),
                          R(&C::ActAttackSkill1_LONGSWORD), NO, NO, NO};
    return Route(*this, r);
}

bool CChara::ActAttackSkill2()
{
    static const Routes r{R(&C::ActAttackSkill2_GUNSWORD), R(&C::ActAttackSkill2_GUNSWORD),
                          R(&C::ActAttackSkill2_LONGSWORD), NO, NO, NO};
    return Route(*this, r);
}

bool CChara::ActDashAttack()
{
    static const Routes r{R(&C::ActDashAttack_GUNSWORD), R(&C::ActDashAttack_GUNSWORD), R(&C::ActDashAttack_LONGSWORD),
                          NO,                            NO,                          R(&C::ActDashAttack_SHURIKEN)};
    return Route(*this, r);
}

// ---------------------------------------------------------------- gun and sword: the ground chain

bool CChara::ActAttack1_GUNSWORD()
{
    return GroundStrike(*this, ATTACK1_GS);
}

bool CChara::ActAttack2_GUNSWORD()
{
    return GroundStrike(*this, ATTACK2_GS);
}

bool CChara::ActAttack3_GUNSWORD()
{
    return GroundStrike(*this, ATTACK3_GS);
}

bool CChara::ActAttack4_GUNSWORD()
{
    return GroundStrike(*this, ATTACK4_GS);
}

bool CChara::ActAttack5_GUNSWORD()
{
    return GroundStrike(*this, ATTACK5_GS);
}

// Called without a routing table, so the weapon set isn't checked and every set that enters this
// state gets the sword strike.
bool CChara::ActAttack6()
{
    return GroundStrike(*this, ATTACK6);
}

bool CChara::ActAttack7()
{
    // The set-up and tick halves are called separately, instead of through GroundStrike, to fit
    // two timed events in between.
    if (m_ActStep == 0)
    {
        GroundStrikeSetup(*this, ACT::STAND_ATTACK, ATTACK7);
        return true;
    }
    // The thrust runs through the bodies it meets until it slows down.
    if (Once(*this, EV_A, 16.0f))
    {
        // The shake is for pad-controlled characters only; the body flag below is set for
        // everyone.
        if (m_ControlMode == PAD)
            SHAKE_S();
        orNOTFLG(NOT::BODY);
    }
    if (Once(*this, EV_B, 28.0f))
    {
        // By tick 28 the window of 16 to 20 is over, so the new word serves the recovery: it drops
        // POW_S and BUTT and adds CANCEL and JCANCEL, and body contact comes back with it.
        setATKFLG(ATK::POW_W | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
        clrNOTFLG(NOT::BODY);
    }
    if (!GroundStrikeMain(*this, ATTACK7))
        return true;
    NextAction(eACT::KAMAE);
    return false;
}

bool CChara::ActDashAttack_GUNSWORD()
{
    if (m_ActStep == 0)
    {
        GroundStrikeSetup(*this, ACT::STAND_ATTACK | ACT::DASH, DASHATTACK_GS);
        // Has to come after the set-up, which has just zeroed the horizontal speed. The small
        // negative acceleration bleeds the run off slowly through the strike.
        SetXSpd(0.1425f, -0.005f);
        return true;
    }
    if (!GroundStrikeMain(*this, DASHATTACK_GS))
        return true;
    // Sets the posture again without the DASH bit before the next state is requested, so the dash
    // doesn't carry over into KAMAE.
    setACTFLG(ACT::STAND_ATTACK);
    NextAction(eACT::KAMAE);
    return false;
}

// ---------------------------------------------------------------- gun and sword: the air chain

bool CChara::ActFAttack1_GUNSWORD()
{
    return AirStrike(*this, 0);
}

bool CChara::ActFAttack2_GUNSWORD()
{
    return AirStrike(*this, 1);
}

bool CChara::ActFAttack3_GUNSWORD()
{
    return AirStrike(*this, 2);
}

bool CChara::ActFAttack4_GUNSWORD()
{
    return AirStrike(*this, 3);
}

bool CChara::ActFAttack5_GUNSWORD()
{
    return AirStrike(*this, 4);
}

bool CChara::ActFAttack6_GUNSWORD()
{
    return AirStrike(*this, 5);
}

// ---------------------------------------------------------------- gun and sword: up and down

// A rising cut that carries the character up.
bool CChara::ActUpAttack1_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        // The slash id is -1 because StrikeSetup would request it unrotated; the call below asks
        // for it with a 30 turn. The voice is off too and is played at the lift-off instead.
        StrikeSetup(*this, ACT::STAND_ATTACK,
                    {"upattack1", nullptr, ATK::POW_M | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 10, 20, 1,
                     0.5f, 80, false, false, false, -1, ZERO});
        EFT_EXCEED(EFT::EXCEED_THRUST, glm::vec3(1.0f, 2.25f, 0.0f), glm::vec3(0.0f, 0.0f, 30.0f));
        m_ActTakeOnRev = eACT::NONE;
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
        if (Once(*this, EV_FIRE, 10.0f))
        {
            FireSword(*this);
            Lunge(*this, 0.15f, -0.0175f);
        }
        if (!IsAnimEnd(0))
            return true;
        // The ground clip is over: posture, lift-off and speeds all change in this one tick, and
        // the step falls through so the timing of the rise is tested at once.
        PlayAnim("upattack1_1", 1.0f, 0.0f);
        setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(*this);
        SetYSpd(0.65f, -0.108f);
        SetXSpd(0.65f, -0.108f);
        m_FloatDirXSpd = 1.0f;
        PlayAttackVoice(0, false);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(18.0f))
            return true;
        // Tick 18 ends the fast part of the rise and leaves a slow drift, which the next step
        // hands over to gravity.
        SetYSpd(0.108f, -0.005f);
        SetXSpd(0.108f, -0.005f);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        // The bit makes this a single hand-over. Without it the speed would be put back to 0.1 on
        // each tick it dropped below that, and the character would never come down. Starting at
        // 0.108 and losing 0.005 a tick, it is reached after two steps, at 0.098.
        if (m_YSpd < 0.1f && !(m_ScripteTmp[0] & EV_A))
        {
            m_ScripteTmp[0] |= EV_A;
            SetYSpd(0.1f, GRAVITY);
        }
        // Ends the attack posture at tick 26, while the rising clip may still be playing.
        if (Once(*this, EV_B, 26.0f))
            setACTFLG(ACT::FLOAT);
        if (IsAnimEnd(0))
        {
            m_YAcc = GRAVITY;
            PlayAnim("fall", 1.0f, 0.0f);
            m_ActStep = 4;
        }
        return true;
    default: return true;
    }
}

// A hop onto the nearest enemy that lands in a slam; it lands back into itself.
bool CChara::ActDownAttack1_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        // The window 0 to 0 is a placeholder for the wind-up; the one that matters is opened at
        // the landing, when its time is known. Voice and slash are likewise left out of the
        // set-up.
        StrikeSetup(*this, ACT::STAND_ATTACK,
                    {"downattack1", "downattack1",
                     ATK::POW_S | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL | ATK::OIUCHI, 0, 0, 2, 6, 80,
                     false, false, false, -1, ZERO});
        orATKFLG2(ATK2::OIUCHICHECK);
        SetYSpd(0.0f, 0.0f);
        // Names this same state as the one to land in, so touching the ground doesn't replace it
        // and step 2 can go on to the slam.
        m_ActTakeOnRev = eACT::DOWNATTACK1;
        m_ActStep = 1;
        return true;
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("downattack1_1", 1.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(*this);
        SetYSpd(0.345f, -0.01986f);
        float dist = 0.0f;
        glm::vec3 pos(0.0f);
        int idx = -1;
        // The distance assumed when no enemy is found, giving a hop speed of 6 / 40 = 0.15.
        float d = 6.0f;
        // Tries the narrow limit of 30 first and the wider 90 only if that finds nobody, so an
        // enemy within the narrow limit wins over others.
        if (CCharaManager::GetNearCharaDmgCollFromDistRange(this, 8.0f, 30.0f, dist, pos, idx) ||
            CCharaManager::GetNearCharaDmgCollFromDistRange(this, 8.0f, 90.0f, dist, pos, idx))
            d = std::abs(pos.x - GetPos().x);
        // Only the distance along x counts, without its sign. From x 7 to an enemy at x 3 it is 4,
        // which gives a speed of 0.1, constant through the hop because the acceleration is 0.
        SetXSpd(d / 40.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 2;
        return true;
    }
    case 2:
        // Waits for the landing by the FLOAT flag and not by a tick, since the length of the hop
        // depends on the ground below.
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(ACT::STAND_ATTACK);
        FireSword(*this);
        // Opened relative to the present tick because the landing time varies: touching down at
        // tick 40 gives a window of 40 to 43.
        SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
        SetAttackCollision(NODE_HIP, 2.0f, glm::vec3(1.0f, -0.5f, 0.0f));
        PlayAttackVoice(0, false);
        PlayAnim("downattack1_2", 1.0f, 0.0f);
        PlayMotGfxAnim(RightWeaponMotGfxType(), "downattack1_1", 1.0f, 0.0f, false);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        Slam(*this);
        m_ActStep = 3;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}

// An air launcher: it hangs, shoots up with the cut and drifts down.
bool CChara::ActFUpAttack1_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        StrikeSetup(*this, ACT::FLOAT_ATTACK,
                    {"fupattack1", "fupattack1", ATK::POW_S | ATK::BUTT | ATK::OFFSET, 15, 19, 2, 1, 24, true, true,
                     true, EFT::EXCEED_BLADE2, glm::vec3(0.0f, 2.0f, 0.0f)});
        // A second hip sphere one unit lower, on top of the one StrikeSetup adds, to cover targets
        // below the character as the cut begins.
        SetAttackCollision(NODE_HIP, 0.75f, glm::vec3(1.0f, -1.0f, 0.0f));
        m_ActTakeOnRev = eACT::NONE;
        // Holds the character in place through the wind-up until the fire tick gives the upward
        // speed.
        SetYSpd(0.0f, 0.0f);
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
        if (Once(*this, EV_FIRE, 15.0f))
        {
            FireSword(*this);
            SetYSpd(0.65f, -0.108f);
        }
        // There is no lunge here; the bit is borrowed to mark that the fast rise has ended.
        if (Once(*this, EV_LUNGE, 20.0f))
            SetYSpd(0.108f, -0.0108f);
        // The lunge bit is needed in this test because the vertical speed is 0 during the wind-up,
        // which is already below 0.1; without it gravity would start on the first tick. EV_A then
        // keeps the hand-over to one time.
        if ((m_ScripteTmp[0] & EV_LUNGE) && m_YSpd < 0.1f && !(m_ScripteTmp[0] & EV_A))
        {
            m_ScripteTmp[0] |= EV_A;
            SetYSpd(0.1f, GRAVITY);
        }
        // Long after the window of 15 to 19, the word turns into that of a weak strike with
        // CANCEL, which the opening word lacks.
        if (Once(*this, EV_B, 50.0f))
            setATKFLG(ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::NBACK);
        if (IsAnimEnd(0))
        {
            PlayAnim("fall", 1.0f, 0.0f);
            m_ActStep = 2;
        }
        return true;
    default: return true;
    }
}

// A plunge that keeps hitting until it lands, then slams.
bool CChara::ActFDownAttack1_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        StrikeSetup(*this, ACT::FLOAT_ATTACK,
                    {"fdownattack1", "fdownattack1", ATK::POW_M | ATK::OFFSET | ATK::NBACK, 21, 30, 0.8f, 0.5f, -30,
                     false, true, false, -1, ZERO});
        // Landing leads back into this state, where the cleared FLOAT flag takes step 1 to the
        // slam.
        m_ActTakeOnRev = eACT::FDOWNATTACK1;
        SetYSpd(0.0f, 0.0f);
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
        // Leaves the switch for the landing code below it. This comes before the events, so a
        // character that touches down before tick 21 goes straight to the slam without firing.
        if (!tstPRGFLG(PRG::FLOAT))
            break;
        if (Once(*this, EV_FIRE, 21.0f))
        {
            FireSword(*this);
            PlungeExceed(*this);
            // A constant fall speed, as the acceleration is 0; until this tick the character hangs
            // with a vertical speed of 0.
            SetYSpd(-0.32f, 0.0f);
        }
        // Each loop of the falling clip hits anew.
        if ((m_ScripteTmp[0] & EV_FIRE) && IsAnimEnd(0))
        {
            PlayAnim("fdownattack1_1", 1.0f, 0.0f);
            FireSword(*this);
            // Both ends move by the same ten ticks, so the window keeps its length: 21 to 30
            // becomes 31 to 40, then 41 to 50 on the next loop.
            m_AttackTime += 10.0f;
            m_AttackTimeEnd += 10.0f;
            PlungeExceed(*this);
            SetYSpd(-0.21f, 0.0f);
        }
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
    // The landing.
    setACTFLG(ACT::STAND_ATTACK);
    // The slam is a different attack from the plunge: a new word, a steeper angle of -70 instead
    // of -30, and its own short window and spheres.
    setATKFLG(ATK::POW_W | ATK::TATAB | ATK::OFFSET);
    SetAttackAngle(0.0f, -70.0f);
    SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
    PlayAttackVoice(0, false);
    // Removes the spheres of the plunge before the two large ones are added; otherwise they would
    // stay active through the slam.
    ClearAttackCollision();
    SetAttackCollision(NODE_HIP, 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
    SetAttackCollision(NODE_HIP, 2.0f, glm::vec3(1.0f, -1.0f, 0.0f));
    PlayAnim("fdownattack1_2", 1.0f, 0.0f);
    PlayMotGfxAnim(RightWeaponMotGfxType(), "fdownattack1_2", 1.0f, 0.0f, false);
    SetXSpd(0.0f, 0.0f);
    SetYSpd(0.0f, 0.0f);
    Slam(*this);
    m_ActStep = 2;
    return true;
}

// ---------------------------------------------------------------- gun and sword: the attack skills

namespace
{
// The blade's seven spheres of the skills, out to 1.5 along the weapon bone.
void SkillBladeSpheres(CChara& c)
{
    // Offsets run from 0 to 6 * 0.25 = 1.5. At radius 0.5 neighbours overlap widely, so the blade
    // has no gaps along its length.
    for (int i = 0; i < 7; ++i)
        c.SetAttackCollision(CChara::NODE_RWEAPON, 0.5f, glm::vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
}

// The skills open their windows themselves, without the sword.
void SkillSetup(CChara& c, const char* clip, int atkFlag, float angle, float start, float end)
{
    c.setACTFLG(ACT::STAND_ATTACK);
    c.setATKFLG(atkFlag);
    c.PlayAnim(clip, 1.0f, 0.0f);
    c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    c.SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
    c.SetAtkPowRate(0.5f, 1.0f, CChara::eATKTYPE::NORMAL);
    c.SetAttackAngle(0.0f, angle);
    // Written straight to the character where StrikeSetup would go through SetWeaponFlag.
    c.SetAttackTime(start, end);
    c.SetXSpd(0.0f, 0.0f);
    c.SetYSpd(0.0f, 0.0f);
    c.m_FloatDirXSpd = 1.0f;
}
} // namespace

// A skill hop with a sweeping blade that lands like a plunge.
bool CChara::ActAttackSkill1_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        SkillSetup(*this, "downattack1", ATK::POW_W | ATK::OFFSET, 45.0f, 7.0f, 16.0f);
        // The class is passed in because the attack word says POW_W and would otherwise select the
        // weak voice.
        PlayAttackVoice(ATK::POW_S, false);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("fdownattack1_1", 1.0f, 0.0f);
        // The skill lands back into its own state, so step 2 sees FLOAT cleared and plays the
        // landing.
        m_ActTakeOnRev = eACT::ATTACKSKILL1;
        SetTakeOnOffset(FOOT_OFFSET, false);
        SetYSpd(0.18f, GRAVITY);
        SetXSpd(0.16f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // The blade spheres are added at the leap, not in the set-up, so they belong to the
        // airborne part.
        SkillBladeSpheres(*this);
        m_ActStep = 2;
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
        {
            if (IsAnimEnd(0))
            {
                PlayAnim("fdownattack1_1", 1.0f, 0.0f);
                // Each replay of the falling clip moves the window on by ten ticks: 7 to 16, then
                // 17 to 26, for as long as the fall lasts.
                m_AttackTime += 10.0f;
                m_AttackTimeEnd += 10.0f;
            }
            return true;
        }
        setACTFLG(ACT::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::BCANCEL);
        PlayAnim("fdownattack1_2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        Slam(*this);
        m_ActStep = 3;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}

// A skill launcher that spins upwards.
bool CChara::ActAttackSkill2_GUNSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        SkillSetup(*this, "attackskill2_0", ATK::POW_S | ATK::UKI | ATK::OFFSET, 80.0f, 10.0f, 20.0f);
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("attackskill2_1", 1.0f, 0.0f);
        SetTakeOnOffset(FOOT_OFFSET, false);
        SkillBladeSpheres(*this);
        // Three spheres of radius 2 stacked around the hip, reaching from 3 above it to 3 below,
        // so the spin hits on all sides and not just along the blade.
        for (float y : {1.0f, 0.0f, -1.0f})
            SetAttackCollision(NODE_HIP, 2.0f, glm::vec3(0.0f, y, 0.0f));
        m_ActTakeOnRev = eACT::NONE;
        // No horizontal speed is given: the set-up left it at 0, so the launcher rises straight
        // up.
        SetYSpd(0.65f, -0.108f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(18.0f))
            return true;
        // Brakes harder than the drift of ActUpAttack1_GUNSWORD: one step takes 0.108 to 0.0972,
        // already under the 0.1 that hands over to gravity.
        SetYSpd(0.108f, -0.0108f);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        // EV_A limits this to one time, as the speed stays below 0.1 for the rest of the fall and
        // would otherwise be reset on every tick.
        if (m_YSpd < 0.1f && !(m_ScripteTmp[0] & EV_A))
        {
            m_ScripteTmp[0] |= EV_A;
            SetYSpd(0.1f, GRAVITY);
        }
        if (Once(*this, EV_B, 26.0f))
            setACTFLG(ACT::FLOAT);
        if (IsAnimEnd(0))
        {
            // Sets gravity again when the clip ends, so the fall doesn't depend on the hand-over
            // above having happened already.
            m_YAcc = GRAVITY;
            PlayAnim("fall", 1.0f, 0.0f);
            m_ActStep = 4;
        }
        return true;
    default: return true;
    }
}

// ---------------------------------------------------------------- dual swords, attack skills 3 and 4

// The dual swords' leaping cut: the only window is 12..15 of the ground cut, then the leap.
bool CChara::ActAttack4_DUALSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND_ATTACK);
        setATKFLG(ATK::POW_W | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI | ATK::BCANCEL);
        PlayAnim("attack4", 1.0f, 0.0f);
        SetWeaponFlag(HAND::RIGHT, 12.0f, 15.0f);
        SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
        SetAtkPowRate(1.0f, 0.75f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 80.0f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.0f, 0.0f);
        // No own landing state is wanted, as the cut is over by the time the character leaves the
        // ground.
        m_ActTakeOnRev = eACT::NONE;
        PlayMotGfxAnim(RightWeaponMotGfxType(), "dualswordattack4", 1.0f, 0.0f, false);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("attack4_1", 1.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(*this);
        m_FloatDirXSpd = 1.0f;
        // The leap carries forward at a nearly constant speed while the vertical one is cut back
        // at tick 14, which gives a steep rise followed by a long drift.
        SetXSpd(0.115f, -0.0015f);
        SetYSpd(0.85f, -0.108f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(14.0f))
            return true;
        SetYSpd(0.108f, -0.005f);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        // Moving on to step 4 does the work that an event bit does in the other rising moves:
        // gravity is handed over once and the test isn't run again.
        if (m_YSpd < 0.1f)
        {
            SetYSpd(0.1f, GRAVITY);
            m_ActStep = 4;
        }
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::FLOAT_ATTACK);
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 5;
        return true;
    default: return true;
    }
}

namespace
{
// The seven spheres along the weapon bone of the skills 3 and 4.
void BladeSpheres(CChara& c, float radius)
{
    for (int i = 0; i < 7; ++i)
        c.SetAttackCollision(CChara::NODE_RWEAPON, radius, glm::vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
}
} // namespace

// A rushing flurry of six separate attacks, for every weapon set.
bool CChara::ActAttackSkill3()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::STAND_ATTACK);
        setATKFLG(ATK::POW_W | ATK::OFFSET | ATK::NBACK);
        PlayAnim("attackskill3", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
        SetAtkPowRate(0.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(13.0f, 16.0f);
        BladeSpheres(*this, 0.25f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.5f, -0.05f);
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        PlaySE(eSoundID::BOOST, false);
        PlayAttackVoice(ATK::POW_M, false);
        m_ScripteTmp[0] = 0;
        m_ScripteTmp[1] = 0; // the repeated windows opened so far
        m_ActStep = 1;
        return true;
    }
    // Every ten ticks from 20 to 50 a fresh window: a new attack on the same target.
    while (m_ScripteTmp[1] < 4 && IsActionTime(20.0f + 10.0f * static_cast<float>(m_ScripteTmp[1])))
    {
        const float t = 20.0f + 10.0f * static_cast<float>(m_ScripteTmp[1]);
        // Three ticks after each mark, for three ticks: 23 to 26, 33 to 36, 43 to 46 and 53 to 56.
        // The first window, 13 to 16, comes from the set-up.
        SetAttackTime(t + 3.0f, t + 6.0f);
        ++m_ScripteTmp[1];
    }
    if (Once(*this, EV_A, 70.0f))
    {
        // The last blow is made to differ from the flurry: BUTT replaces NBACK, the angle drops
        // from 45 to 15 and a second, faster rush begins two ticks before its window.
        setATKFLG(ATK::POW_W | ATK::BUTT | ATK::OFFSET);
        SetAttackAngle(0.0f, 15.0f);
        SetAttackTime(72.0f, 74.0f);
        SetXSpd(0.62f, -0.0636f);
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        PlaySE(eSoundID::BOOST, false);
        PlayAttackVoice(ATK::POW_S, false);
    }
    // The special cancel is added only after the last window has closed at tick 74; adding the bit
    // leaves the rest of the attack word as it is.
    if (Once(*this, EV_B, 75.0f))
        orATKFLG(ATK::SPCANCEL);
    if (!IsAnimEnd(0))
        return true;
    NextAction(eACT::KAMAE);
    return false;
}

// An air dive kick: a small rise backwards, the dive at tick 18, one further attack held open after
// the first window until the landing, which carries no sphere.
bool CChara::ActAttackSkill4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::FLOAT_ATTACK);
        setATKFLG(ATK::POW_W | ATK::TATAB | ATK::SPCANCEL | ATK::OFFSET);
        SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
        SetAtkPowRate(0.8f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -30.0f);
        PlayAnim("attackskill4_0", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        // Opens three ticks after the dive starts at 18, so the small backward rise doesn't hit.
        SetAttackTime(21.0f, 26.0f);
        BladeSpheres(*this, 0.5f);
        // Returns to this state on landing, where step 1 finds FLOAT cleared and starts the
        // recovery.
        m_ActTakeOnRev = eACT::ATTACKSKILL4;
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        m_FloatDirXSpd = 1.0f;
        // Backwards, with a forward acceleration that wears the retreat down until the dive
        // replaces both speeds.
        SetXSpd(-0.06f, 0.005f);
        SetYSpd(0.095f, -0.005f);
        PlayAttackVoice(ATK::POW_S, false);
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
        {
            if (Once(*this, EV_A, 18.0f))
            {
                SetXSpd(0.36f, 0.0f);
                SetYSpd(-0.32f, 0.0f);
            }
            if (tstPRGFLG(PRG::ATTACKEND))
            {
                // Moves the window along with the current tick while ATTACKEND is seen: at tick 27
                // it becomes 27 to 32. The length of the fall is unknown, so no fixed end would
                // do.
                m_AttackTime = m_ActionTime;
                m_AttackTimeEnd = m_ActionTime + 5.0f;
            }
            return true;
        }
        // The window may still be open at touchdown, so the spheres go first to keep the landing
        // from hitting.
        ClearAttackCollision();
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("attackskill4_1", 1.0f, 0.0f);
        // The recovery slides forward and brakes, where the other slams stop the character dead.
        SetXSpd(0.15f, -0.0175f);
        m_FloatDirXSpd = 1.0f;
        SetYSpd(0.0f, 0.0f);
        Slam(*this);
        m_ActStep = 2;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}
