#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

// A player voice bank: entry n is the clip of voice id n (CChara::eVOICEID). It lives in a scene of
// its own named like the bank; the character takes it over at set-up. No behaviour of its own.
class CCharaVoiceData : public engine::Cloneable<CCharaVoiceData>
{
public:
    std::vector<std::string> m_VoiceData;
};
