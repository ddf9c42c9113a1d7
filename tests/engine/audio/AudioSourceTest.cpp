/*
 * Tests sources, clips, the reverb zone and the spectrum by rendering a known number of frames and
 * then looking at the mix or at the source's state. Rendering moves playback on, so the frame
 * counts act as the clock: 48000 frames are one second. Expected levels are mostly ratios against
 * a reference rendered in the same test, which keeps them independent of the absolute gain of the
 * mix.
 */
#include "AudioFixture.h"

#include "engine/audio/FrequencyBins.h"
#include "engine/platform/Content.h"

#include <filesystem>
#include <fstream>
#include <sndfile.h>

using namespace engine;

TEST_F(AudioFixture, PlacementAndRollOffAreHeardInTheMix)
{
    auto clip = Sine(440.0f, 1.0f);
    struct Case
    {
        glm::vec3 pos;
        float blend;
        const char* what;
    };
    // Reference: flat at full volume.
    AudioSource* ref = MakeSource({0, 0, 0}, clip, 0.0f);
    ref->Play();
    // Renders 100 ms and leaves the first 10 ms out of the level, so the start of the sound does
    // not weigh on it. The other placements are measured in the same way and stay comparable.
    const Level flat = Rms(Audio::Render(4800), 480);
    ref->Stop();
    // A silent mix would let the comparison of the two sides below pass with 0 against 0.
    ASSERT_GT(flat.l, 0.05f);
    EXPECT_NEAR(flat.l, flat.r, 0.01f * flat.l);

    AudioSource* left = MakeSource({-3, 0, 0}, clip, 1.0f);
    left->Play();
    const Level l = Rms(Audio::Render(4800), 480);
    left->Stop();
    EXPECT_GT(l.l, 2.0f * l.r) << "a sound left of the listener is louder on the left";

    AudioSource* right = MakeSource({3, 0, 0}, clip, 1.0f);
    right->Play();
    const Level r = Rms(Audio::Render(4800), 480);
    right->Stop();
    EXPECT_GT(r.r, 2.0f * r.l);

    // Inverse distance, clamped at the minimum distance 3: 1 inside it, 3/6 at 6, 3/12 at 12.
    auto frontLevel = [&](float z, float blend) {
        AudioSource* s = MakeSource({0, 0, z}, clip, blend);
        s->SetMinDistance(3.0f);
        s->Play();
        const Level lv = Rms(Audio::Render(4800), 480);
        GameObject::Destroy(s->GetGameObject());
        s->Stop();
        return lv.l + lv.r;
    };
    // The ratios below are taken against the level at the minimum distance, where the roll-off is
    // still 1.
    const float at3 = frontLevel(3.0f, 1.0f);
    EXPECT_NEAR(frontLevel(1.0f, 1.0f) / at3, 1.0f, 0.03f);
    EXPECT_NEAR(frontLevel(6.0f, 1.0f) / at3, 0.5f, 0.03f);
    EXPECT_NEAR(frontLevel(12.0f, 1.0f) / at3, 0.25f, 0.03f);
    // Half blend far away: the flat half stays, the positioned half fades.
    const float flatSum = flat.l + flat.r;
    // At 300 the roll-off is 3/300 = 0.01, so the positioned half adds only about 0.005 to the
    // flat 0.5.
    EXPECT_NEAR(frontLevel(300.0f, 0.5f) / flatSum, 0.5f, 0.06f);
}

TEST_F(AudioFixture, PlayPauseStopAndTheEndOfAClip)
{
    AudioSource* s = MakeSource({0, 0, 0}, Sine(200.0f, 0.2f), 0.0f);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    Audio::Render(2400);
    // 2400 frames are 0.05 s; the tolerance leaves room for a position that moves in blocks.
    EXPECT_NEAR(s->GetTime(), 0.05f, 0.02f);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    const float pausedAt = s->GetTime();
    EXPECT_LT(Rms(Audio::Render(2400)).l, 1e-6f) << "a paused source is silent";
    EXPECT_FLOAT_EQ(s->GetTime(), pausedAt);
    s->Play(); // resumes
    EXPECT_NEAR(s->GetTime(), pausedAt, 1e-3f);
    // About 0.15 s of the 0.2 s clip is left, so half a second runs well past its end.
    Audio::Render(48000 / 2);
    EXPECT_FALSE(s->IsPlaying()) << "a clip that is not looping ends";

    s->SetLoop(true);
    s->Play();
    // Half a second is two and a half passes of the clip, so the source must have wrapped round to
    // be still playing.
    Audio::Render(48000 / 2);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "a disabled source does not play";
}

TEST_F(AudioFixture, ReverbZoneOnlyForSourcesThatDoNotBypassIt)
{
    // A 20 ms burst, then the tail after it is measured.
    std::vector<float> burst(960);
    // The sign flips with every sample under a slow sine, which makes a short burst rich in high
    // frequencies.
    for (size_t i = 0; i < burst.size(); ++i)
        burst[i] = (i % 2 ? 0.5f : -0.5f) * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = AudioClip::FromPcm("burst", burst, 1, 48000);
    // The burst ends at frame 960 and the level is taken from frame 4800 on, so the direct sound
    // is over and what remains is reverb.
    auto tail = [&](bool zone, bool bypass) {
        GameObject* cam = GameObject::Create("zone");
        auto* z = cam->AddComponent<AudioReverbZone>();
        z->SetEnabled(zone);
        AudioSource* s = MakeSource({0, 0, 2}, clip, 1.0f);
        s->SetBypassReverbZones(bypass);
        Audio::Render(16);
        s->Play();
        const std::vector<float> out = Audio::Render(48000 / 2);
        s->Stop();
        // Each call makes its own zone in the same world. Left enabled, the zone of an earlier
        // call would still ring in the later ones, including the one that expects silence.
        z->SetEnabled(false);
        Audio::Render(16);
        const Level lv = Rms(out, 4800); // from 100 ms on
        return lv.l + lv.r;
    };
    EXPECT_GT(tail(true, false), 1e-3f) << "the cave rings on";
    EXPECT_LT(tail(true, true), 1e-5f) << "a bypassing source sends nothing";
    EXPECT_LT(tail(false, false), 1e-5f) << "a zone switched off";
}

TEST(SpectrumTest, WindowAndPeaks)
{
    // At the edge the window's four coefficients nearly cancel: 0.35875 - 0.48829 + 0.14128 -
    // 0.01168 = 0.00006. In the middle they add up to 1.
    EXPECT_NEAR(BlackmanHarris(0, 2048), 0.00006f, 1e-5f);
    EXPECT_NEAR(BlackmanHarris(1023, 2047), 1.0f, 1e-5f);

    std::vector<float> samples(2048), out(1024);
    // Bin 100 of a 2048-point transform.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(2.0f * std::numbers::pi_v<float> * 100.0f * static_cast<float>(i) / 2048.0f);
    ASSERT_TRUE(ComputeSpectrum(samples, out));
    const auto peak = std::max_element(out.begin(), out.end()) - out.begin();
    EXPECT_EQ(peak, 100);
    // A real sine of amplitude 1 splits evenly between its positive and negative frequency, and
    // the result is scaled so that the window's own gain drops out.
    EXPECT_NEAR(out[100], 0.5f, 0.01f);
    EXPECT_LT(out[130], 1e-4f) << "low side lobes";

    std::fill(samples.begin(), samples.end(), 0.0f);
    ASSERT_TRUE(ComputeSpectrum(samples, out));
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);

    // 2048 samples go with 1024 bins; an output of another size is refused with false.
    std::vector<float> odd(100);
    EXPECT_FALSE(ComputeSpectrum(samples, std::span<float>(odd)));
}

TEST_F(AudioFixture, SpectrumFollowsThePlaybackPosition)
{
    // 0.25 s of tone, then 0.25 s of silence.
    std::vector<float> pcm(24000, 0.0f);
    for (size_t i = 0; i < 12000; ++i)
        pcm[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * static_cast<float>(i) / 48000.0f);
    AudioSource* s = MakeSource({0, 0, 0}, AudioClip::FromPcm("gap", pcm, 1, 48000), 0.0f);
    std::vector<float> spec(1024);
    auto mean = [&] {
        s->GetSpectrumData(spec, 0);
        double sum = 0.0;
        for (float v : spec)
            sum += v;
        return sum / 1024.0;
    };
    EXPECT_EQ(mean(), 0.0) << "not playing";
    s->Play();
    Audio::Render(2400);
    EXPECT_GT(mean(), 1e-4);
    // Playback is now at frame 14400, 2400 past the end of the tone. That is more than the 2048
    // samples behind 1024 bins, so the tone no longer reaches into the spectrum.
    Audio::Render(12000);
    EXPECT_LT(mean(), 1e-5) << "in the gap";
    s->GetSpectrumData(spec, 1);
    EXPECT_EQ(*std::max_element(spec.begin(), spec.end()), 0.0f) << "a mono clip has no channel 1";
}

namespace
{
// Writes a short mono sound file under a temporary content root.
std::string WriteWav(const std::filesystem::path& dir, const std::string& name, int frames,
                     int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open((dir / name).string().c_str(), SFM_WRITE, &info);
    // A constant level makes each decoded sample predictable, whatever the format.
    std::vector<float> pcm(static_cast<size_t>(frames), 0.25f);
    sf_writef_float(f, pcm.data(), frames);
    // Closing completes the file, which has to happen before a clip is loaded from it.
    sf_close(f);
    return name;
}
} // namespace

TEST_F(AudioFixture, ClipDataIsUnloadedOnlyWhenTheLastUserLetsGo)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "audio_clip_test";
    std::filesystem::create_directories(dir);
    // The content root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const std::string oldRoot = Content::Root();
    Content::SetRoot(dir.string());
    WriteWav(dir, "a.wav", 22050);
    {
        std::ofstream(dir / "bad.wav") << "not a sound";
    }
    std::string error;
    EXPECT_EQ(AudioClip::Load("bad.wav", &error), nullptr);
    EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::Load("../escape.wav", &error), nullptr);

    std::shared_ptr<AudioClip> clip = AudioClip::Load("a.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->GetChannels(), 1);
    EXPECT_EQ(clip->GetSamples(), 22050);
    EXPECT_EQ(AudioClip::Load("a.wav"), clip) << "cached while alive";
    for (auto [name, format] :
         {std::pair{"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, std::pair{"c.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}})
    {
        WriteWav(dir, name, 11025, format);
        std::shared_ptr<AudioClip> other = AudioClip::Load(name, &error);
        ASSERT_NE(other, nullptr) << name << ": " << error;
        EXPECT_EQ(other->GetSamples(), 11025) << name;
        // The tolerance is for Vorbis, which is lossy and does not return exactly 0.25.
        EXPECT_NEAR(other->GetPcm()[5000], 0.25f, 0.02f) << name;
    }

    AudioSource* a = MakeSource({0, 0, 0}, clip, 0.0f);
    AudioSource* b = MakeSource({0, 0, 0}, clip, 0.0f);
    a->Play();
    b->Play();
    // The request does not take the data from sources still using it: it stays pending through the
    // end of a and is carried out when b goes as well.
    clip->UnloadAudioData(); // a's sound ends and asks for the unload
    GameObject::Destroy(a->GetGameObject());
    m_World.Step(1.0f / 60.0f);
    EXPECT_TRUE(clip->IsLoaded()) << "b still plays it";
    EXPECT_TRUE(b->IsPlaying());
    GameObject::Destroy(b->GetGameObject());
    m_World.Step(1.0f / 60.0f);
    EXPECT_FALSE(clip->IsLoaded()) << "the last user let go";
    // The length is still known after the samples have been dropped.
    EXPECT_EQ(clip->GetSamples(), 22050);

    AudioSource* c = MakeSource({0, 0, 0}, clip, 0.0f);
    // Playing loads the samples again from the content root, so the temporary directory has to
    // stay until the end of the test.
    c->Play();
    EXPECT_TRUE(clip->IsLoaded()) << "played again, read again";
    EXPECT_TRUE(c->IsPlaying());
    // With c's hold on the clip gone, only the preload flag can keep the data through the next
    // unload.
    c->SetClip(nullptr);
    clip->m_bPreloadAudioData = true;
    clip->UnloadAudioData();
    EXPECT_TRUE(clip->IsLoaded()) << "a preloading clip keeps its data";

    Content::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}
