#include "hud/CScreenTrace.h"

#include "engine/scene/Time.h"

void CScreenTrace::Line(const std::string& what)
{
    if (ms_Trace)
        *ms_Trace << engine::Time::FrameCount() << ": " << what << '\n';
}

void CScreenTrace::Steps(const std::string& screen, int step, int subStep, int innerStep)
{
    if (!ms_Trace)
        return;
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
