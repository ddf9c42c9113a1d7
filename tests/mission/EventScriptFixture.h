/*
 * Lets a test run event scripts without a game behind them. Bytes and Asset turn words and strings
 * into the binary form a script loads, and FakeWorld then receives what the script's commands ask
 * for. It answers queries from plain public members the test sets, and writes many of the commands
 * down as text lines to compare. It is the script world from its construction to its destruction,
 * so it has to outlive every script run against it.
 */
#pragma once

// A world that records what scripts do, and a way to write small assets by hand.
#include "core/libdef.h"
#include "mission/CEventScripte.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace evstest
{

// Lays out 16 bytes of header, the words at 4 bytes each and then the raw string pool. A negative
// stringOffset means the place where the pool really starts: 4 words give 16 + 4 * 4 = 32. Size
// and offset are not checked against the contents, so a test can also build an asset whose header
// is wrong.
inline std::vector<uint8_t> Bytes(int32_t size, const std::vector<int32_t>& words, const std::string& pool,
                                  int32_t stringOffset = -1)
{
    evs::sAsset a;
    a.m_Header = {1, 0, size, stringOffset < 0 ? 16 + 4 * static_cast<int32_t>(words.size()) : stringOffset};
    a.m_Words = words;
    std::vector<uint8_t> out = evs::Write(a);
    out.insert(out.end(), pool.begin(), pool.end());
    return out;
}
// A well-formed asset of these words and NUL-ended strings.
inline std::vector<uint8_t> Asset(const std::vector<int32_t>& words, const std::vector<std::string>& strings = {})
{
    std::string pool;
    for (const std::string& s : strings)
        pool += s + '\0';
    // The size counts the bytes of the words alone: {4, 100, 4, 100} gives 16. Strings lie one
    // after another with their NUL, so {"ab", "c"} gives a pool of 5 bytes with "c" at offset 3.
    return Bytes(4 * static_cast<int32_t>(words.size()), words, pool);
}

class FakePuppet : public CEventScriptPuppet
{
public:
    explicit FakePuppet(std::string name) : m_Name(std::move(name)) {}
    std::string GetName() const override { return m_Name; }
    // Notes the name only. The animation does not end by itself; a script waiting for that goes on
    // when the test sets m_bEnd.
    void Play(const std::string& anim, float, bool) override { m_Played.push_back(anim); }
    bool HasMainAnim() const override { return m_bHasAnim; }
    bool IsAnimEnd() const override { return m_bEnd; }
    void SetDraw(bool draw) override { m_bDraw = draw; }
    std::string m_Name;
    std::vector<std::string> m_Played;
    bool m_bHasAnim = true;
    bool m_bEnd = false;
    bool m_bDraw = false;
};

// Records every call as one line; the state the waits read is set by the test.
class FakeWorld : public CEventScriptWorld
{
public:
    // Registers a plain pointer to itself, and the destructor sets null whichever world is
    // registered. With two alive at once, the first to go would leave the other unregistered. The
    // fixed seed makes the draws repeat from run to run.
    FakeWorld() : m_Random(7) { CEventScripte::SetWorld(this); }
    ~FakeWorld() override { CEventScripte::SetWorld(nullptr); }

    void Rec(const std::string& s) { m_Calls.push_back(s); }
    // Compares whole lines and says nothing about order or count. For those, read m_Calls itself.
    bool Saw(const std::string& s) const
    {
        for (const std::string& c : m_Calls)
            if (c == s)
                return true;
        return false;
    }

    // A flag never set reads as false; the lookup also adds it to the map.
    bool GetFlag(int no) override { return m_Flags[no]; }
    void SetFlag(int no, bool b) override
    {
        m_Flags[no] = b;
        Rec("SetFlag " + std::to_string(no) + " " + std::to_string(b));
    }
    // Only recorded, since no query reads the value back.
    void SetVal(int no, int v) override { Rec("SetVal " + std::to_string(no) + " " + std::to_string(v)); }
    std::string GetText(int id) override { return "text" + std::to_string(id); }
    bool GetCommu(int idx, std::string& msg, int& voice) override
    {
        msg = "commu" + std::to_string(idx);
        voice = m_CommuVoice;
        return true;
    }
    void RequestDemo(int no) override { Rec("RequestDemo " + std::to_string(no)); }
    void RequestStatus(int st) override { Rec("RequestStatus " + std::to_string(st)); }
    void FieldChange(const std::string& c) override { Rec("FieldChange " + c); }
    // Cut to a whole number, so a scale of 0.5 is recorded as 0.
    void SetTimeScale(float t) override { Rec("SetTimeScale " + std::to_string(static_cast<int>(t))); }
    void AutoSaveReq() override { Rec("AutoSaveReq"); }
    bool IsSaveDone() override { return m_bSaveDone; }
    void SetMissionClear() override { Rec("SetMissionClear"); }
    // A test that needs certain draws sets m_pRandom, which then replaces the seeded source. It is
    // not owned and has to live as long as scripts draw from it.
    engine::Random& Random() override { return m_pRandom ? *m_pRandom : m_Random; }

    void OpenDialog(int flags, const std::string& t, const std::string& m) override
    {
        // The dialog stays open until the test clears m_bDialog, so a script waiting for it can be
        // held for any number of frames.
        m_bDialog = true;
        Rec("OpenDialog " + std::to_string(flags) + " " + t + " " + m);
    }
    bool IsDialogRunning() override { return m_bDialog; }
    int GetDialogResult() override { return m_DialogResult; }
    void SetDialogCursor(int c) override { Rec("SetDialogCursor " + std::to_string(c)); }
    void SetFade(int type, const glm::vec4&, const glm::vec4& end, float time, bool keep) override
    {
        // Floats are written with six decimals and bools as 0 or 1, so an end alpha of 1 reads
        // "a1.000000". The start colour and the rest of the end colour are not recorded.
        Rec("SetFade " + std::to_string(type) + " a" + std::to_string(end.a) + " " + std::to_string(time) + " " +
            std::to_string(keep));
    }
    bool IsFadeEnd() override { return m_bFadeEnd; }

    void SetControl(bool b) override { Rec("SetControl " + std::to_string(b)); }
    void SetAdsorbItem(bool b) override { Rec("SetAdsorbItem " + std::to_string(b)); }
    int GetAreaNum(int) override { return m_AreaNum; }
    bool HasChara(int id) override { return m_Charas.count(id) != 0; }
    void SetCharaActive(int id, bool b) override { Rec("SetCharaActive " + std::to_string(id) + " " + std::to_string(b)); }
    void SetDefaultKamae(int id, const glm::vec3&, float roll, bool f) override
    {
        Rec("SetDefaultKamae " + std::to_string(id) + " " + std::to_string(roll) + " " + std::to_string(f));
    }
    void SetCharaRoll(int id, float roll) override { Rec("SetCharaRoll " + std::to_string(id) + " " + std::to_string(roll)); }
    void SetCharaFade(int id, const glm::vec4&, const glm::vec4&, float t, float d, bool stay) override
    {
        Rec("SetCharaFade " + std::to_string(id) + " " + std::to_string(t) + " " + std::to_string(d) + " " +
            std::to_string(stay));
    }
    // The count is asked first because operator[] would add the missing character, and HasChara
    // would then report it as present.
    bool IsMove(int id) override { return m_Charas.count(id) && m_Charas[id].m_bMove; }
    // An unknown character counts as standing in its default state, so a wait for it does not
    // hang.
    bool IsCharaDefault(int id) override { return !m_Charas.count(id) || m_Charas[id].m_bDefault; }

    bool IsCamAnimEnd() override { return m_bCamAnimEnd; }
    bool SetCamClipX(bool max, float x) override
    {
        Rec(std::string(max ? "ClipMax " : "ClipMin ") + std::to_string(x));
        return true;
    }
    sNoiseParam NoiseGetNowParam() override { return m_Noise; }
    // Keeps only the end values and writes no line, so a test checks m_NoiseEnd instead of
    // m_Calls. The lens call works the same way with m_LensEnd.
    void NoiseSetAnim(int, const sNoiseParam&, const sNoiseParam& end, float) override { m_NoiseEnd = end; }
    sLensParam LensGetNowParam() override { return {0.1f, 0.2f, 0.3f, 0.4f}; }
    void ChromaticAberrationSetAnim(int, const sLensParam&, const sLensParam& end, float) override { m_LensEnd = end; }
    int GetScreenWidth() override { return m_ScreenWidth; }

    void StopBgmAll() override { Rec("StopBgmAll"); }
    void StopBgmFade(int ch, float t, bool bNotPause) override
    {
        Rec("StopBgmFade " + std::to_string(ch) + " " + std::to_string(t) + " " + std::to_string(bNotPause));
    }
    void StopBgm(int ch) override { Rec("StopBgm " + std::to_string(ch)); }
    bool IsPlayBgm(int) override { return m_bBgm; }
    void PlayVoice(int id) override { Rec("PlayVoice " + std::to_string(id)); }
    bool IsPlayVoice() override { return m_bVoice; }

    void Indicator(int kind, int a, int b) override
    {
        Rec("Indicator " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void SetDefaultEnemyName(int id) override { Rec("SetDefaultEnemyName " + std::to_string(id)); }
    void SetCaption(const std::string& c) override { Rec("SetCaption " + c); }
    void ClearCaption() override { Rec("ClearCaption"); }
    bool SetObjectEnable(const std::string& name, bool b, glm::vec3* pos) override
    {
        Rec("SetObjectEnable " + name + " " + std::to_string(b));
        // The call is recorded even for an unknown name, but then the result is false and pos is
        // left untouched.
        if (!m_Objects.count(name))
            return false;
        if (pos)
            *pos = m_Objects[name];
        return true;
    }
    bool IsExtraAchieved() override { return m_bExtra; }

    // Wave characters: handle n is m_Pool[n].
    struct sPoolChara
    {
        std::string m_Code;
        int m_Kind = 0;
        int m_Act = -1;
        bool m_bActive = false;
        glm::vec3 m_Pos{0.0f};
        glm::vec3 m_Default{0.0f};
        bool m_bForceTakeOn = false;
        // -2 until PlaceWaveChara writes it, which keeps a character never placed apart from one
        // placed with act -1.
        int m_ReqAct = -2;
    };
    int FindInactiveChara(const std::string& code) override
    {
        // Takes the first free entry in pool order. Two entries of the same code are handed out
        // one after the other, provided the first is activated in between; -1 means that none is
        // left.
        for (size_t i = 0; i < m_Pool.size(); ++i)
            if (m_Pool[i].m_Code == code && !m_Pool[i].m_bActive)
                return static_cast<int>(i);
        return -1;
    }
    bool GetControlCharaPos(glm::vec3& p) override
    {
        // The position is written even when m_bPlayer is false and the result says there is no
        // player.
        p = m_PlayerPos;
        return m_bPlayer;
    }
    int GetEndContentStartAct(int h, int& act) override
    {
        // The handle is used as an index without a check, here and in the calls below, so the -1
        // of FindInactiveChara must never get this far.
        act = m_Pool[static_cast<size_t>(h)].m_Act;
        return m_Pool[static_cast<size_t>(h)].m_Kind;
    }
    glm::vec3 GetDefaultArrangementPos(int h) override { return m_Pool[static_cast<size_t>(h)].m_Default; }
    void PlaceWaveChara(int h, const glm::vec3& pos, bool forceTakeOn, int act) override
    {
        sPoolChara& c = m_Pool[static_cast<size_t>(h)];
        c.m_Pos = pos;
        c.m_bForceTakeOn = forceTakeOn;
        c.m_ReqAct = act;
    }
    void ActivateWaveChara(int h) override
    {
        m_Pool[static_cast<size_t>(h)].m_bActive = true;
        m_Placed.push_back(h);
        // An activated character raises the area count at once. With m_bPlacedCount off, the count
        // stays at what the test sets.
        if (m_bPlacedCount)
            ++m_AreaNum;
        Rec("Activate " + m_Pool[static_cast<size_t>(h)].m_Code);
    }
    bool AddEndContentEnemyLevel(const std::string& code) override
    {
        Rec("LevelUp " + code);
        return true;
    }
    void AwardEndContentItem() override { Rec("AwardEndContentItem"); }

    struct sChara
    {
        bool m_bMove = false;
        bool m_bDefault = true;
    };
    std::vector<std::string> m_Calls;
    std::map<int, bool> m_Flags;
    std::map<int, sChara> m_Charas;
    std::map<std::string, glm::vec3> m_Objects;
    int m_AreaNum = 0;
    bool m_bPlacedCount = true;
    bool m_bDialog = false;
    int m_DialogResult = 0;
    bool m_bSaveDone = true;
    bool m_bFadeEnd = false;
    bool m_bCamAnimEnd = false;
    bool m_bBgm = false;
    bool m_bVoice = false;
    bool m_bExtra = false;
    int m_CommuVoice = -1;
    int m_ScreenWidth = 1280;
    sNoiseParam m_Noise{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    sNoiseParam m_NoiseEnd;
    sLensParam m_LensEnd;
    std::vector<sPoolChara> m_Pool;
    std::vector<int> m_Placed;
    glm::vec3 m_PlayerPos{0.0f};
    bool m_bPlayer = true;
    engine::Random m_Random;
    // A scripted source in its place, for tests of single draws.
    engine::Random* m_pRandom = nullptr;
};

// One tick a frame, as the tables count.
struct OneTickFrames
{
    // Switches a static that all frames share, so the object has to live as long as the frames it
    // is meant for. The destructor sets false and not the earlier value: an inner object would end
    // the effect of an outer one.
    OneTickFrames() { lib::libdef::ms_bNextGetDeltaTimeCountNormal = true; }
    ~OneTickFrames() { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }
};

} // namespace evstest
