/*
 * Plays music on the channels of CSoundManager and checks how one track replaces another, how
 * fades run, and how pause and volume settings act on them. The tests call the manager's static
 * functions, let frames pass with Frame, then read the instance object in the channel's slot, or
 * measure a tone in the samples that Frame returns. The slot may hold a different object after a
 * PlayBGM, so the tests hold weak references and read the slot again to tell a replaced instance
 * from a reused one.
 */
#include "SoundFixture.h"

using BgmRef = engine::WeakRef<CSoundBgmInstance>;

namespace
{
// The result is tied to the object in the slot at the moment of the call, not to the slot, so a
// caller has to ask again after a PlayBGM to see a replacement.
BgmRef Channel(CSoundManager* sm, CH ch)
{
    return sm->m_BgmData[static_cast<size_t>(ch)];
}
} // namespace

TEST_F(SoundFixture, ChannelsAreMadeAtSetUp)
{
    for (int ch = 0; ch < 3; ++ch)
    {
        BgmRef inst = m_SM->m_BgmData[static_cast<size_t>(ch)];
        ASSERT_TRUE(inst);
        EXPECT_EQ(inst->GetGameObject()->GetName(), "PlayBGM_" + std::to_string(ch));
        EXPECT_EQ(inst->m_Id, BGM::NONE);
        EXPECT_FALSE(CSoundManager::IsPlayBGM(static_cast<CH>(ch)));
    }
    // NUM is no channel, and NONE and MAX are no tracks. Such calls must do nothing, so BGM_0 is
    // still idle after all three.
    CSoundManager::PlayBGM(CH::NUM, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 0.0f);
    CSoundManager::PlayBGM(CH::BGM_0, BGM::NONE, 1.0f, true, false, 0.0f);
    CSoundManager::PlayBGM(CH::BGM_0, BGM::MAX, 1.0f, true, false, 0.0f);
    EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_0));
}

TEST_F(SoundFixture, CrossFadeInTheMix)
{
    // Two pure tones far apart in pitch let Amplitude pick each track's share out of one mix. Slot
    // 0 is the clip of the first track played below, slot 1 that of the second.
    m_SM->m_BgmClip[0] = Tone(300.0f, 4.0f);
    m_SM->m_BgmClip[1] = Tone(1200.0f, 4.0f);
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 30.0f);
    BgmRef first = Channel(m_SM, CH::BGM_0);
    EXPECT_EQ(first->m_Type, CSoundBgmInstance::eTYPE::NONE) << "a free channel starts at once";
    Frame();
    const std::vector<float> a = Frame(4);
    // This level is the yardstick for the later limits, so they don't depend on the volume
    // settings.
    const float full = Amplitude(a, 300.0f);
    EXPECT_GT(full, 0.1f);
    EXPECT_LT(Amplitude(a, 1200.0f), 0.01f * full);

    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_KOUHAN, 1.0f, true, false, 30.0f);
    // The slot now holds a new object, while first still points at the old one, which is fading
    // out beside it.
    BgmRef second = Channel(m_SM, CH::BGM_0);
    ASSERT_NE(second.Get(), first.Get());
    EXPECT_EQ(first->m_Type, CSoundBgmInstance::eTYPE::FADEOUT_DEL);
    EXPECT_EQ(second->m_Type, CSoundBgmInstance::eTYPE::FADEIN);
    EXPECT_EQ(second->GetAudioSource()->GetVolume(), 0.0f);
    // With a straight ramp, ticks 14 to 17 of 30 put the new track between 0.47 and 0.57 and the
    // old one between 0.53 and 0.43, well inside the limits of 0.3 and 0.7.
    Frame(13);
    const std::vector<float> mid = Frame(4); // ticks 14..17 of 30
    EXPECT_GT(Amplitude(mid, 300.0f), 0.3f * full);
    EXPECT_LT(Amplitude(mid, 300.0f), 0.7f * full);
    EXPECT_GT(Amplitude(mid, 1200.0f), 0.3f * full);
    EXPECT_LT(Amplitude(mid, 1200.0f), 0.7f * full);
    // 13 + 4 + 14 = 31 ticks, one more than the fade of 30.
    Frame(14);
    EXPECT_FALSE(first) << "the old track destroyed itself";
    const std::vector<float> b = Frame(4);
    EXPECT_LT(Amplitude(b, 300.0f), 0.01f * full);
    EXPECT_NEAR(Amplitude(b, 1200.0f), full, 0.05f * full);
    EXPECT_FALSE(CSoundManager::IsBGMFade(CH::BGM_0));
}

TEST_F(SoundFixture, SameTrackChangesOnlyTheVolumeUnlessForced)
{
    CSoundManager::PlayBGM(CH::BGM_1, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 0.0f);
    BgmRef inst = Channel(m_SM, CH::BGM_1);
    Frame(30);
    // 30 frames at 60 a second are about 0.5 s, so 0.4 leaves some room.
    const float at = inst->GetAudioSource()->GetTime();
    EXPECT_GT(at, 0.4f);
    // The same track without force keeps its object and play position. The new volume holds at
    // once, although a fade of 10 ticks is passed.
    CSoundManager::PlayBGM(CH::BGM_1, BGM::HANKOUSAKUSEN_ZENHAN, 0.5f, true, false, 10.0f);
    EXPECT_EQ(Channel(m_SM, CH::BGM_1).Get(), inst.Get());
    EXPECT_FLOAT_EQ(inst->GetAudioSource()->GetVolume(), 0.5f);
    EXPECT_GE(inst->GetAudioSource()->GetTime(), at) << "not restarted";

    CSoundManager::PlayBGM(CH::BGM_1, BGM::HANKOUSAKUSEN_ZENHAN, 0.5f, true, true, 0.0f);
    BgmRef copy = Channel(m_SM, CH::BGM_1);
    ASSERT_NE(copy.Get(), inst.Get());
    EXPECT_LT(copy->GetAudioSource()->GetTime(), 0.05f) << "forced: a new copy from the beginning";
    EXPECT_FLOAT_EQ(copy->m_MaxTime, 1.0f) << "a fade of 0 lasts one tick";
    Frame();
    EXPECT_FALSE(copy->IsFade());
    // The one-tick fade is over after the first frame, and the replaced copy is gone after the
    // second.
    Frame();
    EXPECT_FALSE(inst);
}

TEST_F(SoundFixture, PauseHoldsFadeInsButNotUnpausedFadeOuts)
{
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 0.0f);
    Frame();
    // A fade-in needs a channel that is already playing, hence the first track and the frame
    // before this call.
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_KOUHAN, 1.0f, true, false, 20.0f);
    CSoundManager::PlayBGM(CH::BGM_1, BGM::FINALBATTLE, 0.8f, true, false, 0.0f);
    BgmRef fadingIn = Channel(m_SM, CH::BGM_0);
    Frame();
    Pause(true);
    CSoundManager::StopBGMFade(CH::BGM_1, 20.0f, true);
    BgmRef fadingOut = Channel(m_SM, CH::BGM_1);
    const float t = fadingIn->m_Time;
    Frame(10);
    EXPECT_FLOAT_EQ(fadingIn->m_Time, t) << "the fade-in waits for the game";
    EXPECT_GE(fadingOut->m_Time, 9.0f) << "bNotPause: runs on unscaled time";
    // The track still sounds, about halfway through its 20 ticks, but the channel has already
    // given up its id.
    EXPECT_EQ(fadingOut->m_Id, BGM::NONE);
    // The pause lowers every channel to a quarter, and the resume gives it back.
    EXPECT_FLOAT_EQ(fadingIn->m_TmpVol, 0.25f);
    Pause(false);
    CSoundManager::PlayBGM(CH::BGM_2, BGM::FINALBATTLE, 0.6f, true, false, 0.0f);
    // Going down to a quarter and back must give exactly 0.6 again, so the temporary factor has to
    // stay apart from the track's own volume.
    CSoundManager::SetBGMTmpVolumeAll(0.25f);
    CSoundManager::SetBGMTmpVolumeAll(1.0f);
    EXPECT_FLOAT_EQ(Channel(m_SM, CH::BGM_2)->GetAudioSource()->GetVolume(), 0.6f);
    CGameManager::ConfigData().m_BgmVol = 5;
    // The request of 2.0 is cut to 1.0. GetBGMVolume leaves out the player's setting, while the
    // source gets 1.0 x 0.5 for a setting of 5.
    CSoundManager::SetBGMVolume(CH::BGM_2, 2.0f);
    EXPECT_FLOAT_EQ(CSoundManager::GetBGMVolume(CH::BGM_2), 1.0f);
    EXPECT_FLOAT_EQ(Channel(m_SM, CH::BGM_2)->GetAudioSource()->GetVolume(), 0.5f);
    Frame(25);
    EXPECT_FALSE(fadingIn->IsFade());
    EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_1)) << "faded out and stopped";
    EXPECT_TRUE(fadingOut) << "a channel's own object stays";
}

TEST_F(SoundFixture, PlayOnAChannelStillFadingOutStartsAtOnce)
{
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 0.0f);
    Frame();
    CSoundManager::StopBGMFade(CH::BGM_0, 30.0f, false);
    // 5 of 30 ticks: the fade-out is well under way but far from done.
    Frame(5);
    BgmRef inst = Channel(m_SM, CH::BGM_0);
    ASSERT_TRUE(CSoundManager::IsBGMFade(CH::BGM_0));
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_KOUHAN, 0.7f, true, false, 30.0f);
    EXPECT_EQ(Channel(m_SM, CH::BGM_0).Get(), inst.Get()) << "the free channel is reused";
    EXPECT_FALSE(inst->IsFade()) << "no fade-in";
    EXPECT_FLOAT_EQ(inst->GetAudioSource()->GetVolume(), 0.7f);

    // StopBGM during a fade-in: stopped and free; the next track starts without a fade-in.
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 30.0f);
    // The channel was playing, so this track came in on a new object and has to be fetched again.
    BgmRef fading = Channel(m_SM, CH::BGM_0);
    Frame(3);
    CSoundManager::StopBGM(CH::BGM_0);
    // The channel counts as stopped at once, before a frame has run.
    EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_0));
    Frame();
    EXPECT_FALSE(fading->GetAudioSource()->IsPlaying());
    fading->SetFade(CSoundBgmInstance::eTYPE::NONE, 0.0f); // the fade-in would have ended by now
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_KOUHAN, 1.0f, true, false, 30.0f);
    EXPECT_EQ(Channel(m_SM, CH::BGM_0).Get(), fading.Get());
    EXPECT_FLOAT_EQ(fading->GetAudioSource()->GetVolume(), 1.0f);
}

TEST_F(SoundFixture, ASilentReplacedTrackIsDestroyed)
{
    CSoundManager::PlayBGM(CH::BGM_2, BGM::HANKOUSAKUSEN_ZENHAN, 0.0f, true, false, 0.0f);
    BgmRef silent = Channel(m_SM, CH::BGM_2);
    Frame();
    // The fade is 10 ticks long, yet the old track must be gone after one frame: at volume 0 there
    // is nothing left to fade.
    CSoundManager::PlayBGM(CH::BGM_2, BGM::HANKOUSAKUSEN_KOUHAN, 1.0f, true, false, 10.0f);
    Frame();
    EXPECT_FALSE(silent) << "stopped at volume 0 and not left behind";
    CSoundManager::StopBGMAll();
    EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_2));
}
