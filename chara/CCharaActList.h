// The action bodies of a character in the order of their virtual slots (one X per body), then the
// weapon-set variants (one W each); a base body with behaviour of its own is K. Included with X and W defined; the
// state table binds states to these bodies, so the order here is the slot order only.
K(ActKamae)
K(ActWalk)
K(ActRun)
K(ActDash) K(ActBack) K(ActTurn) K(ActJump) K(ActFloatJump) K(ActFall) K(ActTakeOn) K(ActSliding) K(ActBoost)
    K(ActDamage) K(ActBDamage) K(ActFDamage) K(ActReflectDamage) K(ActFReflectDamage) K(ActDownB) K(ActDown)
        K(ActTataDownB) K(ActWakeUp) K(ActDead) K(ActUkemi) K(ActBackStep) K(ActExceed) K(ActFExceed) K(ActExceed2) K(
            ActFExceed2) K(ActRunFall) K(ActReflect) K(ActWeaponChange) K(ActGravityChange) K(ActAutoMove) K(ActRePop)
            K(ActGetDown) K(ActRespawn) K(ActStartup1) K(ActStartup2) K(ActGuard) K(ActShotGuard) K(ActAttack1)
                K(ActAttack2) K(ActAttack3) K(ActAttack4) K(ActAttack5) K(ActAttack6) K(ActAttack7) K(ActUpAttack1) K(
                    ActDownAttack1) K(ActFAttack1) K(ActFAttack2) K(ActFAttack3) K(ActFAttack4) K(ActFAttack5)
                    K(ActFAttack6) K(ActFUpAttack1) K(ActFDownAttack1) K(ActEvent1) K(ActEvent2) K(ActEvent3) K(
                        ActEvent4) K(ActEvent5) K(ActEvent6) K(ActEvent7) K(ActEvent8)
                        K(ActEvent9) K(ActShot1) K(ActShot2) K(ActShot3) K(ActShot4) K(ActShot5) K(ActShot6)
                            K(ActChargeAttack) K(ActChargeFAttack) K(ActChargeShot1) K(ActFShot1) K(ActFShot2) K(ActFShot3) K(ActFShot4) K(ActFShot5) K(ActFShot6) K(ActChargeFShot1)
                                K(ActAttackSkill1) K(ActAttackSkill2) K(ActAttackSkill3) K(ActAttackSkill4) K(
                                    ActDestroyAttack1) K(ActDestroyAttack2) K(ActDestroyAttack3) K(ActDestroyAttack4)
                                    K(ActDestroyAttack5) K(ActDestroyAttack6) K(ActDestroyAttack7) K(ActDestroyAttack8)
                                        K(ActDestroyAttack9) K(ActDestroyAttack10) K(ActDestroyAttack11) K(
                                            ActDestroyAttack12) K(ActDestroyAttack15) K(ActDestroyAttack16)
                                            K(ActDestroyAttack17) K(
                                                ActDestroyAttack18) K(ActDestroyAttack19) K(ActDestroyAttack20)
                                                K(ActDestroyAttack21) K(ActDestroyAttack22)
                                                    K(ActDestroyAttack23) K(ActDestroyAttack24)
                                                        K(ActDestroyAttack25) K(ActDestroyDamage) K(ActEscape) K(
                                                            ActCrystalBreak) K(ActThrow1) K(ActThrow2)
                                                            K(ActTDown1) K(ActTDown2) K(ActTDmgRev1) K(ActDashAttack) K(
                                                                ActExceedDestroy) K(ActFExceedDestroy)
                                                                K(ActExceedDestroyDamage) K(ActShot3_DUALSWORD)
                                                                    K(ActUpAttack1_GUNSWORD) K(ActDownAttack1_GUNSWORD)
                                                                        K(ActAttackSkill1_GUNSWORD)
                                                                            K(ActAttackSkill2_GUNSWORD)
                                                                                K(ActUpAttack1_LONGSWORD)
                                                                                    K(ActFUpAttack1_LONGSWORD)
                                                                                        K(ActFDownAttack1_LONGSWORD)
                                                                                            K(ActFShot1_LONGSWORD) K(
                                                                                                ActDownAttack1_SHURIKEN)
