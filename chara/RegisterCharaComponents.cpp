/*
 * Connects the characters to the rest of the program. RegisterCharaComponents fills the static
 * hooks through which the HUD, pickups, camera, sounds, floors and input ask about characters,
 * then registers the component type names with the factories that build them from scene fields.
 * Hooks that look a character up do so on each call and answer false when there is none, so their
 * callers hold no character pointer. Character classes share one factory, CharaFromFields, which
 * reads the template values into the object that the class's maker returns.
 */
#include "chara/RegisterCharaComponents.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "chara/CCameraCharaTarget.h"
#include "chara/CChara.h"
#include "chara/CCharaSceneLink.h"
#include "chara/CCharaManager.h"
#include "chara/CCharaRequest.h"
#include "chara/CCharaShadow.h"
#include "chara/CCharaVoiceData.h"
#include "chara/CEffectCharaLinkChara.h"
#include "chara/CItemCharaTaker.h"
#include "chara/actions/CChara_Human001.h"
#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"
#include "chara/actions/CWeaponArrow.h"
#include "chara/actions/CWeaponShuriken.h"
#include "chara/actions/CWeaponSword.h"
#include "chara/field/CCharaEventScriptWorld.h"
#include "chara/field/CChara_FieldCarrier.h"
#include "chara/field/CFieldAutoMoveBox.h"
#include "chara/field/CFieldBattery.h"
#include "chara/field/CFieldCharaStandIn.h"
#include "chara/field/CFieldGravityChangeBox.h"
#include "chara/field/CFieldTriggerBoxes.h"
#include "chara/field/CFieldUseObjects.h"
#include "core/CVirtualJoystick.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndButtonInfo.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndNumber.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CEventScripte.h"
#include "core/CGameManager.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndPlayerHUD.h"
#include "mission/CField.h"
#include "mission/CFieldFloatColl.h"
#include "stage/CSoundSeInstance.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
// The template values a character's model scene sets; the constructor gives the rest.
std::unique_ptr<engine::Component> CharaFromFields(const nlohmann::json& j, std::string& error,
                                                   const std::function<std::unique_ptr<CChara>()>& make)
{
    // The object is made first and then adjusted: a field missing from the scene leaves the
    // constructor's value alone. A value that json cannot convert throws, and the catch below
    // turns that into an error text and drops the whole object, so a half-read character is never
    // returned.
    std::unique_ptr<CChara> c = make();
    try
    {
        if (j.contains("boss"))
            c->m_bBoss = j["boss"].get<bool>();
        if (j.contains("backDraw"))
            c->m_bBackDraw = j["backDraw"].get<bool>();
        if (j.contains("rePopTimeMax"))
            c->m_RePopTimeMax = j["rePopTimeMax"].get<float>();
        // The finisher a kind offers, as its state number; one without a body (13, 14 or no
        // finisher state at all) offers none, so no finisher starts that could never end.
        if (j.contains("destroyAttack"))
        {
            using A = CChara::eACT;
            // The range test relies on the finisher states being numbered in one run from
            // DESTROYATTACK1 to DESTROYATTACK25. 0 means no finisher and passes without a warning;
            // another number that fails the test is logged and stored as 0, so the scene still
            // loads.
            const int act = j["destroyAttack"].get<int>();
            const bool body = act >= static_cast<int>(A::DESTROYATTACK1) && act <= static_cast<int>(A::DESTROYATTACK25) &&
                              act != static_cast<int>(A::DESTROYATTACK13) && act != static_cast<int>(A::DESTROYATTACK14);
            if (act != 0 && !body)
                engine::Log::Warning("CChara: destroyAttack " + std::to_string(act) + " has no finisher body; none offered");
            c->m_DestroyAttack = body ? act : 0;
        }
        if (j.contains("destroyAttackAlways"))
            c->m_DestroyAttackAlways = j["destroyAttackAlways"].get<bool>();
        // A flyer (1 to 3) can be finished only from the air.
        if (j.contains("moveType"))
            c->m_MoveType = static_cast<CChara::eMOVETYPE>(std::clamp(j["moveType"].get<int>(), 0, 3));
        // A kind that may throw (forward and X beside an enemy), once a throw skill gives the state.
        if (j.contains("throwAction"))
            c->m_bThrowAction = j["throwAction"].get<bool>();
        if (j.contains("destroyDamageNotMove"))
            c->m_bDestroyDamageNotMove = j["destroyDamageNotMove"].get<bool>();
        // A rooted kind: its hits neither knock it back nor launch it, and it cannot be thrown; it
        // still plays the shared damage reactions where it stands.
        if (j.contains("notDamageNockBack"))
            c->m_bNotDamageNockBack = j["notDamageNockBack"].get<bool>();
        if (j.contains("notFloatDamage"))
            c->m_bNotFloatDamage = j["notFloatDamage"].get<bool>();
        if (j.contains("notTDown"))
            c->m_bNotTDown = j["notTDown"].get<bool>();
        // A human told from another of the same parts (the squad's companions): a colour every
        // part is drawn with, RGB or RGBA.
        if (j.contains("tint"))
        {
            // Something other than a list of numbers throws here and ends in the catch below; only
            // a wrong count needs its own check.
            const std::vector<float> v = j["tint"].get<std::vector<float>>();
            if (v.size() != 3 && v.size() != 4)
            {
                error = "CChara: tint needs 3 or 4 values";
                return nullptr;
            }
            // The tint is a member of CChara_Human001, not of CChara, so the cast decides whether
            // the object can take it. On another class the field is an error and no character is
            // made, rather than the tint being dropped silently.
            auto* human = dynamic_cast<CChara_Human001*>(c.get());
            if (!human)
            {
                error = "CChara: tint is for humans";
                return nullptr;
            }
            // Three values get an alpha of 1: 0.5, 0.5, 1 becomes (0.5, 0.5, 1, 1).
            human->m_Tint = glm::vec4(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f);
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CChara: ") + e.what();
        return nullptr;
    }
    return c;
}

// The puppet of a model or part scene: "data" the node asset, "anim" the animation asset (none:
// the node asset's own banks).
std::unique_ptr<engine::Component> PuppetFromFields(const nlohmann::json& j, std::string& error)
{
    // The type is tested before the read, so a number or a list under "data" gives an error text
    // instead of an exception, which this function does not catch.
    if (!j.contains("data") || !j["data"].is_string())
    {
        error = "CMotGfx2: data must name a puppet file";
        return nullptr;
    }
    std::shared_ptr<CMotGfxData> data = CMotGfxData::Load(j["data"].get<std::string>(), &error);
    // Load was handed the error string, so nothing is added to it here.
    if (!data)
        return nullptr;
    std::shared_ptr<CMotGfxData> anim;
    if (j.contains("anim"))
    {
        anim = CMotGfxData::Load(j["anim"].get<std::string>(), &error);
        // An animation asset that was named but did not load fails the whole puppet; it does not
        // fall back to the node asset's banks, which are used only when "anim" is missing.
        if (!anim)
            return nullptr;
    }
    return std::make_unique<CMotGfx2>(std::move(data), std::move(anim));
}
} // namespace

// Most hooks here are plain assignments that replace whatever was set before; the effect link is
// the one that is tested first and left alone if already in place.
void RegisterCharaComponents()
{
    CCameraCharaTarget::Install(); // the camera follows characters
    CItemCharaTaker::Install();    // pickups fly to characters
    // The player gauge reads the pad-controlled character.
    CGIndPlayerGauge::ms_ReadControlChara = [](CGIndPlayerGauge::sGaugeChara& out) {
        CChara* c = CChara::GetControlChara();
        if (!c)
            return false;
        out.m_Lv = c->Param().m_Lv;
        out.m_Exp = c->Param().m_Exp;
        out.m_NextExp = c->CalcNextExp();
        out.m_Life = c->m_Life;
        // The same share of life is read on two scales, here with 1 and on the next line with 100.
        out.m_LifePercent = c->GetLifePercent(1.0f);
        out.m_LifePercent100 = c->GetLifePercent(100.0f);
        out.m_SpPercent = c->GetSpPercent();
        out.m_BoostNum = c->m_BoostNum;
        out.m_SkillBoostMax = c->m_SkillBoostMax;
        // The loop runs to the size of the gauge's array, so the character's m_AddEffectDescArray
        // must have at least as many entries.
        for (size_t i = 0; i < out.m_AddEffect.size(); ++i)
            out.m_AddEffect[i] = c->m_AddEffectDescArray[i].m_DamageAddEffect;
        return true;
    };
    // Effects see the live characters unless a showcase or a test puts its own view in place.
    if (!CEffectCharaLink::Get())
        CEffectCharaLink::Install(&CEffectCharaLinkChara::Default());
    // Event scripts reach the characters, camera, sound and HUD through this.
    static CCharaEventScriptWorld s_ScriptWorld;
    // Only the address is passed on, which is why the object is a function static: a plain local
    // would be gone when this function returns, while scripts run later.
    CEventScripte::SetWorld(&s_ScriptWorld);
    // The mission flow requests, places and controls the characters through this.
    static CCharaSceneLink s_SceneLink;
    // Static for the same reason as the script world above.
    CSceneCharaLink::Set(&s_SceneLink);
    CField::ms_IsControl = [] { return CChara::ms_bControl; };
    // The HUD's markers read what they show of a character; the wave mission counts its enemies.
    CGIndScreenManager::ms_CharaInfo = [](const CChara* c) {
        // Unlike the hooks that take an id, this one gets the character itself and reads it
        // without a test, so the caller must pass a live one.
        CGIndScreenManager::sCharaInfo info;
        info.m_UniqueId = c->m_UniqueId;
        info.m_bBoss = c->m_bBoss;
        info.m_bAttacking = c->tstACTFLG(CChara::ACT_FLAG::ATTACK) != 0;
        return info;
    };
    CGIndExclamation::ms_FindChara = [](uint32_t uniqueId, sExclamationChara& out) {
        // The marker keeps a unique id instead of a pointer. Once the character is gone the lookup
        // gives null, and the false answer leaves the caller's struct as it was.
        const CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
        if (!c)
            return false;
        out.m_bAttacking = c->tstACTFLG(CChara::ACT_FLAG::ATTACK) != 0;
        out.m_NodePos = c->GetNodePos("exclamation");
        return true;
    };
    CGIndEnemyGauge::ms_ReadChara = [](uint32_t uniqueId, int nodeIndex, sEnemyGaugeChara& out) {
        CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
        if (!c)
            return false;
        const CMotGfx2* body = c->Body();
        // A character without a body counts as not drawn.
        out.m_bDraw = body && body->GetDraw();
        // An index of -1 means that no node was chosen. With a body and index 5 the gauge gets the
        // position of node 5, column 3 of its world matrix; with -1 or without a body it gets the
        // foot position, and this flag tells the HUD which of the two it received.
        out.m_bAtNode = nodeIndex != -1 && body;
        out.m_NodePos = out.m_bAtNode ? glm::vec3(body->GetWorldMatrix(nodeIndex)[3]) : c->GetFootPos();
        out.m_Life = c->m_Life;
        out.m_TotalHp = c->GetTotalHp();
        out.m_LifePercent = c->GetLifePercent(1.0f);
        out.m_bMissionTarget = c->m_bMissionTarget;
        out.m_bBoss = c->m_bBoss;
        out.m_SuperArmMaxDmg = c->m_SuperArmMaxDmg;
        out.m_SuperArmNowDmg = c->m_SuperArmNowDmg;
        using AF = CChara::ACT_FLAG;
        // Any one of the four reaction flags is enough. The sound query further down tests only
        // three of them and leaves out TDOWN.
        out.m_bDamageAction = c->tstACTFLG(AF::DAMAGE) || c->tstACTFLG(AF::DOWN) || c->tstACTFLG(AF::DOWNB) ||
                              c->tstACTFLG(AF::TDOWN);
        out.m_bActive = c->m_bActive;
        out.m_bNotGauge = c->tstNOTFLG(CChara::NOT_FLAG::GAUGE) != 0;
        out.m_Side = c->m_No;
        out.m_bAI = c->m_bAI;
        out.m_bBack = c->m_bBack;
        out.m_bWarping = c->IsNotEventCharaWarp();
        out.m_bEventChara = c->m_bEventChara;
        out.m_bDestroyAtkChance = c->tstFLG(CChara::FLAG::DESTROYATKCHANCE) != 0;
        for (size_t i = 0; i < out.m_AddEffect.size(); ++i)
            out.m_AddEffect[i] = c->m_AddEffectDescArray[i].m_DamageAddEffect;
        out.m_Lv = c->Param().m_Lv;
        out.m_NameChangeCodeIdx = c->m_NameChangeCodeIdx;
        out.m_Name = c->m_BaseParam.GetName();
        return true;
    };
    CGIndPlayerHUD::ms_ReadControlChara = [](sHudFollowChara& out) {
        const CChara* c = CChara::GetControlChara();
        if (!c)
            return false;
        const CMotGfx2* body = c->Body();
        // m_Node0 is written only when there is a body, so the reader has to look at this flag
        // before using the matrix.
        out.m_bBody = body != nullptr;
        if (body)
            out.m_Node0 = body->GetWorldMatrix(0);
        out.m_Roll = c->GetRoll();
        out.m_bFloat = c->tstPRGFLG(CChara::PRG_FLAG::FLOAT) != 0;
        out.m_TakeOnOffsetY = c->m_TakeOnOffsetY;
        out.m_bActive = c->m_bActive;
        out.m_bNotGauge = c->tstNOTFLG(CChara::NOT_FLAG::GAUGE) != 0;
        const CCharaData& rec = c->Param();
        const size_t k = static_cast<size_t>(rec.m_CurrentWeaponSlot);
        // The slot indexes the per-weapon arrays, so it is checked first; a negative slot would
        // become a huge number in the cast and fail the test as well. Only the right hand's
        // m_RWeaponBulletMax is measured, so the other arrays must be as long. For a slot out of
        // range both hands keep what the caller put in them, yet the answer is still true.
        if (k < c->m_RWeaponBulletMax.size())
        {
            // The values are assigned by position, so their order has to follow the members of the
            // hand struct. The left hand below uses the same order.
            out.m_Hand[0] = {c->m_RWeaponBulletMax[k], c->m_RWeaponBulletNum[k], c->m_RWeaponCollTime[k],
                             c->m_RWeaponCollTimeMax[k], rec.m_WeaponR[k].GetEquipType()};
            out.m_Hand[1] = {c->m_LWeaponBulletMax[k], c->m_LWeaponBulletNum[k], c->m_LWeaponCollTime[k],
                             c->m_LWeaponCollTimeMax[k], rec.m_WeaponL[k].GetEquipType()};
        }
        return true;
    };
    CGIndMinMap::ms_IsControlChara = [] { return CChara::GetControlChara() != nullptr; };
    CGIndCommuMessage::ms_IsCharaCond = [](int cond, int p) {
        using COND = CCommuParamData::eCOND;
        // What p means depends on the condition: a distance, a character id, or nothing. A code
        // without a case here answers false.
        switch (static_cast<COND>(cond))
        {
        case COND::SSENEMYDIST:
        {
            float d = 0.0f;
            // p is in hundredths of the unit of d: a distance of 4.5 becomes 450, which meets a p
            // of 500 but not one of 400. The call must stay on the left of the &&, as d is filled
            // in by it and counts only when it returns true.
            return CCharaManager::GetSSEnemyDist(d) && d * 100.0f <= static_cast<float>(p);
        }
        case COND::ATTACK:
        {
            const CChara* c = CChara::GetControlChara();
            // This tests the program flag ATTACKEND, not the action flag ATTACK that the marker
            // hooks above read.
            return c && c->tstPRGFLG(CChara::PRG_FLAG::ATTACKEND) != 0;
        }
        case COND::DAMAGE:
        {
            // Here p is a character id for GetObjectFromId, not the unique id that the HUD hooks
            // use.
            const CChara* c = CChara::GetObjectFromId(p);
            return c && c->tstACTFLG(CChara::ACT_FLAG::DAMAGE) != 0;
        }
        case COND::SQUADGRAVITY:
            // One squad character with a turned roll is enough. The absolute value lets a roll of
            // -90 count like 90, and the 0.01 margin keeps a tiny rounding rest from counting as
            // turned. The list may hold null entries, hence the test of c.
            for (const CChara* c : CChara::ms_ObjectList)
                if (c && c->m_AIType == CChara::eAITYPE::SQUAD && std::abs(c->m_RollZ) >= 0.01f)
                    return true;
            return false;
        case COND::FLOATCOLLDAMAGE:
        {
            const CChara* c = CChara::GetObjectFromId(p);
            return c && c->m_bFloorAbsorbDamage;
        }
        case COND::BOSSLIFE30PAR:
            // One boss at or below 30 of 100 is enough. The limit is fixed here and p is not used.
            for (CChara* c : CChara::ms_ObjectList)
                if (c && c->m_bBoss && c->GetLifePercent(100.0f) <= 30.0f)
                    return true;
            return false;
        default: return false;
        }
    };
    CGIndLandingArea::ms_GroundPos = [](const glm::vec3& from, glm::vec3& out) {
        glm::vec3 normal;
        // The search direction is straight down in the world, so the roll of a character plays no
        // part. The normal is needed for the call but not passed on.
        out = CChara::_GetGroundPosAndNormal(from, normal, glm::vec3(0.0f, -1.0f, 0.0f), 0.0f);
        return true;
    };
    CGIndScreenManager::ms_AreaEnemyNum = [] { return CCharaManager::GetAreaNum(1, nullptr); };
    CGIndButtonInfo::ms_PromptPoint = [](glm::vec3& out) {
        const CChara* c = CChara::GetControlChara();
        if (!c)
            return false;
        // The offset from the feet, 2.75 along Y and -5 along Z, is turned by the character's
        // roll, so the prompt keeps its place relative to the character when gravity has turned.
        out = c->GetFootPos() + c->CalcVectorFromRollZ(glm::vec3(0.0f, 2.75f, -5.0f));
        return true;
    };
    // A floor on a child of a character is carried by it.
    CFieldFloatColl::ms_FindChara = [](CFieldFloatColl& floor, engine::GameObject* parent) {
        // parent is used without a test, so the caller must pass a real object.
        floor.m_Chara = parent->GetComponent<CChara>();
    };
    CFieldFloatColl::ms_ForgetFloor = [](const engine::GameObject* floor) {
        // A floor can be forgotten while no manager exists, and the call is skipped then.
        if (CCharaManager::GetInstance())
            CCharaManager::ClearFloorTransformFormTransfrom(floor);
    };
    CVirtualJoystick::ms_GetControlChara = [](CVirtualJoystick::sControlChara& out) {
        const CChara* c = CChara::GetControlChara();
        if (!c)
            return false;
        out.m_ExceedType = c->GetExceedType();
        out.m_bDualWeapon = c->IsValidSkillType(CSkillParamData::DUALWEAPON);
        out.m_bReflect = c->IsValidSkillType(CSkillParamData::REFLECT);
        out.m_bExceedMove = c->IsExceedMove();
        return true;
    };
    // A sound linked to a character follows it, and a damage-linked one stops when it is hit or down.
    CSoundSeInstance::ms_CharaQuery = [](uint32_t uniqueId, glm::vec3& pos, bool& bDamaged) {
        const CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
        if (!c)
            return false;
        pos = c->GetPos();
        // The flags are joined into one mask, so a single test is true if any of the three is set.
        bDamaged = c->tstACTFLG(CChara::ACT_FLAG::DAMAGE | CChara::ACT_FLAG::DOWN | CChara::ACT_FLAG::DOWNB) != 0;
        return true;
    };
    using engine::ComponentRegistry;
    // The string is the name that scene files use for the type. Changing it here without changing
    // the scenes would leave them naming an unknown type.
    ComponentRegistry::Register("CMotGfx2", &PuppetFromFields);
    // Classes registered this way share CharaFromFields and differ only in the object that is
    // made. The other types with a FromSceneFields read their own fields.
    RegisterCharaClass<CChara>("CChara");
    RegisterCharaClass<CChara_Human001>("CChara_Human001");
    ComponentRegistry::Register("CChara_FieldCarrier", &CChara_FieldCarrier::FromSceneFields);
    ComponentRegistry::Register("CCharaManager", &CCharaManager::FromSceneFields);
    ComponentRegistry::Register("CCharaRequest", &CCharaRequest::FromSceneFields);
    ComponentRegistry::Register("CShotManager", &CShotManager::FromSceneFields);
    ComponentRegistry::Register<CWeapon>("CWeapon");
    ComponentRegistry::Register<CWeaponGun>("CWeaponGun");
    ComponentRegistry::Register<CWeaponSword>("CWeaponSword");
    ComponentRegistry::Register<CWeaponArrow>("CWeaponArrow");
    ComponentRegistry::Register<CWeaponShuriken>("CWeaponShuriken");
    ComponentRegistry::Register<CCharaShadow>("CCharaShadow");
    ComponentRegistry::Register<CCharaShadowZAbs>("CCharaShadowZAbs");
    ComponentRegistry::Register("CCharaVoiceData", [](const nlohmann::json& j, std::string& error) {
        auto v = std::make_unique<CCharaVoiceData>();
        // The field is optional: without it the component is made with no clips added. Something
        // other than a list is refused here, before the loop below walks it.
        if (j.contains("voices") && !j["voices"].is_array())
        {
            error = "CCharaVoiceData: voices must be a list of clip names";
            // The lambda has no declared return type, so each return must have exactly the same
            // one. That is why the empty result is spelled out, and why the finished object is
            // converted to the base pointer in the last return.
            return std::unique_ptr<engine::Component>();
        }
        // Clips are appended in the order of the scene's list, so reordering that list changes
        // their indices.
        if (j.contains("voices"))
            for (const auto& n : j["voices"])
                v->m_VoiceData.push_back(n.get<std::string>());
        return std::unique_ptr<engine::Component>(std::move(v));
    });
    ComponentRegistry::Register("CFieldCharaStandIn", &CFieldCharaStandIn::FromSceneFields);
    ComponentRegistry::Register("CFieldGravityChangeBox", &CFieldGravityChangeBox::FromSceneFields);
    ComponentRegistry::Register("CFieldChange", &CFieldChange::FromSceneFields);
    ComponentRegistry::Register("CFieldEventBox", &CFieldEventBox::FromSceneFields);
    ComponentRegistry::Register("CFieldFlagOnOffBox", &CFieldFlagOnOffBox::FromSceneFields);
    ComponentRegistry::Register("CFieldMinMapPointBox", &CFieldMinMapPointBox::FromSceneFields);
    ComponentRegistry::Register("CFieldSquadOffBox", &CFieldSquadOffBox::FromSceneFields);
    ComponentRegistry::Register("CFieldBoss008AreaBox", &CFieldBoss008AreaBox::FromSceneFields);
    ComponentRegistry::Register("CFieldCameraClipBox", &CFieldCameraClipBox::FromSceneFields);
    ComponentRegistry::Register("CFieldCameraZoomBox", &CFieldCameraZoomBox::FromSceneFields);
    ComponentRegistry::Register("CFieldReturnLastTakeOnPos", &CFieldReturnLastTakeOnPos::FromSceneFields);
    ComponentRegistry::Register("CFieldBatteryObject", &CFieldBatteryObject::FromSceneFields);
    ComponentRegistry::Register("CFieldDamageFloor", &CFieldDamageFloor::FromSceneFields);
    ComponentRegistry::Register("CFieldAutoMoveBox", &CFieldAutoMoveBox::FromSceneFields);
    ComponentRegistry::Register("CFieldCrystalBreakBox", &CFieldCrystalBreakBox::FromSceneFields);
    ComponentRegistry::Register("CFieldSwitch", &CFieldSwitch::FromSceneFields);
    ComponentRegistry::Register("CFieldTreasureBox", &CFieldTreasureBox::FromSceneFields);
    ComponentRegistry::Register("CFieldTreasureBoxRequest", &CFieldTreasureBoxRequest::FromSceneFields);
}

void RegisterCharaClass(const std::string& typeName, std::function<std::unique_ptr<CChara>()> make)
{
    // The registered factory outlives this call, so it takes ownership of the maker by moving it
    // into the capture. The maker then runs anew for each component built under this name, so it
    // has to return a fresh object every time.
    engine::ComponentRegistry::Register(typeName,
                                        [make = std::move(make)](const nlohmann::json& j, std::string& error) {
                                            return CharaFromFields(j, error, make);
                                        });
}
