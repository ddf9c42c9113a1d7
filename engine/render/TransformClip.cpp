/*
 * Loads keyframe clips from JSON and samples them at a given time. Load looks in a cache by name,
 * then reads and parses the file and hands the document to FromJson, which checks each channel
 * through ReadKeys before turning the rows into typed keys. Evaluate runs the three channels
 * independently through SampleKeys, so a channel without keys yields an empty optional instead of
 * a default value. The search there relies on key times that never fall, which ReadKeys enforces.
 */
#include "engine/render/TransformClip.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{

// Times outside the keys hold the first or last value, and between two keys lerp gets a fraction
// from 0 to 1. The keys must be sorted by time.
template <class T, class Lerp>
std::optional<T> SampleKeys(const std::vector<std::pair<float, T>>& keys, float t, Lerp lerp)
{
    if (keys.empty())
        return std::nullopt;
    if (t <= keys.front().first)
        return keys.front().second;
    // Finds the first key strictly later than t. As t is past the first key here, there is always
    // a key before it. Where two keys share a time, t at that time starts from the second, which
    // makes a clean jump.
    const auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const std::pair<float, T>& k) { return v < k.first; });
    if (it == keys.end())
        return keys.back().second;
    const auto& b = *it;
    const auto& a = *(it - 1);
    const float span = b.first - a.first;
    // With keys at 1 and 3 seconds, t = 1.5 gives 0.5 / 2 = 0.25.
    return lerp(a.second, b.second, span > 0.0f ? (t - a.first) / span : 1.0f);
}

// Each key: [t, v0, ..., v(n-1)], times not falling.
bool ReadKeys(const nlohmann::json& doc, const char* channel, size_t n, std::vector<std::vector<float>>& out,
              std::string& error)
{
    // A missing channel is no error; out stays empty and the channel is simply not animated.
    auto it = doc.find(channel);
    if (it == doc.end())
        return true;
    const std::string bad = std::string("\"") + channel + "\" must be an array of [time, " + std::to_string(n) +
                            " numbers] keys with times not falling";
    if (!it->is_array())
    {
        error = bad;
        return false;
    }
    for (const auto& key : *it)
    {
        if (!key.is_array() || key.size() != n + 1)
        {
            error = bad;
            return false;
        }
        std::vector<float> values;
        for (const auto& v : key)
        {
            // Finiteness is tested on the float, the form that is stored, and not on the wider
            // JSON number.
            if (!v.is_number() || !std::isfinite(v.get<float>()))
            {
                error = bad;
                return false;
            }
            values.push_back(v.get<float>());
        }
        // Equal times pass, so keys at 0, 1, 1, 2 are valid and step at 1; a negative or falling
        // time is refused.
        if (values[0] < 0.0f || (!out.empty() && values[0] < out.back()[0]))
        {
            error = bad;
            return false;
        }
        out.push_back(std::move(values));
    }
    return true;
}

std::map<std::string, std::shared_ptr<const TransformClip>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const TransformClip>> cache;
    return cache;
}

} // namespace

TransformClip::Sample TransformClip::Evaluate(float time) const
{
    Sample s;
    s.position =
        SampleKeys(m_Position, time, [](const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; });
    s.rotation = SampleKeys(m_Rotation, time, [](const glm::quat& a, const glm::quat& b, float k) {
        // q and -q are the same rotation. Flipping b when the dot product is negative makes the
        // blend take the shorter arc, and normalizing removes rounding drift.
        return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, k));
    });
    s.fieldOfView = SampleKeys(m_FieldOfView, time, [](float a, float b, float k) { return a + (b - a) * k; });
    return s;
}

std::shared_ptr<TransformClip> TransformClip::FromJson(const nlohmann::json& doc, const std::string& name,
                                                       std::string& error)
{
    if (!doc.is_object())
    {
        error = "a clip must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<TransformClip>();
    clip->m_Name = name;
    std::vector<std::vector<float>> pos, rot, fov;
    if (!ReadKeys(doc, "position", 3, pos, error) || !ReadKeys(doc, "rotation", 3, rot, error) ||
        !ReadKeys(doc, "fieldOfView", 1, fov, error))
        return nullptr;
    // Becomes the latest key time over all channels, and stays 0 for a clip without keys. It is
    // the default length and the least one the file may give.
    float last = 0.0f;
    for (const auto& k : pos)
    {
        clip->m_Position.emplace_back(k[0], glm::vec3(k[1], k[2], k[3]));
        last = std::max(last, k[0]);
    }
    for (const auto& k : rot)
    {
        clip->m_Rotation.emplace_back(k[0], Transform::EulerToQuat({k[1], k[2], k[3]}));
        last = std::max(last, k[0]);
    }
    for (const auto& k : fov)
    {
        clip->m_FieldOfView.emplace_back(k[0], k[1]);
        last = std::max(last, k[0]);
    }
    clip->m_Length = last;
    if (auto it = doc.find("length"); it != doc.end())
    {
        // The negated >= also refuses NaN, which a plain < would let through.
        if (!it->is_number() || !(it->get<float>() >= last))
        {
            error = "\"length\" must be a number of seconds, at least the last key's time";
            return nullptr;
        }
        clip->m_Length = it->get<float>();
    }
    return clip;
}

// Only good clips are cached. A missing or broken one is read and logged again on each call, so a
// corrected file is picked up without ClearCache.
std::shared_ptr<const TransformClip> TransformClip::Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    std::string text, error;
    const std::string file = "clips/" + name + ".json";
    std::shared_ptr<TransformClip> clip;
    if (Content::ReadText(file, text, &error))
    {
        // With exceptions turned off, bad text gives a discarded value instead of a throw.
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded())
            error = "not JSON";
        else
            clip = FromJson(doc, name, error);
    }
    if (!clip)
    {
        Log::Error("clip \"" + name + "\" (" + file + "): " + error);
        return nullptr;
    }
    cache[name] = clip;
    return clip;
}

// Clips still held by callers live on through their shared pointers; only later Load calls read
// the files again.
void TransformClip::ClearCache()
{
    Cache().clear();
}

} // namespace engine
