#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Text;
} // namespace engine

// The mission-failed screen. Its scene "missionfaild" has a root object of the same name. After the
// first mission (retiring barred) it offers a retry, and No goes back to the title unsaved; after
// any other mission it shows its one-time hints, waits for a touch, saves and returns to the base.
class CMissionFaild : public lib::Singleton<CMissionFaild>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 1,
        EXIT = 2,
    };
    enum eTEXT : int
    {
        TITLE_TEXT = 0,
        BUTTON_INFO_TEXT,
        TEXT_NUM,
    };

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // True while the screen must wait: a dialog runs, or a hint was opened now.
    bool CheckTutorial();
    static bool IsGotoNext();

    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    engine::Text* GetText(int id) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetStep(eSTEP step);
    void UpdateMain(bool bNotRetire);
    void UpdateExit(bool bNotRetire);

    eSTEP m_Step = INIT;
    int m_SubStep = 0;

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
};
