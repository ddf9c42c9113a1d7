/*
 * Gathers the meshes submitted during a frame and draws them, together with the enabled renderers,
 * for one camera after another. For each camera the list is culled, sorted by queue and passed to
 * gpu::DrawItems, and then an optional callback may draw on top. Submissions stay for every camera
 * of the frame until EndFrame drops them, so EndFrame belongs after the last camera; RenderFrame
 * does both in that order. All of it shares one static FrameState.
 */
#include "engine/render/Graphics.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawMerging.h"
#include "engine/render/GLState.h"
#include "engine/render/Immediate.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureArrays.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine
{

namespace
{

using gpu::DrawItem;

// Main thread only.
struct FrameState
{
    std::vector<DrawSubmission> submissions;
    std::vector<DrawItem> items; // scratch, kept so a camera allocates nothing once warm
    std::vector<std::pair<float, size_t>> sortKeys; // scratch of the distance sort
    std::vector<DrawItem> sorted;                   // likewise
    FrameStats stats;
    FrameStats last;
    bool bMerge = true;
};

FrameState& F()
{
    static FrameState state;
    return state;
}

// Adds one mesh to the camera's list unless its layer is masked out or its box is out of view.
void Consider(const Camera& camera, const FrustumPlanes& planes, Mesh* mesh, const Material* material,
              const glm::mat4* matrix, int layer)
{
    FrameState& f = F();
    if (!mesh || !material || !camera.DrawsLayer(layer))
        return;
    // The planes are in world space, so the mesh's own box is moved there by its matrix first.
    if (!TestPlanesAABB(planes, mesh->GetBounds().Transformed(*matrix)))
    {
        ++f.stats.culled;
        return;
    }
    // Keeps plain pointers, and the matrix pointer leads into the renderer or the submission list,
    // so an item is good only while those stay put.
    f.items.push_back({mesh, material, matrix, material->RenderQueue()});
}

// By queue; within a transparent queue the farthest first, so nearer glass and smoke blend over
// what lies behind them. Meshes built in world space (puppets, particles) sit at one origin and so
// keep their submission order among themselves.
void SortByPerspectiveDistance(const Camera& camera, std::vector<DrawItem>& items)
{
    std::vector<std::pair<float, size_t>>& keys = F().sortKeys;
    keys.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Column 3 of the matrix is the object's position. The squared distance orders the same as
        // the distance and saves a root.
        const glm::vec3 d = glm::vec3((*items[i].matrix)[3]) - camera.m_Position;
        // Opaque items all get key 0, so the stable sort leaves them in list order within their
        // queue. Transparent ones at distances 2 and 5 get 4 and 25, and 25 is drawn first.
        keys[i] = {items[i].queue >= Material::QUEUE_TRANSPARENT ? glm::dot(d, d) : 0.0f, i};
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int qa = items[a.second].queue, qb = items[b.second].queue;
        if (qa != qb)
            return qa < qb;
        return a.first > b.first;
    });
    // The comparison reads items through the indices, so the list is rearranged only after the
    // sort. The swap lets both vectors keep their memory.
    std::vector<DrawItem>& sorted = F().sorted;
    sorted.clear();
    for (const auto& k : keys)
        sorted.push_back(items[k.second]);
    items.swap(sorted);
}

} // namespace

namespace Graphics
{

const FrameStats& Stats()
{
    return F().stats;
}

const FrameStats& LastFrameStats()
{
    return F().last;
}

FrameStats& MutableStats()
{
    return F().stats;
}

void DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& matrix, const std::shared_ptr<Material>& material,
              int layer)
{
    if (!mesh || !material)
    {
        renderlog::Once("drawmesh-null", "Graphics::DrawMesh: no mesh or no material; nothing drawn");
        return;
    }
    if (layer < 0 || layer > 31)
    {
        renderlog::Once("drawmesh-layer",
                        "Graphics::DrawMesh: layer " + std::to_string(layer) + " is not 0..31; nothing drawn");
        return;
    }
    FrameState& f = F();
    f.submissions.push_back({mesh, material, matrix, layer});
    // Counted once per call, whereas culled grows once per camera and includes renderers, so
    // culled can be the larger number.
    ++f.stats.submissions;
}

const std::vector<DrawSubmission>& Submissions()
{
    return F().submissions;
}

void RenderCamera(const Camera& camera, const std::function<void(const Camera&)>& afterDraw)
{
    RenderDevice* device = RenderDevice::Current();
    if (!device)
        return;
    RenderTexture& target = camera.m_TargetTexture ? *camera.m_TargetTexture : device->MainTarget();
    if (!target.Bind())
        return;
    FrameState& f = F();
    const glm::ivec4 rect = camera.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);

    if (camera.m_ClearMode != CameraClearMode::Nothing)
    {
        // glClear ignores the viewport but obeys the scissor box, which keeps the clear inside
        // this camera's part of the target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        // glClear also obeys the depth mask, and the last shader drawn may have turned it off.
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.m_ClearMode == CameraClearMode::Color)
        {
            const glm::vec4& c = camera.m_BackgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
        // The mask was set without the state cache knowing, so the cache has to be dropped.
        gpu::ResetRenderState();
    }

    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const FrustumPlanes planes = CalculateFrustumPlanes(viewProjection);

    f.items.clear();
    // Renderers go in before submissions, and both sorts are stable, so on a tie renderers are
    // drawn first.
    for (Renderer* r : Renderer::All())
        if (r->m_bEnabled)
            Consider(camera, planes, r->m_Mesh.get(), r->m_Material.get(), &r->m_Matrix, r->m_Layer);
    for (const DrawSubmission& s : f.submissions)
        Consider(camera, planes, s.mesh.get(), s.material.get(), &s.matrix, s.layer);
    if (camera.m_TransparencySortMode == TransparencySortMode::Perspective)
        SortByPerspectiveDistance(camera, f.items);
    else
        std::stable_sort(f.items.begin(), f.items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.queue < b.queue; });

    gpu::DrawItems(f.items, viewProjection, f.bMerge, f.stats);
    // Emptied before the callback: a DrawMesh call in there may grow the submission list and move
    // the matrices the items point to. Such a mesh is drawn by later cameras of the frame, not by
    // this one.
    f.items.clear();

    if (afterDraw)
    {
        Immediate::BeginCamera(&target, rect, view, projection);
        afterDraw(camera);
        Immediate::EndCamera();
        glBindVertexArray(0);
    }
}

void RenderCameras(std::vector<const Camera*> cameras, const std::function<void(const Camera&)>& afterDraw)
{
    // Null cameras must go before the sort, whose comparison reads m_Depth.
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c || !c->m_bEnabled; }),
                  cameras.end());
    // Lower depth draws first, and cameras of equal depth keep the caller's order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    for (const Camera* camera : cameras)
        RenderCamera(*camera, afterDraw);
}

void RenderFrame(std::vector<const Camera*> cameras, const std::function<void(const Camera&)>& afterDraw)
{
    RenderCameras(std::move(cameras), afterDraw);
    EndFrame();
}

void EndFrame()
{
    FrameState& f = F();
    f.submissions.clear();
    // Saved before the reset below, so LastFrameStats holds the complete frame while Stats starts
    // again at zero.
    f.last = f.stats;
    f.stats = FrameStats();
    gpu::AgeTextureArrays();
}

void SetDrawMerging(bool bOn)
{
    F().bMerge = bOn;
}

bool DrawMerging()
{
    return F().bMerge;
}

} // namespace Graphics

} // namespace engine
