/*
 * Plays sound effects and voices through CSoundManager and checks the sound table, the copy limit,
 * volume lowering, placement, fades, clip loading and pause. PlaySE and PlayVoice return an
 * instance, or null when a call is dropped; the tests wrap it in a weak reference, because
 * instances destroy themselves. Results are read from the instance, from its audio source or from
 * the mixed samples. Many rules compare the frame in which a sound started, so the Frame calls
 * between two plays are part of what is tested.
 */
#include "SoundFixture.h"

#include "engine/base/Log.h"
#include "stage/CCamera.h"

using engine::WeakRef;
using Ref = WeakRef<CSoundSeInstance>;

TEST_F(SoundFixture, TheBuiltInTableFillsItsSlots)
{
    int filled = 0;
    for (const auto& clip : m_SM->m_SeClip)
        filled += clip ? 1 : 0;
    // The table has 102 rows, but rows without a clip are allowed, so the count pins how many
    // slots are filled.
    EXPECT_EQ(filled, 71);
    for (SID id : {SID::OK, SID::CONVERGE, SID::FOOT3, SID::VCHARGE, SID::DOWN, SID::BOOST, SID::EXCEEDLOOP,
                   SID::THUNDERBREATH, SID::NOISE, SID::NOISE2, SID::ITEMGET, SID::LIFERECOVER, SID::CAPACITY,
                   SID::SPIDERSTEP, SID::ENEMYVOICE1, SID::FLAP, SID::PARALYSIS, SID::WINOPEN, SID::MAKE, SID::DISMANTLE,
                   SID::WPNLVUP, SID::ENEMYVOICE4, SID::BOSSTAKEON, SID::EXPLOSION2, SID::ENEMYVOICE3,
                   SID::ICEBREATH, SID::ENEMYVOICE5, SID::SHINEBREATH, SID::ENEMYVOICE6})
        EXPECT_NE(m_SM->m_SeClip[static_cast<size_t>(id)], nullptr) << static_cast<int>(id);
    EXPECT_EQ(m_SM->m_VoiceClip.size(), 20u);
    EXPECT_NE(m_SM->m_BgmClip[0], nullptr);
    EXPECT_NE(m_SM->m_BgmClip[1], nullptr);
    EXPECT_FLOAT_EQ(m_SM->m_AudioVolume[static_cast<size_t>(SID::OK)], 0.8f);

    struct Bad
    {
        const char* json;
        const char* says;
    };
    // The length is checked before the rows: the second case has one row and still gets the
    // message about 102.
    const Bad cases[] = {
        {R"({"se": []})", "se: must be an array of 102"},
        {R"({"se": [{"id": "OK"}]})", "se: must be an array of 102"},
    };
    for (const Bad& c : cases)
    {
        // Each attempt loads into a manager of its own, so a refused table can't disturb the one
        // in the fixture.
        CSoundManager probe;
        std::string error;
        EXPECT_FALSE(probe.LoadTable(nlohmann::json::parse(c.json), "t.json", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // One broken row in an otherwise good table: the message names the row and the field.
    std::string text;
    // Starts from the real table, so the one damaged field is the sole reason for a refusal.
    ASSERT_TRUE(engine::Content::ReadText("sound/sound.json", text));
    nlohmann::json doc = nlohmann::json::parse(text);
    // Takes the table by value. doc stays whole, and d is copied from it again before the next
    // damage.
    auto check = [&](nlohmann::json d, const std::string& says) {
        CSoundManager probe;
        std::string error;
        EXPECT_FALSE(probe.LoadTable(d, "t.json", error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    };
    nlohmann::json d = doc;
    // A row's id must match its position, so a wrong name in row 3 is refused although OK is a
    // known id.
    d["se"][3]["id"] = "OK";
    check(d, "se row 3: field \"id\" must be \"CURSOR\"");
    d = doc;
    d["se"][1]["volume"] = 2;
    check(d, "se row 1 (OK): field \"volume\"");
    d = doc;
    // A missing clip file is found while the table loads, not when the track is first played.
    d["bgm"][0]["clip"] = "sound/none.wav";
    check(d, "bgm row 0 (HANKOUSAKUSEN_ZENHAN): audio clip sound/none.wav");
    d = doc;
    d["voice"][2] = 5;
    check(d, "voice 2");
}

TEST_F(SoundFixture, CopyLimitReplacesTheOldestAndCountsOnlyLiveSoundEffects)
{
    std::vector<Ref> copies;
    for (int i = 0; i < 3; ++i)
    {
        // The copies loop, so none ends by itself during the test. The frame after each play keeps
        // the same-frame check from dropping the next one.
        copies.emplace_back(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, true, false));
        ASSERT_TRUE(copies.back());
        Frame();
    }
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::CONVERGE), 3);
    // The fourth copy: the first one goes, the new one plays (the same-frame drop does not apply).
    Ref fourth(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, true, false));
    ASSERT_TRUE(fourth);
    // The limit is three. The oldest copy counts as gone right after the call, in the same frame.
    EXPECT_TRUE(Gone(copies[0]));
    EXPECT_FALSE(Gone(copies[1]));
    Ref fifth(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, true, false));
    ASSERT_TRUE(fifth) << "the limit path skips the same-frame drop";
    EXPECT_TRUE(Gone(copies[1])) << "a copy already being destroyed is not chosen again";
    // More in the same frame without the check: each call removes a different live copy.
    for (int i = 0; i < 4; ++i)
        CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, false, false);
    // The third, fourth and fifth copies were live before the loop. Its four calls remove those
    // and the first of their own, which leaves the last three made.
    Frame();
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::CONVERGE), 3);
    // Counting the children shows that replaced copies leave no objects behind under the manager.
    EXPECT_EQ(m_SM->GetGameObject()->GetTransform().GetChildren().size(), 3u + 3u) << "three copies, three channels";

    // Voices keep id START but are not counted as copies of START.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(CSoundManager::PlayVoice(i, {0, 0, 0}), nullptr);
    // The id alone can't tell a voice from the START effect, so the count has to look at the type
    // as well.
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::START), 0);
}

TEST_F(SoundFixture, SameFrameDropAndOutOfRangeIds)
{
    EXPECT_NE(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}), nullptr) << "second in one frame, with the check";
    // The fifth argument is the same-frame check. With it off, the same id may start twice in one
    // frame.
    EXPECT_NE(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}, 1.0f, false, false, false), nullptr);
    EXPECT_NE(CSoundManager::PlaySE(SID::SLASH2, {0, 0, 0}), nullptr) << "other ids are not dropped";
    Frame();
    EXPECT_NE(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}), nullptr) << "next frame";
    EXPECT_EQ(CSoundManager::PlaySE(SID::NONE, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::PlaySE(SID::MAX, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::PlaySE(SID::SIREN, {0, 0, 0}), nullptr) << "empty slot";
    // The table has 20 voices, so 0 to 19 are valid and 20 is the first number past the end.
    EXPECT_EQ(CSoundManager::PlayVoice(20, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::PlayVoice(-1, {0, 0, 0}), nullptr);
}

TEST_F(SoundFixture, DuckingWithSameVolRateLowersOlderCopiesOnce)
{
    // Read from the table, so the expected values follow when the table is retuned.
    const float base = m_SM->m_AudioVolume[static_cast<size_t>(SID::WIND1)];
    Ref a(CSoundManager::PlaySE(SID::WIND1, {0, 0, 0}, 1.0f, true, true, true));
    Frame();
    Ref b(CSoundManager::PlaySE(SID::WIND1, {0, 0, 0}, 1.0f, true, true, true));
    // The new copy lowers the older one to 0.35 of its volume and starts at full volume itself.
    EXPECT_FLOAT_EQ(a->m_Vol, base * 0.35f);
    EXPECT_FLOAT_EQ(a->GetAudioSource()->GetVolume(), base * 0.35f);
    EXPECT_FLOAT_EQ(b->m_Vol, base);
    Frame();
    CSoundManager::PlaySE(SID::WIND1, {0, 0, 0}, 1.0f, true, true, true);
    // Lowering twice would give 0.35 x 0.35 = 0.1225. The third copy lowers b for the first time
    // and must pass over a.
    EXPECT_FLOAT_EQ(a->m_Vol, base * 0.35f) << "never to 0.1225";
    EXPECT_FLOAT_EQ(b->m_Vol, base * 0.35f);

    // Exempt ids are never lowered.
    Ref lv(CSoundManager::PlaySE(SID::LVUP, {0, 0, 0}, 1.0f, true, true, true));
    Frame();
    CSoundManager::PlaySE(SID::LVUP, {0, 0, 0}, 1.0f, true, true, true);
    EXPECT_FALSE(lv->m_bVolumeDown);
}

TEST_F(SoundFixture, ExemptIdsAndScreenSounds)
{
    for (int i = 0; i < CSoundManager::SE_MAX; ++i)
    {
        const bool exempt =
            (i >= 14 && i <= 22) || i == 41 || i == 43 || i == 46 || i == 47 || i == 48 || i == 62 || i == 63;
        // The two groups overlap but differ: 0 to 13 are screen sounds that can be lowered, while
        // 41, 43 and 46 to 48 are exempt without being screen sounds.
        const bool screen = i <= 22 || i == 62 || i == 63;
        EXPECT_EQ(CSoundManager::IsVolumeChange(static_cast<SID>(i)), !exempt) << i;
        EXPECT_EQ(CSoundManager::IsBypassReverbZones(static_cast<SID>(i)), screen) << i;
    }
    CGameManager::ConfigData().m_SeVol = 6;
    Ref ok(CSoundManager::PlaySE(SID::OK, {-40, 0, 3}));
    ASSERT_TRUE(ok);
    engine::AudioSource* src = ok->GetAudioSource();
    // The player's setting of 6 counts as 0.6 and goes into the source's volume only. m_Vol is
    // kept without it, as the next line shows.
    EXPECT_FLOAT_EQ(src->GetVolume(), 0.65f * 0.6f * 0.8f);
    EXPECT_FLOAT_EQ(ok->m_Vol, 0.65f * 0.8f);
    // The sound was asked for at x = -40, but a screen sound ignores its place: a spatial blend of
    // 0 is flat.
    EXPECT_EQ(src->GetSpatialBlend(), 0.0f);
    EXPECT_TRUE(src->GetBypassReverbZones());
    Ref hit(CSoundManager::PlaySE(SID::SHOTHIT, {-40, 0, 3}, 0.5f));
    EXPECT_EQ(hit->GetAudioSource()->GetSpatialBlend(), 0.5f);
    EXPECT_FALSE(hit->GetAudioSource()->GetBypassReverbZones());
    EXPECT_EQ(hit->GetAudioSource()->GetMinDistance(), 3.0f);
    EXPECT_FLOAT_EQ(hit->GetAudioSource()->GetVolume(), 0.6f * 0.5f * 0.9f);
}

TEST_F(SoundFixture, PlacementAndScreenSoundsInTheMix)
{
    // A long tone in the SLASH1 slot (placed) and in the OK slot (a screen sound).
    m_SM->m_SeClip[static_cast<size_t>(SID::SLASH1)] = Tone(500.0f, 2.0f);
    // Both slots get the same tone, so a difference between the two mixes comes from the id and
    // not from the clip.
    m_SM->m_SeClip[static_cast<size_t>(SID::OK)] = Tone(500.0f, 2.0f);
    Ref left(CSoundManager::PlaySE(SID::SLASH1, {-6, 0, 0}));
    Frame();
    std::vector<float> mix = Frame(6);
    EXPECT_GT(Rms(mix, 0), 1.3f * Rms(mix, 1)) << "a sound left of the listener is louder on the left";
    // The placed sound has to go first, or it would still be heard in the second mix and tilt it
    // to the left.
    engine::GameObject::Destroy(left->GetGameObject());
    Frame();
    CSoundManager::PlaySE(SID::OK, {-6, 0, 0});
    Frame();
    mix = Frame(6);
    // Makes sure that something is heard; two silent sides would pass the comparison below.
    EXPECT_GT(Rms(mix, 0), 0.05f);
    EXPECT_NEAR(Rms(mix, 0), Rms(mix, 1), 0.01f * Rms(mix, 0)) << "a screen sound is flat wherever it is";
}

TEST_F(SoundFixture, SetSeInstanceVolumeDucksOnceAndLeavesExemptAndNewSounds)
{
    // Two pitches, both at table volume 1, let one mix show the lowered sound next to the exempt
    // one.
    m_SM->m_SeClip[static_cast<size_t>(SID::WIND1)] = Tone(400.0f, 1.0f);
    m_SM->m_SeClip[static_cast<size_t>(SID::LVUP)] = Tone(1000.0f, 1.0f);
    m_SM->m_AudioVolume[static_cast<size_t>(SID::WIND1)] = 1.0f;
    m_SM->m_AudioVolume[static_cast<size_t>(SID::LVUP)] = 1.0f;
    Ref wind(CSoundManager::PlaySE(SID::WIND1, {0, 0, 1}, 1.0f, true));
    Ref lv(CSoundManager::PlaySE(SID::LVUP, {0, 0, 0}, 1.0f, true));
    Frame();
    const std::vector<float> before = Frame(4);
    // Started in the same frame as the call below and therefore left alone. This is how a new
    // sound can lower the others without lowering itself.
    Ref fresh(CSoundManager::PlaySE(SID::SLASH2, {0, 0, 0}));
    CSoundManager::SetSeInstanceVolume(0.35f);
    EXPECT_TRUE(wind->m_bVolumeDown);
    EXPECT_FALSE(lv->m_bVolumeDown) << "LVUP is exempt";
    EXPECT_FALSE(fresh->m_bVolumeDown) << "started this frame";
    Frame();
    // The second call must not touch the wind again: lowering twice would bring the ratio to about
    // 0.12 instead of 0.35.
    CSoundManager::SetSeInstanceVolume(0.35f);
    const std::vector<float> after = Frame(4);
    EXPECT_NEAR(Amplitude(after, 400.0f) / Amplitude(before, 400.0f), 0.35f, 0.02f) << "once, not twice";
    EXPECT_NEAR(Amplitude(after, 1000.0f) / Amplitude(before, 1000.0f), 1.0f, 0.02f);
}

TEST_F(SoundFixture, CameraRangeFactor)
{
    {
        engine::LogCapture log;
        EXPECT_EQ(CSoundManager::CalcCameraRangeSeVolRate({100, 0, 0}, 5.0f, 15.0f), 1.0f) << "no camera: full";
        CSoundManager::CalcCameraRangeSeVolRate({100, 0, 0}, 5.0f, 15.0f);
        // At most one message for two calls. None is fine too, as the warning may have been given
        // before this capture began.
        EXPECT_LE(log.Count("no game camera"), 1u);
    }
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
    camObject->GetTransform().SetPosition({1, 2, -10});
    camObject->AddComponent<CCamera>();
    struct Case
    {
        glm::vec3 pos;
        float expect;
    };
    // The camera stands at (1, 2), the minimum range is 5 and the fall-off is 15 long. The point
    // (1, 14.5) is 12.5 away: 1 - (12.5 - 5) / 15 = 0.5. At 20 the factor reaches 0, and farther
    // out it stays there instead of going negative.
    const Case cases[] = {
        {{1, 2, 50}, 1.0f},                        // z is ignored
        {{6, 2, 0}, 1.0f},                         // at the minimum range
        {{1, 14.5f, 0}, 0.5f}, {{21, 2, 0}, 0.0f}, // minimum + maximum
        {{101, 2, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CSoundManager::CalcCameraRangeSeVolRate(c.pos, 5.0f, 15.0f), c.expect, 1e-5f)
            << c.pos.x << "," << c.pos.y;
}

namespace
{
struct FakeChara
{
    bool exists = true;
    bool damaged = false;
    glm::vec3 pos{0.0f};
};
// Global because the query is a plain function pointer and can't carry data of its own. The test
// resets it before use.
FakeChara g_Chara;
// Knows one character, id 7. Returning false means that the character no longer exists, and pos
// and damaged are then left untouched.
bool FindChara(uint32_t id, glm::vec3& pos, bool& damaged)
{
    if (id != 7 || !g_Chara.exists)
        return false;
    pos = g_Chara.pos;
    damaged = g_Chara.damaged;
    return true;
}
} // namespace

TEST_F(SoundFixture, CharacterLinkFollowsAndDamageEndsTheSound)
{
    CSoundSeInstance::ms_CharaQuery = &FindChara;
    g_Chara = {};
    Ref converge(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, false, true));
    converge->m_CharaUniqueId = 7;
    // Both sounds follow character 7, but just this one carries the DAMAGE link, so a hit must end
    // it and spare the other.
    converge->m_LinkFlag = CSoundSeInstance::DAMAGE;
    Ref plain(CSoundManager::PlaySE(SID::CHARGE, {0, 0, 0}, 1.0f, true, false, true));
    plain->m_CharaUniqueId = 7;
    g_Chara.pos = {3, 4, 0};
    Frame();
    EXPECT_EQ(converge->GetGameObject()->GetTransform().GetPosition(), glm::vec3(3, 4, 0));
    g_Chara.damaged = true;
    // Step advances the game without mixing any sound, and the check right after it demands that
    // the sound goes within that very step.
    m_World.Step(1.0f / 60.0f);
    EXPECT_TRUE(Gone(converge)) << "destroyed in the frame its character is hit";
    EXPECT_FALSE(Gone(plain)) << "without the DAMAGE link";
    g_Chara.exists = false;
    m_World.Step(1.0f / 60.0f);
    EXPECT_TRUE(Gone(plain)) << "its character is gone";

    // The query knows no character 9, so a frame here would end both sounds. They are cleared and
    // counted before one runs.
    CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true, false, true)->m_CharaUniqueId = 9;
    CSoundManager::PlaySE(SID::CHARGE, {0, 0, 0}, 1.0f, true, false, true)->m_CharaUniqueId = 9;
    CSoundManager::ClearCharaUniqueIdSeInstance(SID::CONVERGE, 9);
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::CONVERGE), 0);
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::CHARGE), 1) << "only that id";
}

TEST_F(SoundFixture, FadesOfSoundEffects)
{
    // All three loop, so a sound that ends here was ended by its fade.
    Ref stop(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true));
    Ref out(CSoundManager::PlaySE(SID::CHARGE, {0, 0, 0}, 1.0f, true));
    Ref in(CSoundManager::PlaySE(SID::WIND1, {0, 0, 0}, 1.0f, true));
    stop->SetFade(FADE::FADEOUT_STOP, 10.0f);
    out->SetFade(FADE::FADEOUT, 10.0f);
    in->SetFade(FADE::FADEIN, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(in->GetAudioSource()->GetVolume(), in->m_Vol) << "a fade-in of no length is already in";
    EXPECT_EQ(in->m_FadeType, FADE::NONE);
    Frame(4);
    // 1 + 4 = 5 of 10 ticks, half the volume.
    EXPECT_NEAR(stop->GetAudioSource()->GetVolume(), stop->m_Vol * 0.5f, 0.01f);
    Frame(6);
    // After 11 ticks both fades are over. FADEOUT_STOP also destroys the instance, while FADEOUT
    // just stops its source.
    EXPECT_TRUE(Gone(stop));
    EXPECT_FALSE(Gone(out)) << "a looping sound faded out stays, stopped";
    EXPECT_FALSE(out->GetAudioSource()->IsPlaying());

    CSoundManager::PlayVoice(0, {0, 0, 0});
    CSoundManager::SetSeInstanceFadeOutAll(CSoundSeInstance::eTYPE::VOICE, 5.0f);
    EXPECT_EQ(in->m_FadeType, FADE::NONE) << "only voices";
    // in was never linked to a character, and 0 as the character id finds such sounds.
    CSoundManager::FadeCharaUniqueIdSeInstance(SID::WIND1, 0, FADE::FADEOUT_STOP, 3.0f);
    EXPECT_EQ(in->m_FadeType, FADE::FADEOUT_STOP);
    // Stops voices along with the effects, but the objects of the three music channels must
    // survive.
    CSoundManager::StopSEAll();
    EXPECT_FALSE(CSoundManager::IsPlayVoice());
    Frame();
    EXPECT_EQ(m_SM->GetGameObject()->GetTransform().GetChildren().size(), 3u) << "only the music channels are left";
}

TEST_F(SoundFixture, AClipStaysLoadedWhileAnotherCopyPlaysIt)
{
    // 0.18 s are about 11 frames. The second copy starts 6 frames after the first and so outlives
    // it by about as many.
    const auto& clip = m_SM->m_SeClip[static_cast<size_t>(SID::SLASH1)]; // 0.18 s, not preloaded
    ASSERT_FALSE(clip->m_bPreloadAudioData);
    Ref first(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}));
    Frame(6);
    Ref second(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}));
    // The limit of 30 frames keeps the loop from running for ever if the copy never ends; the
    // assertion after it then reports that.
    for (int i = 0; i < 30 && !Gone(first); ++i)
        Frame();
    ASSERT_TRUE(Gone(first));
    Frame();
    // Copies share the clip's sample data, so unloading it when the first one ends would cut off
    // the second.
    EXPECT_TRUE(clip->IsLoaded()) << "the second copy still plays it";
    EXPECT_TRUE(second->GetAudioSource()->IsPlaying());
    for (int i = 0; i < 30 && !Gone(second); ++i)
        Frame();
    Frame();
    EXPECT_FALSE(clip->IsLoaded()) << "the last copy ended";
    Ref again(CSoundManager::PlaySE(SID::SLASH1, {0, 0, 0}));
    // Playing again loads the data within the call itself, before a frame has passed.
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_TRUE(again->GetAudioSource()->IsPlaying());
    EXPECT_TRUE(m_SM->m_SeClip[static_cast<size_t>(SID::OK)]->m_bPreloadAudioData);
}

TEST_F(SoundFixture, VoicesSilenceTestAndPause)
{
    // Without a voice IsVoice is true, so it can't be used to ask whether one is playing. That is
    // what IsPlayVoice is for.
    EXPECT_TRUE(CSoundManager::IsVoice()) << "no voice";
    EXPECT_FALSE(CSoundManager::IsPlayVoice());
    // 0.2 s of voice, a 0.3 s gap, 0.2 s of voice.
    std::vector<float> pcm(static_cast<size_t>(0.7f * RATE), 0.0f);
    for (size_t i = 0; i < pcm.size(); ++i)
        if (i < 0.2f * RATE || i >= 0.5f * RATE)
            pcm[i] = 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * 220.0f * static_cast<float>(i) / RATE);
    m_SM->m_VoiceClip[0] = engine::AudioClip::FromPcm("gap", std::move(pcm), 1, RATE);
    Ref voice(CSoundManager::PlayVoice(0, {0, 0, 0}));
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->m_Type, CSoundSeInstance::eTYPE::VOICE);
    EXPECT_EQ(voice->m_Id, SID::START);
    Frame(3);
    EXPECT_TRUE(CSoundManager::IsPlayVoice());
    EXPECT_TRUE(CSoundManager::IsVoice()) << "talking";
    // 3 + 15 = 18 frames put the clock at 0.3 s, and the gap lasts from 0.2 to 0.5 s.
    Frame(15); // 0.3 s: in the gap
    EXPECT_FALSE(CSoundManager::IsVoice()) << "in a quiet gap";

    // Paused with the game: the voice holds, a sound effect goes on.
    Ref se(CSoundManager::PlaySE(SID::CONVERGE, {0, 0, 0}, 1.0f, true));
    Pause(true);
    const float at = voice->GetAudioSource()->GetTime();
    // 60 frames are a whole second, longer than the clip of 0.7 s. If the voice's clock ran on
    // during the pause, the voice would be gone.
    Frame(60);
    EXPECT_FALSE(Gone(voice));
    EXPECT_FALSE(voice->GetAudioSource()->IsPlaying());
    EXPECT_FLOAT_EQ(voice->GetAudioSource()->GetTime(), at);
    EXPECT_TRUE(se->GetAudioSource()->IsPlaying());
    Pause(false);
    EXPECT_TRUE(voice->GetAudioSource()->IsPlaying());
    // About 0.4 s, or 24 frames, of the clip are left, so 60 is a generous limit.
    for (int i = 0; i < 60 && !Gone(voice); ++i)
        Frame();
    EXPECT_TRUE(Gone(voice)) << "ends after the rest of its clip";

    // With the voice setting 0 a voice still plays, silently.
    CGameManager::ConfigData().m_VoiceVol = 0;
    Ref quiet(CSoundManager::PlayVoice(1, {0, 0, 0}));
    Frame();
    EXPECT_TRUE(quiet->GetAudioSource()->IsPlaying());
    EXPECT_EQ(quiet->GetAudioSource()->GetVolume(), 0.0f);
    EXPECT_TRUE(CSoundManager::IsPlayVoice());
}

// A voice lasts its clip's length in game ticks, whatever the device has played: a window's device
// runs by its own clock, and a voice wait must end on the same frame as headless.
TEST_F(SoundFixture, AVoiceEndsByTheGamesTicksNotTheDevicesClock)
{
    m_SM->m_VoiceClip[0] = Tone(300.0f, 0.25f); // 15 ticks
    struct Case
    {
        bool bRender; // the device mixes each frame (headless) or stands still (a stalled device)
        bool bPauseMidway;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}})
    {
        SCOPED_TRACE(testing::Message() << "render " << c.bRender << " pause " << c.bPauseMidway);
        Ref voice(CSoundManager::PlayVoice(0, {0, 0, 0}));
        ASSERT_TRUE(voice);
        // Does what a frame needs but leaves out the mixing when bRender is false, so the audio
        // source never moves on while the game does.
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i)
            {
                m_World.Step(1.0f / 60.0f);
                if (c.bRender)
                    engine::Audio::Render(FRAME);
            }
        };
        step(5);
        if (c.bPauseMidway)
        {
            Pause(true);
            // 30 paused ticks are twice the length of the clip. None of them may count towards its
            // end.
            step(30);
            Pause(false);
        }
        EXPECT_TRUE(CSoundManager::IsVoice()) << "a tone, read where the voice's clock stands";
        // 5 + 9 = 14 unpaused ticks, one short of the end. The two after that make 16.
        step(9);
        EXPECT_TRUE(CSoundManager::IsPlayVoice()) << "14 ticks played";
        step(2);
        EXPECT_FALSE(CSoundManager::IsPlayVoice()) << "past its 15 ticks";
    }
}

TEST(SoundManagerAbsentTest, EveryOperationIsSafe)
{
    // A world without a sound manager. Calls that return something must give null, 0 or false, and
    // the others must simply return.
    engine::World world;
    EXPECT_EQ(CSoundManager::PlaySE(SID::OK, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::PlayVoice(0, {0, 0, 0}), nullptr);
    EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::OK), 0);
    // Unlike with a manager, where having no voice gives true, the answer without one is false.
    EXPECT_FALSE(CSoundManager::IsVoice());
    CSoundManager::SetSeInstanceVolume(0.35f);
    CSoundManager::SetVoicePause(true);
    CSoundManager::StopSEAll();
    CSoundManager::PlayBGM(CH::BGM_0, BGM::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 10.0f);
    EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_0));
    EXPECT_EQ(CSoundManager::GetBGMVolume(CH::BGM_0), 0.0f);
}
