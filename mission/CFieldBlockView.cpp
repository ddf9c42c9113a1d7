/*
 * Turns solid colliders into coloured meshes once and draws them every frame. The first LateUpdate
 * calls Collect, which walks the object tree and has BuildBlock make one mesh per collider, all
 * sharing one material. Later frames only check which colliders are active and submit their
 * meshes, so a change to a collider's shape after that is not seen.
 */
#include "mission/CFieldBlockView.h"

#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CFieldBlockView::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto v = std::make_unique<CFieldBlockView>();
    // Without "color" the default of the class stays; a present but malformed one fails the load.
    if (j.contains("color"))
    {
        const nlohmann::json& c = j["color"];
        if (!c.is_array() || c.size() != 4 || !std::all_of(c.begin(), c.end(), [](auto& x) { return x.is_number(); }))
        {
            error = "CFieldBlockView: color must be [r, g, b, a]";
            return nullptr;
        }
        v->m_Color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    return v;
}

std::shared_ptr<engine::Mesh> CFieldBlockView::BuildBlock(const engine::Collider& c, const glm::vec4& color)
{
    std::vector<glm::vec3> corners;
    std::vector<uint32_t> tris;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c))
    {
        const glm::vec3 h = box->GetSize() * 0.5f, o = box->GetCenter();
        // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z, so corner 5
        // is +x, -y, +z. The triangle list below relies on this numbering.
        for (int i = 0; i < 8; ++i)
            corners.push_back(o + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // two triangles a face: -x, +x, -y, +y, -z, +z
        tris = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    }
    else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c))
    {
        corners = mesh->GetVertices();
        for (uint32_t i : mesh->GetIndices())
            if (i >= corners.size())
                return nullptr; // the collider dropped such triangles too
        tris = mesh->GetIndices();
    }
    // Other collider kinds leave the list empty and give no block.
    if (tris.empty())
        return nullptr;
    std::vector<glm::vec3> v;
    std::vector<glm::vec4> col;
    std::vector<int32_t> idx;
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        const glm::vec3 a = corners[tris[t]], b = corners[tris[t + 1]], d = corners[tris[t + 2]];
        const glm::vec3 cross = glm::cross(b - a, d - a);
        const float len = glm::length(cross);
        // A triangle without area has no normal, and dividing by its length would spoil the
        // colour.
        if (len <= 0.0f)
            continue;
        const glm::vec3 n = cross / len;
        // Up-facing faces lightest, faces toward or away from the camera (along z) mid, the rest dark.
        const float shade = 0.55f + 0.45f * std::abs(n.y) * (n.y > 0.0f ? 1.0f : 0.5f) + 0.2f * std::abs(n.z);
        const glm::vec4 fc(glm::vec3(color) * std::min(shade, 1.0f), color.a);
        // Each triangle gets its own three vertices, since shared ones could not hold a different
        // shade for each face.
        const auto base = static_cast<int32_t>(v.size());
        for (const glm::vec3& p : {a, b, d})
        {
            v.push_back(p);
            col.push_back(fc);
        }
        // both windings: the block is seen from inside the field's box as well as from the front
        for (int32_t k : {0, 1, 2, 0, 2, 1})
            idx.push_back(base + k);
    }
    if (idx.empty())
        return nullptr;
    auto m = std::make_shared<engine::Mesh>();
    const std::vector<glm::vec2> uv(v.size(), glm::vec2(0.0f));
    m->SetVertices(v);
    m->SetUVs(uv);
    m->SetColors(col);
    m->SetTriangles(idx);
    m->RecalculateBounds();
    return m;
}

void CFieldBlockView::Collect()
{
    // A flag of its own, so that a field without solid colliders is not walked again every frame.
    m_bCollected = true;
    std::vector<engine::Transform*> open{GetTransform()};
    while (!open.empty())
    {
        engine::Transform* t = open.back();
        open.pop_back();
        // Inactive objects and disabled colliders are collected too, as they may be switched on
        // later; LateUpdate decides each frame.
        for (engine::Collider* c : t->GetGameObject()->GetComponents<engine::Collider>())
            if (!c->IsTrigger())
                if (auto mesh = BuildBlock(*c, m_Color))
                    m_Blocks.push_back({c, std::move(mesh)});
        for (engine::Transform* child : t->GetChildren())
            open.push_back(child);
    }
    m_Material = engine::Material::FromShaderName(engine::Shader::UNLIT_TEXTURE);
}

void CFieldBlockView::LateUpdate()
{
    if (!m_bCollected)
        Collect();
    if (!m_Material)
        return;
    for (const Block& b : m_Blocks)
    {
        const engine::GameObject* go = b.m_Collider->GetGameObject();
        if (!go->IsActiveInHierarchy() || !b.m_Collider->IsEnabled())
            continue;
        // The mesh is in the collider's own space, so the current matrix makes the block follow
        // its object without a rebuild.
        engine::Graphics::DrawMesh(b.m_Mesh, go->GetTransform().GetLocalToWorldMatrix(), m_Material, go->GetLayer());
    }
}
