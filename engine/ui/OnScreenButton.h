#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine
{

// An on-screen control that holds a virtual button (VirtualButtons.h) while a finger that came
// down on its rectangle stays down. Its name is registered while the control exists. Hiding the
// control, or releasing the name from code, lets go; a held finger then does not press again
// until it comes down anew.
class OnScreenButton : public Cloneable<OnScreenButton>
{
public:
    explicit OnScreenButton(std::string buttonName = {});
    OnScreenButton(const OnScreenButton& other);
    ~OnScreenButton() override;

    const std::string& GetButtonName() const { return m_ButtonName; }
    bool IsHeld() const { return m_Finger >= 0; }

    void Update() override;
    void OnDisable() override;

private:
    void LetGo();
    std::string m_ButtonName;
    int m_Finger = -1;
};

} // namespace engine
