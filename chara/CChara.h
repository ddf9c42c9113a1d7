#pragma once

#include "core/data/CCharaData.h"
#include "core/data/CCharaParam.h"
#include "core/data/CSkillParam.h"
#include "core/sPAD.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CShake.h"
#include "stage/CSoundIds.h"

#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSkillData;
class CShotInstance;
class CSoundSeInstance;
class CMotGfx2;
class CWeapon;
class CWeaponGun;
class CEffectInstance;
class CCharaVoiceData;
class CMotGfxData;
class CSoundSeInstance;
namespace engine
{
class GameObject;
class Transform;
class CharacterController;
class AudioSource;
struct ControllerColliderHit;
struct RaycastHit;
} // namespace engine
class CFieldFloatColl;

// The base class of every character in a mission. Set-up steps and the first three frame phases
// run in its own update; the character manager runs the rest over all characters at once.
// Per-state behaviour is the table of action bodies, bound once to the virtual bodies so that a
// subclass changes one state by overriding one body. Subclasses add no virtual operations.
// Sources: CChara.cpp (identity, registry, queries), CCharaStep.cpp (set-up and phases),
// CCharaAction.cpp (table and dispatch), CCharaAvatar.cpp (parts), CCharaAnim.cpp (playback),
// CCharaMove.cpp (pad, speeds, controller), CCharaHooks.cpp (passes of floors and fighting),
// chara/actions (the bodies).
class CChara : public engine::Component
{
public:
    enum class eOBJTYPE : int
    {
        NONE = 0,
        CHARA = 1,
    };
    enum class eSTEP : int
    {
        INIT = 0,
        LOAD = 1,
        LOADVOICE = 2,
        SETUP = 3,
        MAIN = 4,
        REPOPWAIT = 5,
    };
    enum eCONTROLMODE : int
    {
        PAD = 0,
        AI = 1,
    };
    enum class eAITYPE : int
    {
        TYPE1 = 0,
        TYPE2 = 1,
        TYPE3 = 2,
        TYPE4 = 3,
        TYPE5 = 4,
        RIDE = 5,
        NPCTYPE1 = 100,
        SQUAD = 200,
        CHARAMAKE = 300,
    };
    enum class eACT : int
    {
        NONE = -1,
        KAMAE,
        WALK,
        RUN,
        DASH,
        BACK,
        TURN,
        JUMP,
        FJUMP,
        FLOATJUMP,
        FLOATFJUMP,
        FALL,
        TAKEON,
        SLIDING,
        BOOST,
        DAMAGE,
        BDAMAGE,
        FDAMAGE,
        REFLECTDAMAGE,
        FREFLECTDAMAGE,
        DOWNB,
        DOWN,
        TATADOWNB,
        WAKEUP,
        DEAD,
        UKEMI,
        BACKSTEP,
        EXCEED,
        FEXCEED,
        EXCEED_LEVER,
        FEXCEED_LEVER,
        EXCEED2,
        RUNFALL,
        REFLECT,
        WEAPONCHANGE,
        GRAVITYCHANGE,
        AUTOMOVE,
        REPOP,
        GETDOWN,
        RESPAWN,
        EVENT5,
        EVENT6,
        EVENT7,
        EVENT8,
        EVENT9,
        BUFF8,
        BUFF9,
        BUFF10,
        BUFF11,
        BUFF12,
        BUFF13,
        BUFF14,
        CHARGEATTACK,
        CHARGEFATTACK,
        STARTUP1,
        STARTUP2,
        SHOTGUARD,
        ATTACK1,
        ATTACK2,
        ATTACK3,
        ATTACK4,
        ATTACK5,
        ATTACK6,
        ATTACK7,
        UPATTACK1,
        DOWNATTACK1,
        FATTACK1,
        FATTACK2,
        FATTACK3,
        FATTACK4,
        FATTACK5,
        FATTACK6,
        FUPATTACK1,
        FDOWNATTACK1,
        ATTACKSKILL1,
        ATTACKSKILL2,
        ATTACKSKILL3,
        ATTACKSKILL4,
        ATTACKSKILL5,
        EVENT1,
        EVENT2,
        EVENT3,
        EVENT4,
        SHOT1,
        SHOT2,
        SHOT3,
        SHOT4,
        SHOT5,
        SHOT6,
        CHARGESHOT1,
        FSHOT1,
        FSHOT2,
        FSHOT3,
        FSHOT4,
        FSHOT5,
        FSHOT6,
        CHARGEFSHOT1,
        GUARD,
        DESTROYATTACK1,
        DESTROYATTACK2,
        DESTROYATTACK3,
        DESTROYATTACK4,
        DESTROYATTACK5,
        DESTROYATTACK6,
        DESTROYATTACK7,
        DESTROYATTACK8,
        DESTROYATTACK9,
        DESTROYATTACK10,
        DESTROYATTACK11,
        DESTROYATTACK12,
        DESTROYATTACK13,
        DESTROYATTACK14,
        DESTROYATTACK15,
        DESTROYATTACK16,
        DESTROYATTACK17,
        DESTROYATTACK18,
        DESTROYATTACK19,
        DESTROYATTACK20,
        DESTROYATTACK21,
        DESTROYATTACK22,
        DESTROYATTACK23,
        DESTROYATTACK24,
        DESTROYATTACK25,
        DESTROYDAMAGE,
        SKILL,
        ESCAPE,
        CRYSTALBREAK,
        THROW1,
        THROW2,
        THROW3,
        THROW4,
        THROW5,
        THROW6,
        THROW7,
        TDOWN1,
        TDOWN2,
        TDOWN3,
        TDOWN4,
        TDOWN5,
        TDOWN6,
        TDOWN7,
        TDMGREV1,
        DASHATTACK,
        EXCEEDDESTROY,
        FEXCEEDDESTROY,
        EXCEEDDESTROYDAMAGE,
        FEXCEED2,
        NUM
    };
    static constexpr int ACT_NUM = static_cast<int>(eACT::NUM);
    using DelegateAction = bool (CChara::*)();

    // The seven flag words; each struct scopes its bit names, the words themselves are ints.
    struct FLAG
    {
        enum : int
        {
            DEAD = 1,
            DESTROY = 2,
            ACTREQ = 4,
            DESTROYATKCHANCE = 8,
            PHYSICSINIT = 16,
            DEATH = 32,
            REACT = 64,
            CHANGEDESTROYWEAPON = 128,
            ALIVE = 256,
            CANCEL = 512,
            OVERKILL = 1024,
        };
    };
    struct ACT_FLAG
    {
        enum : int
        {
            STAND = 1,
            SIT = 2,
            FLOAT = 4,
            FORWARD = 8,
            BACK = 16,
            JUMP = 32,
            DAMAGE = 64,
            DOWN = 128,
            DOWNB = 256,
            TURN = 512,
            WAKEUP = 1024,
            ATTACK = 2048,
            THROW = 4096,
            TDOWN = 8192,
            SHOTGUARD = 16384,
            DASH = 32768,
            WALK = 65536,
            GUARD = 131072,
            STAND_FORWARD = 9,
            STAND_DAMAGE = 65,
            STAND_ATTACK = 2049,
            FLOAT_ATTACK = 2052,
        };
    };
    struct PRG_FLAG
    {
        enum : int
        {
            DEFAULT = 1,
            ACTIVE = 2,
            FLOAT = 4,
            ATTACK = 8,
            ATTACKEND = 16,
            NATTACK = 32,
            NATTACK2 = 64,
            DAMAGE = 128,
            GUARD = 256,
            FALL = 512,
            TAKEONREV = 1024,
            FALLREV = 2048,
            HIT = 4096,
            GHIT = 8192,
            FATKLEVERMOVE = 16384,
            NEARKABE = 32768,
            GROUNDHIT = 65536,
            ATKSPARM = 131072,
            KABE = 262144,
            BACKKABE = 524288,
            CAMKABE = 1048576,
            COLLIDERTAKEON = 2097152,
            EXCEED = 4194304,
            EXCEED2 = 8388608,
            DRAWBACK = 16777216,
            COLLIDERKABE = 33554432,
            REFLECT = 67108864,
            EXCEEDMOVE = 134217728,
            FITFLOOR = 268435456,
            AUTOMOVE = 536870912,
            ZFLOORROLLFIX = 1073741824,
            ACTIVE_ATTACK = 10,
            DEFAULT_FLOAT = 5,
        };
    };
    struct NOT_FLAG
    {
        enum : int
        {
            BODY = 1,
            DAMAGE = 2,
            COMBO = 4,
            AIWARP = 8,
            TAKEON = 16,
            FLOATFLOORHIT = 32,
            AREANUM = 64,
            GAUGE = 128,
            SHADOW = 256,
            ATTACKDAMAGE = 512,
            ZOOMBOX = 1024,
            PARENTLINKMOVE = 2048,
            NOUPDATESPDXYZROLL = 4096,
            DESTROYATTACK = 8192,
            BACKSTAB = 16384,
        };
    };
    struct ATK_FLAG
    {
        enum : int
        {
            POW_W = 1,
            POW_M = 2,
            POW_S = 4,
            HIGH = 8,
            MIDDLE = 16,
            LOW = 32,
            BACK = 64,
            UKI = 128,
            KIRI = 256,
            BUTT = 512,
            TATA = 1024,
            TATAB = 2048,
            GRAZE = 4096,
            RANGE = 8192,
            SPCANCEL = 16384,
            SONIC = 32768,
            OFFSET = 65536,
            NOFFSET = 131072,
            BLAST = 262144,
            SHOT = 524288,
            CANCEL = 1048576,
            JCANCEL = 2097152,
            ALWAYJCANCEL = 4194304,
            NBACK = 8388608,
            DMGREV = 16777216,
            BLOW = 33554432,
            OIUCHI = 67108864,
            BCANCEL = 134217728,
            KIRI2 = 268435456,
            ALWAYCANCEL = 536870912,
            SNAKE = 1073741824,
        };
    };
    struct ATK_FLAG2
    {
        enum : int
        {
            GOLDRUSH = 1,
            NODAMAGEACT = 2,
            FORCEADDEFF = 4,
            FORCESTIFFGAP = 8,
            CALCFORCEADDEFF = 16,
            NOTICECANCEL = 32,
            OIUCHICHECK = 64,
        };
    };
    struct DMG_FLAG
    {
        enum : int
        {
            POW_W = 1,
            POW_M = 2,
            POW_S = 4,
            HIGH = 8,
            MIDDLE = 16,
            LOW = 32,
            BACK = 64,
            UKI = 128,
            KIRI = 256,
            BUTT = 512,
            TATA = 1024,
            TATAB = 2048,
            GRAZE = 4096,
            SONIC = 8192,
            DMGREV = 16384,
            REFLECT = 32768,
            KIRI2 = 65536,
            DMGFLOORUKI = 131072,
            FOIUCHI = 1048576,
            NBACK = 2097152,
            SNAKE = 4194304,
            SNAKE_STEP1 = 8388608,
            SNAKE_STEP2 = 16777216,
        };
    };
    // What an action change keeps of the progress word, and what initialisation clears of m_Flag.
    static constexpr int PRGFLAG_ACTCHANGE_KEEP = static_cast<int>(0xE2DD8FE7u);
    static constexpr int FLAG_INIT_CLEAR = 0x42B;
    static constexpr int ACTFLAG_BUSY = 0x27FE0;

    // The puppet parts of a character, indexing its part arrays.
    struct eMOTGFXTYPE
    {
        enum : int
        {
            NONE = -1,
            BODY = 0,
            HEAD,
            ACCES1,
            ACCES2,
            WEAPON_L,
            WEAPON_R,
            WEAPON_L2,
            WEAPON_R2,
            WEAPON_WAIST_L,
            WEAPON_WAIST_R,
            EXCEED,
            DST_WEAPON_L,
            DST_WEAPON_R,
            NUM
        };
    };
    static constexpr int MOTGFX_NUM = eMOTGFXTYPE::NUM;
    enum class eHEADANIMTYPE : int
    {
        NONE = 0,
        DEFAULT = 1,
        ATTACK = 2,
        DAMAGE = 3,
    };
    enum class eMOTGFXFLAGTYPE : int
    {
        NORMAL = 0,
        DOUBLE,
        TYPE1,
        TYPE2,
        TYPE3,
        TYPE4,
        TYPE5,
        TYPE6,
        TYPE7,
        TYPE8
    };
    enum class eWEAPONHANDTYPE : int
    {
        NONE = 0,
        LEFT = 1,
        RIGHT = 2,
    };
    enum class eMOVETYPE : int
    {
        NORMAL = 0,
        FREEMOVE = 1,
        NOTURNFREEMOVE = 2,
        FACEFRONTMOVE = 3,
    };
    enum class eFUNCPADTYPE : int
    {
        NONE = 0,
        TGTMOVE = 1,
    };
    enum class eENDCONTENTRET : int
    {
        NORMAL = 0,
        BACKZ = 1,
        FLOAT = 2,
        BOSS = 3,
        FIX = 4
    };
    enum class eVOICEID : int
    {
        ATK_W1 = 0,
        ATK_W2,
        ATK_W3,
        ATK_M1,
        ATK_M2,
        ATK_M3,
        ATK_S1,
        ATK_S2,
        ATK_S3,
        DMG_W1,
        DMG_W2,
        DMG_S1,
        DMG_S2,
        JUMP,
        DOWN,
        WAKEUP,
        EXCEED,
        EXCEED2,
        EXCEEDATK,
        EXDESTROYATTACK
    };

    enum class eATKTYPE : int
    {
        NORMAL = 0,
        SHOT = 1,
        EXCEED = 2,
    };
    enum class eCALCADDEFFRESULT : int
    {
        FALSE = 0,
        TRUE = 1,
        REFLECT = 2,
    };
    enum class eATKRESULTSTATUS : int
    {
        NORMAL = 0,
        WEEK = 1,
        RESIST = 2,
    };
    // One resolved hit, a value handed from the attack (or projectile) pass to the victim.
    struct sAttackResultDesc
    {
        eATKTYPE m_AtkType = eATKTYPE::NORMAL;
        unsigned int m_AttackId = 0;
        int m_AtkFlag = 0;
        int m_AtkFlag2 = 0;
        bool m_bCrt = false;
        int m_AtkPow = 0;
        int m_SpaPow = 0;
        float m_AtkAngle = 0.0f;
        float m_AtkDir = 0.0f;
        float m_AtkHitRev = 1.0f;
        eSoundID m_AtkHitSeRev = eSoundID::NONE;
        bool m_bAtkStiffGap = false;
        float m_AtkStiffGap = 0.0f;
        CChara* m_HitNoticeChara = nullptr; // told of the hit (HIT or GHIT)
        CChara* m_UserChara = nullptr;      // credited with the hit
        eACT m_ActNo = eACT::NONE;
        float m_EftDirY = 0.0f;
        float m_BSpd = 0.0f;
        float m_BAcc = 0.0f;
        float m_BSpdDir = 0.0f;
        CEquipData::eADDEFF m_AddEff = CEquipData::eADDEFF::NONE;
        int m_Element = 0;
        eCALCADDEFFRESULT m_AddEffResult = eCALCADDEFFRESULT::FALSE;
        eCALCADDEFFRESULT m_AddEffReflectResult = eCALCADDEFFRESULT::FALSE;
        int m_AtkHitEftRev = -1;
        bool m_bBackAttack = false;
        float m_BasePowRate = 0.0f;
    };
    // One status-effect slot: slot 0 holds the harmful kinds, slot 1 the raising ones.
    struct sAddEffectDesc
    {
        CEquipData::eADDEFF m_DamageAddEffect = CEquipData::eADDEFF::NONE;
        float m_DamageAddEffectCounter = 0.0f;
        float m_DamageAddEffectCounterOld = 0.0f;
        int m_DamageAddEffectDmg = 0;
        int m_DamageAddEffectOneDmg = 0;
        bool m_bClear = false;
    };
    // A visual effect queued by an action body, created when its delay has run out.
    struct CDelayEffect
    {
        int m_Id = -1; // CEffectManager::eEFTID; -1 once fired
        float m_Delay = 0.0f;
        glm::vec3 m_Offset{0.0f};
        glm::vec3 m_Rot{0.0f};
        glm::vec3 m_Scale{1.0f};
    };
    // A timed tint of the character's puppets; colours are on a scale where 0.5 is neutral.
    class CColorAnim
    {
    public:
        enum class eTYPE : int
        {
            NONE = 0,
            NORMAL = 1,
        };
        explicit CColorAnim(CChara* owner = nullptr) : m_ParentChara(owner) {}
        CChara* m_ParentChara = nullptr;
        eTYPE m_Type = eTYPE::NONE;
        glm::vec4 m_Color{0.5f};
        glm::vec4 m_SColor{0.5f};
        glm::vec4 m_EColor{0.5f};
        float m_MaxTime = 0.0f;
        float m_Time = 0.0f;
        float m_Delay = 0.0f;
        bool m_bCharaActive = true;

        void SetAnim(eTYPE type, const glm::vec4& start, const glm::vec4& end, float time, float delay,
                     bool bCharaActive);
        // Holds a fixed colour until the next animation.
        void SetColor(const glm::vec4& color);
        // One frame; false while idle.
        bool Update();
    };
    // Per-action attack bonus from learned skills.
    class CSkillAddActParam
    {
    public:
        int m_EquipType = 0;
        eACT m_ActNo = eACT::NONE;
        int m_Atk = 0;
        int m_Tec = 0;
    };
    // A sphere on a node of one of the character's parts (body, damage and attack lists).
    class CCollision
    {
    public:
        int m_MotGfxType = eMOTGFXTYPE::BODY;
        int m_NodeIdx = -1;
        float m_Radius = 0.0f;
        glm::vec3 m_Offset{0.0f}; // in the node's local units (world offset / base scale)
        glm::vec3 m_Old{0.0f};    // attack spheres: the centre one frame earlier
        // The sphere that holds the life pool and takes the hit mark: itself unless linked.
        CCollision* m_DmgColl = this;
        int m_Life = 0;
        int m_LifeMax = 0; // 0: no pool, a hit marks nothing
        unsigned int m_HitAttackId = 0;
        bool m_bEnable = true;
        bool m_bHitPosUseResult = false;
        glm::vec3 m_CalcNodePos{0.0f}; // damage spheres: the centre this frame

        CCollision() = default;
        // A copy that held its own pool holds its own again; a link to another sphere is kept.
        CCollision(const CCollision& o) { *this = o; }
        CCollision& operator=(const CCollision& o)
        {
            if (this == &o)
                return *this;
            CCollision* link = o.m_DmgColl == &o ? this : o.m_DmgColl;
            m_MotGfxType = o.m_MotGfxType, m_NodeIdx = o.m_NodeIdx, m_Radius = o.m_Radius, m_Offset = o.m_Offset;
            m_Old = o.m_Old, m_Life = o.m_Life, m_LifeMax = o.m_LifeMax, m_HitAttackId = o.m_HitAttackId;
            m_bEnable = o.m_bEnable, m_bHitPosUseResult = o.m_bHitPosUseResult, m_CalcNodePos = o.m_CalcNodePos;
            m_DmgColl = link;
            return *this;
        }
    };

    // Class-wide values.
    static constexpr unsigned int ATTACKIDTBL_NUM = 16;
    static constexpr int AIATTACKCHARA_MAX = 5;
    static constexpr float HEADANIMDEFAULTTIME = 300.0f;
    static constexpr float SP_MAX = 1000.0f;
    static constexpr int ADD_SP_MAX = 25;
    static constexpr float FOOT_OFFSET = 1.35f;
    static constexpr const char* NODE_MOVE = "move";
    static constexpr const char* NODE_Y = "y";
    static constexpr const char* NODE_HEAD = "head";
    static constexpr const char* NODE_BODY = "body";
    static constexpr const char* NODE_HIP = "hip";
    static constexpr const char* NODE_NECK = "neck";
    static constexpr const char* NODE_L_HAND = "l_hand";
    static constexpr const char* NODE_R_HAND = "r_hand";
    static constexpr const char* NODE_R_THIGHT = "r_thight";
    static constexpr const char* NODE_L_THIGHT = "l_thight";
    static constexpr const char* NODE_L_LEG = "l_leg";
    static constexpr const char* NODE_R_LEG = "r_leg";
    static constexpr const char* NODE_L_FOOT = "l_foot";
    static constexpr const char* NODE_R_FOOT = "r_foot";
    static constexpr const char* NODE_LWEAPON = "l_weapon";
    static constexpr const char* NODE_RWEAPON = "r_weapon";
    static constexpr const char* NODE_LWAISTWEAPON = "l_waistweapon";
    static constexpr const char* NODE_RWAISTWEAPON = "r_waistweapon";
    static constexpr const char* NODE_HEADACSE1 = "headacse1";
    static constexpr const char* NODE_HEADACSE2 = "headacse2";
    static constexpr const char* NODE_EXCEED = "exceed";
    static constexpr const char* SHADOW_NAME = "Blob Shadow Projector";

    // The registry of live, set-up characters, in registration (after set-up: m_Id) order.
    static std::vector<CChara*> ms_ObjectList;
    static unsigned int ms_UniqueIdBase;
    static unsigned int ms_AttackIdBase;
    static unsigned int ms_ActionIdBase;
    static bool ms_bControl;
    static bool ms_bAdsorbItem;
    static bool ms_bAI;
    static bool ms_bUpdate;
    static bool ms_bMainUpdate;
    static bool ms_DebugPrint, ms_DebugCountTblPrint, ms_DebugColl;
    static bool ms_EventColl;
    static std::array<engine::WeakRef<CChara>, AIATTACKCHARA_MAX> ms_AIAttackChara;
    static float ms_CrtCameraWaitTime;

    // Identity and registry.
    int m_Id = 0;
    unsigned int m_UniqueId = 0;
    unsigned int m_ActionId = 0;
    int m_No = 0;
    eOBJTYPE m_ObjectType = eOBJTYPE::NONE;
    std::array<unsigned int, ATTACKIDTBL_NUM> m_AttackIdTbl{};
    unsigned int m_AttackIdTblOfs = 0;
    bool m_bActive = true;
    glm::vec3 m_DefaultArrangementPos{0.0f};
    glm::vec3 m_DefaultArrangementRot{0.0f};
    int m_DefaultArrangementPosWarpStep = 0;

    // Model parts, voice, shadow.
    std::array<engine::WeakRef<CMotGfx2>, MOTGFX_NUM> m_MotGfx{};
    std::array<int, MOTGFX_NUM> m_MotGfxDefaultShader{};
    std::array<int, MOTGFX_NUM> m_MotGfxReqId{};
    engine::WeakRef<CCharaVoiceData> m_VoiceData;
    engine::WeakRef<engine::AudioSource> m_VoiceSource; // made on the first voice
    int m_RenderQueueRev = 0;
    engine::WeakRef<engine::Component> m_Shadow; // the shadow follower on the shadow child, or none
    int m_NodeHipIdx = -1;
    bool m_bOldMotGfxForceUpdate = false;
    // The root's world matrix when the root was last folded into the character. A root still there has not
    // been posed since (off screen, or a second clip in one frame) and must not move the character again.
    glm::mat4 m_FoldedRoot{0.0f};
    bool m_bPartsMade = false; // the part arrays exist (set when the object is created)

    // Parameters.
    int m_TmpLv = 1;
    CCharaParamData m_BaseParam;
    // The character's own record, or the game data's player record (m_ParamOwn then stays empty).
    CCharaData* m_ParamRef = nullptr;
    CCharaData m_Param;
    CSkillData* m_SkillData = nullptr;

    // Set-up step and control.
    eSTEP m_Step = eSTEP::INIT;
    eCONTROLMODE m_ControlMode = AI;
    eFUNCPADTYPE m_FuncPadType = eFUNCPADTYPE::NONE;
    glm::vec3 m_TargetPos{0.0f};
    bool m_TargetMoveNotRunStart = false;

    // Action state.
    eACT m_ActNo = eACT::KAMAE;
    eACT m_ActNoOld = eACT::NONE;
    eACT m_LastActNo = eACT::NONE;
    eACT m_ActNoReq = eACT::NONE;
    eACT m_ActTakeOnRev = eACT::NONE;
    eACT m_DefaultAct = eACT::KAMAE;
    int m_ActStep = 0;
    unsigned int m_PrevActionId = 0;
    unsigned int m_TakeOnActionId = 0;
    eHEADANIMTYPE m_HeadAnimType = eHEADANIMTYPE::NONE;
    eHEADANIMTYPE m_OldHeadAnimType = eHEADANIMTYPE::NONE;
    float m_HeadAnimDefaultCounter = 0.0f;
    eACT m_ThrowActReq = eACT::NONE;
    eACT m_ThrowDmgActReq = eACT::NONE;
    eACT m_AtkDmgActRev = eACT::NONE;
    eACT m_AtkTDmgActRev = eACT::NONE;
    int m_AtkHitEftRev = -1;
    unsigned int m_LastAtkUniqueId = 0;
    unsigned int m_LastDmgUniqueId = 0;
    unsigned int m_LastDestroyAttackActionId = 0;
    int m_DestroyAttackTargetId = 0;

    // Flag words and scratch values.
    int m_Flag = 0;
    int m_ActFlag = 0;
    int m_PrgFlag = 0;
    int m_NotFlag = 0;
    int m_AtkFlag = 0;
    int m_AtkFlag2 = 0;
    int m_DmgFlag = 0;
    int m_TmpVal = 0;
    float m_TmpFVal = 0.0f;

    // Skill-derived values.
    int m_SkillAddHp = 0, m_SkillAddDef = 0, m_SkillAddLuc = 0, m_SkillAddMin = 0;
    int m_SkillGroundJumpNum = 0, m_SkillFloatJumpNum = 0, m_SkillAutoRecoverLv = 0, m_SkillGutsLv = 0;
    int m_SkillAcssBoostNum = 0, m_SkillBoostMax = 0;
    std::vector<CSkillAddActParam> m_SkillAddActList;

    // Life, gauge, super armour.
    int m_Life = 0;
    int m_AddLife = 0;
    std::array<sAddEffectDesc, 2> m_AddEffectDescArray{};
    int m_JointAddLife = 0;
    float m_Sp = 0.0f;
    bool m_bExceedFull = false;
    int m_SuperArmMaxDmg = 0;
    int m_SuperArmNowDmg = 0;
    int m_SuperArmAddDmg = 0; // armour damage of this frame's hits, folded in by the life update
    float m_AddSp = 0.0f;     // SP of this frame's hits, folded in by the life update
    float m_SuperArmCounter = 0.0f;
    float m_SkillAutoRecoverPool = 0.0f;
    float m_AcssAutoRecoverPool = 0.0f;
    float m_BoostCounter = 0.0f;
    // Status effects: the freezing hit still to react to, the damage floor's timer, queued visuals.
    bool m_bFreezeDamage = false;
    float m_FloorAbsorbDamageCounter = 0.0f;
    bool m_bFloorAbsorbDamage = false;
    std::vector<CDelayEffect> m_DelayEffectList;
    float m_RespawnTime = 0.0f;
    int m_DestroyAttack = 0;

    // Weapon and current attack.
    int m_WeaponAtk = 0, m_WeaponTec = 0, m_WeaponElement = 0, m_WeaponAddEff = 0;
    int m_SkillAddAtk = 0, m_SkillAddTec = 0;
    float m_AtkPowRate = 0.0f, m_TecPowRate = 0.0f;
    std::array<int, 2> m_RWeaponBulletMax{}, m_RWeaponBulletNum{}, m_LWeaponBulletMax{}, m_LWeaponBulletNum{};
    std::array<float, 2> m_RWeaponCollTime{}, m_RWeaponCollTimeMax{}, m_LWeaponCollTime{}, m_LWeaponCollTimeMax{};
    bool m_bUsedBulletAttack = false;
    float m_AtkDir = 0.0f;   // degrees added to the attacker's yaw + 180 for the victim's direction
    float m_AtkAngle = 0.0f; // degrees, the victim's damage angle
    eATKTYPE m_AtkType = eATKTYPE::NORMAL;
    float m_AtkRangeDist = 0.0f, m_AtkRangeAngle = 0.0f;
    eSoundID m_AtkHitSeRev = eSoundID::SLASH1;
    eSoundID m_AtkSwingSeRev = eSoundID::WIND1;
    float m_AtkBSpdRev = 0.0f, m_AtkBAccRev = 0.0f;
    float m_AtkHitRev = 1.0f;
    float m_AtkStiffGap = 0.0f;
    std::array<float, 5> m_ScripteFTmp{};
    std::array<int, 5> m_ScripteTmp{};
    int m_DmgAddKeyframeTimeIndex = -1;
    float m_DmgAddKeyframeTime = 0.0f;

    // Hit counters.
    float m_Hit = 0.0f;
    float m_HitResetCounter = 0.0f;
    float m_FHit = 0.0f, m_DmgHit = 0.0f, m_DmgFHit = 0.0f; // weighted by each hit's m_AtkHitRev
    int m_FShotHitCount = 0, m_DualSwordHit = 0, m_DualGunHit = 0;
    int m_DamageCounter = 0; // grazes and hits toward the break of guard and armour

    // Combos and commands (filled by the command tables), attack operators, the action checks, and
    // the finisher and throw triggers (CCharaCommand.cpp, CCharaOperator.cpp, CCharaThrow.cpp).
    enum class eCMDSTEPTYPE : int
    {
        PUSH = 0,  // a press within a window
        PRESS = 1, // a hold for a time
    };
    enum class eCMDCONDTYPE : int
    {
        GROUND = 0,
        FLOAT = 1,
        ALLWAY = 2,
    };
    // One step of a command: the bits of one pad word it waits for, and its feedback.
    class CCommandStep
    {
    public:
        eCMDSTEPTYPE m_Type = eCMDSTEPTYPE::PUSH;
        ePADTYPE m_PadType = ePADTYPE::TRIG;
        ePAD m_Element = ePAD::NONE; // the bits looked at
        ePAD m_Pad = ePAD::NONE;     // any one of these; NONE: none of the element's bits
        float m_Time = 0.0f;         // PUSH: ticks it may wait (0 = no limit); PRESS: ticks to hold
        eSoundID m_SeId = eSoundID::NONE;
        std::string m_EftNodeName;
        int m_EftId = -1;
    };
    class CCommand
    {
    public:
        std::vector<CCommandStep> m_StepList;
        eACT m_ActNo = eACT::NONE;
        eACT m_ActNo2 = eACT::KAMAE; // airborne action of an ALLWAY command
        int m_Step = 0;
        float m_Time = 0.0f;
        bool m_bAutoDir = false;
        eCMDCONDTYPE m_Condition = eCMDCONDTYPE::GROUND;
        bool m_bBoost = false;
        bool m_bBeforCancel = false;
        bool m_bExceed = false;
        bool m_bSpCancel = false;

        CCommandStep& AddStep(eCMDSTEPTYPE type, ePADTYPE padType, ePAD element, ePAD pad, float time);
        // A new press of bits, a frame without one, and a new press again, each within window ticks.
        // The neutral step looks at mask (bits when NONE): no bit of it newly pressed.
        void AddTapNeutralTap(ePAD bits, float window, ePAD mask = ePAD::NONE);
        bool IsCondition(const CChara& chara) const;
        void Clear() { m_Step = 0, m_Time = 0.0f; }
    };
    // A lever and button press that leads on from one of a set of actions.
    class CComboCommand
    {
    public:
        ePAD m_Lever = ePAD::NONE;  // one of these held; NONE: any lever state
        ePAD m_Button = ePAD::NONE; // all of these newly pressed
        int m_Cancel = -1;          // opens this many ticks after the attack window ends; -1 at once
        int m_Delayl = -1;          // closes this many ticks after it; -1 never
        bool m_bLeverDir = false;
        bool m_bAutoDir = false;
        bool m_bFloat = false;
        std::vector<eACT> m_ConnectActList;
        eACT m_ActNo = eACT::NONE;

        CComboCommand& AddConnectAct(eACT act)
        {
            m_ConnectActList.push_back(act);
            return *this;
        }
        bool CheckConnectAct(eACT act) const;
    };
    // This button, with this lever, in this pose, starts that action.
    class CAttackOperator
    {
    public:
        enum class eBUTTONTYEP : int
        {
            NORMAL = 0,
            TRIGGER = 1,
            ENDTRIGGER = 2,
            ALLTRIGGER = 3,
        };
        eBUTTONTYEP buttontype = eBUTTONTYEP::TRIGGER;
        ePAD button = ePAD::NONE; // any one of these in the selected word; NONE: no button needed
        ePAD lever = ePAD::NONE;  // any one of these held; NONE: any lever state
        int act_flag = 0;         // ACT_FLAG bits that must all be set
        eACT actno = eACT::NONE;
        bool cancel = false;
        bool cancelweaponchange = false;
        bool autodir = false;
        bool leverdir = false;
        bool floatfloorcheck = false;

        int GetPadData(const CChara& chara) const;
        bool IsValid(const CChara& chara) const;
    };

    std::vector<CCommand> m_CommandList;
    eACT m_CommandActNo = eACT::NONE;
    eACT m_CommandActNo2 = eACT::NONE;
    bool m_bCommandAutoDir = false;
    eCMDCONDTYPE m_CommandCondition = eCMDCONDTYPE::GROUND;
    bool m_bCommandBoost = false;
    bool m_bCommandBeforCancel = false;
    bool m_bCommandExceed = false;
    bool m_bSpCancel = false;
    float m_CommandKeepTime = 0.0f;
    std::vector<CComboCommand> m_ComboCommboList;
    eACT m_ComboActNo = eACT::NONE;
    int m_ComboCancel = -1, m_ComboDelay = -1;
    bool m_bComboLeverDir = false, m_bComboAutoDir = false, m_bComboFloat = false;
    std::vector<CAttackOperator> m_AtkOperator;
    int m_CancelWeaponChangeNum = 0; // weapon-change cancels in the current attack chain
    int m_FloatJumpNum = 0;          // air jumps made since the last landing
    int m_BoostNum = 0;              // boosts left
    // Finisher and throw templates.
    bool m_DestroyAttackAlways = false; // can be finished whatever its movement type
    bool m_bThrowAction = false;        // may throw
    bool m_bNotTDown = false;           // cannot be thrown
    bool m_bDestroyDamageNotMove = false;
    int m_CodeTypeIndex = 0; // variant a..e of the template code

    // The returned references live until the next addition to the same list.
    CCommand& AddCommand(eACT actno, bool bautodir, eCMDCONDTYPE condition, bool bboost, bool bbeforcancel,
                         bool bexceed);
    void ClearCommandFromActNo(eACT actno);
    CComboCommand& AddComboCommand(ePAD lever, ePAD button, int cancel, int delay, eACT actno, bool leverdir,
                                   bool autodir, bool bfloat);
    void ClearCombo() { m_ComboActNo = eACT::NONE; }
    void SetupCommandSwordSkill();
    void SetupCommand_GUNSWORD();
    void SetupCommand_DUALSWORD();
    void SetupCommand_LONGSWORD();
    void SetupCommand_DUALWIELD();
    void SetupCommand_SHURIKEN() {}
    void SetupCommboCommand_GUNSWORD();
    void SetupCommboCommand_DUALSWORD();
    void SetupCommboCommand_LONGSWORD();
    void SetupCommboCommand_DUALWIELD();
    void SetupCommboCommand_ARROW();
    void SetupCommboCommand_SHURIKEN();
    CAttackOperator& AddAttackOperator();
    CAttackOperator& AddAttackOperator(ePAD button, ePAD lever, int act_flag, eACT actno, bool cancel);
    eACT CheckThrow();
    bool IsRespawn();
    bool IsBoost() const { return m_BoostNum > 0; }
    // The boost and the weapon change (chara/actions/CCharaActBoost.cpp).
    void AddBoost(int add);
    void ActBoostWeaponChangeCheck();
    void ActBoostWeaponChange();
    void WeaponChange();
    void BoostDash();
    void BoostDrift();
    // The shot guards by weapon set (chara/actions/CCharaActGuard.cpp).
    bool ActShotGuard_GUNSWORD();
    bool ActShotGuard_LONGSWORD();
    // Drops the queued delayed effects.
    void DelayEffectClearAll() { m_DelayEffectList.clear(); }
    // The grab hold (chara/actions/CCharaActThrow.cpp): the grabber is the character that hit last.
    CChara* Grabber() const;
    void ActTDmgRev1_Damage(CChara& g);
    // The two kinds of the auto-move flight (chara/actions/CCharaActEvent.cpp).
    void ActAutoMove_FLOAT();
    void ActAutoMove_MOVE();
    void GetSkillAddActParam(eACT act, int& atk, int& tec) const;
    void ClerarDmgAddKeyframe()
    {
        m_DmgAddKeyframeTimeIndex = -1;
        m_DmgAddKeyframeTime = 0.0f;
    }
    // Weapon access (CCharaWeapon.cpp): the hand's record in the current slot, its bullets and
    // reload, the attack parameters the damage formula reads, and the change of weapon slot.
    int GetWeaponType(eWEAPONHANDTYPE hand) const;
    int GetEquipWeaponType(eWEAPONHANDTYPE hand) const;
    bool IsChargeShot(eWEAPONHANDTYPE hand) const;
    int GetWeaponMotionType(eWEAPONHANDTYPE hand) const;
    // The weapon object of the hand in the current slot (none for NONE or a missing puppet), and
    // the wrappers the action bodies call instead of the weapon: each names its result without one.
    CWeapon* GetWeapon(eWEAPONHANDTYPE hand) const;
    CWeaponGun* GetWeaponGun(eWEAPONHANDTYPE hand) const;
    void SetWeaponFlag(eWEAPONHANDTYPE hand, float atkStart, float atkEnd);
    void SetWeaponFlagNext(eWEAPONHANDTYPE hand, float atkStart, float atkEnd);
    bool FireWeapon(eWEAPONHANDTYPE hand, const glm::vec3& pos, int mode);
    bool ChargeFireWeaponGun(eWEAPONHANDTYPE hand, const glm::vec3& pos);
    float GetWeaponGunAttackStartTime(eWEAPONHANDTYPE hand);
    float GetWeaponGunAttackEndTime(eWEAPONHANDTYPE hand);
    void SetWeaponLocusDraw(eWEAPONHANDTYPE hand, bool bDraw);
    glm::vec3 GetWeaponNodePos(eWEAPONHANDTYPE hand, const std::string& name) const;
    int GetWeaponElement(eWEAPONHANDTYPE hand, int slot = -1) const;
    int GetWeaponAddEff(eWEAPONHANDTYPE hand) const;
    bool IsBullet(eWEAPONHANDTYPE hand) const;
    bool UseBullet(eWEAPONHANDTYPE hand);
    void ReloadBullet(eWEAPONHANDTYPE hand, int slot = -1);
    void SetWeaponAtkParam(eWEAPONHANDTYPE hand, eWEAPONHANDTYPE evalHand = eWEAPONHANDTYPE::NONE);
    void ChangeWeaponSlot(int slot);
    void EFT_ParamUp();
    void LONGSWORD_ReloadParamUpEffect();
    // The looping converge sound that follows this character, and its stop (0: at once, else a fade).
    CSoundSeInstance* SE_CONVERGE() { return _SE_CONVERGE(GetPos()); }
    CSoundSeInstance* SE_CONVERGE(const glm::vec3& pos) { return _SE_CONVERGE(pos); }
    CSoundSeInstance* _SE_CONVERGE(const glm::vec3& pos);
    void STOP_CONVERGE(float time);
    // false deactivates; true activates an inactive character and runs its update at once.
    void SetActiveHelper(bool bEnable);
    // A teleport: position, chains pinned, gauges snapped, hand weapons reset.
    void SetPosHelper(const glm::vec3& pos);
    // Howls: the large shake and the howl effect on a body node; the voice at the character, or
    // (the second form) at the node.
    void _EFT_Howling(const std::string& node, const glm::vec3& ofs, int voiceId);
    void EFT_Howling(const std::string& node, const glm::vec3& ofs, int voiceId);
    void EFT_Howling2(const std::string& node, const glm::vec3& ofs, int voiceId);
    // The ground-break effect on the ground under a position (or a body node), turned to its normal.
    CEffectInstance* EFT_GroundBreak(const glm::vec3& pos, bool bClearNormalZ);
    void _EFT_GroundBreak(const std::string& node, bool bClearNormalZ);
    // The player HUD and bullet gauge snap to their places (pad-controlled character only).
    void ResetGaugePos();
    void SetExclamation() { SetExclamation(glm::vec3(0.0f)); }
    void SetExclamation(const glm::vec3& pos);
    // One-time tutorial triggers; a player who cleared mission 1 has the tutorial marked as seen.
    void CheckTutorialOffset();
    void CheckTutorialNOffset();
    // Sounds at a position, faded by the distance from the camera; and at the character.
    static CSoundSeInstance* PlaySE(eSoundID id, const glm::vec3& pos, float vol, bool bLoop, bool bSameFrameCheck,
                                    float minRange, float maxRange, bool bSameVolRate);
    CSoundSeInstance* PlaySE(eSoundID id, bool bSameFrameCheck);

    // Collision sphere lists. Damage and attack spheres are held by pointer: enemies keep the
    // spheres SetDamageCollision returns and link pools between them.
    std::vector<CCollision> m_BodyCollision;
    std::vector<std::unique_ptr<CCollision>> m_DamageCollision, m_AttackCollision;
    // Damage spheres whose node was missing: handed back to the caller, never tested.
    std::vector<std::unique_ptr<CCollision>> m_LostCollision;

    // Movement.
    float m_XSpd = 0, m_XAcc = 0, m_YSpd = 0, m_YAcc = 0, m_ZSpd = 0, m_ZAcc = 0, m_DSpd = 0, m_DAcc = 0, m_BSpd = 0,
          m_BAcc = 0;
    float m_FallSamePosTime = 0.0f;
    float m_FloatDirXSpd = 0.0f;
    float m_FitDist = 0.5f;
    float m_BSpdDir = 0.0f;
    eMOVETYPE m_MoveType = eMOVETYPE::NORMAL;
    float m_FloorY = 0.0f, m_FloorRot = 0.0f, m_FloorBaseRot = 0.0f;
    float m_TakeOnOffsetY = 0.0f;
    glm::vec3 m_TakeOnPos{0.0f}, m_LastTakeOnPos{0.0f};
    engine::WeakRef<CChara> m_Parent;
    glm::vec3 m_ParentOffset{0.0f};
    engine::WeakRef<engine::CharacterController> m_CharacterController;
    bool m_bCharacterControllerNoChange = false;
    engine::WeakRef<engine::GameObject> m_FloorTransform;
    // The floating floor a drop-through is still leaving: its capsule passes that floor only.
    engine::WeakRef<engine::GameObject> m_GetDownFloor;
    bool m_bNotLockClip = false; // a locked arena sets its wall flags but does not clamp

    // Behaviour switches.
    bool m_bAI = true;
    bool m_bCharaColl = true;
    bool m_bTakeOn = true;
    bool m_bBoss = false;
    bool m_bDirBodyExtrustion = false;
    bool m_bBackDraw = false;
    bool m_bDeadNotDestory = false;
    bool m_bRide = false;
    bool m_bMissionTarget = false;
    bool m_bEventChara = false;
    bool m_bNotGetDown = false;
    int m_DestroyOnNotFlag = -1;
    float m_RePopTime = 0.0f;
    float m_RePopTimeMax = 0.0f;
    bool m_bNotZFix = false;
    bool m_bBack = false;
    bool m_bForceNumCount = false;
    bool m_bNotCharacterController = false;
    bool m_bShurikenOff = false;
    bool m_bNormalFootSe = false; // always FOOT1, whatever the field

    // Positions, shake and roll.
    CShake m_Shake;
    glm::vec3 m_OldPos{0.0f};
    glm::vec3 m_OldTakeOnCheckPos{0.0f};
    float m_RollZ = 0.0f;
    float m_DefaultRollZ = 0.0f;
    float m_TargetRollZ = 0.0f;
    float m_StartRollZ = 0.0f;
    // Written by an auto-move zone: its position, its kind (0 move, 1 float) and its roll in degrees.
    glm::vec3 m_AutoMoveBoxPos{0.0f};
    int m_AutoMoveType = 0;
    float m_AutoMoveAngle = 0.0f;

    // Hit-stop and invincibility; a rev value becomes the timer at the end of the last phase.
    float m_Sleep = 0, m_SleepRev = 0, m_Muteki = 0, m_MutekiRev = 0, m_ShotMuteki = 0, m_ShotMutekiRev = 0;

    // Torch-light rates.
    float m_TorchLightRate = 0.0f;
    bool m_TorchLigthRateEnabel = false;
    float m_TorchLightHeadRate = 0.0f;
    bool m_TorchLigthHeadRateEnabel = false;

    // Animation, action timing.
    std::string m_CurrentAnimName;
    int m_TouchMovType = -1;
    glm::vec3 m_TouchMoveTarget{0.0f};
    float m_ActionTime = 0.0f;
    float m_AttackTime = -9999, m_AttackTimeEnd = -9999, m_AttackTime2 = -9999, m_AttackTimeEnd2 = -9999;
    unsigned int m_AttackId = 0;
    unsigned int m_AttackSnakeUniqueId = 0;
    int m_AttackSnakeNodeIdx = -1;

    // Field contacts, learning, HUD links.
    int m_TouchTreasureBoxId = -1, m_TouchCystalBreakBoxId = -1, m_TouchSwitchId = -1;
    bool m_bCheckLearn = false;
    engine::WeakRef<engine::GameObject> m_EnemyGauge, m_EnemyGaugeOffScreen;
    int m_NameChangeCodeIdx = -1;

    // Hair chains, pad.
    std::array<int, 2> m_HairChainNumTbl{};
    sPAD m_Pad;
    int m_ControlType = 0;

    // Damage memory.
    float m_PrevDmgCounter = 0.0f;
    float m_DmgDir = 0.0f, m_DmgAngle = 0.0f; // degrees, from the last hit
    bool m_bOiuchiDamage = false;             // took a pursuit hit in this down
    bool m_bNotDamageNockBack = false;
    bool m_bNotFloatDamage = false;
    bool m_bDirFix = false;
    float m_OverKill = 0.0f;
    int m_EventNo = -1;

    // The action table: every state has an entry; a state without a body refuses.
    std::array<DelegateAction, ACT_NUM> m_ActionDelegateTbl{};

    // Colours: the base colour of each part, and the three timed tints (0 main fade and flash, 1
    // exceed mode, 2 squad fade).
    std::array<glm::vec4, MOTGFX_NUM> m_BaseColorArray{};
    std::array<CColorAnim, 3> m_ColorAnim{CColorAnim(this), CColorAnim(this), CColorAnim(this)};

    // AI (CCharaAI.cpp: the driver, slots and targets; CCharaAIMove.cpp: movement and floor detours).
    // The AI's plan; 0 is none. Subclasses may use values of their own.
    enum class eACTIONTYPE : int
    {
        NONE = 0,
        RETURN = 1,
        MOVE_UP = 2,
        MOVE_DOWN = 3,
        MOVE_S = 100,
        MOVE_M = 200,
        MOVE_L = 300,
        JUMP = 301,
        GETDOWN = 302,
        MOVE_SP_0 = 303,
        MOVE_SP_1 = 304,
        MOVE_TARGET = 305,
        ATTACK_S = 1000,
        ATTACK_M = 1100,
        ATTACK_L = 1200,
        ATTACK_SP_0 = 1201,
        ATTACK_SP_1 = 1202,
        ATTACK_SP_2 = 1203,
        ATTACK_SP_3 = 1204,
    };
    // One character's AI state. The movement operations press bits of the character's pad and
    // answer true while they still press, false once arrived.
    class CCharaAI
    {
    public:
        enum class eACT : int
        {
            WAITINIT = 0,
            WAIT = 1,
            ACTION = 2,
            GUARD = 3,
            ESC = 4,
            DAMAGE = 5,
            ACTIVEWAIT = 6,
        };
        // Ends an approach early: (character, target, back, forward, bDistX).
        using DelegateIsMoveEnd = std::function<bool(CChara*, CChara*, float, float, bool)>;
        // Escape chance in percent by difficulty.
        static constexpr std::array<int, 3> ms_EscTbl{10, 30, 40};

        float m_Wait = 0.0f;
        float m_TimeOut = 0.0f;
        unsigned int m_EscCheckAttackId = 0;
        eACT m_Act = eACT::WAITINIT;
        eACTIONTYPE m_ActionType = eACTIONTYPE::NONE;
        eACTIONTYPE m_NextActionType = eACTIONTYPE::NONE;
        glm::vec3 m_MoveTarget{0.0f};
        eACT m_PrevAct = eACT::WAITINIT;
        int m_BetweenNum = 0;
        int m_ActionTypeStep = 0;
        unsigned int m_ComboOldActionId = 0;
        bool m_bOneTimeEscStop = false;

        void SetActionType(eACTIONTYPE type)
        {
            m_ActionType = type;
            m_ActionTypeStep = 0;
        }
        // Rolls once per attack of the target; on an escape presses B and enters ESC.
        bool CheckEsc(CChara* chara, CChara* target);

        static bool Move(CChara* chara, CChara* target, float back, float forward, bool bDistX,
                         const DelegateIsMoveEnd& isMoveEnd = nullptr);
        static bool MovePos(CChara* chara, const glm::vec3& tgtPos, float back, float forward, bool bDistX,
                            bool bUseBetweenNum);
        static bool MoveTgt(CChara* chara, const glm::vec3& tgtPos);
        static bool FreeMovePos(CChara* chara, const glm::vec3& tgtPos, float dist, float floorY);
        static bool FreeMoveAxis(CChara* chara, const glm::vec3& tgtPos, float distX, float distY);
        static bool KabeMove(CChara* chara, CChara* target, int LeftorRight, const glm::vec3& Min, const glm::vec3& Max,
                             float dist);
    };
    // Wait before an action in ticks, by difficulty: minimum and maximum.
    static constexpr std::array<std::array<int, 2>, 3> base_ai_tbl{{{40, 80}, {20, 40}, {5, 10}}};
    CCharaAI m_AI;
    bool m_bActiveRange = false;
    float m_ActiveRangeRadius = 0.0f;
    glm::vec3 m_ActiveRangeOffset{0.0f};
    float m_AIActiveRange = 0.0f;
    bool m_bAIActiveRange = false;
    bool m_bEscAction = false;
    eAITYPE m_AIType = eAITYPE::TYPE1;

    void UpdateAI();
    void InitAI() { m_AI.m_Act = CCharaAI::eACT::WAITINIT; }
    void ResetAIAct() { m_AI.m_Act = CCharaAI::eACT::WAITINIT; }
    bool IsNpcAIType() const { return static_cast<int>(m_AIType) > 99; }
    // An enemy whose AI is carrying out a return to its place (no push-out then).
    bool IsAIReturnAction() const;
    static void SetAIAttackChara(CChara* chara);
    static int GetAIAttackCharaNum();
    static void ClearAIAttackChara(CChara* chara);
    // 1 to max inclusive.
    static int RANDAI(int max);
    CChara* GetAIBaseTargetChara();
    CChara* GetAITargetChara(glm::vec3& tgtVec, bool bYReset);
    static int GetNoDamageCharaIdx(CChara* chara, CChara* target);
    void SetNearAttackTargetRoll();
    int CalcBetweenCharaNum(CChara* target);
    int CheckDifferCollision(CChara* target);
    void SetupDifferCollisionActionType(CChara* target, eACTIONTYPE nextType, eACTIONTYPE throughAction);
    void SetupDifferCollisionMove(int differ, CChara* target, eACTIONTYPE nextType, eACTIONTYPE throughAction);
    bool UpdateDefualtActionType();
    bool IsPositionRangeX(float min, float max) const;

    static const std::array<std::array<const char*, 6>, 3> ms_HairNameArray;
    static const std::array<std::array<const char*, 6>, 3> ms_HairCubeNameArray;

    CChara();
    CChara(const CChara& other);
    ~CChara() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara>(*this); }

    // Engine callbacks.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Asks destroyOne again and again until it reports no gauge of chara left, at most
    // GAUGE_DESTROY_TRIES times (a character has two gauges at most): a HUD that never answers
    // true must not hang the destruction. True when all went.
    static constexpr int GAUGE_DESTROY_TRIES = 8;
    static bool DestroyGauges(const CChara* chara, bool (*destroyOne)(const CChara*));

    // The character's record: the game data's player record for a pad character, else its own.
    CCharaData& Param() { return m_ParamRef ? *m_ParamRef : m_Param; }
    const CCharaData& Param() const { return m_ParamRef ? *m_ParamRef : m_Param; }

    // Flag words (each returns the word's new value; a test returns word AND f).
    int setFLG(int f) { return m_Flag = f; }
    int orFLG(int f) { return m_Flag |= f; }
    int andFLG(int f) { return m_Flag &= f; }
    int xorFLG(int f) { return m_Flag ^= f; }
    int clrFLG(int f) { return m_Flag &= ~f; }
    int tstFLG(int f) const { return m_Flag & f; }
    int setACTFLG(int f) { return m_ActFlag = f; }
    int orACTFLG(int f) { return m_ActFlag |= f; }
    int andACTFLG(int f) { return m_ActFlag &= f; }
    int xorACTFLG(int f) { return m_ActFlag ^= f; }
    int clrACTFLG(int f) { return m_ActFlag &= ~f; }
    int tstACTFLG(int f) const { return m_ActFlag & f; }
    int orPRGFLG(int f) { return m_PrgFlag |= f; }
    int andPRGFLG(int f) { return m_PrgFlag &= f; }
    int xorPRGFLG(int f) { return m_PrgFlag ^= f; }
    int clrPRGFLG(int f) { return m_PrgFlag &= ~f; }
    int tstPRGFLG(int f) const { return m_PrgFlag & f; }
    int orNOTFLG(int f) { return m_NotFlag |= f; }
    int andNOTFLG(int f) { return m_NotFlag &= f; }
    int xorNOTFLG(int f) { return m_NotFlag ^= f; }
    int clrNOTFLG(int f) { return m_NotFlag &= ~f; }
    int tstNOTFLG(int f) const { return m_NotFlag & f; }
    int setATKFLG(int f) { return m_AtkFlag = f; }
    int orATKFLG(int f) { return m_AtkFlag |= f; }
    int andATKFLG(int f) { return m_AtkFlag &= f; }
    int xorATKFLG(int f) { return m_AtkFlag ^= f; }
    int clrATKFLG(int f) { return m_AtkFlag &= ~f; }
    int tstATKFLG(int f) const { return m_AtkFlag & f; }
    int setATKFLG2(int f) { return m_AtkFlag2 = f; }
    int orATKFLG2(int f) { return m_AtkFlag2 |= f; }
    int andATKFLG2(int f) { return m_AtkFlag2 &= f; }
    int xorATKFLG2(int f) { return m_AtkFlag2 ^= f; }
    int clrATKFLG2(int f) { return m_AtkFlag2 &= ~f; }
    int tstATKFLG2(int f) const { return m_AtkFlag2 & f; }
    int orDMGFLG(int f) { return m_DmgFlag |= f; }
    int andDMGFLG(int f) { return m_DmgFlag &= f; }
    int xorDMGFLG(int f) { return m_DmgFlag ^= f; }
    int clrDMGFLG(int f) { return m_DmgFlag &= ~f; }
    int tstDMGFLG(int f) const { return m_DmgFlag & f; }
    // The same on any word held elsewhere (a saved word, a copy), changed in place. The flag words'
    // bits are plain ints, so one int form serves all seven of them; the pad word has its own.
    static int setFLG(int& data, int f) { return data = f; }
    static int orFLG(int& data, int f) { return data |= f; }
    static int andFLG(int& data, int f) { return data &= f; }
    static int xorFLG(int& data, int f) { return data ^= f; }
    static int clrFLG(int& data, int f) { return data &= ~f; }
    static int tstFLG(int data, int f) { return data & f; }
    static int orFLG(ePAD& data, ePAD f) { return static_cast<int>(data |= f); }
    static int andFLG(ePAD& data, ePAD f) { return static_cast<int>(data &= f); }
    static int xorFLG(ePAD& data, ePAD f) { return static_cast<int>(data = data ^ f); }
    static int clrFLG(ePAD& data, ePAD f) { return static_cast<int>(data = data & ~f); }

    // Identities and counters.
    static unsigned int GetUniqueId();
    static unsigned int GetAttackId();
    static unsigned int GetActionId();
    static unsigned int GetTmpActionId();
    bool SetAttackId(unsigned int attackId);
    bool IsAttackId(unsigned int attackId) const;
    void ResetAttackId();
    const std::string& GetCode() const { return m_BaseParam.m_Code; }
    bool IsActive() const { return m_bActive; }

    // Registry and queries (first match in registry order).
    static void AddObjectList(CChara* obj, eOBJTYPE type);
    static void RemoveObjectList(CChara* obj);
    void DestroyObject();
    static CChara* GetControlChara();
    static CChara* GetObjectFromId(int id);
    static CChara* GetObjectFromUniqueId(unsigned int uniqueId);
    static unsigned int GetLastDestroyAttackActionIdFormUniqueId(unsigned int uniqueId);
    static CChara* GetNotActiveCharaFromCode(const std::string& code);
    static CChara* GetNearChara(int no, const glm::vec3& pos);
    static CChara* GetNearChara(const CChara* chara, bool bFront, bool bCheckSameNo);
    static CChara* GetNearNeverSeenChara(const CChara* chara, float& dist);
    static float GetNearCharaDistance(int no, const glm::vec3& pos, bool checkAI);
    static float GetFarCharaDistance(int no, const glm::vec3& pos);
    static float GetFarCharaDistanceX(int no, const glm::vec3& pos, bool bVersus, glm::vec3& retPos);
    // The same, telling "nobody qualified" (false) apart from a character at distance 0.
    static bool FindFarCharaX(int no, const glm::vec3& pos, bool bVersus, float& distance, glm::vec3& retPos);
    static bool IsBossChara();
    static void SetTmpVal(int no, int flag);

    // Switches.
    static void EnableUpdate() { ms_bUpdate = true; }
    static void DisableUpdate() { ms_bUpdate = false; }
    static void EnableMainUpdate() { ms_bMainUpdate = true; }
    static void DisableMainUpdate() { ms_bMainUpdate = false; }
    static void OnAdsorbItem() { ms_bAdsorbItem = true; }
    static void OffAdsorbItem() { ms_bAdsorbItem = false; }
    static void OnControl();
    static void OffControl();
    // Back to the values of a fresh start (tests, and the end of a run).
    static void ResetStatics();

    // Activation and shadow.
    void SetActive(bool flag);
    void SetShadow(bool flag);
    engine::Transform* GetShadowTransform() const;
    bool IsShadowEnable() const;
    static void UnloadAvatorScene(const std::string& code);
    std::string GetVoiceName() const;
    glm::vec3 GetPos() const;
    void SetPos(const glm::vec3& pos);

    // Set-up steps and phases.
    void UpdateChara();
    void InitParam();
    void InitChara();
    void InitOhter();
    bool PreProc();
    void MainProc();
    void MoveProc();
    void PostProc0();
    void PostProc1();
    void PostProc2();
    void ActionPostMain();
    void UpdateCondition();
    void UpdateRespawnTime();
    void InitPad();

    // Action table and dispatch.
    void SetupDelegateActionTbl();
    void ActionMain();
    eACT CheckAction();
    void UpdateAction();
    void UpdateActionScripte();
    eACT CheckPostAction();
    void ActNoReq(eACT act);
    void NextAction(eACT actno);
    bool DefaultAction(const std::string& animName);
    void AddActStep(int add) { m_ActStep += add; }
    bool IsActionTime(float time) const { return time <= m_ActionTime; }
    void ResetAttackParam();
    bool IsDestroyAttack() const;
    bool IsDead() const;
    bool IsDamageAction() const;
    bool IsSquad() const { return m_ControlMode == AI && m_AIType == eAITYPE::SQUAD; }
    // The body of a state that has none: refuses, so the dispatch falls back to KAMAE.
    bool ActNoBody() { return false; }
    // Steps of the air-damage body; the 100s are the legs of a chain pull.
    struct eFDAMAGESTEP
    {
        enum : int
        {
            INIT = 0,
            MAIN = 1,
            WAIT = 2,
            SNAKE_PULL_MAIN = 100,
            SNAKE_PULL_END = 101,
            SNAKE_PULL_WAIT = 102,
        };
    };
    // A chain pull of an air-damage body (chara/actions/CCharaActDamage.cpp): the start when one is
    // pending (true when it started), then the slow leg (step 100) and the release (step 101).
    bool CheckActFDamageSnake();
    void UpdateActFDamage_SNAKE_PULL_MAIN();
    void UpdateActFDamage_SNAKE_PULL_WAIT();
    // The wait before a respawn, and the dying screen filter.
    void SetRespawnTime();
    // Broken parts and defeat rewards (chara/actions/CCharaActBreak.cpp). BreakParts is false when
    // there is no body puppet or the node is not visible.
    bool BreakParts(const std::string& nodeName, unsigned int actionId);
    void DropDestoryGassCrystalFromPos(const glm::vec3& pos, float delay);
    void DropDestoryGassCrystal(const std::string& node, float delay);

    // Avatar and model set-up.
    bool IsHuman() const;
    void AvatarLoadReqAll();
    void AvatarLoadReq(int type, int equipId, const char* constrainBone);
    bool UpdateSetupAvatarMotGfx(bool rebind);
    bool SetupBodyAvatarMotGfx(bool rebind);
    bool SetupAvatarMotGfx(int type, const char* constrainBone, bool bAnim, bool bBind);
    void BindAvatarMotGfx(int type, const char* constrainBone);
    void SetupHeadVisibility();
    bool IsSetupAvatarMotGfx() const;
    void SetupMotion(CCharaData::eEQUIPWEAPONTYPE type);
    static void MAN_WeaponScaleDelegateNodeUpdateCallback(CChara* chara, CMotGfx2* mg, int idx);
    static void WOMAN_WeaponScaleDelegateNodeUpdateCallback(CChara* chara, CMotGfx2* mg, int idx);
    static const char* GetHairNodeName(int no, int idx);
    void ResetWeapon();
    void EnableNodeVisibility();
    void ChangeDefaultWeapon();
    void InitMotGfx();
    void VoiceDataReq();
    bool UpdateSetupVoice();
    CMotGfx2* MotGfx(int type) const;
    CMotGfx2* Body() const { return MotGfx(eMOTGFXTYPE::BODY); }

    // Animation playback.
    void PlayAnim(int id, const std::string& animName, float rate, float startFrame, bool bUpdateMtx);
    void PlayAnim(const std::string& animName, float rate, float startFrame)
    {
        PlayAnim(0, animName, rate, startFrame, true);
    }
    void PlayAnimNotBaseMtxUpdate(const std::string& animName, float rate, float startFrame)
    {
        PlayAnim(0, animName, rate, startFrame, false);
    }
    void PlayMotGfxAnim(int motgfxType, const std::string& animName, float rate, float startFrame, bool bLoop);
    // Told of every clip a body or weapon puppet was asked to play and lacks (the content sweep's
    // seam); none by default.
    static inline void (*ms_OnMissingClip)(const CChara&, int motgfxType, const std::string& animName) = nullptr;
    void PlayHeadAnim(const std::string& animName, float rate, float startFrame, bool bLoop)
    {
        PlayMotGfxAnim(eMOTGFXTYPE::HEAD, animName, rate, startFrame, bLoop);
    }
    void PlayExceedAnim(const std::string& animName, float rate, float startFrame)
    {
        PlayMotGfxAnim(eMOTGFXTYPE::EXCEED, animName, rate, startFrame, false);
    }
    bool IsAnimEnd(int id) const;
    void SetHeadAnim(eHEADANIMTYPE type, bool bForce);
    void UpdateHeadAnim();
    bool IsEnableAnimationEntry(int id) const;
    void SetAnimSpeed(float) {}
    void UpdateMotGfx1();
    void UpdateMotGfx2();
    float CalcBackRate() const;
    bool IsNotEventCharaWarp() const { return m_DefaultArrangementPosWarpStep == 1; }
    void SetWeaponDefaultAnim();

    // Services of the action bodies.
    void PlayVoice(eVOICEID id);
    // The jump voice, on a draw of one in two.
    void PlayJumpVoice();
    void PlayFootSE();
    bool IsPlayRunStart() const;
    // A smoke or other effect at the character's position and rotation.
    void CreateEffectAtChara(int eftId);

    // Melee (chara/actions/CCharaActMelee.cpp). One of the nine attack voices of the power class of
    // atk_flag (m_AtkFlag for 0): an ordinary call stays silent one time in four, a forced one never.
    void PlayAttackVoice(int atk_flag, bool bFroce);
    // The exceed slash, queued to show 3 ticks before the attack window opens; nothing outside
    // exceed mode.
    void EFT_EXCEED(int eftId, const glm::vec3& ofs, const glm::vec3& rot);
    // Exceed mode (chara/actions/CCharaActExceed.cpp).
    bool ActExceedMove();
    bool ActExceedCharge();
    void ChargeLifeToSp();
    bool ActExceedAttack();
    void ActExceedAttack_CheckLever();
    bool ActExceedAttack_EXCEED_KERBEROS();
    bool ActExceedAttack_EXCEED_DECOY();
    bool ActExceedAttack_EXCEED_LEVIATHAN();
    bool ActExceedAttack_EXCEED_KERBEROS_DECOY();
    bool ActExceedAttack_EXCEED_KERBEROS_LEVIATHAN();
    bool ActExceedAttack_EXCEED_DECOY_LEVIATHAN();
    bool ActExceedAttack_EXCEED_DECOY_DEATHSCYTHE();
    bool ActExceedAttack_EXCEED_LEVIATHAN_DEATHSCYTHE();
    bool CheckExceed2();
    float GetSpPercent() const;
    // The ground end (KAMAE, false) or the air end (a fall the landing ends, true) of an exceed body.
    bool ExceedEnd();
    bool ExceedAirEnd();
    // Breaks the crystal-break box the character stands at, if any.
    void CystalBreak();
    // Finishers (chara/actions/CCharaActDestroy.cpp): the set-up every body shares at step 0 (the
    // power fields only where bPowerFields), and the end: 30 ticks of invincibility and KAMAE.
    void DestroyAttackFrame(int posture, const char* clip, bool bPowerFields);
    bool DestroyAttackEnd();
    void SetDestroyAttackEndMuteki();
    void SetSpdFromRot(float spd, float acc, float rot);
    // Finisher 17's dash (rollZ its angle, rollY the facing) and the hit at its end.
    bool ActDestroyAttack17_Step1(float rollZ, float rollY);
    bool ActDestroyAttack17_Step2(float rollZ, bool bLast);
    // Finisher 24's spark turn: base plus a whole number of degrees from -10 to 9.
    static float DestroyAttack24SparkAngle(float base);
    void SetTargetRoll(const CChara* tchara);
    glm::vec3 CalcXFlipVector(const glm::vec3& vec) const;
    static glm::vec3 NormalizeOrZero(const glm::vec3& v);
    // The exceed look without the mode: unit part, tint, gauge and camera shake, the start burst.
    void ExceedLookOn(bool bVibration);
    void ExceedLookOff();
    // An effect at the body node "body" that follows it.
    CEffectInstance* CreateBodyEffect(int eftId, int linkFlag);
    // The right-hand weapon puppet of the current slot, which plays the strikes' weapon clips.
    int RightWeaponMotGfxType() const { return eMOTGFXTYPE::WEAPON_R + 2 * Param().m_CurrentWeaponSlot; }
    // The sword bodies of the gun-and-sword set (the dual-sword set shares them).
    bool ActAttack1_GUNSWORD();
    bool ActAttack2_GUNSWORD();
    bool ActAttack3_GUNSWORD();
    bool ActAttack4_GUNSWORD();
    bool ActAttack5_GUNSWORD();
    bool ActDashAttack_GUNSWORD();
    bool ActFAttack1_GUNSWORD();
    bool ActFAttack2_GUNSWORD();
    bool ActFAttack3_GUNSWORD();
    bool ActFAttack4_GUNSWORD();
    bool ActFAttack5_GUNSWORD();
    bool ActFAttack6_GUNSWORD();
    bool ActFUpAttack1_GUNSWORD();
    bool ActFDownAttack1_GUNSWORD();
    // The dual swords' leaping cut.
    bool ActAttack4_DUALSWORD();
    // The long sword (chara/actions/CCharaActLongSword.cpp): a loaded ATKUP or TECUP blade strikes
    // 1.5 times as hard and spends a charge.
    void LONGSWORD_SetAtkPowRate(float atkRate, float upAtkRate, float tecRate, float upTecRate);
    // PRG_FLAG ATKSPARM while the right-hand weapon holds a bullet.
    void SetBulletAtkSArm();
    bool ActAttack1_LONGSWORD();
    bool ActAttack2_LONGSWORD();
    bool ActAttack3_LONGSWORD();
    bool ActDownAttack1_LONGSWORD();
    bool ActFAttack1_LONGSWORD();
    bool ActFAttack2_LONGSWORD();
    bool ActFAttack3_LONGSWORD();
    bool ActAttackSkill1_LONGSWORD();
    bool ActAttackSkill2_LONGSWORD();
    bool ActDashAttack_LONGSWORD();
    // The bow's kicks and arrow jump.
    bool ActAttack1_ARROW();
    bool ActAttack2_ARROW();
    bool ActAttack3_ARROW();
    bool ActAttack4_ARROW();
    bool ActAttack5_ARROW();
    bool ActUpAttack1_ARROW();
    bool ActDownAttack1_ARROW();
    bool ActFAttack1_ARROW();
    bool ActFAttack2_ARROW();
    bool ActFAttack3_ARROW();
    bool ActFAttack4_ARROW();
    bool ActFUpAttack1_ARROW();
    bool ActFDownAttack1_ARROW();
    // The shuriken's strikes and spins (chara/actions/CCharaActShuriken.cpp). The spheres of the set:
    // five on the bare hand while the star is away, nine along it in the hand (fourteen in exceed).
    void SetShurikenAttackCollision();
    // The move's rates, 0.3 times as much while the star is away.
    void SetShurikenAtkPow(float pow, float tec);
    // One frame of the flying spin's steering (not scaled by the frame's ticks).
    void ActFDownAttack1_SHURIKEN_UpdateSpd();
    bool ActAttack1_SHURIKEN();
    bool ActAttack2_SHURIKEN();
    bool ActAttack3_SHURIKEN();
    bool ActAttack4_SHURIKEN();
    bool ActUpAttack1_SHURIKEN();
    bool ActFAttack1_SHURIKEN();
    bool ActFAttack2_SHURIKEN();
    bool ActFAttack3_SHURIKEN();
    bool ActFUpAttack1_SHURIKEN();
    bool ActFDownAttack1_SHURIKEN();
    bool ActDashAttack_SHURIKEN();
    // The legs of a ground shooting state walk or back off with the lever while the upper body
    // shoots; at neutral (or bStop) they stand still with the upper body.
    void SteerShotLegs(bool bStop);
    // The gun bodies by motion type: the left gun's shots, the dual-wield set's right gun.
    bool ActShot1_GUNSWORD();
    bool ActFShot1_GUNSWORD();
    bool ActAttack1_DUALWIELD();
    bool ActFAttack1_DUALWIELD();
    // The dual-sword shot chain and the long-sword reload (CCharaActDualShot.cpp).
    bool ActShot1_DUALSWORD();
    bool ActShot2_DUALSWORD();
    bool ActShot4_DUALSWORD();
    bool ActShot5_DUALSWORD();
    bool ActShot6_DUALSWORD();
    bool ActFShot1_DUALSWORD();
    bool ActFShot2_DUALSWORD();
    bool ActShot1_LONGSWORD();
    // The bow's draw, hold and loose and the shuriken's raise, hold and throw (CCharaActBowShot.cpp).
    bool ActShot1_ARROW();
    bool ActFShot1_ARROW();
    bool ActShot1_SHURIKEN();
    bool ActFShot1_SHURIKEN();

    // Virtual pad.
    void MakePad();
    // Any other type reads as nothing pressed.
    int GetPadData(ePADTYPE type) const
    {
        const int t = static_cast<int>(type);
        return t >= 0 && t <= 3 ? static_cast<int>(m_Pad.Get(type)) : 0;
    }
    static int tstFLG(ePAD data, ePAD flag) { return static_cast<int>(data & flag); }
    void MoveTo(const glm::vec3& pos, bool bNotRunStart);
    void StopMoveTo() { m_FuncPadType = eFUNCPADTYPE::NONE; }

    // Gravity roll, speeds and the controller.
    glm::vec3 CalcVectorFromRollZ(const glm::vec3& vec) const;
    float GetRoll() const;
    bool IsRev() const { return std::abs(GetRoll()) > 90.0f; }
    // Whether pos lies ahead along world x: the angle between (pos.x - x, 0, 0) and the facing is
    // 90 degrees or less (the same x counts as ahead).
    bool IsFrontVector(const glm::vec3& pos) const;
    void SetXSpd(float spd, float acc);
    void SetYSpd(float spd, float acc) { m_YSpd = spd, m_YAcc = acc; }
    void SetZSpd(float spd, float acc) { m_ZSpd = spd, m_ZAcc = acc; }
    void ResetSpdAll();
    void SetFloat();
    bool IsFreeMove() const { return m_MoveType != eMOVETYPE::NORMAL; }
    bool IsCharacterControllerEnable() const;
    engine::CharacterController* Controller() const;
    void MovePos(const glm::vec3& mov);
    void AddPos(const glm::vec3& pos, bool bRollZ, bool bFroce);
    void SetTakeOnOffset(float y, bool bAddTenOffset);
    void SetTakeOnOffsetY(float y, bool bAddTenOffset);
    glm::vec3 CalcTakeOnOffset(bool bNotSkinWidth, float add) const;
    void OnControllerHit(const engine::ControllerColliderHit& hit);
    // Gives the character its capsule unless it is marked to go without one.
    void SetupCharacterController();
    void UpdateSpd();
    void UpdateParentLinkSpd();
    void UpdateXSpd();
    void UpdateYSpd();
    void UpdateZSpd();
    void UpdateDSpd();
    void UpdateBSpd();
    glm::vec3 FloorVector(float s, float a, bool bTurn) const;
    // Whether the X channel moves the character off the floor this frame (not along it).
    bool IsXSpdOffFloor() const;
    // Where s units of the X channel (the Y channel) move the character this frame, in the world,
    // when it does not move freely; the speed updates and the homing boost's aim share it.
    glm::vec3 XSpdMove(float s) const;
    glm::vec3 YSpdMove(float s) const;

    // Floors and walls (CCharaFloor.cpp).
    bool FloorRayCast(engine::RaycastHit& hit, float& baserot, float& rot);
    float GetFloorRoll(bool bCheckFlag) const;
    void SetBaseRot(float angle);
    bool IsPostionTakeOn(float add) const;
    void ForceTakeOn(bool bClearFloatFloorHit);
    // The floating floor the character stands over, or null.
    CFieldFloatColl* GetFloorFloatColl() const;
    // Standing (not airborne) on a floating floor.
    bool IsStandFloatFloor() const { return !tstPRGFLG(PRG_FLAG::FLOAT) && GetFloorFloatColl(); }

    // Depth lanes (CCharaZJump.cpp).
    bool ActZJumpMove(int takeonSE);
    void ClearBackCharaSeetting();

    // Facing, nodes and the ground (CCharaGround.cpp).
    void SetRoll(float roll);
    void RollTargetPos(const glm::vec3& pos);
    bool IsLockArea() const;
    void SetForceUpdate();
    glm::vec3 GetFootPos() const;
    glm::vec3 GetNodePos(int type, std::string_view name) const;
    glm::vec3 GetNodePos(std::string_view name) const { return GetNodePos(eMOTGFXTYPE::BODY, name); }
    glm::vec3 GetNodePosFromIdx(int idx) const;
    float GetNodeRot(std::string_view name) const;
    float GetNodeRotFromIdx(int idx) const;
    float GetNodeRotEftAngle(std::string_view name) const;
    float GetNodeRotEftAngleFromIdx(int idx) const;
    float GetShadowHipPosX() const { return GetNodePos(eMOTGFXTYPE::BODY, NODE_MOVE).x; }
    glm::vec3 GetNearDamageCollPos(const glm::vec3& pos) const;
    static glm::vec3 _GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal, const glm::vec3& down,
                                            float rollZ);
    static glm::vec3 _GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal);
    glm::vec3 GetGroundPosAndNormal(const glm::vec3& pos, glm::vec3& normal) const;
    glm::vec3 GetGroundPos(const glm::vec3& pos) const;
    glm::vec3 GetNodeGroundPos(std::string_view name) const;
    glm::vec3 GetNodeGroundPosAndNormal(std::string_view name, glm::vec3& normal) const;
    bool IsGroundHit(const glm::vec3& pos, const engine::GameObject* checkTs) const;
    // Whether point lies on the floor side of from under rollZ (below it under roll 0); no side
    // under an odd roll.
    static bool IsFloorSide(const glm::vec3& point, const glm::vec3& from, float rollZ);

    // Passes of the other character systems, called by the phases and the manager's pipeline.
    void UpdateNotEventChara();
    void UpdateCommand();
    void UpdateCombo();
    void ClearCommand();
    void DestroyAttackExec();
    void ThrowExec();
    eACT CheckAttack();
    eACT CheckUkemi();
    eACT CheckJump();
    eACT CheckKamae();
    eACT CheckRespawn();
    eACT CheckDamage();
    eACT CheckTakeOn();
    eACT CheckTakeOff();
    void UpdateTakeOn();
    // Body push-out (CCharaBody.cpp).
    void SetBodyCollision(const std::string& nodeName, float radius, const glm::vec3& offset);
    void BodyExec();
    bool CheckBody(const CChara& tChara) const;
    // Measures the overlap with tChara and pushes both apart; always false.
    bool CheckBodyCollision(CChara& tChara);
    void UpdateAttackTime();
    void UpdateAttackCollision();
    void CalcDamageNodePos();
    void ClearAttackCollision() { m_AttackCollision.clear(); }
    // Projectiles against characters (CCharaShot.cpp).
    static void ShotVsShotExec();
    void AttackExec();
    void ShotExec();
    bool CheckReflect(const CShotInstance& shot) const;
    bool IsShotGuard() const;
    void BreakPartsAttackExec();
    void UpdateAddEffect();
    void UpdateFieldDamage();
    void UpdateLife();
    void UpdateBulletCollTime(float rate, bool bAllSlot);
    void UpdateDelayEffect();
    void UpdateLvUp();
    static void UpdateLvUp(CCharaData& data);
    int CalcNextExp() const { return Param().CalcNextExp(); }
    int CalcDropItem(const CChara& target, bool bFinisher) const;
    int CalcDropItemElement() const;
    // The drop roll of this character as the drop action makes it: the item, and for a material
    // the element grade on its last attacker's luck.
    void CalcDropItemAndElement(int& itemId, int& element) const;
    // The drop given straight to the player (large finishers, broken boss parts).
    void DirectDropItem(const glm::vec3& pos);
    void SetBossBreakDamageCommon(const glm::vec3& pos);
    void DropBossBreakDamageGassCrystal(const glm::vec3& pos);
    void SetBossBreakDamageExplosion(const glm::vec3& pos);
    // Hair chains (CCharaHair.cpp): anchors each physics step, wind and write-back late.
    void UpdatePhysics();
    void UpdatePhysicsMotGfx();
    void PhysicsInit(bool bInit);
    void AddPhysicsPos(const glm::vec3& add);
    // The cube name of link idx of chain no (0 to 2), or null.
    static const char* GetHairName(int no, int idx);
    engine::Transform* FindHairCube(int no, int idx) const;
    void InitLife(bool bAlive);
    void SetDefaultCharacterControllerSetting();
    void UpdateColor();
    void UpdateKabeClip();
    void ClearAIAttackChara() { ClearAIAttackChara(this); }
    void ClearTouchId();
    void AddExp(int exp);
    void IncCountTbl(CCharaData::eCOUNTLIST no);

    // Status effects (CCharaStatus.cpp). Slot 0 holds the harmful kinds, slot 1 the raising ones.
    void SetAddEffect(int slot, CEquipData::eADDEFF kind, int power, CChara* attacker, const glm::vec3& pos,
                      const glm::vec3& offset, bool bPlaySe, bool bForce);
    bool IsAddEffBlindness() const;
    bool IsAddEffFreeze() const;
    bool IsAddEffSleep() const;
    bool IsAddEffConf() const;
    void ClearAddEffSleep();
    void ClearAddEffFreeze();
    void ClearAddEffectEft();
    void ClearAddEffectIcon();
    void ClearDamageAddEffect();
    void ClearDualSwordAddEffect();
    void CheckCombatEvalAddEffEnemyDestroy();
    void ReqDelayEffect(int id, float delay, const glm::vec3& offset, const glm::vec3& rot, const glm::vec3& scale);
    // Life a vampire crystal gives back for a hit of that power: a fifth, at least 1 for any hit.
    static int CalcVampireRecovery(int power);

    // Life, damage reactions and voices (CCharaLife.cpp). Every life change is pending until the
    // life update folds it in.
    void AddLife(int add, bool bLog = false, bool bDisp = false, const glm::vec3& pos = glm::vec3(0.0f));
    void SetJointAddLife(int id);
    void PlayDamageVoice(eACT act);
    void StopVoice();

    // The current attack, its windows and spheres (CCharaAttack.cpp). Action bodies describe
    // their attack through these; an action change puts them back to rest.
    void SetAtkPowRate(float pow, float tec, eATKTYPE type);
    void SetAttackAngle(float dir, float angle);
    void SetRangeAttack(float dist, float angle);
    void SetAttackTime(float start, float end);
    void SetAttackTime2(float start, float end);
    void SetDefaultAttackSe();
    void SetAttackHitSERev(eSoundID hit, eSoundID swing);
    void SetAttackHitEffectRev(int eftId) { m_AtkHitEftRev = eftId; }
    void SetAttackStiff(float gap) { m_AtkStiffGap = gap; }
    void SetAttackHitRev(float hit) { m_AtkHitRev = hit; }
    void SetAtkBSpdRev(float spd, float acc);
    void SetAtkDmgActRev(eACT act);
    void SetBackStabStiff();
    bool IsBackStabSitff() const;
    CCollision* SetDamageCollision(const std::string& nodeName, float radius, const glm::vec3& offset);
    void ResetDamageCollision();
    void SetAttackCollision(const std::string& nodeName, float radius, const glm::vec3& offset);
    bool SetAttackCollision(int motGfxType, const std::string& nodeName, float radius, const glm::vec3& offset);
    void SetWeaponAttackCollision(eWEAPONHANDTYPE type, const std::string& nodeName, float radius,
                                  const glm::vec3& offset);
    // A sphere's centre now: its node's world matrix (in its part) applied to its offset.
    glm::vec3 CalcCollisionPos(const CCollision& c) const;
    // Yaw in degrees: the y Euler angle of the transform.
    float GetYaw() const;

    // The melee pass and its tests (CCharaAttackExec.cpp).
    bool CheckAttack(CChara* tChara);
    static bool CheckAttackFlag(unsigned int attackId, int atkflag, int atkflag2, CChara* tChara, bool bMutekiCheck);
    bool CheckOffset(CChara* tChara);
    bool CheckAttackReflect(CChara* tChara);
    bool IsFront(const CChara* tChara) const;
    bool CheckAttackCollision(CChara* tChara, glm::vec3& hitPos);

    // One hit applied (CCharaAttackResult.cpp).
    sAttackResultDesc SetupAttackResultDesc(CChara* tChara);
    static int MakeDmgFlag(int atkflag, int atkflag2, CChara* chara, CChara* tChara);
    static void SetAttackResult(sAttackResultDesc& desc, CChara* chara, CChara* tChara, const glm::vec3& hitPos);
    eATKRESULTSTATUS GetAtkResultStatus(eATKTYPE atkType, int element) const;
    static glm::vec3 CalcStringOffset(int num);
    void PlayDamageSE(eSoundID id, const glm::vec3& pos, bool bCrt);
    // The hit sounds' form: no loop, ranges 5 and 15, the distance fade on.
    static void PlaySE(eSoundID id, const glm::vec3& pos, float vol, bool bSameFrameCheck);

    // Camera shakes of the action bodies (CCharaSe.cpp).
    static void SHAKE_S();
    static void SHAKE_L();

    // Clash and reflect results (CCharaHitClash.cpp).
    void SetAttackReflectResult(CChara* tChara, const glm::vec3& hitPos, const glm::vec3& atkBasePos);
    void SetOffsetResult(const sAttackResultDesc& desc, CChara* tChara, const glm::vec3& hitPos,
                         const glm::vec3& atkBasePos);
    void SetShotOffsetResult(CShotInstance* shot, const glm::vec3& hitPos, const glm::vec3& atkBasePos);
    // The landing marker of a grenade this character threw; CalcGrenadeLanding gives its ground
    // point and flight ticks (0 and no marker when the shot has no downward acceleration).
    void SetGrenadeLandingArea(CShotInstance* shot);
    float CalcGrenadeLanding(const CShotInstance& shot, glm::vec3& landing) const;
    // Hit counters, super armour, SP gain, throw damage and rumble (CCharaHit.cpp).
    enum class eVIBRATIONTYPE : int
    {
        EXCEED = 0,
        DAMAGE = 1,
        DEAD = 2,
    };
    void AddHit(float hitRev, CChara* tChara, bool bShot);
    void AddDmgHit(float hitRev);
    void IncDamageCounter() { ++m_DamageCounter; }
    void AddSuperArmDmg(int dmg);
    bool IsSuperArmBreak() const;
    // SP gained for a hit worth add (clamped to 1 .. ADD_SP_MAX), scaled by skills and low life.
    int CalcAddSp(int add);
    void AddSp(int sp) { m_AddSp = static_cast<float>(sp); }
    // The damage of a throw by the last attacker; 0 when it is gone.
    int AddThrowDamage(float atkPowRate);
    void SetVibration(eVIBRATIONTYPE type);
    // The added power rate of the hand's weapon on target (the bow's); 0 without a weapon.
    float WeaponCalcAddAtkPowRate(eWEAPONHANDTYPE hand, CChara* target);

    // Existing stat queries.
    int GetExceedType() const;
    bool IsValidSkillType(CSkillParamData::eTYPE type) const;
    bool IsExceedMove() const;
    // Weapon mastery: both values times 1 + 0.065 lv in single precision, truncated toward zero.
    static void _CalcSkillWeaponMasteryLevel(int lv, int& atk, int& tec);

    // Stat totals and the numbers of one hit (CCharaDamage.cpp). All single precision, truncated
    // toward zero after each multiplying step; nothing here keeps state.
    float GetAtkRate() const;
    float GetTecRate() const;
    float GetDefRate() const;
    int GetTotalDef() const;
    int GetTotalMinDef() const;
    int GetTotalLuc() const;
    int GetSkillTotalParam(CSkillParamData::eTYPE type) const;
    float GetLifePercent(float rate);
    float GetAntiElementRate(int element) const;
    static float CalcAntiPar(eATKTYPE type, int element, const CChara& target);
    static bool CalcCritical(eATKTYPE type, int baseTec, int weaponTec, int skillAddTec, float tecRate, float acssRate,
                             const CChara& target);
    static int CalcAttackPow(eATKTYPE type, int baseAtk, int weaponAtk, int skillAddAtk, int baseMin, int skillAddMin,
                             float atkRate, int element, float atkPowRate, int exceedFlags, bool backAttack,
                             CChara& target);
    static int CalcArmorAttackPow(eATKTYPE type, int element, int baseTec, int weaponTec, int skillAddTec,
                                  float tecRate, float tecPowRate, const CChara& target);
    static eCALCADDEFFRESULT CalcAddEffect(CEquipData::eADDEFF kind, int luck, const CChara& target, bool forced);
    // A status kind's resistance on the target (its row and its equipment) and the skill that raises
    // it; false, with no resistance, for a kind no skill resists.
    // The target's resistance to a status kind, 0 to 100: its own and its equipment's, and 20 a
    // level of the kind's resistance skill.
    static float AddEffectResistRate(CEquipData::eADDEFF kind, const CChara& target);
    static bool AddEffectResist(CEquipData::eADDEFF kind, const CChara& target, int& resist,
                                CSkillParamData::eTYPE& skill);
    void CalcSkillWeaponMasteryLevel(int equipKind, int& atk, int& tec) const;
    bool IsSkillValidAttackAct(eACT act) const;

    // Virtual operations, in slot order.
    virtual void Setup() {}
    virtual void RenderGUI() {}

    // Developer overlays: labels for an immediate-mode overlay to draw (nothing in the game draws
    // or calls them). A label is drawn in black one pixel down and right, then in white.
    struct sDebugLabel
    {
        glm::vec2 m_Pos{0.0f};
        glm::vec2 m_Size{640.0f, 32.0f};
        glm::vec4 m_Color{1.0f};
        std::string m_Text;
    };
    static inline std::vector<sDebugLabel> ms_DebugLabels;
    // Told of every hit once its damage is applied (the run's hit log); null when nobody listens.
    static inline void (*ms_OnHit)(const CChara& victim, const sAttackResultDesc& desc) = nullptr;
    static void RenderDebugLabel(int idx, const std::string& str);
    // Code, previous damage counter and AI routine with the set FLAG bits, then the set PRG_FLAG
    // and NOT_FLAG bits, on three rows from 4 x the character's list place; the next free row.
    int RenderDebugFlag(int idx) const;
    // The player character's 24 counters, one a row from idx; the next free row.
    int RenderCountTbl(int idx) const;
    virtual void SetAnimIdFilter(eMOTGFXFLAGTYPE type);
    virtual bool IsDamageCheck() { return true; }
    virtual int GetTotalHp();
    virtual void OnDestroyCallback() {}
    virtual void InitCharaCallbackBefore() {}
    virtual void InitCharaCallback() {}
    virtual void DestoryCallback(CChara*) {}
    virtual void UpdateLifeCallback() {}
    virtual void UpdateJointLifeCallback() {}
    virtual void SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* chara, CChara* tChara,
                                               const glm::vec3& hitPos)
    {
        (void)desc, (void)chara, (void)tChara, (void)hitPos;
    }
    virtual void CheckDamageCallback() {}
    virtual void UpdateActionScripteCallback() {}
    virtual void PostProc2Callback() {}
    virtual void UpdateMtxAfterCallback() {}
    virtual void UpdateMoveCallback(const glm::vec3&) {}
    virtual void UpdateActionCallback() {}
    virtual const char* GetAddEffectAttachNode() { return nullptr; }
    virtual glm::vec3 GetAddEffectStringPos();
    virtual int GetCannonBase1Idex() { return 0; }
    virtual int GetCannonBase2Idex() { return 0; }
    virtual int AICalcBetweenCharaNum(CChara* target) { return CalcBetweenCharaNum(target); }
    virtual void SetupAtkOperator();
    virtual eENDCONTENTRET GetEndContentStartAct(eACT& act)
    {
        act = eACT::EVENT7;
        return eENDCONTENTRET::BACKZ;
    }
    virtual bool IsEndContentForceTakeOn() { return true; }
#define X(name) virtual bool name();
#define W(name) virtual bool name();
#define K(name) virtual bool name();
#include "chara/CCharaActList.h"
#undef X
#undef W
#undef K
    virtual void SetupCommboCommand();
    virtual void SetupCommand();
    virtual glm::vec3 GetTorchLightFliterHeadPos();
    virtual void UpdateAnySpd() {}
    virtual int GetAIWaitTime(int level, int idx);
    virtual bool IsEsc(float par, const glm::vec3& playerVec);
    virtual void PadRideOnJump();
    virtual bool UpdateAIAction();

protected:
    // The MAIN step: the frame phases of the character's own update.
    void UpdateMainStep();

    // Status effects and life, in steps.
    bool HasAddEffect(CEquipData::eADDEFF kind) const;
    void ClearHarmfulAddEffect(CEquipData::eADDEFF kind);
    bool IsAbsorbDamageFloor() const;
    void UpdateLifeGauges(float dt);
    int GetMinLife();
    void FoldLife();
    void UpdateSp(bool cleared, float dt);
    eACT DamageReaction();
    // This frame's move, summed by the speed channels.
    glm::vec3 tmpUpdateSpd{0.0f};
};
