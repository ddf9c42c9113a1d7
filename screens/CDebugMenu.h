#pragma once

#include "core/CDebugGUIList.h"
#include "core/CInputManager.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string>

// A line menu for developers, driven by the pad and printed in the game's bitmap font over
// everything: a cursor over numbered lines, levers that step a value of the selected line, and
// sub-menus that pause the menu they were opened from. A concrete menu writes its lines in Menu.
// A plain object: its owner calls Update once a frame and Draw in the drawing pass.
class CDebugMenu
{
public:
    enum eMENU
    {
        UPDATE = 0, // + the line
        TITLE = 1000,
        DRAW = 2000, // + the line
        OK = 3000,
    };
    static constexpr int MENUDISPMAX = 12; // visible lines
    static constexpr float LINE_H = 30.0f;

    glm::vec2 m_Pos{400.0f, 400.0f}; // the first line, screen pixels from the top-left
    int m_MenuNum = 6;
    int m_Cursor = 0;
    float m_PlaneW = 250.0f;
    int m_DrawTmpIdx = 0; // the screen row the next printed line goes to
    int m_TmpCursor = 0;  // the menu line the next printed line belongs to
    int m_StepCount = 0;  // frames of input to skip
    CDebugMenu* m_ParentMenu = nullptr;
    bool m_bActive = false;
    bool m_bPause = false; // a sub-menu is open above this one
    bool m_bPageScroll = false;

    CDebugMenu() = default;
    virtual ~CDebugMenu() = default;

    void Init(int num, glm::vec2 pos, float planew, bool active);
    virtual void OpenSubMenu(CDebugMenu* parent);
    virtual void CloseSubMenu();
    virtual void Menu(int cursor) { (void)cursor; }
    virtual void Update();
    virtual void Draw();

    void PrintMenu(const std::string& str) { PrintMenuRGBA(str, glm::vec4(0.5f)); }
    void PrintMenuRGBA(const std::string& str, const glm::vec4& defaultColor);
    // str in bitmap font 0 at (x, y); characters the font lacks are skipped.
    static void PrintFontRGBA(float x, float y, const std::string& str, const glm::vec4& color);

    // Steps val by add1 (add2 with L held, add3 with R held) on LEFT or RIGHT, wrapping past the
    // ends; true when it stepped.
    static bool LeverInt(int& val, int min, int max, int add1, int add2, int add3);
    static bool LeverFloat(float& val, float min, float max, float add1, float add2, float add3);
    static bool LeverBool(bool& val);

protected:
    // Where a printed line goes; the font by default.
    virtual void PrintLine(float x, float y, const std::string& str, const glm::vec4& color)
    {
        PrintFontRGBA(x, y, str, color);
    }
};

class CGameManager;

// The game manager's developer menu: start a mission (optionally with its demo, on a field picked
// in place of its start field) and put an equipment row in the stock, each picked from the pick
// list, by a tap on its row or by the keys (UP and DOWN walk it, OK picks, CANCEL closes it).
class CGameManagerDebugMenu : public CDebugMenu
{
public:
    enum eLINE
    {
        LINE_MISSION = 0,
        LINE_DEMO = 1,
        LINE_FIELD = 2,
        LINE_EQUIPTYPE = 3,
        LINE_EQUIP = 4,
        LINE_NUM = 5,
    };
    static constexpr engine::Gui::Rect LIST_RECT{820.0f, 40.0f, 420.0f, 640.0f};

    CGameManagerDebugMenu();
    void Update() override;
    void Draw() override;
    void Menu(int cursor) override;

    // The last thing a pick did, shown under the title.
    const std::string& GetMessage() const { return m_Message; }
    bool IsListOpen() const;
    std::string m_Field; // in place of the next mission's start field; empty: its own
    bool m_bDemo = false;
    int m_EquipType = 0; // CEquipParamData::eEQUIPTYEP; NONE lists every row

private:
    void OpenList(int type);
    void CloseList();
    void Picked(int type, int id, const std::string& code);

    bool m_bPickReq = false; // OK on the list: pick the row under the keys
    std::string m_Message;
};

// Holds the game manager's developer menu when the game is started with --debug-menu: R2 held
// with SELECT shows and hides it, and while it shows the pad is the menu's, not the game's.
class CDebugMenuHost : public engine::Cloneable<CDebugMenuHost>
{
public:
    void Update() override;
    void LateUpdate() override;
    CGameManagerDebugMenu& GetMenu() { return m_Menu; }

private:
    CGameManagerDebugMenu m_Menu;
    sPAD m_Pad; // the game's pad, given back after the updates
    bool m_bTaken = false;
};
