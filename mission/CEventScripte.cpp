/*
 * Runs mission event scripts: a script is a flat list of words plus a string pool, and m_Pc is the
 * index of the opcode being run. Update passes that index to UpdateCmd, which picks a handler from
 * a table by opcode; the handler reads its operands relative to pc, acts on the game through
 * CEventScriptWorld and returns the index of the next opcode, or -1. On -1 the script holds at the
 * same command until the next Update, unless m_Pc was also set to -1, which ends it. What a
 * command must remember between Updates sits in the script object, where m_bCmdExecuting and
 * m_Wait are shared by several commands, one at a time. The order of calls is load, Start, then
 * repeated Update; Skip runs one Update in which the waits that test m_bSkip pass at once.
 */
#include "mission/CEventScripte.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"

#include <algorithm>
#include <cstdio>

namespace
{
using Self = CEventScripte;

CEventScriptWorld& W() { return CEventScripte::World(); }
float Dt() { return lib::libdef::GetDeltaTimeCount(); }
// Handlers read their first operand at offset 1, so Words() has to span the opcode word as well as
// the operands. The op passed in must be the handler's own number in the table, or the script
// resumes in the middle of a command.
int Next(int pc, int op) { return pc + evs::OP_TABLE[op].Words(); }

constexpr int SIDE_ENEMY = 1;
constexpr int GAMESTATUS_BASEMENU = 3;
constexpr int VAL_BOSS013_ENEMYAPPNO = 241;
constexpr int FLAG_CLEARSAVE = 19;
constexpr int FLAG_CLEARCHARAMAKE = 20;
constexpr int DIALOG_YESNO = 1;
constexpr int RESULT_NO = 0;
constexpr int RESULT_YES = 1;
constexpr int TEXT_CHECKPOINT_TITLE_1 = 594;
constexpr int TEXT_CHECKPOINT_BODY_1 = 595;
constexpr int TEXT_CHECKPOINT_TITLE_2 = 596;
constexpr int TEXT_CHECKPOINT_BODY_2 = 597;

// Ops 2 and 3: the dialog opens once it is free (the other script may hold it), then the command
// waits for it to close.
int DialogCmd(Self& s, int pc, int op, const std::string& title, const std::string& msg)
{
    // m_bCmdExecuting splits the command in two phases: false means the dialog is still to be
    // opened, true means it is ours and we wait for it to close. Without it a dialog opened by
    // someone else would be taken for this one.
    if (!s.m_bCmdExecuting)
    {
        if (W().IsDialogRunning())
            return -1;
        W().OpenDialog(s.Word(pc, 1), title, msg);
        s.m_bCmdExecuting = true;
        return -1;
    }
    if (W().IsDialogRunning())
        return -1;
    // Cleared before moving on because the next command that uses the flag expects to find it
    // false.
    s.m_bCmdExecuting = false;
    return Next(pc, op);
}

// Holds the script for one Update and passes on the next: the first call sets the flag, the second
// clears it. m_bSkip is not tested, so a skip does not shorten it.
int UpdateMsgCmd(Self& s, int pc)
{
    if (!s.m_bCmdExecuting)
    {
        s.m_bCmdExecuting = true;
        return -1;
    }
    s.m_bCmdExecuting = false;
    return Next(pc, 1);
}
int UpdateCommonDialogCmd(Self& s, int pc)
{
    if (!s.m_bCmdExecuting)
        return DialogCmd(s, pc, 2, s.Str(pc, 2), s.Str(pc, 3));
    // Once the dialog is open DialogCmd no longer reads the texts, so empty ones save the lookups
    // on the waiting calls.
    return DialogCmd(s, pc, 2, {}, {});
}
int UpdateCommonDialog2Cmd(Self& s, int pc)
{
    // Differs from op 2 in its operands: words 2 and 3 are text ids resolved through GetText, not
    // indices into the script's own string pool.
    if (!s.m_bCmdExecuting)
        return DialogCmd(s, pc, 3, W().GetText(s.Word(pc, 2)), W().GetText(s.Word(pc, 3)));
    return DialogCmd(s, pc, 3, {}, {});
}
int UpdateWaitCmd(Self& s, int pc)
{
    if (s.m_bSkip)
        return Next(pc, 4);
    const int32_t ticks = s.Word(pc, 1);
    // A tick count of -1 tells CountWait not to load the counter, so with the counter at zero the
    // command holds until Skip passes it.
    return s.CountWait(static_cast<float>(ticks), ticks != -1) ? Next(pc, 4) : -1;
}
// Takes effect during a skip too, as do the other setters that do not test m_bSkip, so a skipped
// stretch still leaves its flags and positions behind.
int UpdateSetFlagCmd(Self& s, int pc)
{
    W().SetFlag(s.Word(pc, 1), s.Bool(pc, 2));
    return Next(pc, 5);
}
int UpdateWaitFlagCmd(Self& s, int pc)
{
    if (s.m_bSkip)
        return Next(pc, 6);
    return W().GetFlag(s.Word(pc, 1)) == s.Bool(pc, 2) ? Next(pc, 6) : -1;
}
int UpdateSetFadeCmd(Self& s, int pc)
{
    // Words 2 to 5 are the start colour, 6 to 9 the end colour, and word 10 the length as a whole
    // number. The last argument asks for unscaled time, which only the checkpoint command needs
    // because it stops the game clock.
    W().SetFade(s.Word(pc, 1), s.Vec4(pc, 2), s.Vec4(pc, 6), static_cast<float>(s.Word(pc, 10)), false);
    return Next(pc, 7);
}
int UpdateSetFadeBackupFlagCmd(Self& s, int pc)
{
    W().SetFadeBackup(s.Bool(pc, 1));
    return Next(pc, 8);
}
int UpdateSetCharaControlCmd(Self& s, int pc)
{
    W().SetControl(s.Word(pc, 1) != 0);
    return Next(pc, 9);
}
// Creates nothing; it only steps over its words so that the script goes on.
int UpdateCreateCharaCmd(Self&, int pc) { return Next(pc, 10); }
int UpdateCharaNumWaitCmd(Self& s, int pc)
{
    // Passes once the enemies counted in the area are at or below the operand: with 2, the script
    // goes on when the third last one is gone. Op 13 compares the same way but uses GetNum, the
    // count not tied to the area.
    if (s.m_bSkip || W().GetAreaNum(SIDE_ENEMY) <= s.Word(pc, 1))
        return Next(pc, 11);
    return -1;
}
int UpdateCharaNumWaitFromCodeCmd(Self& s, int pc)
{
    if (s.m_bSkip || W().GetAreaNumFromCode(SIDE_ENEMY, s.Str(pc, 1)) <= s.Word(pc, 2))
        return Next(pc, 12);
    return -1;
}
int UpdateCharaAllNumWaitCmd(Self& s, int pc)
{
    if (s.m_bSkip || W().GetNum(SIDE_ENEMY) <= s.Word(pc, 1))
        return Next(pc, 13);
    return -1;
}
// Waits for the enemy count of op 11 or for a time limit, whichever comes first. m_Wait at or
// below zero stands for "not started", so the first call only loads the limit and looks at neither
// condition.
int UpdateCharaNumWaitOrTimeOutCmd(Self& s, int pc)
{
    if (s.m_bSkip)
        return Next(pc, 14);
    if (s.m_Wait <= 0.0f)
    {
        s.m_Wait = static_cast<float>(s.Word(pc, 2));
        return -1;
    }
    // The limit is tested before the count, so the command passes on the call that uses up the
    // time, however many enemies are left.
    s.m_Wait -= Dt();
    if (s.m_Wait <= 0.0f)
        return Next(pc, 14);
    return W().GetAreaNum(SIDE_ENEMY) <= s.Word(pc, 1) ? Next(pc, 14) : -1;
}
int UpdateSetCharaActiveCmd(Self& s, int pc)
{
    W().SetCharaActive(s.Word(pc, 1), s.Bool(pc, 2));
    return Next(pc, 15);
}
int UpdateSetCharaAICmd(Self& s, int pc)
{
    W().SetCharaAI(s.Word(pc, 1), s.Bool(pc, 2));
    return Next(pc, 16);
}
int UpdateSetCharaColl(Self& s, int pc)
{
    W().SetCharaColl(s.Word(pc, 1), s.Bool(pc, 2));
    return Next(pc, 17);
}
int UpdateSetCharaDefaultKamae(Self& s, int pc)
{
    // The last argument is false here and true in op 76, which is otherwise the same call with the
    // same operands.
    W().SetDefaultKamae(s.Word(pc, 1), s.Vec3(pc, 2), static_cast<float>(s.Word(pc, 5)), false);
    return Next(pc, 18);
}
int UpdateCharaActNoReq(Self& s, int pc)
{
    W().ActNoReq(s.Word(pc, 1), s.Word(pc, 2));
    return Next(pc, 19);
}
int UpdateSetCharaPos(Self& s, int pc)
{
    W().SetCharaPos(s.Word(pc, 1), s.Vec3(pc, 2));
    return Next(pc, 20);
}
int UpdateSetCharaRoll(Self& s, int pc)
{
    W().SetCharaRoll(s.Word(pc, 1), s.Fix(pc, 2));
    return Next(pc, 21);
}
int UpdateSetCharaTgtPos(Self& s, int pc)
{
    W().SetCharaTargetPos(s.Word(pc, 1), s.Vec3(pc, 2));
    return Next(pc, 22);
}
int UpdateSetCharaFade(Self& s, int pc)
{
    // Here the two times are read with Fix, unlike the screen fade of op 7, which takes its length
    // as a whole word.
    W().SetCharaFade(s.Word(pc, 1), s.Vec4(pc, 2), s.Vec4(pc, 6), s.Fix(pc, 10), s.Fix(pc, 11), s.Bool(pc, 12));
    return Next(pc, 23);
}
int UpdateCharaMoveTo(Self& s, int pc)
{
    W().MoveTo(s.Word(pc, 1), s.Vec3(pc, 2), s.Bool(pc, 5));
    return Next(pc, 24);
}
int UpdateCharaStopMoveTo(Self& s, int pc)
{
    W().StopMoveTo(s.Word(pc, 1));
    return Next(pc, 25);
}
int UpdateCharaMoveWait(Self& s, int pc)
{
    // The wait tests IsMove, so it also passes when the character has no move under way, for
    // instance after op 25 stopped it.
    if (s.m_bSkip || !W().IsMove(s.Word(pc, 1)))
        return Next(pc, 26);
    return -1;
}
int UpdateCharaTakeOnWait(Self& s, int pc)
{
    if (s.m_bSkip || !W().IsFloat(s.Word(pc, 1)))
        return Next(pc, 27);
    return -1;
}
int UpdateCamAnimCmd(Self& s, int pc)
{
    W().PlayCamAnim(s.Str(pc, 1));
    return Next(pc, 28);
}
int UpdateCamAnimWaitCmd(Self& s, int pc) { return s.m_bSkip || W().IsCamAnimEnd() ? Next(pc, 29) : -1; }
int UpdateCamAnimStopCmd(Self&, int pc)
{
    W().StopCamAnim();
    return Next(pc, 30);
}
int UpdateSetCamStateCmd(Self& s, int pc)
{
    W().SetCamState(s.Word(pc, 1));
    return Next(pc, 31);
}
int UpdateSetPgCamTypeCmd(Self& s, int pc)
{
    W().SetPgCamType(s.Word(pc, 1), s.Fix(pc, 2));
    return Next(pc, 32);
}
int UpdateOrCamFlagCmd(Self& s, int pc)
{
    W().OrCamFlag(s.Word(pc, 1));
    return Next(pc, 33);
}
int UpdateClrCamFlagCmd(Self& s, int pc)
{
    W().ClrCamFlag(s.Word(pc, 1));
    return Next(pc, 34);
}
int UpdateSetCameraPosCmd(Self& s, int pc)
{
    W().SetCamPos(s.Vec3(pc, 1));
    return Next(pc, 35);
}
int UpdateSetCamFollowId(Self& s, int pc)
{
    W().SetCamFollowId(s.Word(pc, 1));
    return Next(pc, 36);
}
int UpdateSetCamShakeCmd(Self& s, int pc)
{
    // Four vectors fill words 1 to 12, so the remaining scalar sits at 13 and the gauge switch at
    // 14.
    W().SetCamShake(s.Vec3(pc, 1), s.Vec3(pc, 4), s.Vec3(pc, 7), s.Vec3(pc, 10), s.Fix(pc, 13));
    if (s.Word(pc, 14) > 0)
        W().SetGaugeShake();
    return Next(pc, 37);
}
int UpdateSetCamTargetMoveCmd(Self& s, int pc)
{
    W().SetCamTargetMove(s.Word(pc, 1), s.Vec3(pc, 2), s.Fix(pc, 5), s.Word(pc, 6) > 0);
    return Next(pc, 38);
}
int UpdateNoiseDefaultAnimCmd(Self& s, int pc)
{
    W().NoiseDefaultAnim(s.Fix(pc, 1));
    return Next(pc, 39);
}
int UpdateNoiseSetAnimCmd(Self& s, int pc)
{
    // The animation starts from the values in force now, so a new one begun in the middle of
    // another goes on from there without a jump.
    const sNoiseParam now = W().NoiseGetNowParam();
    sNoiseParam end = now; // the scratch values stay
    end.m_GrainIntensityMin = s.Fix(pc, 2);
    end.m_GrainIntensityMax = s.Fix(pc, 3);
    end.m_GrainSize = s.Fix(pc, 4);
    W().NoiseSetAnim(s.Word(pc, 1), now, end, s.Fix(pc, 5));
    return Next(pc, 40);
}
int UpdateVignettingDefaultAnimCmd(Self& s, int pc)
{
    W().VignettingDefaultAnim(s.Fix(pc, 1));
    return Next(pc, 41);
}
int UpdateVignettingSetAnimCmd(Self& s, int pc)
{
    const sLensParam now = W().LensGetNowParam();
    // Copying the current values first keeps the chromatic aberration as it is, since ops 42 and
    // 44 work on the same parameter block and each replaces only its own fields.
    sLensParam end = now;
    end.m_Vignetting = s.Fix(pc, 2);
    end.m_BlurredCorners = s.Fix(pc, 3);
    end.m_BlurDistance = s.Fix(pc, 4);
    W().VignettingSetAnim(s.Word(pc, 1), now, end, s.Fix(pc, 5));
    return Next(pc, 42);
}
int UpdateChromaticAberrationDefaultAnimCmd(Self& s, int pc)
{
    W().ChromaticAberrationDefaultAnim(s.Fix(pc, 1));
    return Next(pc, 43);
}
int UpdateChromaticAberrationSetAnimCmd(Self& s, int pc)
{
    const sLensParam now = W().LensGetNowParam();
    sLensParam end = now;
    // The operand is meant for a screen 1280 pixels wide and grows with the real width, so the
    // effect covers the same share of the picture: an operand of 2 becomes 3 at 1920.
    end.m_ChromaticAberration = s.Fix(pc, 2) * (static_cast<float>(W().GetScreenWidth()) / 1280.0f);
    W().ChromaticAberrationSetAnim(s.Word(pc, 1), now, end, s.Fix(pc, 3));
    return Next(pc, 44);
}
int UpdatePlaySeCmd(Self& s, int pc)
{
    const int id = s.Word(pc, 2);
    // HasChara guards the position lookup; an id with no character plays the sound at the world
    // origin.
    W().PlaySe(s.Word(pc, 1), W().HasChara(id) ? W().GetCharaPos(id) : glm::vec3(0.0f));
    return Next(pc, 45);
}
int UpdatePlayBgmCmd(Self& s, int pc)
{
    W().PlayBgm(s.Word(pc, 1), s.Word(pc, 2), s.Fix(pc, 3), s.Bool(pc, 4), s.Bool(pc, 5), s.Fix(pc, 6));
    return Next(pc, 46);
}
int UpdateStopBgmCmd(Self& s, int pc)
{
    // Channel -1 stops every channel at once and ignores the fade time. For a single channel, a
    // zero in word 2 picks the immediate stop instead of a fade of no length.
    const int ch = s.Word(pc, 1);
    if (ch == -1)
        W().StopBgmAll();
    else if (s.Word(pc, 2) != 0)
        W().StopBgmFade(ch, s.Fix(pc, 2), false);
    else
        W().StopBgm(ch);
    return Next(pc, 47);
}
int UpdateWaitStopBgmCmd(Self& s, int pc)
{
    // A skip does not just pass the wait: it cuts the music on that channel, so a fade still
    // running does not carry over into what follows.
    if (s.m_bSkip)
    {
        W().StopBgm(s.Word(pc, 1));
        return Next(pc, 48);
    }
    return W().IsPlayBgm(s.Word(pc, 1)) ? -1 : Next(pc, 48);
}
int UpdateTakeOverBattleBgm(Self& s, int pc)
{
    W().TakeOverBattleBgm(s.Word(pc, 1), s.Fix(pc, 2));
    return Next(pc, 49);
}
int UpdateSetFieldBgmType(Self& s, int pc)
{
    W().SetFieldBgmType(s.Word(pc, 1));
    return Next(pc, 50);
}
int UpdateSetEnableFieldLockCollision(Self& s, int pc)
{
    W().SetEnableFieldLockCollision(s.Word(pc, 1), s.Word(pc, 2), s.Bool(pc, 3), s.Bool(pc, 4));
    return Next(pc, 51);
}
int UpdateEnemyAnalyzeCmd(Self& s, int pc)
{
    W().SetHaveSeenEnemy(s.Str(pc, 1));
    W().OpenMonster();
    return Next(pc, 52);
}
int UpdateIndicatorCmd(Self& s, int pc)
{
    const int kind = s.Word(pc, 1);
    const int a = s.Word(pc, 2);
    const int b = s.Word(pc, 3);
    // Kinds not listed fall to default and do nothing, so the script passes over them.
    switch (kind)
    {
    case Self::ENEMYCONTACT:
    case Self::COMBATEVAL:
    case Self::PLAYERGAUGE_OPEN:
    case Self::PLAYERGAUGE_CLOSE:
    case Self::MISSIONTITLE:
    case Self::EMERGENCY:
    case Self::NAMEPLATE:
    case Self::ENABLEFLAG:
    case Self::RESULTECHOOFF: W().Indicator(kind, a, b); break;
    case Self::SETDEFAULTENEMYNAME: W().SetDefaultEnemyName(a); break;
    case Self::NOISE_0:
    case Self::NOISE_1:
        // These two kinds are dropped in a skip, while the others still act, because the state
        // they set is needed afterwards.
        if (!s.m_bSkip)
            W().Indicator(kind, a, b);
        break;
    case Self::MISSIONCLEAR:
        W().SetMissionClear();
        W().SetAdsorbItem(true);
        W().Indicator(kind, a, b); // gauge and map closed, the banner when a is 1
        break;
    case Self::AUTOSAVE:
        // Both flags are set before the request, so they already stand when the save is asked for.
        W().SetFlag(FLAG_CLEARSAVE, true);
        W().SetFlag(FLAG_CLEARCHARAMAKE, true);
        W().AutoSaveReq();
        break;
    case Self::AUTOSAVEWAIT:
        // m_bSkip is not tested, so a skip cannot run past a save that is still being written.
        if (!W().IsSaveDone())
            return -1;
        break;
    default: break;
    }
    return Next(pc, 53);
}
int UpdatePlayMotGfxCmd(Self& s, int pc)
{
    // With no current puppet the command does nothing and the script goes on; op 55 passes in that
    // case too, so the pair cannot stall.
    if (CEventScriptPuppet* p = s.m_CurrentMotGfx)
        p->Play(s.Str(pc, 1), s.Fix(pc, 2), s.Bool(pc, 3));
    return Next(pc, 54);
}
int UpdateWaitMotGfxCmd(Self& s, int pc)
{
    const CEventScriptPuppet* p = s.m_CurrentMotGfx;
    // A puppet without a main animation has no end to wait for, so it counts as finished. The null
    // test must come before the two calls on p.
    if (s.m_bSkip || !p || !p->HasMainAnim() || p->IsAnimEnd())
        return Next(pc, 55);
    return -1;
}
int UpdateCaptionCmd(Self& s, int pc)
{
    // A skip shows no caption and starts no voice; op 58 clears the caption line in either case. A
    // voice number of -1 means text only.
    if (!s.m_bSkip)
    {
        W().SetCaption(s.Str(pc, 2));
        if (s.Word(pc, 1) != -1)
            W().PlayVoice(s.Word(pc, 1));
    }
    return Next(pc, 56);
}
int UpdateCaption2Cmd(Self& s, int pc)
{
    if (!s.m_bSkip)
    {
        std::string msg;
        // Stays -1 unless GetCommu supplies a voice. If the id is not found, neither text nor
        // voice is touched and the script still goes on.
        int voice = -1;
        if (W().GetCommu(s.Word(pc, 1), msg, voice))
        {
            W().SetCaption(msg);
            if (voice != -1)
                W().PlayVoice(voice);
        }
    }
    return Next(pc, 57);
}
// Holds while a voice is playing, then clears the caption. A caption shown without a voice is
// therefore cleared at the first call that finds no voice playing.
int UpdateWaitCaptionVoice(Self& s, int pc)
{
    if (!s.m_bSkip)
    {
        if (W().IsPlayVoice())
            return -1;
        engine::Log::Info("not found -> next");
    }
    W().ClearCaption();
    return Next(pc, 58);
}
// Never moves past itself: m_Pc stays here, so later commands do not run and each further Update
// repeats the request. Ops 60 and 61 end a script's run in the same way.
int UpdateReqDemoCmd(Self& s, int pc)
{
    W().RequestDemo(s.Word(pc, 1));
    return -1;
}
int UpdateSetGameStatus(Self& s, int pc)
{
    W().RequestStatus(s.Word(pc, 1));
    return -1;
}
int UpdateFieldChangeCmd(Self& s, int pc)
{
    W().FieldChange(s.Str(pc, 1));
    return -1;
}
int UpdateSetCurrentAdvCharaCmd(Self& s, int pc)
{
    s.SetCurrentAdvChara(s.Word(pc, 1));
    return Next(pc, 62);
}
int UpdatePlayAdvCharaCmd(Self& s, int pc)
{
    if (CEventScriptPuppet* p = s.m_CurrentAdvChara)
        p->Play(s.Str(pc, 1), s.Fix(pc, 2), s.Bool(pc, 3));
    return Next(pc, 63);
}
int UpdateWaitAdvCharaCmd(Self& s, int pc)
{
    const CEventScriptPuppet* p = s.m_CurrentAdvChara;
    // Unlike op 55 this has no HasMainAnim test; IsAnimEnd alone decides for an existing puppet.
    if (s.m_bSkip || !p || p->IsAnimEnd())
        return Next(pc, 64);
    return -1;
}
int UpdatePlayAnimObjectCmd(Self& s, int pc)
{
    W().PlayAnimObject(s.Str(pc, 1), s.Str(pc, 2));
    return Next(pc, 65);
}
int UpdateSetObjectActiveCmd(Self& s, int pc)
{
    // The null pointer says that the object's position is not wanted; op 83 makes the same call
    // and does ask for it.
    W().SetObjectEnable(s.Str(pc, 1), s.Bool(pc, 2), nullptr);
    return Next(pc, 66);
}
int UpdateSetIceBlockActiveCmd(Self& s, int pc)
{
    W().SetIceBlockActive(s.Word(pc, 1), s.Word(pc, 2), s.Bool(pc, 3), s.Bool(pc, 4));
    return Next(pc, 67);
}
int UpdateSetObjectPosFromIceBlockCmd(Self& s, int pc)
{
    W().SetObjectPosFromIceBlock(s.Str(pc, 1), s.Word(pc, 2), s.Word(pc, 3), s.Word(pc, 4));
    return Next(pc, 68);
}
int UpdateSetDemoEnableMotGfxCmd(Self& s, int pc)
{
    W().DemoEnableMotGfx(s.Bool(pc, 1));
    return Next(pc, 69);
}
int UpdateCharaDefaultWaitCmd(Self& s, int pc)
{
    const int id = s.Word(pc, 1);
    // An absent character passes, or the script would wait for someone who cannot get there. A
    // skip does not shorten this wait, so the commands after it can count on the default state.
    if (!W().HasChara(id) || W().IsCharaDefault(id))
        return Next(pc, 70);
    return -1;
}
int UpdateSetDemoEnableBgCmd(Self& s, int pc)
{
    W().DemoEnableBg(s.Word(pc, 1), s.Bool(pc, 2));
    return Next(pc, 71);
}
int UpdateAddMinMapIconCmd(Self& s, int pc)
{
    W().AddMinMapIcon(s.Word(pc, 1), s.Str(pc, 2), s.Word(pc, 3));
    return Next(pc, 72);
}
int UpdateDelMinMapIconCmd(Self& s, int pc)
{
    W().DelMinMapIcon(s.Word(pc, 1), s.Str(pc, 2));
    return Next(pc, 73);
}
int UpdateExtraOpenCmd(Self& s, int pc)
{
    W().ExtraOpen(s.Word(pc, 1), s.Str(pc, 2), s.Str(pc, 3));
    return Next(pc, 74);
}
int UpdateExtraWaitCmd(Self& s, int pc) { return s.m_bSkip || W().IsExtraAchieved() ? Next(pc, 75) : -1; }
int UpdateSetCharaDefaultFloat(Self& s, int pc)
{
    W().SetDefaultKamae(s.Word(pc, 1), s.Vec3(pc, 2), static_cast<float>(s.Word(pc, 5)), true);
    return Next(pc, 76);
}
int UpdateSetCharaAdsorbItemCmd(Self& s, int pc)
{
    W().SetAdsorbItem(s.Word(pc, 1) != 0);
    return Next(pc, 77);
}
// Goes on if the flag is set and otherwise ends the whole script.
int UpdateFlagEndCmd(Self& s, int pc)
{
    if (W().GetFlag(s.Word(pc, 1)))
    {
        engine::Log::Info("UpdateFlagEndCmd");
        return Next(pc, 78);
    }
    // Returning -1 alone would only hold the script here; the -1 in m_Pc is what makes Update
    // report the end.
    s.m_Pc = -1;
    return -1;
}

// One placement of a wave character by its kind, kept inside the arena.
glm::vec3 WavePosition(Self& s, int handle, int kind, const glm::vec3& player, bool& usedSide)
{
    // The draws come from the seeded source, so their number and order are part of the replay: an
    // extra draw here shifts the results of all later ones.
    engine::Random& rnd = W().Random();
    const glm::vec3 def = W().GetDefaultArrangementPos(handle);
    glm::vec3 pos(0.0f);
    usedSide = false;
    switch (kind)
    {
    case Self::NORMAL:
    case Self::BACKZ:
    {
        // NORMAL lands 1.5 to 8 units beside the player, BACKZ 0 to 15 units beside and 16.5
        // further along z. With the player at x 10, a NORMAL placement to the right falls between
        // 11.5 and 18. Both take their height from the default position plus 2.
        usedSide = true;
        const bool left = s.IsUpdateEnemyRandomLeft();
        const float reach = kind == Self::NORMAL ? 8.0f : 15.0f;
        const float near = kind == Self::NORMAL ? 1.5f : 0.0f;
        const float dx = left ? rnd.Range(-reach, -near) : rnd.Range(near, reach);
        pos = {player.x + dx, def.y + 2.0f, player.z + (kind == Self::BACKZ ? 16.5f : 0.0f)};
        break;
    }
    case Self::FLOAT: pos = {player.x + rnd.Range(-15.0f, 15.0f), def.y, player.z}; break;
    case Self::BOSS:
    {
        // Rolls below 10 go to the left of the player, the rest to the right, independently of the
        // run counters that NORMAL and BACKZ use.
        const int roll = rnd.Range(1, 11);
        const float dx = roll < 10 ? rnd.Range(-8.0f, -1.5f) : rnd.Range(8.0f, 1.5f);
        pos = {player.x + dx, def.y, player.z};
        break;
    }
    case Self::FIX: pos = def; break;
    default: break;
    }
    // Applies to every kind, FIX included. A position closer than 3.6 to an edge, or beyond it, is
    // redrawn 2 to 10 units inside that margin: with the minimum at 0, an x of 2 becomes something
    // between 5.6 and 13.6. The random part keeps corrected characters from piling up on one spot.
    const sWaveState& wave = W().Wave();
    if (pos.x < wave.m_LockAreaMin.x + 3.6f)
        pos.x = wave.m_LockAreaMin.x + 3.6f + rnd.Range(2.0f, 10.0f);
    else if (pos.x > wave.m_LockAreaMax.x - 3.6f)
        pos.x = wave.m_LockAreaMax.x - 3.6f - rnd.Range(2.0f, 10.0f);
    return pos;
}

// Feeds a wave into the arena one enemy at a time. Words 1 to 3 are three enemy codes, 4 to 6 how
// many of each, and 7 the number of enemies in the area at which spawning pauses. It passes when
// the last list entry has been used, not when the enemies are beaten, so a script that needs them
// gone follows it with a count wait.
int UpdateEnemyRandom(Self& s, int pc)
{
    sWaveState& wave = W().Wave();
    if (!s.m_bCmdExecuting)
    {
        wave.m_RandomEnemyIdxList.clear();
        // A wave holds a handful of each kind; a count past this is a broken script, not a wave.
        constexpr int MAX_RANDOM_ENEMIES = 999;
        // Puts each kind's index in the list as often as its count says: counts 2, 1, 0 give 0, 0,
        // 1 before the shuffle. A negative count adds nothing.
        for (int kind = 0; kind < 3; ++kind)
            for (int n = 0; n < std::min(s.Word(pc, 4 + kind), MAX_RANDOM_ENEMIES); ++n)
                wave.m_RandomEnemyIdxList.push_back(kind);
        // Drawn from the game's seeded source, so a wave replays the same.
        engine::Random& rnd = W().Random();
        // Shuffles from the back: each step swaps a random entry among the first n into place n -
        // 1. This relies on the integer Range leaving out its upper bound; otherwise k could equal
        // n and, in the first step, point past the end.
        for (size_t n = wave.m_RandomEnemyIdxList.size(); n >= 2; --n)
        {
            const auto k = static_cast<size_t>(rnd.Range(0, static_cast<int>(n)));
            std::swap(wave.m_RandomEnemyIdxList[k], wave.m_RandomEnemyIdxList[n - 1]);
        }
        wave.m_RandomEnemyIdxListIdx = 0;
        // Zero lets the first enemy appear without the delay that separates the later ones.
        s.m_Wait = 0.0f;
        s.m_bCmdExecuting = true;
        s.m_bNoPlayerLogged = false;
    }
    // Shared by the empty wave and the normal end. It must clear m_bCmdExecuting, or the next wave
    // command would skip its setup and go on with the old list.
    auto finish = [&]() {
        for (int k = 1; k <= 3; ++k)
            W().AddEndContentEnemyLevel(s.Str(pc, k));
        s.m_bCmdExecuting = false;
        return Next(pc, 79);
    };
    // A wave of no enemies is over at once.
    if (wave.m_RandomEnemyIdxList.empty())
        return finish();
    // While the area is full the delay below does not run down either, so what is left of it is
    // still waited out after a place becomes free.
    if (W().GetAreaNum(SIDE_ENEMY) >= s.Word(pc, 7))
        return -1;
    if (s.m_Wait > 0.0f)
    {
        s.m_Wait -= Dt();
        if (s.m_Wait > 0.0f)
            return -1;
    }
    glm::vec3 player;
    // Without a player there is nothing to place the enemy around. The list index does not move,
    // so the same entry is tried again on the next Update; the flag keeps the warning to one line
    // per wave.
    if (!W().GetControlCharaPos(player))
    {
        if (!s.m_bNoPlayerLogged)
            engine::Log::Warning("UpdateEnemyRandom: no player character: the wave waits");
        s.m_bNoPlayerLogged = true;
        return -1;
    }
    // The value is the enemy kind, 0 to 2, and picks the code from words 1 to 3.
    const int kind = wave.m_RandomEnemyIdxList[static_cast<size_t>(wave.m_RandomEnemyIdxListIdx)];
    const int handle = W().FindInactiveChara(s.Str(pc, 1 + kind));
    // If no inactive character with that code is left, the entry is still used up below, so a lack
    // of characters makes the wave smaller instead of blocking it.
    if (handle >= 0)
    {
        int act = -1;
        const int place = W().GetEndContentStartAct(handle, act);
        bool usedSide = false;
        const glm::vec3 pos = WavePosition(s, handle, place, player, usedSide);
        // Placed first and activated second, so the character does not become active at its old
        // position. The flag is true for the kinds other than FLOAT and FIX.
        W().PlaceWaveChara(handle, pos, place != Self::FLOAT && place != Self::FIX, act);
        W().ActivateWaveChara(handle);
    }
    ++wave.m_RandomEnemyIdxListIdx;
    if (wave.m_RandomEnemyIdxListIdx >= static_cast<int>(wave.m_RandomEnemyIdxList.size()))
        return finish();
    // Delay before the next entry, counted down by Dt on later calls; it is not set after the last
    // entry because the command is over then.
    s.m_Wait = 10.0f;
    return -1;
}

// Checkpoint dialog, run as a small state machine in m_EndContentStep: 0 opens the first question,
// 1 waits for its answer, 2 waits for the second question, 3 waits for the fade and leaves. YES to
// the first goes on with the script. NO leads to the second, where NO returns to step 0 and YES
// leaves for the base menu.
int UpdateCheckEndContentCmd(Self& s, int pc)
{
    auto openFirst = [&]() {
        // The integer division turns the wave number into a checkpoint number: waves 40 to 59 show
        // 2.
        W().OpenDialog(DIALOG_YESNO, W().GetText(TEXT_CHECKPOINT_TITLE_1) + std::to_string(W().Wave().m_WaveNo / 20),
                       W().GetText(TEXT_CHECKPOINT_BODY_1));
        // The cursor starts on the answer that keeps things as they are: YES to go on here, NO to
        // stay in the second question.
        W().SetDialogCursor(RESULT_YES);
        s.m_EndContentStep = 1;
    };
    if (!s.m_bCmdExecuting)
    {
        // The game is stopped once for the whole exchange, and only the path that goes on with the
        // script sets the scale back to 1 here.
        W().SetTimeScale(0.0f);
        s.m_EndContentStep = 0;
        s.m_bCmdExecuting = true;
    }
    switch (s.m_EndContentStep)
    {
    case 0: openFirst(); return -1;
    case 1:
        if (W().IsDialogRunning())
            return -1;
        if (W().GetDialogResult() == RESULT_YES)
        {
            W().SetTimeScale(1.0f);
            s.m_bCmdExecuting = false;
            return Next(pc, 80);
        }
        W().OpenDialog(DIALOG_YESNO, W().GetText(TEXT_CHECKPOINT_TITLE_2), W().GetText(TEXT_CHECKPOINT_BODY_2));
        W().SetDialogCursor(RESULT_NO);
        s.m_EndContentStep = 2;
        return -1;
    case 2:
        if (W().IsDialogRunning())
            return -1;
        if (W().GetDialogResult() == RESULT_NO)
        {
            s.m_EndContentStep = 0;
            return -1;
        }
        // The item is awarded before the save is requested, so it is already given when the save
        // is asked for.
        W().AwardEndContentItem();
        // The game stands still here (time scale 0): the music fades on unscaled time.
        W().StopBgmFade(0, 60.0f, true);
        W().StopBgmFade(1, 60.0f, true);
        W().SetFade(1, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 60.0f, true);
        W().AutoSaveReq();
        s.m_EndContentStep = 3;
        return -1;
    default:
        // Holds here for good: once the fade has ended, each Update asks for the base menu again
        // until the status change takes over.
        if (W().IsFadeEnd())
            W().RequestStatus(GAMESTATUS_BASEMENU);
        return -1;
    }
}
int UpdateEndcontentCharaActive(Self& s, int pc)
{
    // An id of -1 means no character; the command then only registers the enemy code in word 2.
    const int id = s.Word(pc, 1);
    if (id != -1)
    {
        // The level is set before activation, so the character does not start to act with its old
        // one.
        if (W().HasChara(id))
            W().SetEndContentLvById(id);
        W().SetCharaActive(id, true);
    }
    W().AddEndContentEnemyLevel(s.Str(pc, 2));
    return Next(pc, 81);
}
int UpdateSetBoss013EnemyAppNo(Self& s, int pc)
{
    W().SetVal(VAL_BOSS013_ENEMYAPPNO, s.Word(pc, 1));
    return Next(pc, 82);
}
int UpdateSetKabeObjectActiveCmd(Self& s, int pc)
{
    glm::vec3 pos(0.0f);
    // Only an object that was found gives a position, so a wrong name leaves the camera limit as
    // it was. The limit lies 9 units from the object: for one at x 50 it is 41 or 59, depending on
    // word 2.
    if (W().SetObjectEnable(s.Str(pc, 1), true, &pos))
    {
        if (s.Word(pc, 2) != 0)
            W().SetCamClipX(true, pos.x - 9.0f);
        else
            W().SetCamClipX(false, pos.x + 9.0f);
    }
    return Next(pc, 83);
}

// The position in this list is the opcode, and each handler repeats that number in its Next call,
// so a new command goes at the end and the two must agree. Entry 0 is null because no opcode 0
// exists. The array size does not reveal a missing entry: the tail would silently be filled with
// null pointers.
std::array<CEventScripte::DelegateUpdateCmd, evs::OP_MAX + 1> BuildTable()
{
    return {nullptr,
            UpdateMsgCmd,
            UpdateCommonDialogCmd,
            UpdateCommonDialog2Cmd,
            UpdateWaitCmd,
            UpdateSetFlagCmd,
            UpdateWaitFlagCmd,
            UpdateSetFadeCmd,
            UpdateSetFadeBackupFlagCmd,
            UpdateSetCharaControlCmd,
            UpdateCreateCharaCmd,
            UpdateCharaNumWaitCmd,
            UpdateCharaNumWaitFromCodeCmd,
            UpdateCharaAllNumWaitCmd,
            UpdateCharaNumWaitOrTimeOutCmd,
            UpdateSetCharaActiveCmd,
            UpdateSetCharaAICmd,
            UpdateSetCharaColl,
            UpdateSetCharaDefaultKamae,
            UpdateCharaActNoReq,
            UpdateSetCharaPos,
            UpdateSetCharaRoll,
            UpdateSetCharaTgtPos,
            UpdateSetCharaFade,
            UpdateCharaMoveTo,
            UpdateCharaStopMoveTo,
            UpdateCharaMoveWait,
            UpdateCharaTakeOnWait,
            UpdateCamAnimCmd,
            UpdateCamAnimWaitCmd,
            UpdateCamAnimStopCmd,
            UpdateSetCamStateCmd,
            UpdateSetPgCamTypeCmd,
            UpdateOrCamFlagCmd,
            UpdateClrCamFlagCmd,
            UpdateSetCameraPosCmd,
            UpdateSetCamFollowId,
            UpdateSetCamShakeCmd,
            UpdateSetCamTargetMoveCmd,
            UpdateNoiseDefaultAnimCmd,
            UpdateNoiseSetAnimCmd,
            UpdateVignettingDefaultAnimCmd,
            UpdateVignettingSetAnimCmd,
            UpdateChromaticAberrationDefaultAnimCmd,
            UpdateChromaticAberrationSetAnimCmd,
            UpdatePlaySeCmd,
            UpdatePlayBgmCmd,
            UpdateStopBgmCmd,
            UpdateWaitStopBgmCmd,
            UpdateTakeOverBattleBgm,
            UpdateSetFieldBgmType,
            UpdateSetEnableFieldLockCollision,
            UpdateEnemyAnalyzeCmd,
            UpdateIndicatorCmd,
            UpdatePlayMotGfxCmd,
            UpdateWaitMotGfxCmd,
            UpdateCaptionCmd,
            UpdateCaption2Cmd,
            UpdateWaitCaptionVoice,
            UpdateReqDemoCmd,
            UpdateSetGameStatus,
            UpdateFieldChangeCmd,
            UpdateSetCurrentAdvCharaCmd,
            UpdatePlayAdvCharaCmd,
            UpdateWaitAdvCharaCmd,
            UpdatePlayAnimObjectCmd,
            UpdateSetObjectActiveCmd,
            UpdateSetIceBlockActiveCmd,
            UpdateSetObjectPosFromIceBlockCmd,
            UpdateSetDemoEnableMotGfxCmd,
            UpdateCharaDefaultWaitCmd,
            UpdateSetDemoEnableBgCmd,
            UpdateAddMinMapIconCmd,
            UpdateDelMinMapIconCmd,
            UpdateExtraOpenCmd,
            UpdateExtraWaitCmd,
            UpdateSetCharaDefaultFloat,
            UpdateSetCharaAdsorbItemCmd,
            UpdateFlagEndCmd,
            UpdateEnemyRandom,
            UpdateCheckEndContentCmd,
            UpdateEndcontentCharaActive,
            UpdateSetBoss013EnemyAppNo,
            UpdateSetKabeObjectActiveCmd};
}
} // namespace

const std::array<CEventScripte::DelegateUpdateCmd, evs::OP_MAX + 1>& CEventScripte::ms_UpdateCmd()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static const auto table = BuildTable();
    return table;
}

// Falls back to a plain CEventScriptWorld while none is set, so handlers can use the reference
// without a null test.
CEventScriptWorld& CEventScripte::World()
{
    static CEventScriptWorld s_None;
    return ms_World ? *ms_World : s_None;
}

// Gives the parser the number of texts and commu entries, against which a script's ids can be
// checked. Only the text count has a fallback; the commu count is whatever the table reports.
evs::sLimits CEventScripte::CurrentLimits()
{
    evs::sLimits lim;
    const CGameTables& t = CDataLink::Tables();
    // Without loaded tables (tools, fuzzing) the string ids the game defines.
    lim.m_TextNum = t.m_StringParam.GetNum() > 0 ? t.m_StringParam.GetNum() : CStringParam::STRING_NUM;
    lim.m_CommuNum = t.m_CommuParam.GetNum();
    return lim;
}

bool CEventScripte::LoadTextAsset(std::span<const uint8_t> asset, std::string_view assetName)
{
    // Free also resets m_Pc, so a script that was still running does not go on at an old index in
    // the new words.
    if (!m_CmdBuff.empty() || !m_StringList.empty())
    {
        engine::Log::Warning("EventScript " + std::string(assetName) + ": loaded over " + m_AssetName +
                             " without Free: freed first");
        Free();
    }
    // Parsing goes into a local, and the members are filled only after it succeeds, so a refused
    // asset leaves an empty script, not half of one.
    evs::sAsset a;
    int word = -1;
    std::string cause;
    if (!evs::Parse(asset, CurrentLimits(), a, word, cause))
    {
        // A negative word index means that the fault is not tied to a command word, so the message
        // names the header or pool instead.
        engine::Log::Error("EventScript " + std::string(assetName) + ": " +
                           (word < 0 ? std::string("header/pool") : "word " + std::to_string(word)) + ": " + cause);
        Free();
        return false;
    }
    m_Header = a.m_Header;
    m_CmdBuff = std::move(a.m_Words);
    m_StringList = std::move(a.m_Strings);
    m_AssetName = assetName;
    return true;
}

bool CEventScripte::Load(const std::string& fname)
{
    // Done before reading, so a file that is not found leaves no script loaded, not the previous
    // one. It also leaves m_Pc at -1: nothing runs until Start is called.
    Free();
    std::vector<uint8_t> bytes;
    if (!engine::Content::ReadBytes("scripts/" + fname + ".evs", bytes))
    {
        engine::Log::Warning("FileLoad " + fname + " Not Found");
        return false;
    }
    return LoadTextAsset(bytes, fname);
}

void CEventScripte::Free()
{
    m_StringList.clear();
    m_CmdBuff.clear();
    m_Header = {};
    m_Pc = -1;
    m_AssetName.clear();
}

// Clears the wait and the phase flag too, since a script stopped in the middle of a command may
// have left them set. With no words loaded, the first Update ends at once.
void CEventScripte::Start()
{
    m_Pc = 0;
    m_Wait = 0.0f;
    m_bCmdExecuting = false;
    m_bSkip = false;
}

int32_t CEventScripte::GetCmd(int pc) const
{
    // Out of range reads give 0, which is not a valid opcode, so UpdateCmd ends the script instead
    // of reading past the buffer.
    return pc >= 0 && static_cast<size_t>(pc) < m_CmdBuff.size() ? m_CmdBuff[static_cast<size_t>(pc)] : 0;
}

const std::string& CEventScripte::Str(int pc, int k) const
{
    // Static because the function returns a reference, which has to outlive the call. References
    // into the pool stay good only until the next Free or load.
    static const std::string s_Empty;
    const int32_t idx = Word(pc, k);
    return idx >= 0 && static_cast<size_t>(idx) < m_StringList.size() ? m_StringList[static_cast<size_t>(idx)] : s_Empty;
}

int CEventScripte::UpdateCmd(int pc)
{
    const int32_t op = GetCmd(pc);
    // The loader refused every unknown opcode; this guards words set by hand.
    if (op < 1 || op > evs::OP_MAX)
    {
        m_Pc = -1;
        return -1;
    }
    const int next = ms_UpdateCmd()[static_cast<size_t>(op)](*this, pc);
    // Written after the handler, so the wait shown is the value it left behind. m_Pc has not been
    // advanced yet, which is why -1 there can only mean that the script ended.
    if (ms_Trace)
    {
        char wait[32];
        std::snprintf(wait, sizeof(wait), "%.3f", static_cast<double>(m_Wait));
        *ms_Trace << World().FrameCount() << ' ' << m_Owner << ' ' << pc << ' ' << evs::OP_TABLE[op].m_Mnemonic
                  << ' ' << (next >= 0 ? "next" : (m_Pc == -1 ? "end" : "hold")) << ' ' << wait << '\n';
    }
    return next;
}

// Runs commands one after another until one holds or the script ends, so a row of setters takes
// effect within a single call. Returns the index of the holding command, or -1 once the script is
// over; further calls then do nothing until Start.
int CEventScripte::Update()
{
    if (m_Pc == -1)
        return -1;
    const int words = static_cast<int>(m_CmdBuff.size());
    if (m_Pc >= words)
    {
        m_Pc = -1;
        return -1;
    }
    for (;;)
    {
        const int next = UpdateCmd(m_Pc);
        if (next == -1)
        {
            // Tells a hold from an end: a holding handler leaves m_Pc on its own command, an
            // ending one has set it to -1.
            if (m_Pc >= 0 && m_Pc < words)
                return m_Pc;
            m_Pc = -1;
            return -1;
        }
        m_Pc = next;
        if (m_Pc >= words)
        {
            m_Pc = -1;
            return -1;
        }
    }
}

// Commands still run in order, so their lasting effects are kept. Those that do not look at
// m_bSkip, such as dialogs, enemy waves and the save wait, hold as usual and stop the skip there.
void CEventScripte::Skip()
{
    m_bSkip = true;
    Update();
    m_bSkip = false;
}

// Returns true on the call that uses up the time. The call that loads the counter takes nothing
// off: with 3 ticks and a delta of 1, the first call loads 3, the next two leave 2 and 1, and the
// fourth reaches 0 and returns true.
bool CEventScripte::CountWait(float ticks, bool load)
{
    if (m_Wait <= 0.0f)
    {
        if (load)
            m_Wait = ticks;
        return false;
    }
    m_Wait -= Dt();
    return m_Wait <= 0.0f;
}

// Chooses the side for the next enemy so that neither side gets more than two in a row. Each
// counter holds the length of its side's current run and is zeroed when the other side is chosen.
// From zero, rolls below 10 give left, left, right and then repeat; a roll of 10 gives right
// unless the last two were already right.
bool CEventScripte::IsUpdateEnemyRandomLeft()
{
    sWaveState& wave = World().Wave();
    const int roll = World().Random().Range(1, 11);
    bool left;
    if (roll < 10)
        left = !(wave.m_WaveEnemyAppLeftCounter > 1);
    else
        left = !(wave.m_WaveEnemyAppRightCounter < 2);
    if (left)
    {
        wave.m_WaveEnemyAppRightCounter = 0;
        ++wave.m_WaveEnemyAppLeftCounter;
    }
    else
    {
        wave.m_WaveEnemyAppLeftCounter = 0;
        ++wave.m_WaveEnemyAppRightCounter;
    }
    return left;
}

void CEventScripte::SetCurrentAdvChara(int idx)
{
    // The old puppet is hidden first, so two are not drawn at the same time.
    if (m_CurrentAdvChara)
        m_CurrentAdvChara->SetDraw(false);
    if (idx == -1)
    {
        m_CurrentAdvChara = nullptr;
        return;
    }
    char key[32];
    // The number is padded to two digits: 5 gives advchara005. The key may stand anywhere in the
    // puppet's name, and the first match in the list wins.
    std::snprintf(key, sizeof(key), "advchara0%02d", idx);
    // The entries are used without a null test, so the list must hold valid puppets only.
    for (CEventScriptPuppet* p : m_AdvCharaList)
    {
        const std::string name = p->GetName();
        engine::Log::Info("SetCurrentAdvChara " + name);
        if (name.find(key) != std::string::npos)
        {
            m_CurrentAdvChara = p;
            p->SetDraw(true);
            return;
        }
    }
}
