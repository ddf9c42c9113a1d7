#pragma once

#include "core/CConfigData.h"

#include <functional>
#include <string>

struct CGameTables;
class CCharaData;
class CSkillData;
class CItemInvntory;
class CEquipInvntory;
class CMissionScoreBoard;

// What the records and tables need of the live game data beyond themselves. The game data implements it;
// tests hand in a small fixture. Nothing here owns anything.
class CGameDataLink
{
public:
    virtual ~CGameDataLink() = default;

    virtual CConfigData& ConfigData() = 0;
    virtual CCharaData& CharaData() = 0;
    // The base record (slot 0): the learned and new skill bits of every preset live here.
    virtual CSkillData& MainSkillData() = 0;
    // The record of the current preset slot.
    virtual CSkillData& SkillData() = 0;
    virtual CItemInvntory& ItemData() = 0;
    virtual CEquipInvntory& EquipData() = 0;
    virtual CMissionScoreBoard& MissionScoreBoard() = 0;

    virtual bool GetFlag(int no) const = 0;
    virtual int GetVal(int no) const = 0;
    virtual void SetVal(int no, int val) = 0;
    virtual int GetControlType() const = 0;
    virtual int GetDifficult() const = 0;
};

// Where the records and tables find the tables and the live game data. The game manager links its own
// members at creation; tests link fixtures. Unlinked, the tables read as empty and the game data as absent,
// so every lookup answers its "missing" value instead of crashing.
class CDataLink
{
public:
    static CGameTables& Tables();
    static void SetTables(CGameTables* tables);

    static CGameDataLink* GameData();
    static void SetGameData(CGameDataLink* gameData);

    // The configured text language; NONE (the US column) without game data.
    static CConfigData::eLANGUAGE Language();

    // The skill-get banner: true when it opened, false when the id was queued. Unset: false.
    static std::function<bool(int skillId)> ms_SkillGetOpen;
    // Id of the mission being played. Unset: 0.
    static std::function<int()> ms_RunningMissionId;
};

// The language-column rule of every text table: JP, FR, GM and SP are chosen by their language,
// everything else reads US; the PR column is never chosen.
const std::string& SelectTextColumn(CConfigData::eLANGUAGE language, const std::string& jp, const std::string& us,
                                    const std::string& sp, const std::string& gm, const std::string& fr);
