#pragma once

#include <functional>
#include <memory>
#include <string>

class CChara;

// Registers the character component types that scene files may name, and answers the on-screen
// controls' questions about the character under pad control. Once at start-up.
void RegisterCharaComponents();

// A character class that model scenes may name (the class of every code whose resource code is
// that scene): make gives the bare object, the scene's template values are read into it. The
// folders of the character classes register theirs through this from the composition root.
void RegisterCharaClass(const std::string& typeName, std::function<std::unique_ptr<CChara>()> make);
template <class T>
void RegisterCharaClass(const std::string& typeName)
{
    RegisterCharaClass(typeName, [] { return std::unique_ptr<CChara>(std::make_unique<T>()); });
}
