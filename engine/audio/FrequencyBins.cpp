/*
 * Turns a block of samples into magnitudes per frequency bin: window, real FFT, then division by
 * the window's sum. The FFT setup and window for a size are built at first use and kept for later
 * calls.
 */
#include "engine/audio/FrequencyBins.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include <kiss_fftr.h>

namespace engine
{
namespace
{
struct Plan
{
    kiss_fftr_cfg m_Cfg = nullptr;
    std::vector<float> m_Window;
    float m_WindowSum = 0.0f;
    ~Plan() { kiss_fftr_free(m_Cfg); }
};

const Plan* GetPlan(int n)
{
    static std::map<int, std::unique_ptr<Plan>> plans;
    std::unique_ptr<Plan>& plan = plans[n];
    if (!plan)
    {
        plan = std::make_unique<Plan>();
        // If the allocation fails, the entry stays in the map with a null config, and GetPlan
        // returns null for that size from then on.
        plan->m_Cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
        plan->m_Window.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            plan->m_Window[static_cast<size_t>(i)] = BlackmanHarris(i, n);
            plan->m_WindowSum += plan->m_Window[static_cast<size_t>(i)];
        }
    }
    return plan->m_Cfg ? plan.get() : nullptr;
}
} // namespace

float BlackmanHarris(int i, int n)
{
    if (n <= 1)
        return 1.0f;
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    // Dividing by n - 1 makes the window symmetric, with both ends at about 0.00006.
    const double x = 2.0 * std::numbers::pi * i / (n - 1);
    return static_cast<float>(a0 - a1 * std::cos(x) + a2 * std::cos(2.0 * x) - a3 * std::cos(3.0 * x));
}

bool ComputeSpectrum(std::span<const float> samples, std::span<float> out)
{
    const size_t bins = out.size();
    std::fill(out.begin(), out.end(), 0.0f);
    if (bins < 64 || bins > 8192 || (bins & (bins - 1)) != 0 || samples.size() != bins * 2)
        return false;
    const int n = static_cast<int>(bins * 2);
    const Plan* plan = GetPlan(n);
    if (!plan)
        return false;
    std::vector<kiss_fft_scalar> in(static_cast<size_t>(n));
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = samples[i] * plan->m_Window[i];
    // A real FFT of n samples yields n / 2 + 1 values. The last one, at half the sample rate, has
    // no place in out and is dropped.
    std::vector<kiss_fft_cpx> freq(bins + 1);
    kiss_fftr(plan->m_Cfg, in.data(), freq.data());
    for (size_t k = 0; k < bins; ++k)
        out[k] = std::hypot(freq[k].r, freq[k].i) / plan->m_WindowSum;
    return true;
}

} // namespace engine
