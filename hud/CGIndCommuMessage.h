#pragma once

#include "core/Singleton.h"
#include "core/data/CCommuParam.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// The radio messages of a field: each field entry lists the table's rows that may play there;
// every frame the first whose condition and flags hold plays, its speaker in the HUD's radio window
// and its text in the caption, with its voice or for 60 ticks. Level-ups, death and life
// thresholds raise triggers the trigger kinds wait for; a trigger is used once and re-armed 600
// ticks later.
class CGIndCommuMessage : public lib::Singleton<CGIndCommuMessage>
{
public:
    enum class eCHECKFLAG : int
    {
        LVUP = 0,
        ENEMYDESTROY = 1,
        DEAD = 2,
        LIFERECOVER = 3,
        LIFE50PAR = 4,
        LIFE30PAR = 5,
        ZOUEN = 6,
        NUM = 7,
    };
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
    };
    static constexpr float CHECKFLAGNEXTTIME = 600.0f;
    static constexpr float DISPTIME = 60.0f;
    static constexpr int COMMMSG_OFF1 = 25;
    static constexpr int TUTORIAL_SSENEMY = 614;
    static constexpr int TUTORIAL_TITLE_SSENEMY_1 = 342;
    static constexpr int TUTORIAL_TITLE_SSENEMY_2 = 344;

    class CCheckFlag
    {
    public:
        bool Set();
        bool Check();
        void Update();
        void Clear();
        bool m_bFLag = false;
        float m_Counter = 0.0f;
    };
    struct CCommuMessage
    {
        int m_Index = -1;
        bool m_bFlag = false;
        bool m_bLogged = false; // its boss-life line is written once
        std::vector<CCommuParamData> m_Param;
    };

    static void MakeCommuMessageList(const std::string& fieldCode);
    static void ClearCommuMessageList();
    static void ClearPlayedList();
    static bool SetCheckFlag(eCHECKFLAG flag);
    static bool IsPlayed(int idx);
    static bool IsPlayedListVoice(const CCommuParamData& data);

    int GetStep() const { return m_Step; }
    float GetDispTime() const { return m_DispTime; }
    const std::vector<CCommuMessage>& GetList() const { return m_CommuMessageList; }
    const CCheckFlag& GetCheckFlag(eCHECKFLAG f) const { return m_CheckFlagArray[static_cast<size_t>(f)]; }
    // The speaker and text of the message on show (-1 / empty when none), for the trace.
    int GetShownCharaId() const { return m_ShownCharaId; }

    // Conditions the characters answer (kinds SSENEMYDIST, ATTACK, DAMAGE, SQUADGRAVITY,
    // FLOATCOLLDAMAGE, BOSSLIFE30PAR, with the row's parameter), and the mission flow's tutorial
    // queue, set by the layers above.
    static inline std::function<bool(int cond, int param)> ms_IsCharaCond;
    static inline std::function<void()> ms_StartSsEnemyTutorial;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    bool IsCond(CCommuMessage& m, const CCommuParamData& r);
    CCommuMessage* GetSameCategoryMessageList(const CCommuParamData& data);
    void Choose(bool ended);

    std::vector<CCommuMessage> m_CommuMessageList;
    eSTEP m_Step = NONE;
    float m_DispTime = 0.0f;
    std::vector<int> m_PlayedCommuIndexList;
    int m_Tutorial = -1;
    std::array<CCheckFlag, static_cast<size_t>(eCHECKFLAG::NUM)> m_CheckFlagArray{};
    int m_ShownCharaId = -1;
};
