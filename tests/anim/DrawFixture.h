#pragma once

#include "PuppetFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "stage/CShaderManager.h"

#include <glm/gtc/matrix_transform.hpp>

// Puppets with the shader manager, drawn by hand; a headless device for the tests that read pixels.
class DrawTest : public PuppetTest
{
protected:
    DrawTest()
    {
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
        engine::Graphics::EndFrame();
    }
    ~DrawTest() override
    {
        engine::Graphics::EndFrame();
        m_Device.reset();
    }

    // A puppet of PRIM nodes over b's asset, with a white texture per bank and identity world matrices.
    CMotGfx2* Build(DataBuilder& b)
    {
        CMotGfx2* mg = MakePuppet(b.m_Data);
        for (size_t i = 0; i < b.m_Data->m_TextureAtlasBnk.size(); ++i)
            mg->m_TextureArray.push_back(engine::Texture::White());
        // Posed once at the identity: a puppet never posed is not drawn.
        mg->CalcHierarchy(glm::mat4(1.0f), true);
        return mg;
    }

    static const std::string& ShaderOf(const CMotGfx2& mg, int batch)
    {
        static const std::string none;
        const auto& sh = mg.m_Material[batch]->GetShader();
        return sh ? sh->Name() : none;
    }

    bool OpenDevice(int w, int h)
    {
        std::string error;
        m_Device = engine::RenderDevice::CreateHeadless(w, h, &error);
        return m_Device != nullptr;
    }

    static engine::Camera OrthoCamera()
    {
        engine::Camera c;
        c.m_bOrthographic = true;
        c.m_OrthographicSize = 1.0f;
        c.m_Position = {0.0f, 0.0f, -10.0f};
        c.m_NearClip = 0.1f;
        c.m_FarClip = 100.0f;
        c.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        return c;
    }

    std::unique_ptr<engine::RenderDevice> m_Device;
};
