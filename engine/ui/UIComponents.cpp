/*
 * Ties each component name used in scene and template files to a function that builds the
 * component from its JSON object. Absent keys leave a default in place, and a refused object gives
 * a null pointer with the reason in the error string. ReadVec and the explicit checks report
 * through that string, while j.value throws nlohmann's type_error when a key holds an incompatible
 * type.
 */
#include "engine/ui/UIComponents.h"

#include "engine/input/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
using json = nlohmann::json;

// Reads an optional array of exactly N numbers. A missing key counts as success and leaves the
// target alone, so the component's own default stands. On failure the earlier elements may already
// be written; the callers return null then, which drops the half-filled component.
template <int N>
bool ReadVec(const json& j, const char* key, glm::vec<N, float>& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    // The length must match exactly: [100] is refused for a two-part vector, and so is [100, 50,
    // 0].
    if (!it->is_array() || it->size() != N)
    {
        error = std::string("\"") + key + "\" must be an array of " + std::to_string(N) + " numbers";
        return false;
    }
    for (int i = 0; i < N; ++i)
    {
        const json& v = (*it)[static_cast<size_t>(i)];
        // JSON numbers are held as doubles, so one such as 1e39 passes is_number but does not fit
        // a float; the finite check turns it away before it can spread through layout or colours.
        if (!v.is_number() || !std::isfinite(v.get<float>()))
        {
            error = std::string("\"") + key + "\" must hold numbers";
            return false;
        }
        out[i] = v.get<float>();
    }
    return true;
}
} // namespace

void RegisterUIComponents()
{
    // Scripted clicks find their UI object here.
    InputScript::SetClickTarget(&RectTransformUtility::ScreenCentreOf);
    // The chained reads stop at the first failure, so the error names the first bad key in this
    // order, not the last.
    ComponentRegistry::Register("RectTransform", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<RectTransform>();
        glm::vec2 anchored(0.0f);
        if (!ReadVec(j, "anchorMin", c->m_AnchorMin, error) || !ReadVec(j, "anchorMax", c->m_AnchorMax, error) ||
            !ReadVec(j, "pivot", c->m_Pivot, error) || !ReadVec(j, "size", c->m_SizeDelta, error) ||
            !ReadVec(j, "anchoredPosition", anchored, error))
            return nullptr;
        // The position is read into a local and handed to the setter only if the file gives one.
        // Without the key the setter is not called, which is different from passing zero.
        if (j.contains("anchoredPosition"))
            c->SetInitialAnchoredPosition(anchored);
        return c;
    });
    // An empty object gives sorting order 0, match 1 and scaling with the screen switched on; the
    // reference resolution keeps the default of the class.
    ComponentRegistry::Register("Canvas", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Canvas>();
        c->m_SortingOrder = j.value("sortingOrder", 0);
        c->m_MatchWidthOrHeight = j.value("match", 1.0f);
        c->m_bScaleWithScreenSize = j.value("scaleWithScreenSize", true);
        if (!ReadVec(j, "referenceResolution", c->m_ReferenceResolution, error))
            return nullptr;
        return c;
    });
    // Nothing here is refused through the error string, so its parameter has no name. With no keys
    // the group is opaque, takes input, blocks raycasts and still heeds its parents.
    ComponentRegistry::Register("CanvasGroup", [](const json& j, std::string&) -> std::unique_ptr<Component> {
        auto c = std::make_unique<CanvasGroup>();
        c->m_Alpha = j.value("alpha", 1.0f);
        c->m_bInteractable = j.value("interactable", true);
        c->m_bBlocksRaycasts = j.value("blocksRaycasts", true);
        c->m_bIgnoreParentGroups = j.value("ignoreParentGroups", false);
        return c;
    });
    // The sprite is optional: without the key the image keeps the sprite it was constructed with,
    // and only its colour and fill settings are read.
    ComponentRegistry::Register("Image", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Image>();
        if (j.contains("sprite"))
            c->m_Sprite = Sprite::Load(j["sprite"].get<std::string>());
        if (!ReadVec(j, "color", c->m_Color, error))
            return nullptr;
        // Names are compared exactly, so "Horizontal" is an error and not a quiet fall back to
        // "none". Leaving the key out does mean "none".
        const std::string fill = j.value("fillMethod", std::string("none"));
        if (fill == "none")
            c->m_FillMethod = Image::FillMethod::None;
        else if (fill == "horizontal")
            c->m_FillMethod = Image::FillMethod::Horizontal;
        else if (fill == "vertical")
            c->m_FillMethod = Image::FillMethod::Vertical;
        else if (fill == "radial360")
            c->m_FillMethod = Image::FillMethod::Radial360;
        else
        {
            error = "unknown fillMethod \"" + fill + "\"";
            return nullptr;
        }
        c->m_FillOrigin = j.value("fillOrigin", 0);
        // The amount goes through its setter, unlike the plain fields around it; keep it so when
        // adding keys. Without the key the image is full.
        c->SetFillAmount(j.value("fillAmount", 1.0f));
        c->m_bFillClockwise = j.value("fillClockwise", true);
        c->m_bRaycastTarget = j.value("raycastTarget", true);
        return c;
    });
    ComponentRegistry::Register("Text", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Text>();
        // Looked up by hand so that a wrong type ends in a readable error; j.value would throw
        // instead.
        if (auto it = j.find("text"); it != j.end())
        {
            if (!it->is_string())
            {
                error = "\"text\" must be a string";
                return nullptr;
            }
            c->m_Text = it->get<std::string>();
        }
        if (!ReadVec(j, "color", c->m_Color, error))
            return nullptr;
        c->m_Font = j.value("font", 0);
        c->m_FontScale = j.value("fontScale", 1.0f);
        const std::string align = j.value("align", std::string("left"));
        const std::string valign = j.value("valign", std::string("middle"));
        // The tables are built when the first text is read and shared by later ones. A new
        // alignment needs its entry here as well as in the enum, or files cannot name it.
        static const std::map<std::string, Text::Align> aligns{
            {"left", Text::Align::Left}, {"center", Text::Align::Center}, {"right", Text::Align::Right}};
        static const std::map<std::string, Text::VAlign> valigns{
            {"top", Text::VAlign::Top}, {"middle", Text::VAlign::Middle}, {"bottom", Text::VAlign::Bottom}};
        // One check covers both names, so the message quotes both, even when just one is unknown.
        // It must come before the at() calls below, which throw on a missing key.
        if (!aligns.contains(align) || !valigns.contains(valign))
        {
            error = "unknown text alignment \"" + align + "\" / \"" + valign + "\"";
            return nullptr;
        }
        c->m_Align = aligns.at(align);
        c->m_VAlign = valigns.at(valign);
        return c;
    });
    // Only a malformed "pressedColor" is refused through the error string; without that key the
    // button keeps the colour set by its class.
    ComponentRegistry::Register("Button", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Button>();
        c->m_bInteractable = j.value("interactable", true);
        if (!ReadVec(j, "pressedColor", c->m_PressedColor, error))
            return nullptr;
        return c;
    });
    ComponentRegistry::Register("Dropdown", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Dropdown>();
        c->m_bInteractable = j.value("interactable", true);
        if (auto it = j.find("options"); it != j.end())
        {
            if (!it->is_array())
            {
                error = "\"options\" must be an array of strings";
                return nullptr;
            }
            // Options keep the order of the file. One entry that is not a string refuses the whole
            // dropdown, so no shortened list with shifted indices gets through.
            for (const json& o : *it)
            {
                if (!o.is_string())
                {
                    error = "\"options\" must be an array of strings";
                    return nullptr;
                }
                c->m_Options.push_back(o.get<std::string>());
            }
        }
        // Set after the options, so the setter finds the full list, and by the variant without
        // notification, since this is loading and not a user's choice.
        c->SetValueWithoutNotify(j.value("value", 0));
        return c;
    });
    // Reads no settings, so it is registered by type alone, without a reader function.
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register("Slider", [](const json& j, std::string&) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Slider>();
        c->m_bInteractable = j.value("interactable", true);
        c->m_bWholeNumbers = j.value("wholeNumbers", true);
        c->m_MinValue = j.value("minValue", 0.0f);
        c->m_MaxValue = j.value("maxValue", 1.0f);
        // The range and the whole-number flag are assigned first because the value is kept to
        // them. A missing "value" starts at the minimum just read: with "minValue" 2 the slider
        // starts at 2, not 0.
        c->SetValueWithoutNotify(j.value("value", c->m_MinValue));
        return c;
    });
    // With no keys the view scrolls vertically only, with inertia; horizontal scrolling has to be
    // asked for.
    ComponentRegistry::Register("ScrollRect", [](const json& j, std::string&) -> std::unique_ptr<Component> {
        auto c = std::make_unique<ScrollRect>();
        c->m_bHorizontal = j.value("horizontal", false);
        c->m_bVertical = j.value("vertical", true);
        c->m_bInertia = j.value("inertia", true);
        c->m_DecelerationRate = j.value("decelerationRate", 0.135f);
        return c;
    });
    ComponentRegistry::Register("Animator", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Animator>();
        // Only the name is stored. Nothing is loaded or looked up at this point, so a misspelt
        // controller is not reported by this reader.
        c->m_ControllerName = j.value("controller", std::string());
        const std::string mode = j.value("updateMode", std::string("normal"));
        if (mode == "normal")
            c->m_UpdateMode = Animator::UpdateMode::Normal;
        else if (mode == "unscaled")
            c->m_UpdateMode = Animator::UpdateMode::UnscaledTime;
        else
        {
            error = "unknown updateMode \"" + mode + "\"";
            return nullptr;
        }
        c->m_Speed = j.value("speed", 1.0f);
        return c;
    });
    ComponentRegistry::Register("OnScreenButton", [](const json& j, std::string& error) -> std::unique_ptr<Component> {
        const std::string name = j.value("button", std::string());
        // A missing key and an empty string are treated alike. This is the one reader here that
        // demands a key, since the name is all that the component is given.
        if (name.empty())
        {
            error = "an OnScreenButton needs its \"button\" name";
            return nullptr;
        }
        return std::make_unique<OnScreenButton>(name);
    });
}

} // namespace engine
