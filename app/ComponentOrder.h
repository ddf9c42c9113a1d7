#pragma once

// The order of the game's components in every pass of the frame (fixed update, start, update, late
// update): a type runs on its row's place, the rows top to bottom, one row in creation order. The
// world asks once a type (World::SetOrderTable, set by RegisterGameComponents and by the game
// folders' test mains, so their tests run in the game's order).
//
// A row names a type or a base of types; a component takes the first row that names its type or one
// of its bases, so a derived type that must run elsewhere than its base comes before the base's
// row. Types on no row run after every row; a type with a per-frame callback belongs on a row. The
// rows are names only, so the table stands below every folder it orders; ComponentOrderCheck.cpp
// holds each name to a component type. Tests and replays depend on this table: move a row only on
// purpose, and say why in the commit.

#include <span>
#include <string_view>

namespace engine
{
class Component;
}

// clang-format off
#define GAME_COMPONENT_ORDER(ROW) \
    /* Time, then input: the pad a character reads is this frame's. The canvases lay out before the      \
       touches are hit-tested; the on-screen buttons and stick feed the pad the input manager builds. */ \
    ROW(CTimeManager)                                                                                    \
    ROW(engine::Canvas)                                                                                  \
    ROW(engine::EventSystem)                                                                             \
    ROW(engine::OnScreenButton)                                                                          \
    ROW(CVirtualJoystick)                                                                                \
    ROW(CInputManager)                                                                                   \
    /* The developer menu reads the pad first and, while it shows, keeps it from the game. */           \
    ROW(CDebugMenuHost)                                                                                  \
    /* The scene manager (its one-frame tick flag before anything reads the time counts), the game's     \
       status, loads and saves, the field and its demos; the showcases drive their scenes like them. */  \
    ROW(CSceneManager)                                                                                   \
    ROW(CGameManager)                                                                                    \
    ROW(CSceneLoader)                                                                                    \
    ROW(CSaveLoad)                                                                                       \
    ROW(CField)                                                                                          \
    ROW(CDemo)                                                                                           \
    ROW(CDemoNamePlate)                                                                                  \
    ROW(CDemoRecIndicator)                                                                               \
    ROW(CEffectShowcase)                                                                                 \
    ROW(CPuppetShowcase)                                                                                 \
    ROW(CSoundShowcase)                                                                                  \
    ROW(CCameraShowcase)                                                                                 \
    ROW(CHudShowcase)                                                                                    \
    /* The characters' own updates (pad, decision, action body, movement), then the manager's            \
       pipeline (animation, matrices on the workers, floors, attacks, life), then what follows them. */  \
    ROW(CFieldCharaStandIn)                                                                              \
    ROW(CChara)                                                                                          \
    ROW(CCharaManager)                                                                                   \
    ROW(CCharaShadow)                                                                                    \
    ROW(CCharaShadowZAbs)                                                                                \
    ROW(CEventShadowProjector)                                                                           \
    ROW(CCharaBreak)                                                                                     \
    /* The field's volumes and the objects used with X, after the characters: a press of this frame */  \
    /* reaches the object after the character left it to the object. */                                \
    ROW(CFieldChange)                                                                                    \
    ROW(CFieldEventBox)                                                                                  \
    ROW(CFieldMinMapPointBox)                                                                            \
    ROW(CFieldSquadOffBox)                                                                               \
    ROW(CFieldBoss008AreaBox)                                                                            \
    ROW(CFieldCameraClipBox)                                                                             \
    ROW(CFieldCameraZoomBox)                                                                             \
    ROW(CFieldGravityChangeBox)                                                                          \
    ROW(CFieldAutoMoveBox)                                                                               \
    ROW(CFieldUseObject)                                                                                 \
    ROW(CFieldObjectMissionActive)                                                                       \
    ROW(CFieldRigidBodyStartAddForce)                                                                    \
    /* Projectiles, the field's guns and damage floors, pickups, then the combat evaluation of the */    \
    /* frame's hits. */                                                                                  \
    ROW(CShotInstance)                                                                                   \
    ROW(CFieldBatteryObject)                                                                             \
    ROW(CFieldDamageFloor)                                                                               \
    ROW(CItemGassCrystalRequest)                                                                         \
    ROW(CItemTekuTekuRequest)                                                                            \
    ROW(CItemGassCrystalInstance)                                                                        \
    ROW(CItemGroundInstance)                                                                             \
    ROW(CCombatEvalManager)                                                                              \
    /* Effects and sounds. */                                                                            \
    ROW(CEffectInstance)                                                                                 \
    ROW(CEffectEmitter)                                                                                  \
    ROW(CEffectDelay)                                                                                    \
    ROW(CEffectDelayDestroy)                                                                             \
    ROW(CEffectDumyInstance)                                                                             \
    ROW(CEffectParentOff)                                                                                \
    ROW(CEffectZAbs)                                                                                     \
    ROW(CEffectSnake)                                                                                    \
    ROW(CThunder)                                                                                        \
    ROW(CLocus)                                                                                          \
    ROW(CMeshUVScroll)                                                                                   \
    ROW(engine::ParticleSystem)                                                                          \
    ROW(engine::TrailRenderer)                                                                           \
    ROW(engine::AnimationPlayer)                                                                         \
    ROW(engine::ClipPlayer)                                                                              \
    ROW(CFade)                                                                                           \
    ROW(CRadialBlur)                                                                                     \
    ROW(CSoundBgmInstance)                                                                               \
    ROW(CSoundSeInstance)                                                                                \
    /* The camera (its update, or its late update when its flag says so) and what follows it; the        \
       target a camera test follows moves before it. */                                                  \
    ROW(CCameraTestTarget)                                                                               \
    ROW(CCameraSys)                                                                                      \
    ROW(CCamera)                                                                                         \
    ROW(CParentCameraCopy)                                                                               \
    ROW(CObjectTransformCopy)                                                                            \
    ROW(CCameraGUI3D)                                                                                    \
    ROW(CFieldBlockView)                                                                                 \
    ROW(CFieldAttentionObject)                                                                           \
    /* The puppets, their draw pass (late) and the torch lights collected for the frame (late). */       \
    ROW(CMotGfx)                                                                                         \
    ROW(CMotGfx2)                                                                                        \
    ROW(CMotGfxManager)                                                                                  \
    ROW(CCameraTorchLightFilter)                                                                         \
    ROW(CCameraTorchLightFilterAfter)                                                                    \
    /* The HUD, then the menus and screens, which see this frame's answers of its dialogs; the scroll    \
       views and the UI's animators after the game's late updates. */                                    \
    ROW(CGIndTapEffect)                                                                                  \
    ROW(CGIndNoise)                                                                                      \
    ROW(CGIndPlayerGauge)                                                                                \
    ROW(CGIndPlayerDying)                                                                                \
    ROW(CGIndCommuMessage)                                                                               \
    ROW(CGIndPlayerHUD)                                                                                  \
    ROW(CGIndBulletGauge)                                                                                \
    ROW(CGIndMinMap)                                                                                     \
    ROW(CGIndMinMapAll)                                                                                  \
    ROW(CGIndLevelUp)                                                                                    \
    ROW(CGIndSkillGet)                                                                                   \
    ROW(CGIndInfoMessage)                                                                                \
    ROW(CGIndSpItemGet)                                                                                  \
    ROW(CGIndExtra)                                                                                      \
    ROW(CGIndMissionTitle)                                                                               \
    ROW(CGIndFieldName)                                                                                  \
    ROW(CGIndMissionClear)                                                                               \
    ROW(CGIndEmergency)                                                                                  \
    ROW(CGIndEnemyContact)                                                                               \
    ROW(CGIndScreenManager)                                                                              \
    ROW(CGIndWorldCanvas)                                                                                \
    ROW(CGIndNumber)                                                                                     \
    ROW(CGIndExclamation)                                                                                \
    ROW(CGIndAttention)                                                                                  \
    ROW(CGIndFlag)                                                                                       \
    ROW(CGIndLandingArea)                                                                                \
    ROW(CGIndFieldChange)                                                                                \
    ROW(CGIndEnemyGauge)                                                                                 \
    ROW(CGIndEnemyGaugeOffScreen)                                                                        \
    ROW(CGIndCombatEval)                                                                                 \
    ROW(CGIndTutorial)                                                                                   \
    ROW(CGIndButtonInfo)                                                                                 \
    ROW(CGIndCommonDialog)                                                                               \
    ROW(CGIndAutoSave)                                                                                   \
    ROW(CGIndNowLoading)                                                                                 \
    ROW(PanuScrollList)                                                                                  \
    ROW(CBaseMenu)                                                                                       \
    ROW(CMissionSelectZone)                                                                              \
    ROW(CMissionSelectMenu)                                                                              \
    ROW(CTitle)                                                                                          \
    ROW(CCharaMakeMenu)                                                                                  \
    ROW(CPauseMenu)                                                                                      \
    ROW(CMissionFaild)                                                                                   \
    ROW(CResult)                                                                                         \
    ROW(CSystemMenu)                                                                                     \
    ROW(CStaffRoll)                                                                                      \
    ROW(CComingSoom)                                                                                     \
    ROW(CEndingTest)                                                                                     \
    ROW(CShowAfterStartUp)                                                                               \
    ROW(engine::Dropdown)                                                                                \
    ROW(engine::ScrollRect)                                                                              \
    ROW(engine::Animator)
// clang-format on

// The rows' names, top to bottom.
std::span<const std::string_view> ComponentOrderRows();
// The place of the component's type: its row's index, or the row count for a type on no row.
int ComponentOrderOf(const engine::Component& component);
