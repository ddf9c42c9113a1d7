#pragma once

// The numbers of the persistent game flags and game values. Each number is a save position: never
// renumber. Only the names the code uses are here; every named number is in CGameFlags.tsv (kind,
// name, number), from which a name moves here when code needs it.
struct CGameFlags
{
    // Flags 0..8191 exist in the save.
    enum class eFLAG : int
    {
        NONE = -1,
        SSENEMY_ON = 0,
        SSENEMY_APP = 1,
        ENEMYCONTACTBGMOFF = 3,
        WPNNEWLINEUP = 5,
        DONTFIELDCHANGE = 6,
        SQUADFORCEDISP = 7,
        EXCEEDUNIT = 8,
        FIELDNOTBGMSTOP = 16,
        FIELDNOTCOUNTERATTACKBGM = 18,
        SQUADFORCEDISPOFF = 26,
        // the carrier's launches held off (29 by the mission's scripts, 30 by a cleared stage)
        BOSS013_ENEMYAPPOFF = 29,
        BOSS013_ENEMYAPPOFF2 = 30,
        CLEARSAVE = 19,
        CLEARCHARAMAKE = 20,
        TEKUTEKU_COMP = 21,
        TUTORIAL_GASSCRYSTAL = 612,
        TUTORIAL_ITEM = 613,
        TUTORIAL_TEKUTEKU = 615,
        TUTORIAL_MONEY = 616,
        TUTORIAL_RESPAWN = 618,
        TUTORIAL_MISSIONMENU_1 = 623,
        // the base menu's tutorials
        TUTORIAL_BASEMENU = 619,
        TUTORIAL_OPERATIONCOUNTER_1 = 620,
        TUTORIAL_OPERATIONCOUNTER_2 = 621,
        TUTORIAL_OPERATIONCOUNTER_3 = 622,
        TUTORIAL_NEWWEAPON_1 = 642,
        TUTORIAL_NEWWEAPON_2 = 643,
        TUTORIAL_DOUBLESWORD_1 = 644,
        TUTORIAL_DOUBLESWORD_2 = 645,
        TUTORIAL_DOUBLEGUN_1 = 646,
        TUTORIAL_DOUBLEGUN_2 = 647,
        TUTORIAL_ARMEDPERPARE_1 = 648,
        TUTORIAL_ARMEDPERPARE_2 = 649,
        TUTORIAL_ARMEDPERPARE = 650,
        TUTORIAL_TEKUTEKU_NOTICE = 651,
        TUTORIAL_ENDCONTENT_1 = 656,
        TUTORIAL_SHURIKEN_1 = 657, // the table's TUTORIAL_DLC1_SHURIKEN_1
        TUTORIAL_SHURIKEN_2 = 658, // the table's TUTORIAL_DLC1_SHURIKEN_2
        TUTORIAL_MISSIONFAILED_1 = 625,
        TUTORIAL_MISSIONFAILED_2 = 626,
        // boss 007's scripted moves that have shown their markers and effects this mission
        MISSION_TMP80 = 592,
        MISSION_TMP81 = 593,
        MISSION_TMP82 = 594,
        MISSION_TMP83 = 595,
        AUTO_TUTORIAL_TRIGGER_7 = 757,
        AUTO_TUTORIAL_TRIGGER_9 = 759,
        AUTO_TUTORIAL_TRIGGER_10 = 760,
        AUTO_TUTORIAL_TRIGGER_11 = 761,
        // a treasure box i uses TREASUREBOX_0 + i; ids past 255 are the TREASUREBOX_CLEAR_ flags
        TREASUREBOX_0 = 2048,
        TREASUREBOX_3 = 2051,
        TREASUREBOX_CLEAR_0 = 2304,
        // crystal block i and switch i, cleared at each mission start
        CRYSTALBREAKBOX_0 = 2500,
        SWITCH_00 = 2600,
        // one per field index: field i uses TEKUTEKU_0 + i
        TEKUTEKU_0 = 2670,
        TEKUTEKU_178 = 2848,
    };

    // Values 0..255 exist in the save; the score cache (SCORE*) is a block of them.
    enum class eVAL : int
    {
        NONE = -1,
        SCORE_NUM = 190,
        SCORE_0 = 191,
        SCORE_1 = 192,
        SCORE_2 = 193,
        SCORE_3 = 194,
        SCOREMISSIONIDX_0 = 195,
        SCOREMISSIONIDX_1 = 196,
        SCOREMISSIONIDX_2 = 197,
        SCOREMISSIONIDX_3 = 198,
        SCOREDIFFICULT_0 = 199,
        SCOREDIFFICULT_1 = 200,
        SCOREDIFFICULT_2 = 201,
        SCOREDIFFICULT_3 = 202,
        SCOREDIFFICULT_4 = 203,
        SCORETIME = 204,
        SCOREFLUSHSTEP = 205,
        LASTPLAYMISSIONID = 240,
        // the carrier's stage: 10 down to 0 by twos while its turrets fight, -2 past them
        BOSS013_ENEMYAPPNO = 241,
    };
};
