/*
 * Draws the on-screen controller into a headless device and reads pixels back, to show that its
 * rims appear and the space between them stays untouched. The test is skipped where no device can
 * be made.
 */
#include "VirtualPadFixture.h"

#include "engine/render/PixelImage.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UIRenderer.h"

#include <cstdlib>

namespace
{
class VirtualJoystickDrawTest : public VirtualPadFixture
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Device = engine::RenderDevice::CreateHeadless(1280, 720, &error);
        if (!m_Device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
        Build(true);
        // This frame starts the controller, so the type is set after it and takes effect on a
        // started object.
        Frame();
        CVirtualJoystick::GetInstance()->SetType(CVirtualJoystick::DEBUG);
        Frame();
    }
    void TearDown() override
    {
        // The world goes first, while the device its objects may have drawn with still exists.
        VirtualPadFixture::TearDown();
        m_Device.reset();
    }
    int Brightness(int x, int y) const
    {
        const glm::u8vec4 p = m_Device->ReadPixel(x, y);
        return p.r + p.g + p.b;
    }
    std::unique_ptr<engine::RenderDevice> m_Device;
};
} // namespace

TEST_F(VirtualJoystickDrawTest, TheControllerDrawsOverTheFrame)
{
    const int before = Brightness(250, 240);
    engine::UIRenderer::DrawCanvases();
    // the ring's rim, a button's rim, and an empty spot between them
    const int ring = Brightness(250 + 133, 240);
    const int attack = Brightness(1120 + 81, 160);
    EXPECT_GT(ring, before + 200);
    EXPECT_GT(attack, before + 200);
    EXPECT_EQ(Brightness(700, 400), before);
    if (const char* shot = std::getenv("GAME_UI_SCREENSHOT"))
        m_Device->SaveScreenshot(shot);
}
