#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Keyframed properties of objects below an animator, found by path ("" is the animator's own
// object, "base/Joystick" a descendant). Keys are linear between, held outside; "active" steps.
struct AnimationCurve
{
    enum class Property
    {
        Alpha,    // the canvas group's alpha, else the image colour's alpha
        Scale,    // local scale (a single number scales all three axes)
        Position, // anchored position of a rectangle, else local position
        Active,   // object active (a key above 0.5 is on)
        Color,    // image colour
    };
    struct Key
    {
        float m_Time = 0.0f;
        glm::vec4 m_Value{0.0f};
    };

    std::string m_Path;
    Property m_Property = Property::Alpha;
    std::vector<Key> m_Keys; // sorted by time

    glm::vec4 Evaluate(float time) const;
};

struct AnimationClip
{
    std::string m_Name;
    float m_Length = 0.0f; // seconds; the last key's time unless given
    bool m_bLoop = false;
    std::vector<AnimationCurve> m_Curves;

    // { "name", "length", "loop", "curves": [ { "path", "property", "keys": [[t, v], ...] } ] }
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, std::string& error);
};

// Layers of named states, each playing a clip; triggers switch states by name.
struct AnimatorController
{
    struct State
    {
        std::string m_Name;
        int m_Hash = 0;
        std::shared_ptr<AnimationClip> m_Clip; // may be null: a state that shows nothing
        float m_Speed = 1.0f;
        int m_Next = -1; // state entered when a clip that does not loop has played once
    };
    struct Transition
    {
        int m_TriggerHash = 0;
        int m_From = -1; // -1: from any state
        int m_To = 0;
    };
    struct Layer
    {
        std::string m_Name;
        std::vector<State> m_States;
        std::vector<Transition> m_Transitions;
        int m_Default = 0;
        int FindState(int hash) const;
    };

    std::string m_Name;
    std::vector<Layer> m_Layers;

    // "ui/anim/<name>.json" under the content root, read once; null (with error) when missing or bad.
    // A state's clip is one of the file's "clips" or, failing that, "ui/clips/<clip>.json".
    static std::shared_ptr<AnimatorController> Load(const std::string& name, std::string& error);
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, std::string& error);
    static void ClearCache();
};

// The hash animators use for state and trigger names.
int AnimatorStringToHash(std::string_view name);

} // namespace engine
