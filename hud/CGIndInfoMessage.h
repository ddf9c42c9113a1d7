#pragma once

#include "core/Singleton.h"
#include "hud/CGIndMissionBanner.h"

#include <array>
#include <string>

namespace engine
{
class Text;
}

// The one-line message of a mission (a picked-up item's name, coloured by its element). Messages
// that come while one shows wait in a ring of 16 and replace it after a second each.
class CGIndInfoMessage : public lib::Singleton<CGIndInfoMessage>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
        EXIT = 2,
    };
    static constexpr int BUFF_NUM = 16;
    static constexpr int NEXT_BUFF_CHECK_FRAME = 60;
    static constexpr float DISP_TIME = 120.0f;

    static void Open(const std::string& message, int element = 0);
    static bool IsEnable();
    static void Clear();
    static void SetEnable(bool flag);
    // Green for the four base elements, light blue for their variants, white otherwise.
    static glm::vec4 ElementColor(int element);

    int GetStep() const { return m_Step; }
    int GetBuffNum() const { return m_BuffNum; }
    engine::Text* GetText() const { return m_Parts.GetText(0); }

    void Awake() override;
    void Start() override { SetEnable(false); }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Play(const std::string& message, int element);

    CGIndBannerParts m_Parts;
    int m_Step = NONE;
    std::array<std::string, BUFF_NUM> m_MessageBuff;
    std::array<int, BUFF_NUM> m_ElementBuff{};
    int m_BuffNum = 0;
    int m_BuffOfs = 0;
    int m_BuffPlayOfs = 0;
    float m_Counter = 0.0f;
    float m_DispCounter = 0.0f;
};
