/*
 * Steps colour animations tick by tick and checks the tint that UpdateColor writes to the body
 * puppet. CColorAnim is tested alone first, then through a character's m_ColorAnim, and last the
 * other sources: the part's base colour, a status effect, invincibility and squad membership. On
 * the tint's scale 0.5 is neutral. The counts hold only while a static switch in libdef makes each
 * update exactly one tick.
 */
#include "CharaFixture.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"

#include <gtest/gtest.h>

namespace
{

using Anim = CChara::CColorAnim;

void ExpectColor(const glm::vec4& got, const glm::vec4& want)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "channel " << i;
}

// Colour steps of exactly one tick.
class CharaColor : public CharaTest
{
protected:
    CharaColor() { lib::libdef::ms_bNextGetDeltaTimeCountNormal = true; }
    // The switch is static and outlives the test, so it is put back for the tests that run
    // afterwards.
    ~CharaColor() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    // A test enemy whose body puppet is bound as its BODY part.
    CChara* Enemy()
    {
        CChara* c = MakeEnemy();
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
        return c;
    }
};

} // namespace

TEST_F(CharaColor, AnimationDelaysRunsAndEnds)
{
    Anim a;
    EXPECT_FALSE(a.Update());
    ExpectColor(a.m_Color, glm::vec4(0.5f));
    // Start colour, end colour, 10 ticks of running, 30 ticks of delay, and whether the character
    // stays active at the end. During the delay Update already returns true but holds the start
    // colour.
    a.SetAnim(Anim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 10.0f, 30.0f, true);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(a.Update());
    ExpectColor(a.m_Color, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));
    a.Update();
    // The 31st update is the first running tick: alpha is 0.5 * 1 / 10 = 0.05. Nine more complete
    // the ten and the type falls back to NONE.
    ExpectColor(a.m_Color, glm::vec4(0.5f, 0.5f, 0.5f, 0.05f));
    for (int i = 0; i < 9; ++i)
        a.Update();
    EXPECT_EQ(a.m_Type, Anim::eTYPE::NONE);
    ExpectColor(a.m_Color, glm::vec4(0.5f));
    EXPECT_FALSE(a.Update());

    // A duration of 0 is finished at once, on its end colour.
    a.SetAnim(Anim::eTYPE::NORMAL, glm::vec4(1.0f), glm::vec4(0.25f), 0.0f, 0.0f, true);
    // The update that finishes an animation still returns true, although the type is NONE
    // afterwards; the next one returns false.
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(a.m_Type, Anim::eTYPE::NONE);
    ExpectColor(a.m_Color, glm::vec4(0.25f));

    a.SetColor(glm::vec4(0.1f));
    EXPECT_FALSE(a.Update());
    ExpectColor(a.m_Color, glm::vec4(0.1f));
}

TEST_F(CharaColor, FadeOutWithoutKeepActiveRemovesTheCharacter)
{
    CChara* keep = Enemy();
    CChara* gone = Enemy();
    keep->m_ColorAnim[2].SetAnim(Anim::eTYPE::NORMAL, glm::vec4(0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 5.0f, 0.0f,
                                 true);
    gone->m_ColorAnim[2].SetAnim(Anim::eTYPE::NORMAL, glm::vec4(0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 5.0f, 0.0f,
                                 false);
    // Five updates are the whole duration, so alpha reaches 0 on the last one, and that is also
    // when the character without the keep flag goes inactive.
    for (int i = 0; i < 5; ++i)
    {
        keep->UpdateColor();
        gone->UpdateColor();
    }
    EXPECT_TRUE(keep->IsActive());
    EXPECT_FALSE(gone->IsActive());
    // Transparent: alpha 0 in the tint.
    EXPECT_EQ(keep->Body()->m_BaseColor.a, 0.0f);
}

TEST_F(CharaColor, TintSourcesMultiplyOnTheHalfScale)
{
    CChara* c = Enemy();
    c->m_BaseColorArray[CChara::eMOTGFXTYPE::BODY] = glm::vec4(1.0f, 0.5f, 1.0f, 1.0f);
    c->UpdateColor();
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.5f, 0.25f, 0.5f, 0.5f));
    c->m_BaseColorArray[CChara::eMOTGFXTYPE::BODY] = glm::vec4(1.0f);

    // Freeze: blue between (1.125, 1.125, 1.5) and (1.25, 1.25, 2.0) before halving, every 36 ticks.
    CChara::sAddEffectDesc& slot = c->m_AddEffectDescArray[0];
    slot.m_DamageAddEffect = CEquipData::eADDEFF::FREEZE;
    // The pulse follows the counter modulo 36: 36 is a whole period and gives the low end, 1.5 / 2
    // = 0.75 in blue, while 18 + 108 = 126 is half a period past a whole one and gives the high
    // end, 2.0 / 2 = 1.0.
    slot.m_DamageAddEffectCounter = 36.0f;
    c->UpdateColor();
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.5625f, 0.5625f, 0.75f, 0.5f));
    slot.m_DamageAddEffectCounter = 18.0f + 36.0f * 3.0f;
    c->UpdateColor();
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.625f, 0.625f, 1.0f, 0.5f));
    slot.m_DamageAddEffect = CEquipData::eADDEFF::SLEEP; // no pulse
    c->UpdateColor();
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.5f));
    slot.m_DamageAddEffect = CEquipData::eADDEFF::NONE;

    // Invincibility brightens alpha up to twice; a squad member starts from grey.
    c->m_Muteki = 22.5f; // 4 * 22.5 = 90 degrees
    c->UpdateColor();
    // At the peak alpha doubles from 0.5 to 1.0, while red, green and blue rise only to 0.9.
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    // Invincibility is ended first, so the 0.4 below comes from the squad grey alone: 0.8 of the
    // neutral 0.5, with alpha untouched.
    c->m_Muteki = 0.0f;
    c->m_ControlMode = CChara::AI;
    c->m_AIType = CChara::eAITYPE::SQUAD;
    c->UpdateColor();
    ExpectColor(c->Body()->m_BaseColor, glm::vec4(0.4f, 0.4f, 0.4f, 0.5f));
}
