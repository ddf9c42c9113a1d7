/*
 * Turns a type's runtime name into readable text for log lines.
 */
#include "core/Singleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace lib
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must go back through std::free, not delete.
    // If demangling fails, the raw name is used below.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full = (status == 0 && name) ? name.get() : type.name();
    // Nested game types read as "Outer.Inner", as the game names them.
    std::string result;
    result.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i)
    {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
        {
            // "A::B" becomes "A.B"; a lone colon is kept.
            result += '.';
            ++i;
        }
        else
        {
            result += full[i];
        }
    }
    return result;
}

} // namespace lib
