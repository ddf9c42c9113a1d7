/*
 * Holds a scene's name, handle and root list; GameObject and World change the private parts as
 * friends, other code only reads.
 */
#pragma once

#include <string>
#include <vector>

namespace engine
{

class GameObject;

// A named set of root objects, loaded additively.
class Scene
{
public:
    Scene(std::string name, int handle) : m_Name(std::move(name)), m_Handle(handle) {}

    const std::string& GetName() const { return m_Name; }
    int GetHandle() const { return m_Handle; }
    const std::vector<GameObject*>& GetRootObjects() const { return m_Roots; }
    bool IsUnloading() const { return m_bUnloading; }

private:
    friend class GameObject;
    friend class World;
    std::string m_Name;
    int m_Handle;
    // The order here gives GetRootIndex its result; children are reached through their parents'
    // transforms.
    std::vector<GameObject*> m_Roots;
    bool m_bUnloading = false;
};

} // namespace engine
