/*
 * Gives each render test a small headless GL device and helpers to build a camera, a quad and a
 * material and to check pixels. SetUp opens a 64x64 device, and a test may call OpenDevice again
 * for another size. OrthoCamera and Quad share one coordinate frame: at size 1 on a square target,
 * -1..1 fills the picture, so x = 0.5 falls on column 48 of 64.
 */
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::test
{

// A headless device per test; skipped only when no EGL context can be had at all.
class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override { OpenDevice(64, 64); }
    void TearDown() override
    {
        // Queued draws are dropped first, so none outlive the device.
        Graphics::EndFrame();
        m_Device.reset();
    }

    void OpenDevice(int w, int h)
    {
        Graphics::EndFrame();
        // The old device goes before the new one is made; assignment alone would create the second
        // while the first still existed.
        m_Device.reset();
        std::string error;
        m_Device = RenderDevice::CreateHeadless(w, h, &error);
        // Returns from this function only; when SetUp made the call, GoogleTest then leaves out
        // the test body.
        if (!m_Device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
    }

    // Looks down +z from z = -10 at the square -size..size (for a square target).
    static Camera OrthoCamera(float size = 1.0f)
    {
        Camera c;
        c.m_bOrthographic = true;
        c.m_OrthographicSize = size;
        c.m_Position = {0.0f, 0.0f, -10.0f};
        c.m_NearClip = 0.1f;
        c.m_FarClip = 100.0f;
        c.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        return c;
    }

    // An axis-aligned quad in the plane z = 0, wound clockwise on screen, uv 0..1, one colour.
    static std::shared_ptr<Mesh> Quad(float x0, float y0, float x1, float y1, glm::vec4 color = glm::vec4(1.0f))
    {
        auto mesh = std::make_shared<Mesh>();
        const glm::vec3 v[4] = {{x0, y1, 0}, {x1, y1, 0}, {x0, y0, 0}, {x1, y0, 0}};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        const glm::vec4 c[4] = {color, color, color, color};
        const int32_t idx[6] = {0, 1, 2, 1, 3, 2};
        mesh->SetVertices(v);
        mesh->SetUVs(uv);
        mesh->SetColors(c);
        mesh->SetTriangles(idx);
        mesh->RecalculateBounds();
        return mesh;
    }

    static std::shared_ptr<Material> MaterialOf(const char* shader, int queue = -1)
    {
        auto m = Material::FromShaderName(shader);
        // A negative queue keeps the one the material came with.
        if (queue >= 0)
            m->SetRenderQueue(queue);
        return m;
    }

    glm::ivec4 Pixel(int x, int y) { return glm::ivec4(m_Device->ReadPixel(x, y)); }

    std::unique_ptr<RenderDevice> m_Device;
};

// Compares red, green and blue and ignores alpha. The tolerance is inclusive: with 2, a wanted 255
// accepts 253.
inline ::testing::AssertionResult Near(const glm::ivec4& got, const glm::ivec3& want, int tolerance = 2)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b
                                                 << ") expected (" << want.r << ", " << want.g << ", " << want.b << ")";
    return ::testing::AssertionSuccess();
}

} // namespace engine::test
