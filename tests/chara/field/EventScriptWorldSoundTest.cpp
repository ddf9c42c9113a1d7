// The event scripts' music commands through the game's own script world and sound manager.
#include "stage/SoundFixture.h"

#include "chara/field/CCharaEventScriptWorld.h"

// Leaving the wave checkpoint fades the music while the game stands still (time scale 0): the
// world's not-pause fade runs on unscaled time, a plain one (the stop command's) waits for the game.
TEST_F(SoundFixture, TheScriptWorldsNotPauseFadeRunsWhileTheGameStandsStill)
{
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 0.0f);
    CSoundManager::PlayBGM(CH::BGM_1, BGM::FINALBATTLE, 1.0f, true, false, 0.0f);
    Frame();
    engine::Time::SetTimeScale(0.0f);
    CCharaEventScriptWorld world;
    world.StopBgmFade(0, 60.0f, true);
    world.StopBgmFade(1, 60.0f, false);
    Frame(30);
    EXPECT_TRUE(CSoundManager::IsBGMFade(CH::BGM_0)) << "half way";
    Frame(32);
    EXPECT_FALSE(CSoundManager::IsBGMFade(CH::BGM_0)) << "faded out in its 60 ticks";
    EXPECT_TRUE(CSoundManager::IsBGMFade(CH::BGM_1)) << "the plain fade has not moved";
    engine::Time::SetTimeScale(1.0f);
    Frame(62);
    EXPECT_FALSE(CSoundManager::IsBGMFade(CH::BGM_1));
}
