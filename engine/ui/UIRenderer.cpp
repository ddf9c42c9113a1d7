/*
 * Draws UI draw lists on the GPU through the immediate-mode layer. DrawCanvases lays out the
 * canvases, collects their triangles and passes them to Draw, which sets up material and texture
 * for each batch and sends its vertices.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/render/Immediate.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIDrawList.h"

namespace engine::UIRenderer
{

namespace
{
constexpr const char* UI_SHADER = "Engine/UI/Default";

const char* const UI_VS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 _MatrixMVP;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = _MatrixMVP * vec4(a_Position.xy, 0.0, 1.0);
}
)";

const char* const UI_FS = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// Built on the first draw, then shared by the batches that bring no material. A shader already
// registered under the name is used as it is. The material is never deleted, so no destructor runs
// for it at exit.
Material& UIMaterial()
{
    static Material* material = [] {
        if (!Shader::Exists(UI_SHADER))
        {
            // over everything: the UI ignores the scene's depth
            ShaderDesc d;
            d.vertexSource = UI_VS;
            d.fragmentSource = UI_FS;
            d.blend = BlendMode::Alpha;
            d.depthTest = DepthTest::Always;
            d.bDepthWrite = false;
            d.cull = CullMode::Off;
            d.renderQueue = 4000;
            Shader::Register(UI_SHADER, std::move(d));
        }
        return new Material(Shader::Find(UI_SHADER));
    }();
    return *material;
}
} // namespace

void Draw(const UIDrawList& list)
{
    if (list.batches.empty())
        return;
    Material& material = UIMaterial();
    Immediate::PushMatrix();
    // Vertices are in screen pixels, so the matrix is replaced for the whole list and restored at
    // the end.
    Immediate::LoadPixelMatrix();
    for (const UIDrawBatch& batch : list.batches)
    {
        Material& m = batch.material ? *batch.material : material;
        // Set for each batch, or the shared material would keep the previous texture. White leaves
        // the vertex colour unchanged. A batch's own material has its main texture overwritten
        // here.
        m.SetMainTexture(batch.texture ? batch.texture : Texture::White());
        if (!m.SetPass())
            continue;
        Immediate::Begin(PrimitiveKind::Triangles);
        for (const UIVertex& v : batch.vertices)
        {
            Immediate::Color(v.color);
            Immediate::TexCoord(v.uv);
            Immediate::Vertex(v.position);
        }
        Immediate::End();
    }
    Immediate::PopMatrix();
}

void DrawCanvases()
{
    // Layout comes first, since the triangles are built from the rectangles it settles.
    Canvas::LayoutAll();
    UIDrawList list;
    Canvas::BuildDrawList(list);
    Draw(list);
    Draw(Gui::FrameDrawList()); // the developer tools lie over everything
}

} // namespace engine::UIRenderer
