/*
 * Writes frame-stamped lines to the trace stream while one is set, with Steps keeping each
 * screen's last numbers so that an unchanged step adds no line.
 */
#include "hud/CScreenTrace.h"

#include "engine/scene/Time.h"

#include <cstdio>

void CScreenTrace::Line(const std::string& what)
{
    if (ms_Trace)
        *ms_Trace << engine::Time::FrameCount() << ": " << what << '\n';
}

void CScreenTrace::Steps(const std::string& screen, int step, int subStep, int innerStep)
{
    if (!ms_Trace)
        return;
    // A screen seen for the first time is stored and still written, even at 0.0.0, because bNew
    // skips the comparison.
    auto [it, bNew] = ms_Last.try_emplace(screen, Numbers{step, subStep, innerStep});
    Numbers& last = it->second;
    if (!bNew && last.step == step && last.subStep == subStep && last.innerStep == innerStep)
        return;
    last = {step, subStep, innerStep};
    Line(screen + " step " + std::to_string(step) + "." + std::to_string(subStep) + "." + std::to_string(innerStep));
}

void CScreenTrace::Forget(const std::string& screen)
{
    ms_Last.erase(screen);
}

void CScreenTrace::Save(int slot, const std::vector<uint8_t>& bytes, bool bOk)
{
    if (!ms_Trace)
        return;
    uint64_t hash = 14695981039346656037ull; // FNV-1a: the same bytes give the same line everywhere
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    // Sixteen hex digits, zero-padded, plus the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    Line("save slot " + std::to_string(slot) + " size " + std::to_string(bytes.size()) + " hash " + hex +
         (bOk ? "" : " failed"));
}
