// A puppet made during a frame's updates (a pickup from a kill) is set up and registered at once but
// posed only by its own update of the next frame. The frame's draw pass must not show it with the
// unposed node matrices, in layout pixels as world units: a coin as big as the screen.
#include "DrawFixture.h"

#include "engine/render/PixelImage.h"

namespace
{
// Makes the money pickup's puppet at the origin in its first update.
class Spawner : public engine::Component
{
public:
    void Update() override
    {
        if (m_Made)
            return;
        std::string error;
        auto data = CMotGfxData::Load("puppets/pickups/money.json", &error);
        ASSERT_TRUE(data) << error;
        m_Made = engine::GameObject::Create("money")->AddComponent<CMotGfx2>(std::move(data));
    }
    CMotGfx2* m_Made = nullptr;
};

class SpawnDrawTest : public DrawTest
{
protected:
    // One frame stepped and drawn; the share of the picture that is not background.
    float Frame(const char* picture = nullptr)
    {
        engine::Graphics::EndFrame();
        m_World.Step(1.0f / 60.0f);
        engine::Camera camera;
        camera.m_Position = {0.0f, 0.0f, -10.0f};
        camera.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        engine::Graphics::RenderFrame({&camera});
        engine::PixelImage image;
        EXPECT_TRUE(m_Device->ReadPixels(image));
        if (const char* dir = std::getenv("GAME_TEST_PICTURES"); dir && picture)
            engine::WritePngFile(std::string(dir) + "/" + picture, image);
        int covered = 0;
        const int n = image.width * image.height;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const uint8_t* p = image.At(x, y);
                if (p[0] | p[1] | p[2])
                    ++covered;
            }
        return n ? static_cast<float>(covered) / static_cast<float>(n) : 0.0f;
    }
};
} // namespace

TEST_F(SpawnDrawTest, PuppetMadeMidFrameIsNotDrawnUnposed)
{
    if (!OpenDevice(160, 90))
        GTEST_SKIP() << "headless GL unavailable";
    Spawner* spawner = engine::GameObject::Create("spawner")->AddComponent<Spawner>();
    const float first = Frame("spawn_first.png");
    ASSERT_NE(spawner->m_Made, nullptr);
    EXPECT_FALSE(spawner->m_Made->IsPosed());
    EXPECT_LT(first, 0.1f) << "the new puppet was drawn with its unposed matrices";
    // From its first own update on it stands where it is, coin-sized.
    const float second = Frame("spawn_second.png");
    EXPECT_TRUE(spawner->m_Made->IsPosed());
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(second, 0.1f);
}
