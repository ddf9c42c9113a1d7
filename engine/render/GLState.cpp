/*
 * Sets the GL blend, depth and culling state a shader description asks for, and skips each part
 * that matches the remembered last setting. The memory is one global State, so code that changes
 * these settings directly must call ResetRenderState, after which the next ApplyRenderState sets
 * everything.
 */
#include "engine/render/GLState.h"

#include "engine/render/Shader.h"

#include <epoxy/gl.h>

namespace engine::gpu
{

namespace
{

struct State
{
    bool bValid = false;
    BlendMode blend = BlendMode::None;
    DepthTest depthTest = DepthTest::Always;
    bool bDepthWrite = false;
    CullMode cull = CullMode::Off;
};

State g_State;

void SetBlend(BlendMode mode)
{
    if (mode == BlendMode::None)
    {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Destination alpha accumulates coverage the same way in every mode, so captures stay opaque.
    switch (mode)
    {
    case BlendMode::Alpha:
        glBlendEquation(GL_FUNC_ADD);
        // Colour is mixed by source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendEquation(GL_FUNC_ADD);
        // Colour is added, scaled by source alpha; the destination's alpha is kept.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Subtractive:
        // Destination minus scaled source: 0.8 less 0.5 at alpha 0.4 gives 0.6. The other modes
        // set their equation themselves because this one would otherwise remain.
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    case BlendMode::None: break;
    }
}

} // namespace

void ApplyRenderState(const ShaderDesc& desc)
{
    State& s = g_State;
    if (!s.bValid || s.blend != desc.blend)
        SetBlend(desc.blend);
    if (!s.bValid || s.depthTest != desc.depthTest)
    {
        if (desc.depthTest == DepthTest::Always)
        {
            // With the test disabled GL writes no depth either, whatever the mask says.
            glDisable(GL_DEPTH_TEST);
        }
        else
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(desc.depthTest == DepthTest::Less ? GL_LESS : GL_LEQUAL);
        }
    }
    if (!s.bValid || s.bDepthWrite != desc.bDepthWrite)
        glDepthMask(desc.bDepthWrite ? GL_TRUE : GL_FALSE);
    if (!s.bValid || s.cull != desc.cull)
    {
        if (desc.cull == CullMode::Off)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    // Recorded after the comparisons above, which need the previous values.
    s.bValid = true;
    s.blend = desc.blend;
    s.depthTest = desc.depthTest;
    s.bDepthWrite = desc.bDepthWrite;
    s.cull = desc.cull;
}

void ResetRenderState()
{
    g_State.bValid = false;
}

} // namespace engine::gpu
