/*
 * Gives UI tests a stepped world with one canvas of known size. SetUp clears the static input
 * state and lays the canvas out, so a derived fixture calls it first and then hangs its rectangles
 * under Root() with AddRect. Frame moves input and world on together, one sixtieth of a second at
 * a time.
 */
#pragma once

#include "engine/input/Input.h"
#include "engine/input/VirtualButtons.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

// A world with one screen-space canvas of 1280 x 720 at scale 1.
class UiTestWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Screen::SetResolution(1280, 720, false);
        engine::Input::Reset();
        engine::VirtualButtons::Reset();
        m_Canvas = engine::GameObject::Create("canvas")->AddComponent<engine::Canvas>();
        m_Canvas->Layout();
    }
    // Input and the virtual buttons are static and outlive m_World, so a key held by one test
    // would otherwise still be down in the next.
    void TearDown() override
    {
        engine::Input::Reset();
        engine::VirtualButtons::Reset();
    }

    engine::RectTransform* AddRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                                   glm::vec2 size)
    {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->m_AnchorMin = rt->m_AnchorMax = anchor;
        rt->m_SizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    engine::Transform* Root() { return m_Canvas->GetTransform(); }
    void Frame()
    {
        // Input moves on before the step, so components updated in the step read this frame's
        // input.
        engine::Input::NewFrame();
        m_World.Step(1.0f / 60.0f);
    }

    engine::World m_World;
    engine::Canvas* m_Canvas = nullptr;
};
