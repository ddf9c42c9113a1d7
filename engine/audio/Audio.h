#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// The audio device and the per-frame mix. One device at a time, main thread only.
namespace Audio
{
enum class Output
{
    Device,   // the machine's sound device; without one, a loopback whose mix is thrown away
    Loopback, // OpenAL Soft's loopback device: the mix is rendered into memory (headless runs, tests)
};

constexpr int LOOPBACK_RATE = 48000;

// Opens the output. A machine without a sound device runs silent, with one log line.
// False only when no OpenAL context at all could be made (then every sound call does nothing).
bool Open(Output output);
void Close();
bool IsOpen();
bool IsLoopback();
int SampleRate();

// Once a frame, after the world's step: moves the listener and the sources to their objects,
// switches the reverb, and on a loopback renders the frame's share of the mix.
void Update(float deltaSeconds);

// Loopback only: syncs as Update does and renders frames stereo sample frames now, interleaved
// left, right. Empty without a loopback.
std::vector<float> Render(int frames);

// Keeps the mix Update renders (for a test that runs frames), until cleared.
void SetCapture(bool capture);
const std::vector<float>& Captured();
void ClearCaptured();

// What the loopback has rendered since it opened: sample frames and the loudest sample.
struct MixStats
{
    uint64_t m_Frames = 0;
    float m_Peak = 0.0f;
};
MixStats Stats();
} // namespace Audio

} // namespace engine
