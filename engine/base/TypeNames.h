#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace engine
{

// The readable names of a class type and of all its bases ("engine::Canvas"), the type first, then
// its bases level by level. Read from the compiler's type information (the Itanium C++ ABI of GCC and
// Clang), so a table keyed by names can match a type through a base it does not know.
std::vector<std::string> TypeAndBaseNames(const std::type_info& type);

} // namespace engine
