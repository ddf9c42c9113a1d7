#include "DrawFixture.h"

#include "bench/PuppetCrowd.h"
#include "engine/render/PixelImage.h"

namespace
{
class MergedDrawTest : public DrawTest
{
protected:
    ~MergedDrawTest() override { engine::Graphics::SetDrawMerging(true); }

    // One frame of the crowd; its picture and statistics.
    engine::FrameStats Frame(const std::vector<CMotGfx2*>& crowd, bool bMerge, engine::PixelImage& picture)
    {
        engine::Camera camera;
        camera.m_Position = {0.0f, 0.0f, -2.6f};
        camera.m_BackgroundColor = {0.1f, 0.1f, 0.2f, 1.0f};
        engine::Graphics::SetDrawMerging(bMerge);
        for (CMotGfx2* mg : crowd)
            mg->RenderObject();
        engine::Graphics::RenderFrame({&camera});
        EXPECT_TRUE(m_Device->ReadPixels(picture));
        return engine::Graphics::LastFrameStats();
    }
};
} // namespace

// 30 puppets whose atlas changes at every quad: 1,200 batches drawn in a handful of draws, and
// the picture pixel for pixel that of drawing them one by one.
TEST_F(MergedDrawTest, CrowdOfInterleavedAtlasesDrawsInFewCallsWithTheSamePicture)
{
    if (!OpenDevice(480, 270))
        GTEST_SKIP() << "headless GL unavailable";
    const std::vector<CMotGfx2*> crowd = PuppetCrowd::MakeCrowd(30);
    engine::PixelImage unmerged, merged;
    const engine::FrameStats one = Frame(crowd, false, unmerged);
    const engine::FrameStats all = Frame(crowd, true, merged);
    EXPECT_EQ(one.drawCalls, 30 * PuppetCrowd::NODE_NUM);
    EXPECT_LE(all.drawCalls, 12);
    EXPECT_EQ(all.merged, one.drawCalls - all.drawCalls);
    // Every batch is one quad: 4 vertices, 2 triangles, whatever the staging arrays hold.
    EXPECT_EQ(one.vertices, 4 * one.drawCalls);
    EXPECT_EQ(all.vertices, one.vertices);
    EXPECT_EQ(all.triangles, 2 * one.drawCalls);
    ASSERT_EQ(unmerged.pixels.size(), merged.pixels.size());
    EXPECT_TRUE(unmerged.pixels == merged.pixels);
    // The crowd is on screen: the centre is not the background.
    const glm::u8vec4 centre = m_Device->ReadPixel(240, 135);
    EXPECT_NE(centre, glm::u8vec4(26, 26, 51, 255));
    if (const char* dir = std::getenv("GAME_TEST_PICTURES"))
        engine::WritePngFile(std::string(dir) + "/crowd_merged.png", merged);
}
