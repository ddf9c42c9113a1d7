#pragma once

#include <map>
#include <string>

// Users of the part and voice scenes that characters load by name. Several characters can load
// parts from scenes of one name; the scenes go only when the last of those users lets go, so no
// character loses a part another one still draws.
class CCharaAvatarScenes
{
public:
    // Starts an additive load of the scene and counts one more user of its name.
    static void Acquire(const std::string& name);
    // One user less; at none the scenes of that name are unloaded. A name nobody counted is
    // unloaded at once.
    static void Release(const std::string& name);
    static int GetUserNum(const std::string& name);
    static void Clear() { ms_Users.clear(); }

private:
    static std::map<std::string, int, std::less<>> ms_Users;
};
