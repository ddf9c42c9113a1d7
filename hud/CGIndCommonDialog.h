/*
 * Declares the dialog as one shared instance: static calls for the code that asks the question,
 * and instance handlers for the buttons that answer it. The kind of dialog, its step, the cursor,
 * the number with its bounds and the two strings sit in plain members. The panel's objects are
 * reached through weak references.
 */
#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "stage/CSoundIds.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine

// The one modal dialog: a message with one button, a yes/no question or a number picker. Callers
// open it, poll IsRuning each frame and read GetResult (and GetNumber) once it is false. While it
// is open the on-screen stick ignores touches.
class CGIndCommonDialog : public lib::Singleton<CGIndCommonDialog>
{
public:
    enum eFLAG : int
    {
        // NONE is zero and the other values are single bits (1, 2, 4), so the int that Open takes
        // can hold more than one of them and must be tested by mask.
        NONE = 0,
        YESNO = 1,
        NBUTTON = 2,
        NUMBER = 4,
    };
    enum eSTEP : int
    {
        STEP_NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum eRESULT : int
    {
        NO = 0,
        YES = 1,
    };
    enum eTEXT : int
    {
        // TEXT_NUM follows from the names before it, 7 here, so a new text goes above it.
        // Inserting one in the middle renumbers those below.
        TITLE = 0,
        TITLE_TEXT,
        DIALOG_TEXT,
        BUTTON_L_TEXT,
        BUTTON_R_TEXT,
        BUTTON_C_TEXT,
        NUMBER_TEXT,
        TEXT_NUM,
    };
    enum eBUTTON : int
    {
        BUTTON_L = 0,
        BUTTON_R,
        BUTTON_C,
        ARROW_LEFT,
        ARROW_RIGHT,
        // Counts the buttons above it, 5 here, and has to stay last.
        BUTTON_NUM,
    };

    static void Open(int flag, const std::string& title, const std::string& message);
    static void SetOkSe(eSoundID se);
    static void SetCursor(int cursor);
    static void SetNumber(int number, int min, int max, int ng);
    static int GetNumber();
    static bool IsRuning();
    static eRESULT GetResult();
    static void Close();

    // Bound to the buttons of the panel.
    void OnClickButton_Yes();
    void OnClickButton_No();
    void OnClickButton_Ok();
    void OnClickButton_Minus();
    void OnClickButton_Plus();

    int GetStep() const { return m_Step; }
    int GetFlag() const { return m_Flag; }
    eSoundID GetOkSe() const { return m_OkSe; }
    // The sound of the last answer (tests).
    eSoundID GetLastAnswerSe() const { return m_LastAnswerSe; }
    engine::Text* GetText(int id) const;
    engine::Button* GetButton(int id) const;
    engine::GameObject* ButtonObject(int id) const;
    static const std::string& GetTitle();
    static const std::string& GetMessage();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void _Open(int flag, const std::string& title, const std::string& message);
    void UpdateNumber(int add);
    void Answer(int cursor, eSoundID se);
    void SetTouchable(bool on);
    void SetTextOf(int id, const std::string& text);
    void ShowButton(int id, bool shown);

    int m_Flag = NONE;
    int m_Step = STEP_NONE;
    // Holds NO until something changes it, matching the zero value of eRESULT.
    int m_Cursor = NO;
    int m_Number = 0;
    int m_MinNumber = 0;
    int m_MaxNumber = 0;
    int m_NgNumber = -1;
    eSoundID m_OkSe = eSoundID::OK;
    eSoundID m_LastAnswerSe = eSoundID::NONE;
    std::string m_Title;
    std::string m_Message;

    // Weak references do not keep the panel's objects alive, so each Get may give null and needs a
    // check before use.
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::CanvasGroup> m_CanvasGroup;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_NumberSelectObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Button>> m_ButtonArray;
};
