#pragma once

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{

class Camera;
class Material;
class RenderTexture;
class Texture;

// Where a pass writes: a render texture, within a pixel rectangle of it (x, y, w, h).
struct ImageTarget
{
    RenderTexture* texture = nullptr;
    glm::ivec4 rect{0};

    static ImageTarget Whole(RenderTexture& rt);
};

// What the chain's final pass does besides copying the picture back: the reduced-size blurs, the
// glow and the per-pixel colour work of the effects that fold into it, instead of a full-screen
// pass each. In the pass they apply in this order: the base picture (the source, or BASE), TILT,
// (VIGNETTE_FIRST), GLOW, CURVES, MONO, VIGNETTE. Folding effects only note their values here; the
// final pass makes its reduced-size pictures itself, knowing the whole run: with BASE everything is
// worked at a quarter of the size and the full-size picture is a plain scaled copy of it.
struct ImageComposite
{
    enum Part : uint32_t
    {
        BASE = 1,      // the picture blurred (at a quarter of the size) in place of the source
        TILT = 2,      // the picture blurred, mixed in toward the top and bottom edges
        GLOW = 4,      // a glow added (with its streak)
        CURVES = 16,   // a curve per channel (when not all level for level), then a saturation
        MONO = 32,     // toward a tinted grey
        VIGNETTE = 64, // darker toward the corners
        // With VIGNETTE, when it came first in the chain: the darkening applies right after TILT,
        // and the glow is made from the darkened picture.
        VIGNETTE_FIRST = 128,
    };
    uint32_t parts = 0;
    float baseSpread = 0.0f; // the blur's tap spread, quarter-size pixels
    float tiltArea = 0.0f;
    float tiltMax = 0.0f; // the blur radius at full strength, pixels
    float glowIntensity = 0.0f;
    float glowThreshold = 0.0f;
    float glowSpread = 0.0f;     // quarter-size pixels
    float flareIntensity = 0.0f; // the streak along x through the bright parts; 0: none
    float flareLength = 0.0f;    // its reach each side, quarter-size pixels
    glm::vec4 flareColor{1.0f};
    std::shared_ptr<Texture> curves; // 256 x 1, a channel each; none when the curves change nothing
    float saturation = 1.0f;
    glm::vec4 monoColor{1.0f};
    float monoRate = 0.0f;
    float vignette = 0.0f;
};

// An image effect: a component on a camera's object that works on the camera's finished frame.
// The enabled effects of a camera run in the order they sit on the object, each reading the
// previous one's output; with none enabled (or all at zero strength) the frame is left exactly as
// drawn, at no cost. Effects that fold (blurs at reduced size, glow, colour work) do not each
// write the whole frame: they fill the one final pass, which runs where the next effect that
// needs a pass of its own starts, or at the chain's end; so their colour work applies after the
// blurs and glow of their run, in ImageComposite's order. An effect's
// parameters are named values of its material: a declared parameter "intensity" is the shader
// uniform "_Intensity". Scene files set them by the declared name, and "enabled".
class ImageEffect : public Component
{
public:
    enum class ParamKind
    {
        Float,
        Color, // vec4
    };
    struct Param
    {
        std::string name;    // as scene files and Get/Set name it
        std::string uniform; // "_" + name with its first letter raised
        ParamKind kind;
    };

    ImageEffect(const ImageEffect& other);
    ~ImageEffect() override;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const; // 0 for an undeclared name
    void SetColor(const std::string& name, const glm::vec4& value);
    glm::vec4 GetColor(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture); // by uniform name
    bool HasParam(const std::string& name) const;
    const std::vector<Param>& Params() const { return m_Params; }
    Material& GetMaterial() { return *m_Material; }
    const Material& GetMaterial() const { return *m_Material; }

    // Reads "enabled" and the declared parameters from a scene entry; false with a message on an
    // unknown key or a value of the wrong kind.
    bool ReadFields(const nlohmann::json& fields, std::string& error);

    // Reads source (the frame so far) and writes every pixel of destination. The default is one
    // pass of the effect's material.
    virtual void OnRenderImage(RenderTexture& source, const ImageTarget& destination);

    // True while the effect leaves the picture as it is (zero strength): the chain skips it.
    virtual bool IsNeutral() const { return false; }
    // The parts of the final pass (ImageComposite::Part) the effect fills with its present
    // parameters; 0 (the default) when it needs a pass of its own.
    virtual uint32_t FoldParts() const { return 0; }
    // Fills its parts; source is the picture at the effect's place in the chain.
    virtual void Fold(RenderTexture& source, ImageComposite& composite);
    // The final pass: source through the composite's parts into destination (with BASE, source is
    // only read for its quarter-size copy); then the composite is emptied.
    static void Composite(RenderTexture& source, ImageComposite& composite, const ImageTarget& destination);

    // One full-screen pass: the material with "_MainTex" = source and "_MainTex_TexelSize" =
    // (1 / w, 1 / h, w, h) of source, drawn over the destination rectangle.
    static void Blit(Texture& source, const ImageTarget& destination, Material& material);
    // Plain copy of source over the destination rectangle.
    static void Copy(Texture& source, const ImageTarget& destination);
    // A colour-only render texture from the pool, bilinear, clamped; give it back with
    // ReleaseTemporary before the chain ends.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    // The vertex stage of every effect shader: hands the fragment stage vec2 v_UV.
    static const char* VertexSource();
    // A shader description for a full-screen pass (no blend, no depth). fragmentSource follows a
    // preamble that declares the version, "in vec2 v_UV", "out vec4 o_Color", the source
    // "uniform sampler2D _MainTex" and "uniform vec4 _MainTex_TexelSize".
    static ShaderDesc PassDesc(const std::string& fragmentSource);
    // The plain copy's fragment stage, and the name it is registered under.
    static constexpr const char* COPY_SHADER = "Engine/ImageEffect/Copy";
    static const char* CopyFragmentSource();

    // Runs the enabled effects on the object over what camera has just drawn into its target.
    // Engine-internal: called by SceneRendering after each camera.
    static void RunChain(GameObject& object, const Camera& camera);
    // The enabled, active effects of the object, in order.
    static std::vector<ImageEffect*> EnabledEffects(const GameObject& object);

protected:
    // The effect's material uses the shader shaderName, registered from PassDesc(fragmentSource)
    // when no shader has that name yet.
    ImageEffect(const std::string& shaderName, const char* fragmentSource);
    void DeclareFloat(const std::string& name, float value);
    void DeclareColor(const std::string& name, const glm::vec4& value);
    const Param* FindParam(const std::string& name) const;
    // A scene key that is not a declared parameter: set bHandled and return false with a message
    // on bad data. The default knows no further keys.
    virtual bool ReadOwnField(const std::string& key, const nlohmann::json& value, std::string& error, bool& bHandled);

    // A material of its own for an inner pass of a multi-pass effect, on the shader shaderName
    // (registered from fragmentSource when missing). Shared by every effect of the kind: set its
    // values right before each pass.
    static Material& PassMaterial(const std::string& shaderName, const char* fragmentSource);
    // Blurs rt in place with a separable Gaussian, across then down, as soft as iterations rounds
    // whose taps lie spread pixels apart, the later ones a half wider each (so one round of two
    // passes, however many rounds are asked).
    static void SeparableBlur(RenderTexture& rt, float spread, int iterations);
    // The same from one texture into another of its size.
    static void SeparableBlur(RenderTexture& from, RenderTexture& to, float spread, int iterations);
    // The spread of one Gaussian round as soft as iterations rounds of SeparableBlur's.
    static float RoundsSpread(float spread, int iterations);
    // An effect that only folds draws itself alone through Fold and the final pass.
    void RenderFolded(RenderTexture& source, const ImageTarget& destination);

    std::shared_ptr<Material> m_Material;

private:
    std::vector<Param> m_Params;
};

// Registers a component type T (an ImageEffect made by its default constructor) under typeName,
// reading its fields with ReadFields.
void RegisterImageEffectType(const std::string& typeName, std::unique_ptr<ImageEffect> (*make)());
template <class T>
void RegisterImageEffect(const std::string& typeName)
{
    RegisterImageEffectType(typeName, []() -> std::unique_ptr<ImageEffect> { return std::make_unique<T>(); });
}

} // namespace engine
