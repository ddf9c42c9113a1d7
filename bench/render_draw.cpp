// CPU cost of a frame of N mesh submissions drawn by one camera (headless), with the draw
// calls the frame issued.
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

// Fills a fresh mesh with quads laid out row by row on a 16 by 16 grid of 0.1 cells starting at
// (-0.8, -0.8). From quad 256 on, the grid starts over and quads land on earlier ones.
std::shared_ptr<engine::Mesh> MakeQuads(int quads)
{
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> c;
    std::vector<int32_t> idx;
    for (int q = 0; q < quads; ++q)
    {
        // The integer division picks the row: quad 17 is column 1, row 1, so its lower left corner
        // is (-0.7, -0.7).
        const float x = static_cast<float>(q % 16) * 0.1f - 0.8f, y = static_cast<float>(q / 16 % 16) * 0.1f - 0.8f;
        // Must be read before the four corners are appended, so the indices point at this quad's
        // own vertices: quad 2 gets 8 to 11.
        const int32_t base = static_cast<int32_t>(v.size());
        v.insert(v.end(), {{x, y + 0.1f, 0}, {x + 0.1f, y + 0.1f, 0}, {x, y, 0}, {x + 0.1f, y, 0}});
        uv.insert(uv.end(), {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
        c.insert(c.end(), 4, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
        // The two triangles share the diagonal but wind in opposite directions, so face culling
        // would drop half of each quad.
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 2, base + 3});
    }
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetColors(c);
    mesh->SetTriangles(idx);
    mesh->RecalculateBounds();
    return mesh;
}

// range(0): meshes per frame, each re-filled every frame (as puppets do) with 32 quads.
void BM_SubmitAndDraw(benchmark::State& state)
{
    std::string error;
    auto device = engine::RenderDevice::CreateHeadless(640, 360, &error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::vector<std::shared_ptr<engine::Material>> materials;
    auto source = MakeQuads(32);
    for (int i = 0; i < n; ++i)
    {
        meshes.push_back(MakeQuads(32));
        materials.push_back(engine::Material::FromShaderName(engine::Shader::UNLIT_TRANSPARENT));
        // Queues cycle through 3001 to 3008, so neighbouring submissions never share one; mesh 8
        // is back at 3001.
        materials.back()->SetRenderQueue(3001 + i % 8);
    }
    engine::Camera camera;
    camera.m_bOrthographic = true;
    camera.m_OrthographicSize = 1.0f;
    camera.m_Position = {0, 0, -10};
    for (auto _ : state)
    {
        for (int i = 0; i < n; ++i)
        {
            // The source also has 32 quads, so the 128 new positions still match the UVs and
            // colours set by MakeQuads.
            meshes[i]->SetVertices(source->Vertices());
            meshes[i]->SetTriangles(source->Triangles());
            meshes[i]->RecalculateBounds();
            engine::Graphics::DrawMesh(meshes[i], glm::mat4(1.0f), materials[i], 0);
        }
        engine::Graphics::RenderFrame({&camera});
    }
    // Read after the loop, so these describe the last frame alone, not a sum over iterations.
    state.counters["draw_calls"] = engine::Graphics::LastFrameStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(engine::Graphics::LastFrameStats().triangles);
}
BENCHMARK(BM_SubmitAndDraw)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
