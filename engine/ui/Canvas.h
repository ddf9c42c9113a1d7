#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine
{

struct UIDrawList;
class CameraComponent;

// The root of a screen-space UI tree. It scales with the screen from a reference resolution
// (matching width, height or between), places its own rectangle over the whole screen so that
// world space below it is screen pixels, and lays out the rectangles under it each frame.
// A root canvas sets its own local pose: keep it a root object, or under parents at rest.
// Canvases draw in rising sorting order (ties: the order they were enabled); a canvas below
// another canvas draws its own subtree with its own order.
// A root canvas drawn through a camera covers that camera's picture (its viewport of the screen)
// instead of the whole screen and scales with it; it is laid out, drawn and hit only while that
// camera draws. Once its camera is gone, it is none of these until it is given another.
class Canvas : public Cloneable<Canvas>
{
public:
    int m_SortingOrder = 0;
    glm::vec2 m_ReferenceResolution{1280.0f, 720.0f};
    // 0 follows the width, 1 the height.
    float m_MatchWidthOrHeight = 1.0f;
    bool m_bScaleWithScreenSize = true;

    int GetSortingOrder() const { return m_SortingOrder; }
    // Null draws over the whole screen.
    void SetWorldCamera(CameraComponent* camera);
    CameraComponent* GetWorldCamera() const;
    // The part of the screen the canvas covers: x, y (from the bottom left), width, height in pixels.
    glm::vec4 ScreenRect() const;
    // Enabled on an active object, and its camera (when it has one) drawing.
    bool IsDrawn() const;
    float GetScaleFactor() const;
    bool IsRootCanvas() const;

    // Places the canvas and lays out every rectangle below it.
    void Layout();
    static void LayoutAll();
    // Every enabled canvas on an active object, in draw order.
    static std::vector<Canvas*> InDrawOrder();
    // The frame's UI, canvases in draw order.
    static void BuildDrawList(UIDrawList& list);
    void Populate(UIDrawList& list) const;

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Before the game's updates, so hit tests see this frame's layout.
    void Update() override { Layout(); }
    void LateUpdate() override { Layout(); }

private:
    uint64_t m_EnableIndex = 0;
    WeakRef<CameraComponent> m_WorldCamera;
    bool m_bWorldCamera = false; // a camera was given, and may be gone since
};

} // namespace engine
