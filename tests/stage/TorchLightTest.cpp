// The darkness filter: the grid's alphas from a light list, the light collection and the
// worker handshake (this file also runs under ThreadSanitizer).
#include "EffectFixture.h"

#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneFile.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CEffectInstance.h"
#include "stage/RegisterStageComponents.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using Light = CCameraTorchLightFilter::CLightList;

// Squares min and range because CalcAlphas works on squared distances. The knee is stored as
// given, so callers pass it already squared: 100 * 100 for 100 pixels, or 1e9 to put it out of
// reach.
Light MakeLight(glm::vec3 pos, float min, float range, float knee, float rate)
{
    Light l;
    l.scrPos = pos;
    l.min = min * min;
    l.range = range * range;
    l.range085 = knee;
    l.rate = rate;
    return l;
}

class TorchLightTest : public EffectTest
{
protected:
    // Both halves go on one object inside a batch, with the screen hooks set before the batch
    // ends. Tests read the finished grid straight after this call, so the hooks have to be in
    // place by then.
    CCameraTorchLightFilter* MakeFilter()
    {
        m_Object = engine::GameObject::Create("TorchLight");
        m_World.BeginBatch();
        CCameraTorchLightFilter* f = m_Object->AddComponent<CCameraTorchLightFilter>();
        f->m_ScreenSize = [] { return glm::ivec2(1280, 720); };
        // Screen point = the world x and y, depth 0.
        f->m_ScreenPoint = [](const glm::vec3& p) { return glm::vec3(p.x, p.y, 0.0f); };
        m_Object->AddComponent<CCameraTorchLightFilterAfter>();
        m_World.EndBatch();
        return f;
    }
    float Alpha(CCameraTorchLightFilter* f, int vertex) const
    {
        return f->m_Mesh.m_Colors[static_cast<size_t>(vertex)].a;
    }
    // Holds both halves of the filter, so destroying it takes them down together.
    engine::GameObject* m_Object = nullptr;
};
} // namespace

// Calls CalcAlphas directly, without a world or worker. The same color array is reused throughout,
// so each pass has to start from the base rate: vertex 0 ends the two-light pass at 0 and must be
// back at 0.7 when the only light has rate 0.
TEST(TorchLightAlphaTest, LightsCarveHolesThatMultiply)
{
    // Five vertices on a line: 0, 100, 200, 300, 1000 pixels from the origin.
    const std::vector<glm::vec3> verts{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {1000, 0, 0}};
    std::vector<glm::vec4> colors(verts.size());
    std::vector<Light> none;
    CCameraTorchLightFilter::CalcAlphas(verts, colors, none, 0.7f, 0.0f);
    for (const glm::vec4& c : colors)
        EXPECT_EQ(c, glm::vec4(0, 0, 0, 0.7f)) << "no lights: the base rate everywhere";

    std::vector<Light> one{MakeLight({0, 0, 0}, 150.0f, 400.0f, 1e9f, 1.0f)};
    CCameraTorchLightFilter::CalcAlphas(verts, colors, one, 0.7f, 0.0f);
    EXPECT_EQ(colors[0].a, 0.0f) << "inside the inner radius a full light clears the darkness";
    EXPECT_EQ(colors[1].a, 0.0f);
    // 40000 / 160000 is a quarter, so the alpha is 0.175.
    EXPECT_NEAR(colors[2].a, 0.7f * (200.0f * 200.0f) / (400.0f * 400.0f), 1e-5f)
        << "squared distance over squared radius";
    // Past the radius the factor stops at 1; a light never darkens beyond the base rate.
    EXPECT_NEAR(colors[4].a, 0.7f, 1e-6f);
    EXPECT_NEAR(one[0].tmpRate, 400.0f * 400.0f, 1e-2f) << "flicker 1 at phase 0";

    // Phase 90 shrinks the squared radius by 2.5 percent, from 160000 to 156000. The copied light
    // still carries the tmpRate of the earlier pass, so the expected k1 holds only if it is
    // computed anew.
    std::vector<Light> two{one[0], MakeLight({300, 0, 0}, 0.0f, 400.0f, 1e9f, 0.5f)};
    CCameraTorchLightFilter::CalcAlphas(verts, colors, two, 0.7f, 90.0f);
    const float f = 1.0f - 0.025f;
    const float k1 = (200.0f * 200.0f) / (f * 400.0f * 400.0f);
    // Rate 0.5 acts twice: it halves the squared radius to about 78000, and it blends the
    // resulting factor halfway towards 1. Here k2 is about 0.128, which becomes 0.564, and
    // together with k1 of about 0.256 the alpha comes to roughly 0.101.
    const float tmp2 = 0.1f + (f * 160000.0f - 0.1f) * 0.5f;
    const float k2 = (100.0f * 100.0f) / tmp2;
    EXPECT_NEAR(colors[2].a, 0.7f * k1 * (1.0f + (k2 - 1.0f) * 0.5f), 1e-5f) << "overlapping holes multiply";

    std::vector<Light> off{MakeLight({0, 0, 0}, 150.0f, 400.0f, 1e9f, 0.0f)};
    CCameraTorchLightFilter::CalcAlphas(verts, colors, off, 0.7f, 0.0f);
    EXPECT_EQ(colors[0].a, 0.7f) << "a light of rate 0 is skipped";

    // Beyond the knee the squared distance counts a tenth: the rim is softer.
    std::vector<Light> knee{MakeLight({0, 0, 0}, 0.0f, 400.0f, 100.0f * 100.0f, 1.0f)};
    CCameraTorchLightFilter::CalcAlphas(verts, colors, knee, 1.0f, 0.0f);
    // At 300 pixels this is 18000 / 160000 = 0.1125; without the knee it would be 0.5625.
    EXPECT_NEAR(colors[3].a, (10000.0f + (90000.0f - 10000.0f) * 0.1f) / 160000.0f, 1e-5f);
}

TEST_F(TorchLightTest, GridCoversTheScreenWithItsOwnQuads)
{
    CCameraTorchLightFilter* f = MakeFilter();
    EXPECT_EQ(CCameraTorchLightFilter::ms_Instance, f);
    EXPECT_NE(CCameraTorchLightFilter::ms_InstanceAfter, nullptr);
    // The grid starts one cell outside the screen, at about (-142.2, -180), and ends on the
    // opposite corner. That span is 10 by 5 cells, which at four vertices each gives the 200
    // vertices whose last index is 199.
    const float cw = 1280.0f / 9.0f, ch = 720.0f / 4.0f;
    EXPECT_EQ(f->m_Mesh.m_Vertices[0], glm::vec3(-cw, -ch, 0));
    EXPECT_NEAR(f->m_Mesh.m_Vertices[199].x, 1280.0f, 1e-3f);
    EXPECT_NEAR(f->m_Mesh.m_Vertices[199].y, 720.0f, 1e-3f);
    EXPECT_EQ(f->m_Mesh.m_Layer, 14);
    // A resize rebuilds at the next collection.
    f->m_ScreenSize = [] { return glm::ivec2(640, 360); };
    f->CollectLights(1.0f);
    // The late half finishes the pass, so the mesh is read only after it.
    f->UpdateAfter();
    EXPECT_NEAR(f->m_Mesh.m_Vertices[199].x, 640.0f, 1e-3f);
}

TEST_F(TorchLightTest, CharactersAndLightObjectsBecomeLights)
{
    CCameraTorchLightFilter* f = MakeFilter();
    sEffectChara& c = m_Link.Add(1);
    c.m_FootPos = {100, 99, 0};
    c.m_TorchLightFilterMin = 10.0f;
    c.m_TorchLightFilterRange = 100.0f;
    c.m_TorchLightRate = 60.0f;
    c.m_TorchLightFilterHeadMin = 5.0f;
    c.m_TorchLightFilterHeadRange = 50.0f;
    c.m_TorchLightHeadRate = 120.0f;
    c.m_TorchLightHeadPos = {100, 150, 0};
    sEffectChara& hidden = m_Link.Add(2);
    hidden.m_bBodyDraw = false;
    auto* crystal = engine::GameObject::Create("crystal");
    crystal->GetTransform().SetPosition({640, 360, 0});
    f->AddLightObject(crystal, 20.0f, 200.0f);
    f->CollectLights(1.0f);
    // Two lights from the visible character plus the crystal; the hidden character adds none. The
    // order matters to the checks below: body, head lamp, then registered objects.
    ASSERT_EQ(f->m_List.size(), 3u);
    EXPECT_EQ(f->m_List[0].scrPos, glm::vec3(100, 100, 0)) << "a metre above the feet";
    EXPECT_FLOAT_EQ(f->m_List[0].range, 10000.0f);
    // The knee is 0.85 of the squared radius, 0.85 * 10000, while a rate of 60 becomes 0.5 in the
    // list.
    EXPECT_FLOAT_EQ(f->m_List[0].range085, 8500.0f);
    EXPECT_FLOAT_EQ(f->m_List[0].rate, 0.5f);
    EXPECT_FLOAT_EQ(f->m_List[1].range085, 0.0f) << "the head lamp";
    EXPECT_FLOAT_EQ(f->m_List[2].min, 400.0f);
    f->UpdateAfter();

    // Exceed mode triples the squared radius, the knee stays.
    m_Link.m_Chara[1].m_PrgFlag = CEffectCharaLink::PRGFLG_EXCEED;
    f->CollectLights(1.0f);
    EXPECT_FLOAT_EQ(f->m_List[0].range, 30000.0f);
    EXPECT_FLOAT_EQ(f->m_List[0].range085, 8500.0f);
    f->UpdateAfter();
}

// The list is filled by CollectLights and emptied by UpdateAfter, so its contents are checked
// between the two calls. The object is still listed in the hundredth pass and missing from the
// next one.
TEST_F(TorchLightTest, ALightObjectOffScreenFadesOutOverAHundredTicks)
{
    CCameraTorchLightFilter* f = MakeFilter();
    auto* crystal = engine::GameObject::Create("crystal");
    crystal->GetTransform().SetPosition({-100, 0, 0});
    f->AddLightObject(crystal, 20.0f, 200.0f);
    for (int i = 0; i < 99; ++i)
    {
        f->CollectLights(1.0f);
        f->UpdateAfter();
    }
    EXPECT_EQ(f->m_List.size(), 0u) << "emptied by the late half";
    f->CollectLights(1.0f);
    EXPECT_EQ(f->m_List.size(), 1u);
    f->UpdateAfter();
    f->CollectLights(1.0f);
    EXPECT_EQ(f->m_List.size(), 0u) << "left out once its rate reaches 0";
    f->UpdateAfter();
    // The object stayed registered at rate 0, so coming back on screen is enough to light it
    // again.
    crystal->GetTransform().SetPosition({100, 100, 0});
    f->CollectLights(1.0f);
    ASSERT_EQ(f->m_List.size(), 1u);
    EXPECT_NEAR(f->m_List[0].rate, 0.01f, 1e-6f) << "fading in at the same speed";
    f->UpdateAfter();

    // Destroyed without being removed: skipped through its weak reference.
    engine::GameObject::Destroy(crystal);
    // Stepping the world before the next collection makes sure the object is gone when its
    // reference is looked at.
    m_World.Step(1.0f / 60.0f);
    f->CollectLights(1.0f);
    EXPECT_EQ(f->m_List.size(), 0u);
    f->UpdateAfter();
}

TEST_F(TorchLightTest, FacadeChangesLightsOnlyWhileEnabled)
{
    CCameraTorchLightFilter* f = MakeFilter();
    auto* obj = engine::GameObject::Create("light");
    CCameraHelper::EnableTorchLightFilter(false);
    CCameraHelper::AddTorchLightFilter(obj, 1.0f, 2.0f);
    EXPECT_TRUE(f->m_LightObjectList.empty());
    CCameraHelper::EnableTorchLightFilter(true);
    EXPECT_TRUE(f->m_LightObjectList.empty()) << "stays unregistered after enabling";
    CCameraHelper::AddTorchLightFilter(obj, 1.0f, 2.0f);
    // Moves the rate off its default so that the return to 0.7 after clearing can be seen.
    // Clearing also empties the list and disables the filter.
    CCameraHelper::SetTorchLightFilterBaseRate(0.2f);
    EXPECT_EQ(f->m_LightObjectList.size(), 1u);
    CCameraHelper::ClearTorchLightFilter();
    EXPECT_TRUE(f->m_LightObjectList.empty());
    EXPECT_EQ(f->m_BaseRate, 0.7f);
    EXPECT_FALSE(f->IsEnabled());
}

// Here the world's own frame loop drives both halves, where other tests call CollectLights and
// UpdateAfter by hand. With no lights, every vertex must hold exactly the base rate.
TEST_F(TorchLightTest, FramesComputeTheGridOnTheWorker)
{
    CCameraTorchLightFilter* f = MakeFilter();
    f->SetBaseRate(0.5f);
    Frames(1);
    for (int v = 0; v < 200; ++v)
        ASSERT_EQ(Alpha(f, v), 0.5f) << v;
    EXPECT_NEAR(f->m_LigthCounter, 20.0f, 1e-3f);
    f->SetBaseRate(0.0f);
    Frames(1);
    EXPECT_EQ(Alpha(f, 57), 0.0f) << "base rate 0 removes the darkness";
}

// The handshake under load: the late half switched off between start and wait, the base rate and
// lights changed while the worker runs, and the filter destroyed with a pass pending.
TEST_F(TorchLightTest, HandshakeHoldsWhenHalvesSwitchOffAndOnDestroy)
{
    CCameraTorchLightFilter* f = MakeFilter();
    auto* after = m_Object->GetComponent<CCameraTorchLightFilterAfter>();
    auto* light = engine::GameObject::Create("light");
    light->GetTransform().SetPosition({300, 300, 0});
    f->AddLightObject(light, 10.0f, 100.0f);
    // The loop checks no values; a hang, a crash or a sanitizer report is what would fail it. The
    // periods 3, 7 and 5 share no factor, so the switches meet in changing combinations, and all
    // three coincide at 0 and 105.
    for (int i = 0; i < 200; ++i)
    {
        f->SetBaseRate(0.3f + 0.001f * static_cast<float>(i)); // written right after a start
        light->GetTransform().SetPosition({300.0f + static_cast<float>(i), 300, 0});
        after->SetEnabled(i % 3 != 0);
        if (i % 7 == 0)
            f->SetEnabled(false);
        Frames(1);
        f->SetEnabled(true);
        if (i % 5 == 0)
            f->CollectLights(1.0f); // a second start in one frame waits for the first
    }
    after->SetEnabled(true);
    // 0.25 lies below every rate used in the loop (0.3 to 0.499), so a result left over from an
    // earlier pass would show up here.
    f->SetBaseRate(0.25f);
    Frames(1);
    EXPECT_EQ(Alpha(f, 0), 0.25f) << "the far corner sees only this frame's base rate";
    f->CollectLights(1.0f); // pending when destroyed
    // No UpdateAfter follows the last start, so destruction itself has to deal with the unfinished
    // pass.
    engine::GameObject::Destroy(m_Object);
    m_World.Step(1.0f / 60.0f);
    EXPECT_EQ(CCameraTorchLightFilter::ms_Instance, nullptr);
}

// The two effects differ only in their id. The second is the control: its entry outlives its
// object, which shows that the removal comes from the crystal fragment and not from destruction in
// general.
TEST_F(TorchLightTest, ADestroyedCrystalFragmentTakesItsLightAlong)
{
    CCameraTorchLightFilter* f = MakeFilter();
    CEffectInstance* crystal = Make(CEffectManager::MAPOBJCRYSTALFRAGMAENT, "fx_loop");
    CEffectInstance* other = Make(CEffectManager::HIT_SLASH1, "fx_loop");
    CCameraHelper::AddTorchLightFilter(crystal->GetGameObject(), 10.0f, 50.0f);
    CCameraHelper::AddTorchLightFilter(other->GetGameObject(), 10.0f, 50.0f);
    engine::GameObject::Destroy(crystal->GetGameObject());
    engine::GameObject::Destroy(other->GetGameObject());
    Frames(1);
    EXPECT_EQ(f->m_LightObjectList.size(), 1u) << "only the crystal fragment removes itself";
}

// The game's manager scene carries the filter, off until a dark field switches it on, and the 2D
// camera that alone draws its grid (the game camera leaves the grid's layer out). Without them the
// crystal of the dark field registered its light with no filter, and nothing was drawn.
TEST_F(TorchLightTest, TheManagerSceneHoldsTheFilterOffAndItsCamera)
{
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    RegisterStageComponents();
    std::string text;
    ASSERT_TRUE(engine::Content::ReadText("scenes/effectmanager.json", text));
    const nlohmann::json doc = nlohmann::json::parse(text);
    // Only the two objects under test are built, which keeps the rest of the scene out of this
    // world. The count check catches a renamed or duplicated object before anything is built.
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : doc["objects"])
        if (o.value("name", "") == "Camera2D" || o.value("name", "") == "TorchLightFilter")
            objects.push_back(o);
    ASSERT_EQ(objects.size(), 2u);
    std::string error;
    ASSERT_TRUE(engine::SceneFile::BuildScene({{"objects", objects}}, *m_World.GetActiveScene(), error)) << error;
    // The instance pointers are set even though both halves start disabled; the facade needs them
    // to switch the filter on.
    CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(CCameraTorchLightFilter::ms_InstanceAfter, nullptr);
    EXPECT_FALSE(f->IsEnabled());
    EXPECT_FALSE(CCameraTorchLightFilter::ms_InstanceAfter->IsEnabled());
    auto* light = engine::GameObject::Create("light");
    CCameraHelper::AddTorchLightFilter(light, 30.0f, 160.0f);
    EXPECT_TRUE(f->m_LightObjectList.empty()) << "off: a lit field's crystal registers nothing";
    CCameraHelper::EnableTorchLightFilter(true);
    CCameraHelper::AddTorchLightFilter(light, 30.0f, 160.0f);
    EXPECT_EQ(f->m_LightObjectList.size(), 1u);

    const engine::CameraComponent* cam2d = CCameraHelper::GetCamera2D();
    ASSERT_NE(cam2d, nullptr);
    const engine::Camera& c = cam2d->m_Camera;
    EXPECT_TRUE(c.DrawsLayer(CCameraTorchLightFilter::LAYER));
    // Equality proves the camera draws nothing but the grid; the check above would also pass with
    // further layers in the mask.
    EXPECT_EQ(c.m_CullingMask, 1u << CCameraTorchLightFilter::LAYER);
    EXPECT_TRUE(c.m_bOrthographic);
    EXPECT_EQ(c.m_ClearMode, engine::CameraClearMode::Nothing) << "over the field's picture";
    EXPECT_GT(c.m_Depth, 0.0f) << "after the field camera and its image effects";

    auto* field = engine::GameObject::Create("FieldCamera");
    field->AddComponent<engine::CameraComponent>();
    const CCamera* game = field->AddComponent<CCamera>();
    EXPECT_FALSE(game->GetComponent<engine::CameraComponent>()->m_Camera.DrawsLayer(CCameraTorchLightFilter::LAYER));
    // Guards against a mask that is simply empty, which would satisfy the previous check too.
    EXPECT_TRUE(game->GetComponent<engine::CameraComponent>()->m_Camera.DrawsLayer(8));
    engine::GameObject::Destroy(field);
}
