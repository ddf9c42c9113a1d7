/*
 * Plays sound effects, voices and music as child objects of one manager. FromSceneFields fills the
 * clip tables from a JSON file, and Awake publishes the instance and creates a track object per
 * music channel. PlaySE and PlayVoice create an object with a source and a CSoundSeInstance, which
 * the bulk calls find again through Instances. Music goes through Channel to the track now in that
 * channel; PlayBGM either reuses it or lets it fade out while a new one fades in. The static calls
 * need the manager, and most do nothing without it.
 */
#include "stage/CSoundManager.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "stage/CCamera.h"
#include "stage/CSoundBgmInstance.h"
#include "stage/CSoundSeInstance.h"

#include <algorithm>
#include <nlohmann/json.hpp>

// The position is the numeric id, and LoadTable demands the table's rows in this order. The range
// checks below rely on it too: 0 to 22 runs from START to VREVIVAL, 14 to 22 from VDESTORYATK to
// VREVIVAL. A name put in the middle shifts both.
const char* const CSoundManager::ID_NAMES[SE_MAX] = {"START",
                                                     "OK",
                                                     "CANCEL",
                                                     "CURSOR",
                                                     "WINOPEN",
                                                     "EQUIP",
                                                     "SKILLSET",
                                                     "MAKE",
                                                     "DISMANTLE",
                                                     "WPNLVUP",
                                                     "SIREN",
                                                     "RESULTTITLE",
                                                     "RESULTBONUS",
                                                     "FAILD",
                                                     "VDESTORYATK",
                                                     "VLIFE50",
                                                     "VLIFE10",
                                                     "VEXCEED",
                                                     "VEXCEED2",
                                                     "VEXCEEDEND",
                                                     "VEMPTY",
                                                     "VCHARGE",
                                                     "VREVIVAL",
                                                     "ENEMYVOICE1",
                                                     "ENEMYVOICE2",
                                                     "ENEMYVOICE3",
                                                     "ENEMYVOICE4",
                                                     "ENEMYVOICE5",
                                                     "ENEMYVOICE6",
                                                     "SLASH1",
                                                     "SLASH2",
                                                     "WIND1",
                                                     "WIND2",
                                                     "BLOW1",
                                                     "BLOW2",
                                                     "SHOTHIT",
                                                     "SCISSOR",
                                                     "CRT",
                                                     "OFFSET",
                                                     "REFLECT",
                                                     "GBREAK",
                                                     "DESTORYATK",
                                                     "EXPLOSION1",
                                                     "EXPLOSION2",
                                                     "CONVERGE",
                                                     "CHARGE",
                                                     "EXCEEDSTART",
                                                     "EXCEEDEND",
                                                     "EXCEEDLOOP",
                                                     "BOOST",
                                                     "BURN",
                                                     "FREEZE",
                                                     "PARALYSIS",
                                                     "DEATH",
                                                     "PARAMDOWN",
                                                     "PARAMUP",
                                                     "FOOT1",
                                                     "FOOT2",
                                                     "FOOT3",
                                                     "JUMP",
                                                     "DOWN",
                                                     "BOSSTAKEON",
                                                     "LVUP",
                                                     "SKILLGET",
                                                     "CAPACITY",
                                                     "LIFERECOVER",
                                                     "ITEMGET",
                                                     "SHOCK",
                                                     "NOISE",
                                                     "SHOTEMPTY",
                                                     "SHOT",
                                                     "CHARGESHOT",
                                                     "ENGUN",
                                                     "SHOTGUN",
                                                     "LASER",
                                                     "CHARGELASER",
                                                     "MISSILE",
                                                     "FIREBREATH",
                                                     "ICEBREATH",
                                                     "THUNDERBREATH",
                                                     "SHINEBREATH",
                                                     "BUBBLE",
                                                     "RICOCHET",
                                                     "ENV_CITY",
                                                     "ENV_CAVE",
                                                     "ENV_LAVA",
                                                     "ENV_FUSIONREACTOR1",
                                                     "ENV_FUSIONREACTOR2",
                                                     "ENV_FOREST1",
                                                     "ENV_FOREST2",
                                                     "ENV_FOREST3",
                                                     "ENV_GLACIER",
                                                     "ENV_ICETOWER",
                                                     "EARTHQUAKE",
                                                     "NOISE2",
                                                     "GRAVITYGUN",
                                                     "RESULTRANK",
                                                     "RELOAD",
                                                     "SPIDERSTEP",
                                                     "FLAP",
                                                     "SYS_COUNTERATTACKSTART1",
                                                     "SYS_COUNTERATTACKSTART2"};
// Indexed by the music id in the same way; rows of the "bgm" table have to match it one for one.
const char* const CSoundManager::BGM_NAMES[BGM_MAX] = {"HANKOUSAKUSEN_ZENHAN",
                                                       "HANKOUSAKUSEN_KOUHAN",
                                                       "FINALBATTLE",
                                                       "SETTEKI_ZENHAN",
                                                       "SETTEKI_KOUHAN",
                                                       "BOSS_1",
                                                       "BOSS_2",
                                                       "TOKUISYU_SOUGUU",
                                                       "KYOTEN",
                                                       "SAKUSEN_SETUMEI",
                                                       "MISSION_RESULT",
                                                       "PROLOGUE",
                                                       "EPILOGUE",
                                                       "ENDING",
                                                       "ENV_CITY",
                                                       "ENV_CAVE",
                                                       "ENV_LAVA",
                                                       "ENV_FUSIONREACTOR1",
                                                       "ENV_FUSIONREACTOR2",
                                                       "ENV_FOREST1",
                                                       "ENV_FOREST2",
                                                       "ENV_FOREST3",
                                                       "ENV_GLACIER",
                                                       "ENV_ICETOWER"};

namespace
{
constexpr float SE_MIN_DISTANCE = 3.0f;

int Index(eSoundID id)
{
    return static_cast<int>(id);
}

// Guards each use of the id as an array index, since an enum value can hold a number outside the
// tables.
bool ValidId(eSoundID id)
{
    return Index(id) >= 0 && Index(id) < CSoundManager::SE_MAX;
}

// Screen sounds: the system sounds and the player's voice lines, plus the level-up and skill banners.
bool IsScreenSound(eSoundID id)
{
    const int i = Index(id);
    return (i >= 0 && i <= 22) || id == eSoundID::LVUP || id == eSoundID::SKILLGET;
}
} // namespace

// --- Set-up and the sound table

std::unique_ptr<engine::Component> CSoundManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    // The table is optional: without the field the manager has no clips, and PlaySE and PlayVoice
    // return null.
    auto manager = std::make_unique<CSoundManager>();
    if (!fields.contains("m_Table"))
        return manager;
    if (!fields["m_Table"].is_string())
    {
        error = "CSoundManager: m_Table must be a content name";
        return nullptr;
    }
    const std::string name = fields["m_Table"].get<std::string>();
    std::string text;
    std::string readError;
    if (!engine::Content::ReadText(name, text, &readError))
    {
        error = "CSoundManager: " + readError;
        return nullptr;
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value, tested
    // next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
    {
        error = "CSoundManager: " + name + " is not valid JSON";
        return nullptr;
    }
    // A failed load may already have filled some rows. The half-filled manager is dropped here
    // with its unique_ptr, so it never reaches a scene.
    if (!manager->LoadTable(doc, name, error))
        return nullptr;
    return manager;
}

// Checks and loads the "se", "bgm" and "voice" sections in that order and stops at the first
// fault, with the table, row and reason in error. Members are written row by row as they pass, so
// after false the contents are partial and the manager should not be used.
bool CSoundManager::LoadTable(const nlohmann::json& doc, const std::string& tableName, std::string& error)
{
    auto fail = [&](const std::string& where, const std::string& why) {
        error = tableName + ": " + where + ": " + why;
        return false;
    };
    // Loads the clip of one row into out. An empty name is valid and leaves out null, which is how
    // an id without a sound is written.
    auto clipOf = [&](const nlohmann::json& row, const std::string& where, std::shared_ptr<engine::AudioClip>& out) {
        // Each field is tested with contains first, because reading a missing key of a const JSON
        // object with [] is undefined.
        if (!row.contains("clip") || !row["clip"].is_string())
            return fail(where, "field \"clip\" must be a content name or \"\"");
        if (!row.contains("preload") || !row["preload"].is_boolean())
            return fail(where, "field \"preload\" must be true or false");
        const std::string name = row["clip"].get<std::string>();
        if (name.empty())
            return true;
        std::string loadError;
        out = engine::AudioClip::Load(name, &loadError);
        if (!out)
            return fail(where, loadError);
        // OR keeps a preload flag the clip already carries: false in this row does not clear it.
        // UnloadClipData later spares clips with the flag.
        out->m_bPreloadAudioData = out->m_bPreloadAudioData || row["preload"].get<bool>();
        return true;
    };
    // Every id has a row, in id order, so the table reads as the list of ids.
    auto rows = [&](const char* key, size_t count, const char* const* names, auto&& each) {
        // contains is false for anything but an object, so a document that is a plain array also
        // fails here with a message.
        if (!doc.contains(key) || !doc[key].is_array() || doc[key].size() != count)
            return fail(key, "must be an array of " + std::to_string(count) + " rows, one per id in id order");
        for (size_t i = 0; i < count; ++i)
        {
            const nlohmann::json& row = doc[key][i];
            const std::string where = std::string(key) + " row " + std::to_string(i);
            // Row 1 of "se" must have the id "OK"; swapped rows are refused, as otherwise a sound
            // would silently play under another id.
            if (!row.is_object() || !row.contains("id") || row["id"] != names[i])
                return fail(where, std::string("field \"id\" must be \"") + names[i] + "\"");
            if (!each(row, where + " (" + names[i] + ")", i))
                return false;
        }
        return true;
    };
    // The && skips the "bgm" rows once an "se" row has failed, so error keeps the first message.
    const bool ok = rows("se", SE_MAX, ID_NAMES,
                         [&](const nlohmann::json& row, const std::string& where, size_t i) {
                             if (!row.contains("volume") || !row["volume"].is_number() ||
                                 row["volume"].get<float>() < 0.0f || row["volume"].get<float>() > 1.0f)
                                 return fail(where, "field \"volume\" must be a number 0..1");
                             m_AudioVolume[i] = row["volume"].get<float>();
                             return clipOf(row, where, m_SeClip[i]);
                         }) &&
                    rows("bgm", BGM_MAX, BGM_NAMES, [&](const nlohmann::json& row, const std::string& where, size_t i) {
                        return clipOf(row, where, m_BgmClip[i]);
                    });
    if (!ok)
        return false;
    if (!doc.contains("voice") || !doc["voice"].is_array())
        return fail("voice", "must be an array of content names");
    // Voices have no id names: the index in this list is the number PlayVoice takes, so reordering
    // the file changes which line is heard.
    m_VoiceClip.clear();
    for (size_t i = 0; i < doc["voice"].size(); ++i)
    {
        const nlohmann::json& name = doc["voice"][i];
        if (!name.is_string())
            return fail("voice " + std::to_string(i), "must be a content name");
        std::string loadError;
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(name.get<std::string>(), &loadError);
        if (!clip)
            return fail("voice " + std::to_string(i), loadError);
        m_VoiceClip.push_back(std::move(clip));
    }
    return true;
}

// The instance is set before anything can be played, and each channel gets its object now, so
// PlayBGM can fetch a track from the first call on.
void CSoundManager::Awake()
{
    ms_Instance = this;
    for (int ch = 0; ch < BGM_CHANNEL_NUM; ++ch)
        m_BgmData[static_cast<size_t>(ch)] = CreateBgmInstance(ch);
}

float CSoundManager::GetSeVolRate()
{
    return CGameManager::ConfigData().GetSeVolRate();
}
float CSoundManager::GetBgmVolRate()
{
    return CGameManager::ConfigData().GetBgmVolRate();
}
float CSoundManager::GetVoiceVolRate()
{
    return CGameManager::ConfigData().GetVoiceVolRate();
}

// Releases the audio data of the source's clip unless the clip is marked for preloading. A null
// source or a source without a clip is accepted, so callers pass what they have.
void CSoundManager::UnloadClipData(engine::AudioSource* source)
{
    if (source)
        if (const std::shared_ptr<engine::AudioClip>& clip = source->GetClip(); clip && !clip->m_bPreloadAudioData)
            clip->UnloadAudioData();
}

// A snapshot of the live effects and voices directly under the manager, in child order. Music
// objects are children too but lack the component and drop out. As the list is a copy, callers can
// destroy its entries while they walk it; objects already on their way out are left out by IsGone.
std::vector<CSoundSeInstance*> CSoundManager::Instances() const
{
    std::vector<CSoundSeInstance*> out;
    for (engine::Transform* child : GetGameObject()->GetTransform().GetChildren())
        if (CSoundSeInstance* inst = child->GetGameObject()->GetComponent<CSoundSeInstance>(); inst && !inst->IsGone())
            out.push_back(inst);
    return out;
}

// --- Sound effects and voices

engine::AudioSource* CSoundManager::MakeSoundObject(const char* name, const glm::vec3& pos)
{
    // The object is named by the caller and hangs under the manager, where Instances looks. If no
    // source can be added the object is removed again, so nothing empty stays behind.
    engine::GameObject* go = engine::GameObject::Create(name, &GetGameObject()->GetTransform());
    go->GetTransform().SetPosition(pos);
    auto* src = go->AddComponent<engine::AudioSource>();
    if (!src)
        engine::GameObject::Destroy(go);
    return src;
}

// Plays one copy of an effect at a position and returns its instance, or null when the id has no
// clip, there is no manager, or the same effect already started in this frame and bSameFrameCheck
// is set. The number of copies per id is limited: at the limit the oldest gives way, below it the
// older copies can be turned down in favour of the new one.
CSoundSeInstance* CSoundManager::PlaySE(eID id, const glm::vec3& pos, float volRate, bool bLoop, bool bSameFrameCheck,
                                        bool bSameVolRate)
{
    CSoundManager* sm = GetInstance();
    // The range test has to come before the clip lookup, which uses the id as an index.
    if (!sm || !ValidId(id) || !sm->m_SeClip[static_cast<size_t>(Index(id))])
        return nullptr;
    const int64_t frame = engine::Time::FrameCount();
    const std::vector<CSoundSeInstance*> list = sm->Instances();
    // At the limit one copy is destroyed for the new one, so the count does not grow. The
    // same-frame test and the lowering of older copies belong to the other branch and are passed
    // over here.
    if (GetPlaySENumFromId(id) >= SAME_SE_MAX)
    {
        // The copy that started first makes room; the first in child order among equals.
        CSoundSeInstance* oldest = nullptr;
        for (CSoundSeInstance* inst : list)
            if (inst->m_Type == CSoundSeInstance::eTYPE::SE && inst->m_Id == id &&
                (!oldest || inst->m_FrameCount < oldest->m_FrameCount))
                oldest = inst;
        if (oldest)
            engine::GameObject::Destroy(oldest->GetGameObject());
    }
    else
    {
        // Several hits in one frame would start identical waves together and add up in loudness;
        // one copy stands for them all.
        for (CSoundSeInstance* inst : list)
            if (bSameFrameCheck && inst->m_Type == CSoundSeInstance::eTYPE::SE && inst->m_Id == id &&
                inst->m_FrameCount == frame)
                return nullptr;
        // Each older copy is lowered at most once while m_bVolumeDown is set; without the mark it
        // would shrink further with each new play. Ids refused by IsVolumeChange keep their level.
        if (bSameVolRate)
            for (CSoundSeInstance* inst : list)
                if (inst->m_Type == CSoundSeInstance::eTYPE::SE && inst->m_Id == id && !inst->m_bVolumeDown &&
                    IsVolumeChange(id))
                {
                    inst->m_Vol *= SAME_SE_DUCK;
                    if (engine::AudioSource* src = inst->GetAudioSource())
                        src->SetVolume(GetSeVolRate() * inst->m_Vol);
                    inst->m_bVolumeDown = true;
                }
    }

    engine::AudioSource* src = sm->MakeSoundObject("PlaySE", pos);
    if (!src)
        return nullptr;
    const bool screen = IsScreenSound(id);
    const float f = screen ? SCREEN_SE_RATE : 1.0f;
    const float base = sm->m_AudioVolume[static_cast<size_t>(Index(id))];
    src->SetMinDistance(SE_MIN_DISTANCE);
    // Screen sounds are fully flat, so their position does not matter; the rest are half
    // positional.
    src->SetSpatialBlend(screen ? 0.0f : 0.5f);
    src->SetBypassReverbZones(screen);
    src->SetVolume(f * GetSeVolRate() * volRate * base);
    src->SetClip(sm->m_SeClip[static_cast<size_t>(Index(id))]);
    src->SetLoop(bLoop);
    src->Play();

    auto* inst = src->GetGameObject()->AddComponent<CSoundSeInstance>();
    inst->m_Id = id;
    // The same product as the source's volume but without the player's setting, so later changes
    // can multiply the current setting back in. With f 1, table volume 0.8, volRate 0.5 and a
    // setting of 0.5 the source gets 0.2 and m_Vol 0.4.
    inst->m_Vol = f * base * volRate;
    inst->m_Type = CSoundSeInstance::eTYPE::SE;
    // Read by later plays to find copies of the same frame and the oldest copy.
    inst->m_FrameCount = frame;
    return inst;
}

int CSoundManager::GetPlaySENumFromId(eID id)
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return 0;
    // Voices keep id START and copies being destroyed still sit among the children: neither counts.
    const std::vector<CSoundSeInstance*> list = sm->Instances();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [id](const CSoundSeInstance* inst) {
        return inst->m_Type == CSoundSeInstance::eTYPE::SE && inst->m_Id == id;
    }));
}

// Tells whether a playing sound may be turned down for others. The player's voice lines, 14 to 22,
// and the listed big moments keep their level; an id not named here can be lowered.
bool CSoundManager::IsVolumeChange(eID id)
{
    const int i = Index(id);
    if (i >= 14 && i <= 22)
        return false;
    switch (id)
    {
    case eID::DESTORYATK:
    case eID::EXPLOSION2:
    case eID::EXCEEDSTART:
    case eID::EXCEEDEND:
    case eID::EXCEEDLOOP:
    case eID::LVUP:
    case eID::SKILLGET: return false;
    default: return true;
    }
}

bool CSoundManager::IsBypassReverbZones(eID id)
{
    return IsScreenSound(id);
}

// Volume factor by distance from the game camera in x and y; depth is ignored. It is 1 up to
// minRange and then falls in a straight line over a further maxRange units: with 5 and 10, a
// distance of 10 gives 0.5 and 15 or more gives 0. maxRange is thus the length of the fall, not
// the distance where silence begins.
float CSoundManager::CalcCameraRangeSeVolRate(const glm::vec3& pos, float minRange, float maxRange)
{
    CCamera* cam = CCamera::GetCamera();
    if (!cam || !cam->GetGameObject())
    {
        // Lives as long as the program, so the warning appears once and not for each sound.
        static bool logged = false;
        if (!logged)
            engine::Log::Warning("CSoundManager: no game camera; ranged sounds play at full volume");
        logged = true;
        return 1.0f;
    }
    const glm::vec3 c = cam->GetGameObject()->GetTransform().GetPosition();
    const float d = glm::length(glm::vec2(pos.x - c.x, pos.y - c.y));
    if (d <= minRange)
        return 1.0f;
    // Without a length to fall over, anything past minRange is silent; this also keeps zero out of
    // the division.
    if (maxRange <= 0.0f)
        return 0.0f;
    return 1.0f - std::clamp((d - minRange) / maxRange, 0.0f, 1.0f);
}

// Goes through the whole world and not just the manager's children, so instances hanging elsewhere
// are stopped too, voices included. It needs no manager. The list is copied before anything is
// destroyed.
void CSoundManager::StopSEAll()
{
    engine::World* world = engine::World::Current();
    if (!world)
        return;
    const std::vector<engine::Component*> all = world->GetComponentsInOrder();
    for (engine::Component* c : all)
        if (auto* inst = dynamic_cast<CSoundSeInstance*>(c); inst && !inst->IsGone())
            engine::GameObject::Destroy(inst->GetGameObject());
}

// Both the character's number and the sound id have to match; other sounds of that character play
// on. Each matching copy goes, not just the first.
void CSoundManager::ClearCharaUniqueIdSeInstance(eID id, uint32_t uniqueId)
{
    if (CSoundManager* sm = GetInstance())
        for (CSoundSeInstance* inst : sm->Instances())
            if (inst->m_CharaUniqueId == uniqueId && inst->m_Id == id)
                engine::GameObject::Destroy(inst->GetGameObject());
}

// Selects like ClearCharaUniqueIdSeInstance but hands each match a fade, so the sound ends or
// changes over time.
void CSoundManager::FadeCharaUniqueIdSeInstance(eID id, uint32_t uniqueId, CSoundSeInstance::eFADETYPE type, float time)
{
    if (CSoundManager* sm = GetInstance())
        for (CSoundSeInstance* inst : sm->Instances())
            if (inst->m_CharaUniqueId == uniqueId && inst->m_Id == id)
                inst->SetFade(type, time);
}

// The first match in child order when several copies play.
CSoundSeInstance* CSoundManager::GetSeInstanceFromId(eID id)
{
    if (CSoundManager* sm = GetInstance())
        for (CSoundSeInstance* inst : sm->Instances())
            if (inst->m_Id == id)
                return inst;
    return nullptr;
}

// Type NONE stands for no filter: effects and voices alike then fade out and stop.
void CSoundManager::SetSeInstanceFadeOutAll(CSoundSeInstance::eTYPE type, float time)
{
    if (CSoundManager* sm = GetInstance())
        for (CSoundSeInstance* inst : sm->Instances())
            if (type == CSoundSeInstance::eTYPE::NONE || inst->m_Type == type)
                inst->SetFade(CSoundSeInstance::eFADETYPE::FADEOUT_STOP, time);
}

// Turns down the effects already playing, for example by 0.5 from 0.8 to 0.4, before the player's
// setting. Sounds started in this very frame are spared, so the one that asks for quiet can be
// played first. Those already lowered, by this or by PlaySE, are not lowered again while marked.
void CSoundManager::SetSeInstanceVolume(float vol)
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return;
    const int64_t frame = engine::Time::FrameCount();
    for (CSoundSeInstance* inst : sm->Instances())
        if (inst->m_Type == CSoundSeInstance::eTYPE::SE && !inst->m_bVolumeDown && inst->m_FrameCount != frame &&
            IsVolumeChange(inst->m_Id))
        {
            inst->m_Vol *= vol;
            if (engine::AudioSource* src = inst->GetAudioSource())
                src->SetVolume(GetSeVolRate() * inst->m_Vol);
            inst->m_bVolumeDown = true;
        }
}

// Plays a voice line by its index in the table. No copy limit applies, and the volume is the voice
// setting alone. The sound id is not set, so code that looks for effects by id has to check the
// type as well.
CSoundSeInstance* CSoundManager::PlayVoice(int id, const glm::vec3& pos)
{
    CSoundManager* sm = GetInstance();
    if (!sm || id < 0 || id >= static_cast<int>(sm->m_VoiceClip.size()) || !sm->m_VoiceClip[static_cast<size_t>(id)])
        return nullptr;
    engine::AudioSource* src = sm->MakeSoundObject("PlayVoice", pos);
    if (!src)
        return nullptr;
    src->SetClip(sm->m_VoiceClip[static_cast<size_t>(id)]);
    src->SetVolume(GetVoiceVolRate());
    src->SetBypassReverbZones(true);
    src->Play();
    auto* inst = src->GetGameObject()->AddComponent<CSoundSeInstance>();
    inst->m_Type = CSoundSeInstance::eTYPE::VOICE;
    // Holds the level without the voice setting, as m_Vol does for effects.
    inst->m_Vol = 1.0f;
    inst->m_VoiceLength = src->GetClip()->GetLength() / lib::libdef::TICK_DIVISOR;
    return inst;
}

void CSoundManager::SetVoicePause(bool pause)
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return;
    for (CSoundSeInstance* inst : sm->Instances())
    {
        engine::AudioSource* src = inst->GetAudioSource();
        if (inst->m_Type != CSoundSeInstance::eTYPE::VOICE || !src)
            continue;
        // Pausing touches just the sources that are playing; resuming starts those that are not,
        // unless the source is disabled.
        if (pause)
        {
            if (src->IsPlaying())
                src->Pause();
        }
        else if (!src->IsPlaying() && src->IsEnabled())
            src->Play();
    }
}

bool CSoundManager::IsVoice()
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return false;
    std::vector<float> spectrum(1024);
    for (CSoundSeInstance* inst : sm->Instances())
    {
        engine::AudioSource* src = inst->GetAudioSource();
        if (inst->m_Type != CSoundSeInstance::eTYPE::VOICE || !src)
            continue;
        // read where the voice's own clock stands, as its end is, not where the device has got to
        src->GetSpectrumData(spectrum, 0, inst->GetVoiceSamples());
        float sum = 0.0f;
        for (float v : spectrum)
            sum += v;
        // The average over 1024 bins is under 0.00001 when their sum is under 0.01024. One voice
        // that quiet decides the result, and later ones are not read.
        if (sum * (1.0f / 1024.0f) < 0.00001f)
            return false;
    }
    return true;
}

bool CSoundManager::IsPlayVoice()
{
    // Found by the object name that PlayVoice gives, so the two texts have to stay the same. The
    // search needs no manager.
    return engine::GameObject::Find("PlayVoice") != nullptr;
}

// --- Music channels

CSoundBgmInstance* CSoundManager::CreateBgmInstance(int ch)
{
    engine::GameObject* go =
        engine::GameObject::Create("PlayBGM_" + std::to_string(ch), &GetGameObject()->GetTransform());
    go->GetTransform().SetPosition(glm::vec3(0.0f));
    // The source goes on before the track component, whose Awake looks it up once and keeps it. In
    // the other order the track would have nothing to play through.
    go->AddComponent<engine::AudioSource>();
    auto* inst = go->AddComponent<CSoundBgmInstance>();
    inst->m_Id = eBGM::NONE;
    inst->m_Vol = 1.0f;
    inst->m_TmpVol = 1.0f;
    return inst;
}

// The one way from a channel number to its track. Null without a manager, for a number out of
// range, or when the track's object is gone; callers test for that.
CSoundBgmInstance* CSoundManager::Channel(eBGMCHANNEL channel)
{
    CSoundManager* sm = GetInstance();
    const int ch = static_cast<int>(channel);
    if (!sm || ch < 0 || ch >= BGM_CHANNEL_NUM)
        return nullptr;
    return sm->m_BgmData[static_cast<size_t>(ch)].Get();
}

// Starts a track in a channel. A free channel reuses its object and begins at full volume. An
// occupied one gets a new object that fades in while the old one fades out over the same time and
// then destroys itself, so both are heard for a while. fadeTime therefore matters only when a
// track is replaced.
void CSoundManager::PlayBGM(eBGMCHANNEL channel, eBGM id, float vol, bool bLoop, bool bForce, float fadeTime)
{
    CSoundManager* sm = GetInstance();
    CSoundBgmInstance* inst = Channel(channel);
    const int track = static_cast<int>(id);
    if (!inst || track < 0 || track >= BGM_MAX)
        return;
    engine::AudioSource* src = inst->GetAudioSource();
    // Asking again for the running track just changes its volume and does not restart it; bLoop
    // and fadeTime have no effect then. bForce skips this and starts the track afresh. After
    // StopBGMFade the id is already NONE, so the same track does start again.
    if (!bForce && id == inst->m_Id)
    {
        inst->m_Vol = vol;
        if (src)
            src->SetVolume(vol * inst->m_TmpVol * GetBgmVolRate());
        return;
    }
    float startVol = vol;
    if (inst->m_Id != eBGM::NONE || !src)
    {
        if (src && src->GetVolume() <= 0.0f)
        {
            // Silent already: stopped at once, and its object goes too, as nothing refers to it any more.
            src->Stop();
            inst->m_Id = eBGM::NONE;
            engine::GameObject::Destroy(inst->GetGameObject());
        }
        else
            inst->SetFade(CSoundBgmInstance::eTYPE::FADEOUT_DEL, fadeTime);
        // The channel points to the new object from here on. The old one keeps running its own
        // fade but can no longer be reached through Channel, so later volume and stop calls leave
        // it alone.
        inst = sm->CreateBgmInstance(static_cast<int>(channel));
        sm->m_BgmData[static_cast<size_t>(channel)] = inst;
        inst->SetFade(CSoundBgmInstance::eTYPE::FADEIN, fadeTime);
        src = inst->GetAudioSource();
        // The fade in raises the volume from silence; starting at vol would give one loud moment
        // before its first step.
        startVol = 0.0f;
    }
    else
    {
        // The free channel may still be fading out after StopBGMFade. Left running, that fade
        // would pull the new track down and stop it at its end. The old clip's data is released
        // before the clip is replaced.
        inst->SetFade(CSoundBgmInstance::eTYPE::NONE, 0.0f);
        UnloadClipData(src);
    }
    inst->m_Id = id;
    // A temporary volume belongs to the track it was set for: a new track starts at 1, so callers
    // have to set it again if it should stay lowered.
    inst->m_TmpVol = 1.0f;
    inst->m_bNotPause = false;
    inst->m_Vol = vol;
    if (src)
    {
        src->SetClip(sm->m_BgmClip[static_cast<size_t>(track)]);
        src->SetLoop(bLoop);
        src->SetVolume(startVol * GetBgmVolRate());
        src->SetBypassReverbZones(true);
        src->Play();
    }
}

// Stops at once and marks the channel free, so the next PlayBGM reuses this object and does not
// crossfade. The object itself stays.
void CSoundManager::StopBGM(eBGMCHANNEL channel)
{
    if (CSoundBgmInstance* inst = Channel(channel))
    {
        if (engine::AudioSource* src = inst->GetAudioSource())
            src->Stop();
        inst->m_Id = eBGM::NONE;
    }
}

// Fades the track out and keeps its object for reuse. The id is cleared now, not at the end: the
// channel counts as free during the fade, and a second call returns early and does not restart the
// clock. With bNotPause the fade runs on unscaled time, so it goes on while the game's time stands
// still.
void CSoundManager::StopBGMFade(eBGMCHANNEL channel, float time, bool bNotPause)
{
    CSoundBgmInstance* inst = Channel(channel);
    if (!inst || inst->m_Id == eBGM::NONE)
        return;
    inst->SetFade(CSoundBgmInstance::eTYPE::FADEOUT, time);
    inst->m_Id = eBGM::NONE;
    inst->m_bNotPause = bNotPause;
}

bool CSoundManager::IsBGMFade(eBGMCHANNEL channel)
{
    const CSoundBgmInstance* inst = Channel(channel);
    return inst && inst->IsFade();
}

// Stores the track's own level, limited to 0..1, and applies it with the temporary level and the
// music setting. During a fade the next Update writes the volume again, scaled from this new
// level.
void CSoundManager::SetBGMVolume(eBGMCHANNEL channel, float vol)
{
    if (CSoundBgmInstance* inst = Channel(channel))
    {
        inst->m_Vol = std::clamp(vol, 0.0f, 1.0f);
        if (engine::AudioSource* src = inst->GetAudioSource())
            src->SetVolume(inst->GetFullVolume());
    }
}

// A second factor next to the track's own volume, so music can be lowered and brought back with 1
// without losing that volume: 0.8 with 0.5 plays at 0.4 before the music setting.
void CSoundManager::SetBGMTmpVolume(eBGMCHANNEL channel, float vol)
{
    if (CSoundBgmInstance* inst = Channel(channel))
    {
        inst->m_TmpVol = std::clamp(vol, 0.0f, 1.0f);
        if (engine::AudioSource* src = inst->GetAudioSource())
            src->SetVolume(inst->GetFullVolume());
    }
}

void CSoundManager::SetBGMTmpVolumeAll(float vol)
{
    for (int ch = 0; ch < BGM_CHANNEL_NUM; ++ch)
        SetBGMTmpVolume(static_cast<eBGMCHANNEL>(ch), vol);
}

// The track's own level, without the temporary factor, the setting or a running fade; 0 when the
// channel has no track object.
float CSoundManager::GetBGMVolume(eBGMCHANNEL channel)
{
    const CSoundBgmInstance* inst = Channel(channel);
    return inst ? inst->m_Vol : 0.0f;
}

void CSoundManager::StopBGMAll()
{
    for (int ch = 0; ch < BGM_CHANNEL_NUM; ++ch)
        StopBGM(static_cast<eBGMCHANNEL>(ch));
}

// Asks the source and not the id, so it stays true through a StopBGMFade, when the id is already
// NONE but the music is still heard.
bool CSoundManager::IsPlayBGM(eBGMCHANNEL channel)
{
    const CSoundBgmInstance* inst = Channel(channel);
    return inst && inst->GetAudioSource() && inst->GetAudioSource()->IsPlaying();
}
