#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine
{

class Material;
class Texture;
struct UIDrawList;

// A picture or a part of an atlas: a texture and the rectangle of it to show.
struct Sprite
{
    std::string m_Name;
    std::shared_ptr<Texture> m_Texture;
    glm::vec4 m_UV{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1 (v up)
    glm::vec2 m_PixelSize{0.0f};

    // "ui/sprites/<name>.png" from the content folder, loaded once; null (logged) when missing.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    static void ClearCache();
};

// A sprite (or a plain colour) filling its rectangle, tinted, optionally filled only in part.
class Image : public Cloneable<Image>
{
public:
    enum class FillMethod
    {
        None,
        Horizontal, // origin 0 left, 1 right
        Vertical,   // origin 0 bottom, 1 top
        Radial360,  // origin 0 bottom, 1 right, 2 top, 3 left
    };

    std::shared_ptr<Sprite> m_Sprite;
    glm::vec4 m_Color{1.0f};
    FillMethod m_FillMethod = FillMethod::None;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    bool m_bFillClockwise = true;
    bool m_bRaycastTarget = true;
    // Drawn with this material (its shader and values, the sprite's texture as the main texture)
    // instead of the UI's own; none draws as usual.
    std::shared_ptr<Material> m_Material;

    const glm::vec4& GetColor() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    void SetFillAmount(float amount);
    float GetFillAmount() const { return m_FillAmount; }

    // Appends its triangles in screen space, with the colour times the canvas groups' alpha.
    void Populate(UIDrawList& list) const;
};

} // namespace engine
