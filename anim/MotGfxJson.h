#pragma once

#include "anim/CMotGfxData.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reading the puppet file format (content/puppets/README.md). Both puppet forms share it: the
// runtime form reads it into a CMotGfxData, the editable form into its own lists via this record.
namespace MotGfxJson
{
struct sRectOption
{
    std::string m_NodeName;
    glm::vec4 m_Rect{0.0f, 0.0f, 100.0f, 100.0f};
};

// Fields only the editable form keeps.
struct sEditableExtra
{
    std::vector<int32_t> m_AnimIdFilter; // per node
    std::vector<sRectOption> m_RectOption;
};

// Parses text into out. editable selects the editable twin's rules (stored atlas hash 0 allowed,
// node hashes and indices not stored). False with a message naming the asset and the node on bad data.
bool Parse(std::string_view assetName, std::string_view text, bool editable, CMotGfxData& out, sEditableExtra* extra,
           std::string* error);
} // namespace MotGfxJson
