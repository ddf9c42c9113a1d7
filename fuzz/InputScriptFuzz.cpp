// Feeds text to the input script parser. What it accepts is printed again as a script (one line an
// event, absolute frames) and parsed once more: the two event lists must be the same, since a script
// recorded from a replay must replay the same. A crash or a sanitizer report is a finding too.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using engine::InputScript;

std::string Number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// A click's lift is part of its line, and a printed click cannot name the touch id it was given
// (ids follow the lines' order, which printing by frame changes): its lift is not printed, and clicks
// and their lifts are compared without the id.
bool IsClickLift(const InputScript& script, const InputScript::Event& e)
{
    if (e.m_Kind != InputScript::Kind::TouchUp)
        return false;
    for (const InputScript::Event& c : script.Events())
        if (c.m_Kind == InputScript::Kind::Click && c.m_Code == e.m_Code && c.m_Frame + 1 == e.m_Frame)
            return true;
    return false;
}

std::string Print(const InputScript& script)
{
    std::string out = script.HasSeed() ? "0 seed " + std::to_string(script.Seed()) + "\n" : std::string();
    for (const InputScript::Event& e : script.Events())
    {
        if (IsClickLift(script, e))
            continue;
        out += std::to_string(e.m_Frame) + " ";
        const char* upDown = e.m_bDown ? " down" : " up";
        switch (e.m_Kind)
        {
        case InputScript::Kind::Key:
        {
            std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(e.m_Code));
            std::replace(name.begin(), name.end(), ' ', '_');
            out += "key " + name + upDown;
            break;
        }
        case InputScript::Kind::PadButton: out += std::string("pad ") + engine::PAD_BUTTON_NAMES[e.m_Code] + upDown; break;
        case InputScript::Kind::PadAxis:
            out += std::string("padaxis ") + engine::PAD_AXIS_NAMES[e.m_Code] + " " + Number(e.m_Value);
            break;
        case InputScript::Kind::Axis: out += "axis " + e.m_Name + " " + Number(e.m_Value); break;
        case InputScript::Kind::Button: out += "button " + e.m_Name + upDown; break;
        case InputScript::Kind::TouchDown:
        case InputScript::Kind::TouchMove:
            out += "touch " + std::to_string(e.m_Code) +
                   (e.m_Kind == InputScript::Kind::TouchDown ? " down " : " move ") + Number(e.m_Position.x) + " " +
                   Number(e.m_Position.y);
            break;
        case InputScript::Kind::TouchUp: out += "touch " + std::to_string(e.m_Code) + " up"; break;
        case InputScript::Kind::Click: out += "click " + e.m_Name; break;
        case InputScript::Kind::Screenshot: out += "screenshot " + e.m_Name; break;
        }
        out += "\n";
    }
    return out;
}

bool Same(const InputScript::Event& a, const InputScript::Event& b, bool bAnyId = false)
{
    return a.m_Frame == b.m_Frame && a.m_Kind == b.m_Kind && (bAnyId || a.m_Code == b.m_Code) &&
           a.m_Name == b.m_Name && a.m_bDown == b.m_bDown && a.m_Value == b.m_Value && a.m_Position == b.m_Position;
}

[[noreturn]] void Finding(const std::string& what, const std::string& printed)
{
    std::fprintf(stderr, "input script fuzz: %s\n--- printed:\n%s", what.c_str(), printed.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto script = InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script)
    {
        if (error.empty())
            Finding("a refused script gave no reason", "");
        return 0;
    }
    const std::string printed = Print(*script);
    auto again = InputScript::Parse(printed, error);
    if (!again)
        Finding("its own print was refused: " + error, printed);
    if (again->HasSeed() != script->HasSeed() || again->Seed() != script->Seed())
        Finding("its own print read back another seed", printed);
    if (again->Events().size() != script->Events().size())
        Finding("its own print read back a different number of events", printed);
    // A click's lift may change places with other lines' events of its frame; the rest keeps its order.
    auto withoutLifts = [](const InputScript& s) {
        std::vector<InputScript::Event> out;
        for (const InputScript::Event& e : s.Events())
            if (!IsClickLift(s, e))
                out.push_back(e);
        return out;
    };
    const auto a = withoutLifts(*script), b = withoutLifts(*again);
    if (a.size() != b.size())
        Finding("its own print read back a different number of clicks", printed);
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i], a[i].m_Kind == InputScript::Kind::Click))
            Finding("its own print read back event " + std::to_string(i) + " differently", printed);
    return 0;
}
