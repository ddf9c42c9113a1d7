/*
 * Sorts a component into a frame phase for timing, going by its runtime type. FramePhaseOf first
 * tests for two engine base classes with dynamic_cast; for other components it gets the readable
 * full name from TypeName and takes the phase of the first TABLE row whose prefix begins that
 * name. Nothing is kept between calls, so the answer depends on the type alone.
 */
#include "app/FramePhaseTable.h"

#include "engine/physics/Collider.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace
{
using engine::FramePhase;

struct Row
{
    std::string_view prefix; // of the type's full name
    FramePhase phase;
};

// First match wins: the screens whose names start like a character's come before the characters.
constexpr Row TABLE[] = {
    {"CMotGfx", FramePhase::Puppet},
    {"CCharaMakeMenu", FramePhase::UI},
    {"CChara", FramePhase::Chara},
    {"CEnemy", FramePhase::Chara},
    {"CFieldChara", FramePhase::Chara},
    {"CBoss", FramePhase::Chara},
    {"CInputManager", FramePhase::Input},
    {"CVirtualJoystick", FramePhase::Input},
    {"CCamera", FramePhase::Camera},
    {"CEffect", FramePhase::Camera},
    {"CLocus", FramePhase::Camera},
    {"CShake", FramePhase::Camera},
    {"CRadialBlur", FramePhase::Camera},
    {"CFade", FramePhase::Camera},
    {"engine::CameraComponent", FramePhase::Camera},
    {"engine::ParticleSystem", FramePhase::Camera},
    {"CSound", FramePhase::Sound},
    {"engine::Audio", FramePhase::Sound},
    {"CGInd", FramePhase::UI},
    {"CTitle", FramePhase::UI},
    {"CResult", FramePhase::UI},
    {"CStaffRoll", FramePhase::UI},
    {"CComingSoom", FramePhase::UI},
    {"CEndingLocalize", FramePhase::UI},
    {"CEndingTest", FramePhase::UI},
    {"CShowAfterStartUp", FramePhase::UI},
    {"CSystemMenu", FramePhase::UI},
    {"CMissionFaild", FramePhase::UI},
    {"CDebugMenu", FramePhase::UI},
    {"CBaseMenu", FramePhase::UI},
    {"CMissionSelectMenu", FramePhase::UI},
    {"CSkillTreeMenu", FramePhase::UI},
    {"CSkillTreeCursor", FramePhase::UI},
    {"CWpnConstMenu", FramePhase::UI},
    {"engine::Canvas", FramePhase::UI},
    {"engine::Image", FramePhase::UI},
    {"engine::OnScreenButton", FramePhase::UI},
    {"engine::RectTransform", FramePhase::UI},
    {"engine::Animator", FramePhase::UI},
    {"engine::Text", FramePhase::UI},
};

std::string TypeName(const engine::Component& c)
{
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer has to be released with
    // free, not delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    // A mangled name starts with a length or a marker, such as 7CCamera, so on this fallback no
    // prefix matches and the component counts as Other.
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
} // namespace

engine::FramePhase FramePhaseOf(const engine::Component& component)
{
    if (dynamic_cast<const engine::Collider*>(&component))
        return FramePhase::Physics;
    // This has to come before the table: the name engine::ImageEffect also begins with
    // "engine::Image", whose row says UI.
    if (dynamic_cast<const engine::ImageEffect*>(&component))
        return FramePhase::Camera;
    const std::string name = TypeName(component);
    for (const Row& row : TABLE)
        if (std::string_view(name).starts_with(row.prefix))
            return row.phase;
    // A new type counts here until a row's prefix fits its name.
    return FramePhase::Other;
}
