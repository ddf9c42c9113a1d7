/*
 * Lists the readable names of a class and its bases by walking the runtime's type information
 * breadth first, with a queue that starts at the type itself.
 */
#include "engine/base/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>

namespace engine
{

namespace
{
std::string Demangle(const char* mangled)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
} // namespace

std::vector<std::string> TypeAndBaseNames(const std::type_info& type)
{
    std::vector<std::string> names;
    std::deque<const std::type_info*> open{&type};
    while (!open.empty())
    {
        const std::type_info* t = open.front();
        open.pop_front();
        // A base reached along two paths is listed twice, as nothing here filters repeats.
        names.push_back(Demangle(t->name()));
        // A class without bases matches neither cast, which ends its branch.
        if (const auto* si = dynamic_cast<const abi::__si_class_type_info*>(t))
            open.push_back(si->__base_type);
        else if (const auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(t))
            for (unsigned i = 0; i < vmi->__base_count; ++i)
                open.push_back(vmi->__base_info[i].__base_type);
    }
    return names;
}

} // namespace engine
