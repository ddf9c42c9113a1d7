#pragma once

#include "core/Singleton.h"
#include "core/sPAD.h"

// Builds the player's pad record once per frame from the on-screen stick and buttons, the
// keyboard and game pads (through the named axes and the on-screen button names), and answers
// the presses, holds and repeats that menus and the HUD ask for.
class CInputManager : public lib::Singleton<CInputManager>
{
public:
    enum eVIBRATIONTYPE
    {
        NONE = -1,
        LEFTMOTOR = 0,
        RIGHTMOTOR = 1,
        LRMOTOR = 2,
        LEFTTRIGGER = 3,
        RIGHTTRIGGER = 4,
        LRTRIGGER = 5,
        NUM = 6,
    };
    // A vibration request; state only, no motor is driven.
    struct sVibration
    {
        eVIBRATIONTYPE m_Type = LEFTMOTOR; // zero, so the first update ends it
        float m_StartValue = 0.0f;
        float m_EndValue = 0.0f;
        int m_Duration = 0;
        float m_Time = 0.0f;
        float m_MaxTime = 0.0f;
    };

    // A repeat first comes once a hold is longer than this, then every REPEAT_INTERVAL ticks.
    static constexpr float REPEAT_DELAY = 10.0f;
    static constexpr float REPEAT_INTERVAL = 5.0f;

    sPAD m_Pad;
    float threshold = 0.3f;
    sVibration m_Vibration;

    static bool IsPadTrigger(ePAD pad);
    static bool IsPadNormal(ePAD pad);
    static bool IsPadRepeat(ePAD pad);
    static ePAD GetOK() { return ePAD::A; }
    static ePAD GetCANCEL() { return ePAD::B; }
    static void SetVibration(eVIBRATIONTYPE type, float startValue, float endValue, int duration, float time);

    void UpdatePad();
    void UpdateVibration();
    ePAD MakeRowPad();
    ePAD MakeCrossPad();
    float GetHorizontalAnalog() const;
    float GetVerticalAnalog() const;
    float GetHorizontalAnalogR() const;
    float GetVerticalAnalogR() const;
    float GetL2() const;
    float GetR2() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void TracePad();
    sPAD m_TracedPad;
};
