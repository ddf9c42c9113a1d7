#pragma once

#include <functional>

namespace engine
{
class Component;
class Dropdown;
class GameObject;
} // namespace engine

// Pad navigation that looks and behaves like touch: the UI's select, deselect, click and cancel
// events sent to controls, and the pad control of an open drop-down list.
class CPanuUtil
{
public:
    static void Select(engine::GameObject* on);
    static void Deselect(engine::GameObject* off);
    // Moves the highlight from off to on, sounding CURSOR when asked and they differ.
    static void Cursor(engine::GameObject* on, engine::GameObject* off, bool isPlaySE);
    static void Cursor(const engine::Component* on, const engine::Component* off, bool isPlaySE);
    static void Click(engine::GameObject* s);
    static void Cancel(engine::GameObject* s);

    using DropDownFinish = std::function<void(int value, bool confirmed)>;
    // One frame of pad control of a drop-down list; the caller keeps step (from 0) and calls this
    // every frame until onFinish has run.
    static void CursorDropDown(engine::Dropdown& dropdown, int& step, int initVal, const DropDownFinish& onFinish);
};
