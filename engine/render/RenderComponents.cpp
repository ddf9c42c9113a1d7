/*
 * Reads the JSON fields of a scene file's camera into a CameraComponent and registers that reader,
 * together with the clip player, the image effects and the effect components, under the names
 * scene files use. RegisterRenderComponents hands ReadCamera to the registry, and ReadCamera
 * passes each field through a small typed reader. A reader that meets a bad value fills the error
 * text and returns false, and ReadCamera then gives up the whole component and returns null.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/NoiseGrainEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
using json = nlohmann::json;

bool ReadFloat(const json& j, const char* key, float& out, std::string& error, double lo = -FLT_MAX,
               double hi = FLT_MAX)
{
    return JsonFields::GetInRange(j, key, out, lo, hi, error);
}

// A missing key counts as success and leaves out as it was. Numbers are stored one at a time, so a
// bad third one leaves the first two already replaced.
bool ReadVec4(const json& j, const char* key, glm::vec4& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_array() || it->size() != 4)
    {
        error = std::string("\"") + key + "\" must be an array of 4 numbers";
        return false;
    }
    for (size_t i = 0; i < 4; ++i)
    {
        const json& v = (*it)[i];
        // Tested before the conversion, because get<float>() throws on a string, for one.
        if (!JsonFields::InRange<float>(v, -FLT_MAX, FLT_MAX))
        {
            error = std::string("\"") + key + "\" must hold numbers";
            return false;
        }
        out[static_cast<int>(i)] = v.get<float>();
    }
    return true;
}

// Takes JSON true and false only: a 1 or a "true" in quotes is an error.
bool ReadBool(const json& j, const char* key, bool& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_boolean())
    {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

std::unique_ptr<Component> ReadCamera(const json& j, std::string& error)
{
    auto c = std::make_unique<CameraComponent>();
    Camera& cam = c->m_Camera;
    // find() on a JSON array returns end(), so without this test ReadBool and ReadVec4 would take
    // an array for an object with their keys left out.
    if (!j.is_object())
    {
        error = "Camera fields must be an object";
        return nullptr;
    }
    if (!ReadBool(j, "orthographic", cam.m_bOrthographic, error) ||
        !ReadFloat(j, "orthographicSize", cam.m_OrthographicSize, error) ||
        !ReadFloat(j, "fieldOfView", cam.m_FieldOfView, error, 1, 179) || !ReadFloat(j, "nearClip", cam.m_NearClip, error) ||
        !ReadFloat(j, "farClip", cam.m_FarClip, error) || !ReadFloat(j, "depth", cam.m_Depth, error) ||
        !ReadVec4(j, "backgroundColor", cam.m_BackgroundColor, error) ||
        !ReadVec4(j, "viewport", cam.m_Viewport, error) || !ReadBool(j, "main", c->m_bMainCamera, error))
        return nullptr;
    if (auto it = j.find("cullingMask"); it != j.end())
    {
        // An unsigned value too big for int64_t turns negative in the conversion, so the test
        // against 0 refuses it too: 18446744073709551615 becomes -1.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 0xffffffffLL)
        {
            error = "\"cullingMask\" must be an integer 0..4294967295";
            return nullptr;
        }
        cam.m_CullingMask = static_cast<uint32_t>(it->get<int64_t>());
    }
    if (auto it = j.find("clearMode"); it != j.end())
    {
        // A value that is not a string becomes empty text, which matches no mode and ends in the
        // error below instead of an exception.
        const std::string mode = it->is_string() ? it->get<std::string>() : std::string();
        if (mode == "color")
            cam.m_ClearMode = CameraClearMode::Color;
        else if (mode == "depth")
            cam.m_ClearMode = CameraClearMode::DepthOnly;
        else if (mode == "nothing")
            cam.m_ClearMode = CameraClearMode::Nothing;
        else
        {
            error = "\"clearMode\" must be \"color\", \"depth\" or \"nothing\"";
            return nullptr;
        }
    }
    return c;
}
} // namespace

void RegisterRenderComponents()
{
    ComponentRegistry::Register("Camera", ReadCamera);
    RegisterClipPlayer();
    RegisterImageEffect<VignettingEffect>("Vignetting");
    RegisterImageEffect<TiltShiftEffect>("TiltShift");
    RegisterImageEffect<BloomEffect>("Bloom");
    RegisterImageEffect<ColorCurvesEffect>("ColorCurves");
    RegisterImageEffect<BlurEffect>("Blur");
    RegisterImageEffect<NoiseGrainEffect>("NoiseGrain");
    RegisterEffectComponents();
}

} // namespace engine
