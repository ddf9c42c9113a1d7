#pragma once

#include "bosses/CBossFrame.h"
#include "chara/CChara.h"

class CMotGfx2;

// The carrier and its two cannon bases of twelve slots: the ids, the nodes and pictures the turrets
// leave on the carrier's puppet, and the slot state read back from them.
namespace carrier_slots
{
constexpr int CARRIER_ID = 100;
constexpr int SLOT_NUM = 12;
constexpr int BASE1_FIRST_ID = 200; // the turrets of base 1, slot k at 200 + k
constexpr int BASE2_FIRST_ID = 300; // base 2, slot k at 300 + k
constexpr const char* NODE_HULL = "body_2_1_"; // followed by the slot: the panel behind it
constexpr const char* ATLAS_HULL_BROKEN = "body_2_1_2";
constexpr const char* ATLAS_BASE1_BROKEN = "break_canon_base_1";
constexpr const char* ATLAS_BASE2_BROKEN = "break_canon_base_2";

enum class eSLOT : int
{
    INTACT = 0,
    BASE1_LOST = 1, // base 1's turret gone: its node shows the broken base
    BASE2_LOST = 2,
    LOST = 3, // both gone: both nodes hidden, the hull panel broken
};
// The state of slot k on the carrier's puppet m, with b1 and b2 the first slot nodes of the bases.
eSLOT SlotState(const CMotGfx2& m, int b1, int b2, int k);
} // namespace carrier_slots

// A turret on one of the carrier's cannon bases (the carrier places it on its slot node every
// frame): it never moves, turns in the screen plane toward the player with a damped speed and has
// one attack. The two bases' turrets are twins told apart by their kind; when the second turret
// of a slot falls the slot is lost, and when the two base-1 slots of the carrier's stage are both
// lost the carrier walks on.
class CCarrierTurret : public CChara
{
public:
    static constexpr const char* NODE_MOVE = "move";
    static constexpr const char* NODE_CANNON_0 = "cannon_0";
    // The turn's acceleration: 2 % of the way to the wanted speed a tick.
    static constexpr float TURN_DAMP = 0.02f;
    // Ticks without turning after an attack has fired.
    static constexpr float FIRE_HOLD = 120.0f;

    struct sKind
    {
        int m_Base;                // 1 or 2: the base of its slots
        int m_FirstId;             // the id of slot 0
        float m_HitRadius;         // the hit zone on "move"
        int m_RenderQueue;         // the body puppet's fixed draw order
        float m_AttackTurn;        // the turning speed wanted while it attacks (degrees a frame)
        float m_ReachX;            // attacks only with the target nearer in x (0: anywhere)
        const char* m_BrokenAtlas; // its own slot node once it alone has fallen
        boss_frame::WaitTable m_Wait;
    };

    // The turn in degrees a frame, signed (positive toward larger angles), and the ticks left without turning.
    float m_CannonMoveAngle = 0.0f;
    float m_CannonMoveInterval = 0.0f;

    explicit CCarrierTurret(const sKind& kind) : m_Kind(&kind) {}
    CCarrierTurret(const CCarrierTurret&) = default;

    const sKind& Kind() const { return *m_Kind; }
    // Its slot (0 to 11) by its id; -1 for an id outside its base.
    int Slot() const;
    // The carrier's stage (game value 241).
    static int Stage();
    // The missile stages of base 1's turrets.
    static bool IsMissileStage(int stage) { return stage == 6 || stage == 8 || stage == 10; }
    // The z angle of its facing, in degrees (0 to 360).
    float AimAngle() const;

    void RenderGUI() override {}
    void InitCharaCallback() override {}
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    int AICalcBetweenCharaNum(CChara*) override { return 0; }
    void SetupAtkOperator() override;
    bool ActKamae() override;
    bool ActDead() override;
    bool ActAttack1() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void UpdateAnySpd() override;
    int GetAIWaitTime(int level, int idx) override { return boss_frame::WaitTime(&m_Kind->m_Wait, level, idx); }
    bool UpdateAIAction() override;

private:
    bool IsBusy() const;
    // Base 1: the missiles of the early stages, else the charged laser; base 2: the bullet burst.
    bool FireMissiles();
    bool FireLaser();
    bool FireBullets();
    // The slot bookkeeping on the carrier when this turret has fallen.
    void MarkSlot();
    void DropRewards();

    const sKind* m_Kind;
    bool m_bMissile = false; // this attack fires missiles (base 1 on a missile stage)
};
