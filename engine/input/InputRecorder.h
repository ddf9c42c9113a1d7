#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Writes what the devices do, frame by frame, in the script format (InputScript.h), so a run
// can be replayed: a bug report or a regression test. Pads are all written as pad 0; several
// moves of one finger or one pad axis within a frame keep only the last. Main thread only.
class InputRecorder
{
public:
    static void Start();
    static bool IsRecording();
    // The recorded script; recording stops.
    static std::string Stop();

    // Engine-internal: Input reports each raw change here while recording.
    static void Record(std::string command, std::string_view coalesceKey = {});
};

} // namespace engine
