#pragma once

namespace engine
{

struct UIDrawList;

// Draws the UI over the finished frame, with the GPU. Everything before this is plain data.
namespace UIRenderer
{
// Builds the draw list of every canvas and draws it into the main target (call after the
// cameras have rendered).
void DrawCanvases();
void Draw(const UIDrawList& list);
} // namespace UIRenderer

} // namespace engine
