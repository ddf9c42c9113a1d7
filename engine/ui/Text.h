#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIDrawList.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Text;
class Texture;
struct UIDrawList;

// A component on a text's object that is told each time the text's glyph mesh is rebuilt (after
// every change of the text, its colour, font, size, alignment or rectangle) and may rewrite it:
// six vertices a drawn glyph quad, in character order (characters the layout draws nothing for,
// line feeds and spaces, have none), in the rectangle's local space, in the text's colour.
class TextMeshModifier
{
public:
    virtual ~TextMeshModifier() = default;
    virtual void ModifyMesh(const Text& text, std::vector<UIVertex>& vertices) = 0;
};

// One glyph of a baked font, as the text component lays it out.
struct UIGlyph
{
    glm::vec2 m_UV{0.0f};     // top-left corner in the atlas, from the left and the top edge
    glm::vec2 m_UVSize{0.0f}; // extent in the atlas, 0..1
    glm::vec2 m_Size{0.0f};   // quad size, layout units
    glm::vec2 m_Offset{0.0f}; // pen to the quad's top-left corner, y downward
    float m_XAdvance = 0.0f;
};

// Where the text component finds its fonts. The game sets it once at start-up from its font
// manager; without it texts draw nothing.
struct UIFontSource
{
    std::function<std::shared_ptr<Texture>(int font)> m_Texture;
    // False when the font has no glyph for the code.
    std::function<bool(int font, char16_t code, UIGlyph& out)> m_Glyph;
    std::function<float(int font, char16_t first, char16_t second)> m_Kerning;
    float m_LineHeight = 33.0f;
    // Whether the fonts can give glyphs yet (absent: as soon as m_Glyph is set); a text built
    // before they could is built again once they can.
    std::function<bool()> m_Ready;
};

// A text drawn with a baked font in its rectangle: colour, line feeds, left, centred or right
// lines, top, middle or bottom block. A character the font lacks is drawn as the stand-by glyph
// (U+25A1, else "?").
class Text : public Cloneable<Text>
{
public:
    enum class Align
    {
        Left,
        Center,
        Right,
    };
    enum class VAlign
    {
        Top,
        Middle,
        Bottom,
    };

    std::string m_Text;
    glm::vec4 m_Color{1.0f};
    int m_Font = 0;
    float m_FontScale = 1.0f;
    Align m_Align = Align::Left;
    VAlign m_VAlign = VAlign::Middle;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    const glm::vec4& GetColor() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }

    // Width of the widest line, in layout units before m_FontScale.
    static float MeasureWidth(int font, const std::string& text);
    void Populate(UIDrawList& list) const;
    // Rebuilds the glyph mesh and runs the object's mesh modifiers when something it is made of
    // changed since the last build (or the fonts became ready); true when it rebuilt. Done each
    // frame after the updates and before drawing.
    bool RebuildIfChanged() const;
    // The mesh as last built (rectangle-local), and how many times it was built.
    const std::vector<UIVertex>& GetMesh() const;
    int GetRebuildCount() const { return m_RebuildCount; }

    void LateUpdate() override { RebuildIfChanged(); }


    static void SetFontSource(UIFontSource source);
    static const UIFontSource& GetFontSource();

private:
    // What the mesh was built from.
    struct MeshKey
    {
        std::string m_Text;
        glm::vec4 m_Color{0.0f};
        int m_Font = 0;
        float m_FontScale = 0.0f;
        Align m_Align = Align::Left;
        VAlign m_VAlign = VAlign::Middle;
        glm::vec4 m_Rect{0.0f};
        bool m_bFonts = false;
        bool operator==(const MeshKey&) const = default;
    };
    void Build(const glm::vec4& rect, std::vector<UIVertex>& out) const;
    mutable MeshKey m_MeshKey;
    mutable bool m_bMeshBuilt = false;
    mutable std::vector<UIVertex> m_MeshVertices;
    mutable int m_RebuildCount = 0;
};

} // namespace engine
