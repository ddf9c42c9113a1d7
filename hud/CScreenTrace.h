#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// The screens' trace for replays (--trace-screens): status changes, each screen's step, sub-step
// and inner step changes, dialogs opened and answered, saves and result bookings. A line is
// "frame: what"; nothing is written while no stream is set.
class CScreenTrace
{
public:
    static inline std::ostream* ms_Trace = nullptr;
    static void Line(const std::string& what);
    // Called every frame by a screen's update; writes a line only when one of the numbers changed
    // since that screen's last call ("title step 2.1.0").
    static void Steps(const std::string& screen, int step, int subStep, int innerStep = 0);
    // Forgets the screens' last numbers (a screen opened again starts its lines afresh).
    static void Forget(const std::string& screen);
    // "save slot 1 size 2048 hash 0123456789abcdef" (FNV-1a of the bytes), or "... failed".
    static void Save(int slot, const std::vector<uint8_t>& bytes, bool bOk);

private:
    struct Numbers
    {
        int step, subStep, innerStep;
    };
    static inline std::map<std::string, Numbers> ms_Last;
};
