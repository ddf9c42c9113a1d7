#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// One glyph of a bitmap font. Texture coordinates are measured from the texture's left and top
// edges; sizes, offsets and the advance are layout units, y growing toward following lines.
struct CFontParamData
{
    int32_t m_Id = -1; // the character code (one UTF-16 unit); -1 in the empty record
    glm::vec2 m_UV{0.0f};
    glm::vec2 m_XY{0.0f};
    glm::vec2 m_Size{0.0f};
    glm::vec2 m_Offset{0.0f};
    float m_XAdvance = 0.0f;
};

// A font's glyph table. Sorted by ascending m_Id with each code once: the lookup is a binary
// search, so the loader refuses any other table.
class CFontParam
{
public:
    std::vector<CFontParamData> m_Param;

    // Reads a baked table from the content folder ("fonts/font0.json").
    static std::shared_ptr<const CFontParam> Load(std::string_view name, std::string* error = nullptr);
    // source names the table in error messages.
    static std::shared_ptr<const CFontParam> FromJson(const nlohmann::json& doc, std::string_view source,
                                                      std::string* error = nullptr);
};

struct CFontKerningParamData
{
    int32_t m_First = 0;
    int32_t m_Second = 0;
    float m_AMount = 0.0f; // added to the pen advance between the two characters
};

// A font's pair kerning, in any order; the first matching pair counts.
class CFontKerningParam
{
public:
    std::vector<CFontKerningParamData> m_Param;

    static std::shared_ptr<const CFontKerningParam> Load(std::string_view name, std::string* error = nullptr);
    static std::shared_ptr<const CFontKerningParam> FromJson(const nlohmann::json& doc, std::string_view source,
                                                             std::string* error = nullptr);
};
