#pragma once

#include <glm/glm.hpp>

namespace engine
{

class Material;
class RenderTexture;

enum class PrimitiveKind
{
    Triangles,
    TriangleStrip,
    Lines,
    LineStrip,
};

// Immediate-mode drawing: vertices given one by one between Begin and End, drawn at End with the
// pass set by Material::SetPass into the current target (the camera being rendered, else the
// device's main target). Within a camera render the matrices start as the camera's, so vertices
// are world points. Colour and texture coordinate stay until changed.
namespace Immediate
{
bool SetPass(const Material& material);
void Begin(PrimitiveKind kind);
void Color(const glm::vec4& color);
void TexCoord(const glm::vec2& uv);
void Vertex(const glm::vec3& position);
void End();

void PushMatrix(); // saves model-view and projection
void PopMatrix();
void LoadIdentity(); // model-view
void MultMatrix(const glm::mat4& m);
void LoadProjectionMatrix(const glm::mat4& m);
// Model-view identity and a projection that maps pixels of the current target (x right, y up,
// origin bottom-left) to the screen.
void LoadPixelMatrix();
const glm::mat4& ModelViewMatrix();
const glm::mat4& ProjectionMatrix();

// Engine-internal: the camera render sets its target, its pixel rectangle (x, y, w, h) and the
// starting matrices.
void BeginCamera(RenderTexture* target, const glm::ivec4& pixelRect, const glm::mat4& view,
                 const glm::mat4& projection);
void EndCamera();
void ReleaseDeviceObjects();
} // namespace Immediate

} // namespace engine
