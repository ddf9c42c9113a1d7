#pragma once

namespace engine
{

// Registers the UI components under the names scene and template files use: "RectTransform",
// "Canvas", "CanvasGroup", "Image", "Animator", "OnScreenButton", and lets scripted clicks find UI
// objects. Safe to call more than once.
void RegisterUIComponents();

} // namespace engine
