#include "core/Singleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace lib
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string result = (status == 0 && name) ? name.get() : type.name();
    // Nested game types read as "Outer.Inner", as the game names them.
    for (size_t at = result.find("::"); at != std::string::npos; at = result.find("::", at + 1))
        result.replace(at, 2, ".");
    return result;
}

} // namespace lib
