#pragma once

#include "engine/scene/WeakRef.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Text;
}

// The player gauge's combat log: a few short lines that type themselves out (one character every
// 4 ticks) and scroll away, the oldest first, once no line has come for the line time.
class CGIndCommandLine
{
public:
    enum class eCMDTYPE : int
    {
        MYDAMAGE = 0,
        COUNTER,
        MAXHIT,
        DESTROYATTACK,
        LIFERECOVER,
        SPRECOVER,
        BOOSTRECOVER,
        BOOSTEMPTY,
        LVUP,
        ITEMGET,
        CAPACITY,
        RELOAD_L,
        RELOAD_R,
        BACKATK,
        MONEY,
        BACKSTAB
    };
    static constexpr int CMDTYPE_NUM = 16;
    static constexpr int DEFAULT_UPDATE_TIME = 300;

    struct sCommandLineData
    {
        std::optional<std::string> m_String; // empty slot: none
        float m_Counter = 0.0f;              // reveal progress, ticks
        std::string m_Shown;                 // what the line's text shows
    };

    // time 0 selects the default line time.
    CGIndCommandLine(int num, int time);

    // Adds a line to the player gauge's log, open or not; a type outside the table is ignored.
    static void SetCommandLine(eCMDTYPE type, int data);
    // The line text of a type and value ("" for a type outside the table).
    static std::string MakeText(eCMDTYPE type, int data);

    void SetTexts(std::vector<engine::WeakRef<engine::Text>> texts) { m_Texts = std::move(texts); }
    void _SetCommandLine(eCMDTYPE type, int data);
    void AddLine(const std::string& text);
    void Update();
    void EraseCommandLine();
    void ClearCommandLine(int no);
    void ClearCommandLineAll();

    int GetOffset() const { return m_Offset; }
    int GetNum() const { return m_Num; }
    float GetUpdateCounter() const { return m_UpdateCounter; }
    const sCommandLineData& GetData(int no) const { return m_Data[static_cast<size_t>(no)]; }

private:
    void SetShown(int no, std::string text);

    std::vector<sCommandLineData> m_Data;
    std::vector<engine::WeakRef<engine::Text>> m_Texts;
    int m_Offset = 0;
    float m_UpdateCounter = 0.0f;
    int m_UpdateTime = DEFAULT_UPDATE_TIME;
    int m_Num = 0;
};
