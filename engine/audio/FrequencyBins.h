#pragma once

#include <span>

namespace engine
{

// Four-term Blackman-Harris window (minimum side lobes), value i of a window of n.
float BlackmanHarris(int i, int n);

// Magnitude spectrum of samples (2 x out.size() of them, out.size() a power of two 64..8192):
// windowed, real FFT, |X_k| divided by the window's sum, so a full-scale sine at bin k reads 0.5.
// False (out zeroed) for a bad size. Main thread only: the FFT plans are cached.
bool ComputeSpectrum(std::span<const float> samples, std::span<float> out);

} // namespace engine
