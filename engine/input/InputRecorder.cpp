/*
 * Collects input changes as script lines tagged with the frame they belong to, from Start until
 * Stop joins them into one text and ends the recording.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputState.h"

namespace engine
{

namespace
{
struct Line
{
    int64_t m_Frame;
    std::string m_Command;
    std::string m_Key;
};

struct Recording
{
    bool m_bOn = false;
    std::vector<Line> m_Lines;
};

Recording& Rec()
{
    static Recording r;
    return r;
}
} // namespace

void InputRecorder::Start()
{
    Recording& r = Rec();
    r.m_bOn = true;
    r.m_Lines.clear();
}

bool InputRecorder::IsRecording()
{
    return Rec().m_bOn;
}

std::string InputRecorder::Stop()
{
    Recording& r = Rec();
    std::string out;
    for (const Line& l : r.m_Lines)
        out += std::to_string(l.m_Frame) + " " + l.m_Command + "\n";
    r.m_bOn = false;
    r.m_Lines.clear();
    return out;
}

// A non-empty coalesceKey lets a later change replace an earlier one of the same frame. The search
// runs backwards and ends at the first line of another frame, and the replaced line keeps its
// place in the order.
void InputRecorder::Record(std::string command, std::string_view coalesceKey)
{
    Recording& r = Rec();
    if (!r.m_bOn)
        return;
    const InputState& s = InputState::Get();
    // a change between two frames shows from the next one; a script's own change on this one
    const int64_t frame = s.m_bApplyingScript ? s.m_FrameIndex : s.m_FrameIndex + 1;
    if (!coalesceKey.empty())
        for (auto it = r.m_Lines.rbegin(); it != r.m_Lines.rend() && it->m_Frame == frame; ++it)
            if (it->m_Key == coalesceKey)
            {
                it->m_Command = std::move(command);
                return;
            }
    // A change made before the first frame, at index -1, is written as frame 0, since the script
    // parser rejects negative frames.
    r.m_Lines.push_back({frame < 0 ? 0 : frame, std::move(command), std::string(coalesceKey)});
}

} // namespace engine
