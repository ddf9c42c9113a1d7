#pragma once

#include <string>

// The common dialog: one at a time, modal. First version: plain text (logged when it opens); Jump
// answers the cursor (left moves it to YES, right to NO), Exceed answers NO, and a one-button dialog
// closes on either. The window comes with the HUD.
class CGIndCommonDialog
{
public:
    enum eFLAG : int
    {
        NONE = 0,
        YESNO = 1,
        NBUTTON = 2,
        NUMBER = 4,
    };
    enum eRESULT : int
    {
        NO = 0,
        YES = 1,
    };
    static void Open(int flags, const std::string& title, const std::string& message);
    static bool IsRuning() { return ms_bOpen; }
    static eRESULT GetResult() { return ms_Result; }
    static void SetCursor(int cursor) { ms_Cursor = cursor; }
    // One frame of input; the game's per-frame update calls it.
    static void Update();
    // Closes it with that answer (the buttons and tests).
    static void Close(eRESULT result);
    static const std::string& GetTitle() { return ms_Title; }
    static const std::string& GetMessage() { return ms_Message; }

private:
    static inline bool ms_bOpen = false;
    static inline int ms_Flags = NONE;
    static inline int ms_Cursor = NO;
    static inline eRESULT ms_Result = NO;
    static inline std::string ms_Title;
    static inline std::string ms_Message;
    // The frame it opened in: the press that opened it does not answer it.
    static inline long long ms_OpenFrame = -1;
};
