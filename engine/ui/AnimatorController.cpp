/*
 * Builds animation controllers from JSON and samples their curves over time. Load answers from a
 * cache by name or reads the file and hands the parsed document to FromJson, which builds clips
 * first, then the states of a layer, then the links between those states. Names are resolved along
 * the way: states point at clips, and "next", "default" and transitions become indices into the
 * layer's states. A failed step gives up the whole build and returns null with a message, so a
 * caller does not get a half-built controller. Evaluate depends on what clip parsing sets up: keys
 * sorted by time.
 */
#include "engine/ui/AnimatorController.h"

#include "engine/platform/Content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine
{

// States and triggers are matched by this number alone, so two names with equal hashes would count
// as the same. Case matters, and the result may be negative, because the upper half of the
// unsigned range maps to negative ints.
int AnimatorStringToHash(std::string_view name)
{
    // FNV-1a: stable across runs and platforms
    uint32_t h = 2166136261u;
    for (char c : name)
    {
        // The cast keeps bytes above 127 the same where char is signed; sign extension would
        // otherwise flip the upper bits and change the hash between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Times before the first key or after the last one hold that key's value, and a curve without keys
// gives zero. Between keys (0, 0) and (2, 10), time 0.5 gives f = 0.25 and so 2.5.
glm::vec4 AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty())
        return glm::vec4(0.0f);
    if (time <= m_Keys.front().m_Time)
        return m_Keys.front().m_Value;
    if (time >= m_Keys.back().m_Time)
        return m_Keys.back().m_Value;
    // This finds the first key later than the time. The two checks above rule out both ends of the
    // list, so it and the key before it both exist. With keys at 0, 1, 1 and 2, time 1 picks the
    // second key at 1, which lets two keys at one time make a jump.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Key& k) { return t < k.m_Time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    // An on/off value has no in-between, so the earlier key holds until the next one is reached.
    if (m_Property == Property::Active)
        return a.m_Value;
    const float span = b.m_Time - a.m_Time;
    const float f = span > 0.0f ? (time - a.m_Time) / span : 1.0f;
    return a.m_Value + (b.m_Value - a.m_Value) * f;
}

namespace
{
bool ParseProperty(const std::string& s, AnimationCurve::Property& out)
{
    using P = AnimationCurve::Property;
    static const std::pair<const char*, P> names[] = {{"alpha", P::Alpha},
                                                      {"scale", P::Scale},
                                                      {"position", P::Position},
                                                      {"active", P::Active},
                                                      {"color", P::Color}};
    for (const auto& [n, p] : names)
        if (s == n)
        {
            out = p;
            return true;
        }
    return false;
}

// Widens a JSON value to four floats and tells whether its form suits the property. The output may
// already be written when this returns false, so use it just on success.
bool ParseValue(const nlohmann::json& v, AnimationCurve::Property prop, glm::vec4& out)
{
    using P = AnimationCurve::Property;
    if (v.is_boolean())
    {
        // True becomes 1 and false 0, which fall on either side of the 0.5 threshold for "active".
        // Other properties refuse a boolean.
        out = glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        return prop == P::Active;
    }
    if (v.is_number())
    {
        const float f = v.get<float>();
        // A single number for a colour means an opaque grey: 0.5 gives (0.5, 0.5, 0.5, 1). For the
        // rest it fills all four components, which is how one number scales every axis.
        out = prop == P::Color ? glm::vec4(f, f, f, 1.0f) : glm::vec4(f);
        if (prop == P::Position)
            return false; // a position needs its axes
        return std::isfinite(f);
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 4)
        return false;
    // Components the array leaves out keep these defaults: a colour [1, 0, 0] stays opaque, a
    // scale [2, 2] keeps z at 1, and a position [10, 20] gets z = 0.
    out = prop == P::Color ? glm::vec4(1.0f) : (prop == P::Scale ? glm::vec4(1.0f) : glm::vec4(0.0f));
    for (size_t i = 0; i < v.size(); ++i)
    {
        if (!v[i].is_number())
            return false;
        out[static_cast<int>(i)] = v[i].get<float>();
        if (!std::isfinite(out[static_cast<int>(i)]))
            return false;
    }
    // Alpha and active are single values, so an array is refused for them even when its numbers
    // are fine.
    return prop != P::Alpha && prop != P::Active;
}

std::map<std::string, std::shared_ptr<AnimatorController>>& ControllerCache()
{
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    return cache;
}

// On success the document is sure to be an object, so callers can look up keys in it directly.
bool ReadJsonFile(const std::string& file, nlohmann::json& doc, std::string& error)
{
    std::string text;
    if (!Content::ReadText(file, text, &error))
        return false;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches.
    doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = file + ": not a JSON object";
        return false;
    }
    return true;
}
} // namespace

// Used both for clips written inside a controller and for clips in their own files. A missing
// "name" gives an empty name and missing "curves" a clip that moves nothing; neither is an error.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, std::string& error)
{
    // A value of the wrong kind throws from the JSON reader: refuse the clip instead.
    try
    {
        if (!doc.is_object())
        {
            error = "a clip must be an object";
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        clip->m_Name = doc.value("name", std::string());
        clip->m_bLoop = doc.value("loop", false);
        float lastKey = 0.0f;
        const auto curves = doc.find("curves");
        if (curves != doc.end())
        {
            if (!curves->is_array())
            {
                error = "clip \"" + clip->m_Name + "\": \"curves\" must be an array";
                return nullptr;
            }
            for (const auto& c : *curves)
            {
                AnimationCurve curve;
                curve.m_Path = c.value("path", std::string());
                const std::string prop = c.value("property", std::string());
                const std::string where = "clip \"" + clip->m_Name + "\", curve \"" + curve.m_Path + "\" " + prop;
                if (!ParseProperty(prop, curve.m_Property))
                {
                    error = where + ": unknown property";
                    return nullptr;
                }
                const auto keys = c.find("keys");
                if (keys == c.end() || !keys->is_array() || keys->empty())
                {
                    error = where + ": \"keys\" must be a list of [time, value]";
                    return nullptr;
                }
                for (const auto& k : *keys)
                {
                    AnimationCurve::Key key;
                    // The size is checked before the elements are read, and the checks stop at the
                    // first that fails.
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
                        !ParseValue(k[1], curve.m_Property, key.m_Value))
                    {
                        error = where + ": a key must be [time, value] with a value that fits the property";
                        return nullptr;
                    }
                    key.m_Time = k[0].get<float>();
                    if (!std::isfinite(key.m_Time) || key.m_Time < 0.0f)
                    {
                        error = where + ": key times must be 0 or more";
                        return nullptr;
                    }
                    curve.m_Keys.push_back(key);
                }
                // Files may list keys in any order, but Evaluate searches them by halves and needs
                // them sorted. The stable sort keeps keys of equal time in file order, which
                // decides the direction of a jump.
                std::stable_sort(curve.m_Keys.begin(), curve.m_Keys.end(),
                                 [](const auto& a, const auto& b) { return a.m_Time < b.m_Time; });
                // The list was checked to be non-empty and is now sorted, so its back is the
                // curve's latest key. This must be read before the curve is moved away below.
                lastKey = std::max(lastKey, curve.m_Keys.back().m_Time);
                clip->m_Curves.push_back(std::move(curve));
            }
        }
        // Curves ending at 0.5 and 1.2 give a length of 1.2. A "length" in the file wins, even
        // when it is shorter than the last key.
        clip->m_Length = doc.value("length", lastKey);
        if (!std::isfinite(clip->m_Length) || clip->m_Length < 0.0f)
        {
            error = "clip \"" + clip->m_Name + "\": bad length";
            return nullptr;
        }
        return clip;
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("a clip holds a value of the wrong kind: ") + e.what();
        return nullptr;
    }
}

// Returns the first match, so a second state of the same name cannot be reached by name. The -1
// for "not found" is also the "none" of m_Next and the "any state" of m_From, so callers must test
// it before storing it.
int AnimatorController::Layer::FindState(int hash) const
{
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Hash == hash)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, std::string& error)
{
    try
    {
        auto ctrl = std::make_shared<AnimatorController>();
        // Clips of this one build, by name. States that name the same clip share one object.
        std::map<std::string, std::shared_ptr<AnimationClip>> clips;
        if (auto c = doc.find("clips"); c != doc.end())
        {
            if (!c->is_array())
            {
                error = "\"clips\" must be an array";
                return nullptr;
            }
            for (const auto& cj : *c)
            {
                auto clip = AnimationClip::FromJson(cj, error);
                if (!clip)
                    return nullptr;
                // When two clips carry the same name, the later one replaces the earlier.
                clips[clip->m_Name] = clip;
            }
        }
        // Clips inside the controller file take precedence over files of the same name. On null
        // the error text is already set, so the caller just returns.
        auto findClip = [&](const std::string& name) -> std::shared_ptr<AnimationClip> {
            if (auto it = clips.find(name); it != clips.end())
                return it->second;
            nlohmann::json cj;
            if (!ReadJsonFile("ui/clips/" + name + ".json", cj, error))
                return nullptr;
            if (!cj.contains("name"))
                cj["name"] = name;
            auto clip = AnimationClip::FromJson(cj, error);
            // Stored under the name that was asked for, which may differ from the name inside the
            // file; the next state asking for it then finds it here.
            if (clip)
                clips[name] = clip;
            return clip;
        };
        const auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty())
        {
            error = "an animator needs a \"layers\" array";
            return nullptr;
        }
        for (const auto& lj : *layers)
        {
            Layer layer;
            layer.m_Name = lj.value("name", std::string("Base Layer"));
            const auto states = lj.find("states");
            if (states == lj.end() || !states->is_array() || states->empty())
            {
                error = "layer \"" + layer.m_Name + "\" needs states";
                return nullptr;
            }
            for (const auto& sj : *states)
            {
                State st;
                // A missing "name" throws and ends in the catch below, as do values of the wrong
                // kind.
                st.m_Name = sj.at("name").get<std::string>();
                st.m_Hash = AnimatorStringToHash(st.m_Name);
                st.m_Speed = sj.value("speed", 1.0f);
                if (sj.contains("clip"))
                {
                    st.m_Clip = findClip(sj["clip"].get<std::string>());
                    if (!st.m_Clip)
                        return nullptr;
                }
                layer.m_States.push_back(std::move(st));
            }
            // Holds the layer by reference and searches the states added so far, so it is of use
            // after the loop above has filled them.
            auto stateIndex = [&](const std::string& name) { return layer.FindState(AnimatorStringToHash(name)); };
            // A second pass, so that "next" may name a state further down the file. Index i fits
            // both lists because the first pass adds exactly one state per entry.
            for (size_t i = 0; i < states->size(); ++i)
                if ((*states)[i].contains("next"))
                {
                    const std::string next = (*states)[i]["next"].get<std::string>();
                    layer.m_States[i].m_Next = stateIndex(next);
                    if (layer.m_States[i].m_Next < 0)
                    {
                        error = "state \"" + layer.m_States[i].m_Name + "\": no state \"" + next + "\"";
                        return nullptr;
                    }
                }
            // Without "default" the layer starts in its first state. With states idle, open, close
            // and "default" set to "open", this is 1.
            layer.m_Default = lj.contains("default") ? stateIndex(lj["default"].get<std::string>()) : 0;
            if (layer.m_Default < 0)
            {
                error = "layer \"" + layer.m_Name + "\": no default state \"" + lj["default"].get<std::string>() + "\"";
                return nullptr;
            }
            if (auto tr = lj.find("transitions"); tr != lj.end())
                for (const auto& tj : *tr)
                {
                    Transition t;
                    t.m_TriggerHash = AnimatorStringToHash(tj.at("trigger").get<std::string>());
                    t.m_To = stateIndex(tj.at("to").get<std::string>());
                    t.m_From = tj.contains("from") ? stateIndex(tj["from"].get<std::string>()) : -1;
                    // A "from" that was given but not found also yields -1; without this test it
                    // would quietly turn into a transition from any state.
                    if (t.m_To < 0 || (tj.contains("from") && t.m_From < 0))
                    {
                        error = "layer \"" + layer.m_Name + "\": a transition names a state it does not have";
                        return nullptr;
                    }
                    layer.m_Transitions.push_back(t);
                }
            ctrl->m_Layers.push_back(std::move(layer));
        }
        return ctrl;
    }
    catch (const nlohmann::json::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

// Callers asking for the same name share one controller, so a change made to it shows in all of
// them. Failures are not cached: the next call reads the file again.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& name, std::string& error)
{
    auto& cache = ControllerCache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const std::string file = "ui/anim/" + name + ".json";
    nlohmann::json doc;
    if (!ReadJsonFile(file, doc, error))
        return nullptr;
    auto ctrl = FromJson(doc, error);
    if (!ctrl)
    {
        error = file + ": " + error;
        return nullptr;
    }
    // FromJson leaves the controller's name empty, since the name comes from the file's path.
    ctrl->m_Name = name;
    cache[name] = ctrl;
    return ctrl;
}

// Controllers still held elsewhere live on through their shared pointers; a later Load builds a
// new object from the file.
void AnimatorController::ClearCache()
{
    ControllerCache().clear();
}

} // namespace engine
