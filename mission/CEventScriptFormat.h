#pragma once

// The compiled event-script asset and its opcode table. Shared by the interpreter and by the
// assembler in tools/evsasm, so this header and its .cpp use the standard library only.
//
// Asset: four little-endian int32 header words (version, command count, byte size of the command
// stream, pool offset), the command stream (size / 4 signed words), then the string pool: UTF-8
// strings, each ended by a NUL except perhaps the last, which may run to the end of the asset.
// The pool starts right after the last whole command word, whatever the header's offset says.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace evs
{

// How an operand word is read and written.
enum class eKIND : char
{
    INT = 'I',     // ids, enum values, counts
    TICKS = 'T',   // a whole number of ticks
    FIXED = 'F',   // a real number times 1000
    BOOL = 'B',    // true only when the word is 1
    NONZERO = 'N', // true when the word is not 0
    GTZERO = 'G',  // true when the word is above 0
    STRING = 'S',  // an ordinal of the pool
    TEXT = 'X',    // a row of the UI string table
    COMMU = 'C',   // a row of the radio message table
    FLAG = 'L',    // a game flag number
    STATUS = 'A',  // a game status
    DEGREES = 'D', // a whole number of degrees
};

struct sOp
{
    int m_No;
    const char* m_Mnemonic; // the assembler's name
    const char* m_Handler;  // the interpreter's name (logs and traces)
    const char* m_Kinds;    // one eKIND letter per operand word
    int Words() const { return 1 + static_cast<int>(std::char_traits<char>::length(m_Kinds)); }
    eKIND Kind(int operand) const { return static_cast<eKIND>(m_Kinds[operand]); }
};

inline constexpr int OP_MAX = 83;
inline constexpr int FIX_SCALE = 1000;

// Row n is opcode n; row 0 is the empty slot.
inline constexpr sOp OP_TABLE[OP_MAX + 1] = {
    {0, "", "", ""},
    {1, "msg", "UpdateMsgCmd", "I"},
    {2, "dialog", "UpdateCommonDialogCmd", "ISS"},
    {3, "dialog2", "UpdateCommonDialog2Cmd", "IXX"},
    {4, "wait", "UpdateWaitCmd", "T"},
    {5, "setflag", "UpdateSetFlagCmd", "LB"},
    {6, "waitflag", "UpdateWaitFlagCmd", "LB"},
    {7, "fade", "UpdateSetFadeCmd", "IFFFFFFFFT"},
    {8, "fadebackup", "UpdateSetFadeBackupFlagCmd", "B"},
    {9, "control", "UpdateSetCharaControlCmd", "N"},
    {10, "createchara", "UpdateCreateCharaCmd", "IIIIIII"},
    {11, "enemywait", "UpdateCharaNumWaitCmd", "I"},
    {12, "enemywaitcode", "UpdateCharaNumWaitFromCodeCmd", "SI"},
    {13, "enemywaitall", "UpdateCharaAllNumWaitCmd", "I"},
    {14, "enemywaittimeout", "UpdateCharaNumWaitOrTimeOutCmd", "IT"},
    {15, "charaactive", "UpdateSetCharaActiveCmd", "IB"},
    {16, "charaai", "UpdateSetCharaAICmd", "IB"},
    {17, "characoll", "UpdateSetCharaColl", "IB"},
    {18, "kamae", "UpdateSetCharaDefaultKamae", "IFFFD"},
    {19, "actreq", "UpdateCharaActNoReq", "II"},
    {20, "charapos", "UpdateSetCharaPos", "IFFF"},
    {21, "chararoll", "UpdateSetCharaRoll", "IF"},
    {22, "charatarget", "UpdateSetCharaTgtPos", "IFFF"},
    {23, "charafade", "UpdateSetCharaFade", "IFFFFFFFFFFB"},
    {24, "moveto", "UpdateCharaMoveTo", "IFFFB"},
    {25, "stopmoveto", "UpdateCharaStopMoveTo", "I"},
    {26, "movewait", "UpdateCharaMoveWait", "I"},
    {27, "landwait", "UpdateCharaTakeOnWait", "I"},
    {28, "camanim", "UpdateCamAnimCmd", "S"},
    {29, "camanimwait", "UpdateCamAnimWaitCmd", ""},
    {30, "camanimstop", "UpdateCamAnimStopCmd", ""},
    {31, "camstate", "UpdateSetCamStateCmd", "I"},
    {32, "pgcam", "UpdateSetPgCamTypeCmd", "IF"},
    {33, "camflagon", "UpdateOrCamFlagCmd", "I"},
    {34, "camflagoff", "UpdateClrCamFlagCmd", "I"},
    {35, "campos", "UpdateSetCameraPosCmd", "FFF"},
    {36, "camfollow", "UpdateSetCamFollowId", "I"},
    {37, "shake", "UpdateSetCamShakeCmd", "FFFFFFFFFFFFFG"},
    {38, "camtargetmove", "UpdateSetCamTargetMoveCmd", "IFFFFG"},
    {39, "noisedefault", "UpdateNoiseDefaultAnimCmd", "F"},
    {40, "noise", "UpdateNoiseSetAnimCmd", "IFFFF"},
    {41, "vignettingdefault", "UpdateVignettingDefaultAnimCmd", "F"},
    {42, "vignetting", "UpdateVignettingSetAnimCmd", "IFFFF"},
    {43, "aberrationdefault", "UpdateChromaticAberrationDefaultAnimCmd", "F"},
    {44, "aberration", "UpdateChromaticAberrationSetAnimCmd", "IFF"},
    {45, "se", "UpdatePlaySeCmd", "II"},
    {46, "bgm", "UpdatePlayBgmCmd", "IIFBBF"},
    {47, "stopbgm", "UpdateStopBgmCmd", "IF"},
    {48, "bgmwait", "UpdateWaitStopBgmCmd", "I"},
    {49, "battlebgm", "UpdateTakeOverBattleBgm", "IF"},
    {50, "fieldbgmtype", "UpdateSetFieldBgmType", "I"},
    {51, "fieldlock", "UpdateSetEnableFieldLockCollision", "IIBB"},
    {52, "enemyanalyze", "UpdateEnemyAnalyzeCmd", "S"},
    {53, "indicator", "UpdateIndicatorCmd", "III"},
    {54, "motgfx", "UpdatePlayMotGfxCmd", "SFB"},
    {55, "motgfxwait", "UpdateWaitMotGfxCmd", ""},
    {56, "caption", "UpdateCaptionCmd", "IS"},
    {57, "caption2", "UpdateCaption2Cmd", "C"},
    {58, "voicewait", "UpdateWaitCaptionVoice", ""},
    {59, "demo", "UpdateReqDemoCmd", "I"},
    {60, "status", "UpdateSetGameStatus", "A"},
    {61, "fieldchange", "UpdateFieldChangeCmd", "S"},
    {62, "advchara", "UpdateSetCurrentAdvCharaCmd", "I"},
    {63, "advcharaplay", "UpdatePlayAdvCharaCmd", "SFB"},
    {64, "advcharawait", "UpdateWaitAdvCharaCmd", ""},
    {65, "animobject", "UpdatePlayAnimObjectCmd", "SS"},
    {66, "objectactive", "UpdateSetObjectActiveCmd", "SB"},
    {67, "iceblock", "UpdateSetIceBlockActiveCmd", "IIBB"},
    {68, "iceblockpos", "UpdateSetObjectPosFromIceBlockCmd", "SIII"},
    {69, "demomotgfx", "UpdateSetDemoEnableMotGfxCmd", "B"},
    {70, "defaultwait", "UpdateCharaDefaultWaitCmd", "I"},
    {71, "demobg", "UpdateSetDemoEnableBgCmd", "IB"},
    {72, "mapicon", "UpdateAddMinMapIconCmd", "ISI"},
    {73, "mapicondel", "UpdateDelMinMapIconCmd", "IS"},
    {74, "extra", "UpdateExtraOpenCmd", "ISS"},
    {75, "extrawait", "UpdateExtraWaitCmd", ""},
    {76, "float", "UpdateSetCharaDefaultFloat", "IFFFD"},
    {77, "adsorbitem", "UpdateSetCharaAdsorbItemCmd", "N"},
    {78, "flagend", "UpdateFlagEndCmd", "L"},
    {79, "enemyrandom", "UpdateEnemyRandom", "SSSIIII"},
    {80, "checkpoint", "UpdateCheckEndContentCmd", ""},
    {81, "endcontentchara", "UpdateEndcontentCharaActive", "IS"},
    {82, "boss013appno", "UpdateSetBoss013EnemyAppNo", "I"},
    {83, "kabeobject", "UpdateSetKabeObjectActiveCmd", "SN"},
};

// Null for 0, negative or unknown opcodes.
const sOp* FindOp(int32_t op);
const sOp* FindOp(std::string_view mnemonic);

struct sHeader
{
    int32_t m_Ver = 0;
    int32_t m_CmdNum = 0;
    int32_t m_CmdBuffSize = 0;
    int32_t m_StringOffset = 0;
};

// What the loader checks operands against; the table sizes come from the loaded game tables.
struct sLimits
{
    int m_FlagNum = 8192;
    int m_StatusMin = 0;
    int m_StatusMax = 13;
    int m_TextNum = 0x7fffffff;
    int m_CommuNum = 0x7fffffff;
};

struct sAsset
{
    sHeader m_Header;
    std::vector<int32_t> m_Words;
    std::vector<std::string> m_Strings;
    bool m_bLastStringHasNul = true;
};

// Reads and checks a whole asset. On the first fault returns false with out left empty, the word
// index (-1 for the header, the pool) and the cause.
bool Parse(std::span<const uint8_t> bytes, const sLimits& limits, sAsset& out, int& faultWord, std::string& cause);

// The asset's bytes (the exact inverse of Parse for an accepted asset).
std::vector<uint8_t> Write(const sAsset& asset);

bool IsValidUtf8(std::string_view text);

inline float FixFloatToFloat(int32_t word) { return static_cast<float>(word) / static_cast<float>(FIX_SCALE); }

} // namespace evs
