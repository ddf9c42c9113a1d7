#pragma once

#include "core/data/CEquipData.h"

#include "engine/base/Log.h"

#include <glm/glm.hpp>

class CChara;
namespace engine
{
class GameObject;
class Transform;
}

// The in-game indicator manager. This first version gives the character core its calls; the
// indicators themselves arrive with the HUD.
class CGIndScreenManager
{
public:
    enum class eINDID : int
    {
        ENEMYGUAGE = 0,
        ENEMYGUAGE_OFFSCREEN = 2,
        EXCLAMATION = 3,
    };
    // An object from an indicator template; null while there are no templates.
    static engine::GameObject* Create(eINDID, const glm::vec3&) { return nullptr; }
    // A marker over chara, pos from its node "exclamation"; null while there are no templates.
    static engine::GameObject* CreateExclamation(CChara*, const glm::vec3&, eINDID) { return nullptr; }
    // Destroys one gauge bound to chara and answers false; true when none is left.
    static bool DestoryGauge(const CChara*) { return true; }
    static void CreateNum(const glm::vec3&, int) {}
    // A grenade's landing marker shown for time ticks; null while there are no templates.
    static engine::GameObject* CreateLandingArea(const glm::vec3&, float /*time*/, float /*delay*/, bool /*bGroundFit*/)
    {
        return nullptr;
    }
    enum class eATKINFOSTRING : int
    {
        CRITICAL = 0,
        BACKATTACK = 1,
        WEEK = 2,
        RESIST = 3,
        BACKSTAB = 4,
        OVERKILL = 5,
    };
    // A floating text of one hit; null while there are no templates.
    static engine::GameObject* CreateAttackInfoString(const glm::vec3&, eATKINFOSTRING) { return nullptr; }
    static void CreateAddEftString(const glm::vec3&, CEquipData::eADDEFF) {}
    // The exit arrow over a field exit and the flag marker of an event box: logged once until the
    // HUD has their indicators.
    static engine::GameObject* CreateFieldChange(engine::Transform*)
    {
        static bool once = (engine::Log::Info("CGIndScreenManager.CreateFieldChange: no indicator yet"), true);
        (void)once;
        return nullptr;
    }
    static engine::GameObject* CreateFlag(const glm::vec3&, int /*id*/)
    {
        static bool once = (engine::Log::Info("CGIndScreenManager.CreateFlag: no indicator yet"), true);
        (void)once;
        return nullptr;
    }
};
