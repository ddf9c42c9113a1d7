#pragma once

#include "mission/CEventScriptFormat.h"
#include "mission/CEventScriptWorld.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Runs one compiled event script. Its owner (the scene manager's main or job script, a demo) loads
// an asset into a freed interpreter, starts it and calls Update once a frame until it answers -1.
// Every command acts through the world seam (CEventScriptWorld); a missing target never stops it.
class CEventScripte
{
public:
    using sEventHeader = evs::sHeader;
    using DelegateUpdateCmd = int (*)(CEventScripte& self, int pc);

    enum eINDICATROTYPE : int
    {
        ENEMYCONTACT = 0,
        COMBATEVAL = 1,
        PLAYERGAUGE_OPEN = 2,
        PLAYERGAUGE_CLOSE = 3,
        MISSIONTITLE = 4,
        EMERGENCY = 5,
        NAMEPLATE = 6,
        SETDEFAULTENEMYNAME = 7,
        NOISE_0 = 8,
        NOISE_1 = 9,
        MISSIONCLEAR = 10,
        ENABLEFLAG = 11,
        RESULTECHOOFF = 12,
        AUTOSAVE = 13,
        AUTOSAVEWAIT = 14,
        TROPHY_ALLCLEAR = 15,
    };
    enum eENDCONTENTRET : int
    {
        NORMAL = 0,
        BACKZ = 1,
        FLOAT = 2,
        BOSS = 3,
        FIX = 4,
    };

    explicit CEventScripte(std::string owner = "script") : m_Owner(std::move(owner)) {}

    // Checks the whole asset first: on a fault logs one line (asset, word, cause), frees and
    // answers false. An interpreter still holding a script is freed first (it would append).
    bool LoadTextAsset(std::span<const uint8_t> asset, std::string_view assetName);
    // Free, then the content file "scripts/" + fname + ".evs".
    bool Load(const std::string& fname);
    void Free();
    void Start();
    int Update();
    void Skip();
    bool IsActive() const { return m_Pc != -1; }
    int32_t GetCmd(int pc) const;
    int UpdateCmd(int pc);

    void SetCurrentMotGfx(CEventScriptPuppet* p) { m_CurrentMotGfx = p; }
    CEventScriptPuppet* GetCurrentMotGfx() const { return m_CurrentMotGfx; }
    void AddAdvChara(CEventScriptPuppet* p) { m_AdvCharaList.push_back(p); }
    void SetCurrentAdvChara(int idx);
    CEventScriptPuppet* GetCurrentAdvChara() const { return m_CurrentAdvChara; }

    // The word as a fraction.
    static float FixFloatToFloat(int32_t word) { return evs::FixFloatToFloat(word); }

    // The game's implementation of the seam; the do-nothing world while none is set.
    static void SetWorld(CEventScriptWorld* world) { ms_World = world; }
    static CEventScriptWorld& World();
    // Where --trace-script writes one line per command call; null for none.
    static inline std::ostream* ms_Trace = nullptr;
    // What the operands are checked against at load.
    static evs::sLimits CurrentLimits();

    sEventHeader m_Header;
    std::vector<int32_t> m_CmdBuff;
    std::vector<std::string> m_StringList;
    bool m_bCmdExecuting = false;
    int m_Pc = -1;
    float m_Wait = 0.0f;
    CEventScriptPuppet* m_CurrentMotGfx = nullptr;
    CEventScriptPuppet* m_CurrentAdvChara = nullptr;
    std::vector<CEventScriptPuppet*> m_AdvCharaList;
    bool m_bSkip = false;
    int m_EndContentStep = 0;
    // The wave command's "no player" line is written once while it waits.
    bool m_bNoPlayerLogged = false;
    std::string m_Owner;
    std::string m_AssetName;

    static const std::array<DelegateUpdateCmd, evs::OP_MAX + 1>& ms_UpdateCmd();

    // Operand helpers for the handlers: word k after the opcode at pc.
    int32_t Word(int pc, int k) const { return m_CmdBuff[static_cast<size_t>(pc + k)]; }
    float Fix(int pc, int k) const { return FixFloatToFloat(Word(pc, k)); }
    bool Bool(int pc, int k) const { return Word(pc, k) == 1; }
    const std::string& Str(int pc, int k) const;
    glm::vec3 Vec3(int pc, int k) const { return {Fix(pc, k), Fix(pc, k + 1), Fix(pc, k + 2)}; }
    glm::vec4 Vec4(int pc, int k) const { return {Fix(pc, k), Fix(pc, k + 1), Fix(pc, k + 2), Fix(pc, k + 3)}; }
    // The timed wait: loads ticks when the counter is spent, else counts down; true when over.
    bool CountWait(float ticks, bool load);
    // Whether the next wave character goes on the left.
    bool IsUpdateEnemyRandomLeft();

private:
    static inline CEventScriptWorld* ms_World = nullptr;
};
