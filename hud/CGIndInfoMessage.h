#pragma once

#include <string>

// The info message line: the call of the pickups, a no-op until the message exists.
class CGIndInfoMessage
{
public:
    static void Open(const std::string&, int = 0) {}
    static bool IsEnable() { return false; }
};
